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

// Answers requests about documents by passing them on to the main window, its controllers or free
// functions. Paste and column selection go through an accessor of TformMain; the accessors here
// dereference their controllers unchecked, so these must exist before the first such call. The
// reference for a dropped file is built from the state of the project and the completion settings
// at the time of the call, so a project opened in between is taken into account.
QString TMainHost::DroppedFileReference(const QString &documentFile, const QString &file, int mode) const {
  TFileReferenceContext context;
  context.ProjectOpen = ProjectInfo.Open;
  context.ProjectFiles = ProjectInfo.Files;
  context.ProjectFilesDir = ProjectInfo.FilesDir;
  context.IncludeKeyword = FMain.FCompletionSettings.IncludeKeyword();
  return BuildDroppedFileReference(documentFile, file, mode, context);
}

bool TMainHost::IsPictureFile(const QString &fileName) const { return IsImageFileName(fileName); }

void TMainHost::ShowPicture(const QString &fileName) { ShowImageInViewer(fileName); }

void TMainHost::OpenProject(const QString &fileName) { FMain.Projects().DoLoadProject(fileName); }

// The callback changes two places: the flag for the running program and the stored setting for
// later starts. Changing just the setting would leave FAlertUnknownType as it was in this run.
bool TMainHost::AskUnknownType(const QString &fileName) {
  return AskUnknownTypeQuestion(&FMain, fileName, [this] {
    FMain.FAlertUnknownType = false;
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("AlertUnknownType"), false);
  });
}

TformChild *TMainHost::ActiveDocumentWindow() const { return ActiveChild(FMain); }

TRulerController &TformMain::Ruler() { return *FRuler; }

TBookmarksController &TformMain::Bookmarks() { return *FBookmarks; }

TUndoListsController &TformMain::UndoLists() { return *FUndoLists; }

TExportController &TformMain::Export() { return *FExport; }

TEditCommandsController &TformMain::EditCommands() { return *FEditCommands; }

void TMainHost::DoPaste() { FMain.EditCommands().DoPaste(); }

void TMainHost::ColumnSelectionOff() { FMain.EditCommands().ColumnSelectionOff(); }

bool TMainHost::ChooseColorAtCaret() {
  // An answer of 0 still counts as a colour; a negative one means there is none, and nothing is
  // inserted.
  if (FMain.Colors().ColorAtCaret() < 0)
    return false;
  FMain.Colors().InsertColor();
  return true;
}

// The leading :: picks the free function; without it the name would mean this method, which takes
// no arguments.
QString TMainHost::NotesExportFolder() const {
  // Projects give no files folder yet: the explorer's folder is where the export starts.
  return ::NotesExportFolder(FMain.LastExplorerFolder(), QString());
}

QString TMainHost::ExportFolder() const { return FMain.LastExplorerFolder(); }

QStringList TMainHost::SaveDialogFolders() const { return FMain.Explorer().FileDialogFolders(false); }
