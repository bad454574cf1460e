// Text scans that pair tags by name and find where a tag ends; they walk the document one line at a time.
#pragma once

#include <QString>

#include <functional>

// A line of the document by 0-based index.
using TLineSource = std::function<QString(int)>;

// A place in the text: 0-based line and 0-based index in it; Line -1 for none.
struct TTextPos {
  int Line = -1;
  int Index = -1;
  bool Valid() const { return Line >= 0; }
  bool operator==(const TTextPos &) const = default;
};

// The tag whose "<" is the last one at or before a point: its name, whether it is an end tag
// and where its "<" stands.
struct TTagBeforePoint {
  QString Name;
  bool EndTag = false;
  TTextPos Lt;
};

// PHP blocks do not count as tag brackets: "<?" and "?>" become "\x12?" and "?\x12" (same length).
QString MaskPhpBrackets(QString text);

// The last "<" in `caretLinePart` (the caret line as far as the caller takes it), else in the lines
// above `caretLine`. The name runs from after "<" or "</" to the first blank, tab, ">" or the line's
// end. False when there is no "<". Lines above are masked with MaskPhpBrackets when `mask` is set.
bool FindTagBeforePoint(const TLineSource &line, int caretLine, const QString &caretLinePart, bool mask,
                        TTagBeforePoint &tag);

// The partner of the tag named `name` whose "<" stands at `lt`: a start tag searches forward, an
// end tag backward, counting nested tags of that name. A name counts only as a whole name
// (followed by a blank, tab, ">", "/" or the line end) right after "<" or "</". Answers the
// position of the partner's name; none when there is none.
TTextPos FindTagPartner(int lineCount, const TLineSource &line, const QString &name, bool endTag, TTextPos lt,
                        bool mask);

// Just past the ">" that ends the tag starting at `lt`; a ">" right after "?" does not end it. The
// tag may run over several lines. None when the text ends first.
TTextPos FindTagEnd(int lineCount, const TLineSource &line, TTextPos lt);
