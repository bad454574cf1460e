// The dialog that asks the values of a code template's "$var:" placeholders.
#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;
class TSrcEdit;

// One row per variable name, the template shown read-only below; the values
// are read after OK.
class TformReplaceVars : public QDialog {
  Q_OBJECT
public:
  TformReplaceVars(QWidget *parent, const QStringList &names, const QString &text);

  QTableWidget *inspectorBar = nullptr;
  TSrcEdit *srcEdit = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

  QStringList Values() const;
};

// Shows the dialog modally; false when it was not closed with OK.
bool AskTemplateVariables(QWidget *parent, const QStringList &names, const QString &text, QStringList &values);
