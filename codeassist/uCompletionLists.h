// The completion list builders of the document windows: what each list shows and inserts.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// One opening of the code list as the builders see and change it. The caller empties it
// before each build (Input and the key state taken from the view and the window).
struct TCompletionRequest {
  QString Input;          // the current input; a builder may move its front into Prefix
  QString Prefix;         // put back in front of the chosen text on insertion
  bool CanExecute = true;
  uint8_t Context = 0;    // the kind of list built
  QChar LastTypedChar;
  uint8_t LastKeyDown = 0;
  QStringList ItemList;   // display texts in the list markup
  QStringList InsertList; // inserted texts, index-parallel
  QStringList ItemData;   // per entry data of tag lists (the caret offset of a snippet)
  QString BiggestWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); // the first column's width
  bool ReplaceToWordEnd = false;

  void Add(const QString &display, const QString &insert) {
    ItemList.append(display);
    InsertList.append(insert);
  }
};

// The [Other] completion switches and quoting options the builders read.
struct TCompletionOptions {
  bool CompleteHtmlTags = true;
  bool CompleteHtmlParams = true;
  bool CompleteHtmlSpecialChars = true;
  bool CompleteCss = true;
  bool CompleteJavascript = true;
  bool CompleteSql = true;
  bool CompletePhpVariables = true;
  bool CompletePhpFunctions = true;
  bool CompletePhpClasses = true;
  QString ConstantText = QStringLiteral("Konstante");
  int InsertArray = 0;     // quote of array keys: 0 single, 1 double, other none
  int AutoEscapeInPhp = 0; // 0 unchanged, 1 single quotes, 2 backslash-escaped quotes
  QString InsertColorText = QStringLiteral("Farbe einfügen");
};

// The lists the builders read (the program's shared lists; tests pass small ones).
struct TCompletionData {
  QStringList HtmlTagSnippets, HtmlTagItems;
  QStringList HtmlParamTags, HtmlParamLists;
  QStringList HtmlAttributeValues;
  QStringList CssProperties, CssAttributeNames, CssAttributeValues;
  QStringList SqlWords;
  QStringList SpecialChars;
  QStringList JavascriptNames, JavascriptDisplays;
  QList<int32_t> JavascriptKinds;
};

class TPHPSource;

// Tag snippets; `isWordBreak` is the HTML highlighter's word-break test.
void AddHtmlTagProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                         bool inPhpString, const std::function<bool(QChar)> &isWordBreak);
void AddHtmlParamProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                           const QString &tag);
void AddHtmlAttributeValueProposals(TCompletionRequest &r, const TCompletionData &data,
                                    const TCompletionOptions &options, const QString &attribute, int index,
                                    const QString &tag);
// The colours of `documentText` ("#" and 3 or 6 hexadecimal digits, each once, natural
// order), then the 16 named colours.
void AddColorProposals(TCompletionRequest &r, const QString &documentText);
void PrepareSpecialCharProposals(TCompletionRequest &r);
void AddSpecialCharProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options);
// `textBeforeCaret`: every line before the caret line without separators, then the caret
// line up to the caret.
void AddCssProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                     bool inAttribute, const QString &textBeforeCaret, const QString &documentText);
void AddJavascriptProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options);
void AddSqlProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options);

// The variables of `documentText`: ordinary ones in natural order, then the superglobals,
// "$this" and the $_SERVER keys. `isVariableAt` says whether the highlighter marks the
// text index as a PHP variable; the variable starting at `caretIndex` is left out.
void AddPhpVariableProposals(TCompletionRequest &r, const TCompletionOptions &options, const QString &documentText,
                             int caretIndex, const std::function<bool(int)> &isVariableAt);

// The parameters as the PHP lists show them: names joined by ", ", an optional one in
// brackets, without "$".
QString PhpParameterText(const class TPHPMethod &method);
// The document's functions, its classes' and interfaces' methods, the include files' functions
// (`includes`, none when include completion is off), then the reference functions (`phpItems`
// with `phpNames`); `source` is the parsed document.
void AddPhpFunctionProposals(TCompletionRequest &r, const TCompletionOptions &options, const TPHPSource &source,
                             const QStringList &phpItems, const QStringList &phpNames,
                             const struct TIncludeCompletionLists *includes = nullptr);
// The members of the class of the variable before "->" in the input: the class around the
// caret for "$this", else the class the first "$variable = new Class" assigns.
// A class the document does not declare is looked up in `includes` (none when include completion is off).
// A private member is offered only while the caret stands inside its class, a protected one inside
// its class or a class of the document derived from it; an include file's class is never around the caret.
void AddPhpMemberProposals(TCompletionRequest &r, const TCompletionOptions &options, const TPHPSource &source,
                           const QString &documentText, int caretIndex,
                           const struct TIncludeCompletionLists *includes = nullptr);
