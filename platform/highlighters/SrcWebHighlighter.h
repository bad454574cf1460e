// A web highlighter instance (HTML with PHP, PHP, CSS, JavaScript or Smarty) over a shared web engine.
#pragma once

#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWebEngine.h"

// One web highlighter. The engine holds attributes and versions; the instance
// holds what belongs to one view: the language at the caret, the switch that
// dims the other languages, the word-break and identifier characters and the
// Smarty delimiters.
class TSrcWebHighlighter : public TSrcCustomHighlighter {
public:
  TSrcWebHighlighter(TSrcWebMode mode, TSrcWebEngine *engine, const QString &name = QString());
  ~TSrcWebHighlighter() override;

  TSrcWebMode Mode() const { return FOptions.Mode; }
  TSrcWebEngine *Engine() const { return FEngine; }
  // Moves the instance to another engine (nil detaches it).
  void SetEngine(TSrcWebEngine *engine);

  int GetAttribCount() const override;
  TSrcHighlighterAttributes *GetAttribute(int index) const override;
  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  QString GetLanguageName() const override;
  QString GetSampleSource() const override;
  TSrcCharSet GetIdentChars() const override { return FIdentChars; }
  void SetIdentChars(const TSrcCharSet &chars) { FIdentChars = chars; }

  TSrcRange InitialRange() const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;
  TSrcRange ScanLineRange(QStringView line, TSrcRange start) const override;

  // The sub-language at a 0-based index of a line (at or past its end: the
  // language the line ends in).
  TSrcWebLanguages LanguageAt(QStringView line, TSrcRange start, int index) const;
  TSrcWebLanguages LanguageAt(const TSrcHighlighterLines &lines, TBufferCoord pos) const;

  // Only the language under the caret keeps its colours while the switch is on.
  bool ActiveHighlighterSwitch() const { return FActiveSwitch; }
  void SetActiveHighlighterSwitch(bool value);
  TSrcWebLanguages ActiveLanguage() const { return FActiveLanguage; }
  // Repaints the views when the language changes while the switch is on.
  void SetActiveLanguage(TSrcWebLanguages language);
  // SetActiveLanguage with the language at the caret.
  void UpdateActiveLanguage(const TSrcHighlighterLines &lines, TBufferCoord caret);

  // Smarty delimiters; "{" is put before a begin (and "}" before an end)
  // that does not start with it.
  QString SmartyBegin() const { return FOptions.SmartyBegin; }
  QString SmartyEnd() const { return FOptions.SmartyEnd; }
  void SetSmartyDelimiters(const QString &begin, const QString &end);

  // Called by the engine when an attribute, a version or the engine changed.
  void EngineChanged(void *sender) { DefHighlightChange(sender == FEngine ? this : sender); }

private:
  void ApplyInactive(TSrcTokenList &tokens, size_t first) const;

  TSrcWebEngine *FEngine = nullptr;
  TSrcWebScanOptions FOptions;
  TSrcCharSet FIdentChars;
  bool FActiveSwitch = false;
  TSrcWebLanguages FActiveLanguage = wlMarkup;
};
