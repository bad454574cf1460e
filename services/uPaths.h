// The program's global paths: ProgramDir, UserDataDir, ProgramVersion, and the first-run copy.
#pragma once

#include <QString>

// The folder of the executable (with originals/, languages/, help/, ...), ending in "/".
QString ProgramDir();
// The per-user data folder ".../Halvetra - Morvanti/", ending in "/".
QString UserDataDir();
// The program's version as "%d.%d.%d.%d".
QString ProgramVersion();

// Set once by the program block; tests set their own folders.
void SetProgramDir(const QString &dir);
void SetUserDataDir(const QString &dir);
// The data folder the running user gets: the generic data location plus the product name.
QString DefaultUserDataDir();

// A path inside the data folder, written as stored files and older callers name
// it ("data\\config.dat" or "data/config.dat").
QString UserDataPath(const QString &relative);
// Likewise inside the program folder.
QString ProgramPath(const QString &relative);

// First run: copies ProgramDir "originals" into UserDataDir. The copy goes to a
// temporary sibling first and is renamed only when complete, so a broken copy
// leaves no data folder and is tried again at the next start. False on failure.
bool CopyOriginalsToDataFolder(QString *error = nullptr);

// Copies a folder tree; false on the first failure.
bool CopyFolderTree(const QString &from, const QString &to, QString *error = nullptr);

// Removes what interrupted atomic writes left in the data folder's own
// subfolders (data, highlighters, templates): exactly the names the atomic
// write gives its temporary files (IsAtomicWriteTemporaryName). Nothing else
// is touched. Call only once this is the one running instance.
void RemoveStaleWriteTemporaries();
