// A plug-in library that throws C++ exceptions out of its exports, built once per interface kind.
#include <cstdint>
#include <stdexcept>

#define EXPORT extern "C" __attribute__((visibility("default")))

typedef const char *(*PluginHostCallback)(int32_t, uint32_t, const char *);

#if !defined(HV_PLUGIN_OLDER)
EXPORT int32_t pluginInterfaceVersion() { return 1; }

EXPORT const char *pluginStart(const char *, int32_t, int32_t) {
  throw std::runtime_error("the dialog broke");
}

EXPORT int32_t pluginRueckgabetyp() { return 2; }
#else
EXPORT void Init_InterfaceVersion() {}

// Changes the document through the callback, then throws something that is no std::exception.
EXPORT void Start_Plugin(void *, int32_t, PluginHostCallback callback) {
  callback(0, 9, "before ");
  throw 42;
}
#endif
