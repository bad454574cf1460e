// The colour page: the current colour in preview, fields, sliders and ring, and the document's colour list.
#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QWidget;
class TColorController;
class TFrameHost;
class TMainDocument;
class TSearchController;
class ThvColorListBox;
class ThvColorSlider;
class ThvHSLRing;

// Shows one colour in every form the page offers, lists the colours of the
// active document, and inserts, searches or replaces a colour through the
// colour chooser and the search page; the frame makes it with the page.
class TColorPageController : public QObject {
  Q_OBJECT
public:
  // Makes the preview, the fields, the sliders, the ring, the colour list and its popup on the colour page.
  TColorPageController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);

  // The page's handlers; inserting and asking go through the colour chooser, search and replace through the search page.
  void ConnectColorPage(TColorController &colors, TSearchController &searchPage);
  // The colours of the document (the active one when none is given), while the list tab shows.
  void RefreshColorList(TMainDocument *document = nullptr);
  void UpdateColorControls();
  void ShowColorOnColorPage(int color);
  // A page control shows another page: the colour page coming to the front refreshes its list.
  void ColorPageControlChange(QTabWidget *control);
  void DoChangeColor(int tab);
  void TakePageColor(int color);
  void ColorFieldChanged(QLineEdit *edit);
  void editHexChange();
  void DoInsertPageColor();
  void DoColorListSearchColor();
  void DoColorListReplaceColor();
  void InsertFromColorListIntoClipboard();

  int FPageColor = 0;  // TColor
  bool FColorUpdating = false, FHexTyped = false;
  QWidget *pageColor = nullptr;
  QFrame *panelPreview = nullptr;
  QLineEdit *editR = nullptr, *editG = nullptr, *editB = nullptr, *editH = nullptr;
  QLineEdit *editS = nullptr, *editV = nullptr, *editHex = nullptr;
  QGroupBox *groupBoxColorList = nullptr, *groupBoxColorRGB = nullptr, *groupBoxColorHSV = nullptr;
  ThvColorListBox *listBoxColorList = nullptr;
  ThvColorSlider *trackBarR = nullptr, *trackBarG = nullptr, *trackBarB = nullptr, *trackBarH = nullptr;
  ThvColorSlider *trackBarS = nullptr, *trackBarV = nullptr;
  QTabBar *advTabSetColor = nullptr;
  ThvHSLRing *hslColor = nullptr;
  QPushButton *buttonColorMore = nullptr, *buttonColorInsert = nullptr;
  QMenu *popupColorList = nullptr;

private:
  TFrameHost &FHost;
  TColorController *FColors = nullptr;
  TSearchController *FSearch = nullptr;
};
