// The run-time binding of the MySQL client library: all functions or none.
#include "tools/MysqlLibrary.h"

#include <QtTest>

// Loads the client library at run time and checks that the binding is complete or absent. Each
// data row names a library and the status expected from Load: 3 when it is bound, 2 when a
// function is missing, 1 when there is no such file. Unload must bring any of them back to 0.
class MysqlLibraryTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void statusByLibrary_data();
  void statusByLibrary();
};

void MysqlLibraryTest::statusByLibrary_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("status");
  QTest::newRow("client library") << QString::fromLatin1(TMysqlLibrary::DefaultName) << 3;
  QTest::newRow("missing") << "/nonexistent/libmariadb.so.3" << 1;
  QTest::newRow("one function missing") << HV_MYSQL_PARTIAL_LIBRARY << 2;
}

void MysqlLibraryTest::statusByLibrary() {
  QFETCH(QString, name);
  QFETCH(int, status);
  TMysqlLibrary library;
  QCOMPARE(library.Load(name), status);
  QCOMPARE(library.Status(), status);
  QCOMPARE(library.Name(), name);
  QCOMPARE(library.IsLoaded(), status == 3);
  // Nothing is callable unless everything is.
  QCOMPARE(library.mysql_init != nullptr, status == 3);
  QCOMPARE(library.mysql_select_db != nullptr, status == 3);
  QCOMPARE(library.Reason().isEmpty(), status == 3);
  if (status == 2)
    QVERIFY(library.Reason().contains("mysql_error"));
  // Only status 3 leaves mysql_init callable, and the handle must be closed before Unload clears
  // the pointers.
  if (status == 3) {
    MYSQL *handle = library.mysql_init(nullptr);
    QVERIFY(handle);
    library.mysql_close(handle);
  }
  library.Unload();
  QCOMPARE(library.Status(), 0);
  QVERIFY(!library.mysql_init);
}

QTEST_GUILESS_MAIN(MysqlLibraryTest)
#include "MysqlLibrary_test.moc"
