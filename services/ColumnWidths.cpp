// List column widths remembered in the settings, keyed by each column's id.
#include "services/ColumnWidths.h"

#include "platform/ini/MemIniFile.h"
#include "services/uSettingsTable.h"

#include <QHeaderView>
#include <QTreeView>

// Widths are written under ColumnId's key, and StoredColumnWidth looks them up by the same id,
// with the caption as second choice.
QString ColumnId(const QAbstractItemModel &model, int column) {
  const QString id = model.headerData(column, Qt::Horizontal, ColumnIdRole).toString();
  return id.isEmpty() ? model.headerData(column, Qt::Horizontal).toString() : id;
}

int StoredColumnWidth(const TMemIniFile &ini, const QString &section, const QString &id, const QString &caption) {
  for (const QString &key : {id, caption})
    if (!key.isEmpty() && ini.ValueExists(section, key))
      return ReadSettingInt(ini, section, key);
  return 0;
}

void WriteColumnWidths(TMemIniFile &ini, const QString &section, const QTreeView &list) {
  const QAbstractItemModel *model = list.model();
  const int count = list.header()->count();
  // Returns before the erase, so a list not yet filled keeps its stored widths.
  if (!model || count == 0)
    return;
  // Clearing first drops keys of columns that no longer exist and old caption keys replaced by
  // ids.
  ini.EraseSection(section);
  for (int column = 0; column < count; ++column)
    WriteSettingInt(ini, section, ColumnId(*model, column), list.header()->sectionSize(column));
}
