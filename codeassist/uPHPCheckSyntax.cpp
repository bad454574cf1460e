// The PHP interpreter run of a document model: syntax check or page run, output kept in the model.
#include "services/FileHelpers.h"
#include "services/ProcessRunner.h"
#include "codeassist/uPHPInspector.h"
#include "platform/text/ProgramFiles.h"
#include "platform/text/Windows1252.h"
#include "services/uPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVersionNumber>

namespace {

// The text as lines ending in CR LF, in the document's encoding with its byte-order mark.
QByteArray EncodeForRun(const QString &text, int fileType) {
  QString joined;
  joined.reserve(text.size() + 64);
  for (const QString &line : SplitTextLines(text)) {
    joined += line;
    joined += QLatin1String("\r\n");
  }
  switch (fileType) {
  case 0:
    return EncodeWindows1252(joined);
  case 2:
    return QByteArray("\xEF\xBB\xBF") + joined.toUtf8();
  case 3:
  case 4: {
    const bool little = fileType == 3;
    QByteArray out(little ? "\xFF\xFE" : "\xFE\xFF");
    out.reserve(2 + joined.size() * 2);
    for (const QChar c : joined) {
      const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
      out += little ? low : high;
      out += little ? high : low;
    }
    return out;
  }
  default:
    return joined.toUtf8();
  }
}

// The folder of the document; the user data folder for an untitled one. A name that is not an
// absolute path has no folder of its own (it would resolve against the process's current folder).
QString RunFolder(const QString &fileName) {
  const QFileInfo info(fileName);
  if (!fileName.isEmpty() && info.isAbsolute() && QFileInfo(info.absolutePath()).isDir())
    return info.absolutePath();
  return UserDataDir();
}

bool IsLineBreakTag(const QString &line) {
  const QString t = line.trimmed();
  return t == QLatin1String("<br>") || t == QLatin1String("<br />");
}

bool IsProgram(const QFileInfo &info) { return info.isFile() && info.isExecutable(); }

// The folders of PATH in their order; relative entries would depend on the current folder and are left out.
QStringList SearchFolders() {
  QStringList folders;
  for (const QString &entry : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(entry))
      folders << entry;
  return folders;
}

// "php8" or "php8.N" in the folder, the highest version first; empty when there is none.
QString VersionedPhpIn(const QString &folder) {
  static const TRegex versioned(QStringLiteral("^php8(\\.[0-9]+)*$"));
  QString best;
  QVersionNumber bestVersion;
  const QDir dir(folder);
  for (const QString &name : dir.entryList({QStringLiteral("php8*")}, QDir::Files | QDir::Executable, QDir::Name)) {
    if (!versioned.Contains(name) || !IsProgram(QFileInfo(dir.filePath(name))))
      continue;
    const QVersionNumber version = QVersionNumber::fromString(name.mid(3));
    if (best.isEmpty() || version > bestVersion) {
      best = dir.filePath(name);
      bestVersion = version;
    }
  }
  return best;
}

}  // namespace

TPhpInterpreter FindPhpInterpreter(const QString &configured) {
  TPhpInterpreter found;
  const QString setting = QStringLiteral("Einstellung [Other] PHPExecutable: ");
  if (!configured.trimmed().isEmpty()) {
    found.Tried = setting + configured;
    // A configured file is taken as it is, so a run that cannot start it says why.
    if (QFileInfo(configured).isFile())
      found.Path = configured;
    return found;
  }
  found.Tried = setting + QStringLiteral("leer$line_break$Im Suchpfad (PATH) gesucht: php, php8*");
  const QStringList folders = SearchFolders();
  for (const QString &folder : folders) {
    const QFileInfo php(QDir(folder).filePath(QStringLiteral("php")));
    if (IsProgram(php)) {
      found.Path = php.filePath();
      return found;
    }
  }
  for (const QString &folder : folders) {
    found.Path = VersionedPhpIn(folder);
    if (!found.Path.isEmpty())
      return found;
  }
  return found;
}

TPhpInterpreter TPHPSource::FindInterpreter() const { return FindPhpInterpreter(PhpExecutable); }

bool TPHPSource::CheckSyntax(int mode, const QString &fileName, int fileType) {
  FRunStatus = rsRan;
  FRunError.clear();
  const QString interpreter = FindInterpreter().Path;
  if (interpreter.isEmpty()) {
    FRunStatus = rsNoInterpreter;
    return true;
  }

  const QString folder = RunFolder(fileName);
  const QString tempFile = CreateTempFileName(folder, QStringLiteral("htm"));
  if (tempFile.isEmpty()) {
    FRunStatus = rsNoTempFile;
    return true;
  }
  struct TRemoveLater {
    QString Name;
    ~TRemoveLater() { QFile::remove(Name); }
  } removeLater{tempFile};

  {
    QFile file(tempFile);
    const QByteArray bytes = EncodeForRun(Text, fileType);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
      FRunStatus = rsNoTempFile;
      FRunError = file.errorString();
      return true;
    }
  }
  ErrorLines.clear();
  RunOutput.clear();
  RunOutputBytes.clear();

  // Every option stands before the file: PHP hands whatever follows the file to the script.
  // No argument carries shell quotes, and log_errors=Off keeps the CLI from repeating each error
  // on stderr.
  QStringList arguments;
  const QString ini = PhpIni.trimmed();
  if (!ini.isEmpty() && QFileInfo(ini).isFile())
    arguments << QStringLiteral("-c") << ini;
  arguments << QStringLiteral("-d") << QStringLiteral("display_errors=On") << QStringLiteral("-d")
            << QStringLiteral("error_reporting=E_ALL | E_STRICT") << QStringLiteral("-d")
            << QStringLiteral("log_errors=Off") << QStringLiteral("-e")
            << (mode == 0 ? QStringLiteral("-l") : QStringLiteral("-f")) << tempFile;

  int exitCode = 0;
  QString startError;
  if (!RunProcessCaptureOutput(folder, interpreter, arguments, ErrorLines, exitCode, &startError,
                               TProcessOutput::Merged, &RunOutputBytes)) {
    FRunStatus = startError.isEmpty() ? rsBusy : rsStartFailed;
    FRunError = startError;
    ErrorLines.clear();
    return true;
  }

  if (exitCode == ProcessAbortedExitCode) {
    // What the interpreter wrote before it was stopped stays readable; it is no page.
    FRunStatus = rsAborted;
    ErrorLines.removeIf(IsLineBreakTag);
    RunOutputBytes.clear();
    return true;
  }
  if (exitCode == 0) {
    RunOutput = ErrorLines;
    ErrorLines.clear();
    return true;
  }
  // Only a run that ended well has a page.
  RunOutputBytes.clear();
  ErrorLines.removeIf(IsLineBreakTag);
  if (ErrorLines.isEmpty())
    return true;
  if (ErrorLines.size() == 1) {
    static const TRegex noErrors(QStringLiteral("(?i)No syntax errors detected in (.*)"), roDotAll);
    return noErrors.Contains(ErrorLines.first());
  }
  return false;
}
