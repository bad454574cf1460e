// The pages of the start assistant's news tab, built from the texts the maker's server sends.
#include "app/uAssistentNews.h"

#include <QRegularExpression>

namespace {

// Turns server texts into the HTML for the assistant's news tab. The row builders split a text
// into lines, treat a line starting with a tilde as the start of an entry, and return table rows
// as strings; NewsPage then wraps the joined rows into a full document. NewsImageUrls works the
// other way, reading a page's picture addresses back out of its HTML. The functions share no
// changing state, and one prefix check decides throughout which addresses may become links or
// pictures.
QStringList TextLines(const QString &text) {
  QString unified = text;
  // The pair goes first; replacing lone carriage returns before it would turn each CR LF into two
  // breaks and shift the fixed line offsets the row builders count on.
  unified.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = unified.split(QLatin1Char('\n'));
  // A final line break ends the last line; it does not start an empty one.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  return lines;
}

QString Escaped(const QString &text) { return text.toHtmlEscaped(); }

}  // namespace

// Tests the prefix only, ignoring case. Empty, relative and file addresses fail, and so does one
// with a leading blank, so callers trim where needed.
bool IsNewsWebAddress(const QString &address) {
  return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString NewsPage(const QString &rows) {
  return QStringLiteral(
             "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"de\">\n<head>\n"
             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\" />\n"
             "<title>Halvetra - Morvanti</title>\n<style type=\"text/css\">\n"
             "th { text-align: left; border-bottom: 1px solid #33A833; }\n"
             "span.h { font-family: Verdana; font-size: 15px; font-variant: small-caps; color: #33A833; }\n"
             "span.p { font-family: Verdana; font-size: 12px; }\n"
             "span.c { font-family: Verdana; font-size: 10px; }\n"
             "a { color: #33A833; }\nhr { color: #33A833; background-color: #33A833; }\n"
             "</style>\n</head>\n<body>\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\">\n") +
         rows + QStringLiteral("</table>\n</body>\n</html>\n");
}

QString NewsHeadingRow(const QString &heading) {
  return QStringLiteral("<tr><th colspan=\"2\"><span class=\"h\">") + heading + QStringLiteral("</span></th></tr>\n");
}

// Both arguments are inserted as markup, so plain text must be escaped beforehand. The body sits
// inside an open span of class p, which the [line] and [list] replacements rely on.
QString NewsBodyRow(const QString &body, const QString &sideNote) {
  return QStringLiteral("<tr><td><span class=\"p\">") + body +
         QStringLiteral("</span></td><td align=\"right\" valign=\"top\"><span class=\"c\">") + sideNote +
         QStringLiteral("</span></td></tr>\n");
}

QString NewsMessagePage(const QString &heading, const QString &text) {
  return NewsPage(NewsHeadingRow(heading) + NewsBodyRow(text));
}

// An entry is read by offset from its tilde line: the note is one line below, the link three
// below. Past the end, value() gives an empty string, so a cut-off entry still gets a row, without
// a link.
QString CommunityNewsRows(const QString &heading, const QString &text) {
  const QStringList lines = TextLines(text);
  QString rows = NewsHeadingRow(heading);
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QLatin1Char('~')))
      continue;
    QString title = lines[i].mid(1);
    // A title of 41 characters becomes 37 plus three dots, 40 in all; 40 stays whole. Cutting
    // before escaping keeps an entity from being split.
    if (title.size() >= 41)
      title = title.left(37) + QStringLiteral("...");
    const QString note = lines.value(i + 1), link = lines.value(i + 3).trimmed();
    QString shown = Escaped(title);
    if (IsNewsWebAddress(link))
      shown = QStringLiteral("<a href=\"") + Escaped(link) + QStringLiteral("\" target=\"_blank\">") + shown +
              QStringLiteral("</a>");
    rows += NewsBodyRow(shown, QStringLiteral("[") + Escaped(note) + QStringLiteral("]"));
  }
  return rows;
}

QString ProductNewsMarkup(const QString &text) {
  // Applied from top to bottom, so order matters. The "][" separator must follow the tags, or
  // "[b][i]" would be torn apart at its middle. [line] and [list] close the surrounding span and
  // reopen it afterwards.
  static const std::pair<const char *, const char *> kMarkup[] = {
      {"[b]", "<b>"},
      {"[i]", "<i>"},
      {"[u]", "<u>"},
      {"[/b]", "</b>"},
      {"[/i]", "</i>"},
      {"[/u]", "</u>"},
      {"[line]", "</span><hr /><span class=\"p\">"},
      {"[image]", "<img src=\""},
      {"[/image]", "\" alt=\"\" />"},
      {"[list]", "</span><ul>"},
      {"[/list]", "</ul><span class=\"p\">"},
      {"[point]", "<li><span class=\"p\">"},
      {"[/point]", "</span></li>"},
      {"[url]", "<a href=\""},
      {"][", "\" target=\"_blank\">"},
      {"[/url]", "</a>"},
      {"*[", "["},
      {"*]", "]"},
  };
  // Escaping comes before the replacements, so that the tags they insert stay markup while angle
  // brackets and quotes from the text become entities.
  QString html = Escaped(text);
  for (const auto &[from, to] : kMarkup)
    html.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
  // Every quote left is one of the markup's own, so attributes pair up here as a browser pairs them.
  static const QRegularExpression attribute(QStringLiteral("\\s(\\w+)=\"([^\"]*)\""));
  QString safe;
  qsizetype done = 0;
  for (auto it = attribute.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString name = m.captured(1).toLower();
    if ((name == QLatin1String("href") || name == QLatin1String("src")) && !IsNewsWebAddress(m.captured(2))) {
      safe += html.mid(done, m.capturedStart() - done);
      done = m.capturedEnd();
    }
  }
  return safe + html.mid(done);
}

QString ProductNewsRows(const QString &text) {
  const QStringList lines = TextLines(ProductNewsMarkup(text));
  QString rows;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith(QLatin1Char('~')))
      continue;
    const QString sideNote = QStringLiteral("[") + lines.value(i + 2) + QStringLiteral("&nbsp;&nbsp;&nbsp;") +
                             lines.value(i + 1) + QStringLiteral("]");
    QString body;
    int j = i + 3;
    // With lines ~A, x, y, t1, t2, ~B the side note shows y before x, the body is t1 and t2, and j
    // stops at 5.
    for (; j < lines.size() && !lines[j].startsWith(QLatin1Char('~')); ++j)
      body += lines[j] + QStringLiteral("<br />");
    rows += NewsHeadingRow(lines[i].mid(1)) + NewsBodyRow(body, sideNote);
    // The loop's own increment then lands on the next tilde line.
    i = j - 1;
  }
  return rows;
}

// Takes plain text and escapes it here. Without a web picture address the heading serves as the
// button; without a web page address the button stays unlinked.
QString DonationRows(const QString &heading, const QString &text, const QString &pageUrl, const QString &imageUrl) {
  QString button = IsNewsWebAddress(imageUrl)
                       ? QStringLiteral("<img src=\"") + Escaped(imageUrl) + QStringLiteral("\" alt=\"\" />")
                       : Escaped(heading);
  if (IsNewsWebAddress(pageUrl))
    button = QStringLiteral("<a href=\"") + Escaped(pageUrl) + QStringLiteral("\" target=\"_blank\">") + button +
             QStringLiteral("</a>");
  return NewsHeadingRow(Escaped(heading)) + NewsBodyRow(Escaped(text) + QStringLiteral("<br />") + button);
}

QStringList NewsImageUrls(const QString &html) {
  static const QRegularExpression image(QStringLiteral("<img\\s+src=\"([^\"]*)\""),
                                        QRegularExpression::CaseInsensitiveOption);
  QStringList urls;
  for (auto it = image.globalMatch(html); it.hasNext();) {
    // The page holds the address escaped; the browser asks for it unescaped.
    QString url = it.next().captured(1);
    // The ampersand is restored last: "&amp;lt;" must give "&lt;", whereas doing it first would
    // give "<".
    url.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    if (IsNewsWebAddress(url) && !urls.contains(url))
      urls << url;
  }
  return urls;
}
