// The frameset wizard and its builder: ten frame layouts turned into nested frameset and frame tags.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class ThvMultiLanguage;

constexpr int FrameLayoutCount = 10;

// The wizard's values: frame fields A, B and C at indexes 0, 1 and 2.
struct TFrameChoices {
  int Layout = 0;
  std::array<QString, 3> Names;
  std::array<int, 3> Sizes = {30, 70, 1};
  std::array<bool, 3> Auto = {true, true, true};
  std::array<bool, 3> Scrollbars = {true, true, true};
  std::array<bool, 3> Resize = {true, true, true};
  bool Percent = true;
  bool Borders = false;
};

// The markup of a layout (0 to 9); each line ends with CR LF, the closing tag
// of the outer frameset ends the text. Empty for a layout outside the list.
QString BuildFrameset(const TFrameChoices &choices);
// The sizes a layout puts into fields A, B and C.
std::array<int, 3> FrameLayoutSizes(int layout);

// "Frame-Assistent". Made for each use and shown modally; OK or a double
// click on a layout hands the markup to `insert` and closes the wizard.
class TformFrames : public QDialog {
  Q_OBJECT
public:
  TformFrames(QWidget *parent, std::function<void(const QString &)> insert);

  TFrameChoices Choices() const;

  void FormShow();
  void listViewFramesSelectItem();
  void checkBoxAutoClick(int frame);
  void InsertFrameset();
  void DeleteFrameset();

  ThvMultiLanguage *multiLanguage = nullptr;
  QListWidget *listViewFrames = nullptr;
  QLineEdit *editA = nullptr, *editB = nullptr, *editC = nullptr;
  QSpinBox *editSizeA = nullptr, *editSizeB = nullptr, *editSizeC = nullptr;
  QCheckBox *checkBoxAutoA = nullptr, *checkBoxAutoB = nullptr, *checkBoxAutoC = nullptr;
  QCheckBox *checkBoxScrollbarA = nullptr, *checkBoxScrollbarB = nullptr, *checkBoxScrollbarC = nullptr;
  QCheckBox *checkBoxResizeA = nullptr, *checkBoxResizeB = nullptr, *checkBoxResizeC = nullptr;
  QCheckBox *checkBoxPercent = nullptr;
  QCheckBox *checkBoxBorders = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  // Per frame field A, B, C: the controls above, and the label texts read once at creation.
  std::array<QLabel *, 3> FLabels{};
  std::array<QLineEdit *, 3> FNames{};
  std::array<QSpinBox *, 3> FSizes{};
  std::array<QCheckBox *, 3> FAuto{}, FScrollbars{}, FResize{};
  QString FTextLeft, FTextRight, FTextMiddle, FTextTop, FTextBottom, FTextFrame;
  std::function<void(const QString &)> FInsert;
};
