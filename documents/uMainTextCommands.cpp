// The main window's line and selection commands on the active document: conversions, case, indent, moving and colouring lines, font size.
#include "app/uMain.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "documents/uLineTypes.h"
#include "platform/ini/MemIniFile.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// Every open document window of the main window's document area.
QList<TformChild *> OpenChildren(const QMdiArea &area) {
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
  return {view.BlockBegin().Line, view.BlockEnd().Line};
}

// The whole text of `line` replaced by `text`, as one step.
void ReplaceLine(TCustomSrcEdit &view, int line, const QString &text) {
  const int length = int(view.Lines()->Get(line - 1).length());
  view.SetCaretAndSelection(BufferCoord(length + 1, line), BufferCoord(1, line), BufferCoord(length + 1, line));
  view.SetSelText(text);
}

} // namespace

void TformMain::ReplaceSelText(const std::function<QString(const QString &)> &convert) {
  TformChild *child = TakeActiveChild(*this);
  if (!child || child->NotesShown() || child->GetActiveEditor()->ReadOnly())
    return;
  InsertText(convert(child->GetActiveEditor()->SelText()), 0, false);
}

void TformMain::DoSelTextEscape(int tag) {
  ReplaceSelText([tag](const QString &text) { return EscapeSelText(text, tag); });
}

void TformMain::DoSelTextAmp() {
  ReplaceSelText([](QString text) { return text.replace(u'&', QStringLiteral("&amp;")); });
}

void TformMain::DoSelTextQuotes() {
  ReplaceSelText([](QString text) { return text.replace(u'"', QStringLiteral("&quot;")); });
}

void TformMain::DoSelTextUmls(int tag) {
  ReplaceSelText([tag](const QString &text) { return ConvertUmlauts(text, tag == 0); });
}

void TformMain::RunEditorCommand(int command) {
  if (TformChild *child = TakeActiveChild(*this))
    child->GetActiveEditor()->CommandProcessor(TSrcEditorCommand(command), QChar(), nullptr);
}

void TformMain::DoMoveLineUp() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const int line = view->CaretY();
  if (view->ReadOnly() || view->SelectionMode() != smNormal || line <= 1 || line > view->Lines()->Count())
    return;
  SwapLines(*view, line, line - 1);
}

void TformMain::DoMoveLineDown() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const int line = view->CaretY();
  if (view->ReadOnly() || view->SelectionMode() != smNormal)
    return;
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

void TformMain::SwapLines(TCustomSrcEdit &view, int line, int target) {
  const int column = view.CaretX();
  const QString moving = view.Lines()->Get(line - 1);
  const QString other = view.Lines()->Get(target - 1);
  ReplaceLine(view, target, moving);
  ReplaceLine(view, line, other);
  view.SetCaretXY(BufferCoord(column, target));
}

void TformMain::DoColorLines(int tag) {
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
}

void TformMain::ChangeFontSize(int step) {
  if (!SettingsIni)
    return;
  const QString font = QStringLiteral("Font"), key = QStringLiteral("Size");
  int size = ReadSettingInt(*SettingsIni, font, key);
  if ((step > 0 && size < 100) || (step < 0 && size > 6))
    size += step;
  WriteSettingInt(*SettingsIni, font, key, size);
  for (TformChild *child : OpenChildren(*mdiArea)) {
    for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra}) {
      QFont changed = view->Font();
      changed.setPointSize(size);
      view->SetFont(changed);
    }
    child->GetActiveEditor()->EnsureCursorPosVisibleEx(true);
  }
}

void TformMain::actionFontSizePlusExecute() { ChangeFontSize(1); }

void TformMain::actionFontSizeMinusExecute() { ChangeFontSize(-1); }

void TformMain::ConnectTextCommands() {
  const std::pair<QAction *, void (TformMain::*)()> commands[] = {
      {actionSelTextReplaceAmp, &TformMain::DoSelTextAmp},
      {actionSelTextReplaceQuotes, &TformMain::DoSelTextQuotes},
      {actionMoveLineUp, &TformMain::DoMoveLineUp},
      {actionMoveLineDown, &TformMain::DoMoveLineDown},
      {actionFontSizePlus, &TformMain::actionFontSizePlusExecute},
      {actionFontSizeMinus, &TformMain::actionFontSizeMinusExecute}};
  for (const auto &[item, handler] : commands)
    connect(item, &QAction::triggered, this, handler);
  const std::pair<QAction *, int> escapes[] = {{actionSelTextEscapeA, 0}, {actionSelTextEscapeB, 1},
                                               {actionSelTextEscapeC, 2}, {actionSelTextEscapeD, 3},
                                               {actionSelTextEscapeE, 4}, {actionSelTextEscapeF, 5}};
  for (const auto &[item, tag] : escapes)
    connect(item, &QAction::triggered, this, [this, tag = tag] { DoSelTextEscape(tag); });
  connect(actionSelTextReplaceUmlsA, &QAction::triggered, this, [this] { DoSelTextUmls(0); });
  connect(actionSelTextReplaceUmlsB, &QAction::triggered, this, [this] { DoSelTextUmls(1); });
  const std::pair<QAction *, TSrcEditorCommand> editorCommands[] = {
      {actionSelTextUpperCase, ecUpperCaseBlock}, {actionSelTextLowerCase, ecLowerCaseBlock},
      {actionSelTextToggleCase, ecToggleCaseBlock}, {actionIndent, ecBlockIndent},
      {actionUnindent, ecBlockUnindent},           {actionDeleteLine, ecDeleteLine}};
  for (const auto &[item, command] : editorCommands)
    connect(item, &QAction::triggered, this, [this, command = command] { RunEditorCommand(command); });
  const std::pair<QAction *, int> colors[] = {{actionLinesColorA, 0}, {actionLinesColorB, 1}, {actionLinesColorC, 2},
                                              {actionLinesColorD, 3}, {actionLinesColorStandard, 4}};
  for (const auto &[item, tag] : colors)
    connect(item, &QAction::triggered, this, [this, tag = tag] { DoColorLines(tag); });
}
