// Environment probe: classifies the machine by its processors' descriptor-table registers.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// What SGDT, SIDT and SLDT deliver for one processor.
struct TProcessorTables {
  uint32_t GdtBase = 0;
  uint32_t IdtBase = 0;
  uint16_t LdtSelector = 0;
  uint16_t GdtLimit = 0;
  uint16_t IdtLimit = 0;
};

// False: Linux is not of the Windows 9x family.
bool IsWindows9x();
// Kind 0 to 7 of a register record (0: none of the known signatures). The
// Windows 9x family reads some signatures differently from the NT family.
int ClassifyProcessorTables(const TProcessorTables &tables, bool windows9x = IsWindows9x());
// The kind of processor `processor` (1-based). The descriptor-table registers
// are a Windows matter: Linux runs user code with them hidden (or emulated
// with made-up values), so no processor here is of any kind and the answer is 0.
int ProbeProcessorKind(int processor);
// True when every processor is of kind 5; false at the first one that is not.
bool IsVirtualMachineKind5();
// The same over `count` processors with another probe.
bool IsVirtualMachineKind5(int count, const std::function<int(int)> &probe);

// Set once by the program block from IsVirtualMachineKind5, read everywhere.
extern bool VirtualMachineKind5;

// The presentation defaults the flag decides.
// The default fixed-pitch font: "Courier" under the flag, else "Courier New".
QString DefaultFixedFontName();
// The default line-break style of new documents: 1 (LF) under the flag, else 0 (CR LF).
int DefaultFileFormat();
// The window dialogs are parented to: the main window registers itself when it
// is made (tests may set another); null while there is none.
void SetDialogMainWindow(QWidget *mainWindow);
QWidget *DialogMainWindow();
// Dialogs and tool windows become children of the main window under the flag
// before they are shown; `fixedBorder` also gives them a fixed dialog border.
void PrepareWindowParent(QWidget *window, bool fixedBorder = false);
void PrepareWindowParent(QWidget *window, QWidget *mainWindow, bool fixedBorder);
