// What the local-folder and program editors share: a sorted list of entry lines beside the list box that shows them.
#include "settings/uSortedEntries.h"

#include "platform/text/ProgramFiles.h"
#include "services/VMDetection.h"
#include "services/hvMultiLanguage.h"
#include "services/uBrowseForFolder.h"
#include "services/uDeleteEntry.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>

// Keeps a caller's list of lines and a list box in step, so that row i shows line i. Load sorts
// and refills both; Insert and RemoveAt then change both at one index, with the box's signals
// blocked so that no selection handler runs halfway. Chosen, DeleteCurrent and ChooseFirst start
// from the box's current row or the first line. EntryEditorEvent turns keys and focus loss into
// callbacks, and ChooseEntryFolder asks for a folder. The object holds a reference and a plain
// pointer, so list and box must outlive it.
TSortedEntries::TSortedEntries(QStringList &lines, QListWidget *listBox, std::function<QString(const QString &)> shown)
    : FLines(lines), FListBox(listBox), FShown(std::move(shown)) {}

void TSortedEntries::Load(const QStringList &lines) {
  FLines = lines;
  SortLinesIgnoringCase(FLines);
  const QSignalBlocker blocker(FListBox);
  FListBox->clear();
  for (const QString &line : FLines)
    FListBox->addItem(FShown(line));
}

void TSortedEntries::Insert(const QString &line) {
  // One index serves both containers, and it is looked up in FLines before the line goes in, which
  // relies on FLines being sorted already.
  const qsizetype index = SortedLineIndex(FLines, line);
  FLines.insert(index, line);
  const QSignalBlocker blocker(FListBox);
  FListBox->insertItem(int(index), FShown(line));
  FListBox->setCurrentRow(int(index));
}

void TSortedEntries::RemoveAt(int index) {
  if (index < 0 || index >= FLines.size())
    return;
  FLines.removeAt(index);
  const QSignalBlocker blocker(FListBox);
  delete FListBox->takeItem(index);
}

int TSortedEntries::Chosen() const {
  const int index = FListBox->currentRow();
  // A row can be current without being selected, so both are checked. The range test comes first
  // because currentItem() is null when no row is current.
  if (index < 0 || index >= FLines.size() || !FListBox->currentItem()->isSelected())
    return -1;
  return index;
}

bool TSortedEntries::DeleteCurrent() {
  const int index = FListBox->currentRow();
  // The range test stands before the question, so the user is not asked when there is nothing to
  // delete.
  if (index < 0 || index >= FLines.size() || !AskDeleteEntry())
    return false;
  RemoveAt(index);
  const QSignalBlocker blocker(FListBox);
  // Taking an item out can leave a neighbour current, so the current row is cleared explicitly.
  FListBox->setCurrentRow(-1);
  return true;
}

bool TSortedEntries::ChooseFirst() {
  if (FLines.isEmpty())
    return false;
  const QSignalBlocker blocker(FListBox);
  FListBox->setCurrentRow(0);
  return true;
}

bool EntryEditorEvent(QObject *watched, QEvent *event, QListWidget *listBox, const std::function<void()> &add,
                      const std::function<void()> &remove, const std::function<void()> &commit) {
  if (watched == listBox && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Delete) {
      remove();
      return true;
    }
    if (key == Qt::Key_Insert) {
      add();
      return true;
    }
  } else if (watched != listBox && event->type() == QEvent::FocusOut) {
    // The event is passed on (false), so the widget still handles its own loss of focus.
    commit();
  }
  return false;
}

QString ChooseEntryFolder(QWidget *owner, const ThvMultiLanguage &texts, const QString &start) {
  TFolderBrowser browser(owner, texts.GetString(QStringLiteral("ChooseDirectory"), QStringLiteral("Verzeichnis wählen:")),
                         start, false, !VirtualMachineKind5);
  browser.OwnerRect = owner->window()->frameGeometry();
  browser.SetCentered(true);
  if (!browser.Execute())
    return QString();
  QString folder = browser.ChosenFolder();
  // "/srv/site" becomes "/srv/site/", while a folder that already ends in a slash, such as "/",
  // stays as it is.
  if (!folder.endsWith(u'/'))
    folder += u'/';
  return folder;
}
