// The program's entry point.
#include "app/uProgram.h"
#include "app/uWebLibrary.h"
#include "platform/shell/HeapTuning.h"

int main(int argc, char **argv) {
  TuneHeapForShortPauses();
  BackHeapWithLargePages();
  // The help sites window and the browser preview embed the browser engine: their library
  // is loaded when one of them is first opened.
  InstallWebWindowsOnDemand();
  return ProgramMainBlock(argc, argv);
}
