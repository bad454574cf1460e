#include <QtTest>
class FtpClientTest : public QObject { Q_OBJECT };
QTEST_MAIN(FtpClientTest)
#include "FtpClient_test.moc"
