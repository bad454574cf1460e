// The program's own libraries that nothing links: each is loaded from the folder of the program's
// libraries when what it holds is first needed, so that a start without it does not load it.
#pragma once

#include <QString>

// The folder the program's own libraries are in (the folder of this library).
QString OwnLibraryFolder();

// Loads the library `name` (without "lib" and suffix) from `folder` (empty: OwnLibraryFolder())
// and gives its function `entry`, or null with the loader's reason in `error`. A loaded library
// stays for the rest of the run.
void *OwnLibraryEntry(const QString &name, const char *entry, QString *error = nullptr,
                      const QString &folder = QString());
