// The PHP and CSS optimisers' arguments and options dialogs, and the check list all three optimiser dialogs use.
#include "webtools/uOptimizeOptions.h"

#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Caption and switch words of the PHP options; a switch with a value is two arguments.
const std::pair<const char *, const char *> kPhpOptions[] = {
    {"Leerzeichen nach öffnender Klammer", "--space-after-start-bracket"},
    {"Leerzeichen nach schließender Klammer", "--space-before-end-bracket"},
    {"Leerzeichen nach if", "--space-after-if"},
    {"Leerzeichen nach switch", "--space-after-switch"},
    {"Leerzeichen nach while", "--space-after-while"},
    {"Leerzeichen vor öffnender geschweifter Klammer", "--space-before-start-angle-bracket"},
    {"Leerzeichen nach schließender geschlossener Klammer", "--space-after-end-angle-bracket"},
    {"Extra Einrückung für case-Statement", "--extra-padding-for-case-statement"},
    {"Eine echte Klammer für Funktionen", "--one-true-brace-function-declaration"},
    {"& mit dem Folgenden verbinden", "--glue-amperscore"},
    {"-> mit dem Folgenden verbinden", "--glue-arrow"},
    {"#-Kommentare zu //-Kommentaren", "--change-shell-comment-to-double-slashes-comment"},
    {"Einrücken mit echten Tabs", "--indent-with-tab"},
    {"Short Tags zu normalem PHP-Tag umwandeln", "--force-large-php-code-tag"},
    {"true, false, null in Kleinschreibung umwandeln", "--force-true-false-null-contant-lowercase"},
    {"Alle Zuweisungen gleich ausrichten", "--align-equal-statements"},
    {"Alle Zuweisungen mit festem Abstand gleich ausrichten", "--align-equal-statements-to-fixed-pos"},
    {"Kommentare entfernen", "--remove-comments"},
    {"Überflüssige Zeilen entfernen", "--optimize-eol"},
    {"Immer eine echte Klammer nutzen", "--one-true-brace"},
    {"Nur PHPDoc-Kommentare erneuern", "--rewrite-only-documentation-comment"},
    {"Kommentare nach PEAR-Format umwandeln", "--comment-rendering-style PEAR"},
    {"Kommentare nach PHPDoc-Format umwandeln", "--comment-rendering-style PHPDoc"}};

// The position is the link between the parts: entry i belongs to switches[i], to row i of the
// check list and to the caption key "Option" plus i. A new or moved entry therefore changes the
// meaning of switch arrays already stored by index, and the size in TCssOptimizeSwitches has to
// match.
const std::pair<const char *, const char *> kCssOptions[] = {
    {"CSS erhalten (einige Optimierung nicht möglich)", "--preserve_css"},
    {"Farben komprimieren", "--compress_colors"},
    {"font-weight komprimieren", "--compress_font-weight"},
    {"Unnötige Backslashes entfernen", "--remove_bslash"},
    {"Letztes ; entfernen", "--remove_last_;"},
    {"Selektoren in Kleinschreibung umwandeln", "--lowercase_s"},
    {"Eigenschaften sortieren", "--sort_properties"}};

// Indexed by the compression value, which is also the combo box row. Entry 2 is the fallback for
// values outside 0 to 3, so reordering means adapting the checks in CssOptimizeArguments and
// SetChoices.
const std::pair<const char *, const char *> kCssTemplates[] = {
    {"Höchste (keine Lesbarkeit, niedrigste Größe)", "--template=highest"},
    {"Hoch (mittelmäßige Lesbarkeit, geringe Größe)", "--template=high"},
    {"Standard (Kompromiss zwischen Lesbarkeit und Größe)", "--template=default"},
    {"Niedrig (höhere Lesbarkeit)", "--template=low"}};

// Passing the list to the item's constructor appends it, so the rows keep the captions' order, on
// which SetTicks and GetTicks rely.
void AddCheckItems(QListWidget *list, const QStringList &captions) {
  for (const QString &caption : captions) {
    auto *item = new QListWidgetItem(caption, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the flag alone would not
    // show one.
    item->setCheckState(Qt::Unchecked);
  }
}

// N comes from the array's type, so one template serves the 23 PHP and the 7 CSS switches. The
// loop ends at the shorter of array and list.
template <size_t N>
void SetTicks(QListWidget *list, const std::array<bool, N> &ticks) {
  for (int i = 0; i < int(N) && i < list->count(); ++i)
    list->item(i)->setCheckState(ticks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

// The reverse of SetTicks; array entries beyond the list's last row keep the value they came with.
template <size_t N>
void GetTicks(const QListWidget *list, std::array<bool, N> &ticks) {
  for (int i = 0; i < int(N) && i < list->count(); ++i)
    ticks[size_t(i)] = list->item(i)->checkState() == Qt::Checked;
}

}  // namespace

// Switches that are off are left out altogether. With only switches[2] set, alignPos 30 and
// tabWidth 4 the result is --space-after-if, --equal-align-position, 30, --padding-char-count, 4.
QStringList PhpOptimizeArguments(const TPhpOptimizeSwitches &switches, int alignPos, int tabWidth) {
  QStringList arguments;
  // The array's size drives the loop, so kPhpOptions must have at least as many entries. The split
  // turns "--comment-rendering-style PEAR" into two arguments; with both comment styles ticked,
  // both pairs are passed, PEAR first.
  for (size_t i = 0; i < switches.size(); ++i)
    if (switches[i])
      arguments << QString::fromUtf8(kPhpOptions[i].second).split(QLatin1Char(' '));
  // Both numbers are passed even when no alignment switch is ticked.
  arguments << QStringLiteral("--equal-align-position") << QString::number(alignPos)
            << QStringLiteral("--padding-char-count") << QString::number(tabWidth);
  return arguments;
}

// Unlike the PHP switches, each CSS switch is written out, so an unticked one arrives as, say,
// --compress_colors=false and isn't left to the tool's default.
QStringList CssOptimizeArguments(const TCssOptimizeSwitches &switches, int compression) {
  QStringList arguments{QStringLiteral("--silent=true")};
  for (size_t i = 0; i < switches.size(); ++i)
    arguments << QString::fromUtf8(kCssOptions[i].second) +
                     (switches[i] ? QStringLiteral("=true") : QStringLiteral("=false"));
  // A value such as -1, which an empty combo box selection gives, picks --template=default.
  arguments << QString::fromUtf8(compression >= 0 && compression <= 3 ? kCssTemplates[compression].second
                                                                       : kCssTemplates[2].second);
  return arguments;
}

// Builds the group but doesn't place it in the dialog. The caller may first add its own rows to
// the returned Layout and then hands Group to FinishOptionsDialog. The widgets belong to the group
// and the group to the dialog, so the struct owns nothing.
TOptionsCheckList CreateOptionsCheckList(QDialog *dialog) {
  TOptionsCheckList parts;
  parts.Group = new QGroupBox(QStringLiteral("Optionen"), dialog);
  parts.Group->setObjectName(QStringLiteral("groupBox"));
  parts.List = new QListWidget(parts.Group);
  parts.List->setObjectName(QStringLiteral("listBox"));
  parts.SelectAll = new QPushButton(QStringLiteral("Alle &mark."), parts.Group);
  parts.SelectAll->setObjectName(QStringLiteral("buttonSelectAll"));
  parts.SelectNone = new QPushButton(QStringLiteral("&Keine mark."), parts.Group);
  parts.SelectNone->setObjectName(QStringLiteral("buttonSelectNone"));
  QListWidget *list = parts.List;
  // One loop connects both buttons, differing only in the state they set. The state is copied into
  // the lambda under its own name because C++17 can't capture a structured binding directly. With
  // the list as context, the connections end when it is destroyed.
  for (auto [button, state] : {std::pair{parts.SelectAll, Qt::Checked}, std::pair{parts.SelectNone, Qt::Unchecked}})
    QObject::connect(button, &QPushButton::clicked, list, [list, state = state] {
      for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(state);
    });
  auto *row = new QHBoxLayout;
  row->addWidget(parts.SelectAll);
  row->addWidget(parts.SelectNone);
  row->addStretch();
  parts.Layout = new QVBoxLayout(parts.Group);
  // The stretch of 1 gives the list the spare height; the button row and whatever the caller adds
  // below keep their natural size.
  parts.Layout->addWidget(parts.List, 1);
  parts.Layout->addLayout(row);
  return parts;
}

// Call this last in a constructor: it installs the dialog's own layout, and a widget can have only
// one. The two buttons come back through references, which lets the dialogs fill their public
// members.
void FinishOptionsDialog(QDialog *dialog, QWidget *content, QPushButton *&buttonOk, QPushButton *&buttonCancel) {
  auto *buttons = new QDialogButtonBox(dialog);
  buttonOk = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonCancel = buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  auto *layout = new QVBoxLayout(dialog);
  layout->addWidget(content, 1);
  layout->addWidget(buttons);
}

// Builds the rows from kPhpOptions, adds the alignment box under them and closes with the buttons.
// No choices are set here; the caller does that with SetChoices before Execute.
TformPHPOptimizeOptions::TformPHPOptimizeOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formPHPOptimizeOptions"));
  setWindowTitle(QStringLiteral("PHP-Optimierungs-Einstellungen"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  const TOptionsCheckList parts = CreateOptionsCheckList(this);
  listBox = parts.List;
  QStringList captions;
  // Looks up the keys "Option0" to "Option22" and passes the German caption along with each. Since
  // the keys carry the table position, moving an entry also shifts which translation it gets.
  for (size_t i = 0; i < std::size(kPhpOptions); ++i)
    captions << multiLanguage->GetString(QStringLiteral("Option%1").arg(i), QString::fromUtf8(kPhpOptions[i].first));
  AddCheckItems(listBox, captions);
  editAlignPos = new QSpinBox(parts.Group);
  editAlignPos->setObjectName(QStringLiteral("editAlignPos"));
  // QSpinBox clamps to this range, so an alignPos of 3 given to SetChoices shows, and is later
  // read back, as 5.
  editAlignPos->setRange(5, 500);
  auto *form = new QFormLayout;
  auto *label = new QLabel(QStringLiteral("Abstand für Zuweisungs-Ausrichtung:"), parts.Group);
  label->setObjectName(QStringLiteral("labelAlignPos"));
  form->addRow(label, editAlignPos);
  parts.Layout->addLayout(form);
  FinishOptionsDialog(this, parts.Group, buttonOk, buttonCancel);
}

void TformPHPOptimizeOptions::SetChoices(const TPhpOptimizeSwitches &switches, int alignPos) {
  SetTicks(listBox, switches);
  editAlignPos->setValue(alignPos);
}

// Reads the widgets as they stand, whether or not the dialog was confirmed, so the caller should
// look at Execute's result first.
void TformPHPOptimizeOptions::GetChoices(TPhpOptimizeSwitches &switches, int &alignPos) const {
  GetTicks(listBox, switches);
  alignPos = editAlignPos->value();
}

int TformPHPOptimizeOptions::Execute() { return ExecModal(this); }

// Same build as the PHP dialog, with kCssOptions for the rows and a template choice in place of
// the number box.
TformCSSOptimizeOptions::TformCSSOptimizeOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formCSSOptimizeOptions"));
  setWindowTitle(QStringLiteral("CSS-Optimierungs-Einstellungen"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  const TOptionsCheckList parts = CreateOptionsCheckList(this);
  listBox = parts.List;
  QStringList captions;
  for (size_t i = 0; i < std::size(kCssOptions); ++i)
    captions << multiLanguage->GetString(QStringLiteral("Option%1").arg(i), QString::fromUtf8(kCssOptions[i].first));
  AddCheckItems(listBox, captions);
  comboBoxCompression = new QComboBox(parts.Group);
  comboBoxCompression->setObjectName(QStringLiteral("comboBoxCompression"));
  // Items are added in table order, so the current index can serve as the compression value
  // without a mapping.
  for (size_t i = 0; i < std::size(kCssTemplates); ++i)
    comboBoxCompression->addItem(
        multiLanguage->GetString(QStringLiteral("Compression%1").arg(i), QString::fromUtf8(kCssTemplates[i].first)));
  auto *form = new QFormLayout;
  auto *label = new QLabel(QStringLiteral("Komprimierung (Code-Layout):"), parts.Group);
  label->setObjectName(QStringLiteral("labelCompression"));
  form->addRow(label, comboBoxCompression);
  parts.Layout->addLayout(form);
  FinishOptionsDialog(this, parts.Group, buttonOk, buttonCancel);
}

// Uses the same range check as CssOptimizeArguments, so a stored value of 7 shows the template
// that would be passed for it, index 2.
void TformCSSOptimizeOptions::SetChoices(const TCssOptimizeSwitches &switches, int compression) {
  SetTicks(listBox, switches);
  comboBoxCompression->setCurrentIndex(compression >= 0 && compression <= 3 ? compression : 2);
}

// Gives the combo box row as it is; CssOptimizeArguments does the range check when the value is
// used.
void TformCSSOptimizeOptions::GetChoices(TCssOptimizeSwitches &switches, int &compression) const {
  GetTicks(listBox, switches);
  compression = comboBoxCompression->currentIndex();
}

int TformCSSOptimizeOptions::Execute() { return ExecModal(this); }
