// The template highlighter: the placeholders of code snippets and templates ("$var:name$", "$cursor$", ...).
#pragma once

#include "editor/SrcEditHighlighter.h"

#include <QStringList>

enum TSrcHvVarsTokenKind : int { hvtkVariable = 0, hvtkKey, hvtkKeyEx1, hvtkSymbol };

// Shows the placeholders of a snippet or template; the variables dialog and the code options
// dialog use it. A "$" token runs over blanks, digits, letters, ":", "_" and "$" and is closed
// by a "$" behind one of them; every other character is a symbol of its own.
class TSrcHvVarsSrc : public TSrcCustomHighlighter {
public:
  explicit TSrcHvVarsSrc(const QString &name = QStringLiteral("srcHvVars"));

  // Both lists are kept upper-cased and sorted; tokens are looked up without regard to case.
  QStringList KeyWords() const { return FKeyWords; }
  QStringList KeyWordsEx1() const { return FKeyWordsEx1; }
  void SetKeyWords(const QStringList &words);
  void SetKeyWordsEx1(const QStringList &words);
  // The word characters of the editor; all other characters break words.
  QString IdentifierChars() const { return FIdentChars.ToString(); }
  void SetIdentifierChars(const QString &chars);

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  TSrcCharSet GetIdentChars() const override { return FIdentChars; }
  QString GetLanguageName() const override { return QStringLiteral("General"); }
  QString GetSampleSource() const override { return FSample; }
  void SetSampleSource(const QString &value) override { FSample = value; }
  bool IsKeyword(const QString &text) const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;

  // Order matches TSrcHvVarsTokenKind.
  TSrcHighlighterAttributes *IdentifierAttri() const { return FAttr[hvtkVariable]; }
  TSrcHighlighterAttributes *KeyAttri() const { return FAttr[hvtkKey]; }
  TSrcHighlighterAttributes *KeyEx1Attri() const { return FAttr[hvtkKeyEx1]; }
  TSrcHighlighterAttributes *SymbolAttri() const { return FAttr[hvtkSymbol]; }

private:
  static QStringList Prepared(const QStringList &words);
  int TokenKind(QStringView token) const;

  TSrcHighlighterAttributes *FAttr[hvtkSymbol + 1] = {};
  QStringList FKeyWords;
  QStringList FKeyWordsEx1;
  TSrcCharSet FIdentChars;
  QString FSample;
};
