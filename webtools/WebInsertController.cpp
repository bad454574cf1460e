// The web insertion commands: the link dialog for the active document and the openers of the image, table and frameset dialogs.
#include "webtools/WebInsertController.h"

#include "documents/DocumentHost.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "webtools/uFrames.h"
#include "webtools/uInsertImage.h"
#include "webtools/uInsertLink.h"
#include "webtools/uLinkPath.h"
#include "webtools/uTable.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QMainWindow>

namespace {

// Each command first asks the frame for the active document and ends quietly when it is not a
// TformChild, then runs a modal dialog and hands the built text to the frame's InsertIntoDocument.
// The constructor ties the commands to the frame's actions, so those must exist before it runs.
// The link dialog differs: it returns its text to the caller, which may be the code completion or
// the tag inspector, and inserts nothing itself.
TformChild *CommandChild(TFrameHost &host) { return dynamic_cast<TformChild *>(host.CommandDocument()); }

// An untitled document gives an empty file name and a closed project an empty folder, so neither a
// provisional title nor a leftover project path is taken for a real location.
TInsertLinkSources LinkSourcesOf(const TFrameHost &host, const TformChild &child) {
  TInsertLinkSources sources;
  sources.DocumentFile = child.Untitled() ? QString() : child.FileName();
  sources.ProjectOpen = ProjectInfo.Open;
  sources.ProjectFilesDir = ProjectInfo.Open ? ProjectInfo.FilesDir : QString();
  sources.ExplorerFolder = host.ExplorerFolder();
  return sources;
}

// The picture open dialog keeps its folder while the program runs.
TPictureDialogMemory &PictureDialog() {
  static TPictureDialogMemory memory;
  return memory;
}

}  // namespace

TWebInsertController::TWebInsertController(TFrameHost &host, QObject *parent) : QObject(parent), FHost(host) {
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  // Kept as a member because InsertImageMap takes the editor's window icon from it.
  actionExtrasImageMap = command("actionExtrasImageMap");
  connect(command("actionInsertImage"), &QAction::triggered, this, &TWebInsertController::InsertImage);
  connect(command("actionExtrasTable"), &QAction::triggered, this, &TWebInsertController::InsertTable);
  connect(command("actionExtrasFrame"), &QAction::triggered, this, &TWebInsertController::InsertFrame);
  connect(actionExtrasImageMap, &QAction::triggered, this, &TWebInsertController::InsertImageMap);
  // The code list's "Link einfügen" entries ask through the same dialog.
  CompletionLinkDialog = [this] { return ShowInsertLinkDialog(QString()); };
  ConnectIncludeCommands();
}

QString TWebInsertController::ShowInsertLinkDialog(const QString &startText) {
  TformChild *child = CommandChild(FHost);
  if (!child)
    return QString();
  TOpenDialogMemory &openDialog = SharedOpenDialog();
  // The file filter is shared through the frame: its index goes in before the dialog and comes
  // back afterwards, even when the user cancels.
  openDialog.FilterIndex = FHost.FileFilterIndex();
  // The leading :: is needed: inside the class the plain name means this method, which hides the
  // free function.
  const QString link = ::ShowInsertLinkDialog(FHost.FrameWindow(), LinkSourcesOf(FHost, *child), startText);
  FHost.SetFileFilterIndex(openDialog.FilterIndex);
  return link;
}

void TWebInsertController::InsertImage() {
  TformChild *child = CommandChild(FHost);
  if (!child)
    return;
  const TInsertLinkSources sources = LinkSourcesOf(FHost, *child);
  // Only an empty folder is filled in; once PictureDialog holds one, later calls keep it, even for
  // another document or project.
  if (PictureDialog().Folder.isEmpty())
    PictureDialog().Folder =
        LinkStartFolder(sources.DocumentFile, sources.ProjectOpen, sources.ProjectFilesDir, sources.ExplorerFolder);
  TformInsertImage dialog(FHost.FrameWindow(), sources.DocumentFile, PictureDialog());
  if (ExecModal(&dialog) != 1)
    return;
  FHost.InsertIntoDocument(ImageTag(dialog.TagValues()), 0, false);
}

QString TWebInsertController::ShowTableDialog(bool useTab, int indentWidth) {
  TformTable dialog(FHost.FrameWindow());
  if (ExecModal(&dialog) != 1)
    return QString();
  return BuildTable(dialog.Choices(), useTab, indentWidth);
}

void TWebInsertController::InsertTable() {
  TformChild *child = CommandChild(FHost);
  if (!child)
    return;
  const TCustomSrcEdit *view = child->GetActiveEditor();
  // The view's option says tabs become blanks, the dialog asks whether to use tabs, hence the
  // negation. With the option set and a tab width of 4, the table is indented by 4 blanks.
  const QString table = ShowTableDialog(!(view->Options() & eoTabsToSpaces), view->TabWidth());
  if (!table.isEmpty())
    FHost.InsertIntoDocument(table, 0, false);
}

void TWebInsertController::InsertFrame() {
  if (!CommandChild(FHost))
    return;
  // The wizard inserts through this callback while it runs, so the result of ExecModal is not
  // needed here.
  TformFrames dialog(FHost.FrameWindow(), [this](const QString &text) { FHost.InsertIntoDocument(text, 0, false); });
  ExecModal(&dialog);
}
