// The editor control every document view and code field shows: TCustomSrcEdit and TSrcEdit.
#pragma once

#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditKeyCmds.h"
#include "editor/SrcEditMiscClasses.h"
#include "editor/SrcEditTextBuffer.h"
#include "editor/SrcEditTypes.h"
#include "editor/SrcEditWordWrap.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/ui/ColorCodec.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

class QMenu;
class QMimeData;
class QPainter;
class QTimer;
class TheTextDrawer;
class TSrcCustomHighlighter;
class TSrcHighlighterAttributes;
class TCustomSrcEdit;

// A failed editor operation the caller must hear of (no search engine, clipboard).
class ESrcEditError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The name under which the editor's clipboard block (selection mode byte, text, NUL)
// travels, registered once per process; the text also goes as plain text.
const QString &SrcEditClipboardFormat();
// The clipboard block: the mode byte (0 smNormal, 1 smLine, 2 smColumn), the text as UTF-8
// with CR LF line breaks, a NUL. Decoding reads within the block's length, ends the text at
// its first NUL and refuses an empty block or another mode byte.
QByteArray SrcEditEncodeClipboardBlock(TSrcSelectionMode mode, const QString &text);
bool SrcEditDecodeClipboardBlock(const QByteArray &block, TSrcSelectionMode &mode, QString &text);

// An event of the control: handlers run synchronously in the order they were added.
// Assigning a handler replaces all of them (the document windows bind and detach
// their handlers that way); Add/Remove keep observers beside it.
template <typename... Args>
class TSrcEvent {
public:
  using THandler = std::function<void(Args...)>;

  TSrcEvent &operator=(THandler handler) {
    FHandlers.clear();
    if (handler)
      FHandlers.emplace_back(nullptr, std::move(handler));
    return *this;
  }
  TSrcEvent &operator=(std::nullptr_t) {
    FHandlers.clear();
    return *this;
  }
  // `id` names the observer for Remove; adding the same id again replaces its handler.
  void Add(const void *id, THandler handler) {
    for (auto &h : FHandlers)
      if (id && h.first == id) {
        h.second = std::move(handler);
        return;
      }
    FHandlers.emplace_back(id, std::move(handler));
  }
  void Remove(const void *id) {
    for (size_t i = 0; i < FHandlers.size(); ++i)
      if (FHandlers[i].first == id) {
        FHandlers.erase(FHandlers.begin() + std::ptrdiff_t(i));
        return;
      }
  }
  int Count() const { return int(FHandlers.size()); }
  explicit operator bool() const { return !FHandlers.empty(); }
  // A handler may add or remove handlers while it runs; the running one stays alive.
  void operator()(Args... args) const {
    for (size_t i = 0; i < FHandlers.size(); ++i) {
      const THandler handler = FHandlers[i].second;
      handler(args...);
    }
  }

private:
  std::vector<std::pair<const void *, THandler>> FHandlers;
};

// The 28 options; a set is their OR (bit = ordinal).
enum TSrcEditorOption : uint32_t {
  eoAltSetsColumnMode = 1u << 0,
  eoAutoIndent = 1u << 1,
  eoAutoSizeMaxScrollWidth = 1u << 2,
  eoDisableScrollArrows = 1u << 3,
  eoDragDropEditing = 1u << 4,
  eoDropFiles = 1u << 5,
  eoEnhanceHomeKey = 1u << 6,
  eoEnhanceEndKey = 1u << 7,
  eoGroupUndo = 1u << 8,
  eoHalfPageScroll = 1u << 9,
  eoHideShowScrollbars = 1u << 10,
  eoKeepCaretX = 1u << 11,
  eoNoCaret = 1u << 12,
  eoNoSelection = 1u << 13,
  eoRightMouseMovesCursor = 1u << 14,
  eoScrollByOneLess = 1u << 15,
  eoScrollHintFollows = 1u << 16,
  eoScrollPastEof = 1u << 17,
  eoScrollPastEol = 1u << 18,
  eoShowScrollHint = 1u << 19,
  eoShowSpecialChars = 1u << 20,
  eoSmartTabDelete = 1u << 21,
  eoSmartTabs = 1u << 22,
  eoSpecialLineDefaultFg = 1u << 23,
  eoTabIndent = 1u << 24,
  eoTabsToSpaces = 1u << 25,
  eoTrimTrailingSpaces = 1u << 26,
  eoScrollBySelectAll = 1u << 27,
};
using TSrcEditorOptions = uint32_t;
constexpr TSrcEditorOptions SRCEDIT_DEFAULT_OPTIONS = 0x026C0192;

// What changed since the owner was last told (bit = ordinal).
enum TSrcStatusChange : uint16_t {
  scAll = 1u << 0,
  scCaretX = 1u << 1,
  scCaretY = 1u << 2,
  scLeftChar = 1u << 3,
  scTopLine = 1u << 4,
  scInsertMode = 1u << 5,
  scModified = 1u << 6,
  scSelection = 1u << 7,
  scReadOnly = 1u << 8,
};
using TSrcStatusChanges = uint16_t;


enum TSrcReplaceAction : uint8_t { raCancel = 0, raSkip = 1, raReplace = 2, raReplaceAll = 3 };
enum TTransientType : uint8_t { ttBefore = 0, ttAfter = 1 };
enum TSrcEditCaretType : uint8_t { ctVerticalLine = 0, ctHorizontalLine = 1, ctHalfBlock = 2, ctBlock = 3 };
enum TScrollHintFormat : uint8_t { shfTopLineOnly = 0, shfTopToBottom = 1 };
enum TScrollStyle : uint8_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };
enum TScrollBarKind : uint8_t { sbHorizontal = 0, sbVertical = 1 };
enum TSrcBorderStyle : uint8_t { bsNone = 0, bsSingle = 1 };

// Scroll-bar requests, as the scroll bars and the tests send them.
enum TSrcScrollCode : uint8_t {
  SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8
};

// Internal state flags of a control.
enum TSrcStateFlag : uint16_t {
  sfCaretChanged = 1u << 0,
  sfScrollbarChanged = 1u << 1,
  sfLinesChanging = 1u << 2,
  sfIgnoreNextChar = 1u << 3,
  sfCaretVisible = 1u << 4,
  sfDblClicked = 1u << 5,
  sfPossibleGutterClick = 1u << 6,
  sfWaitForDragging = 1u << 7,
};
using TSrcStateFlags = uint16_t;

using TSrcNotify = TSrcEvent<TCustomSrcEdit *>;
using TPlaceMarkEvent = TSrcEvent<TCustomSrcEdit *, TSrcEditMark *&>;
// What a command carries besides its character: a buffer position (ecGotoXY,
// ecSelGotoXY, ecSetMarker0..9) or a text (ecImeStr). Each command takes only its
// own kind, so a command changed by a handler never misreads the data of another.
using TSrcCommandData = std::variant<std::monostate, TBufferCoord, QString>;
using TProcessCommandEvent = TSrcEvent<TCustomSrcEdit *, TSrcEditorCommand &, QChar &, TSrcCommandData *>;
using TContextHelpEvent = TSrcEvent<TCustomSrcEdit *, const QString &>;
using TDropFilesEvent = TSrcEvent<TCustomSrcEdit *, int, int, const QStringList &>;
using TGutterClickEvent = TSrcEvent<TCustomSrcEdit *, Qt::MouseButton, int, int, int, TSrcEditMark *>;
using TGutterGetTextEvent = TSrcEvent<TCustomSrcEdit *, int, QString &>;
using TGutterPaintEvent = TSrcEvent<TCustomSrcEdit *, int, int, int>;
using TMouseCursorEvent = TSrcEvent<TCustomSrcEdit *, const TBufferCoord &, Qt::CursorShape &>;
// The painter is the one of the paint in progress; outside a paint it is nullptr and
// a handler invalidates what it would draw instead (a widget paints only when asked).
using TPaintEvent = TSrcEvent<TCustomSrcEdit *, QPainter *>;
using TPaintTransient = TSrcEvent<TCustomSrcEdit *, QPainter *, TTransientType>;
using TReplaceTextEvent =
    TSrcEvent<TCustomSrcEdit *, const QString &, const QString &, int, int, TSrcReplaceAction &>;
using TScrollEvent = TSrcEvent<TCustomSrcEdit *, TScrollBarKind>;
using TSpecialLineColorsEvent = TSrcEvent<TCustomSrcEdit *, int, bool &, TColor &, TColor &>;
using TStatusChangeEvent = TSrcEvent<TCustomSrcEdit *, TSrcStatusChanges>;
using TLoadFromFileEvent = TSrcEvent<TCustomSrcEdit *, const QString &>;
using TReplaceCountEvent = TSrcEvent<TCustomSrcEdit *, bool &>;
using THighlighterChangeEvent = TSrcEvent<TCustomSrcEdit *, const QString &>;

// A hooked command handler: sees every command before (AfterProcessing false) and
// after it runs; Handled set by any of them cancels the command.
using THookedCommandEvent = std::function<void(TCustomSrcEdit *sender, bool afterProcessing, bool &handled,
                                               TSrcEditorCommand &command, QChar &aChar, TSrcCommandData *data,
                                               void *handlerData)>;
struct THookedCommandHandlerEntry {
  const void *HandlerId = nullptr; // the registering object: one entry per id
  THookedCommandEvent Event;
  void *Data = nullptr;
};

class TSrcCharIndexMap;
class TSrcPaintTokenCache;

// The syntax-highlighting editor control: shows one line buffer (its own or another
// view's), paints gutter and text at fixed cells, runs every key and program action
// as an editor command and records every change for undo.
class TCustomSrcEdit : public QAbstractScrollArea, public ISrcMarkEditor, public ISrcWordWrapSource {
  Q_OBJECT

public:
  explicit TCustomSrcEdit(QWidget *parent = nullptr);
  ~TCustomSrcEdit() override;

  // ---- state, options and creation (SrcEdit.cpp) ----
  TSrcEditStringList *Lines() const { return FLines; }
  void SetLines(const QStringList &value);
  void SetLines(const TSrcEditStringList &value);
  TSrcEditUndoList *UndoList() const { return FUndoList; }
  TSrcEditUndoList *RedoList() const { return FRedoList; }

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor ActiveLineColor() const { return FActiveLineColor; }
  void SetActiveLineColor(TColor value);
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  TColor FontColor() const { return FFontColor; }
  void SetFontColor(TColor value);
  TSrcBookMarkOpt *BookMarkOptions() const { return FBookMarkOpt.get(); }
  void SetBookMarkOptions(const TSrcBookMarkOpt &value);
  TSrcBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TSrcBorderStyle value);
  int ExtraLineSpacing() const { return FExtraLineSpacing; }
  void SetExtraLineSpacing(int value);
  TSrcGutter *Gutter() const { return FGutter.get(); }
  void SetGutter(const TSrcGutter &value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  TSrcCustomHighlighter *Highlighter() const { return FHighlighter; }
  void SetHighlighter(TSrcCustomHighlighter *value);
  TSrcEditCaretType InsertCaret() const { return FInsertCaret; }
  void SetInsertCaret(TSrcEditCaretType value);
  bool InsertMode() const { return FInsertMode; }
  void SetInsertMode(bool value);
  TSrcEditKeyStrokes *Keystrokes() const { return FKeystrokes.get(); }
  // nullptr clears the table.
  void SetKeystrokes(const TSrcEditKeyStrokes *value);
  int MaxScrollWidth() const { return FMaxScrollWidth; }
  void SetMaxScrollWidth(int value);
  int MaxUndo() const;
  void SetMaxUndo(int value);
  TSrcEditorOptions Options() const { return FOptions; }
  void SetOptions(TSrcEditorOptions value);
  TSrcEditCaretType OverwriteCaret() const { return FOverwriteCaret; }
  void SetOverwriteCaret(TSrcEditCaretType value);
  bool ReadOnly() const { return GetReadOnly(); }
  virtual bool GetReadOnly() const;
  virtual void SetReadOnly(bool value);
  int RightEdge() const { return FRightEdge; }
  void SetRightEdge(int value);
  TColor RightEdgeColor() const { return FRightEdgeColor; }
  void SetRightEdgeColor(TColor value);
  TColor ScrollHintColor() const { return FScrollHintColor; }
  void SetScrollHintColor(TColor value) { FScrollHintColor = value; }
  TScrollHintFormat ScrollHintFormat() const { return FScrollHintFormat; }
  void SetScrollHintFormat(TScrollHintFormat value) { FScrollHintFormat = value; }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  TSrcEditSearchCustom *SearchEngine() const { return FSearchEngine.data(); }
  void SetSearchEngine(TSrcEditSearchCustom *value);
  TSrcSelectedColor *SelectedColor() const { return FSelectedColor.get(); }
  void SetSelectedColor(const TSrcSelectedColor &value);
  TSrcSelectionMode SelectionMode() const { return FSelectionMode; }
  void SetSelectionMode(TSrcSelectionMode value);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value) { FWantTabs = value; }
  bool WordWrap() const { return FWordWrap != nullptr; }
  void SetWordWrap(bool value);
  TSrcGlyph *WordWrapGlyph() const { return FWordWrapGlyph.get(); }
  void SetWordWrapGlyph(const TSrcGlyph &value);
  int LineJump() const { return FLineJump; }
  void SetLineJump(int value) { FLineJump = value; }
  bool AlwaysShowCaret() const { return FAlwaysShowCaret; }
  void SetAlwaysShowCaret(bool value);

  bool Modified() const { return FModified; }
  void SetModified(bool value);

  // Metrics in pixels and cells.
  int CharWidth() const { return FCharWidth; }
  int LineHeight() const { return FTextHeight; }
  int LinesInWindow() const { return FLinesInWindow; }
  int CharsInWindow() const { return FCharsInWindow; }
  int GutterWidth() const { return FGutterWidth; }
  int TextOffset() const { return FTextOffset; }

  // Paint lock: painting, scroll bars, caret and status reports wait until it ends.
  void BeginUpdate();
  void EndUpdate();
  int PaintLock() const { return FPaintLock; }

  // Bookmarks 0..9; other numbers are refused.
  void SetBookMark(int bookmark, int x, int y);
  void ClearBookMark(int bookmark);
  void GotoBookMark(int bookmark);
  bool GetBookMark(int bookmark, int &x, int &y) const;
  bool IsBookmark(int bookmark) const;
  TSrcEditMarkList *Marks() override { return FMarkList.get(); }
  TSrcEditMarkList *MarkList() const { return FMarkList.get(); }

  // Shared buffer: this view shows and edits `other`'s buffer and undo/redo pair.
  void SetLinesPointer(TCustomSrcEdit *other);
  void RemoveLinesPointer();
  TCustomSrcEdit *ChainedEditor() const { return FChainedEditor; }

  // A component this editor points to (highlighter, search engine, image list) is
  // going away: the reference is dropped.
  void Notification(const void *component);

  // Word-wrap row map: identity without word wrap.
  int DisplayLineCount() const;
  int LineToRow(int line) const;
  int RowToLine(int row) const;

  virtual void ResetKeystrokes();
  void GutterChanged();
  void RecalcCharExtent();
  void SizeOrFontChanged(bool fontChanged);
  void StatusChanged(TSrcStatusChanges changes);
  void InitializeCaret();

  // ---- events and hooks (SrcEditEvents.cpp) ----
  TSrcNotify OnChange;
  TPlaceMarkEvent OnClearBookmark;
  TProcessCommandEvent OnCommandProcessed;
  TContextHelpEvent OnContextHelp;
  TDropFilesEvent OnDropFiles;
  TGutterClickEvent OnGutterClick;
  TGutterGetTextEvent OnGutterGetText;
  TGutterPaintEvent OnGutterPaint;
  TMouseCursorEvent OnMouseCursor;
  TPaintEvent OnPaint;
  TPlaceMarkEvent OnPlaceBookmark;
  TProcessCommandEvent OnProcessCommand;
  TProcessCommandEvent OnProcessUserCommand;
  TReplaceTextEvent OnReplaceText;
  TScrollEvent OnScroll;
  TSpecialLineColorsEvent OnSpecialLineColors;
  TStatusChangeEvent OnStatusChange;
  TPaintTransient OnPaintTransient;
  TSrcNotify OnMiddleMouseAfterDown;
  // Hooks the program sets from code.
  TLoadFromFileEvent OnLoadFromFile;
  TReplaceCountEvent OnReplaceCount;
  TSrcNotify OnLinesChanged;
  TSrcNotify OnSelectAll;
  THighlighterChangeEvent OnHighlighterChange;
  TSrcNotify OnLeftMouseAfterDown;
  TSrcNotify OnShowCollapsedHint;
  TSrcNotify OnHideCollapsedHint;

  void RegisterCommandHandler(const void *handlerId, THookedCommandEvent handler, void *handlerData = nullptr);
  void UnregisterCommandHandler(const void *handlerId);
  virtual void NotifyHookedCommandHandlers(bool afterProcessing, TSrcEditorCommand &command, QChar &aChar,
                                           TSrcCommandData *data);
  void AddFocusControl(QWidget *control);
  void RemoveFocusControl(QWidget *control);
  // The last registered focus control takes the focus instead of the editor.
  void SetFocus();
  // Only fires OnLoadFromFile; the buffer's LoadFromFile loads.
  void LoadFromFile(const QString &fileName);
  void DoLinesDeleted(int firstLine, int count);
  void DoLinesInserted(int firstLine, int count);

  virtual void DoChange();
  virtual void DoOnClearBookmark(TSrcEditMark *&mark);
  virtual void DoOnCommandProcessed(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data);
  virtual void DoOnGutterClick(Qt::MouseButton button, int x, int y);
  virtual void DoOnPaint(QPainter *painter);
  virtual void DoOnPaintTransientEx(TTransientType transientType, bool lock);
  virtual void DoOnPaintTransient(TTransientType transientType);
  virtual void DoOnPlaceBookmark(TSrcEditMark *&mark);
  virtual void DoOnProcessCommand(TSrcEditorCommand &command, QChar &aChar, TSrcCommandData *data);
  virtual TSrcReplaceAction DoOnReplaceText(const QString &aSearch, const QString &aReplace, int line, int column);
  virtual bool DoOnSpecialLineColors(int line, TColor &foreground, TColor &background);
  virtual void DoOnStatusChange(TSrcStatusChanges changes);

  // ---- text queries and conversions (SrcEditQueries.cpp) ----
  bool GetHighlighterAttriAtRowCol(const TBufferCoord &pos, QString &token, TSrcHighlighterAttributes *&attri);
  bool GetHighlighterAttriAtRowColEx(const TBufferCoord &pos, QString &token, int &tokenType, int &start,
                                     TSrcHighlighterAttributes *&attri);
  virtual TBufferCoord GetMatchingBracket();
  virtual TBufferCoord GetMatchingBracketEx(const TBufferCoord &aStart);
  virtual void FindMatchingBracket();
  QString GetWordAtRowCol(const TBufferCoord &pos);
  QChar GetCharAt(const TBufferCoord &pos) const;
  bool GetPositionOfMouse(TBufferCoord &pos);
  QString GetWordAtMouse();
  TDisplayCoord BufferToDisplayPos(const TBufferCoord &p) const;
  TBufferCoord DisplayToBufferPos(const TDisplayCoord &p) const;
  int RowColToCharIndex(const TBufferCoord &rowCol) const;
  TBufferCoord CharIndexToRowCol(int index) const;
  int SelLength() const;
  void SetSelLength(int value);
  // A copy of the lines the caller frees.
  TSrcEditStringList *GetUncollapsedLines() const;
  void ClearAll();
  void ProperSetLine(int lineIndex, const QString &lineText);
  TSrcCharSet GetIdentChars() const;
  bool IsIdentChar(QChar c) const;
  bool IsWhiteChar(QChar c) const;
  bool IsWordBreakChar(QChar c) const;
  // The highlighter range a 0-based line starts in (scanning lines never scanned).
  TSrcRange LineStartRange(int index);

  // ---- painting and scanning (SrcEditPaint.cpp) ----
  virtual void InvalidateRect(const QRect &rect, bool erase = false);
  void InvalidateLines(int firstLine, int lastLine);
  void InvalidateGutterLines(int firstLine, int lastLine);
  void InvalidateGutter();
  void InvalidateLine(int line);
  void InvalidateSelection();
  void InvalidateGutterLine(int line) override;
  int ScanFrom(int index);
  void ScanRanges();
  // Scans, a slice at a time, the ranges that a large insertion at the end left for later.
  void ScanPendingRanges();
  bool RangeScanPending() const { return FPendingScanQueued; }
  void HighlighterAttrChanged(void *sender);
  // Lines the highlighter scanned since the counter was reset (tests and benchmarks).
  int64_t ScannedLineCount() const { return FScannedLines; }
  void ResetScannedLineCount() { FScannedLines = 0; }

  // ---- caret, selection, mouse and scrolling (SrcEditCaret.cpp, SrcEditMouse.cpp) ----
  int CaretX() const { return FCaretX; }
  int CaretY() const { return FCaretY; }
  TBufferCoord CaretXY() const { return BufferCoord(FCaretX, FCaretY); }
  void SetCaretX(int value);
  void SetCaretY(int value);
  virtual void SetCaretXY(const TBufferCoord &value);
  virtual void InternalSetCaretXY(const TBufferCoord &value);
  virtual void SetCaretXYEx(bool ensureVisible, TBufferCoord value);
  int DisplayX() const;
  // The menu a right-button release in the text opens; none by default.
  QMenu *PopupMenu() const;
  void SetPopupMenu(QMenu *menu);
  int DisplayY() const;
  TDisplayCoord DisplayXY() const;
  void EnsureCursorPosVisible();
  void EnsureCursorPosVisibleEx(bool forceToMiddle);
  void GotoLineAndCenter(int line);
  void MoveCaretHorz(int dx, bool selectionCommand);
  void MoveCaretVert(int dy, bool selectionCommand);
  void MoveCaretAndSelection(const TBufferCoord &ptBefore, const TBufferCoord &ptAfter, bool selectionCommand);

  TBufferCoord BlockBegin() const;
  TBufferCoord BlockEnd() const;
  void SetBlockBegin(TBufferCoord value);
  void SetBlockEnd(TBufferCoord value);
  TBufferCoord SelectionAnchor() const { return FBlockBegin; }
  TBufferCoord SelectionEnd() const { return FBlockEnd; }
  bool SelAvail() const;
  QString SelText() const;
  int SelStart() const;
  void SetSelStart(int value);
  int SelEnd() const;
  void SetSelEnd(int value);
  void SelectAll();
  void SetCaretAndSelection(const TBufferCoord &ptCaret, const TBufferCoord &ptBefore, const TBufferCoord &ptAfter);
  TSrcSelectionMode ActiveSelectionMode() const { return FActiveSelectionMode; }
  void SetActiveSelectionMode(TSrcSelectionMode value);
  bool IsPointInSelection(const TBufferCoord &value) const;
  void SetWordBlock(TBufferCoord value);
  void SetSelWord();
  QString LineText() const;
  void SetLineText(const QString &value);
  QString Text() const;
  void SetText(const QString &value);
  QString WordAtCursor();

  int TopLine() const { return FTopLine; }
  void SetTopLine(int value);
  int LeftChar() const { return FLeftChar; }
  void SetLeftChar(int value);
  void UpdateScrollBars();
  TDisplayCoord PixelsToRowColumn(int x, int y) const;
  TDisplayCoord PixelsToNearestRowColumn(int x, int y) const;
  QPoint RowColumnToPixels(const TDisplayCoord &rowCol) const;
  virtual void UpdateMouseCursor();
  void UpdateCaret();
  void HideCaret();
  void ShowCaret();
  void ComputeCaret(int x, int y);
  void ComputeScroll(int x, int y);

  // Scroll-bar and focus requests (the scroll bars and focus events forward here).
  void WMHScroll(TSrcScrollCode code, int pos = 0);
  void WMVScroll(TSrcScrollCode code, int pos = 0);
  void WMSetFocus();
  void WMKillFocus();
  void WMCaptureChanged();
  void WMImeComposition(const QString &text);
  void ScrollTimerHandler();

  // ---- command processor (SrcEditCommands.cpp) ----
  virtual void CommandProcessor(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data);
  virtual void ExecuteCommand(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data);
  TSrcEditorCommand TranslateKeyCode(int code, TShiftState shift);
  virtual TBufferCoord NextWordPos();
  virtual TBufferCoord NextWordPosEx(const TBufferCoord &xy);
  virtual TBufferCoord WordStart();
  virtual TBufferCoord WordStartEx(const TBufferCoord &xy);
  virtual TBufferCoord WordEnd();
  virtual TBufferCoord WordEndEx(const TBufferCoord &xy);
  virtual TBufferCoord PrevWordPos();
  virtual TBufferCoord PrevWordPosEx(const TBufferCoord &xy);
  void GetWordBreakChars(TSrcCharSet &identChars, TSrcCharSet &whiteChars) const;
  void DoHomeKey(bool selection);
  void DoEndKey(bool selection);
  // Key entry points in the control's terms (virtual key, shift state, character).
  void KeyDown(int &key, TShiftState shift);
  void KeyPress(QChar &key);
  void KeyUp(int &key, TShiftState shift);
  TSrcEditKbdHandler *KbdHandler() const { return FKbdHandler.get(); }

  // ---- search and replace (SrcEditSearchReplace.cpp) ----
  int SearchReplace(const QString &aSearch, const QString &aReplace, TSrcSearchOptions aOptions);

  // ---- clipboard and drag and drop (SrcEditClipboard.cpp) ----
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanPaste() const;
  void DragOver(TCustomSrcEdit *source, int x, int y, bool &accept);
  void DragDrop(TCustomSrcEdit *source, int x, int y);
  // The drop with the keys held during it (Ctrl copies within an editor, Shift moves between).
  void DragDrop(TCustomSrcEdit *source, int x, int y, Qt::KeyboardModifiers modifiers);
  // The data a text drag of this editor carries: its selected text and a mark naming this
  // editor as the source, which DragSourceOf finds again while the drag is the current one.
  QMimeData *CreateDragData();
  static TCustomSrcEdit *DragSourceOf(const QMimeData *data);
  void DragCanceled();
  void DropFiles(int x, int y, const QStringList &files);

  // ---- undo and redo (SrcEditUndoRedo.cpp) ----
  void Undo();
  void Redo();
  void UndoItem();
  void RedoItem();
  void ReplayGroup(bool undo);
  bool CanUndo() const;
  bool CanRedo() const;
  // What the undo (or redo) list holds as Undo (Redo) calls, newest first: the
  // reason of the newest step each call takes back.
  QList<TSrcUndoReason> UndoActions(bool redo) const;
  void ClearUndo();
  void LockUndo();
  void UnlockUndo();
  void BeginUndoBlock();
  void EndUndoBlock();
  void UndoRedoAdded(TSrcEditUndoList *sender);
  void UpdateModifiedStatus();

  // ---- editing (SrcEditEditing.cpp) ----
  void SetSelText(const QString &value);
  void SetSelTextPrimitive(TSrcSelectionMode mode, const QString &value, bool addToUndo);
  void ClearSelection();
  void InsertBlock(const TBufferCoord &blockBegin, const TBufferCoord &blockEnd, const QString &text,
                   bool addToUndo);
  int LeftSpaces(const QString &line, bool expandTabs = false) const;
  QString GetLeftSpacing(int charCount, bool wantTabs) const;
  void DoBlockIndent();
  void DoBlockUnindent();
  void DoTabKey();
  void DoShiftTabKey();
  void DoCaseChange(TSrcEditorCommand command);
  void ExecuteEditCommand(TSrcEditorCommand command, QChar aChar, TSrcCommandData *data);

  // The line buffer's six change notifications (bound to the current buffer).
  virtual void LinesChanged();
  void LinesChanging();
  void ListCleared();
  void ListDeleted(int index, int count);
  void ListInserted(int index, int count);
  void ListPutted(int index, int count);

  // The paint entry point and its two halves (clip in client pixels).
  void Paint(QPainter &painter, const QRect &clip);
  virtual void PaintGutter(QPainter &painter, const QRect &clip, int firstRow, int lastRow);
  virtual void PaintTextLines(QPainter &painter, const QRect &clip, int firstRow, int lastRow, int firstCol,
                              int lastCol);

  // ISrcWordWrapSource
  TSrcEditStringList &WrapLines() override { return *FLines; }
  int WrapCharsInWindow() override { return FCharsInWindow; }
  bool IsWrapIdentChar(QChar c) override { return IsIdentChar(c); }
  void PlaceBookmark(TSrcEditMark *&mark) override { DoOnPlaceBookmark(mark); }

protected:
  // Qt events forward to the control's own operations.
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dragLeaveEvent(QDragLeaveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool focusNextPrevChild(bool next) override;
  bool viewportEvent(QEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent *event) override;

  // Mouse handling in the control's terms (client pixels).
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y, bool doubleClick);
  void MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
  // `held`: the buttons still down after the release.
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y,
               Qt::MouseButtons held = Qt::NoButton);
  void DblClick(int x, int y);
  bool DoMouseWheel(Qt::KeyboardModifiers modifiers, int wheelDelta);

private:
  friend class TSrcCharIndexMap;
  struct TReplaceHit;
  struct TReplaceLine;
  class TReplaceRun;
  // The scroll position and status that the caret moves of a batched run would have
  // given, without word wrap and without a widening scroll range.
  struct TViewTrace {
    TSrcStatusChanges Changes = 0;
    int CaretY = 0;
    int Top = 0;
    int Left = 0;
    int MaxWidth = 0; // the scroll width, which grows with long lines and far scrolls
    void Start(const TCustomSrcEdit &edit);
    // A line was stored at this expanded length.
    void Widen(const TCustomSrcEdit &edit, int length);
    // Whether removing the chars of a line before `to` (0-based; `before` is the char left
    // of them, or none) leaves no trailing blanks to trim: the line holds a non-blank from
    // `to` up to `restEnd`, or nothing follows and the char before is no blank.
    static bool KeepsLineEnd(QStringView line, int to, int restEnd, bool atLineEnd, QChar before);
    // The caret to char 1 of a line, centred (EnsureCursorPosVisibleEx (True)).
    void Center(const TCustomSrcEdit &edit, int line);
    // The caret moved to a display column of a line (EnsureCursorPosVisible).
    void Follow(const TCustomSrcEdit &edit, int line, int column);
    void FollowColumn(const TCustomSrcEdit &edit, int column);
    static int Advance(int column, QStringView text, int tabWidth);
    // Sets the traced scroll position and reports the traced status.
    void Apply(TCustomSrcEdit &edit) const;
  };
  bool ReplayReplacePairs(bool undo, uint32_t number);
  friend class TSrcPaintTokenCache;
  friend class TSrcTextPainter;

  // Shared-buffer relays: the saved handlers of the other view's buffer and lists.
  struct TSavedBufferEvents {
    TSrcEditStringList::TNotify OnChange, OnChanging, OnCleared;
    TSrcEditStringList::TLinesNotify OnDeleted, OnInserted, OnPut;
    TSrcEditUndoList::TNotify OnUndoAdded, OnRedoAdded;
  };

  void BindBuffer(TSrcEditStringList *buffer);
  void BindUndoLists(TSrcEditUndoList *undo, TSrcEditUndoList *redo);
  void AfterBufferSwitch();
  void ApplyScrollBars();
  void ClampTopLine();
  void ClampLeftChar();
  void CaretShape(int &width, int &height, QPoint &offset) const;
  void OnFontChanged();
  void ScrollBarAction(Qt::Orientation orientation, int action);
  QRect TextAreaRect() const;
  TColor EditorBackground(int line) const;
  void PaintCaret(QPainter &painter, const QRect &clip);
  void EnsureInternalImage();
  void WrapReflow();
  int ExpandedLineLength(int line) const;
  void UpdateCharIndexMap() const;
  void ChainedEditorGone(TCustomSrcEdit *editor);
  // Caret, mouse and command helpers.
  TBufferCoord ClampSelectionPos(TBufferCoord value) const;
  int ScrollPastEolLimit(int line) const;
  void DoLineJump(bool down, bool selection);
  void ToggleBookMarkAt(int bookmark, const TBufferCoord &pos);
  void ShowScrollHint();
  void StartTextDrag();

  // Editing primitives (SrcEditEditing.cpp): every text change passes through these,
  // and undo records exactly what they did.
  QString CollectText(TSrcSelectionMode mode, TBufferCoord b, TBufferCoord e) const;
  void DeleteSelectionPrimitive();
  void InsertNormalPrimitive(const QStringList &parts);
  void InsertColumnPrimitive(const QStringList &parts, bool addToUndo);
  void InsertLinePrimitive(QStringList parts);
  QString ReplaceRangePrimitive(TBufferCoord from, TBufferCoord to, const QString &text);
  void DeleteSelectionWithUndo(TSrcUndoReason reason);
  void PadCaretLineWithUndo();
  void SetSelectionRaw(TBufferCoord anchor, TBufferCoord end, TSrcSelectionMode mode);
  void SetCaretUnclamped(TBufferCoord value);
  TBufferCoord LineBreakPrimitive(bool moveCaret, QString &movedText);
  void DoLineBreak(bool moveCaret);
  void KeepColumnAfterTrim(QStringView before);
  void DoDeleteLastChar();
  void DoDeleteChar();
  void DoDeleteWordOrEol(TSrcEditorCommand command);
  void DoDeleteLastWordOrBol(TSrcEditorCommand command);
  void DoDeleteLine();
  void DoTypeChar(QChar aChar);
  void DoImeStr(const QString &text);
  void PushReplayStep(TSrcEditUndoList *list, TSrcUndoReason reason, TBufferCoord start, TBufferCoord end,
                      const QString &text, TSrcSelectionMode mode, uint32_t changeNumber,
                      std::unique_ptr<TSrcEditUndoItem> reuse = nullptr);
  void ReplayMirroredStep(const TSrcEditUndoItem &item, TSrcEditUndoList *inverseList);

  // Buffer and history: the current ones are the own ones unless sharing.
  TSrcEditStringList *FLines = nullptr;
  TSrcEditUndoList *FUndoList = nullptr;
  TSrcEditUndoList *FRedoList = nullptr;
  std::unique_ptr<TSrcEditStringList> FOrgLines;
  std::unique_ptr<TSrcEditUndoList> FOrgUndoList;
  std::unique_ptr<TSrcEditUndoList> FOrgRedoList;
  TCustomSrcEdit *FChainedEditor = nullptr;         // whose buffer this view shows
  std::vector<TCustomSrcEdit *> FSharingEditors;     // views that show this one's buffer
  TSavedBufferEvents FSavedEvents;

  // Owned option objects and parts.
  std::unique_ptr<TSrcSelectedColor> FSelectedColor;
  std::unique_ptr<TSrcBookMarkOpt> FBookMarkOpt;
  std::unique_ptr<TSrcGutter> FGutter;
  std::unique_ptr<TSrcGlyph> FWordWrapGlyph;
  std::unique_ptr<TheTextDrawer> FTextDrawer;
  std::vector<QPointer<QWidget>> FFocusList;
  std::unique_ptr<TSrcEditKbdHandler> FKbdHandler;
  std::unique_ptr<TSrcEditKeyStrokes> FKeystrokes;
  std::unique_ptr<TSrcEditMarkList> FMarkList;
  std::unique_ptr<TSrcWordWrapPlugin> FWordWrap;
  std::unique_ptr<std::vector<THookedCommandHandlerEntry>> FHookedCommandHandlers;
  std::unique_ptr<TSrcInternalImage> FInternalImage;
  QTimer *FScrollTimer = nullptr;
  QTimer *FCaretTimer = nullptr;
  mutable std::unique_ptr<TSrcCharIndexMap> FCharIndexMap;
  std::unique_ptr<TSrcPaintTokenCache> FTokenCache;

  TSrcCustomHighlighter *FHighlighter = nullptr;
  QPointer<TSrcEditSearchCustom> FSearchEngine; // cleared when the engine is freed

  // Caret and selection (buffer positions from 1).
  TBufferCoord FBlockBegin;  // the anchor
  TBufferCoord FBlockEnd;    // the moving end
  int FCaretX = 1;
  int FCaretY = 1;
  int FLastCaretX = 1;       // remembered display column of vertical moves
  bool FCaretAtEOL = false;  // with word wrap: at the end of a row, not the start of the next
  bool FLastPosWasSurrogateStep = false;
  TSrcSelectionMode FSelectionMode = smNormal;
  TSrcSelectionMode FActiveSelectionMode = smNormal;

  // View.
  int FTopLine = 1;
  int FLeftChar = 1;
  int FLinesInWindow = 0;
  int FCharsInWindow = 0;
  int FCharWidth = 0;
  int FTextHeight = 0;
  int FTextOffset = 0;
  int FGutterWidth = 0;
  int FPaintLock = 0;
  QRect FInvalidateRect;     // collected while the buffer changes
  QRect FUnpaintedRect;      // asked for and not yet painted
  TSrcStateFlags FStateFlags = 0;
  TSrcStatusChanges FStatusChanges = 0;
  int FPaintTransientLock = 0;
  QPainter *FCurrentPainter = nullptr;

  // Input.
  int FLastKey = 0;
  TShiftState FLastShiftState = 0;
  int FMouseDownX = 0;
  int FMouseDownY = 0;
  int FScrollDeltaX = 0;
  int FScrollDeltaY = 0;
  int FMouseWheelAccumulator = 0;
  QPoint FCaretOffset;
  int FImeCount = 0;
  bool FIsScrolling = false;
  bool FMouseCaptured = false;
  QPointer<QMenu> FPopupMenu;
  // Set while the release hands its context-menu request to the view.
  bool FPopupOnRelease = false;
  bool FDragging = false;
  bool FCaretBlinkOn = true;
  QRect FCaretRect;          // where the caret was last painted
  QPoint FDragStartCaret;
  QPoint FLastMousePos;      // where drag scrolling reads the pointer

  // Settings.
  QFont FFont;
  TColor FFontColor = clWindowText;
  TColor FColor = clWindow;
  TColor FActiveLineColor = clNone;
  TColor FRightEdgeColor = clSilver;
  TColor FScrollHintColor = clInfoBk;
  TScrollHintFormat FScrollHintFormat = shfTopLineOnly;
  TScrollStyle FScrollBars = ssBoth;
  TSrcBorderStyle FBorderStyle = bsSingle;
  TSrcEditCaretType FInsertCaret = ctVerticalLine;
  TSrcEditCaretType FOverwriteCaret = ctBlock;
  TSrcEditorOptions FOptions = SRCEDIT_DEFAULT_OPTIONS;
  int FExtraLineSpacing = 0;
  int FMaxScrollWidth = 1024;
  int FRightEdge = 80;
  int FTabWidth = 8;
  int FLineJump = 0;
  bool FHideSelection = false;
  bool FInsertMode = true;
  bool FReadOnly = false;
  bool FModified = false;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FAlwaysShowCaret = false;
  bool FDestroying = false;
  bool FUpdatingScrollBars = false;
  std::array<TSrcEditMark *, 10> FBookMarks{};
  int64_t FScannedLines = 0;
  // Lines from here on may still lack their ranges; a slice is queued while FPendingScanQueued.
  int FPendingScanFrom = 0;
  bool FPendingScanQueued = false;
  void QueuePendingScan();
  uint32_t FReplayChangeNumber = 0; // while Undo/Redo run: the number their inverse steps share
};

// The lines of an editor as matchers and queries of the highlighters walk them:
// text and the stored range each line starts in.
class TSrcEditHighlighterLines : public TSrcHighlighterLines {
public:
  explicit TSrcEditHighlighterLines(TCustomSrcEdit &edit) : FEdit(edit) {}
  int LineCount() const override { return FEdit.Lines()->Count(); }
  QString LineText(int index) const override { return FEdit.Lines()->Get(index); }
  TSrcRange LineStartRange(int index) const override { return FEdit.LineStartRange(index); }

private:
  TCustomSrcEdit &FEdit;
};

// The control as forms place it.
class TSrcEdit : public TCustomSrcEdit {
  Q_OBJECT

public:
  explicit TSrcEdit(QWidget *parent = nullptr) : TCustomSrcEdit(parent) {}
};
