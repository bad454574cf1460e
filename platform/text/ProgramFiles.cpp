// Reading and writing the program's own text files (settings, lists, language files).
#include "platform/text/ProgramFiles.h"

#include "platform/text/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

QString DecodeProgramText(const QByteArray &bytes) {
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF"))
    view = view.sliced(3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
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

bool WriteFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error,
                     QFileDevice::Permissions permissions) {
  QSaveFile file(fileName);
  const auto fail = [&](const QString &why) {
    if (error)
      *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), why);
    file.cancelWriting();
    return false;
  };
  // Unbuffered: a buffered write that the disk cuts short is flushed only by
  // commit(), which then keeps the truncated file and reports success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return fail(file.errorString());
  if (permissions && !file.setPermissions(permissions))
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
  if (!file.commit())
    return fail(file.errorString());
  if (permissions)
    QFile::setPermissions(fileName, permissions);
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
