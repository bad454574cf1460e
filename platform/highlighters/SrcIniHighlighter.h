// The INI highlighter: sections, keys, values and comments.
#pragma once

#include "editor/SrcEditHighlighter.h"

enum TSrcIniTokenKind : int { itkComment = 0, itkKey, itkNumber, itkSection, itkSpace, itkString, itkSymbol, itkText };

// INI files. Nothing spans lines, so every range is 0.
class TSrcIniHighlighter : public TSrcCustomHighlighter {
public:
  explicit TSrcIniHighlighter(const QString &name = QStringLiteral("srcIni"));

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  QString GetLanguageName() const override { return QStringLiteral("INI"); }
  QString GetSampleSource() const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;

private:
  TSrcHighlighterAttributes *FAttr[itkText + 1] = {};
};
