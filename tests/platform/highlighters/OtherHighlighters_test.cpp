// Tests of the SQL, XML, INI and general keyword highlighters and of own-highlighting definition files.
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/text/ProgramFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// "srcSql", "srcSqlStandard", "srcXml", "srcIni", "srcGeneral" (C comments, keywords if/else, WHILE in list 3).
std::unique_ptr<TSrcCustomHighlighter> Make(const QString &which) {
  // All dialects together make LIMIT a reserved word and # the start of a comment, which the
  // default dialect used for "sqlStandard" does not.
  if (which == "sql") {
    auto h = std::make_unique<TSrcSqlHighlighter>();
    h->SetDialect(TSrcSqlDialect::All);
    return h;
  }
  if (which == "sqlStandard") return std::make_unique<TSrcSqlHighlighter>();
  if (which == "xml") return std::make_unique<TSrcXmlHighlighter>();
  if (which == "ini") return std::make_unique<TSrcIniHighlighter>();
  // Any other name ends up here, so a mistyped name in a test row gives the general highlighter
  // and not an error.
  auto g = std::make_unique<TSrcGeneralHighlighter>();
  g->SetKeyWords({"if", "else"});
  // The lower-case umlaut checks that keywords are compared without case beyond ASCII too: the
  // sample text has it in upper case.
  g->SetKeyWordsEx3({"while", "\u00fcber"});
  // Brace comments are left out on purpose for the row that expects { to be a symbol.
  g->SetComments(gcsCStyle | gcsCppStyle | gcsHashStyle);
  return g;
}

}  // namespace

// Checks the highlighters in three ways: named styles at given positions, rules that hold for
// every line of a document, and definition files applied to the general highlighter. Highlighters
// come from Make except where a test needs an unconfigured one. A scan takes the range in which
// the previous line ended, so documents are walked from the top and lines cannot be tested in
// isolation.
class OtherHighlightersTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void styleAt_data();
  void styleAt();
  void tokensCoverSamples();
  void rangeScanMatchesTokenScan_data();
  void rangeScanMatchesTokenScan();
  void standardThemeFilesMatch_data();
  void standardThemeFilesMatch();
  void ownHighlighting_data();
  void ownHighlighting();
  void ownHighlightingRoundTrip();
  void ownHighlightingKeepsUnnamedCommentStyle();

private:
  // Shared by the tests that write definition files. Each test uses its own file name, and the
  // rows of ownHighlighting overwrite the same file.
  QTemporaryDir FDir;
};

void OtherHighlightersTest::styleAt_data() {
  QTest::addColumn<QString>("highlighter");
  QTest::addColumn<QString>("document");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("style");
  const QString sql = "SELECT `name`, COUNT(*) FROM t # mysql\nWHERE a = 'x\ny' /* c\nd */ AND @v > 1.5 LIMIT 3";
  QTest::newRow("sql reserved") << "sql" << sql << 1 << 1 << "SELECT" << "Reserved Word";
  QTest::newRow("sql backtick name") << "sql" << sql << 1 << 8 << "`name`" << "Delimited Identifier";
  QTest::newRow("sql function") << "sql" << sql << 1 << 16 << "COUNT" << "Function";
  QTest::newRow("sql hash comment") << "sql" << sql << 1 << 32 << "# mysql" << "Comment";
  QTest::newRow("sql string over lines") << "sql" << sql << 3 << 1 << "y'" << "String";
  QTest::newRow("sql comment over lines") << "sql" << sql << 4 << 1 << "d */" << "Comment";
  QTest::newRow("sql variable") << "sql" << sql << 4 << 10 << "@v" << "Variable";
  QTest::newRow("sql number") << "sql" << sql << 4 << 15 << "1.5" << "Number";
  QTest::newRow("sql dialect word") << "sql" << sql << 4 << 19 << "LIMIT" << "Reserved Word";
  // The same word at the same place is an identifier in the standard dialect, which shows that the
  // dialect decides and not the position.
  QTest::newRow("sql standard: no LIMIT") << "sqlStandard" << sql << 4 << 19 << "LIMIT" << "Identifier";
  QTest::newRow("sql standard: hash is a symbol") << "sqlStandard" << sql << 1 << 32 << "#" << "Symbol";
  QTest::newRow("sql data type") << "sql" << "CREATE TABLE t (id int)" << 1 << 20 << "int" << "Data Type";

  const QString xml = "<?xml version=\"1.0\"?>\n<!-- a\nb --><r xmlns:x=\"u\" id='1'>a &amp; b<![CDATA[ <c>\n]]></r>";
  QTest::newRow("xml pi") << "xml" << xml << 1 << 1 << "<?xml version=\"1.0\"?>" << "Processing Instruction";
  QTest::newRow("xml comment") << "xml" << xml << 3 << 1 << "b -->" << "Comment";
  QTest::newRow("xml element") << "xml" << xml << 3 << 7 << "r" << "Element Name";
  QTest::newRow("xml namespace") << "xml" << xml << 3 << 9 << "xmlns:x" << "Namespace Attribute Name";
  QTest::newRow("xml namespace value") << "xml" << xml << 3 << 17 << "\"u\"" << "Namespace Attribute Value";
  QTest::newRow("xml attribute") << "xml" << xml << 3 << 21 << "id" << "Attribute Name";
  QTest::newRow("xml value") << "xml" << xml << 3 << 24 << "'1'" << "Attribute Value";
  QTest::newRow("xml entity") << "xml" << xml << 3 << 30 << "&amp;" << "Entity Reference";
  QTest::newRow("xml cdata over lines") << "xml" << xml << 4 << 1 << "]]>" << "CDATA Section";
  // Column 20 lies in the middle of the token. The lookup must return the whole section from
  // column 1, including the nested declaration.
  QTest::newRow("xml doctype") << "xml" << "<!DOCTYPE a [ <!ENTITY x \"y\"> ]>" << 1 << 20 << "<!DOCTYPE a [ <!ENTITY x \"y\"> ]>" << "DOCTYPE Section";

  const QString ini = "; note\n[Other]\nLanguage = de\nSize=4\n  # hash";
  QTest::newRow("ini comment") << "ini" << ini << 1 << 1 << "; note" << "Comment";
  QTest::newRow("ini section") << "ini" << ini << 2 << 1 << "[Other]" << "Section";
  // The key token reaches up to the equals sign, so the blank before it belongs to the key.
  QTest::newRow("ini key") << "ini" << ini << 3 << 1 << "Language " << "Key";
  QTest::newRow("ini value") << "ini" << ini << 3 << 12 << "de" << "String";
  QTest::newRow("ini number") << "ini" << ini << 4 << 6 << "4" << "Number";
  QTest::newRow("ini indented comment") << "ini" << ini << 5 << 3 << "# hash" << "Comment";

  const QString gen = "IF x /* a\nb */ While \"s\" // c\n# h\n{ not a comment } \u00dcBER";
  QTest::newRow("general keyword any case") << "general" << gen << 1 << 1 << "IF" << "Reserved Word";
  QTest::newRow("general comment over lines") << "general" << gen << 2 << 1 << "b */" << "Comment";
  QTest::newRow("general third list") << "general" << gen << 2 << 6 << "While" << "Key Word 3";
  QTest::newRow("general string") << "general" << gen << 2 << 12 << "\"s\"" << "String";
  QTest::newRow("general line comment") << "general" << gen << 2 << 16 << "// c" << "Comment";
  QTest::newRow("general hash comment") << "general" << gen << 3 << 1 << "# h" << "Comment";
  QTest::newRow("general braces off") << "general" << gen << 4 << 1 << "{" << "Symbol";
  QTest::newRow("general non-ASCII keyword") << "general" << gen << 4 << 19 << "\u00dcBER" << "Key Word 3";
}

void OtherHighlightersTest::styleAt() {
  QFETCH(QString, highlighter);
  QFETCH(QString, document);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(QString, style);
  auto h = Make(highlighter);
  // Scans the whole document first, so that the range at the start of each line is known.
  TSrcScannedLines lines(*h, document.split(u'\n'));
  TSrcToken t;
  const QString l = lines.LineText(line - 1);
  QVERIFY(h->TokenAt(l, lines.LineStartRange(line - 1), column - 1, t));
  QCOMPARE(l.mid(t.Start, t.Length), text);
  QCOMPARE(t.Attribute->Name(), style);
}

void OtherHighlightersTest::tokensCoverSamples() {
  for (const char *which : {"sql", "sqlStandard", "xml", "ini", "general"}) {
    auto h = Make(which);
    TSrcRange r = h->InitialRange();
    // The added tail leaves a string, a comment and an attribute value open, and its final line
    // break yields an empty last line.
    const QString text = h->GetSampleSource() + "\n\"unclosed\n/* x\n<a b='\n";
    for (const QString &line : text.split(u'\n')) {
      TSrcTokenList tokens;
      // Kept because r is overwritten by the full scan, and the range-only scan must start from
      // the same value.
      const TSrcRange start = r;
      r = h->ScanLine(line, start, tokens);
      // The rescan's range-only scan ends where the full scan does.
      QCOMPARE(h->ScanLineRange(line, start), r);
      // Tokens must follow each other without gap or overlap and end at the line end. For "ab c"
      // that could be 0-2, 2-3 and 3-4. An empty line must give no tokens, since each needs a
      // length above zero.
      int pos = 0;
      for (const TSrcToken &t : tokens) {
        QCOMPARE(t.Start, pos);
        QVERIFY(t.Length > 0);
        QVERIFY(t.Attribute);
        pos = t.End();
      }
      QCOMPARE(pos, int(line.size()));
    }
  }
}

void OtherHighlightersTest::rangeScanMatchesTokenScan_data() {
  QTest::addColumn<QString>("highlighter");
  QTest::addColumn<QString>("document");
  QTest::addColumn<int>("ranges");  // at least this many different end ranges
  // One range is the least any document gives, so these rows test just the agreement of both
  // scans.
  for (const char *which : {"sql", "sqlStandard", "xml", "ini", "general"})
    QTest::newRow(which) << which << Make(which)->GetSampleSource() + "\n\"unclosed\n/* x\n<a b='\n" << 1;
  // Breaks lines inside comments, CDATA, a processing instruction, the DOCTYPE, tags and quoted
  // values, so that many different ranges cross a line end.
  QTest::newRow("xml constructs over lines")
      << "xml"
      << "<!-- a\n b -->x<![CDATA[ <\n]]><?pi\n?><!DOCTYPE r [\n<!ENTITY e \"v\">\n]><r\nid=\"1\nx\" k='\n' "
         "xmlns:n=\"u\nv\" xmlns=\"w\">&amp;\ntext<b\n<c/>\n</r>" << 8;
}

// The range a line ends in is the same whether its tokens are made or only its range is scanned.
void OtherHighlightersTest::rangeScanMatchesTokenScan() {
  QFETCH(QString, highlighter);
  QFETCH(QString, document);
  QFETCH(int, ranges);
  auto h = Make(highlighter);
  // Each scan carries its own range forward, as it would in real use, instead of being reset to
  // the other's result.
  TSrcRange tokenRange = h->InitialRange(), scanRange = h->InitialRange();
  QSet<TSrcRange> seen;
  for (const QString &line : document.split(u'\n')) {
    TSrcTokenList tokens;
    tokenRange = h->ScanLine(line, tokenRange, tokens);
    scanRange = h->ScanLineRange(line, scanRange);
    QCOMPARE(scanRange, tokenRange);
    seen.insert(scanRange);
  }
  // Guards the test itself: if the document stopped reaching many states, the comparison above
  // would pass while proving little.
  QVERIFY2(seen.size() >= ranges, qPrintable(QString::number(seen.size())));
}

void OtherHighlightersTest::standardThemeFilesMatch_data() {
  QTest::addColumn<QString>("highlighter");
  QTest::addColumn<QString>("file");
  QTest::newRow("sql") << "sql" << "sql.dat";
  QTest::newRow("xml") << "xml" << "xml.dat";
  QTest::newRow("ini") << "ini" << "ini.dat";
  QTest::newRow("general") << "general" << "general.dat";
}

// Every attribute has its section in the shipped theme and in its reset copy.
void OtherHighlightersTest::standardThemeFilesMatch() {
  QFETCH(QString, highlighter);
  QFETCH(QString, file);
  const QString theme = HV_TEST_SOURCE_DIR "/originals/highlighters/standard/";
  auto h = Make(highlighter);
  // The shipped file and its copy under originals are loaded into the same highlighter, and each
  // must succeed on its own.
  QVERIFY(h->LoadFromFile(theme + file));
  QVERIFY(h->LoadFromFile(theme + "originals/" + file));
  QString title;
  QVERIFY(ReadProgramText(theme + "highlighter.dat", title));
  // The title must be the first entry of the German section, with a CR LF line end between them.
  QVERIFY(title.contains("[de]\r\nTitle="));
}

void OtherHighlightersTest::ownHighlighting_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("preview");
  QTest::addColumn<QStringList>("keywords3");
  QTest::addColumn<bool>("single");
  QTest::addColumn<uint>("comments");
  // Covers the reading rules at once: text before the first section is skipped, the later [Name]
  // wins and is trimmed, and empty keyword lines are dropped. One equals sign is removed from each
  // preview line, so "=    begin" keeps its four blanks and "=" gives an empty line. A comment
  // style set to 0 stays off.
  QTest::newRow("full") << "ignored\n[Name]\nOld\n[Name]\n  Pascal  \n[Preview Text]\n=    begin\n=\n=end\n"
                           "[Key Words 3]\nzeta\n\nalpha\n[Options]\nString=single\nCommentsA=1\nCommentsD=1\nCommentsF=0\n"
                        << "Pascal" << "    begin\n\nend\n" << QStringList{"ALPHA", "ZETA"} << true
                        << uint(gcsPasStyle | gcsAnsiStyle);
  // The value is compared with case, so "Single" does not select the single quote. Sections that
  // are not in the file give empty values.
  QTest::newRow("capital Single is double") << "[Options]\nString=Single\nCommentsB=1\nCommentsC=1\nCommentsE=1\n" << ""
                                            << "" << QStringList{} << false
                                            << uint(gcsCStyle | gcsCppStyle | gcsHashStyle);
  QTest::newRow("no options") << "[Reserved Words]\nbegin\n" << "" << "" << QStringList{} << false << 0u;
}

void OtherHighlightersTest::ownHighlighting() {
  QFETCH(QString, file);
  QFETCH(QString, name);
  QFETCH(QString, preview);
  QFETCH(QStringList, keywords3);
  QFETCH(bool, single);
  QFETCH(uint, comments);
  const QString path = FDir.filePath("own.txt");
  QVERIFY(WriteFileAtomic(path, file.toUtf8()));
  TSrcOwnHighlighting def;
  QVERIFY(def.LoadFromFile(path));
  QCOMPARE(def.Name, name);
  QCOMPARE(def.PreviewText, preview);
  TSrcGeneralHighlighter h;
  // Set beforehand to show that ApplyTo also switches styles off: the "no options" row expects 0
  // afterwards.
  h.SetComments(gcsCStyle);
  def.ApplyTo(h);
  // The file lists zeta before alpha in lower case. Once applied, the words are in upper case and
  // sorted.
  QCOMPARE(h.KeyWordsEx3(), keywords3);
  QCOMPARE(h.StringDelim(), single ? QChar(u'\'') : QChar(u'"'));
  QCOMPARE(h.Comments(), comments);
}

void OtherHighlightersTest::ownHighlightingRoundTrip() {
  TSrcOwnHighlighting def;
  def.Name = "Mine";
  // Leading blanks and an empty line would be the first things lost if the preview were saved
  // without its line prefix.
  def.PreviewText = "  indented\n\nlast\n";
  def.Words[0] = QStringList{"begin", "end"};
  def.Words[3] = QStringList{"x"};
  def.SingleQuote = true;
  // Two of the six flags are set, so a shifted or dropped flag shows up when all six are compared.
  def.Comments[1] = def.Comments[4] = true;
  const QString path = FDir.filePath("round.txt");
  QVERIFY(def.SaveToFile(path));
  TSrcOwnHighlighting back;
  QVERIFY(back.LoadFromFile(path));
  QCOMPARE(back.Name, def.Name);
  QCOMPARE(back.PreviewText, def.PreviewText);
  // The words come back in lower case, so saving and loading keep their case. Upper case comes
  // later, when they are applied to a highlighter.
  for (int i = 0; i < 4; ++i) QCOMPARE(back.Words[i], def.Words[i]);
  QCOMPARE(back.SingleQuote, true);
  for (int i = 0; i < 6; ++i) QCOMPARE(back.Comments[i], def.Comments[i]);
  // A file that does not exist must be reported as a failure.
  QVERIFY(!back.LoadFromFile(FDir.filePath("missing.txt")));
}

void OtherHighlightersTest::ownHighlightingKeepsUnnamedCommentStyle() {
  TSrcGeneralHighlighter h;
  // One of these styles can be set by a definition file and the other cannot.
  h.SetComments(gcsBasStyle | gcsAsmStyle);
  TSrcOwnHighlighting def;
  def.ApplyTo(h);
  // An empty definition clears the assembler style but must leave the Basic style alone, so
  // ApplyTo may change just the bits it has flags for and not assign the whole value.
  QCOMPARE(h.Comments(), uint32_t(gcsBasStyle));
}

// Runs the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(OtherHighlightersTest)
#include "OtherHighlighters_test.moc"
