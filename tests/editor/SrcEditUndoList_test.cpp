// Tests of the undo and redo lists: numbering, blocks, group breaks, the limit, the saved mark.
#include "editor/SrcEditTextBuffer.h"

#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

void AddTyped(TSrcEditUndoList &list, int ch = 1) {
  list.AddChange(urInsert, {ch, 1}, {ch + 1, 1}, QString(), smNormal);
}

}  // namespace

class SrcEditUndoListTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void limitKeepsNewestAndFlagsLoss();
  void groupBreakIsNotDoubled();
  void blocksShareOneNumber();
  void lockedListAddsNothing();
  void savedMarkFollowsTop();
  void droppedSavedStateStaysModified();
  void openBlockIsNeverDropped();
  void closedBlockIsDroppedWhole();
  void incomingGroupIsNeverDropped();
  void pushBeyondZeroLimitStillAnnounces();
  void addedUndoFiresOncePerBlock();
  void assignCopiesEntriesNotMark();
  void itemsOutsideRaises();
  void emptyListAnswers();
  void pooledStepsKeepValuesAndGiveSlabsBack();
};

void SrcEditUndoListTest::limitKeepsNewestAndFlagsLoss() {
  TSrcEditUndoList list;
  list.SetMaxUndoActions(3);
  for (int i = 1; i <= 5; ++i)
    AddTyped(list, i);
  QCOMPARE(list.ItemCount(), 3);
  QCOMPARE(list.Items(0).StartPos.Char, 3);
  QCOMPARE(list.Items(2).StartPos.Char, 5);
  QVERIFY(list.FullUndoImpossible());
  list.SetMaxUndoActions(1);
  QCOMPARE(list.ItemCount(), 1);
  list.SetMaxUndoActions(-4);
  QCOMPARE(list.MaxUndoActions(), 0);
  QCOMPARE(list.ItemCount(), 0);
  list.Clear();
  QVERIFY(!list.FullUndoImpossible());
}

void SrcEditUndoListTest::groupBreakIsNotDoubled() {
  TSrcEditUndoList list;
  int added = 0;
  list.OnAddedUndo = [&](TSrcEditUndoList *) { ++added; };
  AddTyped(list);
  list.AddGroupBreak();
  list.AddGroupBreak();
  QCOMPARE(list.ItemCount(), 2);
  QCOMPARE(list.LastChangeReason(), urGroupBreak);
  QCOMPARE(list.Items(1).ChangeNumber, 2u);
  QCOMPARE(added, 1); // a group break is not announced
}

void SrcEditUndoListTest::blocksShareOneNumber() {
  TSrcEditUndoList list;
  AddTyped(list);
  list.BeginBlock();
  AddTyped(list);
  list.BeginBlock();
  AddTyped(list);
  list.EndBlock();
  AddTyped(list);
  list.EndBlock();
  AddTyped(list);
  list.EndBlock(); // at depth 0: nothing
  QCOMPARE(list.ItemCount(), 5);
  QCOMPARE(list.Items(0).ChangeNumber, 1u);
  QCOMPARE(list.Items(1).ChangeNumber, 2u);
  QCOMPARE(list.Items(2).ChangeNumber, 2u);
  QCOMPARE(list.Items(3).ChangeNumber, 2u);
  QCOMPARE(list.Items(4).ChangeNumber, 3u);
  QCOMPARE(list.BlockCount(), 0);
}

void SrcEditUndoListTest::lockedListAddsNothing() {
  TSrcEditUndoList list;
  list.Lock();
  list.Lock();
  AddTyped(list);
  list.Unlock();
  list.AddGroupBreak();
  QCOMPARE(list.ItemCount(), 0);
  list.Unlock();
  list.Unlock();
  AddTyped(list);
  QCOMPARE(list.ItemCount(), 1);
}

// Save, type, undo: unmodified again. Type, mark modified by program, undo: still modified.
void SrcEditUndoListTest::savedMarkFollowsTop() {
  TSrcEditUndoList list;
  QVERIFY(list.IsTopMarkedAsUnmodified());
  AddTyped(list);
  list.MarkTopAsUnmodified(true);
  QVERIFY(list.IsTopMarkedAsUnmodified());
  AddTyped(list);
  QVERIFY(!list.IsTopMarkedAsUnmodified());
  delete list.PopItem();
  QVERIFY(list.IsTopMarkedAsUnmodified());
  list.MarkTopAsUnmodified(false);
  QVERIFY(!list.IsTopMarkedAsUnmodified());
  delete list.PopItem();
  QVERIFY(!list.IsTopMarkedAsUnmodified());
}

// Once the saved state has dropped out of the history, no undo reaches it again.
void SrcEditUndoListTest::droppedSavedStateStaysModified() {
  TSrcEditUndoList fromEmpty;
  fromEmpty.SetMaxUndoActions(2);
  fromEmpty.MarkTopAsUnmodified(true);
  for (int i = 0; i < 3; ++i)
    AddTyped(fromEmpty);
  while (TSrcEditUndoItem *item = fromEmpty.PopItem())
    delete item;
  QVERIFY(!fromEmpty.IsTopMarkedAsUnmodified());

  TSrcEditUndoList fromEntry;
  fromEntry.SetMaxUndoActions(2);
  AddTyped(fromEntry);
  fromEntry.MarkTopAsUnmodified(true);
  AddTyped(fromEntry);
  AddTyped(fromEntry);
  while (TSrcEditUndoItem *item = fromEntry.PopItem())
    delete item;
  QVERIFY(!fromEntry.IsTopMarkedAsUnmodified());
}

void SrcEditUndoListTest::openBlockIsNeverDropped() {
  TSrcEditUndoList list;
  list.SetMaxUndoActions(10);
  AddTyped(list);
  list.BeginBlock();
  for (int i = 0; i < 1000; ++i)
    AddTyped(list, i);
  list.EndBlock();
  QCOMPARE(list.ItemCount(), 1000);
  QVERIFY(list.FullUndoImpossible());
  for (int i = 0; i < 1000; ++i)
    QCOMPARE(list.Items(i).ChangeNumber, 2u);
}

// A later action drops an old oversized block as a whole, never half of it.
void SrcEditUndoListTest::closedBlockIsDroppedWhole() {
  TSrcEditUndoList list;
  list.SetMaxUndoActions(3);
  list.BeginBlock();
  for (int i = 0; i < 5; ++i)
    AddTyped(list, i);
  list.EndBlock();
  AddTyped(list, 99);
  QCOMPARE(list.ItemCount(), 1);
  QCOMPARE(list.Items(0).StartPos.Char, 99);
}

// Undo and redo move a group onto the other list entry by entry; the limit must
// not eat the group while it arrives, only the older ones.
void SrcEditUndoListTest::incomingGroupIsNeverDropped() {
  TSrcEditUndoList list;
  list.SetMaxUndoActions(3);
  AddTyped(list, 50);
  list.SetIncomingChangeNumber(7);
  for (int i = 0; i < 5; ++i) {
    auto *item = new TSrcEditUndoItem;
    item->Reason = urInsert;
    item->StartPos = {i + 1, 1};
    item->ChangeNumber = 7;
    list.PushItem(item);
  }
  list.SetIncomingChangeNumber(0);
  QCOMPARE(list.ItemCount(), 5);
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(list.Items(i).ChangeNumber, 7u);
    QCOMPARE(list.Items(i).StartPos.Char, i + 1);
  }
  QVERIFY(list.FullUndoImpossible());
}

// A limit of 0 frees each entry as it is pushed; the push must not read it afterwards.
void SrcEditUndoListTest::pushBeyondZeroLimitStillAnnounces() {
  TSrcEditUndoList list;
  list.SetMaxUndoActions(0);
  int added = 0;
  list.OnAddedUndo = [&](TSrcEditUndoList *) { ++added; };
  AddTyped(list);
  list.AddGroupBreak();
  QCOMPARE(list.ItemCount(), 0);
  QCOMPARE(added, 1);
}

void SrcEditUndoListTest::addedUndoFiresOncePerBlock() {
  TSrcEditUndoList list;
  QList<int> depths;
  list.OnAddedUndo = [&](TSrcEditUndoList *l) { depths << l->BlockCount(); };
  list.BeginBlock();
  AddTyped(list);
  AddTyped(list);
  list.EndBlock();
  QCOMPARE(depths, (QList<int>{1, 1, 0}));
  depths.clear();
  list.BeginBlock();
  list.EndBlock(); // an empty block announces nothing
  QVERIFY(depths.isEmpty());
}

void SrcEditUndoListTest::assignCopiesEntriesNotMark() {
  TSrcEditUndoList source;
  source.SetMaxUndoActions(50);
  source.AddChange(urDelete, {1, 2}, {3, 4}, "gone", smColumn);
  source.MarkTopAsUnmodified(true);
  source.SetInsideRedo(true);
  TSrcEditUndoList copy;
  copy.Assign(source);
  QCOMPARE(copy.ItemCount(), 1);
  QCOMPARE(copy.Items(0).Text, QString("gone"));
  QCOMPARE(copy.Items(0).SelectionMode, smColumn);
  QCOMPARE(copy.Items(0).EndPos, (TBufferCoord{3, 4}));
  QCOMPARE(copy.MaxUndoActions(), 50);
  QVERIFY(copy.InsideRedo());
  QCOMPARE(copy.NextChangeNumber(), source.NextChangeNumber());
  QVERIFY(!copy.IsTopMarkedAsUnmodified());
  QVERIFY(copy.PeekItem() != source.PeekItem());
}

void SrcEditUndoListTest::itemsOutsideRaises() {
  TSrcEditUndoList list;
  QVERIFY_THROWS_EXCEPTION(EListError, list.Items(0));
}

void SrcEditUndoListTest::emptyListAnswers() {
  TSrcEditUndoList list;
  QCOMPARE(list.PopItem(), nullptr);
  QCOMPARE(list.PeekItem(), nullptr);
  QCOMPARE(list.LastChangeReason(), urNothing);
  QVERIFY(!list.CanUndo());
  list.PushItem(nullptr);
  QCOMPARE(list.ItemCount(), 0);
}

// Steps live in pooled slabs: several slabs' worth, half freed and made anew in the
// freed slots, keep every value, and emptied slabs go back but for one kept in reserve.
void SrcEditUndoListTest::pooledStepsKeepValuesAndGiveSlabsBack() {
  const int slabsBefore = TSrcEditUndoItem::PoolSlabCount();
  constexpr int Count = 150000; // over three slabs
  TSrcEditUndoList undo, redo;
  undo.SetMaxUndoActions(Count);
  redo.SetMaxUndoActions(Count);
  for (int i = 0; i < Count; ++i)
    undo.AddChange(urDelete, {i, 1}, {i + 1, 1}, QString::number(i), smNormal);
  QVERIFY(TSrcEditUndoItem::PoolSlabCount() >= slabsBefore + 3);
  // Every other step dies on its way to the other list; new edits fill the holes.
  for (int i = Count - 1; i >= 0; --i) {
    std::unique_ptr<TSrcEditUndoItem> step(undo.PopItem());
    if (i % 2 == 0)
      redo.PushItem(step.release());
  }
  for (int i = 0; i < Count / 2; ++i)
    undo.AddChange(urInsert, {i, 2}, {i, 2}, QStringLiteral("n%1").arg(i), smNormal);
  QCOMPARE(redo.ItemCount(), Count / 2);
  for (int k = 0; k < redo.ItemCount(); ++k) {
    const TSrcEditUndoItem &step = redo.Items(k);
    const int i = Count - 2 - 2 * k;
    QCOMPARE(step.Text, QString::number(i));
    QCOMPARE(step.StartPos, (TBufferCoord{i, 1}));
    QCOMPARE(step.Reason, urDelete);
  }
  for (int i = 0; i < Count / 2; ++i) {
    QCOMPARE(undo.Items(i).Text, QStringLiteral("n%1").arg(i));
    QCOMPARE(undo.Items(i).StartPos, (TBufferCoord{i, 2}));
  }
  undo.Clear();
  redo.Clear();
  QVERIFY(TSrcEditUndoItem::PoolSlabCount() <= std::max(slabsBefore, 1));
}

QTEST_GUILESS_MAIN(SrcEditUndoListTest)
#include "SrcEditUndoList_test.moc"
