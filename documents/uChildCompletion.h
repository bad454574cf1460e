// What the document window's completion handlers share: the opening's working set and the highlighter queries at the caret.
#pragma once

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

// The view's web highlighter in the HTML (also PHP documents) or Smarty mode, else none.
TSrcWebHighlighter *MarkupHighlighterOf(const TCustomSrcEdit *view);
// The sub-language at the view's caret; 0 without a web highlighter.
TSrcWebLanguages LanguageAtCaret(TCustomSrcEdit *view);
// The name of the highlighter attribute of the character at `pos`, empty when there is none.
QString AttributeNameAt(TCustomSrcEdit *view, const TBufferCoord &pos);
// The attribute at the caret; without one, that of the last character of the caret line,
// then of each line above, until a line gives one.
QString AttributeAtCaretOrBefore(TCustomSrcEdit *view);
bool IsPhpStringAttribute(const QString &name);
