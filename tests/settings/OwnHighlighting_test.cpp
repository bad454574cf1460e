// Tests of the own-highlighting editor, its file layout and its place on the options' Highlighter page.
#include "DocumentTestSupport.h"

#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "settings/uOptionsHighlighter.h"
#include "settings/uOwnHighlighting.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

// These tests drive the own-highlighting editor without a user. The init step installs an answerer
// that logs every modal request in FFixture.Requests, lets FOnDialog work on the open dialog and
// then replies from the front of FFixture.Replies. A test therefore queues its replies before the
// click that needs them, and reads the log or the form afterwards. The remaining tests check file
// contents, path storage, and the way the options page takes over the editor's file.
class OwnHighlightingTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void writtenFileFollowsTheLayoutAndReadsBack();
  void loadingFillsTheEditor_data();
  void loadingFillsTheEditor();
  void missingFileActsAsNew();
  void failedSaveKeepsTheActiveFile();
  void pathsInsideTheProgramFolderAreStoredRelative_data();
  void pathsInsideTheProgramFolderAreStoredRelative();
  void okHandsBackTheActiveFileWithoutWriting();

private:
  TMainWindowFixture FFixture;
  // Acts as the user inside an open dialog; empty means the dialog is answered untouched. Qt Test
  // runs all tests on one object, so init must clear it each time.
  std::function<void(QWidget *)> FOnDialog;
};

void OwnHighlightingTest::init() {
  QVERIFY(FFixture.Prepare());
  FOnDialog = nullptr;
  // The order matters: the hook runs before the reply is taken, so it can still queue the answer
  // to its own dialog, and a request raised inside the hook takes its reply first.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests << request;
    if (request.Dialog && FOnDialog)
      FOnDialog(request.Dialog);
    // With nothing queued the answer is 2, the code the last test uses for Cancel, so an
    // unexpected dialog is not accepted.
    return FFixture.Replies.isEmpty() ? TModalReply{2} : FFixture.Replies.takeFirst();
  });
}

void OwnHighlightingTest::cleanup() { FFixture.Release(); }

// Feeds in a padded name, an empty line, an indented word and a trailing newline, then compares
// the file byte by byte, which also fixes its line ends and the encoding of the umlaut.
void OwnHighlightingTest::writtenFileFollowsTheLayoutAndReadsBack() {
  TformOwnHighlighting form;
  form.editName->setText(QStringLiteral("  Meine Sprache "));
  form.srcEdit1->SetText(QStringLiteral("begin\n\n  end"));
  form.srcEdit3->SetText(QStringLiteral("writeln\n"));
  form.srcEdit4->SetText(QStringLiteral("drei"));
  form.srcEditPreview->SetText(QStringLiteral("begin\n    eingerückt\n\nend"));
  form.radioButtonStringSingle->setChecked(true);
  form.checkBoxCommentsB->setChecked(true);
  form.checkBoxCommentsE->setChecked(true);
  const QString file = FFixture.FilePath("mine.txt");
  FFixture.Replies << TModalReply{1, {file}};
  form.buttonSaveClick();
  // The save dialog being the last request also shows that no message box followed it.
  QCOMPARE(FFixture.Requests.last().Kind, TModalRequest::SaveFile);
  QCOMPARE(ReadBytes(file), ReadBytes(QStringLiteral(HV_TEST_SOURCE_DIR "/tests/fixtures/own_highlighting/written.expected")));
  QCOMPARE(form.DefinitionFile(), file);
  QCOMPARE(form.editFilename->text(), file);

  TformOwnHighlighting back;
  back.LoadFromFile(file);
  QCOMPARE(back.editName->text(), QStringLiteral("Meine Sprache"));
  // Word lists come back normalised: "begin", an empty line and "  end" return as two lines
  // without the indent. The preview, compared below, keeps both its indent and its empty line.
  QCOMPARE(back.srcEdit1->Text(), QStringLiteral("begin\r\nend"));
  QCOMPARE(back.srcEdit4->Text(), QStringLiteral("drei"));
  QCOMPARE(back.srcEditPreview->Text(), form.srcEditPreview->Text());
  QVERIFY(back.radioButtonStringSingle->isChecked());
  QVERIFY(back.checkBoxCommentsB->isChecked() && back.checkBoxCommentsE->isChecked());
  QVERIFY(!back.checkBoxCommentsA->isChecked());
}

void OwnHighlightingTest::loadingFillsTheEditor_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("words3");
  QTest::addColumn<QString>("preview");
  QTest::addColumn<bool>("single");
  QTest::addColumn<bool>("commentsC");
  // Empty lines are dropped and words trimmed, while CommentsC=1 ticks the box; the last row shows
  // that "yes" does not.
  QTest::newRow("third word list") << QStringList{"[Key Words 3]", "  alpha ", "", "beta", "[Options]", "CommentsC=1"}
                                   << "alpha\r\nbeta" << "" << false << true;
  // Text before the first section is ignored. Each preview line loses its leading "=" and nothing
  // else, so "=    wort" keeps four blanks and a lone "=" gives an empty line.
  QTest::newRow("indented and empty preview lines")
      << QStringList{"vorher", "[Preview Text]", "=    wort", "=", "=x"} << "" << "    wort\r\n\r\nx" << false << false;
  // The value is case-sensitive: "Single" leaves the double quotes selected.
  QTest::newRow("only single selects single quotes") << QStringList{"[Options]", "String=Single"} << "" << "" << false
                                                     << false;
  QTest::newRow("single quotes") << QStringList{"[Options]", "String=single", "CommentsC=yes"} << "" << "" << true
                                 << false;
}

void OwnHighlightingTest::loadingFillsTheEditor() {
  QFETCH(QStringList, lines);
  QFETCH(QString, words3);
  QFETCH(QString, preview);
  QFETCH(bool, single);
  QFETCH(bool, commentsC);
  const QString file = FFixture.FilePath("def.txt");
  QVERIFY(WriteProgramLines(file, lines));
  TformOwnHighlighting form;
  // Earlier contents never survive a load.
  form.checkBoxCommentsA->setChecked(true);
  form.srcEdit4->SetText(QStringLiteral("alt"));
  form.LoadFromFile(file);
  QCOMPARE(form.srcEdit4->Text(), words3);
  QCOMPARE(form.srcEditPreview->Text(), preview);
  QCOMPARE(form.radioButtonStringSingle->isChecked(), single);
  QCOMPARE(form.radioButtonStringDouble->isChecked(), !single);
  QCOMPARE(form.checkBoxCommentsC->isChecked(), commentsC);
  QVERIFY(!form.checkBoxCommentsA->isChecked());
  QCOMPARE(form.editFilename->text(), file);
}

// Every field checked below except the file name display is filled first, so the test can tell a
// real reset from a form that was empty anyway.
void OwnHighlightingTest::missingFileActsAsNew() {
  TformOwnHighlighting form;
  form.SetDefinitionFile(QStringLiteral("alt.txt"));
  form.editName->setText(QStringLiteral("Alt"));
  form.radioButtonStringSingle->setChecked(true);
  form.srcEdit2->SetText(QStringLiteral("wort"));
  form.LoadFromFile(FFixture.FilePath("missing.txt"));
  // The missing path must not become the active file, nor may the earlier alt.txt stay.
  QVERIFY(form.DefinitionFile().isEmpty());
  QVERIFY(form.editName->text().isEmpty());
  QVERIFY(form.srcEdit2->Text().isEmpty());
  QVERIFY(form.radioButtonStringDouble->isChecked());
  QVERIFY(form.editFilename->text().isEmpty());
}

void OwnHighlightingTest::failedSaveKeepsTheActiveFile() {
  TformOwnHighlighting form;
  form.SetDefinitionFile(QStringLiteral("alt.txt"));
  const QString blocked = FFixture.FilePath("blocked.txt");
  // A folder under the chosen name makes writing the file fail.
  QVERIFY(QDir().mkpath(blocked));
  // The first reply picks the blocked path in the save dialog, the second closes the error
  // message.
  FFixture.Replies << TModalReply{1, {blocked}} << TModalReply{1};
  form.buttonSaveClick();
  QCOMPARE(FFixture.Requests.last().Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests.last().Text.contains(blocked));
  QCOMPARE(form.DefinitionFile(), QStringLiteral("alt.txt"));
}

void OwnHighlightingTest::pathsInsideTheProgramFolderAreStoredRelative_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("stored");
  // Cleaning removes a trailing slash, which the sibling row needs: only then does adding "x" name
  // a different folder.
  const QString program = QDir::cleanPath(ProgramDir());
  QTest::newRow("inside") << program + "/own/lang.txt" << "own/lang.txt";
  QTest::newRow("inside, uncleaned") << program + "/own/../lang.txt" << "lang.txt";
  // A bare prefix comparison would take /opt/appx/lang.txt for a file inside /opt/app.
  QTest::newRow("a sibling with the same prefix") << program + "x/lang.txt" << program + "x/lang.txt";
  QTest::newRow("outside") << "/tmp/lang.txt" << "/tmp/lang.txt";
}

void OwnHighlightingTest::pathsInsideTheProgramFolderAreStoredRelative() {
  QFETCH(QString, path);
  QFETCH(QString, stored);
  QCOMPARE(PathRelativeToProgramDir(path), stored);
}

void OwnHighlightingTest::okHandsBackTheActiveFileWithoutWriting() {
  const QString first = FFixture.FilePath("first.txt");
  const QString second = FFixture.FilePath("second.txt");
  QVERIFY(WriteProgramLines(first, {"[Reserved Words]", "eins"}));
  QVERIFY(WriteProgramLines(second, {"[Reserved Words]", "zwei", "[Preview Text]", "=zwei drei"}));
  const QByteArray stored = ReadBytes(second);
  THighlighterPageSettings settings;
  settings.OwnHighlighting = first;
  TOptionsHighlighterPage page(settings);
  page.comboBoxHighlighter->setCurrentIndex(8);
  page.DoChooseHighlighter();
  // The page shows the key words in upper case, so "eins" from the file is expected as "EINS".
  QCOMPARE(page.srcGeneral->KeyWords(), QStringList{"EINS"});

  // In the editor: load the second file, edit a word list, press OK without saving.
  FOnDialog = [this, second](QWidget *dialog) {
    auto *form = qobject_cast<TformOwnHighlighting *>(dialog);
    if (!form)
      return;
    // A failed compare leaves only this lambda; the dialog then gets the default reply 2 and the
    // checks after it fail too.
    QCOMPARE(form->srcEdit1->Text(), QStringLiteral("eins"));
    // Put at the front because the file dialog opened by the next call takes its reply at once.
    FFixture.Replies.prepend(TModalReply{1, {second}});
    form->buttonLoadHighlightingClick();
    form->srcEdit1->SetText(QStringLiteral("geändert"));
    // Taken when the hook returns, as the OK for the editor itself.
    FFixture.Replies.prepend(TModalReply{1});
  };
  page.DoSetOwnHighlighting();
  QCOMPARE(page.OwnHighlighting(), second);
  // The edited word "geändert" exists only in the form: the file keeps its bytes, and the page
  // shows ZWEI as read from disk.
  QCOMPARE(ReadBytes(second), stored);
  QCOMPARE(page.srcGeneral->KeyWords(), QStringList{"ZWEI"});
  QCOMPARE(page.srcEditHighlighter->Text(), QStringLiteral("zwei drei"));

  // Cancel keeps the page's file.
  FOnDialog = nullptr;
  FFixture.Replies << TModalReply{2};
  page.DoSetOwnHighlighting();
  QCOMPARE(page.OwnHighlighting(), second);
}

QTEST_MAIN(OwnHighlightingTest)
#include "OwnHighlighting_test.moc"
