// The pages of the start assistant's news tab, built from the texts the maker's server sends.
#pragma once

#include <QString>
#include <QStringList>

// A whole page (XHTML 1.0 Strict, the program's style sheet) around table rows.
QString NewsPage(const QString &rows);
// A heading row and a body row of the page's table.
QString NewsHeadingRow(const QString &heading);
QString NewsBodyRow(const QString &body, const QString &sideNote = QString());
// The welcome and problem pages: a heading and one paragraph (already HTML).
QString NewsMessagePage(const QString &heading, const QString &text);

// The community list: a line starting with "~" begins a record; the rest of
// it is the title, the next line a note, the line three below the title the
// link. Titles of 41 characters or more are cut to 37 and "...". Missing lines
// count as empty; all text is shown as text, links only for http(s).
QString CommunityNewsRows(const QString &heading, const QString &text);
// The product news: the text escaped, its markup ("[b]", "[url]", "[image]" ...)
// turned into HTML, then records: "~" heading, two lines for the side note,
// the body up to the next "~" line (the last line included).
QString ProductNewsRows(const QString &text);
// The product news markup alone, over the escaped text; every href and src
// that is not http(s) is dropped, so the server can neither run script nor
// name local files.
QString ProductNewsMarkup(const QString &text);
// The donation part: heading, text and the button picture linked to the page.
QString DonationRows(const QString &heading, const QString &text, const QString &pageUrl, const QString &imageUrl);

// The http(s) picture addresses the page's img elements name.
QStringList NewsImageUrls(const QString &html);
// Whether an address may appear in a news link or picture: http or https only.
bool IsNewsWebAddress(const QString &address);
