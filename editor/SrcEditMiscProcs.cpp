// Small routines the editor's parts share: clamping, tab columns, character scans, gradients.
#include "editor/SrcEditMiscProcs.h"

#include "editor/SrcEditTextBuffer.h"

#include <QPainter>

#include <algorithm>

// Stateless helpers that work only on the values passed in. Positions follow two conventions: the
// character scans and the column conversion use 1-based indices, with 0 for "not found" in the
// scans, while the first-tab and line-end searches count from 0. Tab measuring and expansion are
// handed to the line buffer's class, so both give the same widths. The gradient fill depends on
// the clamp here to keep its divisors above zero.
int ClampInt(int x, int min, int max) {
  if (x > max)
    x = max;
  if (x < min)
    x = min;
  return x;
}

void SwapInts(int &a, int &b) {
  std::swap(a, b);
}

TBufferCoord EarlierPos(const TBufferCoord &a, const TBufferCoord &b) {
  if (a.Line < b.Line || (a.Line == b.Line && a.Char < b.Char))
    return a;
  return b;
}

bool FindFirstTab(QStringView text, int &charsBefore) {
  const qsizetype i = text.indexOf(u'\t');
  charsBefore = int(i < 0 ? text.size() : i);
  return i >= 0;
}

int ExpandedColumns(QStringView text, int tabWidth) {
  return TSrcEditStringList::ExpandedColumns(text, tabWidth);
}

QString ConvertTabs(QStringView text, int tabWidth) {
  return TSrcEditStringList::ExpandTabs(text, tabWidth);
}

int CharIndexToColumn(int index, int tabWidth, QStringView line) {
  if (index < 2)
    return 1;
  int before = 0;
  // Without a tab before the character, every earlier character is one column wide, so the index
  // already is the column.
  if (tabWidth <= 1 || !FindFirstTab(line, before) || before >= index - 1)
    return index;
  int col = 0;
  for (int i = 0; i < index - 1; ++i) {
    // col counts from 0 here, so a tab adds what is missing to the next multiple. For "ab", tab,
    // "c" with width 4, index 4 goes 1, 2, then 2 + 2 = 4, and the result is column 5.
    if (i < line.size() && line[i] == u'\t')
      col += tabWidth - col % tabWidth;
    else
      ++col;
  }
  return col + 1;
}

namespace {

bool IsPairStart(QStringView line, int i) {
  return i + 1 < line.size() && line[i].isHighSurrogate() && line[i + 1].isLowSurrogate();
}

}  // namespace

int ScanForwardInSet(QStringView line, int start, const TSrcCharPredicate &chars) {
  int i = std::max(start, 1) - 1;
  // A start on the second half of a pair would otherwise test that half as a character of its own.
  if (i > 0 && i < line.size() && line[i].isLowSurrogate() && line[i - 1].isHighSurrogate())
    ++i;
  for (; i < line.size(); ++i) {
    if (IsPairStart(line, i)) {
      ++i;
      continue;
    }
    if (chars(line[i]))
      return i + 1;
  }
  return 0;
}

int ScanBackwardInSet(QStringView line, int start, const TSrcCharPredicate &chars) {
  // A start past the end begins at the last character; a start of 0 gives -1 and the loop never
  // runs.
  int i = std::min(start, int(line.size())) - 1;
  while (i >= 0) {
    if (line[i].isLowSurrogate() && i > 0 && line[i - 1].isHighSurrogate()) {
      i -= 2;
      continue;
    }
    if (chars(line[i]))
      return i + 1;
    --i;
  }
  return 0;
}

int NextLeadByte(QStringView line, int start) {
  for (int i = std::max(start, 1) - 1; i < line.size(); ++i)
    if (IsPairStart(line, i))
      return i + 1;
  return 0;
}

int PrevLeadByte(QStringView line, int start) {
  for (int i = std::min(start, int(line.size())) - 1; i >= 0; --i)
    if (IsPairStart(line, i))
      return i + 1;
  return 0;
}

int FindLineEnd(QStringView text) {
  for (int i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == 0 || c == u'\r' || c == u'\n')
      return i;
  }
  return int(text.size());
}

void FillGradient(QPainter &painter, TColor startColor, TColor endColor, int steps, const QRect &rect,
                  bool horizontal) {
  // At least two steps keep steps - 1, the divisor for the colours, from being zero.
  steps = ClampInt(steps, 2, 256);
  const int from = ColorToRGB(startColor);
  const int to = ColorToRGB(endColor);
  // Red sits in the low byte and blue in the third.
  const int r1 = from & 0xFF, g1 = (from >> 8) & 0xFF, b1 = (from >> 16) & 0xFF;
  const int r2 = to & 0xFF, g2 = (to >> 8) & 0xFF, b2 = (to >> 16) & 0xFF;
  const int size = horizontal ? rect.width() : rect.height();
  // Rounds half away from zero, as the system's MulDiv does.
  auto mulDiv = [](int a, int b, int c) {
    const int64_t p = int64_t(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
      q += ((p < 0) != (c < 0)) ? -1 : 1;
    return int(q);
  };
  for (int i = 0; i < steps; ++i) {
    // Each band ends where the next begins because both edges come from one formula. Size 10 in 4
    // steps gives edges 0, 3, 5, 8, 10, so rounding leaves no gap.
    const int a = mulDiv(i, size, steps);
    const int b = mulDiv(i + 1, size, steps);
    // Dividing by steps - 1 makes the first band exactly startColor and the last exactly endColor.
    const QColor c(r1 + mulDiv(i, r2 - r1, steps - 1), g1 + mulDiv(i, g2 - g1, steps - 1),
                   b1 + mulDiv(i, b2 - b1, steps - 1));
    const QRect band = horizontal ? QRect(rect.left() + a, rect.top(), b - a, rect.height())
                                  : QRect(rect.left(), rect.top() + a, rect.width(), b - a);
    painter.fillRect(band, c);
  }
}
