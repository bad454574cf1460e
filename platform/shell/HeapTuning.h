// How the C library's heap is set up for an interactive program.
#pragma once

// Small freed blocks that the per-thread cache does not take are kept by glibc in fast lists,
// which it merges all at once on a later large request: after a big tree or list is freed, that
// merge held the window for tens of milliseconds. Without fast lists blocks are merged as they
// are freed. Called once, first thing in main(); does nothing where the C library is not glibc.
void TuneHeapForShortPauses();
