// How the C library's heap is set up for an interactive program.
#pragma once

// Small freed blocks that the per-thread cache does not take are kept by glibc in fast lists,
// which it merges all at once on a later large request: after a big tree or list is freed, that
// merge held the window for tens of milliseconds. Without fast lists blocks are merged as they
// are freed. Called once, first thing in main(); does nothing where the C library is not glibc.
void TuneHeapForShortPauses();

// The start fills some seven megabytes of heap with small blocks, and every small page touched
// the first time costs a page fault: on a virtual machine those faults took a tenth of the time
// to the first window. Where the system gives large pages on request, the heap is grown once
// by kLargePageHeap and its first kLargePageSpan asked to be backed by large pages (one fault
// per 2 MB). The span stays below what an empty start fills, as a large page counts as resident
// whole: past it the heap is in small pages, and a start costs no more memory than before. The
// growth is made as glibc makes it after a block of that size was freed: glibc then takes
// blocks up to that size from the heap and gives back a free top above twice that size, as it
// does after any such block. The part of the heap below the first large page boundary (less
// than 2 MB) is taken by one block that is kept and never touched. Called once, right after
// TuneHeapForShortPauses(); does nothing where the C library is not glibc or the system has no
// large pages on request.
void BackHeapWithLargePages();
// The part of the heap that BackHeapWithLargePages() grows, and the part of it (whole large
// pages) asked to be backed by large pages.
constexpr unsigned long kLargePageHeap = 16ul * 1024 * 1024;
constexpr unsigned long kLargePageSpan = 6ul * 1024 * 1024;
