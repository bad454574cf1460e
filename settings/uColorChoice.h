// The colour chooser the settings pages open: one entry point, so the chooser behind it can change.
#pragma once

#include "platform/ui/ColorCodec.h"

class QWidget;

// Shows the colour chooser preset to `color`; true with the new colour on OK.
bool AskColor(QWidget *owner, TColor &color);
