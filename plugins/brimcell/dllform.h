// The hex viewer's dialog: opens any file and shows it in the hexadecimal grid.
#pragma once

#include <QDialog>

class QAction;
class QFileDialog;
class QStatusBar;
class QToolBar;

namespace brimcell {

class THexEditor;

// The open dialog's filter in Qt's form, from the list of "caption|patterns" pairs.
QStringList OpenFilters();

// The library's one dialog; a viewer only, so it never sets a result.
class TForm1 : public QDialog {
  Q_OBJECT
public:
  explicit TForm1(QWidget *parent = nullptr);

  void FormCreate();
  void barHexOpenClick();
  // Shows the file in the grid, the status bar and the caption; throws and changes nothing when it cannot.
  void OpenFile(const QString &path);

  QToolBar *barHex;
  QAction *barHexOpen;
  THexEditor *hexEditor;
  QStatusBar *barStatus;
  QFileDialog *dlgOpen;
  QString BaseCaption;
};

}  // namespace brimcell
