// The editor control's state: creation, options, properties, metrics, paint lock, bookmarks, shared buffers.
#include "editor/SrcEdit.h"

#include "editor/SrcEditHighlighter.h"
#include "editor/SrcEditCaches.h"
#include "editor/SrcTextDrawer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// A proportional font becomes a fixed-pitch one of the same family, size and style.
QFont FixedPitchFont(const QFont &font) {
  // QFontInfo describes the font Qt really resolved, not the one asked for. A missing family whose
  // substitute happens to be fixed pitch therefore passes here and is returned unchanged.
  if (QFontInfo(font).fixedPitch())
    return font;
  QFont f(font);
  // The hint and the fixed-pitch flag only ask the font matcher for something, and it may still
  // answer with a proportional face. That is why the result is tested again before it is accepted.
  f.setStyleHint(QFont::TypeWriter, QFont::PreferMatch);
  f.setFixedPitch(true);
  if (QFontInfo(f).fixedPitch())
    return f;
  // Last resort: the family is given up, and just the size and the four style flags are carried
  // over. pointSizeF() is -1 for a font sized in pixels, so such a font comes out at 10 points.
  QFont sys = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  sys.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10);
  sys.setBold(font.bold());
  sys.setItalic(font.italic());
  sys.setUnderline(font.underline());
  sys.setStrikeOut(font.strikeOut());
  return sys;
}

} // namespace

TCustomSrcEdit::TCustomSrcEdit(QWidget *parent) : QAbstractScrollArea(parent) {
  FOrgLines = std::make_unique<TSrcEditStringList>();
  // FLines, FUndoList and FRedoList are plain pointers to the buffer and history in use, while the
  // FOrg members own this editor's private set. SetLinesPointer aims the plain pointers at another
  // editor's objects and RemoveLinesPointer aims them back, so code working on the text has to go
  // through the plain ones.
  FLines = FOrgLines.get();
  FOrgUndoList = std::make_unique<TSrcEditUndoList>();
  FOrgRedoList = std::make_unique<TSrcEditUndoList>();
  FUndoList = FOrgUndoList.get();
  FRedoList = FOrgRedoList.get();
  BindUndoLists(FUndoList, FRedoList);
  FSelectedColor = std::make_unique<TSrcSelectedColor>();
  FSelectedColor->OnChange = [this](TSrcSelectedColor *) { InvalidateSelection(); };
  FBookMarkOpt = std::make_unique<TSrcBookMarkOpt>();
  FBookMarkOpt->OnChange = [this](TSrcBookMarkOpt *) { InvalidateGutter(); };
  FGutter = std::make_unique<TSrcGutter>();
  FGutter->OnChange = [this](TSrcGutter *) { GutterChanged(); };
  FWordWrapGlyph = std::make_unique<TSrcGlyph>(QStringLiteral("SrcEditWrapped"), TColor(0x00FF00));
  FWordWrapGlyph->OnChange = [this](TSrcGlyph *) { InvalidateGutter(); };
  FFont = FixedPitchFont(QFont(QStringLiteral("Courier New"), 10));
  FTextDrawer = std::make_unique<TheTextDrawer>(0, &FFont);
  FKbdHandler = std::make_unique<TSrcEditKbdHandler>();
  FKeystrokes = std::make_unique<TSrcEditKeyStrokes>(this);
  FMarkList = std::make_unique<TSrcEditMarkList>(this);
  FMarkList->OnChange = [this](TSrcEditMarkList *) { InvalidateGutter(); };
  FTokenCache = std::make_unique<TSrcPaintTokenCache>();
  FScrollTimer = new QTimer(this);
  FScrollTimer->setInterval(100);
  connect(FScrollTimer, &QTimer::timeout, this, [this] { ScrollTimerHandler(); });
  FCaretTimer = new QTimer(this);
  // cursorFlashTime() covers a full on and off cycle, so one phase lasts half of it: 1000 ms gives
  // a tick every 500 ms. The floor of 100 keeps a tiny or zero flash time from making the timer
  // fire continuously.
  FCaretTimer->setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
  connect(FCaretTimer, &QTimer::timeout, this, [this] {
    FCaretBlinkOn = !FCaretBlinkOn;
    if (!FCaretRect.isEmpty())
      viewport()->update(FCaretRect);
  });
  BindBuffer(FLines);

  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Qt no longer erases the viewport before a paint event, which avoids flicker but obliges Paint
  // to cover every pixel of the rectangle it is given.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  setFrameShape(QFrame::StyledPanel);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Vertical, action); });
  // The end of a thumb drag is not reported as a slider action, so the release signal supplies the
  // closing SB_ENDSCROLL that ScrollBarAction never sends.
  connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] { WMHScroll(SB_ENDSCROLL); });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] { WMVScroll(SB_ENDSCROLL); });
  resize(200, 150);

  // The gutter width must be set before RecalcCharExtent, because that call ends in
  // SizeOrFontChanged, which subtracts it from the viewport width to count the visible columns.
  // The 2 is the pixel gap between gutter and text.
  FGutterWidth = std::max(0, FGutter->RealGutterWidth(FCharWidth));
  FTextOffset = FGutterWidth + 2;
  ResetKeystrokes();
  RecalcCharExtent();
}

TCustomSrcEdit::~TCustomSrcEdit() {
  // Set before anything is detached: SetHighlighter and RemoveLinesPointer test it and then skip
  // their refresh steps, which would otherwise repaint and measure a half-destroyed editor.
  FDestroying = true;
  SetHighlighter(nullptr);
  if (FChainedEditor)
    RemoveLinesPointer();
  // A copy is walked because each RemoveLinesPointer call erases its editor from FSharingEditors,
  // which would invalidate the loop's iterators. The sharers must let go here, since their line
  // and undo pointers lead into objects this editor is about to free.
  const std::vector<TCustomSrcEdit *> sharers = FSharingEditors;
  for (TCustomSrcEdit *editor : sharers)
    editor->RemoveLinesPointer();
  FScrollTimer->stop();
  FCaretTimer->stop();
  // Marks refer to this editor: free them while it is whole.
  for (TSrcEditMark *&mark : FBookMarks)
    mark = nullptr;
  FMarkList.reset();
}

// ---- the buffer and its history ----

void TCustomSrcEdit::BindBuffer(TSrcEditStringList *buffer) {
  // These assignments replace whatever handlers the buffer had, which suits a buffer with a single
  // view. A second view must be added through SetLinesPointer, which wraps the existing handlers
  // instead.
  buffer->OnChange = [this](TSrcEditStringList *) { LinesChanged(); };
  buffer->OnChanging = [this](TSrcEditStringList *) { LinesChanging(); };
  buffer->OnCleared = [this](TSrcEditStringList *) { ListCleared(); };
  buffer->OnDeleted = [this](TSrcEditStringList *, int index, int count) { ListDeleted(index, count); };
  buffer->OnInserted = [this](TSrcEditStringList *, int index, int count) { ListInserted(index, count); };
  buffer->OnPut = [this](TSrcEditStringList *, int index, int count) { ListPutted(index, count); };
}

void TCustomSrcEdit::BindUndoLists(TSrcEditUndoList *undo, TSrcEditUndoList *redo) {
  // Both lists report to the same method, and the sender passed along tells it whether the undo or
  // the redo list grew.
  undo->OnAddedUndo = [this](TSrcEditUndoList *sender) { UndoRedoAdded(sender); };
  redo->OnAddedUndo = [this](TSrcEditUndoList *sender) { UndoRedoAdded(sender); };
}

void TCustomSrcEdit::SetLines(const QStringList &value) { FLines->Assign(value); }

void TCustomSrcEdit::SetLines(const TSrcEditStringList &value) {
  // Assigning the buffer to itself is skipped, so the source is never rewritten while it is being
  // read.
  if (&value != FLines)
    FLines->Assign(value);
}

// Each relay calls the other view's handler first, then this view's own.
void TCustomSrcEdit::SetLinesPointer(TCustomSrcEdit *other) {
  if (!other || other == this)
    return;
  // Wrapping is switched off for the exchange and back on at the end, so the row table is dropped
  // with the old buffer and built afresh from the new one.
  const bool wrapped = WordWrap();
  SetWordWrap(false);
  // An earlier sharing is undone first. FSavedEvents holds one set of handlers, and overwriting it
  // would lose those that belong to the buffer being left.
  if (FChainedEditor)
    RemoveLinesPointer();
  TSrcEditStringList *buffer = other->FLines;
  TSrcEditUndoList *undo = other->FUndoList;
  TSrcEditUndoList *redo = other->FRedoList;
  // The handlers are kept twice: the relays below capture copies by value to call them, and
  // FSavedEvents keeps them so that RemoveLinesPointer can put them back.
  FSavedEvents = {buffer->OnChange,   buffer->OnChanging, buffer->OnCleared, buffer->OnDeleted,
                  buffer->OnInserted, buffer->OnPut,      undo->OnAddedUndo, redo->OnAddedUndo};
  auto relay = [](TSrcEditStringList::TNotify saved, TSrcEditStringList::TNotify own) {
    return [saved, own](TSrcEditStringList *s) {
      if (saved)
        saved(s);
      own(s);
    };
  };
  auto relayLines = [](TSrcEditStringList::TLinesNotify saved, TSrcEditStringList::TLinesNotify own) {
    return [saved, own](TSrcEditStringList *s, int index, int count) {
      if (saved)
        saved(s, index, count);
      own(s, index, count);
    };
  };
  buffer->OnChange = relay(FSavedEvents.OnChange, [this](TSrcEditStringList *) { LinesChanged(); });
  buffer->OnChanging = relay(FSavedEvents.OnChanging, [this](TSrcEditStringList *) { LinesChanging(); });
  buffer->OnCleared = relay(FSavedEvents.OnCleared, [this](TSrcEditStringList *) { ListCleared(); });
  buffer->OnDeleted = relayLines(FSavedEvents.OnDeleted, [this](TSrcEditStringList *, int i, int c) { ListDeleted(i, c); });
  buffer->OnInserted =
      relayLines(FSavedEvents.OnInserted, [this](TSrcEditStringList *, int i, int c) { ListInserted(i, c); });
  buffer->OnPut = relayLines(FSavedEvents.OnPut, [this](TSrcEditStringList *, int i, int c) { ListPutted(i, c); });
  auto relayUndo = [this](TSrcEditUndoList::TNotify saved) {
    return [this, saved](TSrcEditUndoList *s) {
      if (saved)
        saved(s);
      UndoRedoAdded(s);
    };
  };
  undo->OnAddedUndo = relayUndo(FSavedEvents.OnUndoAdded);
  redo->OnAddedUndo = relayUndo(FSavedEvents.OnRedoAdded);
  FLines = buffer;
  FUndoList = undo;
  FRedoList = redo;
  FChainedEditor = other;
  // Registering with the other editor lets its destructor find this one and detach it before the
  // shared buffer disappears.
  other->FSharingEditors.push_back(this);
  AfterBufferSwitch();
  SetWordWrap(wrapped);
}

void TCustomSrcEdit::RemoveLinesPointer() {
  if (!FChainedEditor)
    return;
  // As in SetLinesPointer, the wrap plugin is removed before the buffer changes and recreated
  // afterwards. The WordWrap state is read first because the next line alters it.
  const bool wrapped = WordWrap();
  SetWordWrap(false);
  auto &sharers = FChainedEditor->FSharingEditors;
  sharers.erase(std::remove(sharers.begin(), sharers.end(), this), sharers.end());
  // FLines, FUndoList and FRedoList still point at the shared objects here, so the handlers must
  // be restored before these pointers return to the editor's own set further down. The other way
  // round, the shared buffer would keep relays that call into this editor.
  FLines->OnChange = FSavedEvents.OnChange;
  FLines->OnChanging = FSavedEvents.OnChanging;
  FLines->OnCleared = FSavedEvents.OnCleared;
  FLines->OnDeleted = FSavedEvents.OnDeleted;
  FLines->OnInserted = FSavedEvents.OnInserted;
  FLines->OnPut = FSavedEvents.OnPut;
  FUndoList->OnAddedUndo = FSavedEvents.OnUndoAdded;
  FRedoList->OnAddedUndo = FSavedEvents.OnRedoAdded;
  FSavedEvents = {};
  FChainedEditor = nullptr;
  FLines = FOrgLines.get();
  FUndoList = FOrgUndoList.get();
  FRedoList = FOrgRedoList.get();
  if (!FDestroying) {
    AfterBufferSwitch();
    SetWordWrap(wrapped);
  }
}

void TCustomSrcEdit::AfterBufferSwitch() {
  // The index map and the token cache describe text of the previous buffer and would give wrong
  // positions and colours for the new one.
  FCharIndexMap.reset();
  FTokenCache->Clear();
  FCaretY = std::clamp(FCaretY, 1, std::max(1, FLines->Count()));
  FBlockBegin = FBlockEnd = CaretXY();
  if (FOptions & eoAutoSizeMaxScrollWidth)
    FMaxScrollWidth = std::max(FMaxScrollWidth, FLines->LongestLineLength());
  InvalidateRect(viewport()->rect());
  UpdateScrollBars();
}

void TCustomSrcEdit::Notification(const void *component) {
  if (!component)
    return;
  // The component is identified by address alone and is never dereferenced. The tests are
  // independent, not exclusive, so a component used in several roles is dropped from each of them.
  if (component == FSearchEngine.data())
    FSearchEngine = nullptr;
  if (component == FHighlighter)
    SetHighlighter(nullptr);
  if (component == FChainedEditor)
    RemoveLinesPointer();
  if (component == FBookMarkOpt->BookmarkImages()) {
    FBookMarkOpt->SetBookmarkImages(nullptr);
    InvalidateGutter();
  }
}

// ---- properties ----

void TCustomSrcEdit::SetColor(TColor value) {
  if (FColor != value) {
    FColor = value;
    InvalidateRect(viewport()->rect());
  }
}

void TCustomSrcEdit::SetActiveLineColor(TColor value) {
  if (FActiveLineColor != value) {
    FActiveLineColor = value;
    InvalidateLine(FCaretY);
  }
}

void TCustomSrcEdit::SetFont(const QFont &value) {
  // FFont never keeps a proportional font, because columns are turned into pixels by multiplying
  // with one FCharWidth. RecalcCharExtent then measures the new font and refreshes the metrics
  // that depend on it.
  FFont = FixedPitchFont(value);
  FTextDrawer->SetBaseFont(&FFont);
  RecalcCharExtent();
}

void TCustomSrcEdit::SetFontColor(TColor value) {
  if (FFontColor != value) {
    FFontColor = value;
    InvalidateRect(viewport()->rect());
  }
}

void TCustomSrcEdit::SetBookMarkOptions(const TSrcBookMarkOpt &value) { FBookMarkOpt->Assign(value); }

void TCustomSrcEdit::SetBorderStyle(TSrcBorderStyle value) {
  if (FBorderStyle != value) {
    FBorderStyle = value;
    setFrameShape(value == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
  }
}

void TCustomSrcEdit::SetExtraLineSpacing(int value) {
  FExtraLineSpacing = value;
  RecalcCharExtent();
}

void TCustomSrcEdit::SetGutter(const TSrcGutter &value) { FGutter->Assign(value); }

void TCustomSrcEdit::SetHideSelection(bool value) {
  if (FHideSelection != value) {
    FHideSelection = value;
    InvalidateSelection();
  }
}

void TCustomSrcEdit::SetHighlighter(TSrcCustomHighlighter *value) {
  if (value == FHighlighter)
    return;
  // The hook is registered under this editor's pointer, so the old highlighter must be unhooked
  // before FHighlighter is replaced; otherwise it would go on calling this editor. Cached tokens
  // came from the old highlighter and are dropped as well.
  if (FHighlighter)
    FHighlighter->UnhookAttrChangeEvent(this);
  FHighlighter = value;
  if (FHighlighter)
    FHighlighter->HookAttrChangeEvent(this, [this](void *sender) { HighlighterAttrChanged(sender); });
  FTokenCache->Clear();
  if (!FDestroying)
    HighlighterAttrChanged(FHighlighter);
}

void TCustomSrcEdit::SetInsertCaret(TSrcEditCaretType value) {
  if (FInsertCaret != value) {
    FInsertCaret = value;
    InitializeCaret();
  }
}

void TCustomSrcEdit::SetInsertMode(bool value) {
  if (FInsertMode != value) {
    FInsertMode = value;
    InitializeCaret();
    StatusChanged(scInsertMode);
  }
}

void TCustomSrcEdit::SetKeystrokes(const TSrcEditKeyStrokes *value) {
  if (value)
    FKeystrokes->Assign(*value);
  else
    FKeystrokes->Clear();
}

void TCustomSrcEdit::ResetKeystrokes() { FKeystrokes->ResetDefaults(); }

void TCustomSrcEdit::SetMaxScrollWidth(int value) {
  // The upper limit is one below the largest 32-bit int, so adding 1 to the width cannot overflow.
  value = std::clamp(value, 1, 2147483646);
  if (FMaxScrollWidth != value) {
    FMaxScrollWidth = value;
    if (FOptions & eoScrollPastEol)
      UpdateScrollBars();
  }
}

int TCustomSrcEdit::MaxUndo() const { return FUndoList->MaxUndoActions(); }

void TCustomSrcEdit::SetMaxUndo(int value) {
  if (value < 0)
    return;
  FUndoList->SetMaxUndoActions(value);
  FRedoList->SetMaxUndoActions(value);
}

void TCustomSrcEdit::SetOptions(TSrcEditorOptions value) {
  if (value == FOptions)
    return;
  const TSrcEditorOptions old = FOptions;
  if (!(old & eoScrollPastEol))
    SetLeftChar(FLeftChar);
  if (!(old & eoScrollPastEof))
    SetTopLine(FTopLine);
  FOptions = value;
  BeginUpdate();
  // The caret is set again so that it obeys the new options, and that call may disturb the
  // selection. Its ends are therefore saved and put back, though only when eoScrollPastEol is on.
  // The paint lock merges the updates into one.
  const TBufferCoord anchor = FBlockBegin, end = FBlockEnd;
  SetCaretXYEx(false, CaretXY());
  if (FOptions & eoScrollPastEol) {
    FBlockBegin = anchor;
    FBlockEnd = end;
  }
  EndUpdate();
  // XOR leaves exactly the bits that differ: old 0110 and new 0011 give 0101. The tests below then
  // do work just for options that were switched on or off.
  const TSrcEditorOptions changed = old ^ value;
  if (changed & eoDropFiles)
    setAcceptDrops((value & eoDropFiles) || (value & eoDragDropEditing));
  if (changed & eoShowSpecialChars)
    InvalidateRect(viewport()->rect());
  if (changed & (eoDisableScrollArrows | eoHideShowScrollbars | eoScrollPastEof | eoScrollPastEol))
    UpdateScrollBars();
}

void TCustomSrcEdit::SetOverwriteCaret(TSrcEditCaretType value) {
  if (FOverwriteCaret != value) {
    FOverwriteCaret = value;
    InitializeCaret();
  }
}

bool TCustomSrcEdit::GetReadOnly() const { return FReadOnly; }

void TCustomSrcEdit::SetReadOnly(bool value) {
  if (FReadOnly != value) {
    FReadOnly = value;
    StatusChanged(scReadOnly);
  }
}

void TCustomSrcEdit::SetRightEdge(int value) {
  if (FRightEdge != value) {
    FRightEdge = value;
    InvalidateRect(viewport()->rect());
  }
}

void TCustomSrcEdit::SetRightEdgeColor(TColor value) {
  if (FRightEdgeColor != value) {
    FRightEdgeColor = value;
    // FTextOffset already contains the horizontal scroll. With an offset of 32, an edge at 80 and
    // characters 8 pixels wide, the line is at 32 + 640 = 672, and the strip from 671 to 673 is
    // repainted instead of the whole viewport.
    const int x = FTextOffset + FRightEdge * FCharWidth;
    InvalidateRect(QRect(x - 1, 0, 3, viewport()->height()));
  }
}

void TCustomSrcEdit::SetScrollBars(TScrollStyle value) {
  if (FScrollBars != value) {
    FScrollBars = value;
    UpdateScrollBars();
    InvalidateRect(viewport()->rect());
  }
}

void TCustomSrcEdit::SetSearchEngine(TSrcEditSearchCustom *value) { FSearchEngine = value; }

void TCustomSrcEdit::SetSelectedColor(const TSrcSelectedColor &value) { FSelectedColor->Assign(value); }

void TCustomSrcEdit::SetSelectionMode(TSrcSelectionMode value) {
  FSelectionMode = value;
  SetActiveSelectionMode(value);
}

void TCustomSrcEdit::SetTabWidth(int value) {
  value = std::clamp(value, 1, 256);
  // The buffer has a tab width of its own, and a shared buffer may hold another value than this
  // editor's field. Both must match before the call can be skipped.
  if (value == FTabWidth && value == FLines->TabWidth())
    return;
  FTabWidth = value;
  FLines->SetTabWidth(value);
  FTokenCache->Clear();
  if (FWordWrap)
    WrapReflow();
  InvalidateRect(viewport()->rect());
}

void TCustomSrcEdit::SetWordWrap(bool value) {
  if (value == WordWrap())
    return;
  if (value) {
    FWordWrap = std::make_unique<TSrcWordWrapPlugin>(this);
    // The rows are built right away because DisplayLineCount below reads them. Horizontal
    // scrolling returns to the first column, as wrapped rows are fitted to the window.
    FWordWrap->Reset();
    SetLeftChar(1);
  } else {
    FWordWrap.reset();
  }
  // FTopLine counts display rows, and their number changes with wrapping. If 300 rows turn back
  // into 120 lines, a top row of 250 becomes 120; an empty buffer still gives 1.
  FTopLine = std::max(1, std::min(FTopLine, DisplayLineCount()));
  InvalidateRect(viewport()->rect());
  UpdateScrollBars();
}

void TCustomSrcEdit::WrapReflow() {
  if (FWordWrap) {
    FWordWrap->DisplayChanged();
    InvalidateRect(viewport()->rect());
  }
}

void TCustomSrcEdit::SetWordWrapGlyph(const TSrcGlyph &value) { FWordWrapGlyph->Assign(value); }

void TCustomSrcEdit::SetAlwaysShowCaret(bool value) {
  if (FAlwaysShowCaret == value)
    return;
  FAlwaysShowCaret = value;
  if (!FDestroying && !hasFocus()) {
    if (value)
      InitializeCaret();
    else
      HideCaret();
  }
}

void TCustomSrcEdit::SetModified(bool value) {
  if (value == FModified)
    return;
  FModified = value;
  // When the document becomes unmodified under eoGroupUndo, the history gets a break before its
  // top is marked, provided there is something to undo. Edits made afterwards then stay out of the
  // group that ends at the unmodified state.
  if (!value && (FOptions & eoGroupUndo) && FUndoList->CanUndo())
    FUndoList->AddGroupBreak();
  FUndoList->MarkTopAsUnmodified(!value);
  StatusChanged(scModified);
}

// Without the wrap plugin a display row is the same as a buffer line, so this and the two mappings
// below need no table.
int TCustomSrcEdit::DisplayLineCount() const { return FWordWrap ? FWordWrap->RowCount() : FLines->Count(); }

int TCustomSrcEdit::LineToRow(int line) const { return FWordWrap ? FWordWrap->LineToRow(line) : line; }

int TCustomSrcEdit::RowToLine(int row) const { return FWordWrap ? FWordWrap->RowToLine(row) : row; }

// ---- metrics ----

void TCustomSrcEdit::RecalcCharExtent() {
  // The index is the bold and italic bits of a style combined, so these two flags must occupy the
  // lowest two bits to stay within the four entries.
  bool used[4] = {false, false, false, false};
  bool any = false;
  if (FHighlighter)
    for (int i = 0; i < FHighlighter->GetAttribCount(); ++i) {
      used[FHighlighter->GetAttribute(i)->Style() & (fsBold | fsItalic)] = true;
      any = true;
    }
  // With no highlighter, or one without attributes, only the base font's own style is measured.
  if (!any)
    used[(FFont.bold() ? fsBold : 0) | (FFont.italic() ? fsItalic : 0)] = true;
  FTextDrawer->SetBaseFont(&FFont);
  int height = 0, width = 0;
  static const TheStyle order[4] = {0, fsItalic, fsBold, fsBold | fsItalic};
  for (TheStyle style : order)
    if (used[style]) {
      FTextDrawer->SetStyle(style);
      // The cell takes the largest height and width among the styles in use, so bold or italic
      // text fits the same grid as plain text.
      height = std::max(height, FTextDrawer->CharHeight());
      width = std::max(width, FTextDrawer->CharWidth());
    }
  FTextDrawer->SetStyle(0);
  // The extra spacing may be negative. The floor of 1 matters because SizeOrFontChanged divides by
  // both values.
  FTextHeight = std::max(1, height + FExtraLineSpacing);
  FCharWidth = std::max(1, width);
  SizeOrFontChanged(true);
}

void TCustomSrcEdit::SizeOrFontChanged(bool fontChanged) {
  if (FCharWidth <= 0)
    return;
  const QSize client = viewport()->size();
  // Only whole columns and lines count. A viewport 805 pixels wide with a gutter of 30 leaves 773
  // pixels, which at 8 per character gives 96 columns; a height of 600 at 17 per line gives 35
  // lines.
  FCharsInWindow = std::max(client.width() - FGutterWidth - 2, 0) / FCharWidth;
  FLinesInWindow = client.height() / FTextHeight;
  if (FWordWrap)
    WrapReflow();
  if (fontChanged) {
    if (FGutter->ShowLineNumbers())
      GutterChanged();
    else
      UpdateScrollBars();
    InitializeCaret();
    FStateFlags &= ~sfCaretChanged;
    FTokenCache->Clear();
    InvalidateRect(viewport()->rect());
  } else {
    UpdateScrollBars();
  }
  FStateFlags &= ~sfScrollbarChanged;
  // Passing the current value through its setter again applies limits that depend on the new
  // window size. The same is done for the top line below.
  if (!(FOptions & eoScrollPastEol))
    SetLeftChar(FLeftChar);
  if (!(FOptions & eoScrollPastEof))
    SetTopLine(FTopLine);
}

void TCustomSrcEdit::GutterChanged() {
  // The digit count has to be settled first, because the gutter width computed below depends on
  // it: growing from 999 to 1000 lines needs one more digit.
  if (FGutter->ShowLineNumbers() && FGutter->AutoSize())
    FGutter->AutoSizeDigitCount(FLines->Count());
  int charWidth = FCharWidth;
  if (FGutter->UseFontStyle() && FGutter->ShowLineNumbers()) {
    // Line numbers drawn in the gutter's own font are measured with a temporary drawer, leaving
    // the editor's text drawer and its metrics untouched.
    TheTextDrawer drawer(0, &FGutter->Font());
    charWidth = drawer.CharWidth();
  }
  const int width = std::max(0, FGutter->RealGutterWidth(charWidth));
  if (width == FGutterWidth) {
    InvalidateGutter();
    return;
  }
  FGutterWidth = width;
  // The offset is where column 1 would start, so it moves left as the text scrolls. With a gutter
  // of 30, left column 5 and 8 pixels per character it is 30 + 2 - 32 = 0, which puts column 5 at
  // 32, just right of the gutter.
  FTextOffset = FGutterWidth + 2 - (FLeftChar - 1) * FCharWidth;
  FCharsInWindow = std::max(viewport()->width() - FGutterWidth - 2, 0) / std::max(1, FCharWidth);
  if (FWordWrap)
    WrapReflow();
  UpdateScrollBars();
  InvalidateRect(viewport()->rect());
}

// ---- paint lock and status ----

void TCustomSrcEdit::BeginUpdate() { ++FPaintLock; }

void TCustomSrcEdit::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the lock count cannot fall below
  // zero. Nested pairs do their pending work when the outermost one ends.
  if (FPaintLock <= 0)
    return;
  if (--FPaintLock > 0)
    return;
  if (FStateFlags & sfScrollbarChanged)
    UpdateScrollBars();
  if (FWordWrap && (FStatusChanges & (scCaretX | scCaretY)) && FCharsInWindow > 0) {
    const TDisplayCoord p = BufferToDisplayPos(CaretXY());
    // In a window of 80 columns the caret may stand at column 81, just after the last character of
    // a row. Beyond that, a caret flagged as being at the row's end merely loses the flag, while
    // one that changed lines is pulled back to column 81 of the same row. This happens before
    // UpdateCaret so that the caret is placed once, correctly.
    if (p.Column > FCharsInWindow + 1) {
      if (FCaretAtEOL) {
        FCaretAtEOL = false;
      } else if (FStatusChanges & scCaretY) {
        FCaretX = DisplayToBufferPos(DisplayCoord(FCharsInWindow + 1, p.Row)).Char;
        FStatusChanges |= scCaretX;
        FLastCaretX = FCharsInWindow + 1;
      }
      FStateFlags |= sfCaretChanged;
    }
  }
  if (FStateFlags & sfCaretChanged)
    UpdateCaret();
  if (FStatusChanges)
    DoOnStatusChange(FStatusChanges);
}

void TCustomSrcEdit::StatusChanged(TSrcStatusChanges changes) {
  // Changes are collected as bits while painting is locked and reported together by EndUpdate;
  // without a lock they go out at once.
  FStatusChanges |= changes;
  if (FPaintLock == 0)
    DoOnStatusChange(FStatusChanges);
}

// ---- caret shape ----

void TCustomSrcEdit::CaretShape(int &width, int &height, QPoint &offset) const {
  switch (FInsertMode ? FInsertCaret : FOverwriteCaret) {
  case ctHorizontalLine:
    width = FCharWidth;
    height = 2;
    offset = QPoint(0, FTextHeight - 2);
    break;
  case ctHalfBlock:
    width = FCharWidth;
    height = (FTextHeight - 2) / 2;
    offset = QPoint(0, height);
    break;
  case ctBlock:
    width = FCharWidth;
    height = FTextHeight - 2;
    offset = QPoint(0, 0);
    break;
  case ctVerticalLine:
  default:
    width = 2;
    height = FTextHeight - 2;
    // The bar is 2 pixels wide and starts one pixel to the left, so it straddles the boundary
    // between two characters.
    offset = QPoint(-1, 0);
    break;
  }
}

void TCustomSrcEdit::InitializeCaret() {
  int w = 0, h = 0;
  // Just the offset is kept here; the width and height are discarded. The caret is hidden before
  // it is shown again so that no remains of the old shape stay on screen.
  CaretShape(w, h, FCaretOffset);
  HideCaret();
  if (hasFocus() || FAlwaysShowCaret)
    UpdateCaret();
}

// ---- bookmarks ----

void TCustomSrcEdit::SetBookMark(int bookmark, int x, int y) {
  if (bookmark < 0 || bookmark > 9 || y < 1 || y > std::max(1, FLines->Count()))
    return;
  TSrcEditMark *mark = new TSrcEditMark(this);
  mark->SetLine(y);
  mark->SetChar(x);
  mark->SetImageIndex(bookmark);
  mark->SetBookmarkNumber(bookmark);
  mark->SetVisible(true);
  mark->SetInternalImage(FBookMarkOpt->BookmarkImages() == nullptr);
  // The handler may exchange the pointer or set it to null. In both cases the mark made here is no
  // longer wanted and is deleted; a null result also ends the placement.
  TSrcEditMark *placed = mark;
  DoOnPlaceBookmark(placed);
  if (placed != mark)
    delete mark;
  if (!placed)
    return;
  // The previous bookmark of this number is cleared only after the handler has agreed, so a
  // refused placement leaves it as it was.
  if (FBookMarks[size_t(bookmark)])
    ClearBookMark(bookmark);
  FBookMarks[size_t(bookmark)] = placed;
  FMarkList->Add(placed);
}

void TCustomSrcEdit::ClearBookMark(int bookmark) {
  if (bookmark < 0 || bookmark > 9 || !FBookMarks[size_t(bookmark)])
    return;
  TSrcEditMark *stored = FBookMarks[size_t(bookmark)];
  // The handler receives a copy of the pointer. If it changes that copy, the mark removed from the
  // list is still the stored one. The slot is emptied before the removal so that it never holds a
  // mark already taken out.
  TSrcEditMark *mark = stored;
  DoOnClearBookmark(mark);
  FBookMarks[size_t(bookmark)] = nullptr;
  FMarkList->Remove(stored);
}

void TCustomSrcEdit::GotoBookMark(int bookmark) {
  if (bookmark < 0 || bookmark > 9)
    return;
  TSrcEditMark *mark = FBookMarks[size_t(bookmark)];
  // Marks can point past the end of the text, for instance when its lines have become fewer. Such
  // a bookmark is ignored and the caret stays where it is.
  if (!mark || mark->Line() < 1 || mark->Line() > FLines->Count())
    return;
  SetCaretXYEx(false, BufferCoord(mark->Char(), mark->Line()));
  EnsureCursorPosVisibleEx(true);
  SetBlockBegin(CaretXY());
}

bool TCustomSrcEdit::GetBookMark(int bookmark, int &x, int &y) const {
  // The mark list is searched, not the FBookMarks slots, and the first match wins. When nothing is
  // found, x and y keep the values the caller gave them.
  for (int i = 0; i < FMarkList->Count(); ++i) {
    const TSrcEditMark *mark = FMarkList->Items(i);
    if (mark->IsBookmark() && mark->BookmarkNumber() == bookmark) {
      x = mark->Char();
      y = mark->Line();
      return true;
    }
  }
  return false;
}

bool TCustomSrcEdit::IsBookmark(int bookmark) const {
  int x = 0, y = 0;
  return GetBookMark(bookmark, x, y);
}

// ---- Qt events that belong to the whole control ----

void TCustomSrcEdit::paintEvent(QPaintEvent *event) {
  QPainter painter(viewport());
  Paint(painter, event->rect());
}

void TCustomSrcEdit::resizeEvent(QResizeEvent *event) { QAbstractScrollArea::resizeEvent(event); }

// The viewport is the client area: its size (which scroll bars coming and going
// change too) gives the window metrics.
bool TCustomSrcEdit::viewportEvent(QEvent *event) {
  const bool result = QAbstractScrollArea::viewportEvent(event);
  if (event->type() == QEvent::Resize)
    SizeOrFontChanged(false);
  return result;
}

// Qt calls this when a scroll bar value changes, and its default repaints the viewport. It is
// empty because scrolling goes through ScrollBarAction and the editor does its own repainting.
void TCustomSrcEdit::scrollContentsBy(int, int) {}

bool TCustomSrcEdit::focusNextPrevChild(bool next) {
  // Returning false tells Qt that the focus did not move, so the Tab key is delivered to the
  // editor as an ordinary key press.
  if (FWantTabs)
    return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

// Window shortcuts (menus, actions) see keys before the editor, as menu keys do on
// the desktop the program comes from; the document windows drop the editor bindings
// that would clash.
bool TCustomSrcEdit::event(QEvent *event) {
  return QAbstractScrollArea::event(event);
}

void TCustomSrcEdit::ScrollBarAction(Qt::Orientation orientation, int action) {
  TSrcScrollCode code = SB_ENDSCROLL;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
  case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
  case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
  case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
  case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
  case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
  case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
  default: return;
  }
  QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  // Qt emits actionTriggered after moving the slider position but before updating value(), so
  // value() would still give the old place here.
  const int pos = bar->sliderPosition();
  if (orientation == Qt::Horizontal)
    WMHScroll(code, pos);
  else
    WMVScroll(code, pos);
  // The bar shows what the editor decided, not where Qt moved it.
  QTimer::singleShot(0, this, [this] { UpdateScrollBars(); });
}
