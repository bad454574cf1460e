// The FTP list's commands: up, new folder, rename, delete, permissions, the folder box and the keys.
#include "workspace/FtpController.h"

#include "platform/ftp/FtpClient.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "workspace/ExplorerController.h"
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
#include <QMainWindow>
#include <QTreeWidget>

#include <memory>

namespace {

// Hands the FTP list's keys to the controller before the list handles them.
class TFtpListKeys : public QObject {
public:
  TFtpListKeys(TFtpController &main, QObject *parent) : QObject(parent), FMain(main) {}
  // True keeps the key from the list, false lets the list handle it as usual. The type is tested
  // first, so the cast to QKeyEvent is reached for key presses only.
  bool eventFilter(QObject *, QEvent *event) override {
    return event->type() == QEvent::KeyPress && FMain.ExplorerFTPKeyDown(static_cast<QKeyEvent *>(event));
  }

private:
  TFtpController &FMain;
};

// The cast is unchecked: it relies on the list's top-level items being the TFtpListRow objects
// that FillFtpList adds. A null item stays null.
TFtpListRow *FtpRow(QTreeWidgetItem *item) { return static_cast<TFtpListRow *>(item); }

}  // namespace

void TFtpController::ConnectFtpListCommands() {
  QTreeWidget *list = FExplorer.listViewExplorerFTP;
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Without triggers a click or a typed key opens no caption editor; editing starts through
  // ExplorerFTPRename.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list is the filter's parent and deletes it with itself.
  list->installEventFilter(new TFtpListKeys(*this, list));
  list->header()->setSectionsClickable(true);
  connect(list->header(), &QHeaderView::sectionClicked, this, &TFtpController::listViewExplorerFTPColumnClick);
  // The signal reports other changes of a row as well, not just a finished edit; ExplorerFTPEdited
  // drops those that leave the name as it was. Filling the list raises none, since FillFtpList
  // sets the texts before the rows join the list.
  connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
    if (column == 0)
      ExplorerFTPEdited(FtpRow(item));
  });
  // The signal activated comes from the user's choice, not from setCurrentIndex, so
  // AddToFtpFolderHistory can select an entry without starting another listing.
  connect(FExplorer.barExplorerRightDrivesFTPComboBox, qOverload<int>(&QComboBox::activated), this,
          &TFtpController::ExplorerFTPChangeDirComboBoxClick);
  // lineEdit() is null for a box that is not editable, so the box must be editable before this
  // runs.
  connect(FExplorer.barExplorerRightDrivesFTPComboBox->lineEdit(), &QLineEdit::returnPressed, this,
          &TFtpController::ExplorerFTPChangeDirComboBoxAcceptText);
}

void TFtpController::ChangeFtpFolder(const std::function<void()> &change) {
  // Capturing the reference is enough, because RunFtpCommand calls the command before it returns.
  RunFtpCommand([this, &change] {
    try {
      change();
    } catch (const EFtpError &error) {
      // Only a refusal is handled here, so that the listing below still runs. A lost connection
      // goes on to RunFtpCommand and skips the listing, which would have no server to ask.
      if (error.Kind() != EFtpError::Reply)
        throw;
      ShowFtpRefusal(error);
    }
    // The server is asked where it stands now, because the change may have moved through folders,
    // as a delete does. An empty answer lists "/".
    DoExplorerFTPChangeDir(FtpServerFolder());
  });
}

// The busy test comes first, so that no connection check is started in the middle of a listing or
// transfer.
bool TFtpController::FtpListReady() { return FtpCommandsFree() && EnsureFtpConnected(); }

void TFtpController::ExplorerFTPUp() {
  if (FtpListReady())
    RunFtpCommand([this] { DoExplorerFTPChangeDir(QStringLiteral("..")); });
}

void TFtpController::ExplorerFTPChangeDirComboBoxClick(int index) {
  if (index >= 0 && FtpListReady())
    RunFtpCommand([this, index] { DoExplorerFTPChangeDir(FExplorer.barExplorerRightDrivesFTPComboBox->itemText(index)); });
}

void TFtpController::ExplorerFTPChangeDirComboBoxAcceptText() {
  // The text is read before the connection check, because a listing made on the way would
  // overwrite the box through AddToFtpFolderHistory.
  const QString text = FExplorer.barExplorerRightDrivesFTPComboBox->currentText();
  if (FtpListReady())
    RunFtpCommand([this, text] { DoExplorerFTPChangeDir(text); });
}

// Remote names compare exactly, as the server's file system does.
bool TFtpController::FtpListHasName(const QString &name) const {
  // Looks at the rows of the last listing and does not ask the server, so an entry created there
  // since then is not found.
  for (int i = 0; i < FExplorer.listViewExplorerFTP->topLevelItemCount(); ++i)
    if (FtpRow(FExplorer.listViewExplorerFTP->topLevelItem(i))->Entry.Name == name)
      return true;
  return false;
}

void TFtpController::ExplorerFTPNewFolder() {
  // isHidden() tells whether the list itself was switched off; unlike isVisible(), it does not
  // depend on the panel around it being shown.
  if (FExplorer.listViewExplorerFTP->isHidden() || !FtpListReady())
    return;
  // The variable carries the proposed name into the dialog and the typed name out of it.
  QString name = FFrame.GetString(QStringLiteral("FolderName"), QStringLiteral("Neuer Ordner"));
  if (!AskInput(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("FolderCreate"), QStringLiteral("Ordner erstellen")),
                FFrame.GetString(QStringLiteral("FolderTitle"), QStringLiteral("Ordnername:")), name))
    return;
  if (FtpListHasName(name)) {
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("FolderExists"),
                             QStringLiteral("Es existiert bereits ein Ordner mit dem Namen '%s'"))
                       .replace(QLatin1String("%s"), name),
                   FFrame.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  ChangeFtpFolder([this, name] { idFTP->MakeDir(name); });
}

void TFtpController::ExplorerFTPRename() {
  QTreeWidgetItem *row = FExplorer.listViewExplorerFTP->currentItem();
  if (!row || !FtpCommandsFree())
    return;
  // Tree items are not editable by default, and editItem would do nothing without this flag.
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  // The call returns while the editor is still open. The new name arrives later through
  // itemChanged in ExplorerFTPEdited.
  FExplorer.listViewExplorerFTP->editItem(row, 0);
}

void TFtpController::ExplorerFTPEdited(TFtpListRow *row) {
  // The row's entry still holds the name the server knows, while its caption already holds the
  // typed one.
  const QString oldName = row->Entry.Name, newName = row->text(0);
  if (newName == oldName)
    return;
  // Putting the caption back would raise itemChanged and enter this method again. The early
  // returns below lift the block through the destructor.
  QSignalBlocker restoring(FExplorer.listViewExplorerFTP);
  // The old caption returns at once, so the list shows the server's state until a new listing
  // confirms the rename. It also keeps the caption right when the name is empty, taken or refused.
  row->setText(0, oldName);
  if (newName.trimmed().isEmpty())
    return;
  if (FtpListHasName(newName)) {
    ShowMessageBox(FFrame.FrameWindow(),
                   FFrame.GetString(QStringLiteral("FTPErrorRename"),
                             QStringLiteral("Das Umbenennen ist fehlgeschlagen!$line_break$Es existiert bereits ein "
                                            "Verzeichnis oder eine Datei mit dem angegebenen Namen.")),
                   FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return;
  }
  if (!FtpListReady())
    return;
  // The position must be read now: the listing after the rename deletes the rows, and the pointer
  // may not be used after it.
  const int index = FExplorer.listViewExplorerFTP->indexOfTopLevelItem(row);
  restoring.unblock();
  ChangeFtpFolder([this, oldName, newName] { idFTP->Rename(oldName, newName); });
  // Restores the position, not the renamed entry: with a, b, c sorted by name, renaming b at index
  // 1 to z gives a, c, z, and c becomes current. An index of -1 counts as 0, and a position past
  // the end yields null.
  if (QTreeWidgetItem *again = FExplorer.listViewExplorerFTP->topLevelItem(std::max(0, index))) {
    FExplorer.listViewExplorerFTP->setCurrentItem(again);
    FExplorer.listViewExplorerFTP->scrollToItem(again);
  }
}

// Returns names instead of rows, because the rows do not survive the next listing. A folder is
// marked with a leading "~": the folder img and the file a.css give "~img" and "a.css".
QStringList TFtpController::SelectedFtpEntries() const {
  QStringList entries;
  for (int i = 0; i < FExplorer.listViewExplorerFTP->topLevelItemCount(); ++i) {
    const auto *row = static_cast<const TFtpListRow *>(FExplorer.listViewExplorerFTP->topLevelItem(i));
    if (row->isSelected())
      entries << (row->IsFolder() ? QStringLiteral("~") + row->Entry.Name : row->Entry.Name);
  }
  return entries;
}

// Takes back what a run changed in the panel: the disabled list, the abort button and the labels.
// A run that has disabled the list must end here, even if it failed to connect.
void TFtpController::EndFtpRun() {
  FExplorer.listViewExplorerFTP->setEnabled(true);
  // A disabled widget loses the keyboard focus, so it is given back for the list's keys to work
  // again.
  if (FExplorer.listViewExplorerFTP->isVisible())
    FExplorer.listViewExplorerFTP->setFocus();
  FExplorer.barExplorerMiddleAbort->setVisible(false);
  for (QLabel *label : {FExplorer.barExplorerRightBottomLabelFile, FExplorer.barExplorerRightBottomLabelFileNumber,
                        FExplorer.barExplorerRightBottomLabelDuration, FExplorer.barExplorerRightBottomLabelSpeed})
    label->clear();
  FFtpCancelRun = false;
  ReportFtpRunFailures();
}

void TFtpController::ExplorerFTPDelete() {
  if (FFtpListBusy || FFtpTransferBusy)
    return;
  // The names are fixed before the question and the run, since deleting a folder lists other
  // folders into the same rows.
  const QStringList entries = SelectedFtpEntries();
  if (entries.isEmpty())
    return;
  if (ShowMessageBox(FFrame.FrameWindow(),
                     FFrame.GetString(QStringLiteral("DeleteFiles"),
                               QStringLiteral("Möchten Sie die ausgewählten Dateien wirklich löschen?")),
                     FFrame.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION) != mrOk)
    return;
  // Entering subfolders replaces the rows during the run, so the list takes no input until
  // EndFtpRun.
  FExplorer.listViewExplorerFTP->setEnabled(false);
  FExplorer.barExplorerMiddleAbort->setVisible(true);
  if (EnsureFtpConnected())
    ChangeFtpFolder([this, entries] {
      // An error leaves the loop, and the entries after it stay on the server. For a refusal
      // ChangeFtpFolder then shows the warning and lists what is left.
      for (const QString &entry : entries) {
        if (entry.size() > 1 && entry.startsWith(QLatin1Char('~'))) {
          const QString name = entry.mid(1);
          // The call has returned to the parent folder by now, so the plain name is valid again. A
          // folder not fully emptied is left in place.
          if (FtpDeleteFolderRecursive(name))
            idFTP->RemoveDir(name);
        } else {
          idFTP->Delete(entry);
        }
      }
    });
  EndFtpRun();
}

// Empties a folder but leaves it standing, for the caller to remove. For img with a.png and a
// folder sub holding b.png, it enters img, deletes a.png, enters sub, deletes b.png, goes up,
// removes sub, goes up and returns true.
bool TFtpController::FtpDeleteFolderRecursive(const QString &remoteName) {
  // A folder that cannot be entered keeps its contents; deleting on would hit the folder above.
  if (!DoExplorerFTPChangeDir(remoteName))
    return false;
  // The entries are copied, because each step into a subfolder clears the rows they come from.
  QList<TFTPEntry> entries;
  for (int i = FExplorer.listViewExplorerFTP->topLevelItemCount() - 1; i >= 0; --i)
    entries << FtpRow(FExplorer.listViewExplorerFTP->topLevelItem(i))->Entry;
  // One subfolder that could not be entered makes this false, and the result travels upwards so
  // that no folder above it is removed either.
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
  // Goes back to the parent, as the caller's names are relative to it.
  DoExplorerFTPChangeDir(QStringLiteral(".."));
  return complete;
}

void TFtpController::ExplorerFTPRights() {
  QTreeWidgetItem *item = FExplorer.listViewExplorerFTP->currentItem();
  // The current row can be unselected, for instance after a click on empty space; then there is
  // nothing to change.
  if (!FtpCommandsFree() || !item || !item->isSelected())
    return;
  // A copy, because the later listing deletes the row. The table below holds references to its
  // strings, so it must also outlive the table.
  const TFTPEntry entry = FtpRow(item)->Entry;
  auto form = std::make_unique<TformRights>(FFrame.FrameWindow());
  form->groupBox->setTitle(FFrame.GetString(QStringLiteral("ExplorerFTPRights"), QStringLiteral("Zugriffsrechte: %s"))
                               .replace(QLatin1String("%s"), entry.Name));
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
    group.Label->setText(FFrame.GetString(QLatin1String(group.Key), QString::fromUtf8(group.Default)) + QLatin1Char(' ') +
                         group.Triplet);
    group.Read->setChecked(ContainsChar(group.Triplet, u'r'));
    group.Write->setChecked(ContainsChar(group.Triplet, u'w'));
    group.Execute->setChecked(ContainsChar(group.Triplet, u'x'));
  }
  if (ExecModal(form.get()) != mrOk)
    return;
  QString mode;
  // The digits are joined in the order owner, group, others, as chmod expects them: ticks for rw-,
  // r-- and r-- give 644.
  for (const auto &group : groups)
    mode += QString::number(
        PermissionDigit(group.Read->isChecked(), group.Write->isChecked(), group.Execute->isChecked()));
  // Checked after the dialog, since the connection may have ended while it was open.
  if (!EnsureFtpConnected())
    return;
  // SITE commands are extensions that a server need not know. The name is captured as a copy of
  // its own.
  ChangeFtpFolder(
      [this, mode, name = entry.Name] { idFTP->Quote(QStringLiteral("site chmod ") + mode + QLatin1Char(' ') + name); });
}

// Returns true when the key is used up, even if the command behind it found nothing to do; false
// passes the key on to the list.
bool TFtpController::ExplorerFTPKeyDown(QKeyEvent *event) {
  // The caption editor passes Return on to the list after ending the edit:
  // that key ends a rename and must not also download the row.
  for (const QLineEdit *editor : FExplorer.listViewExplorerFTP->viewport()->findChildren<QLineEdit *>())
    if (!editor->isHidden())
      return false;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
  case Qt::Key_Backspace:
    ExplorerFTPUp();
    return true;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    FExplorer.ExplorerDownload(FExplorer.listViewExplorerFTP);
    return true;
  case Qt::Key_Left:
    // Plain Left stays with the list for its own navigation; with Ctrl it acts like the download
    // button in the middle bar.
    if (!ctrl)
      return false;
    FExplorer.ExplorerDownload(FExplorer.barExplorerMiddleDown);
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
    FExplorer.listViewExplorerFTP->selectAll();
    return true;
  default:
    return false;
  }
}
