// The completion list builders over small word lists.
#include "codeassist/uCompletionLists.h"

#include "codeassist/uPHPCodeCompletionThread.h"
#include "codeassist/uPHPInspector.h"

#include <QtTest>

// Checks the builders that fill a completion request, each for one kind of list. A test makes a
// request from the word at the caret, the typed character and the key, passes it with small word
// lists and options to one builder, and reads the same request afterwards. The builder may split
// the word into a prefix that stays and an input to be completed, sets whether the list may open,
// and adds displayed items and insert texts. Displayed items carry style and colour marks, while
// insert texts are plain. PHP lists are also built from the document's source and from entries of
// include files.
class CompletionListsTest : public QObject {
  Q_OBJECT

  static TCompletionData Data() {
    TCompletionData d;
    // These lists work in parallel: an item and its snippet share an index, and so do tag and
    // attribute list, CSS name and values, and the three JavaScript lists. A change to one needs
    // the same change in its partners.
    d.HtmlTagSnippets = {"<a href=\"$cursor$\"></a>", "<br>", "<b>$cursor$</b>"};
    d.HtmlTagItems = {"A", "BR", "B"};
    d.HtmlParamTags = {"a", "img"};
    // Names are separated by blanks within one string, one string per tag. The empty string for
    // img means that no attributes are known.
    d.HtmlParamLists = {"href target", ""};
    d.HtmlAttributeValues = {"_blank _self"};
    d.CssProperties = {"color", "display"};
    d.CssAttributeNames = {"display", "background", "color"};
    d.CssAttributeValues = {"block none", "none", "red"};
    d.SqlWords = {"SELECT", "FROM"};
    // A usable entry has three fields. The second has none of the separators and must be skipped
    // by the entity list.
    d.SpecialChars = {"38$~separator~$&$~separator~$&amp;", "broken"};
    d.JavascriptNames = {"alert", "document.", "document.write", "Math.abs", "length"};
    d.JavascriptDisplays = {"\\style{+B}alert\\style{-B} message", "document.", "\\style{+B}document.write\\style{-B} t",
                            "\\style{+B}Math.abs\\style{-B} x", "length"};
    // The kind decides the colour of the displayed item: 2 gives green for document., 1 gives
    // purple for length, and 0 leaves the bold text as it is.
    d.JavascriptKinds = {0, 2, 0, 0, 1};
    return d;
  }

  // The default key is non-zero, because with an empty input, no typed character and key 0 several
  // builders refuse to open their list.
  static TCompletionRequest Request(const QString &input, QChar typed = QChar(), uint8_t keyDown = 65) {
    TCompletionRequest r;
    r.Input = input;
    r.LastTypedChar = typed;
    r.LastKeyDown = keyDown;
    return r;
  }

  static bool IsHtmlWordBreak(QChar c) { return QStringLiteral(" \t<>=\"'").contains(c); }

private Q_SLOTS:
  void tagInputIsCutAtItsAngleBracket_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<bool>("canExecute");
    QTest::newRow("just <") << "<" << "" << "<" << true;
    // The text ahead of the < moves into Prefix, so only the part from the < onwards is completed
    // and abc is preserved.
    QTest::newRow("text then <") << "abc<" << "abc" << "<" << true;
    QTest::newRow("text then tag") << "x<di" << "x" << "<di" << true;
    // With no < the whole word becomes prefix and the input is empty, yet the list may still open.
    QTest::newRow("no < in word") << "abc" << "abc" << "" << true;
  }
  void tagInputIsCutAtItsAngleBracket() {
    QFETCH(QString, input);
    QFETCH(QString, prefix);
    QFETCH(QString, rest);
    QFETCH(bool, canExecute);
    TCompletionRequest r = Request(input);
    AddHtmlTagProposals(r, Data(), TCompletionOptions(), false, IsHtmlWordBreak);
    QCOMPARE(r.Prefix, prefix);
    QCOMPARE(r.Input, rest);
    QCOMPARE(r.CanExecute, canExecute);
  }

  void tagListRefusals_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<int>("keyDown");
    // A typed $ or > refuses the list even though the input itself is a valid <.
    QTest::newRow("typed $") << "<" << QChar(u'$') << 65;
    QTest::newRow("typed >") << "<" << QChar(u'>') << 65;
    QTest::newRow("blank, no input") << "" << QChar(u' ') << 65;
    // Nothing typed, no key and no input leaves no reason to open the list. The same empty input
    // with a key is a different case.
    QTest::newRow("shortcut-less empty input") << "" << QChar() << 0;
  }
  void tagListRefusals() {
    QFETCH(QString, input);
    QFETCH(QChar, typed);
    QFETCH(int, keyDown);
    TCompletionRequest r = Request(input, typed, uint8_t(keyDown));
    AddHtmlTagProposals(r, Data(), TCompletionOptions(), false, IsHtmlWordBreak);
    QVERIFY(!r.CanExecute);
    QVERIFY(r.ItemList.isEmpty());
  }

  void tagSnippetsGiveCaretOffsetAndInsertText() {
    TCompletionRequest r = Request("<");
    AddHtmlTagProposals(r, Data(), TCompletionOptions(), false, IsHtmlWordBreak);
    QCOMPARE(r.InsertList, QStringList({"<a href=\"\"></a>", "<br>", "<b></b>"}));
    // The item data is the caret offset in the insert text after $cursor$ has been removed: <a
    // href=" is 9 characters and <b> is 3. Without a caret mark it is -1.
    QCOMPARE(r.ItemData, QStringList({"9", "-1", "3"}));
    QCOMPARE(r.BiggestWord, QStringLiteral("ABCDEFGHIJK"));
    TCompletionOptions off;
    // With the option off even an input that would normally open the list is refused.
    off.CompleteHtmlTags = false;
    TCompletionRequest refused = Request("<");
    AddHtmlTagProposals(refused, Data(), off, false, IsHtmlWordBreak);
    QVERIFY(!refused.CanExecute);
  }

  void tagSnippetsInsidePhpString_data() {
    QTest::addColumn<int>("escape");
    QTest::addColumn<QString>("firstInsert");
    // <br> holds no quotes, so the three settings agree on it. The difference shows in the second
    // half of the test, where the anchor is compared.
    QTest::newRow("unchanged") << 0 << "<br>";
    QTest::newRow("single quotes") << 1 << "<br>";
    QTest::newRow("escaped quotes") << 2 << "<br>";
  }
  void tagSnippetsInsidePhpString() {
    QFETCH(int, escape);
    QFETCH(QString, firstInsert);
    TCompletionOptions options;
    options.AutoEscapeInPhp = escape;
    TCompletionRequest r = Request("<");
    AddHtmlTagProposals(r, Data(), options, true, IsHtmlWordBreak);
    // The first snippet is left out; the item data keeps it.
    QCOMPARE(r.InsertList.size(), 2);
    QCOMPARE(r.InsertList[0], firstInsert);
    QCOMPARE(r.ItemData.size(), 3);
    TCompletionData anchorFirst = Data();
    // The first snippet is left out inside a PHP string, so one is put in front to make the anchor
    // the first one listed. Snippets and items both get it, to keep their indexes matching.
    anchorFirst.HtmlTagSnippets.prepend("<p>");
    anchorFirst.HtmlTagItems.prepend("P");
    TCompletionRequest a = Request("<");
    AddHtmlTagProposals(a, anchorFirst, options, true, IsHtmlWordBreak);
    // The setting serves as the index: 0 keeps double quotes, 1 turns them into single quotes, 2
    // puts a backslash before each.
    const QString expected[] = {"<a href=\"\"></a>", "<a href=''></a>", "<a href=\\\"\\\"></a>"};
    QCOMPARE(a.InsertList[0], expected[escape]);
  }

  void attributeNamesAndValues() {
    TCompletionRequest r = Request("", u' ');
    // Cleared beforehand so that the check below proves that the builder switches it on itself.
    r.CanExecute = false;
    // The tag is found regardless of case, as A matches the stored a, but the second column shows
    // it the way it was passed.
    AddHtmlParamProposals(r, Data(), TCompletionOptions(), QStringLiteral("A"));
    QCOMPARE(r.InsertList, QStringList({"href", "target"}));
    QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}href\\style{-B}\\column{}A"));
    QVERIFY(r.CanExecute);
    TCompletionRequest none = Request("");
    AddHtmlParamProposals(none, Data(), TCompletionOptions(), QStringLiteral("img"));
    QVERIFY(none.ItemList.isEmpty());
    TCompletionRequest values = Request("");
    // The 0 is the index of the value list to use. The tag is needed just for the second column,
    // where it stands before the attribute name.
    AddHtmlAttributeValueProposals(values, Data(), TCompletionOptions(), "target", 0, "a");
    QCOMPARE(values.InsertList, QStringList({"_blank", "_self"}));
    QCOMPARE(values.ItemList[1], QStringLiteral("\\style{+B}_self\\style{-B}\\column{}a target"));
    QVERIFY(values.ReplaceToWordEnd);
  }

  void documentColoursOnceThenNamedColours() {
    TCompletionRequest r;
    // #abc and #ABC are one colour and appear once, in the first spelling. #abcd has neither three
    // nor six digits and is not listed.
    AddColorProposals(r, QStringLiteral("a { color: #abc; } b { color: #ABC; background: #abcd; border: #102030 }"));
    // Two colours come from the document and 16 are named ones that follow.
    QCOMPARE(r.InsertList.size(), 2 + 16);
    // The document's colours are sorted, so #102030 comes first although it stands last in the
    // text.
    QCOMPARE(r.InsertList[0], QStringLiteral("#102030"));
    QCOMPARE(r.InsertList[1], QStringLiteral("#abc"));
    QCOMPARE(r.InsertList[2], QStringLiteral("#000000"));
    QCOMPARE(r.InsertList.last(), QStringLiteral("#FFFFFF"));
    // The named colours start at index 2, so index 5 is the fourth of them. Only the digits are
    // coloured, not the # in front.
    QCOMPARE(r.ItemList[5], QStringLiteral("\\style{+B}#\\color{clRed}FF0000\\color{clWindowText}\\style{-B}"));
    // The short form is doubled to AABBCC and then written in the order blue, green, red, which
    // gives $00CCBBAA.
    QCOMPARE(r.ItemList[1], QStringLiteral("\\style{+B}#\\color{$00CCBBAA}abc\\color{clWindowText}\\style{-B}"));
  }

  void entities() {
    TCompletionRequest r = Request("x&");
    // This step cuts the word at the & and keeps x as prefix. The list itself is filled by the
    // next call.
    PrepareSpecialCharProposals(r);
    QCOMPARE(r.Prefix, QStringLiteral("x"));
    QCOMPARE(r.Input, QStringLiteral("&"));
    AddSpecialCharProposals(r, Data(), TCompletionOptions());
    // The third field is inserted and the second is shown beside it. The entry without separators
    // yields nothing.
    QCOMPARE(r.InsertList, QStringList{"&amp;"});
    QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}&amp;\\style{-B}\\column{}&"));
    QCOMPARE(int(r.Context), 11);
  }

  void cssListByPropertyBeforeCaret_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("property list") << "a { col" << 6 << QStringList({"color", "display"});
    // The property is read from the text before the caret, and display leads to its own values,
    // which are listed by the same index as the name.
    QTest::newRow("values of the property") << "a { display: bl" << 8 << QStringList({"block", "none"});
    // A colour property opens with the entry for choosing a colour and then the named ones, though
    // its own value list has red.
    QTest::newRow("colour property") << "a { color: " << 8 << QStringList({"$insert_color$", "#000000"});
    // The property stands on a later line than the brace, and its own value none comes ahead of
    // the colours.
    QTest::newRow("values then colours") << "a {\r\nbackground: " << 8 << QStringList({"none", "$insert_color$"});
    QTest::newRow("style attribute") << "<p style=\"display: " << 8 << QStringList({"block", "none"});
    // The semicolon ends the value of color, so the caret is at a property name again and context
    // 6 returns.
    QTest::newRow("past the semicolon") << "a { color: red; dis" << 6 << QStringList({"color", "display"});
  }
  void cssListByPropertyBeforeCaret() {
    QFETCH(QString, before);
    QFETCH(int, context);
    QFETCH(QStringList, first);
    // The builder does not filter by the input: x matches none of the expected words and they are
    // listed all the same.
    TCompletionRequest r = Request(QStringLiteral("x"));
    AddCssProposals(r, Data(), TCompletionOptions(), false, before, QString());
    QVERIFY(r.CanExecute);
    QCOMPARE(int(r.Context), context);
    // Just the head of the list is compared, since the colour rows go on with further colours.
    QCOMPARE(r.InsertList.mid(0, first.size()), first);
    if (first.contains("$insert_color$"))
      QCOMPARE(r.InsertList.last(), QStringLiteral("transparent"));
  }

  void cssRefusals() {
    TCompletionRequest angle = Request("<");
    AddCssProposals(angle, Data(), TCompletionOptions(), false, "a { ", QString());
    QVERIFY(!angle.CanExecute);
    // A dot does not refuse the list but leaves it empty, unlike the < above, which clears
    // CanExecute.
    TCompletionRequest dot = Request(".");
    AddCssProposals(dot, Data(), TCompletionOptions(), false, "a { ", QString());
    QVERIFY(dot.CanExecute);
    QVERIFY(dot.ItemList.isEmpty());
    TCompletionRequest noKey = Request("", QChar(), 0);
    AddCssProposals(noKey, Data(), TCompletionOptions(), false, "a { ", QString());
    QVERIFY(!noKey.CanExecute);
    // The same bare request as noKey. Here the flag for a style attribute is true, and that lets
    // the property list open without a key.
    TCompletionRequest inAttribute = Request("", QChar(), 0);
    AddCssProposals(inAttribute, Data(), TCompletionOptions(), true, "<p style=\"", QString());
    QVERIFY(inAttribute.CanExecute);
    QCOMPARE(inAttribute.InsertList.size(), 2);
  }

  void javascriptObjectsAndMembers_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("rest");
    QTest::newRow("plain word") << "al" << "" << "al";
    QTest::newRow("known object") << "document.wr" << "" << "document.wr";
    // document. is itself an entry of the list, so it stays in the input, and only the x. in front
    // of it is cut off as prefix.
    QTest::newRow("chained known object") << "x.document.wr" << "x." << "document.wr";
    // Math. has no entry of its own. It moves to the prefix, and its member is inserted as plain
    // abs.
    QTest::newRow("capital object") << "Math.ab" << "Math." << "ab";
    QTest::newRow("unknown object") << "foo.ba" << "foo." << "ba";
  }
  void javascriptObjectsAndMembers() {
    QFETCH(QString, input);
    QFETCH(QString, prefix);
    QFETCH(QString, rest);
    TCompletionRequest r = Request(input);
    AddJavascriptProposals(r, Data(), TCompletionOptions());
    QCOMPARE(r.Prefix, prefix);
    QCOMPARE(r.Input, rest);
    // The insert list is the same in each row. Only the split of the input changes, and Math.abs
    // loses its object because the prefix already holds it.
    QCOMPARE(r.InsertList, QStringList({"alert", "document.", "document.write", "abs", "length"}));
    QCOMPARE(r.ItemList[1], QStringLiteral("\\color{clGreen}document.\\color{clWindowText}"));
    QCOMPARE(r.ItemList[4], QStringLiteral("\\color{clPurple}length\\color{clWindowText}"));
  }

  void phpVariables() {
    const QString text = QStringLiteral("$row2 = $row10; $list['a'] = $x; echo \"$skip\"; $_GET['id']; $this->y; $row2");
    // The builder passes the position of each variable it finds to the function below, which turns
    // down the one at this position.
    const int skip = int(text.indexOf(QStringLiteral("$skip")));
    const int atCaret = int(text.lastIndexOf(QStringLiteral("$row2")));
    TCompletionRequest r = Request(QStringLiteral("x$"));
    // Fourth comes the position of the variable being typed. An occurrence there does not count,
    // but $row2 also stands at the start of the text and is therefore listed.
    AddPhpVariableProposals(r, TCompletionOptions(), text, atCaret, [skip](int index) { return index != skip; });
    QCOMPARE(r.Prefix, QStringLiteral("x"));
    QCOMPARE(r.Input, QStringLiteral("$"));
    // Ordinary variables first, in natural order; "$row2" counts once though it stands at the caret too.
    QCOMPARE(r.InsertList.mid(0, 6), QStringList({"$list", "$list[", "$list['a']", "$row2", "$row10", "$x"}));
    QVERIFY(!r.InsertList.contains(QStringLiteral("$skip")));
    QVERIFY(r.InsertList.contains(QStringLiteral("$_GET['id']")));
    QVERIFY(r.InsertList.contains(QStringLiteral("$_SERVER['PHP_SELF']")));
    QVERIFY(r.InsertList.contains(QStringLiteral("$this")));
    QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}\\color{clPurple}$list\\color{clWindowText}\\style{-B}"));
    // The item shows a pair of brackets while the insert text is $list[ alone, so the key can be
    // typed straight on.
    QCOMPARE(r.ItemList[1], QStringLiteral("\\hspace{15}$list[]"));
    const int get = int(r.InsertList.indexOf(QStringLiteral("$_GET")));
    QCOMPARE(r.ItemList[get], QStringLiteral("\\style{+B}$_GET\\style{-B}\\column{}Server"));
  }

  void phpVariableAtCaretIsLeftOut() {
    const QString text = QStringLiteral("$alpha = 1; $beta");
    TCompletionRequest r = Request(QStringLiteral("$"));
    // The search from index 1 passes $alpha and finds $beta, which stands at the caret and nowhere
    // else. The empty function sets no limit on positions.
    AddPhpVariableProposals(r, TCompletionOptions(), text, int(text.indexOf(u'$', 1)), {});
    QVERIFY(r.InsertList.contains(QStringLiteral("$alpha")));
    QVERIFY(!r.InsertList.contains(QStringLiteral("$beta")));
  }

  void serverKeysQuotedByOption_data() {
    QTest::addColumn<int>("insertArray");
    QTest::addColumn<QString>("key");
    QTest::newRow("single quotes") << 0 << "$_SERVER['HTTP_HOST']";
    QTest::newRow("double quotes") << 1 << "$_SERVER[\"HTTP_HOST\"]";
    QTest::newRow("no quotes") << 2 << "$_SERVER[HTTP_HOST]";
  }
  void serverKeysQuotedByOption() {
    QFETCH(int, insertArray);
    QFETCH(QString, key);
    TCompletionOptions options;
    options.InsertArray = insertArray;
    TCompletionRequest r = Request(QStringLiteral("$"));
    // The position -1 says that no variable is being typed, so none is left out.
    AddPhpVariableProposals(r, options, QStringLiteral("$a = $b['k'];"), -1, {});
    QVERIFY(r.InsertList.contains(key));
    const QString quote = insertArray == 0 ? "'" : insertArray == 1 ? "\"" : "";
    // The quote replaces both marks, giving $b['k'], $b["k"] or $b[k]. Keys from the document are
    // thus rewritten to the chosen style, whatever they had in the source.
    QVERIFY(r.InsertList.contains(QStringLiteral("$b[%1k%1]").arg(quote)));
  }

  void phpFunctionsOfDocumentThenReference() {
    TPHPSource source;
    // The text has no closing PHP tag, so this is switched off before SetText reads it.
    source.RequireCloseTag = false;
    source.SetText(QStringLiteral("<?php\nfunction area($w, $h = 2) {}\nfunction now() {}\n"
                                  "class Box { public function size($unit) {} }\n"));
    TCompletionRequest r = Request(QStringLiteral("ar"));
    AddPhpFunctionProposals(r, TCompletionOptions(), source, {"\\style{+B}strlen\\style{-B} string str"},
                            {"strlen"});
    // Functions of the document come first and the reference last. The input ar does not filter
    // them, as now and size show.
    QCOMPARE(r.InsertList, QStringList({"area", "now", "size", "strlen"}));
    // A parameter with a default value appears in square brackets without the value, and the $
    // signs are dropped.
    QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}\\color{clRed}area\\style{-B}\\color{clWindowText} w, [h]"));
    QCOMPARE(r.ItemList[1], QStringLiteral("\\style{+B}\\color{clRed}now\\style{-B}\\color{clWindowText}"));
    // A method carries its class in brackets, which tells it apart from a plain function.
    QCOMPARE(r.ItemList[2],
             QStringLiteral("\\style{+B}\\color{clRed}size\\style{-B}\\color{clWindowText} unit (Box)"));
    QVERIFY(r.ReplaceToWordEnd);
    QCOMPARE(r.BiggestWord, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZXYZ"));
  }

  void includeFilesJoinThePhpLists() {
    const QString text = QStringLiteral("<?php\nfunction own() {}\n$db = new Database();\n");
    TPHPSource source;
    source.RequireCloseTag = false;
    source.SetText(text);
    TIncludeCompletionLists includes;
    includes.FunctionItems << QStringLiteral("lib item");
    includes.FunctionNames << TIncludeFunctionName{QStringLiteral("libFn"), 5, QStringLiteral("/w/lib.php")};
    // Entries come out by kind: properties, then constants, then methods.
    for (const auto &[key, kind] : {std::pair{"query", 2}, std::pair{"link", 0}, std::pair{"MAX", 1}})
      includes.ClassEntries << TIncludeClassEntry{QStringLiteral("Database"),
                                                  TPhpClassEntry{key, QStringLiteral("shown ") + key, key, kind, 0, {}}};
    TCompletionRequest functions = Request(QString());
    AddPhpFunctionProposals(functions, TCompletionOptions(), source, {"ref item"}, {"strlen"}, &includes);
    // Functions of include files stand between the document's own and those of the reference.
    QCOMPARE(functions.InsertList, (QStringList{"own", "libFn", "strlen"}));
    QCOMPARE(functions.ItemList[1], QStringLiteral("lib item"));
    TCompletionRequest members = Request(QStringLiteral("$db->"));
    // Database is not declared in the text. The variable leads to the class name, and the members
    // come from the include entries.
    AddPhpMemberProposals(members, TCompletionOptions(), source, text, 0, &includes);
    QCOMPARE(members.InsertList, (QStringList{"link", "MAX", "query"}));
    QCOMPARE(members.Prefix, QStringLiteral("$db->"));
    TCompletionRequest off = Request(QStringLiteral("$db->"));
    // The same request without the include lists finds no members, which shows that they came from
    // there.
    AddPhpMemberProposals(off, TCompletionOptions(), source, text, 0);
    QCOMPARE(off.InsertList, QStringList());
  }

  void phpMembersFollowTheFirstAssignment_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("inserts");
    // The caret stands in Car, outside Pen: Pen's private method is not offered.
    QTest::newRow("first new wins") << "$obj->" << QStringList({"colour", "MAX"});
    // A method without parameters is inserted with both brackets.
    QTest::newRow("this in a class") << "$this->" << QStringList({"wheels", "drive()"});
    QTest::newRow("unknown variable") << "$nothing->" << QStringList();
    // Typed text is no pattern: ".*" must not match "$obj".
    QTest::newRow("pattern characters") << "$.*->" << QStringList();
  }
  void phpMembersFollowTheFirstAssignment() {
    QFETCH(QString, input);
    QFETCH(QStringList, inserts);
    const QString text = QStringLiteral(
        "<?php\nclass Pen { public $colour; const MAX = 1; private function paint($c) {} }\n"
        "class Car { protected $wheels; function drive() { $this-> } }\n"
        "$obj = new Pen();\n$obj = new Car();\n");
    TPHPSource source;
    source.RequireCloseTag = false;
    source.SetText(text);
    TCompletionRequest r = Request(input);
    // The 7 is the length of $this->, so the caret stands right behind the arrow inside a method
    // of Car.
    AddPhpMemberProposals(r, TCompletionOptions(), source, text, int(text.indexOf(QStringLiteral("$this->"))) + 7);
    QCOMPARE(r.InsertList, inserts);
    QVERIFY(r.CanExecute);
    if (!inserts.isEmpty()) {
      // Everything up to the arrow becomes prefix and the input is emptied, so the chosen member
      // is added behind the arrow.
      QCOMPARE(r.Prefix, input);
      QVERIFY(r.Input.isEmpty());
    }
    if (input == QLatin1String("$obj->")) {
      QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}\\color{clPurple}$colour\\style{-B}\\color{clWindowText}\\column{}Public"));
      QCOMPARE(r.ItemList[1], QStringLiteral("\\style{+B}\\color{clNavy}MAX\\style{-B}\\color{clWindowText}\\column{}Konstante"));
    }
  }

  // Private members only inside their class, protected ones also inside a derived class; an
  // include file's class is never around the caret.
  void phpMembersByVisibility_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("caretAt"); // the text the caret stands behind
    QTest::addColumn<QStringList>("inserts");
    // The order in these lists carries no meaning, as both sides are sorted before they are
    // compared.
    const QStringList all{"inside()", "audit()", "restock()", "open()", "secret", "stock", "name"};
    QTest::newRow("this inside the class") << "$this->" << "{ $this->" << all;
    QTest::newRow("new object inside the class") << "$own->" << "$own->" << all;
    // The caret is in Outlet, which extends Branch, which extends Shop. Protected members are
    // offered across both steps, even though Branch is declared after Outlet, while secret and
    // audit stay out.
    QTest::newRow("inside a derived class")
        << "$s->" << "$s->" << QStringList({"inside()", "restock()", "open()", "stock", "name"});
    QTest::newRow("outside any class") << "$shop->" << "\n$shop->" << QStringList({"inside()", "open()", "name"});
    QTest::newRow("include class outside") << "$db->" << "\n$shop->" << QStringList({"link", "query()"});
    // Mirror extends Database, so the protected shield joins the public members. The private
    // secret and audit remain hidden.
    QTest::newRow("include class in a derived class")
        << "$db->" << "{ $db->" << QStringList({"link", "query()", "shield()"});
  }
  void phpMembersByVisibility() {
    QFETCH(QString, input);
    QFETCH(QString, caretAt);
    QFETCH(QStringList, inserts);
    const QString text = QStringLiteral(
        "<?php\n$db = new Database();\n"
        "class Shop {\n"
        "  public $name; private $secret; protected $stock;\n"
        "  public function open() {} private function audit() {} protected function restock() {}\n"
        "  function inside() { $this-> $own = new Shop(); $own-> }\n"
        "}\n"
        "class Outlet extends Branch { function sell() { $s = new Shop(); $s-> } }\n"
        "class Branch extends Shop {}\n"
        "class Mirror extends Database { function copy() { $db-> } }\n"
        "$shop = new Shop();\n$shop->");
    TPHPSource source;
    UseProgramPhpBlocks(source);
    source.SetText(text);
    TIncludeCompletionLists includes;
    // The last number is the visibility: 0 public, 1 private, 2 protected. The middle one is the
    // kind, and only kind 2, a method, gets brackets in its insert text.
    for (const auto &[key, kind, visibility] : {std::tuple{"link", 0, 0}, std::tuple{"secret", 0, 1},
                                                std::tuple{"query", 2, 0}, std::tuple{"audit", 2, 1},
                                                std::tuple{"shield", 2, 2}})
      includes.ClassEntries << TIncludeClassEntry{
          QStringLiteral("Database"),
          TPhpClassEntry{key, key, kind == 2 ? key + QStringLiteral("()") : QString(key), kind, 0, {}, visibility}};
    TCompletionRequest r = Request(input);
    // The caret is placed behind the first occurrence of caretAt, so its text must be specific
    // enough to hit the intended class.
    AddPhpMemberProposals(r, TCompletionOptions(), source, text, int(text.indexOf(caretAt) + caretAt.size()), &includes);
    QStringList listed = r.InsertList;
    listed.sort();
    inserts.sort();
    QCOMPARE(listed, inserts);
  }

  void sqlWordsAndRefusals() {
    TCompletionRequest r = Request("SE");
    AddSqlProposals(r, Data(), TCompletionOptions());
    QCOMPARE(r.ItemList[0], QStringLiteral("\\style{+B}SELECT\\style{-B}"));
    QVERIFY(r.CanExecute);
    // A $ as input refuses the SQL list outright, although the option for it is on.
    TCompletionRequest dollar = Request("$");
    AddSqlProposals(dollar, Data(), TCompletionOptions());
    QVERIFY(!dollar.CanExecute);
    TCompletionOptions off;
    off.CompleteSql = false;
    TCompletionRequest switchedOff = Request("SE");
    AddSqlProposals(switchedOff, Data(), off);
    QVERIFY(!switchedOff.CanExecute);
  }
};

QTEST_MAIN(CompletionListsTest)
#include "uCompletionLists_test.moc"
