// The texts of the mouse hints over a document's views: the gutter hint of a line and the colour-code swatch.
#include "documents/MouseHints.h"

namespace {

// Builds the rows a hint window draws for a gutter line and for a colour code, as strings with
// style marks around the bold parts. Free text passes through LiteralHintText on its way into a
// row, so its backslashes are not read as marks. ColorCodeAt yields the six digits that
// ColorHintItems takes. No state is kept between calls.
QString BoldOn() { return QStringLiteral("\\style{+B}"); }
QString BoldOff() { return QStringLiteral("\\style{-B}"); }
QString LastRow() { return QString(14, u' '); }

// "#" counts as part of a word, so "#fff#" is one word of five characters and no colour code.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A message without its surrounding blanks, its bold part moved along and cut to what is left.
QString MessageRow(const TGutterMessage &message) {
  const QString &text = message.Text;
  int first = 0, last = int(text.size());
  while (first < last && text[first].isSpace())
    ++first;
  while (last > first && text[last - 1].isSpace())
    --last;
  const QString kept = text.mid(first, last - first);
  if (message.BoldStart < 0 || message.BoldLength <= 0)
    return LiteralHintText(kept);
  // BoldStart counts from the untrimmed text, so the blanks cut in front come off both ends. For "
  // foo bar" with start 6 and length 3 the bold part becomes 4 to 7, "bar". Backslashes are
  // doubled after the cut, as doubling first would shift these positions.
  const int boldStart = std::clamp(message.BoldStart - first, 0, int(kept.size()));
  const int boldEnd = std::clamp(message.BoldStart + message.BoldLength - first, boldStart, int(kept.size()));
  return LiteralHintText(kept.left(boldStart)) + BoldOn() + LiteralHintText(kept.mid(boldStart, boldEnd - boldStart)) +
         BoldOff() + LiteralHintText(kept.mid(boldEnd));
}

}  // namespace

QString LiteralHintText(const QString &text) {
  QString literal = text;
  return literal.replace(u'\\', QStringLiteral("\\\\"));
}

QStringList GutterHintItems(int line, const QList<int> &bookmarks, const QString &bookmark,
                            const QList<TGutterMessage> &messages) {
  QStringList items = {BoldOn() + QStringLiteral("Line: %1 ").arg(line) + BoldOff()};
  for (int number : bookmarks)
    items << LiteralHintText(bookmark) + QStringLiteral(": %1 ").arg(number);
  for (const TGutterMessage &message : messages)
    items << MessageRow(message) + u' ';
  items << LastRow();
  return items;
}

bool ColorCodeAt(const QString &text, int index, int &start, QString &hex) {
  if (index < 0 || index >= text.size() || !IsWordChar(text[index]))
    return false;
  int first = index, last = index + 1;
  while (first > 0 && IsWordChar(text[first - 1]))
    --first;
  while (last < text.size() && IsWordChar(text[last]))
    ++last;
  const QStringView word = QStringView(text).mid(first, last - first);
  if ((word.size() != 4 && word.size() != 7) || word[0] != u'#')
    return false;
  for (QChar c : word.mid(1))
    if (!IsHexDigit(c))
      return false;
  // The outputs are written only once the word has passed, so a false result leaves them as they
  // were. "#1af" gives "11aaff".
  hex.clear();
  for (QChar c : word.mid(1)) {
    hex += c;
    if (word.size() == 4)
      hex += c;
  }
  start = first;
  return true;
}

QStringList ColorHintItems(const QString &hex) {
  return {BoldOn() + QStringLiteral("   #") + hex + BoldOff(), LastRow()};
}
