// The main window's document bookkeeping: the extension map and its filters, the recent-files list.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "app/OpenedFilesBar.h"

#include "documents/DocumentCommandsController.h"
#include "app/uMainChildren.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "tools/uDiff.h"
#include "workspace/uProjectInfo.h"
#include "services/FileHelpers.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFileInfo>
#include <QComboBox>
#include <QTabBar>
#include <QTreeWidget>

// Ties the open documents to the lists, bars and dialogs around them. Documents are looked up by
// file name or as the active one, and several paths put the document they find into CurrentChild,
// which is shared with the other document code. The filters read from the extension map are kept
// in members and handed to the open dialogs later, so the map has to be loaded before those
// dialogs open. Opening several files locks panel updates for the whole batch.
void TformMain::LoadHighlighterExtensions() {
  const TMemIniFile map(UserDataPath(QStringLiteral("highlighters/extensions.dat")));
  HighlighterExtensions = ReadHighlighterExtensions(
      map, [this](const QString &key, const QString &defaultText) { return GetString(key, defaultText); });
  FOpenDialogFilter = HighlighterExtensions.FilterDocuments;
  FHtmlDialogFilter = HighlighterExtensions.FilterHtml;
}

void TformMain::LatestFiles(const QString &fileName) {
  tbxMRUList.Add(fileName);
  RebuildRecentMenus();
}

void TformMainBuilder::ConnectDocumentCommands(TformMain &m) {
  SetDocumentHost(m.FHost.get());
  QObject::connect(m.actionNewFile, &QAction::triggered, &m, &TformMain::NewFile);
  QObject::connect(m.actionFileDiff, &QAction::triggered, &m, &TformMain::DoOpenFileDiff);
  QObject::connect(m.actionOpenFile, &QAction::triggered, &m, &TformMain::OpenFilesWithDialog);
  QObject::connect(m.actionSaveFile, &QAction::triggered, &m, &TformMain::SaveFile);
  QObject::connect(m.actionSaveFileUnder, &QAction::triggered, &m, [&m] { m.SaveDocumentAs(); });
  QObject::connect(m.actionSaveAll, &QAction::triggered, &m, &TformMain::SaveAllFiles);
  QObject::connect(m.actionRefresh, &QAction::triggered, &m, [&m] {
    // The reload is given no document, so the active one is made current first.
    CurrentChild = ActiveChild(m);
    m.ReloadActiveDocument();
  });
  m.FDocumentCommands = new TDocumentCommandsController(m.Host(), m.Host(), &m);
}

// The open-files list carries the mark; tab and row captions follow from it.
void TMainHost::SetOpenedFileMark(int index, const QString &, const QString &, bool modified) {
  // An index outside the list, such as -1, changes no mark.
  if (index >= 0 && index < OpenedFileList.size())
    FMain.OpenedFiles().SetOpenedFileModified(OpenedFileList[index], modified);
}

void TMainHost::SelectOpenedFile(int index) {
  if (FMain.tabControlFiles && index < FMain.tabControlFiles->count())
    FMain.tabControlFiles->setCurrentIndex(index);
  if (FMain.Explorer().listViewExplorerOpenedFiles)
    if (QTreeWidgetItem *row = FMain.Explorer().listViewExplorerOpenedFiles->topLevelItem(index))
      FMain.Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
}

void TMainHost::SetSaveEnabled(bool enabled) {
  FMain.barToolSave->setEnabled(enabled);
  FMain.menuFileSave->setEnabled(enabled);
}

bool TMainHost::HasActiveDocument() const { return ActiveChild(FMain) != nullptr; }

bool TMainHost::IsActiveDocument(const TformChild &child) const { return ActiveChild(FMain) == &child; }

void TMainHost::RefreshDocumentPanels(TformChild *child) {
  FMain.RefreshCodeBrowser(child);
  FMain.RefreshCheckPage(child);
  FMain.RefreshColorList(child);
}

void TMainHost::ShowColumnMode(bool columnMode) {
  if (FMain.barOptionsSelection)
    FMain.barOptionsSelection->setChecked(columnMode);
}

void TMainHost::ShowCaretLine(int line) {
  if (FMain.barEditLine)
    FMain.barEditLine->setText(QString::number(line));
}

QMenu *TMainHost::EditorPopupMenu() const { return FMain.popupSrcEdit; }

void TformMain::DoOpenFileDiff() {
  // DoOpenDiff is handed the dereferenced settings, so without them no comparison opens.
  if (!SettingsIni)
    return;
  TDiffHost host;
  host.MainWindow = this;
  // These are callbacks rather than values, so that each call sees the documents as they are at
  // that time, not as they were when the comparison opened.
  host.HasActiveDocument = [this] { return ActiveChild(*this) != nullptr; };
  host.ActiveDocument = [this](QString &text, QString &fileName) {
    // On false, text and fileName keep what the caller put in; on true, the document has also
    // become the current one.
    TformChild *child = ActiveChild(*this);
    if (!child)
      return false;
    CurrentChild = child;
    text = child->srcEdit->Text();
    fileName = child->FileName();
    return true;
  };
  host.OpenedFiles = [] { return OpenedFileList; };
  host.DocumentText = [this](const QString &fileName, QString &text) {
    // The text comes from open documents only; for a file that is not open the answer is false and
    // text stays untouched.
    TformChild *child = FindChild(*this, fileName);
    if (!child)
      return false;
    CurrentChild = child;
    text = child->srcEdit->Text();
    return true;
  };
  host.OpenDialogFilter = [this] { return FOpenDialogFilter; };
  host.OpenDialogFolder = [this] { return ProjectInfo.Open ? ProjectInfo.FilesDir : LastExplorerFolder(); };
  host.FavoriteFolders = [this] { return Explorer().ExplorerFavoriteFolders(); };
  host.DraggedFileName = [this](QObject *source) {
    // The drag source is told by its pointer: the project tree gives its selected file, any other
    // source is passed to the explorer.
    return source == Projects().treeViewProject ? Projects().SelectedProjectFile() : Explorer().ExplorerDraggedFileName(source);
  };
  host.AllFilesFilter = [this] { return FAllFilesFilter; };
  DoOpenDiff(*SettingsIni, host);
}

void TformMain::OpenFilesWithDialog() {
  QString folder;
  // The dialog starts beside the active document if that has a file on disk; an untitled or since
  // deleted one falls back to the explorer's folder.
  if (TformChild *child = ActiveChild(*this); child && !child->Untitled() && QFileInfo::exists(child->FileName()))
    folder = QFileInfo(child->FileName()).absolutePath();
  else
    folder = LastExplorerFolder();
  const QStringList files =
      AskOpenFileNames(this, GetString(QStringLiteral("OpenFile"), QStringLiteral("Öffnen")), folder,
                       FOpenDialogFilter, &FFilterIndex);
  if (files.isEmpty())
    return;
  Host().SetPanelUpdateLock(true);
  // A false answer for one file ends the batch; break still reaches the unlock below, which a
  // return here would skip.
  for (const QString &file : files)
    if (!OpenOrAskAlreadyOpen(*this, file, false))
      break;
  Host().SetPanelUpdateLock(false);
}

// The left path also serves when neither list is active. Testing the active list for null first
// keeps two null pointers from counting as a match for the right list. An empty or vanished folder
// gives the home folder.
QString TformMain::LastExplorerFolder() const {
  const QString folder = Explorer().FActiveExplorerList && Explorer().FActiveExplorerList == Explorer().listViewExplorerRight ? Explorer().FPathRight : Explorer().FPathLeft;
  return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

void TformMain::DoOpenLatestFile(const QString &fileName) { OpenOrAskAlreadyOpen(*this, fileName, true); }

QMdiSubWindow *TformMain::DocumentWindow(const QString &fileName) const {
  if (!mdiArea)
    return nullptr;
  // The cast gives null for a subwindow holding something else, which is passed over; the first
  // name match wins.
  for (QMdiSubWindow *window : mdiArea->subWindowList()) {
    auto *document = dynamic_cast<TMainDocument *>(window->widget());
    if (document && SameFileName(document->DocumentFileName(), fileName))
      return window;
  }
  return nullptr;
}

void TformMain::ActivateDocumentWindow(QMdiSubWindow *window) {
  if (!window)
    return;
  mdiArea->setActiveSubWindow(window);
  window->raise();
  if (window->widget())
    window->widget()->setFocus();
}
