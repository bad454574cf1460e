// Tests of the loading window: it shows the logo, each loading step shows its text and grows the
// bar, and the bar and its frame look as they always have.
#include "app/uLoading.h"

#include <QApplication>
#include <QFrame>
#include <QtTest>

class LoadingTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void showsItsLogo();
  void stepShowsTextAndGrowsTheBar();
  void stepDrawsOnlyTheLoadingWindow();
  void eachStepDrawsOnce();
  void showingDrawsTheWindowOnce();
  void barLooksAsItsStyleSheet_data();
  void barLooksAsItsStyleSheet();
};

void LoadingTest::showsItsLogo() {
  TformLoading loading;
  const QImage logo = loading.imgLogo->pixmap().toImage();
  QCOMPARE(logo.size(), QSize(450, 92));
  QCOMPARE(logo.pixelColor(44, 70), QColor(51, 168, 51));  // the mark
  QCOMPARE(logo.pixelColor(440, 80), QColor(Qt::white));
  // The stored pixels are the picture in the source folder, pixel for pixel.
  const QImage source(QStringLiteral(HV_TEST_SOURCE_DIR "/app/images/loading-logo.png"));
  QVERIFY(!source.isNull());
  QCOMPARE(logo.convertToFormat(QImage::Format_RGB32), source.convertToFormat(QImage::Format_RGB32));
}

void LoadingTest::stepShowsTextAndGrowsTheBar() {
  TformLoading loading;
  LoadingStep(QStringLiteral("Load data..."), 66);
  QVERIFY(loading.labelLoading->text().isEmpty());  // no loading window shown: nothing happens
  formLoading = &loading;
  LoadingStep(QStringLiteral("Load data..."), 66);
  formLoading = nullptr;
  QCOMPARE(loading.labelLoading->text(), QStringLiteral("Load data..."));
  QCOMPARE(loading.shapeLoading->geometry(), QRect(1, 89, 66, 8));
}

// Counts the events of one type that reach an object.
class TEventCounter : public QObject {
public:
  TEventCounter(QObject *watched, QEvent::Type type) : FType(type) { watched->installEventFilter(this); }
  int Count = 0;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == FType)
      ++Count;
    return false;
  }

private:
  QEvent::Type FType;
};

// Collects what is drawn of a widget.
class TPaintedRegion : public QObject {
public:
  explicit TPaintedRegion(QWidget *watched) { watched->installEventFilter(this); }
  QRegion Painted;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      Painted += static_cast<QPaintEvent *>(event)->region();
    return false;
  }
};

// A shown loading window draws each step at once, only the parts the step changes, while what
// waits for the window being built stays queued until that window shows.
void LoadingTest::stepDrawsOnlyTheLoadingWindow() {
  TformLoading loading;
  loading.show();
  QVERIFY(QTest::qWaitForWindowExposed(&loading));
  QWidget building;
  TEventCounter label(loading.labelLoading, QEvent::Paint), bar(loading.shapeLoading, QEvent::Paint);
  TPaintedRegion logo(loading.imgLogo);
  TEventCounter waiting(&building, QEvent::User);
  QCoreApplication::postEvent(&building, new QEvent(QEvent::User));
  formLoading = &loading;
  LoadingStep(QStringLiteral("Load shortcuts..."), 220);
  formLoading = nullptr;
  QVERIFY(label.Count > 0);
  QVERIFY(bar.Count > 0);
  // The logo is drawn again only below the text.
  QVERIFY(!logo.Painted.contains(QPoint(10, 10)));
  QCOMPARE(waiting.Count, 0);
  QCoreApplication::sendPostedEvents(&building);
  QCOMPARE(waiting.Count, 1);
}

// Every drawing of a step goes to the window system and waits for it: a step draws its text and bar
// once, not a second time for the same change.
void LoadingTest::eachStepDrawsOnce() {
  TformLoading loading;
  loading.show();
  QVERIFY(QTest::qWaitForWindowExposed(&loading));
  QCoreApplication::processEvents();
  TEventCounter label(loading.labelLoading, QEvent::Paint), bar(loading.shapeLoading, QEvent::Paint);
  formLoading = &loading;
  const QStringList texts = {QStringLiteral("Load settings..."), QStringLiteral("Create menus..."),
                             QStringLiteral("Load shortcuts...")};
  for (int step = 0; step < texts.size(); ++step) {
    LoadingStep(texts[step], 100 + 50 * step);
    QCOMPARE(label.Count, step + 1);
    QCOMPARE(bar.Count, step + 1);
  }
  formLoading = nullptr;
  QCOMPARE(loading.labelLoading->text(), texts.last());
  QCOMPARE(loading.shapeLoading->width(), 200);
}

void LoadingTest::showingDrawsTheWindowOnce() {
  TformLoading loading;
  TEventCounter logo(loading.imgLogo, QEvent::Paint);
  ShowLoadingWindow(&loading);
  QVERIFY(QTest::qWaitForWindowExposed(&loading));
  QTRY_COMPARE(logo.Count, 1);
  QCoreApplication::processEvents();
  QCOMPARE(logo.Count, 1);
}

void LoadingTest::barLooksAsItsStyleSheet_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("sheet");
  QTest::newRow("frame") << "shapeLoadingBackground" << "border: 1px solid rgb(51,168,51); background: white;";
  QTest::newRow("bar") << "shapeLoading" << "background: rgb(51,168,51); border: none;";
}

void LoadingTest::barLooksAsItsStyleSheet() {
  QFETCH(QString, name);
  QFETCH(QString, sheet);
  TformLoading loading;
  formLoading = &loading;
  LoadingStep(QStringLiteral("Create forms..."), 300);
  formLoading = nullptr;
  auto *shape = loading.findChild<QFrame *>(name);
  QVERIFY(shape);
  QFrame reference;
  reference.resize(shape->size());
  reference.setStyleSheet(sheet);
  QCOMPARE(shape->grab().toImage().convertToFormat(QImage::Format_RGB32),
           reference.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(LoadingTest)
#include "Loading_test.moc"
