// The snippet list of code.dat as the code options dialog edits it: categories, snippets, their auto-complete entries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTreeWidgetItem;

// The data of a snippet node.
struct TCode {
  QString Code;  // line breaks as CR LF
  int Slot = -1;
  bool Visible = true;
};

// One node in tree order: a category, or a snippet of the category above it.
struct TCodeNode {
  QString Text;  // category name or snippet description
  bool Category = false;
  TCode Data;
  bool Expanded = false;  // view state, carried along when nodes move
};

// Categories and snippets in tree order, with the lines that stood before the
// first category kept aside so saving writes them back at the head of the file.
class TCodeTree {
public:
  void Load(const QStringList &lines);
  QStringList Lines() const;

  int Count() const { return int(FNodes.size()); }
  const TCodeNode &Node(int index) const { return FNodes[index]; }
  TCodeNode &Node(int index) { return FNodes[index]; }
  bool IsCategory(int index) const { return FNodes[index].Category; }
  // The category of a snippet; a category is its own.
  int CategoryOf(int index) const;
  // One past the last snippet of a category.
  int CategoryEnd(int category) const;
  // The node that shows line `line` of code.dat, -1 for a kept head line.
  int NodeOfLine(int line) const;
  const QStringList &Orphans() const { return FOrphans; }

  // Each returns the index of the node to select afterwards (-1 for none).
  // A new snippet goes before the selected snippet or last into the selected category.
  int AddCode(int selected, const QString &text);
  // A new category goes before the selected node's category, or last.
  int AddCategory(int selected, const QString &text);
  // A snippet leaves its category selected; a category goes with its snippets.
  int Delete(int index);

  // Nodes drop onto a node of their own level (going before it) and a
  // snippet onto a category (becoming its first snippet).
  bool CanDrop(int source, int target) const;
  int Drop(int source, int target);

  // The first snippet whose description or code would not read back as
  // written (a category mark or a field separator), -1 when all are sound.
  int FirstUnstorable() const;

private:
  QList<TCodeNode> FNodes;
  QStringList FOrphans;
};

// A snippet's record: description, code, visibility, slot.
QString CodeSnippetLine(const QString &description, const TCode &code);

// The name of the auto-complete entry of a snippet, empty when it has none.
// The entry is keyed by "|" + description, so snippets sharing a description share it.
QString AutoCompleteName(const QStringList &list, const QString &description);

// Stores a snippet's auto-complete entry under its new description: with a
// non-blank name the entry (found by the previous description) is made or
// rewritten with one "=" line per code line; without one it is removed.
void StoreAutoCompleteEntry(QStringList &list, const QString &previousDescription, const QString &description,
                            const QString &name, const QString &code);

// Moves the row `from` before the row `to`, or to the end when `to` is -1;
// returns where it landed.
int MoveRowBefore(int count, int from, int to);

// Rows of a special-character list (code, HTML entity, character) from the
// lines of special_chars.dat (code, character, entity), and a row's line.
QList<QTreeWidgetItem *> SpecialCharRows(const QStringList &lines);
QString SpecialCharLine(const QTreeWidgetItem *row);
