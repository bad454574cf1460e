// TStringDivider: splits a text at a delimiter of one or more characters.
#include "services/csExplode.h"

// Splits at long delimiters by sliding a window over the text and letting the character just
// behind it decide the next step. Explode deals with empty and one-character delimiters directly;
// for longer ones it calls Prepare, which rebuilds the shift table only when the delimiter
// changes, and then tests windows with MatchesAt.
void TStringDivider::Prepare(const QString &delimiter) {
  if (FPrepared && delimiter == FDelimiter)
    return;
  FDelimiter = delimiter;
  const qsizetype m = delimiter.size();
  FShift.fill(m + 1);
  // Later positions overwrite earlier ones, leaving the smallest shift: for "abab", a gets 2, b
  // gets 1 and unrelated bytes stay at 5.
  for (qsizetype j = 0; j < m; ++j)
    FShift[delimiter[j].unicode() & 0xFF] = m - j;
  FPrepared = true;
}

bool TStringDivider::MatchesAt(const QString &text, qsizetype pos) const {
  const qsizetype m = FDelimiter.size();
  if (text[pos] != FDelimiter[0] || text[pos + m - 1] != FDelimiter[m - 1])
    return false;
  return m < 3 || QStringView(text).mid(pos + 1, m - 2) == QStringView(FDelimiter).mid(1, m - 2);
}

void TStringDivider::Explode(const QString &text, const QString &delimiter, QStringList &list) {
  list.clear();
  if (delimiter.isEmpty()) {
    list << text;
    return;
  }
  if (delimiter.size() == 1) {
    const QChar c = delimiter[0];
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i] == c) {
        list << text.mid(from, i - from);
        from = i + 1;
      }
    list << text.mid(from);
    return;
  }

  Prepare(delimiter);
  const qsizetype n = text.size(), m = delimiter.size();
  const qsizetype last = n - m;  // the last position a delimiter can start at (0-based)
  qsizetype from = 0, b = 0;
  // Stopping before the last position keeps text[b + m] inside the text; that position is tested
  // after the loop. For a text shorter than the delimiter, last is negative and neither test runs.
  while (b < last) {
    if (MatchesAt(text, b)) {
      list << text.mid(from, b - from);
      b += m;
      from = b;
    } else {
      b += FShift[text[b + m].unicode() & 0xFF];
    }
  }
  if (b == last && MatchesAt(text, b)) {
    list << text.mid(from, b - from);
    from = b + m;
  }
  if (from <= n)
    list << text.mid(from);
}
