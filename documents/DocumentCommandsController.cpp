// The active document's highlighter (selector, next and previous), line-break style, encoding,
// undo and redo, and the direct-writing switch of column selections.
#include "documents/DocumentCommandsController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "documents/uHighlighterExtensions.h"
#include "services/FrameHost.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

namespace {

// The drawing happens in the viewports, and update only schedules it, so several calls in a row
// can merge into one repaint.
void RepaintViews(TformChild &child) {
  child.srcEdit->viewport()->update();
  child.srcEditExtra->viewport()->update();
}

// Checks exactly the item whose tag (its place in the menu) is `value`.
void CheckMenuItem(QMenu *menu, int value) {
  if (!menu)
    return;
  const QList<QAction *> items = menu->actions();
  // A value of -1 matches no position and so unchecks everything, which is how the callers show
  // that there is no document. Separators count as positions too, so the menu's order must match
  // the numbers passed in.
  for (int i = 0; i < items.size(); ++i) {
    items[i]->setCheckable(true);
    items[i]->setChecked(i == value);
  }
}

}  // namespace

// Widgets and actions are found by object name, so the main window and the editor popup must be
// complete before this runs. The menus, the highlighter box and many items may be missing and are
// then skipped, but actionSelectionDirect must exist because later methods use it directly.
TDocumentCommandsController::TDocumentCommandsController(TFrameHost &frame, TDocumentHost &documents, QObject *parent)
    : QObject(parent), FFrame(frame), FDocuments(documents) {
  QMainWindow *window = FFrame.FrameWindow();
  FHighlighterBox = window->findChild<QComboBox *>(QStringLiteral("barOptionsHighlighter"));
  FFormatMenu = window->findChild<QMenu *>(QStringLiteral("menuFileFormat"));
  FTypeMenu = window->findChild<QMenu *>(QStringLiteral("menuFileType"));
  FSelectionDirect = Command("actionSelectionDirect");
  FBarSelectionDirect = Command("barOptionsSelectionDirect");
  QMenu *popup = FDocuments.EditorPopupMenu();
  QAction *popupUndo = popup ? popup->findChild<QAction *>(QStringLiteral("popupUndo")) : nullptr;
  QAction *popupRedo = popup ? popup->findChild<QAction *>(QStringLiteral("popupRedo")) : nullptr;
  // The order matters: the connections below take entries 0 to 2 as the plain undo items. The last
  // two, the list items, are only enabled and disabled here. The redo items follow the same
  // pattern.
  FUndoItems = {Command("menuEditUndo"), Command("barEditUndo"), popupUndo, Command("menuEditUndoList"),
                Command("barEditUndoList")};
  FRedoItems = {Command("menuEditRedo"), Command("barEditRedo"), popupRedo, Command("menuEditRedoList"),
                Command("barEditRedoList")};
  // Qt emits activated for a choice by the user only, so setting the box from code does not come
  // back here as a change.
  if (FHighlighterBox)
    connect(FHighlighterBox, &QComboBox::activated, this, &TDocumentCommandsController::DoChangeHighlighter);
  connect(Command("actionHighlighterNext"), &QAction::triggered, this, &TDocumentCommandsController::DoChangeHighlighterNext);
  connect(Command("actionHighlighterPrevious"), &QAction::triggered, this,
          &TDocumentCommandsController::DoChangeHighlighterPrevious);
  // The numbers are the values cast to TDocumentFileFormat and also the positions that
  // CheckMenuItem compares, so table, enum and menu order must agree. The same holds for the file
  // types below.
  const std::pair<const char *, int> formats[] = {
      {"menuFileFormatWindows", 0}, {"menuFileFormatUnix", 1}, {"menuFileFormatMac", 2}};
  // The init capture copies the number into the lambda; C++17 does not allow capturing a
  // structured binding by its bare name.
  for (const auto &[name, format] : formats)
    if (QAction *item = Command(name))
      connect(item, &QAction::triggered, this, [this, format = format] { DoFileFormatSet(format); });
  const std::pair<const char *, int> types[] = {{"menuFileTypeNormal", 0}, {"menuFileTypeUtf8", 1},
                                                {"menuFileTypeUtf8BOM", 2}, {"menuFileTypeUtf16Le", 3},
                                                {"menuFileTypeUtf16Be", 4}};
  for (const auto &[name, type] : types)
    if (QAction *item = Command(name))
      connect(item, &QAction::triggered, this, [this, type = type] { DoFileTypeSet(type); });
  if (FFormatMenu)
    connect(FFormatMenu, &QMenu::aboutToShow, this, &TDocumentCommandsController::DoFileFormatPopup);
  if (FTypeMenu)
    connect(FTypeMenu, &QMenu::aboutToShow, this, &TDocumentCommandsController::DoFileTypePopup);
  connect(Command("actionFormat"), &QAction::triggered, this, &TDocumentCommandsController::DoChangeFormat);
  connect(Command("actionType"), &QAction::triggered, this, &TDocumentCommandsController::DoChangeType);
  connect(FSelectionDirect, &QAction::triggered, this, &TDocumentCommandsController::DoSelectionDirect);
  // The additional undo action triggers the same step but is not in FUndoItems, so
  // UpdateUndoCommands leaves its enabled state alone.
  for (QAction *item : {FUndoItems[0], FUndoItems[1], FUndoItems[2], Command("actionAdditionalUndo")})
    if (item)
      connect(item, &QAction::triggered, this, &TDocumentCommandsController::DoUndo);
  for (QAction *item : {FRedoItems[0], FRedoItems[1], FRedoItems[2], Command("actionAdditionalRedo")})
    if (item)
      connect(item, &QAction::triggered, this, &TDocumentCommandsController::DoRedo);
}

// Searches all descendants of the window and returns null when no action has the name.
QAction *TDocumentCommandsController::Command(const char *name) const {
  return FFrame.FrameWindow()->findChild<QAction *>(QLatin1String(name));
}

// Call this before changing the highlighter: the step records the name of the one still in force,
// which undo needs to go back. It always goes to the undo list of srcEdit, and the group break
// separates it from the edits that follow.
void TDocumentCommandsController::PushHighlighterStep(TformChild &child) {
  TSrcEditUndoList *undo = child.srcEdit->UndoList();
  undo->AddChange(urHighlighterChange, TBufferCoord{0, 0}, TBufferCoord{0, 0},
                  HighlighterComponentName(FFrame.HighlighterKind(child.srcEdit->Highlighter())),
                  child.GetActiveEditor()->SelectionMode());
  undo->AddGroupBreak();
}

void TDocumentCommandsController::StepHighlighter(int step) {
  TformChild *child = CurrentChild;
  if (!child || child->NotesShown())
    return;
  const int count = hkGeneral + 1;
  // The box index is used as the highlighter kind, so the box must list the kinds in enum order.
  // Without a box, the kind comes from the document's highlighter.
  const int index = FHighlighterBox ? FHighlighterBox->currentIndex() : FFrame.HighlighterKind(child->srcEdit->Highlighter());
  PushHighlighterStep(*child);
  // Adding count before the second remainder keeps a step back from going negative: from 0, step
  // -1 gives count - 1, the last kind, and from there step 1 gives 0. An index of -1, meaning no
  // choice, counts as 0.
  const int kind = ((std::max(index, 0) + step) % count + count) % count;
  FFrame.SetHighlighterKind(*child, kind);
  RepaintViews(*child);
  FFrame.MarkHighlighterInList(kind);
  FFrame.PublishOpenedFilesIcons();
}

void TDocumentCommandsController::DoChangeHighlighter(int index) {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  PushHighlighterStep(*child);
  // An index outside hkHtml to hkGeneral means no highlighter. The choice came from the box, so
  // unlike in StepHighlighter it need not be marked there.
  FFrame.SetHighlighterKind(*child, index >= hkHtml && index <= hkGeneral ? index : hkNone);
  FFrame.PublishOpenedFilesIcons();
}

void TDocumentCommandsController::SelectNextHighlighter() { StepHighlighter(1); }
void TDocumentCommandsController::SelectPreviousHighlighter() { StepHighlighter(-1); }

void TDocumentCommandsController::ShowHighlighterList() {
  TformChild *child = CurrentChild;
  if (!child || child->NotesShown())
    return;
  FFrame.ShowHighlighterList();
}

// Triggering the action only opens the list; the stepping itself is done by SelectNextHighlighter.
// The command for the previous highlighter opens the same list.
void TDocumentCommandsController::DoChangeHighlighterNext() {
  if (TakeActiveDocumentWindow(FDocuments))
    ShowHighlighterList();
}

void TDocumentCommandsController::DoChangeHighlighterPrevious() {
  if (TakeActiveDocumentWindow(FDocuments))
    ShowHighlighterList();
}

void TDocumentCommandsController::DoFileFormatPopup() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  // The check mark is read from the document each time the menu opens, so it is right after a
  // switch of documents as well.
  CheckMenuItem(FFormatMenu, child ? int(child->GetFileFormat()) : -1);
}

void TDocumentCommandsController::DoFileFormatSet(int format) {
  // Numbers outside 0 to 2 fall back to 0 before the cast, so no undefined format reaches the
  // document.
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->SetFileFormat(TDocumentFileFormat(format >= 0 && format <= 2 ? format : 0));
}

void TDocumentCommandsController::DoChangeFormat() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments)) {
    const int format = int(child->GetFileFormat());
    // Goes round the formats in the order 0, 1, 2 and back to 0.
    child->SetFileFormat(TDocumentFileFormat(format == 0 || format == 1 ? format + 1 : 0));
  }
}

void TDocumentCommandsController::DoFileTypePopup() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  CheckMenuItem(FTypeMenu, child ? int(child->FileType()) : -1);
}

void TDocumentCommandsController::DoFileTypeSet(int type) {
  // Types 1 to 4 pass, and anything else, such as 5 or -1, becomes 0.
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->SetFileType(TDocumentFileType(type >= 1 && type <= 4 ? type : 0));
}

void TDocumentCommandsController::DoChangeType() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments)) {
    const int type = int(child->FileType());
    // Goes round the five types: 0 to 3 move up by one, and 4 returns to 0.
    child->SetFileType(TDocumentFileType(type >= 0 && type < 4 ? type + 1 : 0));
  }
}

void TDocumentCommandsController::DoUndo() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments)) {
    // Undo runs on srcEdit even when the other view is in use, matching PushHighlighterStep, which
    // records there. The items are refreshed afterwards, since a step can use up the undo list and
    // fill the redo list.
    child->srcEdit->Undo();
    UpdateUndoCommands();
  }
}

void TDocumentCommandsController::DoRedo() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments)) {
    child->srcEdit->Redo();
    UpdateUndoCommands();
  }
}

void TDocumentCommandsController::UpdateUndoCommands() {
  // With no active document both flags are false, so the undo and redo items are all disabled.
  // Null entries stand for items that were not found.
  TformChild *child = FDocuments.ActiveDocumentWindow();
  const bool canUndo = child && child->srcEdit->CanUndo();
  const bool canRedo = child && child->srcEdit->CanRedo();
  for (QAction *item : std::as_const(FUndoItems))
    if (item)
      item->setEnabled(canUndo);
  for (QAction *item : std::as_const(FRedoItems))
    if (item)
      item->setEnabled(canRedo);
}

// The check mark of the action is the only store of this setting.
bool TDocumentCommandsController::SelectionDirect() const { return FSelectionDirect->isChecked(); }

// The action is checkable, so Qt has already toggled it: outside column mode
// the toggle is taken back, otherwise the toolbar button follows.
void TDocumentCommandsController::DoSelectionDirect() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  bool checked = FSelectionDirect->isChecked();
  // Having no document counts as being outside column mode.
  if (!child || child->srcEdit->SelectionMode() != smColumn) {
    checked = !checked;
    // setChecked does not emit triggered, so this handler is not entered again.
    FSelectionDirect->setChecked(checked);
  }
  // The button gets the final state in both cases, so its own toggle cannot leave it out of step
  // with the action.
  if (FBarSelectionDirect)
    FBarSelectionDirect->setChecked(checked);
}
