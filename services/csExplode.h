// TStringDivider: splits a text at a delimiter of one or more characters.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Keeps the prepared delimiter, so splitting many lines at the same one
// prepares it once.
class TStringDivider {
public:
  // Clears `list` and fills it with the parts of `text` between the
  // delimiters. Every part is kept, empty ones too: an empty text gives one
  // empty part, a text ending with the delimiter ends with an empty part. The
  // delimiter must not be empty (an empty one gives the whole text as one part).
  void Explode(const QString &text, const QString &delimiter, QStringList &list);

private:
  void Prepare(const QString &delimiter);
  bool MatchesAt(const QString &text, qsizetype pos) const;

  QString FDelimiter;
  bool FPrepared = false;
  // Shift by the character just after the window; indexed by the low byte of
  // the character code. Characters sharing a byte share the smallest shift,
  // which never skips a match.
  std::array<qsizetype, 256> FShift{};
};
