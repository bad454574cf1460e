// The frame the account dialogs share: a sorted working copy of an account list, shown row for row.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TMemIniFile;
class ThvMultiLanguage;

// FAccounts is index-parallel to the rows of the two-column list (caption,
// host). A field the user leaves for another control of the dialog is stored
// (DoAcceptChanges); leaving it for OK or Cancel waits for the button, so a
// refusal is told once. Insert and Delete in the list add and delete rows.
class TAccountListDialog : public QDialog {
  Q_OBJECT
public:
  TAccountListDialog(QWidget *parent, TMemIniFile *settings);

  ThvMultiLanguage *multiLanguage = nullptr;
  QStringList FAccounts;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

  // The selected row, -1 when none.
  int SelectedIndex() const;
  // Stores the fields in the selected row; false, after telling the user, when they were refused.
  virtual bool DoAcceptChanges() = 0;

protected:
  // Called once the widgets exist.
  void AttachAccountList(QTreeWidget *list, const QList<QWidget *> &fields, Qt::Alignment hostAlignment);
  // Sorts `lines` into FAccounts and shows one row per line.
  void FillRows(const QStringList &lines, const std::function<QStringList(const QString &)> &row);
  // Puts a line at its sorted place with its row; returns the index.
  int AddSortedAccount(const QString &line, const QStringList &row);
  void RemoveAccount(int index);
  void SelectRow(int index);
  // Asks the delete question (unless switched off) and removes the selected row; false when nothing
  // was removed.
  bool DeleteSelectedAccount();
  bool RefuseField(QWidget *field, const QString &message);

  // The fields every account has, and the words for a refusal.
  struct TAccountForm {
    QGroupBox *Group = nullptr;  // its labels name the fields in a refusal
    QLineEdit *Title = nullptr;
    QLineEdit *Host = nullptr;
    QLineEdit *User = nullptr;
    QCheckBox *SavePassword = nullptr;
    QLineEdit *Password = nullptr;
    QList<QLineEdit *> TextFields;  // every text that goes into the line
    QString FieldRefusedKey, FieldRefused;  // "%s" is the field's caption
    QString PasswordRefusedKey, PasswordRefused;
  };
  // Stores the fields in the selected row (what DoAcceptChanges does in every account dialog):
  // nothing without a row, a host and a user; a blank title becomes the host; a text the file
  // cannot hold or a password that cannot be saved is refused. `line` builds the account line
  // from the fields and the encoded password (empty when it is not saved). A line equal to the
  // row's own or to another row's changes nothing: the same account is never listed twice.
  bool AcceptAccountFields(const TAccountForm &form, const std::function<QString(const QString &)> &line);
  // OK: stores pending edits, then hands the list back; a refusal keeps the dialog open with the
  // field at fault focused.
  void AcceptAndClose(QStringList &target);

  virtual void FormShow() {}
  virtual void OnChooseAccount() = 0;
  virtual void OnSelectAccount() = 0;
  virtual void OnInsertKey() = 0;
  virtual void OnDeleteKey() = 0;

  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

  TMemIniFile *FSettings;
  QList<QWidget *> FAccountFields;
  bool FFilling = false;
  QWidget *FRefusedField = nullptr;

private:
  QTreeWidget *FList = nullptr;
  Qt::Alignment FHostAlignment;
  bool FShown = false;
};
