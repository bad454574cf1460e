// The table of every config.dat key the program reads, with its type and default.
#include "services/uSettingsTable.h"

#include "platform/ini/MemIniFile.h"
#include "services/VMDetection.h"

#include <QHash>

// Looks a setting up by section and key in one static table and uses the entry's type and default
// to read or write it in the ini file the caller passes in. SettingsIndex turns the table into a
// hash from folded names to positions, FindSetting searches that hash, and Checked adds a type
// assert for the typed readers and writers. A reader hands the entry's default to the ini file as
// the fallback, while a writer stores the value under the key it was given. Table and hash are
// built on first use and never change afterwards, so no set-up call is needed.
const std::vector<TSettingDef> &SettingsTable() {
  // Each row gives section, key, type, default and, in a few rows, a second default for VmDefault.
  // Defaults are text whatever the type, and the readers convert them, so a Bool row needs exactly
  // "1" to default to true. A key containing "*" is a pattern for FindSetting, so code that walks
  // the table must not take it for a stored key. Families listed by number stay closed: "Page_8"
  // has a row, but "Page_9" matches neither a row nor a pattern in PageControl and is unknown
  // until a row is added.
  static const std::vector<TSettingDef> table = {
      {"Security", "PasswordCipherKey", TSettingType::Text, "Kq7vMx2LpR9tWz4HbN6cYf3JdG8"},
      {"PageControl", "Page_0", TSettingType::Text, "infos"},
      {"PageControl", "Page_1", TSettingType::Text, "features"},
      {"PageControl", "Page_2", TSettingType::Text, "infos"},
      {"PageControl", "Page_3", TSettingType::Text, "features"},
      {"PageControl", "Page_4", TSettingType::Text, "features"},
      {"PageControl", "Page_5", TSettingType::Text, "infos"},
      {"PageControl", "Page_6", TSettingType::Text, "features"},
      {"PageControl", "Page_7", TSettingType::Text, "features"},
      {"PageControl", "Page_8", TSettingType::Text, "features"},
      {"PageControl", "PageIndex_0", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_1", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_2", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_3", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_4", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_5", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_6", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_7", TSettingType::Integer, "0"},
      {"PageControl", "PageIndex_8", TSettingType::Integer, "0"},
      {"Other", "Language", TSettingType::Text, "de"},
      {"Other", "PHPExecutable", TSettingType::Text, ""},
      {"Other", "PHPConfig", TSettingType::Text, ""},
      {"Other", "PHPCBExecutable", TSettingType::Text, ""},
      {"Other", "FireFoxPath", TSettingType::Text, ""},
      {"Other", "SelfHTMLDir", TSettingType::Text, ""},
      {"Other", "SelfPHPDir", TSettingType::Text, ""},
      {"Other", "PluginDir", TSettingType::Text, ""},
      {"Other", "QuickMenu", TSettingType::Bool, "1"},
      {"Other", "FilterIndex", TSettingType::Integer, "1"},
      {"Other", "MinimizeToSysTray", TSettingType::Bool, "0"},
      {"Search", "AllFiles", TSettingType::Bool, "0"},
      {"Search", "SubDirs", TSettingType::Bool, "1"},
      {"Search", "Cursor", TSettingType::Bool, "0"},
      {"Search", "MatchCase", TSettingType::Bool, "0"},
      {"Search", "WholeWords", TSettingType::Bool, "0"},
      {"Search", "RegularExpression", TSettingType::Bool, "0"},
      {"Search", "SilentReplace", TSettingType::Bool, "0"},
      {"Search", "SilentSearch", TSettingType::Bool, "0"},
      {"Search", "DeleteResults", TSettingType::Bool, "0"},
      {"Search", "SearchAgain", TSettingType::Bool, "0"},
      {"Search", "Dir", TSettingType::Text, ""},
      {"Explorer", "ViewModeLeft", TSettingType::Text, "Explorer"},
      {"Explorer", "ViewModeRight", TSettingType::Text, "FTP"},
      {"Other", "RefreshCheck", TSettingType::Bool, "1"},
      {"Other", "RefreshCodeBrowser", TSettingType::Bool, "1"},
      {"ProjectBrowser", "SetPos", TSettingType::Bool, "0"},
      {"Notice", "SetPos", TSettingType::Bool, "0"},
      {"Todo", "SetPos", TSettingType::Bool, "0"},
      {"Todo", "ColumnToSort", TSettingType::Integer, "0"},
      {"Thumbnails", "Height", TSettingType::Integer, "64"},
      {"Thumbnails", "Width", TSettingType::Integer, "64"},
      {"Style", "MenuStyle", TSettingType::Integer, "0"},
      {"Style", "MenuStyleChanged", TSettingType::Bool, "0"},
      {"Style", "Theme", TSettingType::Text, "Office XP"},
      {"Style", "RibbonsIndex", TSettingType::Integer, "0"},
      {"Size", "State", TSettingType::Integer, "1"},
      {"Size", "Left", TSettingType::Integer, "0"},
      {"Size", "Top", TSettingType::Integer, "0"},
      {"Size", "Width", TSettingType::Integer, "640"},
      {"Size", "Height", TSettingType::Integer, "480"},
      {"Style", "SplitterExplorer_State", TSettingType::Bool, "0"},
      {"Style", "SplitterExplorer_Size", TSettingType::Integer, "300"},
      {"Style", "SplitterExplorer", TSettingType::Integer, "300"},
      {"Other", "WordWrap", TSettingType::Bool, "0"},
      {"Other", "Selection", TSettingType::Bool, "0"},
      {"Other", "SelectionDirect", TSettingType::Bool, "1"},
      {"Replace", "Umls", TSettingType::Bool, "1"},
      {"Replace", "UmlsHighlighter", TSettingType::Bool, "1"},
      {"Replace", "UmlsComments", TSettingType::Bool, "0"},
      {"Replace", "CommentsStar", TSettingType::Bool, "1"},
      {"Replace", "Specials0", TSettingType::Bool, "1"},
      {"Replace", "Specials1", TSettingType::Bool, "1"},
      {"Replace", "Specials2", TSettingType::Bool, "1"},
      {"Replace", "Specials3", TSettingType::Bool, "1"},
      {"Replace", "Specials4", TSettingType::Bool, "1"},
      {"Replace", "Specials2Everytime", TSettingType::Bool, "1"},
      {"Replace", "Specials2Linebreak", TSettingType::Bool, "0"},
      {"Replace", "AutomaticIndent", TSettingType::Bool, "1"},
      {"Other", "SplitVertical", TSettingType::Bool, "0"},
      {"Other", "FileListMultiLine", TSettingType::Bool, "0"},
      {"Other", "FileListStyle", TSettingType::Integer, "0"},
      {"Browser", "IE", TSettingType::Bool, "1"},
      {"Browser", "MOZ", TSettingType::Bool, "0"},
      {"Browser", "SavePreview", TSettingType::Integer, "0"},
      {"Other", "ActivePage", TSettingType::Integer, "6"},
      {"Other", "ActivePageInfos", TSettingType::Integer, "1"},
      {"Other", "ActivePageCodeBrowser", TSettingType::Integer, "0"},
      {"Other", "ActivePageFunctionsType", TSettingType::Integer, "0"},
      {"Other", "ActivePageCheck", TSettingType::Integer, "0"},
      {"Other", "ActivePageCode", TSettingType::Integer, "0"},
      {"Other", "ActivePageFunctions", TSettingType::Integer, "0"},
      {"Other", "ActivePageColor", TSettingType::Integer, "1"},
      {"Other", "ColorWebSafe", TSettingType::Bool, "0"},
      {"Other", "ColorReplace", TSettingType::Bool, "1"},
      {"Other", "ColorHide", TSettingType::Bool, "1"},
      {"Other", "ColorClose", TSettingType::Bool, "0"},
      {"Color", "Left", TSettingType::Integer, "200"},
      {"Color", "Top", TSettingType::Integer, "200"},
      {"Color", "SetPos", TSettingType::Bool, "0"},
      {"ColorTable", "Width", TSettingType::Integer, "345"},
      {"ColorTable", "Height", TSettingType::Integer, "345"},
      {"ColorTable", "SetPos", TSettingType::Bool, "0"},
      {"ColorTable", "Left", TSettingType::Integer, "200"},
      {"ColorTable", "Top", TSettingType::Integer, "200"},
      {"ColorTable", "State", TSettingType::Integer, "1"},
      {"CodeLib", "Width", TSettingType::Integer, "475"},
      {"CodeLib", "Height", TSettingType::Integer, "525"},
      {"CodeLib", "SetPos", TSettingType::Bool, "0"},
      {"CodeLib", "Left", TSettingType::Integer, "200"},
      {"CodeLib", "Top", TSettingType::Integer, "200"},
      {"CodeLib", "State", TSettingType::Integer, "1"},
      {"ImageMap", "Width", TSettingType::Integer, "650"},
      {"ImageMap", "Height", TSettingType::Integer, "450"},
      {"ImageMap", "SetPos", TSettingType::Bool, "0"},
      {"ImageMap", "Left", TSettingType::Integer, "200"},
      {"ImageMap", "Top", TSettingType::Integer, "200"},
      {"ImageMap", "State", TSettingType::Integer, "1"},
      {"Other", "FilesCheckList", TSettingType::Bool, "1"},
      {"Other", "AlertUnknownType", TSettingType::Bool, "1"},
      {"Other", "UnicodeWarning", TSettingType::Bool, "1"},
      {"Codebrowser", "State_0", TSettingType::Bool, "1"},
      {"Codebrowser", "State_1", TSettingType::Bool, "1"},
      {"Codebrowser", "State_2", TSettingType::Bool, "1"},
      {"Codebrowser", "State_3", TSettingType::Bool, "1"},
      {"Codebrowser", "State_4", TSettingType::Bool, "1"},
      {"Codebrowser", "State_5", TSettingType::Bool, "1"},
      {"Codebrowser", "State_6", TSettingType::Bool, "1"},
      {"Codebrowser", "State_7", TSettingType::Bool, "1"},
      {"Codebrowser", "State_8", TSettingType::Bool, "1"},
      {"Codebrowser", "State_9", TSettingType::Bool, "1"},
      {"TreeCode", "Node_*", TSettingType::Bool, "1"},
      {"TreeCode", "TopItem", TSettingType::Integer, "0"},
      {"TreeCode", "Selected", TSettingType::Integer, "0"},
      {"Other", "HighlighterTheme", TSettingType::Text, "standard"},
      {"Other", "OwnHighlighting", TSettingType::Text, ""},
      {"Other", "HideInactiveHighlighting", TSettingType::Bool, "0"},
      {"Other", "HighlightingVersionHtml", TSettingType::Integer, "6"},
      {"Other", "HighlightingVersionPhp", TSettingType::Integer, "1"},
      {"Other", "HighlightingVersionCss", TSettingType::Integer, "1"},
      {"Other", "HighlightingSmartyBegin", TSettingType::Text, "{"},
      {"Other", "HighlightingSmartyEnd", TSettingType::Text, "}"},
      {"Other", "HighlightingStartEnd", TSettingType::Integer, "2"},
      {"Other", "HighlightingCompleteTags", TSettingType::Bool, "0"},
      {"Other", "HighlightingStartEndForeground", TSettingType::Color, "clRed"},
      {"Other", "HighlightingStartEndBackground", TSettingType::Color, "clAqua"},
      {"Printer", "HeaderAA", TSettingType::Text, "$pagenum$/$pagecount$"},
      {"Printer", "HeaderAB", TSettingType::Text, ""},
      {"Printer", "HeaderAC", TSettingType::Text, "$date$ - $time$"},
      {"Printer", "HeaderBA", TSettingType::Text, ""},
      {"Printer", "HeaderBB", TSettingType::Text, "$filepath$"},
      {"Printer", "HeaderBC", TSettingType::Text, ""},
      {"Printer", "FooterAA", TSettingType::Text, ""},
      {"Printer", "FooterAB", TSettingType::Text, ""},
      {"Printer", "FooterAC", TSettingType::Text, ""},
      {"Printer", "FooterBA", TSettingType::Text, ""},
      {"Printer", "FooterBB", TSettingType::Text, ""},
      {"Printer", "FooterBC", TSettingType::Text, ""},
      {"Printer", "LineNumbers", TSettingType::Bool, "1"},
      {"Printer", "Highlight", TSettingType::Bool, "1"},
      {"Printer", "UseBackground", TSettingType::Bool, "1"},
      {"Other", "GutterMouseLeft", TSettingType::Integer, "0"},
      {"Other", "GutterMouseMiddle", TSettingType::Integer, "0"},
      {"Other", "GutterMouseRight", TSettingType::Integer, "-1"},
      {"Other", "CompleteEndTags", TSettingType::Bool, "1"},
      {"Other", "CompleteEndTagsAdd", TSettingType::Bool, "1"},
      {"Other", "CompleteEndTagsAddWhile", TSettingType::Bool, "1"},
      {"Other", "CompleteForIncludes", TSettingType::Bool, "1"},
      {"Other", "AutoEscapeInPhp", TSettingType::Integer, "0"},
      {"Other", "CompleteHtmlTags", TSettingType::Bool, "1"},
      {"Other", "CompleteHtmlParams", TSettingType::Bool, "1"},
      {"Other", "CompleteHtmlParamsQuot", TSettingType::Bool, "1"},
      {"Other", "CompleteHtmlSpecialChars", TSettingType::Bool, "1"},
      {"Other", "CompletePhpFunctions", TSettingType::Bool, "1"},
      {"Other", "CompletePhpFunctionsAuto", TSettingType::Bool, "0"},
      {"Other", "CompletePhpClasses", TSettingType::Bool, "1"},
      {"Other", "CompletePhpVariables", TSettingType::Bool, "1"},
      {"Other", "InsertArray", TSettingType::Integer, "0"},
      {"Other", "CompleteCss", TSettingType::Bool, "1"},
      {"Other", "CompleteCssAuto", TSettingType::Bool, "1"},
      {"Other", "CompleteJavascript", TSettingType::Bool, "1"},
      {"Other", "CompleteSql", TSettingType::Bool, "1"},
      {"Other", "AutoCompletion", TSettingType::Bool, "1"},
      {"Other", "AutoCompletionHints", TSettingType::Bool, "0"},
      {"Other", "InsertFileLinks", TSettingType::Integer, "0"},
      {"PHPOptimizeOptions", "Option0", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option1", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option2", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option3", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option4", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option5", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option6", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option7", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option8", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option9", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option10", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option11", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option12", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option13", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option14", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option15", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option16", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option17", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option18", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option19", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option20", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option21", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "Option22", TSettingType::Bool, "0"},
      {"PHPOptimizeOptions", "AlignPos", TSettingType::Integer, "50"},
      {"CSSOptimizeOptions", "Option0", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option1", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option2", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option3", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option4", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option5", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Option6", TSettingType::Bool, "0"},
      {"CSSOptimizeOptions", "Compression", TSettingType::Integer, "2"},
      {"Explorer", "FtpSounds", TSettingType::Bool, "1"},
      {"Explorer", "FtpOverwrite", TSettingType::Bool, "1"},
      {"Explorer", "FtpChangeToLocalDir", TSettingType::Bool, "1"},
      {"Explorer", "FtpNoop", TSettingType::Bool, "1"},
      {"Explorer", "FtpNoopTimer", TSettingType::Integer, "3"},
      {"Explorer", "Server", TSettingType::Integer, "0"},
      {"Database", "List", TSettingType::Bool, "0"},
      {"Database", "Database", TSettingType::Integer, "0"},
      {"Explorer", "LeftColumnToSort", TSettingType::Integer, "0"},
      {"Explorer", "LeftSortDir", TSettingType::Integer, "0"},
      {"Explorer", "RightColumnToSort", TSettingType::Integer, "0"},
      {"Explorer", "RightSortDir", TSettingType::Integer, "0"},
      {"Explorer", "FTPColumnToSort", TSettingType::Integer, "0"},
      {"Explorer", "FTPSortDir", TSettingType::Integer, "0"},
      {"Explorer", "Style", TSettingType::Integer, "3"},
      {"Explorer", "TransferType", TSettingType::Text, "auto"},
      {"Explorer", "PathLeft", TSettingType::Text, ""},
      {"Explorer", "PathRight", TSettingType::Text, ""},
      // The explorer lists' column widths, one key per column id.
      {"ExplorerLeftWidths", "*", TSettingType::Integer, "0"},
      {"ExplorerRightWidths", "*", TSettingType::Integer, "0"},
      {"ExplorerFTPWidths", "*", TSettingType::Integer, "0"},
      // The recent files and projects, MRU1 the latest.
      {"LatestFiles", "MRU*", TSettingType::Text, ""},
      {"LatestProjects", "MRU*", TSettingType::Text, ""},
      {"Other", "ReOpenFiles", TSettingType::Bool, "0"},
      {"Other", "ReOpenActiveFile", TSettingType::Text, ""},
      {"Other", "Assistent", TSettingType::Bool, "1"},
      {"Other", "FirstStart", TSettingType::Bool, "0"},
      {"Other", "InternetNews", TSettingType::Bool, "0"},
      {"Other", "ActivePageAssistent", TSettingType::Integer, "0"},
      {"Other", "DeleteEntry", TSettingType::Bool, "1"},
      {"Other", "FileChange", TSettingType::Bool, "1"},
      {"Other", "HighlighterNew", TSettingType::Integer, "0"},
      // The document window's editor keys.
      {"Font", "Name", TSettingType::Text, "Courier New", "Courier"},
      {"Font", "Size", TSettingType::Integer, "10"},
      {"Other", "ActiveLine", TSettingType::Bool, "1"},
      {"Other", "ActiveLineColor", TSettingType::Color, "$00DFDFDF"},
      {"Other", "Gutter", TSettingType::Bool, "1"},
      {"Other", "CloseCodeCompletionWhenEmpty", TSettingType::Bool, "1"},
      {"Other", "RightEdge", TSettingType::Bool, "1"},
      {"Other", "RightEdgePos", TSettingType::Integer, "70"},
      {"Other", "LineJump", TSettingType::Integer, "2"},
      {"Other", "Parameters", TSettingType::Bool, "1"},
      {"Other", "Completion", TSettingType::Bool, "1"},
      {"Tabs", "Use", TSettingType::Bool, "1"},
      {"Tabs", "Size", TSettingType::Integer, "4"},
      {"Other", "SpecialChars", TSettingType::Bool, "0"},
      {"Other", "ScrollBySelectAll", TSettingType::Bool, "0"},
      {"Other", "ScrollPastEOL", TSettingType::Bool, "1"},
      {"Other", "TrimTrailingSpaces", TSettingType::Bool, "0"},
      {"Other", "GroupUndo", TSettingType::Bool, "1"},
      {"Other", "Format", TSettingType::Integer, "0", "1"},
      {"Other", "Type", TSettingType::Integer, "0"},
      // The HTML skeleton dialog.
      {"HtmlAssistent", "Doctype", TSettingType::Integer, "6"},
      {"HtmlAssistent", "Encoding", TSettingType::Integer, "1"},
      {"HtmlAssistent", "Css", TSettingType::Text, "style.css"},
      {"HtmlAssistent", "Favicon", TSettingType::Text, "favicon.ico"},
      {"HtmlAssistent", "CssEnabled", TSettingType::Bool, "1"},
      {"HtmlAssistent", "FaviconEnabled", TSettingType::Bool, "0"},
      {"HtmlAssistent", "Generator", TSettingType::Bool, "1"},
      // The maker's addresses: placeholders under the reserved example domain.
      {"Web", "ProductUrl", TSettingType::Text, "https://www.morvanti.example/"},
      {"Web", "HomepageDe", TSettingType::Text, "https://www.halvetra.example/de/"},
      {"Web", "HomepageCom", TSettingType::Text, "https://www.halvetra.example/en/"},
      {"Web", "Mail", TSettingType::Text, "info@halvetra.example"},
      {"Web", "UpdateServer", TSettingType::Text, "https://update.halvetra.example/"},
      {"Web", "CommunityUrl", TSettingType::Text, "https://community.halvetra.example/"},
      {"Web", "DonationUrl", TSettingType::Text, "https://www.halvetra.example/donate/"},
      {"Web", "DonationButtonUrl", TSettingType::Text, "https://www.halvetra.example/images/donate.gif"},
      {"Web", "NewsCommunityUrl", TSettingType::Text, "https://community.halvetra.example/news.txt"},
      {"Web", "NewsProductUrl", TSettingType::Text, "https://www.morvanti.example/news.txt"},
      {"Web", "ReportServer", TSettingType::Text, "https://report.halvetra.example/"},
      {"Web", "HtmlReferenceUrl", TSettingType::Text, "https://wiki.selfhtml.org/"},
      {"Web", "PhpReferenceUrl", TSettingType::Text, "https://www.selfphp.de/"},
      {"Web", "SelfHtmlDownloadUrl", TSettingType::Text, "https://www.halvetra.example/download/selfhtml/"},
      {"Web", "SelfPhpDownloadUrl", TSettingType::Text, "https://www.halvetra.example/download/selfphp/"},
      {"Web", "PhpCodeBeautifierUrl", TSettingType::Text, "https://www.halvetra.example/download/phpcb/"},
      // The help sites window.
      {"Other", "HelpFile", TSettingType::Integer, "-1"},
  };
  return table;
}

namespace {

QString LookupKey(const QString &section, const QString &key) {
  return section.toLower() + QLatin1Char('/') + key.toLower();
}

// Maps each folded "section/key" to its row number in SettingsTable. The lambda runs once, on the
// first call, and later calls return the same hash, which is what lets FindSetting compare
// iterators from separate calls. Storing positions is sound because the table is const and its
// rows never move.
const QHash<QString, int> &SettingsIndex() {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> result;
    const auto &table = SettingsTable();
    // Section and key names are read as Latin-1, one byte per character, so they should stay plain
    // ASCII; defaults are decoded as UTF-8 instead. QHash::insert replaces an existing value, so
    // if a section and key were listed twice, also in different letter case, the later row would
    // win.
    for (int i = 0; i < int(table.size()); ++i)
      result.insert(LookupKey(QLatin1String(table[i].Section), QLatin1String(table[i].Key)), i);
    return result;
  }();
  return index;
}

// The common gate of the typed readers and writers: it finds the row and asserts that it exists
// and has the type the caller asked for. Where Qt's asserts are compiled out, nothing stops the
// call. A missing row then yields an entry with an empty default, and a row of another type is
// returned as it is: reading "TransferType" as an integer would turn its default "auto" into 0.
const TSettingDef &Checked(const QString &section, const QString &key, TSettingType type) {
  // Static because the function returns a reference; a local entry would be gone by the time the
  // caller read its default. The empty default becomes false, 0 or an empty text in the readers.
  static const TSettingDef missing{"", "", TSettingType::Text, ""};
  const TSettingDef *def = FindSetting(section, key);
  // A pattern row passes this test too: "Node_12" in TreeCode is checked against the Bool type of
  // "Node_*". The message shows the section and key as the caller spelled them, which helps to
  // find the call.
  Q_ASSERT_X(def && def->Type == type, "settings table", qPrintable(section + QLatin1Char('/') + key));
  return def ? *def : missing;
}

}  // namespace

// Picks the text the readers use as fallback. The condition groups as (flag and VmDefault) before
// the choice, so a row without a VmDefault falls back to its ordinary default even when the flag
// is set, and a null pointer never reaches fromUtf8. With the flag set, "Font/Name" gives
// "Courier" instead of "Courier New" and "Other/Format" gives "1" instead of "0", while
// "Font/Size" stays "10".
QString SettingDefault(const TSettingDef &def) {
  return QString::fromUtf8(VirtualMachineKind5 && def.VmDefault ? def.VmDefault : def.Default);
}

// Tries three names in turn, from the most exact to the most general: the key itself, the key with
// its trailing digits replaced by "*", and a bare "*" for the whole section. The order matters,
// because a row of its own must win over a pattern that would also fit. The pointer leads into the
// static table, so it stays valid while the program runs and must not be deleted. For a pattern
// match the returned row's Key is the pattern, not the name asked for.
const TSettingDef *FindSetting(const QString &section, const QString &key) {
  auto it = SettingsIndex().constFind(LookupKey(section, key));
  if (it == SettingsIndex().constEnd()) {
    // Counts back over the digits at the end of the key, so that stem becomes the length of the
    // part before them: "MRU10" has five characters and gives 3. The test for stem > 0 comes first
    // because a key made wholly of digits, or an empty one, would otherwise be read before its
    // first character.
    qsizetype stem = key.size();
    while (stem > 0 && key[stem - 1].isDigit())
      --stem;
    // Runs just when digits were cut off. "Node_12" gives stem 5 and is looked up as "Node_*",
    // which TreeCode has; "TopItem" in the same section has its own row and never gets here. A key
    // such as "Node_" without a number skips this step, so it does not count as a member of the
    // family.
    if (stem < key.size())
      it = SettingsIndex().constFind(LookupKey(section, key.left(stem) + QLatin1Char('*')));
    // Reached with a failed iterator whether or not the digit step ran. In ExplorerLeftWidths any
    // key ends at the "*" row, so a misspelt column id is accepted there, whereas in a section
    // without such a row an unknown key stays unfound.
    if (it == SettingsIndex().constEnd())
      it = SettingsIndex().constFind(LookupKey(section, QStringLiteral("*")));
  }
  // The iterator holds a row number, which is turned into the address of that row. The end test
  // must come first, since dereferencing the end iterator is undefined.
  return it == SettingsIndex().constEnd() ? nullptr : &SettingsTable()[*it];
}

// Asks the file itself and leaves the defaults out of account, so a caller can tell a value that
// was saved from one that a reader would fill in. It stops at the first key that is absent. An
// empty list gives true.
bool SettingsStored(const TMemIniFile &ini, const QString &section, const QStringList &keys) {
  for (const QString &key : keys) {
    // With asserts compiled out the lookup is not run at all, and a key unknown to the table is
    // simply looked for in the file. No type is checked here, so keys of different types may stand
    // in one list.
    Q_ASSERT_X(FindSetting(section, key), "settings table", qPrintable(section + QLatin1Char('/') + key));
    if (!ini.ValueExists(section, key))
      return false;
  }
  return true;
}

// Compares the default with exactly "1"; any other text, including the empty default of an unknown
// key, makes the fallback false. The caller's own key goes to the file, so a pattern row supplies
// the default for "Node_12" without "Node_*" ever being looked for there.
bool ReadSettingBool(const TMemIniFile &ini, const QString &section, const QString &key) {
  const TSettingDef &def = Checked(section, key, TSettingType::Bool);
  return ini.ReadBool(section, key, SettingDefault(def) == QLatin1String("1"));
}

// QString::toInt reads a sign, so the "-1" of "GutterMouseRight" arrives as -1. Text that is no
// number gives 0, which is also how the empty default of an unknown key becomes 0. No range is
// checked: callers get whatever number the file returns.
int ReadSettingInt(const TMemIniFile &ini, const QString &section, const QString &key) {
  const TSettingDef &def = Checked(section, key, TSettingType::Integer);
  return ini.ReadInteger(section, key, SettingDefault(def).toInt());
}

// The default is passed on as text without conversion, so placeholders such as "$date$ - $time$"
// reach the caller unexpanded.
QString ReadSettingText(const TMemIniFile &ini, const QString &section, const QString &key) {
  const TSettingDef &def = Checked(section, key, TSettingType::Text);
  return ini.ReadString(section, key, SettingDefault(def));
}

// Colours are kept as strings, so the text is read first and parsed here.
TColor ReadSettingColor(const TMemIniFile &ini, const QString &section, const QString &key) {
  const TSettingDef &def = Checked(section, key, TSettingType::Color);
  // The default is parsed before the stored text so that it can serve as the second line of
  // defence. A stored colour that cannot be parsed then falls back to the key's own default, clRed
  // for "HighlightingStartEndForeground", and clBlack is left for a default that cannot be parsed
  // either.
  const TColor fallback = StringToColorDef(SettingDefault(def), clBlack);
  return StringToColorDef(ini.ReadString(section, key, SettingDefault(def)), fallback);
}

// Checked is called for its asserts alone and its result is dropped, here as in the other writers.
// Where asserts are off, a value for an unknown key is still handed to the file. The result is the
// file's own answer, so a caller that ignores it will not notice a refused write.
bool WriteSettingBool(TMemIniFile &ini, const QString &section, const QString &key, bool value) {
  Checked(section, key, TSettingType::Bool);
  return ini.WriteBool(section, key, value);
}

// The number is stored under the key as given, so writing column "5" of ExplorerLeftWidths creates
// its own entry and leaves the "*" row as a mere template.
bool WriteSettingInt(TMemIniFile &ini, const QString &section, const QString &key, int value) {
  Checked(section, key, TSettingType::Integer);
  return ini.WriteInteger(section, key, value);
}

// The value goes to the file unaltered. A text equal to the default is written like any other,
// after which SettingsStored can find the key.
bool WriteSettingText(TMemIniFile &ini, const QString &section, const QString &key, const QString &value) {
  Checked(section, key, TSettingType::Text);
  return ini.WriteString(section, key, value);
}

// Stores the text form from ColorToString, the counterpart of the parsing in ReadSettingColor.
// Both sides must keep using the same notation, or saved colours would fall back to their defaults
// on the next read.
bool WriteSettingColor(TMemIniFile &ini, const QString &section, const QString &key, TColor value) {
  Checked(section, key, TSettingType::Color);
  return ini.WriteString(section, key, ColorToString(value));
}
