// A document window's gutter clicks and line colours.
#include "documents/uChild.h"
#include "documents/uLineTypes.h"

// Hands gutter clicks on to the document host, if there is one, and gives a line the background
// that belongs to its stored colour number.
void TformChild::srcEditGutterClick(TCustomSrcEdit *sender, Qt::MouseButton button, int x, int y, int line,
                                    TSrcEditMark *mark) {
  Q_UNUSED(line);
  Q_UNUSED(mark);
  if (TDocumentHost *host = DocumentHost())
    host->GutterClick(*this, sender, button, x, y);
}

void TformChild::srcEditSpecialLineColors(TCustomSrcEdit *sender, int line, bool &special, TColor &foreground,
                                          TColor &background) {
  Q_UNUSED(foreground);
  const uint8_t color = GetLineColor(*sender->Lines(), line - 1);
  // Numbers 1 to 4 pick entries 0 to 3 of kLineMarkColors; any other leaves the line's colours
  // untouched.
  if (color < 1 || color > 4)
    return;
  special = true;
  background = kLineMarkColors[color - 1];
}
