// What the colour page and the colour chooser share apart from their windows: colour codes in text and the hex field.
#include "webtools/uColorTools.h"

#include <QKeyEvent>

namespace {

// Recognises colour codes in text and checks what is typed into colour fields, with free functions
// that keep no state. The hex digit test decides what a code and the hex field may hold; the wider
// word test finds where the word at a caret begins and ends. Scanning a document measures runs of
// hex digits, while the caret lookup judges the whole word, so "#fffx" yields "#fff" in the first
// and nothing in the second.
bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsColorWordChar(QChar c) { return c == u'#' || c == u'_' || c.isLetterOrNumber(); }

}  // namespace

bool IsColorCode(const QString &word) {
  if ((word.length() != 7 && word.length() != 4) || !word.startsWith(u'#'))
    return false;
  for (int i = 1; i < word.length(); ++i)
    if (!IsHexDigit(word[i]))
      return false;
  return true;
}

QStringList DocumentColors(const QString &text) {
  QStringList colors;
  for (qsizetype i = text.indexOf(u'#'); i >= 0; i = text.indexOf(u'#', i)) {
    qsizetype end = i + 1;
    while (end < text.length() && IsHexDigit(text[end]))
      ++end;
    const qsizetype length = end - i;
    if ((length == 4 || length == 7) && !colors.contains(text.mid(i, length), Qt::CaseInsensitive))
      colors.append(text.mid(i, length));
    // The run's end lies at least one past its "#", so the scan always advances; in "##fff" the
    // second "#" still starts a code.
    i = end;
  }
  return colors;
}

int AddSortedColor(QStringList &list, const QString &text) {
  if (list.contains(text, Qt::CaseInsensitive))
    return -1;
  int at = 0;
  // Needs a list already in this order: with "#111" and "#fff" in it, "#AAA" goes in at 1.
  while (at < list.size() && QString::compare(list[at], text, Qt::CaseInsensitive) < 0)
    ++at;
  list.insert(at, text);
  return at;
}

TColorWord ColorCodeAtCaret(const QString &line, int column) {
  column = std::clamp(column, 0, int(line.length()));
  int start = column, end = column;
  while (start > 0 && IsColorWordChar(line[start - 1]))
    --start;
  while (end < line.length() && IsColorWordChar(line[end]))
    ++end;
  if (!IsColorCode(line.mid(start, end - start)))
    return {};
  return {start, end - start};
}

QString ColorSpan(const QString &hex, const QString &selected) {
  return QStringLiteral("<span style=\"color: %1;\">").arg(hex) + selected + QStringLiteral("</span>");
}

QString HexFieldCode(const QString &text) {
  const QString trimmed = text.trimmed();
  return !trimmed.isEmpty() && !trimmed.startsWith(u'#') ? QLatin1Char('#') + trimmed : trimmed;
}

bool HexFieldAccepts(QChar c) { return c == u'\b' || c == u'#' || c == u'.' || IsHexDigit(c); }

bool HexFieldRefuses(const QKeyEvent &key) {
  // Control must be the only modifier for this early pass.
  if (key.modifiers() == Qt::ControlModifier &&
      (key.key() == Qt::Key_C || key.key() == Qt::Key_V || key.key() == Qt::Key_X))
    return false;
  const QString text = key.text();
  return text.length() == 1 && text[0].isPrint() && !HexFieldAccepts(text[0]);
}

int ColorFieldValue(const QString &text, int limit) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value >= 0 && value < limit ? value : -1;
}
