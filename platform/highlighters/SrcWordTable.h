// A fast case-insensitive table of ASCII words with flags: keywords, tag names, CSS names, PHP functions.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

// Open addressing over lower-cased ASCII keys; looking a word up allocates
// nothing. Words with characters above #127 are never found.
class TSrcWordTable {
public:
  // Adds the word or ORs the flags into an existing entry. Flags must not be 0.
  void Add(QStringView word, uint32_t flags = 1);
  // Adds every blank-separated word of the text.
  void AddWords(QStringView words, uint32_t flags = 1);
  // The entry's flags; 0 when the word is not in the table.
  uint32_t Find(QStringView word) const;
  bool Contains(QStringView word) const { return Find(word) != 0; }
  int Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  void Clear();

private:
  struct TSlot {
    std::string Key;
    uint32_t Hash = 0;
    uint32_t Flags = 0;  // 0: empty slot
  };
  static bool HashOf(QStringView word, uint32_t &hash);
  void Grow();

  std::vector<TSlot> FSlots;
  int FCount = 0;
};
