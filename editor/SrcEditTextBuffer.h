// The text of an editor (lines with their per-line data) and its undo and redo history.
#pragma once

#include "editor/SrcEditPartition.h"
#include "editor/SrcEditTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

// Line-break style of a whole buffer: 0 CR LF, 1 LF, 2 CR.
using TDocumentFileFormat = uint8_t;
constexpr TDocumentFileFormat dffWindows = 0;
constexpr TDocumentFileFormat dffUnix = 1;
constexpr TDocumentFileFormat dffMac = 2;

// How the bytes handed to the buffer encode the text. Byte-order marks are the
// caller's: the buffer never writes or expects one.
enum class TSrcTextEncoding : uint8_t { Ansi, Utf8, Utf16LE, Utf16BE };

// The text that loading the bytes gives, lines joined by CR LF and nothing after the last one
// (a final break ends its line), made in one pass without a line buffer: what Text() answers
// after a strict load, less the empty line after a final break. False (text undefined) when
// UTF-8 bytes are ill-formed; an odd last UTF-16 byte is no character.
bool JoinedTextOfBytes(QByteArrayView bytes, TSrcTextEncoding encoding, QString &text);

// An index outside the buffer.
class ESrcEditStringList : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A list operation that cannot be done (capacity below count, index outside a list).
class EListError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One replacement inside a line: `Length` characters from 0-based `Start` become `Text`.
struct TSrcLineEdit {
  int Start = 0;
  int Length = 0;
  QString Text;
};

// Memory for the text of one large load, mapped in big pieces that the kernel may back
// with huge pages, so loading touches each page once and takes few page faults. Blocks
// take their text from it in order while the load runs; after that it hands out nothing,
// and it is given back whole when the last block that took from it is gone.
class TSrcTextArena {
public:
  // `expectedBytes`: about how much the load will take; pieces up to there are made ready
  // ahead, on another thread, while the piece before them fills.
  explicit TSrcTextArena(size_t expectedBytes = 0) : FExpected(expectedBytes) {}
  ~TSrcTextArena();
  TSrcTextArena(const TSrcTextArena &) = delete;
  TSrcTextArena &operator=(const TSrcTextArena &) = delete;

  // `bytes` from the current piece (a new piece when it is full); nullptr once closed.
  char *Take(size_t bytes);
  // A closer guess of the bytes the whole load takes, once part of it has been made: the
  // pieces made ready ahead stop there, so no page is cleared that the load never uses.
  void Expect(size_t totalBytes) { FExpected = totalBytes; }
  // Bytes handed out so far.
  size_t Taken() const { return FTaken; }
  bool Owns(const void *p) const;
  void Close();
  // Bytes all arenas alive hold: the pages their text lies on, for the memory figures of
  // the benchmarks.
  static size_t HeldBytes();

private:
  struct TPiece {
    char *Base = nullptr;
    size_t Size = 0;
  };
  static TPiece MapPiece(size_t size);
  void PrepareAhead();
  void DropAhead();
  void TrimLast();

  std::vector<TPiece> FPieces;
  size_t FUsed = 0; // in the last piece
  size_t FHeld = 0; // this arena's share of HeldBytes
  size_t FMapped = 0;
  size_t FExpected = 0;
  size_t FTaken = 0;
  bool FClosed = false;
  // The next piece, its pages being touched by FFiller: the kernel clears a fresh page on
  // first touch, and that clearing, not the copying, is most of a large load's time.
  TPiece FAhead;
  std::thread FFiller;
};

// Allocates a block's text from the load's arena while it hands out memory, else from
// the heap; giving arena memory back is left to the arena.
template <class T>
struct TSrcTextAllocator {
  using value_type = T;
  // A block's text keeps the arena it came from wherever the vector goes.
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  std::shared_ptr<TSrcTextArena> Arena;

  TSrcTextAllocator() = default;
  explicit TSrcTextAllocator(std::shared_ptr<TSrcTextArena> arena) : Arena(std::move(arena)) {}
  template <class U>
  TSrcTextAllocator(const TSrcTextAllocator<U> &other) : Arena(other.Arena) {}

  T *allocate(size_t n) {
    if (Arena)
      if (char *p = Arena->Take(n * sizeof(T)))
        return reinterpret_cast<T *>(p);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T *p, size_t n) {
    if (Arena && Arena->Owns(p))
      return;
    std::allocator<T>().deallocate(p, n);
  }
  // Growing by default leaves the bytes for the caller to fill: a block is sized first
  // and then copied into, which touches its memory once.
  template <class U>
  void construct(U *p) noexcept {
    ::new (static_cast<void *>(p)) U;
  }
  template <class U, class... A>
  void construct(U *p, A &&...args) {
    ::new (static_cast<void *>(p)) U(std::forward<A>(args)...);
  }
  template <class U>
  bool operator==(const TSrcTextAllocator<U> &other) const { return Arena == other.Arena; }
};

// A highlighter range not yet computed by the editor's scan.
constexpr TSrcRange SrcRangeUnknown = ~TSrcRange(0);

// Lines of one document; every view of it shares this. The text lives in blocks
// of a few kilobytes, each line in one byte per character when it needs no more
// (else UTF-16), beside one small record per line, so an edit costs the same in a
// ten-line buffer and in a ten-million-line one. Lines are handed out as QString.
class TSrcEditStringList {
public:
  using TNotify = std::function<void(TSrcEditStringList *sender)>;
  using TLinesNotify = std::function<void(TSrcEditStringList *sender, int index, int count)>;

  TSrcEditStringList();
  ~TSrcEditStringList();
  TSrcEditStringList(const TSrcEditStringList &) = delete;
  TSrcEditStringList &operator=(const TSrcEditStringList &) = delete;

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int value);

  QString Get(int index) const;
  QString operator[](int index) const { return Get(index); }
  // A line as a view of `buffer`, which is reused from call to call, so that a walk over many lines
  // makes no string per line; valid until the next call with that buffer or a change of the lines.
  QStringView LineView(int index, QString &buffer) const;
  // Length of a line in UTF-16 units; 0 outside the buffer.
  int LineLength(int index) const;
  bool LineHasTabs(int index) const;
  void *GetObject(int index) const;
  void Put(int index, QStringView s);
  void PutObject(int index, void *object);
  int Add(QStringView s);
  int AddObject(QStringView s, void *object);
  void Insert(int index, QStringView s);
  void AddStrings(const QStringList &strings);
  void AddStrings(const TSrcEditStringList &strings);
  void Delete(int index);
  void Exchange(int index1, int index2);
  void Clear();
  // Clear and copy texts and objects; FileFormat and TabWidth stay.
  void Assign(const TSrcEditStringList &source);
  void Assign(const QStringList &source);
  QStringList ToStringList() const;

  // Applies replacements (ascending, not overlapping, positions in the line as it
  // stands) in one pass over the line's stored form, without an event: a run of
  // changes tells its lines once, through NotifyPut, when it is done. Object and
  // range stay.
  void ReplaceInLine(int index, const std::vector<TSrcLineEdit> &edits);
  // Fires OnPut for lines changed by ReplaceInLine (0-based, any order), once per run
  // of neighbouring lines.
  void NotifyPut(std::vector<int> lines);

  void InsertLines(int index, int count);
  void DeleteLines(int index, int count);

  // All lines joined by CR LF, nothing after the last one.
  QString Text() const;
  // Replaces all lines by the text split at CR LF, LF and CR; a final break adds no
  // empty line; FileFormat is left alone. NUL characters are kept.
  void SetText(QStringView text);

  // Loading replaces every line and sets FileFormat from the breaks found: only CR
  // gives 2, only LF 1, both or none 0. A text ending with a break gets an empty last
  // line, so saving writes the break back; NUL characters stay in their lines.
  void LoadFromText(QStringView text);
  // Answers whether the bytes were text of that encoding throughout (UTF-8 valid,
  // UTF-16 of even length), so saving gives them back; the lines are loaded either
  // way, invalid sequences replaced. ANSI is always exact.
  bool LoadFromBytes(QByteArrayView bytes, TSrcTextEncoding encoding = TSrcTextEncoding::Ansi);
  // Reads the device from its position to its end in pieces, so a large file never
  // sits in memory whole beside its lines. False (buffer and FileFormat unchanged)
  // when it cannot be read; `error` says why. `exact` gets what LoadFromBytes
  // answers. A strict load stops at the first line that is not text of the
  // encoding (or at an odd UTF-16 length) and leaves the buffer unchanged, with
  // true and *exact false.
  bool LoadFromDevice(QIODevice &device, TSrcTextEncoding encoding, bool strict = false, bool *exact = nullptr,
                      QString *error = nullptr);
  // Reads the whole device from its start. False (buffer and FileFormat unchanged)
  // when it cannot be read; `error` says why.
  bool LoadFromStream(QIODevice &stream, TSrcTextEncoding encoding = TSrcTextEncoding::Ansi,
                      QString *error = nullptr);
  bool LoadFromFile(const QString &fileName, TSrcTextEncoding encoding = TSrcTextEncoding::Ansi,
                    QString *error = nullptr);

  // The lines joined by FileFormat's break (CR LF for any unknown value), nothing
  // after the last line. An ANSI save of a character that Windows-1252 cannot hold
  // writes "?" and clears *lossless; callers ask CanEncode first.
  QString SaveToText() const;
  QByteArray SaveToBytes(TSrcTextEncoding encoding = TSrcTextEncoding::Ansi, bool *lossless = nullptr) const;
  bool SaveToStream(QIODevice &stream, TSrcTextEncoding encoding = TSrcTextEncoding::Ansi,
                    QString *error = nullptr) const;
  // Atomic: on failure the old file is intact and `error` says why.
  bool SaveToFile(const QString &fileName, TSrcTextEncoding encoding = TSrcTextEncoding::Ansi,
                  QString *error = nullptr) const;
  bool CanEncode(TSrcTextEncoding encoding) const;

  QString ExpandedLine(int index) const;
  int ExpandedLineLength(int index) const;
  int LongestLineLength() const;

  TSrcRange Ranges(int index) const;
  void SetRanges(int index, TSrcRange value);

  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value);
  TDocumentFileFormat FileFormat() const { return FFileFormat; }
  void SetFileFormat(TDocumentFileFormat value) { FFileFormat = value; }

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Bytes held for text and records, for the memory figures of the benchmarks.
  size_t MemoryUsed() const;

  TNotify OnChange;
  TNotify OnChanging;
  TNotify OnCleared;
  TLinesNotify OnDeleted;
  TLinesNotify OnInserted;
  TLinesNotify OnPut;

  // Tab expansion: width 1 or less turns a tab into one blank, a larger width into
  // a run of tab characters reaching the next multiple of the width.
  static QString ExpandTabs(QStringView line, int tabWidth);
  static int ExpandedColumns(QStringView line, int tabWidth);

  // Record flags.
  static constexpr uint8_t FlagHasTabs = 1;
  static constexpr uint8_t FlagHasNoTabs = 2;
  static constexpr uint8_t FlagLengthUnknown = 4;
  static constexpr uint8_t FlagWide = 8;     // stored as UTF-16
  static constexpr uint8_t FlagNonAscii = 16; // holds a character above 127

private:
  // 12 bytes per line. Objects and ranges sit in arrays of their own per block,
  // made only once a line gets one, so a loaded file pays for neither.
  struct TLineRecord {
    uint32_t Start = 0;          // byte offset in the block's text
    int32_t ExpandedLength = -1;
    uint8_t Flags = FlagLengthUnknown;
  };
  // A block fresh from a load is packed: its text holds every line followed by an LF
  // (no line of one byte per character holds one) and it has no records yet. Lines are
  // read from it as they stand; the first change, or a question about tabs, makes the
  // records and takes the LFs out (Unpack), so a loaded file pays about one byte per
  // line until its lines are edited.
  struct TBlock {
    std::vector<char, TSrcTextAllocator<char>> Text;
    std::vector<TLineRecord, TSrcTextAllocator<TLineRecord>> Lines;
    std::vector<void *> Objects;    // empty: every object nil
    std::vector<TSrcRange> Ranges;  // empty: every range unknown
    int MaxExpanded = -1; // greatest expanded length of the block's lines; -1 unknown
    int PackedLines = 0;  // lines of a packed block; 0 once it has its records
    bool PackedTabs = false; // a packed block has a line with a tab
    bool PackedHigh = false; // a packed block has a character above 127
    // The line of a packed block read last: reading its lines in order (a search, the
    // highlighter's scan) finds each from the one before, whatever other block is read
    // in between.
    mutable int CursorLocal = -1; // -1: none read yet
    mutable uint32_t CursorOffset = 0;
    mutable uint32_t CursorLength = 0;

    int LineCount() const { return PackedLines > 0 ? PackedLines : int(Lines.size()); }

    void *ObjectAt(int local) const { return Objects.empty() ? nullptr : Objects[size_t(local)]; }
    TSrcRange RangeAt(int local) const { return Ranges.empty() ? SrcRangeUnknown : Ranges[size_t(local)]; }
    void SetObjectAt(int local, void *object);
    inline void SetRangeAt(int local, TSrcRange range);
    void InsertSide(int local, void *object);
    void EraseSide(int local, int count);
  };
  struct TLineRef {
    TBlock *Block;
    int Local;
  };
  class TLoader;
  class TByteLoader;

  // The block and place of a line; Locate also gives a packed block its records. The
  // lookups a read of every line makes are inline, so a scan pays no call for them.
  inline TLineRef Find(int index) const;
  inline TLineRef Locate(int index) const;
  static inline TLineRecord LoadedRecord(uint32_t start, uint8_t flags, int chars);
  static void Unpack(TBlock &block);
  static inline std::pair<const char *, uint32_t> PackedLine(const TBlock &block, int local);
  // Calls `line`(text, bytes, flags) for every line of a block, packed or not. A packed
  // line's flags tell only whether it has a character above 127.
  template <class F>
  static void ForEachLine(const TBlock &block, F &&line);
  inline int BlockIndexOf(int index) const;
  static inline uint32_t LineBytes(const TBlock &block, int local);
  static QString LineString(const TBlock &block, int local);
  static uint8_t ScanFlags(QStringView s);
  static void StoreLine(QStringView s, uint8_t flags, char *dst);
  void SetLine(TBlock &block, int local, QStringView s);
  char *ResizeLine(TBlock &block, int local, size_t newBytes);
  void LineStored(TBlock &block, int local, uint8_t flags, int oldExpanded);
  static uint8_t NarrowFlags(const char *text, size_t length);
  void InsertRaw(int index, QStringView s, void *object);
  void RemoveRaw(int index, int count);
  void SplitBlock(int blockIndex);
  int ComputeExpanded(TBlock &block, int local) const;
  void GrowCapacity(int needed);
  void CheckIndex(int index, int maxIndex) const;
  void FreeAll();
  void Changing();
  void Changed();
  void ReplaceAll(std::vector<std::unique_ptr<TBlock>> blocks, int count);
  void Install(TByteLoader &loader);

  std::vector<std::unique_ptr<TBlock>> FBlocks;
  TSrcPartitionStarts FBlockFirst; // first line index of each block
  mutable int FLastBlock = 0;   // the block found last: sequential access stays O(1)
  int FCount = 0;
  int FCapacity = 0;
  int FTabWidth = 8;
  TDocumentFileFormat FFileFormat = dffWindows;
  int FUpdateCount = 0;
  mutable int FLongest = -1; // greatest expanded length; -1 unknown
};

// One elementary change, as the undo and redo lists keep it.
enum TSrcSelectionMode : uint8_t { smNormal = 0, smLine = 1, smColumn = 2 };

enum TSrcUndoReason : uint8_t {
  urInsert, urPaste, urDragDropInsert, urDeleteAfterCursor, urDelete, urLineBreak, urIndent,
  urUnindent, urSilentDelete, urSilentDeleteAfterCursor, urCompletionBegin, urCompletionEnd,
  urPasteBegin, urPasteEnd, urSpecial1Begin, urSpecial1End, urSpecial2Begin, urSpecial2End,
  urCaret, urSelection, urNothing, urGroupBreak, urDeleteAll, urWhiteSpaceAdd, urFoldCollapse,
  urFoldExpand, urHighlighterChange
};

// Steps come from a pool of their own (one thread, the editor's): a large replace-all
// records millions of them.
struct TSrcEditUndoItem {
  TSrcUndoReason Reason = urNothing;
  TSrcSelectionMode SelectionMode = smNormal;
  uint32_t ChangeNumber = 0; // here rather than last: a step is 48 bytes, not 56
  TBufferCoord StartPos;
  TBufferCoord EndPos;
  QString Text;

  static void *operator new(size_t size);
  static void operator delete(void *item, size_t size);
  // Slabs the pool holds, the empty one it keeps back included.
  static int PoolSlabCount();
};

// One undo or redo stack of an editor; the two views of a document share a pair.
class TSrcEditUndoList {
public:
  using TNotify = std::function<void(TSrcEditUndoList *sender)>;

  TSrcEditUndoList();
  ~TSrcEditUndoList();
  TSrcEditUndoList(const TSrcEditUndoList &) = delete;
  TSrcEditUndoList &operator=(const TSrcEditUndoList &) = delete;

  void AddChange(TSrcUndoReason reason, TBufferCoord startPos, TBufferCoord endPos, const QString &text,
                 TSrcSelectionMode selectionMode);
  void BeginBlock();
  void EndBlock();
  void AddGroupBreak();
  // Takes ownership; nullptr is ignored.
  void PushItem(TSrcEditUndoItem *item);
  // The caller owns the result; nullptr when empty.
  TSrcEditUndoItem *PopItem();
  TSrcEditUndoItem *PeekItem() const;
  TSrcUndoReason LastChangeReason() const;
  const TSrcEditUndoItem &Items(int index) const; // EListError outside the list
  int ItemCount() const { return int(FItems.size()); }
  bool CanUndo() const { return !FItems.empty(); }
  void Clear();
  void Lock();
  void Unlock();
  bool IsLocked() const { return FLockCount > 0; }
  int MaxUndoActions() const { return FMaxUndoActions; }
  void SetMaxUndoActions(int value);
  void MarkTopAsUnmodified(bool saved);
  bool IsTopMarkedAsUnmodified() const;
  void Assign(const TSrcEditUndoList &source);

  bool FullUndoImpossible() const { return FFullUndoImpossible; }
  int BlockCount() const { return FBlockCount; }
  uint32_t BlockChangeNumber() const { return FBlockChangeNumber; }
  uint32_t NextChangeNumber() const { return FNextChangeNumber; }
  bool InsideRedo() const { return FInsideRedo; }
  void SetInsideRedo(bool value) { FInsideRedo = value; }
  // While undo or redo moves a group onto this list, the limit spares that group
  // so it arrives whole; 0 when nothing is moving in.
  uint32_t IncomingChangeNumber() const { return FIncomingChangeNumber; }
  void SetIncomingChangeNumber(uint32_t value) { FIncomingChangeNumber = value; }

  TNotify OnAddedUndo;

private:
  void EnsureMaxEntries();
  void AdvanceChangeNumber();

  std::vector<TSrcEditUndoItem *> FItems;
  int FMaxUndoActions = 1024;
  uint32_t FNextChangeNumber = 1;
  uint32_t FBlockChangeNumber = 0;
  int FBlockCount = 0;
  int FLockCount = 0;
  bool FFullUndoImpossible = false;
  int64_t FInitialChangeNumber = 0; // the saved-state mark: 0 empty list, -1 none
  bool FInsideRedo = false;
  uint32_t FIncomingChangeNumber = 0;
};
