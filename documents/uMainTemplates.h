// New untitled documents made by the main window's template commands and the HTML skeleton.
#pragma once

#include <QString>

#include <functional>

class TformChild;
class TformMain;

// A new untitled document "Unbenannt [n]", registered in the open documents.
// `fill` gives it its text and encoding; then both views get the highlighter of
// `kind` (THighlighterKind), the document is unmodified with Save disabled and
// the side pages show it. None when the window could not be made.
TformChild *NewUntitledDocument(TformMain &main, int kind, const std::function<void(TformChild &)> &fill);
