// TformImageOptions: the parameters of an image effect or of a resize.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QSlider;
class QSpinBox;

// Made for one use; the caller shows the boxes its effect needs and reads
// the values after OK (Enter in any field presses OK, the default button).
// With checkBoxProp ticked the two size fields keep the proportion of
// StartWidth to StartHeight.
class TformImageOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformImageOptions(QWidget *parent = nullptr);

  QGroupBox *groupBoxSize = nullptr;
  QSpinBox *editWidth = nullptr;
  QSpinBox *editHeight = nullptr;
  QCheckBox *checkBoxProp = nullptr;
  QGroupBox *groupBoxBlur = nullptr;
  QSlider *trackBarBlur = nullptr;
  QGroupBox *groupBoxLight = nullptr;
  QSlider *trackBarLight = nullptr;
  QGroupBox *groupBoxContrast = nullptr;
  QSlider *trackBarContrast = nullptr;
  int StartWidth = 0;
  int StartHeight = 0;

  // Shows only the given boxes.
  void ShowBoxes(std::initializer_list<QGroupBox *> boxes);

private:
  void WidthChanged(int width);
  void HeightChanged(int height);
  // Set while one field follows the other, so the follower does not answer back.
  bool FCoupling = false;
};
