// Tests of the notes board: placing, dragging, the note menu, deleting, arranging and the copy text.
#include "documents/NoticeBoard.h"

#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>

// Drives a real notes board through its public calls and through synthetic mouse events, and
// checks where notes land, how they look, which ones are deleted and what text is copied. Dialogs
// are answered by a callback that init installs: it stores the request in FRequests and replies
// with FAnswer, so a test sets FAnswer before the action and counts the requests after it. init
// also fixes the board's clock, and cleanup takes both hooks out again. A method ending in _data
// feeds rows to the test it is named after, which runs once a row.
class NoticeBoardTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void notesSnapToTheGridAndTakeTheClocksHint();
  void dragSnapsAndNeverGoesToZero_data();
  void dragSnapsAndNeverGoesToZero();
  void sizeFromTheMenuIconAndBack();
  void menuWorksOnTheNoteOfItsComponent();
  void deleteFollowsTheQuestion_data();
  void deleteFollowsTheQuestion();
  void deleteAllAsksOnce();
  void arrangePlacesColumns();
  void copyTextIsExact();
  void addingByMouseTakesTheClickPoint();

private:
  QList<TModalRequest> FRequests;
  // The reply given to dialogs. 2 makes both delete questions keep the notes; 6 confirms the
  // question for one note and 1 the question for the whole board.
  int FAnswer = 2;
};

namespace {

// Delivers one event synchronously, without the window system. The point is global because the
// note moves under the cursor while it is dragged: the local position is worked out anew from the
// target's current place at each call. On release no button counts as held.
void SendMouse(QWidget *target, QEvent::Type type, const QPoint &global) {
  QMouseEvent event(type, target->mapFromGlobal(global), target->mapFromGlobal(global), global, Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

void NoticeBoardTest::init() {
  // Qt Test runs the test methods on one object, so requests and an answer left by the test before
  // must be reset here.
  FRequests.clear();
  FAnswer = 2;
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests << request;
    return TModalReply{FAnswer};
  });
  TNoticeBoard::SetClock([] { return QDateTime(QDate(2026, 12, 17), QTime(8, 5, 9)); });
}

void NoticeBoardTest::cleanup() {
  // The answerer holds a pointer to this test object, so it must not stay installed once the test
  // is over.
  SetModalAnswerer(nullptr);
  TNoticeBoard::SetClock(nullptr);
}

void NoticeBoardTest::notesSnapToTheGridAndTakeTheClocksHint() {
  TNoticeBoard board;
  TNoteFrame *note = board.AddNote(57, 33, 1, 2, QStringLiteral("  Text  "), QString());
  // Coordinates are cut down to a multiple of 10, not rounded to the nearest: 57 gives 50, where
  // rounding would give 60.
  QCOMPARE(note->pos(), QPoint(50, 30));
  QCOMPARE(note->size(), QSize(200, 100));
  QCOMPARE(note->memo->geometry(), QRect(0, 12, 200, 90));
  QCOMPARE(note->memo->toPlainText(), QStringLiteral("Text"));
  const QLocale locale = QLocale::system();
  // Built from the system locale, so the comparison also holds on machines with other date
  // formats.
  const QString hint = locale.toString(QDate(2026, 12, 17), QLocale::ShortFormat) + u' ' +
                       locale.toString(QTime(8, 5, 9), QLocale::LongFormat);
  QCOMPARE(note->Hint(), hint);
  QCOMPARE(note->memo->toolTip(), hint);
  // A hint passed in is kept; the clock steps in for an empty one.
  QCOMPARE(board.AddNote(0, 0, 0, 0, QString(), QStringLiteral("gegeben"))->Hint(), QStringLiteral("gegeben"));
}

void NoticeBoardTest::dragSnapsAndNeverGoesToZero_data() {
  QTest::addColumn<QList<QPoint>>("path");  // cursor offsets from the press, in turn
  QTest::addColumn<QPoint>("lands");
  QTest::newRow("right and down") << QList<QPoint>{{37, 24}} << QPoint(80, 60);
  // 50 - 20 gives 30 and 50 - 40 gives 10. The next two moves reach 5 and 1, which would snap to
  // 0, so x stays at 10.
  QTest::newRow("towards the left edge stops at 10")
      << QList<QPoint>{{-20, 0}, {-40, 0}, {-45, 0}, {-49, 0}} << QPoint(10, 40);
  // Both targets are below zero, 50 - 200 and 40 - 200, so the note must stay where it was rather
  // than be pushed to the edge.
  QTest::newRow("negative keeps the old coordinate") << QList<QPoint>{{-200, -200}} << QPoint(50, 40);
}

void NoticeBoardTest::dragSnapsAndNeverGoesToZero() {
  QFETCH(QList<QPoint>, path);
  TNoticeBoard board;
  board.resize(600, 400);
  TNoteFrame *note = board.AddNote(50, 40, 0, 3, QString(), QStringLiteral("h"));
  const QPoint start = note->mapToGlobal(QPoint(5, 5));
  SendMouse(note, QEvent::MouseButtonPress, start);
  // The first moves up to the drag distance do not move the note.
  for (int i = 0; i < QApplication::startDragDistance(); ++i)
    SendMouse(note, QEvent::MouseMove, start + path.first());
  // Those moves went straight to path.first(), in one row 37 px to the right, and the note still
  // stands: the threshold counts move events, not pixels.
  QCOMPARE(note->pos(), QPoint(50, 40));
  // The path starts again from its first point, now past the threshold. Offsets are measured from
  // the press, not from the previous move.
  for (const QPoint &by : path)
    SendMouse(note, QEvent::MouseMove, start + by);
  SendMouse(note, QEvent::MouseButtonRelease, start + path.last());
  QTEST(note->pos(), "lands");
}

void NoticeBoardTest::sizeFromTheMenuIconAndBack() {
  TNoticeBoard board;
  TNoteFrame *note = board.AddNote(10, 10, 0, 0, QString(), QStringLiteral("h"));
  board.ShowNoteMenu(note->imageNoticePopup, QPoint(0, 0));
  board.popupNoticeMemoLarge->trigger();
  board.popupNoticeMemo->hide();
  QCOMPARE(note->size(), QSize(250, 150));
  // The icon sits 11 px before the note's right edge: 250 - 11 = 239 here, and 150 - 11 = 139 once
  // the note is small again.
  QCOMPARE(note->imageNoticeDelete->x(), 239);
  // Opened again on the same note, so the check marks are read as a user would see them after the
  // change.
  board.ShowNoteMenu(note->imageNoticePopup, QPoint(0, 0));
  QVERIFY(board.popupNoticeMemoLarge->isChecked());
  QVERIFY(!board.popupNoticeMemoSmall->isChecked());
  board.popupNoticeMemoSmall->trigger();
  board.popupNoticeMemo->hide();
  QCOMPARE(note->size(), QSize(150, 80));
  QCOMPARE(note->memo->size(), QSize(150, 70));
  QCOMPARE(note->imageNoticeDelete->x(), 139);
}

void NoticeBoardTest::menuWorksOnTheNoteOfItsComponent() {
  TNoticeBoard board;
  TNoteFrame *first = board.AddNote(10, 10, 0, 0, QStringLiteral("eins"), QStringLiteral("h"));
  TNoteFrame *second = board.AddNote(200, 10, 0, 0, QStringLiteral("zwei"), QStringLiteral("h"));
  // The menu may be opened on the frame, its memo or an icon, and must lead back to the owning
  // note from there. The casts give the braced list a single element type.
  for (QWidget *component : {static_cast<QWidget *>(second), static_cast<QWidget *>(second->memo),
                             static_cast<QWidget *>(second->imageNoticeDelete)}) {
    board.ShowNoteMenu(component, QPoint(0, 0));
    QCOMPARE(board.PopupNote(), second);
    board.popupNoticeMemo->hide();
  }
  board.ShowNoteMenu(second->memo, QPoint(0, 0));
  board.popupNoticeMemoColorC->trigger();
  board.popupNoticeMemo->hide();
  QCOMPARE(second->Colour(), 2);
  // The other note shows that the colour went only to the note whose memo the menu was opened on.
  QCOMPARE(first->Colour(), 0);
  QCOMPARE(second->palette().color(QPalette::Window), QColor(159, 183, 253));
  QCOMPARE(second->memo->palette().color(QPalette::Base), QColor(189, 214, 253));
  // Cut and copy need a selection in that note's memo.
  board.ShowNoteMenu(second->memo, QPoint(0, 0));
  QVERIFY(!board.popupNoticeMemoCopy->isEnabled());
  board.popupNoticeMemo->hide();
  // The memo holds text, so selecting everything gives a real selection; the menu is then opened
  // afresh before its state is read.
  second->memo->selectAll();
  board.ShowNoteMenu(second->memo, QPoint(0, 0));
  QVERIFY(board.popupNoticeMemoCopy->isEnabled());
  board.popupNoticeMemo->hide();
}

void NoticeBoardTest::deleteFollowsTheQuestion_data() {
  QTest::addColumn<bool>("ask");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("OK") << true << 6 << true;
  QTest::newRow("cancel keeps it") << true << 2 << false;
  // The answer would cancel, so a deletion here shows that the question was not asked.
  QTest::newRow("question switched off") << false << 2 << true;
}

void NoticeBoardTest::deleteFollowsTheQuestion() {
  QFETCH(bool, ask);
  QFETCH(int, answer);
  QFETCH(bool, deleted);
  TMemIniFile settings;
  settings.WriteBool(QStringLiteral("Other"), QStringLiteral("DeleteEntry"), ask);
  SettingsIni = &settings;
  // Declared after settings and therefore destroyed before it: SettingsIni is cleared while the
  // object still exists, even when a failing QCOMPARE returns early.
  const auto restore = qScopeGuard([] { SettingsIni = nullptr; });
  FAnswer = answer;
  TNoticeBoard board;
  board.AddNote(10, 10, 0, 0, QStringLiteral("bleibt"), QStringLiteral("h"));
  TNoteFrame *note = board.AddNote(200, 10, 0, 0, QStringLiteral("weg"), QStringLiteral("h"));
  // The plain pointer would dangle after the deletion; the QPointer turns null when the note is
  // destroyed.
  QPointer<TNoteFrame> watch(note);
  // From the note's own delete icon: the click comes from a control of the note.
  QTest::mouseClick(note->imageNoticeDelete, Qt::LeftButton);
  QCOMPARE(FRequests.size(), ask ? 1 : 0);
  QCOMPARE(board.Notes().size(), deleted ? 1 : 2);
  QVERIFY(watch);  // freed only after the current event
  // No event loop runs here to carry out deferred deletions, so they are forced. Until then the
  // note is out of Notes() but alive, as it must outlive the click its own icon is handling.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(watch.isNull(), deleted);
  // Notes() is in order of adding, so the untouched first note is at the front in both outcomes.
  QCOMPARE(board.Notes().first()->memo->toPlainText(), QStringLiteral("bleibt"));
}

void NoticeBoardTest::deleteAllAsksOnce() {
  TNoticeBoard board;
  board.AddNote(10, 10, 0, 0, QStringLiteral("a"), QStringLiteral("h"));
  board.AddNote(200, 10, 0, 0, QStringLiteral("b"), QStringLiteral("h"));
  FAnswer = 2;
  board.DeleteAllNotes();
  QCOMPARE(board.Notes().size(), 2);
  FAnswer = 1;
  board.DeleteAllNotes();
  QCOMPARE(board.Notes().size(), 0);
  // Two calls with two notes on the board give two requests: one a call, not one a note.
  QCOMPARE(FRequests.size(), 2);
  QCOMPARE(FRequests[0].Kind, TModalRequest::MessageBox);
  QCOMPARE(FRequests[0].Caption, QStringLiteral("Bestätigung"));
}

void NoticeBoardTest::arrangePlacesColumns() {
  TNoticeBoard board;
  board.resize(800, 600);
  TNoteFrame *small1 = board.AddNote(500, 500, 0, 0, QString(), QStringLiteral("h"));
  TNoteFrame *large1 = board.AddNote(500, 500, 3, 0, QString(), QStringLiteral("h"));
  TNoteFrame *small2 = board.AddNote(500, 500, 0, 0, QString(), QStringLiteral("h"));
  TNoteFrame *large2 = board.AddNote(500, 500, 3, 0, QString(), QStringLiteral("h"));
  TNoteFrame *small3 = board.AddNote(500, 500, 0, 0, QString(), QStringLiteral("h"));
  // The notes start at one common point, so the result depends on size and age alone.
  board.Arrange();
  // The most recently made first within a size.
  QCOMPARE(large2->pos(), QPoint(10, 10));
  QCOMPARE(large1->pos(), QPoint(10, 220));
  // The small notes get a column of their own instead of filling up below the large ones. They
  // follow at their height of 80 plus a gap of 10: 10, 100, 190.
  QCOMPARE(small3->pos(), QPoint(320, 10));
  QCOMPARE(small2->pos(), QPoint(320, 100));
  QCOMPARE(small1->pos(), QPoint(320, 190));
}

void NoticeBoardTest::copyTextIsExact() {
  TNoticeBoard board;
  board.AddNote(10, 10, 0, 0, QStringLiteral("erste\nZeile zwei"), QStringLiteral("h"));
  board.AddNote(10, 10, 0, 0, QStringLiteral("letzte"), QStringLiteral("h"));
  const QString rule(30, u'=');
  // Newest note first, the reverse of Notes(). A note gives its lines, split at the line break,
  // then an empty line, the rule and another empty line, also after the last note.
  QCOMPARE(board.NotesText(), (QStringList{"letzte", "", rule, "", "erste", "Zeile zwei", "", rule, ""}));
}

void NoticeBoardTest::addingByMouseTakesTheClickPoint() {
  TNoticeBoard board;
  board.resize(400, 300);
  QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, QPoint(77, 45));
  // Without StartAdding a click on the board adds nothing.
  QCOMPARE(board.Notes().size(), 0);
  board.StartAdding();
  QVERIFY(board.Adding());
  QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, QPoint(77, 45));
  QCOMPARE(board.Notes().size(), 1);
  TNoteFrame *note = board.Notes().first();
  QCOMPARE(note->pos(), QPoint(70, 40));
  QCOMPARE(note->SizeIndex(), 0);
  QCOMPARE(note->Colour(), 3);
  // The mode ends by itself after one note.
  QVERIFY(!board.Adding());
}

QTEST_MAIN(NoticeBoardTest)
#include "NoticeBoard_test.moc"
