// The silent replace of one file.
#include "webtools/uSilentReplace.h"

#include "editor/DocumentEncoding.h"
#include "editor/SrcEdit.h"
#include "editor/SrcEditTextBuffer.h"

// Loads a file into an editor that is never shown, replaces there and saves only if something
// changed. The engine must already hold its pattern, since it is asked for a hit before the search
// text is passed on. The type and odd tail from loading go back into saving.
TSilentReplaceResult ReplaceInFileSilently(const QString &fileName, TSrcEditSearchCustom &engine,
                                           const QString &search, const QString &replacement,
                                           TSrcSearchOptions options, int &count) {
  count = 0;
  TSrcEdit edit;
  TDocumentFileType type = dftAnsi;
  QByteArray oddTail;
  if (!LoadDocumentFile(*edit.Lines(), fileName, type, oddTail))
    return TSilentReplaceResult::NotRead;
  if (!engine.FindFirst(edit.Lines()->Text()))
    return TSilentReplaceResult::NoHit;
  edit.SetSearchEngine(&engine);
  // The caret starts at the top of the text.
  edit.SetCaretXY(BufferCoord(1, 1));
  // Masks out the prompt option, whatever the caller passed.
  const int replaced = edit.SearchReplace(search, replacement, options & ~unsigned(ssoPrompt));
  if (replaced < 1)
    return TSilentReplaceResult::NoHit;
  // No question here: text the encoding cannot hold leaves the file as it is.
  if (SaveDocumentFile(*edit.Lines(), fileName, type, TEncodingLossQuestion(), nullptr, oddTail) !=
      TDocumentSaveResult::Saved)
    return TSilentReplaceResult::NotWritten;
  // Set only after the save, so failures report 0.
  count = replaced;
  return TSilentReplaceResult::Replaced;
}

bool FileHasHit(const QString &fileName, TSrcEditSearchCustom &engine) {
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  QByteArray oddTail;
  return LoadDocumentFile(lines, fileName, type, oddTail) && engine.FindFirst(lines.Text());
}
