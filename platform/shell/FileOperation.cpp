// File operations for the explorer: copy, move (also across file systems), rename and delete to the trash.
#include "platform/shell/FileOperation.h"

#include "platform/shell/Trash.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Carries out copy, move, rename and delete for a list of sources, and creates folders. Execute
// resets the state of the previous run and passes copies and moves to Transfer one source at a
// time, which settles name clashes and merges folders before MoveEntry or CopyEntry does the work.
// A move tries a rename first and turns to copying and deleting only across file systems. Errors
// of these operations go through Report, which records and shows them and answers false, while a
// cancelled question sets FCancelled, which ends the Transfer loops.
std::function<int(const QString &from, const QString &to)> TFileOperation::RenameCall =
    [](const QString &from, const QString &to) {
      return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    };

namespace {

// Works on the written path and resolves no links. It also drops a trailing "/", without which the
// file name taken from "/a/b/" in Transfer would be empty instead of "b".
QString Clean(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// QFileInfo::exists follows links, so a link that leads nowhere would count as missing without the
// first test.
bool Exists(const QString &path) { return QFileInfo(path).isSymLink() || QFileInfo::exists(path); }

bool IsRealDir(const QString &path) {
  const QFileInfo info(path);
  return info.isDir() && !info.isSymLink();
}

// Inside a folder means below it as a path, for the written and the resolved form.
bool IsSameOrInside(const QString &folder, const QString &path) {
  // The added "/" keeps "/a/bc" from counting as inside "/a/b". An empty folder, which is what a
  // path that cannot be resolved gives, contains nothing.
  const auto inside = [](const QString &a, const QString &b) {
    return !a.isEmpty() && (b == a || b.startsWith(a.endsWith(QLatin1Char('/')) ? a : a + QLatin1Char('/')));
  };
  if (inside(Clean(folder), Clean(path)))
    return true;
  // The resolved forms catch a target reached through a link: if "/l" points to "/a", then "/l/x"
  // lies inside "/a" although the written paths differ.
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  QString canonicalPath = QFileInfo(path).canonicalFilePath();
  if (canonicalPath.isEmpty())  // a target that does not exist yet: its folder
    canonicalPath = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() + QLatin1Char('/') +
                    QFileInfo(path).fileName();
  return inside(canonicalFolder, canonicalPath);
}

// Reads errno, so it must run before another call can change it.
QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QStringList Children(const QString &folder) {
  QStringList children;
  // Hidden files and system entries such as FIFOs are listed too: a name left out here would be
  // missing from the copy and would make the rmdir after a merged move fail. The list is complete
  // before the caller moves the first entry away.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext())
    children << it.next();
  children.sort();
  return children;
}

}  // namespace

bool TFileOperation::Execute() {
  FErrors.clear();
  FYesToAll = false;
  FCancelled = false;
  if (Sources.isEmpty())
    return false;
  if (Operation == TFileOperationKind::Delete)
    return DeleteAll();
  if (Operation == TFileOperationKind::Rename)
    return RenameOne();
  bool all = true;
  // A source that fails does not stop the ones after it; only a cancelled question does.
  for (const QString &source : Sources) {
    if (!Transfer(source, Destination))
      all = false;
    if (FCancelled)
      return false;
  }
  return all;
}

bool TFileOperation::Report(const QString &item, const QString &reason) {
  const QString text = Texts.Failed.arg(item, reason);
  FErrors << text;
  ShowMessageBox(Owner, text, Texts.Caption, MB_OK | MB_ICONERROR);
  return false;
}

TFileOperation::TAnswer TFileOperation::AskReplace(const QString &target) {
  // The answer holds for the rest of this Execute, entries of merged folders included.
  if (FYesToAll)
    return TAnswer::Yes;
  QMessageBox box(QMessageBox::Question, Texts.Caption, Texts.Replace.arg(target),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::Cancel, Owner);
  const int result = ExecModal(&box);
  // The real box answers with its buttons, an answerer with modal results.
  if (result == QMessageBox::YesToAll || result == mrYesToAll) {
    FYesToAll = true;
    return TAnswer::Yes;
  }
  if (result == QMessageBox::Yes || result == mrYes)
    return TAnswer::Yes;
  if (result == QMessageBox::No || result == mrNo)
    return TAnswer::No;
  // Whatever is not a yes or a no, such as closing the box, cancels the whole run.
  FCancelled = true;
  return TAnswer::Cancel;
}

bool TFileOperation::Transfer(const QString &source, const QString &targetFolder) {
  if (!Exists(source))
    return Report(source, Texts.NotFound);
  const QString from = Clean(source);
  const QString target = Clean(targetFolder) + QLatin1Char('/') + QFileInfo(from).fileName();
  // A folder copied into itself would copy its own copy without end.
  if (IsRealDir(from) && IsSameOrInside(from, targetFolder))
    return Report(source, Texts.IntoItself);
  // A move onto itself has nothing left to do and succeeds, while a copy onto itself is reported.
  if (target == from) {
    if (Operation == TFileOperationKind::Move)
      return true;
    return Report(source, Texts.SameFile);
  }
  if (Exists(target)) {
    const TAnswer answer = AskReplace(target);
    // A "no" makes the result false without adding an error, so false from Execute does not imply
    // an error message.
    if (answer != TAnswer::Yes)
      return false;
    if (IsRealDir(target) && IsRealDir(from)) {
      // Folders merge: each entry meets its own question.
      bool all = true;
      for (const QString &child : Children(from)) {
        if (!Transfer(child, target))
          all = false;
        if (FCancelled)
          return false;
      }
      // The source folder goes only when each child has moved; a child that was refused or failed
      // stays in it, and rmdir removes empty folders only.
      if (all && Operation == TFileOperationKind::Move && !QDir().rmdir(from))
        return Report(source, SystemError());
      return all;
    }
    // A folder never replaces a file, nor a file a folder, even after a yes. A link to a folder
    // counts as a file here.
    if (IsRealDir(target) != IsRealDir(from))
      return Report(source, Texts.NameExists);
  }
  return Operation == TFileOperationKind::Move ? MoveEntry(from, target) : CopyEntry(from, target);
}

bool TFileOperation::CopyEntry(const QString &source, const QString &target) {
  const QFileInfo info(source);
  if (info.isSymLink()) {
    // Links are copied as links, never followed: a link to a parent folder would loop.
    const QByteArray link = QFile::encodeName(source);
    char buffer[4096];
    // readlink writes no terminator, so one byte of the buffer is kept for it.
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (length < 0)
      return Report(source, SystemError());
    buffer[length] = '\0';
    // symlink fails on a name that is taken, so the old entry has to go first.
    if (Exists(target) && !QFile::remove(target))
      return Report(target, SystemError());
    if (::symlink(buffer, QFile::encodeName(target).constData()) != 0)
      return Report(target, SystemError());
    return true;
  }
  if (info.isDir()) {
    // A folder that is already there is filled further, since mkdir would fail on it.
    if (!IsRealDir(target) && !QDir().mkdir(target))
      return Report(target, SystemError());
    QFile::setPermissions(target, info.permissions());
    bool all = true;
    for (const QString &child : Children(source))
      if (!CopyEntry(child, target + QLatin1Char('/') + QFileInfo(child).fileName()))
        all = false;
    return all;
  }
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
    return Report(source, in.errorString());
  // Written beside the target and renamed over it once complete.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly))
    return Report(target, out.errorString());
  QByteArray chunk;
  // Reads up to 1 MiB (1 << 20 bytes) at a time. An empty chunk means the end or a read error,
  // which is why the error is checked after the loop.
  while (!(chunk = in.read(1 << 20)).isEmpty())
    if (out.write(chunk) != chunk.size())
      return Report(target, out.errorString());
  if (in.error() != QFile::NoError)
    return Report(source, in.errorString());
  // Until this call an existing target keeps its content; each earlier return drops the unfinished
  // temporary file with `out`.
  if (!out.commit())
    return Report(target, out.errorString());
  QFile::setPermissions(target, info.permissions());
  return true;
}

bool TFileOperation::MoveEntry(const QString &source, const QString &target) {
  if (RenameCall(source, target) == 0)
    return true;
  // EXDEV is the one failure that copying gets round. The test relies on RenameCall leaving errno
  // set.
  if (errno != EXDEV)
    return Report(source, SystemError());
  // Across file systems: the source goes only after the copy is complete.
  if (!CopyEntry(source, target))
    return false;
  // A link to a folder is removed as a link, so the folder it points to keeps its content.
  const bool removed = IsRealDir(source) ? QDir(source).removeRecursively() : QFile::remove(source);
  if (!removed)
    return Report(source, SystemError());
  return true;
}

bool TFileOperation::RenameOne() {
  const QString source = Sources.first();
  // For a rename, Destination holds the new bare name and not a folder, and only the first source
  // is used.
  const QString name = Destination;
  if (!Exists(source))
    return Report(source, Texts.NotFound);
  // One name only: a "/" or ".." would move the file elsewhere.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
      name.contains(QChar(0)))
    return Report(source, Texts.InvalidName);
  const QString from = Clean(source);
  const QString target = QFileInfo(from).absolutePath() + QLatin1Char('/') + name;
  // Tested before the clash check, which would otherwise find the source itself and report its
  // unchanged name as taken.
  if (target == from)
    return true;
  if (Exists(target))
    return Report(source, Texts.NameExists);
  const QByteArray fromName = QFile::encodeName(from), toName = QFile::encodeName(target);
  // rename(2) alone would replace a name that appears meanwhile.
  int result = ::renameat2(AT_FDCWD, fromName.constData(), AT_FDCWD, toName.constData(), RENAME_NOREPLACE);
  // EINVAL and ENOSYS mean that the file system or the kernel does not offer the no-replace
  // rename; only then is the plain one used, after another look at the target.
  if (result != 0 && (errno == EINVAL || errno == ENOSYS) && !Exists(target))
    result = ::rename(fromName.constData(), toName.constData());
  if (result != 0)
    return Report(source, errno == EEXIST ? Texts.NameExists : SystemError());
  return true;
}

bool TFileOperation::DeleteAll() {
  // Declining counts as cancelling: the answer is false with no error recorded. The question comes
  // once for all sources and is left out when Confirm is off.
  if (Confirm &&
      ShowMessageBox(Owner, Texts.ConfirmDelete.arg(Sources.size()), Texts.Caption, MB_YESNO | MB_ICONQUESTION) !=
          mrYes) {
    FCancelled = true;
    return false;
  }
  bool all = true;
  for (const QString &source : Sources) {
    QString error;
    // A source that cannot go to the trash is reported and stays where it is; the loop goes on
    // with the next.
    if (!MoveFileToTrash(source, &error)) {
      Report(source, Texts.NotToTrash + QStringLiteral(" (") + error + QLatin1Char(')'));
      all = false;
    }
  }
  return all;
}

bool MakeFolderIn(const QString &parent, const QString &name, QString *error) {
  const bool valid = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
                     !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
  const QByteArray path = QFile::encodeName(QDir(parent).filePath(name));
  // An invalid name skips mkdir, so errno is set beforehand to give that case a message of its
  // own. A name already taken fails in mkdir itself.
  errno = EINVAL;
  if (valid && ::mkdir(path.constData(), 0777) == 0)
    return true;
  if (error)
    *error = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}
