// Building the function references and replacements, and the functions page's text rules.
#include "codeassist/uFunctionLists.h"

#include "platform/text/LineRecord.h"

namespace {

// The name before the first "(" and the parameter text after it (without its last character).
void SplitFunctionLine(const QString &line, QString &name, QString &parameters) {
  // The cut is at the first "(", so "abs(x)" gives the name "abs" and the raw rest "x)". A line
  // without "(" is all name and its parameters stay empty.
  const int open = int(line.indexOf(u'('));
  name = open < 0 ? line : line.left(open);
  parameters = open < 0 ? QString() : line.mid(open + 1);
  // The last character goes whatever it is: "x)" becomes "x". On an empty string the chop does
  // nothing.
  parameters.chop(1);
}

QString FunctionItem(const QString &name, const QString &parameters) {
  return QStringLiteral("\\style{+B}") + name + QStringLiteral("\\style{-B} ") + parameters;
}

QStringList SortedFunctionLines(const QStringList &fileLines) {
  QStringList sorted;
  for (const QString &line : fileLines)
    if (!line.isEmpty() && !line.startsWith(u'~'))
      sorted.append(line);
  sorted.sort(Qt::CaseInsensitive);
  return sorted;
}

} // namespace

void BuildPhpFunctionLists(const QStringList &fileLines, QStringList &sorted, QStringList &names,
                           QStringList &items) {
  sorted = SortedFunctionLines(fileLines);
  names.clear();
  items.clear();
  // Each sorted line adds exactly one name and one item, so one index fits all three lists.
  // Skipping a line here would shift names and items against `sorted`.
  for (const QString &line : sorted) {
    QString name, parameters;
    SplitFunctionLine(line, name, parameters);
    names.append(name);
    items.append(FunctionItem(name, parameters));
  }
}

QList<TJavascriptEntry> BuildJavascriptEntries(const QStringList &fileLines, QStringList &sorted) {
  sorted = SortedFunctionLines(fileLines);
  QList<TJavascriptEntry> entries;
  for (const QString &line : sorted) {
    TJavascriptEntry entry;
    QString parameters;
    SplitFunctionLine(line, entry.Name, parameters);
    // "abs(x)" is kind 0 and gets the styled display, "Math." is kind 2 and "Math.PI" kind 1. The
    // last two show the line as it stands, since there are no parameters to set apart.
    if (line.contains(u'(')) {
      entry.Kind = 0;
      entry.Display = FunctionItem(entry.Name, parameters);
    } else {
      entry.Kind = line.endsWith(u'.') ? 2 : 1;
      entry.Display = line;
    }
    entries.append(entry);
  }
  return entries;
}

QList<TReplacement> ParseReplacements(const QStringList &lines) {
  QList<TReplacement> replacements;
  for (const QString &line : lines) {
    const int first = int(line.indexOf(kRecordSeparator));
    // The second search starts behind the whole first separator. A missing first one gives -1
    // straight away, so the test below covers both cases.
    const int second = first < 0 ? -1 : int(line.indexOf(kRecordSeparator, first + int(kRecordSeparator.size())));
    if (second < 0)
      continue;
    const QString flag = line.mid(first + int(kRecordSeparator.size()), second - first - int(kRecordSeparator.size()));
    if (flag != QLatin1String("-1") && flag != QLatin1String("0"))
      continue;
    // Everything behind the second separator is the text, even when it holds the separator again.
    replacements.append({line.left(first), line.mid(second + int(kRecordSeparator.size())), flag == QLatin1String("-1")});
  }
  return replacements;
}

QList<TFunctionCategory> FunctionCategories(const QStringList &fileLines) {
  QList<TFunctionCategory> categories;
  for (const QString &line : fileLines) {
    // A heading opens a new category without its "~", and later lines go to the last one opened.
    // The empty list is tested before last() because last() needs an element.
    if (line.startsWith(u'~'))
      categories.append({line.mid(1), {}});
    else if (!categories.isEmpty() && !line.isEmpty())
      categories.last().Functions.append(line);
  }
  return categories;
}

QString FunctionInsertSuffix(const QString &text, int index, const std::function<bool(QChar)> &isIdentChar) {
  if (text.isEmpty() || index < 0 || index >= text.size())
    return QStringLiteral("();");
  const QChar next = text[index];
  if (next == u'(')
    return QString();
  if (next == u')')
    return QStringLiteral("()");
  if (isIdentChar && isIdentChar(next))
    return QStringLiteral("(");
  return QStringLiteral("();");
}

QString FunctionInsertText(const QString &entry, const QString &suffix, int &cursorOffset) {
  cursorOffset = 0;
  const int open = int(entry.lastIndexOf(u'('));
  if (open < 0)
    return entry;
  QString name = entry.left(open);
  // Only A to Z counts as upper case, and only the part up to the first dot is cut.
  if (!name.isEmpty() && name[0] >= u'A' && name[0] <= u'Z') {
    const int dot = int(name.indexOf(u'.'));
    if (dot >= 0)
      name = name.mid(dot + 1);
  }
  // The offset counts the cut name plus 2 and does not depend on the suffix: "Math.abs(x)" gives 3
  // + 2 = 5.
  cursorOffset = int(name.size()) + 2;
  return name + suffix;
}

QString FunctionClipboardText(const QString &entry) {
  const int open = int(entry.lastIndexOf(u'('));
  return open < 0 ? entry : entry.left(open) + QStringLiteral("();");
}

QString FunctionLookupName(const QString &entry) {
  const int open = int(entry.indexOf(u'('));
  return open < 0 ? entry : entry.left(open);
}

bool FunctionItemMarked(const QString &item, const QString &search) {
  // Every string contains the empty string, so without this test an empty search would mark all
  // rows.
  return !search.isEmpty() && item.contains(search, Qt::CaseInsensitive);
}
