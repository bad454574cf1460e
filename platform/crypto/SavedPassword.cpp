// The saved-password form of data/ftp.dat and data/database.dat.
#include "platform/crypto/SavedPassword.h"

#include "platform/crypto/Ripemd256.h"
#include "platform/text/Windows1252.h"

#include <nettle/blowfish.h>

#include <cstring>

namespace {

// Turns passwords into hex fields and back. Text becomes Windows-1252 bytes, these pass through a
// Blowfish cipher keyed with a hash of the key text, and the result is written as hex; decoding
// takes the same path backwards. The overloads without a key read one process-wide key at each
// call, so a change applies from the next call on. A field can only be read with the key it was
// written with.
QString &CurrentKey() {
  static QString key = kPasswordCipherKeyDefault;
  return key;
}

constexpr int kBlock = BLOWFISH_BLOCK_SIZE;

} // namespace

// The default is substituted only here. The overloads that take a key pass an empty one on
// unchanged.
void SetPasswordCipherKey(const QString &key) {
  CurrentKey() = key.isEmpty() ? kPasswordCipherKeyDefault : key;
}

QString PasswordCipherKey() { return CurrentKey(); }

// Holds the nettle types, so the header does not need them. Once the constructor has filled it,
// both directions only read it.
struct TSavedPasswordCipher::TContext {
  blowfish_ctx Ctx;
  uint8_t Initial[kBlock];
};

TSavedPasswordCipher::TSavedPasswordCipher(const QString &key) : FContext(new TContext) {
  // The digest is 32 bytes whatever the length of the key text, so the Blowfish key size is
  // constant.
  const QByteArray digest = TRipemd256::Hash(EncodeWindows1252(key));
  // A weak key is still a usable schedule; the stored form must not depend on it.
  blowfish_set_key(&FContext->Ctx, size_t(digest.size()),
                   reinterpret_cast<const uint8_t *>(digest.constData()));
  uint8_t ones[kBlock];
  std::memset(ones, 0xFF, kBlock);
  blowfish_encrypt(&FContext->Ctx, kBlock, FContext->Initial, ones);
}

TSavedPasswordCipher::~TSavedPasswordCipher() { delete FContext; }

QByteArray TSavedPasswordCipher::Encrypt(const QByteArray &plain) const {
  QByteArray out(plain.size(), Qt::Uninitialized);
  uint8_t feedback[kBlock];
  // Works on a copy, so every call starts from the same block and one object can serve several
  // fields.
  std::memcpy(feedback, FContext->Initial, kBlock);
  const auto *in = reinterpret_cast<const uint8_t *>(plain.constData());
  auto *dst = reinterpret_cast<uint8_t *>(out.data());
  qsizetype pos = 0;
  for (; pos + kBlock <= plain.size(); pos += kBlock) {
    uint8_t block[kBlock];
    for (int i = 0; i < kBlock; ++i)
      block[i] = in[pos + i] ^ feedback[i];
    blowfish_encrypt(&FContext->Ctx, kBlock, dst + pos, block);
    // The feedback accumulates over all cipher blocks so far, instead of being replaced by the
    // latest one.
    for (int i = 0; i < kBlock; ++i)
      feedback[i] ^= dst[pos + i];
  }
  // For 11 bytes, one block covers 0 to 7 and this handles the last 3. A length that is a multiple
  // of 8 skips it.
  if (pos < plain.size()) {
    uint8_t mask[kBlock];
    blowfish_encrypt(&FContext->Ctx, kBlock, mask, feedback);
    for (int i = 0; pos + i < plain.size(); ++i)
      dst[pos + i] = in[pos + i] ^ mask[i];
  }
  return out;
}

QByteArray TSavedPasswordCipher::Decrypt(const QByteArray &cipher) const {
  QByteArray out(cipher.size(), Qt::Uninitialized);
  uint8_t feedback[kBlock];
  std::memcpy(feedback, FContext->Initial, kBlock);
  const auto *in = reinterpret_cast<const uint8_t *>(cipher.constData());
  auto *dst = reinterpret_cast<uint8_t *>(out.data());
  qsizetype pos = 0;
  for (; pos + kBlock <= cipher.size(); pos += kBlock) {
    uint8_t block[kBlock];
    blowfish_decrypt(&FContext->Ctx, kBlock, block, in + pos);
    for (int i = 0; i < kBlock; ++i) {
      dst[pos + i] = block[i] ^ feedback[i];
      // Takes the cipher byte, not the plain one, to follow the same feedback sequence as Encrypt.
      feedback[i] ^= in[pos + i];
    }
  }
  if (pos < cipher.size()) {
    uint8_t mask[kBlock];
    // Encrypts here too: the tail was only combined with this mask by xor, and the same mask takes
    // it off again.
    blowfish_encrypt(&FContext->Ctx, kBlock, mask, feedback);
    for (int i = 0; pos + i < cipher.size(); ++i)
      dst[pos + i] = in[pos + i] ^ mask[i];
  }
  return out;
}

QString EncodeSavedPassword(const QString &password, bool *ok) {
  return EncodeSavedPassword(password, PasswordCipherKey(), ok);
}

QString EncodeSavedPassword(const QString &password, const QString &key, bool *ok) {
  bool encodable = true;
  const QByteArray plain = EncodeWindows1252(password, &encodable);
  if (ok)
    *ok = encodable;
  // Both cases give an empty field; only ok tells them apart, as it stays true for an empty
  // password.
  if (!encodable || plain.isEmpty())
    return QString();
  return QString::fromLatin1(TSavedPasswordCipher(key).Encrypt(plain).toHex().toUpper());
}

QString DecodeSavedPassword(const QString &field) {
  return DecodeSavedPassword(field, PasswordCipherKey());
}

QString DecodeSavedPassword(const QString &field, const QString &key) {
  if (field.isEmpty() || field.size() % 2 != 0)
    return QString();
  // QByteArray::fromHex skips characters that are no hex digits, so without this check a damaged
  // field would decode to some other, shorter text.
  for (const QChar c : field) {
    const char16_t u = c.unicode();
    const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (!hex)
      return QString();
  }
  const QByteArray cipher = QByteArray::fromHex(field.toLatin1());
  return DecodeWindows1252(TSavedPasswordCipher(key).Decrypt(cipher));
}
