// The tag dialog of the selected-text commands.
#include "codeassist/uTags.h"

#include "services/widgets/hvDialogButtons.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the tag dialog and turns a tag and its parameter into start and end tag texts. While the
// dialog is open, one lambda connected to both tag fields keeps the end tag equal to the tag.
// TagPair works on plain strings and touches no widget, so it can be called with any values.
TformTags::TformTags(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formTags"));
  setWindowTitle(QStringLiteral("HTML-Tags"));
  auto *group = new QGroupBox(QStringLiteral("Einzufügenden HTML-Tag eingeben"), this);
  editTag = new QLineEdit(group);
  editTag->setObjectName(QStringLiteral("editTag"));
  editParameter = new QLineEdit(group);
  editParameter->setObjectName(QStringLiteral("editParameter"));
  editEndTag = new QLineEdit(group);
  editEndTag->setObjectName(QStringLiteral("editEndTag"));
  // Whatever is typed into either field, the end tag repeats the tag.
  const auto follow = [this] {
    // The comparison ends the echo: setText makes editEndTag report a change, which runs this
    // again, now with equal texts.
    if (editEndTag->text() != editTag->text())
      editEndTag->setText(editTag->text());
  };
  connect(editTag, &QLineEdit::textChanged, this, follow);
  connect(editEndTag, &QLineEdit::textChanged, this, follow);
  auto *grid = new QGridLayout(group);
  grid->addWidget(new QLabel(QStringLiteral("Tag:"), group), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Parameter:"), group), 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("<"), group), 1, 0);
  grid->addWidget(editTag, 1, 1);
  grid->addWidget(editParameter, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral(">"), group), 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("End-Tag:"), group), 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("</"), group), 3, 0);
  grid->addWidget(editEndTag, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral(">"), group), 3, 3);
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

// Both values are trimmed, and the parameter adds its blank only if something is left of it. " a "
// with "href=x" gives "<a href=x>" and "</a>", while "b" with "  " gives "<b>" and "</b>".
std::pair<QString, QString> TagPair(const QString &tag, const QString &parameter) {
  QString start = u'<' + tag.trimmed();
  if (!parameter.trimmed().isEmpty())
    start += u' ' + parameter.trimmed();
  return {start + u'>', QStringLiteral("</") + tag.trimmed() + u'>'};
}
