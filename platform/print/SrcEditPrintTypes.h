// The print engine's margins record and its header and footer lines.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// Margins of a printed page, kept in millimetres whatever unit they are shown in.
// The record form (82 bytes, little-endian) is what data/margins.dat holds.
struct TSrcEditPrintMargins {
  enum TUnit : uint8_t { Millimeters = 0, Centimeters = 1, Inches = 2, Thousandths = 3 };
  static constexpr int RecordSize = 82;

  uint8_t UnitSystem = Centimeters;
  double Left = 25, Right = 15, Top = 25, Bottom = 35;
  double Header = 15, Footer = 28;
  double LeftHFTextIndent = 2, RightHFTextIndent = 2, HFInternalMargin = 0.5;
  double Gutter = 0;
  bool MirrorMargins = false;

  QByteArray SaveToRecord() const;
  // Nothing for a record that is short, names an unknown unit or holds a
  // value that is negative or not a number: such a record would lay out no page.
  static std::optional<TSrcEditPrintMargins> LoadFromRecord(const QByteArray &record);

  friend bool operator==(const TSrcEditPrintMargins &, const TSrcEditPrintMargins &) = default;
};

// One text of a header or footer: on line 1 or 2, at the left, centre or right.
struct TSrcEditPrintHFItem {
  enum TAlignment { Left, Center, Right };
  QString Text;
  QFont Font;
  int LineNumber = 1;
  TAlignment Alignment = Left;
};

// The header or the footer of a printed page: up to two lines of texts, framed.
class TSrcEditPrintHeaderFooter {
public:
  TSrcEditPrintHeaderFooter();

  void Clear();
  void Add(const QString &text, const QFont &font, TSrcEditPrintHFItem::TAlignment alignment, int lineNumber);
  const QList<TSrcEditPrintHFItem> &Items() const { return FItems; }
  // The number of lines the texts use: 0, 1 or 2.
  int LineCount() const;

  // The font of texts added without one: Arial 13 pixels.
  QFont DefaultFont;
  bool FrameBox = true;

private:
  QList<TSrcEditPrintHFItem> FItems;
};

// A font family named in the settings (often a Windows font such as "Courier New"),
// resolved to an installed one of the same kind.
QFont PrintFont(const QString &family, int pointSize);
