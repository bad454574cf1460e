// The program's global paths: ProgramDir, UserDataDir, ProgramVersion, and the first-run copy.
#pragma once

#include <QString>
#include <QStringList>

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
// leaves no data folder and is tried again at the next start. The start does not
// wait for the copy to reach the disk: a thread waits for it, and until then a
// marker in the folder tells the next start to check the copy. False on failure.
bool CopyOriginalsToDataFolder(QString *error = nullptr);
// At a later start: when the first run's copy may not have reached the disk (the
// program or the system stopped first), copies again each shipped file that is
// missing or empty in the data folder, and has the copy waited for as above.
void CompleteFirstRunCopy();

// Copies a folder tree with its files' bytes and permissions, without waiting for
// the disk; false on the first failure. `copied` receives the files made.
bool CopyFolderTree(const QString &from, const QString &to, QString *error = nullptr,
                    QStringList *copied = nullptr);

// Removes what interrupted atomic writes left in the data folder's own
// subfolders (data, highlighters, templates): exactly the names the atomic
// write gives its temporary files (IsAtomicWriteTemporaryName). Nothing else
// is touched. Call only once this is the one running instance.
void RemoveStaleWriteTemporaries();
