// Tests of the options dialog's typing-replacement page and local-folder group, and the files they write.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "codeassist/uFunctionLists.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uOptionsLocals.h"
#include "settings/uOptionsReplacements.h"
#include "settings/uReplaceEdit.h"
#include "support/ListTexts.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Stands between the fields of a stored line. A replacement line is key, check mark, text, with
// "-1" for checked and "0" for unchecked. A folder line is folder, URL, "0".
const QString kSep = QStringLiteral("$~separator~$");
}  // namespace

class OptionsReplacementsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void addedReplacementsAreStoredSortedAndChecked_data();
  void addedReplacementsAreStoredSortedAndChecked();
  void cancelledEditChangesNothing();
  void editedRowMovesAndKeepsItsCheckMark();
  void textWithSeparatorReadsBackWhole();
  void deleteNeedsASelectedRow();
  void switchesAreSavedAndReadAtTheNextStart();
  void specials2SwitchEnablesItsChoices();
  void sameFoldersStayNextToEachOther();
  void editedFolderMovesAndStaysSelected();
  void lineWithoutSeparatorsIsAllFolder();
  void deleteAsksAndSelectsTheFirstEntry();
  void keysAddAndDelete();
  void failedLocalsWriteKeepsTheList();

private:
  // The next edit dialog gets these texts and `result`.
  void AnswerEdit(const QString &key, const QString &text, int result = 1) {
    // Answers are used up in the order queued, one per edit dialog, so this has to run before the
    // click or double click that opens the dialog. A result of 2 stands for a cancelled dialog.
    FEdits << std::make_tuple(key, text, result);
  }
  TMainWindowFixture FFixture;
  QList<std::tuple<QString, QString, int>> FEdits;
  // Every dialog request lands here, edit dialogs included, so an empty list proves that nothing
  // was asked.
  QList<TModalRequest> FRequests;
  // Answers for dialogs other than the edit dialog, such as the question before a folder is
  // deleted; taken from the front.
  QList<TModalReply> FReplies;
};

// Qt Test runs this before each test and each data row on the same object, so the queues must be
// emptied or leftovers would answer the next test's dialogs.
void OptionsReplacementsTest::init() {
  QVERIFY(FFixture.Prepare());
  FEdits.clear();
  FRequests.clear();
  FReplies.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    if (auto *edit = qobject_cast<TformReplaceEdit *>(request.Dialog)) {
      // An edit dialog without a queued answer gets a default reply, and its fields are left as
      // they are.
      if (FEdits.isEmpty())
        return TModalReply{};
      const auto [key, text, result] = FEdits.takeFirst();
      // The texts are filled in even when the result is 2, so a cancelled edit shows that the page
      // drops what was typed.
      edit->editChar->setText(key);
      edit->editReplace->setText(text);
      return TModalReply{result};
    }
    return FReplies.isEmpty() ? TModalReply{} : FReplies.takeFirst();
  });
}

void OptionsReplacementsTest::cleanup() {
  // A failing QVERIFY or QCOMPARE leaves the test function at once, so the write fault is lifted
  // here, where it also happens after a failure, and not at the end of the test that sets it.
  SetAtomicWriteFault(nullptr);
  FFixture.Release();
}

void OptionsReplacementsTest::addedReplacementsAreStoredSortedAndChecked_data() {
  QTest::addColumn<QStringList>("added");  // key, text, key, text, ...
  QTest::addColumn<QStringList>("lines");
  // Empty fields are still stored: the line keeps both separators around the mark, so it reads
  // back as three fields.
  QTest::newRow("empty key and text") << QStringList{"", ""} << QStringList{kSep + "-1" + kSep};
  // The keys go in as ü, ä, a and must come out as a, ä, ü. Added rows start checked, hence the
  // "-1" in each expected line.
  QTest::newRow("sorted by key") << QStringList{"ü", "&uuml;", "ä", "&auml;", "a", "A"}
                                 << QStringList{"a" + kSep + "-1" + kSep + "A", "ä" + kSep + "-1" + kSep + "&auml;",
                                                "ü" + kSep + "-1" + kSep + "&uuml;"};
}

void OptionsReplacementsTest::addedReplacementsAreStoredSortedAndChecked() {
  QFETCH(QStringList, added);
  QFETCH(QStringList, lines);
  TOptionsReplacementsPage page;
  // Steps by two because key and text alternate in the list. The click returns only after the
  // dialog has been answered, so each pair is complete before the next is queued.
  for (int i = 0; i < added.size(); i += 2) {
    AnswerEdit(added[i], added[i + 1]);
    page.buttonReplacementsAdd->click();
  }
  const QString file = FFixture.FilePath("replacements.dat");
  QVERIFY(page.SaveReplacements(file));
  QStringList written;
  // Reads the file back instead of asking the page, so the check covers what was really written.
  QVERIFY(ReadProgramLines(file, written));
  QCOMPARE(written, lines);
}

void OptionsReplacementsTest::cancelledEditChangesNothing() {
  TOptionsReplacementsPage page;
  page.LoadReplacements({{"ä", "&auml;", false}});
  AnswerEdit("x", "y", 2);
  page.buttonReplacementsAdd->click();
  // The double-click handler is called directly here, without a mouse event, so the row it is to
  // edit must be made current first.
  page.listViewReplacements->setCurrentItem(page.listViewReplacements->topLevelItem(0));
  AnswerEdit("z", "w", 2);
  page.listViewReplacementsDblClick();
  // One comparison covers both cancelled dialogs: no row "x" was added, and the row "ä" kept its
  // key, text and unchecked mark.
  QCOMPARE(page.ReplacementLines(), QStringList{"ä" + kSep + "0" + kSep + "&auml;"});
}

void OptionsReplacementsTest::editedRowMovesAndKeepsItsCheckMark() {
  TOptionsReplacementsPage page;
  // The two rows carry different marks, so a mark that stayed at its position instead of moving
  // with its row would show up below.
  page.LoadReplacements({{"b", "B", false}, {"c", "C", true}});
  page.listViewReplacements->setCurrentItem(page.listViewReplacements->topLevelItem(0));
  // Renaming "b" to "d" moves the row behind "c", from index 0 to index 1.
  AnswerEdit("d", "D");
  page.listViewReplacementsDblClick();
  QCOMPARE(page.ReplacementLines(),
           (QStringList{"c" + kSep + "-1" + kSep + "C", "d" + kSep + "0" + kSep + "D"}));
  QCOMPARE(page.listViewReplacements->currentItem()->text(0), QString("d"));
}

void OptionsReplacementsTest::textWithSeparatorReadsBackWhole() {
  TOptionsReplacementsPage page;
  // The stored line now holds three separators: x, -1, a, b. Only the first two divide fields; the
  // third belongs to the text and must survive the parsing.
  AnswerEdit("x", "a" + kSep + "b");
  page.buttonReplacementsAdd->click();
  const QString file = FFixture.FilePath("replacements.dat");
  QVERIFY(page.SaveReplacements(file));
  QStringList written;
  QVERIFY(ReadProgramLines(file, written));
  const QList<TReplacement> read = ParseReplacements(written);
  QCOMPARE(read.size(), 1);
  QCOMPARE(read[0].Text, "a" + kSep + "b");
  TOptionsReplacementsPage again;
  again.LoadReplacements(read);
  // Loads the parsed entry into a second page and expects the same line again, so repeated loading
  // and saving does not change the text.
  QCOMPARE(again.ReplacementLines(), written);
}

void OptionsReplacementsTest::deleteNeedsASelectedRow() {
  TOptionsReplacementsPage page;
  page.LoadReplacements({{"a", "A", true}, {"b", "B", true}});
  // Loading makes no row current, so there is nothing to delete yet and the button stays disabled.
  QVERIFY(!page.buttonReplacementsDelete->isEnabled());
  page.listViewReplacements->setCurrentItem(page.listViewReplacements->topLevelItem(1));
  QVERIFY(page.buttonReplacementsDelete->isEnabled());
  page.buttonReplacementsDelete->click();
  QCOMPARE(page.ReplacementLines(), QStringList{"a" + kSep + "-1" + kSep + "A"});
  // Replacements are deleted without a question, unlike the entries of the local-folder group.
  QVERIFY(FRequests.isEmpty());
}

void OptionsReplacementsTest::switchesAreSavedAndReadAtTheNextStart() {
  TOptionsReplacementsPage page;
  {
    // The main window lives only in this block; leaving it closes the window, and that writes the
    // settings the second half reads. The page is declared outside and outlives it.
    TformMain main;
    page.SetSwitches(main.ReplaceSwitches());
    // Defaults: all on but UmlsComments and Specials2Linebreak.
    QVERIFY(page.checkBoxReplacementsReplaceUmls->isChecked());
    QVERIFY(!page.checkBoxReplacementsReplaceComments->isChecked());
    QVERIFY(page.radioButtonReplacementsReplaceSpecials2Everytime->isChecked());
    // The two radio buttons exclude each other, so choosing Linebreak also turns Everytime off, as
    // the check on the main window's switches shows.
    page.radioButtonReplacementsReplaceSpecials2Linebreak->setChecked(true);
    page.checkBoxReplaceAutomaticIndent->setChecked(false);
    main.StoreReplaceSwitches(page.Switches());
    QCOMPARE(main.FReplace.Specials2Everytime, false);
    QCOMPARE(main.FReplace.AutomaticIndent, false);
  }
  // The main window wrote its settings when it closed; the next start reads them anew.
  QVERIFY(!SettingsIni);
  SettingsIni = new TMemIniFile(UserDataPath("data/config.dat"));
  // The fallback "?" would come back for a missing key, so "0" proves that the switch was stored
  // as off.
  QCOMPARE(SettingsIni->ReadString("Replace", "Specials2Everytime", "?"), QString("0"));
  TformMain next;
  next.LoadReplaceSwitches();
  QCOMPARE(next.FReplace.Specials2Everytime, false);
  QCOMPARE(next.FReplace.Specials2Linebreak, true);
  QCOMPARE(next.FReplace.AutomaticIndent, false);
  QCOMPARE(next.FReplace.Umls, true);
}

void OptionsReplacementsTest::specials2SwitchEnablesItsChoices() {
  TOptionsReplacementsPage page;
  TReplaceSwitches switches{};
  // Specials2 is off in these switches, so its radio buttons must start disabled; checking the box
  // alone enables them, with no further call to SetSwitches.
  page.SetSwitches(switches);
  QVERIFY(!page.radioButtonReplacementsReplaceSpecials2Everytime->isEnabled());
  page.checkBoxReplacementsReplaceSpecials2->setChecked(true);
  QVERIFY(page.radioButtonReplacementsReplaceSpecials2Everytime->isEnabled());
}

void OptionsReplacementsTest::sameFoldersStayNextToEachOther() {
  TOptionsLocalsGroup group;
  // The entries are loaded out of order and "/srv/a/" is already among them. Adding the same
  // folder and URL again must give a second entry, not replace the first, and both sort to the
  // front.
  group.LoadLocals({"/srv/b/" + kSep + "http://b/" + kSep + "0", "/srv/a/" + kSep + "http://a1/" + kSep + "0",
                    "/srv/c/" + kSep + "http://c/" + kSep + "0"});
  group.DoLocalsAdd();
  group.editLocalsDir->setText("/srv/a/");
  group.editLocalsURL->setText("http://a1/");
  group.DoLocalsOk();
  QCOMPARE(ListTexts(group.listBoxLocals), (QStringList{"/srv/a/", "/srv/a/", "/srv/b/", "/srv/c/"}));
  // FLocals holds the full lines behind the list box, so its size must grow along with the rows
  // shown.
  QCOMPARE(group.FLocals.size(), 4);
}

void OptionsReplacementsTest::editedFolderMovesAndStaysSelected() {
  TOptionsLocalsGroup group;
  group.LoadLocals({"/a/" + kSep + "http://a/" + kSep + "0", "/m/" + kSep + "http://m/" + kSep + "0"});
  // Selecting a row copies its folder and URL into the edit fields and sets FLocalsIndex, the
  // entry that DoLocalsOk then writes to.
  group.listBoxLocals->setCurrentRow(0);
  QCOMPARE(group.FLocalsIndex, 0);
  QCOMPARE(group.editLocalsURL->text(), QString("http://a/"));
  // Renaming "/a/" to "/z/" sorts the entry behind "/m/". Row, selection, FLocalsIndex and the
  // line in FLocals must all move from 0 to 1 together, or the next edit would hit the wrong
  // folder.
  group.editLocalsDir->setText("/z/");
  group.DoLocalsOk();
  QCOMPARE(ListTexts(group.listBoxLocals), (QStringList{"/m/", "/z/"}));
  QCOMPARE(group.listBoxLocals->currentRow(), 1);
  QVERIFY(group.listBoxLocals->currentItem()->isSelected());
  QCOMPARE(group.FLocalsIndex, 1);
  QCOMPARE(group.FLocals[1], "/z/" + kSep + "http://a/" + kSep + "0");
  // The save takes over the entry being edited first.
  group.editLocalsURL->setText("http://zz/");
  QStringList localFolderList;
  QVERIFY(group.SaveLocals(FFixture.FilePath("locals.dat"), localFolderList));
  QStringList written;
  QVERIFY(ReadProgramLines(FFixture.FilePath("locals.dat"), written));
  QCOMPARE(written, (QStringList{"/m/" + kSep + "http://m/" + kSep + "0", "/z/" + kSep + "http://zz/" + kSep + "0"}));
  QCOMPARE(localFolderList, written);
}

// With no separator in the line, the whole text counts as the folder and the URL is left empty.
void OptionsReplacementsTest::lineWithoutSeparatorsIsAllFolder() {
  TOptionsLocalsGroup group;
  group.LoadLocals({"/only/folder"});
  group.listBoxLocals->setCurrentRow(0);
  QCOMPARE(group.editLocalsDir->text(), QString("/only/folder"));
  QCOMPARE(group.editLocalsURL->text(), QString());
}

void OptionsReplacementsTest::deleteAsksAndSelectsTheFirstEntry() {
  TOptionsLocalsGroup group;
  group.LoadLocals({"/a/" + kSep + "x" + kSep + "0", "/b/" + kSep + "y" + kSep + "0"});
  group.listBoxLocals->setCurrentRow(1);
  // The first click is answered with no and must leave both entries; the second is answered with
  // yes. Two requests in total show that each click asked.
  FReplies << TModalReply{mrNo};
  group.buttonLocalsDelete->click();
  QCOMPARE(group.FLocals.size(), 2);
  FReplies << TModalReply{mrYes};
  group.buttonLocalsDelete->click();
  QCOMPARE(FRequests.size(), 2);
  QCOMPARE(ListTexts(group.listBoxLocals), QStringList{"/a/"});
  // The deleted entry was row 1, so the selection has to move to row 0 and the edit fields must
  // show that folder, not the deleted one.
  QCOMPARE(group.FLocalsIndex, 0);
  QCOMPARE(group.editLocalsDir->text(), QString("/a/"));
}

void OptionsReplacementsTest::keysAddAndDelete() {
  TOptionsLocalsGroup group;
  group.LoadLocals({});
  QTest::keyClick(group.listBoxLocals, Qt::Key_Insert);
  // A new entry gets a placeholder folder name and an empty URL, which is why two separators stand
  // side by side.
  QCOMPARE(group.FLocals, QStringList{"Neues lokales Verzeichnis" + kSep + kSep + "0"});
  QVERIFY(group.editLocalsDir->isEnabled());
  FReplies << TModalReply{mrYes};
  QTest::keyClick(group.listBoxLocals, Qt::Key_Delete);
  QVERIFY(group.FLocals.isEmpty());
  QVERIFY(!group.editLocalsDir->isEnabled());
  // With the list empty no entry is being edited: the index goes to -1 and the folder field is
  // disabled.
  QCOMPARE(group.FLocalsIndex, -1);
}

void OptionsReplacementsTest::failedLocalsWriteKeepsTheList() {
  TOptionsLocalsGroup group;
  group.LoadLocals({"/a/" + kSep + "x" + kSep + "0"});
  const QString file = FFixture.FilePath("locals.dat");
  // The old file must be in place before the fault is set, since the fault is meant to hit only
  // the save under test.
  QVERIFY(WriteProgramLines(file, {"old"}));
  // Answers true for whatever file name it is given, so the save cannot get through.
  SetAtomicWriteFault([](const QString &) { return true; });
  // Starts with a value the save would not produce, so the comparison shows that a failed save
  // leaves the caller's list alone.
  QStringList localFolderList{"old"};
  QVERIFY(!group.SaveLocals(file, localFolderList));
  QCOMPARE(localFolderList, QStringList{"old"});
  QStringList written;
  QVERIFY(ReadProgramLines(file, written));
  QCOMPARE(written, QStringList{"old"});
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(FRequests[0].Kind, TModalRequest::MessageBox);
}

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(OptionsReplacementsTest)
#include "OptionsReplacements_test.moc"
