// The program's file filters ("Description|*.a;*.b|...") turned into the name filters Qt's file dialogs show.
#pragma once

#include <QString>
#include <QStringList>

// One name filter per description|patterns pair, in order: "Description (*.a *.b)".
// "*.*" means every file, as it does in the filters' own notation, so it becomes "*".
QStringList QtNameFilters(const QString &filter);

// The name filter of the 1-based index; empty outside the list.
QString QtNameFilterAt(const QString &filter, int index);

// The 1-based index of a name filter Qt reports as chosen, whole or as its
// description alone; 1 when it is none of them.
int FilterIndexOf(const QString &filter, const QString &nameFilter);
