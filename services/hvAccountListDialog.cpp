// The frame the account dialogs share: a sorted working copy of an account list, shown row for row.
#include "services/hvAccountListDialog.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uDeleteEntry.h"
#include "services/uHelpFunctions.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

// Edits accounts in FAccounts, a sorted working copy in which index i belongs to row i of the
// list. FillRows loads both, AddSortedAccount and RemoveAccount change both together, and
// AcceptAndClose hands the copy to the caller once DoAcceptChanges has agreed. FFilling silences
// OnChooseAccount while rows are being filled or deleted. AttachAccountList has to run before the
// methods that use FList.
TAccountListDialog::TAccountListDialog(QWidget *parent, TMemIniFile *settings)
    : QDialog(parent), FSettings(settings) {
  multiLanguage = new ThvMultiLanguage(this);
}

// Needs buttonCancel to exist already, since its click is connected here. The event filters
// installed on the fields and the list feed eventFilter, which accepts edits on leaving a field
// and handles the Insert and Delete keys.
void TAccountListDialog::AttachAccountList(QTreeWidget *list, const QList<QWidget *> &fields,
                                           Qt::Alignment hostAlignment) {
  FList = list;
  FHostAlignment = hostAlignment;
  FAccountFields = fields;
  list->setColumnCount(2);
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->header()->setSectionResizeMode(QHeaderView::Stretch);
  for (QWidget *field : FAccountFields)
    field->installEventFilter(this);
  list->installEventFilter(this);
  connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!FFilling)
      OnChooseAccount();
  });
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnSelectAccount(); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Gives -1 without a selection. Single selection mode means the first selected item is the only
// one, and its row also indexes FAccounts.
int TAccountListDialog::SelectedIndex() const {
  const QList<QTreeWidgetItem *> selected = FList->selectedItems();
  return selected.isEmpty() ? -1 : FList->indexOfTopLevelItem(selected.first());
}

void TAccountListDialog::FillRows(const QStringList &lines, const std::function<QStringList(const QString &)> &row) {
  FAccounts = lines;
  // The stable sort keeps lines that differ only in case in the order they came in.
  std::stable_sort(FAccounts.begin(), FAccounts.end(), [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  FFilling = true;
  FList->clear();
  for (const QString &line : FAccounts) {
    auto *item = new QTreeWidgetItem(row(line));
    item->setTextAlignment(1, FHostAlignment);
    FList->addTopLevelItem(item);
  }
  FFilling = false;
}

int TAccountListDialog::AddSortedAccount(const QString &line, const QStringList &row) {
  // The index returned for the working copy also places the new row, which keeps both sides
  // aligned.
  const int index = InsertSortedIgnoringCase(FAccounts, line);
  auto *item = new QTreeWidgetItem(row);
  item->setTextAlignment(1, FHostAlignment);
  FList->insertTopLevelItem(index, item);
  return index;
}

void TAccountListDialog::RemoveAccount(int index) {
  FAccounts.removeAt(index);
  // Taking the item out of the tree passes its ownership to the caller, so it is deleted here.
  delete FList->takeTopLevelItem(index);
}

void TAccountListDialog::SelectRow(int index) {
  QTreeWidgetItem *item = FList->topLevelItem(index);
  // An index outside the list, such as -1, yields no item and leaves the selection alone.
  if (!item)
    return;
  FList->setCurrentItem(item);
  item->setSelected(true);
  FList->scrollToItem(item);
}

bool TAccountListDialog::DeleteSelectedAccount() {
  const int index = SelectedIndex();
  if (index < 0)
    return false;
  if (!(FSettings ? AskDeleteEntry(*FSettings) : AskDeleteEntry()))
    return false;
  // Removing the current row can make the view select a neighbour. The guard keeps that from
  // reaching OnChooseAccount, and clearing the selection leaves no row chosen. The caller learns
  // of the deletion only through the result.
  FFilling = true;
  RemoveAccount(index);
  FList->clearSelection();
  FFilling = false;
  return true;
}

// Remembers the field so that AcceptAndClose can focus it, and returns false on every path so that
// a check can return this call's result directly.
bool TAccountListDialog::RefuseField(QWidget *field, const QString &message) {
  FRefusedField = field;
  const QString title = multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  ShowMessageBox(this, message, title, MB_OK | MB_ICONWARNING);
  return false;
}

void TAccountListDialog::AcceptAndClose(QStringList &target) {
  // What the file cannot hold keeps the dialog open with the field at fault, so nothing typed is
  // lost without a word.
  if (!DoAcceptChanges()) {
    if (FRefusedField)
      FRefusedField->setFocus();
    return;
  }
  // The caller's list is written only here, so closing through Cancel leaves it as it was.
  target = FAccounts;
  done(mrOk);
}

void TAccountListDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Show events come again each time a hidden dialog reappears; the flag lets FormShow run for the
  // first one only.
  if (!FShown) {
    FShown = true;
    FormShow();
  }
}

bool TAccountListDialog::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && watched != FList &&
      FAccountFields.contains(qobject_cast<QWidget *>(watched))) {
    // A field is left when the focus moves to another control of the dialog, not when another
    // window comes to the front. OK accepts the fields itself and Cancel drops the working copy,
    // so leaving for either of them waits for the button (one refusal, one message).
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    // Qt records the new focus widget before it sends FocusOut, so this is the control being
    // entered, or null when there is none.
    const QWidget *next = QApplication::focusWidget();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != buttonOk &&
        next != buttonCancel)
      DoAcceptChanges();
  } else if (event->type() == QEvent::KeyPress && watched == FList) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Returning true consumes the key, so the list does not handle it as well. A field's FocusOut,
    // by contrast, goes on to the base class and still reaches the field.
    if (key == Qt::Key_Insert) {
      OnInsertKey();
      return true;
    }
    if (key == Qt::Key_Delete) {
      OnDeleteKey();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
