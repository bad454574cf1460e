// Fixed-cell text output: fonts shared per base font in 16 styles, measured once.
#pragma once

#include "editor/SrcEditHighlighter.h"
#include "platform/ui/ColorCodec.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <array>
#include <climits>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QRect;

class EheFontStockException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class EheTextDrawerException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Style bits as the highlighter attributes hold them (fsBold 1, fsItalic 2, fsUnderline 4, fsStrikeOut 8).
using TheStyle = int;

// The fonts of one base font: one slot per style, made when first drawn.
struct TheSharedFontsInfo {
  struct TFontData {
    TheStyle Style = 0;
    std::unique_ptr<QFont> Handle; // made on demand, dropped when no drawer holds it
    QRawFont Raw;
    int CharWidth = 0;
    int CharHeight = 0;
    int Ascent = 0;
    int DBCharWidth = INT_MAX;
  };
  int RefCount = 0;
  int LockCount = 0;
  QFont BaseFont;
  QString Key;
  bool IsDBCSFont = false;
  std::array<TFontData, 16> Fonts;
};

// One per process: the font records, shared by every drawer with the same base font.
class TheFontsInfoManager {
public:
  static TheFontsInfoManager &Instance();
  TheSharedFontsInfo *GetFontsInfo(const QFont &font);
  // std::logic_error "Call DeactivateFontsInfo before calling this." while handles are held.
  void ReleaseFontsInfo(TheSharedFontsInfo *info);
  void ActivateFontsInfo(TheSharedFontsInfo *info);
  void DeactivateFontsInfo(TheSharedFontsInfo *info);
  int RecordCount() const { return int(FRecords.size()); }
  // A font's key: its description with italic, underline and strike-out cleared.
  static QString FontKey(const QFont &font);

private:
  std::vector<std::unique_ptr<TheSharedFontsInfo>> FRecords;
};

// The fonts of one drawer.
class TheFontStock {
public:
  explicit TheFontStock(const QFont *baseFont);
  ~TheFontStock();
  TheFontStock(const TheFontStock &) = delete;
  TheFontStock &operator=(const TheFontStock &) = delete;

  void SetBaseFont(const QFont *value);
  void SetStyle(TheStyle style);
  TheStyle Style() const { return FCurrentStyle; }
  const QFont &FontHandle() const;
  const QRawFont &RawFont() const;
  int CharWidth() const;
  int CharHeight() const;
  int Ascent() const;
  void ReleaseFontHandles();
  TheSharedFontsInfo *FontsInfo() const { return FFontsInfo; }

private:
  void MakeFont(TheSharedFontsInfo::TFontData &slot, TheStyle style);
  TheSharedFontsInfo *FFontsInfo = nullptr;
  TheStyle FCurrentStyle = 0;
  bool FUsingFontHandles = false;
};

// Writes text one cell per UTF-16 unit, whatever the font, so columns line up.
class TheTextDrawer {
public:
  static constexpr int ETO_OPAQUE = 2;
  static constexpr int ETO_CLIPPED = 4;

  TheTextDrawer(TheStyle style, const QFont *baseFont);
  ~TheTextDrawer();

  void SetBaseFont(const QFont *value);
  void SetBaseStyle(TheStyle value);
  void SetStyle(TheStyle value);
  TheStyle Style() const { return FCurrentStyle; }
  void BeginDrawing(QPainter *painter);
  void EndDrawing();
  void SetForeColor(TColor value);
  void SetBackColor(TColor value);
  void SetCharExtra(int value);
  TColor ForeColor() const { return FColor; }
  TColor BackColor() const { return FBkColor; }
  int CharWidth() const { return FCharWidth + FCharExtra; }
  int CharHeight() const { return FCharHeight; }
  void TextOut(int x, int y, const QString &text);
  void ExtTextOut(int x, int y, int options, const QRect &rect, const QString &text);
  // Pixels the glyph of c reaches past the right end of its cell in the current style (0 for none).
  int CharOverhang(QChar c) const;
  void ReleaseTemporaryResources();
  int DistanceArrayLength() const { return int(FETODist.size()); }
  TheFontStock &FontStock() { return FFontStock; }

private:
  void ApplyPainterState();

  TheFontStock FFontStock;
  TheStyle FBaseStyle = 0;
  TheStyle FCurrentStyle = 0;
  int FCharWidth = 0;
  int FCharHeight = 0;
  TColor FColor = clWindowText;
  TColor FBkColor = clWindow;
  int FCharExtra = 0;
  QPainter *FPainter = nullptr;
  int FDrawingCount = 0;
  std::vector<int> FETODist;
};
