// How the C library's heap is set up for an interactive program.
#include "platform/shell/HeapTuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneHeapForShortPauses() {
#ifdef __GLIBC__
  mallopt(M_MXFAST, 0);
#endif
}
