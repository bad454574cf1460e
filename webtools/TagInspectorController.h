// The tag inspector: the attributes of the tag at the caret as rows, and a row's value written back into the tag.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QTabWidget;
class QWidget;
class TColorController;
class TFrameHost;
class TWebInsertController;
class TformChild;
class ThvInspectorBar;

// Shows the tag at the active view's caret on the inspector page and writes
// edited values into it; the frame makes it with the page, and the document
// windows reach it through the frame while the page shows.
class TTagInspectorController : public QObject {
  Q_OBJECT
public:
  // Makes the rows and the help text on the inspector page.
  TTagInspectorController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);

  // The rows' handlers and the page's refresh when it comes to the front;
  // the value buttons ask through the colour and the link dialogs.
  void ConnectInspector(TColorController &colors, TWebInsertController &webInsert);
  bool InspectorShown() const;
  void UpdateTagInspector(TformChild &child);
  void ClearInspector(TformChild *child);
  void FillInspectorItem(const QString &name, const QString &value);
  void SetTagAttribute(const QString &name, const QString &value);
  void inspectorBarEditUpdate(int row);
  void inspectorBarEditComboChange(int row, const QString &value);
  void inspectorBarEditSpinChange(int row, const QString &value);
  void inspectorBarButtonClick(int row);
  void InspectorPageControlChange(QTabWidget *control);

  QWidget *pageInspector = nullptr;
  ThvInspectorBar *inspectorBar = nullptr;
  QLabel *labelInspector = nullptr;
  QString FInspectorTagName;
  bool FInspectorFilling = false, FTagAttributeWriting = false, FInspectorDialogOpen = false;

private:
  TFrameHost &FHost;
  TColorController *FColors = nullptr;
  TWebInsertController *FWebInsert = nullptr;
};
