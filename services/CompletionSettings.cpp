// The completion settings the documents and the code lists take, as values: read from the settings once, handed on.
#include "services/CompletionSettings.h"

#include "services/uSettingsTable.h"

// Read copies the completion options from the settings into a plain value object that callers can
// keep and compare. The include keyword stays a number in there and becomes a word only when
// IncludeKeyword passes it to IncludeKeywordOf.
QString IncludeKeywordOf(int insertFileLinks) {
  switch (insertFileLinks) {
  case 1:
    return QStringLiteral("include_once");
  case 2:
    return QStringLiteral("require");
  case 3:
    return QStringLiteral("require_once");
  // Covers 0 as well as numbers outside the list, so a stored 9 still gives a usable keyword.
  default:
    return QStringLiteral("include");
  }
}

QString TCompletionSettings::IncludeKeyword() const { return IncludeKeywordOf(InsertFileLinks); }

TCompletionSettings TCompletionSettings::Read(const TMemIniFile &ini) {
  const QString other = QStringLiteral("Other");
  TCompletionSettings values;
  // Pairs each bool member with its key in [Other]. A flag left out here would keep its initial
  // value from the struct whatever the settings hold. Names may differ: CloseWhenEmpty is stored
  // as CloseCodeCompletionWhenEmpty.
  const std::pair<bool TCompletionSettings::*, const char *> flags[] = {
      {&TCompletionSettings::CompleteEndTags, "CompleteEndTags"},
      {&TCompletionSettings::CompleteEndTagsAdd, "CompleteEndTagsAdd"},
      {&TCompletionSettings::CompleteEndTagsAddWhile, "CompleteEndTagsAddWhile"},
      {&TCompletionSettings::CompleteForIncludes, "CompleteForIncludes"},
      {&TCompletionSettings::CloseWhenEmpty, "CloseCodeCompletionWhenEmpty"},
      {&TCompletionSettings::CompleteHtmlTags, "CompleteHtmlTags"},
      {&TCompletionSettings::CompleteHtmlParams, "CompleteHtmlParams"},
      {&TCompletionSettings::CompleteHtmlParamsQuot, "CompleteHtmlParamsQuot"},
      {&TCompletionSettings::CompleteHtmlSpecialChars, "CompleteHtmlSpecialChars"},
      {&TCompletionSettings::CompletePhpFunctions, "CompletePhpFunctions"},
      {&TCompletionSettings::CompletePhpFunctionsAuto, "CompletePhpFunctionsAuto"},
      {&TCompletionSettings::CompletePhpClasses, "CompletePhpClasses"},
      {&TCompletionSettings::CompletePhpVariables, "CompletePhpVariables"},
      {&TCompletionSettings::CompleteCss, "CompleteCss"},
      {&TCompletionSettings::CompleteCssAuto, "CompleteCssAuto"},
      {&TCompletionSettings::CompleteJavascript, "CompleteJavascript"},
      {&TCompletionSettings::CompleteSql, "CompleteSql"},
      {&TCompletionSettings::AutoCompletion, "AutoCompletion"},
      {&TCompletionSettings::AutoCompletionHints, "AutoCompletionHints"}};
  // Writes through the member pointer, so one loop serves all the flags; the key's text must match
  // the settings entry exactly.
  for (const auto &[field, key] : flags)
    values.*field = ReadSettingBool(ini, other, QLatin1String(key));
  // The numeric options are read singly because the table's member pointers accept bool members
  // only.
  values.AutoEscapeInPhp = ReadSettingInt(ini, other, QStringLiteral("AutoEscapeInPhp"));
  values.InsertArray = ReadSettingInt(ini, other, QStringLiteral("InsertArray"));
  values.InsertFileLinks = ReadSettingInt(ini, other, QStringLiteral("InsertFileLinks"));
  return values;
}
