// The editor of the user's websites (data/websites.dat), listed in the menu Hilfe > Webseiten.
#pragma once

#include "settings/uOptionsLineList.h"

#include <functional>

// "Webseiten": one address a line; OK saves them sorted and rebuilds the menu.
class TformOptionsWebsites : public TformOptionsLineList {
  Q_OBJECT
public:
  // `fileName` is the websites file; `rebuildMenu` runs after it was saved.
  TformOptionsWebsites(const QString &fileName, std::function<void()> rebuildMenu, QWidget *parent = nullptr);

  void OkChanges() override;

private:
  QString FFileName;
  std::function<void()> FRebuildMenu;
};
