// The XML highlighter: elements, attributes, namespaces, comments, CDATA, processing instructions.
#pragma once

#include "editor/SrcEditHighlighter.h"

enum TSrcXmlTokenKind : int {
  xtkAttributeName = 0,
  xtkAttributeValue,
  xtkCData,
  xtkComment,
  xtkDocType,
  xtkElementName,
  xtkEntityReference,
  xtkNamespaceAttributeName,
  xtkNamespaceAttributeValue,
  xtkProcessingInstruction,
  xtkSpace,
  xtkSymbol,
  xtkText,
};

// XML documents; every construct may span lines.
class TSrcXmlHighlighter : public TSrcCustomHighlighter {
public:
  explicit TSrcXmlHighlighter(const QString &name = QStringLiteral("srcXml"));

  TSrcHighlighterAttributes *GetDefaultAttribute(int kind) const override;
  QString GetLanguageName() const override { return QStringLiteral("XML"); }
  QString GetSampleSource() const override;
  TSrcRange ScanLine(QStringView line, TSrcRange start, TSrcTokenList &tokens) const override;
  // The same scan without making tokens.
  TSrcRange ScanLineRange(QStringView line, TSrcRange start) const override;

private:
  TSrcHighlighterAttributes *FAttr[xtkText + 1] = {};
};
