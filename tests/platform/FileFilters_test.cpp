// Tests of turning the program's file filters into Qt's name filters.
#include "platform/ui/FileFilters.h"

#include <QtTest>

// Checks in data-driven rows how a "description|masks|description|masks" string becomes Qt name
// filters, and how a filter's position translates to a name filter and back. Each _data method
// fills the table whose rows the method of the same base name fetches by column name, so both must
// agree on names and types.
class FileFiltersTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void nameFilters_data();
  void nameFilters();
  void indexRoundTrip_data();
  void indexRoundTrip();
};

void FileFiltersTest::nameFilters_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("one pair") << "HTML|*.html;*.htm" << QStringList{"HTML (*.html *.htm)"};
  QTest::newRow("pairs in order") << "Text|*.txt|Projekt-Dateien|*.hvp"
                                  << QStringList{"Text (*.txt)", "Projekt-Dateien (*.hvp)"};
  // Blanks around a mask are trimmed, and the empty piece after the last semicolon yields no mask.
  QTest::newRow("trailing semicolon and blanks") << "PHP|*.php; *.inc;" << QStringList{"PHP (*.php *.inc)"};
  QTest::newRow("*.* means every file") << "Alle Dateien|*.*" << QStringList{"Alle Dateien (*)"};
  QTest::newRow("a mask listed twice once") << "XML|*.xml;*.xml" << QStringList{"XML (*.xml)"};
  // "Alle" is a third piece without a fourth, so just the pair before it survives.
  QTest::newRow("description without masks is dropped") << "Text|*.txt|Alle" << QStringList{"Text (*.txt)"};
  QTest::newRow("empty") << "" << QStringList{};
  QTest::newRow("description with its own parentheses")
      << "INI Files (*.ini)|*.ini" << QStringList{"INI Files (*.ini) (*.ini)"};
}

void FileFiltersTest::nameFilters() {
  QFETCH(QString, filter);
  QFETCH(QStringList, expected);
  QCOMPARE(QtNameFilters(filter), expected);
}

void FileFiltersTest::indexRoundTrip_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("nameFilter");
  QTest::addColumn<int>("back");
  QTest::newRow("first") << 1 << "HTML (*.html)" << 1;
  QTest::newRow("last") << 3 << "Alle Dateien (*)" << 3;
  QTest::newRow("middle") << 2 << "Text (*.txt)" << 2;
  // Positions count from 1. With three filters, 4 and 0 both give an empty name filter, and an
  // empty name filter leads back to 1, the first filter.
  QTest::newRow("past the end") << 4 << "" << 1;
  QTest::newRow("zero") << 0 << "" << 1;
}

void FileFiltersTest::indexRoundTrip() {
  QFETCH(int, index);
  QFETCH(QString, nameFilter);
  QFETCH(int, back);
  const QString filter = QStringLiteral("HTML|*.html|Text|*.txt|Alle Dateien|*.*");
  QCOMPARE(QtNameFilterAt(filter, index), nameFilter);
  QCOMPARE(FilterIndexOf(filter, nameFilter), back);
  // Qt reports the description alone when the dialog hides the patterns.
  if (!nameFilter.isEmpty())
    QCOMPARE(FilterIndexOf(filter, nameFilter.section(QStringLiteral(" ("), 0, 0)), back);
}

QTEST_MAIN(FileFiltersTest)
#include "FileFilters_test.moc"
