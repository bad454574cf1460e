// The web highlighter engine: attributes, language versions, name lists and heredoc names.
#include "platform/highlighters/SrcWebEngine.h"

#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/text/ProgramFiles.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>

namespace {

// Red sits in the lowest byte and blue in the third, so Rgb(0x00, 0x00, 0x80) gives 0x800000.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

QString &DataFolderRef() {
  // An empty string means that no folder was set and DataFolder() falls back to its default. The
  // static is created on first use, so it does not depend on the order in which globals are
  // initialised.
  static QString folder;
  return folder;
}

// Tag lines: name and version letters (s strict, t transitional, f frameset,
// 5 HTML 5); XHTML 1.0 takes the letters of its HTML 4.01 twin.
uint32_t TagVersionBits(QStringView letters) {
  // Letters are combined with OR: "st5" gives 1 + 2 + 8 = 11. Repeated letters change nothing and
  // unknown ones are ignored, so a field without a known letter gives 0.
  uint32_t bits = 0;
  for (QChar c : letters) {
    switch (c.unicode()) {
    case 's': bits |= 1; break;
    case 't': bits |= 2; break;
    case 'f': bits |= 4; break;
    case '5': bits |= 8; break;
    default: break;
    }
  }
  return bits;
}

// Lines without comments (";") and blanks.
QStringList DataLines(const QString &fileName, bool &ok) {
  QStringList lines, result;
  // ok tells whether the read worked and is separate from the content: a file with nothing but
  // comments yields an empty list.
  ok = ReadProgramLines(fileName, lines);
  for (const QString &l : lines) {
    const QString t = l.trimmed();
    // The test runs on the trimmed line, so indented comments are dropped too. A ";" later in a
    // line is kept as data.
    if (!t.isEmpty() && !t.startsWith(u';')) result << t;
  }
  return result;
}

// Fills the tables from three files. All of them report through the same ok variable, so each
// Loaded flag has to be worked out before the next DataLines call overwrites it.
TSrcWebData LoadData() {
  TSrcWebData d;
  const QString folder = TSrcWebEngine::DataFolder();
  bool ok = false;
  bool attributes = false;
  for (const QString &line : DataLines(folder + "highlighter_tags.dat", ok)) {
    if (line.startsWith(u'[')) {
      // Any other heading switches back to tags, and lines before the first heading count as tags
      // as well.
      attributes = line == u"[Attributes]";
      continue;
    }
    if (attributes) {
      d.Attributes.AddWords(line);
      continue;
    }
    const auto parts = QStringView(line).split(u' ', Qt::SkipEmptyParts);
    // A tag line needs a name and a version field; a bare name is skipped and further fields are
    // ignored.
    if (parts.size() >= 2) d.Tags.Add(parts[0], TagVersionBits(parts[1]));
  }
  // A list counts as loaded only if the file was read and gave at least one entry, which lets
  // users of the data tell a missing list from an unknown name.
  d.TagsLoaded = ok && !d.Tags.IsEmpty();
  d.AttributesLoaded = ok && !d.Attributes.IsEmpty();

  // Lines before the first heading or under an unknown one belong to None and are dropped.
  enum { None, Props, Values } section = None;
  for (const QString &line : DataLines(folder + "highlighter_css.dat", ok)) {
    if (line.startsWith(u'[')) {
      section = line == u"[Properties]" ? Props : line == u"[Values]" ? Values : None;
      continue;
    }
    const auto parts = QStringView(line).split(u' ', Qt::SkipEmptyParts);
    if (section == Props) {
      // "1": since CSS 1, "2": since CSS 2.1; "free": values are names (font families...)
      uint32_t flags = parts.size() > 1 && parts[1].contains(u'1') ? 1 : 2;
      // "free" is looked for in the last field, so it may directly follow the name: "x free" has
      // no "1" in its second field and gets 2 + 4 = 6, while "x 1" gets 1.
      if (parts.size() > 1 && parts.last() == u"free") flags |= 4;
      // parts[0] exists because DataLines removes blank lines.
      d.CssProperties.Add(parts[0], flags);
    } else if (section == Values) {
      for (QStringView w : parts) d.CssValues.Add(w);
    }
  }
  d.CssLoaded = ok && !d.CssProperties.IsEmpty();

  // The whole trimmed line is taken as one function name.
  for (const QString &line : DataLines(folder + "highlighter_php.dat", ok)) d.PhpFunctions.Add(line);
  d.PhpLoaded = ok && !d.PhpFunctions.IsEmpty();
  return d;
}

std::unique_ptr<TSrcWebData> &DataRef() {
  // A null pointer means not loaded yet. The data is shared by all engines, not kept per instance.
  static std::unique_ptr<TSrcWebData> data;
  return data;
}

}  // namespace

void TSrcWebEngine::SetDataFolder(const QString &folder) {
  QString f = folder;
  // LoadData appends file names directly to the folder, so the closing slash must be there. An
  // empty folder stays empty, as a lone "/" would hide the default.
  if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
  DataFolderRef() = f;
  // Drops the loaded lists so that the next Data() call reads from the new folder. References
  // obtained from Data() before this end here and must be fetched again.
  DataRef().reset();
}

QString TSrcWebEngine::DataFolder() {
  if (DataFolderRef().isEmpty())
    return QCoreApplication::applicationDirPath() + QStringLiteral("/originals/data/");
  return DataFolderRef();
}

// Loads on first use. A failed load is kept too, with its Loaded flags false, and is not tried
// again until SetDataFolder clears it.
const TSrcWebData &TSrcWebEngine::Data() {
  auto &d = DataRef();
  if (!d) d = std::make_unique<TSrcWebData>(LoadData());
  return *d;
}

// ---------------------------------------------------------------------------

TSrcWebEngine::TSrcWebEngine() {
  // The calls below create the styles and enter them under their token kinds. The name prefixes
  // group the sorted list by language: "Css" comes first there, though the markup styles are
  // created first.
  const TColor comment = Rgb(0x80, 0x80, 0x80);
  AddAttr("ML: Whitespace", clNone, clNone, 0, {wtkMlWhitespace});
  AddAttr("ML: Text", clNone, clNone, 0, {wtkMlText});
  AddAttr("ML: Entity", Rgb(0xA0, 0x40, 0x00), clNone, 0, {wtkMlEntity});
  AddAttr("ML: Comment", comment, clNone, fsItalic, {wtkMlComment});
  AddAttr("ML: CDATA", Rgb(0x60, 0x60, 0x60), clNone, 0, {wtkMlCData});
  AddAttr("ML: Tag", Rgb(0x00, 0x00, 0x80), clNone, 0, {wtkMlTag});
  AddAttr("ML: Tag name", Rgb(0x00, 0x00, 0x80), clNone, fsBold, {wtkMlTagName});
  AddAttr("ML: Undefined tag name", Rgb(0xC0, 0x00, 0x00), clNone, fsBold, {wtkMlUndefinedTagName});
  AddAttr("ML: Attribute name", Rgb(0x80, 0x00, 0x80), clNone, 0, {wtkMlAttributeName});
  AddAttr("ML: Undefined attribute name", Rgb(0xC0, 0x00, 0x00), clNone, 0, {wtkMlUndefinedAttributeName});
  AddAttr("ML: Symbol", Rgb(0x00, 0x00, 0x80), clNone, 0, {wtkMlSymbol});
  AddAttr("ML: Quoted value", Rgb(0x00, 0x00, 0xFF), clNone, 0, {wtkMlQuotedValue});
  AddAttr("ML: Value", Rgb(0x00, 0x00, 0xFF), clNone, 0, {wtkMlValue});

  AddAttr("Css: Whitespace", clNone, clNone, 0, {wtkCssWhitespace});
  AddAttr("Css: Comment", comment, clNone, fsItalic, {wtkCssComment});
  AddAttr("Css: Selector", Rgb(0x80, 0x00, 0x00), clNone, fsBold, {wtkCssSelector});
  AddAttr("Css: Undefined selector", Rgb(0xC0, 0x00, 0x00), clNone, fsUnderline, {wtkCssUndefinedSelector});
  AddAttr("Css: Id selector", Rgb(0x80, 0x00, 0x80), clNone, fsBold, {wtkCssIdSelector});
  AddAttr("Css: Class selector", Rgb(0x00, 0x80, 0x80), clNone, fsBold, {wtkCssClassSelector});
  AddAttr("Css: Special", Rgb(0x80, 0x40, 0x00), clNone, 0, {wtkCssSpecial});
  AddAttr("Css: Rule", Rgb(0x80, 0x40, 0x00), clNone, fsBold, {wtkCssAtRule});
  AddAttr("Css: Property", Rgb(0x00, 0x00, 0xA0), clNone, 0, {wtkCssProperty});
  AddAttr("Css: Undefined property", Rgb(0xC0, 0x00, 0x00), clNone, fsUnderline, {wtkCssUndefinedProperty});
  AddAttr("Css: Value", Rgb(0x00, 0x60, 0x00), clNone, 0, {wtkCssValue});
  AddAttr("Css: Undefined value", Rgb(0xC0, 0x00, 0x00), clNone, 0, {wtkCssUndefinedValue});
  AddAttr("Css: Number value", Rgb(0x09, 0x86, 0x58), clNone, 0, {wtkCssNumberValue});
  AddAttr("Css: String value", Rgb(0xA3, 0x15, 0x15), clNone, 0, {wtkCssStringValue});
  AddAttr("Css: Symbol", clNone, clNone, 0, {wtkCssSymbol});
  AddAttr("Css: Error", Rgb(0xFF, 0x00, 0x00), clNone, fsUnderline, {wtkCssError});

  AddAttr("Es: Whitespace", clNone, clNone, 0, {wtkEsWhitespace});
  AddAttr("Es: Comment", Rgb(0x00, 0x80, 0x00), clNone, fsItalic, {wtkEsComment});
  AddAttr("Es: Identifier", clNone, clNone, 0, {wtkEsIdentifier});
  AddAttr("Es: Keyword", Rgb(0x00, 0x00, 0xFF), clNone, fsBold, {wtkEsKeyword});
  AddAttr("Es: Symbol", Rgb(0x40, 0x40, 0x40), clNone, 0, {wtkEsSymbol});
  AddAttr("Es: String", Rgb(0xA3, 0x15, 0x15), clNone, 0, {wtkEsString});
  AddAttr("Es: Number", Rgb(0x09, 0x86, 0x58), clNone, 0, {wtkEsNumber});
  AddAttr("Es: RegExp", Rgb(0x81, 0x1F, 0x3F), clNone, 0, {wtkEsRegExp});
  AddAttr("Es: Error", Rgb(0xFF, 0x00, 0x00), clNone, fsUnderline, {wtkEsError});

  AddAttr("Php: Whitespace", clNone, clNone, 0, {wtkPhpWhitespace});
  AddAttr("Php: Comment", Rgb(0xFF, 0x80, 0x00), clNone, fsItalic, {wtkPhpComment});
  AddAttr("Php: DocComment", Rgb(0x80, 0x80, 0x40), clNone, fsItalic, {wtkPhpDocComment});
  AddAttr("Php: Identifier", Rgb(0x00, 0x00, 0x60), clNone, 0, {wtkPhpIdentifier});
  AddAttr("Php: Keyword", Rgb(0x00, 0x77, 0x00), clNone, fsBold, {wtkPhpKeyword});
  AddAttr("Php: Function", Rgb(0x00, 0x00, 0xBB), clNone, 0, {wtkPhpFunction});
  AddAttr("Php: Variable", Rgb(0x00, 0x00, 0x80), clNone, 0, {wtkPhpVariable});
  AddAttr("Php: Number", Rgb(0xC0, 0x00, 0x00), clNone, 0, {wtkPhpNumber});
  AddAttr("Php: Symbol", Rgb(0x00, 0x77, 0x00), clNone, 0, {wtkPhpSymbol});
  AddAttr("Php: String", Rgb(0xDD, 0x00, 0x00), clNone, 0, {wtkPhpString});
  AddAttr("Php: String special", Rgb(0xAA, 0x00, 0x55), clNone, fsBold, {wtkPhpStringSpecial});
  AddAttr("Php: Method", Rgb(0x00, 0x55, 0xAA), clNone, 0, {wtkPhpMethod});
  AddAttr("Php: Error", Rgb(0xFF, 0x00, 0x00), clNone, fsUnderline, {wtkPhpError});

  AddAttr("Special: Php Variable prefix", Rgb(0x00, 0x00, 0x80), clNone, 0, {wtkPhpVariablePrefix});
  AddAttr("Special: Php marker", Rgb(0xFF, 0x00, 0x00), Rgb(0xFF, 0xFF, 0xE0), fsBold, {wtkPhpMarker});
  // Has no token kind, so it can't be found through FKindAttr. It must stay the last style added,
  // because FSpecial takes it from the back of FAttrs below.
  AddAttr("Special: Inactive", Rgb(0xA0, 0xA0, 0xA0), clNone, 0, {});
  // These are the same objects as the kind attributes, so a change made through either table shows
  // in both. The AddAttr calls have to come first, or null pointers would be stored.
  FSpecial[wsaPhpVariablePrefix] = FKindAttr[wtkPhpVariablePrefix];
  FSpecial[wsaPhpMarker] = FKindAttr[wtkPhpMarker];
  FSpecial[wsaInactive] = FAttrs.back().get();

  // Reserved kind numbers fall back to their language's whitespace style.
  for (int k = 0; k < wtkCount; ++k)
    if (!FKindAttr[k])
      FKindAttr[k] = FKindAttr[k < wtkCssComment ? wtkMlText
                               : k < wtkEsWhitespace ? wtkCssWhitespace
                               : k < wtkPhpWhitespace ? wtkEsWhitespace
                                                      : wtkPhpWhitespace];

  // Sorting works on plain pointers; FAttrs keeps ownership and its creation order.
  for (auto &a : FAttrs) FSorted.push_back(a.get());
  std::sort(FSorted.begin(), FSorted.end(),
            [](auto *a, auto *b) { return a->Name() < b->Name(); });
  for (auto &a : FAttrs) {
    // The defaults are taken and the callbacks set only once the tables are complete. The callback
    // holds this, so a copied engine would notify through the original; the class forbids copying.
    a->RememberDefaults();
    a->OnChange = [this](TSrcHighlighterAttributes *sender) { Notify(sender); };
  }
}

TSrcWebEngine::~TSrcWebEngine() {
  // Works on a copy of the list, since a highlighter that detaches itself while its engine is
  // being cleared would otherwise change the vector under the loop.
  const auto highlighters = FHighlighters;
  // The engine does not own its highlighters; it only clears their pointer to it before the
  // attributes go away.
  for (TSrcWebHighlighter *h : highlighters) h->SetEngine(nullptr);
}

void TSrcWebEngine::AddAttr(const QString &name, TColor fg, TColor bg, TFontStyles style,
                            std::initializer_list<int> kinds) {
  FAttrs.push_back(std::make_unique<TSrcHighlighterAttributes>(name, fg, bg, style));
  // The kind is used directly as an array index and must be below wtkCount. Naming a kind again
  // replaces its earlier style. The pointer stays valid when FAttrs grows, as only the unique_ptrs
  // move.
  for (int k : kinds) FKindAttr[k] = FAttrs.back().get();
}

TSrcHighlighterAttributes *TSrcWebEngine::Attribute(int index) const {
  // The index refers to name order, not to token kinds; anything outside 0 to AttribCount() - 1
  // gives null.
  if (index < 0 || index >= int(FSorted.size())) return nullptr;
  return FSorted[size_t(index)];
}

TSrcHighlighterAttributes *TSrcWebEngine::SpecialAttribute(int index) const {
  return index >= 0 && index < wsaCount ? FSpecial[index] : nullptr;
}

void TSrcWebEngine::Attach(TSrcWebHighlighter *highlighter) {
  // Attaching twice has no effect, so a highlighter gets one notification per change.
  if (std::find(FHighlighters.begin(), FHighlighters.end(), highlighter) == FHighlighters.end())
    FHighlighters.push_back(highlighter);
}

void TSrcWebEngine::Detach(TSrcWebHighlighter *highlighter) {
  // A highlighter that isn't in the list leaves it unchanged.
  FHighlighters.erase(std::remove(FHighlighters.begin(), FHighlighters.end(), highlighter),
                      FHighlighters.end());
}

void TSrcWebEngine::Notify(void *sender) {
  // The sender is the changed attribute or, for version and mode changes, the engine itself. The
  // loop runs over a copy so that attaching or detaching during a notification can't invalidate
  // it.
  const auto highlighters = FHighlighters;
  for (TSrcWebHighlighter *h : highlighters) h->EngineChanged(sender);
}

void TSrcWebEngine::SetHtmlVersion(int version) {
  // Out-of-range values go to the nearest version: -1 becomes 0 and 9 becomes 6. Clamping comes
  // before the comparison, so passing 9 while 6 is set notifies nobody.
  version = std::clamp(version, int(whvHtml401Strict), int(whvXhtml10Frameset));
  if (FHtmlVersion == version) return;
  FHtmlVersion = version;
  Notify(this);
}

void TSrcWebEngine::SetXmlMode(bool value) {
  if (FXmlMode == value) return;
  // The new value is stored before Notify, so highlighters that query the engine in response
  // already see it.
  FXmlMode = value;
  Notify(this);
}

void TSrcWebEngine::SetPhpVersion(int version) {
  version = std::clamp(version, int(wpvPhp4), int(wpvPhp5));
  if (FPhpVersion == version) return;
  FPhpVersion = version;
  Notify(this);
}

void TSrcWebEngine::SetCssVersion(int version) {
  version = std::clamp(version, int(wcvCss1), int(wcvCss21));
  if (FCssVersion == version) return;
  FCssVersion = version;
  Notify(this);
}

uint32_t TSrcWebEngine::InternHeredoc(QStringView name) const {
  // Gives equal names the same number, so a range can carry a small integer instead of text. The
  // lookup is case-sensitive. The method is const for use while scanning, which is why the two
  // containers are mutable.
  const QString key = name.toString();
  auto it = FHeredocIds.constFind(key);
  if (it != FHeredocIds.constEnd()) return *it;
  FHeredocNames << key;
  // Taken after the append, so the first name gets 1 and the number equals its list index plus
  // one. Both containers must be updated together for HeredocName to find the name again.
  const uint32_t id = uint32_t(FHeredocNames.size());  // 0 means none
  FHeredocIds.insert(key, id);
  return id;
}

QString TSrcWebEngine::HeredocName(uint32_t id) const {
  // 0 and numbers not handed out by this engine give a null string. Numbers belong to one engine
  // and mean nothing in another.
  if (id == 0 || id > uint32_t(FHeredocNames.size())) return QString();
  return FHeredocNames.at(qsizetype(id - 1));
}
