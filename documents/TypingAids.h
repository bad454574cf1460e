// Text rules of the typing aids that need no window: their switches, tag scans, entities, replacements, brace blocks.
#pragma once

#include "services/uMainLists.h"

#include <QString>
#include <QStringList>

// The switches of the typing aids as the settings hold them ([Other] closing tags, [Replace] the rest).
struct TTypingOptions {
  bool CompleteEndTags = true, CompleteEndTagsAdd = true, CompleteEndTagsAddWhile = true;
  bool Specials0 = true, Specials1 = true, Specials2 = true, Specials3 = true, Specials4 = true;
  bool Specials2Linebreak = false;
  bool AutomaticIndent = true, CommentsStar = true;
  bool Umls = true, UmlsHighlighter = true, UmlsComments = false;
};
TTypingOptions CurrentTypingOptions();

#include <QStringView>

#include <functional>

// The text between "<" and the first ">" of every tag "<x...>" or "</x...>" in `text`, in order
// (the tags the expression "(<[\w/]{1}[^>]*>)" finds); nothing is copied, since the text can be a whole page.
void ForEachTagText(QStringView text, const std::function<void(QStringView)> &visit);
// Elements that never get a closing tag; `name` in lower case.
bool IsVoidElement(const QString &name);
// The name of the start tag a ">" typed at the end of `textBefore` closes, or empty. `fromList`: the
// ">" already stands at the end, chosen from the code list.
QString TagClosedByGreater(const QString &textBefore, bool fromList);
// The innermost element opened in `textBefore` and not closed there (not a void element), or empty.
QString InnermostOpenTag(const QString &textBefore);
// The replacement of the last enabled entry for `c`; false when there is none.
bool LookupReplacement(const QList<TReplacement> &replacements, QChar c, QString &replacement);
// "{", the indented middle line and "}" for a caret line indented to display column `indentColumn`;
// `caretOffset` is the 1-based place at the end of the middle line.
QString BraceBlock(int indentColumn, bool tabsToSpaces, int tabWidth, int &caretOffset);
