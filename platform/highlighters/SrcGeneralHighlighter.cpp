// The general keyword highlighter (the user's own highlighting) and the loader of its definition files.
#include "platform/highlighters/SrcGeneralHighlighter.h"

#include "platform/highlighters/SrcWordTable.h"
#include "platform/text/ProgramFiles.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Splits source lines into coloured tokens by rules the user sets: four word lists, one string
// quote and a choice of comment styles. A definition is loaded into TSrcOwnHighlighting, whose
// ApplyTo hands it to the highlighter's setters; these rebuild the word tables or store the option
// and then call RangesChanged. ScanLine takes the comment state left by the line before and
// returns the state for the next, so a line can't be scanned correctly without its predecessor's
// result. Words found on the way are classed by WordKind from the tables.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
inline bool IsWs(char16_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
inline bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }

// Ranges: 0 plain, 1 "(* *)", 2 "{ }", 3 "/* */".
enum : TSrcRange { rPlain = 0, rAnsi = 1, rPas = 2, rC = 3 };

// The comment styles in the order of the definition file's keys A to F.
const uint32_t FileStyles[6] = {gcsPasStyle, gcsCStyle, gcsCppStyle, gcsAnsiStyle, gcsHashStyle, gcsAsmStyle};

}  // namespace

// Words upper-cased: what the lists hold; the table answers non-ASCII words too.
struct TSrcGeneralHighlighter::TTables {
  TSrcWordTable Ascii;
  // Maps a word to the index of its list. It receives ASCII words too, but WordKind asks it just
  // for words with a character above 127.
  QHash<QString, int> Other;
};

TSrcGeneralHighlighter::TSrcGeneralHighlighter(const QString &name)
    : TSrcCustomHighlighter(name), FTables(std::make_unique<TTables>()) {
  auto add = [this](int kind, const char *n, TColor fg, TFontStyles st = 0) {
    FAttr[kind] = AddAttribute(new TSrcHighlighterAttributes(QString::fromLatin1(n), fg, clNone, st));
  };
  add(gtkComment, "Comment", Rgb(0x80, 0x80, 0x80), fsItalic);
  add(gtkIdentifier, "Identifier", clNone);
  add(gtkKeyWord1, "Key Word 1", Rgb(0x00, 0x80, 0x80), fsBold);
  add(gtkKeyWord2, "Key Word 2", Rgb(0x80, 0x00, 0x80), fsBold);
  add(gtkKeyWord3, "Key Word 3", Rgb(0x80, 0x40, 0x00), fsBold);
  add(gtkNumber, "Number", Rgb(0xC0, 0x00, 0x00));
  add(gtkReservedWord, "Reserved Word", Rgb(0x00, 0x00, 0xC0), fsBold);
  add(gtkSpace, "Space", clNone);
  add(gtkString, "String", Rgb(0xA3, 0x15, 0x15));
  add(gtkSymbol, "Symbol", Rgb(0x40, 0x40, 0x40));
  SetAttributesOnChange();
  FIdentChars.AddRange(u'0', u'9');
  FIdentChars.AddRange(u'A', u'Z');
  FIdentChars.AddRange(u'a', u'z');
  FIdentChars.Add(u'_');
  FIdentChars.AddRange(192, 255);
  FIdentChars.Remove(215);  // multiplication sign
  FIdentChars.Remove(247);  // division sign
}

// Defined here because deleting FTables needs the full TTables, which the header just declares.
TSrcGeneralHighlighter::~TSrcGeneralHighlighter() = default;

// Both tables are rebuilt from all four lists, so words dropped from this list vanish while the
// other three stay.
void TSrcGeneralHighlighter::SetList(int index, const QStringList &words) {
  QStringList upper;
  for (const QString &w : words) {
    const QString t = w.trimmed().toUpper();
    if (!t.isEmpty()) upper << t;
  }
  std::sort(upper.begin(), upper.end());
  upper.erase(std::unique(upper.begin(), upper.end()), upper.end());
  FLists[index] = upper;
  FTables = std::make_unique<TTables>();
  // The first list that holds a word decides its kind.
  for (int i = 3; i >= 0; --i)
    for (const QString &w : FLists[i]) {
      // The loop runs from list 3 down to 0 and insert overwrites, so Other ends with the lowest
      // index: a word in lists 0 and 2 is stored as 2, then as 0.
      const uint32_t flag = uint32_t(1) << i;
      FTables->Other.insert(w, i);
      FTables->Ascii.Add(w, flag);
    }
  RangesChanged();
}

int TSrcGeneralHighlighter::WordKind(QStringView word) const {
  static const int kinds[4] = {gtkReservedWord, gtkKeyWord1, gtkKeyWord2, gtkKeyWord3};
  const uint32_t flags = FTables->Ascii.Find(word);
  if (flags) {
    // The lowest bit wins, as in Other: flags 5 (lists 0 and 2) give gtkReservedWord.
    for (int i = 0; i < 4; ++i)
      if (flags & (1u << i)) return kinds[i];
  }
  if (!FTables->Other.isEmpty()) {
    bool ascii = true;
    for (QChar c : word)
      if (c.unicode() > 127) ascii = false;
    if (!ascii) {
      auto it = FTables->Other.constFind(word.toString().toUpper());
      if (it != FTables->Other.constEnd()) return kinds[*it];
    }
  }
  return gtkIdentifier;
}

bool TSrcGeneralHighlighter::IsKeyword(const QString &text) const { return WordKind(text) != gtkIdentifier; }

void TSrcGeneralHighlighter::SetStringDelim(QChar quote) {
  if (FStringDelim == quote) return;
  FStringDelim = quote;
  RangesChanged();
}

void TSrcGeneralHighlighter::SetComments(uint32_t styles) {
  if (FComments == styles) return;
  FComments = styles;
  RangesChanged();
}

void TSrcGeneralHighlighter::SetIdentifierChars(const QString &chars) {
  FIdentChars = TSrcCharSet::FromChars(chars);
  SetWordBreakChars(FIdentChars.Complement());
  RangesChanged();
}

TSrcHighlighterAttributes *TSrcGeneralHighlighter::GetDefaultAttribute(int kind) const {
  switch (kind) {
  case SRC_ATTR_COMMENT: return FAttr[gtkComment];
  case SRC_ATTR_IDENTIFIER: return FAttr[gtkIdentifier];
  case SRC_ATTR_KEYWORD: return FAttr[gtkReservedWord];
  case SRC_ATTR_STRING: return FAttr[gtkString];
  case SRC_ATTR_WHITESPACE: return FAttr[gtkSpace];
  case SRC_ATTR_SYMBOL: return FAttr[gtkSymbol];
  default: return nullptr;
  }
}

TSrcRange TSrcGeneralHighlighter::ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const {
  const char16_t *s = line.utf16();
  const int n = int(line.size());
  TSrcRange range = start;
  int p = 0;
  auto emit = [&](int b, int kind) { tokens.push_back({b, p - b, kind, FAttr[kind], 0}); };
  // Runs to the closer of the current range or to the line's end and emits what lies from b on as
  // one comment token. Range turns plain on a closer alone, so an open comment goes on in the next
  // line.
  auto closeComment = [&](int b) {
    while (p < n) {
      if (range == rPas && s[p] == '}') {
        ++p;
        range = rPlain;
        break;
      }
      if ((range == rAnsi && s[p] == '*' && p + 1 < n && s[p + 1] == ')') ||
          (range == rC && s[p] == '*' && p + 1 < n && s[p + 1] == '/')) {
        p += 2;
        range = rPlain;
        break;
      }
      ++p;
    }
    emit(b, gtkComment);
  };
  while (p < n) {
    const int b = p;
    if (range != rPlain) {
      closeComment(b);
      continue;
    }
    const char16_t c = s[p];
    const char16_t d = p + 1 < n ? s[p + 1] : 0;
    if (IsWs(c)) {
      while (p < n && IsWs(s[p])) ++p;
      emit(b, gtkSpace);
    } else if ((FComments & gcsCppStyle && c == '/' && d == '/') || (FComments & gcsHashStyle && c == '#') ||
               (FComments & gcsAsmStyle && c == ';') || (FComments & gcsBasStyle && c == '\'' && FStringDelim != u'\'')) {
      // Line comments take the rest of the line and leave range plain. With the apostrophe as
      // string quote the gcsBasStyle test fails, so it opens a string instead.
      p = n;
      emit(b, gtkComment);
    } else if (FComments & gcsPasStyle && c == '{') {
      ++p;
      range = rPas;
      closeComment(b);
    } else if ((FComments & gcsAnsiStyle && c == '(' && d == '*') || (FComments & gcsCStyle && c == '/' && d == '*')) {
      p += 2;
      range = c == '(' ? rAnsi : rC;
      closeComment(b);
    } else if (c == FStringDelim.unicode()) {
      ++p;
      while (p < n && s[p] != c) ++p;
      // A string has no range: without a closing quote it ends with the line. A doubled quote
      // isn't an escape; "a""b" becomes two string tokens.
      if (p < n) ++p;
      emit(b, gtkString);
    } else if (IsDigit(c)) {
      // Digits are tested before identifier characters, which by default hold them too. The x and
      // the hex letters let 0x1F pass as one number.
      while (p < n && (IsDigit(s[p]) || s[p] == '.' || (s[p] >= 'a' && s[p] <= 'f') || (s[p] >= 'A' && s[p] <= 'F') || s[p] == 'x'))
        ++p;
      emit(b, gtkNumber);
    } else if (FIdentChars.Contains(c) || (c > 255 && QChar(c).isLetter())) {
      while (p < n && (FIdentChars.Contains(s[p]) || (s[p] > 255 && QChar(s[p]).isLetterOrNumber()))) ++p;
      emit(b, WordKind(QStringView(s + b, p - b)));
    } else {
      ++p;
      emit(b, gtkSymbol);
    }
  }
  return range;
}

// ---------------------------------------------------------------------------

bool TSrcOwnHighlighting::LoadFromFile(const QString &fileName) {
  *this = TSrcOwnHighlighting();
  QStringList lines;
  // The object was already reset, so after a failed load it holds defaults, not its former
  // content.
  if (!QFileInfo(fileName).isFile() || !ReadProgramLines(fileName, lines)) return false;
  // W0 to W3 have to stay consecutive: section - W0 is the index into Words.
  enum { None, NameSec, Preview, W0, W1, W2, W3, Options } section = None;
  for (const QString &raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line == u"[Name]") section = NameSec;
    else if (line == u"[Preview Text]") section = Preview;
    else if (line == u"[Reserved Words]") section = W0;
    else if (line == u"[Key Words 1]") section = W1;
    else if (line == u"[Key Words 2]") section = W2;
    else if (line == u"[Key Words 3]") section = W3;
    else if (line == u"[Options]") section = Options;
    else {
      switch (section) {
      case NameSec: Name = line; break;
      // The leading = keeps an indent from being trimmed, an empty line from being skipped and a
      // preview line like [Name] from being taken for a heading: = with two blanks and x yields
      // two blanks and x.
      case Preview: PreviewText += line.mid(1) + u'\n'; break;
      case W0: case W1: case W2: case W3: Words[section - W0] << line; break;
      case Options: OptionLines << line; break;
      default: break;
      }
    }
  }
  for (const QString &option : OptionLines) {
    const qsizetype eq = option.indexOf(u'=');
    if (eq < 0) continue;
    const QString key = option.left(eq).trimmed();
    const QString value = option.mid(eq + 1).trimmed();
    if (key == u"String") SingleQuote = value == u"single";
    for (int i = 0; i < 6; ++i)
      if (key == QStringLiteral("Comments") + QChar(u'A' + i)) Comments[i] = value == u"1";
  }
  return true;
}

bool TSrcOwnHighlighting::SaveToFile(const QString &fileName, QString *error) const {
  QStringList out;
  if (!Name.trimmed().isEmpty()) out << QStringLiteral("[Name]") << Name.trimmed() << QString();
  out << QStringLiteral("[Preview Text]");
  QStringList preview = PreviewText.split(u'\n');
  // PreviewText ends in a line break, so two lines a and b split into a, b and an empty piece;
  // dropping that keeps a load and save from adding a line.
  if (!preview.isEmpty() && preview.last().isEmpty()) preview.removeLast();
  for (const QString &l : preview) out << (u'=' + l).trimmed();
  out << QString();
  static const char *const headings[4] = {"[Reserved Words]", "[Key Words 1]", "[Key Words 2]", "[Key Words 3]"};
  for (int i = 0; i < 4; ++i) {
    out << QString::fromLatin1(headings[i]);
    for (const QString &w : Words[i]) out << w.trimmed();
    if (i < 3) out << QString();
  }
  out << QStringLiteral("[Options]") << (SingleQuote ? QStringLiteral("String=single") : QStringLiteral("String=double"));
  for (int i = 0; i < 6; ++i) out << QStringLiteral("Comments%1=%2").arg(QChar(u'A' + i)).arg(Comments[i] ? 1 : 0);
  return WriteProgramLines(fileName, out, error);
}

void TSrcOwnHighlighting::ApplyTo(TSrcGeneralHighlighter &highlighter) const {
  highlighter.SetKeyWords(Words[0]);
  highlighter.SetKeyWordsEx1(Words[1]);
  highlighter.SetKeyWordsEx2(Words[2]);
  highlighter.SetKeyWordsEx3(Words[3]);
  highlighter.SetStringDelim(SingleQuote ? u'\'' : u'"');
  // No file key exists for gcsBasStyle, so its bit is carried over. With bit 64 set and comments A
  // and C on, the result is 64 + 1 + 4 = 69.
  uint32_t styles = highlighter.Comments() & gcsBasStyle;
  for (int i = 0; i < 6; ++i)
    if (Comments[i]) styles |= FileStyles[i];
  highlighter.SetComments(styles);
}
