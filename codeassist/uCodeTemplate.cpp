// The placeholder expansion of code snippets and templates.
#include "codeassist/uCodeTemplate.h"

TCodeTemplateResult ExpandCodeTemplate(const QString &text, TCodeTemplateMode mode, const TCodeTemplateHooks &hooks) {
  TCodeTemplateResult result;
  QString s = text;
  const QString lineBreak = QStringLiteral("$line_break$"), crLf = QStringLiteral("\r\n");
  const QStringList names = SnippetVariables(s);
  if (!names.isEmpty()) {
    QStringList values;
    if (!hooks.AskVariables || !hooks.AskVariables(names, s, values) || values.size() != names.size())
      return {true, QString(), 0};
    for (int i = 0; i < names.size(); ++i)
      s = ReplaceSnippetVariable(s, names[i], QString(values[i]).replace(lineBreak, crLf));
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
  const int first = record.indexOf(separator);
  if (first < 0)
    return QString();
  const int from = first + separator.length();
  const int next = record.indexOf(separator, from);
  return record.mid(from, next < 0 ? -1 : next - from);
}

QStringList SnippetVariables(const QString &text) {
  static const QString marker = QStringLiteral("$var:");
  QStringList names;
  int from = 0;
  for (;;) {
    const int at = text.indexOf(marker, from, Qt::CaseInsensitive);
    if (at < 0)
      break;
    const int end = text.indexOf(u'$', at + marker.length());
    if (end < 0)
      break;
    const QString name = text.mid(at + marker.length(), end - at - marker.length());
    if (!names.contains(name, Qt::CaseInsensitive))
      names.append(name);
    from = end + 1;
  }
  return names;
}

QString ReplaceSnippetVariable(const QString &text, const QString &name, const QString &value) {
  QString s = text;
  return s.replace(QStringLiteral("$var:") + name + u'$', value, Qt::CaseInsensitive);
}

