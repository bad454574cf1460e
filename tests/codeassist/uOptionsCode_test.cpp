// Tests of the code options dialog: showing and storing snippets, its commands, and what OK writes and hands over.
#include "DocumentTestSupport.h"

#include "codeassist/uOptionsCode.h"
#include "editor/SrcEdit.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Builds one stored snippet line, with visibility written as "-1" for shown and "0" for hidden.
// The hidden "Bild" without a slot becomes Bild$~separator~$<img>$~separator~$0$~separator~$-1.
QString Snippet(const QString &description, const QString &code, bool visible = true, int slot = -1) {
  return QStringList{description, code, visible ? "-1" : "0", QString::number(slot)}.join("$~separator~$");
}

QString DataFile(const char *name) { return UserDataPath(QStringLiteral("data/") + QLatin1String(name)); }

// The result of the read is dropped, so a read that fails can show only through the lines the
// caller compares.
QStringList FileLines(const char *name) {
  QStringList lines;
  ReadProgramLines(DataFile(name), lines);
  return lines;
}

// Records what the dialog hands to the main window, in order.
class TRecordingHost : public TOptionsCodeHost {
public:
  // What the dialog is given as the auto-complete list. An entry is its abbreviation, a line with
  // | and the description, the text lines each led by =, and a blank line before the next entry.
  // The description ties an entry to a snippet.
  QStringList Templates;
  // One word for each call that applies something, so that a test can check both the order and
  // that nothing was called at all.
  QStringList Calls;
  QStringList AppliedTemplates;

  QStringList AutoCompleteList() const override { return Templates; }
  // As the program has them: shortcuts for the first twelve slots only.
  QList<TCodeShortCut> InsertCommands() const override {
    QList<TCodeShortCut> commands;
    // Captions and shortcuts count from 1 and slots from 0: slot 3 has "Ctrl+4", while slot 20 has
    // no shortcut and is known only as "Code 21".
    for (int slot = 0; slot < 50; ++slot)
      commands.append({slot < 12 ? QString("Ctrl+%1").arg(slot + 1) : QString(), QString("Code %1").arg(slot + 1), slot});
    return commands;
  }
  QStringList SpecialCharCaptions() const override { return {"Entity", "Char"}; }
  void ApplySpecialChars() override { Calls << "SpecialChars"; }
  void ApplySnippets(const QStringList &list) override {
    Calls << "Snippets";
    AppliedTemplates = list;
  }
  void ApplyFunctionLists() override { Calls << "FunctionLists"; }
  void IndexSnippets() override { Calls << "Index"; }
};

}  // namespace

// Works on the dialog without its modal loop: Open builds it over a recording host, the tests move
// through the nodes with Focus and use the widgets, and OkChanges or the cancel button ends the
// work. The outcome is read from the form's result, the shared lists, the data files and the
// host's calls. init sets the shared lists and the host afresh, and they must be in place before
// Open, because the form takes its contents from them.
class OptionsCodeTest : public QObject {
  Q_OBJECT

  TMainWindowFixture FFixture;
  TRecordingHost FHost;

  // FormCreate is called by hand after construction and fills the form. As the dialog is never
  // executed, a test can go on reading its widgets and result after OK or cancel.
  std::unique_ptr<TformOptionsCode> Open() {
    auto form = std::make_unique<TformOptionsCode>(FHost);
    form->FormCreate();
    return form;
  }

  // Selects a node and checks that the selection arrived. A failing QCOMPARE in here marks the
  // test as failed but returns only from this helper.
  static void Focus(TformOptionsCode &form, int node) {
    form.SelectCodeNode(node, true);
    QCOMPARE(form.SelectedCodeNode(), node);
  }

private Q_SLOTS:
  void init() {
    QVERIFY(FFixture.Prepare());
    // A new host drops the calls recorded by the previous test, since the member outlives a single
    // test method.
    FHost = TRecordingHost();
    FHost.Templates = {"lnk", "|Link", "=<a>", "=</a>", "", "php", "|PHP", "=<?php"};
    // The nodes have the numbers used throughout: 0 HTML, 1 Link, 2 Bild, 3 Tabelle and 4 Leer, a
    // category without snippets. Only "Link" has a matching entry in the templates above.
    CodeSnippets = {"~HTML", Snippet("Link", "<a>$line_break$</a>", true, 3), Snippet("Bild", "<img>", false, -1),
                    Snippet("Tabelle", "<table>", true, 20), "~Leer"};
    SpecialChars = {"228$~separator~$ä$~separator~$&auml;", "169$~separator~$©$~separator~$&copy;"};
  }
  void cleanup() { FFixture.Release(); }

  void showsTheSelectedNode() {
    auto form = Open();
    QCOMPARE(form->pageControlCode->currentIndex(), 0);
    QCOMPARE(form->SelectedCodeNode(), -1);
    QVERIFY(!form->editCode->isEnabled());
    QVERIFY(!form->buttonCodeAdd->isEnabled());
    QVERIFY(form->buttonCodeCategoryAdd->isEnabled());

    Focus(*form, 1);
    QCOMPARE(form->editCode->text(), QString("Link"));
    // The stored $line_break$ is shown as a real line end in the editor. The snippet's slot 3
    // appears in the box as "Ctrl+4".
    QCOMPARE(form->srcEditCode->Text(), QString("<a>\r\n</a>"));
    QCOMPARE(form->comboBoxCode->currentText(), QString("Ctrl+4"));
    QVERIFY(form->checkBoxCode->isChecked());
    QVERIFY(form->comboBoxCode->isEnabled());
    QVERIFY(form->checkBoxCodeVisible->isChecked());
    QVERIFY(form->checkBoxAutoCompleteCode->isChecked());
    QCOMPARE(form->editAutoCompleteCode->text(), QString("lnk"));
    QVERIFY(form->buttonCodeDelete->isEnabled() && !form->buttonCodeCategoryDelete->isEnabled());

    // The opposite of "Link": hidden, without a slot and without a template, so the fields must be
    // reset and not keep the previous node's values.
    Focus(*form, 2);
    QCOMPARE(form->editCode->text(), QString("Bild"));
    QVERIFY(!form->checkBoxCodeVisible->isChecked());
    QVERIFY(!form->checkBoxCode->isChecked());
    QVERIFY(!form->comboBoxCode->isEnabled());
    QVERIFY(!form->checkBoxAutoCompleteCode->isChecked());
    QVERIFY(form->editAutoCompleteCode->text().isEmpty());

    // A category uses only the name field. The fields for code and shortcut are disabled, but a
    // snippet can still be added to it.
    Focus(*form, 4);
    QCOMPARE(form->editCode->text(), QString("Leer"));
    QVERIFY(form->editCode->isEnabled());
    QVERIFY(!form->srcEditCode->isEnabled() && !form->checkBoxCode->isEnabled());
    QVERIFY(form->buttonCodeCategoryDelete->isEnabled() && form->buttonCodeAdd->isEnabled());
    QVERIFY(!form->buttonCodeDelete->isEnabled());
    // The popup offers what the buttons allow, adding a category always.
    form->DoCodePopup();
    QVERIFY(form->popupCodeAddCategory->isVisible() && form->popupCodeDeleteCategory->isVisible());
    QVERIFY(form->popupCodeAddCode->isVisible() && !form->popupCodeDeleteCode->isVisible());
  }

  void aSlotWithoutShortcutIsKept() {
    auto form = Open();
    QCOMPARE(form->comboBoxCode->count(), 13);  // twelve shortcuts and the slot "Tabelle" holds
    Focus(*form, 3);
    QCOMPARE(form->comboBoxCode->currentText(), QString("Code 21"));
    // Leaving node 3 is the moment when its fields could overwrite the stored values. Slot 20 has
    // to survive although it has no shortcut.
    Focus(*form, 1);
    QCOMPARE(form->CodeTree().Node(3).Data.Slot, 20);
  }

  void editsReachTheFiles_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("codeDat");
    QTest::addColumn<QStringList>("autoComplete");
    // The rest of the list starts with the blank line that closed the "lnk" entry, and that line
    // stays even when the entry itself is removed.
    const QStringList others{"", "php", "|PHP", "=<?php"};
    QTest::newRow("rename keeps the entry")
        << "rename" << QStringList{"~HTML", Snippet("Anker", "<a>$line_break$</a>", true, 3)}
        << (QStringList{"lnk", "|Anker", "=<a>", "=</a>"} + others);
    QTest::newRow("unchecking removes the entry with its name")
        << "uncheck" << QStringList{"~HTML", Snippet("Link", "<a>$line_break$</a>", true, 3)} << others;
    // The new text has to reach both files: the snippet's code in one, and the abbreviation "l2"
    // with its single text line in the other.
    QTest::newRow("new name and text") << "retext" << QStringList{"~HTML", Snippet("Link", "<b>", true, 3)}
                                       << (QStringList{"l2", "|Link", "=<b>"} + others);
    QTest::newRow("shortcut of the second command")
        << "shortcut" << QStringList{"~HTML", Snippet("Link", "<a>$line_break$</a>", true, 4)}
        << (QStringList{"lnk", "|Link", "=<a>", "=</a>"} + others);
    QTest::newRow("no shortcut, hidden")
        << "hide" << QStringList{"~HTML", Snippet("Link", "<a>$line_break$</a>", false, -1)}
        << (QStringList{"lnk", "|Link", "=<a>", "=</a>"} + others);
  }
  void editsReachTheFiles() {
    QFETCH(QString, edit);
    auto form = Open();
    Focus(*form, 1);
    if (edit == "rename") {
      form->editCode->setText("Anker");
    } else if (edit == "uncheck") {
      form->checkBoxAutoCompleteCode->click();
      QVERIFY(!form->editAutoCompleteCode->isEnabled());
    } else if (edit == "retext") {
      form->srcEditCode->SetText("<b>");
      form->editAutoCompleteCode->setText("l2");
    } else if (edit == "shortcut") {
      // 4 is the slot and not the row. It is stored as it stands, though the box shows it as
      // "Ctrl+5".
      form->comboBoxCode->setCurrentIndex(form->comboBoxCode->findData(4));
    } else {
      form->checkBoxCode->click();
      form->checkBoxCodeVisible->click();
    }
    // Node 1 is still selected, so OK itself has to take over the fields being edited, without a
    // change of node before it.
    form->OkChanges();
    QCOMPARE(form->result(), 1);
    // Only the category and the edited snippet are compared here. The comparison with CodeSnippets
    // below covers the whole file.
    QTEST(FileLines("code.dat").mid(0, 2), "codeDat");
    QTEST(FileLines("auto_complete.dat"), "autoComplete");
    QCOMPARE(CodeSnippets, FileLines("code.dat"));
    QCOMPARE(FHost.AppliedTemplates, FileLines("auto_complete.dat"));
    // The order is part of the check: the snippets are handed over before the call to index them.
    QCOMPARE(FHost.Calls, (QStringList{"SpecialChars", "Snippets", "FunctionLists", "Index"}));
  }

  void addDeleteAndDragThroughTheForm() {
    auto form = Open();
    Focus(*form, 0);
    // With the category selected, the new snippet goes to the end of that category: behind
    // "Tabelle" as node 4, which moves "Leer" to 5.
    form->buttonCodeAdd->click();
    QCOMPARE(form->SelectedCodeNode(), 4);
    QCOMPARE(form->editCode->text(), QString("Neuer Code"));
    form->editCode->setText("Neu");
    form->buttonCodeCategoryAdd->click();  // before the selected snippet's category
    QCOMPARE(form->SelectedCodeNode(), 0);
    QCOMPARE(form->editCode->text(), QString("Neue Kategorie"));
    // At this point the nodes are 0 Neue Kategorie, 1 HTML, 2 Link, 3 Bild, 4 Tabelle, 5 Neu and 6
    // Leer. After the drop "Neu" is node 1 and HTML node 2, so "Link" is node 3 in the next step.
    form->DoCodeDragDrop(5, 0);  // "Neu" becomes the new category's first snippet
    FFixture.Replies = {TModalReply{6}};
    Focus(*form, 3);
    form->buttonCodeDelete->click();  // "Link", confirmed
    FFixture.Replies = {TModalReply{2}};
    Focus(*form, 0);
    form->buttonCodeCategoryDelete->click();  // cancelled
    form->OkChanges();
    // "Neu" still has "Neuer Code" as its code, because only the description was changed. The new
    // category is kept since its deletion was cancelled.
    QCOMPARE(CodeSnippets, (QStringList{"~Neue Kategorie", Snippet("Neu", "Neuer Code"), "~HTML",
                                        Snippet("Bild", "<img>", false, -1), Snippet("Tabelle", "<table>", true, 20),
                                        "~Leer"}));
  }

  void keysAddAndDelete() {
    auto form = Open();
    Focus(*form, 2);
    // Insert acts on the kind of node selected. On a snippet it puts a new one in its place and
    // moves the old one down, unlike the add button on a category, which appends. On a category it
    // adds a category before it.
    QTest::keyClick(form->treeViewCode, Qt::Key_Insert);
    QCOMPARE(form->CodeTree().Node(2).Text, QString("Neuer Code"));
    Focus(*form, 0);
    QTest::keyClick(form->treeViewCode, Qt::Key_Insert);
    QCOMPARE(form->CodeTree().Node(0).Text, QString("Neue Kategorie"));
    FFixture.Replies = {TModalReply{6}};
    // The category just added is still selected, so Delete removes that one and HTML is node 0
    // again.
    QTest::keyClick(form->treeViewCode, Qt::Key_Delete);
    QVERIFY(form->CodeTree().Node(0).Text == QString("HTML"));
  }

  // Both texts would change the meaning of the stored line: a leading ~ reads as a category, and
  // the separator inside a description would add a field and shift the ones after it.
  void refusesADescriptionThatWouldNotReadBack_data() {
    QTest::addColumn<QString>("description");
    QTest::newRow("category mark") << "~Link";
    QTest::newRow("separator") << "a$~separator~$b";
  }
  void refusesADescriptionThatWouldNotReadBack() {
    QFETCH(QString, description);
    const QByteArray before = ReadBytes(DataFile("code.dat"));
    auto form = Open();
    Focus(*form, 2);
    form->editCode->setText(description);
    // Moves to another node before OK, so the check has to cover the whole tree and not just the
    // fields on show. The dialog then goes back to node 2, where the bad description is.
    Focus(*form, 1);
    form->OkChanges();
    QCOMPARE(FFixture.Requests.size(), 1);
    QVERIFY(FFixture.Requests[0].Text.contains(description));
    QVERIFY(form->result() != 1);
    QCOMPARE(form->SelectedCodeNode(), 2);
    // The refusal comes before anything is written or handed over: the file is unchanged and the
    // host has had no call.
    QCOMPARE(ReadBytes(DataFile("code.dat")), before);
    QVERIFY(FHost.Calls.isEmpty());
  }

  void unchangedFilesComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("shipped") << QByteArray();
    // Such a line has no node in the tree, yet it must be written back in its old place.
    QTest::newRow("lines before the first category") << QByteArray("Kopf$~separator~$K$~separator~$-1$~separator~$5\r\n");
  }
  void unchangedFilesComeBackByteForByte() {
    QFETCH(QByteArray, prefix);
    const QByteArray code = prefix + ReadBytes(DataFile("code.dat"));
    const QByteArray templates = ReadBytes(DataFile("auto_complete.dat"));
    // Guards against a comparison of two empty files, which would pass without proving anything.
    QVERIFY(!code.isEmpty() && !templates.isEmpty());
    QVERIFY(WriteBytes(DataFile("code.dat"), code));
    // Replaces the lists set by init with the contents of the files, as OK writes from the lists
    // and would otherwise store the small test set.
    QVERIFY(ReadProgramLines(DataFile("code.dat"), CodeSnippets));
    QVERIFY(ReadProgramLines(DataFile("auto_complete.dat"), FHost.Templates));
    auto form = Open();
    // Looking at snippets changes nothing, not even a template written by hand.
    for (int i = 0; i < form->CodeTree().Count(); ++i)
      Focus(*form, i);
    form->OkChanges();
    QCOMPARE(form->result(), 1);
    QCOMPARE(ReadBytes(DataFile("code.dat")), code);
    QCOMPARE(ReadBytes(DataFile("auto_complete.dat")), templates);
  }

  void aBlockedFileIsNamedOnceAndTheRestIsSaved() {
    // The file has to go first, because a directory cannot be created under a name already in use.
    // With a directory there, writing the file fails.
    QVERIFY(QFile::remove(DataFile("special_chars.dat")));
    QVERIFY(QDir().mkpath(DataFile("special_chars.dat")));
    auto form = Open();
    Focus(*form, 1);
    form->editCode->setText("Anker");
    form->OkChanges();
    QCOMPARE(FFixture.Requests.size(), 1);
    QCOMPARE(FFixture.Requests[0].Text.count("special_chars.dat"), 1);
    QVERIFY(!FFixture.Requests[0].Text.contains("code.dat"));
    // The dialog does not finish with OK after a failed write, but the other files are saved, the
    // host gets its full set of calls and the edited text stays in the field.
    QVERIFY(form->result() != 1);
    QCOMPARE(FileLines("code.dat").value(1), Snippet("Anker", "<a>$line_break$</a>", true, 3));
    QVERIFY(FileLines("auto_complete.dat").contains("|Anker"));
    QCOMPARE(FHost.Calls, (QStringList{"SpecialChars", "Snippets", "FunctionLists", "Index"}));
    QCOMPARE(form->editCode->text(), QString("Anker"));
  }

  void textPagesAreWrittenAndShared() {
    auto form = Open();
    QVERIFY(form->srcEditSQL->Text().contains("SELECT"));
    form->srcEditSQL->SetText("SELECT\r\nFROM");
    form->srcEditHtml->SetText("<b>$cursor$</b>");
    form->OkChanges();
    QCOMPARE(FileLines("sql.dat"), (QStringList{"SELECT", "FROM"}));
    // OK also renews the shared lists, so the words and tags are available without reading the
    // files again. One tag snippet gives one item.
    QCOMPARE(SqlWords, (QStringList{"SELECT", "FROM"}));
    QCOMPARE(HtmlTagSnippets, QStringList{"<b>$cursor$</b>"});
    QCOMPARE(HtmlTagItems.size(), 1);
  }

  void placeholderButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    // Each button inserts its placeholder at the caret. Only the variable leaves a selection, on
    // "name", so that typing replaces that part and keeps the dollar signs.
    QTest::newRow("colour") << "buttonCodeColor" << "<b>$color$" << "";
    QTest::newRow("caret") << "buttonCodeCursor" << "<b>$cursor$" << "";
    QTest::newRow("file name") << "buttonCodeFileName" << "<b>$filename$" << "";
    QTest::newRow("selection") << "buttonCodeSelText" << "<b>$seltext$" << "";
    QTest::newRow("variable") << "buttonCodeVar" << "<b>$var:name$" << "name";
  }
  void placeholderButtons() {
    QFETCH(QString, button);
    auto form = Open();
    Focus(*form, 2);
    form->srcEditCode->SetText("<b>");
    // Offset 3 is the end of "<b>", so the placeholder has to follow the tag.
    form->srcEditCode->SetSelStart(3);
    form->findChild<QPushButton *>(button)->click();
    QTEST(form->srcEditCode->Text(), "text");
    QTEST(form->srcEditCode->SelText(), "selected");
  }

  void specialCharacters() {
    auto form = Open();
    QCOMPARE(form->listViewSpecialChars->headerItem()->text(1), QString("Entity"));
    QCOMPARE(form->listViewSpecialChars->topLevelItemCount(), 2);
    form->listViewSpecialChars->setCurrentItem(form->listViewSpecialChars->topLevelItem(1));
    QCOMPARE(form->editSpecialCharsHtml->text(), QString("&copy;"));
    // The new row takes index 1 and pushes © to 2. It comes with placeholder texts, which the next
    // lines replace.
    form->buttonSpecialCharsAdd->click();  // before the selected row
    QCOMPARE(form->listViewSpecialChars->indexOfTopLevelItem(form->listViewSpecialChars->currentItem()), 1);
    QCOMPARE(form->editSpecialCharsChar->text(), QString("Neues Sonderzeichen"));
    QCOMPARE(form->editSpecialCharsHtml->text(), QString("&"));
    form->editSpecialCharsCode->setText("8364");
    form->editSpecialCharsChar->setText("€");
    form->editSpecialCharsHtml->setText("&euro;");
    // The order is now ä, ©, €. Deleting row 0 with a confirmed question leaves © and €, the two
    // lines expected below.
    form->DoSpecialCharsDragDrop(-1);  // to the end
    form->listViewSpecialChars->setCurrentItem(form->listViewSpecialChars->topLevelItem(0));
    FFixture.Replies = {TModalReply{6}};
    QTest::keyClick(form->listViewSpecialChars, Qt::Key_Delete);
    form->OkChanges();
    const QStringList expected{"169$~separator~$©$~separator~$&copy;", "8364$~separator~$€$~separator~$&euro;"};
    QCOMPARE(SpecialChars, expected);
    QCOMPARE(FileLines("special_chars.dat"), expected);
  }

  void cancelChangesNothing() {
    const QStringList snippets = CodeSnippets;
    const QByteArray before = ReadBytes(DataFile("code.dat"));
    auto form = Open();
    Focus(*form, 1);
    form->editCode->setText("Anker");
    // The cancelled work includes both a changed field and an added node, so neither an edit nor a
    // change to the tree may reach the shared list or the file.
    form->buttonCodeAdd->click();
    form->buttonCancel->click();
    QCOMPARE(form->result(), 2);
    QCOMPARE(CodeSnippets, snippets);
    QCOMPARE(ReadBytes(DataFile("code.dat")), before);
    QVERIFY(FHost.Calls.isEmpty());
  }
};

QTEST_MAIN(OptionsCodeTest)
#include "uOptionsCode_test.moc"
