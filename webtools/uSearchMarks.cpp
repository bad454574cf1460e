// The registered target of the search-hit marks.
#include "webtools/uSearchMarks.h"

namespace {
TSearchMarksTarget *Target = nullptr;
}

TSearchMarksTarget *SearchMarksTarget() { return Target; }

void SetSearchMarksTarget(TSearchMarksTarget *target) { Target = target; }
