// Turning a local file name into the address a local web server serves it under.
#include "services/uWebAddress.h"

#include <QDir>

namespace {
// Splits each configured line at this separator, compares its folder with the file's path in "/"
// notation, and joins the first match's address to what remains of the path.
constexpr QLatin1StringView kSeparator{"$~separator~$"};

// The folder without its trailing separators, "/" kept as "/".
QString TrimFolder(QString folder) {
  folder = QDir::fromNativeSeparators(folder);
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
    folder.chop(1);
  return folder;
}
}  // namespace

QString MapFileToWebAddress(const QString &path, const QStringList &localFolders) {
  if (path.isEmpty())
    return QString();
  const QString file = QDir::fromNativeSeparators(path);
  for (const QString &line : localFolders) {
    const QStringList fields = line.split(kSeparator);
    if (fields.size() < 2 || fields.at(0).trimmed().isEmpty())
      continue;
    const QString folder = TrimFolder(fields.at(0));
    QString rest;
    // The root needs its own branch: the general one expects a slash after the folder, which
    // "/a.php" lacks at position 1.
    if (folder == QLatin1String("/") && file.startsWith(QLatin1Char('/')))
      rest = file.mid(1);
    else if (file.startsWith(folder) && file.size() > folder.size() && file.at(folder.size()) == QLatin1Char('/'))
      rest = file.mid(folder.size() + 1);
    else if (file != folder)
      continue;
    QString address = fields.at(1);
    // A path equal to the folder leaves rest empty, and the address is then returned without an
    // added slash.
    if (!rest.isEmpty() && !address.endsWith(QLatin1Char('/')))
      address += QLatin1Char('/');
    return address + rest;
  }
  return QString();
}
