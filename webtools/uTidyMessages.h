// German texts of libtidy's messages: the libtidy we link has no German of its own.
#pragma once

#include <QString>
#include <QStringList>

// The German printf-style format of a libtidy message key (its conversions in the order of libtidy's English
// format), or nullptr for a key this table does not know.
const char *TidyGermanMessageFormat(const char *key);

// `format` with each printf conversion ("%s", "%u", "%04X", ...) replaced in turn by the next of `arguments`,
// already written as text; "%%" gives "%". Conversions beyond the arguments stay empty.
QString FillTidyMessageFormat(const QString &format, const QStringList &arguments);
