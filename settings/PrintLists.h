// The texts of list prints: the code browser's tree as indented lines under a title.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One node of a printed tree, in tree order; level 0 is the top.
struct TPrintListNode {
  int Level = 0;
  QString Text;
};

// The title, a rule of 30 "=", an empty line, then each node indented by
// three blanks per level.
QStringList CodeBrowserPrintLines(const QString &title, const QList<TPrintListNode> &nodes);
