// The placeholder expansion of code snippets and templates: variables, line breaks, colour, link, selection, caret.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the expanded text goes: the caret mark differs for each.
enum class TCodeTemplateMode { Insert, Clipboard, AutoComplete };

// What the expansion asks outside itself. A missing question, or one answered
// with false, cancels the whole expansion.
struct TCodeTemplateHooks {
  // One value per name, in order; `text` is the template for the preview.
  std::function<bool(const QStringList &names, const QString &text, QStringList &values)> AskVariables;
  std::function<bool(QString &color)> AskColor;
  std::function<bool(QString &link)> AskLink;
  std::function<QString()> SelectedText;
};

struct TCodeTemplateResult {
  bool Cancelled = false;
  QString Text;
  int CursorPos = 0; // mode Insert: 1-based caret position in Text, 0 for none
};

// The placeholders resolved in their fixed order: "$var:name$", "$line_break$",
// "$color$", "$filename$", "$seltext$", then "$cursor$".
TCodeTemplateResult ExpandCodeTemplate(const QString &text, TCodeTemplateMode mode, const TCodeTemplateHooks &hooks);

// The code field of a code.dat record: everything after the first separator up
// to the next one; empty when the record has none.
QString SnippetCode(const QString &record);
// The distinct names of "$var:name$" placeholders, first spelling first, case ignored.
QStringList SnippetVariables(const QString &text);
// Every "$var:name$" replaced by the value of its name in `names` (case ignored), in one pass:
// a value is taken as it stands, even when it holds a placeholder itself.
QString ReplaceSnippetVariables(const QString &text, const QStringList &names, const QStringList &values);
