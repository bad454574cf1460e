// The comparison text view: keys, mouse, drops and editing.
#include "tools/CodeEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

// Turns keys, mouse actions and drops into caret moves, selections and edits of the line list.
// Handlers write the wanted column and line into FCaretX and FCaretY, then call UpdateCaret before
// the caret's place is used again. The selection runs between FAnchorOffset and FCaretOffset, so a
// plain move collapses it afterwards, while a Shift move or a drag leaves the anchor alone.
// Editing commands note the old selection and caret, delete the selected range, change the lines
// inside BeginUpdate and EndUpdate where several change, and then journal the result.
bool IsWordChar(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

QString FirstDroppedFile(const QMimeData *mime) {
  if (!mime || !mime->hasUrls())
    return QString();
  // The first local file wins and further ones are ignored; links to other places are skipped. An
  // empty result means that no file is being dragged.
  for (const QUrl &url : mime->urls())
    if (url.isLocalFile())
      return url.toLocalFile();
  return QString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys

bool TCodeEdit::focusNextPrevChild(bool next) {
  // Refusing the focus change makes Qt deliver Tab to keyPressEvent, which types it as a
  // character.
  if (FWantTabs)
    return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TCodeEdit::keyPressEvent(QKeyEvent *event) {
  if (OnKeyDown && OnKeyDown(this, event))
    return;
  const Qt::KeyboardModifiers mods = event->modifiers();
  // An ignored key goes on to the parent widget, so Alt combinations stay available to the window.
  if (mods & Qt::AltModifier) {
    event->ignore();
    return;
  }
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  // Taken before the caret moves, because collapsing the selection below would hide that an old
  // highlight has to be repainted.
  const bool hadSelection = SelLength() > 0;
  const int count = FLines.Count();
  const int key = event->key();

  // These commands return at once and skip the caret handling at the end. Other Ctrl keys fall
  // through, since Home, End, Left and Right have Ctrl forms below.
  if (ctrl) {
    switch (key) {
    case Qt::Key_A: SelectAll(); return;
    case Qt::Key_C: CopyToClipboard(); return;
    case Qt::Key_V:
      if (!FReadOnly)
        PasteFromClipboard();
      return;
    case Qt::Key_X: CutToClipboard(); return;
    default: break;
    }
  }

  // Vertical moves start from FWantedCol and leave it unchanged. With a wanted column of 20, each
  // Down tries column 20 again, even after passing a line of 5 characters.
  bool keepWanted = false;
  switch (key) {
  case Qt::Key_PageUp:
    // The line may go below zero here, and past the last line for Page Down; nothing indexes the
    // lines with it before UpdateCaret runs.
    FCaretY -= FVisibleRows;
    FCaretX = FWantedCol;
    keepWanted = true;
    break;
  case Qt::Key_PageDown:
    FCaretY += FVisibleRows;
    FCaretX = FWantedCol;
    keepWanted = true;
    break;
  case Qt::Key_Home:
    FCaretX = 0;
    if (ctrl)
      FCaretY = 0;
    break;
  case Qt::Key_End:
    if (ctrl)
      FCaretY = std::max(0, count - 1);
    // The test for no lines also protects the clamp, whose upper bound would otherwise be -1,
    // below its lower bound.
    FCaretX = count ? int(FLines.Strings(std::clamp(FCaretY, 0, count - 1)).size()) : 0;
    break;
  case Qt::Key_Up:
    --FCaretY;
    FCaretX = FWantedCol;
    keepWanted = true;
    break;
  case Qt::Key_Down:
    ++FCaretY;
    FCaretX = FWantedCol;
    keepWanted = true;
    break;
  case Qt::Key_Left:
    if (ctrl) {
      WordLeft();
    } else if (FCaretX > 0) {
      --FCaretX;
    } else if (FCaretY > 0) {
      --FCaretY;
      FCaretX = int(FLines.Strings(FCaretY).size());
    }
    break;
  case Qt::Key_Right:
    if (ctrl) {
      WordRight();
    } else if (count && FCaretX < FLines.Strings(FCaretY).size()) {
      ++FCaretX;
    } else if (FCaretY < count - 1) {
      ++FCaretY;
      FCaretX = 0;
    }
    break;
  case Qt::Key_Delete:
    if (!ctrl)
      DeleteChar(false);
    return;
  case Qt::Key_Backspace:
    DeleteChar(true);
    return;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    BreakLine();
    return;
  case Qt::Key_Tab:
    if (FWantTabs)
      TypeChar(u'\t');
    else
      event->ignore();
    return;
  default: {
    const QString text = event->text();
    if (!ctrl && text.size() == 1 && text[0].isPrint()) {
      TypeChar(text[0]);
    } else {
      event->ignore();
    }
    return;
  }
  }

  // UpdateCaret comes first because the wanted column and the collapsed selection are both taken
  // from the settled caret.
  UpdateCaret();
  if (!keepWanted)
    FWantedCol = FCaretX;
  if (!shift)
    CollapseSelection();
  ScrollCaretIntoView();
  if (hadSelection || shift)
    viewport()->update();
  DoChangeEvents();
}

void TCodeEdit::WordRight() {
  const int count = FLines.Count();
  if (!count)
    return;
  // Strings returns by value; binding the result to a const reference keeps that temporary alive
  // until the method ends.
  const QString &text = FLines.Strings(FCaretY);
  if (FCaretX >= text.size()) {
    if (FCaretY < count - 1) {
      ++FCaretY;
      FCaretX = 0;
    }
    return;
  }
  int x = FCaretX;
  // Skips the rest of the word, then the blanks after it, so the caret lands on the next word: in
  // "ab  cd" it goes from column 0 to 4. Everything up to code 32 counts as blank, so punctuation
  // belongs to the word.
  while (x < text.size() && text[x].unicode() > 32)
    ++x;
  while (x < text.size() && text[x].unicode() <= 32)
    ++x;
  FCaretX = x;
}

void TCodeEdit::WordLeft() {
  if (!FLines.Count())
    return;
  const QString &text = FLines.Strings(FCaretY);
  int x = std::min(FCaretX, int(text.size()));
  while (x > 0 && text[x - 1].unicode() <= 32)
    --x;
  // Only blanks, or nothing, stood before the caret, so it goes to the end of the previous line,
  // or to column 0 on the first line.
  if (x == 0) {
    if (FCaretY > 0) {
      --FCaretY;
      FCaretX = int(FLines.Strings(FCaretY).size());
    } else {
      FCaretX = 0;
    }
    return;
  }
  while (x > 0 && text[x - 1].unicode() > 32)
    --x;
  FCaretX = x;
}

// ---------------------------------------------------------------------------
// Mouse

void TCodeEdit::mousePressEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  // Marks the button as down, which mouseMoveEvent requires before it treats movement as a drag.
  FMouseState = 1;
  const QPoint p = event->position().toPoint();
  if (p.x() <= FGutterWidth)
    return;
  if (event->button() == Qt::LeftButton) {
    const QPoint pos = PosFromPoint(p);
    FCaretX = pos.x();
    FCaretY = pos.y();
    UpdateCaret();
    FWantedCol = FCaretX;
    CollapseSelection();
    DoChangeEvents();
  } else if (event->button() == Qt::RightButton && FPopupMenu) {
    // Set before the menu opens, so that its handlers can tell which view it was opened for.
    FPopupMenu->setProperty("PopupComponent", QVariant::fromValue<QObject *>(this));
    FPopupMenu->popup(event->globalPosition().toPoint());
  }
}

void TCodeEdit::mouseDoubleClickEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  FMouseState = 1;
  const QPoint p = event->position().toPoint();
  if (event->button() != Qt::LeftButton || p.x() <= FGutterWidth || !FLines.Count())
    return;
  const QPoint pos = PosFromPoint(p);
  const QString &text = FLines.Strings(pos.y());
  if (pos.x() >= text.size() || !IsWordChar(text[pos.x()]))
    return;
  int start = pos.x(), end = pos.x();
  // Widens to both sides over ASCII letters and digits, leaving end one past the last one. In
  // "foo_bar" a double click on column 5 gives 4 to 7, selecting "bar", because the underscore
  // stops the search.
  while (start > 0 && IsWordChar(text[start - 1]))
    --start;
  while (end < text.size() && IsWordChar(text[end]))
    ++end;
  // The anchor takes the word's start and the caret its end; collapsing the selection here would
  // lose the word.
  FAnchorOffset = PosToOffset(QPoint(start, pos.y()));
  FCaretX = end;
  FCaretY = pos.y();
  UpdateCaret();
  FWantedCol = FCaretX;
  DoChangeEvents();
}

void TCodeEdit::mouseMoveEvent(QMouseEvent *event) {
  if (FMouseState != 1 || event->buttons() != Qt::LeftButton)
    return;
  const QPoint p = event->position().toPoint();
  // Within one line height of the top or bottom edge, each move event scrolls by one line.
  // Scrolling comes before PosFromPoint so that the point is mapped to the text now shown under
  // it.
  if (p.y() < FLineHeight)
    ScrollToLine(FTopLine - 1);
  else if (p.y() > viewport()->height() - FLineHeight)
    ScrollToLine(FTopLine + 1);
  if (p.x() < FGutterWidth + TextMargin + FCharWidth)
    ScrollToColumn(FFirstCol - 1);
  else if (p.x() > viewport()->width() - FCharWidth)
    ScrollToColumn(FFirstCol + 1);
  // The anchor is left where it was, so the selection stretches from there to the pointer.
  const QPoint pos = PosFromPoint(p);
  FCaretX = pos.x();
  FCaretY = pos.y();
  UpdateCaret();
  FWantedCol = FCaretX;
  DoChangeEvents();
}

void TCodeEdit::mouseReleaseEvent(QMouseEvent *) {
  FMouseState = 0;
}

void TCodeEdit::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  if (OnEnter)
    OnEnter(this);
}

void TCodeEdit::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  if (OnExit)
    OnExit(this);
}

// ---------------------------------------------------------------------------
// Drops: files from outside, and drags from the program's own lists

// Entering answers as moving over the view does.
void TCodeEdit::dragEnterEvent(QDragEnterEvent *event) { dragMoveEvent(event); }

void TCodeEdit::dragMoveEvent(QDragMoveEvent *event) {
  // A local file is offered to OnDropFiles first; OnDragOver is asked only when there is no such
  // file or no file handler.
  if (OnDropFiles && !FirstDroppedFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else if (OnDragOver && OnDragOver(this, event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TCodeEdit::dropEvent(QDropEvent *event) {
  const QString file = FirstDroppedFile(event->mimeData());
  if (OnDropFiles && !file.isEmpty()) {
    // Starts as refused, so a handler has to set it to take the file. A refused file ends here and
    // is not passed on to OnDragDrop.
    bool accepted = false;
    OnDropFiles(this, file, accepted);
    if (accepted)
      event->acceptProposedAction();
    else
      event->ignore();
    return;
  }
  // OnDragOver is asked again at the drop itself, so a drag it no longer accepts never reaches
  // OnDragDrop.
  if (OnDragDrop && OnDragOver && OnDragOver(this, event)) {
    OnDragDrop(this, event);
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}

// ---------------------------------------------------------------------------
// Editing. Every change goes through the line list's Put, Insert and Delete;
// each command leaves one entry in the journal.

void TCodeEdit::RecordUndo(int Kind, int SelStartBefore, int SelEndBefore, int CaretBefore,
                           const QString &Text) {
  TUndo::TUndoItem item;
  item.Kind = Kind;
  item.SelStartBefore = SelStartBefore;
  item.SelEndBefore = SelEndBefore;
  item.CaretBefore = CaretBefore;
  // The After fields read the view's present state, so this must run once the edit is done and the
  // caret has settled; the Before values have to be saved by the caller.
  item.SelStartAfter = SelStart();
  item.SelEndAfter = SelStart() + SelLength();
  item.CaretAfter = FCaretOffset;
  item.Text = Text;
  FUndo.Add(item);
}

// Typing, Enter, Backspace, Delete and inserting end here: the caret settles with the
// selection collapsed on it and the journal gets the entry. Where the caret moved, the
// wanted column and the view follow it.
void TCodeEdit::EndEdit(int Kind, int SelStartBefore, int SelEndBefore, int CaretBefore,
                        const QString &Text, bool CaretMoved) {
  UpdateCaret();
  CollapseSelection();
  if (CaretMoved)
    FWantedCol = FCaretX;
  RecordUndo(Kind, SelStartBefore, SelEndBefore, CaretBefore, Text);
  if (CaretMoved)
    ScrollCaretIntoView();
  DoChangeEvents();
}

void TCodeEdit::DeleteRange(int From, int To) {
  if (To <= From || !FLines.Count())
    return;
  // Removing everything leaves no lines at all, not one empty line. The caret is not set on this
  // path, so commands that go on to insert add an empty line and call UpdateCaret before they
  // index the list.
  if (From <= 0 && To >= FLines.TotalLength()) {
    FLines.Clear();
    return;
  }
  const QPoint a = OffsetToPos(From);
  const QPoint b = OffsetToPos(To);
  FLines.BeginUpdate();
  // Joins what precedes the range to what follows it. For "abcd", "ef", "ghij" and the range 2 to
  // 12, each break counting 2, the first line becomes "abij" and the other two go.
  FLines.Put(a.y(), FLines.Strings(a.y()).left(a.x()) + FLines.Strings(b.y()).mid(b.x()));
  // Deleting from the bottom up keeps the remaining indexes valid.
  for (int line = b.y(); line > a.y(); --line)
    FLines.Delete(line);
  FCaretX = a.x();
  FCaretY = a.y();
  FLines.EndUpdate();
  UpdateCaret();
  CollapseSelection();
}

void TCodeEdit::DeleteSelection() {
  if (FReadOnly || SelLength() == 0)
    return;
  const int s = SelStart(), e = s + SelLength(), c = FCaretOffset;
  // The text must be read before DeleteRange removes it, as the journal entry needs it.
  const QString text = GetSelText();
  DeleteRange(s, e);
  RecordUndo(2, s, e, c, text);
  ScrollCaretIntoView();
  DoChangeEvents();
}

void TCodeEdit::TypeChar(QChar c) {
  if (FReadOnly)
    return;
  // Saved before DeleteRange, which collapses the selection and moves the caret.
  const int s = SelStart(), e = s + SelLength(), caret = FCaretOffset;
  DeleteRange(s, e);
  if (!FLines.Count())
    FLines.Add(QString());
  UpdateCaret();
  QString line = FLines.Strings(FCaretY);
  line.insert(FCaretX, c);
  FLines.Put(FCaretY, line);
  ++FCaretX;
  EndEdit(0, s, e, caret, QString(c));
}

void TCodeEdit::BreakLine() {
  if (FReadOnly)
    return;
  const int s = SelStart(), e = s + SelLength(), caret = FCaretOffset;
  DeleteRange(s, e);
  FLines.BeginUpdate();
  if (!FLines.Count())
    FLines.Add(QString());
  UpdateCaret();
  const QString line = FLines.Strings(FCaretY);
  // At either end of a line only an empty line is inserted, and the existing line keeps its text
  // untouched; at column 0 it moves down below the new one. Only a break inside a line rewrites
  // it: "abcd" at column 1 becomes "a" and "bcd".
  if (FCaretX == 0) {
    FLines.Insert(FCaretY, QString());
  } else if (FCaretX >= line.size()) {
    FLines.Insert(FCaretY + 1, QString());
  } else {
    FLines.Put(FCaretY, line.left(FCaretX));
    FLines.Insert(FCaretY + 1, line.mid(FCaretX));
  }
  ++FCaretY;
  FCaretX = 0;
  FLines.EndUpdate();
  EndEdit(3, s, e, caret, QStringLiteral("\r\n"));
}

// Backspace and Delete: a selection goes whole; else the character or line break after
// the caret goes, Backspace first stepping the caret back over the one before it.
void TCodeEdit::DeleteChar(bool Back) {
  if (FReadOnly)
    return;
  // DeleteSelection writes its own journal entry, so returning here keeps the command to one
  // entry.
  if (SelLength() > 0) {
    DeleteSelection();
    return;
  }
  if (!FLines.Count())
    return;
  // Taken before Backspace steps back, so the journal holds the caret's original place.
  const int caret = FCaretOffset;
  if (Back) {
    if (FCaretX > 0) {
      --FCaretX;
    } else if (FCaretY > 0) {
      --FCaretY;
      FCaretX = int(FLines.Strings(FCaretY).size());
    } else {
      return;
    }
  }
  QString removed;
  const QString line = FLines.Strings(FCaretY);
  // Backspace at column 0 has by now moved to the end of the previous line, so it takes the
  // joining branch below, just as Delete does at a line's end.
  if (FCaretX < line.size()) {
    removed = line.mid(FCaretX, 1);
    FLines.Put(FCaretY, QString(line).remove(FCaretX, 1));
  } else if (FCaretY < FLines.Count() - 1) {
    FLines.BeginUpdate();
    FLines.Put(FCaretY, line + FLines.Strings(FCaretY + 1));
    FLines.Delete(FCaretY + 1);
    FLines.EndUpdate();
    removed = QStringLiteral("\r\n");
  } else {
    return;
  }
  // Delete leaves the caret where it stood, so the wanted column and the view stay.
  EndEdit(1, caret, caret, caret, removed, Back);
}

void TCodeEdit::InsertText(const QString &Text) {
  if (FReadOnly)
    return;
  const int s = SelStart(), e = s + SelLength(), caret = FCaretOffset;
  DeleteRange(s, e);
  // CR LF stands first among the alternatives so that the pair counts as one break and not two.
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  QStringList pieces = Text.split(breaks);  // a final break leaves an empty last piece
  const bool endsWithBreak = pieces.size() > 1 && pieces.last().isEmpty();
  FLines.BeginUpdate();
  if (!FLines.Count())
    FLines.Add(QString());
  UpdateCaret();
  const QString line = FLines.Strings(FCaretY);
  // Inside a line, the first piece joins the text before the caret and the last piece the text
  // after it. Inserting "X", "Y", "Z" into "abcd" at column 2 gives "abX", "Y", "Zcd", with the
  // caret after the Z.
  if (FCaretX > 0) {
    const QString before = line.left(FCaretX), after = line.mid(FCaretX);
    if (pieces.size() == 1) {
      FLines.Put(FCaretY, before + pieces[0] + after);
      FCaretX += int(pieces[0].size());
    } else {
      FLines.Put(FCaretY, before + pieces[0]);
      for (int i = 1; i < pieces.size() - 1; ++i)
        FLines.Insert(FCaretY + i, pieces[i]);
      const int last = FCaretY + int(pieces.size()) - 1;
      FLines.Insert(last, pieces.last() + after);
      FCaretY = last;
      FCaretX = int(pieces.last().size());
    }
  } else if (endsWithBreak) {
    pieces.removeLast();
    for (int i = 0; i < pieces.size(); ++i)
      FLines.Insert(FCaretY + i, pieces[i]);
    FCaretY += int(pieces.size());
  } else {
    for (int i = 0; i < pieces.size() - 1; ++i)
      FLines.Insert(FCaretY + i, pieces[i]);
    FCaretY += int(pieces.size()) - 1;
    FLines.Put(FCaretY, pieces.last() + line);
    FCaretX = int(pieces.last().size());
  }
  FLines.EndUpdate();
  EndEdit(3, s, e, caret, Text);
}
