// The interface between the program and its plug-in libraries, shared by both sides.
#pragma once

// The file suffix of a plug-in library on this platform (compared in lower case).
inline constexpr char kPluginSuffix[] = "so";
