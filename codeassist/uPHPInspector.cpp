// The PHP source model's containers: classes, interfaces and the document parser.
#include "codeassist/uPHPInspector.h"

#include <algorithm>

namespace {

// Sorts by the natural order of a key; each key is built once, not once per comparison.
template <class TItem, class TKey> void SortNaturally(QList<std::shared_ptr<TItem>> &items, TKey key) {
  if (items.size() < 2)
    return;
  struct TKeyed {
    QString Key;
    std::shared_ptr<TItem> Item;
  };
  std::vector<TKeyed> keyed;
  keyed.reserve(items.size());
  for (auto &item : items)
    keyed.push_back({PhpNaturalSortKey(key(*item)), std::move(item)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed &a, const TKeyed &b) {
    return QString::localeAwareCompare(a.Key, b.Key) < 0;
  });
  for (qsizetype i = 0; i < items.size(); ++i)
    items[i] = std::move(keyed[i].Item);
}

template <class TItem> void SortByText(QList<std::shared_ptr<TItem>> &items) {
  SortNaturally(items, [](const TItem &e) -> const QString & { return e.Text; });
}

// The first match of a pattern at or after `from` whose two characters are not in a comment or string.
int FirstTagOutside(TPHPPattern which, const QString &text, int from, TPHPComments &comments) {
  const TRegex &pattern = PhpPattern(which);
  for (;;) {
    const TRegexMatch m = pattern.Match(text, from);
    if (!m.Matched())
      return -1;
    if (!comments.IsRangeInside(m.Start(), 2))
      return m.Start();
    from = m.Start() + 1;
  }
}

// The text from the header's start to the end of its brace block.
QString HeaderAndBlock(const QString &text, const TRegexMatch &header, const TRegexMatch &block) {
  return text.mid(header.Start(), block.End() - header.Start());
}

bool IsSuperGlobal(QStringView name) {
  static const char *const names[] = {"$GLOBALS", "$_GET",   "$_POST",    "$_SERVER", "$_COOKIE",
                                      "$_FILES",  "$_ENV",   "$_REQUEST", "$_SESSION"};
  for (const char *n : names)
    if (name == QLatin1String(n))
      return true;
  return false;
}

bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x7f; }

// Whether the keyword or modifier at `position` of a code view begins a declaration, and is not
// the end of a longer name, a variable ("$class"), a member or constant access ("->class",
// "Foo::class") or an anonymous class ("new class").
bool StartsDeclaration(const QString &code, int position) {
  if (position > 0) {
    const QChar c = code[position - 1];
    if (IsWordChar(c) || c == u'$' || c == u'\\')
      return false;
  }
  int p = position - 1;
  while (p >= 0 && code[p].isSpace())
    --p;
  if (p >= 1 && ((code[p] == u'>' && code[p - 1] == u'-') || (code[p] == u':' && code[p - 1] == u':')))
    return false;
  return !(p >= 2 && QStringView(code).mid(p - 2, 3) == u"new" && (p == 2 || !IsWordChar(code[p - 3])));
}

// The brace depth of a code view at positions asked for in increasing order, counted once.
class TBraceDepth {
public:
  explicit TBraceDepth(const QString &code) : FCode(code) {}
  int At(int position) {
    for (; FPosition < position; ++FPosition) {
      if (FCode[FPosition] == u'{')
        ++FDepth;
      else if (FCode[FPosition] == u'}')
        --FDepth;
    }
    return FDepth;
  }

private:
  const QString &FCode;
  int FPosition = 0;
  int FDepth = 0;
};

// The first brace block after a header found in a code view at `start`; none when the header
// begins no declaration.
TRegexMatch DeclarationBlock(const QString &code, int start) {
  if (!StartsDeclaration(code, start))
    return TRegexMatch();
  return PhpPattern(ppBraceBlock).Match(code, start);
}

// Headers that begin a declaration, each with the first brace block after it; both are found in
// the code view and read from the masked text, which has the same offsets.
template <class TContainer>
void AddContainers(TPHPCustomClass *source, TPHPPattern which, const QString &code, const QString &masked,
                   QList<std::shared_ptr<TContainer>> &into) {
  for (const TRegexMatch &found : PhpPattern(which).MatchAll(code)) {
    const TRegexMatch foundBody = DeclarationBlock(code, found.Start());
    if (!foundBody.Matched())
      continue;
    const TRegexMatch header = found.Rebased(masked);
    const TRegexMatch body = foundBody.Rebased(masked);
    into.append(TContainer::CreateFromMatches(source, header, body, HeaderAndBlock(masked, header, body),
                                              header.Start()));
  }
}

template <class TItem> TItem *FirstSpanning(const QList<std::shared_ptr<TItem>> &items, int position) {
  for (const auto &item : items)
    if (item->Position <= position && position <= item->Position + item->Text.size())
      return item.get();
  return nullptr;
}

}  // namespace

int ComparePhpEntities(const TPHPEntity *a, const TPHPEntity *b) { return PhpNaturalCompare(a->Text, b->Text); }

// Classes and interfaces

TPHPCustomClass::TPHPCustomClass(TPHPCustomClass *owner, const QString &text, int position)
    : TPHPEntity(owner, text, position) {}

void TPHPCustomClass::ClearMembers() {
  Variables.clear();
  Methods.clear();
  Constants.clear();
}

void TPHPCustomClass::AddConstants() {
  for (const TRegexMatch &m : PhpPattern(ppClassConstant).MatchAll(Text)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
    Constants.append(TPHPClassConstant::CreateFromMatch(this, m.Text(), Position + m.Start(), m));
  }
}

void TPHPCustomClass::SortMembers() {
  SortByText(Methods);
  SortByText(Variables);
  SortByText(Constants);
}

void TPHPCustomClass::Parse() {
  ClearMembers();
  if (Text.isEmpty())
    return;
  Comments.SetText(Text);
  for (const TRegexMatch &m : PhpPattern(ppClassProperty).MatchAll(Text)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
    Variables.append(TPHPVariable::CreateFromMatch(this, m.Text(), Position + m.Start(), m));
  }
  AddConstants();
  // Methods are the declarations directly in the class body, found in the code alone: not those
  // of an anonymous class inside a method, nor a "function" or brace in a string or comment.
  const QString code = Comments.Blanked(Text);
  const TRegex &block = PhpPattern(ppBraceBlock);
  TBraceDepth depth(code);
  for (const TRegexMatch &found : PhpPattern(ppClassMethodHeader).MatchAll(code)) {
    if (depth.At(found.Start()) != 1 || !StartsDeclaration(code, found.Start()))
      continue;
    const TRegexMatch header = found.Rebased(Text);
    // A declaration without a body (abstract) takes the next brace block of the class; the last
    // one has none.
    const TRegexMatch foundBody = block.Match(code, found.Start());
    const TRegexMatch body = foundBody.Matched() ? foundBody.Rebased(Text) : TRegexMatch();
    Methods.append(TPHPClassMethod::CreateFromMatches(this, header.Text() + body.Text(), Position + header.Start(),
                                                      header, body));
  }
  SortMembers();
}

void TPHPCustomClass::SetText(const QString &text) {
  if (text == Text)
    return;
  Text = text;
  Name = MatchHeader(Text);
  Parse();
}

QString TPHPCustomClass::ParseHeader(const TRegexMatch &header, const TRegexMatch &) {
  if (!header.Matched())
    return QString();
  IsAbstract = header.View(2) == QLatin1String("abstract");
  Extends = header.View(6) == QLatin1String("extends") ? header.Text(7) : QString();
  Implements = header.View(9) == QLatin1String("implements") ? header.Text(10) : QString();
  return header.Text(3);
}

QString TPHPCustomClass::MatchHeader(const QString &text) {
  return ParseHeader(PhpPattern(ppClassHeader).Match(text), PhpPattern(ppBraceBlock).Match(text));
}

TPHPEntity *TPHPCustomClass::MemberAt(int position) {
  for (const auto &m : Methods)
    if (m->Position <= position && position <= m->BodyEnd)
      return m.get();
  if (TPHPEntity *v = FirstSpanning(Variables, position))
    return v;
  return FirstSpanning(Constants, position);
}

TPHPEntity *TPHPCustomClass::EntityAt(int position) {
  if (position < Position || position > Position + Text.size())
    return nullptr;
  if (TPHPEntity *member = MemberAt(position))
    return member;
  return this;
}

std::shared_ptr<TPHPClass> TPHPClass::Create(TPHPCustomClass *owner, const QString &text, int position) {
  auto c = std::make_shared<TPHPClass>(owner, QString(), position);
  c->SetText(text);
  return c;
}

std::shared_ptr<TPHPClass> TPHPClass::CreateFromMatches(TPHPCustomClass *owner, const TRegexMatch &header,
                                                        const TRegexMatch &body, const QString &text,
                                                        int position) {
  auto c = std::make_shared<TPHPClass>(owner, QString(), position);
  c->Name = c->ParseHeader(header, body);
  c->Text = text;
  c->Parse();
  return c;
}

std::shared_ptr<TPHPInterface> TPHPInterface::Create(TPHPCustomClass *owner, const QString &text, int position) {
  auto i = std::make_shared<TPHPInterface>(owner, QString(), position);
  i->SetText(text);
  return i;
}

std::shared_ptr<TPHPInterface> TPHPInterface::CreateFromMatches(TPHPCustomClass *owner, const TRegexMatch &header,
                                                                const TRegexMatch &body, const QString &text,
                                                                int position) {
  auto i = std::make_shared<TPHPInterface>(owner, QString(), position);
  i->Name = i->ParseHeader(header, body);
  i->Text = text;
  i->Parse();
  return i;
}

void TPHPInterface::Parse() {
  ClearMembers();
  if (Text.isEmpty())
    return;
  Comments.SetText(Text);
  AddConstants();
  SortMembers();
  // Methods are added after the sort and so stay in source order.
  const QString code = Comments.Blanked(Text);
  TBraceDepth depth(code);
  for (const TRegexMatch &found : PhpPattern(ppInterfaceMethodHeader).MatchAll(code)) {
    if (depth.At(found.Start()) != 1 || !StartsDeclaration(code, found.Start()))
      continue;
    const TRegexMatch m = found.Rebased(Text);
    Methods.append(TPHPInterfaceMethod::CreateFromMatches(this, m.Text(), Position + m.Start(), m));
  }
}

QString TPHPInterface::ParseHeader(const TRegexMatch &header, const TRegexMatch &) {
  if (!header.Matched())
    return QString();
  Extends = header.View(6) == QLatin1String("extends") ? header.Text(8) : QString();
  return header.Text(2);
}

QString TPHPInterface::MatchHeader(const QString &text) {
  return ParseHeader(PhpPattern(ppInterfaceHeader).Match(text), PhpPattern(ppBraceBlock).Match(text));
}

// The document

TPHPSource::TPHPSource(const QString &text) : TPHPCustomClass(nullptr, text, 0) { Parse(); }

void UseProgramPhpBlocks(TPHPSource &source) {
  if (!source.RequireCloseTag)
    return;
  source.RequireCloseTag = false;
  source.Parse();
}

void TPHPSource::SetText(const QString &text) {
  if (text == Text)
    return;
  Text = text;
  Parse();
}

int TPHPSource::IndexOfClass(const QString &name) const {
  for (int i = 0; i < Classes.size(); ++i)
    if (Classes[i]->Name == name)
      return i;
  return -1;
}

TPHPVariableList *TPHPSource::FindOrAddGlobalVariable(const QString &name) {
  auto found = FVariableIndex.constFind(name);
  if (found != FVariableIndex.cend())
    return GlobalVariables[*found].get();
  GlobalVariables.append(std::make_shared<TPHPVariableList>());
  FVariableIndex.insert(name, int(GlobalVariables.size() - 1));
  return GlobalVariables.last().get();
}

void TPHPSource::Parse() {
  Classes.clear();
  Interfaces.clear();
  Includes.clear();
  GlobalVariables.clear();
  FVariableIndex.clear();
  ClearMembers();
  FMasked.clear();
  if (Text.isEmpty())
    return;
  Comments.SetText(Text);
  FMasked = MaskPhpBlocks();
  // Declarations and their brace blocks are found in the code alone; their texts come from FMasked.
  const QString code = Comments.Blanked(FMasked);
  AddContainers(this, ppClassHeader, code, FMasked, Classes);
  AddContainers(this, ppTraitHeader, code, FMasked, Classes);
  AddContainers(this, ppInterfaceHeader, code, FMasked, Interfaces);
  ParseFunctions(code);
  ParseStatements(FMasked);
  ParseVariables(code);

  SortByText(Methods);
  SortByText(Constants);
  SortByText(Classes);
  SortByText(Interfaces);
  SortByText(Includes);
  SortNaturally(GlobalVariables, [](const TPHPVariableList &v) -> const QString & { return v.Name; });
  FVariableIndex.clear();
}

// Everything outside PHP blocks becomes blanks, so an offset in the result is the same offset in
// Text. A "<?" or "?>" inside a comment or string neither opens nor closes a block.
QString TPHPSource::MaskPhpBlocks() {
  const TRegex &blocks = PhpPattern(RequireCloseTag ? ppClosedBlock : ppOpenOrClosedBlock);
  QString masked;
  bool appended = false;
  int lastStart = 0;
  int lastLength = 0;
  for (const TRegexMatch &m : blocks.MatchAll(Text)) {
    if (appended && (m.Start() < lastStart || m.End() < lastStart + lastLength))
      continue;
    int start = m.Start();
    QString block = m.Text();
    if (Comments.IsRangeInside(start, 2)) {
      const int open = FirstTagOutside(ppOpenTag, Text, start + 1, Comments);
      if (open < 0)
        continue;
      block.remove(0, open - start);
      start = open;
    }
    const bool closed = RequireCloseTag || m.View(5) == QLatin1String("?>");
    if (closed) {
      // The block ends with its "?>"; that tag is in a string or comment when its two characters are.
      const int end = start + int(block.size());
      if (Comments.IsRangeInside(end - 2, 2)) {
        const int close = FirstTagOutside(ppCloseTag, Text, end + 1, Comments);
        if (close >= 0)
          block += QStringView(Text).mid(end, close - end);
        else if (RequireCloseTag)
          continue;
        else
          block += QStringView(Text).mid(end);  // no "?>" in code: PHP reads on to the end
      }
    }
    const int lastEnd = lastStart + lastLength;
    int blanks = appended ? start - lastEnd : start;
    if (appended && blanks < 0) {
      // The block begins inside the one before (an extended block): only its rest is new, so
      // offsets stay document offsets.
      block.remove(0, -blanks);
      start = lastEnd;
      blanks = 0;
    }
    if (blanks > 0)
      masked += QString(blanks, QLatin1Char(' '));
    masked += block;
    lastStart = start;
    lastLength = int(block.size());
    appended = true;
  }
  return masked;
}

// Functions outside classes: named function headers in the code, except inside the body of a
// class, trait or interface, or of an anonymous class or enum, which the model does not list.
void TPHPSource::ParseFunctions(const QString &code) {
  static const TRegex otherBodies(QStringLiteral(R"(\b(?:new\s+class|enum\s+\w+)\b)"));
  const TRegex &block = PhpPattern(ppBraceBlock);
  QList<QPair<int, int>> outside;
  for (const auto &c : Classes)
    outside.append({c->Position, c->Position + int(c->Text.size())});
  for (const auto &i : Interfaces)
    outside.append({i->Position, i->Position + int(i->Text.size())});
  for (const TRegexMatch &m : otherBodies.MatchAll(code)) {
    if (m.View().startsWith(u"enum") && !StartsDeclaration(code, m.Start()))
      continue;
    const int open = int(code.indexOf(u'{', m.End()));
    const TRegexMatch body = open < 0 ? TRegexMatch() : block.Match(code, open);
    if (body.Matched())
      outside.append({m.Start(), body.End()});
  }
  std::sort(outside.begin(), outside.end());

  const TRegex &header = PhpPattern(ppFunctionHeader);
  qsizetype next = 0;
  int from = 0;
  for (TRegexMatch f = header.Match(code, 0); f.Matched(); f = header.Match(code, from)) {
    while (next < outside.size() && outside[next].second <= f.Start())
      ++next;
    if (next < outside.size() && outside[next].first <= f.Start()) {
      from = outside[next].second;
      continue;
    }
    from = std::max(f.End(), f.Start() + 1);
    const TRegexMatch body = DeclarationBlock(code, f.Start());
    if (!body.Matched())
      continue;
    const TRegexMatch h = f.Rebased(FMasked);
    const TRegexMatch b = body.Rebased(FMasked);
    Methods.append(TPHPMethod::CreateFromMatches(this, h.Text() + b.Text(), h.Start(), h, b));
  }
}

void TPHPSource::ParseStatements(const QString &masked) {
  for (const TRegexMatch &m : PhpPattern(ppInclude).MatchAll(masked)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
    Includes.append(TPHPIncludeFile::CreateFromMatch(this, m.Text(), m.Start(), m));
  }
  for (const TRegexMatch &m : PhpPattern(ppDefine).MatchAll(masked)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
    Constants.append(TPHPDefineConstant::CreateFromMatch(this, m.Text(), m.Start(), m));
  }
}

// Variables are collected everywhere in the PHP text, inside functions and classes too. The code
// view holds no strings or comments, and a variable's text is the same there as in FMasked.
void TPHPSource::ParseVariables(const QString &code) {
  const TRegex &pattern = PhpPattern(ppVariable);
  for (TRegexMatch m = pattern.Match(code); m.Matched(); m = pattern.Match(code, m.End())) {
    if (IsSuperGlobal(m.View()))
      continue;
    FindOrAddGlobalVariable(m.Text(1))->AddOccurrence(this, m.Text(), m.Start(), m);
  }
}

TPHPEntity *TPHPSource::EntityAt(int position) {
  if (position < 0 || position > Text.size())
    return nullptr;
  for (const auto &f : Methods)
    if (f->Position <= position && position <= f->BodyEnd)
      return f.get();
  if (TPHPEntity *c = FirstSpanning(Constants, position))
    return c;
  if (TPHPEntity *i = FirstSpanning(Includes, position))
    return i;
  for (const auto &c : Classes)
    if (TPHPEntity *e = c->EntityAt(position))
      return e;
  for (const auto &i : Interfaces)
    if (TPHPEntity *e = i->EntityAt(position))
      return e;
  return nullptr;
}
