// The HTML scanner: one pass over the characters, tags and text runs handed to their parsers.
#include "webtools/JsHTMLParser.h"

namespace {

// Without the closing ">", in the form ParseTag gives its names. It serves both to look for the
// end inside a tag and to recognise the end tag itself.
constexpr QLatin1StringView kTitleEnd{"/TITLE"};

// The extension of the file part of an address already in capitals; a last part without "." is a folder.
QString UrlExtension(QString upper) {
  // The protocol is cut first so that its slashes do not count. "A/B.HTM?X=1.5" then leaves
  // "B.HTM?X=1.5" after the last slash, "B.HTM" without the query, and ".HTM" as the result.
  const int protocol = upper.indexOf(QLatin1String("://"));
  if (protocol >= 0)
    upper = upper.mid(protocol + 3);
  else if (upper.contains(QLatin1String("MAILTO:")))
    upper = upper.mid(7);
  const QString rest = upper.mid(upper.lastIndexOf(QLatin1Char('/')) + 1);
  if (!rest.contains(QLatin1Char('.')))
    return {};
  const int query = rest.indexOf(QLatin1Char('?'));
  const QString fileName = query >= 0 ? rest.left(query) : rest;
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  // The test is needed although a dot was found above, since that one may belong to the query:
  // "PAGE?V=1.2" has no extension.
  return dot >= 0 ? fileName.mid(dot) : QString();
}

// Compares whole extensions, so both sides must be in capitals and start with the dot.
bool IsOneOf(const QString &ext, std::initializer_list<const char *> list) {
  for (const char *entry : list)
    if (ext == QLatin1String(entry)) return true;
  return false;
}

// The pair of the first extension rule that matches, in the rules' fixed order; none adds to no pair.
TLocalRemote *PairForExtension(TParsed &parsed, const QString &ext) {
  // A substring test, unlike the exact lists below: it also takes ".SHTML" and ".HTM#TOP". Being
  // first, it claims ".PHTML" before the PHP rule is reached.
  if (ext.contains(QLatin1String("HTM"))) return &parsed.HTML;
  if (IsOneOf(ext, {".JPG", ".JPEG", ".GIF", ".TIF", ".PCX", ".PNG", ".BMP"})) return &parsed.Image;
  if (IsOneOf(ext, {".AVI", ".MP3", ".AU", ".MOV", ".MPG", ".MPEG"})) return &parsed.Media;
  if (IsOneOf(ext, {".JS", ".CLASS", ".JAVA"})) return &parsed.Java;
  if (ext == QLatin1String(".ASP")) return &parsed.ASP;
  if (IsOneOf(ext, {".PL", ".CGI"})) return &parsed.PERL;
  if (ext.contains(QLatin1String("PHP"))) return &parsed.PHP;
  if (ext == QLatin1String(".CAB")) return &parsed.ActiveX;
  return nullptr;
}

bool IsQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

}  // namespace

// For `IMG SRC="A B.GIF" ALT=X>` and "src" the chunk is `SRC="A B.GIF"`, as the blank lies inside
// quotes, and the result is A B.GIF. A missing attribute, an empty name or a chunk without "="
// gives an empty string.
QString THTMLParser::ExtractAttribute(const QString &tag, const QString &name) {
  const int start = tag.indexOf(name, 0, Qt::CaseInsensitive);
  if (start < 0 || name.isEmpty()) return {};
  // The chunk runs to the first blank outside quotes; a quote opened by one kind is closed only by the same kind,
  // so an apostrophe inside a double-quoted value stays text.
  QChar openQuote;
  int end = start;
  for (; end < tag.size(); ++end) {
    const QChar c = tag.at(end);
    if (c == QLatin1Char('>')) break;
    if (openQuote.isNull()) {
      if (c == QLatin1Char(' ')) break;
      if (IsQuote(c)) openQuote = c;
    } else if (c == openQuote) {
      openQuote = QChar();
    }
  }
  const QStringView chunk = QStringView(tag).mid(start, end - start);
  const int equals = chunk.indexOf(QLatin1Char('='));
  if (equals < 0) return {};
  const QStringView afterEquals = chunk.mid(equals + 1);
  int quote = -1;
  for (int i = 0; i < afterEquals.size(); ++i)
    if (IsQuote(afterEquals.at(i))) {
      quote = i;
      break;
    }
  // A bare value is the rest of the chunk, which already ended at a blank or ">".
  if (quote < 0) return afterEquals.toString();
  const int close = afterEquals.indexOf(afterEquals.at(quote), quote + 1);
  // If the closing quote is missing, the value runs to the end of the chunk.
  return (close < 0 ? afterEquals.mid(quote + 1) : afterEquals.mid(quote + 1, close - quote - 1)).toString();
}

// Each character goes either into the tag buffer or into the text buffer. The handlers run during
// the scan, in the order of the page, and see the results gathered so far.
void THTMLParser::Execute() {
  for (QStringList *list : {&FParsed.Hyperlinks, &FParsed.Images, &FParsed.EMails, &FParsed.HTTPlinks,
                            &FParsed.FTPlinks, &FParsed.Locallinks, &FParsed.FramePages, &FParsed.Comments})
    list->clear();
  // An unclosed title of the previous page must not swallow this page's tags.
  FInTitle = false;
  FTitleEnd.clear();
  FTitleBuffer.clear();

  FTotal = int(FHTML.size());
  FLastLine = 0;
  // This state and both buffers live outside the line loop, so a tag or text run begun on one line
  // continues on the next.
  bool inTag = false;
  QString tagBuffer;
  QString textBuffer;
  for (FLine = 1; FLine <= FTotal; ++FLine) {
    const QString &line = FHTML.at(FLine - 1);
    for (const QChar c : line) {
      // Reported for every character, not once per line, so a handler is called many times with
      // the same line number.
      if (OnParsing) OnParsing(this, FLine, FTotal);
      if (c == QLatin1Char('<') && !inTag) {
        // The pending text is handed over before the tag opens, which keeps text and tags in page
        // order.
        if (!textBuffer.isEmpty()) {
          ParseText(textBuffer);
          textBuffer.clear();
        }
        inTag = true;
        tagBuffer += c;
      } else if (c == QLatin1Char('>') && inTag) {
        tagBuffer += c;
        // Starts after the last "<", so "<B<I>" yields "I>". The closing ">" stays in, and
        // ParseTag counts on it.
        ParseTag(tagBuffer.mid(tagBuffer.lastIndexOf(QLatin1Char('<')) + 1));
        inTag = false;
        tagBuffer.clear();
      } else if (inTag) {
        tagBuffer += c;
      } else {
        textBuffer += c;
      }
    }
    FLastLine = FLine;
  }
}

void THTMLParser::ParseText(const QString &text) {
  // Title text is collected for the end tag and is not reported through OnFoundText.
  if (FInTitle)
    FTitleBuffer = text;
  else if (OnFoundText)
    OnFoundText(this, text);
}

// Expects the tag without "<" but with its ">". Inside a title other tags count as title text:
// they get their "<" back, go into the buffer and raise no event.
void THTMLParser::ParseTag(const QString &tag) {
  if (FInTitle && !tag.toUpper().contains(FTitleEnd)) {
    FTitleBuffer += QLatin1Char('<') + tag;
    return;
  }
  if (!tag.contains(QLatin1String("!--")) && OnFoundTag) OnFoundTag(this, tag);

  const int blank = tag.indexOf(QLatin1Char(' '));
  // Up to the first blank, or everything but the final ">": "br>" gives "BR".
  const QString name = (blank >= 0 ? tag.left(blank) : tag.left(tag.size() - 1)).toUpper();
  if (name == QLatin1String("A")) {
    ParseAnchor(ExtractAttribute(tag, QStringLiteral("href")));
  } else if (name == QLatin1String("LINK")) {
    FParsed.Locallinks.append(ExtractAttribute(tag, QStringLiteral("href")));
  } else if (name == QLatin1String("IMG")) {
    FParsed.Images.append(ExtractAttribute(tag, QStringLiteral("src")));
  } else if (name == QLatin1String("FRAME")) {
    FParsed.FramePages.append(ExtractAttribute(tag, QStringLiteral("src")));
  } else if (name == QLatin1String("META")) {
    const QString metaName = ExtractAttribute(tag, QStringLiteral("name")).toUpper();
    const QString content = ExtractAttribute(tag, QStringLiteral("content"));
    if (metaName == QLatin1String("KEYWORD"))
      FParsed.Keyword = content;
    else if (metaName == QLatin1String("DESCRIPTION"))
      FParsed.Description = content;
  } else if (name == QLatin1String("!--")) {
    // Drops "!-- " in front and "-->" at the end: "!-- text -->" has 12 characters, so 5 are taken
    // from position 4. The lower bound matters because a negative length would make mid run to the
    // end.
    const QString comment = tag.mid(4, qMax(0, int(tag.size()) - 7));
    if (OnFoundComment) OnFoundComment(this, comment);
    FParsed.Comments.append(comment);
  } else if (name == QLatin1String("TITLE")) {
    FInTitle = true;
    FTitleEnd = kTitleEnd;
  } else if (name == kTitleEnd) {
    FInTitle = false;
    FTitleEnd.clear();
    // The title is published at its end tag, so an unclosed one leaves Title unchanged.
    FParsed.Title = FTitleBuffer;
    FTitleBuffer.clear();
  }
}

// Files an address up to three times: by extension, by protocol and in Hyperlinks. Comparisons use
// the capitals, the lists keep the original spelling. An anchor without href arrives as empty text
// and is entered in Locallinks and Hyperlinks.
void THTMLParser::ParseAnchor(const QString &href) {
  const QString upper = href.toUpper();
  if (TLocalRemote *pair = PairForExtension(FParsed, UrlExtension(upper)))
    (upper.contains(QLatin1String("HTTP://")) ? pair->Remote : pair->Local).append(href);

  if (upper.contains(QLatin1String("MAILTO:")))
    FParsed.EMails.append(href.mid(7));
  else if (upper.contains(QLatin1String("FTP://")))
    FParsed.FTPlinks.append(href);
  else if (upper.contains(QLatin1String("HTTP://")))
    FParsed.HTTPlinks.append(href);
  else if (!upper.contains(QLatin1String("://")))
    FParsed.Locallinks.append(href);
  else if (OnFoundHyperlink)
    OnFoundHyperlink(this, href);
  FParsed.Hyperlinks.append(href);
}
