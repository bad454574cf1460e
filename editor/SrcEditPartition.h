// Starts of consecutive blocks (their first line or row), moved lazily after an edit.
#pragma once

#include <algorithm>
#include <vector>

// The first position of each block as a running sum. A change in one block moves
// the starts of every later block; that move is kept as one pending step and
// applied only as far as later edits reach, so edits near each other cost O(1)
// however many blocks follow (the step technique of Scintilla's partitioning).
class TSrcPartitionStarts {
public:
  int Count() const { return int(FStarts.size()); }
  bool Empty() const { return FStarts.empty(); }

  int Start(int part) const { return FStarts[size_t(part)] + (part > FStepPart ? FStepDelta : 0); }

  // Adds delta to the starts of all blocks after `part`.
  void AddAfter(int part, int delta) {
    if (delta == 0)
      return;
    if (FStepDelta == 0) {
      FStepPart = part;
      FStepDelta = delta;
      return;
    }
    if (part >= FStepPart) {
      const int end = std::min(part, Count() - 1);
      for (int i = FStepPart + 1; i <= end; ++i)
        FStarts[size_t(i)] += FStepDelta;
    } else {
      const int end = std::min(FStepPart, Count() - 1);
      for (int i = part + 1; i <= end; ++i)
        FStarts[size_t(i)] -= FStepDelta;
    }
    FStepPart = part;
    FStepDelta += delta;
  }

  void Insert(int part, int start) {
    Flush();
    FStarts.insert(FStarts.begin() + part, start);
  }

  void Remove(int part) {
    Flush();
    FStarts.erase(FStarts.begin() + part);
  }

  void Assign(std::vector<int> starts) {
    FStarts = std::move(starts);
    FStepPart = 0;
    FStepDelta = 0;
  }

  void Clear() {
    FStarts.clear();
    FStarts.shrink_to_fit();
    FStepPart = 0;
    FStepDelta = 0;
  }

  // The last block whose start is at or before pos (0 when pos precedes all).
  int Find(int pos) const {
    int lo = 0;
    int hi = Count() - 1;
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      if (Start(mid) <= pos)
        lo = mid;
      else
        hi = mid - 1;
    }
    return lo;
  }

  size_t MemoryUsed() const { return FStarts.capacity() * sizeof(int); }

private:
  void Flush() {
    if (FStepDelta == 0)
      return;
    for (int i = FStepPart + 1; i < Count(); ++i)
      FStarts[size_t(i)] += FStepDelta;
    FStepPart = 0;
    FStepDelta = 0;
  }

  std::vector<int> FStarts;
  int FStepPart = 0;  // blocks after this one still lack FStepDelta
  int FStepDelta = 0;
};
