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
  const TRegex &block = PhpPattern(ppBraceBlock);
  for (const TRegexMatch &header : PhpPattern(ppClassMethodHeader).MatchAll(Text)) {
    if (Comments.IsRangeInside(header.Start(), header.Length()))
      continue;
    // A declaration without a body (abstract) takes the next brace block of the class.
    const TRegexMatch body = block.Match(Text, header.Start());
    if (!body.Matched())
      continue;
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
  for (const TRegexMatch &m : PhpPattern(ppInterfaceMethodHeader).MatchAll(Text)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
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
  ParseClasses(FMasked);
  ParseInterfaces(FMasked);
  ParseFunctions(FMasked);
  ParseStatements(FMasked);
  ParseVariables(FMasked);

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
      const int end = start + int(block.size());
      if (Comments.IsRangeInside(end, 2)) {
        const int close = FirstTagOutside(ppCloseTag, Text, end + 1, Comments);
        if (close >= 0)
          block += QStringView(Text).mid(end, close - end);
        else if (RequireCloseTag)
          continue;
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

void TPHPSource::ParseClasses(const QString &masked) {
  const TRegex &block = PhpPattern(ppBraceBlock);
  for (const TRegexMatch &h : PhpPattern(ppClassHeader).MatchAll(masked)) {
    if (Comments.IsRangeInside(h.Start(), h.Length()))
      continue;
    const TRegexMatch body = block.Match(masked, h.Start());
    if (!body.Matched())
      continue;
    Classes.append(TPHPClass::CreateFromMatches(this, h, body, HeaderAndBlock(masked, h, body), h.Start()));
  }
}

void TPHPSource::ParseInterfaces(const QString &masked) {
  const TRegex &block = PhpPattern(ppBraceBlock);
  for (const TRegexMatch &h : PhpPattern(ppInterfaceHeader).MatchAll(masked)) {
    if (Comments.IsRangeInside(h.Start(), h.Length()))
      continue;
    const TRegexMatch body = block.Match(masked, h.Start());
    if (!body.Matched())
      continue;
    Interfaces.append(TPHPInterface::CreateFromMatches(this, h, body, HeaderAndBlock(masked, h, body), h.Start()));
  }
}

// Functions outside classes: the classes cut the text into segments, and each segment is searched
// on its own. Interfaces are not cut out.
void TPHPSource::ParseFunctions(const QString &masked) {
  QList<QPair<int, int>> segments;
  int from = 0;
  for (const auto &c : Classes) {
    segments.append({from, std::max(0, c->Position - from)});
    from = std::max(from, c->Position + int(c->Text.size()));
  }
  segments.append({from, std::max(0, int(masked.size()) - from)});

  const TRegex &block = PhpPattern(ppBraceBlock);
  for (const auto &[segmentStart, segmentLength] : segments) {
    if (segmentLength <= 0)
      continue;
    const QString segment = masked.mid(segmentStart, segmentLength);
    for (const TRegexMatch &f : PhpPattern(ppFunctionHeader).MatchAll(segment)) {
      const int position = segmentStart + f.Start();
      if (Comments.IsPositionInside(position))
        continue;
      const TRegexMatch body = block.Match(segment, f.Start());
      if (!body.Matched())
        continue;
      Methods.append(TPHPMethod::CreateFromMatches(this, f.Text() + body.Text(), position, f, body));
    }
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

// Variables are collected everywhere in the PHP text, inside functions and classes too.
void TPHPSource::ParseVariables(const QString &masked) {
  for (const TRegexMatch &m : PhpPattern(ppVariable).MatchAll(masked)) {
    if (Comments.IsRangeInside(m.Start(), m.Length()))
      continue;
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
