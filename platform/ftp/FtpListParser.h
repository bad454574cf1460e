// Parsers of directory listings (LIST) in the Unix and the DOS/IIS style.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a listing, as the FTP explorer shows it.
struct TFtpListItem {
  enum TItemType { File, Folder, Link, Other };
  QString Name;           // exactly as listed: blanks inside and at the end are kept
  TItemType ItemType = File;
  qint64 Size = 0;         // 0 for folders and when the listing gives no size
  QDateTime ModifiedDate; // the wall-clock time the listing shows
  bool IsUnixEntry = false;
  QString OwnerName;
  QString GroupName;
  QString OwnerPermissions;  // "rwx" triplets of a Unix line
  QString GroupPermissions;
  QString OtherPermissions;
  QString Attributes;     // the permission text of a Unix line, "<DIR>" or empty for DOS
  QString LinkTarget;     // a Unix link's "-> target"
};

// Parses one line; false for lines that are no entry ("total 12", blank lines,
// lines of an unknown format). `now` decides the year of Unix dates that show a
// time instead of a year (the last year when the date would lie in the future).
bool ParseFtpListLine(const QString &line, TFtpListItem &item,
                      const QDateTime &now = QDateTime::currentDateTime());

// Parses the lines of a listing and drops those that are no entry.
QList<TFtpListItem> ParseFtpListing(const QStringList &lines,
                                    const QDateTime &now = QDateTime::currentDateTime());
