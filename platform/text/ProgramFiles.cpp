// Reading and writing the program's own text files (settings, lists, language files).
#include "platform/text/ProgramFiles.h"

#include "platform/text/TextMemory.h"
#include "platform/text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

QString DecodeProgramText(const QByteArray &bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF"))
    view = view.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = DecodeIntoBigBuffer(utf8, view);
  if (!utf8.hasError())
    return text;
  return DecodeWindows1252(bytes);
}

bool ReadProgramText(const QString &fileName, QString &text) {
  text.clear();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  text = DecodeProgramText(file.readAll());
  return file.error() == QFileDevice::NoError;
}

QStringList SplitTextLines(const QString &text) {
  QStringList lines;
  const qsizetype n = text.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << text.mid(start, i - start);
      if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
        ++i;
      start = i + 1;
    }
  }
  if (start < n)
    lines << text.mid(start);
  return lines;
}

bool FitsOneLine(const QString &text) {
  for (const QChar c : text)
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
      return false;
  return true;
}

bool ReadProgramLines(const QString &fileName, QStringList &lines) {
  QString text;
  const bool ok = ReadProgramText(fileName, text);
  lines = SplitTextLines(text);
  return ok;
}

QStringList ReadSortedProgramLines(const QString &fileName) {
  QStringList lines;
  ReadProgramLines(fileName, lines);
  lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
  SortLinesIgnoringCase(lines);
  return lines;
}

namespace {
bool LessIgnoringCase(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; }
}  // namespace

void SortLinesIgnoringCase(QStringList &lines) { std::stable_sort(lines.begin(), lines.end(), LessIgnoringCase); }

qsizetype SortedLineIndex(const QStringList &lines, const QString &line) {
  return std::lower_bound(lines.begin(), lines.end(), line, LessIgnoringCase) - lines.begin();
}

namespace {
std::function<bool(const QString &)> &AtomicWriteFault() {
  static std::function<bool(const QString &)> fault;
  return fault;
}
}  // namespace

void SetAtomicWriteFault(std::function<bool(const QString &fileName)> fault) {
  AtomicWriteFault() = std::move(fault);
}

namespace {

constexpr QLatin1StringView kTemporaryTag{".hvsave-"};
constexpr int kTemporaryTailLength = 6;

QString RandomTail() {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString tail;
  for (int i = 0; i < kTemporaryTailLength; ++i)
    tail += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
  return tail;
}

// The file a write replaces: a symbolic link is written through to its target.
QString FinalFileName(const QString &fileName) {
  QFileInfo info(fileName);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
    info.setFile(info.symLinkTarget());
  return info.isSymLink() ? fileName : info.filePath();
}

}  // namespace

bool IsAtomicWriteTemporaryName(const QString &name) {
  if (!name.startsWith(QLatin1Char('.')) || name.size() < 2 + kTemporaryTag.size() + kTemporaryTailLength)
    return false;
  const qsizetype tagAt = name.size() - kTemporaryTailLength - kTemporaryTag.size();
  if (QStringView(name).sliced(tagAt, kTemporaryTag.size()) != kTemporaryTag)
    return false;
  for (const QChar c : QStringView(name).last(kTemporaryTailLength))
    if (!(c.unicode() < 128 && c.isLetterOrNumber()))
      return false;
  return true;
}

bool WriteFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error,
                     QFileDevice::Permissions permissions) {
  const QString target = FinalFileName(fileName);
  const QFileInfo targetInfo(target);
  // The temporary sits beside the file, so the rename never crosses file
  // systems; its name is one no other file has (see IsAtomicWriteTemporaryName).
  QFile file;
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.setFileName(targetInfo.path() + QStringLiteral("/.") + targetInfo.fileName() + kTemporaryTag + RandomTail());
    // Unbuffered: a buffered write that the disk cuts short would be flushed
    // only at close, where a short write is easy to miss.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
      break;
    if (!QFileInfo::exists(file.fileName()))
      break;  // not a clash of random names: the folder refuses the file
  }
  const auto fail = [&](const QString &why) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), why);
    if (file.isOpen()) {
      file.close();
      file.remove();
    }
    return false;
  };
  if (!file.isOpen())
    return fail(file.errorString());
  // The file keeps its permissions; a new one gets the default ones. Set
  // before the text is written, so a saved password is never readable by others.
  const QFileDevice::Permissions wanted = permissions ? permissions
                                          : targetInfo.exists() ? targetInfo.permissions()
                                                                : QFileDevice::Permissions();
  if (wanted && !file.setPermissions(wanted))
    return fail(file.errorString());
  // A full disk makes a write return short without an error; writing the rest
  // then fails with the system's reason.
  for (qsizetype done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
    if (written < 0)
      return fail(file.errorString());
    if (written == 0)
      return fail(QString::fromLocal8Bit(std::strerror(errno ? errno : EIO)));
    done += written;
  }
  if (AtomicWriteFault() && AtomicWriteFault()(fileName))
    return fail(QStringLiteral("No space left on device"));
  if (::fsync(file.handle()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  const QString temporary = file.fileName();
  file.close();
  if (file.error() != QFileDevice::NoError) {
    QFile::remove(temporary);
    return fail(file.errorString());
  }
  // rename() replaces the old file in one step: readers see the old or the new text.
  if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
    const int reason = errno;
    QFile::remove(temporary);
    return fail(QString::fromLocal8Bit(std::strerror(reason)));
  }
  return true;
}

bool WriteProgramLines(const QString &fileName, const QStringList &lines, QString *error,
                       QFileDevice::Permissions permissions) {
  QByteArray bytes;
  for (const QString &line : lines) {
    bytes += line.toUtf8();
    bytes += "\r\n";
  }
  return WriteFileAtomic(fileName, bytes, error, permissions);
}
