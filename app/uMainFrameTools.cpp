// The main window as the frame of its tools: the plug-ins and tool windows' controllers and what they ask of it.
#include "app/uMain.h"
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

void TformMain::CreateToolControllers() {
  FScriptAutomation = std::make_unique<TMainScriptAutomation>(*this);
  TPluginPlaces places;
  places.MenuBar = menuMain;
  places.MenuExtras = menuExtras;
  places.MenuExtrasScripts = menuExtrasScripts;
  places.BarExtrasPlugins = barExtrasPlugins;
  places.BarPrograms = barPrograms;
  places.BarPlugins = barPlugins;
  places.BarScripts = barScripts;
  places.Images = &imageList;
  places.ImagesBig = &imageListBig;
  places.PluginCommands = {actionPlugin0, actionPlugin1, actionPlugin2, actionPlugin3, actionPlugin4,
                           actionPlugin5, actionPlugin6, actionPlugin7, actionPlugin8, actionPlugin9};
  places.ScriptCommands = {actionScript0, actionScript1, actionScript2, actionScript3, actionScript4,
                           actionScript5, actionScript6, actionScript7, actionScript8, actionScript9};
  places.OptionsPlugins = actionOptionsPlugins;
  FPlugins = std::make_unique<TPluginsController>(Host(), *FScriptAutomation, places);
  FTools = std::make_unique<TToolsController>(Host(), [this] { return ImageViewerHost(); }, srcSql.get());
  connect(actionImageViewer, &QAction::triggered, FTools.get(), &TToolsController::DoOpenImageViewer);
  connect(actionOptionsSql, &QAction::triggered, FTools.get(), &TToolsController::DoOpenDatabaseData);
  connect(actionMysql, &QAction::triggered, FTools.get(), &TToolsController::DoOpenSQL);
}

TPluginsController &TformMain::Plugins() { return *FPlugins; }

TToolsController &TformMain::Tools() { return *FTools; }

bool TMainHost::RibbonShown() const { return FMain.FStyle.MenuStyle > 0; }

void TMainHost::MoveFilesInto(const QStringList &files, const QString &folder) {
  TFileOperation operation;
  operation.Operation = TFileOperationKind::Move;
  operation.Sources = files;
  operation.Destination = folder;
  FMain.Explorer().RunFileOperation(operation);
}

void TMainHost::ShowImageInViewer(const QString &fileName) { FMain.Tools().ShowImageInViewer(fileName); }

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
  host.ShowColorOnColorPage = [this](const QColor &colour) { ColorPage().ShowColorOnColorPage(QColorToColor(colour)); };
  return host;
}

void TformMain::InitTopStyleSupport() { Programs().InitTopStyleSupport(); }

void TformMain::DoCreateWebsitesList() { Programs().DoCreateWebsitesList(); }

void TformMain::DoCreateProgramsList() { Programs().DoCreateProgramsList(); }
