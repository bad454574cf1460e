// The multi-line editor of a template variable's value.
#include "codeassist/uReplaceVarsMultiline.h"

#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Edits one value in a multi-line field. The value is kept on one line with "$line_break$" for
// each break, so AskMultilineValue turns these marks into CR LF before the dialog runs and back
// again after OK.
constexpr QLatin1StringView kLineBreak{"$line_break$"};
constexpr QLatin1StringView kCrLf{"\r\n"};
} // namespace

TformReplaceVarsMultiline::TformReplaceVarsMultiline(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formReplaceVarsMultiline"));
  setWindowTitle(QStringLiteral("Mehrzeiligen Text eingeben"));
  auto *group = new QGroupBox(QStringLiteral("Mehrzeiliger Text der eingefügt werden soll"), this);
  group->setObjectName(QStringLiteral("groupBox"));
  srcEditText = new TSrcEdit(group);
  srcEditText->setObjectName(QStringLiteral("srcEditText"));
  auto *groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(srcEditText);
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addLayout(buttons);
  resize(460, 320);
}

bool AskMultilineValue(QWidget *parent, QString &value) {
  TformReplaceVarsMultiline dialog(parent);
  // Works on a copy, since replace changes a string in place and the caller's value must survive a
  // Cancel. "a$line_break$b" appears as two lines.
  dialog.srcEditText->SetText(QString(value).replace(kLineBreak, kCrLf));
  if (ExecModal(&dialog) != 1)
    return false;
  // Only CR LF pairs become marks; a single CR or LF would stay in the value.
  value = dialog.srcEditText->Text().replace(kCrLf, kLineBreak);
  return true;
}
