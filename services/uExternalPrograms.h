// The user's own programs (data/programs.dat) and websites (data/websites.dat): entries, arguments, addresses.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// One line of data/programs.dat, split into its fields; a line of three
// fields has an empty working folder.
struct TExternalProgram {
  QString Name, Program, Parameters, Folder;
};
TExternalProgram ParseExternalProgram(const QString &line);

// The arguments of one run: the parameters are split like a command line
// (blanks separate, double quotes group, no shell ever sees them), then
// "$filename$" and "$webname$" are filled inside each argument with the bare
// values. A name with blanks, quotes, "$" or backticks stays one argument;
// an argument that was only a placeholder becomes empty when its value is.
QStringList ExternalProgramArguments(const QString &parameters, const QString &fileName, const QString &webName);

// Starts the program on its own, in `folder` (the current folder when empty);
// false with the reason in `error` when it could not be started.
bool StartExternalProgram(const QString &program, const QStringList &arguments, const QString &folder,
                          QString *error = nullptr);

// The caption of a websites line in a menu: without a leading "http://"
// (compared exactly) and with "&" doubled, so it shows as written.
QString WebsiteCaption(const QString &line);
// The address a websites line (or a typed address) opens: "http://" is put in
// front only when the text names no scheme ("name://" or "mailto:").
QUrl WebsiteAddress(const QString &line);
