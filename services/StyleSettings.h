// The main window's look of the settings' section [Style], as values.
#pragma once

#include <QString>

// The menu style in force (0 menus and toolbars, above 0 the ribbons; key MenuStyle) and the
// theme's name (key Theme). The main window keeps the values in force.
struct TStyleSettings {
  int MenuStyle = 0;
  QString Theme;

  bool operator==(const TStyleSettings &) const = default;
};
