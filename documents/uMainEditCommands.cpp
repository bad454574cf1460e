// The main window's edit commands on the active document: clipboard, select all, go to line, duplicate line, word wrap, editor popup.
#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ini/MemIniFile.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>

#include <algorithm>

void TformMain::DoCopy() {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->CopyToClipboard();
}

void TformMain::DoCut() {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->CutToClipboard();
}

// The view pastes only the editor's own block or plain text.
void TformMain::DoPaste() {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->PasteFromClipboard();
}

void TformMain::DoSelectAll() {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->SelectAll();
}

// Setting the selected text bypasses the view's read-only guard, so it is checked here.
void TformMain::DoDelete() {
  TformChild *child = TakeActiveChild(*this);
  if (child && !child->GetActiveEditor()->ReadOnly())
    child->GetActiveEditor()->SetSelText(QString());
}

void TformMain::DoGotoLine() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  bool isNumber = false;
  const int line = barEditLine->text().toInt(&isNumber);
  if (isNumber)
    view->GotoLineAndCenter(line);
  view->setFocus();
}

void TformMain::EnterGotoLine(int key) {
  if (key == 13)
    DoGotoLine();
}

void TformMain::DoDuplicateLine() {
  if (TformChild *child = TakeActiveChild(*this))
    child->DuplicateLine();
}

void TformMain::DoChangeWordWrap() {
  if (!SettingsIni)
    return;
  const QString other = QStringLiteral("Other"), key = QStringLiteral("WordWrap");
  const bool wrap = !ReadSettingBool(*SettingsIni, other, key);
  WriteSettingBool(*SettingsIni, other, key, wrap);
  actionWordWrap->setChecked(wrap);
  barOptionsWordWrap->setChecked(wrap);
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      child->srcEdit->SetWordWrap(wrap);
      child->srcEditExtra->SetWordWrap(wrap);
    }
}

// Only the items whose commands exist here are offered; the lookup, tag and
// file items stay hidden.
void TformMain::popupSrcEditPopup() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  for (QAction *item : {popupUndo, popupRedo, popupBookmarks->menuAction()})
    item->setVisible(true);
  for (QAction *item : {popupFunction, popupDeclaration, popupTag, popupDeleteTag, popupDeleteTagWithContent,
                        popupCSSProperty, popupFileOpen, popupFileExecute, popupFileOpenPrograms->menuAction(),
                        popupFileOpenProgramsTopStyle})
    item->setVisible(false);
  // A submenu whose entries are not built yet is left out.
  for (QMenu *submenu : {popupInsert, popupSelText, popupBookmarks})
    if (submenu->isEmpty())
      submenu->menuAction()->setVisible(false);
  UpdateUndoCommands();
  UpdateSelectionCommands();
  UpdatePasteCommands();
}

void TformMain::menuOptionsBarsPopup() {
  const std::pair<QAction *, QDockWidget *> items[] = {
      {menuOptionsExplorer, panelExplorer}, {menuOptionsFeature, panelFeature}, {menuOptionsInfos, panelInfos}};
  for (const auto &[item, panel] : items) {
    item->setCheckable(true);
    item->setChecked(!panel->isHidden());
  }
}

void TformMain::ConnectEditCommands() {
  const std::pair<QList<QAction *>, void (TformMain::*)()> commands[] = {
      {{menuEditCut, barEditCut, popupCut}, &TformMain::DoCut},
      {{menuEditCopy, barEditCopy, popupCopy}, &TformMain::DoCopy},
      {{menuEditPaste, barEditPaste, popupPaste}, &TformMain::DoPaste},
      {{menuEditSelectAll, popupSelectAll}, &TformMain::DoSelectAll},
      {{popupDelete}, &TformMain::DoDelete},
      {{barEditGotoLine}, &TformMain::DoGotoLine},
      {{actionDuplicate}, &TformMain::DoDuplicateLine},
      {{actionWordWrap}, &TformMain::DoChangeWordWrap}};
  for (const auto &[items, handler] : commands)
    for (QAction *item : items)
      connect(item, &QAction::triggered, this, handler);
  connect(barEditLine, &QLineEdit::returnPressed, this, [this] { EnterGotoLine(13); });
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TformMain::DocumentActivated);
  connect(popupSrcEdit, &QMenu::aboutToShow, this, &TformMain::popupSrcEditPopup);
  connect(menuOptions, &QMenu::aboutToShow, this, &TformMain::menuOptionsBarsPopup);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TformMain::UpdatePasteCommands);
}

void TformChild::DuplicateLine() {
  TCustomSrcEdit *view = GetActiveEditor();
  if (view->ReadOnly())
    return;
  const TSrcSelectionMode mode = view->SelectionMode();
  view->SetSelectionMode(smNormal);
  const QString text = view->LineText();
  const int column = view->CaretX();
  const int line = view->CaretY();
  view->SetCaretXY(BufferCoord(1, line));
  // The line break would replace a selection; the copy must not eat text.
  view->SetBlockBegin(view->CaretXY());
  view->CommandProcessor(ecLineBreak, QChar(), nullptr);
  view->SetCaretXY(BufferCoord(1, line));
  view->SetSelText(text);
  view->SetCaretXY(BufferCoord(column, line + 1));
  view->SetSelectionMode(mode);
}

void TformChild::FormResize() {
  if (!panelCode->isVisibleTo(this))
    return;
  const bool vertical = splitterExtra->orientation() == Qt::Horizontal;
  FExtraRestoreSize = std::max(1, (vertical ? width() : height()) / 2);
}
