// TformUnknownType: the confirmation before a file of an unknown type opens.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// OK answers 6 (yes), cancel 2; a ticked checkBoxShow switches the question
// off. One instance, formUnknownType, made on first use and kept; the main
// window, the image viewer and the image-map editor all ask through it.
class TformUnknownType : public QDialog {
  Q_OBJECT
public:
  explicit TformUnknownType(QWidget *parent = nullptr);
  ~TformUnknownType() override;

  QLabel *labelConfirm = nullptr;
  QLabel *labelInfo = nullptr;
  QLabel *labelFilename = nullptr;
  QCheckBox *checkBoxShow = nullptr;
  QPushButton *buttonOK = nullptr;
  QPushButton *buttonCancel = nullptr;
};
extern TformUnknownType *formUnknownType;

// Asks about `fileName` (after letting pending events run); false when
// cancelled. When the question is confirmed with "Nicht mehr anzeigen"
// ticked, `switchOff` runs. `owner` parents the instance when it is made.
bool AskUnknownTypeQuestion(QWidget *owner, const QString &fileName, const std::function<void()> &switchOff);
