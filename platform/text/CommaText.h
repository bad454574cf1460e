// Lists written as comma text, as the plug-in and script interfaces hand them over.
#pragma once

#include <QString>
#include <QStringList>

// The entries joined by commas; an entry holding a blank, a comma, a double
// quote or a control character is put in double quotes with inner quotes doubled.
QString CommaText(const QStringList &entries);
