// The saved-password form of data/ftp.dat and data/database.dat.
#pragma once

#include <QByteArray>
#include <QString>

// The built-in cipher key: the default of the setting Security/PasswordCipherKey.
inline constexpr QLatin1StringView kPasswordCipherKeyDefault{"Kq7vMx2LpR9tWz4HbN6cYf3JdG8"};

// The key the two account lists use; the start-up sets it from the setting.
// An empty key means the built-in one.
void SetPasswordCipherKey(const QString &key);
QString PasswordCipherKey();

// Blowfish keyed with RIPEMD-256 of the key text, in the feedback mode stored
// passwords were written with: F starts as E(FF..FF); a full block P gives
// C = E(P xor F), then F = C xor F; a tail of n bytes gives P xor E(F) cut to
// n bytes. The cipher text is as long as the plain text.
class TSavedPasswordCipher {
public:
  explicit TSavedPasswordCipher(const QString &key);
  ~TSavedPasswordCipher();
  TSavedPasswordCipher(const TSavedPasswordCipher &) = delete;
  TSavedPasswordCipher &operator=(const TSavedPasswordCipher &) = delete;

  // Each call starts again from the initial block.
  QByteArray Encrypt(const QByteArray &plain) const;
  QByteArray Decrypt(const QByteArray &cipher) const;

private:
  struct TContext;
  TContext *FContext;
};

// Password text to field text: Windows-1252 bytes, enciphered, two upper-case
// hex digits per byte. An empty password gives an empty field. A password with
// characters that Windows-1252 cannot hold clears *ok and gives an empty field.
QString EncodeSavedPassword(const QString &password, bool *ok = nullptr);
QString EncodeSavedPassword(const QString &password, const QString &key, bool *ok = nullptr);

// Field text to password text; hex digits of either case. A damaged field (odd
// length, a character that is no hex digit) gives an empty password.
QString DecodeSavedPassword(const QString &field);
QString DecodeSavedPassword(const QString &field, const QString &key);
