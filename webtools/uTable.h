// The table dialog and the table builder: an HTML table laid out on a grid.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class ThvMultiLanguage;

// What the table is built from: the dialog's choices and the grid's cells in shown order.
struct TTableChoices {
  bool Border = true;
  int BorderWidth = 1;
  bool Cellspacing = true;
  int CellspacingValue = 1;
  bool Cellpadding = true;
  int CellpaddingValue = 1;
  bool HeaderCells = false;  // checkBoxTH
  bool HeadBody = false;
  bool Foot = false;
  bool AlignCells = false;
  int Align = 0;  // 0 left, 1 centre, 2 right
  bool AlignCellsVert = false;
  int VerticalAlign = 0;  // 0 top, 1 middle, 2 bottom
  bool ColumnWidth = false;
  QList<int> ColumnWidths;
  QList<QStringList> Rows;
};

// The table's HTML; every line ends with CR LF except the closing tag. The
// indent unit is a tab, or `indentWidth` blanks.
QString BuildTable(const TTableChoices &choices, bool useTab, int indentWidth);

// "Tabelle". Made for each use and shown modally; Choices reads it after OK.
class TformTable : public QDialog {
  Q_OBJECT
public:
  explicit TformTable(QWidget *parent);

  TTableChoices Choices() const;

  void DoColsChange();
  void DoRowsChange();
  void DoBorderChange();
  void checkBoxBorderClick();
  void checkBoxCellspacingClick();
  void checkBoxCellpaddingClick();
  void checkBoxCellsClick();
  void checkBoxCellsVertClick();
  void checkBoxColumnWidthClick();
  // The grid's line width: the border preview.
  int GridLineWidth() const { return FGridLineWidth; }

  ThvMultiLanguage *multiLanguage = nullptr;
  QSpinBox *editCols = nullptr;
  QSpinBox *editRows = nullptr;
  QCheckBox *checkBoxBorder = nullptr;
  QSpinBox *editBorder = nullptr;
  QCheckBox *checkBoxCellspacing = nullptr;
  QSpinBox *editCellspacing = nullptr;
  QCheckBox *checkBoxCellpadding = nullptr;
  QSpinBox *editCellpadding = nullptr;
  QCheckBox *checkBoxTH = nullptr;
  QCheckBox *checkBoxHeadBody = nullptr;
  QCheckBox *checkBoxFoot = nullptr;
  QCheckBox *checkBoxCells = nullptr;
  QRadioButton *radioButtonLeft = nullptr;
  QRadioButton *radioButtonCenter = nullptr;
  QRadioButton *radioButtonRight = nullptr;
  QCheckBox *checkBoxCellsVert = nullptr;
  QRadioButton *radioButtonTop = nullptr;
  QRadioButton *radioButtonMiddle = nullptr;
  QRadioButton *radioButtonBottom = nullptr;
  // The table's rows; its horizontal header is the grid's fixed header row.
  QTableWidget *stringGrid = nullptr;
  QCheckBox *checkBoxColumnWidth = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  // The header row shows each column's width while widths can be set.
  void stringGridDrawHeader();
  int FGridLineWidth = 1;
};
