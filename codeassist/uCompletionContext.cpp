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
