// The entries of one folder straight from the directory read.
#include "platform/shell/DirEntries.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Lists a folder through opendir and readdir and hands each entry to a callback with its kind and
// whether it is a link. The kind comes from the directory record where that settles it; links and
// untyped records cost a stat relative to the open folder. Separate helpers join a folder and an
// entry name into a path, and read the device and inode numbers that show whether two paths lead
// to the same folder.
TDirEntryKind KindOfMode(mode_t mode) {
  return S_ISREG(mode) ? TDirEntryKind::File : S_ISDIR(mode) ? TDirEntryKind::Folder : TDirEntryKind::Other;
}

}  // namespace

bool ReadDirEntries(const QString &folder, const std::function<bool(const TDirEntry &entry)> &visit) {
  DIR *dir = ::opendir(QFile::encodeName(folder).constData());
  if (!dir)
    return true;
  const int fd = ::dirfd(dir);
  bool whole = true;
  while (const dirent *item = ::readdir(dir)) {
    const std::string_view name(item->d_name);
    if (name == "." || name == "..")
      continue;
    TDirEntry entry;
    entry.Name = name;
    switch (item->d_type) {
    case DT_REG: entry.Kind = TDirEntryKind::File; break;
    case DT_DIR: entry.Kind = TDirEntryKind::Folder; break;
    case DT_LNK:
    case DT_UNKNOWN: {
      entry.Link = item->d_type == DT_LNK;
      struct stat target;
      if (::fstatat(fd, item->d_name, &target, 0) == 0)
        entry.Kind = KindOfMode(target.st_mode);
      else
        entry.Kind = TDirEntryKind::Other;
      // The call above followed a possible link, so only a second look that does not follow can
      // tell whether the entry itself is one.
      if (item->d_type == DT_UNKNOWN) {
        struct stat own;
        entry.Link = ::fstatat(fd, item->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(own.st_mode);
      }
      break;
    }
    default: entry.Kind = TDirEntryKind::Other; break;
    }
    // Breaking out, not returning, lets the closedir below run.
    if (!visit(entry)) {
      whole = false;
      break;
    }
  }
  ::closedir(dir);
  return whole;
}

QString DirEntryPath(const QString &folder, const TDirEntry &entry) {
  const std::string_view name = entry.Name;
  bool ascii = true;
  for (const char c : name)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Only names with bytes from 0x80 up need the file name decoding; ASCII bytes read the same as
  // Latin-1.
  if (!ascii)
    return folder + QFile::decodeName(QByteArray(name.data(), qsizetype(name.size())));
  QString path;
  path.reserve(folder.size() + qsizetype(name.size()));
  path += folder;
  path += QLatin1StringView(name.data(), qsizetype(name.size()));
  return path;
}

bool FolderIdentity(const QString &folder, TFolderIdentity &identity) {
  struct stat info;
  if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
    return false;
  identity.Device = info.st_dev;
  identity.Inode = info.st_ino;
  return true;
}
