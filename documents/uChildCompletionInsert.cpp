// Completing the chosen entry of the code list: the end characters it swallows, the text it adds, where the caret goes, the list's keys and the lists that open while typing.
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"

#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QDateTime>
#include <QGuiApplication>

namespace {

const QStringList &Superglobals() {
  static const QStringList list = {"$GLOBALS", "$_GET",   "$_POST",    "$_SERVER", "$_COOKIE",
                                   "$_FILES",  "$_ENV",   "$_REQUEST", "$_SESSION"};
  return list;
}

// The character behind the text the list replaces (up to the word end when it replaces that far).
QChar NextCharacter(const TSrcCompletionProposal *list, TCustomSrcEdit *view) {
  const QString line = view->LineText();
  // Column to index. With "ec|ho(" and replacement up to the word end, the loop passes "ho" and
  // the result is "("; at the line end it is a null character.
  int at = view->CaretX() - 1;
  if (list->ReplaceToWordEnd)
    while (at < line.size() && view->IsIdentChar(line[at]))
      ++at;
  return at >= 0 && at < line.size() ? line[at] : QChar();
}

// A move past the start of the text stops at 0.
void MoveCaret(TCustomSrcEdit *view, int delta) { view->SetSelStart(std::max(0, view->SelStart() + delta)); }

// The colour chooser's answer, the empty text when it is cancelled or missing.
QString ChosenColour() {
  QString colour;
  if (CompletionColorDialog && CompletionColorDialog(colour))
    return colour;
  return QString();
}

// The link dialog's answer, the empty text when it is cancelled or missing.
QString ChosenLink() {
  // "$cancel$" stands for a cancelled dialog and for one that was never set, so callers have one
  // case to handle: the empty text.
  const QString link = CompletionLinkDialog ? CompletionLinkDialog() : QStringLiteral("$cancel$");
  return link == QLatin1String("$cancel$") ? QString() : link;
}

bool IsWebIdentChar(TCustomSrcEdit *view, QChar c) {
  auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter());
  return web ? web->GetIdentChars().Contains(c) : view->IsIdentChar(c);
}

} // namespace

void TformChild::srcCompleteCodeCompletion(TSrcCompletionProposal *sender, QString &value, TShiftState shift,
                                           int index, QChar endToken) {
  (void)shift;
  TCustomSrcEdit *view = sender->Editor();
  if (!view)
    return;
  // Holds back the typed end character when the inserted text already brings it. Otherwise
  // completing "foo" with "(" would end in a doubled bracket. The flag is only ever set here,
  // never cleared.
  auto swallow = [&](std::initializer_list<char16_t> characters) {
    for (char16_t c : characters)
      if (endToken == QChar(c))
        sender->NoNextKey = true;
  };
  // Read before anything is inserted, while the line still holds the text to be replaced.
  const QChar next = NextCharacter(sender, view);
  switch (CompletionContext) {
  case 1:
  case 9: {
    swallow({u'>'});
    const int close = int(value.indexOf(u'>'));
    // Takes the bare tag name out of the entry: in "<b></b>" the ">" is at 2, so one character
    // from 1 on gives "b". Without a ">" the length -1 takes the rest, and the cut at the blank
    // drops attributes.
    QString name = value.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
    const int blank = int(name.indexOf(u' '));
    if (blank >= 0)
      name.truncate(blank);
    // Drops the end tag from the entry when the document has a spare one: "<b></b>" becomes "<b>".
    // Names with a slash are end tags or closed in themselves and stay whole.
    if (!name.contains(u'/') && !NeedsClosingTag(name)) {
      const int closing = int(value.indexOf(QStringLiteral("</")));
      if (closing >= 0)
        value.truncate(closing);
    }
    value = CompletionPrefix + value;
    break;
  }
  case 2: {
    // The word before the caret is a PHP keyword, so the typed word is kept and no function call
    // is made of it. For "(" only the ")" is added, since the typed "(" is not swallowed and still
    // follows; context 21 puts the caret before the ")".
    const bool keyword = (endToken.isNull() || endToken == u'(') && (LanguageAtCaret(view) & wlPhp) &&
                         AttributeNameAt(view, BufferCoord(view->CaretX() - 1, view->CaretY())) ==
                             QLatin1String("Php: Keyword");
    if (keyword) {
      value = view->WordAtCursor();
      CompletionContext = 0;
      if (endToken == u'(' && ReadSettingBool(CurrentSettings(), QStringLiteral("Replace"), QStringLiteral("Specials0"))) {
        value += u')';
        CompletionContext = 21;
      }
    } else if (next == u'(') {
      // The bracket is already there: nothing is added, and context 15 later steps the caret over
      // it.
      CompletionContext = 15;
    } else if (next == u')') {
      swallow({u')', u'('});
      // Before a ")" the call is probably an argument of another, so it gets no semicolon.
      value += QStringLiteral("()");
      CompletionContext = 13;
    } else if (!next.isNull() && IsWebIdentChar(view, next)) {
      swallow({u')', u'('});
      // Text follows directly and becomes the argument, so the bracket stays open and the caret
      // needs no move.
      value += u'(';
      CompletionContext = 16;
    } else {
      swallow({u')', u'('});
      value += QStringLiteral("();");
    }
    break;
  }
  case 3:
    // Compared without the prefix, as the names in the list carry their "$". These arrays are
    // always used with a key, hence the brackets.
    if (Superglobals().contains(value)) {
      swallow({u']', u'['});
      value = CompletionPrefix + value + QStringLiteral("[]");
    } else if (!value.isEmpty()) {
      swallow({u']', u'['});
      value = CompletionPrefix + value;
      // True when the only or first "[" is the last character: "$a[" becomes "$a[]". The test for
      // an empty value above matters, as -1 would equal size - 1 there.
      if (value.indexOf(u'[') == value.size() - 1)
        value += u']';
    }
    break;
  case 4:
  case 10:
    // The attribute already has its "=", so only the name changes, and context 17 leaves the caret
    // behind it.
    if (next == u'=') {
      value = CompletionPrefix + value;
      CompletionContext = 17;
    } else {
      swallow({u'='});
      value = CompletionPrefix + value + u'=';
      const TCompletionSettings settings = CurrentCompletionSettings();
      if (settings.CompleteHtmlParamsQuot) {
        // Context 4 is plain markup and takes plain quotes. In a PHP string the setting chooses:
        // below 1 plain, 1 single quotes, above that quotes with a backslash. Caret placing must
        // match the length added here.
        const int escape = settings.AutoEscapeInPhp;
        if (CompletionContext == 4 || escape < 1)
          value += QStringLiteral("\"\"");
        else if (escape == 1)
          value += QStringLiteral("''");
        else
          value += QStringLiteral("\\\"\\\"");
      }
    }
    break;
  case 6:
    // With a colon present only the property name is replaced, and context 7 moves on to the
    // value. Otherwise ": ;" is added and the caret goes before the semicolon.
    if (next == u':') {
      CompletionContext = 7;
      value = CompletionPrefix + value;
    } else {
      value = CompletionPrefix + value + QStringLiteral(": ;");
    }
    break;
  case 8:
    if (value == QLatin1String("$insert_color$"))
      value = ChosenColour();
    else if (value == QLatin1String("url()")) {
      const QString link = ChosenLink();
      value = link.isEmpty() ? QString() : QStringLiteral("url(") + link + u')';
    }
    break;
  case 11:
  case 22:
    value = CompletionPrefix + value;
    swallow({CompletionContext == 11 ? u';' : u'>'});
    break;
  case 12:
    // An entry without "(" is a property and gets no call treatment; context 19 leaves the caret
    // at its end.
    if (!value.contains(u'(')) {
      value = CompletionPrefix + value;
      CompletionContext = 19;
    } else if (next == u')') {
      swallow({u')', u'('});
      value = CompletionPrefix + value;
      CompletionContext = 13;
    } else {
      swallow({u')', u'('});
      value = CompletionPrefix + value + u';';
      CompletionContext = 18;
    }
    break;
  case 23:
    // Index 0 is the chooser entry that AddHtmlRules puts first; the others are colours from the
    // list.
    if (index == 0) {
      value = ChosenColour();
    } else {
      swallow({u'>'});
      value = CompletionPrefix + value;
    }
    break;
  case 24:
    value = ChosenLink();
    break;
  default:
    break;
  }
}

void TformChild::srcCompleteCodeAfterCodeCompletion(TSrcCompletionProposal *sender, const QString &value,
                                                    TShiftState shift, int index, QChar endToken) {
  (void)shift;
  (void)endToken;
  TCustomSrcEdit *view = sender->Editor();
  if (!view)
    return;
  auto hint = [this] { srcCompleteParams->ActivateCompletion(GetActiveEditor()); };
  // The caret now stands right behind the "(" of a completed call: remember it for typing on.
  CompletedCallOpen = -1;
  auto rememberCall = [this, view] {
    CompletedCallLine = view->CaretY();
    // Index of the "(" in its line, counted from 0: behind "foo(" the caret is at column 5, the
    // bracket at 3. Call this only after the caret was moved.
    CompletedCallOpen = view->CaretX() - 2;
    CompletedCallOpenTaken = false;
  };
  const TCompletionSettings settings = CurrentCompletionSettings();
  const int escape = settings.AutoEscapeInPhp;
  switch (CompletionContext) {
  case 1:
  case 9: {
    // The item data tells how far into the entry the caret belongs; 0 or a missing value leaves it
    // at the end. In a PHP string the data is read one place further on.
    const int data = CompletionItemData.value(CompletionContext == 9 ? index + 1 : index).toInt();
    if (data >= 1)
      view->SetSelStart(view->SelStart() - int(value.size()) + int(CompletionPrefix.size()) + data);
    break;
  }
  // The order counts: first between the brackets of "();", then remember the place, then open the
  // parameter hint for it.
  case 2: MoveCaret(view, -2); rememberCall(); hint(); break;
  case 13: MoveCaret(view, -1); rememberCall(); hint(); break;
  case 15: MoveCaret(view, 1); hint(); break;
  case 16: rememberCall(); hint(); break;
  case 18: MoveCaret(view, -2); rememberCall(); hint(); break;
  case 21: MoveCaret(view, -1); break;
  case 3:
    if (value.endsWith(QLatin1String("[]")))
      MoveCaret(view, -1);
    break;
  case 4:
  case 10:
    if (settings.CompleteHtmlParamsQuot) {
      // Back between the quotes: one character for a plain quote, two for a quote with its
      // backslash. The list then opens again for the attribute's values.
      MoveCaret(view, CompletionContext == 10 && escape == 2 ? -2 : -1);
      ReopenCompletion();
    }
    break;
  case 6: MoveCaret(view, -1); ReopenCompletion(); break;
  case 7:
    view->CommandProcessor(ecWordRight, QChar(), nullptr);
    ReopenCompletion();
    break;
  case 8:
    if (value == QLatin1String("url()") || value == QLatin1String("rect()"))
      MoveCaret(view, -1);
    break;
  case 22:
    // Back inside the quote or bracket the entry ends with. An entry ending in "." leads on to a
    // new list instead.
    if (value.endsWith(u'"') || value.endsWith(u')'))
      MoveCaret(view, -1);
    else if (value.endsWith(u'.'))
      ReopenCompletion();
    break;
  default:
    view->SetCaretXY(view->CaretXY());
    break;
  }
}

// Closing resets the skip-next-key flag; the end character the completion swallowed stays swallowed.
void TformChild::ReopenCompletion() {
  const bool noNextKey = srcCompleteCode->NoNextKey;
  srcCompleteCode->CancelCompletion();
  srcCompleteCode->NoNextKey = noNextKey;
  srcCompleteCode->ActivateCompletion(GetActiveEditor());
}

void TformChild::srcCompleteKeyPress(TSrcCompletionProposal *sender, QChar &key, bool listEmpty,
                                     const QString &currentString) {
  (void)sender;
  if (key == u'.' && CompletionContext == 22) {
    // Opens again only from the second dot on: "a.b." has an earlier one, "a." does not. A single
    // "." is excluded first because the search would start at -1, which Qt takes as the last
    // character, and so find that same dot.
    if (currentString != QLatin1String(".") && currentString.endsWith(u'.') &&
        currentString.lastIndexOf(u'.', currentString.size() - 2) >= 0)
      ReopenCompletion();
  } else if (key == u'>' && CompletionContext == 3 && listEmpty) {
    // The variable list ran empty on the ">" of "->", so opening again lets the PHP rules offer
    // the members.
    ReopenCompletion();
  } else if (CompletionContext == 1 || CompletionContext == 9) {
    // A blank ends the tag name; the new opening finds a tag without attribute and offers
    // attribute names.
    if (key == u' ' && listEmpty) {
      ReopenCompletion();
    } else if (key == u'/' && listEmpty) {
      srcCompleteCode->CancelCompletion();
      srcCompleteCloseTag->ActivateCompletion(GetActiveEditor());
    } else if (key == u'>') {
      srcCompleteCode->CancelCompletion();
      if (CurrentCompletionSettings().CompleteEndTagsAddWhile) {
        QChar typed = u'>';
        // The flag tells srcEditKeyPress that the key comes from the list, and must be reset right
        // after, or later keys would count as such too. The copy keeps `key` itself unchanged.
        KeyPressFromList = true;
        srcEditKeyPress(typed);
        KeyPressFromList = false;
      }
    }
  }
}

void TformChild::srcEditCommandProcessed(TCustomSrcEdit *sender, TSrcEditorCommand command, QChar aChar) {
  if (command == ecGotFocus || command == ecLostFocus)
    return;
  const bool typed = command == ecChar;
  const TCompletionSettings settings = CurrentCompletionSettings();
  if (settings.AutoCompletion && settings.AutoCompletionHints) {
    // Gathers what was typed without a break; a blank or any other command starts anew. The hint
    // needs the gathered text to equal the whole word at the caret, so typing inside a longer word
    // shows none.
    if (!typed || aChar == u' ')
      AutoCompleteWord.clear();
    else
      AutoCompleteWord += aChar;
    if (!AutoCompleteWord.isEmpty() && sender->WordAtCursor() == AutoCompleteWord)
      if (TDocumentHost *host = DocumentHost())
        host->ShowTemplateHint(AutoCompleteWord);
  }
  const bool letter = (aChar >= u'a' && aChar <= u'z') || (aChar >= u'A' && aChar <= u'Z') || aChar == u'_';
  if (!typed || !letter)
    return;
  bool attached = false;
  // A view is detached when completion is switched off, and then nothing opens by itself.
  for (int i = 0; i < srcCompleteCode->EditorsCount(); ++i)
    attached = attached || srcCompleteCode->Editors(i) == sender;
  if (!attached)
    return;
  const bool modifier = QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier);
  // For one second after the last recorded modifier key nothing opens automatically, so a letter
  // that belonged to a short cut brings up no list.
  const bool tooSoon = QDateTime::currentMSecsSinceEpoch() - LastModifierTick < 1000;
  auto open = [this, sender] {
    if (!srcCompleteCode->Active())
      srcCompleteCode->ActivateCompletion(sender);
  };
  auto *web = dynamic_cast<TSrcWebHighlighter *>(srcEdit->Highlighter());
  if (settings.CompleteCss && settings.CompleteCssAuto) {
    if (modifier || srcCompleteParams->Active())
      return;
    if (tooSoon)
      return;
    const bool cssHighlighter = MarkupHighlighterOf(srcEdit) || (web && web->Mode() == TSrcWebMode::Css);
    // PHP inside a style sheet is left to the PHP block below. In CSS proper the method ends here,
    // whether a list opened or not.
    if (cssHighlighter && (LanguageAtCaret(sender) & wlCss) && !(LanguageAtCaret(sender) & wlPhp)) {
      // No list opens by itself while a value or comment is being typed; the short cut is not
      // affected by this check.
      static const QStringList quiet = {"Css: String value", "Css: Number value", "Css: Comment"};
      if (!quiet.contains(AttributeAtCaretOrBefore(sender)))
        open();
      return;
    }
  }
  if (settings.CompletePhpFunctions && settings.CompletePhpFunctionsAuto) {
    // The same restraints as for CSS, needed again because that block runs only when its own
    // settings are on.
    if (modifier || srcCompleteParams->Active() || tooSoon || !MarkupHighlighterOf(srcEdit) ||
        !(LanguageAtCaret(sender) & wlPhp))
      return;
    static const QStringList quiet = {"Php: String", "Php: String special", "Php: DocComment", "Php: Comment"};
    if (!quiet.contains(AttributeAtCaretOrBefore(sender)))
      open();
  }
}
