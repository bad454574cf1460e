// Tests of the optimisers: the tidy settings file and its dialog, the HTML optimiser, and the PHP and CSS
// optimisers with a stub beautifier and the real csstidy.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/WindowHelpers.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/ChecksController.h"
#include "webtools/uHTMLOptimizeOptions.h"
#include "webtools/uOptimizeOptions.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace {

// A beautifier that records its arguments beside itself and prints its input in capitals (or fails, or hangs).
const char *const kStubBeautifier = "#!/bin/sh\n"
                                    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                                    "for a; do last=$a; done\n"
                                    "%1\n"
                                    "tr a-z A-Z < \"$last\"\n"
                                    "echo oops >&2\n"
                                    "exit %2\n";

}  // namespace

// The tests feed the optimisers in two ways: by writing data/tidy.dat and loading it, or by
// setting FOptimizerSettings directly. They then optimise the active document and compare its
// text. Dialogs, message boxes and help requests are caught by handlers set in init(), so a run
// goes through without a user and a refusal can be read from FMessages.
class MainOptimizeTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void settingsFileRoundTrip_data();
  void settingsFileRoundTrip();
  void outputTypeLastYesWins();
  void unchangedDialogKeepsTheShippedFile();
  void dialogTicksWriteYesOrNo();
  void fragmentStaysAFragment();
  void wholePageGetsNoXmlDeclarationItHadNot();
  void indentFollowsTheTabWidth();
  void emptyElementsStayUnlessAsked_data();
  void emptyElementsStayUnlessAsked();
  void phpBlocksComeBackAsWritten_data();
  void phpBlocksComeBackAsWritten();
  void lostPhpBlockLeavesTheText();
  void entitiesFollowTheDeclaredEncoding_data();
  void entitiesFollowTheDeclaredEncoding();
  void phpArgumentsAsAList();
  void phpOptimiserReplacesTheSelectionWithTheOutput();
  void failedOrAbortedRunLeavesTheText_data();
  void failedOrAbortedRunLeavesTheText();
  void missingBeautifierIsReportedWithHelp();
  void cssArguments_data();
  void cssArguments();
  void csstidyTurnsTabsIntoBlanks();
  void cssConstructsSurvive_data();
  void cssConstructsSurvive();
  void csstidyLosingARuleIsRefused();
  void optionDialogsCopyBackOnOkOnly();

private:
  TformChild *NewDocument(TformMain &main, const QString &text);
  // Writes the beautifier script and returns its path, or an empty string if it cannot be written.
  // The first argument is a shell line run before the output, the second the exit code.
  QString WriteStub(const QString &beforeOutput, int exitCode);

  TMainWindowFixture FFixture;
  // Classes of the dialogs asked for; message boxes are kept apart in FMessages with their text.
  QStringList FAsked;
  QStringList FMessages;
  QStringList FHelpKeywords;
  // Called for each modal request; its result becomes the reply. A test replaces it to work on the
  // dialog's controls as a user would before closing it.
  std::function<int(QDialog *)> FAnswer;
  // PATH as it was before a test changed it. Null means that it was not changed and cleanup() has
  // nothing to restore.
  QByteArray FSavedPath;
};

void MainOptimizeTest::init() {
  QVERIFY(FFixture.Prepare());
  FAsked.clear();
  FMessages.clear();
  FHelpKeywords.clear();
  // By default a request is answered with 1, and the reset keeps a test from using the answer of
  // the one before, whose lambda may refer to locals that are gone.
  FAnswer = [](QDialog *) { return 1; };
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::MessageBox)
      FMessages << request.Text;
    else
      FAsked << request.DialogClass;
    // Message boxes pass through FAnswer as well, so the default must not touch the dialog
    // pointer, which is null if the request holds no QDialog.
    return TModalReply{FAnswer(qobject_cast<QDialog *>(request.Dialog))};
  });
  // Keeps the help keyword and drops the message, so a test can tell which help page was offered.
  SetShowErrorWithHelpHandler([this](const QString &, const QString &keyword) { FHelpKeywords << keyword; });
}

void MainOptimizeTest::cleanup() {
  // The handler holds a pointer to this object, so it is taken away again.
  SetShowErrorWithHelpHandler(nullptr);
  // Restoring here and not in the test covers a test that leaves early at a failed check. clear()
  // makes the array null again, so the next cleanup leaves PATH alone.
  if (!FSavedPath.isNull())
    qputenv("PATH", FSavedPath);
  FSavedPath.clear();
  FFixture.Release();
}

TformChild *MainOptimizeTest::NewDocument(TformMain &main, const QString &text) {
  main.NewFile();
  TformChild *child = ActiveChild(main);
  if (child)
    child->srcEdit->SetText(text);
  return child;
}

QString MainOptimizeTest::WriteStub(const QString &beforeOutput, int exitCode) {
  const QString path = FFixture.FilePath("phpcb/phpCB");
  QDir().mkpath(FFixture.FilePath("phpcb"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return {};
  // The first arg() fills %1 with the shell line, the second then finds %2 as the lowest
  // placeholder left. The %s in the script is no placeholder for arg() and reaches the shell.
  file.write(QString::fromLatin1(kStubBeautifier).arg(beforeOutput).arg(exitCode).toUtf8());
  // The file is closed before it is run: Linux refuses to execute a file that is still open for
  // writing.
  file.close();
  // Without the execute right the script could not be started as a program.
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

void MainOptimizeTest::settingsFileRoundTrip_data() {
  QTest::addColumn<QStringList>("file");
  QTest::addColumn<QStringList>("written");
  // Seven lines that the written file contains in any case. With them in the input, a row shows
  // just what happens to its own additional lines.
  const QStringList fixed{"alt-text: ", "char-encoding: utf8", "css-prefix: ", "doctype: auto",
                          "input-encoding: utf8", "output-encoding: utf8", "wrap: 0"};
  const QStringList fixedLines{"alt-text: ", "char-encoding: utf8", "css-prefix: ", "doctype: auto",
                               "input-encoding: utf8", "output-encoding: utf8", "wrap: 0"};
  // The values 2, auto and preserve must come through unchanged; a reader that knows only yes and
  // no would lose them.
  QTest::newRow("numbers and tristates keep their values")
      << (QStringList{"indent-spaces: 2", "indent: auto", "clean: yes", "uppercase-attributes: preserve"} + fixed)
      << QStringList{"alt-text: ", "char-encoding: utf8", "clean: yes", "css-prefix: ", "doctype: auto",
                     "indent-spaces: 2", "indent: auto", "input-encoding: utf8", "output-encoding: utf8",
                     "uppercase-attributes: preserve", "wrap: 0"};
  QTest::newRow("an output line saying no picks nothing")
      << (QStringList{"output-xml: no", "output-html: no"} + fixed) << fixedLines;
  QTest::newRow("an output line saying yes stays")
      << (QStringList{"output-xhtml: yes"} + fixed) << (fixedLines + QStringList{"output-xhtml: yes"});
  // From a single line the writer makes eight: the missing ones are added with an empty value,
  // apart from wrap, which gets 0.
  QTest::newRow("missing fixed lines are added")
      << QStringList{"quote-marks: no"}
      << QStringList{"alt-text: ", "char-encoding: ", "css-prefix: ", "doctype: ", "input-encoding: ",
                     "output-encoding: ", "quote-marks: no", "wrap: 0"};
}

void MainOptimizeTest::settingsFileRoundTrip() {
  QFETCH(QStringList, file);
  QFETCH(QStringList, written);
  // Reading and writing are tested as a pair, without a file or window: what goes in as lines has
  // to come out as the sorted list.
  QStringList actual = WriteHtmlOptimizeSettings(ReadHtmlOptimizeSettings(file));
  // The order is the sorted one; compare as sets first for a readable failure, then the order.
  QStringList sortedWritten = written;
  // A row may list its lines in any order, since they are sorted here without regard to case, as
  // the writer must do. The hyphen sorts before the colon, so "indent-spaces: 2" comes before
  // "indent: auto".
  std::sort(sortedWritten.begin(), sortedWritten.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QCOMPARE(actual, sortedWritten);
}

void MainOptimizeTest::outputTypeLastYesWins() {
  // XML and XHTML both say yes, and the later one gives 2; the "no" that follows does not reset
  // it. With no yes at all the result is 0.
  QCOMPARE(TidyOutputTypeOfLines({"output-xml: yes", "output-xhtml: yes", "output-html: no"}), 2);
  QCOMPARE(TidyOutputTypeOfLines({"output-xml: no"}), 0);
  QVERIFY(TidyIndentOfLines({"indent: yes"}));
  // The third value, auto, does not count as indenting.
  QVERIFY(!TidyIndentOfLines({"indent: auto"}));
}

void MainOptimizeTest::unchangedDialogKeepsTheShippedFile() {
  TformMain main;
  // The bytes on disk before the dialog opens. Comparing them at the end also catches changed line
  // ends or order, which a comparison of the options would miss.
  QByteArray shipped;
  {
    QFile file(UserDataDir() + "data/tidy.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    shipped = file.readAll();
  }
  // Tells the possible failures apart: 0 if no dialog came, -1 if it was another one, -2 if an
  // option has no caption, otherwise the number of options.
  int switches = 0;
  FAnswer = [&](QDialog *dialog) {
    auto *options = qobject_cast<TformHTMLOptimizeOptions *>(dialog);
    switches = options ? options->listBox->count() : -1;
    for (int i = 0; options && i < options->listBox->count(); ++i)
      if (options->listBox->item(i)->text().isEmpty())
        switches = -2;  // every offered option has a caption
    return 1;
  };
  QVERIFY(NewDocument(main, QString()));
  // The options button is on the check page, so the page is made before the click.
  main.Checks().MakePage();
  main.Checks().buttonCheckHTMLOptions->click();
  QCOMPARE(FAsked, QStringList{"formHTMLOptimizeOptions"});
  QCOMPARE(switches, 34);
  QFile file(UserDataDir() + "data/tidy.dat");
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), shipped);
}

void MainOptimizeTest::dialogTicksWriteYesOrNo() {
  TformMain main;
  // The dialog takes its ticks from this file, so it is written before the dialog opens. It mixes
  // yes, no, a tristate and a number to show which lines a tick may change.
  QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat",
                            {"clean: no", "indent: auto", "indent-spaces: 2", "output-xml: no", "quote-marks: yes"}));
  FAnswer = [](QDialog *dialog) {
    auto *options = qobject_cast<TformHTMLOptimizeOptions *>(dialog);
    for (int i = 0; i < options->listBox->count(); ++i) {
      QListWidgetItem *item = options->listBox->item(i);
      // All options but indent are turned round: clean goes from no to yes and quote-marks from
      // yes to no. Indent is left alone, and its value auto must survive although a tick can say
      // just yes or no.
      if (item->data(Qt::UserRole).toString() != QLatin1String("indent"))
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // Entry 3 of the output types is XML: the line "output-xml: no" from above has to come back as
    // yes.
    options->comboBoxType->setCurrentIndex(3);
    return 1;
  };
  main.Checks().DoCheckHTMLOptimizeOptions();
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataDir() + "data/tidy.dat", lines));
  QVERIFY(lines.contains("clean: yes"));
  QVERIFY(lines.contains("quote-marks: no"));
  QVERIFY(lines.contains("indent: auto"));
  QVERIFY(lines.contains("indent-spaces: 2"));
  QVERIFY(lines.contains("output-xml: yes"));
  // After the dialog the file, the remembered mode and the tidy objects must agree, without a
  // separate call to load the settings.
  QCOMPARE(main.Checks().FTidyOutputMode, 3);
  QCOMPARE(int(main.Checks().tidyHtml->OutputMode()), 3);
  QCOMPARE(main.Checks().tidyProgram->Option("clean"), QStringLiteral("yes"));
}

void MainOptimizeTest::fragmentStaysAFragment() {
  TformMain main;
  TformChild *child = NewDocument(main, QStringLiteral("<html>\r\n<body>\r\n<p><b>bold</p>\r\n</body>\r\n</html>"));
  TCustomSrcEdit *view = child->srcEdit;
  view->SetCaretAndSelection(BufferCoord(15, 3), BufferCoord(1, 3), BufferCoord(15, 3));
  QCOMPARE(view->SelText(), QStringLiteral("<p><b>bold</p>"));
  // A fragment has to be put out without a page around it. The option is remembered to prove that
  // the run leaves the user's own setting as it was.
  const QString bodyOnly = main.Checks().tidyProgram->Option("show-body-only");
  main.actionHTMLOptimize->trigger();
  const QString text = view->Text();
  // The missing end tag shows that tidy worked on the selection. One html and one body tag show
  // that it put no second page into the first.
  QVERIFY2(text.contains(QStringLiteral("<p><b>bold</b></p>")), qPrintable(text));
  QCOMPARE(text.count(QStringLiteral("<html")), 1);
  QCOMPARE(text.count(QStringLiteral("<body")), 1);
  QCOMPARE(main.Checks().tidyProgram->Option("show-body-only"), bodyOnly);
  view->Undo();
  QCOMPARE(view->Lines()->Get(2), QStringLiteral("<p><b>bold</p>"));
}

void MainOptimizeTest::wholePageGetsNoXmlDeclarationItHadNot() {
  TformMain main;
  // The settings ask for a declaration that the page does not have. The window has already been
  // built, so the changed file must be loaded by the next line.
  QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat", {"add-xml-decl: yes", "output-xhtml: yes"}));
  main.Checks().LoadTidyConfiguration();
  TformChild *child = NewDocument(main, QStringLiteral("<html><head><title>t</title></head><body><p>x<br>y</p></body></html>"));
  main.Checks().MakePage();
  main.Checks().buttonCheckHTMLOptimize->click();
  const QString text = child->srcEdit->Text();
  // The XHTML form of the line break proves that the settings were in force, so the missing
  // declaration is not just a sign that they were ignored.
  QVERIFY2(text.contains(QStringLiteral("<br />")), qPrintable(text));
  QVERIFY(!text.contains(QStringLiteral("<?xml")));
}

void MainOptimizeTest::indentFollowsTheTabWidth() {
  TformMain main;
  QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat", {"indent: yes"}));
  main.Checks().LoadTidyConfiguration();
  TformChild *child = NewDocument(main, QStringLiteral("<html><head><title>t</title></head><body><div><p>x</p></div></body></html>"));
  // The settings file names no indent width, so the width has to come from the editor: one level
  // is 4 blanks here.
  child->srcEdit->SetTabWidth(4);
  main.Checks().DoOptimizeHTML();
  const QStringList lines = child->srcEdit->Text().split(QStringLiteral("\r\n"));
  // Tidy may place these tags differently, so any one of three lines with steps of 4 will do. Two
  // blanks, tidy's own default step, would mean that the tab width was not passed on.
  QVERIFY2(lines.contains(QStringLiteral("    <div>")) || lines.contains(QStringLiteral("        <p>")) ||
               lines.contains(QStringLiteral("        <p>x</p>")),
           qPrintable(lines.join('\n')));
  QVERIFY(!lines.contains(QStringLiteral("  <div>")));
}

// Tidy drops empty elements by default, so they stay only if the program switches this off, also
// for a settings file that has no line for it. An explicit yes from the user goes before that.
void MainOptimizeTest::emptyElementsStayUnlessAsked_data() {
  QTest::addColumn<QStringList>("config");  // empty: the shipped file
  QTest::addColumn<bool>("kept");
  QTest::newRow("shipped file") << QStringList() << true;
  QTest::newRow("file written before the option was offered") << QStringList{"indent: no"} << true;
  QTest::newRow("user switched it on") << QStringList{"drop-empty-elements: yes"} << false;
}

void MainOptimizeTest::emptyElementsStayUnlessAsked() {
  QFETCH(QStringList, config);
  QFETCH(bool, kept);
  TformMain main;
  if (!config.isEmpty()) {
    QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat", config));
    main.Checks().LoadTidyConfiguration();
  }
  // Elements without text that still do something on a page, such as icons, buttons and labels.
  // The page below holds each of them in exactly this spelling, so plain text search is enough.
  const QStringList empties{"<i class=\"fa fa-user\"></i>", "<span class=\"icon\"></span>",
                            "<button class=\"menu-toggle\" type=\"button\"></button>", "<label for=\"q\"></label>",
                            "<li></li>"};
  TformChild *child = NewDocument(
      main, QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n"
                           "<nav><button class=\"menu-toggle\" type=\"button\"></button></nav>\r\n"
                           "<p><i class=\"fa fa-user\"></i> Konto <span class=\"icon\"></span></p>\r\n"
                           "<form><label for=\"q\"></label><input id=\"q\"></form>\r\n<ul>\r\n<li></li>\r\n<li>x</li>\r\n</ul>\r\n"
                           "</body>\r\n</html>"));
  main.Checks().DoOptimizeHTML();
  const QString text = child->srcEdit->Text();
  // The expectation holds for all five alike: each one is kept, or each one is gone.
  for (const QString &element : empties)
    QVERIFY2(text.contains(element) == kept, qPrintable(element + QStringLiteral(" in\n") + text));
}

namespace {

// A PHP template as it is found on real sites: code before the doctype, in a charset declaration, in the title,
// in a script, between list items and table rows, in quoted and unquoted attribute values, among the attributes,
// in text and in a comment.
const char *const kPhpTemplate =
    "<?php require __DIR__ . '/init.php'; $title = \"A ?> B\"; ?>\r\n"
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"<?= $charset ?>\">\r\n"
    "<title><?= htmlspecialchars($title) ?></title>\r\n"
    "<script>var user = <?= json_encode($user) ?>; if (a < b) go();</script>\r\n"
    "</head>\r\n<body>\r\n<ul class=\"menu\">\r\n"
    "<?php foreach ($items as $item): ?>\r\n"
    "<li data-x=\"<?= $item['x'] ?>\" class=\"item <?php if ($item['active']) echo 'active'; ?>\">"
    "<a href=<?= $item['url'] ?>><?= $item['name'] ?></a></li>\r\n"
    "<?php endforeach; ?>\r\n</ul>\r\n"
    "<table><?php if ($rows > 0): ?><tr><td>1</td></tr><?php endif ?></table>\r\n"
    "<input type=\"checkbox\" name=\"c\" <?php if ($c) echo 'checked'; ?>>\r\n"
    "<p>Hallo <?= $name ?>! <B>fett</p>\r\n"
    "<!-- <?php /* ?> im Kommentar */ ?> -->\r\n"
    "</body>\r\n</html>";

// Collects the PHP blocks in their order in the text, so two lists are equal only if no block was
// lost, doubled, moved or altered.
QStringList PhpBlocksOf(const QString &text) {
  QStringList blocks;
  // A closing mark inside a double-quoted string or a block comment does not end the block,
  // because both are matched as a whole: the first block of the template contains "A ?> B" and is
  // still one. A single question mark or slash is let through if it starts neither a closing mark
  // nor a comment.
  static const QRegularExpression block(QStringLiteral("<\\?(php|=)(\"[^\"]*\"|/\\*.*?\\*/|[^\"/?]|/(?!\\*)|\\?(?!>))*\\?>"));
  for (auto it = block.globalMatch(text); it.hasNext();)
    blocks << it.next().captured(0);
  return blocks;
}

}  // namespace

// The settings are chosen for what they would do to PHP code that tidy could see: break it into
// lines, turn its quotes into entities or change its case. The last row optimises a selection and
// not the whole page.
void MainOptimizeTest::phpBlocksComeBackAsWritten_data() {
  QTest::addColumn<QStringList>("config");
  QTest::addColumn<bool>("fragment");
  QTest::newRow("shipped settings") << QStringList() << false;
  QTest::newRow("indented") << QStringList{"indent: yes"} << false;
  QTest::newRow("XHTML") << QStringList{"output-xhtml: yes", "indent: yes"} << false;
  QTest::newRow("XML") << QStringList{"output-xml: yes"} << false;
  QTest::newRow("wrapped, quotes as entities") << QStringList{"wrap: 20", "quote-marks: yes", "uppercase-attributes: yes"}
                                               << false;
  QTest::newRow("selected list") << QStringList() << true;
}

void MainOptimizeTest::phpBlocksComeBackAsWritten() {
  QFETCH(QStringList, config);
  QFETCH(bool, fragment);
  TformMain main;
  if (!config.isEmpty()) {
    QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat", config));
    main.Checks().LoadTidyConfiguration();
    main.Checks().ReadTidyOutputMode();
  }
  const QString page = QString::fromUtf8(kPhpTemplate);
  TformChild *child = NewDocument(main, page);
  TCustomSrcEdit *view = child->srcEdit;
  QString input = page;
  if (fragment) {
    view->SetCaretAndSelection(BufferCoord(6, 14), BufferCoord(1, 10), BufferCoord(6, 14));
    input = view->SelText();
    QVERIFY(input.startsWith(QStringLiteral("<ul")) && input.endsWith(QStringLiteral("</ul>")));
  }
  const QStringList blocks = PhpBlocksOf(input);
  // Counts first, so that a slip in the pattern is noticed here and not taken for a good result:
  // the whole template has 15 blocks, the list 6 of them.
  QCOMPARE(blocks.size(), fragment ? 6 : 15);
  main.Checks().DoOptimizeHTML();
  const QString text = view->Text();
  QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
  // Compared with the whole page also for a selection, so blocks outside it must be untouched as
  // well.
  QCOMPARE(PhpBlocksOf(text), PhpBlocksOf(page));  // every block, once, in its order, as written
  // This word is not in the template, so finding it would mean that the run left something of its
  // own in the text.
  QVERIFY2(!text.contains(QStringLiteral("hvkeep")), qPrintable(text));
  // With a selection these two places lie outside it and are not tidied, so they are checked for
  // the whole page only.
  if (!fragment) {
    QVERIFY2(text.contains(QStringLiteral("<meta charset=\"<?= $charset ?>\">")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("<b>fett</b>")), qPrintable(text));  // tidy did its work
  }
  // Upper-case or wrapped attribute names, the value stays.
  static const QRegularExpression dataX(QStringLiteral("data-x=\\s*\"<\\?= \\$item\\['x'\\] \\?>\""),
                                        QRegularExpression::CaseInsensitiveOption);
  // Allows any case and a line break between the equals sign and the quote, as some rows ask for
  // upper-case names and wrapping; the PHP block inside has to be exact.
  QVERIFY2(dataX.match(text).hasMatch(), qPrintable(text));
}

void MainOptimizeTest::lostPhpBlockLeavesTheText() {
  TformMain main;
  // Hiding comments takes the PHP block inside the comment with it: the result is refused as a whole.
  QVERIFY(WriteProgramLines(UserDataDir() + "data/tidy.dat", {"hide-comments: yes"}));
  main.Checks().LoadTidyConfiguration();
  const QString page = QString::fromUtf8(kPhpTemplate);
  TformChild *child = NewDocument(main, page);
  main.Checks().DoOptimizeHTML();
  QCOMPARE(child->srcEdit->Text(), page);
  QCOMPARE(FMessages.size(), 1);
  QVERIFY2(FMessages.first().contains(QStringLiteral("Zeile 18")), qPrintable(FMessages.first()));
}

// Entities become characters only if the declared encoding can hold them. With no declaration, or
// with ASCII, they stay as written.
void MainOptimizeTest::entitiesFollowTheDeclaredEncoding_data() {
  QTest::addColumn<QString>("head");
  QTest::addColumn<QString>("paragraph");
  QTest::addColumn<QString>("expected");
  QTest::newRow("no declaration") << "" << "&copy; 2024 M&uuml;ller &#8364;" << "&copy; 2024 M&uuml;ller &#8364;";
  QTest::newRow("ASCII") << "<meta charset=\"us-ascii\">" << "&copy; 2024" << "&copy; 2024";
  QTest::newRow("UTF-8") << "<meta charset=\"utf-8\">" << "&copy; 2024 &rarr;" << "© 2024 →";
  QTest::newRow("Latin-1 holds it")
      << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">" << "&copy; M&uuml;ller"
      << "© Müller";
  QTest::newRow("Latin-1 lacks the arrow")
      << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">" << "&copy; &rarr;"
      << "&copy; &rarr;";
  // The euro sign is in Windows-1252 but not in ISO-8859-1, so the two must not be treated as the
  // same encoding.
  QTest::newRow("Windows-1252 holds the euro") << "<meta charset=\"windows-1252\">" << "&euro; &copy;" << "€ ©";
}

void MainOptimizeTest::entitiesFollowTheDeclaredEncoding() {
  QFETCH(QString, head);
  QFETCH(QString, paragraph);
  QFETCH(QString, expected);
  TformMain main;
  TformChild *child = NewDocument(main, QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n") + head +
                                            QStringLiteral("\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>") +
                                            paragraph + QStringLiteral("</p>\r\n</body>\r\n</html>"));
  main.Checks().DoOptimizeHTML();
  const QString text = child->srcEdit->Text();
  // The paragraph is compared with its tags, so a text that is only partly converted fails.
  QVERIFY2(text.contains(QStringLiteral("<p>") + expected + QStringLiteral("</p>")), qPrintable(text));
  if (!head.isEmpty())
    QVERIFY2(text.contains(head), qPrintable(text));  // the declaration stays as written
}

void MainOptimizeTest::phpArgumentsAsAList() {
  TPhpOptimizeSwitches switches{};
  // With no switch set, the two number options are still passed, each as a name and a separate
  // value.
  QCOMPARE(PhpOptimizeArguments(switches, 50, 4),
           (QStringList{"--equal-align-position", "50", "--padding-char-count", "4"}));
  // Switch 21 adds two list entries, the name and PEAR. Each entry reaches the program as one
  // argument, so the two must not be joined by a blank. The numbers follow after the switches.
  switches[0] = switches[21] = true;
  QCOMPARE(PhpOptimizeArguments(switches, 7, 2),
           (QStringList{"--space-after-start-bracket", "--comment-rendering-style", "PEAR", "--equal-align-position",
                        "7", "--padding-char-count", "2"}));
}

void MainOptimizeTest::phpOptimiserReplacesTheSelectionWithTheOutput() {
  TformMain main;
  main.Checks().FOptimizerSettings.PhpCodeBeautifier = WriteStub(QString(), 0);
  main.Checks().FOptimizerSettings.PhpSwitches.fill(false);
  // One switch is set so that its argument, --indent-with-tab, can be found in the list which the
  // stub records.
  main.Checks().FOptimizerSettings.PhpSwitches[12] = true;
  main.Checks().FOptimizerSettings.PhpAlignPos = 50;
  TformChild *child = NewDocument(main, QStringLiteral("<?php\r\n$a = 'ä';\r\n?>"));
  // The tab width of the editor is what arrives as --padding-char-count, so an unusual 3 is used.
  child->srcEdit->SetTabWidth(3);
  main.actionPHPOptimize->trigger();
  // Nothing is selected, so the whole text is replaced. What the stub writes to its error output
  // must not get into it.
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<?PHP\r\n$A = 'ä';\r\n?>"));  // tr leaves the UTF-8 bytes alone
  QStringList args;
  QVERIFY(ReadProgramLines(FFixture.FilePath("phpcb/args.txt"), args));
  QCOMPARE(args.mid(0, 5), (QStringList{"--indent-with-tab", "--equal-align-position", "50", "--padding-char-count", "3"}));
  // Five option entries and the input file, which comes last; the stub depends on that, as it
  // reads its last argument.
  QCOMPARE(args.size(), 6);
  QVERIFY(args.last().startsWith(UserDataDir() + "tmp/"));
  QCOMPARE(main.Checks().FOptimizeTempFile, args.last());
  QVERIFY(QFile::exists(args.last()));  // kept until the next run
  // args still holds the list of the first run, so its last entry is the first temporary file,
  // which the second run has to delete.
  main.actionPHPOptimize->trigger();
  QVERIFY(!QFile::exists(args.last()));
}

// In the first row the stub prints a complete result and then exits with 3, so output alone must
// not be enough to change the text. In the second it would take 30 seconds.
void MainOptimizeTest::failedOrAbortedRunLeavesTheText_data() {
  QTest::addColumn<QString>("beforeOutput");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<bool>("abort");
  QTest::newRow("non-zero exit") << "" << 3 << false;
  QTest::newRow("abort") << "sleep 30" << 0 << true;
}

void MainOptimizeTest::failedOrAbortedRunLeavesTheText() {
  QFETCH(QString, beforeOutput);
  QFETCH(int, exitCode);
  QFETCH(bool, abort);
  TformMain main;
  main.Checks().FOptimizerSettings.PhpCodeBeautifier = WriteStub(beforeOutput, exitCode);
  TformChild *child = NewDocument(main, QStringLiteral("<?php echo 1; ?>"));
  main.Checks().MakePage();
  // The timer is started before the click, because the click returns only when the run has ended.
  // The run has to keep handling events, or the abort click after 300 ms would not get through.
  if (abort)
    QTimer::singleShot(300, &main, [&] { main.Checks().buttonCheckPHPAbort->click(); });
  QElapsedTimer timer;
  timer.start();
  main.Checks().buttonCheckPHPOptimize->click();
  // Ten seconds leave room for a slow machine but are well below the 30 seconds of the stub, so
  // the abort must have ended the wait.
  QVERIFY(timer.elapsed() < 10000);
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<?php echo 1; ?>"));
}

void MainOptimizeTest::missingBeautifierIsReportedWithHelp() {
  TformMain main;
  // Neither this folder nor the program exists, so the start fails; the user must get the help
  // page on the program and keep the text.
  main.Checks().FOptimizerSettings.PhpCodeBeautifier = FFixture.FilePath("nowhere/phpCB");
  TformChild *child = NewDocument(main, QStringLiteral("<?php echo 1; ?>"));
  main.Checks().DoOptimizePHP();
  QCOMPARE(FHelpKeywords, QStringList{"file_phpcb"});
  QCOMPARE(child->srcEdit->Text(), QStringLiteral("<?php echo 1; ?>"));
}

void MainOptimizeTest::cssArguments_data() {
  QTest::addColumn<int>("ticked");  // index of the one ticked switch, -1 none
  QTest::addColumn<int>("compression");
  QTest::addColumn<QStringList>("arguments");
  // Each switch is written out as true or false, also when it is off, so csstidy's own defaults
  // play no part.
  const QStringList allFalse{"--silent=true", "--preserve_css=false", "--compress_colors=false",
                             "--compress_font-weight=false", "--remove_bslash=false", "--remove_last_;=false",
                             "--lowercase_s=false", "--sort_properties=false"};
  QTest::newRow("nothing ticked, standard") << -1 << 2 << (allFalse + QStringList{"--template=default"});
  QStringList colors = allFalse;
  // The list starts with --silent, so switch 1 is entry 2.
  colors[2] = "--compress_colors=true";
  QTest::newRow("colours, highest") << 1 << 0 << (colors + QStringList{"--template=highest"});
  // A compression outside the known range falls back to the default template, the same one that 2
  // gives.
  QTest::newRow("unknown compression") << -1 << 9 << (allFalse + QStringList{"--template=default"});
  QTest::newRow("low") << -1 << 3 << (allFalse + QStringList{"--template=low"});
}

void MainOptimizeTest::cssArguments() {
  QFETCH(int, ticked);
  QFETCH(int, compression);
  QFETCH(QStringList, arguments);
  TCssOptimizeSwitches switches{};
  // With -1 no switch is set and the array stays all false.
  if (ticked >= 0)
    switches[size_t(ticked)] = true;
  QCOMPARE(CssOptimizeArguments(switches, compression), arguments);
}

void MainOptimizeTest::csstidyTurnsTabsIntoBlanks() {
  TformMain main;
  main.Checks().FOptimizerSettings.CssSwitches.fill(false);
  main.Checks().FOptimizerSettings.CssCompression = 3;  // the low template indents with tabs
  TformChild *child = NewDocument(main, QStringLiteral("p {\r\n\tcolor : red ;\r\n}\r\na{content:\"→\"}"));
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetTabWidth(2);
  // The option is added to those already set. With it and a tab width of 2, the tab that csstidy
  // puts before the declaration has to arrive as two blanks.
  view->SetOptions(view->Options() | eoTabsToSpaces);
  main.actionCSSOptimize->trigger();
  const QString text = view->Text();
  QVERIFY2(text.contains(QStringLiteral("\r\n  color:red;")), qPrintable(text));
  QVERIFY(!text.contains(QLatin1Char('\t')));
  // The arrow is not ASCII, so it survives only if the text goes to csstidy and back in one
  // matching encoding.
  QVERIFY(text.contains(QStringLiteral("content:\"→\"")));
}

namespace {

// A stylesheet as frameworks and themes write it today.
const char *const kModernStylesheet =
    "@charset \"UTF-8\";\r\n"
    "@import url(\"fonts.css\") screen;\r\n"
    ":root{--gap:1rem;--brand:#FF0000;--font-stack:-apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto}\r\n"
    "body{font-family:-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,\"Helvetica Neue\",Arial,sans-serif;margin:0}\r\n"
    ".plain{color:#FF0000;font-weight:bold;margin:0px 0px 0px 0px;}\r\n"
    ".card{width:calc(100% - 2rem);padding:calc(var(--gap) * 2) calc(1rem + 2px)}\r\n"
    ".grid{margin:calc((100% - 10px) / 3 + var(--gap));grid-template-columns:repeat(auto-fill,minmax(200px,1fr))}\r\n"
    "@media (min-width: 576px) and (max-width: 767.98px){.container{max-width:540px}}\r\n"
    "@media screen and (prefers-reduced-motion: reduce){.fade{transition:none}}\r\n"
    ".nav :is(a, button):hover{color:var(--brand, #000)}\r\n"
    ":where(ul, ol) li{list-style:none}\r\n"
    "@supports (display: grid){.g{display:grid}}\r\n"
    "@font-face{font-family:\"Inter\";src:url(\"inter.woff2\") format(\"woff2\")}\r\n"
    "@keyframes spin{from{transform:rotate(0deg)}to{transform:rotate(360deg)}}\r\n"
    ".hero{background:linear-gradient(to right, #fff 0%, #000 100%)}\r\n"
    ".box{display:-webkit-box;-webkit-line-clamp:2}\r\n"
    ".after{color:#00FF00}";

}  // namespace

void MainOptimizeTest::cssConstructsSurvive_data() {
  QTest::addColumn<int>("compression");
  QTest::addColumn<bool>("allTicked");
  // Four templates, each with all options and with none, make eight rows, since either setting
  // could be the one that spoils a statement.
  for (int compression = 0; compression <= 3; ++compression) {
    QTest::addRow("template %d, every option", compression) << compression << true;
    QTest::addRow("template %d, no option", compression) << compression << false;
  }
}

void MainOptimizeTest::cssConstructsSurvive() {
  QFETCH(int, compression);
  QFETCH(bool, allTicked);
  TformMain main;
  main.Checks().FOptimizerSettings.CssSwitches.fill(allTicked);
  main.Checks().FOptimizerSettings.CssCompression = compression;
  const QString sheet = QString::fromUtf8(kModernStylesheet);
  TformChild *child = NewDocument(main, sheet);
  main.actionCSSOptimize->trigger();
  const QString text = child->GetActiveEditor()->Text();
  QVERIFY2(FMessages.isEmpty(), qPrintable(FMessages.join('\n')));
  // Without this check an unchanged text would pass most of the comparisons below.
  QVERIFY2(text != sheet, "csstidy did not run");
  // Every statement csstidy cannot read comes back as it was written, in its place.
  QStringList kept = sheet.split(QStringLiteral("\r\n"));
  // Taken out are the two rules that csstidy may rewrite. The other 15 lines must come back
  // character for character.
  kept.removeAll(QStringLiteral(".plain{color:#FF0000;font-weight:bold;margin:0px 0px 0px 0px;}"));
  kept.removeAll(QStringLiteral(".after{color:#00FF00}"));
  // indexOf() gives -1 for a missing statement, so the one comparison "greater than previous"
  // fails both for a lost statement and for one that moved forward.
  int previous = -1;
  for (const QString &statement : kept) {
    const int at = int(text.indexOf(statement));
    QVERIFY2(at > previous, qPrintable(statement + QStringLiteral("\nmissing or moved in\n") + text));
    previous = at;
  }
  // The rules it can read it optimises, and they stay where they were.
  QVERIFY2(text.contains(QStringLiteral("margin:0")) && !text.contains(QStringLiteral("0px 0px")), qPrintable(text));
  // Shorter colours and numeric font weights are options, so they can be expected only when all
  // are ticked; the shorter margin above is expected in either case.
  if (allTicked)
    QVERIFY2(text.contains(QStringLiteral("color:red")) && text.contains(QStringLiteral("font-weight:700")),
             qPrintable(text));
  // The two rewritten rules are not in the list of kept statements, so their places are compared
  // with a neighbour: .plain before .card, and .after behind the media queries.
  QVERIFY(text.indexOf(QStringLiteral(".plain")) < text.indexOf(QStringLiteral(".card{")));
  QVERIFY(text.indexOf(QStringLiteral("@media")) < text.indexOf(QStringLiteral(".after")));
}

void MainOptimizeTest::csstidyLosingARuleIsRefused() {
  // A csstidy that drops the rule of .gone stands for a fault the guard does not know yet.
  const QString bin = FFixture.FilePath("bin");
  QVERIFY(QDir().mkpath(bin));
  {
    QFile stub(bin + "/csstidy");
    QVERIFY(stub.open(QIODevice::WriteOnly));
    // The stub prints its input file without the lines that contain "gone", so the middle one of
    // the three rules is missing from an output that otherwise looks complete.
    stub.write("#!/bin/sh\ngrep -v gone \"$1\"\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // Saved before the change, so that cleanup() can put it back.
  FSavedPath = qgetenv("PATH");
  // The folder goes to the front because the search takes the first match, which puts the stub
  // before an installed csstidy. It happens before the window is built, so the program sees this
  // PATH from the start.
  qputenv("PATH", bin.toLocal8Bit() + ':' + FSavedPath);
  TformMain main;
  const QString sheet = QStringLiteral("a{color:red}\r\n.gone, .kept{margin:0}\r\nb{color:blue}");
  TformChild *child = NewDocument(main, sheet);
  main.Checks().DoOptimizeCSS();
  // The result is refused as a whole: the two rules that did come back are not taken over either,
  // and the one message names the selector that was lost.
  QCOMPARE(child->GetActiveEditor()->Text(), sheet);
  QCOMPARE(FMessages.size(), 1);
  QVERIFY2(FMessages.first().contains(QStringLiteral("„.gone“")), qPrintable(FMessages.first()));
}

void MainOptimizeTest::optionDialogsCopyBackOnOkOnly() {
  TformMain main;
  // The starting values differ from what the dialogs will set, so both a wrong copy and a missing
  // one show up.
  main.Checks().FOptimizerSettings.PhpSwitches.fill(false);
  main.Checks().FOptimizerSettings.PhpAlignPos = 50;
  main.Checks().FOptimizerSettings.CssSwitches.fill(false);
  main.Checks().FOptimizerSettings.CssCompression = 2;
  QVERIFY(NewDocument(main, QString()));
  // Captured by reference, so changing it later changes the reply without a new FAnswer.
  int answer = 2;
  // Serves both dialogs: both have a button that ticks everything, and the casts find out which
  // one is open. The controls are changed before the reply, as a user would do before cancelling.
  FAnswer = [&](QDialog *dialog) {
    dialog->findChild<QPushButton *>("buttonSelectAll")->click();
    if (auto *php = qobject_cast<TformPHPOptimizeOptions *>(dialog))
      php->editAlignPos->setValue(80);
    if (auto *css = qobject_cast<TformCSSOptimizeOptions *>(dialog))
      css->comboBoxCompression->setCurrentIndex(0);
    return answer;
  };
  main.Checks().MakePage();
  main.Checks().buttonCheckPHPOptions->click();
  main.Checks().buttonCheckCSSOptions->click();
  QCOMPARE(FAsked, (QStringList{"formPHPOptimizeOptions", "formCSSOptimizeOptions"}));
  // The controls were changed but the dialog was answered with 2, so the settings must still hold
  // the old values.
  QCOMPARE(main.Checks().FOptimizerSettings.PhpAlignPos, 50);
  QVERIFY(!main.Checks().FOptimizerSettings.CssSwitches[0]);
  // The same steps again with the other reply; now the number, all switches and the compression
  // have to be taken over.
  answer = 1;
  main.Checks().buttonCheckPHPOptions->click();
  main.Checks().buttonCheckCSSOptions->click();
  QCOMPARE(main.Checks().FOptimizerSettings.PhpAlignPos, 80);
  QVERIFY(std::all_of(main.Checks().FOptimizerSettings.PhpSwitches.begin(), main.Checks().FOptimizerSettings.PhpSwitches.end(), [](bool b) { return b; }));
  QVERIFY(std::all_of(main.Checks().FOptimizerSettings.CssSwitches.begin(), main.Checks().FOptimizerSettings.CssSwitches.end(), [](bool b) { return b; }));
  QCOMPARE(main.Checks().FOptimizerSettings.CssCompression, 0);
}

QTEST_MAIN(MainOptimizeTest)
#include "MainOptimize_test.moc"
