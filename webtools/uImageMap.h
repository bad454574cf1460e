// TformImageMap: the image-map editor ("Imagemap erstellen"), drawing areas on a picture and writing them as a map.
#pragma once

#include "tools/uImageViewer.h"
#include "webtools/uImageMapEditing.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <functional>

class QActionGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// What the editor asks of the main window about the active document, besides what every picture window asks.
struct TImageMapHost : TPictureWindowHost {
  QIcon WindowIcon;
  // The indentation of written area lines: a tab, or TabWidth blanks.
  bool UseTab = true;
  int TabWidth = 2;
  std::function<bool()> HasDocument;
  // The document's text with CR LF line breaks, whose offsets the maps' Start and Length count.
  std::function<QString()> DocumentText;
  std::function<void(int start, int length)> SelectInDocument;
  std::function<void(const QString &text)> InsertText;
};

// The picture with the areas on it: the editor paints it and handles its mouse.
class TImageMapPaintBox : public TImageControl {
  Q_OBJECT
public:
  explicit TImageMapPaintBox(QWidget *parent = nullptr);

  std::function<void(QMouseEvent *)> OnDblClick;
  std::function<void(QPainter &, const QRect &)> OnPaint;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The tool cursors: 1 rectangle, 2 circle, 3 polygon; the arrow for the select tool.
QCursor ImageMapToolCursor(int tool);

// Modal; made by the main window's command for the active document and freed when it closes.
class TformImageMap : public QDialog {
  Q_OBJECT
public:
  enum : int { ToolRect = 1, ToolCircle = 2, ToolPoly = 3, ToolSelect = 4 };

  TformImageMap(TMemIniFile &Settings, const TImageMapHost &Host, QWidget *parent = nullptr);
  ~TformImageMap() override;

  void LoadPicture(const QString &FileName);
  QString PanelText(int panel) const;
  // The picture with the areas, the selection and the rubber band, as the drawing area shows it;
  // the whole area, or the part given in its pixels.
  QImage RenderBuffer(const QRect &part = QRect()) const;

  QToolBar *barImageMap = nullptr;
  QAction *barOpen = nullptr, *barNew = nullptr;
  QToolButton *barMapsList = nullptr, *barRegionsList = nullptr;
  QMenu *menuMapsList = nullptr, *menuRegionsList = nullptr;
  QAction *barSelect = nullptr, *barRect = nullptr, *barCircle = nullptr, *barPoly = nullptr;
  QActionGroup *groupTools = nullptr;
  QLabel *labelName = nullptr;
  QLineEdit *editName = nullptr;
  TGraphicRuler *graphicRulerTop = nullptr, *graphicRulerLeft = nullptr;
  ThvScrollBox *scrollBox = nullptr;
  TImageMapPaintBox *paintBox = nullptr;
  QSpinBox *editSizeControlWidth = nullptr, *editSizeControlHeight = nullptr;
  QSpinBox *editSizeControlRadius = nullptr, *editSizeControlScale = nullptr;
  QCheckBox *checkBoxProp = nullptr;
  QMenu *popupPaintBox = nullptr;
  QAction *popupToFront = nullptr, *popupToBack = nullptr, *popupDelete = nullptr;
  QAction *popupChangeLink = nullptr, *popupChangeAlt = nullptr;
  QPushButton *buttonOK = nullptr, *buttonCancel = nullptr;
  QStatusBar *barStatus = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

  // The editing state; tests read it.
  TImageMapRegions Regions;
  QImage Picture;
  QString PictureFile;
  int DocumentMapIndex = -1;
  int Tool = ToolSelect;
  bool Drawing = false;
  QPoint StartPoint, CurrentPoint;
  QList<QPoint> PolygonPoints;
  int SelectedRegion = -1;
  QPainterPath SelectedRgn;
  int RefWidth = 0, RefHeight = 0;
  QList<QPoint> RefPoints;
  bool AcceptPress = true, IgnorePress = false;

  void barOpenClick();
  void barNewClick();
  void barMapsListClick(int index);
  void InsertImageMap();
  void DeleteImageMap();
  void barToolClick(QAction *button);
  void paintBoxMouseDown(QMouseEvent *event);
  void paintBoxMouseMove(QMouseEvent *event);
  void paintBoxMouseUp(QMouseEvent *event);
  void paintBoxDblClick(QMouseEvent *event);
  // True when the key was the editor's.
  bool FormKeyDown(QKeyEvent *event);
  void popupToFrontClick();
  void popupToBackClick();
  void popupDeleteClick();
  void popupChangeLinkClick();
  void popupChangeAltClick();
  void barRegionsListClick(int index);
  void editSizeControlChange(QSpinBox *field);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QString GetString(const QString &key, const QString &defaultText) const;
  void BuildControls();
  void BuildToolBar();
  void BuildSizeFields(QWidget *parent, class QHBoxLayout *row);
  void SetPanel(int panel, const QString &text);
  void ReadDocumentMaps();
  void ProposeName();
  void ClearPicture();
  void UpdateRulers();

  void SelectRegion(int index);
  void Deselect();
  void DeleteSelected();
  void ChangeLink(int index);
  void ChangeAlt(int index);
  // The input box for an area's link or alternative text.
  void ChangeRegionText(int index, bool link);
  void RebuildRegionsMenu();
  void Refresh();
  // Sets the tool and the drawing area's cursor; choosing a button also deselects.
  void SetTool(int tool);
  // A newly drawn area: selected, the select tool active, its link asked for.
  void FinishDrawnArea(const TImageMapRegion &region);
  void ShowSizeField(QWidget *field, bool shown);
  void HideSizeFields(bool radiusToo);

  void PaintRegions(QPainter &painter) const;
  void PaintRubberBand(QPainter &painter) const;

  TMemIniFile &FSettings;
  TImageMapHost FHost;
  QList<TMapContent> FMaps;
  QString CaptionText;
  QList<QLabel *> FPanels;
  QStringList FPanelTexts;
  // Set while the editor itself writes the size fields, so their change handler stays out.
  bool FSizeUpdating = false;
  bool FPopupEnabled = false;
  // The picture with the areas drawn on it; null whenever picture or areas change.
  mutable QImage FAreasBuffer;
  Qt::KeyboardModifiers FModifiers;
};
