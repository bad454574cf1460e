// Go to declaration, the file under the caret and the lookups of the main window, on documents in temporary folders.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/LookupController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "settings/uHelpHost.h"
#include "webtools/TagInspectorController.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Puts the caret of the active view on the first occurrence of `at` (plus `offset` characters).
void CaretOn(TformChild *child, const QString &at, int offset = 1) {
  // The default offset of 1 puts the caret inside the word instead of on its left edge. If the
  // text is missing, the check records a failure and returns from this helper only; the calling
  // test runs on.
  TCustomSrcEdit *view = child->GetActiveEditor();
  const int index = int(view->Text().indexOf(at));
  QVERIFY2(index >= 0, qPrintable(at));
  view->SetCaretXY(view->CharIndexToRowCol(index + offset));
}

TBufferCoord Caret(TformChild *child) { return child->GetActiveEditor()->CaretXY(); }

} // namespace

// Each test writes small PHP files, opens one in the main window, places the caret and calls the
// lookup controller as its menu would. The result is read from the active child and its caret, or
// from the collected addresses.
class MainDeclarationTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;
  // Help addresses in the order they were requested. The opener set in init appends to it, so no
  // browser is started.
  QStringList FAddresses;

  QString Path(const QString &name) const { return FFixture.FilePath(name); }

private Q_SLOTS:
  // Dialogs are answered with 1 here. The address list is emptied because one test object serves
  // all test functions.
  void init() {
    QVERIFY(FFixture.Prepare());
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{1}; });
    FAddresses.clear();
    SetHelpSitesOpener([this](const QString &address, const THelpHost &) { FAddresses << address; });
  }
  void cleanup() {
    // The opener holds a pointer to this test object, so it is taken out before the window is
    // released.
    SetHelpSitesOpener(nullptr);
    FFixture.Release();
  }

  void goesToTheDeclarationInTheDocument_data() {
    QTest::addColumn<QString>("at");    // caret on the first occurrence of this text
    QTest::addColumn<QString>("target"); // the caret ends at the first occurrence of this text; empty: stays
    // The line break in the target matters: the method area() in class A is followed by more code
    // on its line, so only the free function matches.
    QTest::newRow("function before method") << "area();" << "function area() {}\r\n";
    // Nothing in the document tells the class of $o, so of the two size() methods the one in B,
    // which comes later, is expected.
    QTest::newRow("the later class wins") << "size();" << "function size() { return 2";
    QTest::newRow("variable") << "$count + 1" << "$count = 0";
    QTest::newRow("superglobal has no target") << "$_GET['x']" << "";
  }
  void goesToTheDeclarationInTheDocument() {
    QFETCH(QString, at);
    QFETCH(QString, target);
    TformMain &main = FFixture.Main();
    // The file is written with LF, but the editor's text has CR LF, which is what the search texts
    // with a line break rely on.
    const QByteArray text = "<?php\n"
                            "class A { function area() {} function size() { return 1; } }\n"
                            "class B { function size() { return 2; } }\n"
                            "function area() {}\n"
                            "$count = 0;\n"
                            "echo $count + 1; echo $_GET['x'];\n"
                            "area(); $o->size();\n";
    TformChild *child = OpenWrittenFile(main, Path("page.php"), text);
    QVERIFY(child);
    CaretOn(child, at);
    const TBufferCoord before = Caret(child);
    main.Lookups().popupDeclarationClick();
    TCustomSrcEdit *view = child->GetActiveEditor();
    if (target.isEmpty())
      QCOMPARE(Caret(child), before);
    else
      QCOMPARE(view->RowColToCharIndex(Caret(child)), int(view->Text().indexOf(target)));
  }

  // Several classes with a method of the word's name: a call on an object whose class the document
  // names leads to that class's method (or the one it inherits), whatever the other classes hold.
  void goesToTheMethodOfTheCalledObjectsClass_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("at");     // caret on the last occurrence of this text
    QTest::addColumn<QString>("target"); // the caret ends at the first occurrence of this text
    // Each feed() returns another number, so a target text identifies one class. Cat has no feed()
    // of its own and must lead to the one in Pet.
    const QByteArray classes = "<?php\n"
                               "class Pet { function feed() { return 1; } }\n"
                               "class Cat extends Pet { function purr() { $this->feed(); } }\n"
                               "class Dog { function feed() { return 2; } function bark() { $this->feed(); } }\n"
                               "class Zoo { function feed() { return 3; } }\n";
    QTest::newRow("variable of a class") << classes + "$d = new Dog();\n$d->feed();\n" << "feed();"
                                         << "function feed() { return 2";
    QTest::newRow("inherited method") << classes + "$c = new Cat();\n$c->feed();\n" << "feed();"
                                      << "function feed() { return 1";
    // The text after the call picks the one inside Dog::bark, where $this is a Dog. The next row
    // picks the call in Cat::purr the same way.
    QTest::newRow("$this in its class") << classes << "feed(); } }\r\nclass Zoo" << "function feed() { return 2";
    QTest::newRow("$this in a subclass") << classes << "feed(); } }\r\nclass Dog" << "function feed() { return 1";
    // The caret is on the second call. Judging by the first object on the line would lead to Zoo
    // and its return 3.
    QTest::newRow("second call on the line") << classes + "$z = new Zoo(); $d = new Dog();\n$z->feed(); $d->feed();\n"
                                             << "feed();" << "function feed() { return 2";
    // $x is never assigned, so its class is unknown and the last class with a feed(), Zoo, is
    // taken.
    QTest::newRow("unknown class: the later class") << classes + "$x->feed();\n" << "feed();"
                                                    << "function feed() { return 3";
  }
  void goesToTheMethodOfTheCalledObjectsClass() {
    QFETCH(QByteArray, text);
    QFETCH(QString, at);
    QFETCH(QString, target);
    TformMain &main = FFixture.Main();
    TformChild *child = OpenWrittenFile(main, Path("page.php"), text);
    QVERIFY(child);
    TCustomSrcEdit *view = child->GetActiveEditor();
    // The shared classes already contain calls of feed(), so the last occurrence is the one the
    // row added. CaretOn searches for the first and cannot be used here.
    const int index = int(view->Text().lastIndexOf(at));
    QVERIFY2(index >= 0, qPrintable(at));
    view->SetCaretXY(view->CharIndexToRowCol(index + 1));
    main.Lookups().popupDeclarationClick();
    QCOMPARE(view->RowColToCharIndex(Caret(child)), int(view->Text().indexOf(target)));
  }

  void goesToAFunctionOfAnIncludeUnderAFolderWithBrackets() {
    TformMain &main = FFixture.Main();
    // The blank and the brackets in the folder name must survive the way from the include line to
    // the opened file.
    const QString folder = Path("x (old)");
    QVERIFY(QDir().mkpath(folder));
    // LF breaks on disk: the target line counts as the editor counts it.
    QVERIFY(WriteBytes(folder + "/lib.php", "<?php\n\n// helpers\nfunction helper($a) {}\n"));
    TformChild *page = OpenWrittenFile(main, folder + "/page.php", "<?php\ninclude 'lib.php';\nhelper(1);\n");
    QVERIFY(page && page->IncludeScans());
    // The declaration is in another file, so the lookup needs the finished include scan. Without
    // the wait the result would depend on timing.
    page->IncludeScans()->WaitForIdle();
    CaretOn(page, "helper(1)");
    main.Lookups().popupDeclarationClick();
    TformChild *active = ActiveChild(main);
    QVERIFY(active != page);
    QCOMPARE(active->FileName(), folder + "/lib.php");
    QCOMPARE(Caret(active).Line, 4);
  }

  // The class of $db is known from the page, but its method is declared in the included file. The
  // lookup has to join the two.
  void goesToAMethodOfAnIncludeClass() {
    TformMain &main = FFixture.Main();
    QVERIFY(WriteBytes(Path("db.php"), "<?php\nclass Database {\n  function query($sql) {}\n}\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"),
                                       "<?php\ninclude 'db.php';\n$db = new Database();\n$db->query('x');\n");
    QVERIFY(page && page->IncludeScans());
    page->IncludeScans()->WaitForIdle();
    CaretOn(page, "query('x')");
    main.Lookups().popupDeclarationClick();
    TformChild *active = ActiveChild(main);
    QCOMPARE(active->FileName(), Path("db.php"));
    QCOMPARE(Caret(active).Line, 3);
    // "new Database" leads to the class itself; the open document is brought to the front.
    main.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(page->parentWidget()));
    CaretOn(page, "Database()");
    main.Lookups().popupDeclarationClick();
    // Comparing the child itself shows that db.php was not opened a second time.
    QCOMPARE(ActiveChild(main), active);
    QCOMPARE(Caret(active).Line, 2);
  }

  void fileUnderTheCaret() {
    TformMain &main = FFixture.Main();
    QVERIFY(QDir().mkpath(Path("lib")));
    QVERIFY(WriteBytes(Path("lib/db.php"), "<?php\n"));
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php\ninclude 'lib/db.php';\n$s = 'lib/db.php';\n");
    QVERIFY(page);
    QString name;
    CaretOn(page, "db.php");
    QVERIFY(main.Lookups().GetFileNameAtCaret(name));
    // The relative name in the include is resolved against the folder of the page that contains
    // it.
    QCOMPARE(name, Path("lib/db.php"));
    // The text before "lib" has 6 characters, so an offset of 7 puts the caret inside that word.
    // The same path in a plain assignment is not taken as a file name.
    CaretOn(page, "$s = 'lib", 7);
    QVERIFY(!main.Lookups().GetFileNameAtCaret(name));
    CaretOn(page, "db.php");
    main.Lookups().popupFileOpenClick();
    QCOMPARE(ActiveChild(main)->FileName(), Path("lib/db.php"));
  }

  void lookupsGoToTheHelpWindow() {
    TformMain &main = FFixture.Main();
    // Both indexes are flat lists in which a "~" entry names the group of the entries after it.
    // The group becomes part of the address, so strlen is looked up under strings.
    PhpReferenceIndex = QStringList{"~strings", "strlen", "~math", "abs"};
    HtmlReferenceIndex = QStringList{"~schrift", "font-size", "~rahmen", "border-top"};
    TformChild *page = OpenWrittenFile(main, Path("page.php"), "<?php echo strlen('x'); echo trim(' ');\n?>\n<img>");
    QVERIFY(page);
    CaretOn(page, "strlen");
    // The signal is emitted by hand because the menu sets the state of its entries for the word at
    // the caret when it is about to show. It has to come again after each move of the caret.
    main.Lookups().popupFunctionMenu->aboutToShow();
    QVERIFY(main.Lookups().popupFunctionSelfPHP->isEnabled());
    main.Lookups().popupFunctionSelfPHP->trigger();
    main.Lookups().popupFunctionPHP->trigger();
    CaretOn(page, "trim");
    main.Lookups().popupFunctionMenu->aboutToShow();
    // The index has no entry for trim, so there is no group to build an address from and the entry
    // is disabled.
    QVERIFY(!main.Lookups().popupFunctionSelfPHP->isEnabled());
    // The anchor is not simply the property name: border-top leads to the anchor border, while
    // font-size keeps both words, joined by an underscore.
    main.Lookups().LookupCssProperty(QStringLiteral("border-top"));
    main.Lookups().LookupCssProperty(QStringLiteral("font-size"));
    main.TagInspector().MakePage();
    // CheckTag reads the tag from the label's text, so the test sets "Tag: <img>" there instead of
    // moving the caret to the tag.
    main.TagInspector().labelInspector->setText(QStringLiteral("Tag: <img>"));
    main.Lookups().CheckTag();
    // The whole list is compared, so a missing, extra or reordered request fails the test. The
    // disabled entry for trim must not have added anything.
    QCOMPARE(FAddresses, (QStringList{"https://www.selfphp.de/funktionsreferenz/strings/strlen.php",
                                      "https://www.php.net/strlen",
                                      "https://de.selfhtml.org/css/eigenschaften/rahmen.htm#border",
                                      "https://de.selfhtml.org/css/eigenschaften/schrift.htm#font_size",
                                      "https://de.selfhtml.org/html/referenz/elemente.htm#img"}));
  }
};

QTEST_MAIN(MainDeclarationTest)
#include "uMainDeclaration_test.moc"
