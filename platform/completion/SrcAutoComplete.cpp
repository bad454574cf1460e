// Parsing the template list and expanding a template into an editor.
#include "platform/completion/SrcAutoComplete.h"

#include "editor/SrcEdit.h"

// Parses a flat template list into parallel name and text lists, and replaces the name before an
// editor's caret with the matching text. SetEditor hooks a key-down and a key-press handler into
// one editor at a time: the first runs Execute when the shortcut matches, the second then drops
// the character that key would type. Execute finds the name with TokenBeforeCaret and
// TemplateIndex and changes the editor inside one undo block.
TSrcAutoComplete::TSrcAutoComplete(QObject *parent) : QObject(parent) {}

TSrcAutoComplete::~TSrcAutoComplete() { SetEditor(nullptr); }

void TSrcAutoComplete::SetAutoCompleteList(const QStringList &list) {
  FAutoCompleteList = list;
  FNames.clear();
  FTexts.clear();
  int i = 0;
  while (i < list.size()) {
    const QString &name = list[i];
    ++i;
    if (name.isEmpty() || name.startsWith(u'='))
      continue;
    if (i < list.size() && list[i].startsWith(u'|'))
      ++i;
    QStringList lines;
    while (i < list.size() && list[i].startsWith(u'=')) {
      lines.append(list[i].mid(1));
      ++i;
    }
    // A name without "=" lines still gets an empty text, so FNames and FTexts keep the same
    // indexes.
    FNames.append(name);
    FTexts.append(lines.join(QStringLiteral("\r\n")));
  }
}

int TSrcAutoComplete::TemplateIndex(const QString &name) const {
  for (int i = 0; i < FNames.size(); ++i)
    if (FNames[i].compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

void TSrcAutoComplete::SetEditor(TCustomSrcEdit *editor) {
  if (FEditor == editor)
    return;
  if (FEditor) {
    FEditor->KbdHandler()->RemoveKeyDownHandler(this);
    FEditor->KbdHandler()->RemoveKeyPressHandler(this);
  }
  FEditor = editor;
  if (!editor)
    return;
  // The handlers are stored in the editor, so they hold a guarded pointer and do nothing once this
  // object is gone.
  QPointer<TSrcAutoComplete> self(this);
  editor->KbdHandler()->AddKeyDownHandler(this, [self, editor](void *, int &key, TShiftState shift) {
    if (!self)
      return;
    // Cleared on every key down, so a shortcut that typed no character cannot swallow that of a
    // later key.
    self->FSwallowChar = false;
    if (self->ShortCut != 0 && ::ShortCut(key, shift) == self->ShortCut) {
      key = 0;
      // The shortcut's own character (the blank of Ctrl+Alt+Space) is not typed.
      self->FSwallowChar = true;
      self->Execute(editor);
    }
  });
  editor->KbdHandler()->AddKeyPressHandler(this, [self](void *, QChar &key) {
    if (self && self->FSwallowChar) {
      self->FSwallowChar = false;
      key = QChar();
    }
  });
}

QString TSrcAutoComplete::TokenBeforeCaret(TCustomSrcEdit *editor) const {
  const QString line = editor->LineText();
  const int caret = std::min(editor->CaretX() - 1, int(line.size()));
  int start = caret;
  while (start > 0 && line[start - 1] != u'\t' && !EndOfTokenChr.contains(line[start - 1]))
    --start;
  return line.mid(start, caret - start);
}

bool TSrcAutoComplete::Execute(TCustomSrcEdit *editor) {
  if (!editor || FExpanding)
    return false;
  const QString token = TokenBeforeCaret(editor);
  const int index = token.isEmpty() ? -1 : TemplateIndex(token);
  if (index < 0)
    return false;
  QString value = FTexts[index];
  if (OnBeforeInsert)
    OnBeforeInsert(this, value, token);
  FExpanding = true;
  const TBufferCoord end = editor->CaretXY();
  const TBufferCoord start = BufferCoord(end.Char - int(token.size()), end.Line);
  // The indent of the following lines: the display column where the name starts.
  const int column = editor->BufferToDisplayPos(start).Column - 1;
  const int tabWidth = std::max(1, editor->TabWidth());
  // With tabs kept, column 10 and tab width 4 give two tabs and two blanks.
  const QString indent = (editor->Options() & eoTabsToSpaces)
                             ? QString(column, u' ')
                             : QString(column / tabWidth, u'\t') + QString(column % tabWidth, u' ');
  QStringList lines = value.split(QStringLiteral("\r\n"));
  for (int i = 1; i < lines.size(); ++i)
    lines[i] = indent + lines[i];
  QString text = lines.join(QStringLiteral("\r\n"));
  // Searched after indenting, so the offset already counts the added indents.
  const int caretMark = int(text.indexOf(u'|'));
  if (caretMark >= 0)
    text.remove(caretMark, 1);
  editor->BeginUndoBlock();
  editor->SetCaretAndSelection(end, start, end);
  editor->SetSelText(text);
  if (caretMark >= 0) {
    const QString before = text.left(caretMark);
    const int breaks = int(before.count(QStringLiteral("\r\n")));
    const int lastBreak = int(before.lastIndexOf(QStringLiteral("\r\n")));
    // On a later line the offset is taken from the last CR LF. With start.Char 5, "ab", CR LF,
    // four blanks and "c|" put the mark at 9 and the break at 2, so x = 9 - 4 + 1 = 6, just after
    // "c".
    const int x = breaks == 0 ? start.Char + caretMark : caretMark - (lastBreak + 2) + 1;
    editor->SetCaretXY(BufferCoord(x, start.Line + breaks));
  }
  editor->EndUndoBlock();
  FExpanding = false;
  return true;
}

TCustomSrcEdit *TSrcAutoComplete::Editor() const { return FEditor; }
