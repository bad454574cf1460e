// The main window's web-authoring insertion: the link dialog for the active document and the openers of the image, table and frameset dialogs.
#include "documents/DocumentHost.h"
#include "app/uMain.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ui/ModalRunner.h"
#include "editor/SrcEdit.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/uFrames.h"
#include "webtools/uInsertImage.h"
#include "webtools/uInsertLink.h"
#include "webtools/uLinkPath.h"
#include "webtools/uTable.h"

#include <QAction>

namespace {

// Gathers what the link and image dialogs need to know about their surroundings. An untitled
// document passes an empty file name, since it has no folder to build relative paths from.
TInsertLinkSources LinkSourcesOf(const TformMain &main, const TformChild &child) {
  TInsertLinkSources sources;
  sources.DocumentFile = child.Untitled() ? QString() : child.FileName();
  sources.ProjectOpen = main.ProjectOpen();
  sources.ProjectFilesDir = main.PreviewProject().FilesDir;
  sources.ExplorerFolder = main.LastExplorerFolder();
  return sources;
}

// The picture open dialog keeps its folder while the program runs.
TPictureDialogMemory &PictureDialog() {
  static TPictureDialogMemory memory;
  return memory;
}

}  // namespace

// Returns an empty string when no document is active. The filter index is lent to the shared open
// dialog before the call and taken back after it, so a filter chosen there is kept in
// FFilterIndex.
QString TformMain::ShowInsertLinkDialog(const QString &startText) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return QString();
  TOpenDialogMemory &openDialog = SharedOpenDialog();
  openDialog.FilterIndex = FFilterIndex;
  const QString link = ::ShowInsertLinkDialog(this, LinkSourcesOf(*this, *child), startText);
  FFilterIndex = openDialog.FilterIndex;
  return link;
}

void TformMain::InsertImage() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  const TInsertLinkSources sources = LinkSourcesOf(*this, *child);
  // A start folder is worked out only while none is remembered; after that the remembered one
  // wins, even if another document is active.
  if (PictureDialog().Folder.isEmpty())
    PictureDialog().Folder =
        LinkStartFolder(sources.DocumentFile, sources.ProjectOpen, sources.ProjectFilesDir, sources.ExplorerFolder);
  // The dialog lives on the stack, so its values can still be read once its loop has ended.
  TformInsertImage dialog(this, sources.DocumentFile, PictureDialog());
  if (ExecModal(&dialog) != 1)
    return;
  InsertText(ImageTag(dialog.TagValues()), 0, false);
}

// Needs no document, as the caller passes the indentation; an empty string means the dialog was
// not confirmed.
QString TformMain::ShowTableDialog(bool useTab, int indentWidth) {
  TformTable dialog(this);
  if (ExecModal(&dialog) != 1)
    return QString();
  return BuildTable(dialog.Choices(), useTab, indentWidth);
}

void TformMain::InsertTable() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  const TCustomSrcEdit *view = child->GetActiveEditor();
  // Tabs are used when eoTabsToSpaces is off in the active view, so the table's indentation
  // follows the document's own setting.
  const QString table = ShowTableDialog(!(view->Options() & eoTabsToSpaces), view->TabWidth());
  if (!table.isEmpty())
    InsertText(table, 0, false);
}

void TformMain::InsertFrame() {
  if (!TakeActiveChild(*this))
    return;
  // The dialog inserts through this callback, so its modal result isn't needed here.
  TformFrames dialog(this, [this](const QString &text) { InsertText(text, 0, false); });
  ExecModal(&dialog);
}

void TformMain::ConnectWebInsertCommands() {
  connect(actionInsertImage, &QAction::triggered, this, &TformMain::InsertImage);
  connect(actionExtrasTable, &QAction::triggered, this, &TformMain::InsertTable);
  connect(actionExtrasFrame, &QAction::triggered, this, &TformMain::InsertFrame);
  connect(actionExtrasImageMap, &QAction::triggered, this, &TformMain::InsertImageMap);
  // The code list's "Link einfügen" entries ask through the same dialog.
  CompletionLinkDialog = [this] { return ShowInsertLinkDialog(QString()); };
}
