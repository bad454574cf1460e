// Reading and writing the program's own text files (settings, lists, language files).
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>

// Decodes the bytes of one of the program's own files: UTF-8 when the bytes are
// valid UTF-8 (a byte-order mark is dropped), Windows-1252 otherwise.
QString DecodeProgramText(const QByteArray &bytes);

// Reads a whole file as text; false (and empty text) when it cannot be read.
bool ReadProgramText(const QString &fileName, QString &text);

// Reads a file as lines split at CR LF, LF or CR; a final line break does not
// make an empty last line. False when the file cannot be read.
bool ReadProgramLines(const QString &fileName, QStringList &lines);

// The lines of a list file as its windows show them: blank ones (after
// trimming) dropped, sorted without regard to letter case; empty when the file
// cannot be read.
QStringList ReadSortedProgramLines(const QString &fileName);

// Sorts lines without regard to letter case; equal lines keep their order,
// so duplicates stay (the list editors' order).
void SortLinesIgnoringCase(QStringList &lines);
// Where `line` goes in lines sorted that way: before the first line that is
// not smaller, so an added duplicate lands next to its twin.
qsizetype SortedLineIndex(const QStringList &lines, const QString &line);

// Writes lines as UTF-8 without BOM, each followed by CR LF. The write is
// atomic: on failure the old file is intact and `error` says why. With
// `permissions` set, the file gets exactly these (saved passwords: 0600).
bool WriteProgramLines(const QString &fileName, const QStringList &lines, QString *error = nullptr,
                       QFileDevice::Permissions permissions = {});

// Writes bytes atomically, as WriteProgramLines does: the text goes to a new
// temporary file beside the file, ".<file name>.hvsave-" and six letters or
// digits, which then replaces the file by a rename. A symbolic link is
// written through to its target; the file keeps its permissions.
bool WriteFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error = nullptr,
                     QFileDevice::Permissions permissions = {});

// The name (without folder) is one WriteFileAtomic gives its temporary files;
// only these are left behind when a write is interrupted.
bool IsAtomicWriteTemporaryName(const QString &name);

// A fault hook for tests: when it returns true for a file name, the atomic
// write of that file fails after its temporary file was written, as a full
// disk would make it fail.
void SetAtomicWriteFault(std::function<bool(const QString &fileName)> fault);

// Splits text at CR LF, LF or CR; a final break does not add an empty line.
QStringList SplitTextLines(const QString &text);

// True when text holds no CR, LF or NUL, so it can stand in one line of a
// stored file without adding lines, sections or records of its own.
bool FitsOneLine(const QString &text);
