// How the C library's heap is set up for an interactive program.
#include "platform/shell/HeapTuning.h"

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

void TuneHeapForShortPauses() {
#ifdef __GLIBC__
  mallopt(M_MXFAST, 0);
#endif
}

// Under AddressSanitizer the blocks come from its own allocator, not from glibc's heap.
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
#define HV_LARGE_PAGE_HEAP 1
namespace {

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;

// The heap below the first large page boundary, kept (see BackHeapWithLargePages).
void *volatile gBelowLargePages = nullptr;

// Whether anonymous memory gets large pages when asked for them (or without asking).
bool LargePagesOnRequest() {
  std::FILE *file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
  if (!file)
    return false;
  char mode[128] = {};
  const bool read = std::fgets(mode, sizeof mode, file) != nullptr;
  std::fclose(file);
  return read && (std::strstr(mode, "[madvise]") || std::strstr(mode, "[always]"));
}

}  // namespace
#endif

void BackHeapWithLargePages() {
#ifdef HV_LARGE_PAGE_HEAP
  if (!LargePagesOnRequest())
    return;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Volatile, so that the compiler keeps each allocation and its release.
  void *volatile block = std::malloc(kLargePageHeap);
  std::free(block);
  // The freed block came from its own mapping; one a little smaller now comes from the heap's
  // free top, and its release leaves the heap grown, the free top starting where the block did.
  block = std::malloc(kLargePageHeap - 64 * 1024);
  const auto freeTop = reinterpret_cast<std::uintptr_t>(block);
  std::free(block);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (before + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t span = std::min<std::uintptr_t>(after - from, kLargePageSpan);
  if (after < from + kLargePage || madvise(reinterpret_cast<void *>(from), span & ~(kLargePage - 1), MADV_HUGEPAGE) != 0)
    return;
  // A block from the free top up to the first large page boundary is taken and kept, so that
  // the start's blocks lie in large pages from the first on; only its first page is touched.
  constexpr std::uintptr_t kSlack = 64;
  if (freeTop < from && from - freeTop > kSlack)
    gBelowLargePages = std::malloc(from - freeTop - kSlack);
#endif
}
