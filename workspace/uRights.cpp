// The FTP list's permissions dialog and the routines that turn its boxes into a mode.
#include "workspace/uRights.h"

#include "services/widgets/hvDialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds the permissions dialog with nine check boxes in three labelled rows, and turns the three
// states of one row into a digit. The dialog computes no mode itself: its boxes are public
// members, and PermissionDigit works on plain flags.
TformRights::TformRights(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TformRights"));
  setWindowTitle(QStringLiteral("Zugriffsrechte"));
  auto *layout = new QVBoxLayout(this);
  groupBox = new QGroupBox(this);
  groupBox->setObjectName(QStringLiteral("groupBox"));
  layout->addWidget(groupBox);
  auto *grid = new QGridLayout(groupBox);
  const auto label = [&](const char *name, int row) {
    auto *item = new QLabel(groupBox);
    item->setObjectName(QLatin1String(name));
    // Each row of boxes takes two grid rows, the label on row * 2 across all three columns and the
    // boxes on row * 2 + 1. Row 1 therefore fills grid rows 2 and 3.
    grid->addWidget(item, row * 2, 0, 1, 3);
    return item;
  };
  const auto box = [&](const char *name, const char *caption, int row, int column) {
    auto *item = new QCheckBox(QString::fromUtf8(caption), groupBox);
    item->setObjectName(QLatin1String(name));
    grid->addWidget(item, row * 2 + 1, column);
    return item;
  };
  // The three labels are created without text here; the captions of the boxes name the class on
  // their own.
  labelOwner = label("labelOwner", 0);
  checkBoxOwnerRead = box("checkBoxOwnerRead", "Eigentümer: Lesen", 0, 0);
  checkBoxOwnerWrite = box("checkBoxOwnerWrite", "Eigentümer: Schreiben", 0, 1);
  checkBoxOwnerExecute = box("checkBoxOwnerExecute", "Eigentümer: Ausführen", 0, 2);
  labelGroup = label("labelGroup", 1);
  checkBoxGroupRead = box("checkBoxGroupRead", "Gruppe: Lesen", 1, 0);
  checkBoxGroupWrite = box("checkBoxGroupWrite", "Gruppe: Schreiben", 1, 1);
  checkBoxGroupExecute = box("checkBoxGroupExecute", "Gruppe: Ausführen", 1, 2);
  labelUser = label("labelUser", 2);
  checkBoxUserRead = box("checkBoxUserRead", "Benutzer: Lesen", 2, 0);
  checkBoxUserWrite = box("checkBoxUserWrite", "Benutzer: Schreiben", 2, 1);
  checkBoxUserExecute = box("checkBoxUserExecute", "Benutzer: Ausführen", 2, 2);
  layout->addLayout(OkCancelRow(this, buttonOk, buttonCancel));
}

bool ContainsChar(const QString &text, QChar c) { return text.contains(c); }

// The weights are the bits of one octal digit, so every combination gives its own value from 0 to
// 7: read and execute give 4 + 0 + 1 = 5.
int PermissionDigit(bool read, bool write, bool execute) { return (read ? 4 : 0) + (write ? 2 : 0) + (execute ? 1 : 0); }
