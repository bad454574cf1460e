// The main window's document windows: finding, activating and opening them, highlighters by kind.
#pragma once

#include "documents/uChildOpen.h"

class TSrcCustomHighlighter;
class TformMain;

// The main window's highlighter of a kind (THighlighterKind) for the first
// view, or for the second (srcHtmlExtra in place of srcHtml); none for 0.
TSrcCustomHighlighter *HighlighterOfKind(TformMain &main, int kind, bool secondView);
// The kind a view's highlighter is (srcHtmlExtra counts as HTML).
int HighlighterKindOf(TformMain &main, const TSrcCustomHighlighter *highlighter);
// The document's remembered check and code-browser tabs, and the main
// window's tab sets switched to them.
void SetDocumentTabIndexes(TformMain &main, TformChild &child, int checkTab, int codeBrowserTab);
// Sets the highlighter of both views and shows it in the selector.
void SetDocumentHighlighter(TformMain &main, TformChild &child, int kind);

// The active document window of the main window; none without one.
TformChild *ActiveChild(const TformMain &main);
// The same, which also becomes CurrentChild for the command that asked.
TformChild *TakeActiveChild(TformMain &main);
// The open document window of a file name; none when it is not open.
TformChild *FindChild(const TformMain &main, const QString &fileName);
// An information box with the text of `key` (its "%s" the file name).
void Inform(TformMain &main, const QString &key, const QString &defaultText, const QString &fileName);
// "FileInUseSave": true for OK (save under another name).
bool AskSaveLockedFile(TformMain &main, const QString &fileName);
// The answers of the already-open question: 1 brings every window of the
// file to the front, 10 also reloads it, 6 opens a copy as a new untitled
// document; anything else does nothing.
void HandleAlreadyOpenAnswer(TformMain &main, const QString &fileName, int answer);
// Opens a file, or asks the already-open question when a document has it
// (by document window, or by the open-files list when `byOpenedList`).
// `checkMissing`: an open document whose file is gone from disk is reported
// instead. False when the names after this one are to be skipped: a missing
// file, or the question already showing elsewhere (answer 7).
bool OpenOrAskAlreadyOpen(TformMain &main, const QString &fileName, bool checkMissing, bool byOpenedList = false);
