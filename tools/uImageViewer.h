// TformImageViewer: the image viewer ("Bildbetrachter") with zoom, rulers, effects, saving and printing.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPrintDialog;
class QPrinter;
class QStatusBar;
class QToolBar;
class QToolButton;
class TGraphicRuler;
class ThvMultiLanguage;
class ThvScrollBox;
class TMemIniFile;

// What every window that opens pictures asks of the main window.
struct TPictureWindowHost {
  QWidget *MainWindow = nullptr;
  // The picture dialogs' filter ("Alle Bild-Dateien|...|Alle Dateien|*|GIF|...").
  QString ImageDialogFilter;
  // Whether files of unknown type are asked about, and the question itself (false when cancelled).
  std::function<bool()> AlertUnknownType;
  std::function<bool(const QString &fileName)> AskUnknownType;
};

// What the viewer asks of the main window; a member left empty is a service
// the main window does not offer (its command stays disabled).
struct TImageViewerHost : TPictureWindowHost {
  // The open dialog's first folder: the project's files or the explorer's.
  std::function<QString()> StartFolder;
  std::function<bool()> HasDocuments;
  std::function<void()> ShowQuickMenu;
  std::function<void()> HideQuickMenu;
  std::function<void(const QColor &colour)> ShowColorOnColorPage;
};

// The picture area: shows FullPicture at the zoom step, drawn from it only
// where a paint asks, so a large picture at 800 % costs no zoomed copy.
class TImageControl : public QWidget {
  Q_OBJECT
public:
  explicit TImageControl(QWidget *parent = nullptr);
  // Takes the picture to show and the zoom factor; sizes itself to
  // round(width × factor) × round(height × factor).
  void ShowPicture(const QImage *picture, double factor);
  // The shown (zoomed) picture's pixel at (x, y), nearest neighbour.
  QRgb ZoomedPixel(int x, int y) const;
  // The shown picture's part in `rect`, zoomed coordinates.
  QImage ZoomedPart(const QRect &rect) const;

  std::function<void(QMouseEvent *)> OnMouseDown, OnMouseMove, OnMouseUp;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  const QImage *FPicture = nullptr;
};

// One instance (formImageViewer), made on first use; closing only hides it.
class TformImageViewer : public QMainWindow {
  Q_OBJECT
public:
  static constexpr double ZoomFactors[6] = {0.2, 0.5, 1.0, 2.0, 4.0, 8.0};

  TformImageViewer(TMemIniFile &Settings, const TImageViewerHost &Host, QWidget *parent = nullptr);
  ~TformImageViewer() override;

  void LoadImageFile(const QString &FileName);
  void ShowBitmap(const QImage &Bitmap);
  void RefreshImage();
  void ZoomImage(double Factor);
  void DoNewImage();
  void DoZoomGreater();
  void DoZoomSmaller();
  void SelectZoom();
  // Next picture of the folder when `next`, else the previous one.
  void DoBackNext(bool next);
  void DoOpenImage();
  void DoSaveImage();
  void DoCopy();
  void DoPaste();
  void DoPrint();
  // The effects; each works on an opaque copy of FullPicture and shows the
  // result at 100 %.
  void DoInvert();
  void DoGray();
  void DoMirror(bool horizontally);
  void DoRotate();
  void DoBlur();
  void DoSoften();
  void DoBrightness();
  void DoContrast();
  void DoResize();

  // A status panel's whole text (0 file, 1 size, 2 mouse position, 3 colour).
  QString PanelText(int panel) const;
  QColor PanelColor(int panel) const;
  int HorzPosition() const;
  int VertPosition() const;
  void SetScrollPositions(int horz, int vert);
  // The printer dlgPrint works on (the dialog is made on first print).
  QPrinter *Printer() const { return FPrinter; }

  QImage FullPicture;
  QString CurrentFile;
  QString BaseCaption;
  int ZoomIndex = 2;
  int NewZoomIndex = 2;
  bool Panning = false;
  struct {
    int Horz = 0, Vert = 0;
    QPoint Mouse;
  } PanStart;

  ThvScrollBox *scrollBox = nullptr;
  TImageControl *imageViewer = nullptr;
  QMenu *popupImageViewer = nullptr;
  QAction *popupImageViewerColor = nullptr;
  QToolBar *barViewer = nullptr;
  QAction *barViewerNew = nullptr, *barViewerOpen = nullptr, *barViewerSave = nullptr, *barViewerCopy = nullptr,
          *barViewerPaste = nullptr, *barViewerPrint = nullptr, *barViewerBack = nullptr, *barViewerNext = nullptr,
          *barViewerZoomSmaller = nullptr, *barViewerZoomGreater = nullptr;
  QComboBox *barViewerZoom = nullptr;
  QToolButton *barViewerOptions = nullptr;
  QMenu *barViewerOptionsEffects = nullptr;
  QAction *barViewerOptionsSize = nullptr;
  TGraphicRuler *graphicRulerTop = nullptr;
  TGraphicRuler *graphicRulerLeft = nullptr;
  QStatusBar *barStatus = nullptr;
  QPrintDialog *dlgPrint = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildControls();
  void BuildToolBar();
  QString GetString(const QString &key, const QString &defaultText) const;
  void SetPanel(int panel, const QString &text);
  // The display steps shared by loading, showing a bitmap and refreshing.
  void ShowFullPicture();
  // The rulers' value 0 follows the picture's first column and row.
  void UpdateRulers();
  void ApplyZoomIndex(int index);
  // Runs an effect on an opaque copy of FullPicture and shows the result.
  void Edit(const std::function<void(QImage &)> &effect);
  void ImageMouseDown(QMouseEvent *event);
  void ImageMouseMove(QMouseEvent *event);
  void ImageMouseUp(QMouseEvent *event);
  void ShowPixelColour(const QPoint &at);

  TMemIniFile &FSettings;
  TImageViewerHost FHost;
  QList<QLabel *> FPanels;
  QStringList FPanelTexts;
  QPrinter *FPrinter = nullptr;
  QString FOpenFolder;
  // 1 all pictures, 2 all files, 3 GIF, 4 JPEG, 5 PNG, 6 bitmap: the order of the filter.
  int FSaveFilterIndex = 1;
  QPoint FPopupPoint;
};
extern TformImageViewer *formImageViewer;

// Every existing file of `Folder` whose extension (lower case) is png, jpg,
// jpeg, gif or bmp, as full paths, sorted without regard to case.
QStringList ListImageFiles(const QString &Folder);
// Whether a file name's extension is one the viewer opens without asking.
bool IsImageFileName(const QString &FileName);
// The status panels of a picture window: panel 0 stretches, the others have `widths` in order.
QList<QLabel *> AddStatusPanels(QStatusBar *bar, const QList<int> &widths);
// Shows a panel's text; panel 0 holds a path, shortened to fit.
void ShowStatusPanel(QLabel *label, int panel, const QString &text);
// How reading a picture file to show it ended.
enum class TPictureFileRead { Skipped, NotAPicture, Read };
// Reads a picture to show, as the viewer and the image-map editor do: a file of unknown type is asked about
// while the host alerts (no question counts as cancel), a file in use is reported and skipped, a file that is
// no picture is warned about. `getString` gives the translated texts.
TPictureFileRead ReadPictureFile(QWidget *owner, const TPictureWindowHost &host, const QString &FileName,
                                 const std::function<QString(const QString &key, const QString &defaultText)> &getString,
                                 QImage &picture);
// Prints Bitmap stretched into Rect of the painter's device.
void PrintBitmap(QPainter &Canvas, const QRect &Rect, const QImage &Bitmap);
// The page rectangle a picture is printed into: the screen-to-printer ratio
// applied, fitted into the page and centred.
QRect PrintRect(const QSize &picture, double printerDpiX, double printerDpiY, double screenDpiX,
                double screenDpiY, const QSize &page);
// The picture as an opaque Format_RGB32 bitmap, transparent parts on white:
// what every edit, JPEG, BMP, GIF and the printer work on.
QImage OpaqueImage(const QImage &picture);
// Writes a picture as a GIF (at most 256 colours exactly); false on failure.
bool WriteGif(const QImage &image, QIODevice &device);
// Makes or shows the viewer; the main window's command.
TformImageViewer *OpenImageViewer(TMemIniFile &Settings, const TImageViewerHost &Host);
