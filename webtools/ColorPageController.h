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
  // The page stays empty until MakePage.
  TColorPageController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);

  // The list's popup; inserting and asking go through the colour chooser, search and replace through the search page.
  void ConnectColorPage(TColorController &colors, TSearchController &searchPage);
  // Makes the preview, the fields, the sliders, the ring and the colour list on the colour page when it
  // first shows, with their handlers; once made, it does nothing.
  void MakePage();
  bool PageMade() const { return hslColor != nullptr; }
  // The chosen tab (0 to 2) and the enabled state, kept while the page is not made and handed to it when it is.
  int ActiveTab() const;
  void SetActiveTab(int tab);  // other indexes are ignored
  // The controls are enabled while a document is open; the list is emptied when none is.
  void EnableControls(bool enabled);
  // The colours of the document (the active one when none is given), while the list tab shows.
  void RefreshColorList(TMainDocument *document = nullptr);
  void UpdateColorControls();
  void ShowColorOnColorPage(int color);
  // A page control shows another page: the colour page coming to the front is made and refreshes its list.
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

Q_SIGNALS:
  // The page's controls are made, not yet translated or connected: the frame hooks them up.
  void ControlsMade(QWidget *page);

private:
  void ConnectPage();
  int FActiveTab = 0;
  bool FControlsEnabled = true;
  TFrameHost &FHost;
  TColorController *FColors = nullptr;
  TSearchController *FSearch = nullptr;
};
