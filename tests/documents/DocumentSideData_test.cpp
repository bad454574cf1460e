// Tests of the per-file side data: line colours, bookmarks and caret positions.
#include "DocumentTestSupport.h"

#include "documents/DocumentSideData.h"
#include "documents/uLineTypes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void FillLines(TSrcEditStringList &lines, int count) {
  for (int i = 0; i < count; ++i)
    lines.Add(QStringLiteral("line %1").arg(i));
}

// The stored-bytes tests spell this path out in their expected output, and
// documentWithoutBookmarksLeavesNoSection() searches for its "index.php". Changing the name means
// changing those literals too, or the search would pass without proving anything.
const QString DocName = QStringLiteral("/home/user/site/index.php");

}  // namespace

// Checks how line colours, bookmarks and caret positions are stored per document name and read
// back. Tests that need a file write it in a temporary folder of their own, and the class has no
// fields, so the tests can run in any order. A round trip writes from one object and reads into a
// fresh one, so a match can come only from the file. The damage tests write a section by hand,
// mixing bad entries with good ones or with values out of range, and check what survives the
// reading.
class DocumentSideDataTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void lineColourLivesInTheObjectSlot();
  void colourRunsAreStoredAndComeBack();
  void colourRunsOfALongerTextColourWhatRemains();
  void damagedColourRunsAreSkipped();
  void bookmarksAreStoredAndComeBack();
  void documentWithoutBookmarksLeavesNoSection();
  void damagedBookmarkEntriesAreSkipped();
  void namesDifferingInCaseKeepTheirOwnSections();
  void sectionsOfOlderFilesLoadForTheirNames();
  void caretPositionIsRememberedByFileName();
  void damagedCaretEntryIsNotFound();
};

void DocumentSideDataTest::lineColourLivesInTheObjectSlot() {
  TSrcEditStringList lines;
  FillLines(lines, 3);
  SetLineColor(lines, 1, 3);
  QCOMPARE(GetLineColor(lines, 1), uint8_t(3));
  // The colour sits in the object pointer of the line itself: a colour other than 0 makes it
  // non-null, and setting 0 must bring back null rather than leave a stored zero behind.
  QVERIFY(lines.GetObject(1) != nullptr);
  SetLineColor(lines, 1, 0);
  QVERIFY(lines.GetObject(1) == nullptr);
  SetLineColor(lines, 3, 2); // outside: nothing
  SetLineColor(lines, -1, 2);
  // Three lines have the indexes 0 to 2, so 3 is the first one outside. Reading there gives 0, the
  // same value as an uncoloured line.
  QCOMPARE(GetLineColor(lines, 3), uint8_t(0));
  // The colour moves with its line.
  SetLineColor(lines, 2, 4);
  lines.Insert(0, QStringLiteral("new"));
  QCOMPARE(GetLineColor(lines, 3), uint8_t(4));
  QCOMPARE(GetLineColor(lines, 2), uint8_t(0));
}

void DocumentSideDataTest::colourRunsAreStoredAndComeBack() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("colorlines.dat");
  // A section of another document that ends without an empty line. Writing must keep its bytes and
  // put the separating empty line before the new section.
  QVERIFY(WriteBytes(ini, "[/other.php]\r\nLineBegin_0=1\r\nColor_0=1\r\nLineEnd_0=1\r\n"));
  TSrcEditStringList lines;
  FillLines(lines, 12);
  for (int line : {3, 4, 5})
    SetLineColor(lines, line, 2);
  SetLineColor(lines, 9, 4);
  SetLineColor(lines, 10, 2);
  QVERIFY(WriteDocumentColorLines(ini, DocName, lines));
  // Begin and end are zero-based and both belong to the run, so a single coloured line has the
  // same number twice, as with 9 and 9.
  QCOMPARE(ReadBytes(ini), QByteArray("[/other.php]\r\nLineBegin_0=1\r\nColor_0=1\r\nLineEnd_0=1\r\n"
                                      "\r\n[/home/user/site/index.php]\r\n"
                                      "LineBegin_0=3\r\nColor_0=2\r\nLineEnd_0=5\r\n"
                                      "LineBegin_1=9\r\nColor_1=4\r\nLineEnd_1=9\r\n"
                                      "LineBegin_2=10\r\nColor_2=2\r\nLineEnd_2=10\r\n\r\n"));

  TSrcEditStringList reopened;
  FillLines(reopened, 12);
  ReadDocumentColorLines(ini, DocName, reopened);
  for (int line = 0; line < 12; ++line)
    QCOMPARE(GetLineColor(reopened, line), GetLineColor(lines, line));

  // Storing again replaces the section.
  SetLineColor(lines, 9, 0);
  SetLineColor(lines, 10, 0);
  QVERIFY(WriteDocumentColorLines(ini, DocName, lines));
  QVERIFY(!ReadBytes(ini).contains("LineBegin_1"));
}

void DocumentSideDataTest::colourRunsOfALongerTextColourWhatRemains() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("colorlines.dat");
  QVERIFY(WriteBytes(ini, "[" + DocName.toUtf8() + "]\r\nLineBegin_0=3\r\nColor_0=1\r\nLineEnd_0=2000000000\r\n"));
  TSrcEditStringList lines;
  FillLines(lines, 5);
  ReadDocumentColorLines(ini, DocName, lines);
  QCOMPARE(GetLineColor(lines, 2), uint8_t(0));
  QCOMPARE(GetLineColor(lines, 3), uint8_t(1));
  QCOMPARE(GetLineColor(lines, 4), uint8_t(1));
}

void DocumentSideDataTest::damagedColourRunsAreSkipped() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("colorlines.dat");
  QVERIFY(WriteBytes(ini, "[" + DocName.toUtf8() +
                              "]\r\nLineBegin_0=x\r\nColor_0=1\r\nLineEnd_0=2\r\n"
                              "LineBegin_1=4\r\nColor_1=2\r\nLineEnd_1=3\r\n"
                              "LineBegin_2=5\r\nColor_2=99\r\nLineEnd_2=5\r\n"
                              "LineBegin_3=6\r\nColor_3=3\r\nLineEnd_3=7\r\n"));
  TSrcEditStringList lines;
  FillLines(lines, 10);
  ReadDocumentColorLines(ini, DocName, lines);
  for (int line = 0; line < 10; ++line)
    QCOMPARE(GetLineColor(lines, line), uint8_t(line == 6 || line == 7 ? 3 : 0));
}

void DocumentSideDataTest::bookmarksAreStoredAndComeBack() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("bookmarks.dat");
  TDocumentBookmarks bookmarks;
  // The slots are filled out of order, yet the file lists 0 before 7. Slots that are not set write
  // no keys.
  bookmarks[7] = {5, 120};
  bookmarks[0] = {1, 2};
  QVERIFY(WriteDocumentBookmarks(ini, DocName, bookmarks));
  QCOMPARE(ReadBytes(ini), QByteArray("[/home/user/site/index.php]\r\nBookmark_0_X=1\r\nBookmark_0_Y=2\r\n"
                                      "Bookmark_7_X=5\r\nBookmark_7_Y=120\r\n\r\n"));
  const TDocumentBookmarks back = ReadDocumentBookmarks(ini, DocName);
  for (int n = 0; n < 10; ++n) {
    QCOMPARE(back[size_t(n)].X, bookmarks[size_t(n)].X);
    QCOMPARE(back[size_t(n)].Y, bookmarks[size_t(n)].Y);
  }
  // A name without a section gives bookmarks that are not set, even though the file exists and
  // holds another document.
  QVERIFY(!ReadDocumentBookmarks(ini, QStringLiteral("/home/user/site/other.php"))[7].IsSet());
}

void DocumentSideDataTest::documentWithoutBookmarksLeavesNoSection() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("bookmarks.dat");
  TDocumentBookmarks bookmarks;
  bookmarks[3] = {1, 1};
  QVERIFY(WriteDocumentBookmarks(ini, DocName, bookmarks));
  // Writing a set with no bookmarks has to remove the section stored just before, otherwise slot 3
  // would return the next time the document is read.
  QVERIFY(WriteDocumentBookmarks(ini, DocName, TDocumentBookmarks()));
  QVERIFY(!ReadBytes(ini).contains("index.php"));
}

void DocumentSideDataTest::damagedBookmarkEntriesAreSkipped() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("bookmarks.dat");
  // Slot "x" is no number, slot 2 has an unreadable X, slot 3 lacks its Y, slot 4 has a negative
  // X, and one key has no underscore at all. A slot counts only when both of its values are
  // usable, which leaves slot 5.
  QVERIFY(WriteBytes(ini, "[" + DocName.toUtf8() +
                              "]\r\nBookmark_x_X=1\r\nBookmark_2_X=abc\r\nBookmark_2_Y=4\r\nNoUnderscore=1\r\n"
                              "Bookmark_3_X=2\r\nBookmark_4_X=-1\r\nBookmark_4_Y=9\r\nBookmark_5_X=6\r\nBookmark_5_Y=7\r\n"));
  const TDocumentBookmarks back = ReadDocumentBookmarks(ini, DocName);
  for (int n = 0; n < 10; ++n)
    QCOMPARE(back[size_t(n)].IsSet(), n == 5);
  QCOMPARE(back[5].X, 6);
  QCOMPARE(back[5].Y, 7);
}

void DocumentSideDataTest::namesDifferingInCaseKeepTheirOwnSections() {
  QTemporaryDir dir;
  const QString bookmarksIni = dir.filePath("bookmarks.dat");
  const QString coloursIni = dir.filePath("colorlines.dat");
  const QString upper = QStringLiteral("/a/Page.php");
  const QString lower = QStringLiteral("/a/page.php");
  TDocumentBookmarks first;
  first[1] = {2, 3};
  TDocumentBookmarks second;
  second[7] = {5, 9};
  // Both names go into the same file one after the other. If sections were matched without regard
  // to case, the second write would replace the first.
  QVERIFY(WriteDocumentBookmarks(bookmarksIni, upper, first));
  QVERIFY(WriteDocumentBookmarks(bookmarksIni, lower, second));
  TSrcEditStringList upperLines;
  FillLines(upperLines, 6);
  SetLineColor(upperLines, 1, 3);
  TSrcEditStringList lowerLines;
  FillLines(lowerLines, 6);
  SetLineColor(lowerLines, 4, 2);
  QVERIFY(WriteDocumentColorLines(coloursIni, upper, upperLines));
  QVERIFY(WriteDocumentColorLines(coloursIni, lower, lowerLines));

  const TDocumentBookmarks upperBack = ReadDocumentBookmarks(bookmarksIni, upper);
  const TDocumentBookmarks lowerBack = ReadDocumentBookmarks(bookmarksIni, lower);
  QCOMPARE(upperBack[1].Y, 3);
  QVERIFY(!upperBack[7].IsSet());
  QCOMPARE(lowerBack[7].Y, 9);
  QVERIFY(!lowerBack[1].IsSet());
  // A third spelling matches neither section, so there is no falling back to a name that differs
  // only in case.
  QVERIFY(!ReadDocumentBookmarks(bookmarksIni, QStringLiteral("/a/PAGE.php"))[1].IsSet());
  TSrcEditStringList reopened;
  FillLines(reopened, 6);
  ReadDocumentColorLines(coloursIni, upper, reopened);
  QCOMPARE(GetLineColor(reopened, 1), uint8_t(3));
  QCOMPARE(GetLineColor(reopened, 4), uint8_t(0));
}

void DocumentSideDataTest::sectionsOfOlderFilesLoadForTheirNames() {
  QTemporaryDir dir;
  const QString ini = dir.filePath("bookmarks.dat");
  // The section is written by hand under the plain path, so the test depends on the stored form
  // and not on what the writer produces today.
  QVERIFY(WriteBytes(ini, "[/a/Page.php]\r\nBookmark_2_X=1\r\nBookmark_2_Y=4\r\n\r\n"));
  QCOMPARE(ReadDocumentBookmarks(ini, QStringLiteral("/a/Page.php"))[2].Y, 4);
  QVERIFY(!ReadDocumentBookmarks(ini, QStringLiteral("/a/page.php"))[2].IsSet());
  // Saving the other name leaves the older section alone.
  TDocumentBookmarks other;
  other[0] = {1, 1};
  QVERIFY(WriteDocumentBookmarks(ini, QStringLiteral("/a/page.php"), other));
  QCOMPARE(ReadDocumentBookmarks(ini, QStringLiteral("/a/Page.php"))[2].Y, 4);
}

void DocumentSideDataTest::caretPositionIsRememberedByFileName() {
  QStringList positions = {QStringLiteral("/a.php=3~4")};
  // An unknown name gets a new entry, while the next call finds "/a.php" already listed and
  // replaces its 3~4 by 1~9, so one entry per name remains.
  RememberCaretPosition(positions, QStringLiteral("/b=c.php"), 7, 120);
  RememberCaretPosition(positions, QStringLiteral("/a.php"), 1, 9);
  QCOMPARE(positions, QStringList({QStringLiteral("/a.php=1~9"), QStringLiteral("/b=c.php=7~120")}));
  int line = 0;
  QVERIFY(FindCaretLine(positions, QStringLiteral("/b=c.php"), line));
  QCOMPARE(line, 120);
  QVERIFY(FindCaretLine(positions, QStringLiteral("/a.php"), line));
  QCOMPARE(line, 9);
  // The stored name contains "=" itself. Splitting the entry at the first "=" would make "/b" a
  // known name, and "/b=c.php" would not be found.
  QVERIFY(!FindCaretLine(positions, QStringLiteral("/b"), line));
  QVERIFY(!FindCaretLine(positions, QStringLiteral("/A.php"), line));
}

void DocumentSideDataTest::damagedCaretEntryIsNotFound() {
  const QStringList positions = {QStringLiteral("/a.php=3"), QStringLiteral("/b.php=3~x"), QStringLiteral("/c.php=3~0")};
  int line = 42;
  for (const char *name : {"/a.php", "/b.php", "/c.php"})
    QVERIFY(!FindCaretLine(positions, QString::fromLatin1(name), line));
  // On failure the output argument keeps its value, so a caller may preset a default before
  // asking.
  QCOMPARE(line, 42);
}

QTEST_GUILESS_MAIN(DocumentSideDataTest)
#include "DocumentSideData_test.moc"
