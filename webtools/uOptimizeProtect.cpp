// Placeholders for what libtidy and csstidy must not rewrite, and the check that everything came back.
#include "webtools/uOptimizeProtect.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QTextDocumentFragment>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

bool IsSpace(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
                               c == QLatin1Char('\n') || c == QLatin1Char('\f'); }

bool IsAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool StartsAt(const QString &text, int at, QLatin1String word) {
  return QStringView(text).mid(at).startsWith(word, Qt::CaseInsensitive);
}

// A prefix for the placeholders that occurs nowhere in the text, so that no placeholder can be mistaken for it.
QString PlaceholderPrefix(const QString &text) {
  for (int n = 0;; ++n) {
    const QString prefix = QStringLiteral("hvkeep%1x").arg(n);
    if (!text.contains(prefix, Qt::CaseInsensitive))
      return prefix;
  }
}

// Builds the protected text from the pieces (sorted by position, not overlapping).
TProtectedText Assemble(const QString &input, QList<TKeptPiece> pieces) {
  std::sort(pieces.begin(), pieces.end(), [](const TKeptPiece &a, const TKeptPiece &b) { return a.Start < b.Start; });
  TProtectedText result;
  int at = 0;
  for (const TKeptPiece &piece : pieces) {
    result.Text += QStringView(input).mid(at, piece.Start - at);
    result.Text += piece.Placeholder;
    at = piece.Start + int(piece.Text.size());
  }
  result.Text += QStringView(input).mid(at);
  result.Pieces = pieces;
  return result;
}

// --- PHP blocks -------------------------------------------------------------------------------------------------

// Length of the PHP opening tag at `at` (<?php, <?=, or a short <? followed by a blank), 0 when none starts there.
int PhpOpenLength(const QString &text, int at) {
  if (!StartsAt(text, at, QLatin1String("<?")))
    return 0;
  const int next = at + 2;
  if (StartsAt(text, next, QLatin1String("php")) && (next + 3 >= text.size() || IsSpace(text.at(next + 3))))
    return 5;
  if (next < text.size() && text.at(next) == QLatin1Char('='))
    return 3;
  if (next >= text.size() || IsSpace(text.at(next)))
    return 2;
  return 0;  // <?xml and other processing instructions are markup
}

// The end (one past "?>") of the PHP block whose code starts at `at`; the end of the text when it is not closed.
// "?>" inside a string or a block comment does not close the block; a line comment ends at the line or at "?>".
int PhpBlockEnd(const QString &text, int at) {
  const int size = int(text.size());
  int i = at;
  while (i < size) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('?') && i + 1 < size && text.at(i + 1) == QLatin1Char('>'))
      return i + 2;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      for (++i; i < size && text.at(i) != c; ++i)
        if (text.at(i) == QLatin1Char('\\'))
          ++i;
      ++i;
    } else if (c == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('*')) {
      const int close = text.indexOf(QLatin1String("*/"), i + 2);
      i = close < 0 ? size : close + 2;
    } else if (c == QLatin1Char('#') || (c == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('/'))) {
      while (i < size && text.at(i) != QLatin1Char('\n') &&
             !(text.at(i) == QLatin1Char('?') && i + 1 < size && text.at(i + 1) == QLatin1Char('>')))
        ++i;
    } else {
      ++i;
    }
  }
  return size;
}

enum class THtmlState { Text, Comment, RawText, Tag, QuotedValue, UnquotedValue };

}  // namespace

TProtectedText ProtectHtmlServerCode(const QString &html) {
  const QString prefix = PlaceholderPrefix(html);
  QList<TKeptPiece> pieces;
  auto keep = [&](int start, int end, bool asPhpElement) {
    TKeptPiece piece;
    piece.Start = start;
    piece.Text = html.mid(start, end - start);
    const QString word = prefix + QString::number(pieces.size()) + QLatin1Char('y');
    if (asPhpElement) {
      // libtidy keeps a PHP element where it stands, among attributes too, and prints it as it came.
      piece.Placeholder = QStringLiteral("<?php ") + word + QStringLiteral(" ?>");
      piece.Pattern = QStringLiteral("<\\?php\\s+") + word + QStringLiteral("\\s*\\?>");
    } else {
      piece.Placeholder = word;
      piece.Pattern = word;
    }
    pieces.append(piece);
  };

  const int size = int(html.size());
  THtmlState state = THtmlState::Text;
  QString tagName, rawName;
  bool endTag = false, valueExpected = false;
  QChar quote;
  int tagStart = 0;
  int i = 0;
  while (i < size) {
    if (const int open = PhpOpenLength(html, i)) {
      const int end = PhpBlockEnd(html, i + open);
      bool literal = state != THtmlState::Text && state != THtmlState::Tag;
      if (state == THtmlState::Tag && valueExpected) {
        literal = true;  // the block writes an attribute value: name=<?= $v ?>
        state = THtmlState::UnquotedValue;
        valueExpected = false;
      }
      keep(i, end, !literal);
      i = end;
      continue;
    }
    const QChar c = html.at(i);
    switch (state) {
    case THtmlState::Text:
      if (StartsAt(html, i, QLatin1String("<!--"))) {
        state = THtmlState::Comment;
        i += 4;
      } else if (c == QLatin1Char('<') && i + 1 < size &&
                 (IsAsciiLetter(html.at(i + 1)) || html.at(i + 1) == QLatin1Char('/') || html.at(i + 1) == QLatin1Char('!'))) {
        tagStart = i;
        endTag = html.at(i + 1) == QLatin1Char('/');
        int nameStart = i + (endTag ? 2 : 1), nameEnd = nameStart;
        while (nameEnd < size && (html.at(nameEnd).isLetterOrNumber() || html.at(nameEnd) == QLatin1Char('!')))
          ++nameEnd;
        tagName = html.mid(nameStart, nameEnd - nameStart).toLower();
        state = THtmlState::Tag;
        valueExpected = false;
        i = nameEnd;
      } else {
        ++i;
      }
      break;
    case THtmlState::Comment:
      if (StartsAt(html, i, QLatin1String("-->"))) {
        state = THtmlState::Text;
        i += 3;
      } else {
        ++i;
      }
      break;
    case THtmlState::RawText:
      if (c == QLatin1Char('<') && i + 1 < size && html.at(i + 1) == QLatin1Char('/') &&
          QStringView(html).mid(i + 2).startsWith(rawName, Qt::CaseInsensitive))
        state = THtmlState::Text;
      else
        ++i;
      break;
    case THtmlState::Tag:
      if (c == QLatin1Char('>')) {
        // A declared charset stays as written: libtidy would set it to the encoding of its own output.
        if (!endTag && tagName == QLatin1String("meta") &&
            QStringView(html).mid(tagStart, i + 1 - tagStart).contains(QLatin1String("charset"), Qt::CaseInsensitive)) {
          pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                      [&](const TKeptPiece &piece) { return piece.Start >= tagStart; }),
                       pieces.end());
          keep(tagStart, i + 1, true);
        }
        static const QSet<QString> rawElements{QStringLiteral("script"), QStringLiteral("style"),
                                               QStringLiteral("textarea"), QStringLiteral("title")};
        const bool raw = !endTag && rawElements.contains(tagName);
        state = raw ? THtmlState::RawText : THtmlState::Text;
        if (raw)
          rawName = tagName;
        ++i;
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
        state = THtmlState::QuotedValue;
        valueExpected = false;
        ++i;
      } else if (c == QLatin1Char('=')) {
        valueExpected = true;
        ++i;
      } else if (IsSpace(c)) {
        ++i;
      } else if (valueExpected) {
        state = THtmlState::UnquotedValue;
        valueExpected = false;
      } else {
        ++i;
      }
      break;
    case THtmlState::QuotedValue:
      if (c == quote)
        state = THtmlState::Tag;
      ++i;
      break;
    case THtmlState::UnquotedValue:
      if (IsSpace(c) || c == QLatin1Char('>'))
        state = THtmlState::Tag;
      else
        ++i;
      break;
    }
  }
  return Assemble(html, pieces);
}

bool RestoreKeptPieces(const TProtectedText &kept, QString &output, int *lostPiece) {
  // Find every placeholder first: each must be there exactly once before anything is put back.
  QList<std::pair<qsizetype, qsizetype>> places;
  for (int i = 0; i < kept.Pieces.size(); ++i) {
    const QRegularExpression pattern(kept.Pieces.at(i).Pattern);
    QRegularExpressionMatchIterator matches = pattern.globalMatch(output);
    if (!matches.hasNext()) {
      if (lostPiece)
        *lostPiece = i;
      return false;
    }
    const QRegularExpressionMatch match = matches.next();
    if (matches.hasNext()) {
      if (lostPiece)
        *lostPiece = i;
      return false;
    }
    places.append({match.capturedStart(), match.capturedLength()});
  }
  QList<int> order(kept.Pieces.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return places.at(a).first > places.at(b).first; });
  for (int i : order)
    output.replace(places.at(i).first, places.at(i).second, kept.Pieces.at(i).Text);
  return true;
}

int LineOfPosition(const QString &text, int position) {
  return int(QStringView(text).left(position).count(QLatin1Char('\n'))) + 1;
}

namespace {

// Whether the encoding of that name can write the text; an encoding this program does not know holds nothing.
bool EncodingHolds(const QString &name, const QString &text) {
  const QString key = name.toLower();
  if (key == QLatin1String("us-ascii") || key == QLatin1String("ascii"))
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
  if (key == QLatin1String("windows-1252") || key == QLatin1String("cp1252")) {
    // Latin-1 without its control block, which holds typographic characters instead.
    static const QString extra = QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
      return (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF)) || extra.contains(c);
    });
  }
  // Whatever else Qt knows: the text must come back from its bytes as it was (an encoder writes "?" for a
  // character it lacks).
  QStringEncoder encoder(key.toLatin1().constData(), QStringConverter::Flag::Stateless);
  QStringDecoder decoder(key.toLatin1().constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid() || !decoder.isValid())
    return false;
  const QByteArray encoded = encoder.encode(text);
  const QString decoded = decoder.decode(encoded);
  return !encoder.hasError() && !decoder.hasError() && decoded == text;
}

}  // namespace

bool DeclaredEncodingHoldsEntities(const QString &document, const QString &input) {
  static const QRegularExpression declaration(
      QStringLiteral("<meta\\b[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)|"
                     "<\\?xml\\b[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = declaration.match(document);
  if (!match.hasMatch())
    return false;
  const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
  static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);"));
  QSet<QString> seen;
  for (QRegularExpressionMatchIterator it = entity.globalMatch(input); it.hasNext();) {
    const QString written = it.next().captured(0);
    if (seen.contains(written))
      continue;
    seen.insert(written);
    const QString character = QTextDocumentFragment::fromHtml(written).toPlainText();
    if (character.isEmpty() || character == written || !EncodingHolds(name, character))
      return false;  // an entity we cannot read stays as it is written
  }
  return true;
}

// --- Stylesheets --------------------------------------------------------------------------------------------------

namespace {

// One past the end of the string or comment at `at`, or `at` when none starts there.
int SkipCssStringOrComment(const QString &css, int at) {
  const int size = int(css.size());
  const QChar c = css.at(at);
  if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
    int i = at + 1;
    for (; i < size && css.at(i) != c; ++i)
      if (css.at(i) == QLatin1Char('\\'))
        ++i;
    return std::min(i + 1, size);
  }
  if (c == QLatin1Char('/') && at + 1 < size && css.at(at + 1) == QLatin1Char('*')) {
    const int close = css.indexOf(QLatin1String("*/"), at + 2);
    return close < 0 ? size : close + 2;
  }
  return at;
}

// The position of the first `stop` character at nesting depth 0 from `at`, or -1.
int FindCssAtDepth(const QString &css, int at, const QString &stops) {
  int depth = 0;
  for (int i = at; i < css.size();) {
    const int skipped = SkipCssStringOrComment(css, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const QChar c = css.at(i);
    if (depth == 0 && stops.contains(c))
      return i;
    if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{'))
      ++depth;
    else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}'))
      --depth;
    if (depth < 0)
      return -1;
    ++i;
  }
  return -1;
}

QString WithoutComments(const QString &css) {
  QString result;
  for (int i = 0; i < css.size();) {
    const int skipped = SkipCssStringOrComment(css, i);
    if (skipped != i) {
      if (css.at(i) != QLatin1Char('/'))
        result += QStringView(css).mid(i, skipped - i);
      i = skipped;
    } else {
      result += css.at(i++);
    }
  }
  return result;
}

// Functions whose arguments csstidy leaves as they are: url() with a plain address, colours with numbers.
bool IsSafeCssFunction(const QString &name, const QString &arguments) {
  static const QRegularExpression plainUrl(QStringLiteral("^\\s*([\"']?)[^\\s\"'()]*\\1\\s*$"));
  static const QRegularExpression numbers(QStringLiteral("^[0-9.%]+(,\\s*[0-9.%]+)*$"));
  if (name.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
    return plainUrl.match(arguments).hasMatch();
  static const QStringList colours{QStringLiteral("rgb"), QStringLiteral("rgba"), QStringLiteral("hsl"),
                                   QStringLiteral("hsla")};
  return colours.contains(name.toLower()) && numbers.match(arguments.trimmed()).hasMatch();
}

bool IsSafeCssValue(const QString &value) {
  static const QRegularExpression function(QStringLiteral("([A-Za-z_-][A-Za-z0-9_-]*)?\\(([^()]*)\\)"));
  static const QRegularExpression hyphenWord(QStringLiteral("(^|[\\s,/(])-[A-Za-z_]"));
  if (value.contains(QLatin1Char('\\')) || hyphenWord.match(value).hasMatch())
    return false;
  if (!value.contains(QLatin1Char('(')))
    return true;
  QString rest = value;
  for (QRegularExpressionMatch match = function.match(rest); match.hasMatch(); match = function.match(rest)) {
    if (!IsSafeCssFunction(match.captured(1), match.captured(2)))
      return false;
    rest.remove(match.capturedStart(), match.capturedLength());
  }
  return !rest.contains(QLatin1Char('(')) && !rest.contains(QLatin1Char(')'));
}

// A rule csstidy may rewrite: a plain selector and declarations it reads right.
bool IsSafeCssRule(const QString &selector, const QString &block) {
  static const QRegularExpression unsafeSelector(QStringLiteral("[()\"'\\\\]"));
  if (unsafeSelector.match(selector).hasMatch())
    return false;
  const QString declarations = WithoutComments(block);
  for (int at = 0; at < declarations.size();) {
    int end = FindCssAtDepth(declarations, at, QStringLiteral(";"));
    if (end < 0)
      end = int(declarations.size());
    const QString declaration = declarations.mid(at, end - at).trimmed();
    at = end + 1;
    if (declaration.isEmpty())
      continue;
    const int colon = declaration.indexOf(QLatin1Char(':'));
    if (colon < 0 || declaration.contains(QLatin1Char('{')))
      return false;
    const QString property = declaration.left(colon).trimmed();
    if (property.startsWith(QLatin1String("--")) || !IsSafeCssValue(declaration.mid(colon + 1)))
      return false;
  }
  return true;
}

// Calls `rule` with the selector text of every rule, those inside @media, @supports and other grouping at-rules
// too; the contents of other at-rules (@font-face, @keyframes, @page) are not rules.
void ForEachCssRule(const QString &css, const std::function<void(const QString &selector, const QString &block)> &rule) {
  const QString plain = WithoutComments(css);
  const int size = int(plain.size());
  for (int at = 0; at < size;) {
    if (IsSpace(plain.at(at)) || plain.at(at) == QLatin1Char('}')) {
      ++at;  // a closing brace here ends a grouping at-rule
      continue;
    }
    const int open = FindCssAtDepth(plain, at, QStringLiteral("{;"));
    if (open < 0)
      return;
    const QString prelude = plain.mid(at, open - at).trimmed();
    if (plain.at(open) == QLatin1Char(';')) {
      at = open + 1;
      continue;
    }
    static const QRegularExpression grouping(QStringLiteral("^@(media|supports|container|layer|document)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (grouping.match(prelude).hasMatch()) {
      at = open + 1;
      continue;
    }
    const int close = FindCssAtDepth(plain, open + 1, QStringLiteral("}"));
    if (!prelude.startsWith(QLatin1Char('@')))
      rule(prelude, plain.mid(open + 1, (close < 0 ? size : close) - open - 1));
    at = close < 0 ? size : close + 1;
  }
}

// A selector as csstidy writes it: no blanks, lower case.
QString NormalSelector(const QString &selector) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return QString(selector).remove(blanks).toLower();
}

bool BracketsBalance(const QString &css) {
  int round = 0, curly = 0;
  const QString plain = WithoutComments(css);
  for (int i = 0; i < plain.size();) {
    const int skipped = SkipCssStringOrComment(plain, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    const QChar c = plain.at(i++);
    round += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
    curly += c == QLatin1Char('{') ? 1 : c == QLatin1Char('}') ? -1 : 0;
    if (round < 0 || curly < 0)
      return false;
  }
  return round == 0 && curly == 0;
}

}  // namespace

TProtectedText ProtectCss(const QString &css) {
  const QString prefix = PlaceholderPrefix(css);
  QList<TKeptPiece> pieces;
  auto keep = [&](int start, int end) {
    TKeptPiece piece;
    piece.Start = start;
    piece.Text = css.mid(start, end - start);
    const QString word = prefix + QString::number(pieces.size()) + QLatin1Char('y');
    // A rule of its own name and property: csstidy neither merges it with another nor moves it.
    piece.Placeholder = QLatin1Char('.') + word + QLatin1Char('{') + word + QStringLiteral(":0}");
    piece.Pattern = QStringLiteral("\\.") + word + QStringLiteral("\\s*\\{\\s*") + word + QStringLiteral("\\s*:\\s*0\\s*;?\\s*\\}");
    pieces.append(piece);
  };

  const int size = int(css.size());
  for (int at = 0; at < size;) {
    if (IsSpace(css.at(at))) {
      ++at;
      continue;
    }
    const int skipped = SkipCssStringOrComment(css, at);
    if (skipped != at && css.at(at) == QLatin1Char('/')) {
      at = skipped;  // comments between statements are csstidy's to keep or drop
      continue;
    }
    const int open = FindCssAtDepth(css, at, QStringLiteral("{;}"));
    if (open < 0 || css.at(open) == QLatin1Char('}')) {
      keep(at, size);  // unbalanced: the rest stays as written
      break;
    }
    if (css.at(open) == QLatin1Char(';')) {
      keep(at, open + 1);  // @import, @charset and stray text: csstidy unquotes and moves them
      at = open + 1;
      continue;
    }
    const int close = FindCssAtDepth(css, open + 1, QStringLiteral("}"));
    if (close < 0) {
      keep(at, size);
      break;
    }
    const QString prelude = css.mid(at, open - at);
    // Every at-rule stays as written: csstidy drops the parentheses of media queries, breaks @supports,
    // @keyframes and @font-face, and moves @media blocks behind all other rules.
    if (prelude.trimmed().startsWith(QLatin1Char('@')) || !IsSafeCssRule(prelude, css.mid(open + 1, close - open - 1)))
      keep(at, close + 1);
    at = close + 1;
  }
  return Assemble(css, pieces);
}

QString FirstLostCssConstruct(const QString &input, const QString &output) {
  QSet<QString> kept;
  ForEachCssRule(output, [&](const QString &selectors, const QString &) {
    for (const QString &selector : selectors.split(QLatin1Char(',')))
      kept.insert(NormalSelector(selector));
  });
  QString lost;
  ForEachCssRule(input, [&](const QString &selectors, const QString &block) {
    if (block.trimmed().isEmpty())
      return;  // csstidy drops empty rules, and rightly so
    for (const QString &selector : selectors.split(QLatin1Char(',')))
      if (lost.isEmpty() && !kept.contains(NormalSelector(selector)))
        lost = QStringLiteral("den Selektor „%1“").arg(selector.trimmed());
  });
  if (lost.isEmpty() && !BracketsBalance(output) && BracketsBalance(input))
    lost = QStringLiteral("die Klammerung");
  return lost;
}
