// The difference engine of the file comparison.
#include "tools/DiffUnit.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// Compares two lists of line hashes and leaves the differences as ordered runs of added, deleted
// and modified lines. Execute trims the equal head and tail, sets up two work arrays and calls
// DiffRange, which searches from both ends, splits where the fronts meet and recurses. EmitRange
// turns the smallest ranges into single steps, which PushAdd and PushDelete merge into pending
// runs; these rely on steps arriving in rising line order. DoProgress estimates from the fronts
// the search publishes.
constexpr int kMaxDiagonalLimit = 0xFFFFFF;
}

TDiff::TDiff() : FHighResolution(QElapsedTimer::isMonotonic()) {}

TDiff::~TDiff() = default;

bool TDiff::Execute(const int32_t *HashesA, const int32_t *HashesB, int LengthA, int LengthB) {
  FChanges.clear();
  // An empty list still needs a non-null pointer.
  if (!HashesA || !HashesB || LengthA < 0 || LengthB < 0)
    return false;

  FDiagonalLimit = std::min(std::max(LengthA, LengthB), kMaxDiagonalLimit);
  FChanges.reserve(size_t(4 * (std::max(FDiagonalLimit, 1024) / 32)));
  FPendingAdd = FPendingDelete = FPendingModify = TDiffChange();

  FLengthA = LengthA;
  FForwardReach = 0;
  FBackwardReach = LengthA;
  FClock.start();
  FStartCount = 0;
  FCrossCount = 0;
  FNowCount = 0;

  // Every entry is written before it is read, so the arrays stay uninitialised.
  const size_t size = size_t(2) * size_t(FDiagonalLimit) + 2;
  std::unique_ptr<int32_t[]> backward(new int32_t[size]);
  std::unique_ptr<int32_t[]> forward(new int32_t[size]);
  // Shifts the base so that negative diagonals can be indexed: with a limit of 100 the array has
  // 202 entries, from -101 to 100.
  FBackwardDiagonals = backward.get() + FDiagonalLimit + 1;
  FForwardDiagonals = forward.get() + FDiagonalLimit + 1;
  FHashesA = HashesA;
  FHashesB = HashesB;
  CancelRequested = false;
  FRunning = true;

  struct TCleanup {
    TDiff *Self;
    // Runs on every return from here on, and before the two arrays are freed, since it is declared
    // after them.
    ~TCleanup() {
      Self->FRunning = false;
      Self->FBackwardDiagonals = Self->FForwardDiagonals = nullptr;
      Self->FHashesA = Self->FHashesB = nullptr;
    }
  } cleanup{this};

  // The head is trimmed first, so a line can never count in both head and tail.
  int i = 1;
  while (i <= LengthA && i <= LengthB && HashesA[i - 1] == HashesB[i - 1])
    ++i;
  int endA = LengthA, endB = LengthB;
  while (i <= endA && i <= endB && HashesA[endA - 1] == HashesB[endB - 1]) {
    --endA;
    --endB;
  }

  bool result = true;
  // Lists 1 2 3 and 1 3 leave only the 2 here, which becomes one delete. Equal lists leave nothing
  // and skip the search.
  if (!(endA < i && endB < i))
    result = DiffRange(i - 1, i - 1, endA, endB);
  FlushAdd();
  FlushDelete();
  if (!result)
    FChanges.clear();
  return result;
}

// Diagonal k is (x - loA) - (y - loB); fwd[k] and bwd[k] hold the furthest A position reached on
// it from either end. A range with two non-empty sides has to start and end on a differing pair,
// because round 1 steps off the corners without following matches there.
bool TDiff::DiffRange(int loA, int loB, int hiA, int hiB) {
  const int32_t *A = FHashesA;
  const int32_t *B = FHashesB;
  int32_t *fwd = FForwardDiagonals;
  int32_t *bwd = FBackwardDiagonals;
  const int N = hiA - loA;
  const int M = hiB - loB;
  const int delta = N - M;
  const bool oddDelta = (delta & 1) != 0;

  if (N == 0 || M == 0) {
    EmitRange(loA, loB, hiA, hiB);
    return true;
  }

  fwd[0] = loA;
  bwd[delta] = hiA;
  // These four stand for the diagonals just outside -M..N-1, which the neighbour reads below can
  // touch.
  fwd[N] = hiA;
  bwd[N] = hiA;
  fwd[-(M + 1)] = loA;
  bwd[-(M + 1)] = loA;

  for (int D = 1; D <= FDiagonalLimit; ++D) {
    if (FProcessMessages && QCoreApplication::instance())
      QCoreApplication::processEvents();
    if (CancelRequested.load(std::memory_order_relaxed) ||
        (FStopFlag && FStopFlag->load(std::memory_order_relaxed)))
      return false;

    // Forward pass.
    int k = -D;
    while (k < -M)
      k += 2;
    const int fwdTop = std::min(D, N - 1);
    for (; k <= fwdTop; k += 2) {
      int x;
      // Takes the neighbour that gets further: fwd[k - 1] of 4 and fwd[k + 1] of 6 give 6, an
      // added line; 5 and 5 give 6, a deleted line.
      if (k == -D || (k < D && fwd[k - 1] < fwd[k + 1]))
        x = fwd[k + 1];
      else
        x = fwd[k - 1] + 1;
      int y = x - loA + loB - k;
      while (x < hiA && y < hiB && A[x] == B[y]) {
        ++x;
        ++y;
      }
      fwd[k] = x;
      if (x > FForwardReach.load(std::memory_order_relaxed))
        FForwardReach.store(x, std::memory_order_relaxed);
      // With an odd delta the fronts first meet in the forward pass, with an even one in the
      // backward pass. The bounds on k admit only diagonals the backward search has already
      // filled.
      if (oddDelta && delta - D < k && k < delta + D && fwd[k] >= bwd[k]) {
        int xs = x, ys = y;
        while (xs > loA && ys > loB && A[xs - 1] == B[ys - 1]) {
          --xs;
          --ys;
        }
        // The left part goes first to keep the steps in rising order. The call overwrites both
        // arrays, so only locals may be used after it.
        if (!DiffRange(loA, loB, xs, ys))
          return false;
        return DiffRange(x, y, hiA, hiB);
      }
    }

    // Backward pass.
    k = delta - D;
    while (k < -M)
      k += 2;
    const int bwdTop = std::min(delta + D, N - 1);
    for (; k <= bwdTop; k += 2) {
      int x;
      if (k == delta + D || (k > delta - D && bwd[k + 1] > bwd[k - 1]))
        x = bwd[k - 1];
      else
        x = bwd[k + 1] - 1;
      int y = x - loA + loB - k;
      while (x > loA && y > loB && A[x - 1] == B[y - 1]) {
        --x;
        --y;
      }
      bwd[k] = x;
      if (x < FBackwardReach.load(std::memory_order_relaxed))
        FBackwardReach.store(x, std::memory_order_relaxed);
      if (!oddDelta && -D <= k && k <= D && fwd[k] >= bwd[k]) {
        if (N == 1 && M == 1) {
          EmitRange(loA, loB, hiA, hiB);
          return true;
        }
        if (!DiffRange(loA, loB, x, y))
          return false;
        while (x < hiA && y < hiB && A[x] == B[y]) {
          ++x;
          ++y;
        }
        return DiffRange(x, y, hiA, hiB);
      }
    }
  }
  return false;
}

void TDiff::EmitRange(int loA, int loB, int hiA, int hiB) {
  if (hiA - loA == 1 && hiB - loB == 1) {
    PushAdd(loA, loB);
    PushDelete(loA);
    return;
  }
  for (int b = loB; b < hiB; ++b)
    PushAdd(loA, b);
  for (int a = loA; a < hiA; ++a)
    PushDelete(a);
}

void TDiff::PushAdd(int a, int b) {
  if (FPendingAdd.Count > 0) {
    if (a == FPendingAdd.PosA && b == FPendingAdd.PosB + FPendingAdd.Count) {
      ++FPendingAdd.Count;
      return;
    }
    FlushAdd();
  } else if (FPendingDelete.Count > 0) {
    FlushDelete();
  }
  FPendingAdd = {dkAdd, a, b, 1};
}

void TDiff::PushDelete(int a) {
  if (FPendingDelete.Count > 0) {
    if (a == FPendingDelete.PosA + FPendingDelete.Count) {
      ++FPendingDelete.Count;
      return;
    }
    FlushDelete();
    FPendingDelete = {dkDelete, a, 0, 1};
    return;
  }
  if (FPendingAdd.Count > 0 && a == FPendingAdd.PosA) {
    // A deleted line right after lines added at its place: one modified line.
    if (FPendingModify.Count > 0 && a == FPendingModify.PosA + FPendingModify.Count) {
      ++FPendingModify.Count;
    } else {
      FlushModify();
      FPendingModify = {dkModify, a, FPendingAdd.PosB, 1};
    }
    if (FPendingAdd.Count == 1) {
      FPendingAdd = TDiffChange();
    } else {
      --FPendingAdd.Count;
      ++FPendingAdd.PosA;
      ++FPendingAdd.PosB;
    }
    return;
  }
  if (FPendingAdd.Count > 0)
    FlushAdd();
  FPendingDelete = {dkDelete, a, 0, 1};
}

void TDiff::FlushModify() {
  if (FPendingModify.Count > 0)
    FChanges.push_back(FPendingModify);
  FPendingModify = TDiffChange();
}

void TDiff::FlushAdd() {
  // An open modify run lies before the open add, so it is stored first.
  FlushModify();
  if (FPendingAdd.Count > 0)
    FChanges.push_back(FPendingAdd);
  FPendingAdd = TDiffChange();
}

void TDiff::FlushDelete() {
  FlushModify();
  if (FPendingDelete.Count > 0)
    FChanges.push_back(FPendingDelete);
  FPendingDelete = TDiffChange();
}

void TDiff::DoProgress() {
  if (!FHighResolution || !OnProgress || !FRunning.load())
    return;
  const int lengthA = FLengthA.load();
  const int forward = FForwardReach.load();
  const int backward = FBackwardReach.load();
  int value;
  if (forward < backward && lengthA > 0) {
    // With 1000 lines and fronts at 300 and 800 this gives 500 * 46 / 1000 = 23. The 64-bit
    // product avoids overflow on long lists.
    value = int(int64_t(lengthA - (backward - forward)) * 46 / lengthA);
  } else {
    const int64_t now = FClock.nsecsElapsed() + 1;
    int64_t cross = FCrossCount.load();
    if (cross == 0) {
      cross = now;
      FCrossCount = cross;
    }
    FNowCount = now;
    const int64_t start = FStartCount.load();
    // Gives 46 when the crossing is first noticed and 92 at twice that time, with no upper cap.
    value = cross > start ? int((now - start) * 46 / (cross - start)) : 46;
  }
  OnProgress(this, value);
}
