// Turning a local file name into the address a local web server serves it under.
#pragma once

#include <QString>
#include <QStringList>

// `localFolders` holds the lines of locals.dat: local folder, web address and a
// third field joined by "$~separator~$". The first line whose folder contains
// `path` maps it: the address, then the rest of the path with "/" between the
// parts. A folder contains a path only as a whole leading part of it, with
// letter case as it stands ("/srv/www" holds "/srv/www/a.php", never
// "/srv/www2/a.php"); an empty folder or a line without an address maps
// nothing. No match gives an empty text.
QString MapFileToWebAddress(const QString &path, const QStringList &localFolders);
