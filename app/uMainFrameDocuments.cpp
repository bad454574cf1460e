// What the document commands ask of the frame: highlighters and the quick information window.
#include "app/uMain.h"

#include "app/uQuickInformation.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/DocumentCommandsController.h"
#include "documents/uChildOpen.h"
#include "documents/uHighlighterExtensions.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

TDocumentCommandsController &TformMain::DocumentCommands() { return *FDocumentCommands; }

void TformMain::UpdateUndoCommands() {
  if (FDocumentCommands)
    FDocumentCommands->UpdateUndoCommands();
}

bool TformMain::SelectionDirect() const { return FDocumentCommands && FDocumentCommands->SelectionDirect(); }

int TformMain::HighlighterKind(const TSrcCustomHighlighter *highlighter) { return HighlighterKindOf(*this, highlighter); }

void TformMain::SetHighlighterKind(TformChild &child, int kind) { ::SetDocumentHighlighter(*this, child, kind); }

void TformMain::PublishOpenedFilesIcons() { DoPublishOpenedFilesIcons(); }

void TformMain::ShowHighlighterList() {
  TformQuickInformation *quick = QuickInformation();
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
  TformQuickInformation *quick = QuickInformation();
  // Shown anew, so that the close timer starts again for this word.
  if (quick->isVisible())
    quick->hide();
  quick->ShowPanel(0);
  quick->labelAutoCompleteText->setText(word);
  quick->show();
}
