// The open project's record, its project file and its side files.
#include "workspace/uProjectInfo.h"

#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidgetItem>

// Keeps the one record of the open project and converts between the paths stored in its files and
// the absolute ones the program compares. ReadProjectFile fills the name and folders;
// LoadProjectSideFiles comes after it, because it builds the side file names from ProjectDir and
// Name and appends to the lists ReadProjectFile has emptied. The path tests compare plain strings,
// so they rely on both sides having the same cleaned spelling. SetProjectFile and ProjectFileOf
// keep a tree node's record in its item data.
TProjectInfo ProjectInfo;


namespace {

// SetProjectFile writes all three roles; ProjectFileOf takes a valid kPathRole as the sign that a
// node carries a record.
constexpr int kPathRole = Qt::UserRole + 10, kIsFileRole = Qt::UserRole + 11, kIsExtraRole = Qt::UserRole + 12;

QString Slashed(const QString &path) { return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')); }

QString WithSlash(const QString &folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// cleanPath drops a trailing slash, so it is put back afterwards: "C:\site\..\www" becomes
// "C:/www/". An empty folder would come out as "/", which is why PathInsideProjectFolder turns it
// away before calling this.
QString CleanFolder(const QString &folder) { return WithSlash(QDir::cleanPath(Slashed(folder))); }

}  // namespace

QString WithFolderSlash(const QString &folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool IsProjectNameComponent(const QString &name) {
  // The name is joined between ProjectDir and a suffix, so a separator in it would move the side
  // files to another folder: "a/b" would give "a/b_todo.dat".
  return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString ProjectRelativeFolder(const QString &folder, const QString &projectDir) {
  if (folder.isEmpty())
    return QString();
  // With the project in "/p/site/", the folder "/p/site/img" gives "img" and a neighbour "/p/lib"
  // gives "../lib"; the slash is added at the end.
  const QString relative = QDir(CleanFolder(projectDir)).relativeFilePath(QDir::cleanPath(Slashed(folder)));
  if (relative.isEmpty() || relative == QLatin1String("."))
    return QString();
  return WithSlash(relative);
}

QString ProjectRelativeFile(const QString &fileName, const QString &projectDir) {
  if (fileName.isEmpty())
    return QString();
  return QDir(CleanFolder(projectDir)).relativeFilePath(QDir::cleanPath(Slashed(fileName)));
}

QString ResolveProjectFolder(const QString &value, const QString &projectDir) {
  const QString stored = Slashed(value);
  if (stored.isEmpty())
    return CleanFolder(projectDir);
  // With projectDir "/p/site/", a stored "..\lib" is joined to "/p/site/../lib" and cleaned to
  // "/p/lib/"; an absolute value skips the join.
  return CleanFolder(QDir::isAbsolutePath(stored) ? stored : CleanFolder(projectDir) + stored);
}

QString ResolveProjectFile(const QString &value, const QString &projectDir) {
  const QString stored = Slashed(value);
  // An empty file value stays empty instead of turning into the project folder, so "no start file"
  // can be told apart.
  if (stored.isEmpty())
    return QString();
  return QDir::cleanPath(QDir::isAbsolutePath(stored) ? stored : CleanFolder(projectDir) + stored);
}

bool PathInsideProjectFolder(const QString &path, const QString &folder) {
  if (folder.isEmpty() || path.isEmpty())
    return false;
  // The slash ending the folder makes the prefix stop at a whole component: "/p/site2/a.php" is
  // not inside "/p/site/". The folder itself is not inside either, as its cleaned path has no
  // slash at the end.
  return QDir::cleanPath(Slashed(path)).startsWith(CleanFolder(folder));
}

bool ProjectHoldsFile(const TProjectInfo &info, const QString &fileName) {
  // The list is searched for the exact string, so `fileName` must be spelled as
  // LoadProjectSideFiles stores it; the folder test cleans the path itself.
  return info.Files.contains(fileName) || PathInsideProjectFolder(fileName, info.FilesDir);
}

bool ProjectFilesDirMayBeDeleted(const QString &filesDir) {
  const QString given = Slashed(filesDir).trimmed();
  if (given.isEmpty())
    return false;
  // Links resolved, so a link to the home folder counts as the home folder.
  const auto real = [](const QString &path) {
    // canonicalFilePath is empty for a path that does not exist, so the absolute path stands in
    // for it.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return CleanFolder(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
  };
  const QString folder = real(given);
  if (folder == QLatin1String("/") || folder == real(QDir::homePath()))
    return false;
  // The test asks whether the program's folder lies in the given one: with user data in
  // "/home/u/data/app/", deleting "/home/u/data/" is refused.
  for (const QString &own : {UserDataDir(), ProgramDir()})
    if (!own.isEmpty() && real(own).startsWith(folder))
      return false;
  return true;
}

QString ProjectSideFile(const TProjectInfo &info, const QString &suffix) { return info.ProjectDir + info.Name + suffix; }

bool ReadProjectFile(const QString &fileName, TProjectInfo &info) {
  const TMemIniFile ini(fileName);
  const QString options = QStringLiteral("Options"), dir = QStringLiteral("Dir");
  const QString name = ini.ReadString(options, QStringLiteral("Name"), QString());
  // Tested before the first field is written, so a refused file leaves `info` as it was.
  if (!IsProjectNameComponent(name))
    return false;
  const QString projectDir = CleanFolder(QFileInfo(fileName).absolutePath());
  info.Name = name;
  info.ProjectDir = projectDir;
  info.AskCloseFiles = true;
  info.ExcludedSubDirs.clear();
  info.Files.clear();
  info.UseStartFile = ini.ReadBool(options, QStringLiteral("UseStartFile"), false);
  info.StartFile = ResolveProjectFile(ini.ReadString(options, QStringLiteral("StartFile"), QString()), projectDir);
  info.FilesDir = ResolveProjectFolder(ini.ReadString(dir, QStringLiteral("Files"), QString()), projectDir);
  info.BackupDir = ResolveProjectFolder(ini.ReadString(dir, QStringLiteral("Backup"), QString()), projectDir);
  info.ImagesDir = ResolveProjectFolder(ini.ReadString(dir, QStringLiteral("Images"), QString()), projectDir);
  info.CssDir = ResolveProjectFolder(ini.ReadString(dir, QStringLiteral("Css"), QString()), projectDir);
  info.IncludesDir = ResolveProjectFolder(ini.ReadString(dir, QStringLiteral("Includes"), QString()), projectDir);
  // Open is not touched here; setting it is left to the caller.
  return true;
}

bool WriteProjectList(const QString &fileName, const QStringList &lines, QString *error) {
  return WriteProgramLines(fileName, lines, error);
}

bool LoadProjectSideFiles(TProjectInfo &info) {
  bool ok = true;
  // Missing files are created empty first, so a new project reads as empty lists instead of
  // failing below. A failure is noted in `ok`, and the remaining files are still handled.
  for (QLatin1StringView suffix : kProjectSideSuffixes) {
    const QString file = ProjectSideFile(info, suffix);
    if (!QFileInfo::exists(file) && !WriteProjectList(file, {}))
      ok = false;
  }
  QStringList lines;
  if (ReadProgramLines(ProjectSideFile(info, QStringLiteral("_files.dat")), lines)) {
    for (const QString &line : lines)
      if (!line.isEmpty())
        info.Files << QDir::cleanPath(Slashed(line));
  } else {
    ok = false;
  }
  lines.clear();
  if (ReadProgramLines(ProjectSideFile(info, QStringLiteral("_excludedsubdirs.dat")), lines)) {
    // The tree looks its folders up in this list in lower case with a slash at the end, so
    // "C:\Site\Cache" is kept as "c:/site/cache/".
    for (const QString &line : lines)
      if (!line.isEmpty())
        info.ExcludedSubDirs << CleanFolder(line).toLower();
  } else {
    ok = false;
  }
  return ok;
}

void SetProjectFile(QTreeWidgetItem *node, const TProjectFile &file) {
  node->setData(0, kPathRole, file.Path);
  node->setData(0, kIsFileRole, file.IsFile);
  node->setData(0, kIsExtraRole, file.IsExtraFile);
}

std::optional<TProjectFile> ProjectFileOf(const QTreeWidgetItem *node) {
  if (!node || !node->data(0, kPathRole).isValid())
    return std::nullopt;
  return TProjectFile{node->data(0, kPathRole).toString(), node->data(0, kIsFileRole).toBool(),
                      node->data(0, kIsExtraRole).toBool()};
}
