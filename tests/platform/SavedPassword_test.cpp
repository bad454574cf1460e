// Tests of the saved-password cipher. The expected fields were computed apart
// from this code: the key digest by the published RIPEMD-256, the blocks by
// OpenSSL's Blowfish (Python cryptography) in ECB mode with the feedback rule applied by hand.
#include "platform/crypto/SavedPassword.h"
#include "platform/ini/MemIniFile.h"

#include <QtTest>

// Checks that EncodeSavedPassword and DecodeSavedPassword undo each other and agree with fixed
// fields of hex digits. Both use a cipher key held for the whole process, so cleanup sets it back
// after each test and the order of tests does not matter. Damaged fields and passwords that cannot
// be encoded give an empty string.
class SavedPasswordTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup() { SetPasswordCipherKey(QString()); }
  void fixedFields_data();
  void fixedFields();
  void decodeAcceptsLowerCase();
  void roundTrip_data();
  void roundTrip();
  void damagedFieldDecodesToNothing_data();
  void damagedFieldDecodesToNothing();
  void keySettingChangesTheField();
  void passwordOutsideTheCodePageIsNotSaved();
};

void SavedPasswordTest::fixedFields_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("field");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("one byte, tail only") << "a" << "2B";
  QTest::newRow("six bytes") << "secret" << "397BC4FAD0D2";
  QTest::newRow("seven bytes") << "1234567" << "7B2C94BC809046";
  // Eight bytes make a full block. The row below starts with the same 16 digits and adds two for
  // the ninth byte, so a tail is neither padded nor changes the blocks before it.
  QTest::newRow("one full block") << "12345678" << "56D60595B67F0106";
  QTest::newRow("block and one byte") << "123456789" << "56D60595B67F01064E";
  QTest::newRow("two blocks and a tail, umlauts as 1252")
      << QString::fromUtf8("Passwört!Passwört!") << "E721164978A9B095D01073C9A1CE4F44A7FB";
  // Three characters give three bytes and six digits. In UTF-8 they would take seven bytes.
  QTest::newRow("euro sign is byte 80") << QString::fromUtf8("€äß") << "CAFA78";
}

void SavedPasswordTest::fixedFields() {
  QFETCH(QString, password);
  QFETCH(QString, field);
  QCOMPARE(EncodeSavedPassword(password), field);
  QCOMPARE(DecodeSavedPassword(field), password);
}

void SavedPasswordTest::decodeAcceptsLowerCase() {
  QCOMPARE(DecodeSavedPassword("397bc4fad0d2"), QString("secret"));
  QCOMPARE(DecodeSavedPassword("397BC4fad0D2"), QString("secret"));
}

void SavedPasswordTest::roundTrip_data() {
  QTest::addColumn<QString>("password");
  // Lengths 1 to 25 cover tails alone, one to three full blocks, and every tail length from 0 to 7
  // behind a block.
  for (int n = 1; n <= 25; ++n) {
    QString p;
    for (int i = 0; i < n; ++i)
      p += QChar(u'!' + (i * 13 + n) % 90);
    QTest::addRow("%d characters", n) << p;
  }
  QTest::newRow("blanks and separators") << " a $~separator~$ b ";
  QTest::newRow("every 1252 letter") << QString::fromUtf8("ÄÖÜäöüß€‰œ");
}

void SavedPasswordTest::roundTrip() {
  QFETCH(QString, password);
  const QString field = EncodeSavedPassword(password);
  // Each character is one byte in code page 1252 and each byte two hex digits, so the field is
  // exactly twice as long.
  QCOMPARE(field.size(), password.size() * 2);
  QCOMPARE(field, field.toUpper());
  QCOMPARE(DecodeSavedPassword(field), password);
}

void SavedPasswordTest::damagedFieldDecodesToNothing_data() {
  QTest::addColumn<QString>("field");
  QTest::newRow("odd length") << "397BC4FAD0D";
  QTest::newRow("not hex") << "397BC4FAD0XY";
  // QByteArray::fromHex skips characters that are not hex digits and would accept this field, so
  // the decoder has to be stricter than that.
  QTest::newRow("blank inside") << "397B C4FAD0D2";
  QTest::newRow("plain text") << "secret";
  QTest::newRow("non-ASCII") << QString::fromUtf8("ä1");
}

void SavedPasswordTest::damagedFieldDecodesToNothing() {
  QFETCH(QString, field);
  QCOMPARE(DecodeSavedPassword(field), QString());
}

void SavedPasswordTest::keySettingChangesTheField() {
  QCOMPARE(PasswordCipherKey(), QString("Kq7vMx2LpR9tWz4HbN6cYf3JdG8"));
  SetPasswordCipherKey("other key");
  QCOMPARE(EncodeSavedPassword("secret"), QString("7DEF4D8B3344"));
  QCOMPARE(DecodeSavedPassword("7DEF4D8B3344"), QString("secret"));
  // A key passed as an argument takes the place of the one set, so a field made with the default
  // key can be read while another key is active.
  QCOMPARE(DecodeSavedPassword("397BC4FAD0D2", kPasswordCipherKeyDefault), QString("secret"));
  SetPasswordCipherKey(QString());
  QCOMPARE(PasswordCipherKey(), kPasswordCipherKeyDefault);
}

void SavedPasswordTest::passwordOutsideTheCodePageIsNotSaved() {
  // The flag starts with the opposite of the expected result, and is false again before the second
  // call. Both calls must therefore set it themselves.
  bool ok = true;
  QCOMPARE(EncodeSavedPassword(QString::fromUtf8("пароль"), &ok), QString());
  QVERIFY(!ok);
  EncodeSavedPassword("plain", &ok);
  QVERIFY(ok);
}

QTEST_APPLESS_MAIN(SavedPasswordTest)
#include "SavedPassword_test.moc"
