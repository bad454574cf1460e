// Memory for big texts: huge pages where they fit.
#include "platform/text/TextMemory.h"

#include <cstdint>
#include <sys/mman.h>

// Rounds the start up and the end down to 2 MB, so the advice covers whole huge pages inside the
// buffer: 3 MB starting at address 1 MB gives 2 MB to 4 MB. A buffer holding none is left alone.
void AdviseHugePages(void *data, size_t size) {
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin)
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

QString DecodeIntoBigBuffer(QStringDecoder &decoder, QByteArrayView bytes) {
  QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
  // The advice comes before decoding because the first write to a page allocates it.
  AdviseHugePages(text.data(), size_t(text.size()) * sizeof(QChar));
  const QChar *end = decoder.appendToBuffer(text.data(), bytes);
  // requiredSpace is an upper bound, so the unused tail is cut off.
  text.truncate(end - text.constData());
  return text;
}
