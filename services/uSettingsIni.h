// The one settings store (data/config.dat) and the window-geometry convention of tool windows.
#pragma once

#include "platform/ini/MemIniFile.h"

#include <QRect>

class QWidget;

// Created by the main window when it is built, written and freed when it goes.
extern TMemIniFile *SettingsIni;
// The settings store, or an empty one while none exists, so reads give their defaults.
const TMemIniFile &CurrentSettings();

// Restores a tool window from its section (Width, Height, SetPos, Left, Top,
// State): size always; position and state only when a position was stored. A
// position on no monitor becomes centred on `centreOn`.
void RestoreWindowGeometry(TMemIniFile &ini, QWidget *window, const QString &section, int defaultWidth,
                           int defaultHeight, QWidget *centreOn);
// Stores State always; size and position (and SetPos) only when not maximised.
void StoreWindowGeometry(TMemIniFile &ini, const QWidget *window, const QString &section);

// Escape closes `window` like the cancel button of a dialog: only a key press
// that no control inside the window used (a popup, a drag or an edit that
// cancels on Escape keeps it).
void CloseOnEscape(QWidget *window);

// The rectangle `stored` moved and cut so that it lies wholly in `available`:
// no larger than the area, and kept at its place when it fits there already.
QRect FitRectIntoArea(const QRect &stored, const QRect &available);
// Where a window opens: its stored size at its stored position, or centred in
// `available` when no position was stored or it lies wholly outside; always
// wholly inside `available`.
QRect PlaceWindowRect(const QRect &stored, bool positionStored, const QRect &available);
