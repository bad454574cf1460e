// ThvSaveDialog: the save dialog with the folder list and a word-wrapping check box.
#include "services/widgets/hvSaveDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>

void ThvSaveDialog::AddPanelControls(QWidget *panel, QHBoxLayout *layout) {
  if (WordWrapCaption.isEmpty())
    return;
  auto *wrap = new QCheckBox(WordWrapCaption, panel);
  wrap->setObjectName(QStringLiteral("checkBoxWordWrap"));
  wrap->setChecked(WordWrap);
  layout->addWidget(wrap);
}

void ThvSaveDialog::ReadPanelControls(QWidget *panel) {
  if (!panel)
    return;
  if (auto *wrap = panel->findChild<QCheckBox *>(QStringLiteral("checkBoxWordWrap")))
    WordWrap = wrap->isChecked();
}
