// The open project: its record, the project file and its side files.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTreeWidgetItem;

// What the rest of the program knows about the open project; readers test Open first.
// Folders are absolute and end with "/".
struct TProjectInfo {
  bool Open = false;
  QString ProjectDir;
  QString FilesDir;
  QString BackupDir;
  QString Name;
  QString ImagesDir;
  QString CssDir;
  QString IncludesDir;
  QString StartFile;
  bool UseStartFile = false;
  QStringList ExcludedSubDirs;  // lower-case absolute folders ending with "/"
  QStringList Files;            // extra files outside FilesDir
  bool AskCloseFiles = true;
};

extern TProjectInfo ProjectInfo;

// The endings of the side files beside the project file, in the order they are created.
inline constexpr QLatin1StringView kProjectSideSuffixes[] = {
    QLatin1StringView("_colors.dat"), QLatin1StringView("_todo.dat"), QLatin1StringView("_notice.dat"),
    QLatin1StringView("_files.dat"), QLatin1StringView("_excludedsubdirs.dat")};

// `folder` ending with "/" (empty stays empty).
QString WithFolderSlash(const QString &folder);
// True when `name` can be one file-name component: the side files are made from it.
bool IsProjectNameComponent(const QString &name);
// `folder` relative to `projectDir` with "/" ("" for the project folder itself,
// else ending with "/"); an absolute path when there is no relative form.
QString ProjectRelativeFolder(const QString &folder, const QString &projectDir);
// A file relative to `projectDir`, written with "/".
QString ProjectRelativeFile(const QString &fileName, const QString &projectDir);
// A stored folder ("\" or "/") resolved against `projectDir`, ending with "/";
// empty gives the project folder.
QString ResolveProjectFolder(const QString &value, const QString &projectDir);
QString ResolveProjectFile(const QString &value, const QString &projectDir);
// True when `path` lies inside `folder` (whole path components, cleaned paths).
bool PathInsideProjectFolder(const QString &path, const QString &folder);
// True when a document belongs to the project: listed in Files or inside FilesDir.
bool ProjectHoldsFile(const TProjectInfo &info, const QString &fileName);
// False for a working folder whose deletion would take more than a site with
// it: the root, the home folder, or a folder holding the program's own folders.
bool ProjectFilesDirMayBeDeleted(const QString &filesDir);
// ProjectDir + Name + suffix.
QString ProjectSideFile(const TProjectInfo &info, const QString &suffix);

// Reads the project file into `info` (lists emptied, side files untouched).
// False with `refusal` set when the file gives no usable name.
bool ReadProjectFile(const QString &fileName, TProjectInfo &info);
// Creates missing side files and reads Files and ExcludedSubDirs; false when
// any of it failed (what was read stays).
bool LoadProjectSideFiles(TProjectInfo &info);
// Writes one list side file atomically.
bool WriteProjectList(const QString &fileName, const QStringList &lines, QString *error = nullptr);

// The data of a project-tree node, kept in the node's item data.
struct TProjectFile {
  QString Path;  // absolute, without trailing "/"
  bool IsFile = false;
  bool IsExtraFile = false;
};
void SetProjectFile(QTreeWidgetItem *node, const TProjectFile &file);
// None for a node without data.
std::optional<TProjectFile> ProjectFileOf(const QTreeWidgetItem *node);
