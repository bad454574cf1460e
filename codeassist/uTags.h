// The dialog that asks for an HTML tag to wrap the selected text in.
#pragma once

#include <QDialog>
#include <QString>

#include <utility>

class QLineEdit;
class QPushButton;

// The end tag always repeats the tag; the values are read after OK.
class TformTags : public QDialog {
  Q_OBJECT
public:
  explicit TformTags(QWidget *parent = nullptr);

  QLineEdit *editTag = nullptr;
  QLineEdit *editParameter = nullptr;
  QLineEdit *editEndTag = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;
};

// The start and end tag of the dialog's fields: "<tag parameter>" and "</tag>".
std::pair<QString, QString> TagPair(const QString &tag, const QString &parameter);
