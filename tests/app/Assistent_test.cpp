// Tests of the start assistant: its lists, language and style choice, new documents and the news page.
#include "DocumentTestSupport.h"

#include "app/uAssistent.h"
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/net/NetLibrary.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/ModalStandingAnswers.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "support/HttpServerFixture.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

// Drives the start assistant against a real main window made by the fixture, mostly by calling
// FormShow and FormClose directly instead of running it as a dialog. Each test writes the settings
// it needs first, because the assistant reads them when it is made or shown, then works its
// controls and checks settings, opened documents and the Closed flag. Dialogs are answered from
// the fixture's replies or by an answerer set in the test, and are recorded in its Requests. The
// news tests add a local HTTP server whose addresses are put in the settings.
class AssistentTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void recentListsFillTheCombos();
  void recentFileOpensMaximised();
  void languageChoice_data();
  void languageChoice();
  void newEntryMakesTheDocument_data();
  void newEntryMakesTheDocument();
  void styleChoiceOnClose_data();
  void styleChoiceOnClose();
  void closeWritesChecksAndPage();
  void newsPageWelcomesUntilAskedForNews();
  void newsFromTheServer();
  void newsServerDownShowsProblemAndStaysUsable_data();
  void newsServerDownShowsProblemAndStaysUsable();
  void firstShowOffersTheFirstStartPagesOnce();
  void languageChangeClosesTheMainWindowAfterwards();

private:
  // Picks the writer from the QVariant's own type, so the C++ type of the argument matters: true
  // is stored as a bool, 1 as an int, and whatever is neither goes in as text.
  static void WriteOther(const char *key, const QVariant &value) {
    if (value.typeId() == QMetaType::Bool)
      WriteSettingBool(*SettingsIni, "Other", key, value.toBool());
    else if (value.typeId() == QMetaType::Int)
      WriteSettingInt(*SettingsIni, "Other", key, value.toInt());
    else
      WriteSettingText(*SettingsIni, "Other", key, value.toString());
  }
  // Counts message boxes only; other dialogs are in the same list and must not disturb the number
  // a test expects.
  int MessageBoxesAsked() const {
    return int(std::count_if(FFixture.Requests.cbegin(), FFixture.Requests.cend(),
                             [](const TModalRequest &r) { return r.Kind == TModalRequest::MessageBox; }));
  }

  TMainWindowFixture FFixture;
};

void AssistentTest::init() {
  QVERIFY(FFixture.Prepare());
  // This test is about the assistant: it reaches the answerers here.
  SetStandingModalAnswer(QStringLiteral("TformAssistent"), std::nullopt);
}

// The opener set in newsFromTheServer refers to a local list of that test, so it must be taken out
// before anything later could open a link through it.
void AssistentTest::cleanup() {
  SetShellOpener(nullptr);
  FFixture.Release();
}

void AssistentTest::recentListsFillTheCombos() {
  TformMain &main = FFixture.Main();
  main.tbxMRUList.Items.clear();
  for (int i = 1; i <= 12; ++i)
    main.tbxMRUList.Items << QStringLiteral("/srv/site/page%1.html").arg(i);
  main.tbxMRUListProject.Items.clear();
  TformAssistent assistent(&main);
  // Without this call the language and style pages of a first start stay in, and the assistant
  // would begin there.
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  QCOMPARE(assistent.comboBoxLatestFiles->count(), 12);
  QCOMPARE(assistent.comboBoxLatestFiles->currentIndex(), 0);
  // Captures the entry's number, the spaces after the colon and the page number from the path.
  static const QRegularExpression entry(QStringLiteral("^(\\d+):( +)/srv/site/page(\\d+)\\.html$"));
  for (int i = 0; i < 12; ++i) {
    const QRegularExpressionMatch m = entry.match(assistent.comboBoxLatestFiles->itemText(i));
    QVERIFY2(m.hasMatch(), qPrintable(assistent.comboBoxLatestFiles->itemText(i)));
    QCOMPARE(m.captured(1).toInt(), i + 1);
    // Entries 1 to 9 have three spaces after the colon and 10 to 12 have two, so the paths start
    // in the same column: "9:   /srv" and "10:  /srv".
    QCOMPARE(m.captured(2).size(), i < 9 ? 3 : 2);
  }
  QVERIFY(assistent.buttonLatestFiles->isEnabled());
  QVERIFY(!assistent.comboBoxLatestProject->isEnabled());
  QVERIFY(!assistent.buttonLatestProject->isEnabled());

  // A second FormShow must fill the combo box from the changed list and enable what the empty list
  // had disabled. A project shows by its bare name, without folder and ".hvp".
  main.tbxMRUListProject.Items = {"/srv/projects/My Site.hvp"};
  assistent.FormShow();
  QVERIFY(assistent.comboBoxLatestProject->isEnabled());
  QCOMPARE(assistent.comboBoxLatestProject->itemText(0), "1:  My Site");
}

void AssistentTest::recentFileOpensMaximised() {
  const QString file = WriteLinesIn(FFixture.Dir(), "style.css", {"p {}"});
  TformMain &main = FFixture.Main();
  // The first entry names a file that does not exist and the second a real one, so the test passes
  // only if the chosen row is opened rather than the first.
  main.tbxMRUList.Items = {FFixture.FilePath("gone.css"), file};
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  assistent.comboBoxLatestFiles->setCurrentIndex(1);
  // Return in the combo box must do the work of the open button, including closing the assistant.
  QTest::keyClick(assistent.comboBoxLatestFiles, Qt::Key_Return);
  QCOMPARE(OpenedFileList, QStringList{file});
  QVERIFY(main.mdiArea->currentSubWindow()->isMaximized());
  QVERIFY(assistent.Closed());
}

// The column "asked" is the number of message boxes expected. In the first row the queued answer
// is never needed, since choosing the language already in use asks nothing.
void AssistentTest::languageChoice_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("asked");
  QTest::addColumn<QString>("languageAfter");
  QTest::addColumn<bool>("closed");
  QTest::newRow("same language goes on") << "Deutsch" << int(mrOk) << 0 << "de" << false;
  QTest::newRow("other language, OK") << "English" << int(mrOk) << 1 << "en" << true;
  QTest::newRow("other language, cancel") << "English" << int(mrCancel) << 1 << "de" << false;
}

void AssistentTest::languageChoice() {
  QFETCH(QString, chosen);
  QFETCH(int, answer);
  QFETCH(int, asked);
  QFETCH(QString, languageAfter);
  QFETCH(bool, closed);
  TformMain &main = FFixture.Main();
  TformAssistent assistent(&main);
  assistent.FormShow();
  QCOMPARE(assistent.pageControl->currentWidget(), assistent.pageEntryLanguage);
  QCOMPARE(assistent.comboBoxLanguage->currentText(), "Deutsch");
  QCOMPARE(assistent.labelEnglishC->text(), "Deutsch");
  // The reply is queued before the click because the question is asked and answered while click()
  // is still running.
  FFixture.Replies = {TModalReply{answer}};
  assistent.comboBoxLanguage->setCurrentText(chosen);
  assistent.buttonOkEnglish->click();
  QCOMPARE(MessageBoxesAsked(), asked);
  QCOMPARE(ReadSettingText(*SettingsIni, "Other", "Language"), languageAfter);
  // FirstStart is true exactly when the language was changed, so the next start, in the new
  // language, offers the first pages again.
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "FirstStart"), closed);
  QCOMPARE(assistent.Closed(), closed);
  QCOMPARE(assistent.CloseMainWindow(), closed);
  // After the same language or a cancelled question the assistant moves on to the next page, and
  // the combo box is back on the language in force.
  if (!closed) {
    QCOMPARE(assistent.pageControl->currentWidget(), assistent.pageEntry);
    QCOMPARE(assistent.comboBoxLanguage->currentText(), "Deutsch");
  }
}

// A row expects either a document of some kind or a dialog, not both: kind is -1 where a dialog
// opens, and dialog is empty where a document is made directly.
void AssistentTest::newEntryMakesTheDocument_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("kind");  // of the new document; -1 none
  QTest::addColumn<QString>("dialog");
  QTest::newRow("empty, highlighter by setting") << 0 << int(hkSmarty) << "";
  // Expects the HTML kind although the test sets the highlighter setting to another one, which
  // shows that a chosen type is not overruled by it.
  QTest::newRow("php") << 2 << int(hkHtml) << "";
  QTest::newRow("css") << 3 << int(hkCss) << "";
  QTest::newRow("sql") << 6 << int(hkSql) << "";
  QTest::newRow("html skeleton") << 1 << -1 << "formHtml";
  QTest::newRow("more templates") << 9 << -1 << "formFilesMore";
}

void AssistentTest::newEntryMakesTheDocument() {
  QFETCH(int, entry);
  QFETCH(int, kind);
  QFETCH(QString, dialog);
  TformMain &main = FFixture.Main();
  // Only the empty document follows the setting.
  WriteSettingInt(*SettingsIni, "Other", "HighlighterNew", 4);
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  QCOMPARE(assistent.comboBoxNew->count(), 10);
  QCOMPARE(assistent.comboBoxNew->currentIndex(), 0);
  assistent.comboBoxNew->setCurrentIndex(entry);
  assistent.buttonNew->click();
  QVERIFY(assistent.Closed());
  QStringList asked;
  // Collects every dialog the click asked for, in order, so that an unexpected extra one fails the
  // comparison too.
  for (const TModalRequest &request : std::as_const(FFixture.Requests))
    asked << request.DialogClass;
  QCOMPARE(asked, dialog.isEmpty() ? QStringList() : QStringList{dialog});
  // For the dialog entries it is enough that the right dialog was asked for; no document may have
  // been made.
  if (kind < 0) {
    QVERIFY(OpenedFileList.isEmpty());
    return;
  }
  QCOMPARE(OpenedFileList, QStringList{"Unbenannt [1]"});
  QCOMPARE(CurrentChild->srcEdit->Highlighter(), HighlighterOfKind(main, kind, false));
  // Whatever text a new document starts with must not count as a change, or closing it untouched
  // would ask to save.
  QVERIFY(!CurrentChild->srcEdit->Modified());
}

void AssistentTest::styleChoiceOnClose_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<int>("menuStyle");
  QTest::addColumn<bool>("tidied");  // pages hidden, panels hidden
  // Tidied goes with both the ribbon and the small classic style; only the full classic view keeps
  // pages and panels.
  QTest::newRow("ribbon") << "radioButtonMenuRibbon" << 1 << true;
  QTest::newRow("tidy classic") << "radioButtonMenuNormal" << 0 << true;
  QTest::newRow("full classic") << "radioButtonMenuNormalFull" << 0 << false;
}

void AssistentTest::styleChoiceOnClose() {
  QFETCH(QString, radio);
  QFETCH(int, menuStyle);
  QFETCH(bool, tidied);
  TformMain &main = FFixture.Main();
  // Hidden beforehand, so that the last check can tell that the full view brought the bar back.
  main.barPlugins->hide();
  QList<bool> panelsHidden;
  // The panels' state is noted before the assistant runs, because the full classic view is
  // compared with it afterwards.
  for (QDockWidget *panel : {main.panelFeature, main.panelInfos, main.panelExplorer})
    panelsHidden << panel->isHidden();
  TformAssistent assistent(&main);
  assistent.FormShow();
  QVERIFY(assistent.radioButtonMenuNormalFull->isChecked());
  // The radio button is found by its object name, which is why the data rows hold names as text.
  assistent.findChild<QRadioButton *>(radio)->setChecked(true);
  assistent.FormClose();
  QCOMPARE(main.FStyle.MenuStyle, menuStyle);
  QCOMPARE(ReadSettingInt(*SettingsIni, "Style", "MenuStyle"), menuStyle);
  // dockRibbons may be null while no ribbon is in use, so the pointer is tested first. isVisibleTo
  // asks whether it would show inside the main window, which works although the main window itself
  // was not shown.
  QCOMPARE(main.dockRibbons != nullptr && main.dockRibbons->isVisibleTo(&main), menuStyle == 1);
  for (QWidget *page : {main.Projects().pageProject, main.pageClipboard, main.pageSearch})
    QCOMPARE(main.pageControlHidden->indexOf(page) >= 0, tidied);
  int i = 0;
  // i++ runs only when tidied is false, and then for each of the three panels, so the index keeps
  // step with the loop whenever panelsHidden is read at all.
  for (QDockWidget *panel : {main.panelFeature, main.panelInfos, main.panelExplorer})
    QCOMPARE(panel->isHidden(), tidied || panelsHidden[i++]);
  // The full view resets the toolbars, the plug-in bar included.
  if (!tidied)
    QVERIFY(!main.barPlugins->isHidden());
}

void AssistentTest::closeWritesChecksAndPage() {
  TformMain &main = FFixture.Main();
  // A known start value: the first block must leave this 0 alone, and the second part must turn it
  // into 1.
  WriteOther("ActivePageAssistent", 0);
  {
    // With the first-start pages the page is not remembered.
    TformAssistent assistent(&main);
    assistent.FormShow();
    assistent.pageControl->setCurrentWidget(assistent.pageNews);
    // The news page is in front when the assistant closes, yet the stored page has to stay 0.
    assistent.FormClose();
    QCOMPARE(ReadSettingInt(*SettingsIni, "Other", "ActivePageAssistent"), 0);
  }
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  // The boxes start as on and off; each is flipped below, so both written values differ from what
  // was there before.
  QVERIFY(assistent.checkBoxAppStart->isChecked());
  QVERIFY(!assistent.checkBoxNews->isChecked());
  assistent.pageControl->setCurrentWidget(assistent.pageNews);
  assistent.checkBoxAppStart->setChecked(false);
  assistent.checkBoxNews->setChecked(true);
  assistent.FormClose();
  // With the first-start pages removed the news page has index 1.
  QCOMPARE(ReadSettingInt(*SettingsIni, "Other", "ActivePageAssistent"), 1);
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "Assistent"), false);
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "InternetNews"), true);
  // The style stays as it was without the first-start pages.
  QCOMPARE(ReadSettingInt(*SettingsIni, "Style", "MenuStyle"), 0);
}

void AssistentTest::newsPageWelcomesUntilAskedForNews() {
  TformMain &main = FFixture.Main();
  // Makes the assistant open on the news page by itself. Internet news is not switched on, so the
  // page greets the user and offers the refresh button instead of loading.
  WriteOther("ActivePageAssistent", 1);
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  QCOMPARE(assistent.pageControl->currentWidget(), assistent.pageNews);
  QVERIFY(assistent.NewsShown());
  const QString shown = assistent.WebBrowser->toPlainText();
  QVERIFY2(shown.contains("Herzlich Willkommen"), qPrintable(shown));
  QVERIFY(shown.contains("Aktualisieren"));
  QCOMPARE(assistent.WebBrowser->contextMenuPolicy(), Qt::NoContextMenu);
}

void AssistentTest::newsFromTheServer() {
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  // The first record carries tags that must appear as text. The second has a title of 41
  // characters, one too many, and a script address.
  QVERIFY(WriteBytes(server.RootPath("community.txt"),
                     "~<b>Forum</b> opens\r\n12 Antworten\r\n\r\nhttps://forum.example/1\r\n"
                     "~" + QByteArray(41, 'x') + "\r\nneu\r\n\r\njavascript:alert(1)\r\n"));
  // The product text holds a script link and a picture on the same server, so picture loading can
  // be checked without leaving the machine.
  QVERIFY(WriteBytes(server.RootPath("product.txt"),
                     "~Version 2\r\n17.12.2026\r\nNews\r\n[b]Neu[/b]: [url]javascript:alert(1)][Klick[/url]\r\n"
                     "[image]" + server.BaseUrl().toUtf8() + "pic.png[/image]\r\n"));
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::green);
  QVERIFY(picture.save(server.RootPath("pic.png")));
  TformMain &main = FFixture.Main();
  WriteSettingText(*SettingsIni, "Web", "NewsCommunityUrl", server.BaseUrl() + "community.txt");
  WriteSettingText(*SettingsIni, "Web", "NewsProductUrl", server.BaseUrl() + "product.txt");
  // No such file is put on the server, so this picture fails to load. That is why just one picture
  // is expected below.
  WriteSettingText(*SettingsIni, "Web", "DonationButtonUrl", server.BaseUrl() + "missing.png");
  WriteOther("InternetNews", true);
  WriteOther("ActivePageAssistent", 1);
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  // The news arrives through the event loop, so the check has to be repeated until it holds; the
  // plain checks after it use the text caught at that moment.
  QTRY_VERIFY(assistent.WebBrowser->toPlainText().contains("Version 2"));
  const QString shown = assistent.WebBrowser->toPlainText();
  QVERIFY2(shown.contains("<b>Forum</b> opens"), qPrintable(shown));
  // 37 characters and "..." remain of the 41; a run of 38 would mean the title was not cut.
  QVERIFY(shown.contains(QString(37, 'x') + "...") && !shown.contains(QString(38, 'x')));
  QVERIFY(shown.contains("Spenden"));
  QVERIFY(shown.contains("Neu: Klick"));
  // Pictures are fetched separately from the texts and may come later, so they need a wait of
  // their own.
  QTRY_VERIFY(assistent.WebBrowser->Images.contains(server.BaseUrl() + "pic.png"));
  QCOMPARE(assistent.WebBrowser->Images.size(), 1);
  QVERIFY(!assistent.WebBrowser->toHtml().contains("javascript"));

  QList<QUrl> opened;
  SetShellOpener([&opened](const QUrl &url) {
    opened << url;
    return true;
  });
  // The signal is sent by hand in place of a mouse click on a link. The web address must reach the
  // opener, while the file address must not.
  Q_EMIT assistent.WebBrowser->anchorClicked(QUrl("https://forum.example/1"));
  Q_EMIT assistent.WebBrowser->anchorClicked(QUrl("file:///etc/passwd"));
  QCOMPARE(opened, QList<QUrl>{QUrl("https://forum.example/1")});
}

void AssistentTest::newsServerDownShowsProblemAndStaysUsable_data() {
  // Whether the network library is there; without it the page also says why.
  QTest::addColumn<bool>("library");
  QTest::newRow("server down") << true;
  QTest::newRow("no network library") << false;
}

void AssistentTest::newsServerDownShowsProblemAndStaysUsable() {
  QFETCH(bool, library);
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  const QString base = server.BaseUrl();
  // Starting and stopping the server yields an address on this machine where nothing answers any
  // more, so the requests fail without depending on an outside host.
  server.Stop();
  TformMain &main = FFixture.Main();
  WriteSettingText(*SettingsIni, "Web", "NewsCommunityUrl", base + "community.txt");
  WriteSettingText(*SettingsIni, "Web", "NewsProductUrl", base + "product.txt");
  TformAssistent assistent(&main);
  assistent.RemoveFirstStartPages();
  assistent.FormShow();
  assistent.pageControl->setCurrentWidget(assistent.pageNews);
  // Points the library search at a folder that does not exist, so loading the library fails in
  // this row.
  if (!library)
    SetNetLibraryFolder(FFixture.FilePath("nowhere"));
  assistent.buttonNews->click();
  // The folder applies to the whole program and is put back at once, so later tests find the
  // library again. The missing library must therefore be met during the click itself.
  SetNetLibraryFolder(QString());
  QTRY_VERIFY(assistent.WebBrowser->toPlainText().contains("Es scheint ein Problem beim Laden der News"));
  // The extra reason must show without the library and must not show when only the server is down.
  QCOMPARE(assistent.WebBrowser->toPlainText().contains("Die Netzwerk-Komponente konnte nicht geladen werden: "),
           !library);
  QVERIFY(!assistent.Closed());
  // After the failure the other page and its button must still work, and the button must close the
  // assistant.
  assistent.pageControl->setCurrentWidget(assistent.pageGeneral);
  assistent.buttonNothing->click();
  QVERIFY(assistent.Closed());
}

void AssistentTest::firstShowOffersTheFirstStartPagesOnce() {
  TformMain &main = FFixture.Main();
  WriteOther("FirstStart", true);
  QList<int> pageCounts;
  // Replaces the fixture's answers for this test. It notes how many pages each assistant has when
  // it is about to run, then answers every dialog with OK.
  SetModalAnswerer([&pageCounts](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *assistent = qobject_cast<TformAssistent *>(request.Dialog))
      pageCounts << assistent->pageControl->count();
    return TModalReply{mrOk};
  });
  main.FormShow({"halvetra"});
  // Four pages on the first start, language and style included; the second show below has only the
  // two regular ones, because FirstStart was cleared in between.
  QCOMPARE(pageCounts, QList<int>{4});
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "FirstStart"), false);
  main.ShowStartAssistant(false);
  QCOMPARE(pageCounts, (QList<int>{4, 2}));
}

void AssistentTest::languageChangeClosesTheMainWindowAfterwards() {
  TformMain &main = FFixture.Main();
  WriteOther("FirstStart", true);
  bool mainVisibleWhileAsked = false;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // The same answerer is also called for the question that the click brings up. The cast gives
    // null there, so it is just answered with OK, and the language change goes through.
    if (auto *assistent = qobject_cast<TformAssistent *>(request.Dialog)) {
      assistent->comboBoxLanguage->setCurrentText("English");
      assistent->buttonOkEnglish->click();
      // Read after the click and while the assistant is still running: the main window must not be
      // closed from underneath it.
      mainVisibleWhileAsked = main.isVisible();
    }
    return TModalReply{mrOk};
  });
  // show() reads the command line from here; with nothing but the program name no file is opened.
  main.FCommandLine = {"halvetra"};
  main.show();
  QVERIFY(mainVisibleWhileAsked);
  // The close follows after the assistant has ended, through the event loop, so it needs a wait.
  QTRY_VERIFY(!main.isVisible());
  QCOMPARE(ReadSettingText(*SettingsIni, "Other", "Language"), "en");
  // FirstStart stays true here, unlike after a normal first start, so the next run shows the first
  // pages in English.
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "FirstStart"), true);
}

QTEST_MAIN(AssistentTest)
#include "Assistent_test.moc"
