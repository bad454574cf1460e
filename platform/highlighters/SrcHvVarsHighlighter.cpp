// The template highlighter of code snippets and templates.
#include "platform/highlighters/SrcHvVarsHighlighter.h"

#include <algorithm>

namespace {

// Colours the placeholders in snippets and templates. ScanLine cuts a run from a $ up to its
// closing $, or to the first character that IsTokenChar refuses, and TokenKind looks the run up in
// the two keyword lists; other characters become symbol tokens one by one. Prepared upper-cases
// and sorts both lists, which SortedContains and the lookups rely on. No state passes from line to
// line.
bool IsTokenChar(char16_t c) {
  return c == u' ' || c == u'$' || c == u':' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z');
}

// Needs a list made by Prepared and a word already upper-cased, because a binary search can miss
// entries in an unsorted list.
bool SortedContains(const QStringList &sorted, const QString &upper) {
  return std::binary_search(sorted.begin(), sorted.end(), upper);
}

} // namespace

TSrcHvVarsSrc::TSrcHvVarsSrc(const QString &name) : TSrcCustomHighlighter(name) {
  // Attribute order as the colour sets list them; the kinds index FAttr.
  FAttr[hvtkVariable] = AddAttribute(new TSrcHighlighterAttributes(QStringLiteral("Identifier")));
  FAttr[hvtkKey] = AddAttribute(new TSrcHighlighterAttributes(QStringLiteral("Reserved Word"), clNone, clNone, fsBold));
  FAttr[hvtkKeyEx1] = AddAttribute(new TSrcHighlighterAttributes(QStringLiteral("Key Words 1"), clNone, clNone, fsBold));
  FAttr[hvtkSymbol] = AddAttribute(new TSrcHighlighterAttributes(QStringLiteral("Symbol")));
  SetAttributesOnChange();
  TSrcCharSet chars;
  // The $ and : lie in this range, so the editor takes "$var:name$" as one word; blanks and
  // control characters below ! break words.
  chars.AddRange(u'!', 255);
  FIdentChars = chars;
  SetWordBreakChars(chars.Complement());
}

QStringList TSrcHvVarsSrc::Prepared(const QStringList &words) {
  QStringList upper;
  for (const QString &word : words)
    upper << word.toUpper();
  std::sort(upper.begin(), upper.end());
  return upper;
}

void TSrcHvVarsSrc::SetKeyWords(const QStringList &words) {
  FKeyWords = Prepared(words);
  RangesChanged();
}

void TSrcHvVarsSrc::SetKeyWordsEx1(const QStringList &words) {
  FKeyWordsEx1 = Prepared(words);
  RangesChanged();
}

void TSrcHvVarsSrc::SetIdentifierChars(const QString &chars) {
  FIdentChars = TSrcCharSet::FromChars(chars);
  SetWordBreakChars(FIdentChars.Complement());
  RangesChanged();
}

TSrcHighlighterAttributes *TSrcHvVarsSrc::GetDefaultAttribute(int kind) const {
  switch (kind) {
  case SRC_ATTR_IDENTIFIER: return FAttr[hvtkVariable];
  case SRC_ATTR_KEYWORD: return FAttr[hvtkKey];
  case SRC_ATTR_SYMBOL: return FAttr[hvtkSymbol];
  default: return nullptr;
  }
}

bool TSrcHvVarsSrc::IsKeyword(const QString &text) const {
  const QString upper = text.toUpper();
  return SortedContains(FKeyWords, upper) || SortedContains(FKeyWordsEx1, upper);
}

int TSrcHvVarsSrc::TokenKind(QStringView token) const {
  const QString upper = token.toString().toUpper();
  // The token is looked up with its $ signs, so a list entry has to read "$cursor$", not "cursor".
  // FKeyWords wins over FKeyWordsEx1.
  if (SortedContains(FKeyWords, upper))
    return hvtkKey;
  if (SortedContains(FKeyWordsEx1, upper))
    return hvtkKeyEx1;
  // Only the lower-case spelling marks a variable here, whatever the expansion accepts.
  return token.startsWith(u"$var:") ? hvtkVariable : hvtkSymbol;
}

// Nothing spans lines, so every range is 0.
TSrcRange TSrcHvVarsSrc::ScanLine(QStringView line, TSrcRange, TSrcTokenList &tokens) const {
  const int n = int(line.size());
  int p = 0;
  while (p < n) {
    const int start = p;
    int kind = hvtkSymbol;
    if (line[p] == u'$') {
      ++p;
      while (p < n && IsTokenChar(line[p].unicode())) {
        ++p;
        // Tested after one character has been taken, so the opening $ can't close itself.
        // "$cursor$x" gives a token of 8 characters and a symbol for x; "$abc;" ends unclosed
        // before the semicolon.
        if (p < n && line[p] == u'$') {
          ++p;
          break;
        }
      }
      kind = TokenKind(line.mid(start, p - start));
    } else {
      ++p;
    }
    tokens.push_back({start, p - start, kind, FAttr[kind], 0});
  }
  return 0;
}
