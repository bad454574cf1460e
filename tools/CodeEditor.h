// A small text view with per-line colours and tags: the two panes of the file comparison.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class TCodeEdit;

// The number of decimal digits of n (at least 1): the line-number gutters size by it.
int DecimalDigits(int n);

// A text split at CR LF, LF or CR (a final break adds no empty line), held as
// one block with a small record per line instead of a string per line. The
// block is either UTF-16 or plain ASCII bytes. Copies share it.
class TTextLines {
  struct TData;

public:
  TTextLines() = default;
  explicit TTextLines(const QString &Text);
  // The lines of bytes that are plain ASCII (every encoding the program reads
  // gives them the same characters); nothing when a byte is not.
  static std::optional<TTextLines> FromAscii(const QByteArray &Bytes);

  // Splits plain ASCII bytes into lines piece by piece as they are read, so
  // each piece is looked at while it is fresh.
  class TAsciiSplitter {
  public:
    // ExpectedSize: about how many bytes will come (places the records once).
    explicit TAsciiSplitter(qsizetype ExpectedSize);
    // Bytes From .. To-1 of the text at Text; false (for good) from the first
    // byte that is not ASCII on.
    bool Feed(const char *Text, qsizetype From, qsizetype To);
    // The lines of Bytes, the whole text fed; nothing when it was not ASCII.
    std::optional<TTextLines> Finish(const QByteArray &Bytes);

  private:
    std::shared_ptr<TData> FData;
    qsizetype FExpected;
    qsizetype FStart = 0;     // where the current line starts
    bool FAfterCR = false;    // the last byte was a CR that ended a line
    bool FAscii = true;
    bool FPlaced = false;     // the records have their room
  };

  int Count() const { return FData ? int(FData->Spans.size()) : 0; }
  bool IsEmpty() const { return Count() == 0; }
  QString Line(int Index) const;
  QStringList ToStringList() const;
  // The line's characters: Latin1Line when IsLatin1, Utf16Line otherwise.
  bool IsLatin1() const { return FData && FData->IsLatin1; }
  QLatin1StringView Latin1Line(int Index) const;
  QStringView Utf16Line(int Index) const;

private:
  friend class TLines;
  struct TSpan {
    qsizetype Start;
    int32_t Length;
  };
  struct TData {
    QByteArray Latin1;
    QString Utf16;
    bool IsLatin1 = false;
    std::vector<TSpan> Spans;
    QString Mid(qsizetype Start, int32_t Length) const;
  };
  std::shared_ptr<const TData> FData;
};

// What a line carries besides its text.
struct TLineObj {
  int32_t TextLength = 0;
  // Offset of the line's first character in the whole text, each earlier line
  // counting its length + 2 (CR LF). Caret and selection are such offsets.
  int32_t TextOffset = 0;
  bool Changed = false;  // inserted or replaced since the marks were cleared
  TColor LineColor = clWindow;
  int32_t LineTag = 0;  // the owner's number, handed to OnPaintLeftMargin
};

// The lines of one TCodeEdit. Text and TLineObj travel together; every change
// passes through InsertLine, Put or Delete, which keep the offsets right.
class TLines {
public:
  explicit TLines(TCodeEdit *editor) : FEditor(editor) {}

  int Count() const { return int(FTexts.size()); }
  QString Strings(int Index) const;
  // Throws std::out_of_range for an index outside the lines.
  TLineObj &GetLineObj(int Index);
  const TLineObj &GetLineObj(int Index) const;

  int Add(const QString &Text);
  // Adds line Index of Source; it keeps referring to Source's text, which
  // the list holds on to, while the line is not changed.
  int Add(const TTextLines &Source, int Index);
  void Reserve(int Count);
  void Insert(int Index, const QString &Text);
  void Put(int Index, const QString &Text);
  void Delete(int Index);
  void Clear();
  // The object slot belongs to the list; these always throw std::logic_error.
  int AddObject(const QString &Text, void *Object);
  void InsertObject(int Index, const QString &Text, void *Object);

  // Empties the undo journal, copies the lines (with colours and tags from
  // another TLines) and clears every changed mark.
  void Assign(const TLines &Source);
  void Assign(const QStringList &Source);
  void Assign(const TTextLines &Source);
  void SetChangedMarks(bool Value);
  bool Changed() const { return FChanged; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }

  // All lines joined with CR LF.
  QString Text() const;
  QStringList ToStringList() const;
  int TotalLength() const;  // length of Text()

  // The line holding a text offset (binary search over TextOffset).
  int LineOfOffset(int Offset) const;

private:
  friend class TCodeEdit;
  // Where a line's text is, as many characters as its TextLength: at this
  // place of FSource (>= 0), or in FOwned[-1 - value].
  using TLineText = qsizetype;
  static TLineText OwnedText(qsizetype Slot) { return -1 - Slot; }
  TLineText Own(const QString &Text);
  void Release(TLineText Text);
  void InsertLine(int Index, const QString &Text);
  void InsertText(int Index, TLineText Text, int Length);
  void AppendLine(QString &Out, int Index) const;
  void ShiftOffsets(int From, int Delta);
  void NotifyChange();

  TCodeEdit *FEditor;
  std::vector<TLineText> FTexts;
  std::shared_ptr<const TTextLines::TData> FSource;  // what the referring lines refer to
  // The texts of lines that were given as strings or changed; a slot freed by
  // a deleted or changed line is used again.
  std::vector<QString> FOwned;
  std::vector<qsizetype> FFreeSlots;
  std::vector<TLineObj> FObjects;
  bool FChanged = false;
  int FUpdateCount = 0;
};

// The editing journal. It is recorded; nothing replays it yet.
class TUndo {
public:
  struct TUndoItem {
    int Kind = 0;  // 0 typed character, 1 deleted character or break, 2 deleted selection, 3 inserted text
    int SelStartBefore = 0, SelEndBefore = 0, CaretBefore = 0;
    int SelStartAfter = 0, SelEndAfter = 0, CaretAfter = 0;
    QString Text;
  };
  static constexpr int Capacity = 100;

  void Add(const TUndoItem &Item);
  void Clear();
  int Count() const { return int(FItems.size()); }
  int Index() const { return FIndex; }
  const TUndoItem &Item(int i) const { return FItems.at(size_t(i)); }

private:
  std::vector<TUndoItem> FItems;  // oldest first
  int FIndex = -1;                // the newest valid entry
};

// The view: gutter, per-line background, caret, stream selection, clipboard,
// keys, mouse, scroll bars, file drops; editing when not ReadOnly.
class TCodeEdit : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TCodeEdit(QWidget *parent = nullptr);
  ~TCodeEdit() override;

  TLines &Lines() { return FLines; }
  const TLines &Lines() const { return FLines; }
  TUndo &Undo() { return FUndo; }

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);  // recolours the lines that had the old colour
  TColor ModifiedLineColor() const { return FModifiedLineColor; }
  void SetModifiedLineColor(TColor Value);
  bool AutoLineNum() const { return FAutoLineNum; }
  void SetAutoLineNum(bool Value);
  int GutterWidth() const { return FGutterWidth; }
  void SetGutterWidth(int Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  QMenu *PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu *Menu) { FPopupMenu = Menu; }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }

  int CharWidth() const { return FCharWidth; }
  int LineHeight() const { return FLineHeight; }
  int TopLine() const { return FTopLine; }
  void SetTopLine(int Line);
  int FirstColumn() const { return FFirstCol; }
  int VisibleRows() const { return FVisibleRows; }
  int VisibleColumns() const { return FVisibleCols; }
  int ScrollShift() const { return FScrollShift; }
  int LongestLength() const { return FLongest; }
  void ScrollToLine(int Line);
  void ScrollToColumn(int Column);

  // Caret as (column, line), both 0-based.
  QPoint CaretPos() const { return QPoint(FCaretX, FCaretY); }
  void SetCaretPos(QPoint Pos);
  int CaretOffset() const { return FCaretOffset; }
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int Value);
  void SetSelLength(int Value);
  QString GetSelText() const;
  QPoint OffsetToPos(int Offset) const;
  int PosToOffset(QPoint Pos) const;
  // Maps a point of the viewport to (column, line).
  QPoint PosFromPoint(QPoint Point) const;
  void ScrollCaretIntoView();

  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  void InsertText(const QString &Text);
  void DeleteSelection();
  void WordLeft();
  void WordRight();

  // Events.
  std::function<void(TCodeEdit *)> OnChange;
  std::function<void(TCodeEdit *)> OnScroll;
  std::function<void(TCodeEdit *)> OnSelectionChange;
  std::function<void(TCodeEdit *)> OnCaretPtChange;
  std::function<void(TCodeEdit *)> OnEnter;
  std::function<void(TCodeEdit *)> OnExit;
  // Runs before the view's own key handling; true swallows the key.
  std::function<bool(TCodeEdit *, QKeyEvent *)> OnKeyDown;
  std::function<void(TCodeEdit *, QPainter &, const QRect &MarginRec, int LineNo, int Tag)>
      OnPaintLeftMargin;
  // A file dropped from outside; DropAccepted says whether it was taken.
  std::function<void(TCodeEdit *, const QString &FileName, bool &DropAccepted)> OnDropFiles;
  // Drags from the program's own lists: accept or not, and the drop.
  std::function<bool(TCodeEdit *, QDropEvent *)> OnDragOver;
  std::function<void(TCodeEdit *, QDropEvent *)> OnDragDrop;

  static constexpr int TextMargin = 4;
  static constexpr int TopMargin = 4;
  static constexpr int TabWidth = 4;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override {}

private:
  friend class TLines;
  void LinesChanged();
  void LineInserted(int Length);
  void LinesCleared();
  void UpdateMetrics();
  void UpdateScrollBars();
  void UpdateVisibleArea();
  void UpdateCaret();
  void SetCaretOffset(int Offset, bool KeepAnchor);
  void CollapseSelection();
  void DoChangeEvents();
  void PaintLine(QPainter &painter, int Line, int Y);
  int ScreenColumn(int Line, int Column) const;
  int ColumnFromScreen(int Line, int ScreenCol) const;
  int LineColorOf(int Line) const;
  void VerticalAction(int Action);
  void HorizontalAction(int Action);
  void VerticalValueChanged(int Value);
  void HorizontalValueChanged(int Value);
  void RecordUndo(int Kind, int SelStartBefore, int SelEndBefore, int CaretBefore,
                  const QString &Text);
  void EndEdit(int Kind, int SelStartBefore, int SelEndBefore, int CaretBefore,
               const QString &Text, bool CaretMoved = true);
  // Editing primitives.
  void TypeChar(QChar c);
  void BreakLine();
  void DeleteChar(bool Back);
  void DeleteRange(int From, int To);
  void InsertRaw(const QString &Text);

  TLines FLines;
  TUndo FUndo;
  TColor FColor = clWindow;
  TColor FModifiedLineColor = 0xE0E0E0;
  bool FAutoLineNum = true;
  int FGutterWidth = 0;
  bool FReadOnly = false;
  bool FWantTabs = false;
  QMenu *FPopupMenu = nullptr;
  int FTag = 0;

  int FCharWidth = 8;
  int FLineHeight = 16;
  int FLongest = 60;
  int FTopLine = 0;
  int FFirstCol = 0;
  int FVisibleRows = 0;
  int FVisibleCols = 0;
  int FScrollShift = 0;

  int FCaretX = 0, FCaretY = 0;
  int FWantedCol = 0;
  int FAnchorOffset = 0, FCaretOffset = 0;

  QPoint FLastCaret{-1, -1};
  int FLastSelAnchor = 0, FLastSelCaret = 0;
  int FMouseState = 0;
  bool FSettingBars = false;
};
