// Tests of printing from the main window: documents and lists to PDF, print options, margins and the preview.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "settings/PrintController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/print/SrcEditPrintPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uMargins.h"
#include "settings/uOptions.h"
#include "settings/uPrintOptions.h"
#include "settings/uPrintPreview.h"
#include "workspace/ShellCtrls.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// Drives the main window's print commands and reads the result back as text from a PDF. The
// handler set in init() answers the print dialog by pointing its printer at FPdf, and passes other
// modal dialogs to FOnDialog. Most tests open a document with a fixed font and clock, trigger an
// action and search PdfText(). The others look at the settings and the margins of the two print
// engines, one for documents and one for lists.
class MainPrintTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void documentPrintsTheDefaultHeader();
  void printWithoutDocumentSaysSo();
  void highlighterSwitchComesBackOnEveryExit_data();
  void highlighterSwitchComesBackOnEveryExit();
  void listPrintTurnsFileNameIntoTitle();
  void explorerPrintsFolderList();
  void codeBrowserPrintsTitleAndTree();
  void notesPrintThroughTheListEngine();
  void onlyOptionsOkChangesWhatPrints_data();
  void onlyOptionsOkChangesWhatPrints();
  void marginsReachBothEnginesAndSurviveARestart();
  void badMarginFieldStoresNothing();
  void unusableMarginsFileGivesDefaults_data();
  void unusableMarginsFileGivesDefaults();
  void marginsWithoutRoomAreReported();
  void previewWithoutDocumentDoesNothing();
  void previewRefillsPagesAfterOptions();
  void editorValuesComeFromTheOptionsDialogOnly();

private:
  // Writes a file of numbered lines and opens it in the given window; null if the folder cannot be
  // made.
  TformChild *OpenDocument(TformMain &main, int lines);
  QString PdfText() const;
  // Opens the print options, presses its margins button, fills the margins and answers OK to both.
  void SetMarginsThroughOptions(TformMain &main, const std::function<void(TformMargins &)> &fill);

  // Supplies the main window and the test's folder, and keeps the log of modal requests.
  TMainWindowFixture FFixture;
  // Where an accepted print ends up; its absence shows that nothing was printed.
  QString FPdf;
  TformMain *FMain = nullptr;  // whose highlighter switch the print dialog looks at
  // The switch as it was while the print dialog was open, recorded only when FMain is set.
  bool FSwitchDuringDialog = true;
  // Answer of the print dialog: 1 prints, 2 cancels.
  int FPrintDialogResult = 1;
  // Whether the last print dialog let the user pick pages: documents do, lists do not.
  bool FPageRangeOffered = false;
  // When empty, those forms are answered with OK.
  std::function<int(QDialog *)> FOnDialog;  // forms other than the print dialog
};

namespace {
// Fixed time for the header, which prints it as 17.12.26 - 09:05.
const QDateTime kClock(QDate(2026, 12, 17), QTime(9, 5, 7));
}

// The tests use German notation, such as the date 17.12.26 and the margin 1,25, so the locale is
// set before a window exists.
void MainPrintTest::initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

void MainPrintTest::init() {
  QVERIFY(FFixture.Prepare());
  FPdf = FFixture.FilePath("out.pdf");
  FPrintDialogResult = 1;
  FOnDialog = nullptr;
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Logged before it is answered, so tests can count the requests and check their order.
    FFixture.Requests << request;
    if (auto *dialog = qobject_cast<QPrintDialog *>(request.Dialog)) {
      if (FMain)
        FSwitchDuringDialog = FMain->srcHtml->ActiveHighlighterSwitch();
      FPageRangeOffered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
      // The output is set even when the answer will be cancel. A missing file afterwards then
      // means that printing stopped, not that it went elsewhere.
      dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog->printer()->setOutputFileName(FPdf);
      // A fixed paper size keeps page counts stable, such as three pages for 150 lines.
      dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
      return TModalReply{FPrintDialogResult};
    }
    if (request.Kind == TModalRequest::ModalDialog && FOnDialog)
      return TModalReply{FOnDialog(qobject_cast<QDialog *>(request.Dialog))};
    return TModalReply{mrOk};
  });
}

void MainPrintTest::cleanup() { FFixture.Release(); }

TformChild *MainPrintTest::OpenDocument(TformMain &main, int lines) {
  // A font every test machine has, so that the text positions hold.
  main.Print().FPrintSettings.FontName = QStringLiteral("DejaVu Sans Mono");
  // Both engines get the fixed clock, since a test may print through either of them.
  main.Print().srcEditPrint->Clock = [] { return kClock; };
  main.Print().srcEditPrintExtra->Clock = [] { return kClock; };
  QByteArray text;
  for (int i = 1; i <= lines; ++i)
    text += "zeile " + QByteArray::number(i) + "\r\n";
  // A long path, so that header and note prints have to cope with text that fills or exceeds a
  // line.
  const QString folder = FFixture.FilePath("ein/recht/langer/ordnername/fuer/den/kopf");
  if (!QDir().mkpath(folder))
    return nullptr;
  return OpenWrittenFile(main, folder + "/seite.html", text);
}

// Runs pdftotext, which has to be installed; "-" sends the text to standard output. -layout keeps
// the columns, on which the centring check and the line patterns depend. A missing PDF gives an
// empty string.
QString MainPrintTest::PdfText() const {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), FPdf, QStringLiteral("-")});
  text.waitForFinished();
  return QString::fromUtf8(text.readAllStandardOutput());
}

void MainPrintTest::SetMarginsThroughOptions(TformMain &main, const std::function<void(TformMargins &)> &fill) {
  // Runs twice, one call inside the other: the click in the print options opens the margins
  // dialog, which comes back here and is filled. The cast tells the two apart.
  FOnDialog = [&fill](QDialog *dialog) {
    if (auto *options = qobject_cast<TformPrintOptions *>(dialog))
      options->buttonMargins->click();
    else
      fill(*qobject_cast<TformMargins *>(dialog));
    return int(mrOk);
  };
  main.actionPrintSetup->trigger();
  // The handler refers to the caller's fill function, which need not outlive this call.
  FOnDialog = nullptr;
}

void MainPrintTest::documentPrintsTheDefaultHeader() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 150));
  main.Print().FPrintSettings.Texts[1] = QStringLiteral("   ");  // a blank field adds nothing
  main.actionPrint->trigger();
  QVERIFY(FPageRangeOffered);
  // Three items remain for the header: page count, date and path.
  QCOMPARE(main.Print().srcEditPrint->Header().Items().size(), 3);
  const QString text = PdfText();
  const QStringList lines = text.split('\n');
  // Finds the first header line, page 1 of 3 and the fixed time, by its whole content; the path
  // must stand on the next line.
  const int first = int(lines.indexOf(QRegularExpression(R"(^\s*1/3\s+17\.12\.26 - 09:05\s*$)")));
  QVERIFY2(first >= 0, qPrintable(text.left(600)));
  const QString pathLine = lines.value(first + 1);
  QVERIFY2(pathLine.trimmed().endsWith("seite.html"), qPrintable(pathLine));
  // Centred: the path's middle lies under the middle of header line 1.
  const auto centre = [](const QString &line) {
    // Middle of a line in character columns: the first non-blank position plus half the trimmed
    // length. Four blanks and "abcd" give 4 + 2 = 6.
    const qsizetype start = line.indexOf(QRegularExpression("\\S"));
    return start + line.trimmed().size() / 2.0;
  };
  // Text positions in the extracted layout are only approximate, so six columns of difference are
  // allowed.
  QVERIFY2(std::abs(centre(pathLine) - centre(lines[first])) <= 6, qPrintable(lines[first] + '\n' + pathLine));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*1\s+zeile 1\n)")));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*150\s+zeile 150\n)")));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*3/3\s+17\.12\.26)")));
}

void MainPrintTest::printWithoutDocumentSaysSo() {
  TformMain &main = FFixture.Main();
  main.actionPrint->trigger();
  // The message is the only request, so no print dialog came up before it.
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QCOMPARE(FFixture.Requests[0].Text, QStringLiteral("Es ist keine Datei geöffnet"));
  QVERIFY(!QFile::exists(FPdf));
}

void MainPrintTest::highlighterSwitchComesBackOnEveryExit_data() {
  QTest::addColumn<int>("dialogResult");
  QTest::newRow("printed") << 1;
  QTest::newRow("cancelled") << 2;
}

void MainPrintTest::highlighterSwitchComesBackOnEveryExit() {
  QFETCH(int, dialogResult);
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 3));
  main.srcHtml->SetActiveHighlighterSwitch(true);
  FMain = &main;
  FPrintDialogResult = dialogResult;
  // Preset to true, so that only a switch found off during the dialog can make the check below
  // pass.
  FSwitchDuringDialog = true;
  main.actionPrint->trigger();
  // Printing turns the switch off before the dialog opens; it has to be on again whether the
  // dialog was accepted or cancelled.
  QVERIFY(!FSwitchDuringDialog);
  FMain = nullptr;
  QVERIFY(main.srcHtml->ActiveHighlighterSwitch());
  // Only the accepted dialog, result 1, leaves a PDF.
  QCOMPARE(QFile::exists(FPdf), dialogResult == 1);
}

void MainPrintTest::listPrintTurnsFileNameIntoTitle() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 1));
  // The brackets mark the spot in the PDF where the placeholder's value was put in.
  main.Print().FPrintSettings.Texts[3] = QStringLiteral("<$filename$>");
  QVERIFY(main.Host().PrintList({"erste", "zweite"}, QStringLiteral("Meine Liste")));
  QVERIFY(!FPageRangeOffered);
  const QString text = PdfText();
  QVERIFY2(text.contains("<Meine Liste>"), qPrintable(text));
  // A document is open, but its name must not replace the list's title.
  QVERIFY(!text.contains("seite.html"));
  // The list engine prints no line numbers.
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*erste\n)")));
}

void MainPrintTest::explorerPrintsFolderList() {
  TformMain &main = FFixture.Main();
  const QString folder = FFixture.FilePath("liste");
  // One subfolder and one file, because the list prints folders in angle brackets and files
  // plainly.
  QVERIFY(QDir().mkpath(folder + "/unter"));
  QFile file(folder + "/datei.txt");
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();
  main.Explorer().listViewExplorerRight->SetRoot(folder);
  QVERIFY(main.Explorer().barExplorerRightSpecialsPrint->isEnabled());
  main.Explorer().barExplorerRightSpecialsPrint->trigger();
  QVERIFY(!FPageRangeOffered);
  const QString text = PdfText();
  // The heading is also the title the header prints.
  QVERIFY2(text.count("Dateiliste des Ordners: " + folder) >= 2, qPrintable(text));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*={30}\n)")));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*<unter>\n)")));
  QVERIFY(text.contains(QRegularExpression(R"(\n\s*datei\.txt\n)")));
}

void MainPrintTest::codeBrowserPrintsTitleAndTree() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 1));
  // Enabled by hand, since triggering a disabled action does nothing.
  main.popupCodeBrowserPrint->setEnabled(true);
  main.popupCodeBrowserPrint->trigger();
  const QString text = PdfText();
  QVERIFY2(text.contains(QRegularExpression(R"(\n\s*Code-Browser: seite\.html\n\s*={30}\n)")), qPrintable(text));
}

void MainPrintTest::notesPrintThroughTheListEngine() {
  TformMain &main = FFixture.Main();
  TformChild *child = OpenDocument(main, 1);
  QVERIFY(child);
  child->barNoticePrint->trigger();
  const QString text = PdfText();
  // The long path wraps; the rule follows it.
  QVERIFY2(text.contains(QRegularExpression(R"(\n\s*Datei: /\S+\n\s*tml\n\s*={30}\n)")), qPrintable(text));
}

void MainPrintTest::onlyOptionsOkChangesWhatPrints_data() {
  QTest::addColumn<int>("result");
  QTest::newRow("cancelled") << int(mrCancel);
  QTest::newRow("OK") << int(mrOk);
}

void MainPrintTest::onlyOptionsOkChangesWhatPrints() {
  QFETCH(int, result);
  // Both rows make the same edits and differ only in the answer, so each check below has one value
  // for OK and the opposite for cancel.
  const bool ok = result == mrOk;
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 1));
  FOnDialog = [result](QDialog *dialog) {
    auto *options = qobject_cast<TformPrintOptions *>(dialog);
    options->editHeaderAA->setText(QStringLiteral("NEU $pagenum$"));
    options->checkBoxLineNumbers->setChecked(false);
    return result;
  };
  main.actionPrintSetup->trigger();
  QCOMPARE(main.Print().FPrintSettings.Texts[0], ok ? QStringLiteral("NEU $pagenum$") : QStringLiteral("$pagenum$/$pagecount$"));
  QCOMPARE(main.Print().FPrintSettings.LineNumbers, !ok);
  FOnDialog = nullptr;
  main.actionPrint->trigger();
  const QString text = PdfText();
  // "$pagenum$" becomes the page number, so the new header reads "NEU 1"; the default one reads
  // "1/1" for a single page.
  QCOMPARE(text.contains(QRegularExpression(R"((^|\n)\s*NEU 1\s)")), ok);
  QCOMPARE(text.contains(QRegularExpression(R"((^|\n)\s*1/1\s)")), !ok);
  QCOMPARE(text.contains(QRegularExpression(R"(\n\s*1\s+zeile 1\n)")), !ok);
}

void MainPrintTest::marginsReachBothEnginesAndSurviveARestart() {
  {
    // This window lives in its own block, so it is gone before the second one is built and reads
    // the file.
    TformMain main;
    SetMarginsThroughOptions(main, [](TformMargins &margins) { margins.editLeft->setText(QStringLiteral("1,25")); });
    // The field is in centimetres and the margins in millimetres: 1,25 becomes 12.5. The right
    // margin was not touched and stays at 15.
    QCOMPARE(main.Print().srcEditPrint->Margins().Left, 12.5);
    QCOMPARE(main.Print().srcEditPrintExtra->Margins().Left, 12.5);
    QCOMPARE(main.Print().srcEditPrint->Margins().Right, 15.0);
    QString failures;
    // Writes the margins file that the second window loads; failures stays empty when that worked.
    main.Print().SavePrintMargins(failures);
    QVERIFY(failures.isEmpty());
  }
  TformMain again;
  QCOMPARE(again.Print().srcEditPrint->Margins().Left, 12.5);
  QCOMPARE(again.Print().srcEditPrintExtra->Margins().Left, 12.5);
}

void MainPrintTest::badMarginFieldStoresNothing() {
  TformMain &main = FFixture.Main();
  SetMarginsThroughOptions(main, [](TformMargins &margins) {
    margins.editLeft->setText(QStringLiteral("1,25"));
    // "3," is not a complete number. The left field is valid, but one bad field keeps all of them
    // from being stored.
    margins.editTop->setText(QStringLiteral("3,"));
  });
  QVERIFY(main.Print().srcEditPrint->Margins() == TSrcEditPrintMargins());
  QVERIFY(main.Print().srcEditPrintExtra->Margins() == TSrcEditPrintMargins());
}

void MainPrintTest::unusableMarginsFileGivesDefaults_data() {
  QTest::addColumn<QByteArray>("bytes");
  // One file is only 40 bytes long, the other 82 bytes that are all 0xFF; both must lead to the
  // defaults.
  QTest::newRow("short") << QByteArray(40, '\x01');
  QTest::newRow("garbage") << QByteArray(82, '\xff');
}

void MainPrintTest::unusableMarginsFileGivesDefaults() {
  QFETCH(QByteArray, bytes);
  // Written before the first call of Main(), so that the window finds the file when it loads its
  // margins.
  QVERIFY(WriteBytes(FFixture.FilePath("Halvetra - Morvanti/data/margins.dat"), bytes));
  TformMain &main = FFixture.Main();
  QVERIFY(main.Print().srcEditPrint->Margins() == TSrcEditPrintMargins());
  QVERIFY(main.Print().srcEditPrintExtra->Margins() == TSrcEditPrintMargins());
}

void MainPrintTest::marginsWithoutRoomAreReported() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 3));
  TSrcEditPrintMargins margins;
  // 150 mm at the top and 150 mm at the bottom make 300 mm, more than the 297 mm height of A4, so
  // no line fits.
  margins.Top = 150;
  margins.Bottom = 150;
  main.Print().srcEditPrint->SetMargins(margins);
  main.actionPrint->trigger();
  // The print dialog comes first and is accepted; the message about the missing room is the second
  // request.
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[1].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[1].Text.contains("Platz"));
  QVERIFY(!QFile::exists(FPdf));
}

void MainPrintTest::previewWithoutDocumentDoesNothing() {
  TformMain &main = FFixture.Main();
  main.actionPrintPreview->trigger();
  QVERIFY(FFixture.Requests.isEmpty());
  // The preview window is not even created when there is nothing to show.
  QVERIFY(!main.Print().formPrintPreview);
}

void MainPrintTest::previewRefillsPagesAfterOptions() {
  TformMain &main = FFixture.Main();
  QVERIFY(OpenDocument(main, 50));
  // Lines as wide as the page without numbers wrap once the numbers take room.
  TformChild *child = ActiveChild(main);
  // Set before the width is measured, because the column count below is derived from it.
  main.Print().Printer()->setPageSize(QPageSize(QPageSize::A4));
  // The left and right margins, 25 and 15 mm, are turned into pixels at 96 per inch, about 151,
  // and taken off the page width. Dividing by the width of one character and cutting off the
  // fraction gives the widest line that still fits.
  const int columns = int((main.Print().srcEditPrint->PageSize().width() - (25 + 15) * 96 / 25.4) /
                          QFontMetricsF(PrintFont("DejaVu Sans Mono", 10)).horizontalAdvance('M'));
  child->srcEdit->SetLines(QStringList(50, QString(columns, 'w')));
  main.Print().FPrintSettings.LineNumbers = false;
  int pagesBefore = -1, pagesAfter = -1;
  bool pageListEnabled = true;
  // Called for the preview and, while that call is running, again for the print options that
  // DoPrintSetup() opens. The page counts are read on both sides of that inner dialog.
  FOnDialog = [&](QDialog *dialog) {
    if (auto *preview = qobject_cast<TformPrintPreview *>(dialog)) {
      pagesBefore = preview->barPrintPreviewPage->count();
      pageListEnabled = preview->barPrintPreviewPage->isEnabled();
      preview->DoPrintSetup();
      pagesAfter = preview->barPrintPreviewPage->count();
      return int(mrOk);
    }
    qobject_cast<TformPrintOptions *>(dialog)->checkBoxLineNumbers->setChecked(true);
    return int(mrOk);
  };
  main.actionPrintPreview->trigger();
  // Without numbers the 50 lines take one row each and fit on one page, so there is no page to
  // choose and the list is disabled.
  QCOMPARE(pagesBefore, 1);
  QVERIFY(!pageListEnabled);
  // With numbers each line wraps onto a second row, which makes about 100 rows and needs two
  // pages.
  QCOMPARE(pagesAfter, 2);
  QCOMPARE(main.Print().formPrintPreview->barPrintPreviewPage->itemText(1), QStringLiteral("Seite 2"));
  QVERIFY(main.Print().formPrintPreview->barPrintPreviewPage->isEnabled());
}

void MainPrintTest::editorValuesComeFromTheOptionsDialogOnly() {
  TformMain main;
  QVERIFY(OpenDocument(main, 3));
  const int tabs = main.Print().FPrintSettings.TabSize;
  const int size = main.Print().FPrintSettings.FontSize;
  // Font and tab width written behind the options dialog's back after start-up do not print.
  QVERIFY(WriteSettingInt(*SettingsIni, "Tabs", "Size", tabs + 3));
  QVERIFY(WriteSettingInt(*SettingsIni, "Font", "Size", size + 4));
  main.actionPrint->trigger();
  QCOMPARE(main.Print().srcEditPrint->TabWidth(), tabs);
  QCOMPARE(main.Print().srcEditPrint->Font(), PrintFont(main.Print().FPrintSettings.FontName, size));
  // The dialog's save does.
  FOnDialog = [](QDialog *dialog) {
    auto *form = qobject_cast<TformOptions *>(dialog);
    // Another dialog opening here is cancelled, so that it cannot change the settings.
    if (!form)
      return int(mrCancel);
    form->editTabSize->setValue(7);
    // Saves and applies in one step. The tab width of 7 from the field replaces the tabs + 3
    // written above.
    form->SaveAndApplyOptions(true);
    return int(mrOk);
  };
  main.DoOpenOptions();
  FOnDialog = nullptr;
  QCOMPARE(main.Print().FPrintSettings.TabSize, 7);
  // The dialog did not change the font size, so the size + 4 written earlier now takes effect.
  QCOMPARE(main.Print().FPrintSettings.FontSize, size + 4);
  main.actionPrint->trigger();
  QCOMPARE(main.Print().srcEditPrint->TabWidth(), 7);
  QCOMPARE(main.Print().srcEditPrint->Font(), PrintFont(main.Print().FPrintSettings.FontName, size + 4));
}

QTEST_MAIN(MainPrintTest)
#include "MainPrint_test.moc"
