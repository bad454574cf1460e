// Tests of the own help viewer: topic pages, F1 keywords, links, the search and the shipped pages.
#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "settings/uHelpOwn.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QLineEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

// Drives the help window on small pages written into a temporary program folder, and at the end
// checks the real help pages in the source tree. ShowHelpTopicPage creates the window or reuses
// the one in the global formHelpOwn, so cleanup has to delete it between tests. Message boxes and
// outgoing links are caught by an answerer and an opener set in init, which record them in
// FMessages and FOpened. The search tests rely on the marker comments that part a page's own text
// from its head and foot.
class HelpOwnTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void topicShowsItsPage_data();
  void topicShowsItsPage();
  void missingOverviewSaysHelpNotFound();
  void oneWindowServesEveryRequest();
  void closingStoresGeometry();
  void firstShowCentresOnTheMainWindow();
  void keywordNamesTheTopic_data();
  void keywordNamesTheTopic();
  void linksThatLeaveGoToTheOpener_data();
  void linksThatLeaveGoToTheOpener();
  void listHelpFilesTakesOnlyPagesOfTheFolder();
  void searchListsPagesSortedByCaption();
  void searchIgnoresHeadAndFoot();
  void searchWithoutHitLeavesPanel_data();
  void searchWithoutHitLeavesPanel();
  void printGoesThroughThePrintDialog();
  void shippedPagesCoverEveryTopic_data();
  void shippedPagesCoverEveryTopic();

private:
  void WritePage(const QString &language, const QString &name, const QString &own,
                 const QString &head = QStringLiteral("Kopf der Hilfe"));

  QTemporaryDir *FProgram = nullptr;
  TMemIniFile FSettings;
  // Texts of the modal requests answered since init; an empty list means that no message came up.
  QStringList FMessages;
  QList<QUrl> FOpened;
};

namespace {
// Every topic the program's windows name, and the overview.
const char *const kTopics[] = {
    "index", "browserpreview", "codebrowser", "colors", "compare_files", "editor_functions", "error_mozilla",
    "faq_browserpreview_firefox", "faq_error", "faq_unicode", "file_explorer", "file_php", "file_phpcb",
    "frameset_assistant", "ftp", "imagemap_assistant", "imageviewer", "mysql_assistant", "plugins", "print",
    "project_backup", "project_browser", "project_color_table", "project_notes", "project_options",
    "project_todo_list", "table_assistant", "templates"};

// Builds a page in the shape the search expects: the head text inside the first marker pair, the
// page's own text between the pairs, and a fixed foot inside the second. The foot contains the
// word "Projekt" on purpose for the tests: a search that failed to cut it off would list more
// pages and count too many hits.
QString Page(const QString &head, const QString &own) {
  return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\r\n"
                        "<!--esi file=\"parts/head.htm\"-->\r\n<p>%1</p><!--/esi file-->\r\n%2\r\n"
                        "<!--esi file=\"parts/foot.htm\"-->\r\n<p>Fuß Projekt</p><!--/esi file-->\r\n</body></html>")
      .arg(head, own);
}
}  // namespace

// The language may also name a subfolder such as "de/parts", since the whole path is created. A
// failed open is recorded and leaves only this helper, so the calling test runs on.
void HelpOwnTest::WritePage(const QString &language, const QString &name, const QString &own, const QString &head) {
  const QString folder = FProgram->path() + QStringLiteral("/help/") + language;
  QDir().mkpath(folder);
  QFile file(folder + u'/' + name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(Page(head, own).toUtf8());
}

void HelpOwnTest::init() {
  FProgram = new QTemporaryDir;
  SetProgramDir(FProgram->path() + u'/');
  FSettings.Clear();
  FMessages.clear();
  FOpened.clear();
  // Answers each request at once with 1, so no message box waits for a user. A test that needs
  // another reply installs its own answerer over this one.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{1};
  });
  SetShellOpener([this](const QUrl &url) {
    FOpened << url;
    return true;
  });
  // Both languages get an overview and one topic page; a test that needs a page missing has to
  // remove it itself.
  WritePage(QStringLiteral("de"), QStringLiteral("index.html"), QStringLiteral("<h1>Übersicht</h1>"));
  WritePage(QStringLiteral("de"), QStringLiteral("plugins.html"), QStringLiteral("<h1>Plug-ins</h1>"));
  WritePage(QStringLiteral("en"), QStringLiteral("index.html"), QStringLiteral("<h1>Overview</h1>"));
  WritePage(QStringLiteral("en"), QStringLiteral("plugins.html"), QStringLiteral("<h1>Plug-ins</h1>"));
}

void HelpOwnTest::cleanup() {
  // Deleting a null pointer does nothing, so this also suits tests that opened no window or have
  // already closed it.
  delete formHelpOwn;
  // The global pointer must become null with the window, or the next test would reuse a deleted
  // one.
  QVERIFY(!formHelpOwn);
  SetModalAnswerer(nullptr);
  SetShellOpener(nullptr);
  // Comes after the window is gone, because its browser was showing pages from this folder.
  delete FProgram;
}

void HelpOwnTest::topicShowsItsPage_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("topic");
  QTest::addColumn<QString>("page");
  QTest::newRow("topic") << "de" << "plugins" << "help/de/plugins.html";
  // An empty topic leads to the overview.
  QTest::newRow("no topic") << "de" << "" << "help/de/index.html";
  QTest::newRow("english") << "en" << "plugins" << "help/en/plugins.html";
}

void HelpOwnTest::topicShowsItsPage() {
  QFETCH(QString, language);
  QFETCH(QString, topic);
  QFETCH(QString, page);
  ShowHelpTopicPage(FSettings, language, topic, nullptr);
  QVERIFY(formHelpOwn);
  QVERIFY(FMessages.isEmpty());
  QCOMPARE(formHelpOwn->Browser->source().toLocalFile(), FProgram->path() + u'/' + page);
  QVERIFY(formHelpOwn->isVisible());
  QVERIFY(!formHelpOwn->SearchPanelOpen());
}

void HelpOwnTest::missingOverviewSaysHelpNotFound() {
  // The page asked for still exists; the missing overview alone must bring up the message and keep
  // the window from being created.
  QVERIFY(QFile::remove(FProgram->path() + QStringLiteral("/help/de/index.html")));
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QStringLiteral("plugins"), nullptr);
  QCOMPARE(FMessages, QStringList{QStringLiteral("Hilfe-Datei konnte nicht gefunden werden")});
  QVERIFY(!formHelpOwn);
}

void HelpOwnTest::oneWindowServesEveryRequest() {
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), nullptr);
  TformHelpOwn *first = formHelpOwn;
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QStringLiteral("plugins"), nullptr);
  QCOMPARE(formHelpOwn, first);
  QVERIFY(formHelpOwn->Browser->source().toLocalFile().endsWith(QStringLiteral("/plugins.html")));
  // Both pages were loaded into one browser, so its history leads back to the overview.
  formHelpOwn->Browser->backward();
  QVERIFY(formHelpOwn->Browser->source().toLocalFile().endsWith(QStringLiteral("/index.html")));
}

void HelpOwnTest::closingStoresGeometry() {
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), nullptr);
  // Leaves a maximised state, if there is one, so that the size set next is the normal size to be
  // stored.
  formHelpOwn->showNormal();
  formHelpOwn->resize(510, 320);
  // This guarded pointer turns null once the window is destroyed, which a plain pointer could not
  // show.
  QPointer<TformHelpOwn> window = formHelpOwn;
  window->close();
  // Closing may delete the window only in a later pass of the event loop, so this waits instead of
  // checking once.
  QTRY_VERIFY(!window);
  QVERIFY(!formHelpOwn);
  // The fallback values 0 and false differ from the expected ones, so an entry that was never
  // written fails the test.
  QCOMPARE(FSettings.ReadInteger(QStringLiteral("HelpOwn"), QStringLiteral("Width"), 0), 510);
  QCOMPARE(FSettings.ReadBool(QStringLiteral("HelpOwn"), QStringLiteral("SetPos"), false), true);
}

void HelpOwnTest::firstShowCentresOnTheMainWindow() {
  QWidget main;
  main.setGeometry(100, 80, 1000, 700);
  main.show();
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), &main);
  // Init has emptied the settings, so this is the size used when none is stored.
  QCOMPARE(formHelpOwn->size(), QSize(650, 450));
  // The window frame is known only once shown; a few pixels of it are allowed for.
  QVERIFY((formHelpOwn->frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 8);
}

void HelpOwnTest::keywordNamesTheTopic_data() {
  QTest::addColumn<QVariant>("keyword");
  QTest::addColumn<QString>("topic");
  // Blanks around the keyword are dropped.
  QTest::newRow("topic") << QVariant(QStringLiteral(" plugins ")) << "plugins";
  QTest::newRow("dash means none") << QVariant(QStringLiteral("-")) << "";
  // An invalid variant means that the test sets no property at all.
  QTest::newRow("no keyword anywhere") << QVariant() << "";
}

// F1 reads the keyword of the focused control or, failing that, of its window.
void HelpOwnTest::keywordNamesTheTopic() {
  QFETCH(QVariant, keyword);
  QFETCH(QString, topic);
  QWidget window;
  if (keyword.isValid())
    window.setProperty("HelpKeyword", keyword);
  // Neither the panel nor the edit carries a keyword, so the lookup has to climb from the edit
  // past the panel to the window.
  auto *panel = new QWidget(&window);
  auto *edit = new QLineEdit(panel);
  QCOMPARE(HelpTopicOfWidget(edit), topic);
}

void HelpOwnTest::linksThatLeaveGoToTheOpener_data() {
  QTest::addColumn<QString>("link");
  // Empty where nothing may reach the opener.
  QTest::addColumn<QString>("opened");
  QTest::addColumn<QString>("shown");
  QTest::newRow("web page") << "http://www.example.org/a?b=1" << "http://www.example.org/a?b=1" << "index.html";
  QTest::newRow("secure page") << "https://www.example.org/" << "https://www.example.org/" << "index.html";
  QTest::newRow("mail") << "mailto:info@example.org" << "mailto:info@example.org" << "index.html";
  // Neither handed to the opener nor shown: the browser stays on the overview. The next row
  // expects the same of a scheme that is not web or mail.
  QTest::newRow("file outside the help") << "file:///etc/passwd" << "" << "index.html";
  QTest::newRow("other scheme") << "javascript:alert(1)" << "" << "index.html";
  QTest::newRow("relative link stays inside") << "plugins.html" << "" << "plugins.html";
}

void HelpOwnTest::linksThatLeaveGoToTheOpener() {
  QFETCH(QString, link);
  QFETCH(QString, opened);
  QFETCH(QString, shown);
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), nullptr);
  // Emitting the signal takes the place of a click, so the link need not occur in the page.
  Q_EMIT formHelpOwn->Browser->anchorClicked(QUrl(link));
  QCOMPARE(FOpened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
  QCOMPARE(formHelpOwn->Browser->source().fileName(), shown);
}

void HelpOwnTest::listHelpFilesTakesOnlyPagesOfTheFolder() {
  const QString folder = FProgram->path() + QStringLiteral("/help/de/");
  // The ending counts in any letter case. The .htm file, the .bak copy and the page in the
  // subfolder must all be left out.
  WritePage(QStringLiteral("de"), QStringLiteral("Upper.HTML"), QString());
  WritePage(QStringLiteral("de"), QStringLiteral("short.htm"), QString());
  WritePage(QStringLiteral("de"), QStringLiteral("plugins.html.bak"), QString());
  WritePage(QStringLiteral("de/parts"), QStringLiteral("head.html"), QString());
  // The order ignores case: by character code "Upper.HTML" would come first, since capitals
  // precede small letters.
  QCOMPARE(ListHelpFiles(folder),
           (QStringList{folder + "index.html", folder + "plugins.html", folder + "Upper.HTML"}));
}

void HelpOwnTest::searchListsPagesSortedByCaption() {
  // Five hits: three spellings of the word alone, then "Projektordner" and "Projekte", so case is
  // ignored and parts of words count. The overview and the plug-in page hold the word only in
  // their foot and must not be listed.
  WritePage(QStringLiteral("de"), QStringLiteral("a.html"),
            QStringLiteral("<h1>Zeilen</h1>\r\n<p>Projekt projekt PROJEKT</p><p>Projektordner, Projekte</p>"));
  WritePage(QStringLiteral("de"), QStringLiteral("b.html"), QStringLiteral("<h1>Ablage</h1>\r\n<p>Das Projekt.</p>"));
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), nullptr);
  // The blanks are trimmed, as the result label below shows the bare word.
  formHelpOwn->barBrowserSearchEdit->setText(QStringLiteral("  Projekt "));
  QTest::keyClick(formHelpOwn->barBrowserSearchEdit, Qt::Key_Return);

  QTreeWidget *list = formHelpOwn->listViewSearch;
  QCOMPARE(list->topLevelItemCount(), 2);
  const QString folder = FProgram->path() + QStringLiteral("/help/de/");
  // The columns are caption, number of hits and file path. "Ablage" comes first although its file
  // b.html follows a.html, so the caption decides the order.
  QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Ablage"));
  QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("1"));
  QCOMPARE(list->topLevelItem(0)->text(2), folder + QStringLiteral("b.html"));
  QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Zeilen"));
  QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("5"));
  // The 2 counts pages; the hits add up to 1 + 5 = 6.
  QCOMPARE(formHelpOwn->labelSearchResult->text(), QStringLiteral("'Projekt' wurde 2 mal gefunden"));
  QVERIFY(formHelpOwn->SearchPanelOpen());
  QVERIFY(FMessages.isEmpty());

  // The path in the third column is what leads back to the page, so the entry must open a.html.
  Q_EMIT list->itemDoubleClicked(list->topLevelItem(1), 0);
  QCOMPARE(formHelpOwn->Browser->source().toLocalFile(), folder + QStringLiteral("a.html"));
}

void HelpOwnTest::searchIgnoresHeadAndFoot() {
  const QStringList files{FProgram->path() + QStringLiteral("/help/de/index.html"),
                          FProgram->path() + QStringLiteral("/help/de/plugins.html")};
  QVERIFY(SearchHelpPages(files, QStringLiteral("Kopf")).isEmpty());
  QVERIFY(SearchHelpPages(files, QStringLiteral("Fuß")).isEmpty());
  // "esi" occurs in the marker comments of both pages, so the markers must be cut away together
  // with the text they enclose.
  QVERIFY(SearchHelpPages(files, QStringLiteral("esi")).isEmpty());
  // The small-letter term finds the heading "Plug-ins", which only one of the two pages has; this
  // shows that the empty results above come from the cutting.
  QCOMPARE(SearchHelpPages(files, QStringLiteral("plug")).size(), 1);
}

void HelpOwnTest::searchWithoutHitLeavesPanel_data() {
  QTest::addColumn<bool>("panelOpen");
  QTest::newRow("closed") << false;
  QTest::newRow("open") << true;
}

void HelpOwnTest::searchWithoutHitLeavesPanel() {
  QFETCH(bool, panelOpen);
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QString(), nullptr);
  // "Plug" has a hit, so this opens the panel without adding to FMessages.
  if (panelOpen)
    formHelpOwn->SearchHelpFiles(QStringLiteral("Plug"));
  // Taken after the panel was opened, so the comparison shows only what the failed search does.
  const QList<int> sizes = formHelpOwn->splitterSearch->sizes();
  formHelpOwn->SearchHelpFiles(QStringLiteral("a&b"));
  QCOMPARE(FMessages, QStringList{QStringLiteral("'a&b' wurde nicht gefunden")});
  // The ampersand must come through as typed, neither doubled nor turned into an entity.
  QCOMPARE(formHelpOwn->labelSearchResult->text(), QStringLiteral("'a&b' wurde nicht gefunden"));
  QCOMPARE(formHelpOwn->splitterSearch->sizes(), sizes);
  QCOMPARE(formHelpOwn->SearchPanelOpen(), panelOpen);
}

void HelpOwnTest::printGoesThroughThePrintDialog() {
  ShowHelpTopicPage(FSettings, QStringLiteral("de"), QStringLiteral("plugins"), nullptr);
  const QString pdf = FProgram->path() + QStringLiteral("/page.pdf");
  int asked = 0;
  // Replaces the answerer from init until cleanup takes it out; its references to pdf and asked
  // hold for the rest of this test.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog);
    // A dialog of another type is cancelled and not counted, so it shows up as a wrong number in
    // asked.
    if (!dialog)
      return TModalReply{mrCancel};
    // The output goes to a PDF file, so no printer is needed. This is set in the cancelled run as
    // well, so the missing file there shows that nothing was printed.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(pdf);
    // The first time the user cancels.
    return TModalReply{++asked == 1 ? int(QDialog::Rejected) : int(QDialog::Accepted)};
  });
  formHelpOwn->barBrowserPrint->trigger();
  QCOMPARE(asked, 1);
  QVERIFY(!QFile::exists(pdf));
  formHelpOwn->barBrowserPrint->trigger();
  QProcess text;
  // Needs the pdftotext tool on the search path; the dash sends its text to standard output.
  // Without the tool the wait returns false and the test fails.
  text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  QVERIFY(text.waitForFinished());
  QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Plug-ins")));
}

void HelpOwnTest::shippedPagesCoverEveryTopic_data() {
  QTest::addColumn<QString>("fileName");
  // Makes one row per language and topic, 2 * 28 = 56, named like "de/ftp" so that a failure names
  // its page. The source folder is a string macro joined to the pattern at compile time.
  for (const char *language : {"de", "en"})
    for (const char *topic : kTopics)
      QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(language), QLatin1String(topic))))
          << QStringLiteral(HV_TEST_SOURCE_DIR "/help/%1/%2.html").arg(QLatin1String(language), QLatin1String(topic));
}

// Each page declares UTF-8, includes head and foot with the marker pairs the
// search cuts at, and starts its own text with a heading line.
void HelpOwnTest::shippedPagesCoverEveryTopic() {
  QFETCH(QString, fileName);
  QFile file(fileName);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(fileName));
  const QByteArray bytes = file.readAll();
  // The decoder remembers invalid byte sequences, so a page saved in another encoding is noticed
  // instead of being read with replacement characters.
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString page = decoder(bytes);
  QVERIFY(!decoder.hasError());
  QVERIFY(page.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive));
  // Each search starts at the previous find, so the four positions must rise in page order. A
  // marker that is not found gives -1 and breaks the chain of comparisons below.
  const int head = page.indexOf(QStringLiteral("<!--esi file=\"parts/head.htm\"-->\r\n"));
  const int headEnd = page.indexOf(QStringLiteral("<!--/esi file-->"), head);
  const int foot = page.indexOf(QStringLiteral("<!--esi file=\"parts/foot.htm\"-->\r\n"), headEnd);
  const int footEnd = page.indexOf(QStringLiteral("<!--/esi file-->"), foot);
  QVERIFY(head >= 0 && headEnd > head && foot > headEnd && footEnd > foot);
  const QString own = HelpPageOwnText(page);
  // Without a line break, left() would be called with -1 and return the whole text, so the check
  // of the first line would prove nothing.
  QVERIFY(own.contains(u'\n'));
  QVERIFY(!own.left(own.indexOf(u'\n')).trimmed().isEmpty());
  // Links inside the help reach pages that exist.
  static const QRegularExpression link(QStringLiteral("href=\"([a-z_]+\\.html)\""));
  // The pattern takes only plain names of small letters and underscores, so web addresses and
  // links with an anchor are passed over. A name is looked up in the page's own folder, which
  // keeps the check within one language.
  for (auto it = link.globalMatch(page); it.hasNext();)
    QVERIFY(QFileInfo::exists(QFileInfo(fileName).path() + u'/' + it.next().captured(1)));
}

QTEST_MAIN(HelpOwnTest)
#include "HelpOwn_test.moc"
