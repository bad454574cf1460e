// RIPEMD-256: the key hash of the saved-password cipher.
#include "platform/crypto/Ripemd256.h"

#include <cstring>

namespace {

// Computes a 32-byte digest by running two parallel lines of 64 steps over each 64-byte block.
// Update feeds whole blocks to Compress and keeps the remainder in FBuffer. Final pads that
// remainder through Update itself, then writes the state out in little-endian order. FState,
// FBufferLength and FTotalLength carry over between calls, so data may arrive in pieces of
// different sizes. Final leaves the padded state behind, and Reset must run before the object
// hashes again.
constexpr uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr uint32_t F1(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t F2(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t F3(uint32_t x, uint32_t y, uint32_t z) { return (x | ~y) ^ z; }
constexpr uint32_t F4(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }

// Indexed by round * 16 + i. Each row of 16 is a permutation of 0 to 15, so a round reads every
// message word once.
constexpr int kLeftWord[64] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8, 9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,
    3, 10, 14, 4, 9,  15, 8,  1,  2, 7, 0,  6,  13, 11, 5,  12,
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2};
constexpr int kRightWord[64] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3, 12,
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1, 2,
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4, 13,
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
// The rotation counts stay within 5 to 15. Rol needs a count from 1 to 31, because a count of 0
// would shift a 32-bit value by 32, which is undefined.
constexpr int kLeftShift[64] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9, 8,
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7, 5,
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5, 12};
constexpr int kRightShift[64] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};
constexpr uint32_t kLeftConst[4] = {0x00000000u, 0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu};
constexpr uint32_t kRightConst[4] = {0x50A28BE6u, 0x5C4DD124u, 0x6D703EF3u, 0x00000000u};

uint32_t LeftF(int round, uint32_t x, uint32_t y, uint32_t z) {
  switch (round) {
  case 0: return F1(x, y, z);
  case 1: return F2(x, y, z);
  case 2: return F3(x, y, z);
  default: return F4(x, y, z);
  }
}

// Takes the four functions in the reverse order of LeftF, so in the same round the two lines mix
// with different functions.
uint32_t RightF(int round, uint32_t x, uint32_t y, uint32_t z) {
  switch (round) {
  case 0: return F4(x, y, z);
  case 1: return F3(x, y, z);
  case 2: return F2(x, y, z);
  default: return F1(x, y, z);
  }
}

} // namespace

void TRipemd256::Reset() {
  static constexpr uint32_t kInit[8] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                        0x76543210u, 0xFEDCBA98u, 0x89ABCDEFu, 0x01234567u};
  std::memcpy(FState, kInit, sizeof FState);
  FBufferLength = 0;
  FTotalLength = 0;
}

void TRipemd256::Compress(const unsigned char *block) {
  uint32_t x[16];
  // Assembles each word from bytes, lowest first, so the result does not depend on the byte order
  // or alignment of the machine.
  for (int i = 0; i < 16; ++i)
    x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
           uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;

  // Words 0..3 are A B C D of the left line, 4..7 those of the right line.
  uint32_t l[4] = {FState[0], FState[1], FState[2], FState[3]};
  uint32_t r[4] = {FState[4], FState[5], FState[6], FState[7]};
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 16; ++i) {
      const int step = round * 16 + i;
      uint32_t t = Rol(l[0] + LeftF(round, l[1], l[2], l[3]) + x[kLeftWord[step]] +
                           kLeftConst[round],
                       kLeftShift[step]);
      // The words move round one place, and each old value is read before it is overwritten. The
      // new word must go in last, since l[1] is still needed for l[2].
      l[0] = l[3];
      l[3] = l[2];
      l[2] = l[1];
      l[1] = t;
      t = Rol(r[0] + RightF(round, r[1], r[2], r[3]) + x[kRightWord[step]] + kRightConst[round],
              kRightShift[step]);
      r[0] = r[3];
      r[3] = r[2];
      r[2] = r[1];
      r[1] = t;
    }
    // After round n the n-th chaining word of the two lines changes sides.
    const uint32_t swap = l[round];
    l[round] = r[round];
    r[round] = swap;
  }
  // Each half of the state receives its own line, so the swaps above are the only place where the
  // two halves influence each other.
  for (int i = 0; i < 4; ++i) {
    FState[i] += l[i];
    FState[i + 4] += r[i];
  }
}

void TRipemd256::Update(QByteArrayView data) {
  // An empty view may have no data pointer at all, and memcpy must never see one.
  if (data.isEmpty())
    return;
  const auto *p = reinterpret_cast<const unsigned char *>(data.data());
  qsizetype n = data.size();
  FTotalLength += uint64_t(n);
  if (FBufferLength > 0) {
    // With 60 bytes buffered and 10 arriving, take is 4. The full buffer is compressed and the
    // other 6 bytes end up at the start of FBuffer.
    const int take = int(qMin<qsizetype>(64 - FBufferLength, n));
    std::memcpy(FBuffer + FBufferLength, p, size_t(take));
    FBufferLength += take;
    p += take;
    n -= take;
    // Must return here, as the last line of the method would otherwise set FBufferLength to 0 and
    // lose the buffered bytes.
    if (FBufferLength < 64)
      return;
    Compress(FBuffer);
    FBufferLength = 0;
  }
  for (; n >= 64; p += 64, n -= 64)
    Compress(p);
  if (n > 0)
    std::memcpy(FBuffer, p, size_t(n));
  FBufferLength = int(n);
}

QByteArray TRipemd256::Final() {
  // Read before the padding goes through Update, which adds to FTotalLength.
  const uint64_t bits = FTotalLength * 8;
  unsigned char pad[72] = {0x80};
  // Fills up to byte 56 of a block, leaving 8 for the bit count. With 3 bytes buffered it is 53,
  // and 3 + 53 + 8 = 64. From 56 on a second block is needed; exactly 56 gives 64 + 8, the full 72
  // bytes of pad.
  const int padLength = FBufferLength < 56 ? 56 - FBufferLength : 120 - FBufferLength;
  for (int i = 0; i < 8; ++i)
    pad[padLength + i] = static_cast<unsigned char>(bits >> (8 * i));
  Update(QByteArrayView(reinterpret_cast<const char *>(pad), padLength + 8));
  QByteArray digest(32, Qt::Uninitialized);
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b)
      digest[4 * i + b] = char(FState[i] >> (8 * b));
  return digest;
}

QByteArray TRipemd256::Hash(QByteArrayView data) {
  TRipemd256 hash;
  hash.Update(data);
  return hash.Final();
}
