// The loading window shown while the main window is built.
#pragma once

#include <QLabel>
#include <QWidget>

class QFrame;

// Borderless, on top, 450 x 92 logo, status text and a growing green bar.
class TformLoading : public QWidget {
  Q_OBJECT
public:
  explicit TformLoading(QWidget *parent = nullptr);

  QLabel *imgLogo;
  QLabel *labelHomepage;
  QLabel *labelLoading;
  QFrame *shapeLoadingBackground;
  QFrame *shapeLoading;
};

extern TformLoading *formLoading;

// Shows the loading window, drawn once when the window system exposes it.
void ShowLoadingWindow(TformLoading *loading);

// A loading step: the status text, the bar width, a repaint of the two and the event
// queue pumped once. Nothing happens while no loading window exists.
void LoadingStep(const QString &text, int barWidth);
