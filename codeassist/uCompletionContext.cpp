// The tag scan before the caret and the end characters of the code lists.
#include "codeassist/uCompletionContext.h"

QString TextBeforeCaretForTags(const QStringList &linesAbove, const QString &caretLinePart) {
  return u' ' + linesAbove.join(u' ') + u' ' + caretLinePart;
}

// Walks back from the caret: quotes pair up, an "=" inside a quoted value puts the caret in
// that attribute's value, and "<" or ">" outside quotes ends the tag.
TTagScan ScanTagBeforeCaret(const QString &before, TTagScanVariant variant) {
  TTagScan scan;
  if (!before.contains(u'<'))
    return scan;
  int state = 0;
  QString attribute;
  int stop = 0;
  for (int i = int(before.size()) - 1; i >= 0; --i) {
    const QChar c = before[i];
    const bool quote = c == u'"' || c == u'\'';
    if (quote && (state == 0 || state == 1))
      state = 1 - state;
    else if (c == u'=' && state == 1)
      state = 2;
    else if (c == u' ' && state == 2)
      state = 3;
    else if (state == 2)
      attribute.prepend(c);
    else if (quote && (state == 3 || state == 4))
      state = state == 3 ? 4 : 3;
    else if ((c == u'<' || c == u'>') && (state == 0 || state == 3)) {
      stop = i;
      break;
    }
  }
  const QString tagText = before.mid(stop);
  bool outside = false;
  QString name;
  if (variant == TTagScanVariant::Markup) {
    const int blank = int(tagText.indexOf(u' '));
    if (blank >= 0 && tagText.startsWith(u'<'))
      name = tagText.mid(1, blank - 1);
    else
      outside = true;
  } else {
    const int blank = int(tagText.indexOf(u' '));
    name = blank >= 0 ? tagText.mid(1, blank - 1) : tagText.mid(1);
    if (variant == TTagScanVariant::PhpString && attribute.endsWith(u'\\'))
      attribute.chop(1);
  }
  static const QString notInName = QStringLiteral("\t .=\r\n?/");
  bool badName = name.isEmpty();
  for (QChar c : name)
    if (notInName.contains(c) || (variant == TTagScanVariant::PhpString && c == u'!'))
      badName = true;
  scan.TagList = outside || badName;
  if (!scan.TagList) {
    scan.Name = name;
    scan.Attribute = attribute;
  }
  return scan;
}

bool CompletionAcceptsEndChar(uint8_t context, QChar endToken) {
  if (endToken.isNull())
    return true;
  switch (context) {
  case 1: case 9: return endToken == u'>';
  case 2: case 13: case 15: case 18: return endToken == u')' || endToken == u'(';
  case 3: return endToken == u';' || endToken == u']';
  case 4: case 17: return endToken == u'=';
  case 6: case 11: case 19: return endToken == u';';
  default: return true;
  }
}

namespace {
// Whether the arguments in line[from, to) are balanced: no bracket or quote left open.
bool ArgumentsBalanced(const QString &line, int from, int to) {
  int depth = 0;
  QChar quote;
  for (int i = from; i < to; ++i) {
    const QChar c = line[i];
    if (!quote.isNull()) {
      if (c == u'\\')
        ++i;
      else if (c == quote)
        quote = QChar();
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'(') {
      ++depth;
    } else if (c == u')' && --depth < 0) {
      return false;
    }
  }
  return depth == 0 && quote.isNull();
}
} // namespace

TCallBracketKey CompletedCallBracketKey(QChar key, const QString &line, int caret, int open, bool openTaken) {
  if (open < 0 || open >= line.size() || line[open] != u'(' || caret < 0 || caret > line.size())
    return TCallBracketKey::Type;
  if (key == u'(') {
    if (caret == open)
      return TCallBracketKey::StepOver;
    return caret == open + 1 && !openTaken ? TCallBracketKey::Swallow : TCallBracketKey::Type;
  }
  if (caret <= open || caret >= line.size() || line[caret] != key)
    return TCallBracketKey::Type;
  // The ")" at the caret must close that "(": the arguments typed so far are balanced.
  if (key == u')')
    return ArgumentsBalanced(line, open + 1, caret) ? TCallBracketKey::StepOver : TCallBracketKey::Type;
  // The ";" the completion put behind the call, typed right after its closing ")".
  if (key == u';' && caret > open + 1 && line[caret - 1] == u')')
    return ArgumentsBalanced(line, open + 1, caret - 1) ? TCallBracketKey::StepOver : TCallBracketKey::Type;
  return TCallBracketKey::Type;
}
