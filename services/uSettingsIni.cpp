// The one settings store (data/config.dat) and the window-geometry convention of tool windows.
#include "services/uSettingsIni.h"

#include "services/WindowHelpers.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

// Holds the shared settings store and moves window geometry in and out of it. StoreWindowGeometry
// and RestoreWindowGeometry use the same keys of a section, with SetPos marking that a position
// was written. FitRectIntoArea and PlaceWindowRect only compute rectangles, and CloseOnEscape
// attaches an event filter owned by its window.
TMemIniFile *SettingsIni = nullptr;

const TMemIniFile &CurrentSettings() {
  // Static, so the returned reference outlives the call.
  static const TMemIniFile empty;
  return SettingsIni ? *SettingsIni : empty;
}

void RestoreWindowGeometry(TMemIniFile &ini, QWidget *window, const QString &section, int defaultWidth,
                           int defaultHeight, QWidget *centreOn) {
  const int width = ini.ReadInteger(section, QStringLiteral("Width"), defaultWidth);
  const int height = ini.ReadInteger(section, QStringLiteral("Height"), defaultHeight);
  window->resize(width, height);
  if (!ini.ReadBool(section, QStringLiteral("SetPos"), false))
    return;
  QRect rect(ini.ReadInteger(section, QStringLiteral("Left"), 200),
             ini.ReadInteger(section, QStringLiteral("Top"), 200), width, height);
  if (!RectOnAnyMonitor(rect) && centreOn)
    rect.moveCenter(centreOn->geometry().center());
  window->move(rect.topLeft());
  // A missing State counts as 1, so the window opens maximised.
  switch (ini.ReadInteger(section, QStringLiteral("State"), 1)) {
  case 1: window->setWindowState(Qt::WindowMaximized); break;
  case 2: window->setWindowState(Qt::WindowMinimized); break;
  default: window->setWindowState(Qt::WindowNoState); break;
  }
}

void StoreWindowGeometry(TMemIniFile &ini, const QWidget *window, const QString &section) {
  const bool maximized = window->isMaximized();
  ini.WriteInteger(section, QStringLiteral("State"), maximized ? 1 : (window->isMinimized() ? 2 : 0));
  // Leaves the last unmaximised size and position in the store instead of overwriting them with
  // the maximised ones.
  if (maximized)
    return;
  const QRect r = window->geometry();
  ini.WriteInteger(section, QStringLiteral("Width"), r.width());
  ini.WriteInteger(section, QStringLiteral("Height"), r.height());
  // x() and y() include the window frame, as move() expects; width and height leave it out, as
  // resize() expects.
  ini.WriteInteger(section, QStringLiteral("Left"), window->x());
  ini.WriteInteger(section, QStringLiteral("Top"), window->y());
  ini.WriteBool(section, QStringLiteral("SetPos"), true);
}

namespace {

// Watches the window itself: key presses reach it only when the focused
// control and its parents left them unused.
class TEscapeCloser : public QObject {
public:
  explicit TEscapeCloser(QWidget *window) : QObject(window), FWindow(window) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == FWindow && event->type() == QEvent::KeyPress) {
      const auto *key = static_cast<QKeyEvent *>(event);
      if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
        FWindow->close();
        // Consumed here, so the window's own key handling does not see the key too.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget *FWindow;
};

}  // namespace

void CloseOnEscape(QWidget *window) { window->installEventFilter(new TEscapeCloser(window)); }

QRect FitRectIntoArea(const QRect &stored, const QRect &available) {
  QRect rect(stored.topLeft(), QSize(std::min(stored.width(), available.width()),
                                     std::min(stored.height(), available.height())));
  // right() is left + width - 1, hence the + 1: an area from 0 to 999 and a width of 300 allow a
  // left edge up to 700. The cut above keeps the upper bound from falling below the lower one,
  // which std::clamp requires.
  rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() - rect.width() + 1));
  rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() - rect.height() + 1));
  return rect;
}

QRect PlaceWindowRect(const QRect &stored, bool positionStored, const QRect &available) {
  QRect rect = stored;
  // A stored rectangle that overlaps the area only partly is not centred, just pushed inside.
  if (!positionStored || !available.intersects(stored))
    rect.moveCenter(available.center());
  return FitRectIntoArea(rect, available);
}
