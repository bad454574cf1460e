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

bool TformMain::FirstShowDone() const { return FShowCount > 0; }

bool TformMain::OpenListedFile(const QString &fileName) { return OpenOrAskAlreadyOpen(*this, fileName, true); }

QString TformMain::ActiveDocumentFile() const {
  const TformChild *child = ActiveChild(*this);
  return child && !child->Untitled() ? child->FileName() : QString();
}

void TformMain::ChooseOpenedFile() {
  QTreeWidget *list = Explorer().listViewExplorerOpenedFiles;
  const int row = list->indexOfTopLevelItem(list->currentItem());
  if (!ActiveChild(*this) || row < 0 || row >= OpenedFileList.size())
    return;
  HandleAlreadyOpenAnswer(*this, OpenedFileList.at(row), 1);
}

void TformMain::OpenFavoritesOptions() { DoOpenOptionsFavorites(); }

void TformMain::CopyFileReference(const QString &filePath, int kind) {
  const TformChild *child = ActiveChild(*this);
  TFileReferenceContext context;
  context.ProjectOpen = ProjectInfo.Open;
  context.ProjectFiles = ProjectInfo.Files;
  context.ProjectFilesDir = ProjectInfo.FilesDir;
  context.IncludeKeyword = FCompletionSettings.IncludeKeyword();
  // An untitled document lies in no folder: its reference is made as without a document.
  const QString document = child && !child->Untitled() ? child->FileName() : QString();
  QGuiApplication::clipboard()->setText(BuildFileReference(document, filePath, kind, context));
}

bool TformMain::PrintFileList(const QStringList &lines, const QString &title) { return PrintList(lines, title); }

bool TformMain::FtpConnected() const { return Ftp().IsFtpConnected(); }

bool TformMain::FtpListBusy() const { return Ftp().FFtpListBusy; }

bool TformMain::FtpTransferBusy() const { return Ftp().FFtpTransferBusy; }

void TformMain::FtpUpload() { Ftp().ExplorerFTPUpload(); }

void TformMain::FtpDownload(QObject *sender) { Ftp().ExplorerFTPDownload(sender); }

void TformMain::FtpDeleteSelection() { Ftp().ExplorerFTPDelete(); }

void TformMain::FtpNewFolder() { Ftp().ExplorerFTPNewFolder(); }

void TformMain::FtpUp() { Ftp().ExplorerFTPUp(); }

void TformMain::FtpCopyReference(int kind) { Ftp().ExplorerFTPCopy(kind); }

QString TformMain::RemoteFileReference(const QString &fileName, int kind) const {
  TFileReferenceContext context;
  context.IncludeKeyword = FCompletionSettings.IncludeKeyword();
  // The file is on the server: its bare name is the reference, whatever lies beside the document.
  context.Remote = true;
  const TMainDocument *document = ActiveDocument();
  return BuildFileReference(document ? document->DocumentFileName() : QString(), fileName, kind, context);
}

void TformMain::SaveActiveDocument() { SaveFile(); }

bool TformMain::UntitledDocument(const QString &fileName) const {
  const TformChild *child = FindChild(*this, fileName);
  return child && child->Untitled();
}

bool TformMain::ActivateDocument(const QString &fileName) {
  QMdiSubWindow *window = DocumentWindow(fileName);
  if (!window)
    return false;
  ActivateDocumentWindow(window);
  return true;
}

void TformMain::CloseFileDocument(const QString &fileName) {
  if (QMdiSubWindow *window = DocumentWindow(fileName))
    window->close();
}

void TformMain::AddRecentProject(const QString &fileName) {
  tbxMRUListProject.Add(fileName);
  RebuildRecentMenus();
}

void TformMain::ClearRecentProjects() {
  tbxMRUListProject.Items.clear();
  RebuildRecentMenus();
}

bool TformMain::RecentProjectsListed() const { return !tbxMRUListProject.Items.isEmpty(); }

QString TformMain::AllFilesFilter() const { return FAllFilesFilter; }

QStringList TformMain::SymbolKindWords() const {
  return {FClassText, FInterfaceText, FFunctionText, FConstantText, FVariableText};
}

void TformMain::CloseColorTable() {
  if (TformColorTable *table = formColorTable) {
    table->close();
    delete table;
  }
}
