// Following the name at the caret: looking it up on the reference sites, going to its declaration, opening the file it names.
#include "codeassist/LookupController.h"

#include "codeassist/CaretQueries.h"
#include "codeassist/uCodeLinks.h"
#include "codeassist/uPHPCodeCompletionThread.h"
#include "codeassist/uPHPInspector.h"
#include "codeassist/uParameterHints.h"
#include "platform/regex/Regex.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/FrameHost.h"
#include "services/uMainDocument.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

#include <algorithm>

namespace {

// The caret of the document's active view at a character offset, centred, the view focused.
void GoToOffset(TMainDocument &document, int offset) {
  // Expects a document with an active view. The caret is set first, because the scrolling that
  // follows brings the caret's position into sight.
  TCustomSrcEdit *view = document.ActiveView();
  view->SetCaretXY(view->CharIndexToRowCol(offset));
  view->EnsureCursorPosVisibleEx(true);
  view->setFocus();
}

// Kept without the dollar sign, since IsPhpIdentifierAtPos strips it before comparing. The
// comparison is case-sensitive, as PHP variable names are.
constexpr QLatin1StringView Superglobals[] = {
    QLatin1StringView("GLOBALS"), QLatin1StringView("_GET"),     QLatin1StringView("_POST"),
    QLatin1StringView("_SERVER"), QLatin1StringView("_COOKIE"),  QLatin1StringView("_FILES"),
    QLatin1StringView("_ENV"),    QLatin1StringView("_REQUEST"), QLatin1StringView("_SESSION")};

// The class a method call at the caret is made on, when the document names it: "$this->" inside a
// class is that class, "$x->" the class of "$x = new C" in the text; empty otherwise.
QString ReceiverClass(TCustomSrcEdit &view, const QString &word, const QString &text, const TPHPSource &source) {
  // Anchored at the end, so a variable and its arrow must stand directly before the word. In
  // "$obj->save" the text left of "save" is "$obj->" and the group holds "obj"; in "$a->b->save"
  // nothing matches, because "b" has no dollar sign, and the receiver stays unknown.
  static const TRegex receiver(QStringLiteral(R"(\$(\w+)\s*->\s*$)"));
  const TRegexMatch call = receiver.Match(view.LineText().left(view.WordStartEx(view.CaretXY()).Char - 1));
  if (!call.Matched())
    return QString();
  const QString variable = call.Text(1);
  // The call is put together again without the blanks the pattern allows around the arrow, so "$x
  // -> save" is passed on as "$x->save".
  if (variable != QLatin1String("this"))
    return ClassOfVariableBefore(u'$' + variable + QStringLiteral("->") + word, word, text);
  const int offset = view.RowColToCharIndex(view.CaretXY());
  // Needs `source` to be parsed from the view's present text, or offsets and caret would not
  // belong together. Both ends of the class text count as inside, and "$this" outside every class
  // gives an empty name, on which MethodOfClass finds nothing.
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
    // A parent class that is declared outside the document ends the walk here.
    if (owner == source.Classes.cend())
      return -1;
    for (int i = 0; i < (*owner)->GetMethodCount(); ++i)
      if ((*owner)->GetMethod(i)->Name.compare(word, Qt::CaseInsensitive) == 0)
        return (*owner)->GetMethod(i)->Position;
    // On to the parent class. With A extending B and B extending A the rounds are A, B, A, and
    // then the step limit of two classes ends the search with -1.
    className = (*owner)->Extends;
  }
  return -1;
}

}  // namespace

TLookupController::TLookupController(TFrameHost &host)
    : QObject(host.FrameWindow()), FHost(host), FPhpSource(std::make_unique<TPHPSource>()) {
  UseProgramPhpBlocks(*FPhpSource);
  popupFunctionMenu = new QMenu(host.FrameWindow());
  popupFunctionMenu->setObjectName(QStringLiteral("popupFunctionMenu"));
  popupFunctionPHP = popupFunctionMenu->addAction(QStringLiteral("PHP - Homepage"));
  popupFunctionPHP->setObjectName(QStringLiteral("popupFunctionPHP"));
  popupFunctionSelfPHP = popupFunctionMenu->addAction(QStringLiteral("SelfPHP"));
  popupFunctionSelfPHP->setObjectName(QStringLiteral("popupFunctionSelfPHP"));
  connect(popupFunctionMenu, &QMenu::aboutToShow, this, &TLookupController::popupFunctionPopup);
  connect(popupFunctionPHP, &QAction::triggered, this, &TLookupController::popupFunctionPHPClick);
  connect(popupFunctionSelfPHP, &QAction::triggered, this, &TLookupController::popupFunctionSelfPHPClick);
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// TPHPSource, which the header only declares.
TLookupController::~TLookupController() = default;

void TLookupController::ConnectEditorPopup(QAction *function, QAction *tag, QAction *cssProperty,
                                           QAction *declaration, QAction *fileOpen) {
  function->setMenu(popupFunctionMenu);
  // Triggering the entry itself looks nothing up; it only refreshes the submenu, whose two actions
  // do the lookups.
  connect(function, &QAction::triggered, this, &TLookupController::popupFunctionPopup);
  connect(tag, &QAction::triggered, this, &TLookupController::popupTagClick);
  connect(cssProperty, &QAction::triggered, this, &TLookupController::popupCSSPropertyClick);
  connect(declaration, &QAction::triggered, this, &TLookupController::popupDeclarationClick);
  connect(fileOpen, &QAction::triggered, this, &TLookupController::popupFileOpenClick);
}

QString TLookupController::WordAtCaret() const {
  TMainDocument *document = FHost.ActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  return view ? view->WordAtCursor() : QString();
}

// An empty address opens nothing, so the lookups can hand over the address builders' results
// untested.
void TLookupController::ShowInHelpBrowser(const QString &address) {
  if (!address.isEmpty())
    FHost.ShowHelpSite(address);
}

void TLookupController::LookupPhpManual(const QString &name) { ShowInHelpBrowser(PhpManualAddress(name)); }

QString TLookupController::GetPhpFunctionCategory(const QString &name) const {
  return ReferenceCategory(PhpReferenceIndex, name);
}

void TLookupController::LookupPhpReference(const QString &name) {
  ShowInHelpBrowser(SelfPhpAddress(name, GetPhpFunctionCategory(name), ReferenceFolder(FHost.SelfPhpFolder())));
}

void TLookupController::LookupHtmlElement(const QString &name) {
  ShowInHelpBrowser(HtmlElementAddress(name, ReferenceFolder(FHost.SelfHtmlFolder())));
}

// CSS properties are looked up in the HTML index, in line with LookupCssProperty, which builds its
// address on the SelfHTML folder.
QString TLookupController::GetCssPropertyCategory(const QString &name) const {
  return ReferenceCategory(HtmlReferenceIndex, name);
}

void TLookupController::LookupCssProperty(const QString &name) {
  ShowInHelpBrowser(CssPropertyAddress(name, GetCssPropertyCategory(name), ReferenceFolder(FHost.SelfHtmlFolder())));
}

void TLookupController::popupFunctionPHPClick() {
  if (FHost.ActiveDocument())
    LookupPhpManual(WordAtCaret());
}

void TLookupController::popupFunctionSelfPHPClick() {
  if (FHost.ActiveDocument())
    LookupPhpReference(WordAtCaret());
}

// Worked out anew at each opening, since the word at the caret changes. SelfPHP is offered only
// for a name with a category in the index; the PHP manual entry stays as it is.
void TLookupController::popupFunctionPopup() {
  popupFunctionSelfPHP->setEnabled(FHost.ActiveDocument() && !GetPhpFunctionCategory(WordAtCaret()).isEmpty());
}

void TLookupController::popupTagClick() {
  if (FHost.ActiveDocument())
    LookupHtmlElement(WordAtCaret());
}

void TLookupController::popupCSSPropertyClick() {
  if (FHost.ActiveDocument())
    LookupCssProperty(WordAtCaret());
}

// Takes what stands between the first "<" and the next ">". For the caption "Tag <table>" these
// are at 4 and 10, so five characters from 5 on give "table". Without a closing bracket the rest
// of the caption is taken, and without an opening one nothing is looked up.
void TLookupController::CheckTag() {
  const QString caption = FHost.InspectorCaption();
  const int open = int(caption.indexOf(u'<'));
  if (caption.isEmpty() || open < 0)
    return;
  const int close = int(caption.indexOf(u'>', open + 1));
  LookupHtmlElement(caption.mid(open + 1, close < 0 ? -1 : close - open - 1));
}

bool TLookupController::GetFileNameAtPos(QString &name, const TBufferCoord &pos, bool mustExist) {
  TMainDocument *document = FHost.ActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  if (!view)
    return false;
  // Lines are counted from 1 in a buffer position but from 0 in the line list, hence the check
  // here and the minus one below.
  if (pos.Line < 1 || pos.Line > view->Lines()->Count())
    return false;
  QString found;
  if (!FileNameInLine(view->Lines()->Get(pos.Line - 1), pos.Char, AttributeNameAt(view, pos), found))
    return false;
  // Without `mustExist` the name is returned just as it stands in the line, neither made absolute
  // nor looked for on disk.
  if (!mustExist) {
    name = found;
    return true;
  }
  // `name` is written before the file is tested, so after a false result it may hold a path that
  // does not exist; callers have to go by the return value. A directory does not count as a file.
  name = AbsoluteAgainstDocument(found, document->DocumentFileName(), document->DocumentUntitled());
  return !name.isEmpty() && QFileInfo(name).isFile();
}

bool TLookupController::GetFileNameAtCaret(QString &name) {
  TMainDocument *document = FHost.ActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  return view && GetFileNameAtPos(name, view->CaretXY(), true);
}

bool TLookupController::IsPhpIdentifierAtPos(const TBufferCoord &pos) {
  TMainDocument *document = FHost.ActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  if (!view)
    return false;
  if (!MarkupHighlighterOf(view) || !(LanguageAtCaret(view) & wlPhp))
    return false;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!view->GetHighlighterAttriAtRowCol(pos, token, attribute) || !attribute)
    return false;
  // The decision rests on the highlighter's style names, compared as text; renaming a style there
  // would switch off go to declaration for it.
  const QString style = attribute->Name();
  if (style == QLatin1String("Php: Identifier") || style == QLatin1String("Php: Method"))
    return true;
  if (style != QLatin1String("Php: Variable"))
    return false;
  // "$_GET" becomes "_GET", is found in the list and refused, as a superglobal has no declaration
  // to go to; "$user" becomes "user" and passes.
  const QStringView name = token.startsWith(u'$') ? QStringView(token).mid(1) : QStringView(token);
  return std::find(std::begin(Superglobals), std::end(Superglobals), name) == std::end(Superglobals);
}

bool TLookupController::IsPhpIdentifierAtCaret() {
  TMainDocument *document = FHost.ActiveDocument();
  TCustomSrcEdit *view = document ? document->ActiveView() : nullptr;
  return view && IsPhpIdentifierAtPos(view->CaretXY());
}

// Searches from the surest place to the loosest and stops at the first hit: functions of the
// document, the receiver's class, any class or interface, global variables, and last the included
// files.
void TLookupController::popupDeclarationClick() {
  TMainDocument *document = FHost.ActiveDocument();
  if (!document || !document->ActiveView() || !IsPhpIdentifierAtCaret())
    return;
  TCustomSrcEdit *view = document->ActiveView();
  const QString word = view->WordAtCursor();
  const QString text = view->Text();
  // Parsed again on each call, so that the positions found fit the text now in the view.
  FPhpSource->SetText(text);
  for (int i = 0; i < FPhpSource->GetMethodCount(); ++i)
    if (FPhpSource->GetFunction(i)->Name.compare(word, Qt::CaseInsensitive) == 0) {
      GoToOffset(*document, FPhpSource->GetFunction(i)->Position);
      return;
    }
  // With an unknown receiver, or one whose classes lack the method, the result is -1 and the
  // search goes on by method name alone.
  if (const int offset = MethodOfClass(*FPhpSource, ReceiverClass(*view, word, text, *FPhpSource), word); offset >= 0) {
    GoToOffset(*document, offset);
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
  // Classes are tried before interfaces, so an implementation is preferred to its bare
  // declaration.
  for (const int offset : {lastMethodIn(FPhpSource->Classes), lastMethodIn(FPhpSource->Interfaces)})
    if (offset >= 0) {
      GoToOffset(*document, offset);
      return;
    }
  // The variable lists are searched by the bare name, so "$user" and "$user-" are both reduced to
  // "user".
  QString variable = word;
  if (variable.startsWith(u'$'))
    variable.remove(0, 1);
  if (variable.endsWith(u'-'))
    variable.chop(1);
  for (int i = 0; i < FPhpSource->GetGlobalVariableCount(); ++i) {
    const TPHPVariableList *list = FPhpSource->GetGlobalVariable(i);
    // The first recorded occurrence is taken for the declaration. The count is tested first
    // because occurrence 0 is read next.
    if (list->Name.compare(variable, Qt::CaseInsensitive) == 0 && list->GetCount() > 0) {
      GoToOffset(*document, list->GetOccurrence(0)->Position);
      return;
    }
  }
  if (!FHost.CompleteForIncludes())
    return;
  // The scan is requested before the lists are read; if the document then has none, the search
  // ends without moving the caret.
  document->StartIncludeScan();
  const TIncludeCompletionLists *scanned = document->IncludeCompletionLists();
  if (!scanned)
    return;
  // A copy: opening another document may change what the active one holds.
  const TIncludeCompletionLists lists = *scanned;
  // The offset belongs to the file just brought up, so the active document is asked for again
  // here; `document` is still the one the search began in.
  auto goTo = [this](const QString &fileName, int offset) {
    if (FHost.BringToFrontOrOpen(fileName))
      GoToOffset(*FHost.ActiveDocument(), offset);
  };
  const int function = lists.IndexOfFunction(word);
  if (function >= 0) {
    goTo(lists.FunctionNames[function].FileName, lists.FunctionNames[function].Position);
    return;
  }
  // For a method call, the variable's class and the word together select the entry in the included
  // files.
  const QString className = ClassOfVariableBefore(view->LineText(), word, text);
  if (!className.isEmpty()) {
    if (const TPhpClassEntry *entry = lists.FindClassEntry(className, word)) {
      goTo(entry->FileName, entry->Position);
      return;
    }
  }
  // In "new Mailer" the word before the caret's word is "new", so "Mailer" is a class name. The
  // class itself is listed under the member name "$class$", which leads to its declaration and not
  // to one of its methods.
  const TBufferCoord wordStart = view->WordStartEx(view->CaretXY());
  const QString before = view->GetWordAtRowCol(view->PrevWordPosEx(wordStart));
  if (before.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0)
    if (const TPhpClassEntry *entry = lists.FindClassEntry(word.trimmed(), QStringLiteral("$class$")))
      goTo(entry->FileName, entry->Position);
}

void TLookupController::popupFileOpenClick() {
  QString name;
  // A true result means the name is absolute and the file exists, so it can be opened as it is.
  if (GetFileNameAtCaret(name))
    FHost.OpenNamedFile(name);
}
