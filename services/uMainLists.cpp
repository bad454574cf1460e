// The shared string lists of the program and the small routines that shape them at start-up.
#include "services/uMainLists.h"

QStringList OpenedFileList, CodeSnippets, CursorPositions, HtmlTagSnippets, HtmlTagItems, CompletionItemData,
    HtmlParamTags, HtmlParamLists, HtmlAttributeNames, HtmlAttributeValues, TagHelpTexts, SqlWords,
    CssProperties, CssAttributeNames, CssAttributeValues, SpecialChars, ExternalPrograms, LocalFolderList,
    PhpReferenceIndex, HtmlReferenceIndex, PhpFunctionItems, PhpFunctionNames;
QList<TJavascriptEntry> JavascriptEntries;
QList<TReplacement> Replacements;

void ClearSharedLists() {
  for (QStringList *list :
       {&OpenedFileList, &CodeSnippets, &CursorPositions, &HtmlTagSnippets, &HtmlTagItems, &CompletionItemData,
        &HtmlParamTags, &HtmlParamLists, &HtmlAttributeNames, &HtmlAttributeValues, &TagHelpTexts, &SqlWords,
        &CssProperties, &CssAttributeNames, &CssAttributeValues, &SpecialChars, &ExternalPrograms,
        &LocalFolderList, &PhpReferenceIndex, &HtmlReferenceIndex, &PhpFunctionItems, &PhpFunctionNames})
    list->clear();
  JavascriptEntries.clear();
  Replacements.clear();
}

void SplitKeyValueList(QStringList &keys, QStringList &values) {
  values.clear();
  values.reserve(keys.size());
  // The value is the long part of a line: the line's own text becomes the value (dropping a
  // head costs no copy) and only the short key is copied out.
  for (QString &line : keys) {
    const qsizetype tilde = line.indexOf(QLatin1Char('~'));
    if (tilde < 0) {
      values.emplace_back();
      continue;
    }
    QString key = QStringView(line).left(tilde).toString();
    line.remove(0, tilde + 1);
    values.emplace_back(std::move(line));
    line = std::move(key);
  }
}

QString HtmlTagItem(const QString &snippet) {
  const int open = snippet.indexOf(QLatin1Char('<'));
  QString rest = snippet.mid(open + 1);  // open = -1 takes the whole line
  int end = rest.indexOf(QLatin1Char(' '));
  if (end < 0)
    end = rest.indexOf(QLatin1Char('>'));
  const QString name = end < 0 ? rest : rest.left(end);
  QString shown = snippet;
  const int cursor = shown.indexOf(QStringLiteral("$cursor$"));
  if (cursor >= 0)
    shown.replace(cursor, 8, QStringLiteral("\\style{+B}|\\style{-B}"));
  return QStringLiteral("\\style{+B}") + name + QStringLiteral("\\style{-B}\\column{}") + shown;
}

void RebuildHtmlTagItems() {
  HtmlTagItems.clear();
  HtmlTagItems.reserve(HtmlTagSnippets.size());
  for (const QString &snippet : HtmlTagSnippets)
    HtmlTagItems << HtmlTagItem(snippet);
}
