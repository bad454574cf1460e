// The editor's small option objects (gutter, selection colours, bookmarks, glyphs),
// the shared bookmark picture strip, marks, notification chains and the search engine base.
#pragma once

#include "editor/SrcEditTypes.h"
#include "platform/ui/ColorCodec.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <stdexcept>
#include <vector>

class QPainter;

// A named picture the editor needs is missing.
class EResNotFound : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An option object was given an object of another kind.
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Named pictures of the editor ("SrcEditWrapped", "SrcEditInternalImages"); the
// built-in ones are drawn on first use, others can be registered. Lookup ignores case.
void RegisterSrcBitmapResource(const QString &name, const QImage &image);
QImage LoadSrcBitmapResource(const QString &name); // EResNotFound when unknown

enum TSrcGutterBorderStyle : uint8_t { gbsNone = 0, gbsMiddle = 1, gbsRight = 2 };

// The gutter's settings; the painter reads them, the editor repaints on OnChange.
class TSrcGutter {
public:
  TSrcGutter();

  std::function<void(TSrcGutter *)> OnChange;

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TSrcGutterBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TSrcGutterBorderStyle value); // always notifies
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  Qt::CursorShape Cursor() const { return FCursor; }
  void SetCursor(Qt::CursorShape value) { FCursor = value; }
  int DigitCount() const { return FDigitCount; }
  void SetDigitCount(int value);
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &value);
  bool LeadingZeros() const { return FLeadingZeros; }
  void SetLeadingZeros(bool value);
  int LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int value);
  int RightOffset() const { return FRightOffset; }
  void SetRightOffset(int value);
  bool ShowLineNumbers() const { return FShowLineNumbers; }
  void SetShowLineNumbers(bool value);
  bool UseFontStyle() const { return FUseFontStyle; }
  void SetUseFontStyle(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  bool ZeroStart() const { return FZeroStart; }
  void SetZeroStart(bool value);
  int LineNumberStart() const { return FLineNumberStart; }
  void SetLineNumberStart(int value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool value);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor value);
  int GradientSteps() const { return FGradientSteps; }
  void SetGradientSteps(int value);

  int AutoSizeDigitCountValue() const { return FAutoSizeDigitCount; }
  void AutoSizeDigitCount(int linesCount);
  QString FormatLineNumber(int line) const;
  int RealGutterWidth(int charWidth) const;
  void Assign(const TSrcGutter &source);

private:
  void Changed();
  int ShownNumber(int line) const;

  bool FAutoSize = false;
  TSrcGutterBorderStyle FBorderStyle = gbsMiddle;
  TColor FColor = clBtnFace;
  TColor FBorderColor = clWindow;
  Qt::CursorShape FCursor = Qt::ArrowCursor;
  int FDigitCount = 4;
  int FAutoSizeDigitCount = 4;
  QFont FFont;
  bool FLeadingZeros = false;
  int FLeftOffset = 16;
  int FRightOffset = 2;
  bool FShowLineNumbers = false;
  bool FUseFontStyle = true;
  bool FVisible = true;
  int FWidth = 30;
  bool FZeroStart = false;
  int FLineNumberStart = 1;
  bool FGradient = false;
  TColor FGradientStartColor = clWindow;
  TColor FGradientEndColor = clBtnFace;
  int FGradientSteps = 48;
};

// Colours of selected text.
class TSrcSelectedColor {
public:
  std::function<void(TSrcSelectedColor *)> OnChange;
  TColor Background() const { return FBackground; }
  void SetBackground(TColor value);
  TColor Foreground() const { return FForeground; }
  void SetForeground(TColor value);
  void Assign(const TSrcSelectedColor &source);

private:
  TColor FBackground = clHighlight;
  TColor FForeground = clHighlightText;
};

// Pictures for gutter marks: an image list as a row of same-sized images.
struct TSrcImageList {
  std::vector<QImage> Images;
};

// How bookmarks behave and where their glyphs go in the gutter.
class TSrcBookMarkOpt {
public:
  std::function<void(TSrcBookMarkOpt *)> OnChange;
  TSrcImageList *BookmarkImages() const { return FBookmarkImages; }
  void SetBookmarkImages(TSrcImageList *value);
  bool DrawBookmarksFirst() const { return FDrawBookmarksFirst; }
  void SetDrawBookmarksFirst(bool value);
  bool EnableKeys() const { return FEnableKeys; }
  void SetEnableKeys(bool value);
  bool GlyphsVisible() const { return FGlyphsVisible; }
  void SetGlyphsVisible(bool value);
  int LeftMargin() const { return FLeftMargin; }
  void SetLeftMargin(int value);
  int Xoffset() const { return FXoffset; }
  void SetXoffset(int value);
  void Assign(const TSrcBookMarkOpt &source);

private:
  TSrcImageList *FBookmarkImages = nullptr;
  bool FDrawBookmarksFirst = true;
  bool FEnableKeys = true;
  bool FGlyphsVisible = true;
  int FLeftMargin = 2;
  int FXoffset = 12;
};

// Draws a picture centred in (or cut to) a line of the gutter; pixels of the mask
// colour stay transparent.
void DrawPictureInLine(QPainter &painter, const QImage &picture, TColor maskColor, int x, int y, int lineHeight);

// A picture drawn in the gutter (the word-wrap mark): the user's Glyph, else the
// built-in picture.
class TSrcGlyph {
public:
  // An empty name gives no built-in picture; an unknown one raises EResNotFound.
  explicit TSrcGlyph(const QString &resourceName = QString(), TColor resourceMaskColor = clNone);
  std::function<void(TSrcGlyph *)> OnChange;
  const QImage &Glyph() const { return FGlyph; }
  void SetGlyph(const QImage &value);
  TColor MaskColor() const { return FMaskColor; }
  void SetMaskColor(TColor value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Assign(const TSrcGlyph &source);
  void Draw(QPainter &painter, int x, int y, int lineHeight) const;
  int Width() const;

private:
  QImage FGlyph;
  TColor FMaskColor = clNone;
  bool FVisible = true;
  QImage FInternalGlyph;
  TColor FInternalMaskColor = clNone;
};

// A strip of equally wide pictures, loaded once per name and shared by its users.
class TSrcInternalImage {
public:
  TSrcInternalImage(const QString &resourceName, int count);
  ~TSrcInternalImage();
  TSrcInternalImage(const TSrcInternalImage &) = delete;
  TSrcInternalImage &operator=(const TSrcInternalImage &) = delete;
  int Count() const { return FCount; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const QImage &Strip() const;
  void Draw(QPainter &painter, int index, int x, int y, int lineHeight) const;
  // Number of strips held process-wide (for tests of the sharing).
  static int SharedStripCount();

private:
  QString FKey;
  int FCount;
  int FWidth = 0;
  int FHeight = 0;
};

class TSrcEditMark;
class TSrcEditMarkList;

// What marks need of their editor.
class ISrcMarkEditor {
public:
  virtual ~ISrcMarkEditor() = default;
  virtual void InvalidateGutterLine(int line) = 0;
  virtual TSrcEditMarkList *Marks() = 0;
  // The editor's OnPlaceBookmark: may replace the mark or set it to nullptr.
  virtual void PlaceBookmark(TSrcEditMark *&mark) { (void)mark; }
};

// A bookmark or another picture in the gutter at a line.
class TSrcEditMark {
public:
  explicit TSrcEditMark(ISrcMarkEditor *editor) : FEditor(editor) {}
  int Line() const { return FLine; }
  void SetLine(int value);
  int Char() const { return FChar; }
  void SetChar(int value) { FChar = value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool InternalImage() const { return FInternalImage; }
  void SetInternalImage(bool value);
  int BookmarkNumber() const { return FBookmarkNumber; }
  void SetBookmarkNumber(int value) { FBookmarkNumber = value; }
  bool IsBookmark() const { return FBookmarkNumber >= 0; }
  // nullptr (and forgotten) once the mark is no longer in the editor's list.
  ISrcMarkEditor *Edit();

private:
  void Repaint(int line);

  ISrcMarkEditor *FEditor;
  int FLine = 0;
  int FChar = 0;
  int FImageIndex = 0;
  bool FVisible = false;
  bool FInternalImage = false;
  int FBookmarkNumber = -1;
};

using TSrcEditMarks = std::array<TSrcEditMark *, 16>;

// The marks of an editor in the order they were added; it owns and frees them.
class TSrcEditMarkList {
public:
  explicit TSrcEditMarkList(ISrcMarkEditor *editor) : FEditor(editor) {}
  ~TSrcEditMarkList();
  TSrcEditMarkList(const TSrcEditMarkList &) = delete;
  TSrcEditMarkList &operator=(const TSrcEditMarkList &) = delete;

  std::function<void(TSrcEditMarkList *)> OnChange;
  int Count() const { return int(FItems.size()); }
  TSrcEditMark *Items(int index) const { return FItems.at(size_t(index)); }
  bool Contains(const TSrcEditMark *mark) const;
  void Add(TSrcEditMark *mark);
  void Place(TSrcEditMark *mark);
  TSrcEditMark *Extract(TSrcEditMark *mark);
  void Delete(int index);
  void Remove(TSrcEditMark *mark);
  void ClearLine(int line);
  // Every mark that is not a bookmark goes, in one pass over the list with one change notice.
  void ClearNonBookmarks();
  void DeleteMarksOnLine(int line);
  void GetMarksForLine(int line, TSrcEditMarks &marks) const;

private:
  void Changed();
  ISrcMarkEditor *FEditor;
  std::vector<TSrcEditMark *> FItems;
};

// Handlers called in the order they were added; an exception handler decides
// whether the rest still run.
class ESrcMethodChain : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TSrcMethodChain {
public:
  using THandler = std::function<void(void *sender)>;
  using TExceptionHandler = std::function<void(void *sender, const std::exception &e, bool &doContinue)>;

  virtual ~TSrcMethodChain() = default;
  // `id` names the handler (the object that added it) for Remove.
  void Add(const void *id, THandler handler);
  void Remove(const void *id);
  int Count() const { return int(FHandlers.size()); }
  TExceptionHandler OnException;

protected:
  void DoFire(void *sender);
  virtual const char *ClassName() const { return "TSrcMethodChain"; }

private:
  std::vector<std::pair<const void *, THandler>> FHandlers;
};

class TSrcNotifyEventChain : public TSrcMethodChain {
public:
  explicit TSrcNotifyEventChain(void *sender = nullptr) : FSender(sender) {}
  void Fire() { DoFire(FSender); }
  void *Sender() const { return FSender; }
  void SetSender(void *value) { FSender = value; }

protected:
  const char *ClassName() const override { return "TSrcNotifyEventChain"; }

private:
  void *FSender;
};
