// The web highlighter engine: one scanner for HTML with PHP, CSS, JavaScript and Smarty, shared by the web highlighters.
#pragma once

#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWordTable.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

class TSrcWebHighlighter;

// Token kinds of the web highlighters. The numbers are fixed: bracket and tag
// matching tables and the CSS check name them.
enum TSrcWebTokenKind : int {
  wtkMlWhitespace = 0,
  wtkMlText = 1,
  wtkMlEntity = 2,
  wtkMlComment = 3,
  wtkMlCData = 4,
  wtkMlTag = 5,  // "<", ">", "</", "/>", "<!", "<![CDATA[", "]]>", "<?", "?>"
  wtkMlTagName = 6,
  wtkMlUndefinedTagName = 7,
  wtkMlAttributeName = 8,
  wtkMlUndefinedAttributeName = 9,
  wtkMlSymbol = 10,
  wtkMlQuotedValue = 11,
  wtkMlValue = 12,

  wtkCssComment = 13,
  wtkCssSelector = 14,
  wtkCssUndefinedSelector = 15,
  wtkCssIdSelector = 16,
  wtkCssClassSelector = 17,
  wtkCssSpecial = 18,  // pseudo-classes, at-rules, !important
  wtkCssAtRule = 19,
  wtkCssProperty = 20,
  wtkCssUndefinedProperty = 21,
  wtkCssValue = 22,
  wtkCssUndefinedValue = 23,
  wtkCssNumberValue = 24,
  wtkCssStringValue = 25,
  wtkCssSymbol = 26,
  wtkCssError = 27,
  wtkCssWhitespace = 28,

  wtkEsWhitespace = 29,
  wtkEsComment = 30,
  wtkEsIdentifier = 31,
  wtkEsKeyword = 32,
  wtkEsSymbol = 33,
  wtkEsString = 34,
  wtkEsNumber = 35,
  wtkEsRegExp = 36,
  wtkEsError = 37,

  wtkPhpWhitespace = 41,
  wtkPhpComment = 42,
  wtkPhpDocComment = 43,
  wtkPhpIdentifier = 44,
  wtkPhpKeyword = 45,
  wtkPhpFunction = 46,
  wtkPhpVariable = 47,
  wtkPhpNumber = 48,
  wtkPhpSymbol = 49,
  wtkPhpString = 50,
  wtkPhpStringSpecial = 51,
  wtkPhpMethod = 52,
  wtkPhpError = 53,
  wtkPhpMarker = 54,          // "<?php", "<?=", "?>" and the Smarty delimiters
  wtkPhpVariablePrefix = 55,  // the "$" of a variable

  wtkCount = 56
};

// Sub-languages as a set: PHP inside CSS is wlCss | wlPhp.
enum : uint8_t { wlMarkup = 1, wlCss = 2, wlEs = 4, wlPhp = 8 };
using TSrcWebLanguages = uint8_t;

// What a web highlighter instance highlights; its ranges start accordingly.
enum class TSrcWebMode { Html, Php, Css, Es, Smarty };

// HTML versions as the options number them after the XML-mode entry is taken out.
enum : int {
  whvHtml401Strict = 0,
  whvHtml401Transitional = 1,
  whvHtml401Frameset = 2,
  whvHtml5 = 3,
  whvXhtml10Strict = 4,
  whvXhtml10Transitional = 5,
  whvXhtml10Frameset = 6,
};
enum : int { wpvPhp4 = 0, wpvPhp5 = 1 };
enum : int { wcvCss1 = 0, wcvCss21 = 1 };

// The special attributes, by index.
enum : int { wsaPhpVariablePrefix = 0, wsaPhpMarker = 1, wsaInactive = 2, wsaCount = 3 };

// Names the engine checks tokens against, read once from the shipped data files.
struct TSrcWebData {
  TSrcWordTable Tags;          // flags: version bits (see the .cpp)
  TSrcWordTable Attributes;    // attribute names of any version
  TSrcWordTable CssProperties; // flags: 1 CSS 1, 2 CSS 2.1
  TSrcWordTable CssValues;
  TSrcWordTable PhpFunctions;
  bool TagsLoaded = false;
  bool AttributesLoaded = false;
  bool CssLoaded = false;
  bool PhpLoaded = false;
};

// Scanner settings that belong to one highlighter instance.
struct TSrcWebScanOptions {
  TSrcWebMode Mode = TSrcWebMode::Html;
  QString SmartyBegin = QStringLiteral("{");
  QString SmartyEnd = QStringLiteral("}");
};

// Attributes, language versions and the scanner, shared by every web
// highlighter attached to it (srcHtml, srcHtmlExtra, srcPhp, srcCss,
// srcJavascript, srcSmarty). Changing an attribute or a version tells all of them.
class TSrcWebEngine {
public:
  TSrcWebEngine();
  ~TSrcWebEngine();
  TSrcWebEngine(const TSrcWebEngine &) = delete;
  TSrcWebEngine &operator=(const TSrcWebEngine &) = delete;

  // Attributes in name order (specials included).
  int AttribCount() const { return int(FSorted.size()); }
  TSrcHighlighterAttributes *Attribute(int index) const;
  TSrcHighlighterAttributes *KindAttribute(int kind) const { return FKindAttr[size_t(kind)]; }
  TSrcHighlighterAttributes *SpecialAttribute(int index) const;

  int HtmlVersion() const { return FHtmlVersion; }
  void SetHtmlVersion(int version);
  bool XmlMode() const { return FXmlMode; }
  void SetXmlMode(bool value);
  int PhpVersion() const { return FPhpVersion; }
  void SetPhpVersion(int version);
  int CssVersion() const { return FCssVersion; }
  void SetCssVersion(int version);

  void Attach(TSrcWebHighlighter *highlighter);
  void Detach(TSrcWebHighlighter *highlighter);

  TSrcRange ScanLine(const TSrcWebScanOptions &options, QStringView line, TSrcRange start,
                     TSrcTokenList *tokens) const;
  // The language of the text that follows a line ending in `range`.
  static TSrcWebLanguages RangeLanguage(TSrcRange range);
  // The range before the first line of a highlighter of this mode.
  static TSrcRange InitialRange(TSrcWebMode mode);
  // The language of a token.
  static TSrcWebLanguages TokenLanguage(const TSrcToken &token) { return token.Language; }

  // Heredoc names live here; ranges hold their numbers.
  uint32_t InternHeredoc(QStringView name) const;
  QString HeredocName(uint32_t id) const;

  // The folder of the name lists (default: the program's "originals/data/").
  static void SetDataFolder(const QString &folder);
  static QString DataFolder();
  static const TSrcWebData &Data();

private:
  friend class TSrcWebScanner;
  void AddAttr(const QString &name, TColor fg, TColor bg, TFontStyles style, std::initializer_list<int> kinds);
  void Notify(void *sender);

  std::vector<std::unique_ptr<TSrcHighlighterAttributes>> FAttrs;
  std::vector<TSrcHighlighterAttributes *> FSorted;
  TSrcHighlighterAttributes *FKindAttr[wtkCount] = {};
  TSrcHighlighterAttributes *FSpecial[wsaCount] = {};
  std::vector<TSrcWebHighlighter *> FHighlighters;
  int FHtmlVersion = whvXhtml10Transitional;
  bool FXmlMode = false;
  int FPhpVersion = wpvPhp5;
  int FCssVersion = wcvCss21;
  mutable QStringList FHeredocNames;
  mutable QHash<QString, uint32_t> FHeredocIds;
};
