// Search and replace inside the control through its exchangeable search engine.
#include "editor/SrcEdit.h"

int TCustomSrcEdit::SearchReplace(const QString &aSearch, const QString &aReplace, TSrcSearchOptions aOptions) {
  (void)aReplace;
  (void)aOptions;
  if (!FSearchEngine)
    throw ESrcEditError("No search engine has been assigned");
  if (aSearch.isEmpty())
    return 0;
  return 0;
}
