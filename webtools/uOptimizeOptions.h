// The PHP and CSS optimisers' switches: their command-line arguments and their options dialogs.
#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;
class QVBoxLayout;
class ThvMultiLanguage;

using TPhpOptimizeSwitches = std::array<bool, 23>;
using TCssOptimizeSwitches = std::array<bool, 7>;

// phpCodeBeautifier's arguments before the input file: the ticked switches in table order, the
// alignment position and the padding (the view's tab width); each value is an argument of its own.
QStringList PhpOptimizeArguments(const TPhpOptimizeSwitches &switches, int alignPos, int tabWidth);
// csstidy's arguments after the input file: silent, every switch as true or false, the template.
QStringList CssOptimizeArguments(const TCssOptimizeSwitches &switches, int compression);

// The check list with "Alle mark." and "Keine mark." in a group "Optionen"; the three optimiser dialogs share it.
struct TOptionsCheckList {
  QGroupBox *Group = nullptr;
  QListWidget *List = nullptr;
  QPushButton *SelectAll = nullptr;
  QPushButton *SelectNone = nullptr;
  QVBoxLayout *Layout = nullptr;
};
TOptionsCheckList CreateOptionsCheckList(QDialog *dialog);
// OK and Cancel below `content`, closing the dialog with 1 or 2.
void FinishOptionsDialog(QDialog *dialog, QWidget *content, QPushButton *&buttonOk, QPushButton *&buttonCancel);

// The PHP optimiser's options dialog.
class TformPHPOptimizeOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformPHPOptimizeOptions(QWidget *parent);
  void SetChoices(const TPhpOptimizeSwitches &switches, int alignPos);
  void GetChoices(TPhpOptimizeSwitches &switches, int &alignPos) const;
  int Execute();

  ThvMultiLanguage *multiLanguage = nullptr;
  QListWidget *listBox = nullptr;
  QSpinBox *editAlignPos = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};

// The CSS optimiser's options dialog.
class TformCSSOptimizeOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformCSSOptimizeOptions(QWidget *parent);
  void SetChoices(const TCssOptimizeSwitches &switches, int compression);
  void GetChoices(TCssOptimizeSwitches &switches, int &compression) const;
  int Execute();

  ThvMultiLanguage *multiLanguage = nullptr;
  QListWidget *listBox = nullptr;
  QComboBox *comboBoxCompression = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};
