// Tests of the folder search: the folder dialog, the listing on a fixture tree, and the hits of the folder scope.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "editor/DocumentEncoding.h"
#include "platform/search/SrcEditSearch.h"
#include "webtools/SearchController.h"
#include "webtools/SearchControllerFind.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchResult.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <sys/stat.h>

class SearchFolderTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void listingTakesTheRightFiles_data();
  void listingTakesTheRightFiles();
  void extensionFilter_data();
  void extensionFilter();
  void dialogFollowsSubDirsSwitch();
  void projectChoiceLastsUntilTextChanges();
  void folderFindGivesLinesAndColumns();
  void storedFolderHistoryOutlivesARunThatNeverAsks();
  void silentSearchOpensNothing();
  void missingFolderFindsNoFiles();
  void regexHitLinesEqualGrep_data();
  void regexHitLinesEqualGrep();
  void readerKeepsHitsAtPartBoundaries();
  void hitsInLongFiles_data();
  void hitsInLongFiles();
  void asciiFilesGiveTheDecodedTextsHits_data();
  void asciiFilesGiveTheDecodedTextsHits();

private:
  // Tests build their expected paths from this folder, and Relative() cuts it off again together
  // with one slash, so it has to come without a trailing slash.
  QString Root() const { return FFixture.FilePath("site"); }

  // A search in `folder` (no subfolders, no window opened) for `pattern`, the folder
  // dialog answered with it.
  static void SearchSilentlyIn(TformMain &main, const QString &folder, const QString &pattern) {
    main.Search().FSearchSilentSearch = true;
    main.Search().FSearchSubDirs = false;
    // Has to be in place before the click below, which runs the search and its dialogs. It stays
    // installed after this function returns, so `folder` is captured by value; other requests,
    // message boxes included, also get mrOk.
    SetModalAnswerer([folder](const TModalRequest &request) -> std::optional<TModalReply> {
      if (request.DialogClass == "formSearchFolder")
        qobject_cast<TformSearchFolder *>(request.Dialog)->comboBox->setEditText(folder);
      return TModalReply{mrOk};
    });
    main.Search().radioButtonDir->setChecked(true);
    main.Search().comboBoxSearch->setEditText(pattern);
    main.Search().buttonSearch->click();
  }
  // Puts the bytes down untouched, line breaks included, after making missing parent folders. A
  // failed QVERIFY leaves only this helper: the caller goes on, with the test already marked as
  // failed.
  void Write(const QString &relative, const QByteArray &bytes) {
    const QString path = Root() + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // The fixture tree; "locked.html" fails to read through the fault hook.
  void MakeTree() {
    Write("a.html", "x\r\n  foo\r\n");
    Write("B.HTML", "foo\r\n");
    Write("c.txt", "foo\r\n");
    Write(".hidden/x.html", "foo\r\n");
    Write(".dot.html", "foo\r\n");
    Write("sub1/d.html", "foo\r\n");
    Write("sub1/deep/e.html", "foo\r\n");
    Write("sub2/f.html", "foo\r\n");
    Write("utf8.html", "\xc3\xa4 foo\r\n");
    // The length 12 is given because the bytes contain NULs: two for the mark, then two for each
    // of the five characters. The literal is split before the first f, which would otherwise be
    // read as another digit of the hex escape.
    Write("utf16.html", QByteArray("\xff\xfe\xfc\x00 \x00" "f\x00o\x00o\x00", 12));
    // A lone 0xE4 followed by another is not valid UTF-8, so these are two single-byte characters
    // and foo starts at column 4. In utf8.html two bytes make one character and foo starts at
    // column 3.
    Write("ansi.html", "\xe4\xe4 foo\r\n");
    Write("lf.html", "x\nfoo\n");
    Write("locked.html", "foo\r\n");
    // Opening a FIFO for reading blocks until a writer comes, so a search that took this name for
    // a normal file would hang.
    QVERIFY(mkfifo(QFile::encodeName(Root() + "/fifo.html").constData(), 0644) == 0);
    // The link closes a circle: a walk that followed it would meet d.html again below
    // sub1/deep/loop, and so on without end.
    QVERIFY(QFile::link(Root() + "/sub1", Root() + "/sub1/deep/loop"));
    // The hook makes reading fail, not listing: locked.html belongs in the lists of files but
    // gives no hits.
    SearchFolderReadFault = [](const QString &fileName) { return fileName.endsWith("/locked.html"); };
  }
  // Expects paths below Root(). The sorting makes comparisons independent of the order in which
  // the folder was read.
  QStringList Relative(const QStringList &files) const {
    QStringList names;
    for (const QString &file : files)
      names << file.mid(Root().size() + 1);
    names.sort();
    return names;
  }

  TMainWindowFixture FFixture;
  QList<TModalRequest> FRequests;
};

// Runs before each test row, so each one gets a new tree. The fixture comes first because Root()
// takes its path from it.
void SearchFolderTest::init() {
  QVERIFY(FFixture.Prepare());
  FRequests.clear();
  MakeTree();
}

void SearchFolderTest::cleanup() {
  // The hook is global and would otherwise still be set in the next test. Qt Test calls cleanup()
  // after a failed test too.
  SearchFolderReadFault = nullptr;
  FFixture.Release();
}

void SearchFolderTest::listingTakesTheRightFiles_data() {
  QTest::addColumn<bool>("subDirs");
  QTest::addColumn<QStringList>("chosen");
  QTest::addColumn<bool>("allFiles");
  QTest::addColumn<QStringList>("expected");
  // What html alone takes from the top folder: c.txt has the wrong extension, while locked.html
  // counts because listing does not need to read it.
  const QStringList top{"B.HTML", "a.html", "ansi.html", "lf.html", "locked.html", "utf16.html", "utf8.html"};
  QTest::newRow("no sub-folder ticked") << true << QStringList() << false << top;
  // Ticking sub1 brings in sub1/deep as well, although only sub1 is named; sub2/f.html stays out
  // because sub2 is not ticked.
  QTest::newRow("one ticked with its descendants")
      << true << QStringList{"sub1/"} << false << (top + QStringList{"sub1/d.html", "sub1/deep/e.html"});
  // With SubDirs off the ticked folders are ignored, so the result is the same as with none
  // ticked.
  QTest::newRow("sub-folders off") << false << QStringList{"sub1/", "sub2/"} << false << top;
  // AllFiles lifts only the extension filter: c.txt joins, but the dot names and the FIFO still
  // stay out.
  QTest::newRow("all files") << true << QStringList() << true << (top + QStringList{"c.txt"});
}

// Dot names, the FIFO and the link back into sub1 stay out; upper-case extensions pass.
void SearchFolderTest::listingTakesTheRightFiles() {
  QFETCH(bool, subDirs);
  QFETCH(QStringList, chosen);
  QFETCH(bool, allFiles);
  QFETCH(QStringList, expected);
  TFolderListing listing;
  listing.SubDirs = subDirs;
  for (const QString &sub : chosen)
    listing.ChosenSubfolders << Root() + "/" + sub;
  listing.AllFiles = allFiles;
  listing.Extensions = QStringList{"html"};
  QStringList files;
  QVERIFY(CollectFolderFiles(Root(), listing, files));
  // The rows append names to `top` without keeping the order, for example sub1/d.html after
  // utf8.html, so both sides are sorted before they are compared.
  expected.sort();
  QCOMPARE(Relative(files), expected);
}

void SearchFolderTest::extensionFilter_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("extensions");
  QTest::addColumn<bool>("listed");
  QTest::newRow("upper-case file") << "/a/B.HTML" << QStringList{"html"} << true;
  // Only what follows the last dot is the extension: x.tar.gz has gz, so a list with tar does not
  // take it.
  QTest::newRow("last dot counts") << "/a/x.tar.gz" << QStringList{"tar"} << false;
  QTest::newRow("no extension, no empty line") << "/a/Makefile" << QStringList{"html"} << false;
  // An empty entry in the list stands for files without an extension; without it, as in the row
  // before, Makefile is left out.
  QTest::newRow("no extension, empty line") << "/a/Makefile" << QStringList{"html", ""} << true;
  // Cutting the whole path at its last dot would give "b/file" and match the entry. The dot
  // belongs to the folder, so the file has no extension.
  QTest::newRow("dot in the folder only") << "/a.b/file" << QStringList{"b/file"} << false;
}

void SearchFolderTest::extensionFilter() {
  QFETCH(QString, file);
  QFETCH(QStringList, extensions);
  QFETCH(bool, listed);
  QCOMPARE(ExtensionListed(file, extensions), listed);
}

void SearchFolderTest::dialogFollowsSubDirsSwitch() {
  TformSearchFolder dialog(nullptr, {});
  // With subfolders on, the dialog has its full height and lists just the direct subfolders:
  // neither .hidden nor sub1/deep may appear.
  dialog.Prepare(Root(), true);
  QCOMPARE(dialog.height(), 388);
  QStringList names;
  for (int i = 0; i < dialog.listBox->count(); ++i)
    names << dialog.listBox->item(i)->text();
  names.sort();
  QCOMPARE(names, (QStringList{"sub1", "sub2"}));
  // Clears the ticks first, so that the one set next is the only one ChosenSubfolders() can
  // report. The path it gives ends in a slash, the form the listing rows above use too.
  dialog.buttonNone->click();
  dialog.listBox->item(0)->setCheckState(Qt::Checked);
  QCOMPARE(dialog.ChosenSubfolders(), QStringList{Root() + "/" + dialog.listBox->item(0)->text() + "/"});
  // Set by hand, without a project source, to check the one rule that editing the folder text
  // drops the project choice.
  dialog.FProjectChosen = true;
  dialog.comboBox->setEditText(Root() + "/sub1");
  QVERIFY(!dialog.FProjectChosen);
  dialog.Prepare(Root(), false);
  QCOMPARE(dialog.height(), 204);
  // The dialog is never shown here, so isVisible() would be false in either case; isHidden() tells
  // whether the group itself was hidden.
  QVERIFY(dialog.groupBoxSubfolders->isHidden());
  QVERIFY(!dialog.listBox->isEnabled());
}

void SearchFolderTest::projectChoiceLastsUntilTextChanges() {
  TSearchFolderSources sources;
  // Only the project callbacks are given, so the project button has to be enabled and the
  // favourites button disabled. The files in /elsewhere need not exist, as the filter goes by
  // their names.
  sources.ProjectFilesDir = [this] { return Root() + "/sub1"; };
  sources.ProjectFiles = [] { return QStringList{"/elsewhere/x.html", "/elsewhere/y.css"}; };
  TformSearchFolder dialog(nullptr, sources);
  dialog.Prepare(Root(), true);
  dialog.show();
  QVERIFY(dialog.buttonSetProject->isEnabled());
  QVERIFY(!dialog.buttonSetFavorites->isEnabled());
  dialog.buttonSetProject->click();
  // The callback gives sub1 without a slash, the box shows it with one. That change of text comes
  // from the button itself and must not drop the choice, as the next check shows.
  QCOMPARE(dialog.comboBox->currentText(), Root() + "/sub1/");
  QVERIFY(dialog.FProjectChosen);
  // With false the extensions decide and y.css falls out; with true they are ignored and both
  // files come back.
  QCOMPARE(dialog.ProjectFilesChosen(false, {"html"}), QStringList{"/elsewhere/x.html"});
  QCOMPARE(dialog.ProjectFilesChosen(true, {"html"}).size(), 2);
  dialog.comboBox->setEditText(Root());
  // Asked with true, so the extension filter cannot be the reason for the empty list: the project
  // choice is gone.
  QVERIFY(dialog.ProjectFilesChosen(true, {"html"}).isEmpty());
}

// Decoded as opening decodes: the UTF-8, UTF-16 and ANSI hits sit at the editor's columns.
void SearchFolderTest::folderFindGivesLinesAndColumns() {
  TformMain main;
  main.show();
  main.Search().FSearchExtensions = QStringList{"html"};
  main.Search().FSearchSubDirs = true;
  // Opened ahead of the search, so that the window count below can show that a hit in an open file
  // does not open it again.
  QVERIFY(main.CreateMDIChild(Root() + "/a.html"));
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    if (request.DialogClass == "formSearchFolder") {
      auto *dialog = qobject_cast<TformSearchFolder *>(request.Dialog);
      // The folder goes in before the loop, which ticks sub1 alone among the entries listed by
      // then. That is why sub2/f.html is missing from the expected places.
      dialog->comboBox->setEditText(Root());
      for (int i = 0; i < dialog->listBox->count(); ++i)
        dialog->listBox->item(i)->setCheckState(dialog->listBox->item(i)->text() == "sub1" ? Qt::Checked
                                                                                             : Qt::Unchecked);
    }
    return TModalReply{mrOk};
  });
  main.Search().radioButtonDir->setChecked(true);
  main.Search().comboBoxSearch->setEditText("foo");
  main.Search().buttonSearch->click();
  // Line and column are appended in turn, so a file with one hit has two numbers and a second hit
  // would make it four.
  QMap<QString, QList<int>> places;
  TSearchResultsModel *model = main.Search().searchResults;
  for (int f = 0; f < model->FileCount(); ++f)
    for (int h = 0; h < model->ResultCount(f); ++h)
      places[model->File(f).FileName.mid(Root().size() + 1)] << model->Result(f, h).Line << model->Result(f, h).Column;
  const QMap<QString, QList<int>> expected{
      {"a.html", {2, 3}},     {"B.HTML", {1, 1}},    {"ansi.html", {1, 4}},       {"lf.html", {2, 1}},
      {"utf16.html", {1, 3}}, {"utf8.html", {1, 3}}, {"sub1/d.html", {1, 1}}, {"sub1/deep/e.html", {1, 1}}};
  QCOMPARE(places, expected);
  // The folder typed into the dialog is remembered twice, as [Search] Dir in the settings and at
  // the head of the history.
  QCOMPARE(ReadSettingText(*SettingsIni, "Search", "Dir"), Root());
  QCOMPARE(main.Search().SearchFolderHistory()->first(), Root());
  // Every file with hits is open, the one open before only once.
  int aWindows = 0;
  for (QMdiSubWindow *window : main.mdiArea->subWindowList())
    aWindows += qobject_cast<TformChild *>(window->widget())->FileName() == Root() + "/a.html";
  QCOMPARE(aWindows, 1);
  // Eight files have hits and a.html was open already, so there are eight windows, not nine.
  QCOMPARE(main.mdiArea->subWindowList().size(), 8);
  // The go-to lands on the hit in the decoded text.
  const int utf8 = model->IndexOfFile(Root() + "/utf8.html");
  // In the bytes foo starts at offset 3, in the decoded text at offset 2. A jump by byte offset
  // would start the selection one character late.
  QVERIFY(main.Search().GotoSearchHit(utf8, 0));
  QCOMPARE(FindChild(main, Root() + "/utf8.html")->GetActiveEditor()->SelText(), QStringLiteral("foo"));
}

// The folder window is made when a folder search first asks: a run without one leaves the stored
// history as it was, and the window made later offers it.
void SearchFolderTest::storedFolderHistoryOutlivesARunThatNeverAsks() {
  const QString historyFile = UserDataPath("data/search_folders.dat");
  const QStringList stored{Root() + "/sub1", Root()};
  QVERIFY(WriteProgramLines(historyFile, stored));
  {
    TformMain main;
    // The block ends this window before the file is read again, so whatever closing or destroying
    // it writes is already on disk.
    QVERIFY(main.FormClose());
  }
  QStringList lines;
  QVERIFY(ReadProgramLines(historyFile, lines));
  QCOMPARE(lines, stored);
  TformMain main;
  // SearchFolder() makes the dialog on this first call, and the dialog takes up the stored lines
  // in their order.
  QCOMPARE(main.Search().SearchFolder()->FHistory, stored);
}

void SearchFolderTest::silentSearchOpensNothing() {
  TformMain main;
  main.show();
  main.Search().FSearchExtensions = QStringList{"html"};
  SearchSilentlyIn(main, Root(), "foo");
  // Seven files are listed in the top folder; locked.html cannot be read, which leaves six with
  // hits.
  QCOMPARE(main.Search().searchResults->FileCount(), 6);
  QCOMPARE(main.mdiArea->subWindowList().size(), 0);
}

void SearchFolderTest::missingFolderFindsNoFiles() {
  TformMain main;
  main.Search().FSearchExtensions = QStringList{"html"};
  QStringList messages;
  QString offered;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass == "formSearchFolder") {
      // Read before the text is replaced: this is what the dialog offered by itself, checked at
      // the end of the test.
      offered = qobject_cast<TformSearchFolder *>(request.Dialog)->comboBox->currentText();
      qobject_cast<TformSearchFolder *>(request.Dialog)->comboBox->setEditText(Root() + "/none");
    }
    if (request.Kind == TModalRequest::MessageBox)
      messages << request.Text;
    return TModalReply{mrOk};
  });
  main.Search().radioButtonDir->setChecked(true);
  main.Search().comboBoxSearch->setEditText("foo");
  main.Search().buttonSearch->click();
  // Exactly one message: the search ends with it and asks or reports nothing further.
  QCOMPARE(messages, QStringList{"Es konnten keine Dateien mit den gewählten Endungen gefunden werden"});
  // Without [Search] Dir the dialog offers the home folder.
  QCOMPARE(offered, QDir::homePath() + "/");
}

void SearchFolderTest::regexHitLinesEqualGrep_data() {
  QTest::addColumn<QString>("pattern");
  // Patterns in which line ends matter: \s and [^x] can match a break character themselves, and ^
  // and $ must hold at CR, LF and CR LF alike. In the raw text [^x]b could wrongly take a break
  // together with the b after it.
  for (const char *pattern : {R"(\s+$)", R"(^\s*$)", "a$", "^b", R"(x\r?$)", "^$", R"(\s$)", R"(^\S)", "[^x]b",
                              R"(b\s*$)", R"(^\s+\S)", "^a|x$"})
    QTest::newRow(pattern) << QString::fromLatin1(pattern);
}

// The folder search finds a pattern on the same lines as grep does, whatever the files' line
// breaks: grep reads copies of the fixture whose breaks are all LF.
void SearchFolderTest::regexHitLinesEqualGrep() {
  QFETCH(QString, pattern);
  const QString folder = FFixture.FilePath("mixed");
  const QString lfFolder = FFixture.FilePath("mixed-lf");
  QVERIFY(QDir().mkpath(folder));
  QVERIFY(QDir().mkpath(lfFolder));
  // Breaks of one kind, mixed breaks, last lines with and without a break, and an empty file,
  // which has no line even for ^$. In mixed.txt "\r\n\r\ra" is one CR LF and two lone CRs, so two
  // empty lines lie before the a.
  const QMap<QString, QByteArray> files{
      {"crlf.txt", "a  \r\nb\r\n   \r\n\r\nbx\r\n \tb \r\nend a"},
      {"lf.txt", "b a\n\n  \nxa\nx\n\t\nbb  \n"},
      {"cr.txt", "a\r b \r\r  x\rb\r"},
      {"mixed.txt", "x \r\n\nb\r \r\n\r\ra\n  b  \r\nx"},
      {"none.txt", "ccc\r\nddd"},
      {"empty.txt", ""},
  };
  for (auto it = files.begin(); it != files.end(); ++it) {
    QFile file(folder + "/" + it.key());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(it.value());
    QFile lf(lfFolder + "/" + it.key());
    QVERIFY(lf.open(QIODevice::WriteOnly));
    // CR LF has to be replaced first. The other way round it would become two LFs, and grep would
    // number the lines after it too high. Both files are closed, and so flushed, at the end of
    // each round, before anything reads them.
    lf.write(QByteArray(it.value()).replace("\r\n", "\n").replace('\r', '\n'));
  }

  TformMain main;
  main.Search().FSearchExtensions = QStringList{"txt"};
  main.Search().FSearchRegularExpression = true;
  // grep is case-sensitive by default, so the search has to be as well.
  main.Search().FSearchMatchCase = true;
  SearchSilentlyIn(main, folder, pattern);
  QStringList found;
  QMap<QString, int> foundCounts;
  TSearchResultsModel *model = main.Search().searchResults;
  for (int f = 0; f < model->FileCount(); ++f) {
    const QString name = QFileInfo(model->File(f).FileName).fileName();
    for (int h = 0; h < model->ResultCount(f); ++h) {
      // grep names a line once, however many matches it has, so several hits in one line count as
      // one place here.
      const QString place = name + ":" + QString::number(model->Result(f, h).Line);
      if (!found.contains(place))
        found << place;
    }
  }
  found.sort();
  for (const QString &place : found)
    ++foundCounts[place.section(':', 0, 0)];

  QProcess grep;
  grep.setWorkingDirectory(lfFolder);
  // The C locale makes grep work on plain bytes whatever the machine is set to, and the output is
  // read as Latin-1 accordingly.
  grep.setProcessEnvironment([] {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C");
    return environment;
  }());
  const QStringList names = files.keys();
  // Given several files, grep puts the name before each line; run inside the folder, it prints
  // bare names like those in `found`. The "--" keeps a pattern from being read as an option.
  grep.start("grep", QStringList{"-nP", "--", pattern} + names);
  QVERIFY(grep.waitForFinished());
  QStringList expected;
  for (const QString &line : QString::fromLatin1(grep.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    expected << line.section(':', 0, 1);
  expected.sort();
  QCOMPARE(found, expected);
  // With -c grep also reports files without a match, as name:0. foundCounts has no entry for
  // those, so zeros are skipped below.
  grep.start("grep", QStringList{"-cP", "--", pattern} + names);
  QVERIFY(grep.waitForFinished());
  QMap<QString, int> expectedCounts;
  for (const QString &line : QString::fromLatin1(grep.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    if (const int count = line.section(':', 1).toInt(); count > 0)
      expectedCounts[line.section(':', 0, 0)] = count;
  QCOMPARE(foundCounts, expectedCounts);
}

// A file is checked in overlapping parts: wherever a hit lies, across a part boundary or at the
// very end, the file comes back whole; without one it comes back empty.
void SearchFolderTest::readerKeepsHitsAtPartBoundaries() {
  constexpr qsizetype W = TSearchFileReader::Window;
  const QByteArray needle = "needle";
  const QString fileName = FFixture.FilePath("part.txt");
  const auto write = [&](const QByteArray &bytes) {
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
  };
  QList<bool> firsts;
  // Stands in for the engine's quick check and notes the `first` flag of each call, so the test
  // can tell how the reader announced its parts.
  const auto mayHold = [&](QByteArrayView part, bool first) {
    firsts << first;
    return part.contains(needle);
  };
  // One reader serves the files in turn, so bytes kept from an earlier file would show up in the
  // comparisons below.
  TSearchFileReader reader;
  // A hit at the very start, one lying across 2 * W, and one that ends exactly at 3 * W.
  QList<qsizetype> offsets{0, 2 * W - 3, 3 * W - needle.size()};
  // Slides the needle over the boundary a byte at a time. At W - 7 it ends one byte before W, at W
  // - 3 it is cut in half, at W + 1 it lies wholly behind.
  for (qsizetype at = W - needle.size() - 1; at <= W + 1; ++at)
    offsets << at;
  for (const qsizetype at : offsets) {
    // With 0 the hit is the end of the file, with 1 a single byte follows, and with 2 * W more
    // parts follow after the hit.
    for (const qsizetype tail : {qsizetype(0), qsizetype(1), 2 * W}) {
      QByteArray bytes(at, 'a');
      bytes += needle + QByteArray(tail, 'b');
      write(bytes);
      firsts.clear();
      QVERIFY(reader.Read(fileName, needle.size(), mayHold));
      QVERIFY2(reader.Bytes() == bytes, qPrintable(QStringLiteral("hit at %1, %2 after").arg(at).arg(tail)));
      // The flag is true for the opening part and for no later one.
      QVERIFY(firsts.first());
      QVERIFY(!firsts.mid(1).contains(true));
    }
  }
  // A hit cut in two by a line break is none; neither is an empty file.
  for (const QByteArray &bytes : {QByteArray(W - 3, 'a') + "nee\nedle" + QByteArray(W, 'c'), QByteArray()}) {
    write(bytes);
    // Read() returns true although nothing was found: an empty result means no possible hit, and
    // false is left for a file that cannot be read, as the last check shows.
    QVERIFY(reader.Read(fileName, needle.size(), mayHold));
    QVERIFY(reader.Bytes().isEmpty());
  }
  // Checked whole when the engine cannot check parts.
  write(QByteArray(3 * W, 'a') + needle);
  // A length of 0 asks for the file in one piece. The check accepts nothing but a part of the full
  // size, so bytes come back only if it was given everything at once.
  QVERIFY(reader.Read(fileName, 0, [&](QByteArrayView part, bool) { return part.size() == 3 * W + needle.size(); }));
  QCOMPARE(reader.Bytes().size(), 3 * W + needle.size());
  QVERIFY(!reader.Read(FFixture.FilePath("missing.txt"), needle.size(), mayHold));
}

void SearchFolderTest::hitsInLongFiles_data() {
  constexpr qsizetype W = TSearchFileReader::Window;
  const QByteArray a(W, 'a');
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QList<int>>("places"); // line and column of each hit
  QTest::newRow("across the first boundary, CR LF, last line without a break")
      << a.left(W - 3) + "needle\r\nneedle" << QList<int>{1, int(W) - 2, 2, 1};
  // Only the n lies in the first window. The needle starts at offset W - 1, which is column W, as
  // columns count from 1.
  QTest::newRow("one byte before the boundary, LF") << a.left(W - 1) + "needle\nx\n" << QList<int>{1, int(W)};
  QTest::newRow("only in a later part") << a + "\r\n" + a + "\r\nneedle" << QList<int>{3, 1};
  QTest::newRow("only in the first part") << "needle\r\n" + a + a + a << QList<int>{1, 1};
  // The letter ä takes two bytes but one column: W - 4 characters and the ä come first, so the
  // needle is at column W - 2. In the Latin-1 row below, ä is one byte and the column is the same.
  QTest::newRow("UTF-8 before it") << a.left(W - 4) + "\xc3\xa4needle" << QList<int>{1, int(W) - 2};
  QTest::newRow("Latin-1 before it") << a.left(W - 4) + "\xe4needle\r\n" << QList<int>{1, int(W) - 2};
  // W / 2 characters of two bytes fill W bytes, so the line with the hit starts beyond the first
  // window; ü takes its column 1 and the needle starts at column 2.
  const QString utf16 = QString(W / 2, u'a') + "\r\n\u00fcneedle";
  QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2)
                             << QList<int>{2, 2};
  QTest::newRow("cut by a break") << a.left(W - 3) + "nee\r\ndle" << QList<int>{};
}

// Long files give the same lines and columns as short ones, wherever their hits lie.
void SearchFolderTest::hitsInLongFiles() {
  QFETCH(QByteArray, bytes);
  QFETCH(QList<int>, places);
  const QString folder = FFixture.FilePath("long");
  QVERIFY(QDir().mkpath(folder));
  QFile file(folder + "/long.txt");
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
  // Closed here so that the bytes are on disk before the search below reads the file.
  file.close();

  TformMain main;
  main.Search().FSearchAllFiles = true;
  main.Search().FSearchMatchCase = true;
  SearchSilentlyIn(main, folder, "needle");
  QList<int> found;
  TSearchResultsModel *model = main.Search().searchResults;
  for (int f = 0; f < model->FileCount(); ++f)
    for (int h = 0; h < model->ResultCount(f); ++h) {
      found << model->Result(f, h).Line << model->Result(f, h).Column;
      QCOMPARE(model->Result(f, h).FoundText, QStringLiteral("needle"));
    }
  // Compared unsorted, so the hits also have to come in the order of the text.
  QCOMPARE(found, places);
}

void SearchFolderTest::asciiFilesGiveTheDecodedTextsHits_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<unsigned>("options");
  // The rows name no expected hits: the test works them out from the decoded text, so a row needs
  // only bytes, a pattern and the engine's options.
  const unsigned mc = ssoMatchCase;
  QTest::newRow("CR LF") << QByteArray("foo bar\r\nfoo\r\n  foo") << "foo" << mc;
  QTest::newRow("LF, final break") << QByteArray("foo\nxfoo\n\nfoo\n") << "foo" << mc;
  QTest::newRow("CR, two final breaks") << QByteArray("foo\rfoo\r\rfoo\r\r") << "foo" << mc;
  QTest::newRow("mixed breaks") << QByteArray("a foo\r\n\nfoo\r\rfoo\n\r\nfoo") << "foo" << mc;
  QTest::newRow("breaks just before, context at the start") << QByteArray("\n\r\n\rfoo") << "foo" << mc;
  QTest::newRow("context to the end over a break") << QByteArray("xx foo\r\n\r\n") << "foo" << mc;
  QTest::newRow("any case") << QByteArray("FOO\r\nFoO fOo") << "foo" << 0u;
  QTest::newRow("whole word at line edges") << QByteArray("foo\rfoox\nxfoo\r\nfoo_ foo") << "foo"
                                             << unsigned(ssoMatchCase | ssoWholeWord);
  const QByteArray line(37, 'a');
  QTest::newRow("long lines, mixed breaks") << line + "\r\n" + line + "\n" + line + "\r foo" + line + "\r\n\r" + line + "foo\n"
                                            << "foo" << mc;
  // The length is given because the text contains a NUL, at which the constructor would otherwise
  // stop; the second foo lies behind it.
  QTest::newRow("control characters") << QByteArray("a\tfoo\0foo\x1f", 10) << "foo" << mc;
}

// A file of ASCII alone is searched in its bytes: its hits, places and contexts are those of the text that
// opening it gives.
void SearchFolderTest::asciiFilesGiveTheDecodedTextsHits() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, pattern);
  QFETCH(unsigned, options);
  const QString folder = FFixture.FilePath("ascii");
  QVERIFY(QDir().mkpath(folder));
  QFile file(folder + "/a.txt");
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
  file.close();

  // The reference: the bytes are decoded as for opening and searched by an engine of the test's
  // own, apart from the folder search checked against it.
  const QString text = DocumentTextOfBytes(bytes);
  TSrcEditSearch engine;
  engine.SetOptions(options);
  engine.SetPattern(pattern);
  QStringList expected;
  const TTextPlaces places(text);
  for (int i = 0; i < engine.FindAll(text); ++i) {
    // Engine results count from 1, while places, contexts and the model's Offset count from 0.
    const int offset = engine.Result(i) - 1, length = engine.Length(i);
    const TSearchPlace place = places.PlaceOf(offset);
    // Found text and context go into one arg() call, which fills both at once, so a percent sign
    // in the first could not be taken for a placeholder.
    expected << QStringLiteral("%1:%2 @%3 %4 [%5]")
                    .arg(place.Line)
                    .arg(place.Column)
                    .arg(offset)
                    .arg(text.mid(offset, length), SearchContext(text, offset, length));
  }
  // Without this, a row in which neither side finds anything would pass.
  QVERIFY(!expected.isEmpty());

  TformMain main;
  main.Search().FSearchAllFiles = true;
  // The row's option bits become the switches of the search, so that both sides look for the same
  // thing.
  main.Search().FSearchMatchCase = options & ssoMatchCase;
  main.Search().FSearchWholeWords = options & ssoWholeWord;
  SearchSilentlyIn(main, folder, pattern);
  TSearchResultsModel *model = main.Search().searchResults;
  QStringList found;
  for (int f = 0; f < model->FileCount(); ++f)
    for (int h = 0; h < model->ResultCount(f); ++h) {
      const TSearchResult result = model->Result(f, h);
      // The context is taken from the model's second column, so the comparison covers what the
      // result list displays and not only the stored hit.
      found << QStringLiteral("%1:%2 @%3 %4 [%5]")
                   .arg(result.Line)
                   .arg(result.Column)
                   .arg(result.Offset)
                   .arg(result.FoundText, model->data(model->ResultIndex(f, h).siblingAtColumn(1)).toString());
    }
  QCOMPARE(found, expected);
}

QTEST_MAIN(SearchFolderTest)
#include "SearchFolder_test.moc"
