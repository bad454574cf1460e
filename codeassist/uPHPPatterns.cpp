// The PHP source model's pattern set, visibility words and natural sort order.
#include "codeassist/uPHPPatterns.h"

#include <QStringList>

#include <array>

namespace {

// Compiles the regular expressions that take PHP source apart, and turns texts into keys that sort
// numbers by value. BuildPatterns joins the patterns from shared pieces once, inside PhpPattern;
// callers pick one by its enumerator and read its groups by number. A capturing parenthesis added
// to a shared piece therefore shifts the groups that follow it in the patterns using that piece.
// PhpNaturalCompare compares keys from PhpNaturalSortKey, which pads numbers through IntToBase32.
constexpr TRegexOptions DU = roDotAll | roUngreedy;

std::array<TRegex, ppCount> BuildPatterns() {
  const QString visibility = QStringLiteral("((") + QStringList{"public", "private", "protected"}.join('|') +
                             QStringLiteral(")\\s+|)");
  const QString methodTail = QStringLiteral(R"(function(\s+?)(\&|)(\w+)(\s*?)\((.*)\))");
  const QString doubleQuoted = QStringLiteral(R"("[^"\\]*(?:\\.[^"\\]*)*")");
  const QString singleQuoted = QStringLiteral(R"('[^'\\]*(?:\\.[^'\\]*)*')");
  const QString blockComment = QStringLiteral(R"(/\*[^*]*\*+([^/*][^*]*\*+)*/)");
  const QString lineComment = QStringLiteral(R"((\/\/|\#)(.*))");

  std::array<TRegex, ppCount> p;
  const QString heritage = QStringLiteral(R"(((\s+(extends)\s+(\w+?)|)(\s+(implements)\s+(\w+?)|)|))");
  p[ppClassHeader] = TRegex(QStringLiteral(R"(((abstract)\s+|))") + QStringLiteral(R"(class\s+(?!class)(\w+?))") +
                                heritage + QStringLiteral(R"(\s*)"),
                            DU);
  // Greedy, unlike the DU patterns. "(?R)" re-enters the whole pattern, so this one cannot be
  // embedded in a larger one. For "{a{b}c}" group 1 is "a{b}c". The atomic group limits
  // backtracking when a brace is not closed.
  p[ppBraceBlock] = TRegex(QStringLiteral(R"(\{(((?>[^{}]+)|(?R))*)\})"), roDotAll);
  p[ppFunctionHeader] = TRegex(QStringLiteral(R"(function(\s+?)(|\&)(\w+)(\s*?)\((.*)\))"), DU);
  p[ppClassMethodHeader] = TRegex(QStringLiteral(R"(((abstract|final)\s+|))") + visibility +
                                      QStringLiteral(R"(((static)\s+|))") + methodTail,
                                  DU);
  p[ppInclude] = TRegex(
      QStringLiteral(R"((?<![\$\w\x7f-\xff])(include_once|include|require_once|require)(\b)(([\w\W])+)(?=;|$|\?))"),
      roMultiline | roUngreedy);
  p[ppClosedBlock] = TRegex(QStringLiteral(R"(\<\?(.*)\?\>)"), DU);
  // Under DU the final ".*?" is greedy: a block without "?>" runs to the end of the text. That
  // form is tried only after the closed one fails.
  p[ppOpenOrClosedBlock] = TRegex(QStringLiteral(R"((((\<\?)(.*)(\?\>))|(\<\?(.*?))))"), DU);
  p[ppOpenTag] = TRegex(QStringLiteral(R"(\<\?)"), DU);
  p[ppCloseTag] = TRegex(QStringLiteral(R"(\?\>)"), DU);
  p[ppDefine] = TRegex(
      QStringLiteral(
          R"(define(\s*)\((?:\'|\")([\w\s]*)(?:\'|\")(\s*),(\s*)(?:\'|\"|)(.[^\'\"]*)(?:\'|\"|)(\s*)(,(\s*)(.*)(\s*)|)\))"),
      DU);
  // The quoted alternative comes first so that a comma inside the quotes does not end the value:
  // for array $a = "x, y", $b the first match has "x, y" with its quotes in group 7.
  p[ppParameter] = TRegex(QStringLiteral(R"((((?<!\$|\&)\w+\s*)|))") +
                              QStringLiteral(R"((\&|)\$(\w+?)((\s*\=\s*(((\").*(\"))|.*))|)(?=$|,))"),
                          DU);
  // Greedy under DU, so "$name" gives "name"; a plain "\w+" would stop at "n".
  p[ppVariable] = TRegex(QStringLiteral(R"(\$(\w+?))"), DU);
  p[ppInterfaceHeader] =
      TRegex(QStringLiteral(R"(interface(\s+)(?!interface)(\w+?)(((\s+)(extends)(\s+)(.*)(\s*)(?:\{))|))"), DU);
  p[ppInterfaceMethodHeader] = TRegex(visibility + methodTail, DU);
  p[ppClassProperty] = TRegex(QStringLiteral("(public|var|private|protected)") + QStringLiteral(R"((\s+?))") +
                                  QStringLiteral(R"(((static)\s+|))") +
                                  QStringLiteral(R"(\$(\w+?)(\s*(\=\s*(.*))|);)"),
                              DU);
  p[ppClassConstant] =
      TRegex(QStringLiteral(R"(const(\s+?)(\w+)(\s*)\=(\s*)(?:(\'|\")(.*)(?:\'|\")|(\d*))(\s*)(?=;))"), DU);
  // Strings are matched too, with group 1 unset, so that the "//" in "a//b" is consumed with its
  // string and not taken for a comment. Without dot-all a line comment ends at the line break.
  p[ppCommentsAndStrings] = TRegex(QStringLiteral("(?:(?:") + doubleQuoted + '|' + singleQuoted + QStringLiteral(")|((?:") +
                                       blockComment + QStringLiteral(")|(?:") + lineComment +
                                       QStringLiteral(")))"),
                                   roNone);
  // A trait is shown as a class, so its header gives the same groups.
  p[ppTraitHeader] = TRegex(QStringLiteral(R"(((abstract)\s+|))") + QStringLiteral(R"(trait\s+(?!trait)(\w+?))") +
                                heritage + QStringLiteral(R"(\s*)"),
                            DU);
  return p;
}

// Zero still gives one digit, and a result longer than the width is not cut. With width 4, 42
// becomes "001A".
QString IntToBase32(qint64 value, int width) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  quint64 v = value < 0 ? quint64(-value) : quint64(value);
  QString out;
  do {
    out.prepend(QLatin1Char(digits[v % 32]));
    v /= 32;
  } while (v != 0);
  width = width < 0 ? -width : width;
  if (out.size() < width)
    out.prepend(QString(width - out.size(), QLatin1Char('0')));
  return out;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

const TRegex &PhpPattern(TPHPPattern which) {
  static const std::array<TRegex, ppCount> patterns = BuildPatterns();
  return patterns[which];
}

int PhpVisibility(const QString &word) {
  if (word == QLatin1String("private"))
    return 1;
  if (word == QLatin1String("protected"))
    return 2;
  return 0;
}

// Splits the text into alternating runs of digits and other characters. "a10" becomes "a", CR LF,
// "000000000000A", CR LF; an empty text gives an empty key.
QString PhpNaturalSortKey(const QString &text) {
  QString key;
  key.reserve(text.size() + 16);
  int i = 0;
  while (i < text.size()) {
    const bool digits = IsDigit(text[i]);
    int j = i + 1;
    while (j < text.size() && IsDigit(text[j]) == digits)
      ++j;
    const QStringView run = QStringView(text).mid(i, j - i);
    bool ok = false;
    // Fails above 2147483647, and the run then enters the key as plain text.
    const int value = digits ? run.toInt(&ok) : 0;
    if (ok)
      key += IntToBase32(value, 13);
    else
      key += run;
    key += QLatin1String("\r\n");
    i = j;
  }
  return key;
}

// Different texts can compare equal: "a7" and "a007" have the same key.
int PhpNaturalCompare(const QString &a, const QString &b) {
  return QString::localeAwareCompare(PhpNaturalSortKey(a), PhpNaturalSortKey(b));
}
