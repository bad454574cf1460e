// The document window's parameter hint: what the caret's function call shows and how wide its last line draws.
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"

#include "codeassist/uPHPInspector.h"
#include "codeassist/uParameterHints.h"
#include "platform/completion/SrcCompletionMarkup.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

// Finds the function call at the caret and fills the parameter hint with it.
// srcCompleteParamsExecute gathers the caret line, the languages and the known function names into
// one input, and FindParameterHint decides on it. The name, parameter index and items go back
// through the sender and the reference arguments, and canExecute turns false when no call is
// found.
void TformChild::srcCompleteParamsExecute(TSrcCompletionType kind, TSrcCompletionProposal *sender,
                                          QString &currentInput, int &x, int &y, bool &canExecute) {
  (void)kind;
  (void)x;
  (void)y;
  TCustomSrcEdit *view = sender->Editor() ? sender->Editor() : GetActiveEditor();
  TParameterHintInput in;
  in.Line = view->LineText();
  in.CaretX = view->CaretX();
  const int line = view->CaretY();
  in.IsPhpStringAt = [view, line](int column) {
    return IsPhpStringAttribute(AttributeNameAt(view, BufferCoord(column, line)));
  };
  const TSrcWebLanguages language = LanguageAtCaret(view);
  // A caret whose language set also contains PHP does not count as JavaScript.
  in.JavaScriptAtCaret = MarkupHighlighterOf(view) && (language & wlEs) && !(language & wlPhp);
  auto *own = dynamic_cast<TSrcWebHighlighter *>(srcEdit->Highlighter());
  in.JavaScriptHighlighter = own && own->Mode() == TSrcWebMode::Es;
  in.DocumentText = view->Text();
  in.PhpFunctionNames = PhpFunctionNames;
  in.PhpFunctionItems = PhpFunctionItems;
  for (const TJavascriptEntry &entry : JavascriptEntries) {
    in.JavascriptNames.append(entry.Name);
    in.JavascriptDisplays.append(entry.Display);
  }
  in.CompleteForIncludes = CurrentCompletionSettings().CompleteForIncludes;
  in.StartIncludeScan = [this] { StartIncludeScan(); };
  in.Includes = &IncludeLists;
  // One model for every document's hint, on this thread only.
  static TPHPSource hintSource;
  in.Source = &hintSource;

  const TParameterHint hint = FindParameterHint(in);
  canExecute = hint.Found;
  if (!hint.Found) {
    sender->ItemList.clear();
    return;
  }
  // Set before the early return below, so the current parameter still advances while the caret
  // moves through the arguments of one call and the items stay.
  sender->CurrentIndex = hint.ParamIndex;
  // The component keeps the input as its previous token: the same function keeps its items.
  currentInput = hint.Name;
  if (hint.Name == sender->PreviousToken && !sender->ItemList.isEmpty())
    return;
  sender->ItemList = hint.Items;
}

void TformChild::srcCompleteParamsMeasureItem(TSrcCompletionProposal *sender, int index, int &itemWidth) {
  const QStringList lines = sender->ParamLines();
  // Only the last line gets a width measured from its markup; the others keep the one passed in.
  // With no lines the comparison is with -1, which matches no valid index.
  if (index == lines.size() - 1)
    itemWidth = SrcMarkupTextWidth(lines[index], sender->ItemStyle(false));
}
