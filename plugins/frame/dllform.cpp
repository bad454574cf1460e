// The result globals and helpers every plug-in library shares.
#include "plugins/frame/dllform.h"

#include <QBoxLayout>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

// Holds the result of one run and the helpers that dialogs share around it. An OK handler fills
// the two globals, Cancel empties them before it closes the dialog, and pluginStart reads the text
// after the dialog has returned.
QString PluginResultText;
int32_t PluginResultType = 0;

void AddOkCancelButtons(QDialog *dialog, QPushButton *&button1, QPushButton *&button2, std::function<void()> ok) {
  button1 = new QPushButton(QStringLiteral("&OK"), dialog);
  button1->setObjectName(QStringLiteral("Button1"));
  button1->setToolTip(QStringLiteral("OK"));
  button1->setDefault(true);
  button2 = new QPushButton(QStringLiteral("&Abbrechen"), dialog);
  button2->setObjectName(QStringLiteral("Button2"));
  button2->setToolTip(QStringLiteral("Abbrechen"));
  // The lambda keeps its own copy of `ok`, as the click comes long after this function has
  // returned.
  QObject::connect(button1, &QPushButton::clicked, dialog, [dialog, ok] { GuardHandler(dialog, ok); });
  QObject::connect(button2, &QPushButton::clicked, dialog,
                   [dialog] { GuardHandler(dialog, [dialog] { CancelPluginDialog(dialog); }); });
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(button1);
  row->addWidget(button2);
  // The dialog needs its box layout before this call, or the button row is not placed.
  if (auto *layout = qobject_cast<QBoxLayout *>(dialog->layout()))
    layout->addLayout(row);
}

void CancelPluginDialog(QDialog *dialog) {
  PluginResultText.clear();
  PluginResultType = 0;
  dialog->reject();
}

void ShowPluginError(QWidget *dialog, const QString &message) {
  QMessageBox::critical(dialog, dialog ? dialog->windowTitle() : QString(), message);
}

TPluginInput DecodePluginInput(const char *text, int32_t selStart) {
  const QByteArray bytes(text ? text : "");
  qsizetype start = std::clamp<qsizetype>(selStart, 0, bytes.size());
  // Bytes of the form 10xxxxxx continue a UTF-8 character. In "aä" (61 C3 A4) a start of 2 falls
  // on A4 and moves back to 1, which gives SelStart 1.
  while (start > 0 && start < bytes.size() && (uchar(bytes[start]) & 0xC0) == 0x80)
    --start;
  TPluginInput input;
  input.Text = QString::fromUtf8(bytes);
  input.SelStart = int(QString::fromUtf8(bytes.left(start)).size());
  return input;
}
