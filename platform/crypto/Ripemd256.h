// RIPEMD-256: the key hash of the saved-password cipher.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Incremental RIPEMD-256 (the 256-bit variant of RIPEMD-128: two lines of four
// rounds whose chaining words are swapped after each round).
class TRipemd256 {
public:
  TRipemd256() { Reset(); }
  void Reset();
  void Update(QByteArrayView data);
  // The 32-byte digest; the object must be Reset before further use.
  QByteArray Final();

  static QByteArray Hash(QByteArrayView data);

private:
  void Compress(const unsigned char *block);

  uint32_t FState[8];
  unsigned char FBuffer[64];
  int FBufferLength = 0;
  uint64_t FTotalLength = 0;
};
