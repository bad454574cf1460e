// The hex viewer's grid: block reading, painting, cursor and selection.
#include "plugins/brimcell/HexEditor.h"

#include "plugins/frame/dllform.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimcell {

namespace {

// Shows a file of any size as offsets, hex digits and characters without loading it whole.
// Painting and copying fetch single bytes through ByteAt, which reads through a small cache of
// blocks kept by Block. FTopRow holds the exact first row shown, and the scroll bar is only a
// scaled copy of it that UpdateScrollBar refreshes after a change of file, size or position. Keys
// and mouse both end in SetCursorPosition, which maintains the cursor and the selection anchor,
// scrolls and repaints.
constexpr qint64 kBlockSize = 64 * 1024;
// At 64 KiB each, the cache holds at most 1 MiB between calls.
constexpr size_t kMaxBlocks = 16;
// Larger selections would not fit into the clipboard as text.
constexpr qint64 kMaxCopyBytes = 16 * 1024 * 1024;
// Scroll bars count in int while rows are 64-bit; beyond this value one step stands for several
// rows.
constexpr int kMaxScrollValue = 1 << 30;
// Even counted from one: paintEvent uses it where the zero-based column is odd.
const QColor kEvenColumn(0, 128, 0);
const QColor kCursorFrame(0, 0, 128);
const QColor kCursorFrameUnfocused(0, 255, 255);

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

THexEditor::THexEditor(QWidget *parent) : QAbstractScrollArea(parent) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(13);
  setFont(font);
  setFrameShape(QFrame::StyledPanel);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  horizontalScrollBar()->setSingleStep(CharWidth());
  UpdateScrollBar();
}

THexEditor::~THexEditor() = default;

// Whatever can fail comes before the first member is changed, so a throw leaves the previous file
// on show.
void THexEditor::LoadFromFile(const QString &path) {
  const QByteArray local = QFile::encodeName(path);
  const auto fail = [&](int error) {
    throw EPluginError(QStringLiteral("Die Datei %1 kann nicht geöffnet werden.\r\n(%2.)").arg(path, SystemError(error)));
  };
  // Others may read and write the file meanwhile; no memory map, so a file cut short cannot crash the view.
  const int handle = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
  if (handle < 0)
    fail(errno);
  struct stat info {};
  // Opening a directory read-only succeeds, so it has to be turned away here. If fstat fails, the
  // zeroed info is not a directory and errno is used. The error is saved before close, which may
  // overwrite errno.
  if (::fstat(handle, &info) != 0 || S_ISDIR(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(handle);
    fail(error);
  }
  auto file = std::make_unique<QFile>();
  // From here the QFile owns the descriptor and closes it.
  if (!file->open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(handle);
    fail(EIO);
  }
  FFile = std::move(file);
  FFileName = path;
  // The size is taken once: bytes appended later are not shown, and if the file shrinks, ByteAt
  // fails for the missing ones.
  FSize = S_ISREG(info.st_mode) ? qint64(info.st_size) : FFile->size();
  FBlocks.clear();
  FCursor = 0;
  FAnchor = -1;
  FTopRow = 0;
  UpdateScrollBar();
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

// The list runs from the most to the least recently used block. A hit is spliced to the front
// without copying, a miss is read there and the last block dropped. The returned pointer holds
// only while its block stays cached, so use it at once. Blocks are not read again while cached, so
// outside changes to the file may show late.
const QByteArray *THexEditor::Block(qint64 index) {
  for (auto it = FBlocks.begin(); it != FBlocks.end(); ++it) {
    if (it->first == index) {
      FBlocks.splice(FBlocks.begin(), FBlocks, it);
      return &FBlocks.front().second;
    }
  }
  if (!FFile || !FFile->seek(index * kBlockSize))
    return nullptr;
  QByteArray data = FFile->read(kBlockSize);
  FBlocks.emplace_front(index, std::move(data));
  if (FBlocks.size() > kMaxBlocks)
    FBlocks.pop_back();
  return &FBlocks.front().second;
}

bool THexEditor::ByteAt(qint64 position, uchar &value) {
  if (position < 0 || position >= FSize)
    return false;
  // Position 200000 lies in block 3, which starts at 196608, at offset 3392. A block can be
  // shorter than expected after a read error or when the file was cut.
  const QByteArray *block = Block(position / kBlockSize);
  const qint64 offset = position % kBlockSize;
  if (!block || offset >= block->size())
    return false;
  value = uchar(block->at(offset));
  return true;
}

// Gives one character for each byte so that the columns stay aligned: 0x85 becomes high[5], the
// ellipsis, and from 0xA0 on Windows-1252 agrees with Unicode. Control characters, 0x7F and the
// undefined bytes become a dot.
QChar THexEditor::DisplayChar(uchar byte) {
  // Windows-1252's 0x80..0x9F; 0 marks the five bytes it leaves undefined.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (byte >= 0x20 && byte < 0x7F)
    return QChar(byte);
  if (byte >= 0x80 && byte < 0xA0 && high[byte - 0x80])
    return QChar(high[byte - 0x80]);
  if (byte >= 0xA0)
    return QChar(byte);
  return QLatin1Char('.');
}

// Both ends are inclusive, and -1 means no selection. The anchor may lie on either side: anchor 20
// and cursor 5 select 5 to 20.
qint64 THexEditor::SelStart() const { return FAnchor < 0 ? -1 : std::min(FAnchor, FCursor); }
qint64 THexEditor::SelEnd() const { return FAnchor < 0 ? -1 : std::max(FAnchor, FCursor); }

// Accepts targets outside the file and clamps them; in an empty file the cursor rests at 0. The
// anchor is taken from the old cursor, so it must be set before FCursor changes: Shift+Right at 10
// selects bytes 10 and 11.
void THexEditor::SetCursorPosition(qint64 position, bool extend) {
  const qint64 last = std::max<qint64>(0, FSize - 1);
  position = std::clamp<qint64>(position, 0, last);
  if (extend && FSize > 0) {
    if (FAnchor < 0)
      FAnchor = FCursor;
  } else {
    FAnchor = -1;
  }
  FCursor = position;
  EnsureCursorVisible();
  viewport()->update();
}

QString THexEditor::HexText() {
  if (FSize == 0)
    return QString();
  // Without a selection the byte under the cursor is copied.
  const qint64 first = FAnchor < 0 ? FCursor : SelStart();
  const qint64 last = FAnchor < 0 ? FCursor : SelEnd();
  // Checked before reserving, since each byte takes three characters of text.
  if (last - first + 1 > kMaxCopyBytes)
    throw EPluginError(QStringLiteral("Die Auswahl ist zu groß zum Kopieren."));
  QString text;
  text.reserve((last - first + 1) * 3);
  for (qint64 position = first; position <= last; ++position) {
    uchar byte = 0;
    if (!ByteAt(position, byte))
      break;
    if (!text.isEmpty())
      text += u' ';
    text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

void THexEditor::CopyToClipboard() {
  const QString text = HexText();
  // An empty result leaves the clipboard's content alone.
  if (!text.isEmpty())
    QApplication::clipboard()->setText(text);
}

int THexEditor::OffsetDigits() const {
  int digits = 8;
  // Eight digits serve sizes below 4 GiB; at 0x100000000 the shift by 32 leaves 1 and a ninth is
  // added. The limit of 16 keeps the shift at 60 or less.
  while (digits < 16 && (FSize >> (4 * digits)) > 0)
    ++digits;
  return digits;
}

int THexEditor::CharWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }
int THexEditor::RowHeight() const { return fontMetrics().height(); }
// The four extra characters are the left margin, the "0x" and a gap before the digits.
int THexEditor::HexLeft() const { return (OffsetDigits() + 4) * CharWidth(); }
int THexEditor::CharsLeft() const { return HexLeft() + (kBytesPerRow * 3 + 1) * CharWidth(); }

// Counts whole rows only, and at least one so that paging moves even in a tiny window.
int THexEditor::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

qint64 THexEditor::MaxTopRow() const { return std::max<qint64>(0, RowCount() - VisibleRows()); }

void THexEditor::UpdateScrollBar() {
  const qint64 maxTop = MaxTopRow();
  // With 3 * 2^30 as the highest top row, a step is 4 rows and the bar ends at 805306368, within
  // its limit.
  FRowsPerStep = maxTop / kMaxScrollValue + 1;
  QScrollBar *bar = verticalScrollBar();
  // Unblocked, setValue would come back through scrollContentsBy and round FTopRow to a multiple
  // of the step.
  const QSignalBlocker blocker(bar);
  bar->setRange(0, int(maxTop / FRowsPerStep));
  bar->setPageStep(VisibleRows());
  bar->setValue(int(FTopRow / FRowsPerStep));
  const int width = CharsLeft() + (kBytesPerRow + 1) * CharWidth();
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

// Scrolls no further than needed: with 20 rows visible, a cursor in row 25 makes row 6 the top.
void THexEditor::EnsureCursorVisible() {
  const qint64 row = FCursor / kBytesPerRow;
  if (row < FTopRow)
    FTopRow = row;
  else if (row >= FTopRow + VisibleRows())
    FTopRow = row - VisibleRows() + 1;
  FTopRow = std::clamp<qint64>(FTopRow, 0, MaxTopRow());
  UpdateScrollBar();
}

void THexEditor::scrollContentsBy(int dx, int dy) {
  Q_UNUSED(dx);
  if (dy != 0) {
    const qint64 value = verticalScrollBar()->value();
    // The division in UpdateScrollBar drops a remainder, so the bar's end is mapped to the last
    // top row directly; otherwise the final rows could not be reached by scrolling.
    FTopRow = value == verticalScrollBar()->maximum() ? MaxTopRow() : value * FRowsPerStep;
  }
  viewport()->update();
}

void THexEditor::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // A taller viewport lowers the highest top row, so the old one may now lie too far down.
  FTopRow = std::min(FTopRow, MaxTopRow());
  UpdateScrollBar();
}

void THexEditor::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  // The cursor frame's colour depends on the focus.
  viewport()->update();
}

void THexEditor::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void THexEditor::paintEvent(QPaintEvent *event) {
  Q_UNUSED(event);
  QPainter painter(viewport());
  const int charWidth = CharWidth();
  const int rowHeight = RowHeight();
  const int ascent = fontMetrics().ascent();
  const int shift = -horizontalScrollBar()->value();
  const QPalette &colors = palette();
  painter.fillRect(QRect(shift, 0, HexLeft() - charWidth, viewport()->height()), colors.color(QPalette::Button));
  const qint64 selStart = SelStart();
  const qint64 selEnd = SelEnd();
  const qint64 cursorRow = FCursor / kBytesPerRow;
  // One row more than VisibleRows, for the row cut off at the bottom edge.
  for (int line = 0; line <= VisibleRows(); ++line) {
    const qint64 row = FTopRow + line;
    if (row >= RowCount())
      break;
    const int y = line * rowHeight;
    painter.setPen(row == cursorRow ? colors.color(QPalette::WindowText) : QColor(Qt::black));
    painter.drawText(shift + charWidth, y + ascent,
                     QStringLiteral("0x") + QString::number(row * kBytesPerRow, 16)
                                                .toUpper()
                                                .rightJustified(OffsetDigits(), QLatin1Char('0')));
    for (int column = 0; column < kBytesPerRow; ++column) {
      const qint64 position = row * kBytesPerRow + column;
      uchar byte = 0;
      // Ends the row at the end of the file or at a byte that cannot be read; the following rows
      // are still tried.
      if (!ByteAt(position, byte))
        break;
      const QRect hexCell(shift + HexLeft() + column * 3 * charWidth, y, 2 * charWidth, rowHeight);
      const QRect charCell(shift + CharsLeft() + column * charWidth, y, charWidth, rowHeight);
      // The fill goes under the text, so it has to come first.
      if (selStart >= 0 && position >= selStart && position <= selEnd) {
        painter.fillRect(hexCell, colors.color(QPalette::Highlight));
        painter.fillRect(charCell, colors.color(QPalette::Highlight));
      }
      painter.setPen(column % 2 == 0 ? QColor(Qt::black) : kEvenColumn);
      painter.drawText(hexCell.left(), y + ascent, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
      painter.setPen(Qt::black);
      painter.drawText(charCell.left(), y + ascent, QString(DisplayChar(byte)));
      if (position == FCursor) {
        painter.setPen(hasFocus() ? kCursorFrame : kCursorFrameUnfocused);
        // drawRect's outline reaches one pixel past the rectangle's width and height, hence the
        // reduction.
        painter.drawRect(hexCell.adjusted(0, 0, -1, -1));
        painter.drawRect(charCell.adjusted(0, 0, -1, -1));
      }
    }
  }
}

// Returns -1 outside both byte areas. The blank after two hex digits counts to the byte on its
// left: seven characters past HexLeft is column 2. Points past the end of the file give its last
// byte, and -1 if it is empty.
qint64 THexEditor::PositionAt(const QPoint &point) const {
  const int charWidth = CharWidth();
  const int x = point.x() + horizontalScrollBar()->value();
  int column = -1;
  if (x >= HexLeft() && x < HexLeft() + kBytesPerRow * 3 * charWidth)
    column = (x - HexLeft()) / (3 * charWidth);
  else if (x >= CharsLeft() && x < CharsLeft() + kBytesPerRow * charWidth)
    column = (x - CharsLeft()) / charWidth;
  // A negative y must be caught here, because the division below rounds towards zero and would
  // take it for the top row.
  if (column < 0 || point.y() < 0)
    return -1;
  const qint64 position = (FTopRow + point.y() / RowHeight()) * kBytesPerRow + column;
  return position < FSize ? position : FSize - 1;
}

void THexEditor::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy)) {
    // HexText throws when the selection is too large, so the copy runs inside GuardHandler.
    GuardHandler(window(), [this] { CopyToClipboard(); });
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const qint64 page = qint64(VisibleRows()) * kBytesPerRow;
  qint64 target = FCursor;
  switch (event->key()) {
  case Qt::Key_Left:
    target = FCursor - 1;
    break;
  case Qt::Key_Right:
    target = FCursor + 1;
    break;
  case Qt::Key_Up:
    target = FCursor - kBytesPerRow;
    break;
  case Qt::Key_Down:
    target = FCursor + kBytesPerRow;
    break;
  case Qt::Key_PageUp:
    // Page steps may leave the file; SetCursorPosition then puts the cursor on the first or last
    // byte.
    target = FCursor - page;
    break;
  case Qt::Key_PageDown:
    target = FCursor + page;
    break;
  case Qt::Key_Home:
    target = control ? 0 : FCursor - FCursor % kBytesPerRow;
    break;
  case Qt::Key_End:
    // In a short last row this target lies past the end and is clamped to the last byte.
    target = control ? FSize - 1 : FCursor - FCursor % kBytesPerRow + kBytesPerRow - 1;
    break;
  default:
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // A step past either end stays where it is, as a row step past the last row does.
  if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && (target < 0 || target >= FSize))
    target = FCursor;
  SetCursorPosition(target, extend);
}

void THexEditor::mousePressEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton || FSize == 0)
    return;
  const qint64 position = PositionAt(event->position().toPoint());
  if (position >= 0)
    SetCursorPosition(position, event->modifiers() & Qt::ShiftModifier);
}

void THexEditor::mouseMoveEvent(QMouseEvent *event) {
  if (!(event->buttons() & Qt::LeftButton) || FSize == 0)
    return;
  const qint64 position = PositionAt(event->position().toPoint());
  // Without the comparison, the slightest movement after a click would set the anchor and select
  // the clicked byte. Dragging below the viewport yields later rows and so scrolls down.
  if (position >= 0 && position != FCursor)
    SetCursorPosition(position, true);
}

}  // namespace brimcell
