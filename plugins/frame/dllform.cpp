// The result globals and helpers every plug-in library shares.
#include "plugins/frame/dllform.h"

#include <QMessageBox>
#include <QWidget>

#include <algorithm>

QString PluginResultText;
int32_t PluginResultType = 0;

void ShowPluginError(QWidget *dialog, const QString &message) {
  QMessageBox::critical(dialog, dialog ? dialog->windowTitle() : QString(), message);
}

TPluginInput DecodePluginInput(const char *text, int32_t selStart) {
  const QByteArray bytes(text ? text : "");
  qsizetype start = std::clamp<qsizetype>(selStart, 0, bytes.size());
  while (start > 0 && start < bytes.size() && (uchar(bytes[start]) & 0xC0) == 0x80)
    --start;
  TPluginInput input;
  input.Text = QString::fromUtf8(bytes);
  input.SelStart = int(QString::fromUtf8(bytes.left(start)).size());
  return input;
}
