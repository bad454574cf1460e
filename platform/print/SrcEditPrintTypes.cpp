// The print engine's margins record and its header and footer lines.
#include "platform/print/SrcEditPrintTypes.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Converts page margins to and from a fixed binary record, collects the texts of a header or
// footer, and makes the printing fonts. This table sets the order of the ten doubles for both
// SaveToRecord and LoadFromRecord, so changing it would make stored records load into the wrong
// fields. Byte 0 of a record is the unit, bytes 1 to 80 are the doubles and byte 81 is the mirror
// flag. The index must be 0 to 9.
double *RecordFields(TSrcEditPrintMargins &m, int index) {
  double *fields[] = {&m.Left,   &m.Right,  &m.Top,           &m.Bottom,           &m.Header,
                      &m.Footer, &m.LeftHFTextIndent, &m.RightHFTextIndent, &m.HFInternalMargin, &m.Gutter};
  return fields[index];
}

}  // namespace

QByteArray TSrcEditPrintMargins::SaveToRecord() const {
  QByteArray record(RecordSize, '\0');
  record[0] = char(UnitSystem);
  // RecordFields takes a non-const reference, which this const method can only give to a copy.
  TSrcEditPrintMargins copy = *this;
  for (int i = 0; i < 10; ++i) {
    quint64 bits;
    std::memcpy(&bits, RecordFields(copy, i), 8);
    // Eight bytes per field after the unit byte: Top, index 2, starts at byte 17.
    qToLittleEndian(bits, record.data() + 1 + 8 * i);
  }
  record[81] = MirrorMargins ? 1 : 0;
  return record;
}

std::optional<TSrcEditPrintMargins> TSrcEditPrintMargins::LoadFromRecord(const QByteArray &record) {
  // The size is tested before any byte is read. A longer record is accepted and its tail ignored.
  if (record.size() < RecordSize || uint8_t(record[0]) > Thousandths)
    return std::nullopt;
  TSrcEditPrintMargins margins;
  margins.UnitSystem = uint8_t(record[0]);
  for (int i = 0; i < 10; ++i) {
    const quint64 bits = qFromLittleEndian<quint64>(record.constData() + 1 + 8 * i);
    double value;
    std::memcpy(&value, &bits, 8);
    if (!std::isfinite(value) || value < 0)
      return std::nullopt;
    *RecordFields(margins, i) = value;
  }
  margins.MirrorMargins = record[81] != 0;
  return margins;
}

TSrcEditPrintHeaderFooter::TSrcEditPrintHeaderFooter() {
  // Size 0 makes PrintFont leave the size unset; the next line gives it in pixels.
  DefaultFont = PrintFont(QStringLiteral("Arial"), 0);
  DefaultFont.setPixelSize(13);
}

void TSrcEditPrintHeaderFooter::Clear() { FItems.clear(); }

void TSrcEditPrintHeaderFooter::Add(const QString &text, const QFont &font, TSrcEditPrintHFItem::TAlignment alignment,
                                    int lineNumber) {
  // A line number outside 1 to 2 is clamped, so 0 becomes 1 and 5 becomes 2.
  FItems.append({text, font, qBound(1, lineNumber, 2), alignment});
}

int TSrcEditPrintHeaderFooter::LineCount() const {
  int count = 0;
  for (const TSrcEditPrintHFItem &item : FItems)
    count = std::max(count, item.LineNumber);
  return count;
}

// A size of 12 points becomes 16 pixels, 10 points round to 13; zero or less keeps the font's
// default size.
QFont PrintFont(const QString &family, int pointSize) {
  QFont font(family);
  const QString lower = family.toLower();
  font.setStyleHint(lower.startsWith(QLatin1String("courier")) || lower.contains(QLatin1String("mono"))
                        ? QFont::TypeWriter
                        : QFont::SansSerif);
  // Point sizes become pixels at 96 dpi: the engine lays pages out in those
  // units and scales the painter to the device.
  if (pointSize > 0)
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}
