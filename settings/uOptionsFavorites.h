// The editor of the explorer's favourite folders.
#pragma once

#include "settings/uOptionsLineList.h"

class QComboBox;

// "Favoriten": the entries after the marker item of the explorer's two
// drive combos, one a line; OK puts the sorted lines behind the marker of both.
class TformOptionsFavorites : public TformOptionsLineList {
  Q_OBJECT
public:
  TformOptionsFavorites(QComboBox *left, QComboBox *right, const QString &marker, QWidget *parent = nullptr);

  void OkChanges() override;

private:
  QComboBox *FLeft, *FRight;
  QString FMarker;
};
