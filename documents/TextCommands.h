// Text rules of the document commands that need no window: conversions, comment markers, numbering, image tags, colour codes, inserted files.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Whether Ctrl is held right now; the insert and wrap commands ask this one
// query, and tests answer it.
bool CtrlKeyDown();
void SetCtrlKeyQuery(std::function<bool()> query);

// The escape conversions of the selected-text menu, by action tag 0-5; other
// tags leave the text as it is.
QString EscapeSelText(const QString &text, int tag);
// Letters of ISO 8859-1 to their named HTML entities (toEntities) or back;
// "&" and every other character stay as they are.
QString ConvertUmlauts(const QString &text, bool toEntities);
// The named entity of one of those letters ("&auml;"); empty for every other character.
QString CharToHtmlEntity(QChar c);

// A selection wrapped in `open` ... `close` gives back its content without the
// blanks, tabs and line breaks next to the markers; else nothing (and false).
bool UnwrapComment(const QString &text, const QString &open, const QString &close, QString &content);

// The numbers start, start + step, ... for `count` lines, each padded on the left
// (with "0" or blanks) to the width of the last one and followed by CR LF.
// Worked out in 64 bits, so the largest start and step do not wrap.
QString NumberColumn(int64_t start, int64_t step, int count, bool zeros);

// What the image dialog holds when the tag is built.
struct TImageTagValues {
  QString Src, Alt, Title, Style;
  int Width = 0, Height = 0;
};
// The style text from the dialog's choices; an empty choice (or the first item
// "Keine Angabe", passed as empty) adds no declaration.
QString ImageStyle(bool border, int borderWidth, const QString &floatValue, const QString &clearValue,
                   const QString &verticalAlign, int hspace, int vspace);
// The <img ... /> tag; a double quote inside a value becomes &quot;.
QString ImageTag(const TImageTagValues &values);

// A word such as "#FFCC00" or "#fc0" read as a colour; false for anything else.
bool ParseColorCode(const QString &word, QColor &color);

// Text read from a file made ready for insertion: every line break CR LF and
// exactly one at the end (an empty text stays empty).
QString InsertableFileText(const QString &text);
