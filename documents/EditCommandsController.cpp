// The edit, line and selection commands on the active document: clipboard, go to line, word wrap,
// the editor popup, Ctrl+click, case and escapes, indent, moving and colouring lines, column
// selection, completion switches and font size.
#include "documents/EditCommandsController.h"

#include "codeassist/CaretQueries.h"
#include "codeassist/LookupController.h"
#include "codeassist/uInsertNumbers.h"
#include "codeassist/uTags.h"
#include "documents/DocumentHost.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "documents/uLineTypes.h"
#include "documents/uRowInsert.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Sits on a view's viewport and hands its Ctrl+left and middle releases to the controller.
class TViewClickWatcher : public QObject {
public:
  // The viewport is the watcher's parent and deletes it, so nothing else has to keep track of the
  // watcher.
  TViewClickWatcher(TEditCommandsController &commands, QWidget *viewport) : QObject(viewport), FCommands(&commands) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      // The left button needs Ctrl, the middle button does not. The key is tested now and not in
      // the queued call, because it may be up again by then.
      const bool run = (mouse->button() == Qt::LeftButton && CtrlKeyDown()) || mouse->button() == Qt::MiddleButton;
      // Queued: the view finishes its own release (the caret) first.
      if (run && FCommands)
        QMetaObject::invokeMethod(FCommands, [commands = FCommands] {
          // The lambda carries its own QPointer copy, since the watcher may be gone with its
          // viewport before the queued call runs.
          if (commands)
            commands->RunCaretActions();
        }, Qt::QueuedConnection);
    }
    // The base class answers false, so the release still reaches the viewport and the view handles
    // it as usual.
    return QObject::eventFilter(watched, event);
  }

private:
  QPointer<TEditCommandsController> FCommands;
};

bool IsPopupFromSelectionButton(const QMenu *menu) {
  // The menu carries the object that opened it as a dynamic property. Without that property the
  // value is null and the answer is false.
  const QObject *component = menu->property(kPopupComponent).value<QObject *>();
  return component && (component->objectName() == QLatin1String("buttonSelText") ||
                       component->objectName() == QLatin1String("buttonSelTextExtra"));
}

// The view's first and last selected line, or the caret line twice.
std::pair<int, int> BlockLines(const TCustomSrcEdit &view) {
  if (!view.SelAvail())
    return {view.CaretY(), view.CaretY()};
  return {view.BlockBegin().Line, view.BlockEnd().Line};
}

// The whole text of `line` replaced by `text`, as one step.
void ReplaceLine(TCustomSrcEdit &view, int line, const QString &text) {
  // View lines count from 1 and the text buffer from 0, hence the subtraction.
  const int length = int(view.Lines()->Get(line - 1).length());
  // The selection end is exclusive: a line of 5 characters is selected from column 1 to column 6.
  // Its line break stays outside, so replacing the text with another single line keeps the number
  // of lines. Callers have to rule out a read-only view beforehand, as SetSelText does not.
  view.SetCaretAndSelection(BufferCoord(length + 1, line), BufferCoord(1, line), BufferCoord(length + 1, line));
  view.SetSelText(text);
}

}  // namespace

TEditCommandsController::TEditCommandsController(TFrameHost &frame, TDocumentHost &documents, QMdiArea &area,
                                                 TLookupController &lookups, QObject *parent)
    : QObject(parent), FFrame(frame), FDocuments(documents), FArea(area), FLookups(lookups) {
  // Widgets and commands are found by object name, so the frame must have built them before this
  // controller is made. The lookups also have to precede the two connect methods, which use the
  // members filled here.
  QMainWindow *window = FFrame.FrameWindow();
  FGotoLineEdit = window->findChild<QLineEdit *>(QStringLiteral("barEditLine"));
  FSelTextButton = window->findChild<QPushButton *>(QStringLiteral("buttonSelText"));
  FSelTextMenu = window->findChild<QMenu *>(QStringLiteral("menuEditSelText"));
  FWordWrap = Command("actionWordWrap");
  FBarWordWrap = Command("barOptionsWordWrap");
  FSelection = Command("actionSelection");
  FBarSelection = Command("barOptionsSelection");
  ConnectEditCommands();
  ConnectTextCommands();
}

QAction *TEditCommandsController::Command(const char *name) const {
  // The search covers the whole tree below the main window and gives null for an unknown name, so
  // a renamed action loses its command here.
  return FFrame.FrameWindow()->findChild<QAction *>(QLatin1String(name));
}

QList<TformChild *> TEditCommandsController::OpenChildren() const {
  QList<TformChild *> children;
  // Subwindows that hold something other than a document window are passed over.
  for (QMdiSubWindow *window : FArea.subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget()))
      children.append(child);
  return children;
}

// Copy, cut, paste and select all share one pattern: the active document becomes CurrentChild,
// then its active view does the work itself. Without a document nothing happens.
void TEditCommandsController::DoCopy() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->GetActiveEditor()->CopyToClipboard();
}

void TEditCommandsController::DoCut() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->GetActiveEditor()->CutToClipboard();
}

void TEditCommandsController::DoPaste() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->GetActiveEditor()->PasteFromClipboard();
}

void TEditCommandsController::DoSelectAll() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->GetActiveEditor()->SelectAll();
}

// Setting the selected text bypasses the view's read-only guard, so it is checked here.
void TEditCommandsController::DoDelete() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (child && !child->GetActiveEditor()->ReadOnly())
    child->GetActiveEditor()->SetSelText(QString());
}

void TEditCommandsController::DoGotoLine() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  bool isNumber = false;
  const int line = FGotoLineEdit->text().toInt(&isNumber);
  // Text that is no whole number moves nothing, yet the focus still returns to the view.
  if (isNumber)
    view->GotoLineAndCenter(line);
  view->setFocus();
}

void TEditCommandsController::EnterGotoLine(int key) {
  // 13 is the carriage return; the connection to returnPressed passes it as a fixed value.
  if (key == 13)
    DoGotoLine();
}

void TEditCommandsController::DoDuplicateLine() {
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->DuplicateLine();
}

void TEditCommandsController::DoChangeWordWrap() {
  if (!SettingsIni)
    return;
  const QString other = QStringLiteral("Other"), key = QStringLiteral("WordWrap");
  // The new state comes from the stored setting and not from a check mark, because a checkable
  // action has already flipped its own mark when triggered arrives. Setting both actions
  // afterwards brings menu and toolbar to the same state.
  const bool wrap = !ReadSettingBool(*SettingsIni, other, key);
  WriteSettingBool(*SettingsIni, other, key, wrap);
  FWordWrap->setChecked(wrap);
  FBarWordWrap->setChecked(wrap);
  for (TformChild *child : OpenChildren()) {
    child->srcEdit->SetWordWrap(wrap);
    child->srcEditExtra->SetWordWrap(wrap);
  }
}

// Runs the first action that fits the caret: opening a file reference, choosing a colour, going to
// a PHP declaration, and otherwise GotoOther. The order decides when more than one would fit.
// Ctrl+click, the middle button and actionDeclarationFileColor all end here.
void TEditCommandsController::RunCaretActions() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  QString fileName;
  // Here the name only shows that there is a reference; popupFileOpenClick is called without it.
  if (FLookups.GetFileNameAtCaret(fileName)) {
    FLookups.popupFileOpenClick();
    return;
  }
  // This call both tests and acts: true means that the colour case has been dealt with and the
  // search ends.
  if (FFrame.ChooseColorAtCaret())
    return;
  if (FLookups.IsPhpIdentifierAtCaret())
    FLookups.popupDeclarationClick();
  else
    child->GotoOther();
}

void TEditCommandsController::WatchViewClicks(TformChild &child) {
  for (TCustomSrcEdit *view : {static_cast<TCustomSrcEdit *>(child.srcEdit), static_cast<TCustomSrcEdit *>(child.srcEditExtra)}) {
    QWidget *viewport = view->viewport();
    if (viewport->findChild<TViewClickWatcher *>(QString(), Qt::FindDirectChildrenOnly))
      continue;
    viewport->installEventFilter(new TViewClickWatcher(*this, viewport));
  }
}

void TEditCommandsController::popupSrcEditPopup() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  QMenu *popup = FDocuments.EditorPopupMenu();
  const auto item = [popup](const char *name) { return popup->findChild<QAction *>(QLatin1String(name)); };
  const auto submenu = [popup](const char *name) { return popup->findChild<QMenu *>(QLatin1String(name)); };
  QAction *popupFunction = item("popupFunction"), *popupDeclaration = item("popupDeclaration"), *popupTag = item("popupTag");
  QAction *popupCSSProperty = item("popupCSSProperty"), *popupFileOpen = item("popupFileOpen");
  QAction *popupFileExecute = item("popupFileExecute");
  QAction *popupFileOpenProgramsTopStyle = item("popupFileOpenProgramsTopStyle");
  QMenu *popupFileOpenPrograms = submenu("popupFileOpenPrograms"), *popupBookmarks = submenu("popupBookmarks");
  const QList<QAction *> tagItems = {popupTag, item("popupDeleteTag"), item("popupDeleteTagWithContent")};
  const QList<QAction *> caretItems = QList<QAction *>{popupFunction, popupDeclaration, popupCSSProperty, popupFileOpen,
                                                       popupFileExecute, popupFileOpenPrograms->menuAction(),
                                                       popupFileOpenProgramsTopStyle} +
                                      tagItems;
  // Everything that depends on the caret is hidden first, and the code below only shows items.
  // Without this step, items from the previous opening would remain visible at a place where they
  // do not fit.
  for (QAction *each : caretItems)
    each->setVisible(false);
  // Opened from a selection button, the menu is about the selected text: undo, redo and bookmarks
  // go, and the whole examination of the caret is skipped.
  const bool fromSelection = IsPopupFromSelectionButton(popup);
  for (QAction *each : {item("popupUndo"), item("popupRedo"), popupBookmarks->menuAction()})
    each->setVisible(!fromSelection);
  if (!fromSelection) {
    TCustomSrcEdit *view = child->GetActiveEditor();
    const TBufferCoord caret = view->CaretXY();
    QString token;
    TSrcHighlighterAttributes *attribute = nullptr;
    // Without a token at the caret the attribute stays null. The style is then empty and equals
    // none of the names compared below.
    view->GetHighlighterAttriAtRowCol(caret, token, attribute);
    const QString style = attribute ? attribute->Name() : QString();
    const auto *web = dynamic_cast<const TSrcWebHighlighter *>(view->Highlighter());
    // In mixed documents the language at the caret decides, so a PHP block inside a page gets the
    // PHP items. The flags are tested in the order PHP, CSS, markup, and the first one set wins.
    if (MarkupHighlighterOf(view)) {
      const TSrcWebLanguages language = LanguageAtCaret(view);
      if (language & wlPhp) {
        popupFunction->setVisible(style == QLatin1String("Php: Keyword") || style == QLatin1String("Php: Function"));
        // This item depends on the lookup's own test and not on the style name, so it can appear
        // independently of popupFunction.
        popupDeclaration->setVisible(FLookups.IsPhpIdentifierAtCaret());
      } else if (language & wlCss) {
        popupCSSProperty->setVisible(style == QLatin1String("Css: Property"));
      } else if (language & wlMarkup) {
        const bool tagName = style == QLatin1String("ML: Tag name") || style == QLatin1String("ML: Undefined tag name");
        for (QAction *each : tagItems)
          each->setVisible(tagName);
      }
    } else if (web && web->Mode() == TSrcWebMode::Css) {
      // Reached only when MarkupHighlighterOf found nothing. The highlighter's mode already
      // settles the language here, so the caret is not asked for it.
      popupCSSProperty->setVisible(style == QLatin1String("Css: Property"));
    }
    QString fileName;
    // A file reference is looked for in every language, so these items can appear next to those
    // chosen above.
    if (FLookups.GetFileNameAtCaret(fileName)) {
      popupFileOpen->setVisible(true);
      popupFileExecute->setVisible(true);
      // Has to be set before the submenu is judged, because that test reads this visibility back.
      popupFileOpenProgramsTopStyle->setVisible(FFrame.TopStyleAvailable());
      // The submenu holds the outside CSS editor's item and a separator before the programs.
      popupFileOpenPrograms->menuAction()->setVisible(popupFileOpenPrograms->actions().size() > 2 ||
                                                      popupFileOpenProgramsTopStyle->isVisible());
    }
  }
  // A submenu whose entries are not built yet is left out.
  for (QMenu *each : {submenu("popupInsert"), submenu("popupSelText"), popupBookmarks})
    if (each->isEmpty())
      each->menuAction()->setVisible(false);
  // The menu is about to be shown, so undo, redo, selection and paste commands are brought up to
  // date at the last moment.
  FDocuments.UpdateUndoCommands();
  FDocuments.UpdateSelectionCommands();
  FDocuments.UpdatePasteCommands();
}

void TEditCommandsController::ConnectEditCommands() {
  QMenu *popup = FDocuments.EditorPopupMenu();
  const auto item = [popup](const char *name) { return popup->findChild<QAction *>(QLatin1String(name)); };
  // Each row lists the menu, toolbar and popup actions that run one handler, so all of them behave
  // alike. Another trigger for a command belongs in the list of its row.
  const std::pair<QList<QAction *>, void (TEditCommandsController::*)()> commands[] = {
      {{Command("menuEditCut"), Command("barEditCut"), item("popupCut")}, &TEditCommandsController::DoCut},
      {{Command("menuEditCopy"), Command("barEditCopy"), item("popupCopy")}, &TEditCommandsController::DoCopy},
      {{Command("menuEditPaste"), Command("barEditPaste"), item("popupPaste")}, &TEditCommandsController::DoPaste},
      {{Command("menuEditSelectAll"), item("popupSelectAll")}, &TEditCommandsController::DoSelectAll},
      {{item("popupDelete")}, &TEditCommandsController::DoDelete},
      {{Command("barEditGotoLine")}, &TEditCommandsController::DoGotoLine},
      {{Command("actionDuplicate")}, &TEditCommandsController::DoDuplicateLine},
      {{FWordWrap}, &TEditCommandsController::DoChangeWordWrap}};
  for (const auto &[items, handler] : commands)
    for (QAction *each : items)
      connect(each, &QAction::triggered, this, handler);
  // Ctrl+M and the tag deletion work on the active document.
  connect(Command("actionGetOther"), &QAction::triggered, this, [this] {
    if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
      child->GotoOther();
  });
  // The name is compared once while connecting; the lambda keeps only the result, which is true
  // for deleting the tag together with its content.
  for (const char *name : {"actionDeleteTag", "actionDeleteTagWithContent"})
    connect(Command(name), &QAction::triggered, this, [this, whole = qstrcmp(name, "actionDeleteTagWithContent") == 0] {
      if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
        child->DeleteTagElement(whole);
    });
  connect(Command("actionDeclarationFileColor"), &QAction::triggered, this, &TEditCommandsController::RunCaretActions);
  // The completion switches act on every open document and on the ones opened later (the
  // editor settings in force take them); each document's switch buttons run them.
  const auto flipSwitch = [this](bool TEditorSettings::*value, const QString &key) {
    // Both switches are handed on together below, so the flip starts from a copy of the settings
    // in force and leaves the other switch as it is.
    TEditorSettings settings = CurrentEditorSettings();
    settings.*value = !(settings.*value);
    // Without a settings store the flip still reaches the host and the open documents; it is just
    // not written down.
    if (SettingsIni)
      WriteSettingBool(*SettingsIni, QStringLiteral("Other"), key, settings.*value);
    if (TDocumentHost *host = DocumentHost())
      host->TakeCompletionSwitches(settings.Completion, settings.Parameters);
    for (TformChild *child : OpenChildren())
      child->SetCompletionSwitches(settings.Completion, settings.Parameters);
  };
  QAction *actionCompletion = Command("actionCompletion"), *actionParameters = Command("actionParameters");
  // The helper is captured by copy because it is a local variable and the action is triggered long
  // after this method has returned.
  connect(actionCompletion, &QAction::triggered, this, [flipSwitch] { flipSwitch(&TEditorSettings::Completion, QStringLiteral("Completion")); });
  connect(actionParameters, &QAction::triggered, this, [flipSwitch] { flipSwitch(&TEditorSettings::Parameters, QStringLiteral("Parameters")); });
  // Document windows are opened after this controller is made, so their buttons and views are
  // connected when the window becomes active. The signal also comes with a null window when none
  // is active, which the test in the next line covers.
  connect(&FArea, &QMdiArea::subWindowActivated, this, [this, actionCompletion, actionParameters](QMdiSubWindow *window) {
    if (auto *child = window ? qobject_cast<TformChild *>(window->widget()) : nullptr) {
      // A window is activated many times. Without the unique connection one click would flip the
      // switch several times, and two flips cancel each other. Qt can recognise duplicates only
      // for member functions, so a lambda would not do here.
      connect(child->buttonCompletion, &QToolButton::clicked, actionCompletion, &QAction::trigger, Qt::UniqueConnection);
      connect(child->buttonParameters, &QToolButton::clicked, actionParameters, &QAction::trigger, Qt::UniqueConnection);
      WatchViewClicks(*child);
    }
  });
  // The handler takes a key code, which this signal does not supply, so the connection fills it
  // in.
  connect(FGotoLineEdit, &QLineEdit::returnPressed, this, [this] { EnterGotoLine(13); });
  connect(popup, &QMenu::aboutToShow, this, &TEditCommandsController::popupSrcEditPopup);
}

void TEditCommandsController::ReplaceSelText(const std::function<QString(const QString &)> &convert) {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  // All conversions of selected text share these guards: a document, its editor shown instead of
  // its notes, and a view that may be changed.
  if (!child || child->NotesShown() || child->GetActiveEditor()->ReadOnly())
    return;
  // The conversion sees only the selected text and returns its replacement; putting it into the
  // document is left to the frame. Without a selection it is called with an empty text.
  FFrame.InsertIntoDocument(convert(child->GetActiveEditor()->SelText()), 0, false);
}

void TEditCommandsController::DoSelTextEscape(int tag) {
  ReplaceSelText([tag](const QString &text) { return EscapeSelText(text, tag); });
}

void TEditCommandsController::DoSelTextAmp() {
  // The parameter is taken by value because replace changes the string itself. An ampersand that
  // already begins an entity is replaced too, so running the command twice escapes twice.
  ReplaceSelText([](QString text) { return text.replace(u'&', QStringLiteral("&amp;")); });
}

void TEditCommandsController::DoSelTextQuotes() {
  ReplaceSelText([](QString text) { return text.replace(u'"', QStringLiteral("&quot;")); });
}

void TEditCommandsController::DoSelTextUmls(int tag) {
  // Tag 0 passes true and any other tag false; the two actions send 0 and 1.
  ReplaceSelText([tag](const QString &text) { return ConvertUmlauts(text, tag == 0); });
}

void TEditCommandsController::DoSelTextTag() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || child->NotesShown())
    return;
  TformTags dialog(FFrame.FrameWindow());
  // A result of 1 means the dialog was accepted; anything else leaves the document unchanged.
  if (ExecModal(&dialog) != 1)
    return;
  const auto [start, end] = TagPair(dialog.editTag->text(), dialog.editParameter->text());
  // The place passed on lies between the two tags, counted from 1: behind a start tag of 3
  // characters it is 4.
  FFrame.InsertIntoDocument(start + end, int(start.length()) + 1, true);
}

void TEditCommandsController::DoRowInsert() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || child->NotesShown())
    return;
  TformRowInsert dialog(FFrame.FrameWindow());
  if (ExecModal(&dialog) == 1)
    InsertRowTexts(*child->GetActiveEditor(), dialog.srcEditBefore->Text(), dialog.srcEditAfter->Text());
}

void TEditCommandsController::DoSelTextShow() {
  // A popup menu takes screen coordinates, so the button's corner is converted first. The call
  // returns at once, and the chosen item arrives through its own connection.
  FSelTextMenu->popup(FSelTextButton->mapToGlobal(FSelTextButton->rect().bottomRight()));
}

void TEditCommandsController::RunEditorCommand(int command) {
  // The commands sent this way need neither a character nor extra data, hence the empty arguments.
  if (TformChild *child = TakeActiveDocumentWindow(FDocuments))
    child->GetActiveEditor()->CommandProcessor(TSrcEditorCommand(command), QChar(), nullptr);
}

// Lines move only in the normal selection mode.
TCustomSrcEdit *TEditCommandsController::MovableLineView() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return nullptr;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // The condition binds tighter than the choice, so either a read-only view or another selection
  // mode gives null. The swap relies on this test, since setting the selected text does not check
  // for read-only.
  return view->ReadOnly() || view->SelectionMode() != smNormal ? nullptr : view;
}

void TEditCommandsController::DoMoveLineUp() {
  TCustomSrcEdit *view = MovableLineView();
  // The first line has nothing above it, and the upper bound keeps a caret below the last stored
  // line from reading a line that does not exist.
  if (view && view->CaretY() > 1 && view->CaretY() <= view->Lines()->Count())
    SwapLines(*view, view->CaretY(), view->CaretY() - 1);
}

void TEditCommandsController::DoMoveLineDown() {
  TCustomSrcEdit *view = MovableLineView();
  if (!view)
    return;
  const int line = view->CaretY();
  if (line < view->Lines()->Count()) {
    SwapLines(*view, line, line + 1);
    return;
  }
  // The last line moves down by an empty line put above it.
  const int column = view->CaretX();
  view->SetCaretXY(BufferCoord(1, line));
  view->SetBlockBegin(view->CaretXY());
  view->CommandProcessor(ecLineBreak, QChar(), nullptr);
  view->SetCaretXY(BufferCoord(column, line + 1));
}

void TEditCommandsController::SwapLines(TCustomSrcEdit &view, int line, int target) {
  const int column = view.CaretX();
  // Both texts are read before anything is replaced, because the first replacement overwrites the
  // target line.
  const QString moving = view.Lines()->Get(line - 1);
  const QString other = view.Lines()->Get(target - 1);
  ReplaceLine(view, target, moving);
  ReplaceLine(view, line, other);
  // The replacements have moved the caret. It goes back to its old column on the target line, so
  // repeating the command carries the same line further.
  view.SetCaretXY(BufferCoord(column, target));
}

void TEditCommandsController::DoColorLines(int tag) {
  // The tag is an index into this table: tags 0 to 3 give colours 1 to 4, and tag 4 gives 0, the
  // standard.
  static constexpr uint8_t colors[] = {1, 2, 3, 4, 0};
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  // The range test matches the five entries of the table, so a wrong tag cannot read beyond it.
  if (!child || tag < 0 || tag > 4)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const auto [first, last] = BlockLines(*view);
  // The block counts lines from 1, the colour store from 0. Without a selection, first and last
  // are both the caret line, and the loop runs once.
  for (int line = first; line <= last; ++line)
    SetLineColor(*view->Lines(), line - 1, colors[tag]);
  for (TCustomSrcEdit *each : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)})
    each->InvalidateLines(std::max(1, first - 2), last);
  child->PaintRulerLineMarks();
}

void TEditCommandsController::DoChangeSelection() {
  if (!SettingsIni)
    return;
  const QString other = QStringLiteral("Other"), key = QStringLiteral("Selection");
  // As with word wrap, the stored value is flipped, since the check mark of the triggered action
  // may have changed already.
  const bool column = !ReadSettingBool(*SettingsIni, other, key);
  WriteSettingBool(*SettingsIni, other, key, column);
  FSelection->setChecked(column);
  FBarSelection->setChecked(column);
  for (TformChild *child : OpenChildren()) {
    const TSrcEditorOptions options = child->srcEdit->Options();
    // Clears or sets this one option and keeps the others. While column selection is on for good,
    // the option that lets Alt switch to it is taken out; switching off puts it back.
    child->srcEdit->SetOptions(column ? options & ~TSrcEditorOptions(eoAltSetsColumnMode) : options | eoAltSetsColumnMode);
    child->srcEdit->SetSelectionMode(column ? smColumn : smNormal);
    // The second view takes over options and mode from the first, so the two cannot drift apart.
    child->srcEditExtra->SetOptions(child->srcEdit->Options());
    child->srcEditExtra->SetSelectionMode(child->srcEdit->SelectionMode());
  }
}

void TEditCommandsController::ColumnSelectionOff() {
  // The setting is written only when the switch was on, which spares a needless write at each
  // Select all.
  if (FSelection->isChecked() && SettingsIni) {
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("Selection"), false);
    FSelection->setChecked(false);
    FBarSelection->setChecked(false);
  }
  // The views are reset even when the switch is off, because Alt can have put a single view into
  // column mode.
  for (TformChild *child : OpenChildren())
    for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra})
      view->SetSelectionMode(smNormal);
}

// The column tools act on a column selection of the focused view only.
TCustomSrcEdit *TEditCommandsController::ColumnSelectionView() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child || child->srcEdit->SelectionMode() != smColumn)
    return nullptr;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // A missing selection and a read-only view also give null, so the column tools need just one
  // test before they start.
  return view->SelAvail() && !view->ReadOnly() ? view : nullptr;
}

void TEditCommandsController::DoSelectionDelete() {
  if (TCustomSrcEdit *view = ColumnSelectionView())
    view->SetSelText(QString());
}

void TEditCommandsController::FillColumns(TCustomSrcEdit &view, const QStringList &values) {
  const TBufferCoord begin = view.BlockBegin(), end = view.BlockEnd();
  // A block dragged from top right to bottom left begins at the larger column, so the left edge is
  // the smaller of the two.
  const int left = std::min(begin.Char, end.Char);
  // The last value alone gives the width, which serves only to place the new selection; an empty
  // list counts as 0.
  const int width = values.isEmpty() ? 0 : int(values.last().length());
  // Deleting the columns and filling them is one step; no break follows the
  // last value, so no line is added below the block.
  view.SetSelText(values.join(QStringLiteral("\r\n")));
  view.SetCaretAndSelection(BufferCoord(left + width, end.Line), BufferCoord(left, begin.Line),
                            BufferCoord(left + width, end.Line));
}

void TEditCommandsController::DoSelectionInsert() {
  TCustomSrcEdit *view = ColumnSelectionView();
  if (!view)
    return;
  QString value;
  if (!AskInput(FFrame.FrameWindow(), FFrame.GetString(QStringLiteral("ColumnSelectionInsert"), QStringLiteral("Text eingeben")),
                FFrame.GetString(QStringLiteral("ColumnSelectionInsertDescription"),
                                 QStringLiteral("Text, welcher in jeder Zeile der markierten Spalten eingefügt wird:")),
                value))
    return;
  const int lines = view->BlockEnd().Line - view->BlockBegin().Line + 1;
  FillColumns(*view, QStringList(lines > 0 ? QList<QString>(lines, value) : QList<QString>()));
}

void TEditCommandsController::DoSelectionInsertNumbers() {
  TCustomSrcEdit *view = ColumnSelectionView();
  if (!view)
    return;
  TformInsertNumbers dialog(FFrame.FrameWindow());
  if (ExecModal(&dialog) != 1)
    return;
  const int lines = view->BlockEnd().Line - view->BlockBegin().Line + 1;
  QStringList numbers = NumberColumn(dialog.editStart->value(), dialog.editIncrement->value(), lines,
                                     dialog.checkBoxZeros->isChecked())
                            .split(QStringLiteral("\r\n"));
  // A closing line break leaves an empty entry behind when splitting: "1", break, "2", break gives
  // three entries. It has to go, because FillColumns would take its width of 0 and also add a
  // line.
  numbers.removeLast();
  FillColumns(*view, numbers);
}

void TEditCommandsController::ChangeFontSize(int step) {
  if (!SettingsIni)
    return;
  const QString font = QStringLiteral("Font"), key = QStringLiteral("Size");
  int size = ReadSettingInt(*SettingsIni, font, key);
  // The limits are tested before the step, which keeps sizes between 6 and 100: at 100 a step up
  // changes nothing. A stored size beyond a limit is not pulled back at once, but can be stepped
  // towards the range.
  if ((step > 0 && size < 100) || (step < 0 && size > 6))
    size += step;
  WriteSettingInt(*SettingsIni, font, key, size);
  for (TformChild *child : OpenChildren()) {
    for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra}) {
      // A copy of the view's font is changed, so family and style remain and only the size
      // differs.
      QFont changed = view->Font();
      changed.setPointSize(size);
      view->SetFont(changed);
    }
    // With another size a different number of lines fits the window, so the view scrolls until the
    // caret is visible again.
    child->GetActiveEditor()->EnsureCursorPosVisibleEx(true);
  }
}

void TEditCommandsController::actionFontSizePlusExecute() { ChangeFontSize(1); }

void TEditCommandsController::actionFontSizeMinusExecute() { ChangeFontSize(-1); }

void TEditCommandsController::ConnectTextCommands() {
  // These handlers take no argument, so one table of action names and methods connects them. The
  // handlers that need a number follow below with tables of their own.
  const std::pair<const char *, void (TEditCommandsController::*)()> commands[] = {
      {"actionSelTextReplaceAmp", &TEditCommandsController::DoSelTextAmp},
      {"actionSelTextReplaceQuotes", &TEditCommandsController::DoSelTextQuotes},
      {"actionMoveLineUp", &TEditCommandsController::DoMoveLineUp},
      {"actionMoveLineDown", &TEditCommandsController::DoMoveLineDown},
      {"actionFontSizePlus", &TEditCommandsController::actionFontSizePlusExecute},
      {"actionFontSizeMinus", &TEditCommandsController::actionFontSizeMinusExecute},
      {"actionSelTextTags", &TEditCommandsController::DoSelTextTag},
      {"actionRowInsert", &TEditCommandsController::DoRowInsert},
      {"actionSelection", &TEditCommandsController::DoChangeSelection},
      {"actionSelectionDelete", &TEditCommandsController::DoSelectionDelete},
      {"actionSelectionInsert", &TEditCommandsController::DoSelectionInsert},
      {"actionSelectionInsertNumbers", &TEditCommandsController::DoSelectionInsertNumbers}};
  for (const auto &[name, handler] : commands)
    connect(Command(name), &QAction::triggered, this, handler);
  connect(FSelTextButton, &QPushButton::clicked, this, &TEditCommandsController::DoSelTextShow);
  const std::pair<const char *, int> escapes[] = {{"actionSelTextEscapeA", 0}, {"actionSelTextEscapeB", 1},
                                                  {"actionSelTextEscapeC", 2}, {"actionSelTextEscapeD", 3},
                                                  {"actionSelTextEscapeE", 4}, {"actionSelTextEscapeF", 5}};
  // The number is copied into the lambda. A reference would point into the local table, which no
  // longer exists when the action is triggered.
  for (const auto &[name, tag] : escapes)
    connect(Command(name), &QAction::triggered, this, [this, tag = tag] { DoSelTextEscape(tag); });
  connect(Command("actionSelTextReplaceUmlsA"), &QAction::triggered, this, [this] { DoSelTextUmls(0); });
  connect(Command("actionSelTextReplaceUmlsB"), &QAction::triggered, this, [this] { DoSelTextUmls(1); });
  // Case, indentation and line deletion are commands of the editor view itself, so each action
  // only needs its command code and no handler of its own.
  const std::pair<const char *, TSrcEditorCommand> editorCommands[] = {
      {"actionSelTextUpperCase", ecUpperCaseBlock}, {"actionSelTextLowerCase", ecLowerCaseBlock},
      {"actionSelTextToggleCase", ecToggleCaseBlock}, {"actionIndent", ecBlockIndent},
      {"actionUnindent", ecBlockUnindent},           {"actionDeleteLine", ecDeleteLine}};
  for (const auto &[name, command] : editorCommands)
    connect(Command(name), &QAction::triggered, this, [this, command = command] { RunEditorCommand(command); });
  // These numbers index the colour table in DoColorLines, so the order here and there has to
  // agree: actionLinesColorA sends 0 and sets colour 1, actionLinesColorStandard sends 4 and sets
  // 0.
  const std::pair<const char *, int> colors[] = {{"actionLinesColorA", 0}, {"actionLinesColorB", 1},
                                                 {"actionLinesColorC", 2}, {"actionLinesColorD", 3},
                                                 {"actionLinesColorStandard", 4}};
  for (const auto &[name, tag] : colors)
    connect(Command(name), &QAction::triggered, this, [this, tag = tag] { DoColorLines(tag); });
}
