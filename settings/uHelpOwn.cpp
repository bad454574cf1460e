// The program's own help viewer: the shipped help pages, their history and a full-text search over them.
#include "settings/uHelpOwn.h"

#include "platform/search/SrcEditSearch.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "settings/HelpWindowFrame.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// Shows local help pages in a QTextBrowser and searches their text. ShowHelpTopicPage is the way
// in: it checks that the overview page exists, makes or reuses the window held in formHelpOwn,
// calls CreateBrowsers and then opens the page. CreateBrowsers must come before OpenPage, which
// does nothing without a browser. A search runs from ListHelpFiles through SearchHelpPages, which
// reduces each page with HelpPageOwnText, into the rows of listViewSearch; double-clicking a row
// opens its file. The destructor clears formHelpOwn, so the next request builds a new window.
TformHelpOwn *formHelpOwn = nullptr;

namespace {
// Section for the window's geometry; the constructor reads it and the destructor writes it, so
// both must use the same name.
constexpr QLatin1StringView kSection{"HelpOwn"};
constexpr QLatin1StringView kHeadEnd{"<!--/esi file-->"};
// Stops at the opening quote, so it matches an include of whatever file name follows.
constexpr QLatin1StringView kFootStart{"<!--esi file=\""};
}  // namespace

QString HelpFolder(const QString &language) { return ProgramDir() + QStringLiteral("help/") + language + u'/'; }

// Builds the path without looking at the disk: language "de" and topic "print" end in
// "help/de/print.html", an empty topic in "help/de/index.html".
QString HelpTopicFile(const QString &language, const QString &topic) {
  return HelpFolder(language) + (topic.isEmpty() ? QStringLiteral("index") : topic) + QStringLiteral(".html");
}

QString HelpKeywordTopic(const QString &keyword) {
  const QString topic = keyword.trimmed();
  return topic == QLatin1String("-") ? QString() : topic;
}

// Climbs from the widget through its parents to the first that has the property at all. A "-" or
// an empty value also ends the climb, so a control can ask for the overview even if its window
// names a topic. A null widget, or no property up to the top, gives the empty topic as well.
QString HelpTopicOfWidget(const QWidget *widget) {
  while (widget && !widget->property("HelpKeyword").isValid())
    widget = widget->parentWidget();
  return HelpKeywordTopic(widget ? widget->property("HelpKeyword").toString() : QString());
}

QStringList ListHelpFiles(const QString &folder) {
  QStringList files;
  const QFileInfoList entries =
      QDir(folder).entryInfoList({QStringLiteral("*.html")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  // QDir's name filters ignore case unless told otherwise, so "PAGE.HTML" gets this far, and
  // lowering the suffix lets it through here too.
  for (const QFileInfo &entry : entries)
    if (entry.suffix().toLower() == QLatin1String("html") && !IsFileLockedForReading(entry.filePath()))
      files << entry.filePath();
  return files;
}

QString HelpPageOwnText(const QString &page) {
  QString own = page;
  // The head must be cut first. A start marker inside the head would otherwise be taken for the
  // foot's, and truncating there would lose the page's own text.
  const int headEnd = own.indexOf(kHeadEnd);
  if (headEnd >= 0)
    own = own.mid(headEnd + kHeadEnd.size());
  const int footStart = own.indexOf(kFootStart);
  if (footStart >= 0)
    own.truncate(footStart);
  // Tags go last because the two markers are themselves in angle brackets and would vanish with
  // them. Trimming then makes the first line a non-blank one, which SearchHelpPages uses as the
  // caption.
  return StripDelimited(own, u'<', u'>').trimmed();
}

QList<THelpSearchRow> SearchHelpPages(const QStringList &files, const QString &text) {
  // A plain engine of our own: the document search's last options must not
  // change what the help finds.
  TSrcEditSearch search;
  // One engine serves all files; pattern and options are set once before the loop.
  search.SetPattern(text);
  search.SetOptions(0);
  QList<THelpSearchRow> rows;
  for (const QString &fileName : files) {
    QFile file(fileName);
    // A page may have gone or become unreadable since it was listed; it is left out and the search
    // goes on.
    if (!file.open(QIODevice::ReadOnly))
      continue;
    const QString own = HelpPageOwnText(QString::fromUtf8(file.readAll()));
    const int hits = search.FindAll(own);
    // A failed search is treated like a page without hits.
    if (hits <= 0 || search.Failed())
      continue;
    // The caption is the first line: "Printing", a line break and more text give "Printing". Text
    // without a line break gives an empty caption.
    const int lineEnd = own.indexOf(u'\n');
    const QString caption = lineEnd < 0 ? QString() : own.left(lineEnd).trimmed();
    rows << THelpSearchRow{caption, hits, fileName};
  }
  // A stable sort keeps pages with equal captions in the order of the file list, which
  // ListHelpFiles sorts by name.
  std::stable_sort(rows.begin(), rows.end(), [](const THelpSearchRow &a, const THelpSearchRow &b) {
    return QString::localeAwareCompare(a.Caption, b.Caption) < 0;
  });
  return rows;
}

// Builds the whole window except the browser, which CreateBrowsers adds later. The window has no
// parent, so CentreOn serves for placing it and does not own it.
TformHelpOwn::TformHelpOwn(TMemIniFile &Settings, const QString &Language, QWidget *CentreOn)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), FSettings(Settings), FLanguage(Language) {
  barBrowser = SetUpHelpWindow(this, "TformHelpOwn");
  const auto addButton = [this](const char *name, const char *icon, const QString &hint) {
    return AddHelpBarButton(barBrowser, name, icon, hint);
  };
  barBrowserBack = addButton("barBrowserBack", "go-previous", QStringLiteral("Zurück"));
  barBrowserForward = addButton("barBrowserForward", "go-next", QStringLiteral("Vorwärts"));
  barBrowserOverview = addButton("barBrowserOverview", "go-home", QStringLiteral("Hilfe-Übersicht anzeigen"));
  barBrowserPrint = addButton("barBrowserPrint", "document-print", QStringLiteral("Drucken"));
  barBrowser->addSeparator();
  barBrowserSearchEdit = Named<QLineEdit>(barBrowser, "barBrowserSearchEdit");
  barBrowserSearchEdit->setFixedWidth(150);
  barBrowser->addWidget(barBrowserSearchEdit);
  barBrowserSearchButton = addButton("barBrowserSearchButton", "edit-find", QStringLiteral("Suchen"));

  splitterSearch = Named<QSplitter>(this, "splitterSearch");
  splitterSearch->setOrientation(Qt::Vertical);
  setCentralWidget(splitterSearch);
  panelBrowser = Named<QWidget>(splitterSearch, "panelBrowser");
  // CreateBrowsers adds the browser to this layout, so the layout has to exist before then.
  auto *browserLayout = new QVBoxLayout(panelBrowser);
  browserLayout->setContentsMargins(0, 0, 0, 0);
  panelSearch = Named<QWidget>(splitterSearch, "panelSearch");
  auto *searchLayout = new QVBoxLayout(panelSearch);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  listViewSearch = Named<QTreeWidget>(panelSearch, "listViewSearch");
  listViewSearch->setRootIsDecorated(false);
  listViewSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
  listViewSearch->setColumnCount(3);
  labelSearchResult = Named<QLabel>(panelSearch, "labelSearchResult");
  searchLayout->addWidget(listViewSearch);
  searchLayout->addWidget(labelSearchResult);
  splitterSearch->addWidget(panelBrowser);
  splitterSearch->addWidget(panelSearch);
  // Extra height goes to the page when the window grows, while the search panel keeps its size.
  splitterSearch->setStretchFactor(0, 1);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  listViewSearch->setHeaderLabels({multiLanguage->GetString(QStringLiteral("ListView_Topic"), QStringLiteral("Thema")),
                                   multiLanguage->GetString(QStringLiteral("ListView_Hits"), QStringLiteral("Treffer")),
                                   multiLanguage->GetString(QStringLiteral("ListView_File"), QStringLiteral("Datei"))});
  listViewSearch->setColumnWidth(0, 200);
  listViewSearch->header()->setStretchLastSection(true);

  connect(barBrowserBack, &QAction::triggered, this, &TformHelpOwn::barBrowserBackClick);
  connect(barBrowserForward, &QAction::triggered, this, &TformHelpOwn::barBrowserForwardClick);
  connect(barBrowserOverview, &QAction::triggered, this, &TformHelpOwn::barBrowserOverviewClick);
  connect(barBrowserPrint, &QAction::triggered, this, &TformHelpOwn::barBrowserPrintClick);
  connect(barBrowserSearchButton, &QAction::triggered, this, &TformHelpOwn::barBrowserSearchButtonClick);
  connect(barBrowserSearchEdit, &QLineEdit::returnPressed, this, &TformHelpOwn::barBrowserSearchButtonClick);
  connect(listViewSearch, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item) { listViewSearchDblClick(item); });

  CollapseSearchPanel();
  RestoreHelpWindowGeometry(FSettings, this, kSection, CentreOn);
}

TformHelpOwn::~TformHelpOwn() {
  StoreWindowGeometry(FSettings, this, kSection);
  // Clears the global pointer if it points here; otherwise ShowHelpTopicPage would go on using a
  // destroyed window.
  if (formHelpOwn == this)
    formHelpOwn = nullptr;
}

bool TformHelpOwn::CreateBrowsers() {
  // Repeated calls keep the existing browser and with it the history of visited pages.
  if (Browser)
    return true;
  Browser = Named<QTextBrowser>(panelBrowser, "Browser");
  // Links are followed here, so that only pages of the help stay inside.
  Browser->setOpenLinks(false);
  Browser->setContextMenuPolicy(Qt::NoContextMenu);
  panelBrowser->layout()->addWidget(Browser);
  connect(Browser, &QTextBrowser::anchorClicked, this, &TformHelpOwn::BrowserAnchorClicked);
  connect(Browser, &QTextBrowser::backwardAvailable, barBrowserBack, &QAction::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, barBrowserForward, &QAction::setEnabled);
  // The two signals arrive when the history changes, so the buttons start disabled by hand.
  barBrowserBack->setEnabled(false);
  barBrowserForward->setEnabled(false);
  return true;
}

void TformHelpOwn::OpenPage(const QString &fileName) {
  if (Browser)
    Browser->setSource(QUrl::fromLocalFile(fileName));
}

// A relative link, or a link to a file in the help folder, stays in the
// viewer; the links that leave it (our pages give them a target) go to the
// desktop's browser or mail program, and only as http, https or mailto.
void TformHelpOwn::BrowserAnchorClicked(const QUrl &url) {
  if (url.isRelative() || url.isLocalFile()) {
    // Resolves against the page now shown. A link holding just a fragment therefore keeps that
    // page's path and scrolls to the anchor.
    const QUrl target = Browser->source().resolved(url);
    // Cleaning folds ".." before the prefix test: from "help/de/index.html" the link
    // "../en/index.html" becomes "help/en/index.html", which is outside "help/de/".
    const QString path = QDir::cleanPath(target.toLocalFile());
    // cleanPath drops the folder's trailing slash, so it is added again; without it
    // "help/de2/a.html" would count as inside "help/de".
    if (target.isLocalFile() && path.startsWith(QDir::cleanPath(HelpFolder(FLanguage)) + u'/'))
      Browser->setSource(target);
    // A local link that leads out of the help folder is dropped here and does not go on to the
    // external programs.
    return;
  }
  OpenExternalLink(url);
}

void TformHelpOwn::barBrowserBackClick() {
  if (Browser)
    Browser->backward();
}

void TformHelpOwn::barBrowserForwardClick() {
  if (Browser)
    Browser->forward();
}

void TformHelpOwn::barBrowserOverviewClick() { OpenPage(HelpTopicFile(FLanguage, QString())); }

void TformHelpOwn::barBrowserPrintClick() {
  if (!Browser)
    return;
  // The print dialog writes the user's choices into this printer, which must therefore outlive it
  // and is declared first.
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (ExecModal(&dialog) == QDialog::Accepted)
    Browser->document()->print(&printer);
}

// Blank input becomes empty by trimming, and SearchHelpFiles ignores empty text.
void TformHelpOwn::barBrowserSearchButtonClick() { SearchHelpFiles(barBrowserSearchEdit->text().trimmed()); }

void TformHelpOwn::listViewSearchDblClick(QTreeWidgetItem *item) {
  if (item)
    OpenPage(item->text(2));
}

// The splitter shares its height in the proportion of these numbers, so 1 to 0 gives the page
// everything and closes the search panel.
void TformHelpOwn::CollapseSearchPanel() { splitterSearch->setSizes({1, 0}); }

// value(1) gives 0 if there is no second size, which counts as closed.
bool TformHelpOwn::SearchPanelOpen() const { return splitterSearch->sizes().value(1) > 0; }

void TformHelpOwn::SearchHelpFiles(const QString &text) {
  // This return and the one below come before the list is cleared, so earlier results stay when
  // there is nothing to search for or in.
  if (text.isEmpty())
    return;
  const QStringList files = ListHelpFiles(HelpFolder(FLanguage));
  if (files.isEmpty())
    return;
  listViewSearch->clear();
  const QList<THelpSearchRow> rows = SearchHelpPages(files, text);
  for (const THelpSearchRow &row : rows)
    new QTreeWidgetItem(listViewSearch, {row.Caption, QString::number(row.Hits), row.FileName});
  // Without hits the list is left empty, the label and a message box both tell the user, and the
  // splitter is not moved.
  if (rows.isEmpty()) {
    // The label shows no mnemonics, so the text stands as typed.
    const QString message = multiLanguage->GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden"))
                                .replace(QStringLiteral("%s"), text);
    labelSearchResult->setText(message);
    ShowMessageBox(this, message, multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_ICONINFORMATION);
    return;
  }
  const int total = splitterSearch->sizes().value(0) + splitterSearch->sizes().value(1);
  // Gives the results 125 pixels and the page the rest: a total of 500 becomes 375 and 125. With a
  // total of 100 the difference is negative, so the page gets 1 instead and the splitter scales
  // both to fit.
  splitterSearch->setSizes({std::max(1, total - 125), 125});
  labelSearchResult->setText(
      multiLanguage->GetString(QStringLiteral("Founded"), QStringLiteral("'%s' wurde %d mal gefunden"))
          .replace(QStringLiteral("%s"), text)
          .replace(QStringLiteral("%d"), QString::number(rows.size())));
}

void ShowHelpTopicPage(TMemIniFile &Settings, const QString &Language, const QString &Topic, QWidget *MainWindow) {
  ThvMultiLanguage texts(MainWindow);
  const QString title = texts.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information"));
  // Tests the overview whatever topic is wanted, and does so before any window is made.
  if (!QFileInfo::exists(HelpTopicFile(Language, QString()))) {
    ShowMessageBox(MainWindow,
                   texts.GetString(QStringLiteral("HelpNotFound"), QStringLiteral("Hilfe-Datei konnte nicht gefunden werden")),
                   title, MB_ICONINFORMATION);
    return;
  }
  // An open window is used again, so its history carries on across help requests.
  if (!formHelpOwn)
    formHelpOwn = new TformHelpOwn(Settings, Language, MainWindow);
  const QString page = HelpTopicFile(Language, Topic);
  if (!formHelpOwn->CreateBrowsers()) {
    ShowMessageBox(MainWindow,
                   texts.GetString(QStringLiteral("RegisterInternetExplorer"),
                                   QStringLiteral("Die Internet Explorer-Unterstützung konnte nicht aktiviert "
                                                  "werden!$line_break$$line_break$Die Hilfe-Datei wird jetzt in "
                                                  "einem externen Webbrowser geöffnet.")),
                   title, MB_ICONINFORMATION);
    ShellOpen(QUrl::fromLocalFile(page));
    return;
  }
  formHelpOwn->OpenPage(page);
  // Closes the panel of an earlier search so that the requested page has the full height.
  formHelpOwn->CollapseSearchPanel();
  formHelpOwn->show();
  // show alone changes nothing for a window that is already visible; raising and activating bring
  // it forward and give it the keyboard.
  formHelpOwn->raise();
  formHelpOwn->activateWindow();
}
