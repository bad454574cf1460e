// The document window's completion components: creation, attaching to the views, fonts and key state.
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"
#include "documents/TypingAids.h"

#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/ui/VirtualKeys.h"
#include "services/uSettingsIni.h"
#include "services/uMainLists.h"
#include "services/uSettingsTable.h"

#include <QDateTime>
#include <QToolButton>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Sets what the four lists have in common; CreateCompletion then adds size, short cut and handlers
// to the ones that need them.
TSrcCompletionProposal *MakeProposal(QObject *owner, const char *name, TSrcCompletionType kind,
                                     const QString &triggers, const QString &endChars) {
  auto *proposal = new TSrcCompletionProposal(owner);
  proposal->setObjectName(QString::fromLatin1(name));
  proposal->Kind = kind;
  proposal->TriggerChars = triggers;
  proposal->EndOfTokenChr = endChars;
  proposal->TimerInterval = 1;
  return proposal;
}

// +1 for each "<tag ...>", -1 for each "</tag>" in the text; `tagName` in lower case.
int TagBalance(const QString &text, const QString &tagName) {
  // Adds up over the whole text: "<b>x</b><b>" gives 1, a lone "</b>" gives -1. Order plays no
  // part, so "</b><b>" gives 0.
  int count = 0;
  ForEachTagText(text, [&](QStringView tag) {
    QStringView m = tag.trimmed();
    // A tag closed in itself keeps its slash and attributes, so "br/" equals neither "br" nor
    // "/br" and counts 0. Other tags are cut at the first blank, which turns "b class=x" into "b".
    if (!m.endsWith(u'/')) {
      const qsizetype blank = m.indexOf(u' ');
      if (blank >= 0)
        m = m.left(blank);
    }
    if (m.compare(tagName, Qt::CaseInsensitive) == 0)
      ++count;
    else if (m.startsWith(u'/') && m.mid(1).compare(tagName, Qt::CaseInsensitive) == 0)
      --count;
  });
  return count;
}

} // namespace

void TformChild::CreateCompletion() {
  srcCompleteCode = MakeProposal(this, "srcCompleteCode", ctCode, QStringLiteral("<$&> ."),
                                 QStringLiteral("()]=;'\":@"));
  srcCompleteCode->Title = QStringLiteral("Code-Completion");
  srcCompleteCode->NbLinesInWindow = 10;
  srcCompleteCode->Width = 350;
  srcCompleteCode->ShortCut = TShortCut(scCtrl | vk::Space);
  // Only the starting value; ApplyCompletionSettings renews it when the settings change.
  srcCompleteCode->CloseWhenEmpty = CurrentCompletionSettings().CloseWhenEmpty;
  srcCompleteCode->OnClose = [this](TSrcCompletionProposal *) { srcCompleteCodeClose(); };
  srcCompleteCode->OnExecute = [this](TSrcCompletionType kind, TSrcCompletionProposal *sender, QString &input, int &x,
                                      int &y, bool &canExecute) {
    srcCompleteCodeExecute(kind, sender, input, x, y, canExecute);
  };
  srcCompleteCode->OnValidate = [this](TSrcCompletionProposal *sender, QChar endToken, bool &accept) {
    srcCompleteValidate(sender, endToken, accept);
  };
  // Runs before the text goes in and may change both the value and CompletionContext. The handler
  // after the insertion places the caret by the changed context, so the two must agree on each
  // number.
  srcCompleteCode->OnCodeCompletion = [this](TSrcCompletionProposal *sender, QString &value, TShiftState shift,
                                             int index, QChar endToken) {
    srcCompleteCodeCompletion(sender, value, shift, index, endToken);
  };
  srcCompleteCode->OnAfterCodeCompletion = [this](TSrcCompletionProposal *sender, const QString &value,
                                                  TShiftState shift, int index, QChar endToken) {
    srcCompleteCodeAfterCodeCompletion(sender, value, shift, index, endToken);
  };
  srcCompleteCode->OnKeyPress = [this](TSrcCompletionProposal *sender, QChar &key, bool listEmpty,
                                       const QString &currentString) {
    srcCompleteKeyPress(sender, key, listEmpty, currentString);
  };

  srcCompleteParams = MakeProposal(this, "srcCompleteParams", ctParams, QStringLiteral("(,"), QStringLiteral(");"));
  srcCompleteParams->Width = 350;
  srcCompleteParams->ClBackground = clInfoBk;
  srcCompleteParams->ShortCut = TShortCut(scCtrl | scShift | 'P');
  srcCompleteParams->OnExecute = [this](TSrcCompletionType kind, TSrcCompletionProposal *sender, QString &input,
                                        int &x, int &y, bool &canExecute) {
    srcCompleteParamsExecute(kind, sender, input, x, y, canExecute);
  };
  srcCompleteParams->OnMeasureItem = [this](TSrcCompletionProposal *sender, int index, int &itemWidth) {
    srcCompleteParamsMeasureItem(sender, index, itemWidth);
  };

  // Kept apart from the code list because it offers end tags only. srcCompleteKeyPress switches
  // over to it when "/" is typed in a tag list that has run empty.
  srcCompleteCloseTag = MakeProposal(this, "srcCompleteCloseTag", ctCode, QStringLiteral("/>"), QStringLiteral(">"));
  srcCompleteCloseTag->Title = QStringLiteral("Code-Completion");
  srcCompleteCloseTag->NbLinesInWindow = 3;
  srcCompleteCloseTag->CloseWhenEmpty = true;
  srcCompleteCloseTag->OnExecute = [this](TSrcCompletionType, TSrcCompletionProposal *sender, QString &input, int &,
                                          int &, bool &canExecute) {
    srcCompleteCloseTagExecute(sender, input, canExecute);
  };
  srcCompleteCloseTag->OnCodeCompletion = [this](TSrcCompletionProposal *, QString &value, TShiftState, int,
                                                 QChar endToken) { srcCompleteCloseTagCodeCompletion(value, endToken); };

  // Has no handler for filling it, unlike the other three: its content has to be set from outside.
  srcCompleteTemp = MakeProposal(this, "srcCompleteTemp", ctHint, QStringLiteral("."), QStringLiteral("()[]. "));
  srcCompleteTemp->ClBackground = clInfoBk;
  srcCompleteTemp->FontColor = clWindowText;
}

// Attached lists serve both views, srcEdit first; the temporary hint always follows the active view.
void TformChild::AttachCompletion(bool completion, bool parameters) {
  // Both views are detached first, whatever the switches say, so a repeated call neither attaches
  // a view twice nor leaves one attached after its switch went off.
  for (TCustomSrcEdit *view : {static_cast<TCustomSrcEdit *>(srcEdit), static_cast<TCustomSrcEdit *>(srcEditExtra)}) {
    srcCompleteCode->RemoveEditor(view);
    srcCompleteCloseTag->RemoveEditor(view);
    srcCompleteParams->RemoveEditor(view);
  }
  // With the switch off both lists stay without views. srcEditCommandProcessed looks for its view
  // among those of srcCompleteCode, so automatic opening ends as well.
  if (completion)
    for (TSrcCompletionProposal *list : {srcCompleteCode, srcCompleteCloseTag}) {
      list->SetEditor(srcEdit);
      list->AddEditor(srcEditExtra);
    }
  if (parameters) {
    srcCompleteParams->SetEditor(srcEdit);
    srcCompleteParams->AddEditor(srcEditExtra);
  }
  // Stands outside both switches and must be renewed when the active view changes, as it knows one
  // view only.
  srcCompleteTemp->SetEditor(GetActiveEditor());
}

void TformChild::SetCompletionSwitches(bool completion, bool parameters) {
  buttonParameters->setChecked(parameters);
  buttonCompletion->setChecked(completion);
  // The buttons can be set before the lists exist. CreateCompletion makes all the lists together,
  // so testing one is enough for AttachCompletion, which uses every one of them.
  if (srcCompleteCode)
    AttachCompletion(completion, parameters);
}

// Needs CreateCompletion to have run, as the lists are used without a test. The bold face is set
// on a copy, so the other three lists keep the font as it was passed.
void TformChild::SetCompletionFonts(const QFont &font) {
  for (TSrcCompletionProposal *proposal : {srcCompleteCode, srcCompleteParams, srcCompleteTemp})
    proposal->SetFont(font);
  QFont bold = font;
  bold.setBold(true);
  srcCompleteCloseTag->SetFont(bold);
}

void TformChild::srcCompleteCodeClose() {
  // Forgets the key that led to this opening. A ">" left in LastTypedChar would make the next
  // markup opening refuse its list.
  LastTypedChar = QChar();
  LastKeyDown = 0;
  srcCompleteCode->NoNextKey = false;
}

bool TformChild::NeedsClosingTag(const QString &before, const QString &after, const QString &tagName) {
  // False only when the text behind the caret has an unbalanced count that the text before it does
  // not make up for. With "<b>" before and "</b>" behind, 1 - 1 = 0 asks for an end tag. With
  // nothing before and "</b>" behind, the sum is -1, and that spare end tag serves the new tag.
  // With "</b>" before and nothing behind, the sum is -1 too, but the count behind is 0, so an end
  // tag is still wanted.
  const int afterCount = TagBalance(after, tagName);
  return TagBalance(before, tagName) + afterCount >= 0 || afterCount == 0;
}

bool TformChild::NeedsClosingTag(const QString &tagName) const {
  const TCustomSrcEdit *view = GetActiveEditor();
  const TSrcEditStringList *lines = view->Lines();
  // The caret counts lines and columns from 1, the line list and the string functions from 0.
  const int caretLine = view->CaretY() - 1;
  const int caretChar = view->CaretX() - 1;
  // Sized first: grown line by line, the two copies of a large page cost more than the
  // scan of them, and how much more depended on where the heap happened to place them.
  qsizetype beforeSize = 0;
  qsizetype afterSize = 0;
  for (int i = 0; i < lines->Count(); ++i) {
    const qsizetype length = lines->LineLength(i);
    // Lines above the caret go wholly to the first part, lines below wholly to the second. The
    // clamp covers a caret beyond the line end: with caretChar 12 on a line of 5 characters the
    // split is 5 and 0, just what left(12) and mid(12) yield in the second loop.
    const qsizetype split = i < caretLine ? length : i > caretLine ? 0 : std::clamp<qsizetype>(caretChar, 0, length);
    beforeSize += split;
    afterSize += length - split;
  }
  QString before, after;
  before.reserve(beforeSize);
  after.reserve(afterSize);
  for (int i = 0; i < lines->Count(); ++i) {
    const QString line = lines->Get(i);
    if (i < caretLine)
      before += line;
    else if (i > caretLine)
      after += line;
    else {
      before += line.left(caretChar);
      after += line.mid(caretChar);
    }
  }
  return NeedsClosingTag(before, after, tagName.toLower());
}

TCompletionData SharedCompletionData() {
  TCompletionData data;
  data.HtmlTagSnippets = HtmlTagSnippets;
  data.HtmlTagItems = HtmlTagItems;
  data.HtmlParamTags = HtmlParamTags;
  data.HtmlParamLists = HtmlParamLists;
  data.HtmlAttributeValues = HtmlAttributeValues;
  data.CssProperties = CssProperties;
  data.CssAttributeNames = CssAttributeNames;
  data.CssAttributeValues = CssAttributeValues;
  data.SqlWords = SqlWords;
  data.SpecialChars = SpecialChars;
  // The three JavaScript lists run in parallel: entry n of each belongs to the same item. Append
  // to all of them or to none.
  for (const TJavascriptEntry &entry : JavascriptEntries) {
    data.JavascriptNames.append(entry.Name);
    data.JavascriptDisplays.append(entry.Display);
    data.JavascriptKinds.append(entry.Kind);
  }
  return data;
}

void TformChild::ApplyCompletionSettings(const TCompletionSettings &values) {
  // The only setting the list object holds itself. The others are read afresh at each opening or
  // insertion, so they need no handing over here.
  srcCompleteCode->CloseWhenEmpty = values.CloseWhenEmpty;
}

TCompletionOptions CurrentCompletionOptions() {
  // Called for every opening of the code list, so changed settings count from the next one on.
  // InsertColorText is not filled here; srcCompleteCodeExecute adds the translated text.
  const TCompletionSettings settings = CurrentCompletionSettings();
  TCompletionOptions options;
  options.CompleteHtmlTags = settings.CompleteHtmlTags;
  options.CompleteHtmlParams = settings.CompleteHtmlParams;
  options.CompleteHtmlSpecialChars = settings.CompleteHtmlSpecialChars;
  options.CompleteCss = settings.CompleteCss;
  options.CompleteJavascript = settings.CompleteJavascript;
  options.CompleteSql = settings.CompleteSql;
  options.CompletePhpVariables = settings.CompletePhpVariables;
  options.CompletePhpFunctions = settings.CompletePhpFunctions;
  options.CompletePhpClasses = settings.CompletePhpClasses;
  options.InsertArray = settings.InsertArray;
  options.AutoEscapeInPhp = settings.AutoEscapeInPhp;
  return options;
}

QString AttributeAtCaretOrBefore(TCustomSrcEdit *view) {
  QString name = AttributeNameAt(view, view->CaretXY());
  // Starts with the caret line itself. Columns count from 1, so the length of a line is the column
  // of its last character: a line of 7 characters is asked at column 7. The result stays empty
  // when no line up to the first gives a name.
  for (int line = view->CaretY(); name.isEmpty() && line >= 1; --line)
    name = AttributeNameAt(view, BufferCoord(int(view->Lines()->Get(line - 1).size()), line));
  return name;
}

bool IsPhpStringAttribute(const QString &name) {
  // Compares the highlighter's attribute names letter by letter; a renamed attribute there would
  // turn PHP strings into plain PHP code for the completion.
  return name == QLatin1String("Php: String") || name == QLatin1String("Php: String special");
}
