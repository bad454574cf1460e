// The FTP list's rows: entries from parsed listing lines, their order and size texts.
#include "workspace/FtpEntry.h"

#include "platform/ftp/FtpListParser.h"
#include "services/TextHelpers.h"

#include <QLocale>

TFTPEntry FtpEntryFromItem(const TFtpListItem &item) {
  TFTPEntry entry;
  entry.Name = item.Name;
  // Whatever the parser does not call a folder counts as a file.
  entry.ItemType = item.ItemType == TFtpListItem::Folder ? 0 : 1;
  entry.IsUnixEntry = item.IsUnixEntry;
  if (item.IsUnixEntry) {
    entry.GroupName = item.GroupName;
    entry.OwnerName = item.OwnerName;
    entry.GroupPermissions = item.GroupPermissions;
    entry.OwnerPermissions = item.OwnerPermissions;
    entry.OtherPermissions = item.OtherPermissions;
  }
  entry.ModifiedDate = item.ModifiedDate;
  entry.Attributes = item.Attributes;
  // A size listed for a folder is dropped.
  entry.Size = entry.ItemType == 0 ? 0 : item.Size;
  return entry;
}

// The column texts are not set here, though CompareFtpRows reads them. NameKey does not follow
// later changes to Entry.Name.
TFtpListRow::TFtpListRow(const TFTPEntry &entry) : Entry(entry), NameKey(NaturalSortKey(entry.Name)) {}

int CompareFtpRows(const TFtpListRow &a, const TFtpListRow &b, int column, bool descending) {
  const int sign = descending ? -1 : 1;
  if (a.IsFolder() != b.IsFolder())
    return a.IsFolder() ? -sign : sign;
  int result = 0;
  // Dates are compared as values, since their texts need not sort by time. Column 0 leaves the
  // result at 0, so the name key decides.
  if (column == 3) {
    const QDateTime &x = a.Entry.ModifiedDate, &y = b.Entry.ModifiedDate;
    result = x < y ? -1 : y < x ? 1 : 0;
  } else if (column > 0) {
    result = NaturalCompare(a.text(column), b.text(column));
  }
  if (result == 0)
    result = QString::localeAwareCompare(a.NameKey, b.NameKey);
  result = result < 0 ? -1 : result > 0 ? 1 : 0;
  // The sign also turns the tie-break: with equal dates, descending order puts "b" before "a".
  return sign * result;
}

QString FtpSizeText(qint64 size) {
  const qint64 kb = size / 1024;
  return QLocale().toString(kb == 0 ? 1 : kb + 1) + QStringLiteral(" KB");
}
