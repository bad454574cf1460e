// The toolbar themes, drawn by one style object for the whole program: the main window's
// toolbars and the options dialog's preview show the theme chosen in the options.
#pragma once

#include <QList>

class QToolBar;

enum class TToolbarTheme {
  // The platform style's own look.
  Platform,
  // Flat light toolbars, one pixel between items; a button is framed in blue and filled
  // light blue while the mouse is over it, darker while pressed or checked.
  OfficeXP,
};

// Makes the program's style the application style. Called once before the first window
// is made: called later, it repolishes every widget there is.
void InstallToolbarThemeStyle();
// Draws `bars`, everything within them and the toolbars added to them later in `theme`,
// installing the program's style first if it is not yet the application style.
void SetToolbarTheme(const QList<QToolBar *> &bars, TToolbarTheme theme);
