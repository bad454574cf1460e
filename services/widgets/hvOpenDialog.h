// ThvOpenDialog: the open dialog with an extra panel holding a drop-down list of folders.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;
class QHBoxLayout;
class QWidget;

// Set the fields, Execute(), read Files / FileName / FilterIndex. Choosing a
// folder of the extra panel's list ("ExtraPanel", list "comboBoxFolders")
// changes the dialog to that folder. Filter is written "Description|*.a;*.b|...";
// FilterIndex counts its pairs from 1.
class ThvOpenDialog : public QObject {
  Q_OBJECT
public:
  explicit ThvOpenDialog(QObject *parent = nullptr);

  QString Title;
  QString InitialDir;
  QString FileName;
  QString Filter;
  int FilterIndex = 1;
  bool AllowMultiSelect = false;
  // The folders the panel's list offers.
  QStringList Folders;
  // The extension (without dot) each filter, in filter order, gives a name
  // typed without one; the dialog adds it before it asks about overwriting,
  // so the question names the file that will be written.
  QStringList DefaultExtensions;
  // The chosen files after Execute.
  QStringList Files;

  // True when a file was chosen.
  bool Execute(QWidget *parent = nullptr);

protected:
  virtual bool IsSaveDialog() const { return false; }
  // Adds the dialog's own controls to the extra panel after the folder list.
  virtual void AddPanelControls(QWidget *panel, QHBoxLayout *layout) {}
  // Reads the panel's controls back after OK.
  virtual void ReadPanelControls(QWidget *panel) {}
  // The same for a scripted answer: the caption of the check box it is asked
  // about, and the answer.
  virtual QString CheckBoxCaption() const { return QString(); }
  virtual void ReadCheckBoxAnswer(bool checked) {}

private:
  void BuildExtraPanel(QFileDialog &dialog);
};
