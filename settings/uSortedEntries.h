// What the local-folder and program editors share: a sorted list of entry lines beside the list box that shows them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QEvent;
class QListWidget;
class QObject;
class QWidget;
class ThvMultiLanguage;

// `lines` stays sorted without regard to case (duplicates kept, next to
// each other); the list box shows `shown(line)` at the same index.
class TSortedEntries {
public:
  TSortedEntries(QStringList &lines, QListWidget *listBox, std::function<QString(const QString &line)> shown);

  void Load(const QStringList &lines);
  // Puts `line` at its sorted place in both and makes it the current entry
  // without the list box's signals, so the caller chooses it once.
  void Insert(const QString &line);
  void RemoveAt(int index);
  // The selected entry's index, -1 when none is selected.
  int Chosen() const;
  // Asks the program's delete confirmation, then removes the current entry and
  // leaves none current; false when there is none or the user cancelled.
  bool DeleteCurrent();
  // Makes the first entry current (no signals); false when there is none.
  bool ChooseFirst();

private:
  QStringList &FLines;
  QListWidget *FListBox;
  std::function<QString(const QString &)> FShown;
};

// The editors' event rules: in the list box Delete deletes and Insert adds
// (true: the key is used up); leaving any other watched widget commits the entry.
bool EntryEditorEvent(QObject *watched, QEvent *event, QListWidget *listBox, const std::function<void()> &add,
                      const std::function<void()> &remove, const std::function<void()> &commit);

// The folder chooser of both editors ("ChooseDirectory"), centred on the
// owner's window; the chosen folder ends in "/", empty when cancelled.
QString ChooseEntryFolder(QWidget *owner, const ThvMultiLanguage &texts, const QString &start);
