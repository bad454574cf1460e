// Highlighter base: token styles, colour-set files and the scanning interface of every highlighter.
#include "editor/SrcEditHighlighter.h"

#include "platform/ini/MemIniFile.h"

#include <QFileInfo>
#include <algorithm>
#include <typeinfo>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>

// Turns lines of text into coloured tokens on behalf of derived highlighters, and keeps the styles
// those tokens point to. A derived class adds its styles, then hooks them, so that a changed
// colour travels from the style through the highlighter to its listeners. Scanning passes a range
// from the end of one line to the start of the next; token lookup, precomputed lines and the
// cursor calls all rest on the derived ScanLine. Styles are matched by name when they are copied
// from another highlighter, loaded or saved.
QString TSrcCharSet::ToString() const {
  QString s;
  for (char16_t c = 0; c < 256; ++c)
    if (Contains(c)) s += QChar(c);
  return s;
}

// ---------------------------------------------------------------------------

TSrcHighlighterAttributes::TSrcHighlighterAttributes(const QString &name, TColor foreground,
                                                     TColor background, TFontStyles style)
    : FBackground(background), FBackgroundDefault(background), FForeground(foreground),
      FForegroundDefault(foreground), FName(name), FStyle(style & 15), FStyleDefault(style & 15) {}

void TSrcHighlighterAttributes::SetBackground(TColor value) {
  if (FBackground == value) return;
  FBackground = value;
  Changed();
}

void TSrcHighlighterAttributes::SetForeground(TColor value) {
  if (FForeground == value) return;
  FForeground = value;
  Changed();
}

void TSrcHighlighterAttributes::SetStyle(TFontStyles value) {
  // Masking comes before the comparison, so 17 is treated as 1 and causes no notification when the
  // style is already 1.
  value &= 15;
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

// Makes the present values the baseline, so the three Is...Stored answers are false until a value
// moves away from it. No notification is sent.
void TSrcHighlighterAttributes::RememberDefaults() {
  FBackgroundDefault = FBackground;
  FForegroundDefault = FForeground;
  FStyleDefault = FStyle;
}

void TSrcHighlighterAttributes::Assign(const TSrcHighlighterAttributes &source) {
  FName = source.FName;
  AssignColorAndStyle(source);
}

void TSrcHighlighterAttributes::AssignColorAndStyle(const TSrcHighlighterAttributes &source) {
  // This must be worked out before the fields are overwritten, since afterwards both sides would
  // be equal.
  const bool differs = FBackground != source.FBackground || FForeground != source.FForeground ||
                       FStyle != source.FStyle;
  // The fields are written directly, not through the setters, so a listener is called once and
  // sees all three new values together.
  FBackground = source.FBackground;
  FForeground = source.FForeground;
  FStyle = source.FStyle;
  if (differs) Changed();
}

void TSrcHighlighterAttributes::Changed() {
  if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------

TSrcScannedLines::TSrcScannedLines(const TSrcCustomHighlighter &highlighter, const QStringList &lines)
    : FLines(lines) {
  FStartRanges.reserve(size_t(lines.size()));
  TSrcRange range = highlighter.InitialRange();
  for (const QString &line : lines) {
    // The range is stored before the line is scanned, so entry i is the state in which line i
    // begins. The range after the last line is not kept.
    FStartRanges.push_back(range);
    range = highlighter.ScanLineRange(line, range);
  }
}

// ---------------------------------------------------------------------------

TSrcCustomHighlighter::TSrcCustomHighlighter(const QString &name) : FName(name) {
  // Space and control characters are absent because IsWordBreakChar accepts them without looking
  // at the set.
  FWordBreakChars = TSrcCharSet::FromChars(u"!\"'()*+,-./:;=?[\\]^{|}");
}

TSrcCustomHighlighter::~TSrcCustomHighlighter() = default;

int TSrcCustomHighlighter::GetAttribCount() const { return int(FAttributes.size()); }

TSrcHighlighterAttributes *TSrcCustomHighlighter::GetAttribute(int index) const {
  if (index < 0 || index >= int(FAttributes.size())) return nullptr;
  return FAttributes[size_t(index)].get();
}

// Goes through the virtual count and getter, so a derived class that overrides them is searched as
// well. Such an override must return a style for every index below its count, as the result is
// used unchecked.
TSrcHighlighterAttributes *TSrcCustomHighlighter::FindAttribute(const QString &name) const {
  const int count = GetAttribCount();
  for (int i = 0; i < count; ++i) {
    TSrcHighlighterAttributes *a = GetAttribute(i);
    if (a->Name() == name) return a;
  }
  return nullptr;
}

TSrcHighlighterAttributes *TSrcCustomHighlighter::AddAttribute(TSrcHighlighterAttributes *attribute) {
  // Ownership is taken before anything can throw, so a rejected duplicate is deleted on the way
  // out.
  std::unique_ptr<TSrcHighlighterAttributes> owned(attribute);
  // Finds the first name not less than the new one. That is both the insertion point that keeps
  // the order and the only place where an equal name can stand.
  auto it = std::lower_bound(FAttributes.begin(), FAttributes.end(), attribute->Name(),
                             [](const std::unique_ptr<TSrcHighlighterAttributes> &a, const QString &n) {
                               return a->Name() < n;
                             });
  if (it != FAttributes.end() && (*it)->Name() == attribute->Name())
    throw std::logic_error("duplicate highlighter attribute: " + attribute->Name().toStdString());
  FAttributes.insert(it, std::move(owned));
  return attribute;
}

// Has to run after the last AddAttribute: a style added later would have no handler, and its
// defaults would stay those of its constructor.
void TSrcCustomHighlighter::SetAttributesOnChange() {
  for (auto &a : FAttributes) {
    a->OnChange = [this](TSrcHighlighterAttributes *sender) { DefHighlightChange(sender); };
    a->RememberDefaults();
  }
}

void TSrcCustomHighlighter::DefHighlightChange(void *sender) {
  // A handler may unhook itself (an editor dropping the highlighter): walk a copy.
  const std::vector<THook> hooks = FHooks;
  // Since the copy is walked, hooks added or removed by a handler count only from the next change
  // on.
  for (const THook &h : hooks)
    if (h.Handler) h.Handler(sender);
}

void TSrcCustomHighlighter::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  DefHighlightChange(nullptr);
}

TSrcCharSet TSrcCustomHighlighter::GetIdentChars() const {
  TSrcCharSet s;
  // This range includes punctuation, so in the base a character such as "+" is both an identifier
  // character and a word break.
  s.AddRange(u'!', 255);
  return s;
}

bool TSrcCustomHighlighter::IsWordBreakChar(QChar c) const {
  const char16_t u = c.unicode();
  // Codes 0 to 32 break words whatever set SetWordBreakChars was given.
  return u <= 32 || FWordBreakChars.Contains(u);
}

bool TSrcCustomHighlighter::IsIdentChar(QChar c) const {
  const char16_t u = c.unicode();
  // The set ends at 255, so higher characters are judged by their Unicode class instead.
  if (u > 255) return c.isLetterOrNumber();
  return GetIdentChars().Contains(u);
}

TSrcRange TSrcCustomHighlighter::ScanLineRange(QStringView line, TSrcRange start) const {
  TSrcTokenList tokens;
  return ScanLine(line, start, tokens);
}

bool TSrcCustomHighlighter::TokenAt(QStringView line, TSrcRange start, int index, TSrcToken &token) const {
  if (index < 0 || index >= line.size()) return false;
  TSrcTokenList tokens;
  ScanLine(line, start, tokens);
  // Finds the first token starting after the index; the one before it is the candidate. With
  // starts 0, 3 and 4, index 3 finds the token at 4 and steps back to the one at 3.
  auto it = std::upper_bound(tokens.begin(), tokens.end(), index,
                             [](int i, const TSrcToken &t) { return i < t.Start; });
  if (it == tokens.begin()) return false;
  --it;
  if (index >= it->End()) return false;
  token = *it;
  return true;
}

TSrcHighlighterAttributes *TSrcCustomHighlighter::AttributeAt(const TSrcHighlighterLines &lines,
                                                             TBufferCoord pos) const {
  // Buffer positions count from 1, lines and indexes from 0. A Char of 0 becomes -1, which TokenAt
  // refuses.
  const int line = pos.Line - 1;
  if (line < 0 || line >= lines.LineCount()) return nullptr;
  TSrcToken token;
  if (!TokenAt(lines.LineText(line), lines.LineStartRange(line), pos.Char - 1, token)) return nullptr;
  return token.Attribute;
}

// --- cursor interface ---

void TSrcCustomHighlighter::SetLine(const QString &text, int) {
  // The old tokens are cleared because ScanLine appends. FCursorRange goes in as the start and
  // comes back as the end, so consecutive lines chain by themselves; for a line out of sequence,
  // call SetRange or ResetRange first.
  FCursorLine = text;
  FCursorTokens.clear();
  FCursorIndex = 0;
  FCursorRange = ScanLine(FCursorLine, FCursorRange, FCursorTokens);
}

void TSrcCustomHighlighter::Next() {
  if (FCursorIndex < int(FCursorTokens.size())) ++FCursorIndex;
}

QString TSrcCustomHighlighter::GetToken() const {
  if (GetEol()) return QString();
  const TSrcToken &t = FCursorTokens[size_t(FCursorIndex)];
  return FCursorLine.mid(t.Start, t.Length);
}

int TSrcCustomHighlighter::GetTokenPos() const {
  return GetEol() ? int(FCursorLine.size()) : FCursorTokens[size_t(FCursorIndex)].Start;
}

int TSrcCustomHighlighter::GetTokenKind() const {
  // The 0 given at the end may also be a real kind of the highlighter, so loops should test GetEol
  // instead.
  return GetEol() ? 0 : FCursorTokens[size_t(FCursorIndex)].Kind;
}

TSrcHighlighterAttributes *TSrcCustomHighlighter::GetTokenAttribute() const {
  return GetEol() ? nullptr : FCursorTokens[size_t(FCursorIndex)].Attribute;
}

void TSrcCustomHighlighter::NextToEol() {
  while (!GetEol()) Next();
}

// --- change chain ---

void TSrcCustomHighlighter::HookAttrChangeEvent(const void *owner, TSrcNotifyEvent handler) {
  FHooks.push_back({owner, std::move(handler)});
}

// Removes every hook of this owner, however many it registered. The pointer serves only as a key
// for comparison.
void TSrcCustomHighlighter::UnhookAttrChangeEvent(const void *owner) {
  FHooks.erase(std::remove_if(FHooks.begin(), FHooks.end(),
                              [owner](const THook &h) { return h.Owner == owner; }),
               FHooks.end());
}

// --- colour sets ---

void TSrcCustomHighlighter::Assign(const TSrcCustomHighlighter &source) {
  if (&source == this) return;
  const int count = GetAttribCount();
  // Styles that the source lacks keep their own colours, and styles that only the source has are
  // ignored.
  for (int i = 0; i < count; ++i) {
    TSrcHighlighterAttributes *own = GetAttribute(i);
    if (TSrcHighlighterAttributes *theirs = source.FindAttribute(own->Name()))
      own->AssignColorAndStyle(*theirs);
  }
  // typeid compares the dynamic classes, so a sample is not taken over from a base or derived
  // class.
  if (typeid(source) == typeid(*this)) SetSampleSource(source.GetSampleSource());
  SetWordBreakChars(source.WordBreakChars());
  SetDefaultFilter(source.GetDefaultFilter());
  SetEnabled(source.Enabled());
}

// A section per attribute with Background, Foreground and Style as decimal
// numbers. A missing or empty section leaves its attribute as it is and makes
// the answer false; a value that is no number leaves that value.
bool TSrcCustomHighlighter::LoadFromFile(const QString &fileName) {
  TMemIniFile ini;
  // Without a file the INI stays empty, so the loop leaves the styles alone and the answer is
  // false if there is at least one style.
  if (QFileInfo(fileName).isFile()) ini = TMemIniFile(fileName);
  bool all = true;
  const int count = GetAttribCount();
  for (int i = 0; i < count; ++i) {
    TSrcHighlighterAttributes *a = GetAttribute(i);
    if (ini.ReadSection(a->Name()).isEmpty()) {
      all = false;
      continue;
    }
    // The current value is passed as the fallback. Each setter notifies for itself, so one style
    // can cause up to three notifications.
    a->SetBackground(ini.ReadInteger(a->Name(), QStringLiteral("Background"), a->Background()));
    a->SetForeground(ini.ReadInteger(a->Name(), QStringLiteral("Foreground"), a->Foreground()));
    // The mask is applied before narrowing to eight bits: 18 becomes 2.
    a->SetStyle(TFontStyles(ini.ReadInteger(a->Name(), QStringLiteral("Style"), a->Style()) & 15));
  }
  return all;
}

bool TSrcCustomHighlighter::SaveToFile(const QString &fileName) const {
  TMemIniFile ini;
  // An existing file is read first, so that the values below are written over its content and not
  // into an empty INI.
  if (QFileInfo(fileName).isFile()) ini = TMemIniFile(fileName);
  ini.Rename(fileName, false);
  const int count = GetAttribCount();
  for (int i = 0; i < count; ++i) {
    const TSrcHighlighterAttributes *a = GetAttribute(i);
    ini.WriteInteger(a->Name(), QStringLiteral("Background"), a->Background());
    ini.WriteInteger(a->Name(), QStringLiteral("Foreground"), a->Foreground());
    ini.WriteInteger(a->Name(), QStringLiteral("Style"), a->Style());
  }
  return ini.UpdateFile();
}

namespace {

// The C++ class name of a highlighter, as the program's class names read ("TSrcWebHighlighter").
QString HighlighterClassName(const TSrcCustomHighlighter &highlighter) {
  const char *mangled = typeid(highlighter).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
  return scope >= 0 ? name.mid(scope + 2) : name;
}

QString UniqueNamePrefix(const TSrcCustomHighlighter &highlighter) {
  QString name = HighlighterClassName(highlighter);
  // "TSrc" is tested first because such names also start with "T". "TSrcSqlSyn" becomes "Sql",
  // while "TSrcWebHighlighter" becomes "WebHighlighter".
  if (name.startsWith(QStringLiteral("TSrc")))
    name.remove(0, 4);
  else if (name.startsWith(u'T'))
    name.remove(0, 1);
  if (name.endsWith(QStringLiteral("Syn"), Qt::CaseInsensitive))
    name.chop(3);
  return name;
}

}  // namespace

bool EnumAttributesWithNames(const TSrcCustomHighlighter *highlighter, bool skipDuplicates,
                             const TSrcAttributeNameCallback &callback) {
  if (!highlighter || !callback)
    return false;
  // A highlighter made of others would number each class it meets; ours are single, so each is the first.
  Q_UNUSED(skipDuplicates);
  const QString prefix = UniqueNamePrefix(*highlighter) + QStringLiteral("1.");
  const int count = highlighter->GetAttribCount();
  for (int i = 0; i < count; ++i) {
    TSrcHighlighterAttributes *attribute = highlighter->GetAttribute(i);
    if (!callback(*highlighter, attribute, prefix + attribute->Name()))
      return false;
  }
  return true;
}
