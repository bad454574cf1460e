// The table dialog and the table builder: an HTML table laid out on a grid.
#include "webtools/uTable.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds an HTML table from a set of choices, and provides the dialog in which these are made. The
// dialog's grid holds the cell texts, while spin boxes, check boxes and radio buttons hold the
// rest. Choices copies all of it into a plain structure, and BuildTable turns that into text
// without touching a widget. The border preview runs separately: a changed border value is stored
// in the form, and the grid's delegate reads it at each paint.
constexpr QLatin1StringView kCrLf{"\r\n"};

// Draws each cell's frame as wide as the border preview asks; Qt's grid has no line width.
class TGridLineDelegate : public QStyledItemDelegate {
public:
  // The form is both parent and source of the width, so the pointer stays valid as long as the
  // delegate lives.
  TGridLineDelegate(TformTable *form) : QStyledItemDelegate(form), FForm(form) {}
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const int width = FForm->GridLineWidth();
    // At width 1 the grid's own line is enough.
    if (width <= 1)
      return;
    painter->save();
    QPen pen(option.palette.color(QPalette::Mid));
    pen.setWidth(width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle is drawn inset to keep the stroke within the
    // cell. Width 3 insets left and top by 1, right and bottom by 2; width 4 insets all sides by
    // 2.
    const int half = width / 2;
    painter->drawRect(option.rect.adjusted(half, half, -half - (width % 2), -half - (width % 2)));
    painter->restore();
  }

private:
  TformTable *FForm;
};

QSpinBox *Spin(QWidget *parent, const char *name, int value, int low, int high) {
  auto *spin = Named<QSpinBox>(parent, name);
  // The range comes first so that the starting value is held to it.
  spin->setRange(low, high);
  spin->setValue(value);
  return spin;
}

// A captioned control made through the shared naming routine.
template <class T> T *NamedWith(QWidget *parent, const char *name, const QString &caption) {
  return Named(new T(caption, parent), name);
}

}  // namespace

// The first entry of Rows is the header row where header choices are on. Cell texts go in as they
// stand, so markup typed in a cell stays markup.
QString BuildTable(const TTableChoices &choices, bool useTab, int indentWidth) {
  const QString unit = useTab ? QStringLiteral("\t") : QString(indentWidth, u' ');
  // Each style piece starts with a blank and ends with a semicolon, so pieces can be joined in any
  // combination.
  QString style;
  static const char *const kAlign[] = {"left", "center", "right"};
  static const char *const kVertical[] = {"top", "middle", "bottom"};
  // qBound keeps the table lookup in range: a value below 0 counts as left, one above 2 as right.
  if (choices.AlignCells)
    style += QStringLiteral(" text-align: %1;").arg(QLatin1String(kAlign[qBound(0, choices.Align, 2)]));
  if (choices.AlignCellsVert)
    style += QStringLiteral(" vertical-align: %1;").arg(QLatin1String(kVertical[qBound(0, choices.VerticalAlign, 2)]));
  // Inside THEAD and TBODY rows sit one level deeper: with two blanks as the unit, rows get four
  // and cells six, otherwise two and four.
  const QString rowIndent = choices.HeadBody ? unit + unit : unit;
  const QString cellIndent = rowIndent + unit;
  QString rows;
  for (int r = 0; r < choices.Rows.size(); ++r) {
    if (choices.HeadBody && r == 0)
      rows += unit + QStringLiteral("<thead>") + kCrLf;
    // The body opens before the second row, so a table of one row gets no TBODY; the closing tag
    // below tests for two rows to match.
    if (choices.HeadBody && r == 1)
      rows += unit + QStringLiteral("<tbody>") + kCrLf;
    rows += rowIndent + QStringLiteral("<tr>") + kCrLf;
    // TH cells depend on their own choice and not on the THEAD one.
    const QString tag = choices.HeaderCells && r == 0 ? QStringLiteral("th") : QStringLiteral("td");
    const QStringList &cells = choices.Rows[r];
    for (int c = 0; c < cells.size(); ++c) {
      QString cellStyle = style;
      // value(c) gives 0 for a column without a stored width, where indexing would be out of
      // range.
      if (choices.ColumnWidth)
        cellStyle += QStringLiteral(" width: %1px;").arg(choices.ColumnWidths.value(c));
      // Cells without any style get no attribute at all. Otherwise the leading blank goes: "
      // text-align: center; width: 80px;" becomes style="text-align: center; width: 80px;".
      const QString attribute = cellStyle.trimmed().isEmpty()
                                    ? QString()
                                    : QStringLiteral(" style=\"%1\"").arg(cellStyle.mid(1).trimmed());
      rows += cellIndent + u'<' + tag + attribute + u'>' + cells[c] + QStringLiteral("</") + tag + u'>' + kCrLf;
    }
    rows += rowIndent + QStringLiteral("</tr>") + kCrLf;
    if (r == 0) {
      if (choices.HeadBody)
        rows += unit + QStringLiteral("</thead>") + kCrLf;
      // The foot follows the first row directly, which puts it between THEAD and TBODY when those
      // are used. It holds one line with nothing but the indent.
      if (choices.Foot)
        rows += unit + QStringLiteral("<tfoot>") + kCrLf + unit + kCrLf + unit + QStringLiteral("</tfoot>") + kCrLf;
    }
  }
  if (choices.HeadBody && choices.Rows.size() >= 2)
    rows += unit + QStringLiteral("</tbody>") + kCrLf;
  QString start = QStringLiteral("<table");
  // The check box decides whether an attribute appears, not its value, so a ticked box with 0
  // writes border="0".
  if (choices.Border)
    start += QStringLiteral(" border=\"%1\"").arg(choices.BorderWidth);
  if (choices.Cellpadding)
    start += QStringLiteral(" cellpadding=\"%1\"").arg(choices.CellpaddingValue);
  if (choices.Cellspacing)
    start += QStringLiteral(" cellspacing=\"%1\"").arg(choices.CellspacingValue);
  start += QStringLiteral(" summary=\"\">");
  return start + kCrLf + rows + QStringLiteral("</table>");
}

// Creates the controls with their starting values, lays them out and connects the handlers last,
// so that setting up triggers none of them. Whatever a handler would have done for a starting
// value must therefore already hold or be done by hand at the end.
TformTable::TformTable(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formTable"));
  setWindowTitle(QStringLiteral("Tabelle"));
  setProperty("HelpKeyword", QStringLiteral("table_assistant"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  auto *fields = new QGridLayout;
  const auto addRow = [this, fields](int row, const char *labelName, const QString &caption, QWidget *box,
                                     QWidget *field) {
    auto *label = NamedWith<QLabel>(this, labelName, caption);
    label->setBuddy(field);
    // Columns and rows have no check box; their first grid column stays empty.
    if (box)
      fields->addWidget(box, row, 0);
    fields->addWidget(label, row, 1);
    fields->addWidget(field, row, 2);
  };
  // The starting values 5 and 3 must match the size given to stringGrid below, as DoColsChange and
  // DoRowsChange are not connected yet.
  editCols = Spin(this, "editCols", 5, 1, 50);
  addRow(0, "labelCols", QStringLiteral("Spalten:"), nullptr, editCols);
  editRows = Spin(this, "editRows", 3, 1, 50);
  addRow(1, "labelRows", QStringLiteral("Zeilen:"), nullptr, editRows);
  checkBoxBorder = NamedWith<QCheckBox>(this, "checkBoxBorder", QString());
  checkBoxBorder->setToolTip(QStringLiteral("Rahmen einfügen"));
  // Starts at 1 like FGridLineWidth, so field and preview agree from the outset.
  editBorder = Spin(this, "editBorder", 1, 0, 10);
  addRow(2, "labelBorder", QStringLiteral("Rahmen:"), checkBoxBorder, editBorder);
  checkBoxCellspacing = NamedWith<QCheckBox>(this, "checkBoxCellspacing", QString());
  checkBoxCellspacing->setToolTip(QStringLiteral("Zwischenabstand einfügen"));
  editCellspacing = Spin(this, "editCellspacing", 1, 0, 10);
  addRow(3, "labelCellspacing", QStringLiteral("Zwischenabstand:"), checkBoxCellspacing, editCellspacing);
  checkBoxCellpadding = NamedWith<QCheckBox>(this, "checkBoxCellpadding", QString());
  checkBoxCellpadding->setToolTip(QStringLiteral("Innenabstand einfügen"));
  editCellpadding = Spin(this, "editCellpadding", 1, 0, 10);
  addRow(4, "labelCellpadding", QStringLiteral("Innenabstand:"), checkBoxCellpadding, editCellpadding);
  // Ticked boxes go with spin boxes that are enabled by default, so these three handlers need no
  // first call.
  for (QCheckBox *box : {checkBoxBorder, checkBoxCellspacing, checkBoxCellpadding})
    box->setChecked(true);

  checkBoxTH = NamedWith<QCheckBox>(this, "checkBoxTH", QStringLiteral("Zellen in erster Zeile als TH-Zellen"));
  checkBoxHeadBody = NamedWith<QCheckBox>(this, "checkBoxHeadBody", QStringLiteral("THEAD- und TBODY-Tags verwenden"));
  checkBoxFoot = NamedWith<QCheckBox>(this, "checkBoxFoot", QStringLiteral("TFOOT-Tag einfügen"));
  checkBoxCells = NamedWith<QCheckBox>(this, "checkBoxCells", QStringLiteral("Zellen-Inhalt ausrichten"));
  // Radio buttons exclude each other among siblings of one parent. A parent widget per set lets a
  // horizontal and a vertical alignment be chosen independently.
  auto *alignGroup = new QWidget(this);
  radioButtonLeft = NamedWith<QRadioButton>(alignGroup, "radioButtonLeft", QStringLiteral("Linksbündige Zellen"));
  radioButtonCenter = NamedWith<QRadioButton>(alignGroup, "radioButtonCenter", QStringLiteral("Zentrierte Zellen"));
  radioButtonRight = NamedWith<QRadioButton>(alignGroup, "radioButtonRight", QStringLiteral("Rechtsbündige Zellen"));
  auto *alignLayout = new QVBoxLayout(alignGroup);
  for (QRadioButton *radio : {radioButtonLeft, radioButtonCenter, radioButtonRight})
    alignLayout->addWidget(radio);
  radioButtonLeft->setChecked(true);
  checkBoxCellsVert =
      NamedWith<QCheckBox>(this, "checkBoxCellsVert", QStringLiteral("Zellen-Inhalt vertikal ausrichten"));
  auto *verticalGroup = new QWidget(this);
  radioButtonTop = NamedWith<QRadioButton>(verticalGroup, "radioButtonTop", QStringLiteral("Ausrichtung oben"));
  radioButtonMiddle = NamedWith<QRadioButton>(verticalGroup, "radioButtonMiddle", QStringLiteral("Mittige Ausrichtung"));
  radioButtonBottom = NamedWith<QRadioButton>(verticalGroup, "radioButtonBottom", QStringLiteral("Ausrichtung unten"));
  auto *verticalLayout = new QVBoxLayout(verticalGroup);
  for (QRadioButton *radio : {radioButtonTop, radioButtonMiddle, radioButtonBottom})
    verticalLayout->addWidget(radio);
  radioButtonTop->setChecked(true);

  stringGrid = new QTableWidget(3, 5, this);
  stringGrid->setObjectName(QStringLiteral("stringGrid"));
  // The view does not take ownership of a delegate; the form passed as its parent deletes it.
  stringGrid->setItemDelegate(new TGridLineDelegate(this));
  stringGrid->horizontalHeader()->setDefaultSectionSize(100);
  stringGrid->horizontalHeader()->setFixedHeight(20);
  stringGrid->verticalHeader()->setDefaultSectionSize(25);
  // Dragging a header changes the visual order only; items keep their logical row and column,
  // which Choices has to translate.
  stringGrid->horizontalHeader()->setSectionsMovable(true);
  stringGrid->verticalHeader()->setSectionsMovable(true);
  stringGrid->setTabKeyNavigation(true);
  checkBoxColumnWidth = NamedWith<QCheckBox>(this, "checkBoxColumnWidth", QStringLiteral("Spalten-Breite einstellbar"));

  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  buttons->insertWidget(0, checkBoxColumnWidth);
  auto *options = new QVBoxLayout;
  // The list's type is spelled out because check boxes and plain widgets are mixed and no common
  // type could be deduced.
  for (QWidget *widget : std::initializer_list<QWidget *>{checkBoxTH, checkBoxHeadBody, checkBoxFoot, checkBoxCells,
                                                          alignGroup, checkBoxCellsVert, verticalGroup})
    options->addWidget(widget);
  auto *top = new QHBoxLayout;
  top->addLayout(fields);
  top->addLayout(options);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(stringGrid, 1);
  layout->addLayout(buttons);

  connect(editCols, &QSpinBox::valueChanged, this, &TformTable::DoColsChange);
  connect(editRows, &QSpinBox::valueChanged, this, &TformTable::DoRowsChange);
  connect(editBorder, &QSpinBox::valueChanged, this, &TformTable::DoBorderChange);
  connect(checkBoxBorder, &QCheckBox::toggled, this, &TformTable::checkBoxBorderClick);
  connect(checkBoxCellspacing, &QCheckBox::toggled, this, &TformTable::checkBoxCellspacingClick);
  connect(checkBoxCellpadding, &QCheckBox::toggled, this, &TformTable::checkBoxCellpaddingClick);
  connect(checkBoxCells, &QCheckBox::toggled, this, &TformTable::checkBoxCellsClick);
  connect(checkBoxCellsVert, &QCheckBox::toggled, this, &TformTable::checkBoxCellsVertClick);
  connect(checkBoxColumnWidth, &QCheckBox::toggled, this, &TformTable::checkBoxColumnWidthClick);
  // Keeps the width shown in the header current while a column is dragged wider or narrower.
  connect(stringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, &TformTable::stringGridDrawHeader);
  multiLanguage->Loaded();
  // These boxes start unticked and have sent no signal, so the calls disable the radio buttons and
  // fix the column widths to match.
  checkBoxCellsClick();
  checkBoxCellsVertClick();
  checkBoxColumnWidthClick();
}

void TformTable::DoColsChange() {
  // Lowering the count discards the texts of the columns cut off; raising it again brings back
  // empty ones. New columns need header labels, hence the redraw.
  stringGrid->setColumnCount(editCols->value());
  stringGridDrawHeader();
}

// As with columns, rows cut off lose their texts.
void TformTable::DoRowsChange() { stringGrid->setRowCount(editRows->value()); }

void TformTable::DoBorderChange() {
  // At 0 the preview keeps its last width: going from 3 to 0 still draws 3, while Choices reports
  // 0. The repaint is needed because the delegate reads the width only when it paints.
  if (editBorder->value() > 0) {
    FGridLineWidth = editBorder->value();
    stringGrid->viewport()->update();
  }
}

// Here and in the next two handlers the field is only disabled and keeps its number, so ticking
// the box again restores it.
void TformTable::checkBoxBorderClick() { editBorder->setEnabled(checkBoxBorder->isChecked()); }
void TformTable::checkBoxCellspacingClick() { editCellspacing->setEnabled(checkBoxCellspacing->isChecked()); }
void TformTable::checkBoxCellpaddingClick() { editCellpadding->setEnabled(checkBoxCellpadding->isChecked()); }

void TformTable::checkBoxCellsClick() {
  // The selected button stays selected while disabled; BuildTable ignores it as long as AlignCells
  // is false.
  for (QRadioButton *radio : {radioButtonLeft, radioButtonCenter, radioButtonRight})
    radio->setEnabled(checkBoxCells->isChecked());
}

void TformTable::checkBoxCellsVertClick() {
  for (QRadioButton *radio : {radioButtonTop, radioButtonMiddle, radioButtonBottom})
    radio->setEnabled(checkBoxCellsVert->isChecked());
}

void TformTable::checkBoxColumnWidthClick() {
  // Fixed stops the user from resizing but leaves widths already set as they are. The labels
  // change with the mode, so they are redrawn.
  stringGrid->horizontalHeader()->setSectionResizeMode(checkBoxColumnWidth->isChecked() ? QHeaderView::Interactive
                                                                                        : QHeaderView::Fixed);
  stringGridDrawHeader();
}

void TformTable::stringGridDrawHeader() {
  QStringList labels;
  // One label is made for each column, even an empty one, because setHorizontalHeaderLabels
  // creates the header items that the alignment loop below dereferences.
  for (int c = 0; c < stringGrid->columnCount(); ++c)
    labels << (checkBoxColumnWidth->isChecked() ? QString::number(stringGrid->columnWidth(c)) : QString());
  stringGrid->setHorizontalHeaderLabels(labels);
  for (int c = 0; c < stringGrid->columnCount(); ++c)
    stringGrid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
}

// Reads the controls and changes nothing. Values of unticked options are copied too; the flag
// beside each tells BuildTable whether to use it.
TTableChoices TformTable::Choices() const {
  TTableChoices choices;
  choices.Border = checkBoxBorder->isChecked();
  choices.BorderWidth = editBorder->value();
  choices.Cellspacing = checkBoxCellspacing->isChecked();
  choices.CellspacingValue = editCellspacing->value();
  choices.Cellpadding = checkBoxCellpadding->isChecked();
  choices.CellpaddingValue = editCellpadding->value();
  choices.HeaderCells = checkBoxTH->isChecked();
  choices.HeadBody = checkBoxHeadBody->isChecked();
  choices.Foot = checkBoxFoot->isChecked();
  choices.AlignCells = checkBoxCells->isChecked();
  // Left is what remains when neither of the others is checked; the numbers are the positions in
  // BuildTable's alignment lists.
  choices.Align = radioButtonCenter->isChecked() ? 1 : radioButtonRight->isChecked() ? 2 : 0;
  choices.AlignCellsVert = checkBoxCellsVert->isChecked();
  choices.VerticalAlign = radioButtonMiddle->isChecked() ? 1 : radioButtonBottom->isChecked() ? 2 : 0;
  choices.ColumnWidth = checkBoxColumnWidth->isChecked();
  // Rows and columns as the user arranged them by dragging.
  const QHeaderView *columns = stringGrid->horizontalHeader();
  const QHeaderView *rows = stringGrid->verticalHeader();
  // logicalIndex turns a shown position into the stored one. If the third column was dragged to
  // the front, position 0 gives 2, and its width comes first in the list, in step with the cells
  // below.
  for (int c = 0; c < stringGrid->columnCount(); ++c)
    choices.ColumnWidths << stringGrid->columnWidth(columns->logicalIndex(c));
  for (int r = 0; r < stringGrid->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < stringGrid->columnCount(); ++c) {
      const QTableWidgetItem *item = stringGrid->item(rows->logicalIndex(r), columns->logicalIndex(c));
      // A cell that was never filled has no item; it still adds an empty string, so each row has
      // as many entries as the grid has columns.
      cells << (item ? item->text() : QString());
    }
    choices.Rows << cells;
  }
  return choices;
}
