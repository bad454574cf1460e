// Positions in the editor: buffer (character, line) and display (column, row), both from 1.
#include "editor/SrcEditTypes.h"

bool operator<(const TBufferCoord &a, const TBufferCoord &b) {
  return a.Line < b.Line || (a.Line == b.Line && a.Char < b.Char);
}
