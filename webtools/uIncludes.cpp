// The include-marker dialogs: the date format for a new date marker and the list of pages to update.
#include "webtools/uIncludes.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvNamed.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds two dialogs for include markers. The date dialog takes a preset or typed format and
// redraws a sample through FormatIncludeDate whenever the text changes. The update dialog is
// filled from a list of candidates, lets rows be ticked singly or all at once, and hands back the
// paths of the ticked ones. Its visible rows and its stored paths are parallel sequences joined
// only by the row number, so both have to change together.
QPushButton *DialogButton(QWidget *parent, const char *name, const QString &caption) {
  auto *button = Named<QPushButton>(parent, name);
  button->setText(caption);
  // A push button inside a QDialog is auto-default from the start; with that off, Enter does not
  // press one of the marking buttons.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TformIncludesDateFormat::TformIncludesDateFormat(QWidget *parent, std::function<QDateTime()> now)
    : QDialog(parent), FNow(std::move(now)) {
  setObjectName(QStringLiteral("formIncludesDateFormat"));
  setWindowTitle(QStringLiteral("Datums-Format"));
  auto *layout = new QVBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Datums-Format für Include-Tag"));
  auto *groupLayout = new QVBoxLayout(groupBox);
  comboBoxFormat = Named<QComboBox>(groupBox, "comboBoxFormat");
  // Format() reads the edit text, so a typed format counts as much as a listed one.
  comboBoxFormat->setEditable(true);
  comboBoxFormat->addItems(Presets());
  // "MM" after an hour means minutes: 5 March 2024, 14:07 shows as "05.03.2024 14:07".
  comboBoxFormat->setCurrentText(QStringLiteral("dd.MM.yyyy HH:MM"));
  labelExample = Named<QLabel>(groupBox, "labelExample");
  groupLayout->addWidget(comboBoxFormat);
  groupLayout->addWidget(labelExample);
  layout->addWidget(groupBox);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  connect(comboBoxFormat, &QComboBox::editTextChanged, this, [this] { comboBoxFormatChange(); });
  // The start text was set before the signal was connected, so the first sample has to be drawn by
  // hand.
  comboBoxFormatChange();
}

QStringList TformIncludesDateFormat::Presets() {
  return {"dd.MM.yy",           "dddd, d. MMMM yyyy", "dddd, dd. MMMM yyyy", "dd.MM.yyyy",
          "d. MMM yy",          "dd. MMM yy",         "d. MMM yyyy",         "dd. MMM yyyy",
          "d. MMM. yyyy",       "dd. MMM. yyyy",      "d. MMMM yyyy",        "dd. MMMM yyyy",
          "ddd, d. MMM yy",     "ddd, dd. MMM yy",    "ddd d. MMM yy",       "ddd dd. MMM yy",
          "ddd, d. MMMM yyyy",  "ddd, dd. MMMM yyyy", "dddd, d. MMMM yyyy",  "dddd, dd. MMMM yyyy",
          "MM-dd",              "yy-MM-dd",           "yyyy-MM-dd",          "MM.yy",
          "dd. MMM",            "MMMM",               "dd.MM.yy HH:MM",      "dd.MM.yy HH:MM:ss",
          "dd.MM.yyyy HH:MM",   "dd.MM.yyyy HH:MM:ss"};
}

QString TformIncludesDateFormat::Format() const { return comboBoxFormat->currentText(); }

void TformIncludesDateFormat::comboBoxFormatChange() {
  // The time is fetched anew for each redraw, so the sample follows the clock unless FNow returns
  // a fixed time.
  labelExample->setText(FormatIncludeDate(Format(), FNow(), QLocale()));
}

TformIncludes::TformIncludes(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formIncludes"));
  setWindowTitle(QStringLiteral("Includes aktualisieren"));
  auto *layout = new QVBoxLayout(this);
  listBox = Named<QListWidget>(this, "listBox");
  layout->addWidget(listBox);
  auto *listButtons = new QHBoxLayout;
  buttonAll = DialogButton(this, "buttonAll", QStringLiteral("&Alle mark."));
  buttonNone = DialogButton(this, "buttonNone", QStringLiteral("&Keine mark."));
  listButtons->addWidget(buttonAll);
  listButtons->addWidget(buttonNone);
  listButtons->addStretch();
  layout->addLayout(listButtons);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
  connect(buttonAll, &QPushButton::clicked, this, [this] { buttonAllClick(); });
  connect(buttonNone, &QPushButton::clicked, this, [this] { buttonNoneClick(); });
}

// Can be called again: the old rows and paths go first, and every new row starts ticked.
void TformIncludes::Fill(const std::vector<TIncludeCandidate> &candidates) {
  listBox->clear();
  FEntries.clear();
  for (const TIncludeCandidate &candidate : candidates) {
    // Passing the list as parent appends the row and makes the list its owner, so clear() deletes
    // it.
    auto *item = new QListWidgetItem(candidate.Text, listBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A row shows a check box only once it has a check state.
    item->setCheckState(Qt::Checked);
    FEntries.push_back({candidate.FileName});
  }
}

void TformIncludes::SetAllChecked(bool checked) {
  for (int row = 0; row < listBox->count(); ++row)
    listBox->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TformIncludes::buttonAllClick() { SetAllChecked(true); }
void TformIncludes::buttonNoneClick() { SetAllChecked(false); }

// Looks up the path by row number because the row's text is only for display. Sorting or removing
// rows in listBox alone would return wrong paths. With nothing ticked the result is empty.
QStringList TformIncludes::CheckedFiles() const {
  QStringList files;
  for (int row = 0; row < listBox->count(); ++row)
    if (listBox->item(row)->checkState() == Qt::Checked)
      files << FEntries.at(size_t(row)).FileName;
  return files;
}
