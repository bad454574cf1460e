// Text editing: the selection replacement, its primitive and the editing commands.
#include "editor/SrcEdit.h"

#include <QRegularExpression>

#include <algorithm>

void TCustomSrcEdit::SetSelText(const QString &value) {
  BeginUndoBlock();
  SetSelTextPrimitive(FActiveSelectionMode, value, true);
  EndUndoBlock();
}

// Normal-mode replacement only for now; the editing commands build on it.
void TCustomSrcEdit::SetSelTextPrimitive(TSrcSelectionMode mode, const QString &value, bool addToUndo) {
  (void)mode;
  (void)addToUndo;
  BeginUpdate();
  TBufferCoord b = BlockBegin(), e = BlockEnd();
  if (FLines->Count() == 0)
    FLines->Add(QString());
  if (!SelAvail()) {
    b = e = CaretXY();
  }
  const QString first = FLines->Get(b.Line - 1);
  const QString last = FLines->Get(e.Line - 1);
  const QString head = first.left(b.Char - 1).leftJustified(b.Char - 1, u' ');
  const QString tail = last.mid(e.Char - 1);
  if (e.Line > b.Line)
    FLines->DeleteLines(b.Line, e.Line - b.Line);
  const QStringList parts = value.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  FLines->Put(b.Line - 1, head + parts.first() + (parts.size() == 1 ? tail : QString()));
  for (int i = 1; i < parts.size(); ++i)
    FLines->Insert(b.Line - 1 + i, parts[i] + (i == parts.size() - 1 ? tail : QString()));
  const int endLine = b.Line + int(parts.size()) - 1;
  const int endChar = (parts.size() == 1 ? int(head.size()) : 0) + int(parts.last().size()) + 1;
  InternalSetCaretXY(BufferCoord(endChar, endLine));
  SetBlockBegin(CaretXY());
  EndUpdate();
}

void TCustomSrcEdit::ClearSelection() {
  if (SelAvail())
    SetSelText(QString());
}

void TCustomSrcEdit::InsertBlock(const TBufferCoord &blockBegin, const TBufferCoord &blockEnd, const QString &text,
                                 bool addToUndo) {
  (void)blockBegin;
  (void)blockEnd;
  (void)text;
  (void)addToUndo;
}

int TCustomSrcEdit::LeftSpaces(const QString &line, bool expandTabs) const {
  if (!(FOptions & eoAutoIndent))
    return 0;
  int n = 0;
  for (QChar c : line) {
    if (c.unicode() > 32)
      break;
    n += (expandTabs && c == u'\t') ? FTabWidth : 1;
  }
  return n;
}

QString TCustomSrcEdit::GetLeftSpacing(int charCount, bool wantTabs) const {
  if (!wantTabs || (FOptions & eoTabsToSpaces) || charCount < FTabWidth)
    return QString(charCount, u' ');
  return QString(charCount / FTabWidth, u'\t') + QString(charCount % FTabWidth, u' ');
}

void TCustomSrcEdit::DoBlockIndent() {}
void TCustomSrcEdit::DoBlockUnindent() {}
void TCustomSrcEdit::DoTabKey() {}
void TCustomSrcEdit::DoShiftTabKey() {}
void TCustomSrcEdit::DoCaseChange(TSrcEditorCommand command) { (void)command; }

void TCustomSrcEdit::ExecuteEditCommand(TSrcEditorCommand command, QChar aChar, void *data) {
  (void)data;
  if (ReadOnly())
    return;
  switch (command) {
  case ecChar:
    if (aChar.unicode() >= 32 || aChar == u'\t')
      SetSelText(QString(aChar));
    break;
  case ecLineBreak:
    SetSelText(QStringLiteral("\r\n"));
    break;
  default:
    break;
  }
}
