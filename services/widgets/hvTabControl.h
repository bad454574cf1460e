// ThvTabControl: a tab strip whose tab images can be applied again after the images changed.
#pragma once

#include <QIcon>
#include <QList>
#include <QTabBar>
#include <functional>

// Images holds the pictures; OnGetImageIndex names the picture of each tab
// (-1 or out of range: none).
class ThvTabControl : public QTabBar {
  Q_OBJECT
public:
  explicit ThvTabControl(QWidget *parent = nullptr);

  QList<QIcon> Images;
  std::function<int(int tabIndex)> OnGetImageIndex;

  // Sets every tab's image from Images and OnGetImageIndex.
  void UpdateTabImages();
};
