// Tests of FreeLater: freeing after the current event, once, and never twice.
#include "services/hdFreeUtilities.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

class FreeUtilitiesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void freesAfterTheCurrentEvent();
  void queuesOnce();
  void objectFreedInBetweenIsLeftAlone();
  void objectFreedFromItsOwnHandler();
};

void FreeUtilitiesTest::freesAfterTheCurrentEvent() {
  QPointer<QObject> object = new QObject;
  QVERIFY(FreeLater(object));
  QVERIFY(object);  // still there while the caller runs
  QCoreApplication::processEvents();
  QVERIFY(!object);
  QVERIFY(!FreeLater(nullptr));
}

void FreeUtilitiesTest::queuesOnce() {
  QPointer<QObject> object = new QObject;
  QVERIFY(FreeLater(object));
  QVERIFY(!FreeLater(object));
  QVERIFY(TFreeManager::Instance()->IsWaiting(object));
  QCoreApplication::processEvents();
  QVERIFY(!object);
}

void FreeUtilitiesTest::objectFreedInBetweenIsLeftAlone() {
  auto *first = new QObject;
  QVERIFY(FreeLater(first));
  delete first;  // leaves the list
  QVERIFY(!TFreeManager::Instance()->IsWaiting(first));
  // A new object may get the same address; the old queued freeing must not hit it.
  QPointer<QObject> second = new QObject;
  QCoreApplication::processEvents();
  QVERIFY(second);
  QVERIFY(FreeLater(second));
  QCoreApplication::processEvents();
  QVERIFY(!second);
}

void FreeUtilitiesTest::objectFreedFromItsOwnHandler() {
  QPointer<QPushButton> button = new QPushButton;
  connect(button, &QPushButton::clicked, button, [&] { QVERIFY(FreeLater(button)); });
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(button);
  QCoreApplication::processEvents();
  QVERIFY(!button);
}

QTEST_MAIN(FreeUtilitiesTest)
#include "FreeUtilities_test.moc"
