// Word wrap: the map of display rows over the lines of a buffer.
#pragma once

#include "editor/SrcEditPartition.h"
#include "editor/SrcEditTextBuffer.h"
#include "editor/SrcEditTypes.h"

#include <QChar>

#include <bitset>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// What the wrap map needs of its editor: the lines, the width of the text area in
// characters and which characters belong to words (the rest may start a row).
class ISrcWordWrapSource {
public:
  virtual ~ISrcWordWrapSource() = default;
  virtual TSrcEditStringList &WrapLines() = 0;
  virtual int WrapCharsInWindow() = 0;
  virtual bool IsWrapIdentChar(QChar c) = 0;
};

// The row map of a wrapped editor. Lines are kept in blocks of at most a few
// thousand, each with its rows' lengths; the blocks' first lines and rows are
// running sums moved lazily, so a conversion costs two binary searches and a
// changed line re-wraps alone: nothing walks all lines except Reset.
class TSrcWordWrapPlugin {
public:
  explicit TSrcWordWrapPlugin(ISrcWordWrapSource *owner);

  TDisplayCoord BufferToDisplayPos(const TBufferCoord &pos) const;
  TBufferCoord DisplayToBufferPos(const TDisplayCoord &pos) const;
  int RowCount() const { return FRowCount; }
  // Length of a 1-based row; EListError outside 1..RowCount.
  int GetRowLength(int row) const;
  int LinesInserted(int index, int count);
  int LinesDeleted(int index, int count);
  int LinesPut(int index, int count);
  void DisplayChanged();
  void Reset();

  // 1-based line to its first row, and row to its line; outside the map both
  // continue one row per line, as the conversions do.
  int LineToRow(int line) const;
  int RowToLine(int row) const;
  int LineCount() const { return FLineCount; }
  int MaxRowLength() const { return FMaxRowLength; }
  int MinRowLength() const { return FMinRowLength; }
  // Wraps one expanded line into row lengths (exposed for tests of the rule).
  void WrapLine(QStringView expanded, std::vector<uint8_t> &rows) const;

private:
  struct TBlock {
    std::vector<int> RowStart;  // per line, first row inside the block; one more at the end
    std::vector<uint8_t> RowLen; // lengths of the block's rows
    int Lines() const { return int(RowStart.size()) - 1; }
    int Rows() const { return RowStart.back(); }
  };

  void WrapBufferLine(int index, std::vector<uint8_t> &rows) const;
  int BlockOfLine(int index) const;
  int BlockOfRow(int row0) const;
  void InsertIntoBlock(int blockIndex, int local, const std::vector<std::vector<uint8_t>> &lines);
  void SplitIfBig(int blockIndex);

  ISrcWordWrapSource *FOwner;
  std::vector<std::unique_ptr<TBlock>> FBlocks;
  TSrcPartitionStarts FBlockFirstLine;
  TSrcPartitionStarts FBlockFirstRow;
  int FLineCount = 0;
  int FRowCount = 0;
  int FMaxRowLength = 0;
  int FMinRowLength = 1;
  std::bitset<256> FBreakChars;
};
