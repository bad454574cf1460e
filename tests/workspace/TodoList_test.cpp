// Tests of the to-do entries without a window: side-file lines, percentages, order, changelog and print text.
#include "workspace/TodoList.h"

#include <QtTest>

namespace {

// Tests the functions behind the to-do list on plain rows, with no window and no file. Entry
// builds a row, and the tests pass such rows through parsing and writing of side-file lines,
// sorting, percentages and the texts for changelog and print. Sorting comes before grouping in the
// changelog test, as the group order follows the row order. An entry without a changelog part
// carries the type "$nil$", which is the default here.
TTodoRow Entry(const QString &description, const QString &version, bool done, const QString &type = "$nil$",
               const QString &text = QString(), const QString &user = QString(), const QString &priority = "1") {
  TTodoRow row;
  row.Entry.Description = description;
  row.Version = version;
  row.Done = done;
  row.Entry.ChangelogType = type;
  row.Entry.ChangelogText = text;
  row.User = user;
  row.Priority = priority;
  return row;
}

// Labels end in a colon because the output puts a value right behind them. VersionLabel, for
// example, also heads the changelog groups, as in "Version: 2.0 (1 Einträge)".
TTodoTexts Texts() {
  TTodoTexts texts;
  texts.ColumnCaptions = {"Beschreibung", "Benutzer", "Kategorie", "Version", "Priorität"};
  texts.UserLabel = "Benutzer:";
  texts.CategoryLabel = "Kategorie:";
  texts.VersionLabel = "Version:";
  texts.PriorityLabel = "Priorität:";
  texts.DescriptionLabel = "Beschreibung:";
  return texts;
}

// Puts version and state into one text, "+" for done and "-" for pending, so a single comparison
// checks the order by version and the order within equal versions.
QStringList Versions(const QList<TTodoRow> &rows) {
  QStringList versions;
  for (const TTodoRow &row : rows)
    versions << row.Version + (row.Done ? "+" : "-");
  return versions;
}

}  // namespace

class TodoListTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void linesRoundTrip_data();
  void linesRoundTrip();
  void damagedLinesAreRefused_data();
  void damagedLinesAreRefused();
  void readingKeepsSeparatorsInTheChangelogText();
  void percentagesRoundHalfToEven_data();
  void percentagesRoundHalfToEven();
  void equalRowsPutDoneFirst();
  void versionsSortNumerically();
  void changelogMarkers_data();
  void changelogMarkers();
  void changelogGroupsDoneEntriesByVersion();
  void groupedPrintCountsEachGroup();
};

void TodoListTest::linesRoundTrip_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("type");
  // Five separators give six fields: description, user, category, version, priority and done,
  // which is -1 or 0. Two more add the changelog type and text. Each description line ends in
  // "$line_break$", and the caption shows every break as a blank, hence the blank at its end.
  QTest::newRow("without changelog part: five separators")
      << "Login bauen$line_break$$~separator~$anna$~separator~$Web$~separator~$2.0$~separator~$3$~separator~$-1"
      << "Login bauen " << "$nil$";
  QTest::newRow("two description lines")
      << "eins$line_break$zwei$line_break$$~separator~$$~separator~$$~separator~$1.9$~separator~$1$~separator~$0"
      << "eins zwei " << "$nil$";
  QTest::newRow("with changelog part, empty text")
      << "x$line_break$$~separator~$b$~separator~$c$~separator~$1$~separator~$5$~separator~$0$~separator~$[+] "
         "Hinzufügt$~separator~$"
      << "x " << "[+] Hinzufügt";
}

void TodoListTest::linesRoundTrip() {
  QFETCH(QString, line);
  TTodoRow row;
  QVERIFY(ParseTodoLine(line, row));
  QTEST(row.Caption(), "caption");
  QTEST(row.Entry.ChangelogType, "type");
  QVERIFY(row.Entry.Description.endsWith("\r\n"));
  // Writing must give back the very line that was read, including whether the changelog part was
  // there at all.
  QCOMPARE(TodoLine(row), line);
}

// A line that fails any of these checks is refused as a whole. The first row lacks the done field,
// the others have text where a number or a Boolean belongs.
void TodoListTest::damagedLinesAreRefused_data() {
  QTest::addColumn<QString>("line");
  QTest::newRow("four separators") << "a$~separator~$b$~separator~$c$~separator~$1$~separator~$3";
  QTest::newRow("priority not a number") << "a$~separator~$b$~separator~$c$~separator~$1$~separator~$hoch$~separator~$0";
  QTest::newRow("done not a Boolean") << "a$~separator~$b$~separator~$c$~separator~$1$~separator~$2$~separator~$ja";
  QTest::newRow("empty line") << "";
}

void TodoListTest::damagedLinesAreRefused() {
  QFETCH(QString, line);
  TTodoRow row;
  QVERIFY(!ParseTodoLine(line, row));
}

void TodoListTest::readingKeepsSeparatorsInTheChangelogText() {
  TTodoRow row;
  // Done may also be spelled True, not just -1 or 0. Behind the seventh separator the rest of the
  // line is the changelog text, so a further separator stays part of it.
  QVERIFY(ParseTodoLine("a$~separator~$$~separator~$$~separator~$1$~separator~$2$~separator~$True$~separator~$Fix"
                        "$~separator~$x$~separator~$y",
                        row));
  QVERIFY(row.Done);
  QCOMPARE(row.Entry.ChangelogType, QStringLiteral("Fix"));
  QCOMPARE(row.Entry.ChangelogText, QStringLiteral("x$~separator~$y"));
}

void TodoListTest::percentagesRoundHalfToEven_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("percent");
  QTest::newRow("1 of 3") << 1 << 3 << 33;
  QTest::newRow("2 of 3") << 2 << 3 << 67;
  // Exactly half goes to the even neighbour: 12.5 becomes 12, while 37.5 becomes 38. Ordinary
  // rounding would make 13 of the first.
  QTest::newRow("1 of 8 (12.5)") << 1 << 8 << 12;
  QTest::newRow("3 of 8 (37.5)") << 3 << 8 << 38;
  // A total of 0 has to give 0 and must not reach the division.
  QTest::newRow("empty list") << 0 << 0 << 0;
}

void TodoListTest::percentagesRoundHalfToEven() {
  QFETCH(int, count);
  QFETCH(int, total);
  QTEST(TodoPercent(count, total), "percent");
  TTodoTexts texts;
  if (count == 1 && total == 3)
    QCOMPARE(CheckedText(texts, 1, 3), QStringLiteral("1 erledigte Einträge (33%)"));
}

void TodoListTest::equalRowsPutDoneFirst() {
  QList<TTodoRow> rows{Entry("a", "1.0", false), Entry("b", "1.0", true), Entry("c", "0.5", false)};
  SortTodoRows(rows, 3, false);
  QCOMPARE(Versions(rows), (QStringList{"0.5-", "1.0+", "1.0-"}));
  // Descending turns the tie around too, so the pending entry now precedes the done one. Done
  // first holds for the ascending order only.
  SortTodoRows(rows, 3, true);
  QCOMPARE(Versions(rows), (QStringList{"1.0-", "1.0+", "0.5-"}));
}

void TodoListTest::versionsSortNumerically() {
  // The parts are compared as numbers, so 9 comes before 10. As text, "1.10" would come first.
  QList<TTodoRow> rows{Entry("a", "1.10", false), Entry("b", "1.9", false)};
  SortTodoRows(rows, 3, false);
  QCOMPARE(Versions(rows), (QStringList{"1.9-", "1.10-"}));
}

void TodoListTest::changelogMarkers_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("marker");
  // When "]" is the third character, the first three are the marker. Otherwise the whole type is
  // put in brackets, even if it already starts with one, as the last row shows.
  QTest::newRow("standard type") << "[+] Hinzufügt" << "[+]";
  QTest::newRow("own word") << "Fix" << "[Fix]";
  QTest::newRow("two characters") << "ab" << "[ab]";
  QTest::newRow("bracket not third") << "[Neu] x" << "[[Neu] x]";
}

void TodoListTest::changelogMarkers() {
  QFETCH(QString, type);
  QTEST(ChangelogMarker(type), "marker");
}

void TodoListTest::changelogGroupsDoneEntriesByVersion() {
  // Pending entries and done ones of type "$nil$" are left out, so 1.10 counts one entry of two
  // and 3.0 gets no group. The text of "alt" is only blanks, so its description stands in.
  QList<TTodoRow> rows{Entry("Anmeldung\r\n", "2.0", true, "[+] Hinzufügt", "Login"),
                       Entry("offen\r\n", "2.0", false, "[+] Hinzufügt", "nicht fertig"),
                       Entry("alt\r\n", "1.9", true, "Fix", "  "),
                       Entry("neu\r\n", "1.10", true, "[*] Geändert", "Menü"),
                       Entry("nur offen\r\n", "3.0", false, "[-] Entfernt", "weg"),
                       Entry("ohne Typ\r\n", "1.10", true)};
  SortTodoRows(rows, 3, true);
  QCOMPARE(ChangelogLines(rows, Texts()),
           (QStringList{"Version: 2.0 (1 Einträge)", QString(30, '='), "[+] Login", "",
                        "Version: 1.10 (1 Einträge)", QString(30, '='), "[*] Menü", "",
                        "Version: 1.9 (1 Einträge)", QString(30, '='), "[Fix] alt ", ""}));
  // Here pending entries count as well, which is why "[-] Entfernt" appears. A type is listed
  // once, "$nil$" not at all, and the order is that of first appearance in the sorted rows.
  QCOMPARE(UsedChangeTypes(rows), (QStringList{"[-] Entfernt", "[+] Hinzufügt", "[*] Geändert", "Fix"}));
}

void TodoListTest::groupedPrintCountsEachGroup() {
  QList<TTodoRow> rows{Entry("a\r\n", "1", true, "$nil$", "", "anna", "2"),
                       Entry("b\r\n", "1", false, "$nil$", "", "anna", "3"),
                       Entry("c\r\n", "1", false, "$nil$", "", "bert", "1")};
  const QStringList lines = TodoPrintBody(rows, 1, Texts());
  QCOMPARE(lines.mid(0, 4), (QStringList{"Benutzer: anna (2 Einträge)",
                                         "1 erledigte Einträge (50%)   1 ausstehende Einträge (50%)",
                                         QString(30, '='), "Benutzer: anna"}));
  QCOMPARE(lines.mid(6, 3), (QStringList{"Priorität: 2   Status: Erledigt", "Beschreibung: a ", ""}));
  QCOMPARE(lines.value(15), QString());
  QCOMPARE(lines.value(16), QStringLiteral("Benutzer: bert (1 Einträge)"));
  // Each group has 3 heading lines, 6 lines per entry and a blank line at its end: 3 + 2 * 6 + 1
  // for anna and 3 + 6 + 1 for bert make 26.
  QCOMPARE(lines.size(), 26);
  // Column 0 means no grouping, so just the six lines of each entry remain.
  QCOMPARE(TodoPrintBody(rows, 0, Texts()).size(), 3 * 6);
}

// A core application is enough, since no widget is created.
QTEST_GUILESS_MAIN(TodoListTest)
#include "TodoList_test.moc"
