// Fixed-cell text output: fonts shared per base font in 16 styles, measured once.
#include "editor/SrcTextDrawer.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------

TheFontsInfoManager &TheFontsInfoManager::Instance() {
  // Created on first use and shared by the whole process, so drawers with equal base fonts find
  // the same record, its handles and its measurements.
  static TheFontsInfoManager manager;
  return manager;
}

// Italic, underline and strikeout are left out because they are styles within one record. The
// weight stays in the key, so a bold base font has a record of its own.
QString TheFontsInfoManager::FontKey(const QFont &font) {
  QFont key(font);
  key.setItalic(false);
  key.setUnderline(false);
  key.setStrikeOut(false);
  return key.key();
}

// Each call adds a reference that one ReleaseFontsInfo must return. Records are held by pointer,
// so the result stays valid while the list grows.
TheSharedFontsInfo *TheFontsInfoManager::GetFontsInfo(const QFont &font) {
  const QString key = FontKey(font);
  for (const auto &rec : FRecords)
    if (rec->Key == key) {
      ++rec->RefCount;
      return rec.get();
    }
  auto rec = std::make_unique<TheSharedFontsInfo>();
  rec->Key = key;
  rec->BaseFont = font;
  rec->BaseFont.setItalic(false);
  rec->BaseFont.setUnderline(false);
  rec->BaseFont.setStrikeOut(false);
  rec->BaseFont.setBold(false);
  rec->RefCount = 1;
  FRecords.push_back(std::move(rec));
  return FRecords.back().get();
}

void TheFontsInfoManager::ReleaseFontsInfo(TheSharedFontsInfo *info) {
  if (!info)
    return;
  // A holder has at most one lock, so as many locks as references means the one releasing still
  // holds its own. Two references with one lock pass; one with one throws.
  if (info->LockCount > 0 && info->LockCount >= info->RefCount)
    throw std::logic_error("Call DeactivateFontsInfo before calling this.");
  if (--info->RefCount > 0)
    return;
  FRecords.erase(std::remove_if(FRecords.begin(), FRecords.end(), [info](const auto &r) { return r.get() == info; }),
                 FRecords.end());
}

void TheFontsInfoManager::ActivateFontsInfo(TheSharedFontsInfo *info) {
  ++info->LockCount;
}

void TheFontsInfoManager::DeactivateFontsInfo(TheSharedFontsInfo *info) {
  if (info->LockCount <= 0)
    return;
  // The last lock frees the fonts but leaves the measured sizes in the slots, so widths and
  // heights can still be read. The empty Handle makes SetStyle build the font again.
  if (--info->LockCount == 0)
    for (auto &slot : info->Fonts) {
      slot.Handle.reset();
      slot.Raw = QRawFont();
    }
}

// ---------------------------------------------------------------------------

TheFontStock::TheFontStock(const QFont *baseFont) {
  SetBaseFont(baseFont);
}

TheFontStock::~TheFontStock() {
  // The lock must go before the reference, or ReleaseFontsInfo could throw.
  ReleaseFontHandles();
  TheFontsInfoManager::Instance().ReleaseFontsInfo(FFontsInfo);
}

void TheFontStock::SetBaseFont(const QFont *value) {
  if (!value)
    throw EheFontStockException("SetBaseFont: 'Value' must be specified.");
  TheFontsInfoManager &manager = TheFontsInfoManager::Instance();
  // The new reference is taken before the old one is dropped. If both are the same record it never
  // falls to zero, and its fonts are not rebuilt.
  TheSharedFontsInfo *info = manager.GetFontsInfo(*value);
  if (info == FFontsInfo) {
    manager.ReleaseFontsInfo(info);
  } else {
    ReleaseFontHandles();
    manager.ReleaseFontsInfo(FFontsInfo);
    FFontsInfo = info;
  }
  // The record's base font is plain, so the attributes of the given font are carried over as the
  // current style.
  TheStyle style = 0;
  if (value->bold())
    style |= fsBold;
  if (value->italic())
    style |= fsItalic;
  if (value->underline())
    style |= fsUnderline;
  if (value->strikeOut())
    style |= fsStrikeOut;
  SetStyle(style);
}

// Fills one of the 16 slots from the plain base font, setting each attribute outright. This runs
// only when the slot has no Handle.
void TheFontStock::MakeFont(TheSharedFontsInfo::TFontData &slot, TheStyle style) {
  auto font = std::make_unique<QFont>(FFontsInfo->BaseFont);
  font->setWeight((style & fsBold) ? QFont::Bold : QFont::Normal);
  font->setItalic(style & fsItalic);
  font->setUnderline(style & fsUnderline);
  font->setStrikeOut(style & fsStrikeOut);
  const QFontMetrics fm(*font);
  // The cell: the full advance of "M"; the height is the font's whole height.
  slot.Style = style;
  slot.CharWidth = std::max(fm.horizontalAdvance(QLatin1Char('M')), 1);
  slot.CharHeight = fm.height();
  slot.Ascent = fm.ascent();
  slot.Raw = QRawFont::fromFont(*font);
  slot.Handle = std::move(font);
}

void TheFontStock::SetStyle(TheStyle style) {
  Q_ASSERT(style >= 0 && style <= 15);
  // Where the assertion is compiled out, the mask still keeps the index within the 16 slots.
  style &= 15;
  // One lock per stock, however often the style changes; it is taken again here after
  // ReleaseFontHandles.
  if (!FUsingFontHandles) {
    TheFontsInfoManager::Instance().ActivateFontsInfo(FFontsInfo);
    FUsingFontHandles = true;
  }
  TheSharedFontsInfo::TFontData &slot = FFontsInfo->Fonts[size_t(style)];
  if (!slot.Handle)
    MakeFont(slot, style);
  FCurrentStyle = style;
}

const QFont &TheFontStock::FontHandle() const {
  // Needs a SetStyle since the last release of the handles, because the Handle may be empty
  // otherwise. The size getters have no such condition.
  return *FFontsInfo->Fonts[size_t(FCurrentStyle)].Handle;
}

const QRawFont &TheFontStock::RawFont() const {
  return FFontsInfo->Fonts[size_t(FCurrentStyle)].Raw;
}

int TheFontStock::CharWidth() const {
  return FFontsInfo->Fonts[size_t(FCurrentStyle)].CharWidth;
}

int TheFontStock::CharHeight() const {
  return FFontsInfo->Fonts[size_t(FCurrentStyle)].CharHeight;
}

int TheFontStock::Ascent() const {
  return FFontsInfo->Fonts[size_t(FCurrentStyle)].Ascent;
}

void TheFontStock::ReleaseFontHandles() {
  if (FUsingFontHandles && FFontsInfo) {
    // The flag makes a second call harmless: a lock is given back once.
    FUsingFontHandles = false;
    TheFontsInfoManager::Instance().DeactivateFontsInfo(FFontsInfo);
  }
}

// ---------------------------------------------------------------------------

TheTextDrawer::TheTextDrawer(TheStyle style, const QFont *baseFont) : FFontStock(baseFont) {
  FBaseStyle = style;
  FFontStock.SetStyle(style);
  // The cell is measured in the base style and kept when SetStyle picks another, so bold or italic
  // text stays on the same grid.
  FCharWidth = FFontStock.CharWidth();
  FCharHeight = FFontStock.CharHeight();
  FCurrentStyle = style;
}

TheTextDrawer::~TheTextDrawer() = default;

void TheTextDrawer::SetBaseFont(const QFont *value) {
  if (!value)
    throw EheTextDrawerException("SetBaseFont: 'Value' must be specified.");
  FETODist.clear();
  FFontStock.SetBaseFont(value);
  // The stock has just taken the style of the given font; the cell must be measured in the base
  // style instead.
  FFontStock.SetStyle(FBaseStyle);
  FCharWidth = FFontStock.CharWidth();
  FCharHeight = FFontStock.CharHeight();
  // Leaves the base style current and, during drawing, hands the new font to the painter.
  SetStyle(FFontStock.Style() == FBaseStyle ? FBaseStyle : FFontStock.Style());
}

void TheTextDrawer::SetBaseStyle(TheStyle value) {
  if (value == FBaseStyle)
    return;
  FBaseStyle = value;
  // The stored advances came from the old cell width; ExtTextOut fills them again.
  FETODist.clear();
  FFontStock.SetStyle(value);
  FCharWidth = FFontStock.CharWidth();
  FCharHeight = FFontStock.CharHeight();
}

void TheTextDrawer::SetStyle(TheStyle value) {
  FFontStock.SetStyle(value);
  FCurrentStyle = value;
  if (FPainter)
    FPainter->setFont(FFontStock.FontHandle());
}

void TheTextDrawer::ApplyPainterState() {
  FPainter->setFont(FFontStock.FontHandle());
  FPainter->setPen(ColorToQColor(FColor));
  FPainter->setBackground(ColorToQColor(FBkColor));
}

void TheTextDrawer::BeginDrawing(QPainter *painter) {
  if (!painter || (FPainter && FPainter != painter))
    throw std::logic_error("BeginDrawing: another drawing is in progress");
  // Calls may nest with the same painter; only the outermost one saves its state and sets font and
  // colours.
  if (FDrawingCount++ == 0) {
    FFontStock.SetStyle(FCurrentStyle); // takes the font handles back after a release
    FPainter = painter;
    FPainter->save();
    ApplyPainterState();
  }
}

void TheTextDrawer::EndDrawing() {
  if (FDrawingCount <= 0)
    throw std::logic_error("EndDrawing without BeginDrawing");
  if (--FDrawingCount == 0) {
    FPainter->restore();
    // Without a painter the setters merely store their values, which the next BeginDrawing
    // applies.
    FPainter = nullptr;
  }
}

void TheTextDrawer::SetForeColor(TColor value) {
  FColor = value;
  if (FPainter)
    FPainter->setPen(ColorToQColor(value));
}

void TheTextDrawer::SetBackColor(TColor value) {
  FBkColor = value;
  if (FPainter)
    FPainter->setBackground(ColorToQColor(value));
}

void TheTextDrawer::SetCharExtra(int value) {
  FCharExtra = value;
  FETODist.clear();
}

void TheTextDrawer::TextOut(int x, int y, const QString &text) {
  // The y passed in is the top of the cell, while drawText expects the baseline.
  if (FPainter)
    FPainter->drawText(x, y + FFontStock.Ascent(), text);
}

// Every UTF-16 unit takes one cell; a character drawn from a surrogate pair spans two.
void TheTextDrawer::ExtTextOut(int x, int y, int options, const QRect &rect, const QString &text) {
  if (!FPainter)
    return;
  const int length = int(text.size());
  if (int(FETODist.size()) < length)
    FETODist.assign(size_t((length + 64) & ~63), CharWidth());
  // Comes before the test for empty text, so an empty string still clears its rectangle.
  if (options & ETO_OPAQUE)
    FPainter->fillRect(rect, ColorToQColor(FBkColor));
  if (text.isEmpty())
    return;
  if (options & ETO_CLIPPED) {
    FPainter->save();
    FPainter->setClipRect(rect, Qt::IntersectClip);
  }
  const QRawFont &raw = FFontStock.RawFont();
  const int baseline = y + FFontStock.Ascent();
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(length);
  positions.reserve(length);
  int cellX = x;
  for (int i = 0; i < length;) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < length && text[i + 1].isLowSurrogate();
    const int units = pair ? 2 : 1;
    const QChar c = text[i];
    // Blanks need no glyph, but they advance by their cell below.
    if (c != u' ' && c != u'\t') {
      const QList<quint32> g = raw.isValid() ? raw.glyphIndexesForString(text.mid(i, units)) : QList<quint32>();
      // Glyph 0 stands for a character the font lacks. An invalid raw font gives an empty list and
      // takes the fallback as well.
      if (!g.isEmpty() && g.first() != 0) {
        glyphs.append(g.first());
        positions.append(QPointF(cellX, baseline));
      } else {
        // Not in this font: let the font fallback find it, still in its cell.
        FPainter->drawText(cellX, baseline, text.mid(i, units));
      }
    }
    // Advancing by cells and not by glyph widths keeps columns aligned, also after a fallback
    // character.
    for (int k = 0; k < units; ++k)
      cellX += FETODist[size_t(i + k)];
    i += units;
  }
  if (!glyphs.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const QFont &font = FFontStock.FontHandle();
    // A raw font carries no underline or strikeout, so the run must be told.
    run.setUnderline(font.underline());
    run.setStrikeOut(font.strikeOut());
    // The positions are already absolute, hence the zero origin.
    FPainter->drawGlyphRun(QPointF(0, 0), run);
  }
  if (options & ETO_CLIPPED)
    FPainter->restore();
}

int TheTextDrawer::CharOverhang(QChar c) const {
  const QRawFont &raw = FFontStock.RawFont();
  if (!raw.isValid() || c.isSurrogate() || c == u' ' || c == u'\t')
    return 0;
  const QList<quint32> glyphs = raw.glyphIndexesForString(QString(c));
  if (glyphs.isEmpty() || glyphs.first() == 0)
    return 0;
  const QRectF ink = raw.boundingRect(glyphs.first());
  // How many pixels the ink reaches beyond its cell: a right edge of 9.2 in a cell of 8 rounds up
  // to 10 and gives 2.
  return std::max(0, int(std::ceil(ink.right())) - CharWidth());
}

void TheTextDrawer::ReleaseTemporaryResources() {
  // May be called between drawings; BeginDrawing takes the handles back through SetStyle.
  FFontStock.ReleaseFontHandles();
}
