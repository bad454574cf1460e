// The FTP list's commands: up, new folder, rename, delete, permissions, the folder box and the keys.
#include "app/uMain.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "workspace/FtpEntry.h"
#include "workspace/uRights.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Hands the FTP list's keys to the main window before the list handles them.
class TFtpListKeys : public QObject {
public:
  // The filter's parent is the list it watches, so Qt deletes it together with that list.
  TFtpListKeys(TformMain &main, QObject *parent) : QObject(parent), FMain(main) {}
  // The answer of ExplorerFTPKeyDown() decides the event's fate: true ends it here, false lets the
  // list handle the key as usual. The type is tested first because the cast to QKeyEvent holds for
  // key events alone.
  bool eventFilter(QObject *, QEvent *event) override {
    return event->type() == QEvent::KeyPress && FMain.ExplorerFTPKeyDown(static_cast<QKeyEvent *>(event));
  }

private:
  TformMain &FMain;
};

// The cast is unchecked, so it relies on the FTP list being filled with TFtpListRow items. A null
// item stays null, and callers that can meet one have to test it.
TFtpListRow *FtpRow(QTreeWidgetItem *item) { return static_cast<TFtpListRow *>(item); }

}  // namespace

void TformMain::ConnectFtpListCommands() {
  QTreeWidget *list = Explorer().listViewExplorerFTP;
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The view starts no editing by itself, neither on a double click nor on a key. A rename begins
  // in ExplorerFTPRename(), which opens the editor explicitly.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->installEventFilter(new TFtpListKeys(*this, list));
  list->header()->setSectionsClickable(true);
  connect(list->header(), &QHeaderView::sectionClicked, this, &TformMain::listViewExplorerFTPColumnClick);
  // This signal also comes for changes made by code, not just for the end of a caption edit.
  // ExplorerFTPEdited() therefore compares names before it acts, and blocks the signal while it
  // restores a caption.
  connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column == 0)
      ExplorerFTPEdited(FtpRow(item));
  });
  // activated() reports a choice made by the user. Index changes made by code, such as the reset
  // to -1 in SetFtpConnectedState(), start no folder change.
  connect(Explorer().barExplorerRightDrivesFTPComboBox, qOverload<int>(&QComboBox::activated), this,
          &TformMain::ExplorerFTPChangeDirComboBoxClick);
  // A combo box has a line edit only while it is editable, so ConnectFtpSession() calls
  // setEditable(true) before it comes here. In the other order lineEdit() would be null.
  connect(Explorer().barExplorerRightDrivesFTPComboBox->lineEdit(), &QLineEdit::returnPressed, this,
          &TformMain::ExplorerFTPChangeDirComboBoxAcceptText);
}

// Wraps a changing command so that the list is read again afterwards. `change` is captured by
// reference, so RunFtpCommand() has to finish with it before this method returns.
void TformMain::ChangeFtpFolder(const std::function<void()> &change) {
  RunFtpCommand([this, &change] {
    try {
      change();
    } catch (const EFtpError &error) {
      // A refusal by the server is shown here and the method goes on. Other errors pass to
      // RunFtpCommand() and skip the new listing.
      if (error.Kind() != EFtpError::Reply)
        throw;
      ShowFtpRefusal(error);
    }
    // Runs after a refusal too, since part of the work may be done: if two of three files are
    // deleted and the third is refused, the list must lose those two rows.
    DoExplorerFTPChangeDir(FtpServerFolder());
  });
}

// The order matters: while another command runs, the first test fails and no reconnect question
// appears in the middle of that command.
bool TformMain::FtpListReady() { return FtpCommandsFree() && EnsureFtpConnected(); }

void TformMain::ExplorerFTPUp() {
  if (FtpListReady())
    RunFtpCommand([this] { DoExplorerFTPChangeDir(QStringLiteral("..")); });
}

void TformMain::ExplorerFTPChangeDirComboBoxClick(int index) {
  if (index >= 0 && FtpListReady())
    RunFtpCommand([this, index] { DoExplorerFTPChangeDir(Explorer().barExplorerRightDrivesFTPComboBox->itemText(index)); });
}

void TformMain::ExplorerFTPChangeDirComboBoxAcceptText() {
  // The text is read before FtpListReady(), because a reconnect can pass through
  // SetFtpConnectedState(false), which empties the box.
  const QString text = Explorer().barExplorerRightDrivesFTPComboBox->currentText();
  if (FtpListReady())
    RunFtpCommand([this, text] { DoExplorerFTPChangeDir(text); });
}

// Remote names compare exactly, as the server's file system does.
bool TformMain::FtpListHasName(const QString &name) const {
  // Compares with the rows now shown and asks the server nothing, so the answer is as fresh as the
  // last listing. "Index.html" and "index.html" count as two names.
  for (int i = 0; i < Explorer().listViewExplorerFTP->topLevelItemCount(); ++i)
    if (FtpRow(Explorer().listViewExplorerFTP->topLevelItem(i))->Entry.Name == name)
      return true;
  return false;
}

void TformMain::ExplorerFTPNewFolder() {
  if (Explorer().listViewExplorerFTP->isHidden() || !FtpListReady())
    return;
  // `name` goes into the dialog as the suggestion and comes back as the text entered.
  QString name = GetString(QStringLiteral("FolderName"), QStringLiteral("Neuer Ordner"));
  if (!AskInput(this, GetString(QStringLiteral("FolderCreate"), QStringLiteral("Ordner erstellen")),
                GetString(QStringLiteral("FolderTitle"), QStringLiteral("Ordnername:")), name))
    return;
  if (FtpListHasName(name)) {
    ShowMessageBox(this,
                   GetString(QStringLiteral("FolderExists"),
                             QStringLiteral("Es existiert bereits ein Ordner mit dem Namen '%s'"))
                       .replace(QLatin1String("%s"), name),
                   GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  ChangeFtpFolder([this, name] { idFTP->MakeDir(name); });
}

// Opens the caption editor and returns at once. The new name arrives later through itemChanged in
// ExplorerFTPEdited(), which is also where the connection is checked.
void TformMain::ExplorerFTPRename() {
  QTreeWidgetItem *row = Explorer().listViewExplorerFTP->currentItem();
  if (!row || !FtpCommandsFree())
    return;
  // editItem() opens an editor only on a row that carries this flag.
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  Explorer().listViewExplorerFTP->editItem(row, 0);
}

// Takes the finished caption edit and turns it into a rename on the server. The typed caption is
// first put back to the old name, so the list keeps showing what the server has until the folder
// is read again.
void TformMain::ExplorerFTPEdited(TFtpListRow *row) {
  const QString oldName = row->Entry.Name, newName = row->text(0);
  // Ends edits without a change, and also the signals that a mere change of the row's flags
  // causes.
  if (newName == oldName)
    return;
  // Without the blocker, restoring the caption would raise itemChanged and enter this method
  // again.
  QSignalBlocker restoring(Explorer().listViewExplorerFTP);
  row->setText(0, oldName);
  if (newName.trimmed().isEmpty())
    return;
  if (FtpListHasName(newName)) {
    ShowMessageBox(this,
                   GetString(QStringLiteral("FTPErrorRename"),
                             QStringLiteral("Das Umbenennen ist fehlgeschlagen!$line_break$Es existiert bereits ein "
                                            "Verzeichnis oder eine Datei mit dem angegebenen Namen.")),
                   GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return;
  }
  if (!FtpListReady())
    return;
  // The position is noted now because the new listing may replace the rows; `row` is not used
  // after this point. The names are copies for the same reason.
  const int index = Explorer().listViewExplorerFTP->indexOfTopLevelItem(row);
  restoring.unblock();
  ChangeFtpFolder([this, oldName, newName] { idFTP->Rename(oldName, newName); });
  // Selects whatever stands at the old position, which under a sorted list can be a different
  // entry. If the list has become shorter and the position is gone, topLevelItem() gives null and
  // no row is chosen.
  if (QTreeWidgetItem *again = Explorer().listViewExplorerFTP->topLevelItem(std::max(0, index))) {
    Explorer().listViewExplorerFTP->setCurrentItem(again);
    Explorer().listViewExplorerFTP->scrollToItem(again);
  }
}

// Gives the selected names in list order, folders marked by a leading "~": the folder "img"
// becomes "~img", the file "a.txt" stays "a.txt". ExplorerFTPDelete() takes the mark off again.
QStringList TformMain::SelectedFtpEntries() const {
  QStringList entries;
  for (int i = 0; i < Explorer().listViewExplorerFTP->topLevelItemCount(); ++i) {
    const auto *row = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->topLevelItem(i));
    if (row->isSelected())
      entries << (row->IsFolder() ? QStringLiteral("~") + row->Entry.Name : row->Entry.Name);
  }
  return entries;
}

// Undoes what a run set up at its start, for the deletion as well as the quick upload. The list is
// enabled before it gets the focus, since a disabled widget cannot take it. The cancel flag is
// cleared so that the next run does not begin as cancelled.
void TformMain::EndFtpRun() {
  Explorer().listViewExplorerFTP->setEnabled(true);
  if (Explorer().listViewExplorerFTP->isVisible())
    Explorer().listViewExplorerFTP->setFocus();
  Explorer().barExplorerMiddleAbort->setVisible(false);
  for (QLabel *label : {Explorer().barExplorerRightBottomLabelFile, Explorer().barExplorerRightBottomLabelFileNumber,
                        Explorer().barExplorerRightBottomLabelDuration, Explorer().barExplorerRightBottomLabelSpeed})
    label->clear();
  FFtpCancelRun = false;
  ReportFtpRunFailures();
}

void TformMain::ExplorerFTPDelete() {
  if (FFtpListBusy || FFtpTransferBusy)
    return;
  const QStringList entries = SelectedFtpEntries();
  if (entries.isEmpty())
    return;
  if (ShowMessageBox(this,
                     GetString(QStringLiteral("DeleteFiles"),
                               QStringLiteral("Möchten Sie die ausgewählten Dateien wirklich löschen?")),
                     GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  // Events keep flowing while the client waits, so the disabled list keeps the user from changing
  // rows or starting keys during the run. From here each path must reach EndFtpRun(), also when no
  // connection comes about.
  Explorer().listViewExplorerFTP->setEnabled(false);
  Explorer().barExplorerMiddleAbort->setVisible(true);
  if (EnsureFtpConnected())
    ChangeFtpFolder([this, entries] {
      // An error thrown by one of these commands leaves the loop, and the entries after it are not
      // tried.
      for (const QString &entry : entries) {
        // A lone "~" has no name behind the mark and is handled as a file.
        if (entry.size() > 1 && entry.startsWith(QLatin1Char('~'))) {
          const QString name = entry.mid(1);
          // The folder itself is removed only after its contents are reported gone.
          if (FtpDeleteFolderRecursive(name))
            idFTP->RemoveDir(name);
        } else {
          idFTP->Delete(entry);
        }
      }
    });
  EndFtpRun();
}

// Empties a folder and returns to its parent; the caller removes the folder itself. Example: "img"
// holds the folder "old" and, below it, "a.png". Rows are taken from the bottom, so "a.png" is
// deleted, "old" is entered, emptied and left, then removed, and the caller removes "img".
bool TformMain::FtpDeleteFolderRecursive(const QString &remoteName) {
  // A folder that cannot be entered keeps its contents; deleting on would hit the folder above.
  if (!DoExplorerFTPChangeDir(remoteName))
    return false;
  // The entries are copied because each deeper call fills the same list with another folder's
  // rows.
  QList<TFTPEntry> entries;
  for (int i = Explorer().listViewExplorerFTP->topLevelItemCount() - 1; i >= 0; --i)
    entries << FtpRow(Explorer().listViewExplorerFTP->topLevelItem(i))->Entry;
  // Turns false when a nested folder could not be entered. The folders above it are then left
  // standing, since they are not empty.
  bool complete = true;
  for (const TFTPEntry &entry : entries) {
    if (entry.ItemType == 0) {
      if (FtpDeleteFolderRecursive(entry.Name))
        idFTP->RemoveDir(entry.Name);
      else
        complete = false;
    } else {
      idFTP->Delete(entry.Name);
    }
  }
  // Needed before the return: the caller's RemoveDir() names the folder relative to its parent.
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return complete;
}

void TformMain::ExplorerFTPRights() {
  QTreeWidgetItem *item = Explorer().listViewExplorerFTP->currentItem();
  if (!FtpCommandsFree() || !item || !item->isSelected())
    return;
  // A copy, because the dialog and a reconnect come in between and the row may be gone by then.
  const TFTPEntry entry = FtpRow(item)->Entry;
  auto form = std::make_unique<TformRights>(this);
  form->groupBox->setTitle(GetString(QStringLiteral("ExplorerFTPRights"), QStringLiteral("Zugriffsrechte: %s"))
                               .replace(QLatin1String("%s"), entry.Name));
  // One row each for owner, group and others. `Triplet` refers to the strings of the local
  // `entry`, which outlives the table.
  const struct {
    QLabel *Label;
    const char *Key, *Default;
    const QString &Triplet;
    QCheckBox *Read, *Write, *Execute;
  } groups[] = {
      {form->labelOwner, "ExplorerFTPRightsCurrentOwner", "Eigentümer: ", entry.OwnerPermissions,
       form->checkBoxOwnerRead, form->checkBoxOwnerWrite, form->checkBoxOwnerExecute},
      {form->labelGroup, "ExplorerFTPRightsCurrentGroup", "Gruppe: ", entry.GroupPermissions,
       form->checkBoxGroupRead, form->checkBoxGroupWrite, form->checkBoxGroupExecute},
      {form->labelUser, "ExplorerFTPRightsCurrentUser", "Benutzer: ", entry.OtherPermissions, form->checkBoxUserRead,
       form->checkBoxUserWrite, form->checkBoxUserExecute}};
  for (const auto &group : groups) {
    group.Label->setText(GetString(QLatin1String(group.Key), QString::fromUtf8(group.Default)) + QLatin1Char(' ') +
                         group.Triplet);
    // The boxes start from the letters in the listing: "rw-" ticks read and write and leaves
    // execute empty.
    group.Read->setChecked(ContainsChar(group.Triplet, u'r'));
    group.Write->setChecked(ContainsChar(group.Triplet, u'w'));
    group.Execute->setChecked(ContainsChar(group.Triplet, u'x'));
  }
  if (ExecModal(form.get()) != mrOk)
    return;
  // Three digits in table order, owner first, as chmod reads them: rwx, r-x and r-x give "755".
  QString mode;
  for (const auto &group : groups)
    mode += QString::number(
        PermissionDigit(group.Read->isChecked(), group.Write->isChecked(), group.Execute->isChecked()));
  // Checked after the dialog, since the server may have closed the connection while it was open.
  if (!EnsureFtpConnected())
    return;
  // FTP has no command of its own for permissions, so the line goes out raw as a SITE command,
  // which a server may refuse.
  ChangeFtpFolder(
      [this, mode, name = entry.Name] { idFTP->Quote(QStringLiteral("site chmod ") + mode + QLatin1Char(' ') + name); });
}

// True means the key is used up and the list does not see it; false leaves it to the list.
bool TformMain::ExplorerFTPKeyDown(QKeyEvent *event) {
  // The caption editor passes Return on to the list after ending the edit:
  // that key ends a rename and must not also download the row.
  for (const QLineEdit *editor : Explorer().listViewExplorerFTP->viewport()->findChildren<QLineEdit *>())
    if (!editor->isHidden())
      return false;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
  case Qt::Key_Backspace:
    ExplorerFTPUp();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // The argument stands for the control that asked for the download; Ctrl+Left passes the middle
    // bar's button instead.
    Explorer().ExplorerDownload(Explorer().listViewExplorerFTP);
    return true;
  // Without Ctrl the key stays with the list for its own navigation.
  case Qt::Key_Left:
    if (!ctrl)
      return false;
    Explorer().ExplorerDownload(Explorer().barExplorerMiddleDown);
    return true;
  case Qt::Key_Delete:
    ExplorerFTPDelete();
    return true;
  case Qt::Key_F2:
    ExplorerFTPRename();
    return true;
  case Qt::Key_F5:
    ExplorerFTPRefresh();
    return true;
  case Qt::Key_A:
    if (!ctrl)
      return false;
    Explorer().listViewExplorerFTP->selectAll();
    return true;
  default:
    return false;
  }
}
