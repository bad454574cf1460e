// Tests of the tag inspector: finding the tag at the caret, reading and writing attributes, the grid on a real editor.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "webtools/TagInspectorController.h"
#include "webtools/hvInspectorBar.h"
#include "webtools/uColor.h"
#include "webtools/uInsertLink.h"
#include "webtools/uTagInspector.h"
#include "support/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// Tests the inspector on two levels. The data-driven tests call the free functions that find a
// tag, read or change an attribute and choose a row kind, using plain strings. The others open a
// page in a main window, move the caret and check the inspector bar, or edit through the bar and
// check the editor's text.
class TagInspectorTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void findsTag_data();
  void findsTag();
  void readsAttribute_data();
  void readsAttribute();
  void setsAttribute_data();
  void setsAttribute();
  void rowKinds_data();
  void rowKinds();
  void helpTextIsTheLastMatchingLine();
  void inspectorFollowsCaret();
  void caretInsideSameTagKeepsRows();
  void turningToThePageShowsTheTag();
  void gridEditIsOneUndoStep();
  void spinRewritesBorderDigit();
  void colourAndLinkButtonsWrite();

private:
  // A main window with an HTML document of `text`, the inspector page shown.
  TformChild *OpenPage(TformMain &main, const QByteArray &text);
  void PutCaret(TformChild *child, int line, int column);
  // Shared by all tests but prepared in init() and released in cleanup(), so each test function
  // and data row gets it fresh.
  TMainWindowFixture FFixture;
};

namespace {

void Fill(TSrcEditStringList &lines, const QStringList &texts) {
  for (const QString &text : texts)
    lines.Add(text);
}

// Gives the first row whose caption matches exactly, case included, or -1 if there is none. Tests
// look rows up by caption so that they do not depend on the order of the attributes.
int RowOf(const ThvInspectorBar *bar, const QString &caption) {
  for (int row = 0; row < bar->RowCount(); ++row)
    if (bar->Caption(row) == caption)
      return row;
  return -1;
}

}  // namespace

// If the preparation fails here, Qt Test skips the test function that would have followed.
void TagInspectorTest::init() {
  QVERIFY(FFixture.Prepare());
}

void TagInspectorTest::cleanup() {
  FFixture.Release();
}

// Line and column count from 0, and the column is the number of characters before the caret. The
// expected text leaves out the closing '>', and the expected line is the one where the tag opens,
// or -1 with empty text when there is no tag.
void TagInspectorTest::findsTag_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("tagText");
  QTest::addColumn<int>("tagLine");
  QTest::newRow("inside the tag") << QStringList{"a <img src=\"x\"> b"} << 0 << 6 << "<img src=\"x\"" << 0;
  // The '>' has index 14, so column 15 is directly behind it and still belongs to the tag.
  QTest::newRow("right after '>' inside the line") << QStringList{"a <img src=\"x\"> b"} << 0 << 15 << "<img src=\"x\""
                                                   << 0;
  QTest::newRow("right after '>' at the line end") << QStringList{"<br>"} << 0 << 4 << "<br" << 0;
  // Column 4 would be right behind the '>'. At column 6 the caret stands in the empty space past
  // the line end, where no tag is found.
  QTest::newRow("beyond the end of a line ending with '>'") << QStringList{"<br>"} << 0 << 6 << "" << -1;
  QTest::newRow("after a closed tag") << QStringList{"<b>x</b> text"} << 0 << 11 << "" << -1;
  QTest::newRow("no tag") << QStringList{"text"} << 0 << 2 << "" << -1;
  // Lines are joined without a separator, so the closing quote of src touches alt. The "unindented
  // continuation" row of readsAttribute_data() shows what follows from this for reading.
  QTest::newRow("continued below, lines joined") << QStringList{"<img src=\"a\"", "alt=\"b\">"} << 0 << 3
                                                 << "<img src=\"a\"alt=\"b\"" << 0;
  QTest::newRow("caret on the continuation") << QStringList{"<img", "  src=\"a\">"} << 1 << 4 << "<img  src=\"a\"" << 0;
  // The empty line and the line of two blanks add nothing, or more than one blank would stand
  // before alt. Collecting stops at the first '>', so the last line is left out.
  QTest::newRow("blank lines skipped after the next") << QStringList{"<img", "", "  ", " alt=\"x\">", "w=\"1\">"} << 0
                                                      << 2 << "<img alt=\"x\"" << 0;
  // Without a '>' the rest of the text is taken as part of the tag.
  QTest::newRow("no '>' to the end") << QStringList{"<p class=\"a\"", "b"} << 0 << 3 << "<p class=\"a\"b" << 0;
}

void TagInspectorTest::findsTag() {
  QFETCH(QStringList, lines);
  QFETCH(int, line);
  QFETCH(int, column);
  TSrcEditStringList buffer;
  Fill(buffer, lines);
  const TInspectorTag tag = FindInspectorTag(buffer, line, column);
  QTEST(tag.Line, "tagLine");
  QTEST(tag.Text, "tagText");
}

// The tags have the form FindInspectorTag() gives, without the closing '>'.
void TagInspectorTest::readsAttribute_data() {
  QTest::addColumn<QString>("tag");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("quoted") << "<img src=\"a.png\" alt=\"x\"" << "alt" << "x";
  // The name is matched without regard to case, but the value must come back as written, since
  // file names may depend on it.
  QTest::newRow("capital tag keeps the value's case") << "<IMG SRC=\"Bild.PNG\"" << "src" << "Bild.PNG";
  QTest::newRow("unquoted before quoted") << "<img width=100 alt=\"x\"" << "width" << "100";
  QTest::newRow("unquoted before unquoted") << "<img width=100 height=50" << "width" << "100";
  QTest::newRow("unquoted last") << "<img alt=\"x\" width=100" << "width" << "100";
  // Double quotes are stripped from a value, single quotes are returned as part of it.
  QTest::newRow("single quotes kept") << "<img alt='x'" << "alt" << "'x'";
  QTest::newRow("absent") << "<img src=\"a\"" << "alt" << "";
  // A name is found only with a blank in front of it. This is the text that joining an unindented
  // continuation line produces; the next row has the indent and is found.
  QTest::newRow("unindented continuation not found") << "<img src=\"a\"alt=\"b\"" << "alt" << "";
  QTest::newRow("indented continuation found") << "<img src=\"a\"  alt=\"b\"" << "alt" << "b";
}

void TagInspectorTest::readsAttribute() {
  QFETCH(QString, tag);
  QFETCH(QString, name);
  QTEST(ReadTagAttribute(tag, name), "value");
}

// An empty value asks for the attribute to be removed. The rest of the tag must come back
// unchanged, including its case and spacing.
void TagInspectorTest::setsAttribute_data() {
  QTest::addColumn<QString>("tag");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("expected");
  QTest::newRow("change quoted digit") << "<table border=\"1\" width=\"5\"" << "border" << "2"
                                       << "<table border=\"2\" width=\"5\"";
  // One blank goes along with the attribute, so that no double blank is left before width.
  QTest::newRow("remove quoted") << "<table border=\"1\" width=\"5\"" << "border" << ""
                                 << "<table width=\"5\"";
  QTest::newRow("new one goes first") << "<img src=\"a.png\"" << "alt" << "Bild" << "<img alt=\"Bild\" src=\"a.png\"";
  QTest::newRow("appended without attributes") << "<br" << "alt" << "x" << "<br alt=\"x\"";
  QTest::newRow("absent and empty") << "<br" << "alt" << "" << "<br";
  // The new value takes over the style of the old one: an unquoted value stays unquoted, while
  // newly added attributes get double quotes.
  QTest::newRow("unquoted replaced unquoted") << "<img width=100 alt=\"x\"" << "width" << "200"
                                              << "<img width=200 alt=\"x\"";
  QTest::newRow("unquoted removed") << "<img width=100 alt=\"x\"" << "width" << "" << "<img alt=\"x\"";
  QTest::newRow("name ignores case") << "<IMG ALT=\"a\"" << "alt" << "b" << "<IMG ALT=\"b\"";
  // The name must match as a whole. "col" is not found in "colspan", so it is added as a new
  // attribute in first place.
  QTest::newRow("name prefix is no match") << "<td colspan=\"2\"" << "col" << "x" << "<td col=\"x\" colspan=\"2\"";
}

void TagInspectorTest::setsAttribute() {
  QFETCH(QString, tag);
  QFETCH(QString, name);
  QFETCH(QString, value);
  QTEST(TagWithAttribute(tag, name, value), "expected");
}

void TagInspectorTest::rowKinds_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("tagName");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("values");
  QTest::newRow("value list") << "Align" << "p" << int(TInspectorRowKind::ValueList)
                              << QStringList{"left", "right"};
  QTest::newRow("bound to the tag") << "type" << "input" << int(TInspectorRowKind::ValueList)
                                    << QStringList{"text", "checkbox"};
  QTest::newRow("listed without values") << "size" << "p" << int(TInspectorRowKind::Integer) << QStringList{};
  QTest::newRow("colour") << "bgcolor" << "body" << int(TInspectorRowKind::TextButton) << QStringList{};
  QTest::newRow("link") << "HREF" << "a" << int(TInspectorRowKind::TextButton) << QStringList{};
  QTest::newRow("border") << "border" << "table" << int(TInspectorRowKind::Spin) << QStringList{};
  QTest::newRow("other") << "title" << "a" << int(TInspectorRowKind::Text) << QStringList{};
}

// The two lists are parallel: each name has its values, separated by blanks, at the same index.
// "input-type" applies to type in an input tag. "size" has an empty entry and so becomes an
// integer row without values.
void TagInspectorTest::rowKinds() {
  QFETCH(QString, name);
  QFETCH(QString, tagName);
  QStringList values;
  const QStringList names{"align", "input-type", "size"};
  const QStringList lists{"left right", "text checkbox", ""};
  QTEST(int(InspectorRowKind(name, tagName, names, lists, &values)), "kind");
  QTEST(values, "values");
}

// Each line is a tag name and a text, split at the first '~', so a later '~' stays in the text.
// "imgx" shows that a prefix is no match and "IMG" that case counts, which leaves the third line
// as the last match for "img".
void TagInspectorTest::helpTextIsTheLastMatchingLine() {
  const QStringList help{"img~Bild", "imgx~Nein", "img~Grafik~mit Tilde", "IMG~groß"};
  QCOMPARE(TagHelpText("img", help), QStringLiteral("Grafik~mit Tilde"));
  QCOMPARE(TagHelpText("br", help), QString());
}

// Replaces the global tag lists with small known ones before the file is opened, so rows and help
// texts do not depend on real data. HtmlParamTags and HtmlParamLists are parallel, for example
// "br" goes with "class".
TformChild *TagInspectorTest::OpenPage(TformMain &main, const QByteArray &text) {
  HtmlParamTags = QStringList{"img", "table", "br", "p"};
  HtmlParamLists = QStringList{"src alt width", "border width", "class", "class align"};
  HtmlAttributeNames = QStringList{"align"};
  HtmlAttributeValues = QStringList{"left right"};
  TagHelpTexts = QStringList{"img~Grafik", "table~Tabelle"};
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.html"), text);
  // The inspector page can sit in either tab control, so it is turned to wherever it is found.
  for (QTabWidget *control : {main.pageControlInfos, main.pageControlFeature})
    if (control->indexOf(main.pageInspector) >= 0)
      control->setCurrentWidget(main.pageInspector);
  return child;
}

// Takes the line first, while BufferCoord takes the column first. Both count from 1 here, unlike
// in the findsTag() rows.
void TagInspectorTest::PutCaret(TformChild *child, int line, int column) {
  child->GetActiveEditor()->SetCaretXY(BufferCoord(column, line));
}

void TagInspectorTest::inspectorFollowsCaret() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "<IMG SRC=\"Bild.PNG\" width=10 alt=\"x\"><br>\n<p>\n<style>p { }</style>\n");
  QVERIFY(child);
  QVERIFY(main.Host().InspectorShown());
  PutCaret(child, 1, 6);
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<img>"));
  QCOMPARE(main.TagInspector().labelInspector->text(), QStringLiteral("Grafik"));
  QCOMPARE(main.TagInspector().inspectorBar->RowCount(), 3);
  QCOMPARE(main.TagInspector().inspectorBar->Text(RowOf(main.TagInspector().inspectorBar, "src")), QStringLiteral("Bild.PNG"));
  QCOMPARE(main.TagInspector().inspectorBar->Text(RowOf(main.TagInspector().inspectorBar, "width")), QStringLiteral("10"));
  QCOMPARE(main.TagInspector().inspectorBar->Kind(RowOf(main.TagInspector().inspectorBar, "src")), TInspectorRowKind::TextButton);
  // The img tag fills columns 1 to 37 and <br> columns 38 to 41, so column 42 is right behind the
  // last '>' and still shows br.
  PutCaret(child, 1, 42);  // <br>: no help line
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<br>"));
  QCOMPARE(main.TagInspector().labelInspector->text(), QString());
  PutCaret(child, 2, 3);  // <p>: value list row
  QCOMPARE(main.TagInspector().inspectorBar->Kind(RowOf(main.TagInspector().inspectorBar, "align")), TInspectorRowKind::ValueList);
  PutCaret(child, 3, 13);  // inside the style sheet
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<>"));
  QCOMPARE(main.TagInspector().inspectorBar->RowCount(), 0);
  // Coordinates start at 1, so (0, 0) marks that no tag is shown.
  QCOMPARE(child->InspectorTagStart, BufferCoord(0, 0));
  PutCaret(child, 1, 3);
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<img>"));
  PutCaret(child, 1, 60);  // beyond the end of a line ending with '>'
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<>"));
}

void TagInspectorTest::caretInsideSameTagKeepsRows() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "<img src=\"a\" alt=\"b\">\n");
  PutCaret(child, 1, 3);
  // The editor widget serves as a mark: the same pointer means the rows were kept, another one
  // that they were built anew. Keeping them matters while the caret moves within one tag.
  QWidget *editor = main.TagInspector().inspectorBar->Editor(0);
  PutCaret(child, 1, 8);
  QCOMPARE(main.TagInspector().inspectorBar->Editor(0), editor);
  // Column 12 is just before the closing quote of src, so the blank becomes part of the value. The
  // tag text has changed, and the rows must be rebuilt although the tag starts at the same place.
  child->GetActiveEditor()->SetCaretXY(BufferCoord(12, 1));
  child->GetActiveEditor()->SetSelText(QStringLiteral(" "));
  QVERIFY(main.TagInspector().inspectorBar->Editor(0) != editor);
}

void TagInspectorTest::turningToThePageShowsTheTag() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "<img src=\"a\">\n");
  QTabWidget *control = main.pageControlInfos->indexOf(main.pageInspector) >= 0 ? main.pageControlInfos
                                                                                  : main.pageControlFeature;
  // Turns to some other page: index 1 if the inspector is first, otherwise index 0.
  control->setCurrentIndex(control->indexOf(main.pageInspector) == 0 ? 1 : 0);
  PutCaret(child, 1, 3);
  // While its page is hidden the inspector does not follow the caret. It catches up when the page
  // is turned to, without another caret move.
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<>"));
  control->setCurrentWidget(main.pageInspector);
  QCOMPARE(main.TagInspector().inspectorBar->PanelCaption(), QStringLiteral("<img>"));
}

void TagInspectorTest::gridEditIsOneUndoStep() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "x <img src=\"a.png\"> y\n");
  TCustomSrcEdit *view = child->GetActiveEditor();
  PutCaret(child, 1, 6);
  auto *alt = qobject_cast<QLineEdit *>(main.TagInspector().inspectorBar->Editor(RowOf(main.TagInspector().inspectorBar, "alt")));
  QVERIFY(alt);
  alt->setFocus();
  QTest::keyClicks(alt, "Bild");
  QTest::keyClick(alt, Qt::Key_Return);
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("x <img alt=\"Bild\" src=\"a.png\"> y"));
  // A single undo must take back the whole attribute, not one typed letter or a part of the
  // replacement.
  view->Undo();
  QCOMPARE(view->Lines()->Get(0), QStringLiteral("x <img src=\"a.png\"> y"));
}

void TagInspectorTest::spinRewritesBorderDigit() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "<table border=\"1\" width=\"50%\">\n");
  PutCaret(child, 1, 4);
  auto *spin = qobject_cast<QSpinBox *>(main.TagInspector().inspectorBar->Editor(RowOf(main.TagInspector().inspectorBar, "border")));
  QVERIFY(spin);
  QCOMPARE(spin->value(), 1);
  // The spin box writes at once on each change of value, with no Return needed.
  spin->stepUp();
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0), QStringLiteral("<table border=\"2\" width=\"50%\">"));
  // The minimum stands for no value, so the attribute is removed instead of being written with
  // that number.
  spin->setValue(spin->minimum());
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0), QStringLiteral("<table width=\"50%\">"));
}

void TagInspectorTest::colourAndLinkButtonsWrite() {
  TformMain main;
  main.show();
  TformChild *child = OpenPage(main, "<body bgcolor=\"#FF0000\" background=\"old.png\">\n");
  // Comes after OpenPage(), which sets its own lists, and before the caret move that builds the
  // rows from them.
  HtmlParamTags = QStringList{"body"};
  HtmlParamLists = QStringList{"bgcolor background"};
  PutCaret(child, 1, 4);
  QCOMPARE(main.TagInspector().inspectorBar->RowCount(), 2);
  QString shown;
  // Plays the user for both dialogs. It holds `shown` by reference, so it may be asked only while
  // this function runs.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests.append(request);
    if (auto *colour = qobject_cast<TformColor *>(request.Dialog)) {
      // Read before the colour is changed, to check that the dialog opened with the attribute's
      // value.
      shown = colour->editHex->text();
      // The lowest byte is red: 0x0FAB12 has red 12, green AB and blue 0F and is written as
      // #12AB0F.
      colour->SetColor(0x0FAB12);
      return TModalReply{1};
    }
    if (auto *link = qobject_cast<TformInsertLink *>(request.Dialog)) {
      link->radioButtonIntern->setChecked(true);
      link->editDir->setText(QStringLiteral("neu.png"));
      return TModalReply{1};
    }
    return TModalReply{2};
  });
  // The row is looked up on each click, because writing an attribute changes the tag and can
  // replace the row widgets. The button is found by its object name next to the row's editor.
  const auto click = [&](const char *caption) {
    QWidget *editor = main.TagInspector().inspectorBar->Editor(RowOf(main.TagInspector().inspectorBar, caption));
    editor->parentWidget()->findChild<QToolButton *>("button")->click();
  };
  click("bgcolor");
  QCOMPARE(shown, QStringLiteral("#FF0000"));
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<body bgcolor=\"#12AB0F\" background=\"old.png\">"));
  QVERIFY(!main.TagInspector().FInspectorDialogOpen);
  click("background");
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<body bgcolor=\"#12AB0F\" background=\"neu.png\">"));
  // Now every dialog is cancelled, and the text must stay as the last accepted one left it.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{2}; });
  click("background");
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<body bgcolor=\"#12AB0F\" background=\"neu.png\">"));
}

QTEST_MAIN(TagInspectorTest)
#include "TagInspector_test.moc"
