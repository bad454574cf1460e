// Tests of the replace command: the question and its answers, counting and messages, and replacing in folders.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/SearchController.h"
#include "webtools/uReplaceProcess.h"
#include "webtools/uSearchFolder.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// Each test opens documents or writes files, fills in the search page through Replace, and clicks
// the button. The answerer plays the user: it feeds the prompts and records their texts and the
// message boxes, which are then compared with the changed text and the reported count.
class MainReplaceTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void answersInOneDocument_data();
  void answersInOneDocument();
  void answersOverOpenDocuments_data();
  void answersOverOpenDocuments();
  void lineBreaksRefused();
  void silentFolderReplaceKeepsEncodings();
  void folderReplaceOpensFilesWithHits();

private:
  // Creates missing parent folders and returns the full path, or an empty string if the file
  // cannot be opened. The bytes are written without text mode, so line breaks and encodings reach
  // the disk unchanged.
  QString WriteFile(const QString &relative, const QByteArray &bytes) {
    const QString path = FFixture.FilePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return QString();
    file.write(bytes);
    return path;
  }
  // A file that cannot be opened gives an empty array, the same as an empty file.
  static QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  TformChild *Open(TformMain &main, const QString &name, const QByteArray &bytes) {
    main.show();
    if (!main.CreateMDIChild(WriteFile(name, bytes)))
      return nullptr;
    // Pending events are handled first so that the new window is settled as the active one before
    // it is asked for.
    QCoreApplication::processEvents();
    QMdiSubWindow *window = main.mdiArea->activeSubWindow();
    return window ? qobject_cast<TformChild *>(window->widget()) : nullptr;
  }
  // The click returns after the whole replace, prompts included, so callers can compare results at
  // once. Options such as FSearchRegularExpression and the answerer must be set before this call.
  static void Replace(TformMain &main, const QString &search, const QString &replacement, QRadioButton *scope) {
    scope->setChecked(true);
    main.Search().comboBoxSearch->setEditText(search);
    main.Search().comboBoxReplace->setEditText(replacement);
    main.Search().buttonReplace->click();
  }
  // Every question is recorded; the prompt takes the next answer (cancel when none is left).
  void Answer(QList<int> answers) {
    FAnswers = answers;
    SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
      FRequests << request;
      if (request.DialogClass == "formSearchReplace") {
        // The question is read here, while the dialog still exists.
        FPrompts << request.Dialog->findChild<QLabel *>("labelConfirm")->text();
        // The rows below use 6 for yes, 7 for no, 10 for yes to all, 9 for yes to all files and 2
        // for cancel. With {6, 2} the first hit is replaced and the second prompt cancels.
        return TModalReply{FAnswers.isEmpty() ? 2 : FAnswers.takeFirst()};
      }
      if (request.Kind == TModalRequest::MessageBox)
        FMessages << request.Text;
      return TModalReply{mrOk};
    });
  }

  TMainWindowFixture FFixture;
  QList<TModalRequest> FRequests;
  QList<int> FAnswers;
  QStringList FPrompts, FMessages;
};

// FAnswers is not cleared here, since Answer replaces it as a whole in each test.
void MainReplaceTest::init() {
  QVERIFY(FFixture.Prepare());
  FRequests.clear();
  FPrompts.clear();
  FMessages.clear();
}

void MainReplaceTest::cleanup() {
  FFixture.Release();
}

void MainReplaceTest::answersInOneDocument_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("search");
  QTest::addColumn<QString>("replacement");
  QTest::addColumn<bool>("regex");
  QTest::addColumn<bool>("fromCursor");
  QTest::addColumn<QList<int>>("answers");
  // The expected text is given without its last line break, which the test adds.
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QStringList>("messages");
  QTest::newRow("identical plain texts: no prompt, no message")
      << QByteArray("ab ab\r\n") << "ab" << "ab" << false << false << QList<int>{} << "ab ab" << 0 << QStringList();
  // As a pattern, a. matches "ab", so the text does change although both fields are equal. The
  // shortcut for identical plain texts must not apply here.
  QTest::newRow("regex replaced by its own text still changes")
      << QByteArray("ab\r\n") << "a." << "a." << true << false << QList<int>{6} << "a." << 1
      << QStringList{"'a.' wurde 1 mal durch 'a.' ersetzt"};
  // Four hits: the first is replaced, the second is kept, and the third answer covers the third
  // and fourth. That makes 3 replacements from 3 prompts.
  QTest::newRow("yes, no, yes to all")
      << QByteArray("ab ab\r\nab ab\r\n") << "ab" << "x" << false << false << QList<int>{6, 7, 10} << "x ab\r\nx x"
      << 3 << QStringList{"'ab' wurde 3 mal durch 'x' ersetzt"};
  // The second prompt cancels, so the third hit is never asked about; the one replacement already
  // made stays and is reported.
  QTest::newRow("cancel reports the count so far")
      << QByteArray("ab ab ab\r\n") << "ab" << "x" << false << false << QList<int>{6, 2} << "x ab ab" << 2
      << QStringList{"'ab' wurde 1 mal durch 'x' ersetzt"};
  QTest::newRow("from the cursor spares the hits above")
      << QByteArray("ab\r\nab\r\n") << "ab" << "x" << false << true << QList<int>{10} << "ab\r\nx" << 1
      << QStringList{"'ab' wurde 1 mal durch 'x' ersetzt"};
  // The typed \t becomes a real tab in the document, while the message shows the two characters as
  // they were entered.
  QTest::newRow("tab in the replacement") << QByteArray("ab\r\n") << "ab" << "a\\tb" << false << false
                                          << QList<int>{6} << "a\tb" << 1
                                          << QStringList{"'ab' wurde 1 mal durch 'a\\tb' ersetzt"};
  QTest::newRow("nothing found") << QByteArray("cd\r\n") << "ab" << "x" << false << false << QList<int>{} << "cd"
                                 << 0 << QStringList{"'ab' wurde nicht gefunden"};
  // Texts that look like the message's own markers are put in as typed, never read again.
  QTest::newRow("percent s searched") << QByteArray("a%sb\r\n") << "%s" << "Y" << false << false << QList<int>{10}
                                      << "aYb" << 1 << QStringList{"'%s' wurde 1 mal durch 'Y' ersetzt"};
  QTest::newRow("percent d searched") << QByteArray("%d %d\r\n") << "%d" << "x" << false << false
                                      << QList<int>{10} << "x x" << 1
                                      << QStringList{"'%d' wurde 2 mal durch 'x' ersetzt"};
  QTest::newRow("markers in the replacement") << QByteArray("ab\r\n") << "ab" << "%s%d%1" << false << false
                                              << QList<int>{10} << "%s%d%1" << 1
                                              << QStringList{"'ab' wurde 1 mal durch '%s%d%1' ersetzt"};
  QTest::newRow("percent 1 and double percent") << QByteArray("%1%%\r\n") << "%1%%" << "%%" << false << false
                                                << QList<int>{10} << "%%" << 1
                                                << QStringList{"'%1%%' wurde 1 mal durch '%%' ersetzt"};
  // $1 is filled with the captured digit, so "a1" becomes "1%s"; the %s is ordinary text. The
  // message quotes the replacement before the group is filled in.
  QTest::newRow("group reference as typed") << QByteArray("a1\r\n") << "a(\\d)" << "$1%s" << true << false
                                            << QList<int>{10} << "1%s" << 1
                                            << QStringList{"'a(\\d)' wurde 1 mal durch '$1%s' ersetzt"};
  QTest::newRow("percent s not found") << QByteArray("cd\r\n") << "%s%d" << "x" << false << false << QList<int>{}
                                       << "cd" << 0 << QStringList{"'%s%d' wurde nicht gefunden"};
}

void MainReplaceTest::answersInOneDocument() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, search);
  QFETCH(QString, replacement);
  QFETCH(bool, regex);
  QFETCH(bool, fromCursor);
  QFETCH(QList<int>, answers);
  QFETCH(QString, text);
  QFETCH(int, prompts);
  QFETCH(QStringList, messages);
  TformMain main;
  TformChild *child = Open(main, "a.txt", bytes);
  QVERIFY(child);
  main.Search().FSearchRegularExpression = regex;
  main.Search().FSearchCursor = fromCursor;
  child->GetActiveEditor()->SetCaretXY(BufferCoord(1, 2));
  Answer(answers);
  Replace(main, search, replacement, main.Search().radioButtonAct);
  QCOMPARE(child->GetActiveEditor()->Text(), text + "\r\n");
  QCOMPARE(FPrompts.size(), prompts);
  QCOMPARE(FMessages, messages);
  // The two-argument arg fills both places in one pass. Chained calls would read a %1 inside the
  // search text as another place to fill.
  if (!FPrompts.isEmpty())
    QCOMPARE(FPrompts[0], QStringLiteral("Dieses Vorkommen von '%1' durch '%2' ersetzen?").arg(search, replacement));
  QVERIFY(!main.Search().ReplaceProcess()->isVisible());
}

void MainReplaceTest::answersOverOpenDocuments_data() {
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("texts");  // a, b, c after the replace
  QTest::addColumn<int>("prompts");
  QTest::addColumn<QString>("message");
  // The documents are visited from the last opened to the first.
  QTest::newRow("yes to all holds for one document")
      << QList<int>{10, 7, 7, 10} << QStringList{"x x", "ab ab", "x x"} << 4 << "'ab' wurde 4 mal durch 'x' ersetzt";
  // The first hit in c is kept; 9 then replaces its second hit and, without further prompts, both
  // hits in b and in a: 1 + 2 + 2 = 5.
  QTest::newRow("yes to all files to the end")
      << QList<int>{7, 9} << QStringList{"x x", "x x", "ab x"} << 2 << "'ab' wurde 5 mal durch 'x' ersetzt";
  // One hit in c is replaced and the next prompt cancels, so b and a are never asked about.
  QTest::newRow("cancel stops after the current document")
      << QList<int>{6, 2} << QStringList{"ab ab", "ab ab", "x ab"} << 2 << "'ab' wurde 1 mal durch 'x' ersetzt";
}

void MainReplaceTest::answersOverOpenDocuments() {
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, texts);
  QFETCH(int, prompts);
  QFETCH(QString, message);
  TformMain main;
  QList<TformChild *> children;
  // The opening order fixes the visiting order that the data rows count on.
  for (const char *name : {"a.txt", "b.txt", "c.txt"})
    children << Open(main, name, "ab ab\r\n");
  QVERIFY(!children.contains(nullptr));
  Answer(answers);
  Replace(main, "ab", "x", main.Search().radioButtonOpen);
  for (int i = 0; i < 3; ++i)
    QCOMPARE(children[i]->GetActiveEditor()->Text(), texts[i] + "\r\n");
  QCOMPARE(FPrompts.size(), prompts);
  // One message reports the sum over all documents, not one for each.
  QCOMPARE(FMessages, QStringList{message});
  QVERIFY(!main.Search().ReplaceProcess()->isVisible());
}

void MainReplaceTest::lineBreaksRefused() {
  TformMain main;
  TformChild *child = Open(main, "a.txt", "ab\r\n");
  QVERIFY(child);
  Answer({});
  // A line break is refused in either field and in either spelling: \n in the search text here,
  // $line_break$ in the replacement below. Each attempt gives one message and leaves the document
  // as it was.
  Replace(main, "a\\nb", "x", main.Search().radioButtonAct);
  Replace(main, "ab", "x$line_break$y", main.Search().radioButtonAct);
  QCOMPARE(FMessages.size(), 2);
  QVERIFY(FMessages[0].startsWith("Der Suchen- und/oder der Ersetzen-Text enthalten Zeilenumbrüche!"));
  QCOMPARE(child->GetActiveEditor()->Text(), QStringLiteral("ab\r\n"));
}

// Each file is decoded as opening decodes it and written back in its own encoding and breaks:
// only the replaced bytes change. A file whose encoding cannot hold the replacement stays.
void MainReplaceTest::silentFolderReplaceKeepsEncodings() {
  // The length is passed because the text contains zero bytes, at which a plain C string would
  // end. The literals are split before f, b and a, since these are hex digits and would otherwise
  // be read as part of the \x00 before them.
  const QByteArray utf16In("\xff\xfe\xfc\x00 \x00" "f\x00o\x00o\x00", 12);
  const QByteArray utf16Out("\xff\xfe\xfc\x00 \x00" "b\x00" "a\x00r\x00", 12);
  struct TCase {
    const char *Name;
    QByteArray In, Out;
  };
  const QList<TCase> cases{
      {"utf8.html", "\xc3\xa4 foo\r\nfoo\r\n", "\xc3\xa4 bar\r\nbar\r\n"},
      {"utf16.html", utf16In, utf16Out},
      {"ansi.html", "\xe4 foo\r\n", "\xe4 bar\r\n"},
      {"lf.html", "x\nfoo\n", "x\nbar\n"},
      {"none.html", "nothing\r\n", "nothing\r\n"},
      {"other.txt", "foo\r\n", "foo\r\n"},
  };
  for (const TCase &c : cases)
    WriteFile(QStringLiteral("site/") + c.Name, c.In);
  TformMain main;
  // Only this extension is searched, so other.txt keeps its foo.
  main.Search().FSearchExtensions = QStringList{"html"};
  main.Search().FSearchSilentReplace = true;
  main.Search().FSearchSubDirs = false;
  Answer({});
  // Takes the place of the answerer just set by Answer, because the folder dialog needs its path
  // filled in before it is confirmed.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    if (request.DialogClass == "formSearchFolder")
      qobject_cast<TformSearchFolder *>(request.Dialog)->comboBox->setEditText(FFixture.FilePath("site"));
    if (request.Kind == TModalRequest::MessageBox)
      FMessages << request.Text;
    return TModalReply{mrOk};
  });
  Replace(main, "foo", "bar", main.Search().radioButtonDir);
  for (const TCase &c : cases)
    QCOMPARE(ReadFile(FFixture.FilePath(QStringLiteral("site/") + c.Name)), c.Out);
  // The html files hold five hits: two in utf8.html and one each in utf16.html, ansi.html and
  // lf.html.
  QCOMPARE(FMessages, QStringList{"'foo' wurde 5 mal durch 'bar' ersetzt"});
  // A silent replace works on the files themselves and opens no document.
  QCOMPARE(main.mdiArea->subWindowList().size(), 0);

  // Text that Windows-1252 cannot hold leaves the ANSI file untouched, uncounted and named.
  FMessages.clear();
  const QString ansi = FFixture.FilePath("site/ansi.html");
  // The first run has turned every foo in the html files into bar, so the file is written anew and
  // is now the only one with a hit.
  WriteFile("site/ansi.html", "\xe4 foo\r\n");
  Replace(main, "foo", QString::fromUtf8("\xe6\x97\xa5"), main.Search().radioButtonDir);
  QCOMPARE(ReadFile(ansi), QByteArray("\xe4 foo\r\n"));
  // The failure is the only message: with nothing replaced, no count is reported beside it.
  QCOMPARE(FMessages.size(), 1);
  QVERIFY(FMessages[0].startsWith("Folgende Dateien konnten nicht geschrieben werden"));
  QVERIFY(FMessages[0].contains(ansi));
}

// Without the silent switch each file with a hit opens and asks; all files answers the rest.
void MainReplaceTest::folderReplaceOpensFilesWithHits() {
  WriteFile("site/a.html", "foo foo\r\n");
  WriteFile("site/b.html", "none\r\n");
  WriteFile("site/c.html", "foo\r\n");
  TformMain main;
  main.show();
  main.Search().FSearchExtensions = QStringList{"html"};
  main.Search().FSearchSubDirs = false;
  Answer({9});
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == "formSearchFolder")
      qobject_cast<TformSearchFolder *>(request.Dialog)->comboBox->setEditText(FFixture.FilePath("site"));
    if (request.DialogClass == "formSearchReplace")
      FPrompts << QString();
    if (request.Kind == TModalRequest::MessageBox)
      FMessages << request.Text;
    // 9 is given to each prompt, so the number of prompts shows how far one answer reaches.
    return TModalReply{request.DialogClass == "formSearchReplace" ? 9 : mrOk};
  });
  Replace(main, "foo", "bar", main.Search().radioButtonDir);
  // Three hits in two files need only one prompt, because its answer also covers the files opened
  // later.
  QCOMPARE(FPrompts.size(), 1);
  QCOMPARE(FMessages, QStringList{"'foo' wurde 3 mal durch 'bar' ersetzt"});
  QStringList open;
  for (QMdiSubWindow *window : main.mdiArea->subWindowList())
    open << QFileInfo(qobject_cast<TformChild *>(window->widget())->FileName()).fileName();
  // Sorted so that the comparison does not depend on the order of the windows. b.html has no hit
  // and must not be open.
  open.sort();
  QCOMPARE(open, (QStringList{"a.html", "c.html"}));
  // The result is checked in the editor of the opened document, not in the file on disk.
  QCOMPARE(FindChild(main, FFixture.FilePath("site/c.html"))->GetActiveEditor()->Text(), QStringLiteral("bar\r\n"));
}

QTEST_MAIN(MainReplaceTest)
#include "MainReplace_test.moc"
