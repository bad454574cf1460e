// The main window's side of its documents: opening and dropping files (pictures, projects, unknown types, file references), the active document window and the document controllers.
#include "app/uMain.h"

#include "documents/BookmarksController.h"
#include "documents/EditCommandsController.h"
#include "documents/ExportController.h"
#include "documents/NotesFile.h"
#include "documents/RulerController.h"
#include "documents/UndoListsController.h"
#include "app/uMainChildren.h"
#include "services/uSettingsIni.h"
#include "webtools/ColorController.h"
#include "services/uSettingsTable.h"
#include "tools/uImageViewer.h"
#include "tools/uUnknownType.h"
#include "webtools/uFileReference.h"
#include "workspace/ExplorerController.h"
#include "workspace/uProjectInfo.h"

QString TformMain::DroppedFileReference(const QString &documentFile, const QString &file, int mode) const {
  TFileReferenceContext context;
  context.ProjectOpen = ProjectInfo.Open;
  context.ProjectFiles = ProjectInfo.Files;
  context.ProjectFilesDir = ProjectInfo.FilesDir;
  context.IncludeKeyword = FCompletionSettings.IncludeKeyword();
  return BuildDroppedFileReference(documentFile, file, mode, context);
}

bool TformMain::IsPictureFile(const QString &fileName) const { return IsImageFileName(fileName); }

void TformMain::ShowPicture(const QString &fileName) { ShowImageInViewer(fileName); }

void TformMain::OpenProject(const QString &fileName) { Projects().DoLoadProject(fileName); }

bool TformMain::AskUnknownType(const QString &fileName) {
  return AskUnknownTypeQuestion(this, fileName, [this] {
    FAlertUnknownType = false;
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("AlertUnknownType"), false);
  });
}

TformChild *TformMain::ActiveDocumentWindow() const { return ActiveChild(*this); }

TRulerController &TformMain::Ruler() { return *FRuler; }

TBookmarksController &TformMain::Bookmarks() { return *FBookmarks; }

TUndoListsController &TformMain::UndoLists() { return *FUndoLists; }

TExportController &TformMain::Export() { return *FExport; }

TEditCommandsController &TformMain::EditCommands() { return *FEditCommands; }

void TformMain::DoPaste() { EditCommands().DoPaste(); }

void TformMain::ColumnSelectionOff() { EditCommands().ColumnSelectionOff(); }

bool TformMain::ChooseColorAtCaret() {
  if (Colors().ColorAtCaret() < 0)
    return false;
  Colors().InsertColor();
  return true;
}

QString TformMain::NotesExportFolder() const {
  // Projects give no files folder yet: the explorer's folder is where the export starts.
  return ::NotesExportFolder(LastExplorerFolder(), QString());
}

QString TformMain::ExportFolder() const { return LastExplorerFolder(); }

QStringList TformMain::SaveDialogFolders() const { return Explorer().FileDialogFolders(false); }
