// The difference engine of the file comparison: a shortest edit script over two hash lists.
#pragma once

#include <QElapsedTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TDiffChangeKind : uint8_t { dkAdd = 0, dkDelete = 1, dkModify = 2 };

// One run of changed lines. dkAdd: B lines PosB.. go before A line PosA.
// dkDelete: A lines PosA.. go (PosB is 0). dkModify: A lines PosA.. pair one
// to one with B lines PosB... Count is at least 1.
struct TDiffChange {
  TDiffChangeKind Kind = dkAdd;
  int32_t PosA = 0;
  int32_t PosB = 0;
  int32_t Count = 0;
  bool operator==(const TDiffChange &) const = default;
};

// Myers' O(ND) difference algorithm in its linear-space form (divide and
// conquer on the middle snake), over line hashes only. The runs it reports
// pair added lines with deleted lines at the same A position as modified
// lines; the comparison window and its report depend on exactly this pairing.
//
// Execute may run on a worker thread: CancelRequested and the progress state
// are atomics, and ProcessMessages must then be off. On the GUI thread with
// ProcessMessages on, every search round pumps the event queue once, and the
// caller must keep the inputs and the engine alive until Execute returns.
class TDiff {
public:
  TDiff();
  ~TDiff();
  TDiff(const TDiff &) = delete;
  TDiff &operator=(const TDiff &) = delete;

  // True when the script was computed; false for a null array, a cancelled
  // run, or no solution within DiagonalLimit rounds (the result is then empty).
  bool Execute(const int32_t *HashesA, const int32_t *HashesB, int LengthA, int LengthB);

  int Count() const { return int(FChanges.size()); }
  TDiffChange GetCompare(int Index) const { return FChanges.at(size_t(Index)); }
  const std::vector<TDiffChange> &Changes() const { return FChanges; }
  void Clear() { FChanges.clear(); }

  // Set from anywhere to stop a run at its next search round; cleared when a
  // run starts.
  std::atomic<bool> CancelRequested{false};
  // A stop flag owned by the caller and never cleared by the engine: a worker's
  // owner can stop a run even before Execute has begun (and cleared
  // CancelRequested). Checked with CancelRequested.
  void SetStopFlag(const std::atomic<bool> *Flag) { FStopFlag = Flag; }

  bool ProcessMessages() const { return FProcessMessages; }
  void SetProcessMessages(bool value) { FProcessMessages = value; }

  // Progress: an estimate 0..46 while the forward and backward fronts close
  // in, then growing with the elapsed time. The engine has no timer of its
  // own (it may run on a thread without an event loop): whoever wants progress
  // calls DoProgress every ProgressInterval ms while Execute runs. DoProgress
  // is safe to call from another thread.
  int ProgressInterval = 1000;
  std::function<void(TDiff *Sender, int Value)> OnProgress;
  void DoProgress();
  bool HighResolution() const { return FHighResolution; }
  bool Running() const { return FRunning.load(); }

private:
  bool DiffRange(int loA, int loB, int hiA, int hiB);
  void EmitRange(int loA, int loB, int hiA, int hiB);
  void PushAdd(int a, int b);
  void PushDelete(int a);
  void FlushAdd();
  void FlushDelete();
  void FlushModify();

  int FDiagonalLimit = 0;
  std::vector<TDiffChange> FChanges;
  // Open runs while steps are merged; Count 0 = none open.
  TDiffChange FPendingAdd, FPendingDelete, FPendingModify;
  // Indexed -(DiagonalLimit + 1) .. DiagonalLimit through these pointers.
  int32_t *FBackwardDiagonals = nullptr;
  int32_t *FForwardDiagonals = nullptr;
  const int32_t *FHashesA = nullptr;
  const int32_t *FHashesB = nullptr;

  QElapsedTimer FClock;
  std::atomic<int64_t> FStartCount{0}, FCrossCount{0}, FNowCount{0};
  bool FHighResolution = false;
  std::atomic<int> FLengthA{0}, FForwardReach{0}, FBackwardReach{0};
  std::atomic<bool> FRunning{false};
  bool FProcessMessages = true;
  const std::atomic<bool> *FStopFlag = nullptr;
};
