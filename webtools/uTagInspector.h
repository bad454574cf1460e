// The tag inspector's reading and writing of the tag at the caret: finding the tag, reading and setting attributes, row kinds.
#pragma once

#include <QString>
#include <QStringList>

class TSrcEditStringList;

// The tag the caret stands in: its '<' (0-based line and column), its text
// from '<' to before '>', and its name as written.
struct TInspectorTag {
  bool Found = false;
  int Line = -1;
  int Column = -1;
  QString Text;
  QString Name;
};

// The tag around the caret (0-based line, column; the column may lie beyond
// the line's end). Lines count as joined without separators, but only the
// lines between the tag's '<' and its '>' are read.
TInspectorTag FindInspectorTag(const TSrcEditStringList &lines, int caretLine, int caretColumn);

// The attribute's value as the tag text holds it; empty when the tag has none.
QString ReadTagAttribute(const QString &tagText, const QString &name);

// The tag text with the attribute set to `value` (a new one comes first,
// quoted) or, for an empty value, removed.
QString TagWithAttribute(const QString &tagText, const QString &name, const QString &value);

// The kinds of the inspector's rows.
enum class TInspectorRowKind { Integer, Text, TextButton, ValueList, Spin };

// What a row of `name` in tag `tagName` is: looked up as the attribute name,
// then as "tag-name" in `attributeNames`; found with values gives a value
// list of them, found without an integer row; else the kind by name.
TInspectorRowKind InspectorRowKind(const QString &name, const QString &tagName, const QStringList &attributeNames,
                                   const QStringList &attributeValues, QStringList *values);

// The attributes a tag takes, in row order; empty for an unknown tag.
QStringList TagAttributeList(const QString &tagName, const QStringList &paramTags, const QStringList &paramLists);

// The help text of the last line of `helpTexts` whose part before "~" equals
// `tagName`; empty when none does.
QString TagHelpText(const QString &tagName, const QStringList &helpTexts);
