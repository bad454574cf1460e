// Building the completion lists of tags, attributes, colours, entities, CSS, JavaScript and SQL.
#include "codeassist/uCompletionLists.h"

#include "codeassist/uPHPCodeCompletionThread.h"
#include "codeassist/uPHPInspector.h"
#include "platform/regex/Regex.h"
#include "platform/text/LineRecord.h"
#include "platform/ui/ColorCodec.h"
#include "services/ColorHelpers.h"
#include "services/TextHelpers.h"

#include <algorithm>

namespace {

// Markup for the display text of a proposal. The insert text passed beside it to Add is built
// without these marks.
QString Bold() { return QStringLiteral("\\style{+B}"); }
QString Plain() { return QStringLiteral("\\style{-B}"); }
QString Column() { return QStringLiteral("\\column{}"); }

// ASCII digits and letters only. AddColorProposals measures the run behind a "#" with it, so the
// first other character ends a colour.
bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The input alone is a character that starts another kind of list.
bool IsForeignTrigger(const QString &input) {
  // The whole input is compared, so "<" is refused while "a<" passes.
  return input == QLatin1String("<") || input == QLatin1String("$") || input == QLatin1String("&") ||
         input == QLatin1String(">");
}

// The refusals the JavaScript, SQL and CSS property lists share.
bool RefusesEmptyStart(const TCompletionRequest &r) {
  // Non-empty input passes. Empty input is refused after a typed blank, and also when LastKeyDown
  // is 0.
  return (r.LastTypedChar == u' ' && r.Input.isEmpty()) || (r.Input.isEmpty() && r.LastKeyDown == 0);
}

// Properties that take a colour and nothing else: AddCssProposals skips the value words for them.
// "background" and "border" are absent because they take both. The lookup is case-sensitive.
const QStringList &PureColorProperties() {
  static const QStringList list = {"background-color", "border-color",      "border-top-color",
                                   "border-right-color", "border-bottom-color", "border-left-color",
                                   "color",            "outline-color"};
  return list;
}

// Looked up together with PureColorProperties and treated the same way.
const QStringList &ScrollbarColorProperties() {
  static const QStringList list = {"scrollbar-3dlight-color",    "scrollbar-arrow-color",
                                   "scrollbar-base-color",       "scrollbar-darkshadow-color",
                                   "scrollbar-face-color",       "scrollbar-highlight-color",
                                   "scrollbar-shadow-color",     "scrollbar-track-color"};
  return list;
}

// The property whose value the caret stands in: back from the caret to the ":" in front
// of it, then the name before that ":".
QString CssPropertyBeforeCaret(const QString &text) {
  if (!text.contains(u':'))
    return QString();
  // Reaching one of these before a ":" means the caret stands where a property name belongs:
  // "color:red; ba" stops at ";" and gives an empty result. With "a{color: re" the walk passes
  // "re", starts collecting at ":" and stops at "{", giving "color".
  static const QString stops = QStringLiteral(";={}/");
  QString property;
  bool collecting = false, collected = false;
  for (int i = int(text.size()) - 1; i >= 0; --i) {
    const QChar c = text[i];
    if (stops.contains(c))
      break;
    if (c == u':') {
      // Once a name is complete, a further ":" must not start another. In "a:hover color:" the
      // blank completes "color"; without the second flag the "a" before the earlier ":" would be
      // put in front of it.
      if (!collecting && !collected)
        collecting = true;
      continue;
    }
    if (!collecting)
      continue;
    property.prepend(c);
    // The blank in front of the name ends it. It has already been prepended, which is why the
    // result is trimmed below.
    if (c == u' ') {
      collecting = false;
      collected = true;
    }
  }
  property = property.trimmed();
  // In style="color: the walk stops at "=", so the opening quote of the attribute is still in
  // front of the name.
  if (property.startsWith(u'"'))
    property.remove(0, 1);
  return property;
}

// AddPhpVariableProposals keeps these out of the ordinary variables and lists them even when the
// document does not use them.
const QStringList &Superglobals() {
  static const QStringList list = {"$GLOBALS", "$_GET",   "$_POST",    "$_SERVER", "$_COOKIE",
                                   "$_FILES",  "$_ENV",   "$_REQUEST", "$_SESSION"};
  return list;
}

// ASCII only, so any other character ends a variable name.
bool IsVariableNameChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// What may stand behind the "[" of a variable. A blank is not among them, so "$a[ 1 ]" is read as
// just "$a". Brackets are, so "$a[0][1]" is one match of 8 characters.
bool IsVariableIndexChar(QChar c) {
  return IsVariableNameChar(c) || QStringLiteral("[]$\"'+-*/").contains(c);
}

// "$name" with at most one "[...]" behind it, as the variable list reads variables; the
// length of the match at `at`, 0 when there is none.
int VariableMatchLength(const QString &text, int at) {
  const int n = int(text.size());
  if (at >= n || text[at] != u'$')
    return 0;
  int end = at + 1;
  while (end < n && IsVariableNameChar(text[end]))
    ++end;
  // A "$" without a name is no match. In "$$a" the first "$" gives 0 and the caller finds "$a" one
  // position later.
  if (end == at + 1)
    return 0;
  if (end < n && text[end] == u'[') {
    // The bracket part is greedy but must end on a "]".
    int last = -1;
    // Remembers the last "]" of the run. The test against end + 1 demands something between the
    // brackets, so "$a[]" matches as "$a" with length 2.
    for (int i = end + 1; i < n && IsVariableIndexChar(text[i]); ++i)
      if (text[i] == u']' && i > end + 1)
        last = i;
    // Without a usable "]" the match stays at the name: "$a[1" gives 2.
    if (last > 0)
      end = last + 1;
  }
  return end - at;
}

// Expects the name without its bracket part; callers cut at "[" first. The comparison is
// case-sensitive.
bool IsSpecialVariable(const QString &base) {
  return base == QLatin1String("$this") || Superglobals().contains(base);
}

} // namespace

// Splits the input so that Input starts at the "<" being completed and Prefix holds what precedes
// it, then decides whether the list may open, and only then adds entries. A refusal leaves the
// lists empty, but the split of the input stays.
void AddHtmlTagProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                         bool inPhpString, const std::function<bool(QChar)> &isWordBreak) {
  if (!r.Input.isEmpty() && r.Input != QLatin1String("<")) {
    if (r.Input.endsWith(u'<')) {
      r.Prefix = r.Input.left(r.Input.size() - 1);
      r.Input = QStringLiteral("<");
    } else {
      // Looks for the "<" of the word at the caret: "abc<di" becomes Prefix "abc" and Input "<di".
      // Without a "<" before the nearest word break, the whole input becomes the prefix and Input
      // is empty.
      int found = -1;
      for (int i = int(r.Input.size()) - 1; i >= 0; --i) {
        // Tested before the word break, since "<" may itself count as one.
        if (r.Input[i] == u'<') {
          found = i;
          break;
        }
        // An empty isWordBreak is allowed; the search then runs to the start of the input.
        if (isWordBreak && isWordBreak(r.Input[i]))
          break;
      }
      if (found >= 0) {
        r.Prefix = r.Input.left(found);
        r.Input = r.Input.mid(found);
      } else {
        r.Prefix = r.Input;
        r.Input.clear();
      }
    }
  }
  r.CanExecute = true;
  if (QStringLiteral("$&.>").contains(r.LastTypedChar) && !r.LastTypedChar.isNull())
    r.CanExecute = false;
  // Must follow the split above: input without a "<" has been emptied by now and counts as empty
  // here.
  if ((r.LastTypedChar == u' ' && r.Input.isEmpty()) || (r.Input.isEmpty() && r.LastKeyDown == 0))
    r.CanExecute = false;
  if (!r.CanExecute)
    return;
  r.BiggestWord = QStringLiteral("ABCDEFGHIJK");
  for (int i = 0; i < data.HtmlTagSnippets.size(); ++i) {
    const QString &snippet = data.HtmlTagSnippets[i];
    QString display = data.HtmlTagItems.value(i);
    QString insert = snippet;
    // The caret position inside the snippet, taken before the mark is removed: "<b>$cursor$</b>"
    // gives 3. A snippet without the mark gives -1.
    r.ItemData.append(QString::number(snippet.indexOf(QStringLiteral("$cursor$"))));
    insert.remove(QStringLiteral("$cursor$"));
    // Fits the quotes to the surrounding string: mode 1 turns href="" into href='', mode 2 into
    // href=\"\". Other modes leave them as they are. Display and insert text change alike.
    if (inPhpString && options.AutoEscapeInPhp == 1) {
      display.replace(u'"', u'\'');
      insert.replace(u'"', u'\'');
    } else if (inPhpString && options.AutoEscapeInPhp == 2) {
      display.replace(QStringLiteral("\""), QStringLiteral("\\\""));
      insert.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    }
    r.Add(display, insert);
  }
  // Inside a PHP string the first snippet is left out; the item data keeps it, so the
  // data of entry i is at i + 1.
  if (inPhpString && !r.ItemList.isEmpty()) {
    // Display and insert texts are paired by index, so both lists lose their first entry together.
    r.ItemList.removeFirst();
    r.InsertList.removeFirst();
  }
  // CanExecute is still true here because a refusal returned earlier, so the option alone decides.
  r.CanExecute = options.CompleteHtmlTags;
}

// Lists the attributes known for a tag. A tag without a list leaves the request untouched,
// CanExecute included.
void AddHtmlParamProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                           const QString &tag) {
  int index = -1;
  // Tag names match in any case, and the first match ends the loop. Its index also selects the
  // attribute list.
  for (int i = 0; i < data.HtmlParamTags.size() && index < 0; ++i)
    if (data.HtmlParamTags[i].compare(tag, Qt::CaseInsensitive) == 0)
      index = i;
  if (index < 0 || data.HtmlParamLists.value(index).isEmpty())
    return;
  for (const QString &name : data.HtmlParamLists[index].split(u' ', Qt::SkipEmptyParts))
    r.Add(Bold() + name + Plain() + Column() + tag, name);
  // A blank behind the tag name opens the list even if CanExecute was false before; the option can
  // still veto it.
  if (r.LastTypedChar == u' ')
    r.CanExecute = true;
  r.CanExecute = r.CanExecute && options.CompleteHtmlParams;
}

void AddHtmlAttributeValueProposals(TCompletionRequest &r, const TCompletionData &data,
                                    const TCompletionOptions &options, const QString &attribute, int index,
                                    const QString &tag) {
  // value() yields an empty string for an index outside the list, a negative one included, so an
  // unknown attribute adds nothing and leaves the request unchanged.
  const QString values = data.HtmlAttributeValues.value(index);
  if (values.isEmpty())
    return;
  for (const QString &value : values.split(u' ', Qt::SkipEmptyParts))
    r.Add(Bold() + value + Plain() + Column() + tag + u' ' + attribute, value);
  r.ReplaceToWordEnd = true;
  r.CanExecute = r.CanExecute && options.CompleteHtmlParams;
}

// Offers the colours already used in the document first, then a fixed palette. CanExecute and
// Context are left to the caller.
void AddColorProposals(TCompletionRequest &r, const QString &documentText) {
  QStringList found;
  const int n = int(documentText.size());
  for (int i = 0; i < n; ++i) {
    if (documentText[i] != u'#')
      continue;
    int end = i + 1;
    while (end < n && IsHexDigit(documentText[end]))
      ++end;
    // The length counts the "#", so 4 and 7 mean three and six digits. The whole run is measured
    // first: "#abcd" has length 5 and is dropped, not cut to "#abc".
    const int length = end - i;
    if (length == 4 || length == 7) {
      const QString colour = documentText.mid(i, length);
      // "#FFF" and "#fff" count as one colour; the spelling met first is kept.
      if (!found.contains(colour, Qt::CaseInsensitive))
        found.append(colour);
    }
    // Resumes right behind the run after the loop's own increment. In "##fff" the first "#" has no
    // digits, so the second is still examined.
    i = end - 1;
  }
  // Sorted before the palette is appended, so the palette keeps its own order behind the
  // document's colours.
  std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return NaturalCompare(a, b) < 0; });
  found << "#000000" << "#808080" << "#800000" << "#FF0000" << "#008000" << "#00FF00" << "#808000" << "#FFFF00"
        << "#000080" << "#0000FF" << "#800080" << "#FF00FF" << "#008080" << "#00FFFF" << "#C0C0C0" << "#FFFFFF";
  // The "#" stands in front of the colour mark and the digits behind it, so the digits are shown
  // in the colour they name. The last mark restores the normal text colour.
  for (const QString &colour : found)
    r.Add(Bold() + QStringLiteral("#\\color{") + ColorToString(HtmlColorToColor(colour)) + u'}' + colour.mid(1) +
              QStringLiteral("\\color{clWindowText}") + Plain(),
          colour);
}

// Keeps a trailing "&" as the input: "a&" becomes Prefix "a" and Input "&". Otherwise everything
// typed becomes the prefix. AddSpecialCharProposals adds the entries.
void PrepareSpecialCharProposals(TCompletionRequest &r) {
  if (r.Input == QLatin1String("<"))
    return;
  if (r.Input.endsWith(u'&')) {
    r.Prefix = r.Input.left(r.Input.size() - 1);
    r.Input = QStringLiteral("&");
  } else {
    r.Prefix = r.Input;
    r.Input.clear();
  }
  r.BiggestWord = QStringLiteral("ABCDEFGHIJK");
}

void AddSpecialCharProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options) {
  for (const QString &line : data.SpecialChars) {
    const QStringList fields = line.split(kRecordSeparator);
    // Lines with fewer than three fields are skipped. The entity in the third field is inserted,
    // and the character in the second is shown beside it.
    if (fields.size() > 2)
      r.Add(Bold() + fields[2] + Plain() + Column() + fields[1], fields[2]);
  }
  r.CanExecute = r.CanExecute && options.CompleteHtmlSpecialChars;
  // CompletionAcceptsEndChar takes ";" as the end character of kind 11.
  r.Context = 11;
}

// Works in one of two modes: without a property before the caret it lists property names,
// otherwise the values of that property. The mode also sets Context, and with it the accepted end
// characters.
void AddCssProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options,
                     bool inAttribute, const QString &textBeforeCaret, const QString &documentText) {
  if (IsForeignTrigger(r.Input)) {
    r.CanExecute = false;
    return;
  }
  // Leaves without entries but, unlike the refusal above, does not touch CanExecute.
  if (r.Input == QLatin1String("."))
    return;
  const QString property = CssPropertyBeforeCaret(textBeforeCaret);
  if (property.isEmpty()) {
    // Differs from RefusesEmptyStart in one case: inside a style attribute, empty input with
    // LastKeyDown 0 still gets the list. A typed blank with empty input is refused in both places.
    if ((r.LastKeyDown == 0 && r.Input.isEmpty() && !inAttribute) || (r.LastTypedChar == u' ' && r.Input.isEmpty())) {
      r.CanExecute = false;
      return;
    }
    for (const QString &name : data.CssProperties)
      r.Add(Bold() + name + Plain(), name);
    r.ReplaceToWordEnd = true;
    r.CanExecute = r.CanExecute && options.CompleteCss;
    // CompletionAcceptsEndChar takes ";" as the end character of this kind.
    r.Context = 6;
    return;
  }
  const bool pureColour = PureColorProperties().contains(property) || ScrollbarColorProperties().contains(property);
  // The entry count before adding, compared below to tell whether the property had any values.
  const int before = int(r.ItemList.size());
  if (!pureColour) {
    const int index = int(data.CssAttributeNames.indexOf(property));
    if (index >= 0)
      for (const QString &value : data.CssAttributeValues.value(index).split(u' ', Qt::SkipEmptyParts))
        r.Add(Bold() + value + Plain() + Column() + property, value);
  }
  // "background" and "border" get here with their value words already listed, so the colours
  // follow those.
  if (pureColour || property == QLatin1String("background") || property == QLatin1String("border")) {
    // The insert text is a marker instead of CSS text; only the display text comes from the
    // options.
    r.Add(Bold() + options.InsertColorText + Plain(), QStringLiteral("$insert_color$"));
    AddColorProposals(r, documentText);
    r.Add(Bold() + QStringLiteral("transparent") + Plain(), QStringLiteral("transparent"));
  }
  // An unknown property leaves CanExecute and Context as they came in.
  if (r.ItemList.size() == before)
    return;
  // Lets the value list open on the blank typed behind the ":", as in "color: ".
  if (r.LastTypedChar == u' ')
    r.CanExecute = true;
  r.CanExecute = r.CanExecute && options.CompleteCss;
  // CompletionAcceptsEndChar has no case for 8, so any end character is taken.
  r.Context = 8;
}

void AddJavascriptProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options) {
  if (IsForeignTrigger(r.Input) || RefusesEmptyStart(r)) {
    r.CanExecute = false;
    return;
  }
  // Decides how much of a dotted input is matched. With "window.document.wr" and a known
  // "document", Prefix is "window." and Input "document.wr". For an unknown object, as in
  // "foo.ba", only "ba" stays in Input.
  const int dot = int(r.Input.lastIndexOf(u'.'));
  if (dot >= 0) {
    // The guard matters for a leading dot: a start position of -1 means the last character to
    // lastIndexOf, so the same dot could be found again.
    const int before = dot > 0 ? int(r.Input.lastIndexOf(u'.', dot - 1)) : -1;
    const QString object = r.Input.mid(before + 1, dot - before - 1);
    bool known = false;
    // Only the typed object is lowered, so names whose first part has a capital do not match here.
    // An empty object, as in ".x", is never known.
    for (const QString &name : data.JavascriptNames)
      if (!object.isEmpty() && name.section(u'.', 0, 0) == object.toLower()) {
        known = true;
        break;
      }
    const int cut = known ? before + 1 : dot + 1;
    r.Prefix = r.Input.left(cut);
    r.Input = r.Input.mid(cut);
  }
  for (int i = 0; i < data.JavascriptNames.size(); ++i) {
    QString insert = data.JavascriptNames[i];
    // For a name with a leading capital, only the part behind its first dot is inserted:
    // "Date.getDay" gives "getDay". This fits the split above, which leaves just the member part
    // in Input for such objects.
    if (!insert.isEmpty() && insert[0] >= u'A' && insert[0] <= u'Z' && insert.contains(u'.'))
      insert = insert.mid(insert.indexOf(u'.') + 1);
    const QString &display = data.JavascriptDisplays.value(i);
    // A missing kind reads as 0 and gets the uncoloured default.
    switch (data.JavascriptKinds.value(i)) {
    case 1: r.Add(QStringLiteral("\\color{clPurple}") + display + QStringLiteral("\\color{clWindowText}"), insert); break;
    case 2: r.Add(QStringLiteral("\\color{clGreen}") + display + QStringLiteral("\\color{clWindowText}"), insert); break;
    default: r.Add(display, insert); break;
    }
  }
  r.CanExecute = r.CanExecute && options.CompleteJavascript;
}

void AddSqlProposals(TCompletionRequest &r, const TCompletionData &data, const TCompletionOptions &options) {
  // Refuses before adding, so a refused request gains no words.
  if (IsForeignTrigger(r.Input) || RefusesEmptyStart(r)) {
    r.CanExecute = false;
    return;
  }
  for (const QString &word : data.SqlWords)
    r.Add(Bold() + word + Plain(), word);
  r.CanExecute = r.CanExecute && options.CompleteSql;
}

// Gathers the variables of the document into ordinary and special ones, adds the fixed server keys
// and superglobals, sorts each group and lists the ordinary ones first.
void AddPhpVariableProposals(TCompletionRequest &r, const TCompletionOptions &options, const QString &documentText,
                             int caretIndex, const std::function<bool(int)> &isVariableAt) {
  // The quote style for array keys: 0 single, 1 double, anything else none.
  const QString quote = options.InsertArray == 0 ? QStringLiteral("'")
                        : options.InsertArray == 1 ? QStringLiteral("\"")
                                                   : QString();
  QStringList ordinary, special, taken;
  const int n = int(documentText.size());
  for (int i = 0; i < n; ++i) {
    const int length = VariableMatchLength(documentText, i);
    if (length == 0)
      continue;
    const int start = i;
    // Skips the whole match, so variables inside the brackets are not read separately: "$a[$i]"
    // does not yield "$i" at this place.
    i += length - 1;
    QString text = documentText.mid(start, length);
    if (text.endsWith(u'\'') || text.endsWith(u'"'))
      text.chop(1);
    // Brings keys to the chosen quote style before the duplicate test, so $a['x'] and $a["x"]
    // become one entry.
    text.replace(u'\'', quote).replace(u'"', quote);
    // The variable starting at caretIndex is skipped without being marked as taken, so the same
    // name elsewhere is still offered. An empty isVariableAt accepts every position.
    if (taken.contains(text) || start == caretIndex || (isVariableAt && !isVariableAt(start)))
      continue;
    taken.append(text);
    const int bracket = int(text.indexOf(u'['));
    const QString base = bracket < 0 ? text : text.left(bracket);
    if (base == QLatin1String("$") || IsSpecialVariable(base)) {
      if (base != QLatin1String("$") && !text.endsWith(QLatin1String("[]")) && !special.contains(text))
        special.append(text);
      continue;
    }
    if (!text.endsWith(QLatin1String("[]")) && !ordinary.contains(text))
      ordinary.append(text);
    // An indexed variable also offers its array: "$a['x']" adds "$a" and the open form "$a["
    // besides itself, each once.
    if (bracket >= 0) {
      if (!ordinary.contains(base))
        ordinary.append(base);
      if (!ordinary.contains(base + QStringLiteral("[]")) && !ordinary.contains(base + u'['))
        ordinary.append(base + u'[');
    }
  }
  static const QStringList serverKeys = {
      "PHP_SELF", "argv", "argc", "GATEWAY_INTERFACE", "SERVER_ADDR", "SERVER_NAME", "SERVER_SOFTWARE",
      "SERVER_PROTOCOL", "REQUEST_METHOD", "REQUEST_TIME", "QUERY_STRING", "DOCUMENT_ROOT", "HTTP_ACCEPT",
      "HTTP_ACCEPT_CHARSET", "HTTP_ACCEPT_ENCODING", "HTTP_ACCEPT_LANGUAGE", "HTTP_CONNECTION", "HTTP_HOST",
      "HTTP_REFERER", "HTTP_USER_AGENT", "HTTPS", "REMOTE_ADDR", "REMOTE_HOST", "REMOTE_PORT", "SCRIPT_FILENAME",
      "SERVER_ADMIN", "SERVER_PORT", "SERVER_SIGNATURE", "PATH_TRANSLATED", "SCRIPT_NAME", "REQUEST_URI",
      "PHP_AUTH_DIGEST", "PHP_AUTH_USER", "PHP_AUTH_PW", "AUTH_TYPE"};
  for (const QString &key : serverKeys) {
    // Built with the same quote style as the document's entries, so a key the document already
    // uses is recognised as a duplicate.
    const QString text = QStringLiteral("$_SERVER[") + quote + key + quote + u']';
    if (!special.contains(text))
      special.append(text);
  }
  // Runs after the scan, which may already have added some of these names.
  for (const QString &name : Superglobals() + QStringList{"$this"})
    if (!special.contains(name))
      special.append(name);
  std::sort(ordinary.begin(), ordinary.end(), [](const QString &a, const QString &b) { return NaturalCompare(a, b) < 0; });
  std::sort(special.begin(), special.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString &text : ordinary + special) {
    const int bracket = int(text.indexOf(u'['));
    const QString base = bracket < 0 ? text : text.left(bracket);
    QString display;
    // Ordinary names are coloured, special names get a second column, and indexed forms are
    // indented. The open form shows a closing "]" for reading only: "$a[" is displayed as "$a[]"
    // but inserted as "$a[".
    if (bracket < 0 && !IsSpecialVariable(base))
      display = Bold() + QStringLiteral("\\color{clPurple}") + text + QStringLiteral("\\color{clWindowText}") + Plain();
    else if (bracket < 0)
      display = Bold() + text + Plain() + Column() + QStringLiteral("Server");
    else
      display = QStringLiteral("\\hspace{15}") + text + (text.endsWith(u'[') && !IsSpecialVariable(base) ? "]" : "");
    r.Add(display, text);
  }
  // Expects the input to end with the typed "$": "foo$" becomes Prefix "foo" and Input "$". The
  // last character is replaced without being checked.
  r.Prefix = r.Input.left(r.Input.size() - 1);
  r.Input = QStringLiteral("$");
  r.CanExecute = r.CanExecute && options.CompletePhpVariables;
}

// Optional parameters stand in brackets and every "$" is dropped: $a and $b with a default give
// "a, [b]". Without parameters the result is empty.
QString PhpParameterText(const TPHPMethod &method) {
  QStringList names;
  for (const auto &parameter : method.Parameters)
    names.append(parameter->HasDefault ? u'[' + parameter->Name + u']' : parameter->Name);
  return names.join(QStringLiteral(", ")).remove(u'$').trimmed();
}

// Adds the document's functions first, then the methods of its classes and interfaces, then the
// entries from includes and last the PHP functions. Equal names from different sources are not
// merged here.
void AddPhpFunctionProposals(TCompletionRequest &r, const TCompletionOptions &options, const TPHPSource &source,
                             const QStringList &phpItems, const QStringList &phpNames,
                             const TIncludeCompletionLists *includes) {
  r.BiggestWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZXYZ");
  const QString name = QStringLiteral("\\style{+B}\\color{clRed}");
  const QString after = QStringLiteral("\\style{-B}\\color{clWindowText}");
  for (int i = 0; i < source.GetMethodCount(); ++i) {
    const TPHPMethod *function = source.GetFunction(i);
    const QString parameters = PhpParameterText(*function);
    r.Add(name + function->Name + after + (parameters.isEmpty() ? QString() : u' ' + parameters), function->Name);
  }
  // Shared by classes and interfaces. The owner's name is in the display text only, which tells
  // methods of the same name apart.
  auto addMethods = [&](const TPHPCustomClass &owner) {
    for (int i = 0; i < owner.GetMethodCount(); ++i) {
      const TPHPMethod *method = owner.GetMethod(i);
      const QString parameters = PhpParameterText(*method);
      r.Add(name + method->Name + after + (parameters.isEmpty() ? QString() : u' ' + parameters) +
                QStringLiteral(" (") + owner.Name + u')',
            method->Name);
    }
  };
  for (int i = 0; i < source.GetClassCount(); ++i)
    addMethods(*source.GetClass(i));
  for (int i = 0; i < source.GetInterfaceCount(); ++i)
    addMethods(*source.GetInterface(i));
  // Display texts and names are paired by index; the shorter list sets the limit. A null pointer
  // means there are no include entries.
  if (includes)
    for (int i = 0; i < includes->FunctionItems.size() && i < includes->FunctionNames.size(); ++i)
      r.Add(includes->FunctionItems[i], includes->FunctionNames[i].Name);
  for (int i = 0; i < phpItems.size() && i < phpNames.size(); ++i)
    r.Add(phpItems[i], phpNames[i]);
  r.ReplaceToWordEnd = true;
  r.CanExecute = r.CanExecute && options.CompletePhpFunctions;
}

namespace {

// Both ends count as inside, so a caret directly behind the last character of the class still
// belongs to it. Position and caretIndex must be offsets into the same text.
bool Encloses(const TPHPClass &phpClass, int caretIndex) {
  return phpClass.Position <= caretIndex && caretIndex <= phpClass.Position + phpClass.Text.size();
}

// Whether a member of `className` with that visibility (0 public, 1 private, 2 protected) may be
// used where the caret stands: private inside the class, protected also inside a class of the
// document that derives from it.
bool MemberVisibleAt(const TPHPSource &source, const QString &className, int visibility, int caretIndex) {
  // Any value other than 1 or 2 is treated as public.
  if (visibility != 1 && visibility != 2)
    return true;
  for (int i = 0; i < source.GetClassCount(); ++i) {
    const TPHPClass *around = source.GetClass(i);
    if (!Encloses(*around, caretIndex))
      continue;
    // The same class grants access to private and protected members alike.
    if (around->Name == className)
      return true;
    // Private members are not reachable through a parent, so the walk below is for protected ones
    // only.
    if (visibility == 1)
      continue;
    // The parents named by the document, each class looked at once (a cycle ends the walk).
    QStringList seen{around->Name};
    // Each parent's name is compared before its class is looked up. A parent that the document
    // names but does not contain can therefore still match; the walk ends behind it, as its own
    // parent is unknown.
    for (QString parent = around->Extends; !parent.isEmpty() && !seen.contains(parent);) {
      if (parent == className)
        return true;
      seen << parent;
      const int index = source.IndexOfClass(parent);
      parent = index >= 0 ? source.GetClass(index)->Extends : QString();
    }
  }
  return false;
}

}  // namespace

// Finds the class of the variable before the last "->", then lists its members from the document
// or, failing that, from the includes. Members the caret position may not use are left out, except
// for constants of a document class, which are not filtered.
void AddPhpMemberProposals(TCompletionRequest &r, const TCompletionOptions &options, const TPHPSource &source,
                           const QString &documentText, int caretIndex,
                           const TIncludeCompletionLists *includes) {
  const int arrow = int(r.Input.lastIndexOf(QStringLiteral("->")));
  // Cuts out the name between "$" and the arrow: "$a->" has the arrow at 2 and gives "a". With
  // nothing between them the name is empty and no class is looked for. In "$a->b->" it is "a->b".
  const QString variable = arrow > 1 ? r.Input.mid(1, arrow - 1) : QString();
  const TPHPClass *found = nullptr;
  QString className;
  if (variable == QLatin1String("this")) {
    // Takes the class that starts last before the caret. Its end is not considered.
    for (int i = 0; i < source.GetClassCount(); ++i) {
      const TPHPClass *candidate = source.GetClass(i);
      if (candidate->Position < caretIndex && (!found || candidate->Position > found->Position))
        found = candidate;
    }
  } else if (!variable.isEmpty()) {
    // The name comes from typed text: it is matched literally, never as a pattern.
    const TRegex assignment(QStringLiteral("((?i)\\$(") + TRegex::Escape(variable) +
                            QStringLiteral("))(\\s*)=(\\s*)(new)(\\s+)(\\w+)"));
    const TRegexMatch match = assignment.Match(documentText);
    if (match.Matched()) {
      // Group 7 is the class name behind "new"; the outer group and the variable name are 1 and 2.
      // Adding a group to the pattern shifts this number.
      className = match.Text(7).trimmed();
      const int index = source.IndexOfClass(className);
      // A class outside the document leaves found null but keeps className, which the include
      // branch below relies on.
      found = index >= 0 ? source.GetClass(index) : nullptr;
    }
  }
  if (found) {
    // Everything typed, arrow included, stays as the prefix, so the insert texts hold just the
    // member.
    r.Prefix = r.Input;
    r.Input.clear();
    r.BiggestWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW");
    static const QString visibility[] = {QStringLiteral("Public"), QStringLiteral("Private"),
                                         QStringLiteral("Protected")};
    // Values outside 0 to 2 are shown as public, in line with MemberVisibleAt.
    auto visibilityText = [](int v) { return visibility[v >= 0 && v <= 2 ? v : 0]; };
    auto visible = [&](int visibility) { return MemberVisibleAt(source, found->Name, visibility, caretIndex); };
    for (int i = 0; i < found->GetVariableCount(); ++i) {
      const TPHPVariable *property = found->GetVariable(i);
      if (!visible(property->Visibility))
        continue;
      // The "$" is shown but not inserted, because a property behind "->" is written without it.
      r.Add(QStringLiteral("\\style{+B}\\color{clPurple}$") + property->Name +
                QStringLiteral("\\style{-B}\\color{clWindowText}\\column{}") + visibilityText(property->Visibility),
            property->Name);
    }
    for (int i = 0; i < found->GetConstantCount(); ++i) {
      const TPHPConstant *constant = found->GetConstant(i);
      r.Add(QStringLiteral("\\style{+B}\\color{clNavy}") + constant->Name +
                QStringLiteral("\\style{-B}\\color{clWindowText}\\column{}") + options.ConstantText,
            constant->Name);
    }
    for (int i = 0; i < found->GetMethodCount(); ++i) {
      const TPHPMethod *method = found->GetMethod(i);
      if (!visible(method->Visibility))
        continue;
      // The parameters are shown only; the inserted text is the name with empty parentheses.
      r.Add(QStringLiteral("\\style{+B}\\color{clRed}") + method->Name + QStringLiteral("\\style{-B}\\color{clWindowText} ") +
                PhpParameterText(*method) + Column() + visibilityText(method->Visibility),
            method->Name + QStringLiteral("()"));
    }
  } else if (includes && !className.isEmpty() &&
             std::any_of(includes->ClassEntries.begin(), includes->ClassEntries.end(),
                         [&className](const TIncludeClassEntry &item) { return item.ClassName == className; })) {
    r.Prefix = r.Input;
    r.Input.clear();
    r.BiggestWord = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW");
    // One pass per kind groups the entries as kind 0, 1, 2 while keeping their order within a
    // kind. Entries of another kind are not listed.
    for (int kind = 0; kind <= 2; ++kind)
      for (const TIncludeClassEntry &item : includes->ClassEntries)
        if (item.ClassName == className && item.Entry.Kind == kind &&
            MemberVisibleAt(source, className, item.Entry.Visibility, caretIndex))
          r.Add(item.Entry.Display, item.Entry.InsertText);
  }
  // Also reached when no class was found; CanExecute is then limited by the option alone and no
  // entry has been added.
  r.CanExecute = r.CanExecute && options.CompletePhpClasses;
}
