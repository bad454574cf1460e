// Tests of the shortcut editor as the Options menu opens it, and of the shortcuts file it leads to.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "settings/ShortcutsController.h"
#include "documents/uChild.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/VirtualKeys.h"
#include "services/uPaths.h"
#include "settings/uShortcuts.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Drives the shortcut editor through its menu command and checks what it leaves on the actions, in
// an open document and in data/shortcuts.dat. A command is found by its place in actionList, which
// is also its row in the editor's list. The editor is modal, so a test's steps run inside the
// modal answerer that RunEditor installs, and questions raised meanwhile land in FQuestions. What
// the actions end up with is compared once the editor has closed. init() gives each test function
// a fresh user folder, and the window is made on the first call of Main().
int Row(const TformMain &main, const QAction *action) { return int(main.actionList.indexOf(const_cast<QAction *>(action))); }

// Making a row current also loads that command's shortcut into the key field, so select first and
// set the key afterwards.
void SelectRow(TformShortcuts &form, int row) { form.listView->setCurrentItem(form.listView->topLevelItem(row)); }
}  // namespace

class ShortcutsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void takingAnotherCommandsShortcutAsksItsHolder_data();
  void takingAnotherCommandsShortcutAsksItsHolder();
  void bindingDecidesTheNumberedCommandsShortcut_data();
  void bindingDecidesTheNumberedCommandsShortcut();
  void onlyNumberedCommandsOfferABinding_data();
  void onlyNumberedCommandsOfferABinding();
  void keyFieldHoldsOneKnownChord();
  void specialShortcutsOnlyFillTheKeyField();
  void resetReadsTheShippedShortcuts_data();
  void resetReadsTheShippedShortcuts();
  void unreadableTagKeepsTheBinding();
  void failedSaveIsReportedForTheShutDown();
  void assignedShortcutBeatsTheEditorsOwnKey();

private:
  // Opens the editor through its command and runs `script` while it is shown;
  // every question asked meanwhile gets the next of `answers` (cancel when none is left).
  void RunEditor(TformMain &main, const std::function<void(TformShortcuts &)> &script) {
    // Stays false if the command never opens the editor; without this flag the checks inside the
    // script would be skipped unnoticed.
    bool ran = false;
    // Called again while the script is still running: a click in the script can raise a question,
    // which enters this answerer a second time with another dialog and takes the path below.
    SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
      if (auto *form = qobject_cast<TformShortcuts *>(request.Dialog)) {
        // A failed QCOMPARE in the script returns from the script alone, so the editor still
        // closes with OK and the test goes on to its later checks.
        script(*form);
        ran = true;
        return TModalReply{mrOk};
      }
      FQuestions << request;
      return TModalReply{FAnswers.isEmpty() ? int(mrCancel) : FAnswers.takeFirst()};
    });
    main.actionOptionsShortcuts->trigger();
    // The answerer above refers to this call's locals.
    SetModalAnswerer([](const TModalRequest &) { return TModalReply{mrCancel}; });
    QVERIFY(ran);
  }

  TMainWindowFixture FFixture;
  QList<TModalRequest> FQuestions;
  QList<int> FAnswers;
};

// Prepare() comes first because it arranges the fixture's own answering in turn, which the
// cancelling answerer set here then replaces.
void ShortcutsTest::init() {
  QVERIFY(FFixture.Prepare());
  FQuestions.clear();
  FAnswers.clear();
  SetModalAnswerer([](const TModalRequest &) { return TModalReply{mrCancel}; });
}

void ShortcutsTest::cleanup() {
  SetModalAnswerer(nullptr);
  // Runs after a failed test too, so a write fault left set by an early return cannot reach the
  // next test. It goes before Release(), since closing the window may write files.
  SetAtomicWriteFault(nullptr);
  FFixture.Release();
}

void ShortcutsTest::takingAnotherCommandsShortcutAsksItsHolder_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("OK moves it") << int(mrOk);
  QTest::newRow("cancel leaves both") << int(mrCancel);
}

// Gives the open command the key that the save command holds. OK has to empty the holder's row and
// move the key; cancel has to leave both actions alone and put the old key back into the field.
void ShortcutsTest::takingAnotherCommandsShortcutAsksItsHolder() {
  QFETCH(int, answer);
  TformMain &main = FFixture.Main();
  const int saveKey = TformMain::ActionShortCut(main.actionSaveFile), openKey = TformMain::ActionShortCut(main.actionOpenFile);
  // 16467 is 16384 for Ctrl plus 83, the code of 'S'.
  QCOMPARE(saveKey, 16467);
  FAnswers << answer;
  RunEditor(main, [&](TformShortcuts &form) {
    SelectRow(form, Row(main, main.actionOpenFile));
    QCOMPARE(form.hotKey->ShortCut(), openKey);
    form.hotKey->SetShortCut(saveKey);
    form.buttonChangesOk->click();
    const QString saveRow = form.listView->topLevelItem(Row(main, main.actionSaveFile))->text(1);
    const QString openRow = form.listView->topLevelItem(Row(main, main.actionOpenFile))->text(1);
    if (answer == mrOk) {
      QVERIFY(saveRow.isEmpty());
      QCOMPARE(openRow, KeySequenceFromShortCut(TShortCut(saveKey)).toString(QKeySequence::NativeText));
    } else {
      QVERIFY(!saveRow.isEmpty());
      QCOMPARE(form.hotKey->ShortCut(), openKey);
    }
  });
  QCOMPARE(FQuestions.size(), 1);
  QVERIFY(FQuestions[0].Text.contains("'Datei speichern'"));
  QVERIFY(FQuestions[0].Text.contains("'Datei öffnen'"));
  QCOMPARE(FQuestions[0].Flags, MB_OKCANCEL | MB_ICONINFORMATION);
  // A command that lost its key has shortcut 0, the same value as a command that never had one.
  QCOMPARE(TformMain::ActionShortCut(main.actionSaveFile), answer == mrOk ? 0 : saveKey);
  QCOMPARE(TformMain::ActionShortCut(main.actionOpenFile), answer == mrOk ? saveKey : openKey);
}

void ShortcutsTest::bindingDecidesTheNumberedCommandsShortcut_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("line");  // in the saved file; empty for none
  // F5 lies four codes after F1, so this is 16384 + 116 = 16500 and the second row expects the
  // line "actionProgram0=16500~2".
  const int ctrlF5 = scCtrl | (vk::F1 + 4);
  QTest::newRow("entry 0 clears the plug-in") << "actionPlugin2" << 0 << "";
  QTest::newRow("second program") << "actionProgram0" << 2 << QString("actionProgram0=%1~2").arg(ctrlF5);
}

// The number after "~" is the action's tag, which is the chosen index of the binding box. Index 0
// is the blank entry, so with two programs Gimp is 1 and Kate is 2. Choosing 0 has to drop the
// shortcut as well, even though a key was just put in the field.
void ShortcutsTest::bindingDecidesTheNumberedCommandsShortcut() {
  QFETCH(QString, action);
  QFETCH(int, entry);
  QFETCH(QString, line);
  TformMain &main = FFixture.Main();
  ExternalPrograms = {"Gimp$~separator~$/usr/bin/gimp$~separator~$$~separator~$",
                      "Kate$~separator~$/usr/bin/kate$~separator~$$~separator~$"};
  QAction *command = main.findChild<QAction *>(action);
  QVERIFY(command);
  // A bound command with a shortcut before the editor opens.
  TformMain::SetActionShortCut(command, scCtrl | 'J');
  // Starts from tag 1 so that both rows need a real change, to 0 or to 2.
  TformMain::SetActionTag(command, 1);
  RunEditor(main, [&](TformShortcuts &form) {
    SelectRow(form, Row(main, command));
    form.hotKey->SetShortCut(scCtrl | (vk::F1 + 4));
    form.comboBoxProgramPluginScript->setCurrentIndex(entry);
    form.buttonChangesOk->click();
    if (!entry) {
      QCOMPARE(form.hotKey->ShortCut(), 0);
      QVERIFY(form.listView->currentItem()->text(1).isEmpty());
    }
  });
  QCOMPARE(TformMain::ActionTag(command), entry);
  QString failures;
  main.Shortcuts().SaveShortcuts(failures);
  QVERIFY(failures.isEmpty());
  QStringList written;
  QVERIFY(ReadProgramLines(UserDataPath("data/shortcuts.dat"), written));
  // The anchor and the "=" keep longer names out: "actionPlugin2=" does not match a line for
  // "actionPlugin20".
  const QStringList mine = written.filter(QRegularExpression("^" + action + "="));
  // An unbound command without a shortcut must leave no line at all, rather than one with zeros.
  QCOMPARE(mine, line.isEmpty() ? QStringList() : QStringList{line});
  // The program list is shared by the whole process, so it is emptied for the tests that follow.
  ExternalPrograms.clear();
}

void ShortcutsTest::onlyNumberedCommandsOfferABinding_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QStringList>("entries");
  QTest::newRow("plain command") << "actionNewFile" << QStringList{};
  // The name ends in a number, yet this command takes no binding, so the digit alone does not
  // decide it.
  QTest::newRow("code slot") << "actionInsert3" << QStringList{};
  QTest::newRow("program") << "actionProgram4" << QStringList{"", "Gimp"};
}

void ShortcutsTest::onlyNumberedCommandsOfferABinding() {
  QFETCH(QString, action);
  QFETCH(QStringList, entries);
  TformMain &main = FFixture.Main();
  ExternalPrograms = {"Gimp$~separator~$/usr/bin/gimp$~separator~$$~separator~$"};
  RunEditor(main, [&](TformShortcuts &form) {
    // One row per action is what makes Row() usable as a row number.
    QCOMPARE(form.listView->topLevelItemCount(), main.actionList.size());
    QCOMPARE(form.listView->currentItem(), form.listView->topLevelItem(0));
    SelectRow(form, Row(main, main.findChild<QAction *>(action)));
    QCOMPARE(form.comboBoxProgramPluginScript->isEnabled(), !entries.isEmpty());
    QStringList shown;
    for (int i = 0; i < form.comboBoxProgramPluginScript->count(); ++i)
      shown << form.comboBoxProgramPluginScript->itemText(i);
    QCOMPARE(shown, entries);
    QVERIFY(form.hotKey->isEnabled());
    // clearSelection() leaves the current item as it is, so the fields have to follow the
    // selection and not the current item.
    form.listView->clearSelection();
    QVERIFY(!form.hotKey->isEnabled());
    QVERIFY(!form.buttonChangesOk->isEnabled());
  });
  ExternalPrograms.clear();
}

// A QKeySequence can hold several chords but a shortcut number holds just one, so the field has to
// restart with the next chord. A key without a shortcut number must leave the recorded chord
// standing.
void ShortcutsTest::keyFieldHoldsOneKnownChord() {
  THotKeyEdit edit;
  edit.show();
  edit.setFocus();
  QTest::keyClick(&edit, Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(edit.ShortCut(), scCtrl | 'S');
  QCOMPARE(edit.keySequence().count(), 1);
  // A second chord starts a new recording instead of adding to the first.
  QTest::keyClick(&edit, Qt::Key_K, Qt::ControlModifier);
  QCOMPARE(edit.keySequence().count(), 1);
  QCOMPARE(edit.ShortCut(), scCtrl | 'K');
  // Confirms that this key really maps to 0, otherwise the unchanged field below would prove
  // nothing.
  QCOMPARE(ShortCutFromQt(Qt::Key_LaunchMail, Qt::NoModifier), TShortCut(0));
  QTest::keyClick(&edit, Qt::Key_LaunchMail);
  QCOMPARE(edit.ShortCut(), scCtrl | 'K');
}

// The ready-made keys and the remove button change the field and nothing else. The change button
// is not clicked here, so closing the editor with OK must leave the action's shortcut as it was.
void ShortcutsTest::specialShortcutsOnlyFillTheKeyField() {
  TformMain &main = FFixture.Main();
  const int before = TformMain::ActionShortCut(main.actionNewFile);
  RunEditor(main, [&](TformShortcuts &form) {
    QCOMPARE(form.popupShortcut->actions().size(), 14);  // remove, a separator, twelve keys
    form.DoSpecialShortcut(3);
    QCOMPARE(form.hotKey->ShortCut(), scShift | scCtrl | vk::Space);
    form.DoSpecialShortcut(11);
    QCOMPARE(form.hotKey->ShortCut(), scShift | scCtrl | scAlt | vk::Return);
    form.buttonRemoveClick();
    QCOMPARE(form.hotKey->ShortCut(), 0);
  });
  QCOMPARE(TformMain::ActionShortCut(main.actionNewFile), before);
}

void ShortcutsTest::resetReadsTheShippedShortcuts_data() {
  QTest::addColumn<int>("answer");
  QTest::newRow("OK") << int(mrOk);
  QTest::newRow("cancel") << int(mrCancel);
}

// Both shortcuts are altered beforehand, so a reset is visible: after OK the save command is back
// at 16467, after cancel it keeps 0.
void ShortcutsTest::resetReadsTheShippedShortcuts() {
  QFETCH(int, answer);
  TformMain &main = FFixture.Main();
  // Opened before the completion key changes, so the document has to be brought up to date when
  // the editor closes.
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.php"), "<?php");
  QVERIFY(child);
  TformMain::SetActionShortCut(main.actionSaveFile, 0);
  TformMain::SetActionShortCut(main.actionEditorCodeCompletion, scAlt | 'Q');
  FAnswers << answer;
  RunEditor(main, [&](TformShortcuts &form) {
    form.buttonReset->click();
    QCOMPARE(form.listView->topLevelItem(Row(main, main.actionSaveFile))->text(1).isEmpty(), answer != mrOk);
  });
  QCOMPARE(FQuestions.size(), 1);
  QCOMPARE(FQuestions[0].Flags, MB_OKCANCEL | MB_ICONQUESTION);
  QCOMPARE(TformMain::ActionShortCut(main.actionSaveFile), answer == mrOk ? 16467 : 0);
  // Closing the editor gives the documents the completion keys in force.
  QCOMPARE(int(child->srcCompleteCode->ShortCut), TformMain::ActionShortCut(main.actionEditorCodeCompletion));
  QCOMPARE(int(child->srcCompleteParams->ShortCut), TformMain::ActionShortCut(main.actionEditorParameters));
}

// Shortcut and tag are read independently of each other. "16454~x" gives 16384 + 70, Ctrl+F, and
// keeps the earlier tag 2; "99999~1" is beyond the 16-bit limit of 65535, so the shortcut becomes
// 0 while tag 1 is still taken.
void ShortcutsTest::unreadableTagKeepsTheBinding() {
  TformMain &main = FFixture.Main();
  TformMain::SetActionTag(main.actionScript1, 2);
  const QString file = FFixture.FilePath("shortcuts.dat");
  QVERIFY(WriteProgramLines(file, {"actionScript1=16454~x", "actionScript2=99999~1"}));
  QVERIFY(main.Shortcuts().ReadShortcutsFile(file));
  QCOMPARE(TformMain::ActionShortCut(main.actionScript1), 16454);
  QCOMPARE(TformMain::ActionTag(main.actionScript1), 2);
  // A number no shortcut can hold is no shortcut.
  QCOMPARE(TformMain::ActionShortCut(main.actionScript2), 0);
  QCOMPARE(TformMain::ActionTag(main.actionScript2), 1);
}

void ShortcutsTest::failedSaveIsReportedForTheShutDown() {
  TformMain &main = FFixture.Main();
  const QString name = UserDataPath("data/shortcuts.dat");
  const QByteArray before = ReadBytes(name);
  // Makes each atomic write fail, whatever its path.
  SetAtomicWriteFault([](const QString &) { return true; });
  QString failures = "earlier";
  main.Shortcuts().SaveShortcuts(failures);
  // The save appends to the text it is given, parted by a line break, so failures reported earlier
  // survive.
  QCOMPARE(failures, "earlier\r\n" + name);
  QCOMPARE(ReadBytes(name), before);
}

void ShortcutsTest::assignedShortcutBeatsTheEditorsOwnKey() {
  TformMain &main = FFixture.Main();
  main.resize(900, 600);
  main.show();
  // Qt hands shortcuts to the active window, so the key press below has to wait for it.
  QVERIFY(QTest::qWaitForWindowActive(&main));
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "abc");
  QVERIFY(child);
  RunEditor(main, [&](TformShortcuts &form) {
    SelectRow(form, Row(main, main.actionGotoLine));
    // Ctrl+Z is undo in a text editor, a key the focused editor would otherwise use itself.
    form.hotKey->SetShortCut(scCtrl | 'Z');
    form.buttonChangesOk->click();
  });
  // A disabled action ignores its shortcut, so without this check a missing signal could have
  // another cause.
  QVERIFY(main.actionGotoLine->isEnabled());
  child->srcEdit->setFocus();
  QSignalSpy fired(main.actionGotoLine, &QAction::triggered);
  QTest::keyClick(child->srcEdit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(fired.count(), 1);
}

QTEST_MAIN(ShortcutsTest)
#include "Shortcuts_test.moc"
