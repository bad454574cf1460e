// ThvFontComboBox: a drop-down list of the installed fonts, each drawn in its own face.
#pragma once

#include <QComboBox>
#include <functional>

class QPainter;

// With autoLoad (the default) the items are the screen's font families once
// the box is made; each item is drawn in the font it names, unless OnDrawItem
// draws it. OnMeasureItem may change an item's height in the list.
class ThvFontComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit ThvFontComboBox(QWidget *parent = nullptr, bool autoLoad = true);

  bool AutoLoad() const { return FAutoLoad; }
  // Replaces the items by the installed font families.
  void LoadFonts();
  // Gives every item the face of the font it names.
  void ApplyItemFaces();

  std::function<void(ThvFontComboBox *sender, int index, int &height)> OnMeasureItem;
  std::function<void(ThvFontComboBox *sender, int index, QPainter *painter, const QRect &rect,
                     bool selected)>
      OnDrawItem;

private:
  bool FAutoLoad;
};
