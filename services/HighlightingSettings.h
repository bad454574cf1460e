// The highlighting options in force, as values: the theme, the language versions, the inactive parts.
#pragma once

#include <QString>

// What the options' highlighter page and the settings ([Other]) set for the web highlighters; the
// main window keeps the values in force as start-up and the options save apply them.
struct THighlightingSettings {
  QString Theme;                  // HighlighterTheme: the theme folder
  int VersionHtml = 6;            // HighlightingVersionHtml
  int VersionPhp = 1;             // HighlightingVersionPhp
  int VersionCss = 1;             // HighlightingVersionCss
  bool HideInactive = false;      // HideInactiveHighlighting: code outside the active language greyed
};
