// The parameter hint's lookup: which function call the caret stands in, which parameter, and the hint's lines.
#pragma once

#include "codeassist/uPHPCodeCompletionThread.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the hint reads at the caret. The callbacks run on the GUI thread.
struct TParameterHintInput {
  QString Line;         // the caret line
  int CaretX = 1;       // 1-based caret column, may stand behind the line's end
  // Whether the highlighter marks the 1-based column of the caret line as a PHP string.
  std::function<bool(int column)> IsPhpStringAt;
  bool JavaScriptAtCaret = false;     // the HTML highlighter with JavaScript at the caret
  bool JavaScriptHighlighter = false; // the document's own highlighter is the JavaScript one
  QString DocumentText;
  QStringList PhpFunctionNames, PhpFunctionItems;
  QStringList JavascriptNames, JavascriptDisplays;
  bool CompleteForIncludes = true;
  // Starts an include scan; the lists read below are what the document holds now.
  std::function<void()> StartIncludeScan;
  const TIncludeCompletionLists *Includes = nullptr;
  // A model kept between hints: parsed again only when the text changed (the hint runs again on
  // every caret move). None: a model of its own for this lookup.
  class TPHPSource *Source = nullptr;
};

struct TParameterHint {
  bool Found = false;
  QString Name;       // the function name as looked up (lower case): the previous-token key
  int ParamIndex = 0; // the parameter the caret stands in
  QStringList Items;  // the hint's lines in the parameter format
};

// An identifier character of the scan: "#", "$", ASCII letters and digits, "_", and the Latin-1
// letters U+00C0 to U+00FF but U+00D7 and U+00F7.
bool IsHintIdentifierChar(QChar c);

TParameterHint FindParameterHint(const TParameterHintInput &in);

// The class of the variable before "->" + `member` (any case) on `line`, from the first
// "$variable = new Class" in `documentText`; empty when there is none.
QString ClassOfVariableBefore(const QString &line, const QString &member, const QString &documentText);
