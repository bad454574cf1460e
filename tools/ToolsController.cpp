// The tool windows' commands: image viewer, database accounts, MySQL window.
#include "tools/ToolsController.h"

#include "platform/text/ProgramFiles.h"
#include "services/FrameHost.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "tools/uSql.h"
#include "tools/uSqlData.h"

#include <QMainWindow>

// Carries out the tool commands by passing the main window, the settings and the SQL highlighter
// on to each tool's own open function. The image viewer's host is asked for anew at each opening,
// so it reflects the program at that moment.
TToolsController::TToolsController(TFrameHost &frame, std::function<TImageViewerHost()> imageViewerHost,
                                   TSrcCustomHighlighter *sqlHighlighter, QObject *parent)
    : QObject(parent), FFrame(frame), FImageViewerHost(std::move(imageViewerHost)), FSqlHighlighter(sqlHighlighter) {}

void TToolsController::LoadDatabaseAccounts() {
  DatabaseAccounts.clear();
  ReadProgramLines(UserDataPath(QStringLiteral("data/database.dat")), DatabaseAccounts);
}

void TToolsController::DoOpenDatabaseData() { ShowSqlDataDialog(FFrame.FrameWindow(), SettingsIni); }

void TToolsController::DoOpenSQL() { ::DoOpenSQL(*SettingsIni, TSqlHost{FFrame.FrameWindow(), FSqlHighlighter}); }

void TToolsController::DoOpenImageViewer() {
  if (SettingsIni)
    OpenImageViewer(*SettingsIni, FImageViewerHost());
}

void TToolsController::ShowImageInViewer(const QString &fileName) {
  if (!SettingsIni)
    return;
  // The pointer from new is dropped because the code counts on construction setting
  // formImageViewer, which the load below goes through. An existing viewer is reused.
  if (!formImageViewer)
    new TformImageViewer(*SettingsIni, FImageViewerHost());
  formImageViewer->LoadImageFile(fileName);
  OpenImageViewer(*SettingsIni, FImageViewerHost());
}
