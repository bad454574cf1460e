// Tests of the HTML skeleton: filling the page templates and the dialog in both of its modes.
#include "platform/ui/MessageBox.h"
#include "webtools/ChecksController.h"
#include "webtools/uHtml.h"

#include "app/uMain.h"
#include "documents/InsertController.h"
#include "app/uMainChildren.h"
#include "documents/uFilesMore.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QtTest>

#include <functional>

namespace {

// A template in the shipped form: the generator placeholder ends the meta line.
const QString kTemplate = QStringLiteral(
    "$doctype$\r\n$html_tag$\r\n<head>\r\n"
    "$tab$<meta http-equiv=\"Content-Type\" content=\"text/html; charset=$encoding$\" />$favicon$$css$$generator$"
    "$tab$<title>$title$</title>\r\n</head>\r\n<body>\r\n<br />\r\n</body>\r\n</html>");

// Checks the HTML skeleton on three levels: the pure filling of a template, the templates in the
// data folder, and the dialog that gathers the choices. Dialog tests set FHtmlAnswer, which the
// answerer installed by init calls with the open TformHtml, so a test can set controls and note
// Choices() before the dialog closes. The result then lands either in a new untitled document or
// over the selection of the active one. Choices pass between dialogs through the HtmlAssistent
// section of SettingsIni. Texts use CR LF, and the line checks split on exactly that.
QStringList Lines(const QString &text) { return text.split(QStringLiteral("\r\n")); }

}  // namespace

class HtmlTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void skeletonByVersion_data();
  void skeletonByVersion();
  void placeholdersFilledInOrderWithTheIndent();
  void generatorOffDropsOnlyItsLine();
  void templatesOfTheDataFolder();
  void shippedTemplatesMatchFixtures_data();
  void shippedTemplatesMatchFixtures();
  void newDocumentModeMakesAnUntitledHtmlDocument_data();
  void newDocumentModeMakesAnUntitledHtmlDocument();
  void insertModeReplacesTheSelectionAsOneStep();
  void encodingFollowsTheNewDocumentType_data();
  void encodingFollowsTheNewDocumentType();
  void choicesAreStoredForTheNextDialog();
  void moreDialogHtmlItemOpensTheSkeletonDialog();

private:
  TMainWindowFixture FFixture;
  QStringList FAsked;  // dialog classes in the order they were shown
  // Sets the controls of the skeleton dialog and gives its answer.
  std::function<int(TformHtml &)> FHtmlAnswer;
};

void HtmlTest::init() {
  QVERIFY(FFixture.Prepare());
  FAsked.clear();
  // Accepts the dialog unchanged unless a test puts its own answer here.
  FHtmlAnswer = [](TformHtml &) { return mrOk; };
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Recorded before any reply, so dialogs nobody expected show up in the list too.
    FAsked << request.DialogClass;
    if (auto *html = qobject_cast<TformHtml *>(request.Dialog))
      return TModalReply{FHtmlAnswer(*html)};
    if (auto *more = qobject_cast<TformFilesMore *>(request.Dialog)) {
      // An exact match keeps entries that merely contain HTML, such as an XHTML one, from being
      // picked. Anything but a single hit cancels, and the test then fails because the skeleton
      // dialog does not follow.
      const QList<QListWidgetItem *> items = more->listView->findItems(QStringLiteral("HTML"), Qt::MatchExactly);
      if (items.size() != 1)
        return TModalReply{mrCancel};
      more->listView->setCurrentItem(items[0]);
      return TModalReply{mrOk};
    }
    // Cancels other dialogs, so an unexpected one cannot block the run.
    return TModalReply{mrCancel};
  });
}

void HtmlTest::cleanup() {
  FFixture.Release();
}

void HtmlTest::skeletonByVersion_data() {
  QTest::addColumn<int>("doctype");
  QTest::addColumn<QString>("declaration");
  QTest::addColumn<bool>("xhtml");
  // %1 carries its own leading blank because the strict version has no word there: " Frameset"
  // gives "4.01 Frameset//EN", while the empty string gives "4.01//EN".
  const QString html = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01%1//EN\" \"http://www.w3.org/TR/html4/%2.dtd\">");
  const QString xhtml = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML %1//EN\" \"http://www.w3.org/TR/%2.dtd\">");
  QTest::newRow("HTML 2.0") << 0 << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">") << false;
  QTest::newRow("HTML 3.2") << 1 << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">") << false;
  QTest::newRow("HTML 4.01 Frameset") << 2 << html.arg(" Frameset", "frameset") << false;
  QTest::newRow("HTML 4.01 Transitional") << 3 << html.arg(" Transitional", "loose") << false;
  QTest::newRow("HTML 4.01 Strict") << 4 << html.arg("", "strict") << false;
  QTest::newRow("XHTML 1.0 Frameset") << 5 << xhtml.arg("1.0 Frameset", "xhtml1/DTD/xhtml1-frameset") << true;
  QTest::newRow("XHTML 1.0 Transitional") << 6 << xhtml.arg("1.0 Transitional", "xhtml1/DTD/xhtml1-transitional")
                                          << true;
  QTest::newRow("XHTML 1.0 Strict") << 7 << xhtml.arg("1.0 Strict", "xhtml1/DTD/xhtml1-strict") << true;
  QTest::newRow("XHTML 1.1") << 8 << xhtml.arg("1.1", "xhtml11/DTD/xhtml11") << true;
  // HTML 5 comes last in the list but follows the HTML rules: a plain html tag and no closing
  // slashes.
  QTest::newRow("HTML 5.0") << 9 << QStringLiteral("<!DOCTYPE html>") << false;
}

void HtmlTest::skeletonByVersion() {
  QFETCH(int, doctype);
  QFETCH(QString, declaration);
  QFETCH(bool, xhtml);
  THtmlSkeletonChoices choices;
  choices.Doctype = doctype;
  const QStringList lines = Lines(BuildHtmlSkeleton(kTemplate, choices));
  QCOMPARE(lines.value(0), declaration);
  QCOMPARE(lines.value(1), xhtml ? QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"de\" lang=\"de\">")
                                 : QStringLiteral("<html>"));
  // Outside XHTML every empty-element end goes, the template's own ones too.
  const QString end = xhtml ? QStringLiteral(" />") : QStringLiteral(">");
  QCOMPARE(lines.value(3), QStringLiteral("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"") + end);
  QCOMPARE(lines.value(4), QStringLiteral("\t<link href=\"style.css\" type=\"text/css\" rel=\"stylesheet\"") + end);
  QCOMPARE(lines.value(5),
           QStringLiteral("\t<meta name=\"generator\" content=\"Halvetra - Morvanti (%1)\"").arg(ProductWebAddress()) + end);
  QCOMPARE(lines.value(9), QStringLiteral("<br") + end);
  // Looks at the whole text, since the checks above cover single lines: a slash left anywhere
  // outside XHTML fails here.
  QCOMPARE(BuildHtmlSkeleton(kTemplate, choices).contains(QStringLiteral(" />")), xhtml);
}

void HtmlTest::placeholdersFilledInOrderWithTheIndent() {
  THtmlSkeletonChoices choices;
  choices.Doctype = hdXhtml10Strict;
  choices.Encoding = QStringLiteral("UTF-8");
  choices.Title = QStringLiteral("Seite $css$");  // filled last, so it stays as typed
  choices.Favicon = true;
  choices.FaviconName = QStringLiteral("bilder/favicon.ico");
  choices.CssName = QStringLiteral("main.css");
  choices.IndentWithTab = false;
  choices.TabSize = 2;
  // The template has no line breaks before the two links. Each link brings its own break and
  // indent, which is why they can follow the title directly.
  const QString text = BuildHtmlSkeleton(QStringLiteral("$tab$<title>$title$</title>$favicon$$css$\r\n$title$"), choices);
  QCOMPARE(text, QStringLiteral("  <title>Seite $css$</title>\r\n"
                                "  <link href=\"bilder/favicon.ico\" type=\"image/x-icon\" rel=\"shortcut icon\" />\r\n"
                                "  <link href=\"main.css\" type=\"text/css\" rel=\"stylesheet\" />\r\n"
                                "Seite $css$"));
  // A link that is off leaves neither break nor indent behind, so the text on both sides closes
  // up.
  choices.Favicon = choices.Css = false;
  QCOMPARE(BuildHtmlSkeleton(QStringLiteral("a$favicon$$css$b"), choices), QStringLiteral("ab"));
}

void HtmlTest::generatorOffDropsOnlyItsLine() {
  THtmlSkeletonChoices choices;
  choices.Css = false;
  const QStringList on = Lines(BuildHtmlSkeleton(kTemplate, choices));
  choices.Generator = false;
  const QStringList off = Lines(BuildHtmlSkeleton(kTemplate, choices));
  // The template's lines stay apart: only the generator line itself is missing.
  QStringList expected = on;
  // Makes sure that the line removed next really is the generator line, otherwise the comparison
  // would prove nothing.
  QVERIFY(expected.value(4).contains(QStringLiteral("name=\"generator\"")));
  expected.removeAt(4);
  QCOMPARE(off, expected);
  QCOMPARE(off.value(4), QStringLiteral("\t<title>Titel</title>"));
}

void HtmlTest::templatesOfTheDataFolder() {
  THtmlSkeletonChoices choices;
  choices.Doctype = hdHtml5;
  choices.Encoding = QStringLiteral("UTF-8");
  const QStringList html5 = Lines(LoadHtmlSkeleton(choices));
  QCOMPARE(html5.value(0), QStringLiteral("<!DOCTYPE html>"));
  // The HTML 5 template uses the short charset form, here with a tab indent and no slash.
  QVERIFY(html5.contains(QStringLiteral("\t<meta charset=\"UTF-8\">")));
  choices.Doctype = hdXhtml10Transitional;
  const QString xhtml = LoadHtmlSkeleton(choices);
  QVERIFY(xhtml.startsWith(HtmlDoctypeDeclaration(hdXhtml10Transitional) + QStringLiteral("\r\n") +
                           HtmlStartTag(hdXhtml10Transitional) + QStringLiteral("\r\n")));
  QVERIFY(xhtml.contains(QStringLiteral("\t<title>Titel</title>\r\n</head>")));
  // None of the chosen values contains a dollar sign, so one found here would be a placeholder
  // left unfilled.
  QVERIFY(!xhtml.contains(QLatin1Char('$')));
  // Without its template a version gives nothing at all.
  QVERIFY(QFile::remove(HtmlTemplateFile(hdHtml5)));
  choices.Doctype = hdHtml5;
  QCOMPARE(LoadHtmlSkeleton(choices), QString());
  QVERIFY(!LoadHtmlSkeleton(THtmlSkeletonChoices{}).isEmpty());
}

void HtmlTest::shippedTemplatesMatchFixtures_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("doctype");
  QTest::addColumn<QString>("encoding");
  QTest::addColumn<bool>("generator");
  QTest::addColumn<bool>("favicon");
  QTest::addColumn<bool>("tab");
  QTest::newRow("HTML 4.01 Strict drops the XHTML slashes") << "html401-strict" << int(hdHtml401Strict)
                                                             << "ISO-8859-1" << true << true << true;
  QTest::newRow("XHTML 1.0 Strict keeps them") << "xhtml10-strict" << int(hdXhtml10Strict) << "UTF-8" << true << false
                                               << true;
  QTest::newRow("HTML 5 without generator, blanks") << "html5-no-generator" << int(hdHtml5) << "UTF-8" << false
                                                    << true << false;
}

void HtmlTest::shippedTemplatesMatchFixtures() {
  QFETCH(QString, name);
  QFETCH(int, doctype);
  QFETCH(QString, encoding);
  QFETCH(bool, generator);
  QFETCH(bool, favicon);
  QFETCH(bool, tab);
  THtmlSkeletonChoices choices;
  choices.Doctype = doctype;
  choices.Encoding = encoding;
  choices.Generator = generator;
  choices.Favicon = favicon;
  choices.IndentWithTab = tab;
  // Matters only in the row with tabs off, where each indent becomes two blanks.
  choices.TabSize = 2;
  QFile expected(QStringLiteral(HV_TEST_FIXTURES "/html/") + name + QStringLiteral(".expected"));
  QVERIFY(expected.open(QIODevice::ReadOnly));
  // The file is opened without text mode and compared as bytes, so its line ends must be CR LF on
  // each platform.
  QCOMPARE(LoadHtmlSkeleton(choices).toUtf8(), expected.readAll());
}

void HtmlTest::newDocumentModeMakesAnUntitledHtmlDocument_data() {
  QTest::addColumn<int>("encoding");
  QTest::addColumn<int>("fileType");
  QTest::newRow("US-ASCII") << 0 << int(dftAnsi);
  // The single-byte encodings share one file type; the charset named in the page is what tells
  // them apart.
  QTest::newRow("ISO-8859-10") << 10 << int(dftAnsi);
  // A new UTF-8 page gets the file type with a byte order mark, not the one without.
  QTest::newRow("UTF-8") << int(heUtf8) << int(dftUtf8Bom);
  QTest::newRow("UTF-16LE") << int(heUtf16LE) << int(dftUtf16LE);
  QTest::newRow("UTF-16BE") << int(heUtf16BE) << int(dftUtf16BE);
}

void HtmlTest::newDocumentModeMakesAnUntitledHtmlDocument() {
  QFETCH(int, encoding);
  QFETCH(int, fileType);
  TformMain main;
  // Two untitled documents count as made already, so the new one must be called "Unbenannt [3]".
  main.FUntitledCount = 2;
  // Starts on another tab, so the check for tab 1 at the end proves that the new document switched
  // to it.
  main.Checks().SelectTabQuietly(3);
  QString expected;
  bool newDocument = false;
  // Runs while the dialog is open. The expected text is loaded here, after the encoding is set,
  // because the dialog no longer exists once the command returns.
  FHtmlAnswer = [&](TformHtml &dialog) {
    newDocument = dialog.NewDocument;
    dialog.comboBoxEncoding->setCurrentIndex(encoding);
    expected = LoadHtmlSkeleton(dialog.Choices());
    return mrOk;
  };
  main.menuFileNewHtml->trigger();
  QCOMPARE(FAsked, QStringList{QStringLiteral("formHtml")});
  QVERIFY(newDocument);
  // The global pointer must be null again after the command, or it would point to a dialog that is
  // gone.
  QVERIFY(!formHtml);
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QVERIFY(child->Untitled());
  QCOMPARE(child->FileName(), QStringLiteral("Unbenannt [3]"));
  QCOMPARE(OpenedFileList, QStringList{QStringLiteral("Unbenannt [3]")});
  QCOMPARE(int(child->FileType()), fileType);
  QVERIFY(expected.contains(HtmlEncodingName(encoding)));
  QCOMPARE(child->srcEdit->Text(), expected);
  // The filled-in skeleton counts as the starting state: the document is unmodified and both save
  // commands stay off until the user types.
  QVERIFY(!child->srcEdit->Modified());
  QVERIFY(!child->ModifiedShown());
  QVERIFY(!main.barToolSave->isEnabled());
  QVERIFY(!main.menuFileSave->isEnabled());
  // The two editors of a document use separate highlighters of the same kind; the last argument
  // tells which one is meant.
  QVERIFY(child->srcEdit->Highlighter() == HighlighterOfKind(main, hkHtml, false));
  QVERIFY(child->srcEditExtra->Highlighter() == HighlighterOfKind(main, hkHtml, true));
  QCOMPARE(main.barOptionsHighlighter->currentIndex(), int(hkHtml));
  QCOMPARE(child->CheckTabIndex, 1);
  QCOMPARE(child->CodeBrowserTabIndex, 0);
  QCOMPARE(main.Checks().ActiveTab(), 1);
  QVERIFY(main.mdiArea->activeSubWindow()->isMaximized());
}

void HtmlTest::insertModeReplacesTheSelectionAsOneStep() {
  TformMain main;
  main.NewFile();
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  child->srcEdit->SetText(QStringLiteral("<p>ab</p>"));
  // Columns count from 1 and the end is exclusive: in "<p>ab</p>" the letters a and b stand in
  // columns 4 and 5, so 4 to 6 selects "ab". The caret sits between them, so the result shows that
  // the selection is replaced and not just the caret position used.
  child->srcEdit->SetCaretAndSelection(BufferCoord(5, 1), BufferCoord(4, 1), BufferCoord(6, 1));
  QString skeleton;
  bool insertMode = false;
  FHtmlAnswer = [&](TformHtml &dialog) {
    insertMode = !dialog.NewDocument;
    dialog.comboBoxDoctype->setCurrentIndex(hdHtml5);
    skeleton = LoadHtmlSkeleton(dialog.Choices());
    return mrOk;
  };
  // The Extras command opens the dialog in insert mode.
  QVERIFY(main.actionExtrasHtml->isEnabled());
  main.actionExtrasHtml->trigger();
  QVERIFY(insertMode);
  QVERIFY(skeleton.startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<p>") + skeleton + QStringLiteral("</p>"));
  const QStringList lines = Lines(skeleton);
  // The caret ends behind the inserted text. The "<p>" in front shifts only the first line, so the
  // column is the length of the last skeleton line plus one: seven characters give column 8.
  QCOMPARE(child->srcEdit->CaretXY(), BufferCoord(lines.last().size() + 1, lines.size()));
  QVERIFY(!child->srcEdit->SelAvail());
  // The second editor shows the same document and must have followed the change.
  QCOMPARE(child->srcEditExtra->Text(), child->srcEdit->Text());
  // A single undo has to bring back the old text, so removing the selection and inserting the
  // skeleton must form one step.
  child->srcEdit->Undo();
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<p>ab</p>"));
  // Cancel leaves the document alone.
  FHtmlAnswer = [](TformHtml &) { return mrCancel; };
  TformHtml cancelled(&main, main.HtmlSkeletonTarget());
  // The dialog is run directly, without the menu command; its cancel result is 2.
  QCOMPARE(cancelled.Execute(), 2);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<p>ab</p>"));
  // Insert mode never adds a document, whether accepted or cancelled.
  QCOMPARE(main.DocumentCount(), 1);
}

void HtmlTest::encodingFollowsTheNewDocumentType_data() {
  QTest::addColumn<int>("documentType");
  QTest::addColumn<int>("encoding");
  // 3 is the value the test puts into the settings. ANSI says nothing about the code page, so the
  // stored choice decides; a Unicode type overrides it.
  QTest::newRow("ANSI: the stored one") << 0 << 3;
  QTest::newRow("UTF-8") << 1 << int(heUtf8);
  QTest::newRow("UTF-8 with mark") << 2 << int(heUtf8);
  QTest::newRow("UTF-16LE") << 3 << int(heUtf16LE);
  QTest::newRow("UTF-16BE") << 4 << int(heUtf16BE);
  // Type 7 does not exist and is treated like ANSI.
  QTest::newRow("unknown type: the stored one") << 7 << 3;
}

void HtmlTest::encodingFollowsTheNewDocumentType() {
  QFETCH(int, documentType);
  QFETCH(int, encoding);
  TformMain main;
  // The type of new documents as the options dialog hands it to the main window.
  main.FEditorSettings.FileType = documentType;
  // Written before the dialog is built, because the constructor already selects the encoding.
  SettingsIni->WriteInteger(QStringLiteral("HtmlAssistent"), QStringLiteral("Encoding"), 3);
  TformHtml dialog(&main, main.HtmlSkeletonTarget());
  QCOMPARE(dialog.comboBoxEncoding->currentIndex(), encoding);
}

void HtmlTest::choicesAreStoredForTheNextDialog() {
  TformMain main;
  const QString section = QStringLiteral("HtmlAssistent");
  {
    // Defaults on an empty section.
    TformHtml dialog(&main, main.HtmlSkeletonTarget());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("HTML-Grundgerüst"));
    QCOMPARE(dialog.comboBoxDoctype->currentText(), QStringLiteral("XHTML 1.0 Transitional"));
    QCOMPARE(dialog.comboBoxEncoding->currentText(), QStringLiteral("ISO-8859-1"));
    QCOMPARE(dialog.editTitle->text(), QStringLiteral("Titel"));
    QVERIFY(dialog.checkBoxCss->isChecked() && dialog.editCss->isEnabled());
    QCOMPARE(dialog.editCss->text(), QStringLiteral("style.css"));
    QVERIFY(!dialog.checkBoxFavicon->isChecked() && !dialog.editFavicon->isEnabled());
    QCOMPARE(dialog.editFavicon->text(), QStringLiteral("favicon.ico"));
    QVERIFY(dialog.checkBoxGenerator->isChecked());
    // Each edit field follows its check box.
    dialog.checkBoxFavicon->click();
    QVERIFY(dialog.editFavicon->isEnabled());
    dialog.checkBoxCss->click();
    QVERIFY(!dialog.editCss->isEnabled());
  }
  // Must come after the block, whose dialog stores its own encoding on the way out.
  SettingsIni->WriteInteger(section, QStringLiteral("Encoding"), 5);
  FHtmlAnswer = [](TformHtml &dialog) {
    dialog.comboBoxDoctype->setCurrentIndex(hdHtml401Strict);
    // A Unicode encoding is not stored, so the 5 written above must survive this choice.
    dialog.comboBoxEncoding->setCurrentIndex(heUtf16BE);
    // Needed because the first dialog stored the stylesheet as off.
    dialog.checkBoxCss->setChecked(true);
    dialog.editCss->setText(QStringLiteral("layout.css"));
    dialog.editFavicon->setText(QStringLiteral("img/icon.ico"));
    dialog.checkBoxGenerator->setChecked(false);
    // Choices are stored even when the dialog is cancelled; only the document is not made.
    return mrCancel;
  };
  main.Insert().NewHTMLFile();
  QCOMPARE(main.DocumentCount(), 0);
  // The default of -1 matches no valid index, so a missing entry fails the comparison.
  QCOMPARE(SettingsIni->ReadInteger(section, QStringLiteral("Doctype"), -1), int(hdHtml401Strict));
  QCOMPARE(SettingsIni->ReadInteger(section, QStringLiteral("Encoding"), -1), 5);
  QCOMPARE(SettingsIni->ReadString(section, QStringLiteral("Css"), QString()), QStringLiteral("layout.css"));
  TformHtml next(&main, main.HtmlSkeletonTarget());
  QCOMPARE(next.comboBoxDoctype->currentIndex(), int(hdHtml401Strict));
  // Comes from the stored 5, not from the UTF-16 chosen in the cancelled dialog.
  QCOMPARE(next.comboBoxEncoding->currentText(), QStringLiteral("ISO-8859-5"));
  QVERIFY(next.checkBoxCss->isChecked() && next.checkBoxFavicon->isChecked() && next.editFavicon->isEnabled());
  QCOMPARE(next.editCss->text(), QStringLiteral("layout.css"));
  QCOMPARE(next.editFavicon->text(), QStringLiteral("img/icon.ico"));
  QVERIFY(!next.checkBoxGenerator->isChecked());
  // An ANSI choice is stored.
  next.comboBoxEncoding->setCurrentIndex(0);
  // Called directly so that the stored value can be read while the dialog still exists.
  next.FormDestroy();
  QCOMPARE(SettingsIni->ReadInteger(section, QStringLiteral("Encoding"), -1), 0);
}

void HtmlTest::moreDialogHtmlItemOpensTheSkeletonDialog() {
  TformMain main;
  main.Insert().DoNewFileMore();
  // Checks the order as well: the list of file types closes first, then its HTML item leads to the
  // skeleton dialog.
  QCOMPARE(FAsked, (QStringList{QStringLiteral("formFilesMore"), QStringLiteral("formHtml")}));
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  // The filled skeleton, not HTML.dat as it stands.
  QVERIFY(child->srcEdit->Text().startsWith(HtmlDoctypeDeclaration(hdXhtml10Transitional)));
  // Raw template text would still show its placeholders, each of which begins with a dollar sign.
  QVERIFY(!child->srcEdit->Text().contains(QLatin1Char('$')));
  QVERIFY(child->srcEdit->Highlighter() == HighlighterOfKind(main, hkHtml, false));
}

QTEST_MAIN(HtmlTest)
#include "Html_test.moc"
