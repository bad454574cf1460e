// The script objects "document" (the active view of the active document) and "search" (the search panel).
#include "tools/uActiveScript.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "tools/ScriptAutomation.h"

#include <QMdiSubWindow>

// Lets a script read and change the active document and run the search panel. Each call looks up
// the active view or window afresh, so it follows whichever document is active at that moment;
// with none open, reads give 0 or an empty text and edits do nothing. Saving, printing, uploading
// and searching go to FProgram instead. Bodies run through Guard, so an exception ends as a script
// error.
void TActiveScriptDocument::gotoline(int line) {
  Guard("gotoline", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->GotoLineAndCenter(line);
  });
}

void TActiveScriptDocument::save(const QString &filename) {
  Guard("save", [&] { FProgram.SaveDocument(filename); });
}

int TActiveScriptDocument::selstart() {
  return Guard("selstart", 0, [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelStart() : 0;
  });
}

void TActiveScriptDocument::setSelstart(int value) {
  // Getter and setter pass the same name, the one the script uses, so the hook cannot tell reading
  // from writing.
  Guard("selstart", [&] {
    if (TCustomSrcEdit *editor = Editor()) {
      editor->SetSelStart(value);
      // Moving the selection start alone need not scroll the view, so the caret is brought into
      // sight explicitly.
      editor->EnsureCursorPosVisibleEx(true);
    }
  });
}

int TActiveScriptDocument::sellength() {
  return Guard("sellength", 0, [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelLength() : 0;
  });
}

void TActiveScriptDocument::setSellength(int value) {
  Guard("sellength", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->SetSelLength(value);
  });
}

QString TActiveScriptDocument::seltext() {
  return Guard("seltext", QString(), [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelText() : QString();
  });
}

void TActiveScriptDocument::setSeltext(const QString &value) {
  Guard("seltext", [&] { ReplaceSelection(value, false); });
}

QString TActiveScriptDocument::text() {
  return Guard("text", QString(), [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->Text() : QString();
  });
}

void TActiveScriptDocument::setText(const QString &value) {
  Guard("text", [&] { ReplaceSelection(value, true); });
}

// Both callers are already inside Guard, so this adds none. The whole text is replaced by
// selecting it and overwriting the selection, which needs SelectAll to come first. The undo block
// joins these steps, so one undo brings the old text back. An empty value deletes what is
// selected.
void TActiveScriptDocument::ReplaceSelection(const QString &value, bool all) {
  TCustomSrcEdit *editor = Editor();
  if (!editor)
    return;
  editor->BeginUndoBlock();
  if (all)
    editor->SelectAll();
  editor->SetSelText(value);
  editor->EndUndoBlock();
}

QString TActiveScriptDocument::filename() {
  return Guard("filename", QString(), [&] {
    TformChild *child = Child();
    if (!child)
      return QString();
    // A modified document reads as "index.html *", so a script must take off the " *" before using
    // the result as a path.
    return child->srcEdit->Modified() ? child->FileName() + QStringLiteral(" *") : child->FileName();
  });
}

void TActiveScriptDocument::browserpreview(const QString &browser) {
  // The comparison is exact: only "ie" selects 0, while "IE", an empty text or another browser's
  // name selects 1.
  Guard("browserpreview", [&] { FProgram.BrowserPreview(browser == QLatin1String("ie") ? 0 : 1); });
}

void TActiveScriptDocument::editSelText(const QVariant &action) {
  Guard("editSelText", [&] {
    // The variant lets a script pass the number 5 or the text "5". Anything that does not convert
    // to an integer is ignored without a script error.
    bool ok = false;
    const int number = action.toInt(&ok);
    if (ok)
      FProgram.SelTextCommand(number);
  });
}

void TActiveScriptDocument::selall() {
  Guard("selall", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->SelectAll();
  });
}

void TActiveScriptDocument::print() {
  Guard("print", [&] {
    // When TakeActiveChild reports false, nothing is printed and the script gets no error.
    if (FProgram.TakeActiveChild())
      FProgram.PrintDocument();
  });
}

void TActiveScriptDocument::printCodeBrowser() {
  Guard("printCodeBrowser", [&] {
    if (FProgram.TakeActiveChild())
      FProgram.PrintCodeBrowser();
  });
}

void TActiveScriptDocument::ftpUpload() {
  Guard("ftpUpload", [&] { FProgram.FtpUpload(); });
}

void TActiveScriptDocument::close() {
  Guard("close", [&] {
    // The document sits inside an MDI sub-window, and it is this frame that has to be closed. A
    // sub-window may refuse to close, and the script is not told, since the result of close() is
    // dropped.
    if (TformChild *child = Child())
      if (auto *window = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
        window->close();
  });
}

// The result is true whether or not there was a hit, as with previous() and search(), so a script
// cannot use it to end a loop over the hits.
bool TActiveScriptSearch::next(bool) {
  Guard("next", [&] { FProgram.SearchNext(); });
  return true;
}

bool TActiveScriptSearch::previous(bool) {
  Guard("previous", [&] { FProgram.SearchPrevious(); });
  return true;
}

bool TActiveScriptSearch::search(const QString &searchfor, int where, const QString &) {
  Guard("search", [&] { FProgram.Search(searchfor, where); });
  return true;
}

// Shared by the option getters; the member name comes along so that Guard reports the option the
// script touched. A failed read gives false.
bool TActiveScriptSearch::Option(const char *member, TScriptSearchOption option) {
  return Guard(member, false, [&] { return FProgram.SearchOption(option); });
}

void TActiveScriptSearch::SetOption(const char *member, TScriptSearchOption option, bool value) {
  Guard(member, [&] { FProgram.SetSearchOption(option, value); });
}

bool TActiveScriptSearch::optCaseSensitive() { return Option("optCaseSensitive", TScriptSearchOption::CaseSensitive); }
void TActiveScriptSearch::setOptCaseSensitive(bool value) { SetOption("optCaseSensitive", TScriptSearchOption::CaseSensitive, value); }
bool TActiveScriptSearch::optWholeWords() { return Option("optWholeWords", TScriptSearchOption::WholeWords); }
void TActiveScriptSearch::setOptWholeWords(bool value) { SetOption("optWholeWords", TScriptSearchOption::WholeWords, value); }
bool TActiveScriptSearch::optRegEx() { return Option("optRegEx", TScriptSearchOption::RegEx); }
void TActiveScriptSearch::setOptRegEx(bool value) { SetOption("optRegEx", TScriptSearchOption::RegEx, value); }
bool TActiveScriptSearch::optIncludeSubDirs() { return Option("optIncludeSubDirs", TScriptSearchOption::IncludeSubDirs); }
void TActiveScriptSearch::setOptIncludeSubDirs(bool value) { SetOption("optIncludeSubDirs", TScriptSearchOption::IncludeSubDirs, value); }
bool TActiveScriptSearch::optFromCursor() { return Option("optFromCursor", TScriptSearchOption::FromCursor); }
void TActiveScriptSearch::setOptFromCursor(bool value) { SetOption("optFromCursor", TScriptSearchOption::FromCursor, value); }
bool TActiveScriptSearch::optSilentSearch() { return Option("optSilentSearch", TScriptSearchOption::SilentSearch); }
void TActiveScriptSearch::setOptSilentSearch(bool value) { SetOption("optSilentSearch", TScriptSearchOption::SilentSearch, value); }

// The selection is a search scope rather than a TScriptSearchOption, so it has its own pair of
// calls and bypasses Option and SetOption.
bool TActiveScriptSearch::optInSelection() {
  return Guard("optInSelection", false, [&] { return FProgram.SearchInSelection(); });
}

// Only choosing the scope has a meaning; which other scope false would choose is left open.
void TActiveScriptSearch::setOptInSelection(bool value) {
  Guard("optInSelection", [&] {
    // Writing false leaves the scope as it was, so the property can still read true afterwards.
    if (value)
      FProgram.SetSearchInSelection();
  });
}
