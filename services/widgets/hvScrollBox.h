// ThvScrollBox: a scroll box that tells its owner when it scrolls.
#pragma once

#include <QScrollArea>
#include <functional>

// OnScroll fires after every change of either scroll position, with the
// vertical and the horizontal position.
class ThvScrollBox : public QScrollArea {
  Q_OBJECT
public:
  using TScrollNotifyEvent = std::function<void(QObject *sender, int aVert, int aHorz)>;
  explicit ThvScrollBox(QWidget *parent = nullptr);

  TScrollNotifyEvent OnScroll;

private:
  void Scrolled();
};
