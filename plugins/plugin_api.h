// The interface between the program and its plug-in libraries, shared by both sides.
#pragma once

#include <stdint.h>

// The file suffix of a plug-in library on this platform (compared in lower case).
inline constexpr char kPluginSuffix[] = "so";

// Texts crossing the interface are UTF-8 with CR LF line breaks; SelStart and
// SelLength are byte offsets into the text. No C++ exception may cross it.
extern "C" {
// How the older interface's library reaches the host while Start_Plugin runs:
// (reserved, request number, argument); the reply stays valid until
// Start_Plugin returns and belongs to the host.
typedef const char *(*PluginHostCallback)(int32_t, uint32_t, const char *);

typedef int32_t (*TPluginInterfaceVersion)();
typedef bool (*TPluginSetHandle)(void *);
typedef const char *(*TPluginStart)(const char *, int32_t, int32_t);
typedef int32_t (*TPluginRueckgabetyp)();
typedef int32_t (*TPluginFrage)();
typedef int32_t (*TPluginAntwort)(const char *, int32_t, int32_t);
typedef void (*TStartPlugin)(void *, int32_t, PluginHostCallback);
}

// The export names the host binds.
inline constexpr char kPluginInterfaceVersionName[] = "pluginInterfaceVersion";
inline constexpr char kPluginSetHandleName[] = "pluginSetHandle";
inline constexpr char kPluginStartName[] = "pluginStart";
inline constexpr char kPluginRueckgabetypName[] = "pluginRueckgabetyp";
inline constexpr char kPluginFrageName[] = "pluginFrage";
inline constexpr char kPluginAntwortName[] = "pluginAntwort";
inline constexpr char kInitInterfaceVersionName[] = "Init_InterfaceVersion";
inline constexpr char kStartPluginName[] = "Start_Plugin";
inline constexpr char kPluginInfoName[] = "pluginInfo";

// What the host does with the text pluginStart hands back.
inline constexpr int32_t PluginResultNone = 0;
inline constexpr int32_t PluginResultInsert = 1;
inline constexpr int32_t PluginResultReplaceAll = 2;

// The questions of interface version 2 (pluginFrage); 0 ends them.
inline constexpr int32_t PluginQuestionNone = 0;
inline constexpr int32_t PluginQuestionTitle = 1;
inline constexpr int32_t PluginQuestionVersion = 2;
inline constexpr int32_t PluginQuestionInterface = 3;
inline constexpr int32_t PluginQuestionPluginDir = 4;
inline constexpr int32_t PluginQuestionProjectDir = 5;
inline constexpr int32_t PluginQuestionExplorerDir = 6;
inline constexpr int32_t PluginQuestionFileName = 7;
inline constexpr int32_t PluginQuestionOpenFiles = 8;
inline constexpr int32_t PluginQuestionRecentFiles = 9;
