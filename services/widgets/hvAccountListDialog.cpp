// The frame the account dialogs share: a sorted working copy of an account list, shown row for row.
#include "services/widgets/hvAccountListDialog.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uDeleteEntry.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/text/LineRecord.h"
#include "services/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// Keeps FAccounts and the rows of FList in step while the user edits, and hands the result to the
// caller only on OK. A derived dialog makes its widgets, calls AttachAccountList and then
// FillRows; both must come before any method that reads the list. Leaving a field calls
// DoAcceptChanges, whose shared work is AcceptAccountFields: it checks the fields, then replaces
// the selected line and row. Code that rebuilds or moves rows sets FFilling meanwhile, so that
// OnChooseAccount does not run halfway through. AcceptAndClose copies FAccounts out at the end.
TAccountListDialog::TAccountListDialog(QWidget *parent, TMemIniFile *settings)
    : QDialog(parent), FSettings(settings) {
  multiLanguage = new ThvMultiLanguage(this);
}

// buttonCancel must exist by now because it is connected here; the event filter later compares the
// focus with both buttons.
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
  // Clearing, removing and inserting rows can change the selection too. FFilling holds those
  // signals back, since FAccounts and the rows may not match at that moment.
  connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!FFilling)
      OnChooseAccount();
  });
  connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnSelectAccount(); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TAccountListDialog::SelectedIndex() const {
  const QList<QTreeWidgetItem *> selected = FList->selectedItems();
  return selected.isEmpty() ? -1 : FList->indexOfTopLevelItem(selected.first());
}

void TAccountListDialog::FillRows(const QStringList &lines, const std::function<QStringList(const QString &)> &row) {
  FAccounts = lines;
  // Ignores case, and being stable it leaves lines that differ only in case in their given order:
  // "b", "A", "a" becomes "A", "a", "b".
  std::stable_sort(FAccounts.begin(), FAccounts.end(), [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  FFilling = true;
  FList->clear();
  // Rows are added in the order of FAccounts, so one index serves both from here on.
  for (const QString &line : FAccounts) {
    auto *item = new QTreeWidgetItem(row(line));
    item->setTextAlignment(1, FHostAlignment);
    FList->addTopLevelItem(item);
  }
  FFilling = false;
}

int TAccountListDialog::AddSortedAccount(const QString &line, const QStringList &row) {
  // The place found in FAccounts is used for the row as well, which keeps both lists parallel.
  const int index = InsertSortedIgnoringCase(FAccounts, line);
  auto *item = new QTreeWidgetItem(row);
  item->setTextAlignment(1, FHostAlignment);
  FList->insertTopLevelItem(index, item);
  return index;
}

// `index` must be a valid row. Taking an item only detaches it from the tree, so it is deleted
// here.
void TAccountListDialog::RemoveAccount(int index) {
  FAccounts.removeAt(index);
  delete FList->takeTopLevelItem(index);
}

void TAccountListDialog::SelectRow(int index) {
  // An index out of range, -1 included, gives no item and leaves the selection alone.
  QTreeWidgetItem *item = FList->topLevelItem(index);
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
  // The question comes after the row check, so it is not asked when nothing is selected.
  if (!(FSettings ? AskDeleteEntry(*FSettings) : AskDeleteEntry()))
    return false;
  // Removing a row can move the selection to a neighbour. That is kept quiet and then cleared, so
  // SelectedIndex gives -1 and the fields, which may still show the deleted account, are not
  // stored over another one.
  FFilling = true;
  RemoveAccount(index);
  FList->clearSelection();
  FFilling = false;
  return true;
}

// Returns false in every case, so a caller can return its result directly as its own refusal.
// AcceptAndClose later focuses the remembered field.
bool TAccountListDialog::RefuseField(QWidget *field, const QString &message) {
  FRefusedField = field;
  const QString title = multiLanguage->GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  ShowMessageBox(this, message, title, MB_OK | MB_ICONWARNING);
  return false;
}

bool TAccountListDialog::AcceptAccountFields(const TAccountForm &form,
                                             const std::function<QString(const QString &)> &line) {
  // Without a row, a host or a user this is no refusal: the result is true, the stored line stays
  // as it was and OK can still close the dialog.
  const int index = SelectedIndex();
  if (index < 0 || form.Host->text().trimmed().isEmpty() || form.User->text().trimmed().isEmpty())
    return true;
  for (QLineEdit *edit : form.TextFields) {
    if (IsStorableRecordField(edit->text()))
      continue;
    // The edit's label names the field as the user sees it.
    QString field;
    // The caption comes from the label whose buddy is the edit, without mnemonic and colon:
    // "&Host:" becomes "Host". With no such label it stays empty.
    for (QLabel *label : form.Group->findChildren<QLabel *>())
      if (label->buddy() == edit)
        field = label->text().remove(u'&');
    if (field.endsWith(u':'))
      field.chop(1);
    const QString message = multiLanguage->GetString(form.FieldRefusedKey, form.FieldRefused);
    return RefuseField(edit, FillPercentS(message, {field}));
  }
  // Stays empty when the password is not to be saved, and the line is built with that empty field.
  QString passwordField;
  if (form.SavePassword->isChecked()) {
    bool encodable = true;
    passwordField = EncodeSavedPassword(form.Password->text(), &encodable);
    if (!encodable)
      return RefuseField(form.Password, multiLanguage->GetString(form.PasswordRefusedKey, form.PasswordRefused));
  }
  // All checks have passed, so an earlier refusal is forgotten. The title is filled in before
  // line() runs because that callback builds the line from the fields.
  FRefusedField = nullptr;
  if (form.Title->text().trimmed().isEmpty())
    form.Title->setText(form.Host->text());
  const QString newLine = line(passwordField);
  // Exact comparison: user names, folders and passwords are case-sensitive, so a line that
  // differs from another only in letter case is another account.
  if (FAccounts.contains(newLine, Qt::CaseSensitive))
    return true;
  // The changed line may sort elsewhere, so it is removed and inserted anew. With "alpha", "beta",
  // "gamma", changing "beta" to "zeta" removes index 1 and inserts at index 2.
  FFilling = true;
  RemoveAccount(index);
  const int newIndex = AddSortedAccount(newLine, {form.Title->text(), form.Host->text()});
  FFilling = false;
  // Runs after FFilling is off, so selecting the row at its new place reaches OnChooseAccount.
  SelectRow(newIndex);
  return true;
}

void TAccountListDialog::AcceptAndClose(QStringList &target) {
  // What the file cannot hold keeps the dialog open with the field at fault, so nothing typed is
  // lost without a word.
  if (!DoAcceptChanges()) {
    // Null when DoAcceptChanges refused without naming a field through RefuseField; the dialog
    // then just stays open.
    if (FRefusedField)
      FRefusedField->setFocus();
    return;
  }
  // The only place where the caller's list is written, so Cancel leaves it untouched.
  target = FAccounts;
  done(mrOk);
}

void TAccountListDialog::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // A show event comes each time the dialog is shown again; FormShow runs for the first one only.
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
    // Qt has already moved the focus when FocusOut arrives, so this is the control being entered,
    // or null.
    const QWidget *next = QApplication::focusWidget();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next != buttonOk &&
        next != buttonCancel)
      DoAcceptChanges();
  } else if (event->type() == QEvent::KeyPress && watched == FList) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Insert) {
      OnInsertKey();
      // True keeps the key from the list itself. A FocusOut, in contrast, goes on to the base
      // class, so the field still handles it.
      return true;
    }
    if (key == Qt::Key_Delete) {
      OnDeleteKey();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
