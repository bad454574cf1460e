// Following a name at the caret: file names in strings, PHP identifiers and go to their declaration.
#include "app/uMain.h"

#include "codeassist/uCodeLinks.h"
#include "codeassist/uPHPInspector.h"
#include "codeassist/uParameterHints.h"
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// The caret of the document's active view at a character offset, centred, the view focused.
void GoToOffset(TformChild &child, int offset) {
  TCustomSrcEdit *view = child.GetActiveEditor();
  view->SetCaretXY(view->CharIndexToRowCol(offset));
  view->EnsureCursorPosVisibleEx(true);
  view->setFocus();
}

const QStringList Superglobals{"GLOBALS", "_GET",   "_POST",    "_SERVER", "_COOKIE",
                               "_FILES",  "_ENV",   "_REQUEST", "_SESSION"};

// The class a method call at the caret is made on, when the document names it: "$this->" inside a
// class is that class, "$x->" the class of "$x = new C" in the text; empty otherwise.
QString ReceiverClass(TCustomSrcEdit &view, const QString &word, const QString &text, const TPHPSource &source) {
  static const TRegex receiver(QStringLiteral(R"(\$(\w+)\s*->\s*$)"));
  // Char counts from 1, so Char - 1 characters lie before the word: in "$x->run()" the word starts
  // at 5 and "$x->" is tested. The pattern must reach the end of that text, so in
  // "$this->db->query()" the word query has no receiver.
  const TRegexMatch call = receiver.Match(view.LineText().left(view.WordStartEx(view.CaretXY()).Char - 1));
  if (!call.Matched())
    return QString();
  const QString variable = call.Text(1);
  if (variable != QLatin1String("this"))
    return ClassOfVariableBefore(u'$' + variable + QStringLiteral("->") + word, word, text);
  // The source must already hold the view's text, as its positions are compared with the caret's
  // offset. Both ends of a class count as inside; "$this" outside every class gives an empty name.
  const int offset = view.RowColToCharIndex(view.CaretXY());
  for (const auto &owner : source.Classes)
    if (owner->Position <= offset && offset <= owner->Position + owner->Text.size())
      return owner->Name;
  return QString();
}

// The offset of the first method named `word` of a class or of the classes it extends; -1 when
// none of them is in the document or has one.
int MethodOfClass(const TPHPSource &source, QString className, const QString &word) {
  // A bounded walk: a document may declare classes that extend each other in a circle.
  for (qsizetype step = 0; step <= source.Classes.size() && !className.isEmpty(); ++step) {
    const auto owner = std::find_if(source.Classes.cbegin(), source.Classes.cend(), [&className](const auto &c) {
      return c->Name.compare(className, Qt::CaseInsensitive) == 0;
    });
    if (owner == source.Classes.cend())
      return -1;
    for (int i = 0; i < (*owner)->GetMethodCount(); ++i)
      if ((*owner)->GetMethod(i)->Name.compare(word, Qt::CaseInsensitive) == 0)
        return (*owner)->GetMethod(i)->Position;
    // The search goes on in the parent class, and an empty Extends ends it. If A and B extend each
    // other and are the only classes, steps 0, 1 and 2 are taken, then -1 is returned.
    className = (*owner)->Extends;
  }
  return -1;
}

} // namespace

// Without mustExist the name is returned as FileNameInLine found it. With it, the name is resolved
// against the document and has to be an existing file; the caller's name may then be overwritten
// even when the result is false.
bool TformMain::GetFileNameAtPos(QString &name, const TBufferCoord &pos, bool mustExist) {
  TformChild *child = ActiveChild(*this);
  if (!child)
    return false;
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (pos.Line < 1 || pos.Line > view->Lines()->Count())
    return false;
  QString found;
  if (!FileNameInLine(view->Lines()->Get(pos.Line - 1), pos.Char, AttributeNameAt(view, pos), found))
    return false;
  if (!mustExist) {
    name = found;
    return true;
  }
  name = AbsoluteAgainstDocument(found, child->FileName(), child->Untitled());
  return !name.isEmpty() && QFileInfo(name).isFile();
}

bool TformMain::GetFileNameAtCaret(QString &name) {
  TformChild *child = ActiveChild(*this);
  return child && GetFileNameAtPos(name, child->GetActiveEditor()->CaretXY(), true);
}

bool TformMain::IsPhpIdentifierAtPos(const TBufferCoord &pos) {
  TformChild *child = ActiveChild(*this);
  if (!child)
    return false;
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (!MarkupHighlighterOf(view) || !(LanguageAtCaret(view) & wlPhp))
    return false;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!view->GetHighlighterAttriAtRowCol(pos, token, attribute) || !attribute)
    return false;
  const QString style = attribute->Name();
  if (style == QLatin1String("Php: Identifier") || style == QLatin1String("Php: Method"))
    return true;
  if (style != QLatin1String("Php: Variable"))
    return false;
  // Superglobals have no declaration to go to, so "$_GET" is refused while "$total" is accepted.
  return !Superglobals.contains(token.startsWith(u'$') ? token.mid(1) : token);
}

bool TformMain::IsPhpIdentifierAtCaret() {
  TformChild *child = ActiveChild(*this);
  return child && IsPhpIdentifierAtPos(child->GetActiveEditor()->CaretXY());
}

// The result tells whether the file really is the active document afterwards, as opening can fail.
// The jump into included files relies on true to use ActiveChild without a null check.
bool TformMain::BringToFrontOrOpen(const QString &fileName) {
  const QList<QMdiSubWindow *> windows = mdiArea ? mdiArea->subWindowList() : QList<QMdiSubWindow *>();
  bool shown = false;
  // Walking backwards prefers the window created last when several show the same file.
  for (auto it = windows.crbegin(); it != windows.crend() && !shown; ++it) {
    auto *document = qobject_cast<TformChild *>((*it)->widget());
    if (document && SameFileName(document->FileName(), fileName)) {
      mdiArea->setActiveSubWindow(*it);
      shown = true;
    }
  }
  if (!shown)
    CreateMDIChild(fileName);
  TformChild *active = ActiveChild(*this);
  return active && SameFileName(active->FileName(), fileName);
}

// The search goes from near to far and ends at the first hit: functions of the text, the
// receiver's class and its parents, any class or interface, variables, then included files. This
// order decides which of several equal names is opened.
void TformMain::popupDeclarationClick() {
  TformChild *child = ActiveChild(*this);
  if (!child || !IsPhpIdentifierAtCaret())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const QString word = view->WordAtCursor();
  const QString text = view->Text();
  // Parsed anew on each call, because the positions used below are offsets into exactly this text,
  // unsaved edits included.
  FPhpSource->SetText(text);
  for (int i = 0; i < FPhpSource->GetMethodCount(); ++i)
    if (FPhpSource->GetFunction(i)->Name.compare(word, Qt::CaseInsensitive) == 0) {
      GoToOffset(*child, FPhpSource->GetFunction(i)->Position);
      return;
    }
  // An unknown receiver gives an empty class name, for which MethodOfClass returns -1, and the
  // search goes on by method name alone.
  if (const int offset = MethodOfClass(*FPhpSource, ReceiverClass(*view, word, text, *FPhpSource), word); offset >= 0) {
    GoToOffset(*child, offset);
    return;
  }
  // In each owner the first method of that name; over the owners the last one found wins.
  auto lastMethodIn = [&word](const auto &owners) {
    int offset = -1;
    for (const auto &owner : owners)
      for (int i = 0; i < owner->GetMethodCount(); ++i)
        if (owner->GetMethod(i)->Name.compare(word, Qt::CaseInsensitive) == 0) {
          offset = owner->GetMethod(i)->Position;
          break;
        }
    return offset;
  };
  for (const int offset : {lastMethodIn(FPhpSource->Classes), lastMethodIn(FPhpSource->Interfaces)})
    if (offset >= 0) {
      GoToOffset(*child, offset);
      return;
    }
  // The word at the caret can carry a "$" in front and the "-" of "->" behind, so "$row-" is
  // looked up as "row".
  QString variable = word;
  if (variable.startsWith(u'$'))
    variable.remove(0, 1);
  if (variable.endsWith(u'-'))
    variable.chop(1);
  for (int i = 0; i < FPhpSource->GetGlobalVariableCount(); ++i) {
    const TPHPVariableList *list = FPhpSource->GetGlobalVariable(i);
    if (list->Name.compare(variable, Qt::CaseInsensitive) == 0 && list->GetCount() > 0) {
      GoToOffset(*child, list->GetOccurrence(0)->Position);
      return;
    }
  }
  if (!FCompleteForIncludes)
    return;
  child->StartIncludeScan();
  // A copy: opening another document may change what the active one holds.
  const TIncludeCompletionLists lists = child->IncludeLists;
  // The active document is fetched again after opening, since child may no longer be the active
  // one.
  auto goTo = [this](const QString &fileName, int offset) {
    if (BringToFrontOrOpen(fileName))
      GoToOffset(*ActiveChild(*this), offset);
  };
  const int function = lists.IndexOfFunction(word);
  if (function >= 0) {
    goTo(lists.FunctionNames[function].FileName, lists.FunctionNames[function].Position);
    return;
  }
  // The class comes from the current document's text, the method's place from the included lists.
  // Without an entry the search falls through to the check for "new".
  const QString className = ClassOfVariableBefore(view->LineText(), word, text);
  if (!className.isEmpty()) {
    if (const TPhpClassEntry *entry = lists.FindClassEntry(className, word)) {
      goTo(entry->FileName, entry->Position);
      return;
    }
  }
  // For "new Foo" with the caret in Foo, the word before is "new", and "$class$" takes the place
  // of a method name in the lookup.
  const TBufferCoord wordStart = view->WordStartEx(view->CaretXY());
  const QString before = view->GetWordAtRowCol(view->PrevWordPosEx(wordStart));
  if (before.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0)
    if (const TPhpClassEntry *entry = lists.FindClassEntry(word.trimmed(), QStringLiteral("$class$")))
      goTo(entry->FileName, entry->Position);
}

// Nothing happens unless the caret is on the name of an existing file.
void TformMain::popupFileOpenClick() {
  QString name;
  if (GetFileNameAtCaret(name))
    OpenOrAskAlreadyOpen(*this, name, true);
}
