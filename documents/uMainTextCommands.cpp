// The main window's line and selection commands on the active document: conversions, case, indent, moving and colouring lines, font size.
#include "app/uMain.h"
#include "codeassist/uInsertNumbers.h"
#include "codeassist/uTags.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/uLineTypes.h"
#include "documents/uRowInsert.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// Every open document window of the main window's document area.
QList<TformChild *> OpenChildren(const QMdiArea &area) {
  // Windows whose widget is not a TformChild are skipped, so callers may use each entry without a
  // null check.
  QList<TformChild *> children;
  for (QMdiSubWindow *window : area.subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget()))
      children.append(child);
  return children;
}

// The view's first and last selected line, or the caret line twice.
std::pair<int, int> BlockLines(const TCustomSrcEdit &view) {
  if (!view.SelAvail())
    return {view.CaretY(), view.CaretY()};
  // A block that ends at column 1 of a line still counts that line as its last.
  return {view.BlockBegin().Line, view.BlockEnd().Line};
}

// The whole text of `line` replaced by `text`, as one step.
void ReplaceLine(TCustomSrcEdit &view, int line, const QString &text) {
  // Lines are numbered from 1 in buffer coordinates but from 0 in the line list, hence the minus
  // one here. For "abc" the selection runs from column 1 to column 4, which takes the text without
  // its line break.
  const int length = int(view.Lines()->Get(line - 1).length());
  view.SetCaretAndSelection(BufferCoord(length + 1, line), BufferCoord(1, line), BufferCoord(length + 1, line));
  view.SetSelText(text);
}

} // namespace

// Shared path of the conversion commands: the selected text of the focused view goes through
// `convert` and the result is put back by InsertText. Nothing happens without a document, while
// the notes are shown or when the view is read-only.
void TformMain::ReplaceSelText(const std::function<QString(const QString &)> &convert) {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown() || child->GetActiveEditor()->ReadOnly())
    return;
  InsertText(convert(child->GetActiveEditor()->SelText()), 0, false);
}

void TformMain::DoSelTextEscape(int tag) {
  // The tag is captured by value and picks the kind of escape; ConnectTextCommands hands out 0 to
  // 5.
  ReplaceSelText([tag](const QString &text) { return EscapeSelText(text, tag); });
}

void TformMain::DoSelTextAmp() {
  // Each ampersand is replaced, also one that already begins an entity, so running the command
  // twice turns "&" into "&amp;amp;".
  ReplaceSelText([](QString text) { return text.replace(u'&', QStringLiteral("&amp;")); });
}

void TformMain::DoSelTextQuotes() {
  ReplaceSelText([](QString text) { return text.replace(u'"', QStringLiteral("&quot;")); });
}

void TformMain::DoSelTextUmls(int tag) {
  // Tag 0 gives ConvertUmlauts true, any other tag false; the two menu actions use 0 and 1.
  ReplaceSelText([tag](const QString &text) { return ConvertUmlauts(text, tag == 0); });
}

// Unlike the conversions this does not read the selection itself; it hands the opening and closing
// parts to InsertText together. Any dialog result other than 1 leaves the text alone.
void TformMain::DoSelTextTag() {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown())
    return;
  TformTags dialog(this);
  if (ExecModal(&dialog) != 1)
    return;
  const auto [start, end] = TagPair(dialog.editTag->text(), dialog.editParameter->text());
  // The number passed is one more than the length of the opening part: for "<b>" it is 4.
  InsertText(start + end, int(start.length()) + 1, true);
}

// The view is fetched only after the dialog was accepted; InsertRowTexts then does its own checks
// for a read-only view and blank texts.
void TformMain::DoRowInsert() {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown())
    return;
  TformRowInsert dialog(this);
  if (ExecModal(&dialog) == 1)
    InsertRowTexts(*child->GetActiveEditor(), dialog.srcEditBefore->Text(), dialog.srcEditAfter->Text());
}

void TformMain::DoSelTextShow() {
  // popup wants screen coordinates, so the button's lower right corner is mapped to global ones
  // first.
  menuEditSelText->popup(buttonSelText->mapToGlobal(buttonSelText->rect().bottomRight()));
}

// The command number is cast back to the editor's own type and run on the focused view. Without an
// active document nothing happens.
void TformMain::RunEditorCommand(int command) {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->CommandProcessor(TSrcEditorCommand(command), QChar(), nullptr);
}

// Lines move only in the normal selection mode.
TCustomSrcEdit *TformMain::MovableLineView() {
  // Null stands for no document, a read-only view or a selection mode other than normal, so
  // callers need just one test.
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return nullptr;
  TCustomSrcEdit *view = child->GetActiveEditor();
  return view->ReadOnly() || view->SelectionMode() != smNormal ? nullptr : view;
}

// The first line has nowhere to go, and a caret below the last line of the list has no text to
// move; both cases do nothing.
void TformMain::DoMoveLineUp() {
  TCustomSrcEdit *view = MovableLineView();
  if (view && view->CaretY() > 1 && view->CaretY() <= view->Lines()->Count())
    SwapLines(*view, view->CaretY(), view->CaretY() - 1);
}

void TformMain::DoMoveLineDown() {
  TCustomSrcEdit *view = MovableLineView();
  if (!view)
    return;
  const int line = view->CaretY();
  // Any line with another one below it is simply exchanged with that neighbour; only the last line
  // needs the line break further down.
  if (line < view->Lines()->Count()) {
    SwapLines(*view, line, line + 1);
    return;
  }
  // The last line moves down by an empty line put above it.
  const int column = view->CaretX();
  view->SetCaretXY(BufferCoord(1, line));
  // The block starts anew at the caret, so that the break does not take the place of text selected
  // earlier.
  view->SetBlockBegin(view->CaretXY());
  view->CommandProcessor(ecLineBreak, QChar(), nullptr);
  view->SetCaretXY(BufferCoord(column, line + 1));
}

void TformMain::SwapLines(TCustomSrcEdit &view, int line, int target) {
  const int column = view.CaretX();
  const QString moving = view.Lines()->Get(line - 1);
  const QString other = view.Lines()->Get(target - 1);
  ReplaceLine(view, target, moving);
  ReplaceLine(view, line, other);
  // The caret follows the moved text in its old column, so repeating the command carries the same
  // line further.
  view.SetCaretXY(BufferCoord(column, target));
}

void TformMain::DoColorLines(int tag) {
  // Indexed by the tag: tags 0 to 3 give colours 1 to 4, and tag 4, used by the standard action,
  // gives 0. The range check below must match the size of this table.
  static constexpr uint8_t colors[] = {1, 2, 3, 4, 0};
  TformChild *child = TakeActiveChild(*this);
  if (!child || tag < 0 || tag > 4)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const auto [first, last] = BlockLines(*view);
  for (int line = first; line <= last; ++line)
    SetLineColor(*view->Lines(), line - 1, colors[tag]);
  for (TCustomSrcEdit *each : {static_cast<TCustomSrcEdit *>(child->srcEdit), static_cast<TCustomSrcEdit *>(child->srcEditExtra)})
    each->InvalidateLines(std::max(1, first - 2), last);
  child->PaintRulerLineMarks();
}

// Switches column selection on or off for all open documents. The stored setting decides the new
// state, not the check mark of the action; without settings nothing changes.
void TformMain::DoChangeSelection() {
  if (!SettingsIni)
    return;
  const QString other = QStringLiteral("Other"), key = QStringLiteral("Selection");
  const bool column = !ReadSettingBool(*SettingsIni, other, key);
  WriteSettingBool(*SettingsIni, other, key, column);
  // Menu and options bar each have their own action for this state, so both check marks are set
  // together.
  actionSelection->setChecked(column);
  barOptionsSelection->setChecked(column);
  for (TformChild *child : OpenChildren(*mdiArea)) {
    const TSrcEditorOptions options = child->srcEdit->Options();
    // While column mode is on permanently, the option that lets Alt switch to it is removed;
    // turning the mode off puts it back.
    child->srcEdit->SetOptions(column ? options & ~TSrcEditorOptions(eoAltSetsColumnMode) : options | eoAltSetsColumnMode);
    child->srcEdit->SetSelectionMode(column ? smColumn : smNormal);
    // The second view copies options and mode from the first, so the two stay alike.
    child->srcEditExtra->SetOptions(child->srcEdit->Options());
    child->srcEditExtra->SetSelectionMode(child->srcEdit->SelectionMode());
  }
}

// The setting and check marks are touched only if the mode is shown as on, but every view is put
// into normal mode in any case.
void TformMain::ColumnSelectionOff() {
  if (actionSelection->isChecked() && SettingsIni) {
    WriteSettingBool(*SettingsIni, QStringLiteral("Other"), QStringLiteral("Selection"), false);
    actionSelection->setChecked(false);
    barOptionsSelection->setChecked(false);
  }
  for (TformChild *child : OpenChildren(*mdiArea))
    for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra})
      view->SetSelectionMode(smNormal);
}

// The column tools act on a column selection of the focused view only.
TCustomSrcEdit *TformMain::ColumnSelectionView() {
  // The mode is read from the main view, while the selection and the read-only state are those of
  // the focused one.
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->srcEdit->SelectionMode() != smColumn)
    return nullptr;
  TCustomSrcEdit *view = child->GetActiveEditor();
  return view->SelAvail() && !view->ReadOnly() ? view : nullptr;
}

void TformMain::DoSelectionDelete() {
  // Putting an empty text in place of the column block cuts these columns out of its lines.
  if (TCustomSrcEdit *view = ColumnSelectionView())
    view->SetSelText(QString());
}

// Expects one value per line of the block, first line first. The block's corners are read
// beforehand, since replacing the selection changes them.
void TformMain::FillColumns(TCustomSrcEdit &view, const QStringList &values) {
  const TBufferCoord begin = view.BlockBegin(), end = view.BlockEnd();
  const int left = std::min(begin.Char, end.Char);
  // The last value sets the width of the new selection: after "08", "09", "10" it is 2.
  const int width = values.isEmpty() ? 0 : int(values.last().length());
  // Deleting the columns and filling them is one step; no break follows the
  // last value, so no line is added below the block.
  view.SetSelText(values.join(QStringLiteral("\r\n")));
  // The filled columns are selected again, so another column command can follow at once.
  view.SetCaretAndSelection(BufferCoord(left + width, end.Line), BufferCoord(left, begin.Line),
                            BufferCoord(left + width, end.Line));
}

void TformMain::DoSelectionInsert() {
  TCustomSrcEdit *view = ColumnSelectionView();
  if (!view)
    return;
  QString value;
  if (!AskInput(this, GetString(QStringLiteral("ColumnSelectionInsert"), QStringLiteral("Text eingeben")),
                GetString(QStringLiteral("ColumnSelectionInsertDescription"),
                          QStringLiteral("Text, welcher in jeder Zeile der markierten Spalten eingefügt wird:")),
                value))
    return;
  const int lines = view->BlockEnd().Line - view->BlockBegin().Line + 1;
  FillColumns(*view, QStringList(lines > 0 ? QList<QString>(lines, value) : QList<QString>()));
}

void TformMain::DoSelectionInsertNumbers() {
  TCustomSrcEdit *view = ColumnSelectionView();
  if (!view)
    return;
  TformInsertNumbers dialog(this);
  if (ExecModal(&dialog) != 1)
    return;
  const int lines = view->BlockEnd().Line - view->BlockBegin().Line + 1;
  QStringList numbers = NumberColumn(dialog.editStart->value(), dialog.editIncrement->value(), lines,
                                     dialog.checkBoxZeros->isChecked())
                            .split(QStringLiteral("\r\n"));
  // Splitting "1\r\n2\r\n" gives "1", "2" and an empty piece after the final break. That piece is
  // dropped, or there would be one value more than lines.
  numbers.removeLast();
  FillColumns(*view, numbers);
}

void TformMain::ChangeFontSize(int step) {
  if (!SettingsIni)
    return;
  const QString font = QStringLiteral("Font"), key = QStringLiteral("Size");
  int size = ReadSettingInt(*SettingsIni, font, key);
  // Stepping stops at 100 upwards and at 6 downwards. A stored size outside this range is kept
  // until a step leads back towards it: 120 cannot grow but can shrink to 119.
  if ((step > 0 && size < 100) || (step < 0 && size > 6))
    size += step;
  WriteSettingInt(*SettingsIni, font, key, size);
  for (TformChild *child : OpenChildren(*mdiArea)) {
    for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra}) {
      // Only the size is changed on a copy of the view's font, so family and style stay as they
      // are.
      QFont changed = view->Font();
      changed.setPointSize(size);
      view->SetFont(changed);
    }
    // Another font size changes how many lines fit, which could leave the caret outside the
    // visible part.
    child->GetActiveEditor()->EnsureCursorPosVisibleEx(true);
  }
}

void TformMain::actionFontSizePlusExecute() { ChangeFontSize(1); }

void TformMain::actionFontSizeMinusExecute() { ChangeFontSize(-1); }

void TformMain::ConnectTextCommands() {
  // Handlers without a parameter can share one table; commands that need a tag or command number
  // are connected through lambdas below.
  const std::pair<QAction *, void (TformMain::*)()> commands[] = {
      {actionSelTextReplaceAmp, &TformMain::DoSelTextAmp},
      {actionSelTextReplaceQuotes, &TformMain::DoSelTextQuotes},
      {actionMoveLineUp, &TformMain::DoMoveLineUp},
      {actionMoveLineDown, &TformMain::DoMoveLineDown},
      {actionFontSizePlus, &TformMain::actionFontSizePlusExecute},
      {actionFontSizeMinus, &TformMain::actionFontSizeMinusExecute},
      {actionSelTextTags, &TformMain::DoSelTextTag},
      {actionRowInsert, &TformMain::DoRowInsert},
      {actionSelection, &TformMain::DoChangeSelection},
      {actionSelectionDelete, &TformMain::DoSelectionDelete},
      {actionSelectionInsert, &TformMain::DoSelectionInsert},
      {actionSelectionInsertNumbers, &TformMain::DoSelectionInsertNumbers}};
  for (const auto &[item, handler] : commands)
    connect(item, &QAction::triggered, this, handler);
  connect(buttonSelText, &QPushButton::clicked, this, &TformMain::DoSelTextShow);
  const std::pair<QAction *, int> escapes[] = {{actionSelTextEscapeA, 0}, {actionSelTextEscapeB, 1},
                                               {actionSelTextEscapeC, 2}, {actionSelTextEscapeD, 3},
                                               {actionSelTextEscapeE, 4}, {actionSelTextEscapeF, 5}};
  // The tag is copied into the lambda, because the loop variable and its table are gone by the
  // time the action is triggered.
  for (const auto &[item, tag] : escapes)
    connect(item, &QAction::triggered, this, [this, tag = tag] { DoSelTextEscape(tag); });
  connect(actionSelTextReplaceUmlsA, &QAction::triggered, this, [this] { DoSelTextUmls(0); });
  connect(actionSelTextReplaceUmlsB, &QAction::triggered, this, [this] { DoSelTextUmls(1); });
  // These need no handler of their own: the editor carries them out as built-in commands on the
  // focused view.
  const std::pair<QAction *, TSrcEditorCommand> editorCommands[] = {
      {actionSelTextUpperCase, ecUpperCaseBlock}, {actionSelTextLowerCase, ecLowerCaseBlock},
      {actionSelTextToggleCase, ecToggleCaseBlock}, {actionIndent, ecBlockIndent},
      {actionUnindent, ecBlockUnindent},           {actionDeleteLine, ecDeleteLine}};
  for (const auto &[item, command] : editorCommands)
    connect(item, &QAction::triggered, this, [this, command = command] { RunEditorCommand(command); });
  // The numbers are indexes into the colour table of DoColorLines, so both tables must be changed
  // together.
  const std::pair<QAction *, int> colors[] = {{actionLinesColorA, 0}, {actionLinesColorB, 1}, {actionLinesColorC, 2},
                                              {actionLinesColorD, 3}, {actionLinesColorStandard, 4}};
  for (const auto &[item, tag] : colors)
    connect(item, &QAction::triggered, this, [this, tag = tag] { DoColorLines(tag); });
}
