// Builds the meta-tag generator's block.
#include "plugins/pallomere/MetaTags.h"

#include <QRegularExpression>
#include <QStringList>

namespace pallomere {

namespace {

// Writes a block of HTML meta tags from the values in TMetaTagData. Free text is trimmed and
// escaped before MetaLine puts it between quotes, while choices arrive as indexes into fixed
// tables. Five descriptive tags appear only when they have text, and two more depend on flags.
const QString kCrLf = QStringLiteral("\r\n");

QString MetaLine(const QString &attribute, const QString &value, const QString &content) {
  // One arg call with three values replaces the markers in a single pass, so a "%2" typed into a
  // value stays as it is.
  return QStringLiteral("<meta %1=\"%2\" content=\"%3\" />").arg(attribute, value, content);
}

}  // namespace

QString EscapeAttributeValue(const QString &text) {
  // Recognises a complete character reference, so "&copy;" is kept while "a & b" becomes "a &amp;
  // b". The match is anchored at the ampersand in hand; otherwise the first one in "R&D &copy;"
  // would pass because of the reference after it.
  static const QRegularExpression reference(QStringLiteral("\\G&(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9A-Fa-f]+);"));
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"')
      result += QStringLiteral("&quot;");
    else if (c == u'<')
      result += QStringLiteral("&lt;");
    else if (c == u'>')
      result += QStringLiteral("&gt;");
    else if (c == u'&' && !reference.match(text, i, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
      result += QStringLiteral("&amp;");
    else
      result += c;
  }
  return result;
}

QString BuildMetaTags(const TMetaTagData &data) {
  static const QStringList languages{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de")};
  // The first entry is empty, so country 0 leaves the language alone; language 2 with country 3
  // gives "de-DE".
  static const QStringList countries{QString(), QStringLiteral("-AU"), QStringLiteral("-CA"), QStringLiteral("-DE"),
                                     QStringLiteral("-GB"), QStringLiteral("-CH")};
  static const QStringList robots{QStringLiteral("INDEX, FOLLOW"), QStringLiteral("INDEX, NOFOLLOW"),
                                  QStringLiteral("NOINDEX, FOLLOW"), QStringLiteral("NOINDEX, NOFOLLOW")};
  // Trimming turns a value of blanks into an empty one, and the loop below then drops its tag.
  const auto free = [](const QString &text) { return EscapeAttributeValue(text.trimmed()); };
  const QString name = QStringLiteral("name");
  const QString httpEquiv = QStringLiteral("http-equiv");

  QString block = MetaLine(httpEquiv, QStringLiteral("content-type"),
                           QStringLiteral("text/html; charset=") + free(data.Encoding)) + kCrLf;
  // Holds pointers into `data`, which outlives the loop, so the texts are not copied; the order
  // here is the order of the tags.
  const std::pair<QString, const QString *> optional[] = {{QStringLiteral("author"), &data.Author},
                                                          {QStringLiteral("publisher"), &data.Publisher},
                                                          {QStringLiteral("copyright"), &data.Copyright},
                                                          {QStringLiteral("keywords"), &data.Keywords},
                                                          {QStringLiteral("description"), &data.Description}};
  for (const auto &[key, value] : optional) {
    const QString text = free(*value);
    if (!text.isEmpty())
      block += MetaLine(name, key, text) + kCrLf;
  }
  // value() gives an empty string for an index outside the list, where operator[] would need a
  // valid one.
  const QString language = languages.value(data.Language);
  block += MetaLine(httpEquiv, QStringLiteral("content-language"), language + countries.value(data.Country)) + kCrLf;
  if (data.NoCaching)
    block += MetaLine(httpEquiv, QStringLiteral("cache-control"), QStringLiteral("no-cache")) + kCrLf;
  // An index outside the table falls back to "INDEX, FOLLOW".
  block += MetaLine(name, QStringLiteral("robots"), robots.value(data.Indexing, robots.first())) + kCrLf;
  block += MetaLine(name, QStringLiteral("revisit-after"), data.Revisit) + kCrLf;
  if (data.Generator)
    block += MetaLine(name, QStringLiteral("generator"), QStringLiteral("Halvetra - Morvanti"));
  return block;
}

}  // namespace pallomere
