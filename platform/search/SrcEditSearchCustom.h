// The search engine interface that the editor's search and replace and the find commands call.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>

// Search options, one bit each; the editor's search and replace takes the whole set, an engine
// reads only match case and whole word.
enum TSrcSearchOption : unsigned {
  ssoMatchCase = 0x01,
  ssoWholeWord = 0x02,
  ssoBackwards = 0x04,
  ssoEntireScope = 0x08,
  ssoSelectedOnly = 0x10,
  ssoReplace = 0x20,
  ssoReplaceAll = 0x40,
  ssoPrompt = 0x80,
};
using TSrcSearchOptions = unsigned;

// A search engine: set a pattern and options, search one text (a line, or lines joined by CR LF,
// where a line break counts two characters), then read the hits of that last search. An engine
// keeps the state of its last search, so each thread uses an instance of its own.
class TSrcEditSearchCustom : public QObject {
  Q_OBJECT
public:
  explicit TSrcEditSearchCustom(QObject *owner = nullptr) : QObject(owner) {}

  QString Pattern() const { return FPattern; }
  virtual void SetPattern(const QString &value);
  TSrcSearchOptions Options() const { return FOptions; }
  virtual void SetOptions(TSrcSearchOptions value);

  // Searches the whole text and answers the number of hits; hits never overlap and come from
  // left to right. An empty pattern has no hits. A failed search answers 0 and leaves ErrorText.
  virtual int FindAll(const QString &text) = 0;
  // Whether the text holds a hit; the hits read afterwards are that first one only.
  virtual bool FindFirst(const QString &text) = 0;
  // False only when no text that the bytes decode to as ANSI or UTF-8 (breaks made CR LF) can
  // hold a hit, so a caller may skip decoding them; an engine that cannot tell answers true.
  virtual bool MayFindInBytes(QByteArrayView bytes) const {
    Q_UNUSED(bytes);
    return true;
  }

  int ResultCount() const { return int(FPositions.size()); }
  // 1-based character position of hit `index` (from 0) in the text last searched; 0 outside.
  int Result(int index) const;
  // Length of hit `index`; 0 outside.
  int Length(int index) const;

  // The text that replaces hit `index` of the last search. The plain engine answers the
  // replacement unchanged; the regular-expression engine fills in the hit's groups.
  virtual QString Replace(int index, const QString &replacement) const { return replacement; }

  // Why the pattern or the last search failed; empty when neither did.
  QString ErrorText() const { return FPatternError.isEmpty() ? FSearchError : FPatternError; }
  bool Failed() const { return !ErrorText().isEmpty(); }

protected:
  // Drops the hits of the previous search.
  virtual void ClearResults();
  void AddResult(int offset, int length) {
    FPositions.append(offset);
    FLengths.append(length);
  }

  QString FPattern;
  TSrcSearchOptions FOptions = 0;
  // A pattern error lasts until the pattern or the options change; a search error (a match limit)
  // until the next search.
  QString FPatternError;
  QString FSearchError;
  // 0-based offsets and lengths of the hits of the last search.
  QList<int> FPositions;
  QList<int> FLengths;
};
