// The variables dialog of the code templates.
#include "codeassist/uReplaceVars.h"

#include "services/hvDialogButtons.h"

#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TformReplaceVars::TformReplaceVars(QWidget *parent, const QStringList &names, const QString &text) : QDialog(parent) {
  setObjectName(QStringLiteral("formReplaceVars"));
  setWindowTitle(QStringLiteral("Ersetze Variablen"));
  inspectorBar = new QTableWidget(int(names.size()), 2, this);
  inspectorBar->setObjectName(QStringLiteral("inspectorBar"));
  inspectorBar->setHorizontalHeaderLabels({QStringLiteral("Variablen"), QString()});
  inspectorBar->horizontalHeader()->setStretchLastSection(true);
  inspectorBar->verticalHeader()->hide();
  for (int row = 0; row < names.size(); ++row) {
    auto *name = new QTableWidgetItem(names[row]);
    name->setFlags(Qt::ItemIsEnabled);
    inspectorBar->setItem(row, 0, name);
    inspectorBar->setItem(row, 1, new QTableWidgetItem(QString()));
  }
  srcEdit = new TSrcEdit(this);
  srcEdit->setObjectName(QStringLiteral("srcEdit"));
  srcEdit->SetText(text);
  srcEdit->SetReadOnly(true);
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(inspectorBar);
  layout->addWidget(srcEdit, 1);
  layout->addLayout(buttons);
  resize(480, 360);
  // Editing starts on the first row.
  if (!names.isEmpty())
    inspectorBar->setCurrentCell(0, 1);
}

QStringList TformReplaceVars::Values() const {
  QStringList values;
  for (int row = 0; row < inspectorBar->rowCount(); ++row)
    values.append(inspectorBar->item(row, 1)->text());
  return values;
}

bool AskTemplateVariables(QWidget *parent, const QStringList &names, const QString &text, QStringList &values) {
  TformReplaceVars dialog(parent, names, text);
  if (ExecModal(&dialog) != 1)
    return false;
  values = dialog.Values();
  return true;
}
