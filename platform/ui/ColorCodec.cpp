// Colours as the program's stored files hold them: the class library's TColor values.
#include "platform/ui/ColorCodec.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// One entry of the table that both directions scan from the top: StringToColor by name,
// ColorToString by value.
struct TColorName {
  TColor Color;
  const char *Name;
};

// Order matters where two names share a value: the first is written.
constexpr TColorName kNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"}, {clNone, "clNone"}, {clDefault, "clDefault"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {SystemColor(10), "clActiveBorder"}, {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {SystemColor(21), "cl3DDkShadow"}, {SystemColor(22), "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {SystemColor(26), "clHotLight"},
    {SystemColor(27), "clGradientActiveCaption"}, {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(29), "clMenuHighlight"}, {SystemColor(30), "clMenuBar"},
};

// Takes the low byte of a system TColor. The palette has fewer roles than there are system
// colours, so several share one, and indexes not listed, such as 2 or 10, get the window colour.
// The palette is fetched on each call, so a changed one shows at the next call.
QColor SystemQColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
  case 5: return palette.color(QPalette::Base);
  case 8: case 7: case 18: case 9: return palette.color(QPalette::Text);
  case 13: case 29: return palette.color(QPalette::Highlight);
  case 14: return palette.color(QPalette::HighlightedText);
  case 15: case 4: case 30: case 0: return palette.color(QPalette::Button);
  case 16: case 21: return palette.color(QPalette::Dark);
  case 17: return palette.color(QPalette::Disabled, QPalette::Text);
  case 20: case 22: return palette.color(QPalette::Light);
  case 23: return palette.color(QPalette::ToolTipText);
  case 24: return palette.color(QPalette::ToolTipBase);
  case 26: return palette.color(QPalette::Link);
  case 12: case 1: return palette.color(QPalette::Mid);
  default: return palette.color(QPalette::Window);
  }
}

}  // namespace

// Tries the names first, then a number; color is written only on success.
bool StringToColor(const QString &text, TColor &color) {
  const QString t = text.trimmed();
  for (const TColorName &n : kNames)
    if (t.compare(QLatin1String(n.Name), Qt::CaseInsensitive) == 0) {
      color = n.Color;
      return true;
    }
  bool ok = false;
  // 64 bits hold both spellings of a system colour: "$FF000005" and "-16777211" pass the range
  // check and end as the same 32 bits, clWindow.
  qlonglong value = 0;
  if (t.startsWith(QLatin1Char('$')))
    value = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
    value = t.mid(2).toLongLong(&ok, 16);
  else
    value = t.toLongLong(&ok, 10);
  if (!ok || value < INT32_MIN || value > UINT32_MAX)
    return false;
  color = TColor(uint32_t(value));
  return true;
}

TColor StringToColorDef(const QString &text, TColor def) {
  TColor c = def;
  // The result is tested rather than c alone, so def comes back whenever the text is not a colour.
  return StringToColor(text, c) ? c : def;
}

QString ColorToString(TColor color) {
  for (const TColorName &n : kNames)
    if (n.Color == color)
      return QLatin1String(n.Name);
  // Goes through uint32_t so that system colours, negative as TColor, print as eight digits
  // without a sign; 0x123456 gives "$00123456".
  return QStringLiteral("$%1").arg(uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor ColorToQColor(TColor color) {
  // Has to come before the byte extraction below, where clNone would turn out white and clDefault
  // black.
  if (color == clNone || color == clDefault)
    return QColor();
  // Only a top byte of FF marks a system colour. With another top byte the low 24 bits are used as
  // a plain colour.
  if (uint32_t(color) & 0xFF000000u) {
    if ((uint32_t(color) & 0xFF000000u) == 0xFF000000u)
      return SystemQColor(int(uint32_t(color) & 0xFF));
  }
  const uint32_t v = uint32_t(color);
  // Red sits in the lowest byte, the reverse of the usual RRGGBB: 0x800000 (clNavy) gives red 0,
  // green 0, blue 128.
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Not a full inverse of ColorToQColor: clDefault comes back as clNone, a system colour as the
// plain colour it resolved to, and alpha is dropped.
TColor QColorToColor(const QColor &color) {
  if (!color.isValid())
    return clNone;
  return TColor(uint32_t(color.red()) | (uint32_t(color.green()) << 8) |
                (uint32_t(color.blue()) << 16));
}

// The result keeps the TColor byte order, red lowest. clNone and clDefault are not singled out
// here: they give 0xFFFFFF and 0.
int ColorToRGB(TColor color) {
  if ((uint32_t(color) & 0xFF000000u) == 0xFF000000u)
    return QColorToColor(SystemQColor(int(uint32_t(color) & 0xFF)));
  return int(uint32_t(color) & 0x00FFFFFFu);
}
