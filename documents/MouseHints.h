// The texts of the mouse hints over a document's views: the gutter hint of a line and the colour-code swatch.
#pragma once

#include "documents/DocumentHost.h"

#include <QList>
#include <QString>
#include <QStringList>

// The hint window draws its items as formatting markup; a backslash doubled there shows as one.
QString LiteralHintText(const QString &text);

// The gutter hint of buffer line `line`: "Line: N", a line per bookmark number (`bookmark` is
// the translated word) and one per message, every row ending in a blank; the first row bold, the
// bold part of a search hit kept, and a last row of 14 blanks, as the hint window's items.
QStringList GutterHintItems(int line, const QList<int> &bookmarks, const QString &bookmark,
                            const QList<TGutterMessage> &messages);

// A colour code under `index` (0-based) of `text`: "#" and 3 or 6 hexadecimal digits forming a
// whole word of letters, digits, "_" and "#". `start` is where it begins, `hex` its six digits
// (a three-digit code doubles each). False when the word there is none.
bool ColorCodeAt(const QString &text, int index, int &start, QString &hex);

// The swatch hint's items for a colour of six hexadecimal digits.
QStringList ColorHintItems(const QString &hex);
