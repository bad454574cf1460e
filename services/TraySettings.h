// The quick-menu and tray options of the settings' section [Other], as values.
#pragma once

// Whether the quick menu shows when no document is open (key QuickMenu) and whether minimising
// hides the window into the tray (key MinimizeToSysTray). The main window keeps the values in force.
struct TTraySettings {
  bool ShowQuickMenu = true;
  bool MinimizeToSysTray = false;

  bool operator==(const TTraySettings &) const = default;
};
