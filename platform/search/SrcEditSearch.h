// The plain-text search engine: the search text as it stands, with match case and whole word.
#pragma once

#include "platform/search/SrcEditSearchCustom.h"

#include <QStringMatcher>

// Finds the pattern literally. Without match case, letters compare by Unicode case folding
// ("ÜBER" finds "über"). With whole word, a hit must not continue a word on either side: where
// the pattern begins (ends) with a word character, the character before (after) the hit must not
// be one. Word characters are letters, digits, combining marks and "_", umlauts included.
class TSrcEditSearch : public TSrcEditSearchCustom {
  Q_OBJECT
public:
  explicit TSrcEditSearch(QObject *owner = nullptr) : TSrcEditSearchCustom(owner) {}

  void SetPattern(const QString &value) override;
  void SetOptions(TSrcSearchOptions value) override;
  int FindAll(const QString &text) override;
  bool FindFirst(const QString &text) override;
  // Decided on the bytes for a pattern of ASCII characters without line breaks: only ASCII
  // bytes decode to ASCII characters. Without match case only bytes that are ASCII throughout
  // are decided, because a few other characters fold to ASCII letters (the Kelvin sign to "k").
  bool MayFindInBytes(QByteArrayView bytes) const override;
  // The most bytes a hit that MayFindInBytes looks for spans (the pattern's), so that a file may
  // be checked in parts overlapping by one byte less; 0 when only the whole file can be checked.
  qsizetype BytesSpan() const { return FAsciiPattern.size(); }
  // For bytes that are ASCII throughout, each a character and lines broken by CR LF, a lone CR or a lone LF:
  // the hits FindAll gives on the text they decode to, found on the bytes themselves; Result and Length then
  // read byte places (a break there counts the bytes it has). -1 (no hits) when the bytes are not ASCII
  // throughout or MayFindInBytes cannot decide on them.
  int FindAllInAscii(QByteArrayView bytes);

  // Whether the character (a whole surrogate pair) that ends just before `offset` or starts at
  // `offset` belongs to a word.
  static bool IsWordCharBefore(QStringView text, int offset);
  static bool IsWordCharAt(QStringView text, int offset);

private:
  int Find(const QString &text, bool firstOnly);
  void PrepareAsciiPattern();

  // Built once per pattern and case option: the editor searches line by line.
  QStringMatcher FMatcher{QString(), Qt::CaseInsensitive};
  // The pattern's bytes (lower case without match case) when MayFindInBytes can decide; else empty.
  QByteArray FAsciiPattern;
};
