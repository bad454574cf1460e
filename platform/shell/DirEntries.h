// The entries of one folder straight from the directory read, for the listings that walk whole trees.
#pragma once

#include <QString>

#include <functional>
#include <string_view>

// What an entry is; a symbolic link counts as what it points to. Other: a FIFO, a socket, a
// device, a link that leads nowhere.
enum class TDirEntryKind { File, Folder, Other };

// One entry as the read gives it: no file-information object, and a look at the file itself
// only where the read leaves the kind open (symbolic links, file systems without entry types).
struct TDirEntry {
  std::string_view Name; // the name's bytes, valid during the call only
  TDirEntryKind Kind = TDirEntryKind::Other;
  bool Link = false;
  bool Hidden() const { return !Name.empty() && Name.front() == '.'; }
};

// Calls `visit` for every entry of `folder` but "." and "..", in the file system's order, until
// it answers false. Answers false when stopped so; a folder that cannot be read has no entries.
bool ReadDirEntries(const QString &folder, const std::function<bool(const TDirEntry &entry)> &visit);

// `folder` (ending in "/") followed by the entry's name, in one allocation for an ASCII name.
QString DirEntryPath(const QString &folder, const TDirEntry &entry);

// The file system's identity of the folder a path leads to (links followed); false when there is none.
struct TFolderIdentity {
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
  bool operator==(const TFolderIdentity &other) const = default;
};
bool FolderIdentity(const QString &folder, TFolderIdentity &identity);
