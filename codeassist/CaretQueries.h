// What the highlighter says about a place of a view: the web mode, the sub-language at the caret, the style name.
#pragma once

#include "platform/highlighters/SrcWebEngine.h"

#include <QString>

class TCustomSrcEdit;
class TSrcWebHighlighter;
struct TBufferCoord;

// The view's web highlighter in the HTML (also PHP documents) or Smarty mode, else none.
TSrcWebHighlighter *MarkupHighlighterOf(const TCustomSrcEdit *view);
// The sub-language at the view's caret; 0 without a web highlighter.
TSrcWebLanguages LanguageAtCaret(TCustomSrcEdit *view);
// The name of the highlighter attribute of the character at `pos`, empty when there is none.
QString AttributeNameAt(TCustomSrcEdit *view, const TBufferCoord &pos);
