// Text rules of the document commands that need no window.
#include "documents/TextCommands.h"

#include <QGuiApplication>

#include <array>
#include <utility>

namespace {

// Holds the text transformations behind the document commands: quoting, letter entities, comment
// unwrapping, number columns, image tags, colour codes and line breaks. Apart from the Ctrl key
// query they work on their arguments alone and hand back new text or fill an output parameter. The
// query is the one piece of changeable shared state; SetCtrlKeyQuery replaces it and CtrlKeyDown
// reads it. ImageStyle and ImageTag belong together, as the first starts its result with a blank
// and the second drops the first character of the style it is given.
std::function<bool()> &CtrlKeyQuery() {
  static std::function<bool()> query;
  return query;
}

constexpr QLatin1StringView CrLf{"\r\n"};

// Entity names in the order they are replaced: 27 capitals, the same in lower case, then szlig.
const std::array<std::pair<const char *, char16_t>, 27> UpperLetters = {{
    {"Auml", 0xC4}, {"Aacute", 0xC1}, {"Agrave", 0xC0}, {"Acirc", 0xC2}, {"Atilde", 0xC3}, {"Aring", 0xC5},
    {"Ccedil", 0xC7}, {"Egrave", 0xC8}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Euml", 0xCB}, {"Igrave", 0xCC},
    {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Iuml", 0xCF}, {"Ntilde", 0xD1}, {"Ograve", 0xD2}, {"Oacute", 0xD3},
    {"Ocirc", 0xD4}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Oslash", 0xD8}, {"Ugrave", 0xD9}, {"Uacute", 0xDA},
    {"Ucirc", 0xDB}, {"Uuml", 0xDC}, {"Yacute", 0xDD},
}};

QList<std::pair<QString, QChar>> EntityTable() {
  QList<std::pair<QString, QChar>> table;
  for (const auto &[name, letter] : UpperLetters)
    table.append({QString::fromLatin1(name), QChar(letter)});
  // In Latin-1 these small letters stand 0x20 above their capitals: Auml 0xC4 gives auml 0xE4.
  // Only the first letter of the name changes case.
  for (const auto &[name, letter] : UpperLetters) {
    QString lower = QString::fromLatin1(name);
    lower[0] = lower[0].toLower();
    table.append({lower, QChar(char16_t(letter + 0x20))});
  }
  table.append({QStringLiteral("szlig"), QChar(0xDF)});
  return table;
}

bool IsCommentBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A bare double quote would end the attribute early. "&" is left alone, so entities already in the
// value stay as they are.
QString QuoteAttribute(const QString &value) {
  QString quoted = value;
  return quoted.replace(u'"', QStringLiteral("&quot;"));
}

} // namespace

// An installed query takes the place of the keyboard; setting an empty function brings the
// keyboard back.
bool CtrlKeyDown() {
  if (CtrlKeyQuery())
    return CtrlKeyQuery()();
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void SetCtrlKeyQuery(std::function<bool()> query) { CtrlKeyQuery() = std::move(query); }

// Even tags convert and the odd tag after each converts back; an unknown tag returns the text
// unchanged. The way back need not restore the original: tag 3 turns every single quote into a
// double one, including those tag 2 did not make.
QString EscapeSelText(const QString &text, int tag) {
  QString s = text;
  switch (tag) {
  case 0:
    return s.replace(u'"', QStringLiteral("\\\""));
  case 1:
    return s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
  case 2:
    return s.replace(u'"', u'\'');
  case 3:
    return s.replace(u'\'', u'"');
  case 4:
    // The order does no harm, since "&lt;" holds no ">" for the second replacement to find.
    return s.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
  case 5:
    return s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  default:
    return s;
  }
}

// Runs one replacement over the whole text per table entry. Matching is case-sensitive, which
// keeps "&Auml;" and "&auml;" apart. Entities outside the table, such as "&amp;", are not touched
// in either direction.
QString ConvertUmlauts(const QString &text, bool toEntities) {
  static const QList<std::pair<QString, QChar>> table = EntityTable();
  QString s = text;
  for (const auto &[name, letter] : table) {
    const QString entity = u'&' + name + u';';
    if (toEntities)
      s.replace(letter, entity);
    else
      s.replace(entity, QString(letter));
  }
  return s;
}

// Answers a null string for a character that is not in the table, so the caller can tell that it
// has no entity here.
QString CharToHtmlEntity(QChar c) {
  static const QList<std::pair<QString, QChar>> table = EntityTable();
  for (const auto &[name, letter] : table)
    if (letter == c)
      return u'&' + name + u';';
  return QString();
}

bool UnwrapComment(const QString &text, const QString &open, const QString &close, QString &content) {
  if (text.length() < open.length() + close.length() || !text.startsWith(open) || !text.endsWith(close))
    return false;
  int first = open.length(), last = text.length() - close.length();
  while (first < last && IsCommentBlank(text[first]))
    ++first;
  while (last > first && IsCommentBlank(text[last - 1]))
    --last;
  content = text.mid(first, last - first);
  return true;
}

QString NumberColumn(int64_t start, int64_t step, int count, bool zeros) {
  if (count <= 0)
    return QString();
  // The last number sets the width. Start 8, step 1 and count 3 end at 10, so the rows are " 8", "
  // 9" and "10", or "08" and "09" with zeros.
  const int width = int(QString::number(start + step * (count - 1)).length());
  QString column;
  for (int i = 0; i < count; ++i)
    column += QString::number(start + step * i).rightJustified(width, zeros ? u'0' : u' ') + CrLf;
  return column;
}

QString ImageStyle(bool border, int borderWidth, const QString &floatValue, const QString &clearValue,
                   const QString &verticalAlign, int hspace, int vspace) {
  QString style;
  const auto add = [&style](const QString &property, const QString &value) {
    // Each declaration brings its own leading blank, so they join without a separator: float left
    // and hspace 5 give " float: left; margin-left: 5px; margin-right: 5px;".
    style += u' ' + property + QStringLiteral(": ") + value + u';';
  };
  if (border)
    add(QStringLiteral("border"), QString::number(borderWidth) + QStringLiteral("px"));
  if (!floatValue.isEmpty())
    add(QStringLiteral("float"), floatValue);
  if (!clearValue.isEmpty())
    add(QStringLiteral("clear"), clearValue);
  if (!verticalAlign.isEmpty())
    add(QStringLiteral("vertical-align"), verticalAlign);
  if (hspace > 0) {
    add(QStringLiteral("margin-left"), QString::number(hspace) + QStringLiteral("px"));
    add(QStringLiteral("margin-right"), QString::number(hspace) + QStringLiteral("px"));
  }
  if (vspace > 0) {
    add(QStringLiteral("margin-top"), QString::number(vspace) + QStringLiteral("px"));
    add(QStringLiteral("margin-bottom"), QString::number(vspace) + QStringLiteral("px"));
  }
  return style;
}

QString ImageTag(const TImageTagValues &values) {
  QString tag = QStringLiteral("<img");
  const auto add = [&tag](const QString &name, const QString &value) {
    tag += u' ' + name + QStringLiteral("=\"") + QuoteAttribute(value) + u'"';
  };
  // The src attribute is written even when empty; the others are left out when blank or not above
  // zero.
  add(QStringLiteral("src"), values.Src);
  if (!values.Alt.trimmed().isEmpty())
    add(QStringLiteral("alt"), values.Alt.trimmed());
  if (!values.Title.trimmed().isEmpty())
    add(QStringLiteral("title"), values.Title.trimmed());
  if (values.Width > 0)
    add(QStringLiteral("width"), QString::number(values.Width));
  if (values.Height > 0)
    add(QStringLiteral("height"), QString::number(values.Height));
  // Drops the blank that ImageStyle puts first; a style built elsewhere must start with one too or
  // it loses a character.
  if (!values.Style.isEmpty())
    add(QStringLiteral("style"), values.Style.mid(1));
  return tag + QStringLiteral(" />");
}

bool ParseColorCode(const QString &word, QColor &color) {
  if ((word.length() != 7 && word.length() != 4) || !word.startsWith(u'#'))
    return false;
  QString digits = word.mid(1);
  // The digits are checked here because toInt below runs without its ok flag and would turn a bad
  // pair into 0.
  for (QChar c : digits)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
      return false;
  // The short form doubles each digit: "#f80" becomes ff8800, that is 255, 136, 0.
  if (digits.length() == 3)
    digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
  color = QColor(digits.mid(0, 2).toInt(nullptr, 16), digits.mid(2, 2).toInt(nullptr, 16),
                 digits.mid(4, 2).toInt(nullptr, 16));
  return true;
}

QString InsertableFileText(const QString &text) {
  QString s = text;
  // Pairs must shrink to "\n" first, or the "\r" step would make two breaks of each. "a\r\nb\rc"
  // ends up with "\r\n" at both breaks.
  s.replace(CrLf, QStringLiteral("\n")).replace(u'\r', u'\n').replace(QStringLiteral("\n"), CrLf);
  // Empty text stays empty, so inserting an empty file adds no line.
  if (!s.isEmpty() && !s.endsWith(CrLf))
    s += CrLf;
  return s;
}
