// The comparison text view: line list, scrolling, caret, selection and painting.
#include "tools/CodeEditor.h"

#include "platform/text/TextMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

// Shows a list of text lines in a scrolling view with a caret and a selection. A text is split
// into spans over one shared buffer. The line list refers to that buffer by place and keeps
// separate strings for lines that came from elsewhere. Every edit updates the line offsets and
// then tells the view, which recomputes gutter, visible area, scroll bars and caret, unless an
// update bracket holds this back until its end. Caret and selection ends are offsets into the
// whole text with two characters counted per line break, and painting turns them back into rows
// and screen cells.
int DecimalDigits(int n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits;
}

// ---------------------------------------------------------------------------
// TTextLines

namespace {

// The lines' places in a text: breaks at CR LF, LF or CR, no empty line after
// a final break.
template <typename Char, typename Span>
std::vector<Span> SplitSpans(const Char *text, qsizetype n) {
  // For "a\r\nb" the spans are {0,1} and {3,1}: the break at 1 ends the first line, its LF is
  // skipped, and the rest from 3 is added after the loop. A lone "\n" gives one empty line, an
  // empty text none.
  std::vector<Span> spans;
  // An upper bound of the lines first, so their records are placed once.
  const auto isBreak = [](Char c) { return c == Char('\r') || c == Char('\n'); };
  // Each break ends at most one line and a last line may lack a break, hence the one extra. A CR
  // LF counts twice here, so the bound can be too high but not too low.
  spans.reserve(size_t(std::count_if(text, text + n, isBreak)) + 1);
  AdviseHugePages(spans.data(), spans.capacity() * sizeof(Span));
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const Char c = text[i];
    if (isBreak(c)) {
      spans.push_back(Span{start, int32_t(i - start)});
      if (c == Char('\r') && i + 1 < n && text[i + 1] == Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    spans.push_back(Span{start, int32_t(n - start)});
  return spans;
}

}  // namespace

// The spans are places in the text, not pointers, so they stay right for the QString kept beside
// them in the shared data.
TTextLines::TTextLines(const QString &Text) {
  auto data = std::make_shared<TData>();
  data->Utf16 = Text;
  data->Spans = SplitSpans<char16_t, TSpan>(reinterpret_cast<const char16_t *>(Text.utf16()), Text.size());
  FData = std::move(data);
}

namespace {

constexpr uint64_t kBytes01 = 0x0101010101010101ull;
constexpr uint64_t kBytes7F = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kBytes80 = 0x8080808080808080ull;

// The high bit of every byte of x (all below 0x80) that equals c.
uint64_t BytesEqual(uint64_t x, char c) {
  // A byte equal to c becomes zero, and any other byte becomes nonzero.
  const uint64_t v = x ^ (kBytes01 * uint8_t(c));
  // Adding 0x7F to the low seven bits sets the high bit of each nonzero byte and can't carry into
  // the next one, as 0x7F + 0x7F is 0xFE. The complement leaves 0x80 just for zero bytes:
  // searching for LF, 0x0A gives 0x80, while 0x0D gives 0x07, then 0x86, and ends as 0.
  return ~(((v & kBytes7F) + kBytes7F) | v | kBytes7F);
}

uint64_t Word(const char *p) {
  // Copying the bytes allows p to have any alignment, which reading through a cast pointer would
  // not.
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The place in its word of the first byte whose high bit is set in marks.
int FirstMarkedByte(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little)
    return std::countr_zero(marks) / 8;
  else
    return std::countl_zero(marks) / 8;
}

}  // namespace

// Runs the splitter over the whole text as a single piece. The result is empty as soon as one byte
// is 0x80 or above.
std::optional<TTextLines> TTextLines::FromAscii(const QByteArray &Bytes) {
  TAsciiSplitter splitter(Bytes.size());
  splitter.Feed(Bytes.constData(), 0, Bytes.size());
  return splitter.Finish(Bytes);
}

TTextLines::TAsciiSplitter::TAsciiSplitter(qsizetype ExpectedSize)
    : FData(std::make_shared<TData>()), FExpected(ExpectedSize) {
  FData->IsLatin1 = true;
}

// Text points to the start of the whole text, and From and To are places in it. Pieces must follow
// each other without gap or overlap, because the start of the open line and a CR at the end of a
// piece are carried to the next call.
bool TTextLines::TAsciiSplitter::Feed(const char *Text, qsizetype From, qsizetype To) {
  if (!FAscii)
    return false;
  std::vector<TSpan> &spans = FData->Spans;
  qsizetype i = From;
  while (i < To) {
    // The line was already recorded at its CR. Keeping the flag between calls lets a CR LF be cut
    // in two by a piece boundary without producing an extra empty line.
    if (FAfterCR) {
      FAfterCR = false;
      if (Text[i] == '\n') {  // the LF of a CR LF
        FStart = ++i;
        continue;
      }
    }
    // The word is read only if all of it lies before To, so bytes beyond this piece are not
    // touched. The last few bytes go one at a time.
    if (i + 8 <= To) {
      // Eight bytes at once: on to the first break among them, if any.
      const uint64_t w = Word(Text + i);
      if (w & kBytes80) {
        // The failure sticks: later pieces are refused at once and Finish returns nothing.
        FAscii = false;
        return false;
      }
      const uint64_t breaks = BytesEqual(w, '\n') | BytesEqual(w, '\r');
      if (!breaks) {
        i += 8;
        continue;
      }
      // Moves to the first break only. Further breaks in the same word are found when the loop
      // reads again from the place after this one.
      i += FirstMarkedByte(breaks);
    } else {
      const char c = Text[i];
      if (uint8_t(c) >= 0x80) {
        FAscii = false;
        return false;
      }
      if (c != '\r' && c != '\n') {
        ++i;
        continue;
      }
    }
    // Text[i] is a break.
    spans.push_back(TSpan{FStart, int32_t(i - FStart)});
    FAfterCR = Text[i] == '\r';
    FStart = ++i;
  }
  // The first piece tells how long the lines are: room for all of them, with
  // a little to spare.
  if (!FPlaced && To > 0) {
    // Done once, from the first piece that isn't empty, which also keeps the division below from
    // dividing by zero.
    FPlaced = true;
    const double perByte = double(spans.size() + 1) / double(To);
    // If the first 1,000 bytes hold 24 breaks and 1,000,000 bytes are expected, this reserves 25 /
    // 1,000 * 1,000,000 * 1.125 + 16 = 28,141 records. It is an estimate: with shorter lines later
    // on, the vector grows as usual.
    spans.reserve(size_t(perByte * double(std::max(FExpected, To)) * 1.125) + 16);
    AdviseHugePages(spans.data(), spans.capacity() * sizeof(TSpan));
  }
  return true;
}

// Bytes must be the same text that was fed, because the spans are places in it. The shared data
// moves into the result, so the splitter must not be used afterwards.
std::optional<TTextLines> TTextLines::TAsciiSplitter::Finish(const QByteArray &Bytes) {
  if (!FAscii)
    return std::nullopt;
  if (FStart < Bytes.size())
    FData->Spans.push_back(TSpan{FStart, int32_t(Bytes.size() - FStart)});
  FData->Latin1 = Bytes;
  TTextLines lines;
  lines.FData = std::move(FData);
  return lines;
}

QString TTextLines::TData::Mid(qsizetype Start, int32_t Length) const {
  return IsLatin1 ? QString::fromLatin1(Latin1.constData() + Start, Length)
                  : QString(Utf16.constData() + Start, Length);
}

// An index out of range, negative ones included, throws from at(), since a negative int turns into
// a huge size_t.
QString TTextLines::Line(int Index) const {
  const TSpan &span = FData->Spans.at(size_t(Index));
  return FData->Mid(span.Start, span.Length);
}

QStringList TTextLines::ToStringList() const {
  QStringList out;
  out.reserve(Count());
  for (int i = 0; i < Count(); ++i)
    out << Line(i);
  return out;
}

// For texts held as Latin-1 only. The view points into the shared data, so it must not outlive the
// last object that holds that data.
QLatin1StringView TTextLines::Latin1Line(int Index) const {
  const TSpan &span = FData->Spans.at(size_t(Index));
  return QLatin1StringView(FData->Latin1.constData() + span.Start, span.Length);
}

// The counterpart for texts held as UTF-16, with the same limit on the life of the view.
QStringView TTextLines::Utf16Line(int Index) const {
  const TSpan &span = FData->Spans.at(size_t(Index));
  return QStringView(FData->Utf16.constData() + span.Start, span.Length);
}

// ---------------------------------------------------------------------------
// TLines

TLineObj &TLines::GetLineObj(int Index) {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("TLines.GetLineObj() - index out of bounds.");
  return FObjects[size_t(Index)];
}

const TLineObj &TLines::GetLineObj(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("TLines.GetLineObj() - index out of bounds.");
  return FObjects[size_t(Index)];
}

// A line's text is one number: zero or more is a place in FSource, below zero is slot -1 - n of
// FOwned. So -1 means slot 0 and -3 slot 2.
QString TLines::Strings(int Index) const {
  const TLineText text = FTexts.at(size_t(Index));
  const int32_t length = FObjects[size_t(Index)].TextLength;
  if (text < 0)
    return FOwned[size_t(-1 - text)];
  // Empty lines are answered without FSource, which may be null when the list was filled from
  // plain strings.
  return length == 0 ? QString() : FSource->Mid(text, length);
}

// Follows the same rules as Strings but appends straight from the buffer, saving a temporary
// string per line when the whole text is put together.
void TLines::AppendLine(QString &Out, int Index) const {
  const TLineText text = FTexts[size_t(Index)];
  const int32_t length = FObjects[size_t(Index)].TextLength;
  if (text < 0)
    Out += FOwned[size_t(-1 - text)];
  else if (length == 0)
    return;
  else if (FSource->IsLatin1)
    Out += QLatin1StringView(FSource->Latin1.constData() + text, length);
  else
    Out += QStringView(FSource->Utf16.constData() + text, length);
}

TLines::TLineText TLines::Own(const QString &Text) {
  if (Text.isEmpty())
    return 0;  // nothing to read at any place
  // Slots given back by Release are used first, so repeated edits of lines don't make FOwned grow.
  // Slots are not moved, because the numbers in FTexts point at them.
  if (FFreeSlots.empty()) {
    FOwned.push_back(Text);
    return OwnedText(qsizetype(FOwned.size()) - 1);
  }
  const qsizetype slot = FFreeSlots.back();
  FFreeSlots.pop_back();
  FOwned[size_t(slot)] = Text;
  return OwnedText(slot);
}

void TLines::Release(TLineText Text) {
  // Places in the shared source own nothing, and empty lines are stored as 0, so neither has a
  // slot to give back.
  if (Text >= 0)
    return;
  FOwned[size_t(-1 - Text)] = QString();
  FFreeSlots.push_back(-1 - Text);
}

int TLines::Add(const QString &Text) {
  InsertLine(Count(), Text);
  return Count() - 1;
}

int TLines::Add(const TTextLines &Source, int Index) {
  const TTextLines::TSpan &span = Source.FData->Spans.at(size_t(Index));
  // An empty list has no line pointing into the old source, so it can take over this one. Lines
  // from that source then cost just a place and a length, while lines of another source are copied
  // into strings of their own.
  if (FTexts.empty())
    FSource = Source.FData;
  if (FSource == Source.FData)
    InsertText(Count(), span.Start, span.Length);
  else
    InsertLine(Count(), Source.Line(Index));
  return Count() - 1;
}

void TLines::Reserve(int Count) {
  // Skips the work if both vectors already have the room. A negative count also ends here, before
  // it could turn into a huge size_t.
  if (size_t(std::max(0, Count)) <= std::min(FTexts.capacity(), FObjects.capacity()))
    return;
  FTexts.reserve(size_t(Count));
  FObjects.reserve(size_t(Count));
  AdviseHugePages(FTexts.data(), FTexts.capacity() * sizeof(TLineText));
  AdviseHugePages(FObjects.data(), FObjects.capacity() * sizeof(TLineObj));
}

void TLines::Insert(int Index, const QString &Text) {
  InsertLine(std::clamp(Index, 0, Count()), Text);
}

// Index must lie between 0 and Count(). Insert clamps it, and the Add methods pass the end.
void TLines::InsertLine(int Index, const QString &Text) {
  InsertText(Index, Own(Text), int(Text.size()));
}

void TLines::InsertText(int Index, TLineText Text, int Length) {
  TLineObj obj;
  if (Index > 0) {
    const TLineObj &prev = FObjects[size_t(Index - 1)];
    // The 2 stands for the CR LF between lines: with "abc" at offset 0 the next line starts at 5.
    // The same 2 is used wherever offsets are moved, and Text() writes the same two characters.
    obj.TextOffset = prev.TextOffset + prev.TextLength + 2;
  }
  obj.TextLength = int32_t(Length);
  obj.Changed = true;
  obj.LineColor = FEditor->Color();
  FTexts.insert(FTexts.begin() + Index, Text);
  FObjects.insert(FObjects.begin() + Index, obj);
  // The lines that followed now sit from Index + 1 on and move by the new text and its break. For
  // a line added at the end there is nothing to move.
  ShiftOffsets(Index + 1, obj.TextLength + 2);
  FEditor->LineInserted(obj.TextLength);
  FChanged = true;
  NotifyChange();
}

void TLines::Put(int Index, const QString &Text) {
  TLineObj &obj = GetLineObj(Index);
  // Taken before the length is overwritten below, as the later lines move by the difference. Going
  // from "abc" to "abcde" shifts them by 2.
  const int delta = int(Text.size()) - obj.TextLength;
  // Releasing first lets Own put the new text into the slot just freed.
  Release(FTexts[size_t(Index)]);
  FTexts[size_t(Index)] = Own(Text);
  obj.TextLength = int32_t(Text.size());
  obj.Changed = true;
  ShiftOffsets(Index + 1, delta);
  FEditor->LineInserted(obj.TextLength);
  FChanged = true;
  NotifyChange();
}

void TLines::Delete(int Index) {
  // A copy, because the erase below removes the record, while its length is still needed for the
  // shift.
  const TLineObj obj = GetLineObj(Index);
  Release(FTexts[size_t(Index)]);
  FTexts.erase(FTexts.begin() + Index);
  FObjects.erase(FObjects.begin() + Index);
  // Starts at Index itself, since the line after the deleted one has moved into its place.
  ShiftOffsets(Index, -(obj.TextLength + 2));
  FChanged = true;
  NotifyChange();
}

void TLines::Clear() {
  FTexts.clear();
  FObjects.clear();
  FSource.reset();
  FOwned.clear();
  FFreeSlots.clear();
  FEditor->LinesCleared();
  FChanged = true;
  NotifyChange();
}

int TLines::AddObject(const QString &, void *) {
  throw std::logic_error("TLines.AddObject - invalid method");
}

void TLines::InsertObject(int, const QString &, void *) {
  throw std::logic_error("TLines.InsertObject - invalid method");
}

void TLines::Assign(const TLines &Source) {
  // Clear would otherwise empty the very list that is to be copied.
  if (&Source == this)
    return;
  FEditor->FUndo.Clear();
  // Holds back change notices, so the view recomputes itself once at EndUpdate and not after every
  // line.
  BeginUpdate();
  Clear();
  Reserve(Source.Count());
  FSource = Source.FSource;
  // The owned strings and free slots are copied whole, so the negative numbers in Source.FTexts
  // keep their meaning here. This has to come after Clear, which empties both.
  FOwned = Source.FOwned;
  FFreeSlots = Source.FFreeSlots;
  for (int i = 0; i < Source.Count(); ++i) {
    InsertText(Count(), Source.FTexts[size_t(i)], Source.FObjects[size_t(i)].TextLength);
    FObjects.back().LineColor = Source.FObjects[size_t(i)].LineColor;
    FObjects.back().LineTag = Source.FObjects[size_t(i)].LineTag;
  }
  // InsertText marks each line as changed, so the marks are taken off once the list is filled.
  // Changed marks of the source are not carried over.
  SetChangedMarks(false);
  EndUpdate();
}

void TLines::Assign(const QStringList &Source) {
  FEditor->FUndo.Clear();
  BeginUpdate();
  Clear();
  Reserve(int(Source.size()));
  for (const QString &line : Source)
    Add(line);
  SetChangedMarks(false);
  EndUpdate();
}

void TLines::Assign(const TTextLines &Source) {
  FEditor->FUndo.Clear();
  BeginUpdate();
  Clear();
  // Room for some more rows, so filling the list again with the lines and
  // their counterparts of a comparison keeps the records where they are (the
  // room is only address space until it is used).
  Reserve(Source.Count() + Source.Count() / 8);
  if (Source.Count() > 0) {
    // The records in one sweep: InsertLine's rules for lines added at the end.
    FSource = Source.FData;
    // Running offset with the break counted: lines of length 3, 0 and 4 start at 0, 5 and 7.
    int32_t offset = 0;
    int longest = 0;
    for (const TTextLines::TSpan &span : Source.FData->Spans) {
      FTexts.push_back(span.Start);
      TLineObj &obj = FObjects.emplace_back();
      obj.TextLength = span.Length;
      obj.TextOffset = offset;
      obj.LineColor = FEditor->Color();
      offset += span.Length + 2;
      longest = std::max(longest, int(span.Length));
    }
    // The view needs just the greatest length, so one call with the longest line does the work of
    // one per line.
    FEditor->LineInserted(longest);
  }
  SetChangedMarks(false);
  EndUpdate();
}

void TLines::SetChangedMarks(bool Value) {
  for (TLineObj &obj : FObjects)
    obj.Changed = Value;
  FChanged = Value;
  if (!Updating())
    FEditor->viewport()->update();
}

void TLines::EndUpdate() {
  // Updates may be nested, and only the outermost end notifies the view. An EndUpdate without a
  // matching begin does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0)
    FEditor->LinesChanged();
}

QString TLines::Text() const {
  QString out;
  // The offsets already count a CR LF between lines and none after the last, so this is the exact
  // size of the result.
  out.reserve(TotalLength());
  for (int i = 0; i < Count(); ++i) {
    if (i)
      out += QLatin1String("\r\n");
    AppendLine(out, i);
  }
  return out;
}

QStringList TLines::ToStringList() const {
  QStringList out;
  out.reserve(Count());
  for (int i = 0; i < Count(); ++i)
    out << Strings(i);
  return out;
}

int TLines::TotalLength() const {
  if (FObjects.empty())
    return 0;
  return FObjects.back().TextOffset + FObjects.back().TextLength;
}

int TLines::LineOfOffset(int Offset) const {
  if (FObjects.empty())
    return 0;
  const auto it = std::upper_bound(FObjects.begin(), FObjects.end(), Offset,
                                   [](int off, const TLineObj &o) { return off < o.TextOffset; });
  return std::max(0, int(it - FObjects.begin()) - 1);
}

// Visits every line from From on, so an edit near the top of a long list costs more than one near
// the end.
void TLines::ShiftOffsets(int From, int Delta) {
  if (Delta == 0)
    return;
  for (size_t i = size_t(From); i < FObjects.size(); ++i)
    FObjects[i].TextOffset += Delta;
}

void TLines::NotifyChange() {
  if (!Updating())
    FEditor->LinesChanged();
}

// ---------------------------------------------------------------------------
// TUndo

void TUndo::Add(const TUndoItem &Item) {
  // Adding after some steps were undone drops the items beyond FIndex. With FIndex at -1 that is
  // all of them.
  FItems.erase(FItems.begin() + (FIndex + 1), FItems.end());
  // When full, the oldest item makes room for the new one.
  if (int(FItems.size()) >= Capacity)
    FItems.erase(FItems.begin());
  FItems.push_back(Item);
  FIndex = int(FItems.size()) - 1;
}

void TUndo::Clear() {
  FItems.clear();
  FIndex = -1;
}

// ---------------------------------------------------------------------------
// TCodeEdit: set-up, metrics, scrolling

TCodeEdit::TCodeEdit(QWidget *parent) : QAbstractScrollArea(parent), FLines(this) {
  QFont f(QStringLiteral("Courier New"), 10);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  setFont(f);
  resize(80, 200);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent fills the whole viewport itself.
  viewport()->setAutoFillBackground(false);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  // Thumb tracking is ignored: the view follows the thumb when it is released.
  verticalScrollBar()->setTracking(false);
  horizontalScrollBar()->setTracking(false);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { VerticalAction(action); });
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { HorizontalAction(action); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { VerticalValueChanged(value); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { HorizontalValueChanged(value); });
  UpdateMetrics();
}

TCodeEdit::~TCodeEdit() = default;

void TCodeEdit::UpdateMetrics() {
  const QFontMetrics fm(font());
  // Both sizes are kept at 1 or more because they are used as divisors throughout the view.
  FCharWidth = std::max(1, fm.averageCharWidth());
  FLineHeight = std::max(1, fm.height() + std::max(0, fm.leading()));
  // Room for the digits and one more character: 120 lines give a gutter of 4 characters. It is set
  // before UpdateVisibleArea, which takes it off the text width.
  if (FAutoLineNum && FLines.Count() > 0)
    FGutterWidth = (DecimalDigits(FLines.Count()) + 1) * FCharWidth;
  UpdateVisibleArea();
}

void TCodeEdit::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    viewport()->setFont(font());
    UpdateMetrics();
    viewport()->update();
  }
}

void TCodeEdit::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateVisibleArea();
}

void TCodeEdit::UpdateVisibleArea() {
  const int oldRows = FVisibleRows, oldCols = FVisibleCols;
  const int h = viewport()->height(), w = viewport()->width();
  // Counts whole rows and leaves one out: 200 usable pixels at 16 per row give 12, so 11.
  FVisibleRows = std::max(0, (h - TopMargin) / FLineHeight - 1);
  FVisibleCols = std::max(0, (w - FGutterWidth - TextMargin) / FCharWidth - 1);
  // When the view grows, the top line is pulled back so the added room shows text, not blank space
  // below the end. A shrinking view leaves the top line where it is.
  if (FVisibleRows > oldRows && FTopLine > std::max(0, FLines.Count() - FVisibleRows))
    FTopLine = std::max(0, FLines.Count() - FVisibleRows);
  if (FVisibleCols > oldCols && FFirstCol > std::max(0, FLongest - FVisibleCols))
    FFirstCol = std::max(0, FLongest - FVisibleCols);
  UpdateScrollBars();
}

void TCodeEdit::UpdateScrollBars() {
  const int count = FLines.Count();
  FScrollShift = 0;
  // Halves the line count until it fits in 32766. With 100,000 lines the shift is 2, so one step
  // of the bar stands for four lines.
  while ((count >> FScrollShift) > 32766)
    ++FScrollShift;
  const int s = FScrollShift;
  // Changing range and value makes the bars emit valueChanged. Without this flag the handlers
  // would scroll to the shifted-back value and lose the exact top line.
  FSettingBars = true;
  const int page = std::max(1, viewport()->height() / FLineHeight);
  QScrollBar *v = verticalScrollBar();
  v->setRange(0, std::max(0, (count >> s) - (page >> s) + 1));
  v->setPageStep(std::max(1, page >> s));
  v->setSingleStep(1);
  v->setValue(FTopLine >> s);
  const int hpage = std::max(1, (viewport()->width() - FGutterWidth) / FCharWidth);
  QScrollBar *hb = horizontalScrollBar();
  hb->setRange(0, std::max(0, FLongest + 2 - hpage + 1));
  hb->setPageStep(hpage);
  hb->setSingleStep(1);
  hb->setValue(FFirstCol);
  FSettingBars = false;
}

void TCodeEdit::VerticalAction(int action) {
  // Steps are computed from FTopLine, not from the bar, so a single step moves one line even when
  // a bar unit covers several.
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: ScrollToLine(FTopLine + 1); break;
  case QAbstractSlider::SliderSingleStepSub: ScrollToLine(FTopLine - 1); break;
  case QAbstractSlider::SliderPageStepAdd: ScrollToLine(FTopLine + FVisibleRows); break;
  case QAbstractSlider::SliderPageStepSub: ScrollToLine(FTopLine - FVisibleRows); break;
  case QAbstractSlider::SliderToMinimum: ScrollToLine(0); break;
  case QAbstractSlider::SliderToMaximum: ScrollToLine(FLines.Count()); break;
  default: return;  // thumb moves arrive as a value change
  }
  verticalScrollBar()->setSliderPosition(FTopLine >> FScrollShift);
}

void TCodeEdit::HorizontalAction(int action) {
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd: ScrollToColumn(FFirstCol + 1); break;
  case QAbstractSlider::SliderSingleStepSub: ScrollToColumn(FFirstCol - 1); break;
  case QAbstractSlider::SliderPageStepAdd: ScrollToColumn(FFirstCol + FVisibleCols); break;
  case QAbstractSlider::SliderPageStepSub: ScrollToColumn(FFirstCol - FVisibleCols); break;
  default: return;
  }
  horizontalScrollBar()->setSliderPosition(FFirstCol);
}

void TCodeEdit::VerticalValueChanged(int Value) {
  if (!FSettingBars && Value != (FTopLine >> FScrollShift))
    ScrollToLine(Value << FScrollShift);
}

void TCodeEdit::HorizontalValueChanged(int Value) {
  if (!FSettingBars && Value != FFirstCol)
    ScrollToColumn(Value);
}

void TCodeEdit::SetTopLine(int Line) {
  if (Line != FTopLine)
    ScrollToLine((std::max(0, Line) >> FScrollShift) << FScrollShift);
}

void TCodeEdit::ScrollToLine(int Line) {
  Line = std::clamp(Line, 0, std::max(0, FLines.Count() - FVisibleRows + 1));
  if (Line == FTopLine)
    return;
  FTopLine = Line;
  UpdateScrollBars();
  UpdateCaret();
  if (OnScroll)
    OnScroll(this);
  viewport()->update();
}

void TCodeEdit::ScrollToColumn(int Column) {
  Column = std::clamp(Column, 0, std::max(0, FLongest - FVisibleCols + 3));
  if (Column == FFirstCol)
    return;
  FFirstCol = Column;
  UpdateScrollBars();
  UpdateCaret();
  if (OnScroll)
    OnScroll(this);
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Properties and line-list notifications

void TCodeEdit::SetColor(TColor Value) {
  if (Value == FColor)
    return;
  // Lines that carry the old background colour follow the change, while lines with a colour of
  // their own keep it. FColor must still hold the old value here.
  for (TLineObj &obj : FLines.FObjects)
    if (obj.LineColor == FColor)
      obj.LineColor = Value;
  FColor = Value;
  viewport()->update();
}

void TCodeEdit::SetModifiedLineColor(TColor Value) {
  FModifiedLineColor = Value;
  viewport()->update();
}

void TCodeEdit::SetAutoLineNum(bool Value) {
  FAutoLineNum = Value;
  if (Value)
    FGutterWidth = (DecimalDigits(FLines.Count()) + 1) * FCharWidth;
  UpdateVisibleArea();
  viewport()->update();
}

void TCodeEdit::SetGutterWidth(int Value) {
  FGutterWidth = std::max(0, Value);
  UpdateVisibleArea();
  viewport()->update();
}

void TCodeEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  viewport()->update();
}

// The longest length only rises here. Deleting or shortening the longest line leaves the
// horizontal range as it was.
void TCodeEdit::LineInserted(int Length) {
  FLongest = std::max(FLongest, Length);
}

void TCodeEdit::LinesCleared() {
  // A lower bound for the width, so the horizontal range does not depend on short lines alone.
  FLongest = 60;
  if (FAutoLineNum)
    FGutterWidth = 20;
  FTopLine = FFirstCol = 0;
  FCaretX = FCaretY = 0;
  FAnchorOffset = FCaretOffset = 0;
}

void TCodeEdit::LinesChanged() {
  if (FAutoLineNum)
    FGutterWidth = FLines.Count() ? (DecimalDigits(FLines.Count()) + 1) * FCharWidth : 20;
  UpdateVisibleArea();
  UpdateCaret();
  // UpdateCaret has brought the caret back into the text by row and column. The anchor is a bare
  // offset, so it is cut to the new end separately.
  FAnchorOffset = std::min(FAnchorOffset, FLines.TotalLength());
  viewport()->update();
  if (OnChange)
    OnChange(this);
}

// ---------------------------------------------------------------------------
// Positions, caret and selection

int TCodeEdit::ScreenColumn(int Line, int Column) const {
  if (Line < 0 || Line >= FLines.Count())
    return Column;
  const QString &text = FLines.Strings(Line);
  int screen = 0;
  // A tab takes TabWidth cells wherever it stands, with no tab stops. In "a\tb", column 2 lies at
  // cell 1 + TabWidth.
  for (int i = 0; i < Column && i < text.size(); ++i)
    screen += text[i] == u'\t' ? TabWidth : 1;
  return screen;
}

int TCodeEdit::ColumnFromScreen(int Line, int ScreenCol) const {
  if (Line < 0 || Line >= FLines.Count())
    return 0;
  const QString &text = FLines.Strings(Line);
  int screen = 0;
  for (int i = 0; i < text.size(); ++i) {
    const int w = text[i] == u'\t' ? TabWidth : 1;
    // Any cell covered by a tab gives the column of the tab itself, and cells beyond the text give
    // the end of the line.
    if (ScreenCol < screen + w)
      return i;
    screen += w;
  }
  return int(text.size());
}

QPoint TCodeEdit::PosFromPoint(QPoint Point) const {
  const int count = FLines.Count();
  if (count == 0)
    return QPoint(0, 0);
  int line = std::max(0, (Point.y() - TopMargin) / FLineHeight + FTopLine);
  // Below the last line the answer is the end of the text, whatever the horizontal position.
  if (line >= count)
    return QPoint(int(FLines.Strings(count - 1).size()), count - 1);
  const int screen =
      std::max(0, (Point.x() - FGutterWidth - TextMargin) / FCharWidth + FFirstCol);
  return QPoint(ColumnFromScreen(line, screen), line);
}

QPoint TCodeEdit::OffsetToPos(int Offset) const {
  if (FLines.Count() == 0)
    return QPoint(0, 0);
  const int line = FLines.LineOfOffset(std::max(0, Offset));
  const TLineObj &obj = FLines.GetLineObj(line);
  // Offsets inside a line break are cut to the line end: with "abc" at offset 0, offset 4 gives
  // column 3.
  return QPoint(std::clamp(Offset - obj.TextOffset, 0, int(obj.TextLength)), line);
}

int TCodeEdit::PosToOffset(QPoint Pos) const {
  if (FLines.Count() == 0)
    return 0;
  const int line = std::clamp(Pos.y(), 0, FLines.Count() - 1);
  const TLineObj &obj = FLines.GetLineObj(line);
  return obj.TextOffset + std::clamp(Pos.x(), 0, int(obj.TextLength));
}

void TCodeEdit::UpdateCaret() {
  const int count = FLines.Count();
  if (count == 0) {
    FCaretX = FCaretY = 0;
    FCaretOffset = 0;
  } else {
    // Row and column lead and the offset follows from them. The row is clamped first because the
    // column limit depends on it.
    FCaretY = std::clamp(FCaretY, 0, count - 1);
    FCaretX = std::clamp(FCaretX, 0, int(FLines.Strings(FCaretY).size()));
    FCaretOffset = PosToOffset(QPoint(FCaretX, FCaretY));
  }
  viewport()->update();
}

void TCodeEdit::SetCaretOffset(int Offset, bool KeepAnchor) {
  const QPoint pos = OffsetToPos(Offset);
  FCaretX = pos.x();
  FCaretY = pos.y();
  UpdateCaret();
  // Keeping the anchor makes the move extend the selection, otherwise it collapses to the new
  // caret.
  if (!KeepAnchor)
    FAnchorOffset = FCaretOffset;
}

void TCodeEdit::CollapseSelection() {
  FAnchorOffset = FCaretOffset;
}

void TCodeEdit::SetCaretPos(QPoint Pos) {
  FCaretX = Pos.x();
  FCaretY = Pos.y();
  UpdateCaret();
  CollapseSelection();
  // Taken after UpdateCaret, so it holds the column cut to the line's length and not the one asked
  // for.
  FWantedCol = FCaretX;
  ScrollCaretIntoView();
  DoChangeEvents();
}

void TCodeEdit::ScrollCaretIntoView() {
  if (FCaretY < FTopLine)
    ScrollToLine(FCaretY);
  else if (FCaretY >= FTopLine + std::max(1, FVisibleRows))
    ScrollToLine(FCaretY - std::max(1, FVisibleRows) + 1);
  const int screen = ScreenColumn(FCaretY, FCaretX);
  if (screen < FFirstCol)
    ScrollToColumn(screen);
  else if (screen >= FFirstCol + std::max(1, FVisibleCols))
    ScrollToColumn(screen - std::max(1, FVisibleCols) + 1);
}

int TCodeEdit::SelStart() const {
  return std::min(FAnchorOffset, FCaretOffset);
}

int TCodeEdit::SelLength() const {
  return std::abs(FAnchorOffset - FCaretOffset);
}

void TCodeEdit::SetSelStart(int Value) {
  SetCaretOffset(Value, false);
  DoChangeEvents();
}

void TCodeEdit::SetSelLength(int Value) {
  // The start is read before the anchor is changed. The anchor then goes to the start and the
  // caret to the end, even if the selection ran backwards.
  const int start = SelStart();
  FAnchorOffset = start;
  SetCaretOffset(start + Value, true);
  DoChangeEvents();
}

QString TCodeEdit::GetSelText() const {
  const int length = SelLength();
  if (length == 0)
    return QString();
  const int start = SelStart();
  const QPoint a = OffsetToPos(start);
  const QPoint b = OffsetToPos(start + length);
  // Within one line no break is added. Otherwise the first line gives its tail, the last its head,
  // and the lines between are taken whole, joined by CR LF.
  if (a.y() == b.y())
    return FLines.Strings(a.y()).mid(a.x(), b.x() - a.x());
  QString out = FLines.Strings(a.y()).mid(a.x());
  for (int line = a.y() + 1; line < b.y(); ++line)
    out += QLatin1String("\r\n") + FLines.Strings(line);
  out += QLatin1String("\r\n") + FLines.Strings(b.y()).left(b.x());
  return out;
}

void TCodeEdit::DoChangeEvents() {
  const QPoint caret(FCaretX, FCaretY);
  if (caret != FLastCaret) {
    // The last state is stored before the handler is called, so a handler that comes back here
    // without a further change does not trigger itself again.
    FLastCaret = caret;
    if (OnCaretPtChange)
      OnCaretPtChange(this);
  }
  if (FAnchorOffset != FLastSelAnchor || FCaretOffset != FLastSelCaret) {
    const bool wasEmpty = FLastSelAnchor == FLastSelCaret;
    const bool isEmpty = FAnchorOffset == FCaretOffset;
    FLastSelAnchor = FAnchorOffset;
    FLastSelCaret = FCaretOffset;
    // A caret moving without a selection changes both offsets too, but it is not reported: the
    // selection must have been there before or be there now.
    if ((!wasEmpty || !isEmpty) && OnSelectionChange)
      OnSelectionChange(this);
  }
}

void TCodeEdit::SelectAll() {
  FAnchorOffset = 0;
  const int count = FLines.Count();
  FCaretY = std::max(0, count - 1);
  FCaretX = count ? int(FLines.Strings(count - 1).size()) : 0;
  UpdateCaret();
  DoChangeEvents();
}

void TCodeEdit::CopyToClipboard() {
  // An empty selection leaves the clipboard as it is.
  if (SelLength() == 0)
    return;
  QApplication::clipboard()->setText(GetSelText());
}

void TCodeEdit::CutToClipboard() {
  CopyToClipboard();
  // In a read-only view, cutting still copies.
  if (!FReadOnly)
    DeleteSelection();
}

void TCodeEdit::PasteFromClipboard() {
  InsertText(QApplication::clipboard()->text());
}

// ---------------------------------------------------------------------------
// Painting

int TCodeEdit::LineColorOf(int Line) const {
  const TLineObj &obj = FLines.GetLineObj(Line);
  // The changed mark wins over the line's own colour, which stays stored and shows again when the
  // mark is taken off.
  return obj.Changed ? FModifiedLineColor : obj.LineColor;
}

void TCodeEdit::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  const int w = viewport()->width(), h = viewport()->height();
  painter.fillRect(QRect(0, 0, w, h), ColorToQColor(FColor));
  if (FGutterWidth > 0)
    painter.fillRect(QRect(0, 0, FGutterWidth, h), ColorToQColor(clBtnFace));
  painter.setFont(font());
  const int count = FLines.Count();
  const QFontMetrics fm(font());
  for (int i = 0; FTopLine + i < count; ++i) {
    const int line = FTopLine + i;
    const int y = TopMargin + i * FLineHeight;
    if (y > h)
      break;
    if (i == 0) {
      // The strip above the first row takes the colour of the line scrolled out just above, so a
      // coloured block looks unbroken at the top edge.
      const TColor above = FTopLine == 0 ? FColor : LineColorOf(FTopLine - 1);
      painter.fillRect(QRect(FGutterWidth, 0, w - FGutterWidth, TopMargin), ColorToQColor(above));
    }
    if (FAutoLineNum) {
      painter.setPen(ColorToQColor(clBtnText));
      painter.drawText(QRect(0, y, std::max(0, FGutterWidth - 4), FLineHeight),
                       Qt::AlignRight | Qt::AlignTop, QString::number(line + 1));
    } else if (OnPaintLeftMargin && FGutterWidth > 0) {
      // Pen, font or clip set by the handler must not carry over to the rows painted after it.
      painter.save();
      OnPaintLeftMargin(this, painter, QRect(0, y, std::max(0, FGutterWidth - 3), FLineHeight),
                        line + 1, FLines.GetLineObj(line).LineTag);
      painter.restore();
    }
    PaintLine(painter, line, y);
  }
  // The caret, only where it can be typed at.
  if (hasFocus() && !FReadOnly && FCaretY >= FTopLine) {
    // The caret is placed by screen cell, so it stands right behind tabs. It is left out when
    // scrolled off to the left, where it would fall into the gutter.
    const int screen = ScreenColumn(FCaretY, FCaretX);
    if (screen >= FFirstCol) {
      const int x = FGutterWidth + TextMargin + (screen - FFirstCol) * FCharWidth;
      const int y = (FCaretY - FTopLine) * FLineHeight + 5;
      painter.fillRect(QRect(x, y, 2, FLineHeight - 2), ColorToQColor(clWindowText));
    }
  }
}

void TCodeEdit::PaintLine(QPainter &painter, int Line, int Y) {
  const int w = viewport()->width();
  const QRect row(FGutterWidth, Y, w - FGutterWidth, FLineHeight);
  painter.fillRect(row, ColorToQColor(LineColorOf(Line)));
  const QString &text = FLines.Strings(Line);
  QString expanded;
  expanded.reserve(text.size());
  // Tabs become the same number of cells that ScreenColumn counts, which keeps text, caret and
  // selection aligned.
  for (QChar c : text) {
    if (c == u'\t')
      expanded += QString(TabWidth, u' ');
    else
      expanded += c;
  }
  // The text is drawn from its first column, shifted left by the scrolled cells. The clip set
  // below keeps the hidden part out of the gutter.
  const int baseX = FGutterWidth + TextMargin - FFirstCol * FCharWidth;
  const int ascent = QFontMetrics(font()).ascent();
  painter.save();
  painter.setClipRect(QRect(FGutterWidth, Y, w - FGutterWidth, FLineHeight));
  painter.setPen(ColorToQColor(clWindowText));
  painter.drawText(baseX, Y + ascent, expanded);

  // The selected part is drawn again over the selection colour.
  const int selStart = SelStart(), selEnd = selStart + SelLength();
  const TLineObj &obj = FLines.GetLineObj(Line);
  const int lineStart = obj.TextOffset, lineEnd = obj.TextOffset + obj.TextLength;
  // With "abc" at offset 0 and 0 to 5 selected, from is 0, to is 3 and one cell is added for the
  // break, so four cells are marked. The next line starts at 5 and is not marked, because the
  // selection ends there.
  if (selEnd > selStart && selStart <= lineEnd && selEnd > lineStart) {
    const int from = std::max(selStart, lineStart) - lineStart;
    const int to = std::min(selEnd, lineEnd) - lineStart;
    const int s1 = ScreenColumn(Line, from), s2 = ScreenColumn(Line, to);
    // A selection running past the line end shows one cell for the break.
    const int extra = selEnd > lineEnd ? 1 : 0;
    const QRect sel(baseX + s1 * FCharWidth, Y, (s2 - s1 + extra) * FCharWidth, FLineHeight);
    painter.fillRect(sel, ColorToQColor(hasFocus() ? clHighlight : clSilver));
    // The whole text is drawn again at the same origin and clipped to the selection, so its
    // characters fall exactly on the ones below.
    painter.setClipRect(sel.intersected(row));
    painter.setPen(ColorToQColor(clHighlightText));
    painter.drawText(baseX, Y + ascent, expanded);
  }
  painter.restore();
}
