// The dialog that picks what a click of each mouse button on a document's gutter does.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ThvMultiLanguage;

// The three gutter actions; a value is an entry index of the dialog's lists,
// -1 for none (the right button's first-click information).
struct TGutterClickActions {
  int Left = 0, Middle = 0, Right = -1;
  bool operator==(const TGutterClickActions &) const = default;
};

// "Leisten-Klick-Aktionen": one list of the fifteen actions per mouse button.
class TformGutterClick : public QDialog {
  Q_OBJECT
public:
  explicit TformGutterClick(QWidget *parent = nullptr);

  // Selects the values; -1 (or any value outside the list) selects nothing.
  void SetActions(const TGutterClickActions &actions);
  // The selected indexes, -1 where nothing is selected.
  TGutterClickActions Actions() const;

  QStringList FActionTexts;
  QGroupBox *groupBox;
  QLabel *labelLeft, *labelMiddle, *labelRight;
  QComboBox *comboBoxLeft, *comboBoxMiddle, *comboBoxRight;
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;
};

// Shows the dialog with `actions` selected; OK returns what is then selected,
// "&Abbrechen" returns `actions` unchanged.
TGutterClickActions DoChangeGutterClickActions(const TGutterClickActions &actions, QWidget *parent);
