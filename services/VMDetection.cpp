// Environment probe: classifies the machine by its processors' descriptor-table registers.
#include "services/VMDetection.h"

#include <QPointer>
#include <QThread>
#include <QWidget>

// Matches descriptor-table values against fixed signatures and holds the flag that switches the
// default font, line-break style and window parenting. ProbeProcessorKind answers 0 here, so
// IsVirtualMachineKind5 without arguments returns false. While the flag is false,
// PrepareWindowParent leaves every window untouched.
bool VirtualMachineKind5 = false;

namespace {
// The QPointer turns null when the window is destroyed, so DialogMainWindow never hands out a
// dangling pointer.
QPointer<QWidget> &TheDialogMainWindow() {
  static QPointer<QWidget> window;
  return window;
}
}  // namespace

void SetDialogMainWindow(QWidget *mainWindow) { TheDialogMainWindow() = mainWindow; }

QWidget *DialogMainWindow() { return TheDialogMainWindow().data(); }

bool IsWindows9x() { return false; }

int ClassifyProcessorTables(const TProcessorTables &t, bool windows9x) {
  const unsigned l = t.LdtSelector, g = t.GdtLimit, i = t.IdtLimit;
  if (l == 0x4060 && g == 0x412F && t.IdtBase == 0xFFC18000u && t.GdtBase == 0xFFC07000u)
    return 1;
  if (g == 0x00FF && l == 0x0088)
    return 5;
  if (g == 0xFFFF && l == 0xFFA8)
    return 2;
  if (g == 0xFFFF && l == 0xFF5B)
    return 6;
  if (g == 0x01F7 && l == 0x00D0)
    return 7;
  if (g == 0xFFFF && l == (windows9x ? 0x00B8u : 0u))
    return 3;
  // Outside the 9x family, LDT 0 with GDT limit 0x03FF and IDT limit 0x07FF gives 4, while LDT 0
  // with GDT limit 0xFFFF has already returned 3.
  if (windows9x ? (l == 0x00B8 && g <= 0x0FFF && i == 0x02FF) : (l == 0 && g < 0x0400 && i < 0x1000))
    return 4;
  return 0;
}

int ProbeProcessorKind(int processor) { return 0; }

bool IsVirtualMachineKind5(int count, const std::function<int(int)> &probe) {
  // Without this test the loop would not run for a count of 0 and the answer would be true.
  if (count < 1)
    return false;
  for (int i = 1; i <= count; ++i)
    if (probe(i) != 5)
      return false;
  return true;
}

bool IsVirtualMachineKind5() {
  return IsVirtualMachineKind5(QThread::idealThreadCount(), ProbeProcessorKind);
}

QString DefaultFixedFontName() {
  return VirtualMachineKind5 ? QStringLiteral("Courier") : QStringLiteral("Courier New");
}

int DefaultFileFormat() { return VirtualMachineKind5 ? 1 : 0; }

void PrepareWindowParent(QWidget *window, bool fixedBorder) {
  PrepareWindowParent(window, DialogMainWindow(), fixedBorder);
}

void PrepareWindowParent(QWidget *window, QWidget *mainWindow, bool fixedBorder) {
  if (!VirtualMachineKind5 || !window)
    return;
  // Qt::Window keeps the child a top-level window instead of embedding it. Reparenting hides a
  // widget, so one that already has this parent is left alone.
  if (mainWindow && window->parentWidget() != mainWindow)
    window->setParent(mainWindow, window->windowFlags() | Qt::Window);
  if (fixedBorder) {
    // A size set explicitly is kept; otherwise the size hint is frozen.
    window->setFixedSize(window->testAttribute(Qt::WA_Resized) ? window->size()
                                                              : window->sizeHint());
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  }
}
