// The find command's pieces that the replace and the folder search share: hit nodes, progress, focus and messages.
#pragma once

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class TformChild;
struct TFolderListing;
class TSearchController;
class TSrcEditSearchCustom;

// A hit's 1-based line and column.
struct TSearchPlace {
  int Line = 0;
  int Column = 0;
};

// Lines and columns of offsets in lines joined by CR LF, where a line holds no break of its own:
// what the editor's character-index conversion gives, found by halving over the line starts.
class TTextPlaces {
public:
  explicit TTextPlaces(QStringView text);
  TSearchPlace PlaceOf(int offset) const;

private:
  std::vector<int> FStarts;
};

struct TSearchResult;

// Where hits land in bytes that are ASCII throughout, as in the text those bytes decode to: each CR LF, lone CR
// and lone LF a break of two characters, no break after the last line. Places are asked in ascending order,
// so the bytes are walked once.
class TAsciiPlaces {
public:
  explicit TAsciiPlaces(QByteArrayView bytes) : FBytes(bytes) {}
  // The line and column of the hit at byte `at` with its `length` bytes, its offset in the decoded text, the
  // text it holds and the context SearchContext gives there.
  void Describe(qsizetype at, int length, TSearchResult &result, QString &context);

private:
  // The decoded text of bytes [from, to), neither end inside a CR LF.
  QString Decoded(qsizetype from, qsizetype to) const;
  QByteArrayView FBytes;
  qsizetype FWalked = 0;     // the bytes before this are counted
  int FLine = 1;
  qsizetype FLineStart = 0;  // byte where FLine starts
  qsizetype FLoneBreaks = 0; // lone CRs and LFs before FWalked, each a character more in the text
};

// The long loops pump the event queue at most every 20 ms: cancel and repaint still work, and
// a pump per step would cost more than the step itself.
class TPumpGate {
public:
  TPumpGate() { FTimer.start(); }
  // True (and the clock restarts) when 20 ms have passed since the last time it said so.
  bool Due();

private:
  QElapsedTimer FTimer;
};

// Adds the hits of an engine's last search over a text under a new file node, pumping the
// events at most every 20 ms so the progress window's cancel works.
class TSearchHitAdder {
public:
  explicit TSearchHitAdder(TSearchController &search);
  // Hits wholly outside [selStart, selEnd) are skipped when selStart is not negative. `lines`
  // collects the lines with hits. The bar follows the hits unless `barPosition` holds it. False
  // when cancelled; the nodes added so far stay.
  bool AddHits(const QString &fileName, const QString &text, TSrcEditSearchCustom &engine, int count,
               const std::function<TSearchPlace(int)> &placeOf, int selStart = -1, int selEnd = -1,
               QList<int> *lines = nullptr, int barPosition = -1);
  // The same with each hit's node filled in by `describe` from its place and length in the engine's last search.
  using TDescribe = std::function<void(int at, int length, TSearchResult &result, QString &context)>;
  bool AddHits(const QString &fileName, TSrcEditSearchCustom &engine, int count, const TDescribe &describe,
               int selStart = -1, int selEnd = -1, QList<int> *lines = nullptr, int barPosition = -1);
  int Added() const { return FAdded; }

private:
  bool Pump(int barPosition);
  TSearchController &FSearch;
  TPumpGate FGate;
  int FAdded = 0;
};

// The message text with its first "%s" the search text, "%d" the count and a second "%s" the replacement.
QString FormatSearchMessage(const QString &text, const QString &search, int count = 0, const QString &replacement = {});

// Each answers whether a message box was shown.
bool FindInActiveDocument(TSearchController &search, TSrcEditSearchCustom &engine, bool selectionOnly);
bool FindInOpenDocuments(TSearchController &search, TSrcEditSearchCustom &engine);
bool FindInFolder(TSearchController &search, TSrcEditSearchCustom &engine);

// The engine failed: the tree update ends, the progress window closes and the warning shows.
bool ReportSearchError(TSearchController &search, TSrcEditSearchCustom &engine);
void ShowFounded(TSearchController &search, int total);
// The label and the information box for no hit at all.
void ShowNotFounded(TSearchController &search);
// The file's open document comes to the front, or the file opens; CurrentChild is it when that worked.
void BringFileToFront(TSearchController &search, const QString &fileName);

// The progress label for one file.
void SetProgressFile(TSearchController &search, const QString &fileName);
// A cancelled find ends its tree update; the nodes so far stay. Answers that no message showed.
bool EndCancelledFind(TSearchController &search);
// The end of a find: not-found handling without a hit, else the focus on the results.
bool EndFind(TSearchController &search, int total, int lastAdded);
// The document's ruler and gutter marks show the hits of its file node (none when it has none).
void ShowSearchHitLinesOf(TSearchController &search, TformChild &child);
// The folder dialog prepared from [Search] Dir and shown; false when cancelled or left empty.
// Gives the folder with a trailing "/", the ticked sub-folders and the project files that
// start the file list.
bool AskSearchFolder(TSearchController &search, QString &folder, QStringList &chosen, QStringList &projectFiles);
// The listing the switches and the extension list ask for, without a cancel check.
TFolderListing SearchFolderListing(const TSearchController &search, const QStringList &chosen);

// The document's first hit selected and centred, its hit lines handed to the marks.
void SelectFirstHit(TSearchController &search, TformChild &child, const QList<int> &lines);
// Ends the tree update and focuses the file node added last (when its document is the active
// one, else the first) with its first hit.
void FocusSearchResults(TSearchController &search, int addedFile);
