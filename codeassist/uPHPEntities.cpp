// The member entities of the PHP source model and the lazy comment and string scanner.
#include "codeassist/uPHPInspector.h"

#include <algorithm>

namespace {

// The first match of a pattern in the text, as the entities' own parse takes it.
TRegexMatch FirstMatch(TPHPPattern which, const QString &text) { return PhpPattern(which).Match(text); }

}  // namespace

// Parameters

std::shared_ptr<TPHPMethodParameter> TPHPMethodParameter::Create(TPHPCustomClass *owner, const QString &text,
                                                                 int position) {
  // The pointer is never null: when the text does not match, the parameter keeps its text and
  // position while the parsed fields stay at their defaults.
  auto p = std::make_shared<TPHPMethodParameter>(owner, text, position);
  p->ParseMatch(FirstMatch(ppParameter, text));
  return p;
}

std::shared_ptr<TPHPMethodParameter> TPHPMethodParameter::CreateFromMatch(TPHPCustomClass *owner,
                                                                          const QString &text, int position,
                                                                          const TRegexMatch &match) {
  // ParseParameters has already matched this parameter within the whole list, so its match is
  // reused instead of running the pattern again over the same text.
  auto p = std::make_shared<TPHPMethodParameter>(owner, text, position);
  p->ParseMatch(match);
  return p;
}

void TPHPMethodParameter::ParseMatch(const TRegexMatch &match) {
  if (!match.Matched())
    return;
  // The name group lacks the dollar sign, so it is put back here: "id" is stored as "$id".
  Name = QLatin1Char('$') + match.Text(4);
  TypeHint = match.Text(1).trimmed();
  DefaultValue = match.Text(7).trimmed();
  // Tested after the trim, so a default made only of blanks counts as none.
  HasDefault = !DefaultValue.isEmpty();
  ByReference = match.View(3) == QLatin1String("&");
}

// Methods

std::shared_ptr<TPHPMethod> TPHPMethod::Create(TPHPCustomClass *owner, const QString &text, int position) {
  auto m = std::make_shared<TPHPMethod>(owner, text, position);
  m->ParseMatches(FirstMatch(ppFunctionHeader, text), FirstMatch(ppBraceBlock, text));
  return m;
}

std::shared_ptr<TPHPMethod> TPHPMethod::CreateFromMatches(TPHPCustomClass *owner, const QString &text,
                                                          int position, const TRegexMatch &header,
                                                          const TRegexMatch &body) {
  // The parsers pass header and block joined as the text, without what stood between them, so an
  // offset into that text is no document offset once past the header. The body range is therefore
  // computed from the matches, which still know their places in the searched text.
  auto m = std::make_shared<TPHPMethod>(owner, text, position);
  m->ParseMatches(header, body);
  return m;
}

void TPHPMethod::ParseMatches(const TRegexMatch &header, const TRegexMatch &body) {
  // Without a header match the fields above the body keep their values, but the body is still
  // parsed; the class method version returns early instead and leaves its body untouched.
  if (header.Matched()) {
    Visibility = 0;
    ReturnsReference = header.View(2) == QLatin1String("&");
    Name = header.Text(3);
    ParseParameters(header.Text(5));
    Header = header.Text();
  }
  ParseBody(header, body);
}

// Both matches come from one text in which the header starts at Position, so the block's
// offsets become document offsets.
void TPHPMethod::ParseBody(const TRegexMatch &header, const TRegexMatch &body) {
  if (!body.Matched()) {
    // A body end of -1 also keeps the position lookups away from this method: they ask for
    // position <= BodyEnd, which no document offset meets.
    BodyStart = -1;
    BodyEnd = -1;
    Body.clear();
    return;
  }
  const int headerStart = header.Matched() ? header.Start() : 0;
  // Subtracting the header's start makes one formula serve both callers. For a method at 240 of
  // the document whose class text starts at 200, the header is at 40 and a block at 60 of that
  // text, giving 240 + 60 - 40 = 260. For a function matched in the document itself, Position
  // equals the header's start and the two cancel out.
  BodyStart = Position + body.Start() - headerStart;
  // The end is exclusive, one past the closing brace.
  BodyEnd = BodyStart + body.Length();
  Body = body.Text();
}

void TPHPMethod::ParseParameters(const QString &paramText) {
  // Emptied first, so parsing the same method again does not double its parameters. They are then
  // appended in source order, and each gets the method's owner as its own owner, not the method.
  Parameters.clear();
  for (const TRegexMatch &m : PhpPattern(ppParameter).MatchAll(paramText))
    Parameters.append(TPHPMethodParameter::CreateFromMatch(Owner, m.Text(), Position + m.Start(), m));
}

std::shared_ptr<TPHPClassMethod> TPHPClassMethod::Create(TPHPCustomClass *owner, const QString &text,
                                                         int position) {
  auto m = std::make_shared<TPHPClassMethod>(owner, text, position);
  m->ParseMatches(FirstMatch(ppClassMethodHeader, text), FirstMatch(ppBraceBlock, text));
  return m;
}

std::shared_ptr<TPHPClassMethod> TPHPClassMethod::CreateFromMatches(TPHPCustomClass *owner, const QString &text,
                                                                    int position, const TRegexMatch &header,
                                                                    const TRegexMatch &body) {
  auto m = std::make_shared<TPHPClassMethod>(owner, text, position);
  m->ParseMatches(header, body);
  return m;
}

void TPHPClassMethod::ParseMatches(const TRegexMatch &header, const TRegexMatch &body) {
  if (!header.Matched())
    return;
  // One group holds either of the two words, so a method is never marked both abstract and final.
  IsAbstract = header.View(2) == QLatin1String("abstract");
  IsFinal = header.View(2) == QLatin1String("final");
  Visibility = PhpVisibility(header.Text(4));
  IsStatic = header.View(6) == QLatin1String("static");
  ReturnsReference = header.View(8) == QLatin1String("&");
  Name = header.Text(9);
  ParseParameters(header.Text(11));
  Header = header.Text();
  ParseBody(header, body);
}

std::shared_ptr<TPHPInterfaceMethod> TPHPInterfaceMethod::CreateFromMatches(TPHPCustomClass *owner,
                                                                            const QString &text, int position,
                                                                            const TRegexMatch &header) {
  auto m = std::make_shared<TPHPInterfaceMethod>(owner, text, position);
  // An interface method has no block, so an empty match is passed to fit the shared signature;
  // ParseMatches ignores that argument.
  m->ParseMatches(header, TRegexMatch());
  return m;
}

void TPHPInterfaceMethod::ParseMatches(const TRegexMatch &header, const TRegexMatch &) {
  if (header.Matched()) {
    // The group numbers differ from those of a class method because another header pattern is
    // used; a change to either pattern must be carried over to its own reader.
    Visibility = PhpVisibility(header.Text(2));
    ReturnsReference = header.View(4) == QLatin1String("&");
    Name = header.Text(5);
    ParseParameters(header.Text(7));
    Header = header.Text();
  }
  // Reset whether or not the header matched, so no body range survives from an earlier parse.
  BodyStart = -1;
  BodyEnd = -1;
  Body.clear();
}

// Variables

std::shared_ptr<TPHPSimpleVariable> TPHPSimpleVariable::CreateFromMatch(TPHPCustomClass *owner,
                                                                        const QString &text, int position,
                                                                        const TRegexMatch &match) {
  auto v = std::make_shared<TPHPSimpleVariable>(owner, text, position);
  if (match.Matched())
    v->Name = match.Text(1);
  return v;
}

std::shared_ptr<TPHPVariable> TPHPVariable::Create(TPHPCustomClass *owner, const QString &text, int position) {
  auto v = std::make_shared<TPHPVariable>(owner, text, position);
  v->ParseMatch(FirstMatch(ppClassProperty, text));
  return v;
}

std::shared_ptr<TPHPVariable> TPHPVariable::CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                            int position, const TRegexMatch &match) {
  auto v = std::make_shared<TPHPVariable>(owner, text, position);
  v->ParseMatch(match);
  return v;
}

void TPHPVariable::ParseMatch(const TRegexMatch &match) {
  if (!match.Matched())
    return;
  Visibility = PhpVisibility(match.Text(1));
  // Trimmed before the comparison, so blanks captured with the word do not hide a static property.
  IsStatic = match.View(4).trimmed() == QLatin1String("static");
  Name = match.Text(5);
  Value = match.Text(8).trimmed();
}

void TPHPVariableList::AddOccurrence(TPHPCustomClass *source, const QString &text, int position,
                                     const TRegexMatch &match) {
  if (!match.Matched())
    return;
  // A list holds the occurrences of one name, compared with case. The first occurrence is exempt
  // because the list has no name until then; later ones with another name are dropped silently.
  if (!Occurrences.isEmpty() && match.View(1) != Name)
    return;
  Occurrences.append(TPHPSimpleVariable::CreateFromMatch(source, text, position, match));
  // The list takes its name from its first occurrence. TPHPSource creates it unnamed and later
  // sorts the lists by this name, so it has to be set here.
  if (Occurrences.size() == 1)
    Name = match.Text(1);
}

// Constants

std::shared_ptr<TPHPClassConstant> TPHPClassConstant::Create(TPHPCustomClass *owner, const QString &text,
                                                             int position) {
  auto c = std::make_shared<TPHPClassConstant>(owner, text, position);
  c->ParseConstantMatch(FirstMatch(ppClassConstant, text));
  return c;
}

std::shared_ptr<TPHPClassConstant> TPHPClassConstant::CreateFromMatch(TPHPCustomClass *owner,
                                                                      const QString &text, int position,
                                                                      const TRegexMatch &match) {
  auto c = std::make_shared<TPHPClassConstant>(owner, text, position);
  c->ParseConstantMatch(match);
  return c;
}

void TPHPClassConstant::ParseConstantMatch(const TRegexMatch &match) {
  if (!match.Matched())
    return;
  Name = match.Text(2);
  Value = match.Text(7);
  // Group 7 is preferred; group 6 is the fallback when group 7 took no part in the match or
  // matched nothing.
  if (Value.isEmpty())
    Value = match.Text(6);
}

std::shared_ptr<TPHPDefineConstant> TPHPDefineConstant::Create(TPHPCustomClass *owner, const QString &text,
                                                               int position) {
  auto c = std::make_shared<TPHPDefineConstant>(owner, text, position);
  c->ParseConstantMatch(FirstMatch(ppDefine, text));
  return c;
}

std::shared_ptr<TPHPDefineConstant> TPHPDefineConstant::CreateFromMatch(TPHPCustomClass *owner,
                                                                        const QString &text, int position,
                                                                        const TRegexMatch &match) {
  auto c = std::make_shared<TPHPDefineConstant>(owner, text, position);
  c->ParseConstantMatch(match);
  return c;
}

void TPHPDefineConstant::ParseConstantMatch(const TRegexMatch &match) {
  if (!match.Matched())
    return;
  // Constants made by define() share the Constants list with class constants, so they fill the
  // same two fields, only from the groups of their own pattern.
  Name = match.Text(2);
  Value = match.Text(5);
}

// Includes

std::shared_ptr<TPHPIncludeFile> TPHPIncludeFile::Create(TPHPCustomClass *owner, const QString &text,
                                                         int position) {
  auto i = std::make_shared<TPHPIncludeFile>(owner, text, position);
  i->ParseMatch(FirstMatch(ppInclude, text));
  return i;
}

std::shared_ptr<TPHPIncludeFile> TPHPIncludeFile::CreateFromMatch(TPHPCustomClass *owner, const QString &text,
                                                                  int position, const TRegexMatch &match) {
  auto i = std::make_shared<TPHPIncludeFile>(owner, text, position);
  i->ParseMatch(match);
  return i;
}

void TPHPIncludeFile::ParseMatch(const TRegexMatch &match) {
  if (!match.Matched())
    return;
  Keyword = match.Text(1);
  // Kind is 0 for include, 1 for include_once, 2 for require and 3 for require_once; 0 also serves
  // for any other keyword text.
  if (Keyword == QLatin1String("include_once"))
    Kind = 1;
  else if (Keyword == QLatin1String("require"))
    Kind = 2;
  else if (Keyword == QLatin1String("require_once"))
    Kind = 3;
  else
    Kind = 0;
  FileExpression = match.Text(3);
  // With CRLF line ends the captured expression can end in a carriage return, which would
  // otherwise become part of the file name when the expression has no quotes.
  if (FileExpression.endsWith(QLatin1Char('\r')))
    FileExpression.chop(1);
}

// Comments and strings

void TPHPComments::SetText(const QString &text) {
  // The same text keeps all that was found so far, so a second parse of an unchanged document does
  // not scan it again.
  if (text == FText)
    return;
  FText = text;
  Items.clear();
  FScannedTo = 0;
  FPending = TFound();
  // -1 marks each cache as unknown. For the comment close this start offset is what counts,
  // because a FCloseAt of -1 on its own means that no close exists.
  FPendingFrom = -1;
  FCloseSearchFrom = -1;
  FCloseAt = -1;
  FUnclosedFrom[0] = FUnclosedFrom[1] = -1;
  FUnclosedTo[0] = FUnclosedTo[1] = -1;
}

void TPHPComments::ScanTo(int position) {
  // Every item starting before FScannedTo is already in the list, so only positions from there on
  // need more scanning.
  if (position < FScannedTo)
    return;
  int from = FScannedTo;
  for (;;) {
    // A match that starts beyond the asked position is not added but kept, together with the
    // offset its search began at. Asking again from that offset then costs no new search, which
    // matters when the next string is far away or there is none.
    if (FPendingFrom != from) {
      FPending = FindNext(from);
      FPendingFrom = from;
    }
    if (FPending.Start < 0 || FPending.Start > position)
      return;
    TPHPComment item;
    item.Start = FPending.Start;
    item.IsLineComment = FPending.IsLineComment;
    // For a string 'ab' at 10, FindNext gives length 4 and the item stores 5, while FScannedTo
    // becomes 14, the real end.
    item.Length = item.IsLineComment ? FPending.Length : FPending.Length + 1;
    Items.append(item);
    FScannedTo = FPending.Start + FPending.Length;
    from = FScannedTo + 1;
  }
}

// The pattern's alternatives start with different characters, so at most one of them can match at
// a position; the first position where one does gives the match. "." of the pattern stops at a
// line feed only.
TPHPComments::TFound TPHPComments::FindNext(int from) {
  // The search must begin outside any comment or string: it has no memory of an open one and takes
  // the first quote it meets as an opening quote.
  const int size = int(FText.size());
  const QChar *text = FText.constData();
  for (int p = qMax(from, 0); p < size; ++p) {
    switch (text[p].unicode()) {
    case u'"':
    case u'\'':
      // A quote that never closes opens nothing; the search goes on with the next character, so
      // the code after it is still scanned.
      if (const int end = StringEnd(p); end >= 0)
        return {p, end - p, false};
      break;
    case u'/':
      if (p + 1 < size && text[p + 1] == u'*') {
        if (const int close = BlockCommentClose(p + 2); close >= 0)
          return {p, close + 2 - p, false};
      } else if (p + 1 < size && text[p + 1] == u'/') {
        // The line feed stays outside the comment; at the end of the text the comment runs to the
        // last character.
        const qsizetype lineFeed = FText.indexOf(u'\n', p + 2);
        return {p, int(lineFeed < 0 ? size : lineFeed) - p, true};
      }
      break;
    case u'<':
      // Shift operators and comparisons arrive here too; HeredocEnd answers -1 for them and the
      // search moves on.
      if (const int end = HeredocEnd(p); end >= 0)
        return {p, end - p, false};
      break;
    case u'#': {
      const qsizetype lineFeed = FText.indexOf(u'\n', p + 1);
      return {p, int(lineFeed < 0 ? size : lineFeed) - p, true};
    }
    default:
      break;
    }
  }
  return {};
}

// The end (one past the closing quote) of the string opened at `quote`, or -1 when it has none: the
// text ends first, or a backslash stands before a line feed or at the end.
int TPHPComments::StringEnd(int quote) {
  const QChar mark = FText[quote];
  const int kind = mark == u'"' ? 0 : 1;
  // The range is where an earlier scan for this quote kind found no end. Another such quote inside
  // it can only be an escaped one, and a scan from there would take the same steps to the same
  // failure. Without this, a text full of escaped quotes would be read again from each of them.
  if (quote >= FUnclosedFrom[kind] && quote < FUnclosedTo[kind])
    return -1;
  const int size = int(FText.size());
  const QChar *text = FText.constData();
  int p = quote + 1;
  while (p < size) {
    if (text[p] == mark)
      return p + 1;
    if (text[p] == u'\\') {
      if (p + 1 >= size || text[p + 1] == u'\n')
        break;
      // The escaped character is skipped with its backslash, so in 'a\'b' the inner quote does not
      // close the string, and after "\\" the next quote does.
      p += 2;
    } else {
      ++p;
    }
  }
  FUnclosedFrom[kind] = quote;
  FUnclosedTo[kind] = qMin(p, size);
  return -1;
}

namespace {

// PHP allows any byte from 0x80 up in a name, so every character beyond ASCII counts as part of an
// identifier.
bool IsIdentifierStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool IsIdentifierChar(QChar c) { return IsIdentifierStart(c) || c.isDigit(); }

}  // namespace

// A heredoc ("<<<ID" or "<<<\"ID\"") or nowdoc ("<<<'ID'") opens when the identifier ends its
// line, and runs up to the first line that starts, after blanks, with the identifier not followed
// by an identifier character; without such a line it runs to the end of the text, as PHP reads
// it. Its text is no code: an apostrophe in it opens no string.
int TPHPComments::HeredocEnd(int start) {
  const int size = int(FText.size());
  const QChar *text = FText.constData();
  int p = start + 3;
  // The length is tested first, which also keeps the two lookups after it within the text.
  if (p >= size || text[start + 1] != u'<' || text[start + 2] != u'<')
    return -1;
  while (p < size && (text[p] == u' ' || text[p] == u'\t'))
    ++p;
  // A null character stands for an unquoted identifier; otherwise the same quote must follow the
  // name.
  const QChar quote = p < size && (text[p] == u'\'' || text[p] == u'"') ? text[p] : QChar();
  if (!quote.isNull())
    ++p;
  if (p >= size || !IsIdentifierStart(text[p]))
    return -1;
  const int nameStart = p;
  while (p < size && IsIdentifierChar(text[p]))
    ++p;
  const QStringView name(text + nameStart, p - nameStart);
  if (!quote.isNull()) {
    if (p >= size || text[p] != quote)
      return -1;
    ++p;
  }
  if (p < size && text[p] == u'\r')
    ++p;
  // Anything but a line end after the identifier, even a blank, means this is no heredoc.
  if (p >= size || text[p] != u'\n')
    return -1;
  for (;;) {
    ++p;  // past the line feed
    while (p < size && (text[p] == u' ' || text[p] == u'\t'))
      ++p;
    const int end = p + int(name.size());
    // The end lies right after the identifier, so a following semicolon is code again. In
    // "<<<A\nx\nA;" the line at 5 fails, the one at 7 matches, and 8 is returned. An identifier
    // that only begins a longer word, such as "A" in "AB", does not close.
    if (end <= size && QStringView(text + p, name.size()) == name && (end == size || !IsIdentifierChar(text[end])))
      return end;
    // Searched from p and not after it, since on an empty line p already stands on the line feed.
    const qsizetype lineFeed = FText.indexOf(u'\n', p);
    if (lineFeed < 0)
      return size;
    p = int(lineFeed);
  }
}

// The first "*/" at or after `from`, or -1.
int TPHPComments::BlockCommentClose(int from) {
  // A close found from an earlier offset is still the first one as long as the new offset is not
  // past it: after a search from 12 that found 40, asking from 20 answers 40 and asking from 41
  // searches anew. A search that found none answers for all later offsets.
  const bool known = FCloseSearchFrom >= 0 && from >= FCloseSearchFrom && (FCloseAt < 0 || from <= FCloseAt);
  if (!known) {
    FCloseSearchFrom = from;
    FCloseAt = int(FText.indexOf(QLatin1String("*/"), from));
  }
  return FCloseAt;
}

// No item can start beyond the text's size, so this position takes in all of them.
void TPHPComments::ScanAll() { ScanTo(int(FText.size())); }

// Items lie in text order and their ends grow strictly (every match is at least one character and
// the next one starts at or after the previous end), so only the items that start at or before the
// position and end at or after it can answer; the search walks back from the last such start.
template <class TAnswers> bool TPHPComments::AnyItemAnswers(int position, TAnswers answers) {
  if (position >= FScannedTo)
    ScanTo(position);
  // Gives the first item starting after the position; the candidates lie just before it.
  auto after = std::upper_bound(Items.cbegin(), Items.cend(), position,
                                [](int p, const TPHPComment &item) { return p < item.Start; });
  while (after != Items.cbegin()) {
    --after;
    // Uses the stored Length, which may reach one too far, so this only decides when to stop
    // walking back; the exact test is left to the caller's function.
    if (after->Start + after->Length < position)
      return false;
    if (answers(*after))
      return true;
  }
  return false;
}

// Both tests go by where the comment or string really ends: the item's Length reaches one further
// for strings and block comments, and a declaration right after a doc comment is not inside it.
bool TPHPComments::IsRangeInside(int position, int length) {
  return AnyItemAnswers(position, [&](const TPHPComment &item) {
    // A range that begins in a line comment counts as inside even when it runs past the line's
    // end. For a block comment or string all of it must fit: with an end at 30, two characters at
    // 28 are inside and two at 29 are not.
    if (item.IsLineComment)
      return item.End() >= position;
    return item.End() >= position + length;
  });
}

bool TPHPComments::IsPositionInside(int position) {
  return AnyItemAnswers(position, [&](const TPHPComment &item) { return position < item.End(); });
}

// The text must share its offsets with the scanned one but may be shorter, as the masked PHP text
// is when it ends with the last block; hence the bound on the end below.
QString TPHPComments::Blanked(const QString &text) {
  ScanAll();
  QString out = text;
  QChar *chars = out.data();
  const int size = int(out.size());
  for (const TPHPComment &item : Items)
    for (int i = item.Start, end = std::min(item.End(), size); i < end; ++i)
      if (chars[i] != u'\n')
        chars[i] = u' ';
  return out;
}
