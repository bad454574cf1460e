// Tests of the highlighter extension map, the file filters built from it and the shared small tables.
#include "documents/uHighlighterExtensions.h"
#include "platform/ini/MemIniFile.h"

#include <QtTest>

namespace {

// Ignores its first argument and returns the default text unchanged. Filter descriptions therefore
// come out as the reader's built-in German words, which the tests compare literally, such as "Alle
// Dateien".
QString German(const QString &, const QString &defaultText) { return defaultText; }

// Builds a map from ini lines held in memory, so a test can state its map in place. The lines must
// bring their own "[Extensions]" header.
THighlighterExtensions MapOf(const QStringList &lines) {
  TMemIniFile ini;
  ini.SetStrings(lines);
  return ReadHighlighterExtensions(ini, German);
}

// The shipped map.
THighlighterExtensions ShippedMap() {
  // The path is joined from adjacent string literals at compile time, so the build has to define
  // HV_TEST_SOURCE_DIR as a quoted string.
  TMemIniFile ini(QStringLiteral(HV_TEST_SOURCE_DIR "/originals/highlighters/extensions.dat"));
  return ReadHighlighterExtensions(ini, German);
}

// The entries of a filter text: description and masks alternate.
QStringList FilterMasks(const QString &filter) {
  // Descriptions land on even indexes and masks on odd ones, so masks[i] is parts[2 * i + 1]. For
  // example masks[8] is parts[17], the masks of the ninth entry.
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList masks;
  for (int i = 1; i < parts.size(); i += 2)
    masks << parts[i];
  return masks;
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row. The class has no fields and the tests build
// their own maps, so they don't depend on the order they run in.
class HighlighterExtensionsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void shippedMapChoosesHighlighters_data();
  void shippedMapChoosesHighlighters();
  void shippedFiltersAreNumberedAsTheSaveDialogExpects();
  void extraExtensionsJoinTheirFilterEntries();
  void valuesSplitAsTyped_data();
  void valuesSplitAsTyped();
  void lookupFollowsFileOrderAndKeys();
  void unknownTypes_data();
  void unknownTypes();
  void tabMemoryByExtension_data();
  void tabMemoryByExtension();
  void saveProposals_data();
  void saveProposals();
  void highlighterNamesAndCycles();
};

void HighlighterExtensionsTest::shippedMapChoosesHighlighters_data() {
  QTest::addColumn<QString>("extension");
  QTest::addColumn<int>("kind");
  QTest::newRow("html") << "html" << int(hkHtml);
  // The lookup has to ignore case. PHP and inc files share the HTML highlighter, so there is no
  // separate PHP kind to expect here.
  QTest::newRow("PHP in capitals") << "PHP" << int(hkHtml);
  QTest::newRow("inc") << "inc" << int(hkHtml);
  QTest::newRow("css") << "css" << int(hkCss);
  QTest::newRow("js") << "js" << int(hkJavascript);
  QTest::newRow("tpl") << "tpl" << int(hkSmarty);
  QTest::newRow("sql") << "sql" << int(hkSql);
  QTest::newRow("xsd") << "xsd" << int(hkXml);
  QTest::newRow("cfg") << "cfg" << int(hkIni);
  // KindOf reports an extension it can't find as -1.
  QTest::newRow("txt is not in the map") << "txt" << -1;
}

void HighlighterExtensionsTest::shippedMapChoosesHighlighters() {
  QFETCH(QString, extension);
  QFETCH(int, kind);
  QCOMPARE(ShippedMap().KindOf(extension), kind);
}

void HighlighterExtensionsTest::shippedFiltersAreNumberedAsTheSaveDialogExpects() {
  const THighlighterExtensions map = ShippedMap();
  const QStringList parts = map.FilterDocuments.split(QLatin1Char('|'));
  // 13 entries with a description and a masks part make 26 parts. A filter text that ended with a
  // separator would give 27.
  QCOMPARE(parts.size(), 26);
  const QStringList names = {"Kompatible Dateien", "Alle Dateien", "Projekt-Dateien", "Text", "HTML", "PHP", "CSS",
                             "Javascript", "Smarty", "SQL", "XML", "INI", "Bild-Dateien"};
  for (int i = 0; i < names.size(); ++i)
    QCOMPARE(parts[2 * i], names[i]);
  // The combined first entry joins the masks of the types from Text to INI. A semicolon follows
  // the last mask too, so more masks can be appended directly.
  QCOMPARE(parts[1], QStringLiteral("*.txt;*.hvp;*.html;*.htm;*.xhtml;*.shtml;*.php;*.php3;*.php4;*.phtml;*.inc;"
                                    "*.css;*.js;*.tpl;*.sql;*.xml;*.xsl;*.xslt;*.xsd;*.ini;*.cfg;"));
  // PHP is names[5], so its description is parts[10] and its masks are parts[11].
  QCOMPARE(parts[11], QStringLiteral("*.php;*.php3;*.php4;*.phtml;*.inc;"));
  // The index a Save As chooses for a PHP page lands on the PHP entry.
  QCOMPARE(parts[2 * (SaveFilterIndex(hkHtml, true, true) - 1)], QStringLiteral("PHP"));
  // Save filter indexes count from 1, hence the subtraction. A new document without highlighter
  // gets index 4, and 2 * (4 - 1) = 6 is the place of names[3], "Text". Inserting or moving a
  // filter entry shifts these indexes as well.
  QCOMPARE(parts[2 * (SaveFilterIndex(hkNone, false, false) - 1)], QStringLiteral("Text"));
  QCOMPARE(map.FilterHtml, QStringLiteral("HTML|*.html;*.htm;*.xhtml;*.shtml;|Alle Dateien|*.*"));
  QCOMPARE(map.FilterAll, QStringLiteral("Alle Dateien|*.*"));
  QCOMPARE(FilterMasks(map.FilterImages).first(), QStringLiteral("*.gif;*.jpg;*.jpeg;*.bmp;*.png"));
  QCOMPARE(map.FilterApplications, QStringLiteral("Anwendungen|*.exe|Alle Dateien|*.*"));
}

void HighlighterExtensionsTest::extraExtensionsJoinTheirFilterEntries() {
  // The keys are written in mixed case on purpose, and smt, ph5 and less are extensions the
  // built-in masks don't have.
  const THighlighterExtensions map =
      MapOf({"[Extensions]", "SrcSmarty=tpl;smt", "srcphp=php;ph5", "srccss=css;less", "srchtml=html"});
  QCOMPARE(map.KindOf(QStringLiteral("smt")), int(hkSmarty));
  QCOMPARE(map.KindOf(QStringLiteral("PH5")), int(hkHtml));
  // Extensions the map no longer lists open without highlighter.
  QCOMPARE(map.KindOf(QStringLiteral("htm")), -1);
  const QStringList masks = FilterMasks(map.FilterDocuments);
  // The added masks follow the order of the filter entries, PHP, CSS, Smarty, and not that of the
  // ini lines, where Smarty comes first.
  QVERIFY(masks[0].endsWith(QStringLiteral("*.cfg;*.ph5;*.less;*.smt;")));
  QCOMPARE(masks[8], QStringLiteral("*.tpl;*.smt;"));
  QCOMPARE(masks[5], QStringLiteral("*.php;*.php3;*.php4;*.phtml;*.inc;*.ph5;"));
  // The built-in masks stay even when the map drops an extension: htm has no highlighter above,
  // yet *.htm is still offered in the HTML entry.
  QCOMPARE(masks[4], QStringLiteral("*.html;*.htm;*.xhtml;*.shtml;"));
  QCOMPARE(map.PhpFileMasks, QStringLiteral("*.php;*.php3;*.php4;*.phtml;*.inc;*.ph5;"));
  QCOMPARE(map.CssFileMasks, QStringLiteral("*.css;*.less;"));
}

void HighlighterExtensionsTest::valuesSplitAsTyped_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<QStringList>("entries");
  QTest::newRow("blanks around separators") << "htm ; html;xhtml" << QStringList{"htm", "html", "xhtml"};
  QTest::newRow("trailing separator") << "php;" << QStringList{"php", ""};
  // The blank after the separator adds nothing: the result is one empty entry, the same as without
  // the blank.
  QTest::newRow("trailing separator and blank") << "php; " << QStringList{"php", ""};
  QTest::newRow("two separators") << "a;;b" << QStringList{"a", "", "b"};
  QTest::newRow("a blank ends an entry") << "a b" << QStringList{"a", "b"};
  QTest::newRow("a tab ends an entry") << "a\tb" << QStringList{"a", "b"};
  // Quotes protect separators and blanks and are themselves removed from the entry.
  QTest::newRow("quoted entry keeps ; and blanks") << "\"a;b\";c" << QStringList{"a;b", "c"};
  QTest::newRow("quoted with blank") << " \"x y\" ; z" << QStringList{"x y", "z"};
  QTest::newRow("doubled quote") << "\"a\"\"b\"" << QStringList{"a\"b"};
  // Without a closing quote the entry runs to the end of the value, separators included.
  QTest::newRow("unclosed quote") << "\"ab;c" << QStringList{"ab;c"};
  // A separator has an entry on both sides, so a lone one gives two empty entries, while an empty
  // or blank value gives none.
  QTest::newRow("only a separator") << ";" << QStringList{"", ""};
  QTest::newRow("empty") << "" << QStringList{};
  QTest::newRow("only blanks") << "  " << QStringList{};
}

void HighlighterExtensionsTest::valuesSplitAsTyped() {
  QFETCH(QString, value);
  QFETCH(QStringList, entries);
  QCOMPARE(SplitExtensionList(value), entries);
}

void HighlighterExtensionsTest::lookupFollowsFileOrderAndKeys() {
  const THighlighterExtensions map = MapOf(
      {"[Extensions]", "srcperl=pl", "SRCCSS=css ; inc", "srcphp=php;inc;", "srcgeneral=log", "srcsql=a b"});
  // The key srcperl names no known highlighter, so its extensions are left out of the lookup.
  QCOMPARE(map.KindOf(QStringLiteral("pl")), -1);
  QCOMPARE(map.KindOf(QStringLiteral("css")), int(hkCss));
  // The key that comes first in the file wins.
  QCOMPARE(map.KindOf(QStringLiteral("inc")), int(hkCss));
  // php's trailing ";" gives files without an extension the HTML highlighter.
  QCOMPARE(map.KindOf(QString()), int(hkHtml));
  // The value "a b" splits at the blank into two extensions, and the lookup finds b despite the
  // capital.
  QCOMPARE(map.KindOf(QStringLiteral("B")), int(hkSql));
  QCOMPARE(map.KindOf(QStringLiteral("log")), int(hkGeneral));
  // Neither the empty entry nor the general highlighter make filter entries.
  QVERIFY(!map.FilterDocuments.contains(QStringLiteral("*.;")));
  QVERIFY(!map.FilterDocuments.contains(QStringLiteral("*.log")));
  // The empty extension counts as known here because php's trailing separator put it in the map.
  // With the shipped map it is unknown, as the rows below expect.
  QVERIFY(!map.IsUnknownType(QString(), {}));
}

void HighlighterExtensionsTest::unknownTypes_data() {
  QTest::addColumn<QString>("extension");
  QTest::addColumn<bool>("unknown");
  QTest::newRow("in the map") << "css" << false;
  QTest::newRow("a search extension") << "asp" << false;
  // txt is neither in the shipped map nor among the search extensions passed in, so it needs its
  // own exception, which must ignore case.
  QTest::newRow("txt never asks") << "TXT" << false;
  QTest::newRow("unknown") << "xyz" << true;
  QTest::newRow("no extension") << "" << true;
}

void HighlighterExtensionsTest::unknownTypes() {
  QFETCH(QString, extension);
  QFETCH(bool, unknown);
  QCOMPARE(ShippedMap().IsUnknownType(extension, {"asp", "jsp"}), unknown);
}

void HighlighterExtensionsTest::tabMemoryByExtension_data() {
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("checkTab");
  QTest::addColumn<int>("codeBrowserTab");
  // For HTML, PHP and CSS the code browser tab is one below the check tab. Other types fall back
  // to 0 for both.
  QTest::newRow("html") << "/w/a.HTML" << 1 << 0;
  QTest::newRow("php") << "/w/a.php" << 2 << 1;
  // The extension is matched as a piece of the mask text, not as a whole mask. An exact comparison
  // would break this row.
  QTest::newRow("ph is found inside *.php;") << "/w/a.ph" << 2 << 1;
  QTest::newRow("css") << "/w/a.css" << 3 << 2;
  QTest::newRow("sql") << "/w/a.sql" << 0 << 0;
  // The dot belongs to the directory a.d, so the file itself has no extension.
  QTest::newRow("no extension") << "/w/a.d/README" << 0 << 0;
}

void HighlighterExtensionsTest::tabMemoryByExtension() {
  QFETCH(QString, fileName);
  QFETCH(int, checkTab);
  QFETCH(int, codeBrowserTab);
  // Starting at -1 proves that both results are written, even in the fallback case where 0 is
  // expected.
  int check = -1, browser = -1;
  TabIndexesForExtension(ShippedMap(), FileExtension(fileName), check, browser);
  QCOMPARE(check, checkTab);
  QCOMPARE(browser, codeBrowserTab);
}

void HighlighterExtensionsTest::saveProposals_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("php");
  QTest::addColumn<QString>("name");
  // The two indexes differ just for documents of the general kind or without highlighter: new ones
  // get 4, "Text", and existing ones 2, "Alle Dateien".
  QTest::addColumn<int>("newIndex");
  QTest::addColumn<int>("existingIndex");
  QTest::newRow("html") << int(hkHtml) << false << "unbenannt.html" << 5 << 5;
  QTest::newRow("html with <?") << int(hkHtml) << true << "unbenannt.php" << 6 << 6;
  QTest::newRow("css") << int(hkCss) << false << "unbenannt.css" << 7 << 7;
  QTest::newRow("javascript") << int(hkJavascript) << false << "unbenannt.js" << 8 << 8;
  QTest::newRow("smarty") << int(hkSmarty) << false << "unbenannt.tpl" << 9 << 9;
  QTest::newRow("ini") << int(hkIni) << false << "unbenannt.ini" << 12 << 12;
  // The php flag is set here to show that it has no effect outside the HTML kind.
  QTest::newRow("general") << int(hkGeneral) << true << "unbenannt.txt" << 4 << 2;
  QTest::newRow("none") << int(hkNone) << false << "unbenannt.txt" << 4 << 2;
}

void HighlighterExtensionsTest::saveProposals() {
  QFETCH(int, kind);
  QFETCH(bool, php);
  QFETCH(QString, name);
  QFETCH(int, newIndex);
  QFETCH(int, existingIndex);
  QCOMPARE(ProposedSaveName(kind, php), name);
  QCOMPARE(SaveFilterIndex(kind, php, false), newIndex);
  QCOMPARE(SaveFilterIndex(kind, php, true), existingIndex);
}

void HighlighterExtensionsTest::highlighterNamesAndCycles() {
  // Name and kind must convert back and forth without loss, and the upper case shows that the name
  // lookup ignores case.
  for (int kind = 0; kind < HighlighterKindCount; ++kind)
    QCOMPARE(HighlighterKindFromName(HighlighterComponentName(kind).toUpper()), kind);
  QCOMPARE(HighlighterComponentName(hkNone), QStringLiteral("nil"));
  // srcPhp is a key of the extension map, not the name of a highlighter component, so it gives no
  // highlighter.
  QCOMPARE(HighlighterKindFromName(QStringLiteral("srcPhp")), int(hkNone));
  // The kinds form a ring in which hkNone follows hkGeneral, so stepping back from hkNone must
  // lead to hkGeneral again.
  QCOMPARE(NextHighlighterKind(hkGeneral), int(hkNone));
  QCOMPARE(PreviousHighlighterKind(hkNone), int(hkGeneral));
  QCOMPARE(NextHighlighterKind(hkCss), int(hkJavascript));
  // The setting of new documents counts as the selector does, Smarty included.
  QCOMPARE(HighlighterKindForNewDocument(0), int(hkNone));
  QCOMPARE(HighlighterKindForNewDocument(1), int(hkHtml));
  QCOMPARE(HighlighterKindForNewDocument(4), int(hkSmarty));
  QCOMPARE(HighlighterKindForNewDocument(5), int(hkSql));
  QCOMPARE(HighlighterKindForNewDocument(8), int(hkGeneral));
  // Values outside the selector's range, above or below, mean no highlighter.
  QCOMPARE(HighlighterKindForNewDocument(9), int(hkNone));
  QCOMPARE(HighlighterKindForNewDocument(-1), int(hkNone));
  QCOMPARE(NextFileFormat(2), 0);
  // A value beyond the last format also restarts at 0, so an odd stored number can't leave the
  // cycle.
  QCOMPARE(NextFileFormat(7), 0);
  QCOMPARE(NextFileType(4), 0);
  QCOMPARE(NextFileType(3), 4);
  QCOMPARE(UntitledDocumentName(QStringLiteral("Unbenannt"), 7), QStringLiteral("Unbenannt [7]"));
}

// The guiless main creates no GUI application, so these tests run without a display. The moc
// include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(HighlighterExtensionsTest)
#include "HighlighterExtensions_test.moc"
