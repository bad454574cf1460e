// The snippet list of code.dat as the code options dialog edits it: categories, snippets, their auto-complete entries.
#include "codeassist/uCodeTree.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"

#include <QTreeWidgetItem>

namespace {

// Keeps the snippet list as one flat row of nodes in which a category owns everything after it up
// to the next category. Loading sets aside lines that precede the first category, and saving
// writes them back in front. The editing methods work on indexes and find the bounds of a category
// by walking to its neighbours, so they depend on the first node being a category. The
// auto-complete functions edit a separate list, where an entry is a name line, a "|" description
// line and "=" code lines.
constexpr QLatin1StringView kCrLf{"\r\n"};

// Fields missing from a short record read as empty strings; a slot that is not a number becomes
// -1.
TCodeNode SnippetNode(const QString &line) {
  const QStringList fields = line.split(kRecordSeparator);
  TCodeNode node;
  node.Text = fields[0];
  node.Data.Code = QString(fields.value(1)).replace(kRecordLineBreak, kCrLf);
  node.Data.Visible = ReadRecordBool(fields.value(2));
  bool ok = false;
  const int slot = fields.value(3).toInt(&ok);
  node.Data.Slot = ok ? slot : -1;
  return node;
}

// Gives the index after the entry's last code line: with the description at 1 and "=" lines at 2
// and 3 it is 4.
int AutoCompleteEntryEnd(const QStringList &list, int description) {
  int end = description + 1;
  while (end < list.size() && list[end].startsWith(QLatin1Char('=')))
    ++end;
  return end;
}

}  // namespace

QString CodeSnippetLine(const QString &description, const TCode &code) {
  // The field order has to match SnippetNode. The code is copied first because replace changes the
  // string it is called on.
  return QStringList{description, QString(code.Code).replace(kCrLf, kRecordLineBreak), RecordBool(code.Visible),
                     QString::number(code.Slot)}
      .join(kRecordSeparator);
}

void TCodeTree::Load(const QStringList &lines) {
  FNodes.clear();
  FOrphans.clear();
  for (const QString &line : lines) {
    if (line.startsWith(QLatin1Char('~'))) {
      TCodeNode category;
      category.Text = line.mid(1);
      category.Category = true;
      FNodes << category;
    } else if (FNodes.isEmpty()) {
      FOrphans << line;
    } else {
      FNodes << SnippetNode(line);
    }
  }
}

QStringList TCodeTree::Lines() const {
  QStringList lines = FOrphans;
  lines.reserve(FOrphans.size() + FNodes.size());
  for (const TCodeNode &node : FNodes)
    lines << (node.Category ? QLatin1Char('~') + node.Text : CodeSnippetLine(node.Text, node.Data));
  return lines;
}

// A category is its own result. The walk ends at index 0 in any case, which is right only while a
// category stands there.
int TCodeTree::CategoryOf(int index) const {
  while (index > 0 && !FNodes[index].Category)
    --index;
  return index;
}

int TCodeTree::CategoryEnd(int category) const {
  int end = category + 1;
  while (end < Count() && !FNodes[end].Category)
    ++end;
  return end;
}

int TCodeTree::NodeOfLine(int line) const {
  const int index = line - int(FOrphans.size());
  return index >= 0 && index < Count() ? index : -1;
}

int TCodeTree::AddCode(int selected, const QString &text) {
  if (selected < 0 || selected >= Count())
    return -1;
  TCodeNode node;
  node.Text = text;
  node.Data.Code = text;
  const int category = CategoryOf(selected);
  // A selected category gets the snippet at its end, a selected snippet gets it in front. With a
  // category at 0 and snippets at 1 and 2, selecting 0 inserts at 3 and selecting 2 inserts at 2.
  const int at = FNodes[selected].Category ? CategoryEnd(selected) : selected;
  FNodes[category].Expanded = true;
  FNodes.insert(at, node);
  return at;
}

int TCodeTree::AddCategory(int selected, const QString &text) {
  TCodeNode node;
  node.Text = text;
  node.Category = true;
  // Inserting before the selection's category keeps that category's snippets together; at the
  // selected snippet, the new category would take over the rest of them.
  const int at = selected >= 0 && selected < Count() ? CategoryOf(selected) : Count();
  FNodes.insert(at, node);
  return at;
}

int TCodeTree::Delete(int index) {
  if (index < 0 || index >= Count())
    return -1;
  if (FNodes[index].Category) {
    // The snippets go with their category, or they would fall to the category above.
    FNodes.remove(index, CategoryEnd(index) - index);
    return Count() > 0 ? 0 : -1;
  }
  FNodes.removeAt(index);
  // The node before a removed snippet is its category or a sibling, so the walk from there finds
  // the right category.
  const int category = CategoryOf(index - 1);
  FNodes[category].Expanded = true;
  return category;
}

bool TCodeTree::CanDrop(int source, int target) const {
  if (source < 0 || target < 0 || source >= Count() || target >= Count() || source == target)
    return false;
  // The one pairing refused is a category dropped on a snippet, which would split the target's
  // category.
  return FNodes[source].Category == FNodes[target].Category || FNodes[target].Category;
}

int TCodeTree::Drop(int source, int target) {
  if (!CanDrop(source, target))
    return source;
  const int length = FNodes[source].Category ? CategoryEnd(source) - source : 1;
  const QList<TCodeNode> moved = FNodes.mid(source, length);
  // Has to be read before the removal, which shifts the indexes.
  const bool intoCategory = !FNodes[source].Category && FNodes[target].Category;
  FNodes.remove(source, length);
  // Removing nodes above the target moves it up by their number. Dropping snippet 1 on snippet 3
  // turns the target into 2, and the snippet lands directly before it. A snippet dropped on a
  // category goes one further, behind the category line.
  int at = target > source ? target - length : target;
  if (intoCategory)
    ++at;
  for (int i = 0; i < length; ++i)
    FNodes.insert(at + i, moved[i]);
  return at;
}

int TCodeTree::FirstUnstorable() const {
  for (int i = 0; i < Count(); ++i) {
    const TCodeNode &node = FNodes[i];
    // Either text would make the saved line read back differently, as a category or with shifted
    // fields.
    if (!node.Category && (node.Text.startsWith(QLatin1Char('~')) || node.Text.contains(kRecordSeparator) ||
                           node.Data.Code.contains(kRecordSeparator)))
      return i;
  }
  return -1;
}

QString AutoCompleteName(const QStringList &list, const QString &description) {
  const int at = int(list.indexOf(QLatin1Char('|') + description));
  // Index 0 is excluded as well as -1, because a description in the first line has no name line
  // above it.
  return at > 0 ? list[at - 1] : QString();
}

void StoreAutoCompleteEntry(QStringList &list, const QString &previousDescription, const QString &description,
                            const QString &name, const QString &code) {
  int at = int(list.indexOf(QLatin1Char('|') + previousDescription));
  // A blank name means the entry is to go: its name line, description and code lines are removed
  // together.
  if (name.trimmed().isEmpty()) {
    if (at >= 0) {
      const int first = at > 0 ? at - 1 : at;
      list.remove(first, AutoCompleteEntryEnd(list, at) - first);
    }
    return;
  }
  if (at < 0) {
    list << name << QLatin1Char('|') + description;
    at = int(list.size()) - 1;
  } else {
    // The old code lines are removed first, so new code of a different length leaves none behind;
    // the entry keeps its place in the list.
    list.remove(at + 1, AutoCompleteEntryEnd(list, at) - at - 1);
    list[at] = QLatin1Char('|') + description;
    // An entry at the very top has no name line yet.
    if (at == 0)
      list.insert(at++, name);
    else
      list[at - 1] = name;
  }
  const QStringList lines = SplitTextLines(code);
  // Here "at" is the description's index in both branches, so the code lines follow it in order:
  // "br", "|Break", "=first", "=second".
  for (int i = 0; i < lines.size(); ++i)
    list.insert(at + 1 + i, QLatin1Char('=') + lines[i]);
}

int MoveRowBefore(int count, int from, int to) {
  if (to < 0 || to >= count)
    return count - 1;
  // Taking the row out shifts later rows up: moving row 1 before row 3 puts it at 2. A target
  // outside the list means the end.
  return to > from ? to - 1 : to;
}

QList<QTreeWidgetItem *> SpecialCharRows(const QStringList &lines) {
  QList<QTreeWidgetItem *> rows;
  rows.reserve(lines.size());
  for (const QString &line : lines) {
    const QStringList fields = line.split(kRecordSeparator);
    // The second and third fields swap places as columns, and SpecialCharLine swaps them back. The
    // rows have no parent, so they belong to the caller until a tree takes them.
    rows << new QTreeWidgetItem({fields.value(0), fields.value(2), fields.value(1)});
  }
  return rows;
}

QString SpecialCharLine(const QTreeWidgetItem *row) {
  return QStringList{row->text(0), row->text(2), row->text(1)}.join(kRecordSeparator);
}
