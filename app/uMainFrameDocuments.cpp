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

TDocumentCommandsController &TformMain::DocumentCommands() { return *FDocumentCommands; }

TInsertController &TformMain::Insert() { return *FInsert; }

void TformMain::UpdateUndoCommands() {
  if (FDocumentCommands)
    FDocumentCommands->UpdateUndoCommands();
}

bool TformMain::SelectionDirect() const { return FDocumentCommands && FDocumentCommands->SelectionDirect(); }

int TformMain::HighlighterKind(const TSrcCustomHighlighter *highlighter) { return HighlighterKindOf(*this, highlighter); }

void TformMain::SetHighlighterKind(TformChild &child, int kind) { ::SetDocumentHighlighter(*this, child, kind); }

void TformMain::PublishOpenedFilesIcons() { OpenedFiles().DoPublishOpenedFilesIcons(); }

void TformMain::ShowHighlighterList() {
  TformQuickInformation *quick = Switcher().QuickInformation();
  quick->timerClose->stop();
  quick->listView->setEnabled(false);
  if (quick->isVisible() && quick->Mode() == 0)
    quick->hide();
  if (quick->isVisible())
    return;
  quick->OnHighlighterNext = [this] { DocumentCommands().SelectNextHighlighter(); };
  quick->OnHighlighterPrevious = [this] { DocumentCommands().SelectPreviousHighlighter(); };
  quick->ShowPanel(1);
  // It takes the keyboard, but does not block: it closes itself when the keys are released.
  quick->show();
  quick->raise();
  quick->activateWindow();
}

void TformMain::MarkHighlighterInList(int kind) {
  if (formQuickInformation)
    formQuickInformation->listView->setCurrentRow(kind);
}

void TformMain::ShowTemplateHint(const QString &word) {
  if (word.isEmpty() || !Snippets().FAutoCompleteList.contains(word, Qt::CaseInsensitive))
    return;
  TformQuickInformation *quick = Switcher().QuickInformation();
  // Shown anew, so that the close timer starts again for this word.
  if (quick->isVisible())
    quick->hide();
  quick->ShowPanel(0);
  quick->labelAutoCompleteText->setText(word);
  quick->show();
}

TformChild *TformMain::NewUntitledDocumentWindow() { return NewUntitledChild(); }

void TformMain::SetDocumentStartTabs(TformChild &child, int checkTab, int codeBrowserTab) {
  ::SetDocumentTabIndexes(*this, child, checkTab, codeBrowserTab);
}

THtmlSkeletonTarget TformMain::HtmlSkeletonTarget() {
  // The check and code-browser pages a new HTML document starts on.
  constexpr int htmlCheckTab = 1, htmlCodeBrowserTab = 0;
  THtmlSkeletonTarget target;
  target.InsertText = [this](const QString &text) { Insert().InsertText(text, 0, false); };
  target.NewDocument = [this](const QString &text, int fileType) {
    Insert().NewUntitledDocument(hkHtml, [this, &text, fileType](TformChild &child) {
      child.srcEdit->SetText(text);
      child.SetFileType(TDocumentFileType(fileType));
      ::SetDocumentTabIndexes(*this, child, htmlCheckTab, htmlCodeBrowserTab);
    });
  };
  return target;
}

void TformMain::OpenHtmlSkeleton(bool newDocument) {
  TformHtml dialog(this, HtmlSkeletonTarget());
  dialog.NewDocument = newDocument;
  dialog.Execute();
}

void TformMain::OpenTemplateForEditing(const QString &fileName) {
  if (!DocumentWindow(fileName)) {
    const bool alert = FAlertUnknownType;
    FAlertUnknownType = false;
    CreateMDIChild(fileName);
    FAlertUnknownType = alert;
    return;
  }
  HandleAlreadyOpenAnswer(*this, fileName, AskFileAlreadyOpen(fileName));
}

void TformMain::LeaveClipboardChain() { Clipboard().LeaveClipboardChain(); }

bool TformMain::FrameDestroyed() const { return FDestroyed; }
