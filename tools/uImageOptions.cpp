// TformImageOptions: the boxes, Enter as OK and the proportional size fields.
#include "tools/uImageOptions.h"

#include "services/hvMultiLanguage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QSlider *TrackBar(QWidget *parent, const char *name, int min, int max) {
  auto *bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setRange(min, max);
  bar->setTickPosition(QSlider::TicksBelow);
  // The span decides the spacing: 0 to 10 gets a tick at every step, -100 to 100 one at every
  // tenth.
  bar->setTickInterval(max - min > 20 ? 10 : 1);
  bar->setValue(0);
  return bar;
}

// Adding the content to the layout makes the box its parent, so hiding the box hides the slider
// with it.
QGroupBox *Box(QWidget *parent, const char *name, const QString &caption, QWidget *content) {
  auto *box = new QGroupBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  auto *layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

}  // namespace

// Builds all four boxes whatever the effect; ShowBoxes then picks the visible ones. The size
// fields are coupled through WidthChanged and HeightChanged, which do nothing until StartWidth and
// StartHeight are positive, so before that the fields can be filled independently.
TformImageOptions::TformImageOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formImageOptions"));
  setWindowTitle(QStringLiteral("Bild-Optionen"));
  // The dialog must survive closing, because its values are read after OK.
  setAttribute(Qt::WA_DeleteOnClose, false);

  groupBoxSize = new QGroupBox(QStringLiteral("Größe des Bilders ändern (in Pixeln)"), this);
  groupBoxSize->setObjectName(QStringLiteral("groupBoxSize"));
  editWidth = new QSpinBox(groupBoxSize);
  editWidth->setObjectName(QStringLiteral("editWidth"));
  editHeight = new QSpinBox(groupBoxSize);
  editHeight->setObjectName(QStringLiteral("editHeight"));
  // The range has to be widened before a size is set, as a spin box stops at 99 by default. The
  // minimum of 1 rules out an empty picture.
  for (QSpinBox *edit : {editWidth, editHeight})
    edit->setRange(1, 100000);
  checkBoxProp = new QCheckBox(QStringLiteral("Proportional skalieren"), groupBoxSize);
  checkBoxProp->setObjectName(QStringLiteral("checkBoxProp"));
  checkBoxProp->setChecked(true);
  auto *sizeLayout = new QFormLayout(groupBoxSize);
  sizeLayout->addRow(QStringLiteral("Breite:"), editWidth);
  sizeLayout->addRow(QStringLiteral("Höhe:"), editHeight);
  sizeLayout->addRow(checkBoxProp);

  trackBarBlur = TrackBar(this, "trackBarBlur", 0, 10);
  groupBoxBlur = Box(this, "groupBoxBlur", QStringLiteral("Stärke des Verwisch-Effeks"), trackBarBlur);
  trackBarLight = TrackBar(this, "trackBarLight", -100, 100);
  groupBoxLight = Box(this, "groupBoxLight", QStringLiteral("Änderung der Helligkeit"), trackBarLight);
  trackBarContrast = TrackBar(this, "trackBarContrast", -100, 100);
  groupBoxContrast = Box(this, "groupBoxContrast", QStringLiteral("Änderung des Kontrast"), trackBarContrast);

  auto *buttonOK = new QPushButton(QStringLiteral("&OK"), this);
  buttonOK->setObjectName(QStringLiteral("buttonOK"));
  buttonOK->setDefault(true);
  auto *buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  connect(buttonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(buttonOK);
  buttons->addWidget(buttonCancel);

  auto *layout = new QVBoxLayout(this);
  for (QWidget *box : {groupBoxSize, groupBoxBlur, groupBoxLight, groupBoxContrast})
    layout->addWidget(box);
  layout->addLayout(buttons);
  // Ties the dialog to its size hint, so it shrinks when boxes are hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(editWidth, &QSpinBox::valueChanged, this, &TformImageOptions::WidthChanged);
  connect(editHeight, &QSpinBox::valueChanged, this, &TformImageOptions::HeightChanged);
  (new ThvMultiLanguage(this))->Loaded();
}

void TformImageOptions::ShowBoxes(std::initializer_list<QGroupBox *> boxes) {
  // Boxes left out of the list are hidden, so each call replaces the previous choice.
  for (QGroupBox *box : {groupBoxSize, groupBoxBlur, groupBoxLight, groupBoxContrast})
    box->setVisible(std::find(boxes.begin(), boxes.end(), box) != boxes.end());
}

void TformImageOptions::WidthChanged(int width) {
  // A height field that has the focus is left alone, so typing there is not overwritten.
  if (FCoupling || !checkBoxProp->isChecked() || StartWidth <= 0 || StartHeight <= 0 || editHeight->hasFocus())
    return;
  // setValue emits valueChanged at once, so HeightChanged runs inside this call and could
  // recompute the width from a rounded height.
  FCoupling = true;
  // Scales from the start size, not the last one, so rounding does not add up: 800 x 600 with
  // width 400 gives 300. The double product cannot overflow as an int would, and a result of 0 is
  // raised to 1 by the field's range.
  editHeight->setValue(int(std::nearbyint(double(StartHeight) * width / StartWidth)));
  FCoupling = false;
}

// Mirror of WidthChanged: with 800 x 600, height 150 sets the width to 200.
void TformImageOptions::HeightChanged(int height) {
  if (FCoupling || !checkBoxProp->isChecked() || StartWidth <= 0 || StartHeight <= 0 || editWidth->hasFocus())
    return;
  FCoupling = true;
  editWidth->setValue(int(std::nearbyint(double(StartWidth) * height / StartHeight)));
  FCoupling = false;
}
