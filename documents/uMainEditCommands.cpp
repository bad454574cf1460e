// The main window's edit commands on the active document: clipboard, select all, go to line, duplicate line, word wrap, editor popup, pair commands, Ctrl+click, completion switches.
#include "app/uMain.h"

#include "codeassist/LookupController.h"
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"
#include "documents/uChildOpen.h"
#include "documents/TextCommands.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ColorController.h"

#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>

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

namespace {

void RunCaretActions(TformMain &main);

// Sits on a view's viewport and hands its Ctrl+left and middle releases to the main window.
class TViewClickWatcher : public QObject {
public:
  TViewClickWatcher(TformMain &main, QWidget *viewport) : QObject(viewport), FMain(&main) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      const bool run = (mouse->button() == Qt::LeftButton && CtrlKeyDown()) || mouse->button() == Qt::MiddleButton;
      // Queued: the view finishes its own release (the caret) first.
      if (run && FMain)
        QMetaObject::invokeMethod(FMain, [main = FMain] {
          if (main)
            RunCaretActions(*main);
        }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QPointer<TformMain> FMain;
};

// Ctrl+click, middle click and the command at the focused view's caret, the first that applies: the
// referenced file opens when it exists; a colour code opens the colour chooser preset to it; a PHP
// identifier goes to its declaration; anything else to the partner bracket or tag.
void RunCaretActions(TformMain &main) {
  TformChild *child = TakeActiveChild(main);
  if (!child)
    return;
  QString fileName;
  if (main.Lookups().GetFileNameAtCaret(fileName)) {
    main.Lookups().popupFileOpenClick();
    return;
  }
  if (main.Colors().ColorAtCaret() >= 0) {
    main.Colors().InsertColor();
    return;
  }
  if (main.Lookups().IsPhpIdentifierAtCaret())
    main.Lookups().popupDeclarationClick();
  else
    child->GotoOther();
}

// A left click with Ctrl held, or a middle click, in either view runs RunCaretActions once the
// view has placed its caret; watching a document twice changes nothing.
void WatchViewClicks(TformMain &main, TformChild &child) {
  for (TCustomSrcEdit *view : {static_cast<TCustomSrcEdit *>(child.srcEdit), static_cast<TCustomSrcEdit *>(child.srcEditExtra)}) {
    QWidget *viewport = view->viewport();
    if (viewport->findChild<TViewClickWatcher *>(QString(), Qt::FindDirectChildrenOnly))
      continue;
    viewport->installEventFilter(new TViewClickWatcher(main, viewport));
  }
}

bool IsPopupFromSelectionButton(const QMenu *menu) {
  const QObject *component = menu->property(kPopupComponent).value<QObject *>();
  return component && (component->objectName() == QLatin1String("buttonSelText") ||
                       component->objectName() == QLatin1String("buttonSelTextExtra"));
}

}  // namespace

// The lookup, declaration, tag and file items that fit the caret; opened from a selection button
// the menu offers only what works on the selection.
void TformMain::popupSrcEditPopup() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  const QList<QAction *> caretItems = {popupFunction, popupDeclaration, popupTag, popupDeleteTag,
                                       popupDeleteTagWithContent, popupCSSProperty, popupFileOpen,
                                       popupFileExecute, popupFileOpenPrograms->menuAction(),
                                       popupFileOpenProgramsTopStyle};
  for (QAction *item : caretItems)
    item->setVisible(false);
  const bool fromSelection = IsPopupFromSelectionButton(popupSrcEdit);
  for (QAction *item : {popupUndo, popupRedo, popupBookmarks->menuAction()})
    item->setVisible(!fromSelection);
  if (!fromSelection) {
    TCustomSrcEdit *view = child->GetActiveEditor();
    const TBufferCoord caret = view->CaretXY();
    QString token;
    TSrcHighlighterAttributes *attribute = nullptr;
    view->GetHighlighterAttriAtRowCol(caret, token, attribute);
    const QString style = attribute ? attribute->Name() : QString();
    const auto *web = dynamic_cast<const TSrcWebHighlighter *>(view->Highlighter());
    if (MarkupHighlighterOf(view)) {
      const TSrcWebLanguages language = LanguageAtCaret(view);
      if (language & wlPhp) {
        popupFunction->setVisible(style == QLatin1String("Php: Keyword") || style == QLatin1String("Php: Function"));
        popupDeclaration->setVisible(Lookups().IsPhpIdentifierAtCaret());
      } else if (language & wlCss) {
        popupCSSProperty->setVisible(style == QLatin1String("Css: Property"));
      } else if (language & wlMarkup) {
        const bool tagName = style == QLatin1String("ML: Tag name") || style == QLatin1String("ML: Undefined tag name");
        for (QAction *item : {popupTag, popupDeleteTag, popupDeleteTagWithContent})
          item->setVisible(tagName);
      }
    } else if (web && web->Mode() == TSrcWebMode::Css) {
      popupCSSProperty->setVisible(style == QLatin1String("Css: Property"));
    }
    QString fileName;
    if (Lookups().GetFileNameAtCaret(fileName)) {
      popupFileOpen->setVisible(true);
      popupFileExecute->setVisible(true);
      popupFileOpenProgramsTopStyle->setVisible(FTopStyleAvailable);
      // The submenu holds the outside CSS editor's item and a separator before the programs.
      popupFileOpenPrograms->menuAction()->setVisible(popupFileOpenPrograms->actions().size() > 2 ||
                                                      popupFileOpenProgramsTopStyle->isVisible());
    }
  }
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
  // Ctrl+M and the tag deletion work on the active document.
  connect(actionGetOther, &QAction::triggered, this, [this] {
    if (TformChild *child = TakeActiveChild(*this))
      child->GotoOther();
  });
  for (QAction *item : {actionDeleteTag, actionDeleteTagWithContent})
    connect(item, &QAction::triggered, this, [this, whole = item == actionDeleteTagWithContent] {
      if (TformChild *child = TakeActiveChild(*this))
        child->DeleteTagElement(whole);
    });
  connect(actionDeclarationFileColor, &QAction::triggered, this, [this] { RunCaretActions(*this); });
  EnableViewDropSources();
  // The completion switches act on every open document; each document's switch buttons run them.
  const auto flipSwitch = [this](const QString &key) {
    if (!SettingsIni)
      return;
    const QString other = QStringLiteral("Other");
    WriteSettingBool(*SettingsIni, other, key, !ReadSettingBool(*SettingsIni, other, key));
    const bool completion = ReadSettingBool(*SettingsIni, other, QStringLiteral("Completion"));
    const bool parameters = ReadSettingBool(*SettingsIni, other, QStringLiteral("Parameters"));
    for (QMdiSubWindow *window : mdiArea->subWindowList())
      if (auto *child = qobject_cast<TformChild *>(window->widget()))
        child->SetCompletionSwitches(completion, parameters);
  };
  connect(actionCompletion, &QAction::triggered, this, [flipSwitch] { flipSwitch(QStringLiteral("Completion")); });
  connect(actionParameters, &QAction::triggered, this, [flipSwitch] { flipSwitch(QStringLiteral("Parameters")); });
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
    if (auto *child = window ? qobject_cast<TformChild *>(window->widget()) : nullptr) {
      connect(child->buttonCompletion, &QToolButton::clicked, actionCompletion, &QAction::trigger, Qt::UniqueConnection);
      connect(child->buttonParameters, &QToolButton::clicked, actionParameters, &QAction::trigger, Qt::UniqueConnection);
      WatchViewClicks(*this, *child);
    }
  });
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
  PaintRulers();
  const bool vertical = splitterExtra->orientation() == Qt::Horizontal;
  FExtraRestoreSize = std::max(1, (vertical ? width() : height()) / 2);
}
