// The read-only hexadecimal grid of the hex viewer: offsets, 16 bytes a row and their characters.
#pragma once

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFile>

#include <list>
#include <memory>
#include <utility>

namespace brimcell {

// Shows one file, read in blocks on demand, so files of any size open at once.
class THexEditor : public QAbstractScrollArea {
  Q_OBJECT
public:
  static constexpr int kBytesPerRow = 16;

  explicit THexEditor(QWidget *parent = nullptr);
  ~THexEditor() override;

  // Shows the file; throws EPluginError with the system's reason and keeps the view when it cannot.
  void LoadFromFile(const QString &path);
  QString FileName() const { return FFileName; }
  qint64 DataSize() const { return FSize; }

  // The byte at `position`; false past the end or when the file has shrunk meanwhile.
  bool ByteAt(qint64 position, uchar &value);
  // The character column's glyph of a byte: printable Windows-1252, else ".".
  static QChar DisplayChar(uchar byte);

  qint64 GetCursorPosition() const { return FCursor; }
  void SetCursorPosition(qint64 position, bool extend = false);
  // Inclusive; both -1 without a selection.
  qint64 SelStart() const;
  qint64 SelEnd() const;
  qint64 TopRow() const { return FTopRow; }
  int VisibleRows() const;
  // The selection (or the byte at the cursor) as hexadecimal text: "4F 4B".
  QString HexText();
  void CopyToClipboard();

protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  qint64 RowCount() const { return (FSize + kBytesPerRow - 1) / kBytesPerRow; }
  qint64 MaxTopRow() const;
  int OffsetDigits() const;
  int CharWidth() const;
  int RowHeight() const;
  int HexLeft() const;
  int CharsLeft() const;
  // The byte under a point of the viewport, -1 outside the data.
  qint64 PositionAt(const QPoint &point) const;
  const QByteArray *Block(qint64 index);
  void UpdateScrollBar();
  void EnsureCursorVisible();

  QString FFileName;
  std::unique_ptr<QFile> FFile;
  qint64 FSize = 0;
  qint64 FCursor = 0;
  qint64 FAnchor = -1;
  qint64 FTopRow = 0;
  // The scroll bar's unit when the rows outnumber its range.
  qint64 FRowsPerStep = 1;
  // Recently read blocks, the newest first.
  std::list<std::pair<qint64, QByteArray>> FBlocks;
};

}  // namespace brimcell
