// Tests that the program reads and writes its settings file only through the settings table.
#include "services/uSettingsTable.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Compares the settings calls written in the program's source with the settings table, and tests
// how FindSetting looks up single keys and key families. The source is read as text: regular
// expressions find the calls, LiteralNames and Literal turn their arguments into section and key,
// and each pair found is looked up in the table. A call whose section or key is computed at run
// time cannot be resolved this way and is passed over.
class SettingsTableTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void everySettingInTheSourceIsInTheTable();
  void keyFamilies_data();
  void keyFamilies();
};

namespace {

// Names bound to one literal ("const QString other = QStringLiteral("Other")" or
// "constexpr QLatin1StringView other{"Other"}"), in a file or, for headers, in the whole tree.
QHash<QString, QString> LiteralNames(const QString &source) {
  // The first group is the name, the second its text: both `other = QStringLiteral("Other")` and
  // `other{"Other"}` give "other" and "Other".
  static const QRegularExpression binding(
      QStringLiteral(R"re(\b(\w+)\s*(?:=\s*QStringLiteral\(|\{)"([^"]*)"[)}])re"));
  QHash<QString, QString> names;
  // A name bound to two different texts stands for neither with certainty and is left out; the
  // same text bound twice does no harm.
  QSet<QString> ambiguous;
  for (auto it = binding.globalMatch(source); it.hasNext();) {
    const auto m = it.next();
    if (names.contains(m.captured(1)) && names.value(m.captured(1)) != m.captured(2))
      ambiguous.insert(m.captured(1));
    names.insert(m.captured(1), m.captured(2));
  }
  // Removed only after the whole scan. If a name were removed at once, a third binding would bring
  // it back.
  for (const QString &name : ambiguous)
    names.remove(name);
  return names;
}

// The literal an argument stands for; empty when it is computed.
QString Literal(const QString &argument, const QHash<QString, QString> &names) {
  // Anchored at both ends, so that the whole argument must be one wrapped literal; an expression
  // that merely contains one does not count.
  static const QRegularExpression quoted(QStringLiteral(R"re(^Q(?:StringLiteral|Latin1String)\("([^"]*)"\)$)re"));
  const QString text = argument.trimmed();
  const auto m = quoted.match(text);
  if (m.hasMatch())
    return m.captured(1);
  // An unknown name gives an empty string, which the caller takes as computed.
  return names.value(text);
}

}  // namespace

void SettingsTableTest::everySettingInTheSourceIsInTheTable() {
  // Finds reads and writes made directly on the settings object, which would skip the table's
  // types and defaults.
  static const QRegularExpression bypass(
      QStringLiteral(R"re((?:SettingsIni->|CurrentSettings\(\)\.)(?:Read|Write)\w*\()re"));
  // Groups: read or write, type, section, key. Section and key must each be a wrapped literal or a
  // single word, so `ReadSettingInt(ini, QStringLiteral("Other"), key, 0)` gives "Int", the
  // literal and "key". Calls with longer expressions there do not match.
  static const QRegularExpression call(QStringLiteral(
      R"re(\b(Read|Write)Setting(Bool|Int|Text|Color)\(\s*[^,()]+(?:\(\))?\s*,\s*((?:Q\w+\("[^"]*"\))|\w+)\s*,\s*((?:Q\w+\("[^"]*"\))|\w+)\s*[,)])re"));
  const QHash<QString, TSettingType> types = {{"Bool", TSettingType::Bool},
                                              {"Int", TSettingType::Integer},
                                              {"Text", TSettingType::Text},
                                              {"Color", TSettingType::Color}};
  // Sorted by path, so problems are listed in the same order on every run.
  QMap<QString, QString> sources;
  QString headers;
  for (const char *folder : {"app", "codeassist", "documents", "services", "settings", "tools", "webtools", "workspace"}) {
    QDirIterator it(QStringLiteral(HV_TEST_SOURCE_DIR "/") + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString source = QString::fromUtf8(file.readAll());
      sources.insert(QDir(HV_TEST_SOURCE_DIR).relativeFilePath(file.fileName()), source);
      if (file.fileName().endsWith(".h"))
        headers += source;
    }
  }
  // Constants from headers may be used in any source file, so they are collected over all folders
  // first.
  const QHash<QString, QString> shared = LiteralNames(headers);
  // Raw reads and writes of a section the table holds go past its defaults.
  static const QRegularExpression raw(
      QStringLiteral(R"re(\b(?:Read|Write)(?:String|Integer|Bool|Float)\(\s*((?:Q\w+\("[^"]*"\))|\w+)\s*,)re"));
  // Kept in lower case because section names are matched without regard to case.
  QSet<QString> tableSections;
  for (const TSettingDef &def : SettingsTable())
    tableSections.insert(QString::fromLatin1(def.Section).toLower());
  QStringList problems;
  // Counts only calls with both section and key resolved, to show at the end that the patterns
  // still match the source.
  int checked = 0;
  for (auto file = sources.cbegin(); file != sources.cend(); ++file) {
    const QString &where = file.key(), &source = file.value();
    for (auto m = bypass.globalMatch(source); m.hasNext();)
      problems << where + ": reads or writes past the table: " + m.next().captured(0);
    QHash<QString, QString> names = shared;
    // The file's own names are put in last and so win over a header's name of the same spelling.
    names.insert(LiteralNames(source));
    for (auto m = raw.globalMatch(source); m.hasNext();) {
      // Locals such as "section" name different sections in one file; only
      // literals and constants are sure.
      const auto match = m.next();
      const QString section = match.captured(1);
      // Goes by the first letter: Q for a wrapped literal, k for a constant. A local such as
      // `section` is passed over here.
      if ((section.startsWith('Q') || section.startsWith('k')) && tableSections.contains(Literal(section, names).toLower()))
        problems << where + ": reads or writes a settings section past the table: " + match.captured(0);
    }
    for (auto m = call.globalMatch(source); m.hasNext();) {
      const auto match = m.next();
      const QString section = Literal(match.captured(3), names), key = Literal(match.captured(4), names);
      // Not a problem in itself: the pair is computed, so there is nothing to compare.
      if (section.isEmpty() || key.isEmpty())
        continue;
      ++checked;
      const TSettingDef *def = FindSetting(section, key);
      if (!def)
        problems << where + ": [" + section + "] " + key + " is not in the table";
      else if (def->Type != types.value(match.captured(2)))
        problems << where + ": [" + section + "] " + key + " is used with another type than the table's";
    }
  }
  // Problems are gathered over all files before failing, so one run names all it found.
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
  // The scan must have found the start-up's reads, or it proves nothing.
  QVERIFY2(checked > 150, qPrintable(QString::number(checked)));
}

void SettingsTableTest::keyFamilies_data() {
  QTest::addColumn<QString>("section");
  QTest::addColumn<QString>("key");
  QTest::addColumn<bool>("found");
  QTest::addColumn<int>("type");
  QTest::newRow("numbered key") << "TreeCode" << "Node_12" << true << int(TSettingType::Bool);
  // The family needs a number after its prefix; the bare prefix is no key. The type 0 in rows
  // without a match is not compared.
  QTest::newRow("numbered key without its number") << "TreeCode" << "Node_" << false << 0;
  QTest::newRow("recent file") << "LatestFiles" << "MRU10" << true << int(TSettingType::Text);
  // Written in lower case on purpose: section and key are found whatever their case.
  QTest::newRow("recent project") << "latestprojects" << "mru1" << true << int(TSettingType::Text);
  // A section that holds a family does not accept other keys.
  QTest::newRow("recent list, other key") << "LatestFiles" << "Count" << false << 0;
  QTest::newRow("column id") << "ExplorerFTPWidths" << "Owner" << true << int(TSettingType::Integer);
  QTest::newRow("column caption of earlier settings") << "ExplorerLeftWidths" << "Größe" << true
                                                      << int(TSettingType::Integer);
  // The digit belongs to the column's id and must not make the key count as a numbered one.
  QTest::newRow("column id ending in a digit") << "ExplorerRightWidths" << "Column2" << true
                                               << int(TSettingType::Integer);
  QTest::newRow("unknown key of a fixed section") << "Other" << "NoSuchKey" << false << 0;
  QTest::newRow("unknown section") << "NoSuchSection" << "Size" << false << 0;
}

void SettingsTableTest::keyFamilies() {
  QFETCH(QString, section);
  QFETCH(QString, key);
  QFETCH(bool, found);
  QFETCH(int, type);
  const TSettingDef *def = FindSetting(section, key);
  QCOMPARE(def != nullptr, found);
  // The type can be read only when an entry was found; for the other rows the null result is the
  // whole check.
  if (def)
    QCOMPARE(int(def->Type), type);
}

// Nothing here opens a window, so the test runs without a display.
QTEST_GUILESS_MAIN(SettingsTableTest)
#include "SettingsTable_test.moc"
