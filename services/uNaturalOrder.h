// Natural order for long lists: a key per name computed once, so sorting does not rebuild it on every comparison.
#pragma once

#include <QCollatorSortKey>
#include <QString>

// Comparing two keys gives NaturalCompare's order of their texts.
QCollatorSortKey NaturalOrderKey(const QString &text);
