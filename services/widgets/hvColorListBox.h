// ThvColorListBox: a list of colour texts, each drawn with a swatch of its colour.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QListWidget>

// Items are colour texts ("#RRGGBB" or "#RGB"); every row has the same height.
class ThvColorListBox : public QListWidget {
  Q_OBJECT
public:
  explicit ThvColorListBox(QWidget *parent = nullptr);

  // The colour of an item's text (black when it is no colour code).
  TColor GetItemColor(int index) const;
  // The swatch of a row rectangle: from its left to left + height + 20, shrunk by 1.
  static QRect SwatchRect(const QRect &itemRect);

protected:
  // A dragged item travels as its text, so a document takes it as typed.
  QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
};
