// The help sites window: the user's list of reference pages and files, shown in an embedded browser.
#include "settings/uHelp.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/HelpWindowFrame.h"
#include "settings/hvWebPage.h"
#include "settings/uHelpOptions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEngineView>
#include <algorithm>

// Keeps a single browser window behind this pointer, along with the user's list of sites.
// ShowHelpSites creates or reuses the window, and every address reaches the browser through
// OpenAddress. Sites is the master list: the combo box is refilled from it, and a combo index is
// used directly as an index into it. Closing writes the list and the selected index; the
// destructor stores the geometry and clears the pointer.
TformHelp *formHelp = nullptr;

namespace {
constexpr QLatin1StringView kSection{"Help"};

QString SitesFileName() { return UserDataPath(QStringLiteral("data/helps.dat")); }

// A status panel that shortens a long address in the middle.
class TPathLabel : public QLabel {
public:
  using QLabel::QLabel;
  // Keeps the full path apart from the displayed text, so each resize shortens the original again
  // and a wider window shows more of it. The tooltip always has the whole path.
  void SetPath(const QString &path) {
    FPath = path;
    setToolTip(path);
    Elide();
  }
  QString Path() const { return FPath; }

protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    Elide();
  }

private:
  // The lower bound of 40 pixels keeps a very narrow label from being elided to nothing.
  void Elide() { setText(fontMetrics().elidedText(FPath, Qt::ElideMiddle, std::max(width(), 40))); }
  QString FPath;
};
}  // namespace

QStringList LoadHelpSites(const QString &fileName) { return ReadSortedProgramLines(fileName); }

// Splits at the first separator. A line without one is all name and has no address, so choosing it
// shows the blank page.
QString HelpSiteName(const QString &line) {
  const int at = line.indexOf(kRecordSeparator);
  return at < 0 ? line : line.left(at);
}

QString HelpSiteAddress(const QString &line) {
  const int at = line.indexOf(kRecordSeparator);
  return at < 0 ? QString() : line.mid(at + kRecordSeparator.size());
}

TformHelp::TformHelp(TMemIniFile &Settings, const THelpHost &Host)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FSettings(Settings), FHost(Host) {
  barBrowser = SetUpHelpWindow(this, "TformHelp");
  const auto addButton = [this](const char *name, const char *icon, const QString &hint) {
    return AddHelpBarButton(barBrowser, name, icon, hint);
  };
  barBrowserBack = addButton("barBrowserBack", "go-previous", QStringLiteral("Zurück"));
  barBrowserForward = addButton("barBrowserForward", "go-next", QStringLiteral("Vorwärts"));
  barBrowserHelp = Named<QComboBox>(barBrowser, "barBrowserHelp");
  barBrowserHelp->setFixedWidth(350);
  barBrowserHelp->setMaxVisibleItems(12);
  barBrowserHelp->view()->setMinimumWidth(350);
  barBrowserHelp->view()->setMaximumWidth(450);
  barBrowser->addWidget(barBrowserHelp);
  barBrowserPrint = addButton("barBrowserPrint", "document-print", QStringLiteral("Drucken"));
  barBrowserEdit = addButton("barBrowserEdit", "document-edit", QStringLiteral("Hilfen verwalten"));

  Browser = Named<QWebEngineView>(this, "Browser");
  // Replaces the view's default page, so that scripts' dialogs and requests for new windows go
  // through ThvWebPage. The view is its parent and deletes it.
  Browser->setPage(new ThvWebPage(Browser));
  Browser->setContextMenuPolicy(Qt::NoContextMenu);
  setCentralWidget(Browser);
  barStatus = Named<QStatusBar>(this, "barStatus");
  setStatusBar(barStatus);
  barStatusPanel = new TPathLabel(barStatus);
  barStatus->addWidget(barStatusPanel, 1);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  // All connections are made before the first OpenAddress below, so the status panel also reports
  // the first page.
  connect(barBrowserBack, &QAction::triggered, Browser, &QWebEngineView::back);
  connect(barBrowserForward, &QAction::triggered, Browser, &QWebEngineView::forward);
  connect(barBrowserPrint, &QAction::triggered, this, &TformHelp::barBrowserPrintClick);
  connect(barBrowserEdit, &QAction::triggered, this, &TformHelp::barBrowserEditClick);
  // `activated` fires only when the user picks an entry. Refilling the list or setting the index
  // from code therefore loads no page.
  connect(barBrowserHelp, &QComboBox::activated, this, &TformHelp::barBrowserHelpItemClick);
  // The address as it stands: the panel shows no mnemonics.
  connect(Browser, &QWebEngineView::loadFinished, this, [this] { ShowStatus(Browser->url().toString()); });

  Sites = LoadHelpSites(SitesFileName());
  FillSiteList();
  // The stored value is a position in the list, not an address, and the file may have become
  // shorter since; the range check catches that as well as -1.
  const int last = ReadSettingInt(FSettings, QStringLiteral("Other"), QStringLiteral("HelpFile"));
  if (last >= 0 && last < Sites.size()) {
    barBrowserHelp->setCurrentIndex(last);
    OpenAddress(HelpSiteAddress(Sites[last]));
  } else {
    // Needed because filling an empty combo box selects its first entry, which would name a site
    // that is not shown.
    barBrowserHelp->setCurrentIndex(-1);
    OpenAddress(QString());
  }
  RestoreHelpWindowGeometry(FSettings, this, kSection, FHost.MainWindow);
}

// Storing the geometry here uses the settings reference, so the store must still exist when the
// window is destroyed. Clearing formHelp lets the next ShowHelpSites make a new window.
TformHelp::~TformHelp() {
  StoreWindowGeometry(FSettings, this, kSection);
  if (formHelp == this)
    formHelp = nullptr;
}

void TformHelp::FillSiteList() {
  barBrowserHelp->clear();
  for (const QString &line : Sites)
    barBrowserHelp->addItem(HelpSiteName(line));
}

// The cast holds because the constructor always creates this panel as a TPathLabel, although the
// member is declared as QLabel.
void TformHelp::ShowStatus(const QString &text) { static_cast<TPathLabel *>(barStatusPanel)->SetPath(text); }

// AssumeLocalFile takes a text without a scheme as a file path, so a web address must be entered
// with its scheme. An empty text would give an empty URL, hence the explicit blank page.
void TformHelp::OpenAddress(const QString &Address) {
  Browser->setUrl(Address.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                                    : QUrl::fromUserInput(Address, QString(), QUrl::AssumeLocalFile));
}

void TformHelp::barBrowserHelpItemClick(int index) {
  if (index >= 0 && index < Sites.size())
    OpenAddress(HelpSiteAddress(Sites[index]));
}

// The dialog gets a copy of the list, and the window's own changes only on acceptance. This
// function does not write the file; closeEvent does.
void TformHelp::barBrowserEditClick() {
  TformHelpOptions options(FSettings, FHost, this);
  options.SetSites(Sites);
  if (ExecModal(&options) != QDialog::Accepted)
    return;
  Sites = options.Sites();
  FillSiteList();
}

void TformHelp::barBrowserPrintClick() { PrintWebView(Browser, this); }

void TformHelp::closeEvent(QCloseEvent *event) {
  // Written also when the file is missing: sites added in a data folder
  // without one would be lost otherwise.
  QString error;
  // A failed write is reported, but the window closes all the same.
  if (!WriteProgramLines(SitesFileName(), Sites, &error))
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("SaveError"), QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."))
                           .replace(QStringLiteral("%s"), SitesFileName()) +
                       QStringLiteral("\r\n") + error,
                   multiLanguage->GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
  // With nothing selected this stores -1, which the constructor's range check treats as no site.
  WriteSettingInt(FSettings, QStringLiteral("Other"), QStringLiteral("HelpFile"), barBrowserHelp->currentIndex());
  QMainWindow::closeEvent(event);
}

// Settings and Host matter only when the window is created; an existing one keeps those it was
// made with. An empty address leaves its current page in place, and the last three calls bring it
// to the front.
void ShowHelpSites(TMemIniFile &Settings, const QString &Address, const THelpHost &Host) {
  if (!formHelp)
    formHelp = new TformHelp(Settings, Host);
  if (!Address.isEmpty())
    formHelp->OpenAddress(Address);
  formHelp->show();
  formHelp->raise();
  formHelp->activateWindow();
}

void InstallHelpSitesWindow() {
  SetHelpSitesOpener([](const QString &address, const THelpHost &host) {
    // SettingsIni is looked up at each opening, not at installation, so the hook may be installed
    // before the store exists. Without a store nothing opens.
    if (SettingsIni)
      ShowHelpSites(*SettingsIni, address, host);
  });
  SetHelpSitesCloser([] {
    if (formHelp) {
      // close() runs closeEvent, which saves the list and the index. The immediate delete runs the
      // destructor, so the geometry is stored before the closer returns instead of in a later turn
      // of the event loop.
      formHelp->close();
      delete formHelp;
    }
  });
}
