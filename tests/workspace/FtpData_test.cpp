#include <QtTest>
class FtpDataTest : public QObject { Q_OBJECT };
QTEST_MAIN(FtpDataTest)
#include "FtpData_test.moc"
