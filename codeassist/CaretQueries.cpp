// What the highlighter says about a place of a view, for the completion and the lookups.
#include "codeassist/CaretQueries.h"

#include "editor/SrcEdit.h"
#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"

// Each lookup asks the view's current highlighter and turns a miss, such as a highlighter of
// another kind, into an empty answer: null, 0 or an empty string.
TSrcWebHighlighter *MarkupHighlighterOf(const TCustomSrcEdit *view) {
  auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter());
  return web && (web->Mode() == TSrcWebMode::Html || web->Mode() == TSrcWebMode::Smarty) ? web : nullptr;
}

TSrcWebLanguages LanguageAtCaret(TCustomSrcEdit *view) {
  auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter());
  return web ? web->LanguageAt(TSrcEditHighlighterLines(*view), view->CaretXY()) : TSrcWebLanguages(0);
}

QString AttributeNameAt(TCustomSrcEdit *view, const TBufferCoord &pos) {
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  // Success of the call is not enough: the attribute must also be set before its name is read.
  if (view->GetHighlighterAttriAtRowCol(pos, token, attribute) && attribute)
    return attribute->Name();
  return QString();
}
