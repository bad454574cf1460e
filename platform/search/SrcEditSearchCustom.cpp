// The search engine interface: pattern, options and the hits of the last search.
#include "platform/search/SrcEditSearchCustom.h"

void TSrcEditSearchCustom::SetPattern(const QString &value) { FPattern = value; }

void TSrcEditSearchCustom::SetOptions(TSrcSearchOptions value) { FOptions = value; }

int TSrcEditSearchCustom::Result(int index) const {
  return index >= 0 && index < FPositions.size() ? FPositions[index] + 1 : 0;
}

int TSrcEditSearchCustom::Length(int index) const {
  return index >= 0 && index < FLengths.size() ? FLengths[index] : 0;
}

void TSrcEditSearchCustom::ClearResults() {
  FPositions.clear();
  FLengths.clear();
  FSearchError.clear();
}
