// The parameter hint's lookup over reference, document, include and JavaScript functions.
#include "codeassist/uParameterHints.h"

#include "codeassist/uCompletionLists.h"
#include "codeassist/uPHPInspector.h"
#include "platform/regex/Regex.h"

#include <algorithm>

namespace {

// Finds the call around the caret and builds the lines that show its parameters. FindParameterHint
// walks the caret line from the caret to the left, counts commas, skips closed parentheses and, at
// an open one, hands the name before it to LookupPhp or LookupJavascript. These fill a TLookup,
// whose text carries "\style" and "\color" marks and is split into the hint's items at the end.
// Only the caret line is scanned for the call, while the document text serves the PHP lookups.
QString Plain() { return QStringLiteral("\\style{-B}"); }
QString AfterName() { return QStringLiteral("\\style{-B}\\color{clWindowText}"); }

QString NameLine(const QString &color, const QString &name) {
  return u'"' + color + QStringLiteral("\\style{+B}") + name + QStringLiteral(":\"") + AfterName();
}

QString Quoted(const QString &text) { return u'"' + text + u'"'; }

// The text after the first "\style{-B}", trimmed.
QString AfterPlain(const QString &display) {
  const int at = int(display.indexOf(Plain()));
  return at < 0 ? display.trimmed() : display.mid(at + Plain().size()).trimmed();
}

// The include file as the hint's last line shows it, from the entry's own file field.
QString IncludeFileText(const QString &fileName) {
  QString doubled = fileName;
  // A backslash also opens the marks, so one in the path is doubled.
  doubled.replace(u'\\', QStringLiteral("\\\\"));
  return QStringLiteral("\\color{clGray}\\style{+B}") + doubled + AfterName();
}

struct TLookup {
  QString Text;        // name line and parameter line(s), "\n"-separated
  QString IncludeText; // empty when no include file is shown
};

// Takes the first hit, in this order: the reference list, the document's functions, the methods of
// its classes, those of its interfaces, the include functions, and last the members of the class
// that the variable before the name was created from. The name must be lower case, as the last
// step compares it with a lowered key.
bool LookupPhp(const TParameterHintInput &in, const QString &name, TLookup &out) {
  for (int i = 0; i < in.PhpFunctionNames.size() && i < in.PhpFunctionItems.size(); ++i)
    if (in.PhpFunctionNames[i].compare(name, Qt::CaseInsensitive) == 0) {
      out.Text = NameLine(QStringLiteral("\\color{clRed}"), in.PhpFunctionNames[i]) + u'\n' +
                 Quoted(AfterPlain(in.PhpFunctionItems[i]));
      return true;
    }
  TPHPSource own;
  TPHPSource &source = in.Source ? *in.Source : own;
  UseProgramPhpBlocks(source);
  source.SetText(in.DocumentText);
  auto found = [&](const TPHPMethod &method, const QString &color) {
    out.Text = NameLine(color, method.Name) + u'\n' + Quoted(PhpParameterText(method));
    return true;
  };
  for (int i = 0; i < source.GetMethodCount(); ++i)
    if (source.GetFunction(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
      return found(*source.GetFunction(i), QStringLiteral("\\color{clMaroon}"));
  auto inOwner = [&](const TPHPCustomClass &owner) {
    for (int i = 0; i < owner.GetMethodCount(); ++i)
      if (owner.GetMethod(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
        return found(*owner.GetMethod(i), QStringLiteral("\\color{clRed}"));
    return false;
  };
  for (int c = 0; c < source.GetClassCount(); ++c)
    if (inOwner(*source.GetClass(c)))
      return true;
  for (int c = 0; c < source.GetInterfaceCount(); ++c)
    if (inOwner(*source.GetInterface(c)))
      return true;
  if (in.CompleteForIncludes) {
    if (in.StartIncludeScan)
      in.StartIncludeScan();
    const int index = in.Includes ? in.Includes->IndexOfFunction(name) : -1;
    if (index >= 0 && index < in.Includes->FunctionItems.size()) {
      const QString &item = in.Includes->FunctionItems[index];
      // The parameters stand between the first blank and the gray mark: in "foo
      // ($a)\color{clGray}x" blank is 3 and gray is 8, so five characters are cut out and trimmed
      // to "($a)".
      const int blank = int(item.indexOf(u' '));
      const int gray = int(item.indexOf(QStringLiteral("\\color{clGray}")));
      const QString parameters = blank < 0 ? QString() : item.mid(blank, gray < 0 ? -1 : gray - blank).trimmed();
      out.Text = NameLine(QStringLiteral("\\color{clMaroon}"), in.Includes->FunctionNames[index].Name) + u'\n' +
                 Quoted(parameters);
      out.IncludeText = IncludeFileText(in.Includes->FunctionNames[index].FileName);
      return true;
    }
  }
  if (!in.Includes)
    return false;
  const QString className = ClassOfVariableBefore(in.Line, name, in.DocumentText);
  if (className.isEmpty())
    return false;
  for (const TIncludeClassEntry &item : in.Includes->ClassEntries) {
    // The class name must match in case, the member need not.
    if (item.ClassName != className || item.Entry.Key.toLower() != name)
      continue;
    const QString &display = item.Entry.Display;
    const int blank = int(display.indexOf(u' '));
    const int column = int(display.indexOf(QStringLiteral("\\column{}")));
    const QString parameters =
        blank < 0 ? QString() : display.mid(blank, column < 0 ? -1 : column - blank).trimmed();
    out.Text = NameLine(QStringLiteral("\\color{clRed}"), className + QStringLiteral("->") + item.Entry.Key) + u'\n' +
               Quoted(parameters);
    out.IncludeText = IncludeFileText(item.Entry.FileName);
    return true;
  }
  return false;
}

// Unlike LookupPhp it does not stop at the first match: objects may share a method name, so each
// match adds its own name line and parameter line.
bool LookupJavascript(const TParameterHintInput &in, const QString &name, TLookup &out) {
  bool found = false;
  for (int i = 0; i < in.JavascriptNames.size() && i < in.JavascriptDisplays.size(); ++i) {
    const QString &full = in.JavascriptNames[i];
    const int dot = int(full.indexOf(u'.'));
    if (full.mid(dot + 1).toLower().trimmed() != name)
      continue;
    out.Text += NameLine(QStringLiteral("\\color{clRed}"), full) + u'\n' + Quoted(AfterPlain(in.JavascriptDisplays[i])) +
                u'\n';
    found = true;
  }
  return found;
}

} // namespace

// "-" and ">" are not among them, so "$db->query(" gives the name "query", and
// ClassOfVariableBefore has to find the variable itself.
bool IsHintIdentifierChar(QChar c) {
  const char16_t u = c.unicode();
  return u == u'#' || u == u'$' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') ||
         (u >= u'a' && u <= u'z') || (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7);
}

// Take "foo(a, bar(1, 2), " with the caret at the end and foo known: the last comma counts, the
// parentheses of bar are skipped with the comma inside, the comma after "a" counts, and the
// parenthesis after "foo" ends the scan with ParamIndex 2.
TParameterHint FindParameterHint(const TParameterHintInput &in) {
  TParameterHint hint;
  const QString &s = in.Line;
  // P is the 1-based column of the character before the caret.
  int p = std::min(in.CaretX - 1, int(s.size()));
  TLookup lookup;
  auto at = [&s](int column) { return s[column - 1]; };
  while (p > 0 && !hint.Found) {
    const QChar c = at(p);
    if (c == u',') {
      if (!in.IsPhpStringAt || !in.IsPhpStringAt(p))
        ++hint.ParamIndex;
      --p;
    } else if (c == u')') {
      int depth = 0;
      while (p > 0) {
        if (at(p) == u')')
          ++depth;
        else if (at(p) == u'(' && --depth == 0)
          break;
        --p;
      }
      --p;
    } else if (c == u'(') {
      const int open = p;
      --p;
      while (p > 0 && !IsHintIdentifierChar(at(p)))
        --p;
      if (p == 0)
        break;
      int start = p;
      while (start > 1 && IsHintIdentifierChar(at(start - 1)))
        --start;
      const QString name = s.mid(start - 1, p - start + 1).toLower();
      // When the document's own highlighter is the JavaScript one and JavaScriptAtCaret is off,
      // neither lookup runs and the name stays unknown.
      if (in.JavaScriptAtCaret)
        hint.Found = LookupJavascript(in, name, lookup);
      else if (!in.JavaScriptHighlighter)
        hint.Found = LookupPhp(in, name, lookup);
      // After an unknown name the scan goes on just left of its parenthesis, so an enclosing call
      // can still be found.
      if (hint.Found)
        hint.Name = name;
      else
        p = open - 1;
    } else {
      --p;
    }
  }
  if (!hint.Found)
    return hint;
  // Closes one quoted piece and opens the next at each comma with a blank, so that "$a, $b"
  // becomes "$a,","$b". The include line is added later, so a path keeps its commas.
  const QString text = lookup.Text.replace(QStringLiteral(", "), QStringLiteral(",\",\""));
  for (const QString &line : text.split(u'\n'))
    if (!line.isEmpty())
      hint.Items.append(line);
  if (!lookup.IncludeText.isEmpty())
    hint.Items.append(Quoted(lookup.IncludeText));
  return hint;
}

// For the line "$db->query(" and the member "query", arrow is 3 and dollar is 0, which gives the
// variable "db". With "$db = new Store" in the document the result is "Store".
QString ClassOfVariableBefore(const QString &line, const QString &member, const QString &documentText) {
  const QString lower = line.toLower();
  const int arrow = int(lower.indexOf(QStringLiteral("->") + member.toLower()));
  if (arrow < 0)
    return QString();
  const int dollar = int(lower.lastIndexOf(u'$', arrow));
  if (dollar < 0)
    return QString();
  const QString variable = line.mid(dollar + 1, arrow - dollar - 1).trimmed();
  if (variable.isEmpty())
    return QString();
  // The name comes from the document: it is matched literally, never as a pattern.
  const TRegex assignment(QStringLiteral("((?i)\\$(") + TRegex::Escape(variable) +
                          QStringLiteral("))(\\s*)=(\\s*)(new)(\\s+)(\\w+)"));
  // Group 7 is the class name. The "(?i)" ends with group 1, so the variable may differ in case
  // but "new" may not.
  const TRegexMatch match = assignment.Match(documentText);
  return match.Matched() ? match.Text(7).trimmed() : QString();
}
