// Moving files to the desktop's trash.
#pragma once

#include <QString>

// Moves a file to the user's trash. True only when the file really landed in
// a trash folder (".../Trash/files/", or a trash at the top of its mount);
// otherwise the file is where it was and `error` (when given) says why.
bool MoveFileToTrash(const QString &fileName, QString *error = nullptr);
