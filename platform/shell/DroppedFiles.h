// The files a drag from the desktop carries.
#pragma once

#include <QStringList>

class QMimeData;

// The local files among the drag's URLs, in order; empty for any other drag.
QStringList DroppedFiles(const QMimeData *data);
