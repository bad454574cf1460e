// The mouse over a document's views: hints on the gutter and the text, and the rules of mouse down and up.
#include "documents/uChild.h"

#include "documents/MouseHints.h"
#include "documents/TextCommands.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "services/ColorHelpers.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>

// Turns the mouse events of the document's two views into hints, pointer shapes and caret rules.
// WatchViewMouse makes the document the event filter of a viewport, and ViewportEvent sorts the
// events into the move, press, release and drag handlers. A move ends in a gutter hint, a colour
// box, a tooltip or no hint. These share srcCompleteTemp, where a Tag of 1 marks a hint that
// HideMouseHint still has to undo. FHintCursor and FHintCursorView carry the pointer shape from
// one move to the next.
void TformChild::WatchViewMouse(TSrcEdit *view) {
  view->viewport()->installEventFilter(this);
  // Without tracking, Qt reports moves only while a button is held, and resting or passing over a
  // word would show no hint.
  view->viewport()->setMouseTracking(true);
  // The editor picks the pointer on every move; a hint's pointer wins over its I-beam.
  view->OnMouseCursor = [this](TCustomSrcEdit *sender, const TBufferCoord &, Qt::CursorShape &shape) {
    // Only the I-beam is replaced, so another shape picked by the editor stands. HideMouseHint
    // sets FHintCursor back to the I-beam, which ends the override.
    if (sender == FHintCursorView && shape == Qt::IBeamCursor)
      shape = FHintCursor;
  };
  view->OnDropFiles = [this](TCustomSrcEdit *sender, int x, int y, const QStringList &files) {
    srcEditDropFiles(sender, x, y, files);
  };
}

bool TformChild::ViewportEvent(QObject *watched, QEvent *event) {
  TCustomSrcEdit *view = watched == srcEdit->viewport()        ? static_cast<TCustomSrcEdit *>(srcEdit)
                         : watched == srcEditExtra->viewport() ? static_cast<TCustomSrcEdit *>(srcEditExtra)
                                                               : nullptr;
  // The handlers below use srcCompleteTemp without a check of their own, so events that arrive
  // before it exists must stop here.
  if (!view || !srcCompleteTemp)
    return false;
  switch (event->type()) {
  case QEvent::MouseMove: {
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    srcEditMouseMove(view, at.x(), at.y());
    return false;
  }
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = mouse->position().toPoint();
    srcEditMouseDown(view, mouse->button(), at.x(), at.y(), event->type() == QEvent::MouseButtonDblClick);
    return false;
  }
  case QEvent::MouseButtonRelease: {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    srcEditMouseUp(view, mouse->button());
    return false;
  }
  // The hint belongs to the resting pointer: one that left the view, or starts dragging over
  // it, sends no moves that would hide it.
  case QEvent::Leave:
    HideMouseHint(view);
    return false;
  case QEvent::DragEnter:
    HideMouseHint(view);
    return ViewDragEvent(view, static_cast<QDropEvent *>(event));
  case QEvent::DragMove:
  case QEvent::Drop:
    return ViewDragEvent(view, static_cast<QDropEvent *>(event));
  default:
    return false;
  }
}

void TformChild::HideMouseHint(TCustomSrcEdit *view) {
  // This runs on nearly every move over plain text; the Tag test keeps it from resetting pointers
  // and tooltip, or cancelling a box that was not opened as a mouse hint.
  if (!srcCompleteTemp || srcCompleteTemp->Tag != 1)
    return;
  FHintCursor = Qt::IBeamCursor;
  view->viewport()->setCursor(Qt::IBeamCursor);
  view->Gutter()->SetCursor(Qt::ArrowCursor);
  srcCompleteTemp->Tag = 0;
  srcCompleteTemp->CancelCompletion();
  srcCompleteTemp->ItemList.clear();
  srcCompleteTemp->InsertList.clear();
  QString hint;
  if (view->SelAvail())
    hint = Translate(QStringLiteral("Sel"), QStringLiteral("Markierte Zeilen: %d"))
               .replace(QStringLiteral("%d"), QString::number(view->BlockEnd().Line - view->BlockBegin().Line + 1));
  view->setToolTip(hint);
}

void TformChild::ShowMouseHint(TCustomSrcEdit *view, const QStringList &items, const QPoint &screenPoint,
                               TColor background, TColor foreground) {
  srcCompleteTemp->SetEditor(view);
  srcCompleteTemp->ItemList = items;
  srcCompleteTemp->InsertList.clear();
  srcCompleteTemp->ClBackground = background;
  srcCompleteTemp->FontColor = foreground;
  srcCompleteTemp->Execute(QString(), screenPoint.x(), screenPoint.y());
  srcCompleteTemp->Tag = 1;
}

void TformChild::SetHintCursor(TCustomSrcEdit *view, Qt::CursorShape shape) {
  // The view is kept with the shape because OnMouseCursor is set per view, and the pointer must
  // change only in the one that shows the hint.
  FHintCursorView = view;
  FHintCursor = shape;
  view->viewport()->setCursor(shape);
}

void TformChild::srcEditMouseMove(TCustomSrcEdit *view, int x, int y) {
  const TBufferCoord pos = view->DisplayToBufferPos(view->PixelsToRowColumn(x, y));
  // The width is split into three zones. With a gutter width of 50 and a right offset of 2 the
  // edge is 48: x below 38 asks for mark hints, 38 to 48 only hides a hint, and from 49 on the
  // text is examined.
  const int gutterEdge = view->GutterWidth() - view->Gutter()->RightOffset();
  if (x < gutterEdge - 10) {
    GutterMouseMove(view, pos, y);
    return;
  }
  if (x <= gutterEdge) {
    HideMouseHint(view);
    return;
  }
  // The main window answers for the active document's text only.
  TDocumentHost *host = DocumentHost() && DocumentHost()->IsActiveDocument(*this) ? DocumentHost() : nullptr;
  if (host && host->FileReferenceAt(pos)) {
    // No box is opened here, yet the Tag must be 1, or HideMouseHint would return early and leave
    // the tooltip and the pointer behind.
    srcCompleteTemp->Tag = 1;
    view->setToolTip(Translate(QStringLiteral("InfoFile"), QStringLiteral("STRG+Linke Maustaste um die Datei zu öffnen")));
    SetHintCursor(view, Qt::WhatsThisCursor);
    return;
  }
  int start = 0;
  QString hex;
  // Buffer lines count from 1 and Lines() from 0. A position outside the text gives an empty
  // string instead of a read past the list.
  const QString text = pos.Line >= 1 && pos.Line <= view->Lines()->Count() ? view->Lines()->Get(pos.Line - 1) : QString();
  if (ColorCodeAt(text, pos.Char - 1, start, hex)) {
    // The found start counts from 0 and the buffer column from 1, so a code at index 4 is anchored
    // at column 5. As the anchor is the start of the code and not the mouse position, the box
    // stays open while the mouse moves within the same code.
    const TBufferCoord wordStart = BufferCoord(start + 1, pos.Line);
    if (srcCompleteTemp->Active() && !(HintPosition == wordStart))
      HideMouseHint(view);
    if (!srcCompleteTemp->Active()) {
      SetHintCursor(view, Qt::WhatsThisCursor);
      HintPosition = wordStart;
      // The box goes one text height plus 2 pixels below the start of the code, so that it does
      // not cover the code.
      const QPoint corner = view->viewport()->mapToGlobal(view->RowColumnToPixels(view->BufferToDisplayPos(wordStart)));
      const int below = QFontMetrics(view->Font()).height() + 2;
      const TColor color = HtmlColorToColor(QStringLiteral("#") + hex);
      ShowMouseHint(view, ColorHintItems(hex), corner + QPoint(4, below), color, ContrastTextColor(color));
    }
    view->setToolTip(
        Translate(QStringLiteral("InfoColor"), QStringLiteral("STRG+Linke Maustaste um den Farb-Dialog zu öffnen")));
    return;
  }
  if (host && host->PhpIdentifierAt(pos)) {
    srcCompleteTemp->Tag = 1;
    view->setToolTip(Translate(QStringLiteral("InfoDeclaration"),
                               QStringLiteral("STRG+Linke Maustaste drücken um zur Deklaration zu gehen")));
    SetHintCursor(view, Qt::WhatsThisCursor);
    return;
  }
  HideMouseHint(view);
}

// Under word wrap the row under the mouse is turned into the line it shows, so the hint
// names the line its marks belong to.
void TformChild::GutterMouseMove(TCustomSrcEdit *view, const TBufferCoord &pos, int y) {
  const int row = view->TopLine() + y / std::max(1, view->LineHeight());
  const int line = row <= view->DisplayLineCount() ? view->RowToLine(row) : 0;
  QList<int> bookmarks;
  bool otherMarks = false;
  if (line >= 1) {
    TSrcEditMarks marks{};
    srcEdit->Marks()->GetMarksForLine(line, marks);
    for (const TSrcEditMark *mark : marks) {
      if (!mark)
        continue;
      if (mark->IsBookmark())
        bookmarks << mark->BookmarkNumber();
      else
        otherMarks = true;
    }
  }
  if (bookmarks.isEmpty() && !otherMarks) {
    HideMouseHint(view);
    return;
  }
  std::sort(bookmarks.begin(), bookmarks.end());
  if (line != HintLine)
    HideMouseHint(view);
  HintLine = line;
  if (srcCompleteTemp->Active()) {
    // A changed position only closes the box and ends this move; a later move over the marks can
    // open it again.
    if (!(pos == HintPosition))
      HideMouseHint(view);
    return;
  }
  QList<TGutterMessage> messages;
  if (otherMarks && MarkSource == rsSearch) {
    if (DocumentHost())
      messages = DocumentHost()->GutterMessages(MarkSource, FFileName, line);
  } else if (otherMarks) {
    // The check messages the marks were set from: another document's check refills the lists.
    for (const TRulerSourceItem &item : FRulerItems)
      if (item.Line == line)
        messages.append({item.Text});
  }
  const QStringList items =
      GutterHintItems(line, bookmarks, Translate(QStringLiteral("Bookmark"), QStringLiteral("Lesezeichen")), messages);
  view->Gutter()->SetCursor(Qt::PointingHandCursor);
  HintPosition = pos;
  ShowMouseHint(view, items, view->viewport()->mapToGlobal(QPoint(view->GutterWidth(), y)), clInfoBk, clWindowText);
}

void TformChild::srcEditMouseDown(TCustomSrcEdit *view, Qt::MouseButton button, int x, int y, bool doubleClick) {
  (void)y;
  if (button != Qt::LeftButton)
    return;
  // A left press closes the parameter hint; srcEditMouseUp may bring it back for the new caret
  // position.
  srcCompleteParams->CancelCompletion();
  // The view leaves a double click on its gutter alone; its first press put the caret on the line.
  if (doubleClick && x < view->GutterWidth()) {
    const int line = view->CaretY();
    const int length = line <= view->Lines()->Count() ? int(view->Lines()->Get(line - 1).size()) : 0;
    // Selects the whole line with the caret at its end: 12 characters are selected from column 1
    // to 13. A caret line beyond the text has length 0 and yields an empty selection.
    view->SetCaretAndSelection(BufferCoord(length + 1, line), BufferCoord(1, line), BufferCoord(length + 1, line));
  }
}

void TformChild::srcEditMouseUp(TCustomSrcEdit *view, Qt::MouseButton button) {
  // Ctrl+left and middle clicks are the caret actions of the main window.
  if (button != Qt::LeftButton || CtrlKeyDown())
    return;
  // The view places its caret on the release itself: the rule looks once it has.
  QPointer<TCustomSrcEdit> guard(view);
  QMetaObject::invokeMethod(this, [this, guard] {
    // The call runs later from the event queue, when the view may already be gone; the guard is
    // then null.
    if (!guard || srcCompleteParams->EditorsCount() == 0)
      return;
    const QString text = guard->LineText();
    // CaretX counts from 1, so the character before the caret has index CaretX - 2. Right after
    // "foo(" the caret is at 5 and index 3 is the parenthesis.
    const int before = guard->CaretX() - 2;
    if (before >= 0 && before < text.size() && text[before] == u'(')
      srcCompleteParams->ActivateCompletion(guard);
  }, Qt::QueuedConnection);
}
