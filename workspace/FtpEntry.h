// The rows of the FTP list: one remote entry each, its sort order and its size text.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTreeWidgetItem>

struct TFtpListItem;

// One remote file or folder as a row of the FTP list holds it.
struct TFTPEntry {
  QString Name;        // exactly as listed
  quint8 ItemType = 1; // 0 folder, 1 file
  bool IsUnixEntry = false;
  QString GroupName;
  QString OwnerName;
  QString GroupPermissions;
  QString OwnerPermissions;
  QString OtherPermissions;
  QDateTime ModifiedDate;
  QString Attributes;
  qint64 Size = 0;
};

TFTPEntry FtpEntryFromItem(const TFtpListItem &item);

// A row of the FTP list; it owns its entry, so the entry goes with the row.
class TFtpListRow : public QTreeWidgetItem {
public:
  explicit TFtpListRow(const TFTPEntry &entry);
  TFTPEntry Entry;
  // The name's natural-order key, made once: sorting compares it many times.
  QString NameKey;
  bool IsFolder() const { return Entry.ItemType == 0; }
};

// The order of the FTP list: folders before files when ascending (after them when
// descending), then the column's values in natural order, the names breaking ties.
int CompareFtpRows(const TFtpListRow &a, const TFtpListRow &b, int column, bool descending);

// A size as the explorer shows it: whole KB rounded up, 0 to 1023 bytes giving 1 KB.
QString FtpSizeText(qint64 size);
