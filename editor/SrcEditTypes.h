// Positions in the editor: buffer (character, line) and display (column, row), both from 1.
#pragma once

struct TBufferCoord {
  int Char = 1;
  int Line = 1;
  friend bool operator==(const TBufferCoord &, const TBufferCoord &) = default;
};
bool operator<(const TBufferCoord &a, const TBufferCoord &b);
inline TBufferCoord BufferCoord(int charIndex, int line) { return {charIndex, line}; }

struct TDisplayCoord {
  int Column = 1;
  int Row = 1;
  friend bool operator==(const TDisplayCoord &, const TDisplayCoord &) = default;
};
inline TDisplayCoord DisplayCoord(int column, int row) { return {column, row}; }

#include <cstdint>

// A highlighter's state at the end of a line. It is a complete value: two equal
// ranges mean the highlighter continues identically, so a rescan may stop.
// Highlighters that need more (a heredoc's name) intern it and store its number.
using TSrcRange = uint64_t;
