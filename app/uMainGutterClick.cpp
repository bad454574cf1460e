// The gutter-click actions the options choose, on the active document.
#include "app/uMain.h"
#include "documents/EditCommandsController.h"
#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "documents/uGutterClickInfo.h"
#include "documents/uLineTypes.h"
#include "platform/ui/ModalRunner.h"

#include <QAction>
#include <QMenu>

// Runs the action that the options assign to the mouse button pressed in the gutter. The clicked
// child becomes CurrentChild first; then the button selects a code, and the code selects the
// introduction, the popup menu, a comment, deleting the line or a line colour. A code outside
// these ranges does nothing. The line is the caret's and is not worked out from x and y, so the
// caret must already stand in the clicked line.
void TMainHost::GutterClick(TformChild &child, TCustomSrcEdit *view, Qt::MouseButton button, int x, int y) {
  CurrentChild = &child;
  const int code = button == Qt::LeftButton     ? FMain.FGutterMouseLeft
                   : button == Qt::MiddleButton ? FMain.FGutterMouseMiddle
                   : button == Qt::RightButton  ? FMain.FGutterMouseRight
                                                : 0;
  TCustomSrcEdit *active = child.GetActiveEditor();
  const int line = active->CaretY();
  switch (code) {
  case -1:
    if (button != Qt::RightButton)
      return;
    {
      TformGutterClickInfo info(&FMain);
      // Either button ends the introduction; the value is stored at shut-down.
      const int result = ExecModal(&info);
      // Any other result leaves the code at -1, so the introduction comes again at the next right
      // click.
      if (result == 1 || result == TformGutterClickInfo::OptionsResult)
        FMain.FGutterMouseRight = 0;
      if (result == TformGutterClickInfo::OptionsResult)
        FMain.DoOpenOptions(1);
    }
    return;
  case 1:
    if (view && view->PopupMenu())
      view->PopupMenu()->popup(view->viewport()->mapToGlobal(QPoint(x, y)));
    return;
  case 2:
    FMain.Insert().InsertCommentA();
    return;
  case 3:
  case 4:
    // The selection starts where Home stops, so the indent can stay outside the comment.
    active->SetCaretXY(BufferCoord(1, line));
    active->CommandProcessor(ecLineEnd, QChar(), nullptr);
    active->CommandProcessor(ecLineStart, QChar(), nullptr);
    {
      const int end = int(active->Lines()->Get(line - 1).length()) + 1;
      active->SetCaretAndSelection(BufferCoord(end, line), active->CaretXY(), BufferCoord(end, line));
    }
    code == 3 ? FMain.Insert().InsertCommentB() : FMain.Insert().InsertCommentC();
    return;
  case 5:
    active->CommandProcessor(ecDeleteLine, QChar(), nullptr);
    return;
  default:
    break;
  }
  // Codes 6 to 10 pass 0 to 4 directly. Codes 11 to 14 work as switches: code 12 passes 1 on a
  // line whose colour is 0, but 4 on a line that has one.
  if (code >= 6 && code <= 14) {
    active->SetCaretXY(BufferCoord(1, line));
    if (code <= 10)
      FMain.EditCommands().DoColorLines(code - 6);
    else
      FMain.EditCommands().DoColorLines(GetLineColor(*active->Lines(), line - 1) == 0 ? code - 11 : 4);
  }
}
