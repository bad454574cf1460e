// Line hashes for the file comparison: every line becomes one 32-bit number.
#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <cstdint>

// CRC-32 of one line over its Windows-1252 bytes. IgnoreBlanks drops every tab
// and blank first; IgnoreCase then lower-cases with the ANSI code page's
// mapping. An empty result hashes to 0. A character the code page cannot hold
// contributes its UTF-8 bytes, so such lines still hash apart.
uint32_t HashLine(QStringView line, bool IgnoreCase, bool IgnoreBlanks);
// The same hash of a Latin-1 line, without making a string of it.
uint32_t HashLine(QLatin1StringView line, bool IgnoreCase, bool IgnoreBlanks);
