// Tests of moving files to the trash.
#include "platform/shell/Trash.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Moves files to a trash inside a temporary folder by pointing XDG_DATA_HOME there, so the user's
// own trash is not touched. init gives each test function a data folder named after it, such as
// data-missingFileIsReported, and cleanup puts the old value back. The tests then look at the
// files on disk, not only at the returned result.
class TrashTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void fileLandsInTheTrashEvenWithoutADataFolder();
  void missingFileIsReported();

private:
  QTemporaryDir FDir;
  QByteArray FOldDataHome;
};

void TrashTest::init() {
  FOldDataHome = qgetenv("XDG_DATA_HOME");
  // A data folder that does not exist yet: the move must still reach the trash.
  qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("data-%1").arg(QTest::currentTestFunction()))));
}

void TrashTest::cleanup() { qputenv("XDG_DATA_HOME", FOldDataHome); }

void TrashTest::fileLandsInTheTrashEvenWithoutADataFolder() {
  const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  QVERIFY(!QFileInfo::exists(dataHome));
  const QString work = FDir.filePath(QStringLiteral("work"));
  QVERIFY(QDir().mkpath(work));
  const QString path = work + QStringLiteral("/old page.html");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<p>old</p>");
  file.close();
  // The current folder must not matter (a broken trash drops files below it).
  const QString before = QDir::currentPath();
  QDir::setCurrent(work);
  QString error;
  const bool moved = MoveFileToTrash(path, &error);
  // Restored before the checks, because a failing QVERIFY leaves the function at once and the
  // later test would start in the wrong folder.
  QDir::setCurrent(before);
  QVERIFY2(moved, qPrintable(error));
  QVERIFY(!QFileInfo::exists(path));
  QFile trashed(dataHome + QStringLiteral("/Trash/files/old page.html"));
  QVERIFY(trashed.open(QIODevice::ReadOnly));
  QCOMPARE(trashed.readAll(), QByteArray("<p>old</p>"));
  // The trash keeps a second file per entry, the .trashinfo record, next to the moved content.
  QVERIFY(QFileInfo::exists(dataHome + QStringLiteral("/Trash/info/old page.html.trashinfo")));
  QVERIFY(!QFileInfo::exists(work + QStringLiteral("/files")));
}

void TrashTest::missingFileIsReported() {
  QString error;
  QVERIFY(!MoveFileToTrash(FDir.filePath(QStringLiteral("gone.txt")), &error));
  QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TrashTest)
#include "Trash_test.moc"
