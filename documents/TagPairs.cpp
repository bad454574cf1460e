// Text scans that pair tags by name and find where a tag ends; they walk the document one line at a time.
#include "documents/TagPairs.h"

namespace {

// Finds the tag before a point, its partner and its end by plain text scans, without parsing the
// document. FindTagBeforePoint yields the name, the end-tag flag and the position of the "<",
// which are the values FindTagPartner takes; FindTagEnd needs only the position. The scans keep no
// state between calls and fetch lines through the callback as they reach them. OccurrenceKind
// tells both search directions whether a found name opens a tag, closes one or is other text.
bool EndsName(QChar c) { return c == u' ' || c == u'\t' || c == u'>' || c == u'/'; }

// A whole-name occurrence at `at` is preceded by "</" (-1), by "<" (+1), or by neither (0).
int OccurrenceKind(const QString &text, const QString &name, qsizetype at) {
  const qsizetype after = at + name.size();
  if (after < text.size() && !EndsName(text.at(after)))
    return 0;
  if (at >= 2 && text.at(at - 1) == u'/' && text.at(at - 2) == u'<')
    return -1;
  if (at >= 1 && text.at(at - 1) == u'<')
    return 1;
  return 0;
}

}  // namespace

QString MaskPhpBrackets(QString text) {
  text.replace(QStringLiteral("<?"), QStringLiteral("\x12?"));
  text.replace(QStringLiteral("?>"), QStringLiteral("?\x12"));
  return text;
}

bool FindTagBeforePoint(const TLineSource &line, int caretLine, const QString &caretLinePart, bool mask,
                        TTagBeforePoint &tag) {
  QString text = caretLinePart;
  int lineIndex = caretLine;
  qsizetype lt = text.lastIndexOf(u'<');
  while (lt < 0 && --lineIndex >= 0) {
    text = mask ? MaskPhpBrackets(line(lineIndex)) : line(lineIndex);
    lt = text.lastIndexOf(u'<');
  }
  if (lt < 0)
    return false;
  // The result is reset only once a "<" is found; on failure the caller's tag stays as it was.
  tag = TTagBeforePoint();
  tag.Lt = {lineIndex, int(lt)};
  qsizetype start = lt + 1;
  if (start < text.size() && text.at(start) == u'/') {
    tag.EndTag = true;
    ++start;
  }
  qsizetype end = start;
  while (end < text.size() && text.at(end) != u' ' && text.at(end) != u'\t' && text.at(end) != u'>')
    ++end;
  tag.Name = text.mid(start, end - start);
  return true;
}

TTextPos FindTagPartner(int lineCount, const TLineSource &line, const QString &name, bool endTag, TTextPos lt,
                        bool mask) {
  if (name.isEmpty() || !lt.Valid())
    return {};
  if (!endTag) {
    // The scan meets the tag itself first, which raises the depth to 1. For "<b><b></b></b>" from
    // index 0 the depth runs 1, 2, 1, 0 and the answer is index 12.
    int depth = 0;
    for (int li = lt.Line; li < lineCount; ++li) {
      const QString text = mask ? MaskPhpBrackets(line(li)) : line(li);
      for (qsizetype at = text.indexOf(name, li == lt.Line ? lt.Index : 0); at >= 0;
           at = text.indexOf(name, at + 1)) {
        const int kind = OccurrenceKind(text, name, at);
        if (kind > 0)
          ++depth;
        else if (kind < 0 && --depth == 0)
          return {li, int(at)};
      }
    }
    return {};
  }
  // Going backward the scan starts left of the tag, so the tag is counted in advance.
  int depth = 1;
  for (int li = lt.Line; li >= 0; --li) {
    const QString text = mask ? MaskPhpBrackets(line(li)) : line(li);
    qsizetype from = li == lt.Line ? lt.Index - 1 : text.size() - 1;
    // lastIndexOf counts a negative start from the end of the text, so -1 must not reach it: the
    // scan would start over at the line's end.
    for (qsizetype at = from < 0 ? -1 : text.lastIndexOf(name, from); at >= 0;
         at = at == 0 ? -1 : text.lastIndexOf(name, at - 1)) {
      if (li == lt.Line && at + name.size() > lt.Index)
        continue;
      const int kind = OccurrenceKind(text, name, at);
      if (kind < 0)
        ++depth;
      else if (kind > 0 && --depth == 0)
        return {li, int(at)};
    }
  }
  return {};
}

TTextPos FindTagEnd(int lineCount, const TLineSource &line, TTextPos lt) {
  if (!lt.Valid())
    return {};
  for (int li = lt.Line; li < lineCount; ++li) {
    const QString text = line(li);
    // This reads unmasked text, hence the test for "?". The index returned may equal the line's
    // length.
    for (qsizetype i = li == lt.Line ? lt.Index + 1 : 0; i < text.size(); ++i)
      if (text.at(i) == u'>' && (i == 0 || text.at(i - 1) != u'?'))
        return {li, int(i + 1)};
  }
  return {};
}
