// Where a document shows the lines of its search hits beside its text.
#pragma once

#include <QList>

class TformChild;

// The overview ruler and the gutter marks of a document take the search results as their
// source and show these lines (1-based); an empty list clears them. Until a document side
// implements it, no target is registered and the hits show in the tree only.
class TSearchMarksTarget {
public:
  virtual ~TSearchMarksTarget() = default;
  virtual void ShowSearchHitLines(TformChild &child, const QList<int> &lines) = 0;
};

TSearchMarksTarget *SearchMarksTarget();
void SetSearchMarksTarget(TSearchMarksTarget *target);
