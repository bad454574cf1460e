// Tests of the editor commands, the keystroke table and the key-handler chains.
#include "editor/SrcEditKeyCmds.h"

#include <QtTest>

// The tests cover three things that work separately: the table that maps keys to commands, the
// conversion between command numbers and names, and the handler chains that see a key. Tables and
// chains are built anew in each test, so no binding leaks from one to another.
class SrcEditKeyCmdsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void defaultsFindKeys_data();
  void defaultsFindKeys();
  void defaultTableOrder();
  void duplicateRaises();
  void chordsAreFound();
  void namesConvertBothWays();
  void formStorageRoundTrips();
  void keyDownChainStopsAtZero();
  void chainIgnoresReentry();
  void removeTakesNewestOnly();
};

// Command -1 stands for "no binding". Modifiers must match exactly: Ctrl+Up scrolls, but
// Shift+Ctrl+Up finds nothing.
void SrcEditKeyCmdsTest::defaultsFindKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("shift");
  QTest::addColumn<int>("command");
  QTest::newRow("ctrl z") << int('Z') << int(ssCtrl) << int(ecUndo);
  QTest::newRow("shift backspace") << vk::Back << int(ssShift) << int(ecDeleteLastChar);
  QTest::newRow("alt backspace") << vk::Back << int(ssAlt) << int(ecUndo);
  QTest::newRow("shift ctrl end") << vk::End << int(ssShift | ssCtrl) << int(ecSelEditorBottom);
  QTest::newRow("ctrl up") << vk::Up << int(ssCtrl) << int(ecScrollUp);
  // The marker commands have consecutive numbers, so the digit can be added to the first.
  QTest::newRow("shift ctrl 7") << int('7') << int(ssShift | ssCtrl) << int(ecSetMarker0 + 7);
  QTest::newRow("ctrl insert") << vk::Insert << int(ssCtrl) << int(ecCopy);
  QTest::newRow("shift ctrl b") << int('B') << int(ssShift | ssCtrl) << int(ecMatchBracket);
  QTest::newRow("plain a") << int('A') << 0 << -1;
  QTest::newRow("shift ctrl up") << vk::Up << int(ssShift | ssCtrl) << -1;
}

void SrcEditKeyCmdsTest::defaultsFindKeys() {
  QFETCH(int, key);
  QFETCH(int, shift);
  QFETCH(int, command);
  TSrcEditKeyStrokes table;
  table.ResetDefaults();
  const int i = table.FindKeycode(key, TShiftState(shift));
  // FindKeycode gives an index into the table, or -1, which must not be passed to Items.
  QCOMPARE(i >= 0 ? int(table.Items(i).Command()) : -1, command);
}

// The order matters because FindCommand answers the first entry of a command, and several commands
// have more than one key.
void SrcEditKeyCmdsTest::defaultTableOrder() {
  TSrcEditKeyStrokes table;
  table.ResetDefaults();
  QCOMPARE(table.Count(), 82);
  QCOMPARE(table.Items(0).Command(), ecUp);
  QCOMPARE(table.Items(table.Count() - 1).Command(), ecMatchBracket);
  QCOMPARE(table.Items(table.Count() - 4).Command(), ecNormalSelect);
  QVERIFY(table.FindCommand(ecCopy) < table.FindCommand(ecSelectAll)); // Ctrl+Insert comes first
  // A shortcut packs the modifiers and the key into one number: 32768 for Alt plus 8 for Backspace
  // gives 32776.
  QCOMPARE(table.Items(table.FindKeycode(vk::Back, ssAlt)).ShortCutValue(), TShortCut(32776));
}

void SrcEditKeyCmdsTest::duplicateRaises() {
  TSrcEditKeyStrokes table;
  table.ResetDefaults();
  const int before = table.Count();
  try {
    // Ctrl+Z already belongs to undo. The count checked below shows that a refused AddKey leaves
    // no half-filled entry behind.
    table.AddKey(ecRedo, 'Z', ssCtrl);
    QFAIL("no error");
  } catch (const ESrcKeyError &e) {
    QCOMPARE(QString(e.what()), QString("Shortcut already exists"));
  }
  QCOMPARE(table.Count(), before);
  // Add appends an entry without a key, and setting its shortcut later goes through the same
  // duplicate check.
  TSrcEditKeyStroke &item = table.Add();
  QVERIFY_THROWS_EXCEPTION(ESrcKeyError, item.SetShortCut(ShortCut('Z', ssCtrl)));
  item.SetShortCut(0); // zero is never a duplicate
  // The same first key with a second key is a different binding.
  table.AddKey(ecUserFirst, 'Z', ssCtrl, 'K', 0);
}

void SrcEditKeyCmdsTest::chordsAreFound() {
  TSrcEditKeyStrokes table;
  // The two chords share their first key and get the indexes 0 and 1 in the order of adding.
  table.AddKey(ecUserFirst, 'K', ssCtrl, 'B', 0);
  table.AddKey(ecUserFirst + 1, 'K', ssCtrl, 'C', ssCtrl);
  QCOMPARE(table.FindKeycode2('K', ssCtrl, 'C', ssCtrl), 1);
  // The modifiers of the second key count too: C is bound with Ctrl, so a plain C does not match.
  QCOMPARE(table.FindKeycode2('K', ssCtrl, 'C', 0), -1);
  // The first key of a chord is not a binding by itself, so the single-key search must not report
  // it.
  QCOMPARE(table.FindKeycode('K', ssCtrl), -1);
  QCOMPARE(table.FindShortcut2(ShortCut('K', ssCtrl), ShortCut('B', 0)), 0);
}

void SrcEditKeyCmdsTest::namesConvertBothWays() {
  QCOMPARE(EditorCommandNames().size(), size_t(101));
  QCOMPARE(EditorCommandToIdent(ecChar), QString("ecChar"));
  // A number without a name turns into its decimal text, and IdentToEditorCommand below reads such
  // text back, so user commands survive storage.
  QCOMPARE(EditorCommandToIdent(1500), QString("1500"));
  TSrcEditorCommand c = 0;
  QVERIFY(IdentToEditorCommand("ecSetMarker9", c));
  QCOMPARE(c, TSrcEditorCommand(360));
  QVERIFY(IdentToEditorCommand("1002", c));
  QCOMPARE(c, TSrcEditorCommand(1002));
  QVERIFY(!IdentToEditorCommand("ecNoSuchThing", c));
  const auto &names = EditorCommandNames();
  QCOMPARE(QString(names[names.size() - 1].Name), QString("ecContextHelp"));
  // Two names with the same number would fail here, since a number converts back to a single name.
  for (const auto &n : names)
    QCOMPARE(EditorCommandToIdent(n.Command), QString(n.Name));
}

// A form stores added and removed bindings; replaying them gives the same table.
void SrcEditKeyCmdsTest::formStorageRoundTrips() {
  // The reference keeps the plain defaults, while the other table loses two bindings and gains
  // one. That gives the 1 added and 2 removed entries counted below.
  TSrcEditKeyStrokes reference;
  reference.ResetDefaults();
  TSrcEditKeyStrokes table;
  table.ResetDefaults();
  table.Delete(table.FindKeycode(vk::F1, 0));
  table.Delete(table.FindKeycode('Y', ssCtrl));
  table.AddKey(ecUserFirst, 'Q', ssCtrl);
  TSrcEditKeyStrokes added, removed;
  TSrcEditKeyStrokes::Difference(table, reference, added, removed);
  QCOMPARE(added.Count(), 1);
  QCOMPARE(removed.Count(), 2);
  // Replay has to start from the same defaults as the comparison did, because just the differences
  // were stored.
  TSrcEditKeyStrokes loaded;
  loaded.ResetDefaults();
  loaded.ApplyAdded(added);
  loaded.ApplyRemoved(removed);
  QCOMPARE(loaded.FindKeycode(vk::F1, 0), -1);
  QCOMPARE(loaded.FindKeycode('Y', ssCtrl), -1);
  QVERIFY(loaded.FindKeycode('Z', ssCtrl) >= 0);
  QCOMPARE(loaded.Items(loaded.FindKeycode('Q', ssCtrl)).Command(), ecUserFirst);
  // The two result tables are used again. Difference must empty them first, or the earlier 1 + 2
  // entries would still be counted.
  TSrcEditKeyStrokes::Difference(loaded, table, added, removed);
  QCOMPARE(added.Count() + removed.Count(), 0);
}

// Handlers run from newest to oldest and share the key by reference. Setting it to 0 ends the run,
// and the caller sees the 0 as well. The integers a, b and c serve as owner addresses.
void SrcEditKeyCmdsTest::keyDownChainStopsAtZero() {
  TSrcEditKbdHandler chain;
  QStringList calls;
  int a = 0, b = 0, c = 0;
  chain.AddKeyDownHandler(&a, [&](void *, int &, TShiftState) { calls << "oldest"; });
  chain.AddKeyDownHandler(&b, [&](void *, int &key, TShiftState) {
    calls << "middle";
    if (key == vk::Escape)
      key = 0;
  });
  chain.AddKeyDownHandler(&c, [&](void *, int &, TShiftState) { calls << "newest"; });
  int key = vk::Return;
  chain.ExecuteKeyDown(nullptr, key, 0);
  QCOMPARE(calls, (QStringList{"newest", "middle", "oldest"}));
  calls.clear();
  // The middle handler clears Escape, so the oldest is not called. Return above passed through all
  // three.
  key = vk::Escape;
  chain.ExecuteKeyDown(nullptr, key, 0);
  QCOMPARE(calls, (QStringList{"newest", "middle"}));
  QCOMPARE(key, 0);
  QChar ch('x');
  // The handler added last runs first, so it still sees 'x' before this one clears the character.
  chain.AddKeyPressHandler(&a, [&](void *, QChar &k) { k = QChar(); });
  chain.AddKeyPressHandler(&b, [&](void *, QChar &k) { calls << QString(k); });
  chain.ExecuteKeyPress(nullptr, ch);
  QVERIFY(ch.isNull());
}

void SrcEditKeyCmdsTest::chainIgnoresReentry() {
  TSrcEditKbdHandler chain;
  int calls = 0;
  int id = 0;
  // The handler runs its own chain again. Without a guard this would recurse without end; the
  // inner call must return without calling any handler, which leaves the count at 1.
  chain.AddKeyDownHandler(&id, [&](void *, int &, TShiftState) {
    ++calls;
    int inner = vk::Down;
    chain.ExecuteKeyDown(nullptr, inner, 0);
  });
  int key = vk::Up;
  chain.ExecuteKeyDown(nullptr, key, 0);
  QCOMPARE(calls, 1);
}

void SrcEditKeyCmdsTest::removeTakesNewestOnly() {
  TSrcEditKbdHandler chain;
  QStringList calls;
  int id = 0;
  chain.AddKeyDownHandler(&id, [&](void *, int &, TShiftState) { calls << "first"; });
  chain.AddKeyDownHandler(&id, [&](void *, int &, TShiftState) { calls << "second"; });
  // Both handlers have the same owner, yet one call takes away just the one added last. An owner
  // that added two must remove twice.
  chain.RemoveKeyDownHandler(&id);
  int key = vk::Up;
  chain.ExecuteKeyDown(nullptr, key, 0);
  QCOMPARE(calls, QStringList{"first"});
}

// Keys and tables need no display, so the runner starts without a GUI application.
QTEST_GUILESS_MAIN(SrcEditKeyCmdsTest)
#include "SrcEditKeyCmds_test.moc"
