// A web highlighter instance (HTML with PHP, PHP, CSS, JavaScript or Smarty) over a shared web engine.
#include "platform/highlighters/SrcWebHighlighter.h"

namespace {

// Connects one editor view to a shared web engine: the engine scans the lines and supplies the
// attributes, while the code here keeps the mode, the Smarty delimiters and the language at the
// caret. Each scan goes to the engine with these options, and the tokens that come back are dimmed
// if they lie outside the active language. The engine pointer may be null; scans then return the
// start range unchanged and attribute queries come back empty. The setters here compare before
// they store and notify, so repeating a value causes no repaint.
const char *const HtmlSample =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "  <title>Halvetra - Morvanti</title>\n"
    "  <style type=\"text/css\">\n"
    "    body { color: #333; margin: 0 auto; }\n"
    "    #main .note:hover { font-weight: bold; }\n"
    "  </style>\n"
    "  <script type=\"text/javascript\">\n"
    "    /* say hello */\n"
    "    function hello(name) { return 'Hello ' + name; }\n"
    "  </script>\n"
    "</head>\n"
    "<body>\n"
    "<!-- a comment -->\n"
    "<p class=\"note\">Text &amp; more <unknown>tag</unknown></p>\n"
    "<p align=left bogus=\"x\"><![CDATA[ raw data ]]></p>\n"
    "<p><?php echo $title; ?></p>\n"
    "</body>\n"
    "</html>\n";

// The backslash before the n is doubled so that the sample itself holds an escape sequence, which
// gets the special string kind; a single one would put a line break into the sample instead.
const char *const PhpSample =
    "<?php\n"
    "/**\n"
    " * A documented function.\n"
    " */\n"
    "function greet($name, array $list = array())\n"
    "{\n"
    "  // count the guests\n"
    "  $count = count($list) + 1;\n"
    "  $text = \"Hello $name, you are guest no. {$count}\\n\";\n"
    "  echo $this->format('%s', $text);\n"
    "  return <<<EOT\n"
    "Done: $name\n"
    "EOT;\n"
    "}\n"
    "?>\n";

// The misspelt words are deliberate. With the word lists loaded, "colr" shows the undefined
// property kind and "lefft" the undefined value kind; "#12345" has five hex digits and the "?" is
// no selector, so both show the error kind.
const char *const CssSample =
    "/* layout */\n"
    "@media screen {\n"
    "  body, td { font-family: Verdana, sans-serif; font-size: 12px; }\n"
    "  #header .title:hover { color: #FF0000 !important; }\n"
    "  div { colr: red; width: 50%; }\n"
    "  blockquote:before { content: \"> \"; color: #12345; float: lefft; }\n"
    "  sidebar ? p { margin: 0; }\n"
    "}\n";

const char *const EsSample =
    "/* greeting */\n"
    "function greet(name) {\n"
    "  var text = 'Hello ' + name; // say it\n"
    "  if (/^\\s*$/.test(name)) return null;\n"
    "  return text.length * 2;\n"
    "}\n";

const char *const SmartySample =
    "{* a Smarty template *}\n"
    "<html>\n"
    "<body>\n"
    "{if $user.name neq ''}\n"
    "  <p>Hello {$user.name|escape}!</p>\n"
    "{else}\n"
    "  <p>Hello guest</p>\n"
    "{/if}\n"
    "</body>\n"
    "</html>\n";

}  // namespace

TSrcWebHighlighter::TSrcWebHighlighter(TSrcWebMode mode, TSrcWebEngine *engine, const QString &name)
    : TSrcCustomHighlighter(name) {
  FOptions.Mode = mode;
  FIdentChars.AddRange(u'0', u'9');
  FIdentChars.AddRange(u'A', u'Z');
  FIdentChars.AddRange(u'a', u'z');
  FIdentChars.Add(u'_');
  // Stops at 255, whereas the scanner takes any character from 128 up as part of a name.
  FIdentChars.AddRange(128, 255);
  switch (mode) {
  case TSrcWebMode::Css:
    FActiveLanguage = wlCss;
    SetDefaultFilter(QStringLiteral("CSS Files (*.css)|*.css"));
    break;
  case TSrcWebMode::Es:
    FActiveLanguage = wlEs;
    SetDefaultFilter(QStringLiteral("JavaScript Files (*.js)|*.js"));
    break;
  case TSrcWebMode::Php:
    FActiveLanguage = wlPhp;
    SetDefaultFilter(QStringLiteral("PHP Files (*.php;*.php3;*.php4;*.php5;*.phtml;*.inc)|*.php;*.php3;*.php4;*.php5;*.phtml;*.inc"));
    break;
  case TSrcWebMode::Smarty:
    SetDefaultFilter(QStringLiteral("Smarty Templates (*.tpl)|*.tpl"));
    break;
  // HTML, like Smarty above, leaves FActiveLanguage at its initial wlMarkup.
  default:
    SetDefaultFilter(QStringLiteral("HTML Files (*.htm;*.html;*.xhtml;*.shtml;*.php)|*.htm;*.html;*.xhtml;*.shtml;*.php"));
    break;
  }
  // FEngine is still null here, so a null engine returns at once and a real one is attached
  // exactly as in a later change of engine.
  SetEngine(engine);
}

TSrcWebHighlighter::~TSrcWebHighlighter() {
  // The engine calls back into its attached highlighters, so it must drop this one before the
  // object goes away.
  if (FEngine) FEngine->Detach(this);
}

// Detaches from the old engine before attaching to the new one, so the instance is registered with
// one engine at most.
void TSrcWebHighlighter::SetEngine(TSrcWebEngine *engine) {
  if (FEngine == engine) return;
  if (FEngine) FEngine->Detach(this);
  FEngine = engine;
  if (FEngine) FEngine->Attach(this);
  DefHighlightChange(this);
}

int TSrcWebHighlighter::GetAttribCount() const { return FEngine ? FEngine->AttribCount() : 0; }

TSrcHighlighterAttributes *TSrcWebHighlighter::GetAttribute(int index) const {
  return FEngine ? FEngine->Attribute(index) : nullptr;
}

// Translates the editor's general kinds into the token kinds of the mode's own language. The
// nearest match is used where a language has no such thing: an identifier is a selector in CSS and
// an attribute name in HTML and Smarty.
TSrcHighlighterAttributes *TSrcWebHighlighter::GetDefaultAttribute(int kind) const {
  if (!FEngine) return nullptr;
  struct TKinds {
    int Comment, Identifier, Keyword, String, Whitespace, Symbol;
  };
  // The values must follow the field order of TKinds; they are all integers, so a swapped pair
  // would still compile.
  static const TKinds ml{wtkMlComment, wtkMlAttributeName, wtkMlTagName, wtkMlQuotedValue,
                         wtkMlWhitespace, wtkMlSymbol};
  static const TKinds css{wtkCssComment, wtkCssSelector, wtkCssProperty, wtkCssStringValue,
                          wtkCssWhitespace, wtkCssSymbol};
  static const TKinds es{wtkEsComment, wtkEsIdentifier, wtkEsKeyword, wtkEsString, wtkEsWhitespace,
                         wtkEsSymbol};
  static const TKinds php{wtkPhpComment, wtkPhpIdentifier, wtkPhpKeyword, wtkPhpString,
                          wtkPhpWhitespace, wtkPhpSymbol};
  const TKinds &k = Mode() == TSrcWebMode::Css ? css
                    : Mode() == TSrcWebMode::Es ? es
                    : Mode() == TSrcWebMode::Php ? php
                                                 : ml;
  switch (kind) {
  case SRC_ATTR_COMMENT: return FEngine->KindAttribute(k.Comment);
  case SRC_ATTR_IDENTIFIER: return FEngine->KindAttribute(k.Identifier);
  case SRC_ATTR_KEYWORD: return FEngine->KindAttribute(k.Keyword);
  case SRC_ATTR_STRING: return FEngine->KindAttribute(k.String);
  case SRC_ATTR_WHITESPACE: return FEngine->KindAttribute(k.Whitespace);
  case SRC_ATTR_SYMBOL: return FEngine->KindAttribute(k.Symbol);
  default: return nullptr;
  }
}

QString TSrcWebHighlighter::GetLanguageName() const {
  switch (Mode()) {
  case TSrcWebMode::Php: return QStringLiteral("PHP");
  case TSrcWebMode::Css: return QStringLiteral("CSS");
  case TSrcWebMode::Es: return QStringLiteral("JavaScript");
  case TSrcWebMode::Smarty: return QStringLiteral("Smarty");
  default: return QStringLiteral("HTML");
  }
}

QString TSrcWebHighlighter::GetSampleSource() const {
  switch (Mode()) {
  case TSrcWebMode::Php: return QString::fromUtf8(PhpSample);
  case TSrcWebMode::Css: return QString::fromUtf8(CssSample);
  case TSrcWebMode::Es: return QString::fromUtf8(EsSample);
  case TSrcWebMode::Smarty: return QString::fromUtf8(SmartySample);
  default: return QString::fromUtf8(HtmlSample);
  }
}

TSrcRange TSrcWebHighlighter::InitialRange() const { return TSrcWebEngine::InitialRange(Mode()); }

TSrcRange TSrcWebHighlighter::ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const {
  if (!FEngine) {
    // One token without an attribute covers the whole line, so callers still get its text; an
    // empty line gets no token.
    if (!line.isEmpty()) tokens.push_back({0, int(line.size()), 0, nullptr, wlMarkup});
    return start;
  }
  // The list may already hold tokens from the caller; only those added by this scan may be dimmed.
  const size_t first = tokens.size();
  const TSrcRange end = FEngine->ScanLine(FOptions, line, start, &tokens);
  if (FActiveSwitch) ApplyInactive(tokens, first);
  return end;
}

// Runs the same scan without a token list, so it must end in the same range as ScanLine does for
// the same line.
TSrcRange TSrcWebHighlighter::ScanLineRange(QStringView line, TSrcRange start) const {
  return FEngine ? FEngine->ScanLine(FOptions, line, start, nullptr) : start;
}

// A token belongs to PHP when PHP is in its set, else to its host language.
static TSrcWebLanguages PrimaryLanguage(TSrcWebLanguages l) {
  // PHP inside a style block carries wlPhp and wlCss together and becomes plain wlPhp here, so it
  // compares equal to PHP inside markup or a script.
  return (l & wlPhp) ? TSrcWebLanguages(wlPhp) : l;
}

// Needs an engine; ScanLine has already returned when there is none.
void TSrcWebHighlighter::ApplyInactive(TSrcTokenList &tokens, size_t first) const {
  TSrcHighlighterAttributes *inactive = FEngine->SpecialAttribute(wsaInactive);
  const TSrcWebLanguages active = PrimaryLanguage(FActiveLanguage);
  for (size_t i = first; i < tokens.size(); ++i)
    if (PrimaryLanguage(tokens[i].Language) != active) tokens[i].Attribute = inactive;
}

// Scans the line again and looks for the token that covers the index. A negative index answers
// with the language the line starts in.
TSrcWebLanguages TSrcWebHighlighter::LanguageAt(QStringView line, TSrcRange start, int index) const {
  if (!FEngine) return wlMarkup;
  TSrcTokenList tokens;
  const TSrcRange end = FEngine->ScanLine(FOptions, line, start, &tokens);
  for (const TSrcToken &t : tokens)
    if (index >= t.Start && index < t.End()) return t.Language;
  return TSrcWebEngine::RangeLanguage(index < 0 ? start : end);
}

TSrcWebLanguages TSrcWebHighlighter::LanguageAt(const TSrcHighlighterLines &lines, TBufferCoord pos) const {
  const int line = pos.Line - 1;
  if (line < 0 || line >= lines.LineCount()) return TSrcWebEngine::RangeLanguage(InitialRange());
  return LanguageAt(lines.LineText(line), lines.LineStartRange(line), pos.Char - 1);
}

void TSrcWebHighlighter::SetActiveHighlighterSwitch(bool value) {
  if (FActiveSwitch == value) return;
  FActiveSwitch = value;
  DefHighlightChange(nullptr);
}

void TSrcWebHighlighter::SetActiveLanguage(TSrcWebLanguages language) {
  if (FActiveLanguage == language) return;
  // Moving the caret from PHP in markup to PHP in a script changes the stored set but not the
  // primary language, so the dimming stays the same and no repaint is needed.
  const bool repaint = FActiveSwitch && PrimaryLanguage(FActiveLanguage) != PrimaryLanguage(language);
  // Must be stored before the notification, because a scan that follows it reads this field.
  FActiveLanguage = language;
  if (repaint) DefHighlightChange(nullptr);
}

void TSrcWebHighlighter::UpdateActiveLanguage(const TSrcHighlighterLines &lines, TBufferCoord caret) {
  SetActiveLanguage(LanguageAt(lines, caret));
}

void TSrcWebHighlighter::SetSmartyDelimiters(const QString &begin, const QString &end) {
  QString b = begin, e = end;
  // A begin of "%" becomes "{%" and an empty one becomes "{", so neither delimiter is empty after
  // this call.
  if (!b.startsWith(u'{')) b.prepend(u'{');
  if (!e.startsWith(u'}')) e.prepend(u'}');
  // Compares the completed forms, so passing "%" again while "{%" is stored changes nothing.
  if (b == FOptions.SmartyBegin && e == FOptions.SmartyEnd) return;
  FOptions.SmartyBegin = b;
  FOptions.SmartyEnd = e;
  // The delimiters decide where tags open and close, so the stored line ranges become stale, not
  // just the colours.
  RangesChanged();
}
