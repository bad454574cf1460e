// A fast case-insensitive table of ASCII words with flags: keywords, tag names, CSS names, PHP functions.
#include "platform/highlighters/SrcWordTable.h"

#include <QList>

// Stores lower-cased ASCII words in an open-addressed hash table with linear probing, each with
// its flag bits. Adding and finding use the same hash and case folding, so both walk the same run
// of slots. A slot with zero flags is free and ends that walk, so the table must always keep some
// slots free.
static inline char16_t LowerAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

bool TSrcWordTable::HashOf(QStringView word, uint32_t &hash) {
  uint32_t h = 2166136261u;
  for (QChar qc : word) {
    const char16_t c = qc.unicode();
    if (c > 127) return false;
    h = (h ^ LowerAscii(c)) * 16777619u;
  }
  hash = h;
  return true;
}

void TSrcWordTable::Clear() {
  FSlots.clear();
  FCount = 0;
}

// The size starts at 64 and doubles, staying a power of two, so that size minus one works as a bit
// mask. Entries are placed afresh from their stored hashes because the mask has changed.
void TSrcWordTable::Grow() {
  std::vector<TSlot> old;
  old.swap(FSlots);
  FSlots.resize(old.empty() ? 64 : old.size() * 2);
  const size_t mask = FSlots.size() - 1;
  for (TSlot &s : old) {
    if (!s.Flags) continue;
    size_t i = s.Hash & mask;
    while (FSlots[i].Flags) i = (i + 1) & mask;
    FSlots[i] = std::move(s);
  }
}

void TSrcWordTable::Add(QStringView word, uint32_t flags) {
  uint32_t hash;
  if (word.isEmpty() || !flags || !HashOf(word, hash)) return;
  // Keeps the table at most half full: 64 slots hold 32 words, and with those in place the next
  // call gives 66 > 64 and doubles it. An empty table gives 2 > 0, so the first slots are made
  // here too.
  if (size_t(FCount + 1) * 2 > FSlots.size()) Grow();
  std::string key;
  key.reserve(size_t(word.size()));
  for (QChar c : word) key.push_back(char(LowerAscii(c.unicode())));
  const size_t mask = FSlots.size() - 1;
  size_t i = hash & mask;
  while (FSlots[i].Flags) {
    if (FSlots[i].Hash == hash && FSlots[i].Key == key) {
      FSlots[i].Flags |= flags;
      return;
    }
    i = (i + 1) & mask;
  }
  FSlots[i].Key = std::move(key);
  FSlots[i].Hash = hash;
  FSlots[i].Flags = flags;
  ++FCount;
}

void TSrcWordTable::AddWords(QStringView words, uint32_t flags) {
  for (QStringView w : words.split(u' ', Qt::SkipEmptyParts)) Add(w.trimmed(), flags);
}

uint32_t TSrcWordTable::Find(QStringView word) const {
  uint32_t hash;
  if (FSlots.empty() || word.isEmpty() || !HashOf(word, hash)) return 0;
  const size_t mask = FSlots.size() - 1;
  const size_t n = size_t(word.size());
  for (size_t i = hash & mask; FSlots[i].Flags; i = (i + 1) & mask) {
    const TSlot &s = FSlots[i];
    // The equal length also keeps the character comparison below inside the key.
    if (s.Hash != hash || s.Key.size() != n) continue;
    size_t k = 0;
    while (k < n && char16_t(s.Key[k]) == LowerAscii(word[qsizetype(k)].unicode())) ++k;
    if (k == n) return s.Flags;
  }
  return 0;
}
