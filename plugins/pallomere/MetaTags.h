// The block of meta elements the meta-tag generator returns, built from the dialog's values.
#pragma once

#include <QString>

namespace pallomere {

// The dialog's values; indexes follow the order of its lists.
struct TMetaTagData {
  QString Author;
  QString Publisher;
  QString Copyright;
  QString Keywords;
  QString Description;
  QString Encoding = QStringLiteral("ISO-8859-1");
  int Language = 2;  // English, French, German
  int Country = -1;  // -1: nothing selected, 0: "(no selection)"
  bool NoCaching = false;
  int Indexing = 0;
  QString Revisit = QStringLiteral("2 days");
  bool Generator = true;
};

// A free text made safe inside a double-quoted attribute value; a character reference stays as it is.
QString EscapeAttributeValue(const QString &text);
// The lines in their fixed order, each closed by CR LF except the generator line.
QString BuildMetaTags(const TMetaTagData &data);

}  // namespace pallomere
