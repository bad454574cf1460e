// The active document's highlighter (selector, next and previous), the template hint, line-break style,
// encoding, undo and redo.
#include "app/uMain.h"
#include "app/uQuickInformation.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/uChildOpen.h"
#include "documents/uHighlighterExtensions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

// Records the highlighter in use so that Undo goes back to it.
void PushHighlighterStep(TformMain &main, TformChild &child) {
  // Reads the highlighter still attached to srcEdit, so call it before SetDocumentHighlighter;
  // afterwards the step would hold the new highlighter and Undo would lead nowhere.
  TSrcEditUndoList *undo = child.srcEdit->UndoList();
  // Both coordinates are 0,0 because the step carries no text range, only the component name of
  // the highlighter and the selection mode of the active view.
  undo->AddChange(urHighlighterChange, TBufferCoord{0, 0}, TBufferCoord{0, 0},
                  HighlighterComponentName(HighlighterKindOf(main, child.srcEdit->Highlighter())),
                  child.GetActiveEditor()->SelectionMode());
  // The break ends the undo group here, so the switch is not joined with the edits that follow it.
  undo->AddGroupBreak();
}

// update() only schedules a paint, so both views are drawn later, from the event loop, with the
// highlighter that is set by then.
void RepaintViews(TformChild &child) {
  child.srcEdit->viewport()->update();
  child.srcEditExtra->viewport()->update();
}

// One step through the selector's list: after the last comes "none", before "none" the last.
void StepHighlighter(TformMain &main, int step) {
  TformChild *child = CurrentChild;
  if (!child || child->NotesShown())
    return;
  // The kinds run from 0 to hkGeneral, hence one more than the last.
  const int count = hkGeneral + 1;
  // The selector's row serves as the kind. Without a selector the kind is derived from the
  // highlighter in use.
  const int index = main.barOptionsHighlighter ? main.barOptionsHighlighter->currentIndex()
                                               : HighlighterKindOf(main, child->srcEdit->Highlighter());
  PushHighlighterStep(main, *child);
  // A combo box without a selection reports -1, which counts as 0 here. In C++ the remainder of a
  // negative number is negative, so count is added before the second remainder: stepping back from
  // 0 gives -1, then count - 1, which is hkGeneral. Stepping on from hkGeneral gives count, then
  // 0.
  const int kind = ((std::max(index, 0) + step) % count + count) % count;
  SetDocumentHighlighter(main, *child, kind);
  RepaintViews(*child);
  // The panel may not exist yet. Its rows must stand in the order of the kinds, as the kind is
  // used directly as the row.
  if (formQuickInformation)
    formQuickInformation->listView->setCurrentRow(kind);
  main.DoPublishOpenedFilesIcons();
}

// Checks exactly the item whose tag (its place in the menu) is `value`.
void CheckMenuItem(QMenu *menu, int value) {
  if (!menu)
    return;
  // The place is counted over all actions of the menu, separators included, so an entry put in
  // front of the others shifts every tag after it. A value of -1 matches no place and leaves all
  // items unchecked.
  const QList<QAction *> items = menu->actions();
  for (int i = 0; i < items.size(); ++i) {
    // Made checkable first, since a check mark needs a checkable action.
    items[i]->setCheckable(true);
    items[i]->setChecked(i == value);
  }
}

}  // namespace

void TformMain::DoChangeHighlighter(int index) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  PushHighlighterStep(*this, *child);
  // An index outside hkHtml to hkGeneral, such as the -1 of an empty selection, turns highlighting
  // off.
  SetDocumentHighlighter(*this, *child, index >= hkHtml && index <= hkGeneral ? index : hkNone);
  DoPublishOpenedFilesIcons();
}

void TformMain::SelectNextHighlighter() { StepHighlighter(*this, 1); }
void TformMain::SelectPreviousHighlighter() { StepHighlighter(*this, -1); }

// Opens the list but does not step. The panel steps through the two callbacks, which end in
// StepHighlighter, and that moves the selected row along.
void TformMain::ShowNextHighlighterList() {
  TformChild *child = CurrentChild;
  if (!child || child->NotesShown())
    return;
  TformQuickInformation *quick = QuickInformation();
  // A close timer still running from a template hint would otherwise close the list while it is in
  // use.
  quick->timerClose->stop();
  quick->listView->setEnabled(false);
  // Mode 0 is the template hint, mode 1 the highlighter list. A visible hint gives way to the
  // list; a list that is already open stays as it is.
  if (quick->isVisible() && quick->Mode() == 0)
    quick->hide();
  if (quick->isVisible())
    return;
  quick->OnHighlighterNext = [this] { SelectNextHighlighter(); };
  quick->OnHighlighterPrevious = [this] { SelectPreviousHighlighter(); };
  quick->ShowPanel(1);
  // It takes the keyboard, but does not block: it closes itself when the keys are released.
  quick->show();
  quick->raise();
  quick->activateWindow();
}

// Both directions open the same panel; the direction is decided there, by the callback it calls.
void TformMain::ShowPreviousHighlighterList() { ShowNextHighlighterList(); }

void TformMain::ShowTemplateHint(const QString &word) {
  // The match ignores case, but the hint shows the word as it was passed in, not as the list
  // spells it.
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

void TformMain::DoChangeHighlighterNext() {
  if (TakeActiveChild(*this))
    ShowNextHighlighterList();
}

void TformMain::DoChangeHighlighterPrevious() {
  if (TakeActiveChild(*this))
    ShowPreviousHighlighterList();
}

void TformMain::DoFileFormatPopup() {
  TformChild *child = TakeActiveChild(*this);
  // Without a document, -1 clears all check marks.
  CheckMenuItem(menuFileFormat, child ? int(child->GetFileFormat()) : -1);
}

void TformMain::DoFileFormatSet(int format) {
  if (TformChild *child = TakeActiveChild(*this))
    child->SetFileFormat(TDocumentFileFormat(format >= 0 && format <= 2 ? format : 0));
}

void TformMain::DoChangeFormat() {
  if (TformChild *child = TakeActiveChild(*this)) {
    const int format = int(child->GetFileFormat());
    // Goes round 0, 1, 2 and back to 0; a value outside that range also ends at 0.
    child->SetFileFormat(TDocumentFileFormat(format == 0 || format == 1 ? format + 1 : 0));
  }
}

void TformMain::DoFileTypePopup() {
  TformChild *child = TakeActiveChild(*this);
  CheckMenuItem(menuFileType, child ? int(child->FileType()) : -1);
}

void TformMain::DoFileTypeSet(int type) {
  // Only 1 to 4 are taken over; 0 and everything out of range become 0.
  if (TformChild *child = TakeActiveChild(*this))
    child->SetFileType(TDocumentFileType(type >= 1 && type <= 4 ? type : 0));
}

void TformMain::DoChangeType() {
  if (TformChild *child = TakeActiveChild(*this)) {
    const int type = int(child->FileType());
    // Goes round the five types: 3 becomes 4, and 4 returns to 0.
    child->SetFileType(TDocumentFileType(type >= 0 && type < 4 ? type + 1 : 0));
  }
}

void TformMain::DoUndo() {
  if (TformChild *child = TakeActiveChild(*this)) {
    child->srcEdit->Undo();
    // One undo step changes what can be undone and what can be redone, so both sets of items are
    // refreshed.
    UpdateUndoCommands();
  }
}

void TformMain::DoRedo() {
  if (TformChild *child = TakeActiveChild(*this)) {
    child->srcEdit->Redo();
    UpdateUndoCommands();
  }
}

// Asks srcEdit, the same view that DoUndo and DoRedo act on, whichever view is active. Without a
// document everything is disabled.
void TformMain::UpdateUndoCommands() {
  TformChild *child = ActiveChild(*this);
  const bool canUndo = child && child->srcEdit->CanUndo();
  const bool canRedo = child && child->srcEdit->CanRedo();
  for (QAction *item : {menuEditUndo, barEditUndo, popupUndo, menuEditUndoList, barEditUndoList})
    if (item)
      item->setEnabled(canUndo);
  for (QAction *item : {menuEditRedo, barEditRedo, popupRedo, menuEditRedoList, barEditRedoList})
    if (item)
      item->setEnabled(canRedo);
}

// The action is checkable, so Qt has already toggled it: outside column mode
// the toggle is taken back, otherwise the toolbar button follows.
bool TformMain::SelectionDirect() const { return actionSelectionDirect->isChecked(); }

void TformMain::DoSelectionDirect() {
  TformChild *child = TakeActiveChild(*this);
  bool checked = actionSelectionDirect->isChecked();
  if (!child || child->srcEdit->SelectionMode() != smColumn) {
    checked = !checked;
    // setChecked does not emit triggered, so taking the toggle back does not run this handler
    // again.
    actionSelectionDirect->setChecked(checked);
  }
  if (barOptionsSelectionDirect)
    barOptionsSelectionDirect->setChecked(checked);
}

void TformMain::ConnectHighlighterCommands() {
  // activated is sent for the user's choice only. Rows set by the program do not come back here
  // and add no undo step.
  connect(barOptionsHighlighter, &QComboBox::activated, this, &TformMain::DoChangeHighlighter);
  connect(actionHighlighterNext, &QAction::triggered, this, &TformMain::DoChangeHighlighterNext);
  connect(actionHighlighterPrevious, &QAction::triggered, this, &TformMain::DoChangeHighlighterPrevious);
  const std::pair<QAction *, int> formats[] = {{menuFileFormatWindows, 0}, {menuFileFormatUnix, 1}, {menuFileFormatMac, 2}};
  // The init capture copies the number, because the lambda outlives the loop and its bindings.
  for (const auto &[item, format] : formats)
    if (item)
      connect(item, &QAction::triggered, this, [this, format = format] { DoFileFormatSet(format); });
  const std::pair<QAction *, int> types[] = {{menuFileTypeNormal, 0}, {menuFileTypeUtf8, 1}, {menuFileTypeUtf8BOM, 2},
                                             {menuFileTypeUtf16Le, 3}, {menuFileTypeUtf16Be, 4}};
  for (const auto &[item, type] : types)
    if (item)
      connect(item, &QAction::triggered, this, [this, type = type] { DoFileTypeSet(type); });
  // The check marks are set just before the menu opens, so switching documents or changing the
  // format needs no update of the menu.
  if (menuFileFormat)
    connect(menuFileFormat, &QMenu::aboutToShow, this, &TformMain::DoFileFormatPopup);
  if (menuFileType)
    connect(menuFileType, &QMenu::aboutToShow, this, &TformMain::DoFileTypePopup);
  connect(actionFormat, &QAction::triggered, this, &TformMain::DoChangeFormat);
  connect(actionType, &QAction::triggered, this, &TformMain::DoChangeType);
  connect(actionSelectionDirect, &QAction::triggered, this, &TformMain::DoSelectionDirect);
  for (QAction *item : {menuEditUndo, barEditUndo, popupUndo, actionAdditionalUndo})
    if (item)
      connect(item, &QAction::triggered, this, &TformMain::DoUndo);
  for (QAction *item : {menuEditRedo, barEditRedo, popupRedo, actionAdditionalRedo})
    if (item)
      connect(item, &QAction::triggered, this, &TformMain::DoRedo);
}
