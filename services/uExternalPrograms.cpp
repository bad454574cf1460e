// The user's own programs and websites: entries, arguments and addresses.
#include "services/uExternalPrograms.h"

#include "services/TextHelpers.h"

#include <QProcess>
#include <QRegularExpression>

// Turns stored lines into programs to start and websites to open. A program line is split into its
// parts here, with the whole line as the name when it holds no separator; ExternalProgramArguments
// then fills the placeholders, and StartExternalProgram launches the result. The caller carries
// the values from step to step.
TExternalProgram ParseExternalProgram(const QString &line) {
  TExternalProgram entry;
  const qsizetype separator = line.indexOf(QStringLiteral("$~separator~$"));
  entry.Name = separator < 0 ? line : line.left(separator);
  SplitSeparatedEntry(line, entry.Program, entry.Parameters, entry.Folder);
  return entry;
}

QStringList ExternalProgramArguments(const QString &parameters, const QString &fileName, const QString &webName) {
  // Split before the placeholders are filled, so a file name with spaces stays one argument: "-o
  // $filename$" with "my file.txt" gives "-o" and "my file.txt".
  QStringList arguments = QProcess::splitCommand(parameters);
  for (QString &argument : arguments) {
    // One pass per argument, so a value that itself holds a placeholder's
    // text is never filled again.
    QString filled;
    qsizetype from = 0;
    while (from < argument.size()) {
      const qsizetype file = argument.indexOf(QStringLiteral("$filename$"), from);
      const qsizetype web = argument.indexOf(QStringLiteral("$webname$"), from);
      if (file < 0 && web < 0)
        break;
      // The placeholder that comes first is filled first; -1 means there is none of that kind.
      const bool isFile = file >= 0 && (web < 0 || file < web);
      const qsizetype at = isFile ? file : web;
      filled += argument.mid(from, at - from) + (isFile ? fileName : webName);
      // 10 and 9 are the lengths of the two placeholders. In "a$webname$b" the match is at 1, so
      // the search goes on at 10, the "b".
      from = at + (isFile ? 10 : 9);
    }
    argument = filled + argument.mid(from);
  }
  return arguments;
}

bool StartExternalProgram(const QString &program, const QStringList &arguments, const QString &folder,
                          QString *error) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  // The program runs on after this QProcess is destroyed; true means only that it started.
  if (process.startDetached())
    return true;
  if (error)
    *error = process.errorString();
  return false;
}

QString WebsiteCaption(const QString &line) {
  const QString caption = line.startsWith(QLatin1String("http://")) ? line.mid(7) : line;
  return EscapeAmpersands(caption, false);
}

QUrl WebsiteAddress(const QString &line) {
  static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://|mailto:)"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QString text = line.trimmed();
  return QUrl(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text, QUrl::TolerantMode);
}
