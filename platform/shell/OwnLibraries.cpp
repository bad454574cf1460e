// Loading the program's own libraries on first use.
#include "platform/shell/OwnLibraries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

QString OwnLibraryFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<const void *>(&OwnLibraryFolder), &info) || !info.dli_fname)
    return QCoreApplication::applicationDirPath();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

void *OwnLibraryEntry(const QString &name, const char *entry, QString *error, const QString &folder) {
  QLibrary library(QDir(folder.isEmpty() ? OwnLibraryFolder() : folder).filePath(name));
  // What the library made (threads, hooks, objects) lives until the end of the run.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  void *found = library.load() ? reinterpret_cast<void *>(library.resolve(entry)) : nullptr;
  if (!found) {
    if (error)
      *error = library.errorString();
    library.unload();
  }
  return found;
}
