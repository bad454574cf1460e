// Colours as the program's stored files hold them: the class library's TColor values.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// A TColor: 0x00BBGGRR for plain colours, 0xFF0000nn for system colour nn,
// clNone and clDefault as special values.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor SystemColor(int index) { return TColor(0xFF000000u | uint32_t(index)); }
constexpr TColor clScrollBar = SystemColor(0), clBackground = SystemColor(1),
                 clActiveCaption = SystemColor(2), clInactiveCaption = SystemColor(3),
                 clMenu = SystemColor(4), clWindow = SystemColor(5), clWindowFrame = SystemColor(6),
                 clMenuText = SystemColor(7), clWindowText = SystemColor(8),
                 clCaptionText = SystemColor(9), clHighlight = SystemColor(13),
                 clHighlightText = SystemColor(14), clBtnFace = SystemColor(15),
                 clBtnShadow = SystemColor(16), clGrayText = SystemColor(17),
                 clBtnText = SystemColor(18), clBtnHighlight = SystemColor(20),
                 clInfoText = SystemColor(23), clInfoBk = SystemColor(24);

// "clRed", "$00BBGGRR", "$FF", decimal; false when the text is none of them.
bool StringToColor(const QString &text, TColor &color);
TColor StringToColorDef(const QString &text, TColor def);
// A colour's name when it has one ("clRed", "clNone"), else "$00BBGGRR".
QString ColorToString(TColor color);

// System colours are resolved through the application palette. clNone and
// clDefault give an invalid QColor.
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);
// Red, green and blue of a colour, system colours resolved.
int ColorToRGB(TColor color);
