// Paths of link targets as pages write them: relative to a document, and the folder a target is chosen in.
#pragma once

#include <QString>

// The target as a page next to `documentFile` would name it: ".." for each of
// the document's folders below the common part, then the target's own folders
// and its name, separated by "/". Folders compare exactly. An untitled document
// (empty name) has no folder, so the target's full path results.
QString RelativeLinkPath(const QString &documentFile, const QString &target);
// The same from a folder (a site's root folder, say) instead of a document's.
QString RelativeLinkPathFromFolder(const QString &folder, const QString &target);

// Where choosing a target starts: the document's folder when it exists; else
// the project's files folder when a project is open; else the explorer's
// folder with a trailing "/".
QString LinkStartFolder(const QString &documentFile, bool projectOpen, const QString &projectFilesDir,
                        const QString &explorerFolder);
