// Colour helpers: HTML colour texts and a readable text colour on a background.
#include "services/ColorHelpers.h"

// Works on the bytes ColorToRGB yields, red lowest and blue highest, the reverse of the order in
// HTML texts.
TColor ContrastTextColor(TColor color) {
  const int rgb = ColorToRGB(color);
  const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // The weights add up to 256, so 0x8000 is mid-brightness: pure red gives 15555 and white text,
  // pure green 44370 and black.
  return 61 * r + 174 * g + 21 * b < 0x8000 ? clWhite : clBlack;
}

QString ColorToHtmlColor(TColor color) {
  const int rgb = ColorToRGB(color);
  return QStringLiteral("#%1%2%3")
      .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

TColor HtmlColorToColor(const QString &text) {
  QString hex;
  if (text.size() == 7 && text.startsWith(QLatin1Char('#')))
    hex = text.mid(1);
  else if (text.size() == 4 && text.startsWith(QLatin1Char('#')))
    hex = QString(text[1]) + text[1] + text[2] + text[2] + text[3] + text[3];
  else
    return 0;
  bool ok = false;
  // Swaps the pairs: "#FF8000" becomes "000080FF". Unreadable digits give 0, the same as black.
  const uint value = (QStringLiteral("00") + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2)).toUInt(&ok, 16);
  return ok ? TColor(value) : 0;
}
