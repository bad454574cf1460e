// The main window as the frame of its tools: the plug-ins and tool windows' controllers and what they ask of it.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "app/ProgramsController.h"
#include "app/QuickMenuTray.h"

#include "app/uMainAutomation.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/shell/FileOperation.h"
#include "platform/ui/ColorCodec.h"
#include "services/uSettingsIni.h"
#include "tools/PluginsController.h"
#include "tools/ToolsController.h"
#include "tools/uImageViewer.h"
#include "webtools/ColorPageController.h"
#include "workspace/ExplorerController.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Builds the script automation, the plug-ins controller and the tools controller, and answers what
// they and the image viewer ask of the frame. The order counts: the plug-ins controller takes a
// reference to the script automation, so that is made first, and the places are filled in before
// they are handed over. The viewer reaches the frame through a TImageViewerHost, whose callbacks
// read the frame's state when they are called. The remaining methods pass their request on to the
// explorer, tools or programs controller.
void TformMainBuilder::CreateToolControllers(TformMain &m) {
  m.FScriptAutomation = std::make_unique<TMainScriptAutomation>(m);
  TPluginPlaces places;
  places.MenuBar = m.menuMain;
  places.MenuExtras = m.menuExtras;
  places.MenuExtrasScripts = m.menuExtrasScripts;
  places.BarExtrasPlugins = m.barExtrasPlugins;
  places.BarPrograms = m.barPrograms;
  places.BarPlugins = m.barPlugins;
  places.BarScripts = m.barScripts;
  // The image lists go in by address, not as copies, so the frame's lists must outlive their use.
  places.Images = &m.imageList;
  places.ImagesBig = &m.imageListBig;
  // The commands stand in the order of their numbers, so index 3 is actionPlugin3; the scripts
  // below follow the same rule.
  places.PluginCommands = {m.actionPlugin0, m.actionPlugin1, m.actionPlugin2, m.actionPlugin3, m.actionPlugin4,
                           m.actionPlugin5, m.actionPlugin6, m.actionPlugin7, m.actionPlugin8, m.actionPlugin9};
  places.ScriptCommands = {m.actionScript0, m.actionScript1, m.actionScript2, m.actionScript3, m.actionScript4,
                           m.actionScript5, m.actionScript6, m.actionScript7, m.actionScript8, m.actionScript9};
  places.OptionsPlugins = m.actionOptionsPlugins;
  m.FPlugins = std::make_unique<TPluginsController>(m.Host(), *m.FScriptAutomation, places);
  // The viewer's host is passed as a function and built at each call, so it carries the dialog
  // filter of that moment and not the one from start-up.
  m.FTools = std::make_unique<TToolsController>(m.Host(), [&m] { return m.ImageViewerHost(); }, m.srcSql.get());
  QObject::connect(m.actionImageViewer, &QAction::triggered, m.FTools.get(), &TToolsController::DoOpenImageViewer);
  QObject::connect(m.actionOptionsSql, &QAction::triggered, m.FTools.get(), &TToolsController::DoOpenDatabaseData);
  QObject::connect(m.actionMysql, &QAction::triggered, m.FTools.get(), &TToolsController::DoOpenSQL);
}

TPluginsController &TformMain::Plugins() { return *FPlugins; }

TToolsController &TformMain::Tools() { return *FTools; }

// Style 0 means no ribbon; each value above it counts as a ribbon.
bool TMainHost::RibbonShown() const { return FMain.FStyle.MenuStyle > 0; }

void TMainHost::MoveFilesInto(const QStringList &files, const QString &folder) {
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Move;
  operation.Sources = files;
  operation.Destination = folder;
  FMain.Explorer().RunFileOperation(operation);
}

void TMainHost::ShowImageInViewer(const QString &fileName) { FMain.Tools().ShowImageInViewer(fileName); }

// The dialog filter is copied when the host is built, while the callbacks ask the frame again at
// each call. They capture the frame itself, so a host must not be used after the frame is gone.
TImageViewerHost TformMain::ImageViewerHost() {
  TImageViewerHost host;
  host.MainWindow = this;
  host.ImageDialogFilter = FImageDialogFilter;
  host.AlertUnknownType = [this] { return FAlertUnknownType; };
  host.AskUnknownType = [this](const QString &fileName) { return Host().AskUnknownType(fileName); };
  // Projects do not name a files folder yet: the explorer's folder serves.
  host.StartFolder = [this] { return LastExplorerFolder(); };
  host.HasDocuments = [this] { return DocumentCount() > 0; };
  host.ShowQuickMenu = [this] { QuickMenu().ShowQuickMenu(); };
  // The colour page works with the program's own colour value, so the viewer's QColor is converted
  // on the way.
  host.ShowColorOnColorPage = [this](const QColor &colour) { ColorPage().ShowColorOnColorPage(QColorToColor(colour)); };
  return host;
}

void TformMain::InitTopStyleSupport() { Programs().InitTopStyleSupport(); }

void TformMain::DoCreateWebsitesList() { Programs().DoCreateWebsitesList(); }

void TformMain::DoCreateProgramsList() { Programs().DoCreateProgramsList(); }
