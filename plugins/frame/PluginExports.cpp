// The four functions a plug-in library exports (interface version 1); nothing else leaves the library.
#include "plugins/frame/dllform.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#define HV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The host's main window; the dialog's parent once set.
QPointer<QWidget> HostWindow;
// What pluginStart handed back: valid until the next start or the unload.
QByteArray ReturnedText;
const char kEmptyText[] = "";

bool HasApplication() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

}  // namespace

HV_PLUGIN_EXPORT bool pluginSetHandle(void *handle) noexcept {
  HostWindow = static_cast<QWidget *>(handle);
  return HasApplication() && HostWindow;
}

HV_PLUGIN_EXPORT int32_t pluginInterfaceVersion() noexcept { return 1; }

HV_PLUGIN_EXPORT const char *pluginStart(const char *text, int32_t selStart, int32_t selLength) noexcept {
  Q_UNUSED(selLength);
  // The library may stay loaded between runs, so nothing of an earlier one may leak in.
  PluginResultText.clear();
  PluginResultType = 0;
  ReturnedText.clear();
  try {
    if (!HasApplication())
      return kEmptyText;
    RunPluginDialog(HostWindow.data(), DecodePluginInput(text, selStart));
    ReturnedText = PluginResultText.toUtf8();
    return ReturnedText.isEmpty() ? kEmptyText : ReturnedText.constData();
  } catch (...) {
    PluginResultText.clear();
    PluginResultType = 0;
    ReturnedText.clear();
    return kEmptyText;
  }
}

HV_PLUGIN_EXPORT int32_t pluginRueckgabetyp() noexcept { return PluginResultType; }
