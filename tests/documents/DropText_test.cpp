// Tests of what a drop into a document becomes: the source it is judged by, the reference mode and the joined text.
#include "documents/DropText.h"
#include "editor/SrcEdit.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QtTest>

// Checks the decisions behind a drop without performing one: which widget it came from, which
// reference mode applies at the caret, and how several references become one text with a caret
// position. The last two run from tables, where the column names and types must match what the
// test function fetches. The functions under test get plain values or a small widget tree, so no
// document or main window is needed.
class DropTextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void sourceIsTheNearestNamedAncestor();
  void modeFollowsTheCaret_data();
  void modeFollowsTheCaret();
  void referencesJoinAroundTheFirstMarker_data();
  void referencesJoinAroundTheFirstMarker();
};

// A drag starts on a list's viewport or a widget inside a panel; what it carries plays no part.
void DropTextTest::sourceIsTheNearestNamedAncestor() {
  // The page lives on the stack and is the parent of all the other widgets, so they are deleted
  // with it.
  QWidget page;
  page.setObjectName("pageFunctions");
  auto *tree = new QTreeWidget(&page);
  tree->setObjectName("treeViewFunctions");
  auto *unnamed = new QListWidget(&page);
  auto *view = new TSrcEdit(&page);
  view->setObjectName("srcEdit");
  auto *other = new QListWidget(&page);
  other->setObjectName("listViewExplorerFTP");

  QCOMPARE(DropSourceOf(tree), static_cast<QObject *>(tree));
  // The viewport is a child of the list, so the search has to climb from the widget it is given to
  // its parents.
  QCOMPARE(DropSourceOf(tree->viewport()), static_cast<QObject *>(tree));
  QCOMPARE(DropSourceOf(view->viewport()), static_cast<QObject *>(view));
  // The climb ends at the page, which does have an object name. The result is still null, so
  // having a name is not enough: it must be one that counts as a source.
  QCOMPARE(DropSourceOf(unnamed->viewport()), nullptr);
  QCOMPARE(DropSourceOf(other), nullptr);
  QCOMPARE(DropSourceOf(nullptr), nullptr);
  // Pins the number of known panels, so adding or removing one has to be repeated here.
  QCOMPARE(DropPanelNames().size(), 10);
}

void DropTextTest::modeFollowsTheCaret_data() {
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<bool>("web");
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("caretAttribute");
  QTest::addColumn<QString>("phpAttribute");
  QTest::addColumn<int>("mode");
  QTest::newRow("markup") << false << true << int(wlMarkup) << "ML: Text" << "ML: Text" << 0;
  // Ctrl leads to mode 2 in markup, CSS and PHP alike, even where the same caret would give
  // another mode without it.
  QTest::newRow("markup, ctrl") << true << true << int(wlMarkup) << "ML: Text" << "ML: Text" << 2;
  QTest::newRow("no web highlighter") << false << false << 0 << "" << "" << 2;
  // In CSS the attribute at the caret decides: a property gives 3, while a string value or an
  // error gives 2.
  QTest::newRow("css rule") << false << true << int(wlCss) << "Css: Property" << "Css: Property" << 3;
  QTest::newRow("css, ctrl") << true << true << int(wlCss) << "Css: Property" << "" << 2;
  QTest::newRow("css string value") << false << true << int(wlCss) << "Css: String value" << "" << 2;
  QTest::newRow("css error") << false << true << int(wlCss) << "Css: Error" << "" << 2;
  QTest::newRow("php code") << false << true << int(wlPhp) << "Php: Identifier" << "Php: Identifier" << 1;
  // PHP code gives 1, but inside a string the mode is 0 as in markup. The caret attribute is left
  // empty here, so the answer must come from the PHP attribute.
  QTest::newRow("php string") << false << true << int(wlPhp) << "" << "Php: String" << 0;
  QTest::newRow("php string special") << false << true << int(wlPhp) << "" << "Php: String special" << 0;
  QTest::newRow("php, ctrl") << true << true << int(wlPhp) << "" << "Php: String" << 2;
  QTest::newRow("javascript") << false << true << int(wlEs) << "Es: Identifier" << "" << 2;
}

void DropTextTest::modeFollowsTheCaret() {
  QFETCH(bool, ctrl);
  QFETCH(bool, web);
  QFETCH(int, language);
  QFETCH(QString, caretAttribute);
  QFETCH(QString, phpAttribute);
  QFETCH(int, mode);
  TDropCaret caret;
  caret.CtrlHeld = ctrl;
  caret.WebHighlighter = web;
  caret.Language = TSrcWebLanguages(language);
  caret.CaretAttribute = caretAttribute;
  caret.PhpAttribute = phpAttribute;
  QCOMPARE(DroppedFileMode(caret), mode);
}

void DropTextTest::referencesJoinAroundTheFirstMarker_data() {
  QTest::addColumn<QStringList>("references");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cursorPos");
  // Without a marker the position is 0. Real positions count from 1, so 0 cannot be mistaken for
  // one.
  QTest::newRow("one without marker") << QStringList{"a.css"} << "a.css" << 0;
  // Eighteen characters stand before the marker, up to and including the T, so the caret position
  // is 19.
  QTest::newRow("one with marker") << QStringList{"<a href=\"a.html\">T$cursor$</a>"} << "<a href=\"a.html\">T</a>"
                                   << 19;
  // The first reference has 17 characters before its marker, which gives 18. The second marker is
  // removed as well but does not move the position.
  QTest::newRow("two, first marker counts")
      << QStringList{"<img src=\"a.png\">$cursor$", "<img src=\"b.png\">$cursor$"}
      << "<img src=\"a.png\">\r\n<img src=\"b.png\">" << 18;
  // Counted before trimming, the marker would give 4; after the two leading spaces are gone it
  // gives 2. The empty second reference leaves no line break at the end.
  QTest::newRow("trimmed before counting") << QStringList{"  x$cursor$ ", ""} << "x" << 2;
}

void DropTextTest::referencesJoinAroundTheFirstMarker() {
  QFETCH(QStringList, references);
  QFETCH(QString, text);
  QFETCH(int, cursorPos);
  // No row expects -1, so a position of 0 has to be set by the call and cannot be left over from
  // here.
  int at = -1;
  QCOMPARE(JoinDroppedReferences(references, at), text);
  QCOMPARE(at, cursorPos);
}

QTEST_MAIN(DropTextTest)
#include "DropText_test.moc"
