// Word wrap: row map, incremental updates and buffer <-> display conversions.
#include "editor/SrcEditWordWrap.h"

#include <algorithm>

namespace {

constexpr int kBlockLines = 1024;
constexpr int kSplitLines = 2048;

}  // namespace

TSrcWordWrapPlugin::TSrcWordWrapPlugin(ISrcWordWrapSource *owner) : FOwner(owner) {
  if (!owner)
    throw std::invalid_argument("Owner of TSrcWordWrapPlugin must be a TCustomSrcEdit");
  Reset();
}

void TSrcWordWrapPlugin::WrapLine(QStringView text, std::vector<uint8_t> &rows) const {
  rows.clear();
  const int n = int(text.size());
  int start = 0;
  while (n - start > FMaxRowLength) {
    int end = -1;
    for (int p = start + FMaxRowLength; p > start + FMinRowLength; --p) {
      const char16_t c = text[p].unicode();
      if (c < 256 && FBreakChars.test(c)) {
        end = p;
        break;
      }
    }
    if (end < 0)
      end = start + FMaxRowLength;
    // A surrogate pair stays in one row.
    if (end - 1 > start && text[end - 1].isHighSurrogate() && end < n && text[end].isLowSurrogate())
      --end;
    rows.push_back(uint8_t(end - start));
    start = end;
  }
  rows.push_back(uint8_t(n - start));
}

void TSrcWordWrapPlugin::WrapBufferLine(int index, std::vector<uint8_t> &rows) const {
  TSrcEditStringList &lines = FOwner->WrapLines();
  const int len = lines.ExpandedLineLength(index);
  if (len <= FMaxRowLength) {
    rows.assign(1, uint8_t(len));
    return;
  }
  WrapLine(lines.ExpandedLine(index), rows);
}

void TSrcWordWrapPlugin::Reset() {
  FMaxRowLength = std::clamp(FOwner->WrapCharsInWindow(), 0, 255);
  FMinRowLength = std::max(FMaxRowLength - FMaxRowLength / 3, 1);
  FBreakChars.reset();
  for (int c = 0; c < 256; ++c)
    if (!FOwner->IsWrapIdentChar(QChar(c)))
      FBreakChars.set(size_t(c));
  FBlocks.clear();
  FBlockFirstLine.clear();
  FBlockFirstRow.clear();
  FLineCount = 0;
  FRowCount = 0;
  const int count = FOwner->WrapLines().Count();
  if (count == 0 || FMaxRowLength == 0)
    return;
  std::vector<uint8_t> rows;
  for (int first = 0; first < count; first += kBlockLines) {
    auto block = std::make_unique<TBlock>();
    const int n = std::min(kBlockLines, count - first);
    block->RowStart.reserve(size_t(n) + 1);
    block->RowLen.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      block->RowStart.push_back(int(block->RowLen.size()));
      WrapBufferLine(first + i, rows);
      block->RowLen.insert(block->RowLen.end(), rows.begin(), rows.end());
    }
    block->RowStart.push_back(int(block->RowLen.size()));
    FBlocks.push_back(std::move(block));
  }
  FLineCount = count;
  FBlockFirstLine.resize(FBlocks.size());
  FBlockFirstRow.resize(FBlocks.size());
  UpdateSums(0);
}

void TSrcWordWrapPlugin::DisplayChanged() {
  if (std::clamp(FOwner->WrapCharsInWindow(), 0, 255) != FMaxRowLength)
    Reset();
}

// Recomputes the first line and row of the blocks from fromBlock on.
void TSrcWordWrapPlugin::UpdateSums(int fromBlock) {
  int line = fromBlock > 0 ? FBlockFirstLine[size_t(fromBlock) - 1] + FBlocks[size_t(fromBlock) - 1]->Lines() : 0;
  int row = fromBlock > 0 ? FBlockFirstRow[size_t(fromBlock) - 1] + FBlocks[size_t(fromBlock) - 1]->Rows() : 0;
  for (size_t b = size_t(std::max(fromBlock, 0)); b < FBlocks.size(); ++b) {
    FBlockFirstLine[b] = line;
    FBlockFirstRow[b] = row;
    line += FBlocks[b]->Lines();
    row += FBlocks[b]->Rows();
  }
  FLineCount = line;
  FRowCount = row;
}

int TSrcWordWrapPlugin::BlockOfLine(int index) const {
  auto it = std::upper_bound(FBlockFirstLine.begin(), FBlockFirstLine.end(), index);
  return std::max(int(it - FBlockFirstLine.begin()) - 1, 0);
}

int TSrcWordWrapPlugin::BlockOfRow(int row0) const {
  auto it = std::upper_bound(FBlockFirstRow.begin(), FBlockFirstRow.end(), row0);
  return std::max(int(it - FBlockFirstRow.begin()) - 1, 0);
}

int TSrcWordWrapPlugin::GetRowLength(int row) const {
  if (row < 1 || row > FRowCount)
    throw EListError(QStringLiteral("Listenindex \u00fcberschreitet das Maximum (%1)").arg(row).toStdString());
  const int b = BlockOfRow(row - 1);
  return FBlocks[size_t(b)]->RowLen[size_t(row - 1 - FBlockFirstRow[size_t(b)])];
}

int TSrcWordWrapPlugin::LineToRow(int line) const {
  if (line < 1)
    return line;
  if (line > FLineCount)
    return FRowCount + (line - FLineCount);
  const int b = BlockOfLine(line - 1);
  return FBlockFirstRow[size_t(b)] + FBlocks[size_t(b)]->RowStart[size_t(line - 1 - FBlockFirstLine[size_t(b)])] + 1;
}

int TSrcWordWrapPlugin::RowToLine(int row) const {
  if (row < 1)
    return row;
  if (row > FRowCount)
    return row - FRowCount + FLineCount;
  const int b = BlockOfRow(row - 1);
  const TBlock &block = *FBlocks[size_t(b)];
  const int local = row - 1 - FBlockFirstRow[size_t(b)];
  auto it = std::upper_bound(block.RowStart.begin(), block.RowStart.end() - 1, local);
  return FBlockFirstLine[size_t(b)] + int(it - block.RowStart.begin());
}

void TSrcWordWrapPlugin::InsertIntoBlock(int blockIndex, int local, const std::vector<std::vector<uint8_t>> &lines) {
  TBlock &block = *FBlocks[size_t(blockIndex)];
  std::vector<uint8_t> rows;
  std::vector<int> starts;
  int at = block.RowStart[size_t(local)];
  for (const auto &line : lines) {
    starts.push_back(at + int(rows.size()));
    rows.insert(rows.end(), line.begin(), line.end());
  }
  const int added = int(rows.size());
  block.RowLen.insert(block.RowLen.begin() + at, rows.begin(), rows.end());
  for (size_t i = size_t(local); i < block.RowStart.size(); ++i)
    block.RowStart[i] += added;
  block.RowStart.insert(block.RowStart.begin() + local, starts.begin(), starts.end());
}

void TSrcWordWrapPlugin::SplitIfBig(int blockIndex) {
  TBlock &block = *FBlocks[size_t(blockIndex)];
  if (block.Lines() <= kSplitLines)
    return;
  const int half = block.Lines() / 2;
  auto tail = std::make_unique<TBlock>();
  const int cut = block.RowStart[size_t(half)];
  tail->RowLen.assign(block.RowLen.begin() + cut, block.RowLen.end());
  for (size_t i = size_t(half); i < block.RowStart.size(); ++i)
    tail->RowStart.push_back(block.RowStart[i] - cut);
  block.RowLen.resize(size_t(cut));
  block.RowStart.resize(size_t(half) + 1);
  FBlocks.insert(FBlocks.begin() + blockIndex + 1, std::move(tail));
  FBlockFirstLine.insert(FBlockFirstLine.begin() + blockIndex + 1, 0);
  FBlockFirstRow.insert(FBlockFirstRow.begin() + blockIndex + 1, 0);
}

int TSrcWordWrapPlugin::LinesInserted(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0)
    return 0;
  index = std::clamp(index, 0, FLineCount);
  std::vector<std::vector<uint8_t>> lines(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    WrapBufferLine(index + i, lines[size_t(i)]);
  const int oldRows = FRowCount;
  if (FBlocks.empty()) {
    auto block = std::make_unique<TBlock>();
    block->RowStart.push_back(0);
    FBlocks.push_back(std::move(block));
    FBlockFirstLine.push_back(0);
    FBlockFirstRow.push_back(0);
  }
  int b;
  int local;
  if (index == FLineCount) {
    b = int(FBlocks.size()) - 1;
    local = FBlocks[size_t(b)]->Lines();
  } else {
    b = BlockOfLine(index);
    local = index - FBlockFirstLine[size_t(b)];
  }
  InsertIntoBlock(b, local, lines);
  const int firstChanged = b;
  // A very large insertion is split into blocks of the usual size.
  while (FBlocks[size_t(b)]->Lines() > kSplitLines) {
    SplitIfBig(b);
    if (FBlocks[size_t(b)]->Lines() <= kSplitLines)
      ++b;
  }
  UpdateSums(firstChanged);
  return FRowCount - oldRows;
}

int TSrcWordWrapPlugin::LinesDeleted(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0 || index < 0 || index >= FLineCount)
    return 0;
  count = std::min(count, FLineCount - index);
  const int oldRows = FRowCount;
  int b = BlockOfLine(index);
  const int firstTouched = b;
  while (count > 0) {
    TBlock &block = *FBlocks[size_t(b)];
    const int local = index - FBlockFirstLine[size_t(b)];
    const int n = std::min(count, block.Lines() - local);
    const int from = block.RowStart[size_t(local)];
    const int to = block.RowStart[size_t(local + n)];
    block.RowLen.erase(block.RowLen.begin() + from, block.RowLen.begin() + to);
    block.RowStart.erase(block.RowStart.begin() + local, block.RowStart.begin() + local + n);
    for (size_t i = size_t(local); i < block.RowStart.size(); ++i)
      block.RowStart[i] -= to - from;
    count -= n;
    if (block.Lines() == 0) {
      FBlocks.erase(FBlocks.begin() + b);
      FBlockFirstLine.erase(FBlockFirstLine.begin() + b);
      FBlockFirstRow.erase(FBlockFirstRow.begin() + b);
    } else {
      ++b;
    }
    // The run goes on at the start of the next block, which now begins at index.
    if (count > 0)
      FBlockFirstLine[size_t(b)] = index;
  }
  UpdateSums(std::min(firstTouched, int(FBlocks.size())));
  if (FBlocks.empty()) {
    FLineCount = 0;
    FRowCount = 0;
  }
  return oldRows - FRowCount;
}

int TSrcWordWrapPlugin::LinesPut(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0 || index < 0)
    return 0;
  const int oldRows = FRowCount;
  std::vector<uint8_t> rows;
  const int last = std::min(index + count, FLineCount);
  int firstBlock = -1;
  for (int line = index; line < last; ++line) {
    const int b = BlockOfLine(line);
    if (firstBlock < 0)
      firstBlock = b;
    TBlock &block = *FBlocks[size_t(b)];
    const int local = line - FBlockFirstLine[size_t(b)];
    WrapBufferLine(line, rows);
    const int from = block.RowStart[size_t(local)];
    const int old = block.RowStart[size_t(local) + 1] - from;
    const int delta = int(rows.size()) - old;
    if (delta > 0)
      block.RowLen.insert(block.RowLen.begin() + from, size_t(delta), 0);
    else if (delta < 0)
      block.RowLen.erase(block.RowLen.begin() + from, block.RowLen.begin() + from - delta);
    std::copy(rows.begin(), rows.end(), block.RowLen.begin() + from);
    if (delta != 0) {
      for (size_t i = size_t(local) + 1; i < block.RowStart.size(); ++i)
        block.RowStart[i] += delta;
      // Rows of later blocks shift; lines do not.
      for (size_t k = size_t(b) + 1; k < FBlocks.size(); ++k)
        FBlockFirstRow[k] += delta;
      FRowCount += delta;
    }
  }
  return FRowCount - oldRows;
}

TDisplayCoord TSrcWordWrapPlugin::BufferToDisplayPos(const TBufferCoord &pos) const {
  if (pos.Line > FLineCount || pos.Line < 1)
    return {pos.Char, FRowCount + (pos.Line - FLineCount)};
  const int b = BlockOfLine(pos.Line - 1);
  const TBlock &block = *FBlocks[size_t(b)];
  const int local = pos.Line - 1 - FBlockFirstLine[size_t(b)];
  const int first = block.RowStart[size_t(local)];
  const int last = block.RowStart[size_t(local) + 1];
  int before = 0;
  for (int r = first; r < last; ++r) {
    const int len = block.RowLen[size_t(r)];
    if (before + len >= pos.Char || r == last - 1)
      return {pos.Char - before, FBlockFirstRow[size_t(b)] + r + 1};
    before += len;
  }
  return {pos.Char, FBlockFirstRow[size_t(b)] + first + 1};
}

TBufferCoord TSrcWordWrapPlugin::DisplayToBufferPos(const TDisplayCoord &pos) const {
  if (pos.Row > FRowCount || pos.Row < 1)
    return {pos.Column, pos.Row - FRowCount + FLineCount};
  const int line = RowToLine(pos.Row);
  const int b = BlockOfLine(line - 1);
  const TBlock &block = *FBlocks[size_t(b)];
  const int local = line - 1 - FBlockFirstLine[size_t(b)];
  const int first = block.RowStart[size_t(local)];
  const int last = block.RowStart[size_t(local) + 1];
  const int row = pos.Row - 1 - FBlockFirstRow[size_t(b)];
  int before = 0;
  for (int r = first; r < row; ++r)
    before += block.RowLen[size_t(r)];
  const int limit = (row == last - 1 ? FMaxRowLength : block.RowLen[size_t(row)]) + 1;
  return {std::min(pos.Column, limit) + before, line};
}
