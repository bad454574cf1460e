// Which code list fits the caret: the highlighter and language there, the PHP rules and the markup rules with their tag scan.
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"

#include "codeassist/uCompletionContext.h"
#include "codeassist/uPHPInspector.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "services/uMainLists.h"

#include <vector>

namespace {

QString Bold() { return QStringLiteral("\\style{+B}"); }
QString Plain() { return QStringLiteral("\\style{-B}"); }

// The lines before the caret line and the caret line up to the caret.
void TextBeforeCaret(TCustomSrcEdit *view, QStringList &linesAbove, QString &caretLinePart) {
  const TSrcEditStringList *lines = view->Lines();
  const int caretLine = view->CaretY() - 1;
  // The second bound keeps the loop inside the list when the caret stands below the last line.
  for (int i = 0; i < caretLine && i < lines->Count(); ++i)
    linesAbove.append(lines->Get(i));
  caretLinePart = view->LineText().left(view->CaretX() - 1);
}

// Text indices of the line starts of `text`, for turning an index into a line and column.
std::vector<int> LineStarts(const QString &text) {
  // The first line starts at 0, so the list is never empty. "a\r\nb" gives 0 and 3.
  std::vector<int> starts{0};
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    // Steps onto the line feed of a CR LF pair so that the pair counts as one break; a single CR
    // or LF counts as one too.
    if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
      ++i;
    if (text[i] == u'\r' || text[i] == u'\n')
      starts.push_back(i + 1);
  }
  return starts;
}

// The markup rules refuse the inputs that belong to another list.
bool RefusedOutsideMarkup(const TCompletionRequest &r) {
  return r.Input == QLatin1String("$") || r.Input == QLatin1String(">") || r.LastTypedChar == u'>' ||
         (r.LastTypedChar == u' ' && r.Input.isEmpty());
}

// Selects the tag scan in AddHtmlRules and the context numbers: tags and attributes get 9 and 10
// inside a PHP string, otherwise 1 and 4. Insertion needs the difference to escape quotes.
enum : int { MarkupVariant = 0, PhpStringVariant = 1, OtherVariant = 2 };

} // namespace

void TformChild::srcCompleteCodeExecute(TSrcCompletionType kind, TSrcCompletionProposal *sender,
                                        QString &currentInput, int &x, int &y, bool &canExecute) {
  (void)kind;
  (void)x;
  (void)y;
  // One list serves both views, so the view that opened it comes first and the active one is only
  // the substitute.
  TCustomSrcEdit *view = sender->Editor() ? sender->Editor() : GetActiveEditor();
  TSrcCustomHighlighter *highlighter = view->Highlighter();
  // These languages have no code list. Leaving here, before anything is cleared, keeps the state
  // of the previous opening.
  if (dynamic_cast<TSrcXmlHighlighter *>(highlighter) || dynamic_cast<TSrcIniHighlighter *>(highlighter) ||
      dynamic_cast<TSrcGeneralHighlighter *>(highlighter)) {
    canExecute = false;
    return;
  }
  sender->ItemList.clear();
  sender->InsertList.clear();
  CompletionItemData.clear();
  sender->ReplaceToWordEnd = false;
  CompletionPrefix.clear();

  TCompletionSite site;
  site.View = view;
  site.Data = SharedCompletionData();
  site.Options = CurrentCompletionOptions();
  site.Options.InsertColorText = Translate(QStringLiteral("InsertColor"), QStringLiteral("Farbe einfügen"));
  TCompletionRequest &r = site.Request;
  r.Input = currentInput;
  // Starts from the context of the previous opening; the branches below replace it with the number
  // of the list they build.
  r.Context = CompletionContext;
  r.LastTypedChar = LastTypedChar;
  r.LastKeyDown = LastKeyDown;

  auto css = [&] {
    QStringList above;
    QString caretPart;
    // The lines are joined without breaks up to the caret, while the whole text goes along as a
    // separate argument. The flag is false for a style sheet and true for a style attribute, as in
    // AddHtmlRules.
    TextBeforeCaret(view, above, caretPart);
    AddCssProposals(r, site.Data, site.Options, false, above.join(QString()) + caretPart, view->Text());
  };
  auto javascript = [&] {
    AddJavascriptProposals(r, site.Data, site.Options);
    r.Context = 22;
  };
  auto *web = dynamic_cast<TSrcWebHighlighter *>(highlighter);
  // One document can mix languages here, so the language at the caret decides, PHP before CSS
  // before script, and markup when none of these applies. The other highlighters below are judged
  // by type and mode alone.
  if (MarkupHighlighterOf(view)) {
    if (r.LastTypedChar == u' ' && r.Input.isEmpty())
      r.CanExecute = false;
    const TSrcWebLanguages language = LanguageAtCaret(view);
    if (language & wlPhp) {
      AddPhpRules(site);
    } else if (language & wlCss) {
      css();
    } else if (language & wlEs) {
      javascript();
    } else {
      // Judged before the call because the rules work on the request itself and may change its
      // input. It is applied afterwards so that it has the last word over what the rules set.
      const bool refused = r.Input == QLatin1String("$") || r.Input == QLatin1String(".") ||
                           r.Input == QLatin1String(">") || r.LastTypedChar == u'>';
      AddHtmlRules(site, MarkupVariant);
      if (refused)
        r.CanExecute = false;
    }
  } else if (web && web->Mode() == TSrcWebMode::Css) {
    css();
  } else if (web && web->Mode() == TSrcWebMode::Es) {
    javascript();
  } else if (dynamic_cast<TSrcSqlHighlighter *>(highlighter)) {
    AddSqlProposals(r, site.Data, site.Options);
    r.Context = 20;
  } else {
    // Also reached without a highlighter, as a dynamic_cast of null gives null.
    const bool refused = RefusedOutsideMarkup(r);
    AddHtmlRules(site, OtherVariant);
    if (refused)
      r.CanExecute = false;
  }

  sender->ItemList = r.ItemList;
  sender->InsertList = r.InsertList;
  // Item data, prefix and context outlive this call: insertion and caret placing work from them,
  // and srcCompleteValidate from the context. They must come from the same request as the entries
  // shown.
  CompletionItemData = r.ItemData;
  sender->ReplaceToWordEnd = r.ReplaceToWordEnd;
  if (!sender->Columns.empty())
    sender->Columns[0].BiggestWord = r.BiggestWord;
  CompletionPrefix = r.Prefix;
  CompletionContext = r.Context;
  currentInput = r.Input;
  canExecute = r.CanExecute;
}

void TformChild::AddPhpRules(TCompletionSite &site) {
  TCompletionRequest &r = site.Request;
  TCustomSrcEdit *view = site.View;
  // In PHP code these characters are operators, so they open a list only inside a string, where
  // markup may stand. The attribute is taken exactly at the caret, without searching back.
  if (r.Input == QLatin1String("<") || r.Input == QLatin1String("&")) {
    r.CanExecute = IsPhpStringAttribute(AttributeNameAt(view, view->CaretXY()));
    if (!r.CanExecute)
      return;
  }
  if (r.LastTypedChar == u' ' && r.Input.isEmpty())
    r.CanExecute = false;
  const QString text = view->Text();
  // More than two characters, as "->" alone names no object; "$a->" qualifies.
  if (r.Input.size() > 2 && r.Input.endsWith(QLatin1String("->"))) {
    const TIncludeCompletionLists *includes = StartIncludeCompletion();
    TPHPSource source;
    UseProgramPhpBlocks(source);
    source.SetText(text);
    AddPhpMemberProposals(r, site.Options, source, text, view->SelStart(), includes);
    r.Context = 12;
    return;
  }
  if (r.Input.endsWith(u'$')) {
    const std::vector<int> starts = LineStarts(text);
    auto isVariableAt = [view, &starts](int index) {
      const auto next = std::upper_bound(starts.begin(), starts.end(), index);
      const int line = int(next - starts.begin());
      const int column = index - *(next - 1) + 1;
      return AttributeNameAt(view, BufferCoord(column, line)) == QLatin1String("Php: Variable");
    };
    AddPhpVariableProposals(r, site.Options, text, view->SelStart(), isVariableAt);
    r.Context = 3;
    return;
  }
  // Outside a string the functions are offered; inside one the code falls through to the markup
  // rules. Searching back lets a caret at a line end count with the text before it.
  if (!IsPhpStringAttribute(AttributeAtCaretOrBefore(view))) {
    const TIncludeCompletionLists *includes = StartIncludeCompletion();
    TPHPSource source;
    UseProgramPhpBlocks(source);
    source.SetText(text);
    AddPhpFunctionProposals(r, site.Options, source, PhpFunctionItems, PhpFunctionNames, includes);
    r.Context = 2;
    return;
  }
  const bool refused = RefusedOutsideMarkup(r);
  AddHtmlRules(site, PhpStringVariant);
  if (refused)
    r.CanExecute = false;
}

void TformChild::AddHtmlRules(TCompletionSite &site, int variant) {
  TCompletionRequest &r = site.Request;
  TCustomSrcEdit *view = site.View;
  // Comes before the tag scan, as a special character is offered whatever tag surrounds the caret.
  if (r.Input.endsWith(u'&')) {
    PrepareSpecialCharProposals(r);
    AddSpecialCharProposals(r, site.Data, site.Options);
    return;
  }
  QStringList above;
  QString caretPart;
  TextBeforeCaret(view, above, caretPart);
  const TTagScanVariant scanVariant = variant == MarkupVariant      ? TTagScanVariant::Markup
                                      : variant == PhpStringVariant ? TTagScanVariant::PhpString
                                                                    : TTagScanVariant::Other;
  // The scan has three outcomes: a tag is being started, a tag awaits an attribute name (empty
  // Attribute), or the caret is in the value of a named attribute.
  const TTagScan scan = ScanTagBeforeCaret(TextBeforeCaretForTags(above, caretPart), scanVariant);
  if (scan.TagList) {
    TSrcCustomHighlighter *highlighter = view->Highlighter();
    auto isWordBreak = [highlighter](QChar c) {
      return highlighter && highlighter->WordBreakChars().Contains(c);
    };
    const bool inPhpString = variant == PhpStringVariant;
    AddHtmlTagProposals(r, site.Data, site.Options, inPhpString, isWordBreak);
    r.Context = inPhpString ? 9 : 1;
    return;
  }
  const QString &attribute = scan.Attribute;
  if (attribute.isEmpty()) {
    AddHtmlParamProposals(r, site.Data, site.Options, scan.Name);
    r.Context = variant == PhpStringVariant ? 10 : 4;
    return;
  }
  int index = int(HtmlAttributeNames.indexOf(attribute));
  // An attribute whose values depend on the tag is listed under both names, as in "input-type".
  // The plain name is tried first; a negative index means no value list is known.
  if (index < 0)
    index = int(HtmlAttributeNames.indexOf(scan.Name + u'-' + attribute));
  static const QStringList colourAttributes = {"color", "bgcolor", "link", "vlink", "alink"};
  static const QStringList linkAttributes = {"href", "src", "background"};
  if (colourAttributes.contains(attribute)) {
    // Combined with the earlier value instead of assigned, so a refusal made before stays in
    // force.
    r.CanExecute = r.CanExecute && site.Options.CompleteHtmlParams;
    // Must stay the first entry: in context 23 srcCompleteCodeCompletion takes index 0 for the
    // colour chooser. Its insert text is empty because the chooser supplies the text.
    r.Add(Bold() + site.Options.InsertColorText + Plain(), QString());
    AddColorProposals(r, view->Text());
    r.Context = 23;
  } else if (linkAttributes.contains(attribute)) {
    r.CanExecute = r.CanExecute && site.Options.CompleteHtmlParams;
    // The only entry; in context 24 insertion asks the link dialog whatever was chosen.
    r.Add(Bold() + Translate(QStringLiteral("InsertLink"), QStringLiteral("Link einfügen")) + Plain(), QString());
    r.Context = 24;
  } else if (attribute == QLatin1String("style")) {
    QString text = above.join(QString()) + caretPart;
    AddCssProposals(r, site.Data, site.Options, true, text, view->Text());
  } else if (index >= 0) {
    AddHtmlAttributeValueProposals(r, site.Data, site.Options, attribute, index, scan.Name);
    r.Context = 5;
  }
}

void TformChild::srcCompleteValidate(TSrcCompletionProposal *sender, QChar endToken, bool &accept) {
  (void)sender;
  // Which characters may complete an entry depends on the kind of list, so the context set by the
  // last opening decides.
  accept = CompletionAcceptsEndChar(CompletionContext, endToken);
}
