// The options dialog's typing-replacement page: the replacement list and the twelve [Replace] switches.
#include "settings/uOptionsReplacements.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "settings/uOptionsLineList.h"
#include "settings/uReplaceEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Keeps the replacement list in tree rows and converts between those rows, the switch controls and
// plain values. LoadReplacements and SetSwitches fill the page; the add, double-click and delete
// handlers then change rows only, and nothing reaches a file until the lines are collected and
// saved. The rows are the working copy itself: column 0 holds the key and the check mark, column 1
// the text. Rows enter through InsertSorted, which relies on the existing rows being in order
// already.
QString ReplacementLine(const QString &key, bool enabled, const QString &text) {
  return key + kRecordSeparator + RecordBool(enabled) + kRecordSeparator + text;
}

TOptionsReplacementsPage::TOptionsReplacementsPage(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TOptionsReplacementsPage"));
  auto *layout = new QVBoxLayout(this);
  groupBoxReplacements = Named<QGroupBox>(this, "groupBoxReplacements");
  groupBoxReplacements->setTitle(QStringLiteral("Ersetzungen"));
  auto *listLayout = new QVBoxLayout(groupBoxReplacements);
  listViewReplacements = Named<QTreeWidget>(groupBoxReplacements, "listViewReplacements");
  listViewReplacements->setColumnCount(2);
  listViewReplacements->setHeaderLabels({QStringLiteral("Zeichen"), QStringLiteral("Ersetzen durch")});
  listViewReplacements->setRootIsDecorated(false);
  listViewReplacements->setSelectionMode(QAbstractItemView::SingleSelection);
  listViewReplacements->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const auto button = [this](const char *name, const QString &text) {
    auto *result = Named<QPushButton>(groupBoxReplacements, name);
    result->setText(text);
    // Inside a dialog, push buttons are auto-default, so Enter could press one of these instead of
    // the dialog's own default button.
    result->setAutoDefault(false);
    return result;
  };
  buttonReplacementsAdd = button("buttonReplacementsAdd", QStringLiteral("&Hinzufügen"));
  buttonReplacementsDelete = button("buttonReplacementsDelete", QStringLiteral("&Löschen"));
  // No row is selected yet; listViewReplacementsClick switches the button on once one is.
  buttonReplacementsDelete->setEnabled(false);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(buttonReplacementsAdd);
  buttons->addWidget(buttonReplacementsDelete);
  buttons->addStretch();
  listLayout->addWidget(listViewReplacements, 1);
  listLayout->addLayout(buttons);
  layout->addWidget(groupBoxReplacements, 1);

  // Each call appends to the page layout at once, so the order of the calls is the order on
  // screen. That is why the group for the third bracket switch is built between Specials2 and
  // Specials3.
  const auto check = [this, layout](const char *name, const QString &text) {
    auto *result = Named<QCheckBox>(this, name);
    result->setText(text);
    layout->addWidget(result);
    return result;
  };
  checkBoxReplacementsReplaceUmls = check("checkBoxReplacementsReplaceUmls", QStringLiteral("Umlaute durch &HTML-Codes"));
  checkBoxReplacementsReplaceHighlighter = check("checkBoxReplacementsReplaceHighlighter",
                                                 QStringLiteral("Umlaute-Ersetzen abhängig von &gewähltem Highlighter"));
  checkBoxReplacementsReplaceComments =
      check("checkBoxReplacementsReplaceComments", QStringLiteral("Umlaute-Ersetzen in &Kommentaren"));
  checkBoxReplacementsReplaceCommentsStar =
      check("checkBoxReplacementsReplaceCommentsStar", QStringLiteral("/* Kommentare mit * in neuer Zeile fortsetzen"));
  checkBoxReplacementsReplaceSpecials0 = check("checkBoxReplacementsReplaceSpecials0", QStringLiteral("( durch ()"));
  checkBoxReplacementsReplaceSpecials1 = check("checkBoxReplacementsReplaceSpecials1", QStringLiteral("[ durch []"));
  checkBoxReplacementsReplaceSpecials2 = check("checkBoxReplacementsReplaceSpecials2", QStringLiteral("{ durch {}"));
  groupBoxReplacementsSpecials2 = Named<QGroupBox>(this, "groupBoxReplacementsSpecials2");
  auto *specials2 = new QVBoxLayout(groupBoxReplacementsSpecials2);
  // Both radio buttons have the group box as parent, which makes them exclude each other without a
  // QButtonGroup.
  radioButtonReplacementsReplaceSpecials2Everytime =
      Named<QRadioButton>(groupBoxReplacementsSpecials2, "radioButtonReplacementsReplaceSpecials2Everytime");
  radioButtonReplacementsReplaceSpecials2Everytime->setText(QStringLiteral("Immer"));
  radioButtonReplacementsReplaceSpecials2Linebreak =
      Named<QRadioButton>(groupBoxReplacementsSpecials2, "radioButtonReplacementsReplaceSpecials2Linebreak");
  radioButtonReplacementsReplaceSpecials2Linebreak->setText(QStringLiteral("Bei darauffolgendem Zeilenumbruch"));
  labelReplacementsSpecials2Note = Named<QLabel>(groupBoxReplacementsSpecials2, "labelReplacementsSpecials2Note");
  labelReplacementsSpecials2Note->setText(
      QStringLiteral("Bei \"Immer\" kann der Zeilenumbruch mit Alt+Enter+{ unterdrückt werden."));
  labelReplacementsSpecials2Note->setWordWrap(true);
  specials2->addWidget(radioButtonReplacementsReplaceSpecials2Everytime);
  specials2->addWidget(radioButtonReplacementsReplaceSpecials2Linebreak);
  specials2->addWidget(labelReplacementsSpecials2Note);
  layout->addWidget(groupBoxReplacementsSpecials2);
  checkBoxReplacementsReplaceSpecials3 = check("checkBoxReplacementsReplaceSpecials3", QStringLiteral("' durch ''"));
  checkBoxReplacementsReplaceSpecials4 = check("checkBoxReplacementsReplaceSpecials4", QStringLiteral("\" durch \"\""));
  checkBoxReplaceAutomaticIndent =
      check("checkBoxReplaceAutomaticIndent", QStringLiteral("Automatische Einrückung für einzeilige Befehle"));

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  // Runs once the named controls exist and carry their German texts.
  multiLanguage->Loaded();

  connect(buttonReplacementsAdd, &QPushButton::clicked, this, &TOptionsReplacementsPage::buttonReplacementsAddClick);
  connect(buttonReplacementsDelete, &QPushButton::clicked, this,
          &TOptionsReplacementsPage::buttonReplacementsDeleteClick);
  connect(listViewReplacements, &QTreeWidget::itemDoubleClicked, this,
          &TOptionsReplacementsPage::listViewReplacementsDblClick);
  // This signal also fires for selections made by code, so the Delete button follows InsertSorted
  // and LoadReplacements as well as mouse and keyboard.
  connect(listViewReplacements, &QTreeWidget::itemSelectionChanged, this,
          &TOptionsReplacementsPage::listViewReplacementsClick);
  connect(checkBoxReplacementsReplaceSpecials2, &QCheckBox::toggled, groupBoxReplacementsSpecials2,
          &QWidget::setEnabled);
}

namespace {
QString RowKey(const QTreeWidgetItem *item) { return item->text(0); }
}  // namespace

// Collects the keys in row order before the new item joins them, then lets SortedLineIndex pick
// the position: with rows "a" and "c", a new "b" goes to index 1. There is no search for an equal
// key, so a duplicate gets a row of its own.
QTreeWidgetItem *TOptionsReplacementsPage::InsertSorted(const QString &key, const QString &text, bool enabled) {
  QStringList keys;
  for (int i = 0; i < listViewReplacements->topLevelItemCount(); ++i)
    keys << RowKey(listViewReplacements->topLevelItem(i));
  auto *item = new QTreeWidgetItem({key, text});
  // The user can switch an entry on or off in the list itself, without the edit dialog.
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(0, enabled ? Qt::Checked : Qt::Unchecked);
  listViewReplacements->insertTopLevelItem(int(SortedLineIndex(keys, key)), item);
  listViewReplacements->setCurrentItem(item);
  return item;
}

// Clearing first makes a repeated load replace the rows instead of adding to them. The input may
// come in any order, since each entry is sorted in.
void TOptionsReplacementsPage::LoadReplacements(const QList<TReplacement> &replacements) {
  listViewReplacements->clear();
  for (const TReplacement &replacement : replacements)
    InsertSorted(replacement.Character, replacement.Text, replacement.Enabled);
  // Every insertion selects its row, so the last one loaded would stay selected. Dropping both the
  // current item and the selection leaves the Delete button disabled.
  listViewReplacements->setCurrentItem(nullptr);
  listViewReplacements->clearSelection();
}

void TOptionsReplacementsPage::SetSwitches(const TReplaceSwitches &switches) {
  // The positions must match kReplaceSwitchKeys and Switches(): index 6 is Specials2, 9 and 10 are
  // its two radio buttons, 11 is AutomaticIndent. A swapped pair would still compile but store the
  // values under each other's keys.
  const std::array<QAbstractButton *, 12> controls = {
      checkBoxReplacementsReplaceUmls,      checkBoxReplacementsReplaceHighlighter,
      checkBoxReplacementsReplaceComments,  checkBoxReplacementsReplaceCommentsStar,
      checkBoxReplacementsReplaceSpecials0, checkBoxReplacementsReplaceSpecials1,
      checkBoxReplacementsReplaceSpecials2, checkBoxReplacementsReplaceSpecials3,
      checkBoxReplacementsReplaceSpecials4, radioButtonReplacementsReplaceSpecials2Everytime,
      radioButtonReplacementsReplaceSpecials2Linebreak, checkBoxReplaceAutomaticIndent};
  // Qt won't uncheck the checked radio button of an exclusive pair. Going from "Everytime" to
  // "Linebreak", index 9 with false changes nothing and index 10 with true moves the mark. If both
  // are true, index 10 wins.
  for (size_t i = 0; i < controls.size(); ++i)
    controls[i]->setChecked(switches[i]);
  // The toggled signal fires only on a change. A box that was unchecked and stays so would leave
  // the group enabled without this line.
  groupBoxReplacementsSpecials2->setEnabled(checkBoxReplacementsReplaceSpecials2->isChecked());
}

// The radio buttons are read even while their group is disabled, so the choice survives switching
// Specials2 off.
TReplaceSwitches TOptionsReplacementsPage::Switches() const {
  return {checkBoxReplacementsReplaceUmls->isChecked(),
          checkBoxReplacementsReplaceHighlighter->isChecked(),
          checkBoxReplacementsReplaceComments->isChecked(),
          checkBoxReplacementsReplaceCommentsStar->isChecked(),
          checkBoxReplacementsReplaceSpecials0->isChecked(),
          checkBoxReplacementsReplaceSpecials1->isChecked(),
          checkBoxReplacementsReplaceSpecials2->isChecked(),
          checkBoxReplacementsReplaceSpecials3->isChecked(),
          checkBoxReplacementsReplaceSpecials4->isChecked(),
          radioButtonReplacementsReplaceSpecials2Everytime->isChecked(),
          radioButtonReplacementsReplaceSpecials2Linebreak->isChecked(),
          checkBoxReplaceAutomaticIndent->isChecked()};
}

QStringList TOptionsReplacementsPage::ReplacementLines() const {
  QStringList lines;
  for (int i = 0; i < listViewReplacements->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = listViewReplacements->topLevelItem(i);
    // A checked row with key "a" and text "b" becomes the fields a, -1, b.
    lines << ReplacementLine(item->text(0), item->checkState(0) == Qt::Checked, item->text(1));
  }
  return lines;
}

// Reports a failure in its own message. The options dialog's save steps take ReplacementLines()
// directly and collect failures instead.
bool TOptionsReplacementsPage::SaveReplacements(const QString &fileName) {
  return SaveListFile(this, *multiLanguage, fileName, ReplacementLines());
}

// Both parameters are input and output: they preset the fields and are overwritten only when the
// dialog ends with 1, so after a cancel the caller still holds the old values.
bool TOptionsReplacementsPage::EditReplacement(QString &key, QString &text) {
  TformReplaceEdit form(VirtualMachineKind5 ? window() : this);
  form.editChar->setText(key);
  form.editReplace->setText(text);
  if (ExecModal(&form) != 1)
    return false;
  key = form.editChar->text();
  text = form.editReplace->text();
  return true;
}

void TOptionsReplacementsPage::buttonReplacementsAddClick() {
  QString key, text;
  // A new entry starts enabled.
  if (EditReplacement(key, text))
    InsertSorted(key, text, true);
}

void TOptionsReplacementsPage::listViewReplacementsDblClick() {
  QTreeWidgetItem *item = listViewReplacements->currentItem();
  // Qt can keep a current item after its selection was cleared, so both are tested.
  if (!item || !item->isSelected())
    return;
  QString key = item->text(0), text = item->text(1);
  if (!EditReplacement(key, text))
    return;
  // The edit dialog doesn't carry the check mark, and the item is about to be deleted, so it is
  // read now.
  const bool enabled = item->checkState(0) == Qt::Checked;
  // Deleting the item also takes it out of the tree. The changed key may sort elsewhere, so the
  // row is inserted anew, and its old key must not be among those compared.
  delete item;
  InsertSorted(key, text, enabled);
}

void TOptionsReplacementsPage::listViewReplacementsClick() {
  buttonReplacementsDelete->setEnabled(!listViewReplacements->selectedItems().isEmpty());
}

void TOptionsReplacementsPage::buttonReplacementsDeleteClick() {
  const QList<QTreeWidgetItem *> selected = listViewReplacements->selectedItems();
  if (selected.isEmpty())
    return;
  // The list allows a single selection, so the first item is the only one.
  delete selected.first();
  // Sets the button from the selection that remains after the deletion, without waiting for a
  // signal.
  listViewReplacementsClick();
}
