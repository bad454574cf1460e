// Tests of the notes file: note lines, the blocks of each file and the export start folder.
#include "documents/NotesFile.h"

#include <QtTest>

// Checks the text format of notes in both directions and the editing of the line list that holds
// them. A block is a header line, "~" plus the file's path, followed by its note lines up to the
// next header. ParseNoteLine and NoteLine convert single lines, while FindFileNotes and
// ReplaceFileNotes work on whole blocks. NotesExportFolder is separate and picks a folder from two
// paths. The tests pass lists and strings in memory and share only the separator constant.
class NotesFileTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void parseNoteLine_data();
  void parseNoteLine();
  void twoLineTextRoundTrips();
  void savingReplacesOnlyTheFilesBlocks_data();
  void savingReplacesOnlyTheFilesBlocks();
  void blockNamesCompareExactly();
  void exportFolder_data();
  void exportFolder();
};

namespace {
// Stands between the six fields of a note line: left, top, size, colour, hint, text. As a QString
// it also lets the plain literals around it be joined with +.
const QString S = QStringLiteral("$~separator~$");
}

void NotesFileTest::parseNoteLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("colour");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QString>("text");
  // The + operator binds tighter than <<, so the whole line is joined first and goes into the row
  // as one value. The values after it must follow the order and types of the columns above.
  QTest::newRow("plain") << "50" + S + "30" + S + "2" + S + "1" + S + "17.12.26 08:00:00" + S + "Hallo" << true << 50
                         << 2 << 1 << "17.12.26 08:00:00" << "Hallo";
  // Only the first five separators divide fields; a sixth belongs to the text, which here stays
  // "a", separator, "b".
  QTest::newRow("separator inside the text stays") << "1" + S + "2" + S + "0" + S + "0" + S + "h" + S + "a" + S + "b"
                                                   << true << 1 << 0 << 0 << "h" << "a" + S + "b";
  // Breaks and blanks at both ends are dropped, and only the marker between "eins" and "zwei"
  // becomes a newline.
  QTest::newRow("line breaks and blanks of the text")
      << "1" + S + "2" + S + "0" + S + "0" + S + "h" + S + "  $line_break$eins$line_break$zwei$line_break$ " << true << 1
      << 0 << 0 << "h" << "eins\nzwei";
  // An integer out of range is replaced by 0 and the line is still accepted, unlike a value that
  // is no integer, which rejects the line.
  QTest::newRow("size and colour outside 0-3 read as 0")
      << "1" + S + "2" + S + "7" + S + "-1" + S + "h" + S + "t" << true << 1 << 0 << 0 << "h" << "t";
  // The fifth separator is present, so the text field exists and is merely empty. Without that
  // separator, as in the next row, the line is refused.
  QTest::newRow("empty text") << "1" + S + "2" + S + "3" + S + "3" + S + "h" + S << true << 1 << 3 << 3 << "h" << "";
  QTest::newRow("four separators") << "1" + S + "2" + S + "0" + S + "0" + S + "h" << false << 0 << 0 << 0 << ""
                                   << "";
  QTest::newRow("non-integer left") << "x" + S + "2" + S + "0" + S + "0" + S + "h" + S + "t" << false << 0 << 0 << 0
                                    << "" << "";
  QTest::newRow("non-integer colour") << "1" + S + "2" + S + "0" + S + "1.5" + S + "h" + S + "t" << false << 0 << 0
                                      << 0 << "" << "";
  QTest::newRow("empty line") << QString() << false << 0 << 0 << 0 << "" << "";
}

void NotesFileTest::parseNoteLine() {
  QFETCH(QString, line);
  QFETCH(bool, ok);
  TNoteRecord note;
  QCOMPARE(ParseNoteLine(line, note), ok);
  // For a refused line the remaining columns are placeholders, so the record is not compared.
  if (!ok)
    return;
  QTEST(note.Left, "left");
  QTEST(note.Size, "size");
  QTEST(note.Colour, "colour");
  QTEST(note.Hint, "hint");
  QTEST(note.Text, "text");
}

void NotesFileTest::twoLineTextRoundTrips() {
  const TNoteRecord note{10, 20, 1, 2, QStringLiteral("hint"), QStringLiteral("\n\nerste\r\nzweite\n\n")};
  const QString line = NoteLine(note);
  // A note has to fit on one line: the outer newlines are cut and the inner "\r\n" becomes a
  // single marker, not two. The text therefore comes back trimmed and with "\n", not exactly as it
  // went in.
  QCOMPARE(line, "10" + S + "20" + S + "1" + S + "2" + S + "hint" + S + "erste$line_break$zweite");
  TNoteRecord back;
  QVERIFY(ParseNoteLine(line, back));
  QCOMPARE(back.Text, QStringLiteral("erste\nzweite"));
  QCOMPARE(back.Left, 10);
  QCOMPARE(back.Top, 20);
}

void NotesFileTest::savingReplacesOnlyTheFilesBlocks_data() {
  const QString a = "10" + S + "10" + S + "0" + S + "3" + S + "ha" + S + "A";
  const QString b = "20" + S + "20" + S + "1" + S + "0" + S + "hb" + S + "B";
  const QString c = "30" + S + "30" + S + "2" + S + "1" + S + "hc" + S + "C";
  const QString n = "40" + S + "40" + S + "0" + S + "0" + S + "hn" + S + "Neu";
  QTest::addColumn<QStringList>("before");
  QTest::addColumn<bool>("withNote");
  QTest::addColumn<QStringList>("after");
  // The new block goes to the end instead of the old place, and the empty line behind note b
  // disappears with its block.
  QTest::newRow("middle block replaced, others kept")
      << QStringList{"~/a.php", a, "~/b.php", b, "", "~/c.php", c} << true
      << QStringList{"~/a.php", a, "~/c.php", c, "~/b.php", n};
  // A header directly followed by another header is a block without notes; removing it must not
  // take the lines of "~/a.php" along.
  QTest::newRow("empty block at the top, followed by others")
      << QStringList{"~/b.php", "~/a.php", a, "~/c.php", c} << true
      << QStringList{"~/a.php", a, "~/c.php", c, "~/b.php", n};
  QTest::newRow("every duplicate block goes")
      << QStringList{"~/b.php", b, "~/a.php", a, "~/b.php", b, b} << true
      << QStringList{"~/a.php", a, "~/b.php", n};
  // Without notes no header is written either, so no empty block stays behind.
  QTest::newRow("no notes left removes the block")
      << QStringList{"~/a.php", a, "~/b.php", b, "~/c.php", c} << false << QStringList{"~/a.php", a, "~/c.php", c};
  QTest::newRow("lines before the first block stay")
      << QStringList{"kopf", "~/b.php", b} << false << QStringList{"kopf"};
  QTest::newRow("empty file") << QStringList{} << true << QStringList{"~/b.php", n};
}

void NotesFileTest::savingReplacesOnlyTheFilesBlocks() {
  QFETCH(QStringList, before);
  QFETCH(bool, withNote);
  QList<TNoteRecord> notes;
  if (withNote)
    notes.append({40, 40, 0, 0, QStringLiteral("hn"), QStringLiteral("Neu")});
  // The path is passed without the "~" of the header line. The list is changed in place, which is
  // why "before" is compared with the column "after" below.
  ReplaceFileNotes(before, QStringLiteral("/b.php"), notes);
  QTEST(before, "after");
}

void NotesFileTest::blockNamesCompareExactly() {
  const QStringList lines = {"~/x/Page.php", "1" + S + "2" + S + "0" + S + "0" + S + "h" + S + "gross", "~/x/page.php",
                             "3" + S + "4" + S + "0" + S + "0" + S + "h" + S + "klein", "damaged",
                             "5" + S + "6" + S + "0" + S + "0" + S + "h" + S + "zwei"};
  // The lookup takes the second block only, since "Page.php" and "page.php" count as different
  // files. The line "damaged" does not parse and is skipped without ending the block, so the note
  // "zwei" after it is still found.
  const QList<TNoteRecord> notes = FindFileNotes(lines, QStringLiteral("/x/page.php"));
  // A wrong size ends the test here, before the two entries are indexed.
  QCOMPARE(notes.size(), 2);
  QCOMPARE(notes[0].Text, QStringLiteral("klein"));
  QCOMPARE(notes[1].Text, QStringLiteral("zwei"));
  QVERIFY(FindFileNotes(lines, QStringLiteral("/x/PAGE.php")).isEmpty());
}

void NotesFileTest::exportFolder_data() {
  QTest::addColumn<QString>("explorer");
  QTest::addColumn<QString>("project");
  QTest::addColumn<QString>("start");
  QTest::newRow("no project") << "/home/u/web" << "" << "/home/u/web";
  QTest::newRow("inside the project") << "/p/files/css" << "/p/files" << "/p/files/css";
  QTest::newRow("the project folder itself") << "/p/files/" << "/p/files" << "/p/files/";
  // A bare prefix test would accept "/p/files-old" as part of "/p/files"; the match has to end at
  // a folder boundary.
  QTest::newRow("a name that only starts alike") << "/p/files-old" << "/p/files" << "/p/files";
  // The chosen path is returned as given, including its trailing slash.
  QTest::newRow("outside") << "/q" << "/p/files/" << "/p/files/";
}

void NotesFileTest::exportFolder() {
  QFETCH(QString, explorer);
  QFETCH(QString, project);
  QTEST(NotesExportFolder(explorer, project), "start");
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below belongs
// here because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(NotesFileTest)
#include "NotesFile_test.moc"
