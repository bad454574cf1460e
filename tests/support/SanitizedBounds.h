// Bounds of the tests that measure the program's own speed and memory, for the build they run in:
// a sanitized build runs several times slower and keeps freed memory in quarantine for a while.
#pragma once

#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// A time limit in milliseconds: as given for the plain build, five times that when sanitized.
constexpr qint64 TimeBound(qint64 milliseconds) { return kSanitizedBuild ? 5 * milliseconds : milliseconds; }

// Freed memory the address sanitizer keeps back before reusing it (its default quarantine), in KB.
inline constexpr long kQuarantineKb = kSanitizedBuild ? 256 * 1024 : 0;
