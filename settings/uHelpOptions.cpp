// The dialog that edits the list of help sites.
#include "settings/uHelpOptions.h"

#include "platform/text/LineRecord.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/uDeleteEntry.h"
#include "settings/uHelp.h"
#include "settings/uHelpOptionsEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Shows the help sites as two-column rows, name and address, and keeps the rows themselves as the
// working data. SetSites fills the list and Sites reads it back, so the caller sets the sites
// before the dialog runs and takes them after OK; Cancel changes nothing outside the rows. Adding
// and editing both run a TformHelpOptionsEdit and copy its two fields into a row once it is
// accepted. The Insert and Delete keys lead to the same DoAdd and DoDelete as the buttons.
// FSettings is a reference and must outlive the dialog.
TformHelpOptions::TformHelpOptions(TMemIniFile &Settings, const THelpHost &Host, QWidget *parent)
    : QDialog(parent), FSettings(Settings), FHost(Host) {
  setObjectName(QStringLiteral("TformHelpOptions"));
  setWindowTitle(QStringLiteral("Hilfen verwalten"));
  resize(472, 321);

  auto *layout = new QHBoxLayout(this);
  groupBox = Named<QGroupBox>(this, "groupBox");
  groupBox->setTitle(QStringLiteral("Hilfen-Liste"));
  auto *groupLayout = new QVBoxLayout(groupBox);
  listView = Named<QTreeWidget>(groupBox, "listView");
  listView->setRootIsDecorated(false);
  listView->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView->setColumnCount(2);
  groupLayout->addWidget(listView);
  layout->addWidget(groupBox, 1);

  auto *buttons = new QVBoxLayout;
  const auto button = [this, buttons](const char *name, const QString &caption, const QString &hint) {
    auto *result = Named<QPushButton>(this, name);
    result->setText(caption);
    result->setToolTip(hint);
    // A QDialog gives its buttons autoDefault, which makes the focused one answer Enter. Turning
    // it off keeps Enter with OK, the default button set below.
    result->setAutoDefault(false);
    buttons->addWidget(result);
    return result;
  };
  buttonAdd = button("buttonAdd", QStringLiteral("&Hinzufügen"), QStringLiteral("Hilfe hinzufügen"));
  buttonDelete = button("buttonDelete", QStringLiteral("&Löschen"), QStringLiteral("Hilfe löschen"));
  buttons->addStretch(1);
  buttonOk = button("buttonOk", QStringLiteral("&OK"), QString());
  buttonOk->setDefault(true);
  buttonCancel = button("buttonCancel", QStringLiteral("&Abbrechen"), QString());
  layout->addLayout(buttons);

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();
  listView->setHeaderLabels({multiLanguage->GetString(QStringLiteral("ListView_Name"), QStringLiteral("Name")),
                             multiLanguage->GetString(QStringLiteral("ListView_Address"), QStringLiteral("Adresse"))});
  listView->setColumnWidth(0, 150);
  listView->header()->setStretchLastSection(true);
  listView->setSortingEnabled(true);
  // Names the column and direction outright, because switching sorting on uses whatever the
  // header's sort indicator holds at that moment.
  listView->sortByColumn(0, Qt::AscendingOrder);

  // The signal connected below arrives when the selection changes, so the state for an empty
  // selection has to be set by hand first.
  buttonDelete->setEnabled(false);
  connect(listView, &QTreeWidget::itemSelectionChanged, this,
          [this] { buttonDelete->setEnabled(!listView->selectedItems().isEmpty()); });
  connect(listView, &QTreeWidget::itemDoubleClicked, this, [this] { listViewDblClick(); });
  connect(buttonAdd, &QPushButton::clicked, this, &TformHelpOptions::DoAdd);
  connect(buttonDelete, &QPushButton::clicked, this, &TformHelpOptions::DoDelete);
  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces all rows. Sorting is already on, so the rows settle by name whatever order the lines
// come in.
void TformHelpOptions::SetSites(const QStringList &sites) {
  listView->clear();
  for (const QString &line : sites)
    new QTreeWidgetItem(listView, {HelpSiteName(line), HelpSiteAddress(line)});
}

QStringList TformHelpOptions::Sites() const {
  QStringList sites;
  for (int i = 0; i < listView->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = listView->topLevelItem(i);
    // Joins the two columns with the record separator, the reverse of the split in SetSites.
    sites << item->text(0) + kRecordSeparator + item->text(1);
  }
  return sites;
}

void TformHelpOptions::DoAdd() {
  TformHelpOptionsEdit edit(FHost, this);
  // Replaces the filter that the edit dialog's constructor has set; without this callback that one
  // stays.
  if (FHost.OpenDialogFilter)
    edit.dlgOpen->Filter = FHost.OpenDialogFilter();
  if (ExecModal(&edit) != QDialog::Accepted)
    return;
  auto *item = new QTreeWidgetItem(listView, {edit.editName->text(), edit.editDir->text()});
  // Making the new row current also selects it, which enables the delete button through the
  // selection signal.
  listView->setCurrentItem(item);
}

void TformHelpOptions::listViewDblClick() {
  QTreeWidgetItem *item = listView->currentItem();
  if (!item)
    return;
  TformHelpOptionsEdit edit(FHost, this);
  if (FHost.OpenDialogFilter)
    edit.dlgOpen->Filter = FHost.OpenDialogFilter();
  edit.editName->setText(item->text(0));
  edit.editDir->setText(item->text(1));
  // The edit dialog is a local object, so its fields can still be read after it has closed. On
  // Cancel the row keeps its old texts.
  if (ExecModal(&edit) != QDialog::Accepted)
    return;
  // A new name can move the row at once because the list is sorted. The item pointer stays valid,
  // so the address still lands in the same row.
  item->setText(0, edit.editName->text());
  item->setText(1, edit.editDir->text());
}

void TformHelpOptions::DoDelete() {
  QTreeWidgetItem *item = listView->currentItem();
  // The Delete key gets here without passing the button's enabled state, so the row is checked
  // again. A row can be current without being selected. The question comes last, so it is not
  // asked when there is nothing to delete.
  if (!item || !item->isSelected() || !AskDeleteEntry(FSettings))
    return;
  // Deleting the item also takes its row out of the tree.
  delete item;
  if (listView->topLevelItemCount() > 0)
    listView->setCurrentItem(listView->topLevelItem(0));
}

// Keys arrive here when the focused child does not use them itself, so Delete inside a text field
// would not remove a row. Other keys must go on to QDialog, which handles Enter and Escape.
void TformHelpOptions::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Insert)
    DoAdd();
  else if (event->key() == Qt::Key_Delete)
    DoDelete();
  else
    QDialog::keyPressEvent(event);
}
