// Activation: the main window following the active document, and the check for open files changed on disk.
#include "services/hvMultiLanguage.h"
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "documents/uFilesChanged.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uQuestionWindow.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "services/VMDetection.h"
#include "services/FileHelpers.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

namespace {

// The question can make the application inactive and active again; that must
// not start a second check inside the running one.
bool checkRunning = false;

struct TCheckRunning {
  TCheckRunning() { checkRunning = true; }
  ~TCheckRunning() { checkRunning = false; }
};

// The first document window (in the document area's order) showing the file.
QMdiSubWindow *FirstDocumentWindow(const TformMain &main, const QString &fileName, TformChild **child) {
  if (!main.mdiArea)
    return nullptr;
  for (QMdiSubWindow *window : main.mdiArea->subWindowList()) {
    auto *document = qobject_cast<TformChild *>(window->widget());
    if (document && SameFileName(document->FileName(), fileName)) {
      *child = document;
      return window;
    }
  }
  return nullptr;
}

// Later than the stored date plus one second, by more than a millisecond.
// Both are compared as instants, so a change of the local offset between
// loading and checking reports nothing. A document without a date (never
// read from its file) counts as changed.
bool ChangedOnDisk(const QDateTime &stored, const QDateTime &onDisk) {
  if (!onDisk.isValid())
    return false;
  if (!stored.isValid())
    return true;
  return stored.toUTC().msecsTo(onDisk.toUTC()) > 1001;
}

void EnableAll(std::initializer_list<QAction *> items, bool on) {
  for (QAction *item : items)
    if (item)
      item->setEnabled(on);
}

}  // namespace

void TformMain::DocumentActivated(QMdiSubWindow *window) {
  auto *child = window ? qobject_cast<TformChild *>(window->widget()) : nullptr;
  if (!child || child->FileName().isEmpty())
    return;
  child->FormActivate();
  // Qt may hand the focus to the collapsed second view; typing goes to the view the user sees.
  if (!child->NotesShown()) {
    TCustomSrcEdit *view = child->GetActiveEditor();
    if (view == child->srcEditExtra && !child->ExtraViewShown())
      view = child->srcEdit;
    view->setFocus();
  }
  // The selector's order is that of the highlighter kinds.
  barOptionsHighlighter->setCurrentIndex(HighlighterKindOf(*this, child->srcEdit->Highlighter()));
  Host().UpdateSelectionCommands();
  Host().UpdatePasteCommands();
}

void TMainHost::UpdateSelectionCommands() {
  TformChild *child = ActiveChild(FMain);
  const bool selected = child && child->GetActiveEditor()->SelAvail();
  EnableAll({FMain.barEditCut, FMain.barEditCopy, FMain.menuEditCut, FMain.menuEditCopy, FMain.popupCut,
             FMain.popupCopy, FMain.barEditIndent, FMain.barEditUnindent, FMain.menuEditSelText->menuAction(),
             FMain.barInsertSelText, FMain.popupSelText->menuAction(), FMain.popupRowInsert, FMain.menuEditRowInsert},
            selected);
  FMain.buttonSelText->setEnabled(selected);
}

void TMainHost::UpdatePasteCommands() {
  TformChild *child = ActiveChild(FMain);
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  const bool on = child && !child->NotesShown() && data && !data->formats().isEmpty();
  EnableAll({FMain.menuEditPaste, FMain.barEditPaste, FMain.popupPaste}, on);
}

void TformMain::ApplicationActivate() {
  if (FDestroyed || !SettingsIni || checkRunning ||
      !ReadSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("FileChange")))
    return;
  const TCheckRunning running;
  if (!formFilesChanged)
    new TformFilesChanged(this);
  bool reloadAll = false;
  // A copy: a reload or the question's own event loop may change the list.
  const QStringList names = OpenedFileList;
  for (const QString &name : names) {
    if (!QFileInfo(name).isFile())
      continue;
    TformChild *found = nullptr;
    QMdiSubWindow *window = FirstDocumentWindow(*this, name, &found);
    // An untitled document has no file, even when a file carries its name.
    if (!window || found->Untitled())
      continue;
    const QDateTime onDisk = GetFileModifiedTime(name);
    if (!ChangedOnDisk(found->FileDate(), onDisk))
      continue;
    const QPointer<TformChild> child(found);
    CurrentChild = found;
    // Whatever the answer, this change is not reported again.
    found->SetFileDate(onDisk);
    ActivateDocumentWindow(window);
    QCoreApplication::processEvents();
    if (!child || !formFilesChanged)
      continue;
    formFilesChanged->labelConfirm->setText(ToWidgetText(
        ExpandLineBreaks(GetString(QStringLiteral("FileIsChanged"),
                                   QStringLiteral("Datei '%s' wurde von einem anderen Programm geändert."
                                                  "$line_break$Möchten Sie die Datei neu laden?$line_break$"
                                                  "$line_break$Andernfalls können Sie wie bisher weiterarbeiten!")))
            .replace(QStringLiteral("%s"), name)));
    int answer = mrYes;
    if (!reloadAll) {
      PrepareWindowParent(formFilesChanged, this, false);
      CenterOverWindow(formFilesChanged, this);
      answer = ExecModal(formFilesChanged);
    }
    if (answer == mrCancel)
      return;
    if (answer == mrYesToAll)
      reloadAll = true;
    if ((answer == mrYes || answer == mrYesToAll) && child && QFileInfo(name).isFile()) {
      CurrentChild = child;
      ReloadActiveDocument();
    }
  }
}
