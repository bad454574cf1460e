// Loading the network library when the first FTP session or HTTP request starts.
#include "platform/net/NetLibrary.h"

#include "platform/shell/OwnLibraries.h"

namespace {

QString &NetLibraryFolder() {
  static QString folder;
  return folder;
}

}  // namespace

void SetNetLibraryFolder(const QString &folder) { NetLibraryFolder() = folder; }

void *NetLibraryEntry(const char *entry, QString *error) {
  QString why;
  void *found = OwnLibraryEntry(QStringLiteral("halvetra_net"), entry, &why, NetLibraryFolder());
  if (!found && error)
    *error = QStringLiteral("Die Netzwerk-Komponente konnte nicht geladen werden: ") + why;
  return found;
}
