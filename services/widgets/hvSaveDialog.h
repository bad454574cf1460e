// ThvSaveDialog: the save dialog with the folder list and a word-wrapping check box.
#pragma once

#include "services/widgets/hvOpenDialog.h"

// Like ThvOpenDialog, plus "checkBoxWordWrap" on the panel: its caption is
// WordWrapCaption, its state WordWrap (read back after OK). Without a caption
// the check box is not offered.
class ThvSaveDialog : public ThvOpenDialog {
  Q_OBJECT
public:
  using ThvOpenDialog::ThvOpenDialog;

  QString WordWrapCaption;
  bool WordWrap = false;

protected:
  bool IsSaveDialog() const override { return true; }
  void AddPanelControls(QWidget *panel, QHBoxLayout *layout) override;
  void ReadPanelControls(QWidget *panel) override;
  QString CheckBoxCaption() const override { return WordWrapCaption; }
  void ReadCheckBoxAnswer(bool checked) override { WordWrap = checked && !WordWrapCaption.isEmpty(); }
};
