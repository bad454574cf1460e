// List column widths remembered in the settings, keyed by each column's id.
#pragma once

#include <Qt>
#include <QString>

class QAbstractItemModel;
class QTreeView;
class TMemIniFile;

// The header role that holds a column's id: the key its width is stored under, the same in every
// language (the caption is what the user reads and may be translated).
inline constexpr int ColumnIdRole = Qt::UserRole + 29;

// The id of `column` of `model`'s horizontal header: its ColumnIdRole text, else its caption.
QString ColumnId(const QAbstractItemModel &model, int column);

// The width stored in `section` for the column `id`; settings written before the ids were used
// hold it under the column's `caption`, taken when the id is missing. 0 when neither is stored.
int StoredColumnWidth(const TMemIniFile &ini, const QString &section, const QString &id, const QString &caption);

// Replaces `section` with the widths of `list`'s columns under their ids (nothing changes while
// the list has no columns).
void WriteColumnWidths(TMemIniFile &ini, const QString &section, const QTreeView &list);
