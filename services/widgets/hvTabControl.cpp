// ThvTabControl: a tab strip whose tab images can be applied again after the images changed.
#include "services/widgets/hvTabControl.h"

ThvTabControl::ThvTabControl(QWidget *parent) : QTabBar(parent) {}

void ThvTabControl::UpdateTabImages() {
  for (int i = 0; i < count(); ++i) {
    const int image = OnGetImageIndex ? OnGetImageIndex(i) : -1;
    setTabIcon(i, image >= 0 && image < Images.size() ? Images[image] : QIcon());
  }
}
