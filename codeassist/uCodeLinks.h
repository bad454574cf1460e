// Names under the caret that lead elsewhere: file names in strings and the reference sites' addresses.
#pragma once

#include <QString>
#include <QStringList>

// The quoted file name around the 1-based `column` of `line`, when the text before its quote ends
// with the keyword that fits the highlighter style there: "href", "src" or "background" for
// "ML: Quoted value", "url" for "Css: String value", the four include keywords for the PHP string
// styles. The name as written; false when there is none.
bool FileNameInLine(const QString &line, int column, const QString &style, QString &name);
// `name` made absolute against the folder of `documentFileName` (none for an untitled document:
// then only an absolute name resolves); empty when it does not resolve.
QString AbsoluteAgainstDocument(const QString &name, const QString &documentFileName, bool untitled);

// The three reference websites.
inline constexpr QLatin1StringView PhpManualRoot{"https://www.php.net/"};
inline constexpr QLatin1StringView SelfPhpRoot{"https://www.selfphp.de/"};
inline constexpr QLatin1StringView SelfHtmlRoot{"https://de.selfhtml.org/"};

// The category of a name in a reference index ("~category" lines, each followed by its names),
// ignoring case and anything from the first "("; empty when it has none.
QString ReferenceCategory(const QStringList &index, const QString &name);
// The anchor of a CSS property on its category page.
QString CssPropertyAnchor(const QString &name);
// A local reference folder as the lookups use it: empty when it is blank, relative ones below the
// program folder, with a trailing "/".
QString ReferenceFolder(const QString &setting);

// The addresses of the lookups; a local folder (from ReferenceFolder) is used when the page exists
// in it. Empty when there is nothing to show.
QString PhpManualAddress(const QString &name);
QString SelfPhpAddress(const QString &name, const QString &category, const QString &localFolder);
QString HtmlElementAddress(const QString &name, const QString &localFolder);
QString CssPropertyAddress(const QString &name, const QString &category, const QString &localFolder);
