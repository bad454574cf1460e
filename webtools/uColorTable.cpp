// TformColorTable: the project's table of colours, kept in its side file <Name>_colors.dat.
#include "webtools/uColorTable.h"

#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/widgets/hvColorListBox.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uDeleteEntry.h"
#include "services/uSettingsIni.h"
#include "webtools/uColorTools.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a project's colours as a sorted list in a window and writes them back to their file when
// it closes. The list box itself holds the data: Colors reads the rows out, AddColor finds the
// sorted place for a new one, and editing removes a row and adds it again. Asking for a colour and
// inserting one into a document are left to the host's callbacks, which may be empty. closeEvent
// and done both lead to Save, which runs once.
QPointer<TformColorTable> formColorTable;

QStringList LoadColorTable(const QString &fileName) { return ReadSortedProgramLines(fileName); }

// Takes the list by value, so sorting does not change the caller's copy.
bool SaveColorTable(const QString &fileName, QStringList colors) {
  SortLinesIgnoringCase(colors);
  return WriteProgramLines(fileName, colors);
}

TformColorTable::TformColorTable(const QString &fileName, const TColorTableHost &host, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), FFileName(fileName), FHost(host) {
  setObjectName(QStringLiteral("formColorTable"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Farb-Tabelle"));
  setProperty("HelpKeyword", QStringLiteral("project_color_table"));
  auto *layout = new QHBoxLayout(this);
  listBoxColor = Named<ThvColorListBox>(this, "listBoxColor");
  listBoxColor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(listBoxColor);
  auto *buttons = new QVBoxLayout;
  layout->addLayout(buttons);
  const auto button = [this, buttons](const char *name, const QString &caption, const QString &hint) {
    auto *b = Named<QPushButton>(this, name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttonAdd = button("buttonAdd", QStringLiteral("&Hinzufügen"), QStringLiteral("Farbe hinzufügen"));
  buttonDelete = button("buttonDelete", QStringLiteral("&Löschen"), QStringLiteral("Farbe löschen"));
  buttonInsert = button("buttonInsert", QStringLiteral("&Einfügen"), QStringLiteral("Farbe in aktive Datei einfügen"));
  buttons->addStretch();
  buttonOk = button("buttonOk", QStringLiteral("&OK"), QString());
  buttonCancel = button("buttonCancel", QStringLiteral("&Abbrechen"), QString());
  // The list is filled before the signals are connected, so loading triggers none of the handlers.
  listBoxColor->addItems(LoadColorTable(fileName));
  if (SettingsIni)
    RestoreWindowGeometry(*SettingsIni, this, QStringLiteral("ColorTable"), 345, 345, host.MainWindow);
  connect(listBoxColor, &QListWidget::itemSelectionChanged, this, &TformColorTable::DoActivateButtons);
  connect(listBoxColor, &QListWidget::itemDoubleClicked, this, &TformColorTable::DoEdit);
  connect(buttonAdd, &QPushButton::clicked, this, &TformColorTable::DoAdd);
  connect(buttonDelete, &QPushButton::clicked, this, &TformColorTable::DoDelete);
  connect(buttonInsert, &QPushButton::clicked, this, &TformColorTable::DoInsert);
  connect(buttonOk, &QPushButton::clicked, this, [this] {
    if (listBoxColor->currentRow() >= 0)
      DoInsert();
    close();
  });
  connect(buttonCancel, &QPushButton::clicked, this, &QWidget::close);
  // Sets the starting state, since no selection signal has been handled yet.
  DoActivateButtons();
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
}

// Stores under the same "ColorTable" name the constructor restores from.
TformColorTable::~TformColorTable() {
  if (SettingsIni)
    StoreWindowGeometry(*SettingsIni, this, QStringLiteral("ColorTable"));
}

QStringList TformColorTable::Colors() const {
  QStringList colors;
  for (int i = 0; i < listBoxColor->count(); ++i)
    colors << listBoxColor->item(i)->text();
  return colors;
}

void TformColorTable::DoActivateButtons() {
  // A list can have a current row that is not selected, for instance after a Ctrl+click, so both
  // are tested.
  const bool selected = listBoxColor->currentRow() >= 0 && !listBoxColor->selectedItems().isEmpty();
  buttonDelete->setEnabled(selected);
  buttonInsert->setEnabled(selected);
}

// AddSortedColor works on a copy of the rows and returns the place it used; a negative result
// means nothing was added. The row fits the list box only while both have the same order.
int TformColorTable::AddColor(const QString &hex) {
  QStringList colors = Colors();
  const int row = AddSortedColor(colors, hex);
  if (row >= 0)
    listBoxColor->insertItem(row, hex);
  return row;
}

void TformColorTable::DoAdd() {
  QString hex;
  if (FHost.AskColor && FHost.AskColor(QString(), hex))
    AddColor(hex);
}

void TformColorTable::DoEdit() {
  const int row = listBoxColor->currentRow();
  QString hex;
  if (row < 0 || !FHost.AskColor || !FHost.AskColor(listBoxColor->item(row)->text(), hex))
    return;
  // Tested before the old row is removed, because a colour refused as a duplicate afterwards would
  // lose the entry. Choosing the same colour again also ends here.
  if (Colors().contains(hex, Qt::CaseInsensitive))
    return;
  // takeItem hands the item over to the caller, so it must be deleted here.
  delete listBoxColor->takeItem(row);
  // The new colour may sort to another place, so the selection follows the row AddColor returns.
  listBoxColor->setCurrentRow(AddColor(hex));
}

void TformColorTable::DoDelete() {
  const int row = listBoxColor->currentRow();
  if (row < 0 || !AskDeleteEntry())
    return;
  delete listBoxColor->takeItem(row);
  // Covers the list that has just become empty, where no row is selected below and both buttons
  // must go off.
  DoActivateButtons();
  if (listBoxColor->count() > 0)
    listBoxColor->setCurrentRow(0);
}

void TformColorTable::DoInsert() {
  const int row = listBoxColor->currentRow();
  if (row >= 0 && FHost.InsertText)
    FHost.InsertText(listBoxColor->item(row)->text());
}

void TformColorTable::Save() {
  if (FSaved)
    return;
  // Set before writing, so a failed save shows its message once and not again when
  // QDialog::closeEvent goes on to done.
  FSaved = true;
  if (SaveColorTable(FFileName, Colors()))
    return;
  ShowMessageBox(this,
                 multiLanguage->GetString(QStringLiteral("ErrorFileSaving"),
                                          QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!"
                                                         "$line_break$Möglicherweise sind Dateien von einem anderen "
                                                         "Programm genutzt oder schreibgeschützt.")),
                 multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                 MB_OK | MB_ICONWARNING);
}

void TformColorTable::closeEvent(QCloseEvent *event) {
  Save();
  QDialog::closeEvent(event);
}

// Escape rejects the dialog and comes here without a close event, so the table has to be saved
// here as well.
void TformColorTable::done(int result) {
  Save();
  QDialog::done(result);
}
