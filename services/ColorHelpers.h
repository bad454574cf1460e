// Colour helpers: HTML colour texts and a readable text colour on a background.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QString>

TColor ContrastTextColor(TColor color);
QString ColorToHtmlColor(TColor color);
TColor HtmlColorToColor(const QString &text);
