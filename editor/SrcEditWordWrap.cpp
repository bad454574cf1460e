// Word wrap: row map, incremental updates and buffer <-> display conversions.
#include "editor/SrcEditWordWrap.h"

#include <algorithm>

namespace {

// Reset cuts the buffer into blocks of kBlockLines, the last one taking the remainder. Edits then
// touch the rows of the affected blocks and shift the starts of those behind them, so block size
// bounds the cost of moving entries within one block against the number of blocks to keep.
constexpr int kBlockLines = 1024;
// Splitting starts above this size: 2048 lines stay whole, 2049 become blocks of 1024 and 1025.
constexpr int kSplitLines = 2048;

}  // namespace

TSrcWordWrapPlugin::TSrcWordWrapPlugin(ISrcWordWrapSource *owner) : FOwner(owner) {
  if (!owner)
    throw std::invalid_argument("Owner of TSrcWordWrapPlugin must be a TCustomSrcEdit");
  Reset();
}

// Looks backwards from the widest possible row for a break character, which then opens the next
// row. With a maximum of 10, a minimum of 7 and a space as break character, "alpha beta gamma"
// gives rows of 10 and 6, the second starting with the space. FMaxRowLength must be above 0, or
// the loop would make no progress; the callers here check that. An empty line still gives one row,
// of length 0.
void TSrcWordWrapPlugin::WrapLine(QStringView text, std::vector<uint8_t> &rows) const {
  rows.clear();
  const int n = int(text.size());
  int start = 0;
  while (n - start > FMaxRowLength) {
    int end = -1;
    // The search stops above the minimum, so a break never leaves a row that short; without one
    // the row is cut at the full width.
    for (int p = start + FMaxRowLength; p > start + FMinRowLength; --p) {
      const char16_t c = text[p].unicode();
      // Characters from 256 up are not in the table and never open a row by this rule.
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
  // The length alone settles lines that fit, which spares fetching the expanded text for them.
  const int len = lines.ExpandedLineLength(index);
  if (len <= FMaxRowLength) {
    rows.assign(1, uint8_t(len));
    return;
  }
  WrapLine(lines.ExpandedLine(index), rows);
}

void TSrcWordWrapPlugin::Reset() {
  // Row lengths are stored in a uint8_t, hence the limit of 255 even in a wider window.
  FMaxRowLength = std::clamp(FOwner->WrapCharsInWindow(), 0, 255);
  // A row may give up to a third of its width to break at a better place: 80 gives 80 - 26 = 54.
  FMinRowLength = std::max(FMaxRowLength - FMaxRowLength / 3, 1);
  FBreakChars.reset();
  for (int c = 0; c < 256; ++c)
    if (!FOwner->IsWrapIdentChar(QChar(c)))
      FBreakChars.set(size_t(c));
  FBlocks.clear();
  FBlockFirstLine.Clear();
  FBlockFirstRow.Clear();
  FLineCount = 0;
  FRowCount = 0;
  const int count = FOwner->WrapLines().Count();
  // The map stays empty, and LineToRow and RowToLine then return their argument unchanged.
  if (count == 0 || FMaxRowLength == 0)
    return;
  std::vector<uint8_t> rows;
  for (int first = 0; first < count; first += kBlockLines) {
    auto block = std::make_unique<TBlock>();
    const int n = std::min(kBlockLines, count - first);
    block->RowStart.reserve(size_t(n) + 1);
    block->RowLen.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      // Each line's start is noted before its rows are appended, and the total follows at the end.
      // Lines of 1, 3 and 2 rows give 0, 1, 4, 6, so the next entry minus a line's own is its row
      // count.
      block->RowStart.push_back(int(block->RowLen.size()));
      WrapBufferLine(first + i, rows);
      block->RowLen.insert(block->RowLen.end(), rows.begin(), rows.end());
    }
    block->RowStart.push_back(int(block->RowLen.size()));
    FBlocks.push_back(std::move(block));
  }
  std::vector<int> lineStarts(FBlocks.size());
  std::vector<int> rowStarts(FBlocks.size());
  int line = 0;
  int row = 0;
  for (size_t b = 0; b < FBlocks.size(); ++b) {
    lineStarts[b] = line;
    rowStarts[b] = row;
    line += FBlocks[b]->Lines();
    row += FBlocks[b]->Rows();
  }
  FBlockFirstLine.Assign(std::move(lineStarts));
  FBlockFirstRow.Assign(std::move(rowStarts));
  FLineCount = line;
  FRowCount = row;
}

void TSrcWordWrapPlugin::DisplayChanged() {
  // Compares the clamped width, so going from 300 to 400 characters keeps the map. A change of
  // word characters alone is not noticed here and needs Reset.
  if (std::clamp(FOwner->WrapCharsInWindow(), 0, 255) != FMaxRowLength)
    Reset();
}

int TSrcWordWrapPlugin::BlockOfLine(int index) const {
  return FBlockFirstLine.Find(index);
}

// Blocks never hold zero rows (every line has one), so row starts strictly grow.
int TSrcWordWrapPlugin::BlockOfRow(int row0) const {
  return FBlockFirstRow.Find(row0);
}

int TSrcWordWrapPlugin::GetRowLength(int row) const {
  if (row < 1 || row > FRowCount)
    throw EListError(QStringLiteral("Listenindex \u00fcberschreitet das Maximum (%1)").arg(row).toStdString());
  const int b = BlockOfRow(row - 1);
  return FBlocks[size_t(b)]->RowLen[size_t(row - 1 - FBlockFirstRow.Start(b))];
}

int TSrcWordWrapPlugin::LineToRow(int line) const {
  if (line < 1)
    return line;
  if (line > FLineCount)
    return FRowCount + (line - FLineCount);
  const int b = BlockOfLine(line - 1);
  return FBlockFirstRow.Start(b) + FBlocks[size_t(b)]->RowStart[size_t(line - 1 - FBlockFirstLine.Start(b))] + 1;
}

int TSrcWordWrapPlugin::RowToLine(int row) const {
  if (row < 1)
    return row;
  if (row > FRowCount)
    return row - FRowCount + FLineCount;
  const int b = BlockOfRow(row - 1);
  const TBlock &block = *FBlocks[size_t(b)];
  const int local = row - 1 - FBlockFirstRow.Start(b);
  // The first start beyond the row belongs to the next line, so its index is the 1-based number of
  // the wanted one. With starts 0, 1, 4, 6, local row 3 stops at the 4, index 2: the second line.
  auto it = std::upper_bound(block.RowStart.begin(), block.RowStart.end() - 1, local);
  return FBlockFirstLine.Start(b) + int(it - block.RowStart.begin());
}

// Changes this block alone; the caller must then shift the later blocks and the totals.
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
  // Shifted before the new starts go in, since those are already final. Inserting a line of 2 rows
  // at local 1 into 0, 1, 4, 6 first gives 0, 3, 6, 8 and then 0, 1, 3, 6, 8.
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
  // The tail's starts are made relative to its own first row, and the closing total is carried
  // along.
  for (size_t i = size_t(half); i < block.RowStart.size(); ++i)
    tail->RowStart.push_back(block.RowStart[i] - cut);
  block.RowLen.resize(size_t(cut));
  // The entry kept at half equals cut and becomes the closing total of the head.
  block.RowStart.resize(size_t(half) + 1);
  FBlocks.insert(FBlocks.begin() + blockIndex + 1, std::move(tail));
  FBlockFirstLine.Insert(blockIndex + 1, FBlockFirstLine.Start(blockIndex) + half);
  FBlockFirstRow.Insert(blockIndex + 1, FBlockFirstRow.Start(blockIndex) + cut);
}

// Returns the number of rows added. The lines are read from the owner's buffer at their new
// indexes, so they must already be there when this is called.
int TSrcWordWrapPlugin::LinesInserted(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0)
    return 0;
  index = std::clamp(index, 0, FLineCount);
  std::vector<std::vector<uint8_t>> lines(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    WrapBufferLine(index + i, lines[size_t(i)]);
  const int oldRows = FRowCount;
  // After an empty buffer or the deletion of all lines there is no block to insert into, so one
  // without lines is made; its single 0 is the closing total.
  if (FBlocks.empty()) {
    auto block = std::make_unique<TBlock>();
    block->RowStart.push_back(0);
    FBlocks.push_back(std::move(block));
    FBlockFirstLine.Insert(0, 0);
    FBlockFirstRow.Insert(0, 0);
  }
  int b;
  int local;
  // No block contains the index just past the last line, so appended lines go to the end of the
  // last block.
  if (index == FLineCount) {
    b = int(FBlocks.size()) - 1;
    local = FBlocks[size_t(b)]->Lines();
  } else {
    b = BlockOfLine(index);
    local = index - FBlockFirstLine.Start(b);
  }
  const int rowsBefore = FBlocks[size_t(b)]->Rows();
  InsertIntoBlock(b, local, lines);
  const int added = FBlocks[size_t(b)]->Rows() - rowsBefore;
  FBlockFirstLine.AddAfter(b, count);
  FBlockFirstRow.AddAfter(b, added);
  FLineCount += count;
  FRowCount += added;
  // A very large insertion is split into blocks of the usual size.
  while (FBlocks[size_t(b)]->Lines() > kSplitLines) {
    SplitIfBig(b);
    if (FBlocks[size_t(b)]->Lines() <= kSplitLines)
      ++b;
  }
  return FRowCount - oldRows;
}

// Returns the number of rows removed. Works from the map alone and does not read the buffer.
int TSrcWordWrapPlugin::LinesDeleted(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0 || index < 0 || index >= FLineCount)
    return 0;
  count = std::min(count, FLineCount - index);
  const int oldRows = FRowCount;
  int b = BlockOfLine(index);
  while (count > 0) {
    TBlock &block = *FBlocks[size_t(b)];
    // The index stays the same in each round: once lines are gone, the next block starts exactly
    // there.
    const int local = index - FBlockFirstLine.Start(b);
    const int n = std::min(count, block.Lines() - local);
    const int from = block.RowStart[size_t(local)];
    const int to = block.RowStart[size_t(local + n)];
    block.RowLen.erase(block.RowLen.begin() + from, block.RowLen.begin() + to);
    block.RowStart.erase(block.RowStart.begin() + local, block.RowStart.begin() + local + n);
    for (size_t i = size_t(local); i < block.RowStart.size(); ++i)
      block.RowStart[i] -= to - from;
    FBlockFirstLine.AddAfter(b, -n);
    FBlockFirstRow.AddAfter(b, -(to - from));
    FLineCount -= n;
    FRowCount -= to - from;
    count -= n;
    // An empty block would share its starts with its neighbour and break the search. After its
    // removal the following block has moved to b, so b is not advanced.
    if (block.Lines() == 0) {
      FBlocks.erase(FBlocks.begin() + b);
      FBlockFirstLine.Remove(b);
      FBlockFirstRow.Remove(b);
    } else {
      ++b;
    }
  }
  return oldRows - FRowCount;
}

// Wraps changed lines again in place and returns the change in rows, negative if they shrank. The
// number of lines must be the same as before.
int TSrcWordWrapPlugin::LinesPut(int index, int count) {
  if (FMaxRowLength == 0 || count <= 0 || index < 0)
    return 0;
  const int oldRows = FRowCount;
  std::vector<uint8_t> rows;
  const int last = std::min(index + count, FLineCount);
  for (int line = index; line < last; ++line) {
    const int b = BlockOfLine(line);
    TBlock &block = *FBlocks[size_t(b)];
    const int local = line - FBlockFirstLine.Start(b);
    WrapBufferLine(line, rows);
    const int from = block.RowStart[size_t(local)];
    const int old = block.RowStart[size_t(local) + 1] - from;
    const int delta = int(rows.size()) - old;
    // RowLen is first brought to the new row count, then overwritten; the zeros are mere
    // placeholders.
    if (delta > 0)
      block.RowLen.insert(block.RowLen.begin() + from, size_t(delta), 0);
    else if (delta < 0)
      block.RowLen.erase(block.RowLen.begin() + from, block.RowLen.begin() + from - delta);
    std::copy(rows.begin(), rows.end(), block.RowLen.begin() + from);
    if (delta != 0) {
      for (size_t i = size_t(local) + 1; i < block.RowStart.size(); ++i)
        block.RowStart[i] += delta;
      // Rows of later blocks shift; lines do not.
      FBlockFirstRow.AddAfter(b, delta);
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
  const int local = pos.Line - 1 - FBlockFirstLine.Start(b);
  const int first = block.RowStart[size_t(local)];
  const int last = block.RowStart[size_t(local) + 1];
  int before = 0;
  for (int r = first; r < last; ++r) {
    const int len = block.RowLen[size_t(r)];
    // A column just at a row's end stays there: with rows of 10 and 6, Char 10 is column 10 of the
    // first row and Char 11 is column 1 of the second. The last row also takes positions past the
    // end of the line, so Char 20 is its column 10.
    if (before + len >= pos.Char || r == last - 1)
      return {pos.Char - before, FBlockFirstRow.Start(b) + r + 1};
    before += len;
  }
  return {pos.Char, FBlockFirstRow.Start(b) + first + 1};
}

TBufferCoord TSrcWordWrapPlugin::DisplayToBufferPos(const TDisplayCoord &pos) const {
  if (pos.Row > FRowCount || pos.Row < 1)
    return {pos.Column, pos.Row - FRowCount + FLineCount};
  const int line = RowToLine(pos.Row);
  const int b = BlockOfLine(line - 1);
  const TBlock &block = *FBlocks[size_t(b)];
  const int local = line - 1 - FBlockFirstLine.Start(b);
  const int first = block.RowStart[size_t(local)];
  const int last = block.RowStart[size_t(local) + 1];
  const int row = pos.Row - 1 - FBlockFirstRow.Start(b);
  int before = 0;
  for (int r = first; r < row; ++r)
    before += block.RowLen[size_t(r)];
  // A column beyond a row that continues becomes the first character of the next row: 99 in a row
  // of 10 gives Char 11. The last row allows columns up to one past the full width, even beyond
  // its text.
  const int limit = (row == last - 1 ? FMaxRowLength : block.RowLen[size_t(row)]) + 1;
  return {std::min(pos.Column, limit) + before, line};
}
