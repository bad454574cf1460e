// What the document window's completion handlers share: the opening's working set and the highlighter queries at the caret.
#pragma once

#include "codeassist/CaretQueries.h"
#include "codeassist/uCompletionLists.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebEngine.h"

class TSrcWebHighlighter;

// One opening of the code list: the view it opens for, the request the builders fill and
// the lists and options they read.
struct TCompletionSite {
  TCustomSrcEdit *View = nullptr;
  TCompletionRequest Request;
  TCompletionData Data;
  TCompletionOptions Options;
};

// The shared lists and the [Other] options as the builders read them.
TCompletionData SharedCompletionData();
TCompletionOptions CurrentCompletionOptions();

// The attribute at the caret; without one, that of the last character of the caret line,
// then of each line above, until a line gives one.
QString AttributeAtCaretOrBefore(TCustomSrcEdit *view);
bool IsPhpStringAttribute(const QString &name);
