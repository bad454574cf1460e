// Replacing in a file without opening it: decoded as opening decodes, written back in its own encoding.
#pragma once

#include "platform/search/SrcEditSearchCustom.h"

#include <QString>

enum class TSilentReplaceResult { NoHit, Replaced, NotRead, NotWritten };

// Replaces every occurrence in the file through a hidden editor and writes the file atomically
// in its encoding and line-break style. A file whose encoding cannot hold the new text, or
// that cannot be written, stays as it was (NotWritten, count 0). `count` gets the replacements.
TSilentReplaceResult ReplaceInFileSilently(const QString &fileName, TSrcEditSearchCustom &engine,
                                           const QString &search, const QString &replacement,
                                           TSrcSearchOptions options, int &count);

// Whether the file, decoded as opening decodes it, holds a hit of the engine's pattern; false
// when it cannot be read.
bool FileHasHit(const QString &fileName, TSrcEditSearchCustom &engine);
