// The editor's option objects, shared pictures, marks and notification chains.
#include "editor/SrcEditMiscClasses.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// ---------------------------------------------------------------------------
// Named pictures.

namespace {

// Built on the first call, so a registration that runs during the static initialisation of another
// source file still finds the table ready.
QHash<QString, QImage> &Resources() {
  static QHash<QString, QImage> resources;
  return resources;
}

// The wrap mark: a hooked arrow on lime, which stays transparent.
QImage MakeWrappedGlyph() {
  // RGB32 holds no alpha, so the lime shows unless the picture is drawn with lime as its mask
  // colour; WithMask then clears those pixels.
  QImage img(14, 14, QImage::Format_RGB32);
  img.fill(QColor(0, 255, 0));
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(2, 3, 10, 3);
  p.drawLine(10, 3, 10, 10);
  p.drawLine(10, 10, 4, 10);
  p.drawLine(4, 10, 6, 8);
  p.drawLine(4, 10, 6, 12);
  return img;
}

// Ten bookmark pictures side by side, each a tag with its digit drawn in segments
// (no font is needed, so the strip can be made before any window exists).
QImage MakeBookmarkStrip() {
  constexpr int w = 12, h = 16;
  // Segments a..g of a seven-segment digit: top, upper right, lower right, bottom,
  // lower left, upper left, middle.
  static const char *const kDigits[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc",
                                          "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  QImage img(w * 10, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  for (int i = 0; i < 10; ++i) {
    // Each digit owns a cell 12 pixels wide, so digit 3 starts at x = 36 and its segments run from
    // 39 to 44. TSrcInternalImage relies on these equal cells when it cuts the strip.
    const int x = i * w;
    p.fillRect(x + 1, 1, w - 2, h - 2, QColor(255, 255, 160));
    p.setPen(QColor(128, 96, 0));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height, so w -
    // 3 and h - 3 put the border on the edge of the area filled above.
    p.drawRect(x + 1, 1, w - 3, h - 3);
    p.setPen(Qt::black);
    const int l = x + 3, r = x + 8, t = 3, m = 7, b = 11;
    for (const char *s = kDigits[i]; *s; ++s) {
      switch (*s) {
      case 'a': p.drawLine(l, t, r, t); break;
      case 'b': p.drawLine(r, t, r, m); break;
      case 'c': p.drawLine(r, m, r, b); break;
      case 'd': p.drawLine(l, b, r, b); break;
      case 'e': p.drawLine(l, m, l, b); break;
      case 'f': p.drawLine(l, t, l, m); break;
      case 'g': p.drawLine(l, m, r, m); break;
      default: break;
      }
    }
  }
  return img;
}

// Makes each pixel of the mask colour fully transparent. With clNone or a null picture there is
// nothing to mask and the picture comes back unchanged.
QImage WithMask(const QImage &picture, TColor maskColor) {
  if (maskColor == clNone || picture.isNull())
    return picture;
  const QRgb mask = ColorToQColor(maskColor).rgb() & 0xFFFFFF;
  // The conversion gives each pixel an alpha channel and exactly 32 bits, which the QRgb access to
  // the scan lines below depends on. The comparison ignores alpha, so only red, green and blue
  // decide a match.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0xFFFFFF) == mask)
        line[x] = 0;
  }
  return out;
}

// One loaded strip with the number of living TSrcInternalImage objects that use it; the last one
// to go removes the entry.
struct TSharedStrip {
  QImage Image;
  int Uses = 0;
};

QHash<QString, TSharedStrip> &SharedStrips() {
  static QHash<QString, TSharedStrip> strips;
  return strips;
}

}  // namespace

// Names are stored in upper case, so lookup ignores case. A second registration replaces the
// first, and one made under a built-in name wins over the built-in picture. A strip already in
// SharedStrips keeps its old image until its last user is gone.
void RegisterSrcBitmapResource(const QString &name, const QImage &image) {
  Resources().insert(name.toUpper(), image);
}

// Looks in the table first and draws a built-in picture only when it is first asked for. An
// unknown name raises EResNotFound, with the name as the caller wrote it.
QImage LoadSrcBitmapResource(const QString &name) {
  const QString key = name.toUpper();
  auto it = Resources().constFind(key);
  if (it != Resources().constEnd())
    return *it;
  QImage made;
  if (key == QLatin1String("SRCEDITWRAPPED"))
    made = MakeWrappedGlyph();
  else if (key == QLatin1String("SRCEDITINTERNALIMAGES"))
    made = MakeBookmarkStrip();
  else
    throw EResNotFound(QStringLiteral("Resource %1 not found").arg(name).toStdString());
  // Keeps the drawn picture, so later requests take the early return above.
  Resources().insert(key, made);
  return made;
}

void DrawPictureInLine(QPainter &painter, const QImage &picture, TColor maskColor, int x, int y, int lineHeight) {
  if (picture.isNull())
    return;
  const QImage img = WithMask(picture, maskColor);
  if (img.height() > lineHeight) {
    // A picture taller than the line loses rows equally at top and bottom: 16 pixels in a line of
    // 10 gives top = 3, and rows 3 to 12 are drawn.
    const int top = (img.height() - lineHeight) / 2;
    painter.drawImage(QPoint(x, y), img, QRect(0, top, img.width(), lineHeight));
  } else {
    // A lower picture is centred: 14 pixels in a line of 20 start 3 pixels down.
    painter.drawImage(QPoint(x, y + (lineHeight - img.height()) / 2), img);
  }
}

// ---------------------------------------------------------------------------
// Gutter.

TSrcGutter::TSrcGutter() : FFont(QStringLiteral("Courier New")) {
  FFont.setPointSize(8);
}

void TSrcGutter::Changed() {
  if (OnChange)
    OnChange(this);
}

// These setters notify only on a real change, so setting the same value again causes no needless
// repaint through OnChange.
#define HV_GUTTER_SETTER(Name, Type, Field) \
  void TSrcGutter::Set##Name(Type value) {  \
    if (Field != value) {                   \
      Field = value;                        \
      Changed();                            \
    }                                       \
  }

HV_GUTTER_SETTER(AutoSize, bool, FAutoSize)
HV_GUTTER_SETTER(Color, TColor, FColor)
HV_GUTTER_SETTER(BorderColor, TColor, FBorderColor)
HV_GUTTER_SETTER(LeadingZeros, bool, FLeadingZeros)
HV_GUTTER_SETTER(ShowLineNumbers, bool, FShowLineNumbers)
HV_GUTTER_SETTER(UseFontStyle, bool, FUseFontStyle)
HV_GUTTER_SETTER(Visible, bool, FVisible)
HV_GUTTER_SETTER(ZeroStart, bool, FZeroStart)
HV_GUTTER_SETTER(Gradient, bool, FGradient)
HV_GUTTER_SETTER(GradientStartColor, TColor, FGradientStartColor)
HV_GUTTER_SETTER(GradientEndColor, TColor, FGradientEndColor)
#undef HV_GUTTER_SETTER

void TSrcGutter::SetBorderStyle(TSrcGutterBorderStyle value) {
  // There is no comparison here, so OnChange is called even when the style stays the same.
  FBorderStyle = value;
  Changed();
}

void TSrcGutter::SetDigitCount(int value) {
  value = std::clamp(value, 2, 12);
  if (value != FDigitCount) {
    FDigitCount = value;
    // The width in use follows the new minimum at once; the next AutoSizeDigitCount call may widen
    // it again for a long text.
    FAutoSizeDigitCount = value;
    Changed();
  }
}

void TSrcGutter::SetFont(const QFont &value) {
  if (value != FFont) {
    FFont = value;
    Changed();
  }
}

void TSrcGutter::SetLeftOffset(int value) {
  value = std::max(value, 0);
  if (value != FLeftOffset) {
    FLeftOffset = value;
    Changed();
  }
}

void TSrcGutter::SetRightOffset(int value) {
  value = std::max(value, 0);
  if (value != FRightOffset) {
    FRightOffset = value;
    Changed();
  }
}

void TSrcGutter::SetWidth(int value) {
  value = std::max(value, 0);
  if (value != FWidth) {
    FWidth = value;
    Changed();
  }
}

// Keeps FZeroStart in step with the start number: 0 turns it on, any other value turns it off.
// Negative values count as 0.
void TSrcGutter::SetLineNumberStart(int value) {
  value = std::max(value, 0);
  if (value != FLineNumberStart) {
    FLineNumberStart = value;
    FZeroStart = value == 0;
    Changed();
  } else if (FZeroStart != (value == 0)) {
    // SetZeroStart changes the flag alone, so the flag can differ although the start number is the
    // same. With start 1 and the flag set, SetLineNumberStart(1) ends up here and clears it.
    FZeroStart = value == 0;
    Changed();
  }
}

void TSrcGutter::SetGradientSteps(int value) {
  value = std::max(value, 2);
  if (value != FGradientSteps) {
    FGradientSteps = value;
    Changed();
  }
}

int TSrcGutter::ShownNumber(int line) const {
  if (FZeroStart)
    return line - 1;
  if (FLineNumberStart > 1)
    return line + FLineNumberStart - 1;
  return line;
}

void TSrcGutter::AutoSizeDigitCount(int linesCount) {
  if (FVisible && FAutoSize && FShowLineNumbers) {
    // Measures the number shown for the last line, not the line count itself: 1000 lines from zero
    // end in 999 and need three digits. FDigitCount is the lower limit, so the column also shrinks
    // back to it when lines are removed.
    const int digits = std::max(int(QString::number(ShownNumber(linesCount)).size()), FDigitCount);
    if (digits != FAutoSizeDigitCount) {
      FAutoSizeDigitCount = digits;
      Changed();
    }
  } else {
    FAutoSizeDigitCount = FDigitCount;
  }
}

QString TSrcGutter::FormatLineNumber(int line) const {
  QString s = QString::number(ShownNumber(line)).rightJustified(FAutoSizeDigitCount, u' ');
  if (FLeadingZeros)
    for (int i = 0; i < s.size() - 1 && s[i] == u' '; ++i)
      s[i] = u'0';
  return s;
}

// FWidth counts only while line numbers are hidden. With numbers shown, the width comes from
// offsets and digits: offsets 16 and 2, characters 8 wide and 4 digits give 16 + 2 + 32 + 2 = 52.
int TSrcGutter::RealGutterWidth(int charWidth) const {
  if (!FVisible)
    return 0;
  if (!FShowLineNumbers)
    return FWidth;
  return FLeftOffset + FRightOffset + charWidth * FAutoSizeDigitCount + 2;
}

void TSrcGutter::Assign(const TSrcGutter &source) {
  if (&source == this)
    return;
  // The cursor and the handler stay with this gutter. They are set aside before the whole object
  // is assigned and put back before Changed, so this gutter's own listener is told, once.
  const Qt::CursorShape cursor = FCursor;
  auto onChange = std::move(OnChange);
  *this = source;
  FCursor = cursor;
  OnChange = std::move(onChange);
  Changed();
}

// ---------------------------------------------------------------------------

void TSrcSelectedColor::SetBackground(TColor value) {
  if (value != FBackground) {
    FBackground = value;
    if (OnChange)
      OnChange(this);
  }
}

void TSrcSelectedColor::SetForeground(TColor value) {
  if (value != FForeground) {
    FForeground = value;
    if (OnChange)
      OnChange(this);
  }
}

// Copies the colours but not OnChange, and notifies once even if both colours were already equal.
void TSrcSelectedColor::Assign(const TSrcSelectedColor &source) {
  FBackground = source.FBackground;
  FForeground = source.FForeground;
  if (OnChange)
    OnChange(this);
}

#define HV_BOOKMARK_SETTER(Name, Type, Field) \
  void TSrcBookMarkOpt::Set##Name(Type value) { \
    if (Field != value) {                       \
      Field = value;                            \
      if (OnChange)                             \
        OnChange(this);                         \
    }                                           \
  }

HV_BOOKMARK_SETTER(BookmarkImages, TSrcImageList *, FBookmarkImages)
HV_BOOKMARK_SETTER(DrawBookmarksFirst, bool, FDrawBookmarksFirst)
HV_BOOKMARK_SETTER(EnableKeys, bool, FEnableKeys)
HV_BOOKMARK_SETTER(GlyphsVisible, bool, FGlyphsVisible)
HV_BOOKMARK_SETTER(LeftMargin, int, FLeftMargin)
HV_BOOKMARK_SETTER(Xoffset, int, FXoffset)
#undef HV_BOOKMARK_SETTER

void TSrcBookMarkOpt::Assign(const TSrcBookMarkOpt &source) {
  // Only the pointer is copied, so both option objects then refer to the same image list.
  FBookmarkImages = source.FBookmarkImages;
  FDrawBookmarksFirst = source.FDrawBookmarksFirst;
  FEnableKeys = source.FEnableKeys;
  FGlyphsVisible = source.FGlyphsVisible;
  FLeftMargin = source.FLeftMargin;
  FXoffset = source.FXoffset;
  if (OnChange)
    OnChange(this);
}

// ---------------------------------------------------------------------------
// Glyphs and the shared picture strip.

TSrcGlyph::TSrcGlyph(const QString &resourceName, TColor resourceMaskColor) {
  // An empty name leaves the glyph without a built-in picture, and an unknown one lets
  // EResNotFound leave the constructor.
  if (!resourceName.isEmpty()) {
    FInternalGlyph = LoadSrcBitmapResource(resourceName);
    FInternalMaskColor = resourceMaskColor;
  }
}

void TSrcGlyph::SetGlyph(const QImage &value) {
  // Images are not compared, so each assignment notifies.
  FGlyph = value;
  if (OnChange)
    OnChange(this);
}

void TSrcGlyph::SetMaskColor(TColor value) {
  if (value != FMaskColor) {
    FMaskColor = value;
    if (OnChange)
      OnChange(this);
  }
}

void TSrcGlyph::SetVisible(bool value) {
  if (value != FVisible) {
    FVisible = value;
    if (OnChange)
      OnChange(this);
  }
}

void TSrcGlyph::Assign(const TSrcGlyph &source) {
  FGlyph = source.FGlyph;
  FMaskColor = source.FMaskColor;
  FVisible = source.FVisible;
  FInternalGlyph = source.FInternalGlyph;
  FInternalMaskColor = source.FInternalMaskColor;
  if (OnChange)
    OnChange(this);
}

// The picture set by SetGlyph comes first, with its own mask colour; the built-in one is only the
// fallback, with its separate mask. Width follows the same choice. Neither looks at FVisible.
void TSrcGlyph::Draw(QPainter &painter, int x, int y, int lineHeight) const {
  if (!FGlyph.isNull())
    DrawPictureInLine(painter, FGlyph, FMaskColor, x, y, lineHeight);
  else if (!FInternalGlyph.isNull())
    DrawPictureInLine(painter, FInternalGlyph, FInternalMaskColor, x, y, lineHeight);
}

int TSrcGlyph::Width() const {
  if (!FGlyph.isNull())
    return FGlyph.width();
  return FInternalGlyph.isNull() ? 0 : FInternalGlyph.width();
}

TSrcInternalImage::TSrcInternalImage(const QString &resourceName, int count)
    : FKey(resourceName.toUpper()), FCount(std::max(count, 1)) {
  auto &strips = SharedStrips();
  auto it = strips.find(FKey);
  // Only the first user of a name loads the strip. Loading comes before the insertion, so a failed
  // load leaves no entry behind.
  if (it == strips.end())
    it = strips.insert(FKey, TSharedStrip{LoadSrcBitmapResource(resourceName), 0});
  ++it->Uses;
  // Rounds to the nearest cell width: 120 pixels for 10 pictures give 125 / 10 = 12, and 119 give
  // 12 as well.
  FWidth = (it->Image.width() + FCount / 2) / FCount;
  FHeight = it->Image.height();
}

TSrcInternalImage::~TSrcInternalImage() {
  auto &strips = SharedStrips();
  auto it = strips.find(FKey);
  if (it != strips.end() && --it->Uses <= 0)
    strips.erase(it);
}

// The entry exists as long as this object does. The reference points into the hash, so use it at
// once and don't hold it while other strips are added or removed.
const QImage &TSrcInternalImage::Strip() const {
  return SharedStrips()[FKey].Image;
}

void TSrcInternalImage::Draw(QPainter &painter, int index, int x, int y, int lineHeight) const {
  if (index < 0 || index >= FCount)
    return;
  // Picture 3 of a strip with 12-pixel cells is cut out at x = 36. It is drawn with clNone, so no
  // colour is masked.
  const QImage picture = Strip().copy(index * FWidth, 0, FWidth, FHeight);
  DrawPictureInLine(painter, picture, clNone, x, y, lineHeight);
}

int TSrcInternalImage::SharedStripCount() {
  return int(SharedStrips().size());
}

// ---------------------------------------------------------------------------
// Marks.

void TSrcEditMark::Repaint(int line) {
  if (FEditor && line > 0)
    FEditor->InvalidateGutterLine(line);
}

void TSrcEditMark::SetLine(int value) {
  if (FVisible && FEditor) {
    // Both lines need a repaint: the old one to lose the mark, the new one to show it.
    Repaint(FLine);
    FLine = value;
    Repaint(FLine);
  } else {
    FLine = value;
  }
}

void TSrcEditMark::SetImageIndex(int value) {
  if (value != FImageIndex) {
    FImageIndex = value;
    if (FVisible)
      Repaint(FLine);
  }
}

void TSrcEditMark::SetVisible(bool value) {
  if (value != FVisible) {
    FVisible = value;
    // Repaints without testing FVisible, since hiding a mark must also clear it from the gutter.
    Repaint(FLine);
  }
}

void TSrcEditMark::SetInternalImage(bool value) {
  if (value != FInternalImage) {
    FInternalImage = value;
    if (FVisible)
      Repaint(FLine);
  }
}

// Checks the stored editor against that editor's mark list and forgets it when the mark is not
// there. A mark that is not yet in the list therefore loses its editor by this call.
ISrcMarkEditor *TSrcEditMark::Edit() {
  if (FEditor && (!FEditor->Marks() || !FEditor->Marks()->Contains(this)))
    FEditor = nullptr;
  return FEditor;
}

// The list owns its marks and deletes them here. The handler is dropped first, so no notification
// reaches a listener while the list is being torn down.
TSrcEditMarkList::~TSrcEditMarkList() {
  OnChange = nullptr;
  for (TSrcEditMark *mark : FItems)
    delete mark;
}

void TSrcEditMarkList::Changed() {
  if (OnChange)
    OnChange(this);
}

bool TSrcEditMarkList::Contains(const TSrcEditMark *mark) const {
  return std::find(FItems.begin(), FItems.end(), mark) != FItems.end();
}

// The list takes ownership and does not look for duplicates. A mark must be added only once, or it
// would be deleted twice.
void TSrcEditMarkList::Add(TSrcEditMark *mark) {
  if (!mark)
    return;
  FItems.push_back(mark);
  Changed();
}

void TSrcEditMarkList::Place(TSrcEditMark *mark) {
  // The editor is called before Add appends the mark, and is called for a null mark too.
  if (FEditor)
    FEditor->PlaceBookmark(mark);
  if (mark)
    Add(mark);
}

// Takes a mark out without deleting it, so ownership passes to the caller. Returns null and
// notifies nobody if the mark is not in the list.
TSrcEditMark *TSrcEditMarkList::Extract(TSrcEditMark *mark) {
  auto it = std::find(FItems.begin(), FItems.end(), mark);
  if (it == FItems.end())
    return nullptr;
  FItems.erase(it);
  Changed();
  return mark;
}

void TSrcEditMarkList::Delete(int index) {
  if (index < 0 || index >= Count())
    return;
  TSrcEditMark *mark = FItems[size_t(index)];
  // The entry leaves the list before the mark is deleted, so the listener called by Changed finds
  // no pointer to a dead mark.
  FItems.erase(FItems.begin() + index);
  delete mark;
  Changed();
}

// Unlike Extract, this deletes the mark; a mark that is not in the list is left alone.
void TSrcEditMarkList::Remove(TSrcEditMark *mark) {
  auto it = std::find(FItems.begin(), FItems.end(), mark);
  if (it != FItems.end())
    Delete(int(it - FItems.begin()));
}

void TSrcEditMarkList::ClearLine(int line) {
  // Runs backwards because Delete moves the later entries down; going forwards would skip the
  // entry after each deleted one. The listener is told once for each mark deleted.
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[size_t(i)]->Line() == line && !FItems[size_t(i)]->IsBookmark())
      Delete(i);
}

void TSrcEditMarkList::ClearNonBookmarks() {
  // Bookmarks move to the front in their old order, and everything from kept onwards goes. If
  // nothing is to go, no notification is sent.
  const auto kept = std::stable_partition(FItems.begin(), FItems.end(),
                                          [](const TSrcEditMark *mark) { return mark->IsBookmark(); });
  if (kept == FItems.end())
    return;
  // The marks to delete move to a separate vector, so the list is already in its final state when
  // they are destroyed and one Changed covers them all.
  std::vector<TSrcEditMark *> removed(kept, FItems.end());
  FItems.erase(kept, FItems.end());
  for (TSrcEditMark *mark : removed)
    delete mark;
  Changed();
}

// Also deletes bookmarks, which ClearLine spares.
void TSrcEditMarkList::DeleteMarksOnLine(int line) {
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[size_t(i)]->Line() == line)
      Delete(i);
}

// Fills the array in list order and leaves unused places null. Marks beyond its size are left out,
// so a full array has no null at its end.
void TSrcEditMarkList::GetMarksForLine(int line, TSrcEditMarks &marks) const {
  marks.fill(nullptr);
  size_t n = 0;
  for (TSrcEditMark *mark : FItems) {
    if (mark->Line() != line)
      continue;
    marks[n++] = mark;
    if (n == marks.size())
      break;
  }
}

// ---------------------------------------------------------------------------
// Chains.

void TSrcMethodChain::Add(const void *id, THandler handler) {
  FHandlers.emplace_back(id, std::move(handler));
}

void TSrcMethodChain::Remove(const void *id) {
  // Removes every handler added under this id, as Add accepts the same id more than once.
  FHandlers.erase(std::remove_if(FHandlers.begin(), FHandlers.end(), [id](const auto &h) { return h.first == id; }),
                  FHandlers.end());
}

// Calls the handlers in the order they were added. Because it works on a copy, a handler added
// during the run waits for the next one, and one removed by another handler is still called this
// time.
void TSrcMethodChain::DoFire(void *sender) {
  const auto handlers = FHandlers; // a handler may remove itself
  for (const auto &h : handlers) {
    try {
      h.second(sender);
    } catch (const std::exception &e) {
      // Without OnException the original exception goes on to the caller and the remaining
      // handlers are not run. Exceptions not derived from std::exception pass this catch in any
      // case.
      if (!OnException)
        throw;
      // The chain goes on after a failure unless OnException sets this to false.
      bool doContinue = true;
      try {
        OnException(sender, e, doContinue);
      } catch (...) {
        // Whatever OnException itself throws is replaced by ESrcMethodChain, which ends the run.
        throw ESrcMethodChain(std::string(ClassName()) +
                              ".DoHandleException : MUST NOT occur any kind of exception in ExceptionHandler");
      }
      if (!doContinue)
        return;
    }
  }
}
