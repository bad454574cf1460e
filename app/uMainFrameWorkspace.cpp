// The frame's side of the workspace features: what the explorer panel asks of the main window.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "services/uMainLists.h"
#include "webtools/uColorTable.h"
#include "webtools/uFileReference.h"
#include "workspace/uProjectInfo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QTreeWidget>

// Gives the explorer panel, the FTP list and the projects their view of the main window: which
// documents are open, what the filters are, and how to open, close or reference a file. An
// untitled document is treated as having no file, so its name does not reach a reference or the
// panel. FTP requests go to the Ftp() controller. The recent projects are kept in a list of the
// frame, and each change to it is followed by a rebuild of the menus.
bool TMainHost::FirstShowDone() const { return FMain.FShowCount > 0; }

bool TMainHost::OpenListedFile(const QString &fileName) { return OpenOrAskAlreadyOpen(FMain, fileName, true); }

// The empty string stands both for no active document and for an untitled one.
QString TMainHost::ActiveDocumentFile() const {
  const TformChild *child = ActiveChild(FMain);
  return child && !child->Untitled() ? child->FileName() : QString();
}

void TMainHost::ChooseOpenedFile() {
  QTreeWidget *list = FMain.Explorer().listViewExplorerOpenedFiles;
  // Without a current item the row is -1. The row is used as an index into OpenedFileList, so tree
  // and list must keep the same order; the range check below covers a tree that is longer than the
  // list.
  const int row = list->indexOfTopLevelItem(list->currentItem());
  if (!ActiveChild(FMain) || row < 0 || row >= OpenedFileList.size())
    return;
  // The answer 1 is given in advance, so choosing a file raises no question.
  HandleAlreadyOpenAnswer(FMain, OpenedFileList.at(row), 1);
}

void TMainHost::OpenFavoritesOptions() { FMain.DoOpenOptionsFavorites(); }

// The finished reference replaces whatever was on the clipboard.
void TMainHost::CopyFileReference(const QString &filePath, int kind) {
  const TformChild *child = ActiveChild(FMain);
  TFileReferenceContext context;
  context.ProjectOpen = ProjectInfo.Open;
  context.ProjectFiles = ProjectInfo.Files;
  context.ProjectFilesDir = ProjectInfo.FilesDir;
  context.IncludeKeyword = FMain.FCompletionSettings.IncludeKeyword();
  // An untitled document lies in no folder: its reference is made as without a document.
  const QString document = child && !child->Untitled() ? child->FileName() : QString();
  QGuiApplication::clipboard()->setText(BuildFileReference(document, filePath, kind, context));
}

bool TMainHost::PrintFileList(const QStringList &lines, const QString &title) { return PrintList(lines, title); }

bool TMainHost::FtpConnected() const { return FMain.Ftp().IsFtpConnected(); }

bool TMainHost::FtpListBusy() const { return FMain.Ftp().FFtpListBusy; }

bool TMainHost::FtpTransferBusy() const { return FMain.Ftp().FFtpTransferBusy; }

void TMainHost::FtpUpload() { FMain.Ftp().ExplorerFTPUpload(); }

void TMainHost::FtpDownload(QObject *sender) { FMain.Ftp().ExplorerFTPDownload(sender); }

void TMainHost::FtpDeleteSelection() { FMain.Ftp().ExplorerFTPDelete(); }

void TMainHost::FtpNewFolder() { FMain.Ftp().ExplorerFTPNewFolder(); }

void TMainHost::FtpUp() { FMain.Ftp().ExplorerFTPUp(); }

void TMainHost::FtpCopyReference(int kind) { FMain.Ftp().ExplorerFTPCopy(kind); }

// The project fields keep their defaults here, unlike in CopyFileReference. Without an active
// document the reference is built with an empty document name.
QString TMainHost::RemoteFileReference(const QString &fileName, int kind) const {
  TFileReferenceContext context;
  context.IncludeKeyword = FMain.FCompletionSettings.IncludeKeyword();
  // The file is on the server: its bare name is the reference, whatever lies beside the document.
  context.Remote = true;
  const TMainDocument *document = ActiveDocument();
  return BuildFileReference(document ? document->DocumentFileName() : QString(), fileName, kind, context);
}

void TMainHost::SaveActiveDocument() { FMain.SaveFile(); }

// A file that is not open gives false as well, so false does not prove that a document of that
// name exists.
bool TMainHost::UntitledDocument(const QString &fileName) const {
  const TformChild *child = FindChild(FMain, fileName);
  return child && child->Untitled();
}

// False tells the caller that no window holds the file and nothing was brought to the front.
bool TMainHost::ActivateDocument(const QString &fileName) {
  QMdiSubWindow *window = FMain.DocumentWindow(fileName);
  if (!window)
    return false;
  FMain.ActivateDocumentWindow(window);
  return true;
}

void TMainHost::CloseFileDocument(const QString &fileName) {
  // close() asks the window and does not destroy it by force: if the close event is refused, the
  // document is still open afterwards.
  if (QMdiSubWindow *window = FMain.DocumentWindow(fileName))
    window->close();
}

void TMainHost::AddRecentProject(const QString &fileName) {
  FMain.tbxMRUListProject.Add(fileName);
  // Without the rebuild the menus would go on showing the old entries.
  FMain.RebuildRecentMenus();
}

void TMainHost::ClearRecentProjects() {
  FMain.tbxMRUListProject.Items.clear();
  FMain.RebuildRecentMenus();
}

bool TMainHost::RecentProjectsListed() const { return !FMain.tbxMRUListProject.Items.isEmpty(); }

QString TMainHost::AllFilesFilter() const { return FMain.FAllFilesFilter; }

QStringList TMainHost::SymbolKindWords() const {
  // The order is fixed, from class at 0 to variable at 4; code that reads the words by position
  // depends on it.
  return {FClassText, FInterfaceText, FFunctionText, FConstantText, FVariableText};
}

void TMainHost::CloseColorTable() {
  // The local copy keeps the pointer for the delete even if close() clears formColorTable.
  if (TformColorTable *table = formColorTable) {
    table->close();
    delete table;
  }
}
