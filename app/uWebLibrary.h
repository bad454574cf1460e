// The windows that embed the browser engine (help sites, browser preview) live in a library
// of their own, loaded when one of them is first asked for: a start that needs none of them
// does not load the engine.
#pragma once

#include <QString>

// The library's one entry: installs the real makers of its windows.
inline constexpr char kWebLibraryEntry[] = "hvInstallWebWindows";
extern "C" void hvInstallWebWindows();

// Installs makers for the help sites window and the browser preview that load the library
// from `folder` (empty: the executable's folder) on their first call, then hand on to the
// makers it installs. A library that cannot be loaded is reported each time a window is
// asked for, and no window opens.
void InstallWebWindowsOnDemand(const QString &folder = QString());
// The library is loaded and its makers installed.
bool WebWindowsLoaded();
