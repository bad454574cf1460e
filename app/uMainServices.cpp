// The services of the neighbouring subsystems that the main window's start and shut-down call.
// Where a subsystem is not built yet, its service keeps the data it owns
// (lines read at start are written back at shut-down) and does nothing else.
#include "app/uMain.h"
#include "app/uWebPage.h"

#include "codeassist/FunctionsController.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uAbout.h"
#include "settings/uHelpHost.h"
#include "settings/uHelpOwn.h"
#include "workspace/FtpAccounts.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const char *const kPageControlNames[] = {"infos", "features", "hidden"};

}  // namespace

void TMainHost::SetPanelUpdateLock(bool value) {
  FMain.FPanelUpdateLock = value;
  QCoreApplication::processEvents();
  if (value)
    return;
  if (TMainDocument *document = ActiveDocument()) {
    FMain.RefreshCodeBrowser(document);
    FMain.RefreshCheckPage(document);
    FMain.RefreshColorList(document);
  }
}

void TformMain::LoadFtpAccounts() {
  TFtpOptions options;
  ::LoadFtpAccounts(*SettingsIni, options);
  Ftp().SetFtpOptions(options);
}

// Side pages by tag: their page control from PageControl/Page_<tag>, their
// position from PageIndex_<tag>; ties keep the component order.
void TformMain::PlaceSidePages() {
  QWidget *pages[] = {pageCheck, pageCodeBrowser, Projects().pageProject, pageCode, pageSearch, Functions().pageFunctions, pageClipboard,
                      pageInspector, pageColor};
  QTabWidget *controls[] = {pageControlInfos, pageControlFeature, pageControlHidden};
  struct TPlace {
    int Index;
    int Order;
    QWidget *Page;
  };
  QList<TPlace> places[3];
  for (int order = 0; order < 9; ++order) {
    QWidget *page = pages[order];
    const int tag = page->property("Tag").toInt();
    const QString where =
        ReadSettingText(*SettingsIni, QStringLiteral("PageControl"), QStringLiteral("Page_%1").arg(tag));
    // An empty value goes home; a value naming no page control leaves the page hidden.
    int control = 0;
    if (where.isEmpty()) {
      control = QLatin1String(FindSetting(QStringLiteral("PageControl"), QStringLiteral("Page_%1").arg(tag))->Default) ==
                        QLatin1String("infos")
                    ? 0
                    : 1;
    } else {
      while (control < 2 && where != QLatin1String(kPageControlNames[control]))
        ++control;
    }
    places[control] << TPlace{
        ReadSettingInt(*SettingsIni, QStringLiteral("PageControl"), QStringLiteral("PageIndex_%1").arg(tag)), order,
        page};
  }
  // Out of the hidden control from the last page on: taking out its shown page would show
  // (lay out and polish) the next one, for each page in turn.
  for (int index = pageControlHidden->count() - 1; index >= 0; --index)
    pageControlHidden->removeTab(index);
  for (int control = 0; control < 3; ++control) {
    std::stable_sort(places[control].begin(), places[control].end(),
                     [](const TPlace &a, const TPlace &b) { return a.Index < b.Index; });
    for (const TPlace &place : places[control])
      controls[control]->addTab(place.Page, place.Page->windowTitle());
  }
}

void TformMain::StoreSidePages() {
  QTabWidget *controls[] = {pageControlInfos, pageControlFeature, pageControlHidden};
  for (int control = 0; control < 3; ++control)
    for (int index = 0; index < controls[control]->count(); ++index) {
      const int tag = controls[control]->widget(index)->property("Tag").toInt();
      WriteSettingText(*SettingsIni, QStringLiteral("PageControl"), QStringLiteral("Page_%1").arg(tag),
                       QLatin1String(kPageControlNames[control]));
      if (control < 2)
        WriteSettingInt(*SettingsIni, QStringLiteral("PageControl"), QStringLiteral("PageIndex_%1").arg(tag), index);
    }
}

// Closes the documents from the last to the first; a document that refuses
// (its user cancelled) stops the shut-down.
void TformMain::CheckIfOpenDocsSaved() {
  const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
  for (int i = int(windows.size()) - 1; i >= 0 && !FCloseStop; --i) {
    mdiArea->setActiveSubWindow(windows[i]);
    if (!windows[i]->close()) {
      FCloseStop = true;
      FCloseContinue = false;
    }
  }
}

void TformMain::ShowHelpTopic(const QString &topic) {
  ShowHelpTopicPage(*SettingsIni, multiLanguageSync->Language(), topic, this);
}

void TformMain::DoOpenHelp() { ShowHelpTopic(QString()); }

void TformMain::ApplicationHelp() {
  const QWidget *widget = QApplication::focusWidget();
  ShowHelpTopic(HelpTopicOfWidget(widget ? widget : QApplication::activeWindow()));
}
void TformMain::DoUpdateCheck() {
  OpenWebPage(*this, UpdateCheckUrl(*SettingsIni, ProgramVersion(), multiLanguageSync->Language()));
}

void TformMain::DoOpenHelps(const QString &address) {
  THelpHost host;
  host.HtmlDialogFilter = [this] { return FHtmlDialogFilter; };
  host.OpenDialogFilter = [this] { return FOpenDialogFilter; };
  host.OpenDialogFolder = [this] { return Explorer().FPathLeft; };
  host.FavoriteFolders = [this] { return Explorer().ExplorerFavoriteFolders(); };
  host.MainWindow = this;
  OpenHelpSites(address, host);
}

void TformMain::DoOpenWebsiteMorvanti() { OpenWebPage(*this, ProductWebsiteUrl(*SettingsIni)); }
