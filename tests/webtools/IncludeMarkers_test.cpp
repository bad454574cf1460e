// Tests of include markers: the date formatter, marker paths, updating pages on disk and the main window's commands.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/uIncludeMarkers.h"
#include "webtools/uIncludes.h"
#include "workspace/uProjectInfo.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

// Checks include markers at three levels: the pure text functions for dates, markers and paths,
// then updates of pages on disk, then the main window commands with their dialogs answered by the
// test. Tests that take rows get them from the function of the same name ending in _data. Every
// test runs between init and cleanup, which set and reset the process-wide clock and project
// state, so none depends on what an earlier one left. Markers are made at one fixed time and
// updated at a later one, so a refreshed date differs visibly from the old one.
class IncludeMarkersTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void formatsDates_data();
  void formatsDates();
  void dateMarkerStoresFormatAndUpdatesInSameShape();
  void updatesMarkers_data();
  void updatesMarkers();
  void nestedDateMarkerKeepsFileMarkerSize();
  void resolvesBareNames();
  void markerPath_data();
  void markerPath();
  void pageKeepsEncodingAndLineBreaks();
  void failedSaveIsCollectedAndFileKept_data();
  void failedSaveIsCollectedAndFileKept();
  void collectsCandidates();
  void dateCommandInsertsMarker();
  void fileCommandInsertsMarker();
  void updateCancelledForOpenFileChangesNothing();
  void updateReloadsOpenFileAndReportsErrors();

private:
  QString Write(const QString &name, const QByteArray &bytes);
  TIncludeUpdateContext Context(const QString &page) const;
  // Holds the temporary files as well as the dialog traffic: Replies is the queue of prepared
  // answers, Requests the log of dialogs shown. A test that installs its own answerer must append
  // to Requests itself, or its count checks fail.
  TMainWindowFixture FFixture;
};

namespace {

// Day, month, minute and second are below ten, so padded and unpadded formats give different text
// (05 against 5), and hour 14 rules out a twelve-hour clock.
const QDateTime kFirst(QDate(2026, 1, 5), QTime(14, 7, 9));
// Differs from kFirst in every date and time field, so a field that an update failed to refresh
// would show.
const QDateTime kLater(QDate(2027, 11, 30), QTime(8, 45, 3));

}  // namespace

void IncludeMarkersTest::init() {
  QVERIFY(FFixture.Prepare());
  // The window commands get no locale from the tests, so their month names must come out German
  // whatever the machine is set to.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  IncludeClock = [] { return kFirst; };
}

// Qt Test runs this even when a check has ended the test early, so an open project or a fixed
// clock cannot leak into the next test.
void IncludeMarkersTest::cleanup() {
  FFixture.Release();
  ProjectInfo = TProjectInfo();
  IncludeClock = [] { return QDateTime::currentDateTime(); };
}

// Creates missing folders first, so names like "sub/deep.txt" work on their own. A failed write
// yields an empty path, which some callers check at the end.
QString IncludeMarkersTest::Write(const QString &name, const QByteArray &bytes) {
  const QString path = FFixture.FilePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  return WriteBytes(path, bytes) ? path : QString();
}

TIncludeUpdateContext IncludeMarkersTest::Context(const QString &page) const {
  TIncludeUpdateContext context;
  context.PageFile = page;
  // Independent of IncludeClock: direct updates yield 30.11.2027 08:45 even though init has set
  // the clock to kFirst.
  context.Now = kLater;
  context.Locale = QLocale(QLocale::German, QLocale::Germany);
  return context;
}

void IncludeMarkersTest::formatsDates_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("expected");
  // MM appears as month and as minutes: after dd it gives 01, after HH it gives 07.
  QTest::newRow("preset with minutes") << "dd.MM.yyyy HH:MM" << "05.01.2026 14:07";
  QTest::newRow("case ignored") << "DD.mm.YY hh:mm:SS" << "05.01.26 14:07:09";
  // The position next to the hour decides, not the order of the two: the first MM follows HH and
  // gives 07, the second follows dd and gives 01.
  QTest::newRow("month after minutes") << "HH:MM dd.MM" << "14:07 05.01";
  // The locale's abbreviations may end in a dot of their own. The result has just the dots of the
  // format: "Mo" without one, "Jan." with the one typed after MMM.
  QTest::newRow("short names lose the dot") << "ddd, d. MMM. yyyy" << "Mo, 5. Jan. 2026";
  QTest::newRow("long names") << "dddd, dd. MMMM yyyy" << "Montag, 05. Januar 2026";
  QTest::newRow("iso") << "yyyy-MM-dd" << "2026-01-05";
  // The letter n also stands for minutes, and single letters drop the leading zero: 14:7:9.
  QTest::newRow("single digits") << "d.M.yy h:n:s" << "5.1.26 14:7:9";
}

void IncludeMarkersTest::formatsDates() {
  QFETCH(QString, format);
  QFETCH(QString, expected);
  QCOMPARE(FormatIncludeDate(format, kFirst, QLocale(QLocale::German, QLocale::Germany)), expected);
}

void IncludeMarkersTest::dateMarkerStoresFormatAndUpdatesInSameShape() {
  const QLocale german(QLocale::German, QLocale::Germany);
  const QString marker = DateMarker(QStringLiteral("dd.MM.yyyy HH:MM"), kFirst, german);
  // The marker stores the month in lower case and the hour in capitals, so "dd.MM.yyyy HH:MM"
  // becomes "dd.mm.yyyy HH:mm".
  QCOMPARE(marker, QStringLiteral("<!--esi date=\"dd.mm.yyyy HH:mm\"-->05.01.2026 14:07<!--/esi date-->"));
  QCOMPARE(RestoredDateFormat(StoredDateFormat(QStringLiteral("dd.MM.yy hh:mm"))), QStringLiteral("dd.MM.yy hh:mm"));
  const TIncludeUpdate update = UpdateIncludeMarkers("a" + marker + "b", Context(FFixture.FilePath("p.html")));
  // The stored format survives the update unchanged, so the marker can be updated again, and the
  // text around it stays as it was.
  QCOMPARE(update.Text, QStringLiteral("a<!--esi date=\"dd.mm.yyyy HH:mm\"-->30.11.2027 08:45<!--/esi date-->b"));
  QVERIFY(update.Errors.isEmpty());
}

void IncludeMarkersTest::updatesMarkers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("errors");
  // The shape of an updated file marker: the content stands on lines of its own, joined with CRLF.
  // The file's final line break adds no blank line, since "neu\n" gives a single line.
  const QString fresh = QStringLiteral("<!--esi file=\"inc.txt\"-->\r\nneu\r\n<!--/esi file-->");
  QTest::newRow("two markers of one file")
      << "<!--esi file=\"inc.txt\"-->\r\nalt\r\n<!--/esi file-->|<!--esi file=\"inc.txt\"-->x<!--/esi file-->"
      << fresh + "|" + fresh << 0;
  // An opening in capitals is accepted and rewritten in lower case.
  QTest::newRow("capital opening") << "<!--ESI file=\"inc.txt\"-->alt<!--/esi file-->" << fresh << 0;
  // The backslash is understood as a folder separator when the file is looked up, yet the marker
  // keeps it as written.
  QTest::newRow("backslash path") << "<!--esi file=\"sub\\deep.txt\"-->alt<!--/esi file-->"
                                  << "<!--esi file=\"sub\\deep.txt\"-->\r\ntief\r\n<!--/esi file-->" << 0;
  QTest::newRow("missing file kept") << "<!--esi file=\"gone.txt\"-->alt<!--/esi file-->"
                                     << "<!--esi file=\"gone.txt\"-->alt<!--/esi file-->" << 1;
  // "sub" does exist here, as the folder of deep.txt, so existence alone is not enough.
  QTest::newRow("folder is no file") << "<!--esi file=\"sub\"-->alt<!--/esi file-->"
                                     << "<!--esi file=\"sub\"-->alt<!--/esi file-->" << 1;
  QTest::newRow("unknown type kept") << "<!--esi time=\"x\"-->alt<!--/esi time-->"
                                     << "<!--esi time=\"x\"-->alt<!--/esi time-->" << 1;
  // Without a matching lower-case closing the text is not treated as a marker: it is left alone
  // and no error is counted.
  QTest::newRow("closing in capitals is no closing") << "<!--esi file=\"inc.txt\"-->alt<!--/ESI file-->"
                                                     << "<!--esi file=\"inc.txt\"-->alt<!--/ESI file-->" << 0;
  QTest::newRow("no markers") << "plain <!-- comment -->" << "plain <!-- comment -->" << 0;
}

void IncludeMarkersTest::updatesMarkers() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QFETCH(int, errors);
  Write("inc.txt", "neu\n");
  Write("sub/deep.txt", "tief");
  // The page itself is never written; its path serves as the base for finding inc.txt and
  // sub/deep.txt.
  const TIncludeUpdate update = UpdateIncludeMarkers(text, Context(FFixture.FilePath("page.html")));
  QCOMPARE(update.Text, expected);
  QCOMPARE(update.Errors.size(), errors);
}

// The included file carries a date marker with its own closing. The outer marker must still end at
// its own closing, or a second update would leave remains behind or grow the page.
void IncludeMarkersTest::nestedDateMarkerKeepsFileMarkerSize() {
  const QString piece = Write("piece.html", "<p><!--esi date=\"yyyy\"-->2020<!--/esi date--></p>\r\n");
  const QString page = Write("page.html", "<body>\r\n<!--esi file=\"piece.html\"-->\r\nold\r\n<!--/esi file-->\r\n</body>\r\n");
  QStringList errors;
  QVERIFY(UpdateIncludeFile(page, Context(page), errors));
  const QByteArray once = ReadBytes(page);
  // The nested date stays 2020 although the update runs with a time in 2027: content brought in by
  // a file marker is not updated in the same pass.
  QVERIFY(once.contains("<p><!--esi date=\"yyyy\"-->2020<!--/esi date--></p>"));
  // False here means there was nothing to change. It is also the result of a failed save, so the
  // error list is needed to tell the two apart.
  QVERIFY(!UpdateIncludeFile(page, Context(page), errors));
  QCOMPARE(ReadBytes(page), once);
  QVERIFY(errors.isEmpty());
  QVERIFY(!piece.isEmpty());
}

void IncludeMarkersTest::resolvesBareNames() {
  const QString includes = FFixture.FilePath("includes") + "/";
  Write("includes/head.txt", "from includes");
  Write("site/head.txt", "from site");
  Write("site/only.txt", "only site");
  const QString page = FFixture.FilePath("site/page.html");
  // Both folders have a head.txt; for a bare name the includes folder wins.
  QCOMPARE(ResolveIncludePath("head.txt", page, includes), FFixture.FilePath("includes/head.txt"));
  // Not found in the includes folder, so the page's own folder is tried next.
  QCOMPARE(ResolveIncludePath("only.txt", page, includes), FFixture.FilePath("site/only.txt"));
  // A leading "./" makes the name relative to the page and bypasses the includes folder.
  QCOMPARE(ResolveIncludePath("./head.txt", page, includes), FFixture.FilePath("site/head.txt"));
  QCOMPARE(ResolveIncludePath("..\\includes\\head.txt", page, QString()), FFixture.FilePath("includes/head.txt"));
}

void IncludeMarkersTest::markerPath_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<bool>("projectOpen");
  QTest::addColumn<QString>("includes");
  QTest::addColumn<QString>("expected");
  // The bare name needs an open project, a page inside it and a file directly in the includes
  // folder. The following rows each break one condition and get a path relative to the page's
  // folder instead.
  QTest::newRow("includes folder, bare name") << "/w/site/a/p.html" << "/w/site/inc/h.txt" << true << "/w/site/inc/"
                                              << "h.txt";
  QTest::newRow("below includes folder") << "/w/site/a/p.html" << "/w/site/inc/x/h.txt" << true << "/w/site/inc/"
                                         << "../inc/x/h.txt";
  QTest::newRow("no project") << "/w/site/a/p.html" << "/w/site/inc/h.txt" << false << "/w/site/inc/"
                              << "../inc/h.txt";
  // When the includes folder is the files folder itself, the bare name is not used.
  QTest::newRow("includes is files folder") << "/w/site/a/p.html" << "/w/site/h.txt" << true << "/w/site/"
                                            << "../h.txt";
  QTest::newRow("page outside project") << "/w/other/p.html" << "/w/site/inc/h.txt" << true << "/w/site/inc/"
                                        << "../site/inc/h.txt";
  // An untitled document has no folder to be relative to, so the full path remains.
  QTest::newRow("untitled") << "" << "/w/site/inc/h.txt" << false << "" << "/w/site/inc/h.txt";
}

void IncludeMarkersTest::markerPath() {
  QFETCH(QString, document);
  QFETCH(QString, chosen);
  QFETCH(bool, projectOpen);
  QFETCH(QString, includes);
  QFETCH(QString, expected);
  QCOMPARE(IncludeMarkerPath(document, chosen, projectOpen, "/w/site/", includes), expected);
}

void IncludeMarkersTest::pageKeepsEncodingAndLineBreaks() {
  Write("inc.txt", "Grüße\r\nzwei\r\n");
  // The page uses LF while the included file uses CRLF, so the result shows whose line breaks win:
  // the page's.
  const QString page = Write("page.html", "<p>ä</p>\n<!--esi file=\"inc.txt\"-->\nalt\n<!--/esi file-->\nEnde\n");
  QStringList errors;
  QVERIFY(UpdateIncludeFile(page, Context(page), errors));
  // The literal is split after \x9f because the following "e" is a hex digit and would be read as
  // part of the escape.
  QCOMPARE(ReadBytes(page), QByteArray("<p>\xc3\xa4</p>\n<!--esi file=\"inc.txt\"-->\nGr\xc3\xbc\xc3\x9f"
                                       "e\nzwei\n<!--/esi file-->\nEnde\n"));
  QVERIFY(errors.isEmpty());
}

void IncludeMarkersTest::failedSaveIsCollectedAndFileKept_data() {
  QTest::addColumn<QByteArray>("included");
  QTest::addColumn<bool>("writeFails");
  // The bytes are UTF-8 for a euro sign and a check mark; the check mark has no place in the
  // page's ANSI encoding, so saving must fail rather than lose it.
  QTest::newRow("text the ANSI page cannot hold") << QByteArray("\xe2\x82\xac \xe2\x9c\x93") << false;
  QTest::newRow("write fails") << QByteArray("neu") << true;
}

void IncludeMarkersTest::failedSaveIsCollectedAndFileKept() {
  QFETCH(QByteArray, included);
  QFETCH(bool, writeFails);
  Write("inc.txt", included);
  // A lone \xe4 before "<" is not valid UTF-8, which makes this an ANSI page.
  const QByteArray old("<p>\xe4</p>\r\n<!--esi file=\"inc.txt\"-->alt<!--/esi file-->\r\n");
  const QString page = Write("page.html", old);
  if (writeFails)
    SetAtomicWriteFault([page](const QString &fileName) { return fileName == page; });
  QStringList errors;
  const bool written = UpdateIncludeFile(page, Context(page), errors);
  // Removed before the checks, since a failing check returns at once and would leave the fault
  // active for later tests.
  SetAtomicWriteFault(nullptr);
  QVERIFY(!written);
  QCOMPARE(errors.size(), 1);
  QVERIFY(errors.first().contains(page));
  QCOMPARE(ReadBytes(page), old);
}

void IncludeMarkersTest::collectsCandidates() {
  Write("site/a.html", "<!--esi date=\"yy\"-->1<!--/esi date-->");
  // An opening without a closing is enough to make a file a candidate.
  Write("site/sub/b.php", "x <!--esi file=\"a\"-->");
  // Not collected: the search wants lower-case "esi", although an update accepts a capital
  // opening.
  Write("site/c.html", "<!--ESI date=\"yy\"-->");
  // Has the same bytes as .hidden.html, which the folder search accepts, so it is the extension,
  // in any case, that excludes it.
  Write("site/pic.PNG", "<!--esi");
  Write("site/.hidden.html", "<!--esi");
  Write("site/.git/d.html", "<!--esi");
  // The length is given because the text contains zero bytes: two for the byte order mark plus
  // seven characters of two bytes make 16.
  Write("site/utf16.html", QByteArray("\xff\xfe<\0!\0-\0-\0e\0s\0i\0", 16));
  const QString site = FFixture.FilePath("site");
  QStringList project;
  for (const TIncludeCandidate &candidate : CollectIncludeFiles(site, site + "/"))
    project << candidate.Text;
  // The project search descends into subfolders, lists a folder's own files before them and skips
  // hidden files and folders.
  QCOMPARE(project, QStringList({"a.html", "utf16.html", "sub/b.php"}));
  QStringList folder;
  for (const TIncludeCandidate &candidate : CollectFolderIncludeFiles(site))
    folder << candidate.Text;
  // The folder search stays in the one folder, so sub/b.php is missing, but it does take hidden
  // files.
  QCOMPARE(folder, QStringList({".hidden.html", "a.html", "utf16.html"}));
}

void IncludeMarkersTest::dateCommandInsertsMarker() {
  TformMain main;
  main.show();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.html"), "");
  QVERIFY(child);
  QVERIFY(main.actionInsertIncludesDate->isEnabled());
  // The dialog can be inspected only while it is open, so the checks sit in the answerer. A
  // mismatch answers 2, cancel, instead of 1, and the missing marker then fails the final
  // comparison.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests.append(request);
    auto *dialog = qobject_cast<TformIncludesDateFormat *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    if (dialog->labelExample->text() != QStringLiteral("05.01.2026 14:07") || dialog->comboBoxFormat->count() != 30)
      return TModalReply{2};
    // Typing a format must refresh the example at once, before the dialog is closed.
    dialog->comboBoxFormat->setEditText("dd. MMMM yyyy");
    return dialog->labelExample->text() == QStringLiteral("05. Januar 2026") ? TModalReply{1} : TModalReply{2};
  });
  main.actionInsertIncludesDate->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<!--esi date=\"dd. mmmm yyyy\"-->05. Januar 2026<!--/esi date-->"));
}

void IncludeMarkersTest::fileCommandInsertsMarker() {
  ProjectInfo.Open = true;
  ProjectInfo.FilesDir = FFixture.FilePath("site") + "/";
  ProjectInfo.IncludesDir = FFixture.FilePath("site/inc") + "/";
  const QString include = Write("site/inc/nav.html", "<nav>\r\n</nav>");
  TformMain main;
  main.show();
  // The page's folder must exist before the page is written into it.
  QVERIFY(QDir(FFixture.Path()).mkpath("site/a"));
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("site/a/p.html"), "");
  QVERIFY(child);
  FFixture.Replies = {TModalReply{1, {include}}};
  main.actionInsertIncludesFile->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  // The file dialog opens in the project's includes folder.
  QCOMPARE(FFixture.Requests.first().Directory, ProjectInfo.IncludesDir);
  // The page lies in site/a, yet the marker has the bare name, because nav.html is directly in the
  // includes folder. The content is inserted straight away, without a separate update.
  QCOMPARE(child->GetActiveEditor()->Lines()->Text(),
           QStringLiteral("<!--esi file=\"nav.html\"-->\r\n<nav>\r\n</nav>\r\n<!--/esi file-->"));
}

void IncludeMarkersTest::updateCancelledForOpenFileChangesNothing() {
  const QByteArray old("<!--esi date=\"yyyy\"-->2001<!--/esi date-->");
  ProjectInfo.Open = true;
  ProjectInfo.FilesDir = FFixture.FilePath("site") + "/";
  TformMain main;
  main.show();
  const QString page = Write("site/p.html", old);
  QVERIFY(OpenWrittenFile(main, page, old));
  // The first answer accepts the includes dialog, the second cancels the message box that follows
  // because the page is open.
  FFixture.Replies = {TModalReply{1}, TModalReply{2}};
  main.actionProjectIncludes->trigger();
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests.at(0).DialogClass, QStringLiteral("formIncludes"));
  QCOMPARE(FFixture.Requests.at(1).Kind, TModalRequest::MessageBox);
  // The clock stands in 2026, so an update that ran despite the cancel would have replaced 2001.
  QCOMPARE(ReadBytes(page), old);
}

void IncludeMarkersTest::updateReloadsOpenFileAndReportsErrors() {
  // Replaces the clock from init, so the year must come out as 2027; cleanup puts the real clock
  // back.
  IncludeClock = [] { return kLater; };
  ProjectInfo.Open = true;
  ProjectInfo.FilesDir = FFixture.FilePath("site") + "/";
  // Yields two errors from one page, a missing file and an unknown type, while a.html is still
  // updated.
  const QString other = Write("site/b.html", "<!--esi file=\"gone.txt\"-->x<!--/esi file--><!--esi odd=\"\"-->y<!--/esi odd-->");
  TformMain main;
  main.show();
  const QString page = FFixture.FilePath("site/a.html");
  TformChild *child = OpenWrittenFile(main, page, "<!--esi date=\"yyyy\"-->2001<!--/esi date-->");
  QVERIFY(child);
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests.append(request);
    if (auto *dialog = qobject_cast<TformIncludes *>(request.Dialog))
      return dialog->listBox->count() == 2 ? TModalReply{1} : TModalReply{2};
    return TModalReply{1};
  });
  main.actionProjectIncludes->trigger();
  QCOMPARE(ReadBytes(page), QByteArray("<!--esi date=\"yyyy\"-->2027<!--/esi date-->"));
  // The open editor has to show the new text too, or saving it later would write the old date
  // back.
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0), QStringLiteral("<!--esi date=\"yyyy\"-->2027<!--/esi date-->"));
  QCOMPARE(FFixture.Requests.size(), 3);
  // The last request reports the errors, one per CRLF-separated line, in the order of the markers
  // in b.html.
  const QStringList lines = FFixture.Requests.last().Text.split("\r\n");
  QCOMPARE(lines.size(), 2);
  QVERIFY(lines.at(0).contains("gone.txt"));
  QVERIFY(lines.at(1).startsWith("Unbekannter Include-Typ"));
  QVERIFY(!other.isEmpty());
}

// The moc file is included below because the class with Q_OBJECT is defined in this source file;
// Qt Test finds the test slots through the meta-object it contains.
QTEST_MAIN(IncludeMarkersTest)
#include "IncludeMarkers_test.moc"
