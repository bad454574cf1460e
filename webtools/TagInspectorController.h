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
  // The page holds only what the frame puts on it until MakePage.
  TTagInspectorController(TFrameHost &host, QWidget *page, QObject *parent = nullptr);

  // The page's refresh when it comes to the front; the value buttons ask
  // through the colour and the link dialogs.
  void ConnectInspector(TColorController &colors, TWebInsertController &webInsert);
  // Makes the rows and the help text on top of the inspector page, with their handlers, when it
  // first shows; once made, it does nothing.
  void MakePage();
  bool PageMade() const { return inspectorBar != nullptr; }
  // The rows are enabled while a document is open; kept until the page is made.
  void EnableRows(bool enabled);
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

Q_SIGNALS:
  // The page's controls are made, not yet translated: the frame hooks them up.
  void ControlsMade(QWidget *page);

private:
  bool FRowsEnabled = true;
  TFrameHost &FHost;
  TColorController *FColors = nullptr;
  TWebInsertController *FWebInsert = nullptr;
};
