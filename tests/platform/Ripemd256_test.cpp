// Tests of the RIPEMD-256 key hash against its published test vectors.
#include "platform/crypto/Ripemd256.h"

#include <QtTest>

// Compares TRipemd256 with fixed digests for whole messages, then checks that the same message fed
// in pieces gives the same result. The first test uses the one-step Hash, the second the Update
// calls followed by Final. The lengths are chosen around the 64-byte block, where buffering and
// padding change course.
class Ripemd256Test : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void publishedVectors_data();
  void publishedVectors();
  void splitUpdatesGiveTheSameDigest();
};

void Ripemd256Test::publishedVectors_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<QByteArray>("digest");
  QTest::newRow("empty") << QByteArray()
                         << QByteArray("02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d");
  QTest::newRow("a") << QByteArray("a")
                     << QByteArray("f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925");
  QTest::newRow("abc") << QByteArray("abc")
                       << QByteArray("afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65");
  QTest::newRow("message digest")
      << QByteArray("message digest")
      << QByteArray("87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e");
  QTest::newRow("alphabet")
      << QByteArray("abcdefghijklmnopqrstuvwxyz")
      << QByteArray("649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133");
  // The padding needs at least 9 bytes, one marker and eight for the length. With 56 used only 8
  // are left in the block, so a second one is needed.
  QTest::newRow("56 bytes, two blocks of padding")
      << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
      << QByteArray("3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f");
  QTest::newRow("alphanumeric")
      << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
      << QByteArray("5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8");
  QTest::newRow("8 x 1234567890")
      << QByteArray("1234567890").repeated(8)
      << QByteArray("06fdcc7a409548aaf91368c06a6275b553e3f099bf0ea4edfd6778df89a890dd");
  // The length is exactly 15625 blocks of 64 bytes, so the last block holds nothing but padding.
  QTest::newRow("a million a")
      << QByteArray(1000000, 'a')
      << QByteArray("ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978");
}

void Ripemd256Test::publishedVectors() {
  QFETCH(QByteArray, message);
  QFETCH(QByteArray, digest);
  QCOMPARE(TRipemd256::Hash(message).toHex(), digest);
}

void Ripemd256Test::splitUpdatesGiveTheSameDigest() {
  QByteArray message;
  // Steps of 7 run through all 256 byte values before repeating, so zero bytes and bytes above 127
  // are included.
  for (int i = 0; i < 300; ++i)
    message.append(char(i * 7));
  const QByteArray whole = TRipemd256::Hash(message);
  // 55 is the longest piece whose padding would fit one block, 63 to 65 lie around the block's
  // edge, and 130 leaves two bytes over after two full blocks.
  for (int cut : {1, 55, 63, 64, 65, 130}) {
    // Each cut starts with a new object, so no state from the round before enters the digest.
    TRipemd256 hash;
    // Empty pieces (a view without any data pointer) change nothing.
    hash.Update(QByteArrayView());
    hash.Update(QByteArrayView(message).first(cut));
    hash.Update(QByteArrayView());
    hash.Update(QByteArrayView(message).sliced(cut));
    QCOMPARE(hash.Final(), whole);
  }
}

QTEST_APPLESS_MAIN(Ripemd256Test)
#include "Ripemd256_test.moc"
