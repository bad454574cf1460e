// The memory of undo steps: big aligned slabs with a free list each, so that the
// millions of steps of a large replace-all cost neither a malloc each nor a page fault
// per few steps, and steps moved between the undo and redo lists reuse their slots.
#include "editor/SrcEditTextBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr size_t SlabBytes = size_t(2) << 20; // one huge page where the kernel gives them

struct TFreeSlot {
  TFreeSlot *Next;
};

struct alignas(64) TSlab {
  TSlab *Prev = nullptr; // in the list of slabs with room
  TSlab *Next = nullptr;
  TFreeSlot *Free = nullptr;
  uint32_t Live = 0;
  uint32_t Bumped = 0; // slots ever handed out; the rest is untouched memory
  bool Open = false;   // in the list of slabs with room
};

constexpr size_t SlotBytes = (sizeof(TSrcEditUndoItem) + alignof(TSrcEditUndoItem) - 1) /
                             alignof(TSrcEditUndoItem) * alignof(TSrcEditUndoItem);
constexpr uint32_t SlotsPerSlab = uint32_t((SlabBytes - sizeof(TSlab)) / SlotBytes);

char *SlotAt(TSlab *slab, uint32_t index) {
  return reinterpret_cast<char *>(slab) + sizeof(TSlab) + size_t(index) * SlotBytes;
}

// Only the editor's thread makes and frees steps, as it owns the widgets that record them.
class TUndoStepPool {
public:
  void *Allocate() {
    TSlab *slab = FOpen ? FOpen : NewSlab();
    if (!slab)
      throw std::bad_alloc();
    void *slot;
    if (slab->Free) {
      slot = slab->Free;
      slab->Free = slab->Free->Next;
    } else {
      slot = SlotAt(slab, slab->Bumped++);
    }
    if (++slab->Live == SlotsPerSlab)
      Unlink(slab);
    return slot;
  }

  void Release(void *slot) {
    auto *slab = reinterpret_cast<TSlab *>(reinterpret_cast<uintptr_t>(slot) & ~uintptr_t(SlabBytes - 1));
    auto *free = static_cast<TFreeSlot *>(slot);
    free->Next = slab->Free;
    slab->Free = free;
    --slab->Live;
    if (!slab->Open)
      Link(slab);
    if (slab->Live == 0)
      Retire(slab);
  }

  int SlabCount() const { return FSlabs; }

private:
  TSlab *NewSlab() {
    TSlab *slab = FSpare;
    FSpare = nullptr;
    if (!slab) {
      slab = MapSlab();
      if (!slab)
        return nullptr;
      ++FSlabs;
    }
    Link(slab);
    return slab;
  }

  // A slab aligned to its size, so a slot finds its slab by masking its address.
  static TSlab *MapSlab() {
    void *raw = mmap(nullptr, 2 * SlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
      return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + SlabBytes - 1) & ~uintptr_t(SlabBytes - 1);
    if (aligned > start)
      munmap(raw, aligned - start);
    if (const uintptr_t tail = start + 2 * SlabBytes - (aligned + SlabBytes))
      munmap(reinterpret_cast<void *>(aligned + SlabBytes), tail);
    void *slab = reinterpret_cast<void *>(aligned);
    madvise(slab, SlabBytes, MADV_HUGEPAGE); // a hint: without huge pages the slab still works
    return new (slab) TSlab;
  }

  // One empty slab is kept for the next steps, so a single step made and undone over
  // and over at a slab's edge does not map and unmap memory each time.
  void Retire(TSlab *slab) {
    Unlink(slab);
    if (!FSpare) {
      slab->Free = nullptr;
      slab->Bumped = 0;
      FSpare = slab;
      return;
    }
    slab->~TSlab();
    munmap(slab, SlabBytes);
    --FSlabs;
  }

  void Link(TSlab *slab) {
    slab->Prev = nullptr;
    slab->Next = FOpen;
    if (FOpen)
      FOpen->Prev = slab;
    FOpen = slab;
    slab->Open = true;
  }

  void Unlink(TSlab *slab) {
    if (slab->Prev)
      slab->Prev->Next = slab->Next;
    else
      FOpen = slab->Next;
    if (slab->Next)
      slab->Next->Prev = slab->Prev;
    slab->Prev = slab->Next = nullptr;
    slab->Open = false;
  }

  TSlab *FOpen = nullptr;  // slabs with room, the one freed into last first
  TSlab *FSpare = nullptr; // an empty slab kept back
  int FSlabs = 0;
};

// Never destroyed: steps still alive at exit (static editors) must not outlive their pool.
TUndoStepPool &Pool() {
  static TUndoStepPool *pool = new TUndoStepPool;
  return *pool;
}

} // namespace

void *TSrcEditUndoItem::operator new(size_t size) {
  if (size != sizeof(TSrcEditUndoItem))
    return ::operator new(size);
  return Pool().Allocate();
}

void TSrcEditUndoItem::operator delete(void *item, size_t size) {
  if (!item)
    return;
  if (size != sizeof(TSrcEditUndoItem)) {
    ::operator delete(item);
    return;
  }
  Pool().Release(item);
}

int TSrcEditUndoItem::PoolSlabCount() {
  return Pool().SlabCount();
}
