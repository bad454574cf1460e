// File helpers: names, sizes, times, locks, temporary files and transfer types.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// Two file names name the same file: on this platform names compare exactly.
bool SameFileName(const QString &a, const QString &b);

// A relative path expanded against ProgramDir (the process's current folder is
// never changed); absolute paths stay.
QString ExpandPathFromProgramDir(const QString &path);

// -1 when the file does not exist.
int64_t GetFileSize64(const QString &path);

bool GetFileTimes(const QString &path, QDateTime &created, QDateTime &accessed, QDateTime &written);

// Creates an empty file folder + "halvetra_morvanti_" + milliseconds + "." +
// extension exclusively (never an existing file) and returns its name; empty
// when no file could be made.
QString CreateTempFileName(const QString &folder, const QString &extension);

bool IsFileLockedForWriting(const QString &path);
bool IsFileLockedForReading(const QString &path);

// The program's own version for its executable, "-" for any other file.
QString GetFileVersionString(const QString &fileName);

// True for binary FTP transfer (every extension that is not a known text type).
bool IsBinaryTransferFile(const QString &fileName);
