// Where the caret stands for the code list: the tag scan of the markup rules and the end characters each list accepts.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>

// The three ways the markup rules read a tag name: in markup a name must be followed by a
// blank, inside a PHP string and in other highlighters the name is all after "<".
enum class TTagScanVariant : uint8_t { Markup, PhpString, Other };

struct TTagScan {
  bool TagList = true; // the caret is outside a usable tag: tag snippets are listed
  QString Name;        // the tag the caret stands in
  QString Attribute;   // the attribute whose value the caret stands in, else empty
};

// The text the scan walks: a blank and the lines above the caret line joined by blanks,
// then a blank and the caret line up to the caret.
QString TextBeforeCaretForTags(const QStringList &linesAbove, const QString &caretLinePart);
TTagScan ScanTagBeforeCaret(const QString &before, TTagScanVariant variant);

// Whether the code list of kind `context` takes `endToken` as its end character (#0:
// Tab, Enter or a double click, always taken).
bool CompletionAcceptsEndChar(uint8_t context, QChar endToken);

// What a typed "(", ")" or ";" does at the parentheses a completion put behind a function or method
// name, so that typing on does not double them: a "(" typed in front of that "(" steps over it,
// the first "(" typed right behind it is the one already there, and a ")" typed in front of its
// partner steps over the partner, and a ";" typed right behind that partner steps over the ";"
// the completion put there. `line` is the caret line, `caret` and `open` the 0-based
// columns of the caret and of that "("; `openTaken`: a "(" was already taken as that one.
enum class TCallBracketKey : uint8_t { Type, StepOver, Swallow };
TCallBracketKey CompletedCallBracketKey(QChar key, const QString &line, int caret, int open, bool openTaken);
