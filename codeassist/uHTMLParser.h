// A small forgiving HTML parser that the code browser's outline is written from.
#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

// One attribute of an element, split from its "name=value" text.
class THTMLElementAttribute {
public:
  // Splits at the first "="; both sides trimmed, double quotes dropped from the value; without "=" both stay empty.
  explicit THTMLElementAttribute(const QString &attributeText);

  QString Name;
  QString Value;
};

// The attributes of one element, in the order written.
class THTMLElementAttributeList {
public:
  int Count() const { return int(FItems.size()); }
  const THTMLElementAttribute &Item(int index) const { return FItems[size_t(index)]; }
  void Add(const QString &attributeText) { FItems.emplace_back(attributeText); }

private:
  std::vector<THTMLElementAttribute> FItems;
};

// One element, comment ("!--") or document type ("!DOCTYPE"); a closing tag the parser met on its own
// is an element whose name starts with "/".
class THTMLElement {
public:
  std::vector<std::unique_ptr<THTMLElement>> Children;
  QString Name;
  QString Text;
  THTMLElementAttributeList Attributes;

  int GetCount() const { return int(Children.size()); }
  THTMLElement *GetElement(int index) const { return Children[size_t(index)].get(); }
  int GetAttributeCount() const { return Attributes.Count(); }
  const THTMLElementAttribute &GetAttribute(int index) const { return Attributes.Item(index); }
};

// A parsed page: its top-level elements. Parsing never fails; what it cannot read becomes text.
class THTMLDocument {
public:
  // Elements nested deeper than this keep their content as text, so hostile nesting cannot exhaust the stack.
  static constexpr int MaxDepth = 200;

  // `stop`, when given, ends the parse early between elements (the document then holds what was read).
  explicit THTMLDocument(const QString &text, const std::atomic_bool *stop = nullptr);
  ~THTMLDocument();

  std::vector<std::unique_ptr<THTMLElement>> Elements;

  // The clean-ups the parser applies before reading: blanks inside "< " and " >" and around comment markers.
  static QString Normalize(QString text);

private:
  class TParser;
};
