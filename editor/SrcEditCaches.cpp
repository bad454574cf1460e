// The editor control's character-index map and paint token cache.
#include "editor/SrcEditCaches.h"

#include <algorithm>

// Translates between line numbers and character offsets through chunks of lines, and holds scanned
// tokens per line for repainting. Edits only adjust the chunks' line counts and raise dirty flags;
// the next offset query runs Refresh, which recounts the dirty chunks and rebuilds both prefix
// arrays. The edit calls must mirror the changes of the buffer, because Refresh walks FLines by
// those line counts. After a reset they do nothing until a query builds the chunks again.
void TSrcCharIndexMap::Reset() {
  FBuilt = false;
  FChunks.clear();
}

void TSrcCharIndexMap::Build() const {
  FChunks.clear();
  const int n = FLines.Count();
  for (int first = 0; first < n; first += ChunkLines)
    FChunks.push_back({std::min(ChunkLines, n - first), 0, true});
  FBuilt = true;
  FPrefixDirty = true;
  FAnyDirty = true;
}

void TSrcCharIndexMap::MarkChanged(int chunk) const {
  FChunks[size_t(chunk)].Dirty = true;
  FAnyDirty = true;
  FPrefixDirty = true;
}

void TSrcCharIndexMap::Refresh() const {
  if (!FBuilt)
    Build();
  if (!FPrefixDirty && !FAnyDirty)
    return;
  FFirstLine.resize(FChunks.size());
  FFirstChar.resize(FChunks.size());
  int line = 0;
  int64_t chars = 0;
  for (size_t k = 0; k < FChunks.size(); ++k) {
    TChunk &c = FChunks[k];
    if (c.Dirty) {
      int64_t sum = 0;
      // `line` is the chunk's first line, so a wrong line count in an earlier chunk would shift
      // every later sum.
      for (int i = 0; i < c.Lines; ++i)
        sum += FLines.LineLength(line + i) + 2;
      c.Chars = sum;
      c.Dirty = false;
    }
    FFirstLine[k] = line;
    FFirstChar[k] = chars;
    line += c.Lines;
    chars += c.Chars;
  }
  FPrefixDirty = false;
  FAnyDirty = false;
}

// Needs only the line prefix, which stays exact while chunks are merely dirty.
int TSrcCharIndexMap::ChunkOfLine(int line) const {
  // Rebuilds the line prefix alone and leaves FPrefixDirty set, since FFirstChar is still stale
  // and Refresh has to redo both.
  if (FPrefixDirty) {
    FFirstLine.resize(FChunks.size());
    int first = 0;
    for (size_t k = 0; k < FChunks.size(); ++k) {
      FFirstLine[k] = first;
      first += FChunks[k].Lines;
    }
  }
  auto it = std::upper_bound(FFirstLine.begin(), FFirstLine.end(), line);
  return int(it - FFirstLine.begin()) - 1;
}

void TSrcCharIndexMap::LinesInserted(int index, int count) {
  if (!FBuilt || count <= 0)
    return;
  if (FChunks.empty()) {
    FChunks.push_back({0, 0, true});
    FPrefixDirty = true;
  }
  int k = ChunkOfLine(index);
  if (k < 0)
    k = 0;
  FChunks[size_t(k)].Lines += count;
  MarkChanged(k);
  // Splitting only above twice the chunk size keeps small inserts cheap: 2049 lines become chunks
  // of 1024, 1024 and 1.
  if (FChunks[size_t(k)].Lines > 2 * ChunkLines) {
    const int total = FChunks[size_t(k)].Lines;
    std::vector<TChunk> parts;
    for (int done = 0; done < total; done += ChunkLines)
      parts.push_back({std::min(ChunkLines, total - done), 0, true});
    FChunks.erase(FChunks.begin() + k);
    FChunks.insert(FChunks.begin() + k, parts.begin(), parts.end());
  }
  FPrefixDirty = true;
}

void TSrcCharIndexMap::LinesDeleted(int index, int count) {
  if (!FBuilt || count <= 0)
    return;
  int k = ChunkOfLine(index);
  if (k < 0)
    return;
  int offset = index - FFirstLine[size_t(k)];
  // Only the first chunk is cut from an offset. Deleting 100 lines at index 1000 takes 24 from a
  // first chunk of 1024 and 76 from the next.
  while (count > 0 && k < int(FChunks.size())) {
    TChunk &c = FChunks[size_t(k)];
    const int take = std::min(count, c.Lines - offset);
    c.Lines -= take;
    count -= take;
    MarkChanged(k);
    // An emptied chunk is erased, so k already names the next one and must not advance.
    if (c.Lines == 0)
      FChunks.erase(FChunks.begin() + k);
    else
      ++k;
    offset = 0;
  }
  FPrefixDirty = true;
}

void TSrcCharIndexMap::LinePut(int index) {
  if (!FBuilt)
    return;
  const int k = ChunkOfLine(index);
  if (k >= 0 && k < int(FChunks.size()))
    MarkChanged(k);
}

int64_t TSrcCharIndexMap::CharsBefore(int line) const {
  Refresh();
  line = std::clamp(line, 0, FLines.Count());
  if (FChunks.empty() || line == 0)
    return 0;
  int k = int(std::upper_bound(FFirstLine.begin(), FFirstLine.end(), line) - FFirstLine.begin()) - 1;
  // The end of the buffer is answered from the last chunk's total, with no walk over its lines.
  if (line == FLines.Count()) {
    k = int(FChunks.size()) - 1;
    return FFirstChar[size_t(k)] + FChunks[size_t(k)].Chars;
  }
  int64_t sum = FFirstChar[size_t(k)];
  for (int i = FFirstLine[size_t(k)]; i < line; ++i)
    sum += FLines.LineLength(i) + 2;
  return sum;
}

int TSrcCharIndexMap::LineOfIndex(int64_t index, int64_t &before) const {
  Refresh();
  const int n = FLines.Count();
  if (FChunks.empty() || index < 0) {
    before = 0;
    return index < 0 ? 0 : n;
  }
  const size_t last = FChunks.size() - 1;
  if (index >= FFirstChar[last] + FChunks[last].Chars) {
    before = FFirstChar[last] + FChunks[last].Chars;
    return n;
  }
  int k = int(std::upper_bound(FFirstChar.begin(), FFirstChar.end(), index) - FFirstChar.begin()) - 1;
  // Chunks of no characters cannot exist (each line counts at least two).
  int64_t sum = FFirstChar[size_t(k)];
  int line = FFirstLine[size_t(k)];
  for (;; ++line) {
    const int64_t span = FLines.LineLength(line) + 2;
    if (sum + span > index)
      break;
    sum += span;
  }
  before = sum;
  return line;
}

const TSrcTokenList *TSrcPaintTokenCache::Find(int line, TSrcRange start) const {
  auto it = FEntries.find(line);
  // An entry scanned from another start range is a miss, because an edit further up can change the
  // state a line begins in.
  if (it == FEntries.end() || it->second.Start != start)
    return nullptr;
  return &it->second.Tokens;
}

const TSrcTokenList &TSrcPaintTokenCache::Store(int line, TSrcRange start, TSrcTokenList tokens) {
  // A full cache is dropped whole, which ends the life of references and pointers handed out
  // earlier.
  if (FEntries.size() > 2048)
    FEntries.clear();
  TEntry &e = FEntries[line];
  e.Start = start;
  e.Tokens = std::move(tokens);
  return e.Tokens;
}
