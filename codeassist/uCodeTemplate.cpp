// The placeholder expansion of code snippets and templates.
#include "codeassist/uCodeTemplate.h"

#include <QHash>
#include <QSet>

// Expands a template by resolving one kind of placeholder after another in the same string, asking
// the hooks for whatever the text needs. A declined question returns at once with an empty,
// cancelled result, so no half-expanded text gets out. Collecting and replacing variables share
// one scanner and therefore agree on what counts as a placeholder. Each later step searches the
// whole text again, so a variable's value that holds "$color$" is still resolved, whereas a
// "$var:" in a value is not.
TCodeTemplateResult ExpandCodeTemplate(const QString &text, TCodeTemplateMode mode, const TCodeTemplateHooks &hooks) {
  TCodeTemplateResult result;
  QString s = text;
  const QString lineBreak = QStringLiteral("$line_break$"), crLf = QStringLiteral("\r\n");
  const QStringList names = SnippetVariables(s);
  if (!names.isEmpty()) {
    QStringList values;
    // The question sees the text with its "$line_break$" marks still in place. An answer with the
    // wrong number of values also cancels, since names and values are paired by index.
    if (!hooks.AskVariables || !hooks.AskVariables(names, s, values) || values.size() != names.size())
      return {true, QString(), 0};
    for (QString &value : values)
      value.replace(lineBreak, crLf);
    s = ReplaceSnippetVariables(s, names, values);
  }
  s.replace(lineBreak, crLf);
  const QString color = QStringLiteral("$color$");
  if (s.contains(color)) {
    QString value;
    if (!hooks.AskColor || !hooks.AskColor(value))
      return {true, QString(), 0};
    s.replace(color, value);
  }
  const QString fileName = QStringLiteral("$filename$");
  if (s.contains(fileName)) {
    QString link;
    if (!hooks.AskLink || !hooks.AskLink(link))
      return {true, QString(), 0};
    s.replace(fileName, link);
  }
  const QString selText = QStringLiteral("$seltext$");
  if (s.contains(selText))
    s.replace(selText, hooks.SelectedText ? hooks.SelectedText() : QString());
  const QString cursor = QStringLiteral("$cursor$");
  switch (mode) {
  case TCodeTemplateMode::Insert:
    // The marker is found before it is removed: "ab$cursor$c" gives 3 and the text "abc". Without
    // a marker, -1 + 1 gives the 0 that means no caret. With several, the first one counts and all
    // are removed.
    result.CursorPos = int(s.indexOf(cursor)) + 1;
    s.remove(cursor);
    break;
  case TCodeTemplateMode::Clipboard:
    s.remove(cursor);
    break;
  case TCodeTemplateMode::AutoComplete:
    s.replace(cursor, QStringLiteral("|"));
    break;
  }
  result.Text = s;
  return result;
}

QString SnippetCode(const QString &record) {
  static const QString separator = QStringLiteral("$~separator~$");
  // For "Bold$~separator~$<b></b>$~separator~$1" this returns "<b></b>". Line break marks in the
  // code stay encoded, since the expansion converts them.
  const int first = record.indexOf(separator);
  if (first < 0)
    return QString();
  const int from = first + separator.length();
  const int next = record.indexOf(separator, from);
  return record.mid(from, next < 0 ? -1 : next - from);
}

namespace {

const QString &VariableMarker() {
  static const QString marker = QStringLiteral("$var:");
  return marker;
}

// Calls `found(at, end)` for each "$var:name$" in `text`: `at` is its "$", `end` its closing "$".
template <typename TFound>
void ForEachSnippetVariable(const QString &text, TFound found) {
  // The search resumes after the closing "$", so that character cannot open another placeholder:
  // "$var:a$var:b$" yields only "a". A marker that is never closed ends the scan.
  const QString &marker = VariableMarker();
  qsizetype from = 0;
  for (;;) {
    const qsizetype at = text.indexOf(marker, from, Qt::CaseInsensitive);
    if (at < 0)
      break;
    const qsizetype end = text.indexOf(u'$', at + marker.length());
    if (end < 0)
      break;
    found(at, end);
    from = end + 1;
  }
}

} // namespace

QStringList SnippetVariables(const QString &text) {
  QStringList names;
  QSet<QString> seen;
  ForEachSnippetVariable(text, [&](qsizetype at, qsizetype end) {
    const qsizetype start = at + VariableMarker().length();
    const QString name = text.mid(start, end - start);
    // The folded name is only the key for spotting duplicates; the list keeps the spelling met
    // first.
    if (!seen.contains(name.toCaseFolded())) {
      seen.insert(name.toCaseFolded());
      names.append(name);
    }
  });
  return names;
}

QString ReplaceSnippetVariables(const QString &text, const QStringList &names, const QStringList &values) {
  QHash<QString, qsizetype> index;
  // Stops at the shorter list, so a name without a value gets no index and its placeholder remains
  // in the text.
  for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
    index.insert(names[i].toCaseFolded(), i);
  QString result;
  result.reserve(text.size());
  // End of the source text already handled. In "a$var:x$b" with x = 1 the placeholder spans 1 to
  // 7: "a" and "1" are appended, this becomes 8, and the final append adds "b".
  qsizetype copied = 0;
  ForEachSnippetVariable(text, [&](qsizetype at, qsizetype end) {
    const qsizetype start = at + VariableMarker().length();
    const auto it = index.constFind(text.mid(start, end - start).toCaseFolded());
    // Leaving the position unchanged makes the next append copy the unknown placeholder literally.
    if (it == index.cend())
      return;
    result.append(QStringView(text).mid(copied, at - copied));
    result.append(values[*it]);
    copied = end + 1;
  });
  result.append(QStringView(text).mid(copied));
  return result;
}
