// The completion settings the documents and the code lists take, as values: read from the settings once, handed on.
#pragma once

#include <QString>

class TMemIniFile;

// What the options' completion page sets: closing tags, the code lists per language, include
// lists, hints and quoting. The main window keeps the values in force and hands new ones on
// when they differ (compared with ==).
struct TCompletionSettings {
  bool CompleteEndTags = true;
  bool CompleteEndTagsAdd = true;       // a typed start tag gets its closing tag
  bool CompleteEndTagsAddWhile = true;  // ... also when a tag is chosen from the list
  bool CompleteForIncludes = true;      // the lists take the names of included files
  bool CloseWhenEmpty = true;           // the code list closes when nothing matches
  int AutoEscapeInPhp = 0;              // 0 unchanged, 1 single quotes, 2 backslash-escaped quotes
  bool CompleteHtmlTags = true;
  bool CompleteHtmlParams = true;
  bool CompleteHtmlParamsQuot = true;
  bool CompleteHtmlSpecialChars = true;
  bool CompletePhpFunctions = true;
  bool CompletePhpFunctionsAuto = false;
  bool CompletePhpClasses = true;
  bool CompletePhpVariables = true;
  int InsertArray = 0;                  // quote of array keys: 0 single, 1 double, other none
  bool CompleteCss = true;
  bool CompleteCssAuto = true;
  bool CompleteJavascript = true;
  bool CompleteSql = true;
  bool AutoCompletion = true;
  bool AutoCompletionHints = false;
  int InsertFileLinks = 0;              // the include keyword, as stored (see IncludeKeywordOf)

  bool operator==(const TCompletionSettings &) const = default;

  // The keyword an include of a file is written with.
  QString IncludeKeyword() const;

  // The values `ini` holds, each key through the settings table (its default when missing).
  static TCompletionSettings Read(const TMemIniFile &ini);
};

// The include keyword of [Other] InsertFileLinks: 0 include, 1 include_once,
// 2 require, 3 require_once, anything else include.
QString IncludeKeywordOf(int insertFileLinks);
