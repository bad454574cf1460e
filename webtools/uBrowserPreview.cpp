// The browser preview window: the page the preview command shows, with its history, sizes, rulers and tools.
#include "webtools/uBrowserPreview.h"

#include "platform/shell/ImageLists.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/ProcessRunner.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "settings/HelpWindowFrame.h"
#include "settings/hvWebPage.h"
#include "tools/CustomRuler.h"
#include "webtools/uPreviewFileGuard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

namespace {
// Builds the preview window and keeps its controls in step with the page on show. An address
// enters through Navigate, which only starts the load; when the page has finished, PageLoaded
// copies the address it really has into the address box, the history, the status bar and
// CurrentURL. Which engine is active is stored nowhere but in the visibility of the two panels,
// set by ShowEngine and read back through VisiblePanel and BuiltInEngineShown, which guard the
// commands. Size changes run through ShowPanelSize. The constructor loads history and geometry and
// registers the window in formBrowserPreview; the destructor writes both back and clears it.
constexpr QLatin1StringView kSection{"Browser"};

// Read by the constructor and written by the destructor, so both must name the same file.
QString HistoryFileName() { return UserDataPath(QStringLiteral("data/browser.dat")); }

// The spelling matters: ShowPanelSize builds "800 x 600" with the same blanks and looks it up here
// to select the entry that matches the panel.
const char *const kSizes[] = {"240 x 320",   "320 x 200",   "640 x 480",   "800 x 480",   "800 x 600",
                              "1024 x 600",  "1024 x 768",  "1152 x 768",  "1280 x 800",  "1280 x 960",
                              "1280 x 1024", "1366 x 768",  "1400 x 1050", "1600 x 1200", "1680 x 1050"};

// Tag travels from the menu action to RunAction, which picks the script by it, and to GeckoHides;
// Caption is UTF-8 and is only shown.
struct TActionItem {
  int Tag;
  const char *Caption;
};
// In menu order; the Gecko engine runs only the ones whose tag is not listed in GeckoHides.
const TActionItem kActions[] = {{0, "CSS an-/ausschalten"},     {1, "Bilder ein-/ausblenden"},
                                {2, "Tabellen entfernen"},      {3, "DIV-Container anzeigen"},
                                {4, "Tabellen anzeigen"},       {5, "Frame-Rahmen anzeigen"},
                                {6, "Graustufen"},              {7, "Negativ anzeigen"},
                                {10, "Katarakt-Ansicht"}};
bool GeckoHides(int tag) { return tag == 1 || tag == 6 || tag == 7 || tag == 10; }
}  // namespace

// For "1024 x 768" the "x" is at index 5, so "1024 " and " 768" are trimmed and read as numbers.
// Text without a lower-case "x", with a part that is no number, or with a zero or negative side
// gives an invalid size, which barBrowserComboBoxSelect ignores.
QSize ParsePreviewSize(const QString &text) {
  const int x = text.indexOf(QLatin1Char('x'));
  if (x < 0)
    return QSize();
  bool okW = false, okH = false;
  const int w = text.left(x).trimmed().toInt(&okW);
  const int h = text.mid(x + 1).trimmed().toInt(&okH);
  return okW && okH && w > 0 && h > 0 ? QSize(w, h) : QSize();
}

// With "page.php?a=1" and "b=2" the result is "page.php?b=2": the old query is replaced, not
// extended. The data is appended as it comes, so any encoding is up to the caller.
QString GetDataAddress(const QString &current, const QString &data) {
  const int question = current.indexOf(QLatin1Char('?'));
  return (question < 0 ? current : current.left(question)) + QLatin1Char('?') + data;
}

// The host record is copied while the settings are kept by reference. The main window becomes the
// parent only when ChildOfMainWindow asks for it; otherwise the window has no parent.
TformBrowserPreview::TformBrowserPreview(TMemIniFile &Settings, const TBrowserPreviewHost &Host)
    : QMainWindow(Host.ChildOfMainWindow ? Host.MainWindow : nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      FSettings(Settings), FHost(Host) {
  barBrowser = SetUpHelpWindow(this, "TformBrowserPreview");
  setWindowTitle(QStringLiteral("Browservorschau"));
  setMinimumSize(200, 150);
  setProperty("HelpKeyword", QStringLiteral("browserpreview"));
  const auto addButton = [this](const char *name, const char *icon, const QString &hint) {
    return AddHelpBarButton(barBrowser, name, icon, hint);
  };
  barBrowserBack = addButton("barBrowserBack", "go-previous", QStringLiteral("Zurück"));
  barBrowserForward = addButton("barBrowserForward", "go-next", QStringLiteral("Vorwärts"));
  barBrowserRefresh = addButton("barBrowserRefresh", "view-refresh", QStringLiteral("Aktualisieren"));
  auto *refreshMenu = new QMenu(this);
  barBrowserRefreshData = refreshMenu->addAction(QStringLiteral("Get- oder Post-Daten"));
  barBrowserRefreshData->setObjectName(QStringLiteral("barBrowserRefreshData"));
  barBrowserRefresh->setMenu(refreshMenu);
  // The button's main part still reloads the page; only its arrow opens the menu with the form
  // data command.
  if (auto *button = qobject_cast<QToolButton *>(barBrowser->widgetForAction(barBrowserRefresh)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  barBrowserAbort = addButton("barBrowserAbort", "process-stop", QStringLiteral("Abbrechen"));
  barBrowserURL = Named<QComboBox>(barBrowser, "barBrowserURL");
  barBrowserURL->setEditable(true);
  // Typed text must not enter the list by itself: PageLoaded adds the address once the load has
  // finished, in the form the page reports.
  barBrowserURL->setInsertPolicy(QComboBox::NoInsert);
  barBrowserURL->setFixedWidth(350);
  barBrowserURL->setMaxVisibleItems(12);
  barBrowser->addWidget(barBrowserURL);
  barBrowserPrint = addButton("barBrowserPrint", "document-print", QStringLiteral("Drucken"));
  barBrowserDownload = addButton("barBrowserDownload", "document-open-remote",
                                 QStringLiteral("Webseite herunterladen und öffnen"));
  barBrowserScreenshot = addButton("barBrowserScreenshot", "camera-photo", QStringLiteral("Bildschirmfoto erstellen"));
  barBrowserActions = addButton("barBrowserActions", "system-run", QStringLiteral("Aktionen ausführen"));
  barBrowserActionsMenu = new QMenu(this);
  barBrowserActionsMenu->setObjectName(QStringLiteral("barBrowserActionsMenu"));
  for (const TActionItem &item : kActions) {
    QAction *action = barBrowserActionsMenu->addAction(QString::fromUtf8(item.Caption));
    action->setData(item.Tag);
    ActionItems << action;
    connect(action, &QAction::triggered, this, [this, tag = item.Tag] { RunAction(tag); });
  }
  barBrowserActions->setMenu(barBrowserActionsMenu);
  // This button has no command of its own, so a click anywhere on it opens the menu.
  if (auto *button = qobject_cast<QToolButton *>(barBrowser->widgetForAction(barBrowserActions)))
    button->setPopupMode(QToolButton::InstantPopup);
  barBrowserComboBox = Named<QComboBox>(barBrowser, "barBrowserComboBox");
  barBrowserComboBox->setMaxVisibleItems(15);
  for (const char *size : kSizes)
    barBrowserComboBox->addItem(QLatin1String(size));
  barBrowser->addWidget(barBrowserComboBox);

  // The top ruler spans the window; both rulers count from the panel's corner (see ShowPanelSize).
  auto *centre = new QWidget(this);
  // Row 0 holds the top ruler across both columns, row 1 the left ruler and the page. Without
  // margins and spacing the panel starts exactly 22 pixels from the left, the width of that ruler.
  auto *grid = new QGridLayout(centre);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  graphicRulerTop = Named<TGraphicRuler>(centre, "graphicRulerTop");
  graphicRulerTop->SetDirection(rdHorizontal);
  graphicRulerTop->SetFramed(false);
  graphicRulerTop->setFixedHeight(22);
  graphicRulerLeft = Named<TGraphicRuler>(centre, "graphicRulerLeft");
  graphicRulerLeft->SetDirection(rdVertical);
  graphicRulerLeft->SetFramed(false);
  graphicRulerLeft->setFixedWidth(22);
  panelWebBrowser = Named<QWidget>(centre, "panelWebBrowser");
  panelMozillaBrowser = Named<QWidget>(centre, "panelMozillaBrowser");
  panelMozillaBrowser->hide();
  grid->addWidget(graphicRulerTop, 0, 0, 1, 2);
  grid->addWidget(graphicRulerLeft, 1, 0);
  grid->addWidget(panelWebBrowser, 1, 1);
  // Both panels share one cell, so the one shown takes the whole space; ShowEngine makes sure that
  // just one of them is visible.
  grid->addWidget(panelMozillaBrowser, 1, 1);
  setCentralWidget(centre);

  // The preview's own profile, so its guard on local files leaves the help window alone. Local
  // pages may read local files, and the guard narrows that to their own folder and the project's.
  FProfile = new QWebEngineProfile(this);
  FProfile->setUrlRequestInterceptor(new TPreviewFileGuard(FHost.ProjectFolder, FProfile));
  FProfile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  WebBrowser = Named<QWebEngineView>(panelWebBrowser, "WebBrowser");
  // A page's new windows go to the desktop's browser, web addresses only.
  WebBrowser->setPage(new ThvWebPage(FProfile, WebBrowser));
  // The screenshot command takes the view out of this layout for a while and puts it back, and it
  // relies on the layout being a QVBoxLayout.
  auto *fill = new QVBoxLayout(panelWebBrowser);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(WebBrowser);

  barStatus = Named<QStatusBar>(this, "barStatus");
  setStatusBar(barStatus);
  barStatusPanel0 = Named<QLabel>(barStatus, "barStatusPanel0");
  barStatusPanel0->setMinimumWidth(20);
  barStatus->addWidget(barStatusPanel0, 1);
  barStatusPanel1 = Named<QLabel>(barStatus, "barStatusPanel1");
  barStatusPanel1->setFixedWidth(100);
  barStatus->addWidget(barStatusPanel1);

  // Must exist before StartGecko runs further down, because the error message there is fetched
  // through Text.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  connect(barBrowserBack, &QAction::triggered, WebBrowser, &QWebEngineView::back);
  connect(barBrowserForward, &QAction::triggered, WebBrowser, &QWebEngineView::forward);
  connect(barBrowserRefresh, &QAction::triggered, WebBrowser, &QWebEngineView::reload);
  connect(barBrowserRefreshData, &QAction::triggered, this, &TformBrowserPreview::barBrowserRefreshDataClick);
  connect(barBrowserAbort, &QAction::triggered, this, &TformBrowserPreview::barBrowserAbortClick);
  connect(barBrowserPrint, &QAction::triggered, this, &TformBrowserPreview::barBrowserPrintClick);
  connect(barBrowserDownload, &QAction::triggered, this, &TformBrowserPreview::barBrowserDownloadClick);
  // Without a host function the button stays grey; the click handler tests for the function as
  // well.
  barBrowserDownload->setEnabled(bool(FHost.OpenAddressAsDocument));
  connect(barBrowserScreenshot, &QAction::triggered, this, &TformBrowserPreview::barBrowserScreenshotClick);
  connect(barBrowserActionsMenu, &QMenu::aboutToShow, this, &TformBrowserPreview::barBrowserActionsPopup);
  connect(barBrowserURL->lineEdit(), &QLineEdit::returnPressed, this,
          [this] { Navigate(barBrowserURL->currentText()); });
  connect(barBrowserURL, &QComboBox::activated, this, [this](int index) { Navigate(barBrowserURL->itemText(index)); });
  connect(barBrowserComboBox, &QComboBox::textActivated, this, &TformBrowserPreview::barBrowserComboBoxSelect);
  // Whatever the flag: a page that failed still has an address worth showing.
  connect(WebBrowser, &QWebEngineView::loadFinished, this, [this] { PageLoaded(WebBrowser->url().toString()); });

  if (FHost.PreviewMOZ)
    StartGecko();
  barBrowserURL->addItems(ReadSortedProgramLines(HistoryFileName()));
  // Filling an empty combo box selects its first entry; this clears the selection so that the
  // window does not open with an old address in the box.
  barBrowserURL->setCurrentIndex(-1);
  RestoreHelpWindowGeometry(FSettings, this, kSection, FHost.MainWindow);
  // MakeBrowserPreview returns this pointer and not the maker's result, so without this line its
  // caller would get null although the window exists.
  formBrowserPreview = this;
}

TformBrowserPreview::~TformBrowserPreview() {
  // The history is written only over a file that is there already; this code does not create one.
  // All entries are saved, those read at the start and those PageLoaded added.
  if (QFileInfo::exists(HistoryFileName())) {
    QStringList history;
    for (int i = 0; i < barBrowserURL->count(); ++i)
      history << barBrowserURL->itemText(i);
    WriteProgramLines(HistoryFileName(), history);
  }
  StoreWindowGeometry(FSettings, this, kSection);
  if (FHost.DeleteTempPage)
    FHost.DeleteTempPage();
  // Only a run that is going is ended: a flag left raised would end the next one at its start.
  if (ProcessRunState().FProcessRunning)
    ProcessRunState().FProcessAbort = true;
  // Cleared only when it still points here, so the entry of another window would survive.
  // Afterwards MakeBrowserPreview can make a new one.
  if (formBrowserPreview == this)
    formBrowserPreview = nullptr;
  // A profile must outlive its pages, and the window's children go in the order they came.
  delete WebBrowser;
  // BuiltInEngineShown tests this pointer, so from here on it answers false.
  WebBrowser = nullptr;
}

// The default texts hold umlauts, so they are read as UTF-8; the keys are plain ASCII.
QString TformBrowserPreview::Text(const char *key, const char *defaultText) const {
  return multiLanguage->GetString(QLatin1String(key), QString::fromUtf8(defaultText));
}

// The Gecko runtime does not exist on this platform: switching it on always
// ends in the "not installed" message, and its panel stays empty.
void TformBrowserPreview::StartGecko() {
  GeckoBrowser = nullptr;
  // The host hears of the failure (1 stands for Gecko) before the message appears.
  if (FHost.EngineFailed)
    FHost.EngineFailed(1);
  // The "$line_break$" marks are expanded after the lookup, so a translated text can use them too.
  ShowErrorWithHelp(
      ExpandLineBreaks(Text("MozillaInstallation",
                            "Die Firefox-Unterstützung konnte nicht aktiviert werden, da die erforderlichen Komponenten "
                            "nicht gefunden wurden oder kein Firefox installiert ist!$line_break$Bitte beachten Sie, "
                            "dass das Hauptverzeichnis der Firefox-Installation angegeben werden muss!$line_break$"
                            "$line_break$Nähere Informationen zur Behebung des Problems finden Sie in der Hilfe in der "
                            "FAQ.")),
      QStringLiteral("error_mozilla"));
}

// 0 selects the built-in engine, any other value the Gecko panel. Call it before Navigate, which
// does nothing while the Gecko panel is the visible one.
void TformBrowserPreview::ShowEngine(int engine) {
  const bool builtIn = engine == 0;
  panelWebBrowser->setVisible(builtIn);
  panelMozillaBrowser->setVisible(!builtIn);
  // The caption names the engine that shows the page; the Gecko panel has none, so it names none.
  setWindowTitle(builtIn ? Text("BrowserPreviewTitleIE", "Browservorschau - Qt WebEngine")
                         : Text("BrowserPreviewTitleMOZ", "Browservorschau"));
  barStatusPanel1->setText(builtIn ? Text("BrowserPreviewIE", "Qt WebEngine") : Text("BrowserPreviewMOZ", ""));
  setWindowIcon(TImageList(TImageListKind::Main, kImageSizeSmall).Icon(builtIn ? 82 : 80));
  // Both commands work on WebBrowser alone, so they leave the toolbar while the other panel is
  // shown.
  barBrowserScreenshot->setVisible(builtIn);
  barBrowserPrint->setVisible(builtIn);
}

void TformBrowserPreview::Present() {
  if (isVisible()) {
    // Qt counts a minimised window as visible, so this case has to be handled inside the visible
    // branch. PreviousWindowState brings a window that was maximised back maximised.
    if (isMinimized())
      setWindowState(PreviousWindowState);
    raise();
    activateWindow();
    return;
  }
  show();
  raise();
  activateWindow();
}

QWidget *TformBrowserPreview::VisiblePanel() const {
  // isVisibleTo asks whether the panel would show if the window did. Plain isVisible is false for
  // everything in a window not yet shown, and the answer would then be the web panel whatever
  // ShowEngine had chosen.
  return panelMozillaBrowser->isVisibleTo(this) ? panelMozillaBrowser : panelWebBrowser;
}

bool TformBrowserPreview::BuiltInEngineShown() const { return VisiblePanel() == panelWebBrowser && WebBrowser; }

void TformBrowserPreview::Navigate(const QString &Address) {
  if (!BuiltInEngineShown())
    return;
  // Typed text is accepted: a full file path becomes a file address and a complete web address is
  // kept. Text that gives no valid address, such as an empty box, leaves the current page in
  // place.
  const QUrl url = QUrl::fromUserInput(Address, QString(), QUrl::AssumeLocalFile);
  if (url.isValid())
    WebBrowser->setUrl(url);
}

void TformBrowserPreview::PageLoaded(const QString &address) {
  barBrowserURL->setEditText(address);
  // MatchFixedString ignores letter case, so an address that differs from an entry only in case is
  // not added again. Blank addresses stay out of the history.
  if (!address.trimmed().isEmpty() && barBrowserURL->findText(address, Qt::MatchFixedString) < 0)
    barBrowserURL->addItem(address);
  // The label shows "&" as it stands, so it is not doubled.
  QString shown = address;
  shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // The tool tip keeps the whole address, because the label holds only a shortened form and
  // ShowPanelSize has to shorten it anew for each width.
  barStatusPanel0->setToolTip(shown);
  barStatusPanel0->setText(ShortenPath(shown, barStatusPanel0->font(), std::max(barStatusPanel0->width(), 40)));
  // The download command uses this, so it stays empty until a first page has finished.
  CurrentURL = address;
  if (!BuiltInEngineShown())
    GeckoLocation = address;
}

void TformBrowserPreview::ShowPanelSize() {
  const QWidget *panel = VisiblePanel();
  const QString text = QStringLiteral("%1 x %2").arg(panel->width()).arg(panel->height());
  const int index = barBrowserComboBox->findText(text);
  // A panel of 800 x 600 selects that entry. One of 803 x 590 is not in the list, so the index is
  // -1 and the box shows the size as its placeholder instead.
  barBrowserComboBox->setCurrentIndex(index);
  if (index < 0)
    barBrowserComboBox->setPlaceholderText(text);
  const QPoint corner = panel->mapTo(this, QPoint(0, 0));
  // The ruler starts at x 0 of the window and the panel at 22, so the scroll is -22 and the zero
  // mark stands over the panel's left edge. The left ruler starts level with the panel, which
  // gives 0.
  graphicRulerTop->SetScroll(graphicRulerTop->mapTo(this, QPoint(0, 0)).x() - corner.x());
  graphicRulerLeft->SetScroll(graphicRulerLeft->mapTo(this, QPoint(0, 0)).y() - corner.y());
  // Shortened again from the full address in the tool tip; starting from the label's text would
  // never bring back what a narrower window had cut.
  barStatusPanel0->setText(
      ShortenPath(barStatusPanel0->toolTip(), barStatusPanel0->font(), std::max(barStatusPanel0->width(), 40)));
}

// The layout gives the panel its real size only on showing, so size box and rulers are set here
// for the first time.
void TformBrowserPreview::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  ShowPanelSize();
}

void TformBrowserPreview::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  ShowPanelSize();
  // The minimised state is never recorded, as Present would otherwise restore the window to being
  // minimised.
  if (!isMinimized())
    PreviousWindowState = windowState();
}

void TformBrowserPreview::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  // A change of state is recorded here too, whether or not a resize comes with it.
  if (event->type() == QEvent::WindowStateChange && !isMinimized())
    PreviousWindowState = windowState();
}

void TformBrowserPreview::barBrowserComboBoxSelect(const QString &text) {
  const QSize wanted = ParsePreviewSize(text);
  if (!wanted.isValid())
    return;
  // A maximised or full-screen window keeps the screen's size, so it must return to normal before
  // it can be resized.
  if (isMaximized() || isFullScreen())
    showNormal();
  // What the toolbar, the rulers and the status bar take stays as it is, so
  // the panel grows by exactly what the window grows.
  for (int pass = 0; pass < 2 && VisiblePanel()->size() != wanted; ++pass) {
    // With a window of 900 x 700, a panel of 870 x 600 and 800 x 600 wanted, the window becomes
    // 830 x 700. The second pass corrects what is left when the first one changed the space around
    // the panel.
    resize(size() + wanted - VisiblePanel()->size());
    if (QLayout *frame = layout())
      frame->activate();
    // The layouts are applied at once; otherwise the loop would measure the panel's old size and
    // correct it twice.
    centralWidget()->layout()->activate();
  }
  // When limits such as the minimum window size keep the wish from being met, the box shows the
  // size really reached.
  ShowPanelSize();
}

void TformBrowserPreview::barBrowserAbortClick() {
  // The two halves are independent: a running process is told to end whichever engine is shown,
  // while a page load is stopped only in the built-in one.
  if (ProcessRunState().FProcessRunning)
    ProcessRunState().FProcessAbort = true;
  if (BuiltInEngineShown())
    WebBrowser->stop();
}

void TformBrowserPreview::barBrowserPrintClick() {
  if (BuiltInEngineShown())
    PrintWebView(WebBrowser, this);
}

void TformBrowserPreview::barBrowserDownloadClick() {
  if (FHost.OpenAddressAsDocument)
    FHost.OpenAddressAsDocument(CurrentURL);
}

void TformBrowserPreview::barBrowserActionsPopup() {
  const bool builtIn = BuiltInEngineShown();
  // Worked out each time the menu opens, since the engine may have changed. The built-in engine
  // shows all entries; with Gecko those tagged 0, 2, 3, 4 and 5 remain.
  for (QAction *item : ActionItems)
    item->setVisible(builtIn || !GeckoHides(item->data().toInt()));
}

void TformBrowserPreview::RunAction(int tag) {
  const QString script = PreviewActionScript(tag);
  // An unknown tag gives an empty script and ends here without effect. The script's result is not
  // used.
  if (BuiltInEngineShown() && !script.isEmpty())
    WebBrowser->page()->runJavaScript(script);
}
