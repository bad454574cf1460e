// The tag inspector's reading and writing of the tag at the caret: finding the tag, reading and setting attributes, row kinds.
#include "webtools/uTagInspector.h"

#include "editor/SrcEditTextBuffer.h"

namespace {

// Works on a tag as plain text, without a parser. FindInspectorTag looks back from the caret for
// the '<', joins lines up to the '>' and returns a TInspectorTag, whose Text has the form
// ReadTagAttribute and TagWithAttribute expect. TagWithAttribute returns a changed copy and never
// writes into the editor lines. The row functions look names up in parallel lists, where entry i
// of one belongs to entry i of the other, through the case-blind search below, which gives the
// first match or -1.
int IndexOfIgnoringCase(const QStringList &list, const QString &value) {
  for (int i = 0; i < list.size(); ++i)
    if (list.at(i).compare(value, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// Only the blank character counts: an empty line is blank, one with a tab is not.
bool IsBlankLine(const QString &line) {
  for (QChar c : line)
    if (c != u' ')
      return false;
  return true;
}

// Where the attribute's name starts (its leading blank): a blank, the name,
// then "=" or a blank; -1 when the tag has no such place.
qsizetype AttributePlace(const QString &lowerTag, const QString &lowerName) {
  const QString key = QLatin1Char(' ') + lowerName;
  // The search goes on past hits that are only the start of a longer name: for "src" it passes
  // over " srcset=" and takes a later " src=".
  for (qsizetype at = lowerTag.indexOf(key); at >= 0; at = lowerTag.indexOf(key, at + 1)) {
    const qsizetype after = at + key.size();
    if (after < lowerTag.size() && (lowerTag.at(after) == u'=' || lowerTag.at(after) == u' '))
      return at;
  }
  return -1;
}

}  // namespace

TInspectorTag FindInspectorTag(const TSrcEditStringList &lines, int caretLine, int caretColumn) {
  TInspectorTag tag;
  if (caretLine < 0 || caretLine >= lines.Count())
    return tag;
  const QString caretText = lines.Get(caretLine);
  // A column past the line's end is noted because a '>' then ends the search: the caret stands in
  // empty space and not right behind the tag.
  const bool beyondEnd = caretColumn > caretText.size();
  bool first = true;
  for (int line = caretLine; line >= 0 && !tag.Found; --line) {
    const QString text = line == caretLine ? caretText.left(caretColumn) : lines.Get(line);
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
      const QChar c = text.at(i);
      if (c == u'<') {
        tag.Found = true;
        tag.Line = line;
        tag.Column = int(i);
        break;
      }
      // A '>' right before the caret closes the tag the caret follows, inside its line.
      if (c == u'>' && !(first && !beyondEnd))
        return tag;
      first = false;
    }
  }
  if (!tag.Found)
    return tag;
  QString text = lines.Get(tag.Line).mid(tag.Column);
  for (int line = tag.Line + 1; line <= caretLine; ++line)
    text += lines.Get(line);
  // The tag may run on below the caret; lines are added until one holds a '>' or the document
  // ends, in which case Text takes in the rest.
  if (!text.contains(u'>')) {
    for (int line = caretLine + 1; line < lines.Count(); ++line) {
      const QString next = lines.Get(line);
      if (line > caretLine + 1 && IsBlankLine(next))
        continue;
      text += next;
      if (next.contains(u'>'))
        break;
    }
  }
  const qsizetype close = text.indexOf(u'>');
  tag.Text = close < 0 ? text : text.left(close);
  const qsizetype blank = tag.Text.indexOf(u' ');
  // For "<img src" the blank is at 4, so mid(1, 3) gives "img"; without a blank all after '<' is
  // the name, and a closing tag keeps its slash.
  tag.Name = tag.Text.mid(1, blank < 0 ? -1 : blank - 1);
  return tag;
}

QString ReadTagAttribute(const QString &tagText, const QString &name) {
  const QString lower = tagText.toLower();
  const QString lowerName = name.toLower();
  // A place with "=" directly after the name wins over one followed by a blank, as in "width = 5".
  qsizetype at = lower.indexOf(QLatin1Char(' ') + lowerName + QLatin1Char('='));
  if (at < 0)
    at = lower.indexOf(QLatin1Char(' ') + lowerName + QLatin1Char(' '));
  if (at < 0)
    return QString();
  const QString from = tagText.mid(at);
  const QString part = from.mid(from.indexOf(u'=') + 1);
  const qsizetype quote = part.indexOf(u'"');
  const qsizetype equals = part.indexOf(u'=');
  // An "=" before any quote belongs to the next attribute, so this value is unquoted: in '100
  // height="5"' the "=" at 10 comes before the quote at 11, and the blank ends the value "100".
  if (equals >= 0 && (quote < 0 || equals < quote)) {
    const qsizetype blank = part.indexOf(u' ');
    return part.left(blank < 0 ? part.size() : blank).trimmed();
  }
  if (quote >= 0) {
    const qsizetype second = part.indexOf(u'"', quote + 1);
    return part.mid(quote + 1, second < 0 ? -1 : second - quote - 1);
  }
  return part;
}

QString TagWithAttribute(const QString &tagText, const QString &name, const QString &value) {
  if (name.isEmpty())
    return tagText;
  const qsizetype at = AttributePlace(tagText.toLower(), name.toLower());
  QString tag = tagText;
  if (at < 0) {
    if (value.isEmpty())
      return tag;
    const QString attribute = name + QStringLiteral("=\"") + value + QLatin1Char('"');
    // For '<img src="a"' the new attribute goes in at 5, giving '<img alt="x" src="a"'; a tag with
    // no blank yet, such as "<p", gets it at its end.
    const qsizetype blank = tag.indexOf(u' ');
    if (blank >= 0)
      return tag.insert(blank + 1, attribute + QLatin1Char(' '));
    return tag + QLatin1Char(' ') + attribute;
  }
  const qsizetype nameEnd = at + 1 + name.size();
  // Only an "=" that follows the name across blanks belongs to this attribute.
  qsizetype equals = nameEnd;
  while (equals < tag.size() && tag.at(equals) == u' ')
    ++equals;
  const bool hasValue = equals < tag.size() && tag.at(equals) == u'=';
  qsizetype valueStart = equals + 1;
  while (hasValue && valueStart < tag.size() && tag.at(valueStart) == u' ')
    ++valueStart;
  const bool quoted = hasValue && valueStart < tag.size() && tag.at(valueStart) == u'"';
  qsizetype valueEnd = tag.size();
  if (quoted) {
    const qsizetype close = tag.indexOf(u'"', valueStart + 1);
    const qsizetype nextEquals = tag.indexOf(u'=', valueStart + 1);
    valueEnd = close >= 0 ? close : (nextEquals >= 0 ? nextEquals : tag.size());
  } else if (hasValue) {
    const qsizetype blank = tag.indexOf(u' ', valueStart);
    valueEnd = blank < 0 ? tag.size() : blank;
  }
  if (value.isEmpty()) {
    // The leading blank, the name and its value go; a following attribute keeps its own blank.
    const qsizetype removeEnd = !hasValue ? nameEnd : quoted && valueEnd < tag.size() && tag.at(valueEnd) == u'"' ? valueEnd + 1 : valueEnd;
    return tag.remove(at, removeEnd - at);
  }
  if (!hasValue)
    return tag.insert(nameEnd, QStringLiteral("=\"") + value + QLatin1Char('"'));
  if (quoted)
    return tag.replace(valueStart + 1, valueEnd - valueStart - 1, value);
  // An unquoted value stays unquoted, and blanks between "=" and the old value go with it.
  return tag.replace(equals + 1, valueEnd - equals - 1, value);
}

TInspectorRowKind InspectorRowKind(const QString &name, const QString &tagName, const QStringList &attributeNames,
                                   const QStringList &attributeValues, QStringList *values) {
  // `values` is written without a check, so it must not be null; it stays empty for every kind but
  // ValueList.
  values->clear();
  int index = IndexOfIgnoringCase(attributeNames, name.toLower());
  if (index < 0)
    index = IndexOfIgnoringCase(attributeNames, tagName + QLatin1Char('-') + name);
  if (index >= 0) {
    *values = attributeValues.value(index).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return values->isEmpty() ? TInspectorRowKind::Integer : TInspectorRowKind::ValueList;
  }
  static const QStringList withButton = {"color", "bgcolor", "link", "vlink", "alink", "href", "src", "background"};
  if (withButton.contains(name.toLower()))
    return TInspectorRowKind::TextButton;
  if (name.compare(QLatin1String("border"), Qt::CaseInsensitive) == 0)
    return TInspectorRowKind::Spin;
  return TInspectorRowKind::Text;
}

QStringList TagAttributeList(const QString &tagName, const QStringList &paramTags, const QStringList &paramLists) {
  const int index = IndexOfIgnoringCase(paramTags, tagName);
  if (index < 0)
    return {};
  return paramLists.value(index).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString TagHelpText(const QString &tagName, const QStringList &helpTexts) {
  QString text;
  for (const QString &line : helpTexts) {
    const qsizetype tilde = line.indexOf(u'~');
    // This comparison minds case, and there is no break, so a later line replaces an earlier one;
    // the text starts after the first '~' and keeps any further ones.
    if (tilde >= 0 && QStringView(line).left(tilde) == tagName)
      text = line.mid(tilde + 1);
  }
  return text;
}
