// The question when a file that is already open is opened again.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ThvMultiLanguage;

// "Bestätigung": 1 bring the open document to the front, 6 open the file again
// as untitled (default), 10 reload it from disk, 2 cancel.
class TformIsOpened : public QDialog {
  Q_OBJECT
public:
  explicit TformIsOpened(QWidget *parent = nullptr);
  ~TformIsOpened() override;

  // Shows the file name shortened with "..." inside the path to 230 pixels.
  void SetFileName(const QString &fileName);

  ThvMultiLanguage *multiLanguage;
  QLabel *labelConfirm;
  QLabel *labelFilename;
  QPushButton *buttonForeground;
  QPushButton *buttonUnnamed;
  QPushButton *buttonRefresh;
  QPushButton *buttonCancel;

public Q_SLOTS:
  void reject() override;
};

// The window while it exists.
extern TformIsOpened *formIsOpened;
