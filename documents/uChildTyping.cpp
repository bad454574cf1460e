// The document window's typing aids: closing tags, pairs, entities, replacements, brace blocks, indents, comment stars, column typing.
#include "codeassist/uCompletionContext.h"
#include "documents/DocumentHost.h"
#include "documents/TextCommands.h"
#include "documents/TypingAids.h"
#include "documents/ViewInsert.h"
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/ui/VirtualKeys.h"
#include "services/uMainLists.h"

#include <QDateTime>

namespace {

bool IsCommentAttribute(const QString &name) {
  return name == QLatin1String("ML: Comment") || name == QLatin1String("Php: Comment") ||
         name == QLatin1String("Php: DocComment") || name == QLatin1String("Css: Comment") ||
         name == QLatin1String("Es: Comment");
}

bool IsBlockCommentAttribute(const QString &name) {
  return name == QLatin1String("Php: Comment") || name == QLatin1String("Php: DocComment") ||
         name == QLatin1String("Css: Comment") || name == QLatin1String("Es: Comment");
}

// The attribute at the end of the caret line or, when it has none, of the nearest line above
// that has one; `line` gets that line's number (0 when none).
QString AttributeAtLineEndOrAbove(TCustomSrcEdit *view, int &line) {
  // The caret line is tried first, then the lines above it. `line` is both the counter and the
  // result, so it already holds the right number at the early return.
  for (line = view->CaretY(); line >= 1; --line) {
    const QString name = AttributeNameAt(view, BufferCoord(int(view->Lines()->Get(line - 1).size()), line));
    if (!name.isEmpty())
      return name;
  }
  line = 0;
  return QString();
}

// Lines before the caret line joined without separators, then the caret line up to the caret.
QString TextUpToCaret(TCustomSrcEdit *view) {
  QString text;
  // The second condition covers a caret that stands below the last line of the text.
  for (int i = 0; i < view->CaretY() - 1 && i < view->Lines()->Count(); ++i)
    text += view->Lines()->Get(i);
  return text + view->LineText().left(view->CaretX() - 1);
}

// The part of TextUpToCaret that the backward scan for a tag start can reach: from the nearest
// line holding "<" (or, unless `fromList`, ">" or "/", which end the scan) up to the caret.
QString TextUpToTagStart(TCustomSrcEdit *view, bool fromList) {
  QString text = view->LineText().left(view->CaretX() - 1);
  auto stops = [fromList](const QString &line) {
    return line.contains(u'<') || (!fromList && (line.contains(u'>') || line.contains(u'/')));
  };
  for (int i = view->CaretY() - 2; i >= 0 && !stops(text); --i)
    text.prepend(view->Lines()->Get(i));
  return text;
}

// At the end of the line this gives a null character, so comparisons with a bracket simply fail.
QChar CharAtCaret(TCustomSrcEdit *view) {
  const QString line = view->LineText();
  const int at = view->CaretX() - 1;
  return at >= 0 && at < line.size() ? line[at] : QChar();
}

// Plain markup at the caret, not a script or style inside it.
bool MarkupAtCaret(TCustomSrcEdit *view) {
  // The language is a set of bits and may hold markup together with an embedded language, so both
  // halves of the test are needed.
  const TSrcWebLanguages language = LanguageAtCaret(view);
  return (language & wlMarkup) && !(language & (wlPhp | wlCss | wlEs));
}

// Markup or XML at the caret, or a PHP string inside markup: where closing tags are offered.
bool InTagContext(TCustomSrcEdit *view) {
  if (dynamic_cast<TSrcXmlHighlighter *>(view->Highlighter()) || MarkupAtCaret(view))
    return true;
  return IsPhpStringAttribute(AttributeAtCaretOrBefore(view));
}

bool HasTagHighlighter(TCustomSrcEdit *view) {
  return MarkupHighlighterOf(view) || dynamic_cast<TSrcXmlHighlighter *>(view->Highlighter());
}

// Runs `work` with the editor's trimming of trailing blanks off, so inserted indents stay.
template <typename Work> void WithoutTrimming(TCustomSrcEdit *view, Work work) {
  const TSrcEditorOptions options = view->Options();
  view->SetOptions(options & ~TSrcEditorOptions(eoTrimTrailingSpaces));
  work();
  // Puts back just the trimming bit, and only if it was set before; other options that `work` may
  // have changed are kept.
  view->SetOptions(view->Options() | (options & TSrcEditorOptions(eoTrimTrailingSpaces)));
}

// A column block also counts when it is only a caret over several lines: that is how one types into all of them.
bool ColumnBlockSelected(TCustomSrcEdit *view) {
  return view->ActiveSelectionMode() == smColumn && view->BlockBegin() != view->BlockEnd();
}

} // namespace

// Handles the keys that must be caught before they become characters: Backspace in a column block
// and Enter. Setting key to 0 marks it as handled; a return without that leaves it to the editor.
void TformChild::srcEditKeyDown(int &key, Qt::KeyboardModifiers modifiers) {
  (void)modifiers;
  // The key state is recorded before any return, so it is also right for a read-only view or an
  // open list.
  LastKeyDown = uint8_t(key);
  if (key == vk::Control || key == vk::Menu)
    LastModifierTick = QDateTime::currentMSecsSinceEpoch();
  if (key == vk::Return)
    FEnterHeld = true;
  TCustomSrcEdit *view = GetActiveEditor();
  // An open list has the keyboard: its keys are its own.
  if (srcCompleteCode->Active() || srcCompleteCloseTag->Active() || view->ReadOnly())
    return;
  const TTypingOptions options = CurrentTypingOptions();
  if (key == vk::Back && ColumnBlockSelected(view)) {
    const TDocumentHost *host = DocumentHost();
    // Without a host the stored setting decides. If direct writing is off, the key is left
    // unchanged for the editor.
    if (host ? host->SelectionDirect() : StoredSelectionDirect()) {
      BackspaceInColumnBlock(view);
      key = 0;
    }
    return;
  }
  if (key != vk::Return || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
    return;
  // The last character typed was a "{" that waits for Enter, see srcEditKeyPress. That brace is
  // removed first, because InsertBraceBlock writes the whole block including its own.
  if (PendingBraceBlock) {
    PendingBraceBlock = false;
    view->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
    InsertBraceBlock(view);
    key = 0;
    return;
  }
  // The statement indent is tried before the comment star, and the first that applies consumes the
  // key.
  if (options.AutomaticIndent && IndentAfterStatement(view)) {
    key = 0;
    return;
  }
  if (options.CommentsStar && ContinueBlockComment(view))
    key = 0;
}

// Tries the typing aids in a fixed order, and the first that applies wins: column block, completed
// call, closing tag, replacement, entity, then pairs. A null key means the aid has written the
// text itself; otherwise the editor types the key.
void TformChild::srcEditKeyPress(QChar &key) {
  LastTypedChar = key;
  // Any further character ends the wait for Enter. Enter itself is still recognized, because
  // srcEditKeyDown sees it earlier.
  PendingBraceBlock = false;
  TCustomSrcEdit *view = GetActiveEditor();
  // A ")" that closes a completed call ends a word list opened inside its arguments (a variable
  // name never holds one), so it steps over the inserted ")" below instead of doubling it.
  if (!KeyPressFromList && key == u')' && srcCompleteCode->Active() && CompletedCallOpen >= 0 &&
      !CompletionAcceptsEndChar(CompletionContext, key) && view->CaretY() == CompletedCallLine &&
      CompletedCallBracketKey(key, view->LineText(), view->CaretX() - 1, CompletedCallOpen,
                              CompletedCallOpenTaken) == TCallBracketKey::StepOver)
    srcCompleteCode->CancelCompletion();
  // An open list handles its own keys, but a key that it passes on, marked by KeyPressFromList,
  // goes through.
  if ((!KeyPressFromList && (srcCompleteCode->Active() || srcCompleteCloseTag->Active())) || view->ReadOnly())
    return;
  if (ColumnBlockSelected(view)) {
    // Control characters are left to the editor; the return below still keeps them from the other
    // aids.
    if (key.unicode() > 31) {
      TypeIntoColumnBlock(view, key);
      key = QChar();
    }
    return;
  }
  if ((key == u'(' || key == u')' || key == u';') && CompletedCallOpen >= 0) {
    // The remembered column means something only on the line of the completed call; on another
    // line the key is typed as usual.
    const TCallBracketKey step =
        view->CaretY() == CompletedCallLine
            ? CompletedCallBracketKey(key, view->LineText(), view->CaretX() - 1, CompletedCallOpen, CompletedCallOpenTaken)
            : TCallBracketKey::Type;
    if (step == TCallBracketKey::StepOver)
      view->SetCaretXY(BufferCoord(view->CaretX() + 1, view->CaretY()));
    // Any answer but Type swallows the key; StepOver also moves the caret past the character that
    // is already there.
    if (step != TCallBracketKey::Type) {
      if (key == u'(')
        CompletedCallOpenTaken = true;
      else if (key == u';')
        CompletedCallOpen = -1; // the call is complete; the ")" keeps it for a following ";"
      key = QChar();
      return;
    }
  }
  const TTypingOptions options = CurrentTypingOptions();
  // A ">" that reaches this branch ends here even if no tag is added, so neither a replacement nor
  // an entity applies to it.
  if (key == u'>' && (options.CompleteEndTagsAdd || (options.CompleteEndTagsAddWhile && KeyPressFromList))) {
    if (AddClosingTag(view))
      key = QChar();
    return;
  }
  QString replacement;
  // Comes before entities and pairs, so a replacement for "(" takes precedence over the automatic
  // "()".
  if (LookupReplacement(Replacements, key, replacement)) {
    InsertTextIntoView(view, replacement, 0, false);
    key = QChar();
    return;
  }
  if (options.Umls) {
    const QString entity = CharToHtmlEntity(key);
    if (!entity.isEmpty() && ReplacesEntityAtCaret(view)) {
      InsertTextIntoView(view, entity, 0, false);
      key = QChar();
      return;
    }
  }
  if (key == u'(' && options.Specials0) {
    // The caret position counts from 1 within the inserted text, so 2 lands between the brackets.
    // If a "(" already follows, a single one is inserted, without a partner.
    InsertTextIntoView(view, CharAtCaret(view) == u'(' ? QStringLiteral("(") : QStringLiteral("()"), 2, false);
    key = QChar();
    if (srcCompleteParams->EditorsCount() > 0)
      srcCompleteParams->ActivateCompletion(view);
  } else if (key == u')' && options.Specials0) {
    // Steps over an existing ")" only when it has a matching bracket; otherwise the key is typed
    // normally.
    if (CharAtCaret(view) == u')' && view->GetMatchingBracketEx(view->CaretXY()).Line > 0) {
      view->SetCaretXY(BufferCoord(view->CaretX() + 1, view->CaretY()));
      key = QChar();
    }
  } else if (key == u'[' && options.Specials1) {
    InsertTextIntoView(view, QStringLiteral("[]"), 2, false);
    key = QChar();
  } else if (key == u'{' && options.Specials2) {
    // IndentAfterStatement has just indented this line for a single statement. A brace belongs
    // under the header instead, so one delete is sent and both flags drop before the brace goes
    // in.
    if (BraceUnindentPending && options.AutomaticIndent) {
      view->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
      BraceUnindentPending = StatementIndentPending = false;
    }
    // The "{" is typed as usual and the block waits: an Enter as the next key turns it into a
    // brace block, any other character cancels it.
    if (options.Specials2Linebreak) {
      PendingBraceBlock = true;
      return;
    }
    key = QChar();
    // With Enter still held down or text selected, a plain pair goes in on the same line instead
    // of a block over several lines.
    if (FEnterHeld || view->SelAvail())
      InsertTextIntoView(view, QStringLiteral("{}"), 2, false);
    else
      InsertBraceBlock(view);
  } else if ((key == u'\'' && options.Specials3) || (key == u'"' && options.Specials4)) {
    // Two equal quotes with the caret between them; typing a quote before an existing one does not
    // step over it.
    InsertTextIntoView(view, QString(2, key), 2, false);
    key = QChar();
  }
}

// FEnterHeld falls only when Enter itself is released, while the other two are cleared by the
// release of any key.
void TformChild::srcEditKeyUp(int key) {
  LastTypedChar = QChar();
  LastKeyDown = 0;
  if (key == vk::Return)
    FEnterHeld = false;
}

// The ">" just typed closes a start tag: its closing tag goes behind the caret.
bool TformChild::AddClosingTag(TCustomSrcEdit *view) {
  if (view->SelectionMode() != smNormal || !HasTagHighlighter(srcEdit) || !InTagContext(view))
    return false;
  // When the key comes from a list, the ">" is already in the text, so both helpers are told which
  // case applies.
  const QString name = TagClosedByGreater(TextUpToTagStart(view, KeyPressFromList), KeyPressFromList);
  bool needed;
  if (KeyPressFromList) {
    // The ">" is taken out for the question and put back right after it, so NeedsClosingTag sees
    // the same text as in the typed case. It must be back before any return below.
    view->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
    needed = NeedsClosingTag(name.toLower());
    view->CommandProcessor(ecChar, u'>', nullptr);
  } else {
    needed = NeedsClosingTag(name.toLower());
  }
  // Names with "/", "?" or "!" are end tags, processing instructions or declarations, and void
  // elements such as br take no end tag.
  if (!needed || name.isEmpty() || name.contains(u'/') || name.contains(u'?') || name.contains(u'!') ||
      IsVoidElement(name.toLower()))
    return false;
  // With the ">" already there, "</div>" goes in with the caret before it. Otherwise "></div>"
  // goes in with the caret at position 2, just after the ">", and the caller drops the typed key.
  if (KeyPressFromList)
    InsertTextIntoView(view, QStringLiteral("</") + name + u'>', 1, false);
  else
    InsertTextIntoView(view, QStringLiteral("></") + name + u'>', 2, false);
  return true;
}

void TformChild::srcCompleteCloseTagExecute(TSrcCompletionProposal *sender, QString &currentInput, bool &canExecute) {
  // Refused from the start, so every early return below leaves the list closed.
  canExecute = false;
  CompletionPrefix.clear();
  if (!CurrentTypingOptions().CompleteEndTags || currentInput.size() <= 1 ||
      !currentInput.endsWith(QLatin1String("</")))
    return;
  // Splits the text before the "</" off, so that the list matches on "</" alone: "abc</" gives the
  // prefix "abc". srcCompleteCloseTagCodeCompletion puts the prefix back.
  CompletionPrefix = currentInput.left(currentInput.size() - 2);
  currentInput = QStringLiteral("</");
  TCustomSrcEdit *view = sender->Editor() ? sender->Editor() : GetActiveEditor();
  if (!HasTagHighlighter(srcEdit) || !InTagContext(view))
    return;
  // Needs all the text up to the caret, since the open tag may stand many lines above.
  const QString name = InnermostOpenTag(TextUpToCaret(view));
  if (name.isEmpty())
    return;
  sender->ItemList = {QStringLiteral("</") + name + u'>'};
  sender->InsertList = sender->ItemList;
  canExecute = true;
}

void TformChild::srcCompleteCloseTagCodeCompletion(QString &value, QChar endToken) {
  // The inserted item already ends with ">", so the ">" that closed the list must not follow it.
  if (endToken == u'>')
    srcCompleteCloseTag->NoNextKey = true;
  // The list replaces the whole input, including the part split off earlier: "abc" and "</div>"
  // give "abc</div>".
  value = CompletionPrefix + value;
}

// Direct writing puts the character (or its replacement, or a pair around each part) into every
// line of the block; else the typed character fills the block.
void TformChild::TypeIntoColumnBlock(TCustomSrcEdit *view, QChar key) {
  const TBufferCoord b = view->BlockBegin(), e = view->BlockEnd();
  const int lo = std::min(b.Char, e.Char), hi = std::max(b.Char, e.Char);
  const QStringList parts = lo == hi ? QStringList(std::abs(e.Line - b.Line) + 1, QString())
                                     : view->SelText().split(QStringLiteral("\r\n"));
  const TDocumentHost *host = DocumentHost();
  const bool direct = host ? host->SelectionDirect() : StoredSelectionDirect();
  QStringList written;
  int shift = 0;
  if (direct) {
    const TTypingOptions options = CurrentTypingOptions();
    QString r;
    // The same precedence as in srcEditKeyPress: replacement, then entity, then pair, then the
    // plain character.
    bool found = LookupReplacement(Replacements, key, r);
    if (!found && options.Umls) {
      r = CharToHtmlEntity(key);
      found = !r.isEmpty();
    }
    // The position in `opening` also selects the closing character and the option in `switched`,
    // so the three must keep the same order: "[" is at 1, closes with "]" and depends on
    // Specials1.
    static const QString opening = QStringLiteral("([{'\""), closing = QStringLiteral(")]}'\"");
    const int pair = int(opening.indexOf(key));
    const bool switched[] = {options.Specials0, options.Specials1, options.Specials2, options.Specials3,
                             options.Specials4};
    if (!found && pair >= 0 && switched[pair]) {
      for (const QString &part : parts)
        written.append(key + part + closing[pair]);
      // Moves the block past the opening character, so the parts stay selected inside their new
      // pairs.
      shift = 1;
    } else {
      if (!found)
        r = QString(key);
      for (const QString &part : parts)
        written.append(r + part);
      // The block moves by the length of the written text, which is 6 for an entity such as
      // "&auml;".
      shift = int(r.size());
    }
  } else {
    // Each selected cell becomes the typed character: columns 3 to 7 give four of them in every
    // line.
    for (int i = 0; i < parts.size(); ++i)
      written.append(QString(hi - lo, key));
  }
  // A block of no width is a caret over several lines, which the view's selection text does not cover.
  if (lo == hi) {
    view->BeginUndoBlock();
    view->InsertBlock(BufferCoord(lo, std::min(b.Line, e.Line)), BufferCoord(lo, std::max(b.Line, e.Line)),
                      written.join(QStringLiteral("\r\n")), true);
    view->EndUndoBlock();
  } else {
    view->SetSelText(written.join(QStringLiteral("\r\n")));
  }
  // Writing the text changes the selection, so the column block is set up again. Both corners move
  // by the same shift, which keeps its width and lets the next key go into the same lines.
  view->SetActiveSelectionMode(smColumn);
  view->SetBlockBegin(BufferCoord(b.Char + shift, b.Line));
  view->SetBlockEnd(BufferCoord(e.Char + shift, e.Line));
}

// Removes the character left of the block in every line and leaves the selected text itself alone.
void TformChild::BackspaceInColumnBlock(TCustomSrcEdit *view) {
  const TBufferCoord b = view->BlockBegin(), e = view->BlockEnd();
  const int lo = std::min(b.Char, e.Char);
  // At column 1 there is nothing to the left to remove.
  if (lo <= 1)
    return;
  view->BeginUndoBlock();
  // The single characters are selected one line at a time, which calls for normal mode; column
  // mode returns after the loop.
  view->SetActiveSelectionMode(smNormal);
  for (int line = b.Line; line <= e.Line; ++line) {
    // With the block at column 5, column 4 is deleted; a line of three characters has nothing
    // there and is skipped.
    if (view->Lines()->Get(line - 1).size() < lo - 1)
      continue;
    view->SetCaretAndSelection(BufferCoord(lo, line), BufferCoord(lo - 1, line), BufferCoord(lo, line));
    view->SetSelText(QString());
  }
  view->EndUndoBlock();
  // The block follows the text one column to the left, so a repeated Backspace goes on from there.
  view->SetActiveSelectionMode(smColumn);
  view->SetBlockBegin(BufferCoord(b.Char - 1, b.Line));
  view->SetBlockEnd(BufferCoord(e.Char - 1, e.Line));
}

bool TformChild::ReplacesEntityAtCaret(TCustomSrcEdit *view) const {
  const TTypingOptions options = CurrentTypingOptions();
  // With UmlsComments off, characters typed in a comment stay as they are.
  if (!options.UmlsComments) {
    const QString atCaret = AttributeNameAt(view, view->CaretXY());
    if (IsCommentAttribute(atCaret))
      return false;
    // No attribute at the caret, as on an empty line, says nothing about a comment around it. The
    // nearest line above with an attribute decides: if it ends in a comment that is not closed
    // there, the caret is still inside.
    if (atCaret.isEmpty()) {
      int line = 0;
      if (IsCommentAttribute(AttributeAtLineEndOrAbove(view, line))) {
        const QString text = view->Lines()->Get(line - 1);
        if (!text.endsWith(QLatin1String("-->")) && !text.endsWith(QLatin1String("*/")))
          return false;
      }
    }
  }
  // Without UmlsHighlighter the language does not matter; with it, entities go only into markup or
  // PHP strings.
  if (!options.UmlsHighlighter)
    return true;
  if (!MarkupHighlighterOf(view))
    return false;
  return MarkupAtCaret(view) || IsPhpStringAttribute(AttributeAtCaretOrBefore(view));
}

void TformChild::InsertBraceBlock(TCustomSrcEdit *view) {
  const QString line = view->LineText();
  int first = 0;
  while (first < line.size() && (line[first] == u' ' || line[first] == u'\t'))
    ++first;
  // Display columns count tabs at their full width: two tabs of 4 before the text give column 9. A
  // blank line has no text to align with, so the caret's column is used.
  const int indentColumn = first < line.size() ? view->BufferToDisplayPos(BufferCoord(first + 1, view->CaretY())).Column
                                               : view->BufferToDisplayPos(view->CaretXY()).Column;
  // Filled in by BraceBlock, which knows where inside the block the caret belongs.
  int caretOffset = 0;
  const QString block =
      BraceBlock(indentColumn, view->Options() & eoTabsToSpaces, view->TabWidth(), caretOffset);
  InsertTextIntoView(view, block, caretOffset, false);
}

// Enter after a one-line PHP statement header ("if (...)") indents the next line one step more.
bool TformChild::IndentAfterStatement(TCustomSrcEdit *view) {
  // A second Enter while the extra indent is still pending breaks the line and then sends one
  // delete to take the step back. Both flags drop, so the next Enter is an ordinary one.
  if (StatementIndentPending) {
    WithoutTrimming(view, [&] {
      view->CommandProcessor(ecLineBreak, QChar(), nullptr);
      view->CommandProcessor(ecDeleteLastChar, QChar(), nullptr);
    });
    StatementIndentPending = BraceUnindentPending = false;
    return true;
  }
  const QString line = view->LineText();
  // The header must end the line with its ")", so a bare "else" gets no extra indent.
  if (!line.trimmed().endsWith(u')'))
    return false;
  int first = 0;
  while (first < line.size() && line[first].isSpace())
    ++first;
  int end = first;
  while (end < line.size() && line[end].isLetter())
    ++end;
  static const QStringList headers = {"if", "else", "elseif", "for", "foreach", "while"};
  // The first word must be a listed header and also colored as a PHP keyword, so the same word in
  // a text or a comment does not count. A line that starts with "}" yields an empty word and is
  // refused.
  if (!headers.contains(line.mid(first, end - first).toLower()) ||
      AttributeNameAt(view, BufferCoord(first + 1, view->CaretY())) != QLatin1String("Php: Keyword"))
    return false;
  // Trimming is off here because the new line holds nothing but blanks, which it would remove.
  WithoutTrimming(view, [&] {
    view->CommandProcessor(ecLineBreak, QChar(), nullptr);
    InsertTextIntoView(view, QString(view->TabWidth(), u' '), 0, false);
  });
  // Two keys can still take the step back: StatementIndentPending is for the next Enter,
  // BraceUnindentPending for a "{".
  StatementIndentPending = BraceUnindentPending = true;
  return true;
}

// Enter inside a "/*" comment starts the new line with "* ".
bool TformChild::ContinueBlockComment(TCustomSrcEdit *view) {
  const auto *web = dynamic_cast<const TSrcWebHighlighter *>(srcEdit->Highlighter());
  if (!web || web->Mode() == TSrcWebMode::Php)
    return false;
  const QString atCaret = AttributeNameAt(view, view->CaretXY());
  bool inComment = IsBlockCommentAttribute(atCaret);
  if (atCaret.isEmpty()) {
    int line = 0;
    inComment = IsBlockCommentAttribute(AttributeAtLineEndOrAbove(view, line)) &&
                !view->Lines()->Get(line - 1).trimmed().endsWith(QLatin1String("*/"));
  }
  if (!inComment)
    return false;
  int line = view->CaretY();
  while (line >= 1 && view->Lines()->Get(line - 1).trimmed().startsWith(u'*'))
    --line;
  if (line < 1)
    return false;
  const QString opener = view->Lines()->Get(line - 1);
  if (!opener.trimmed().startsWith(QLatin1String("/*")))
    return false;
  const int at = int(opener.indexOf(QLatin1String("/*"))) + 1;
  // `at` is the column of the "/". With the caret before it or between "/" and "*", the break
  // would fall outside the comment or split its opening.
  if (line == view->CaretY() && (at == view->CaretX() || at == view->CaretX() - 1))
    return false;
  WithoutTrimming(view, [&] { view->CommandProcessor(ecLineBreak, QChar(), nullptr); });
  if (line == view->CaretY() - 1)
    InsertTextIntoView(view, QStringLiteral(" * "), 4, false);
  else
    InsertTextIntoView(view, QStringLiteral("* "), 3, false);
  return true;
}
