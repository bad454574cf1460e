// The German descriptions of the main window's commands that the shortcut editor lists.
#pragma once

#include <QStringList>

// One line per command of the main window's action list, in its order:
// the action's name, "=" and its description (the default of its translation).
QStringList ShortcutDescriptions();
