// What the editor control keeps to answer queries and paint without walking the whole buffer.
#pragma once

#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditTextBuffer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Character indexes (every line end counting two) over a buffer: lines in chunks of
// about a thousand, each with its character count, recounted only when an edit
// touched it; prefix sums over the chunks are rebuilt lazily. A keystroke costs one
// chunk recount, whatever the size of the file.
class TSrcCharIndexMap {
public:
  explicit TSrcCharIndexMap(const TSrcEditStringList &lines) : FLines(lines) {}

  void Reset();
  void LinesInserted(int index, int count);
  void LinesDeleted(int index, int count);
  void LinePut(int index);
  // Characters before the 0-based line (lines beyond the buffer are not counted).
  int64_t CharsBefore(int line) const;
  // The 0-based line holding the index, and the characters before it; the line
  // count when the index lies beyond the text.
  int LineOfIndex(int64_t index, int64_t &before) const;

private:
  struct TChunk {
    int Lines = 0;
    int64_t Chars = 0;
    bool Dirty = true;
  };
  static constexpr int ChunkLines = 1024;

  void Build() const;
  void Refresh() const;
  int ChunkOfLine(int line) const;
  void MarkChanged(int chunk) const;

  const TSrcEditStringList &FLines;
  mutable std::vector<TChunk> FChunks;
  mutable std::vector<int> FFirstLine;     // per chunk, valid when !FPrefixDirty
  mutable std::vector<int64_t> FFirstChar; // per chunk, valid when !FPrefixDirty
  mutable bool FBuilt = false;
  mutable bool FPrefixDirty = true;
  mutable bool FAnyDirty = true;
};

// Tokens of the lines painted last, keyed by line and the range the line starts in;
// an edit drops the lines it touched, so a repaint of unchanged rows (the caret's
// blink, a scroll) does not scan them again.
class TSrcPaintTokenCache {
public:
  const TSrcTokenList *Find(int line, TSrcRange start) const;
  const TSrcTokenList &Store(int line, TSrcRange start, TSrcTokenList tokens);
  void Drop(int line) { FEntries.erase(line); }
  void Clear() { FEntries.clear(); }
  int Count() const { return int(FEntries.size()); }

private:
  struct TEntry {
    TSrcRange Start = 0;
    TSrcTokenList Tokens;
  };
  std::unordered_map<int, TEntry> FEntries;
};
