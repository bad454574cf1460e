// What the document commands, the insertion and the templates ask of the frame: highlighters,
// the quick information window, new untitled documents, the HTML skeleton and template files.
#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "app/DocumentSwitcher.h"

#include "app/uQuickInformation.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/ClipboardController.h"
#include "documents/DocumentCommandsController.h"
#include "documents/InsertController.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "services/WindowHelpers.h"
#include "webtools/uHtml.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

// Carries out on the main window what the document commands, the insertion and the templates ask
// for, mostly by passing a TMainHost call on to a controller or a free helper with FMain. The
// quick information window is shared: panel 1 is the highlighter list, panel 0 the template hint,
// so each call first deals with what is already showing. The HTML skeleton works through callbacks
// that end in Insert(). DocumentCommands() and Insert() dereference their pointers unchecked, so
// those controllers must exist before either is called.
TDocumentCommandsController &TformMain::DocumentCommands() { return *FDocumentCommands; }

TInsertController &TformMain::Insert() { return *FInsert; }

void TMainHost::UpdateUndoCommands() {
  // The undo state can be asked for before the controller exists; the call then does nothing.
  if (FMain.FDocumentCommands)
    FMain.FDocumentCommands->UpdateUndoCommands();
}

bool TMainHost::SelectionDirect() const {
  return FMain.FDocumentCommands && FMain.FDocumentCommands->SelectionDirect();
}

int TMainHost::HighlighterKind(const TSrcCustomHighlighter *highlighter) {
  return HighlighterKindOf(FMain, highlighter);
}

void TMainHost::SetHighlighterKind(TformChild &child, int kind) { ::SetDocumentHighlighter(FMain, child, kind); }

void TMainHost::PublishOpenedFilesIcons() { FMain.OpenedFiles().DoPublishOpenedFilesIcons(); }

void TMainHost::ShowHighlighterList() {
  TformQuickInformation *quick = FMain.Switcher().QuickInformation();
  // A close timer still running from an earlier template hint would otherwise shut the list while
  // the user steps through it.
  quick->timerClose->stop();
  // A disabled list takes no clicks or keys of its own, while setCurrentRow still works, so
  // MarkHighlighterInList can move the mark.
  quick->listView->setEnabled(false);
  // A hint in mode 0 is hidden and the window set up again below. A list that is already open
  // stays visible and ends the call at the next check.
  if (quick->isVisible() && quick->Mode() == 0)
    quick->hide();
  if (quick->isVisible())
    return;
  // Both callbacks hold this host, so it must live as long as the window can call them.
  quick->OnHighlighterNext = [this] { FMain.DocumentCommands().SelectNextHighlighter(); };
  quick->OnHighlighterPrevious = [this] { FMain.DocumentCommands().SelectPreviousHighlighter(); };
  quick->ShowPanel(1);
  // It takes the keyboard, but does not block: it closes itself when the keys are released.
  quick->show();
  quick->raise();
  quick->activateWindow();
}

void TMainHost::MarkHighlighterInList(int kind) {
  // The kind is used as the row number, so the rows must stand in the order of the highlighter
  // kinds.
  if (formQuickInformation)
    formQuickInformation->listView->setCurrentRow(kind);
}

void TMainHost::ShowTemplateHint(const QString &word) {
  // Case is ignored: with "table" in the list, "TABLE" gets a hint too.
  if (word.isEmpty() || !FMain.Snippets().FAutoCompleteList.contains(word, Qt::CaseInsensitive))
    return;
  TformQuickInformation *quick = FMain.Switcher().QuickInformation();
  // Shown anew, so that the close timer starts again for this word.
  if (quick->isVisible())
    quick->hide();
  quick->ShowPanel(0);
  quick->labelAutoCompleteText->setText(word);
  quick->show();
}

TformChild *TMainHost::NewUntitledDocumentWindow() { return FMain.NewUntitledChild(); }

void TMainHost::SetDocumentStartTabs(TformChild &child, int checkTab, int codeBrowserTab) {
  ::SetDocumentTabIndexes(FMain, child, checkTab, codeBrowserTab);
}

THtmlSkeletonTarget TformMain::HtmlSkeletonTarget() {
  // The check and code-browser pages a new HTML document starts on.
  constexpr int htmlCheckTab = 1, htmlCodeBrowserTab = 0;
  THtmlSkeletonTarget target;
  target.InsertText = [this](const QString &text) { Insert().InsertText(text, 0, false); };
  target.NewDocument = [this](const QString &text, int fileType) {
    // The text is captured by reference, so the callback has to run before NewUntitledDocument
    // returns.
    Insert().NewUntitledDocument(hkHtml, [this, &text, fileType](TformChild &child) {
      child.srcEdit->SetText(text);
      child.SetFileType(TDocumentFileType(fileType));
      ::SetDocumentTabIndexes(*this, child, htmlCheckTab, htmlCodeBrowserTab);
    });
  };
  return target;
}

void TMainHost::OpenHtmlSkeleton(bool newDocument) {
  TformHtml dialog(&FMain, FMain.HtmlSkeletonTarget());
  dialog.NewDocument = newDocument;
  dialog.Execute();
}

void TMainHost::OpenTemplateForEditing(const QString &fileName) {
  if (!FMain.DocumentWindow(fileName)) {
    const bool alert = FMain.FAlertUnknownType;
    // The flag is off for this one opening, then goes back to its former value rather than to
    // true, so a setting of false survives.
    FMain.FAlertUnknownType = false;
    FMain.CreateMDIChild(fileName);
    FMain.FAlertUnknownType = alert;
    return;
  }
  HandleAlreadyOpenAnswer(FMain, fileName, AskFileAlreadyOpen(fileName));
}

void TformMain::LeaveClipboardChain() { Clipboard().LeaveClipboardChain(); }

bool TMainHost::FrameDestroyed() const { return FMain.FDestroyed; }
