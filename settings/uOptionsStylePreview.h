// A small sample window that shows the toolbar theme chosen in the options dialog.
#pragma once

#include <QMainWindow>

class QDockWidget;
class QStatusBar;
class QToolBar;

// "Aussehens-Vorschau": made on the first theme change, closed with the
// options dialog; it frees itself on close.
class TformOptionsStylePreview : public QMainWindow {
  Q_OBJECT
public:
  explicit TformOptionsStylePreview(QWidget *parent = nullptr);
  ~TformOptionsStylePreview() override;

  QToolBar *barTest;
  QDockWidget *dockTest;
  QStatusBar *statusBarTest;
};

// The window while it is open, else null.
extern TformOptionsStylePreview *formOptionsStylePreview;
