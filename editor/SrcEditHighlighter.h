// Highlighter base: token styles, colour-set files and the scanning interface of every highlighter.
#pragma once

#include "editor/SrcEditTypes.h"
#include "platform/ui/ColorCodec.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Font style bits as colour-set files store them.
enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

// A set of the characters #0..#255 (word-break and identifier characters).
// Characters above #255 are never members.
struct TSrcCharSet {
  uint64_t Bits[4] = {0, 0, 0, 0};

  bool Contains(QChar c) const { return Contains(c.unicode()); }
  bool Contains(char16_t c) const { return c < 256 && ((Bits[c >> 6] >> (c & 63)) & 1u); }
  void Add(char16_t c) {
    if (c < 256) Bits[c >> 6] |= uint64_t(1) << (c & 63);
  }
  void Remove(char16_t c) {
    if (c < 256) Bits[c >> 6] &= ~(uint64_t(1) << (c & 63));
  }
  void AddRange(char16_t first, char16_t last) {
    for (char16_t c = first; c <= last && c < 256; ++c) Add(c);
  }
  void AddChars(QStringView chars) {
    for (QChar c : chars) Add(c.unicode());
  }
  TSrcCharSet operator+(const TSrcCharSet &o) const {
    TSrcCharSet r;
    for (int i = 0; i < 4; ++i) r.Bits[i] = Bits[i] | o.Bits[i];
    return r;
  }
  TSrcCharSet Complement() const {
    TSrcCharSet r;
    for (int i = 0; i < 4; ++i) r.Bits[i] = ~Bits[i];
    return r;
  }
  static TSrcCharSet FromChars(QStringView chars) {
    TSrcCharSet r;
    r.AddChars(chars);
    return r;
  }
  QString ToString() const;
  friend bool operator==(const TSrcCharSet &, const TSrcCharSet &) = default;
};

// One token style: colours and font style, saved per name in colour-set files.
// Setting a different value fires OnChange (the owning highlighter hooks it).
class TSrcHighlighterAttributes {
public:
  explicit TSrcHighlighterAttributes(const QString &name, TColor foreground = clNone,
                                     TColor background = clNone, TFontStyles style = 0);

  const QString &Name() const { return FName; }
  TColor Background() const { return FBackground; }
  TColor Foreground() const { return FForeground; }
  TFontStyles Style() const { return FStyle; }
  void SetBackground(TColor value);
  void SetForeground(TColor value);
  // Only the four low bits count.
  void SetStyle(TFontStyles value);

  // The values remembered when the owner finished building its attributes;
  // only values that differ from them need saving.
  TColor BackgroundDefault() const { return FBackgroundDefault; }
  TColor ForegroundDefault() const { return FForegroundDefault; }
  TFontStyles StyleDefault() const { return FStyleDefault; }
  bool IsBackgroundStored() const { return FBackground != FBackgroundDefault; }
  bool IsForegroundStored() const { return FForeground != FForegroundDefault; }
  bool IsStyleStored() const { return FStyle != FStyleDefault; }
  void RememberDefaults();

  // Copies name, colours and style; OnChange fires once when a colour or the style differed.
  void Assign(const TSrcHighlighterAttributes &source);
  // Copies colours and style only (one OnChange when something differed).
  void AssignColorAndStyle(const TSrcHighlighterAttributes &source);

  std::function<void(TSrcHighlighterAttributes *)> OnChange;

private:
  void Changed();

  TColor FBackground = clNone;
  TColor FBackgroundDefault = clNone;
  TColor FForeground = clNone;
  TColor FForegroundDefault = clNone;
  QString FName;
  TFontStyles FStyle = 0;
  TFontStyles FStyleDefault = 0;
};

// One token of a scanned line. Tokens of a line are contiguous, cover the
// whole line and each has at least one character.
struct TSrcToken {
  int Start = 0;   // 0-based index in the line
  int Length = 0;
  int Kind = 0;    // the highlighter's own token kind number
  TSrcHighlighterAttributes *Attribute = nullptr;  // may be nil
  uint8_t Language = 0;  // sub-language set of multi-language highlighters, else 0
  int End() const { return Start + Length; }
};
using TSrcTokenList = std::vector<TSrcToken>;

// Kinds of GetDefaultAttribute.
enum : int {
  SRC_ATTR_COMMENT = 0,
  SRC_ATTR_IDENTIFIER = 1,
  SRC_ATTR_KEYWORD = 2,
  SRC_ATTR_STRING = 3,
  SRC_ATTR_WHITESPACE = 4,
  SRC_ATTR_SYMBOL = 5,
};

// Capability flags of GetCapabilities.
enum : uint32_t { hcUserSettings = 1u << 0, hcRegistry = 1u << 1 };

// The lines a matcher or query walks: text and the range at the start of each
// line (the stored range of the line above, or the initial range for line 0).
// The editor's line buffer answers this from its per-line ranges.
class TSrcHighlighterLines {
public:
  virtual ~TSrcHighlighterLines() = default;
  virtual int LineCount() const = 0;
  virtual QString LineText(int index) const = 0;
  virtual TSrcRange LineStartRange(int index) const = 0;
};

class TSrcCustomHighlighter;

// Plain lines with their ranges computed once: for previews, exporters and tests.
class TSrcScannedLines : public TSrcHighlighterLines {
public:
  TSrcScannedLines(const TSrcCustomHighlighter &highlighter, const QStringList &lines);
  int LineCount() const override { return int(FLines.size()); }
  QString LineText(int index) const override { return FLines.at(index); }
  TSrcRange LineStartRange(int index) const override { return FStartRanges.at(size_t(index)); }

private:
  QStringList FLines;
  std::vector<TSrcRange> FStartRanges;
};

// Told of every attribute or highlighter change. Sender is the changed attribute,
// the highlighter itself when its scanning rules changed (ranges must be
// rescanned), or nil when only a repaint is needed.
using TSrcNotifyEvent = std::function<void(void *sender)>;

// The base of every syntax highlighter. The editor keeps the range at the end
// of each line and asks for a line's tokens with ScanLine; a highlighter holds
// no per-view scanning state, so one instance can serve several views. Every
// call happens on the GUI thread.
class TSrcCustomHighlighter {
public:
  explicit TSrcCustomHighlighter(const QString &name = QString());
  virtual ~TSrcCustomHighlighter();
  TSrcCustomHighlighter(const TSrcCustomHighlighter &) = delete;
  TSrcCustomHighlighter &operator=(const TSrcCustomHighlighter &) = delete;

  // The component name ("srcHtml", "srcSql", ...).
  const QString &Name() const { return FName; }
  void SetName(const QString &name) { FName = name; }

  // Attributes in name order.
  virtual int GetAttribCount() const;
  virtual TSrcHighlighterAttributes *GetAttribute(int index) const;
  // Kind SRC_ATTR_*; nil when the highlighter has none for that kind.
  virtual TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const = 0;
  // Exact name; nil when there is none.
  TSrcHighlighterAttributes *FindAttribute(const QString &name) const;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);

  virtual QString GetDefaultFilter() const { return FDefaultFilter; }
  virtual void SetDefaultFilter(const QString &value) { FDefaultFilter = value; }
  virtual bool IsFilterStored() const { return true; }
  virtual QString GetSampleSource() const { return QString(); }
  virtual void SetSampleSource(const QString &) {}
  virtual uint32_t GetCapabilities() const { return hcRegistry; }
  virtual QString GetLanguageName() const { return QStringLiteral("<Unknown>"); }
  virtual bool IsKeyword(const QString &) const { return false; }
  virtual bool UseUserSettings(int) { return false; }
  virtual void EnumUserSettings(QStringList &list) const { list.clear(); }
  // Nothing is kept in a registry here: both answer false unless a
  // highlighter stores more of its own.
  virtual bool LoadFromRegistry(const QString &, const QString &) { return false; }
  virtual bool SaveToRegistry(const QString &, const QString &) const { return false; }

  // Characters that make up words: the base takes every character from "!" to #255.
  virtual TSrcCharSet GetIdentChars() const;
  const TSrcCharSet &WordBreakChars() const { return FWordBreakChars; }
  virtual void SetWordBreakChars(const TSrcCharSet &chars) { FWordBreakChars = chars; }
  bool IsWordBreakChar(QChar c) const;
  bool IsIdentChar(QChar c) const;

  // --- scanning ---
  // The range before the first line.
  virtual TSrcRange InitialRange() const { return 0; }
  // Appends the tokens of one line (started in `start`) to `tokens` and
  // answers the range at the line's end. Pure: the same input always gives the
  // same tokens and range, whatever was scanned before.
  virtual TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const = 0;
  // Only the end range: what a rescan needs. Highlighters may do this faster.
  virtual TSrcRange ScanLineRange(QStringView line, TSrcRange start) const;

  // The token that holds the 0-based index; false past the line's end.
  bool TokenAt(QStringView line, TSrcRange start, int index, TSrcToken &token) const;
  // The attribute of the token at a 1-based buffer position.
  TSrcHighlighterAttributes *AttributeAt(const TSrcHighlighterLines &lines, TBufferCoord pos) const;

  // --- the cursor interface (one line at a time, over ScanLine) ---
  void ResetRange() { FCursorRange = InitialRange(); }
  void SetRange(TSrcRange range) { FCursorRange = range; }
  // Before SetLine: the range set; after it: the range at the line's end.
  TSrcRange GetRange() const { return FCursorRange; }
  void SetLine(const QString &text, int lineNumber);
  void Next();
  bool GetEol() const { return FCursorIndex >= int(FCursorTokens.size()); }
  QString GetToken() const;
  int GetTokenPos() const;
  int GetTokenKind() const;
  TSrcHighlighterAttributes *GetTokenAttribute() const;
  void NextToEol();

  // --- change notification ---
  void HookAttrChangeEvent(const void *owner, TSrcNotifyEvent handler);
  void UnhookAttrChangeEvent(const void *owner);

  // --- colour sets ---
  // Colours and style from the attribute of the same name of `source`, then
  // the sample (same class), word-break characters, filter and Enabled.
  virtual void Assign(const TSrcCustomHighlighter &source);
  // INI text, one section per attribute; see the .cpp for the rules.
  bool LoadFromFile(const QString &fileName);
  bool SaveToFile(const QString &fileName) const;

protected:
  // Takes ownership; a second attribute of the same name throws std::logic_error.
  TSrcHighlighterAttributes *AddAttribute(TSrcHighlighterAttributes *attribute);
  // Hooks every attribute to DefHighlightChange and remembers its defaults.
  void SetAttributesOnChange();
  // Fires the change chain with `sender`.
  void DefHighlightChange(void *sender);
  // Scanning rules changed: every view must rescan its ranges.
  void RangesChanged() { DefHighlightChange(this); }

private:
  struct THook {
    const void *Owner;
    TSrcNotifyEvent Handler;
  };

  QString FName;
  std::vector<std::unique_ptr<TSrcHighlighterAttributes>> FAttributes;  // sorted by name
  std::vector<THook> FHooks;
  bool FEnabled = true;
  TSrcCharSet FWordBreakChars;
  QString FDefaultFilter;

  // The cursor interface's current line.
  QString FCursorLine;
  TSrcTokenList FCursorTokens;
  int FCursorIndex = 0;
  TSrcRange FCursorRange = 0;
};

// Told of one attribute with its unique name ("WebHighlighter1.ML: Tag name");
// answering false stops the walk.
using TSrcAttributeNameCallback =
    std::function<bool(const TSrcCustomHighlighter &highlighter, TSrcHighlighterAttributes *attribute,
                       const QString &uniqueName)>;
// Walks every attribute of the highlighter, in name order, with a name unique
// across highlighters: the class name without its "TSrc" (or "T") prefix and a
// "Syn" suffix, the highlighter's number among those of its class, ".", the
// attribute's name. False for a nil highlighter or callback, and when the
// callback stopped the walk.
bool EnumAttributesWithNames(const TSrcCustomHighlighter *highlighter, bool skipDuplicates,
                             const TSrcAttributeNameCallback &callback);
