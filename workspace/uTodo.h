// TformTodo: the open project's to-do list, kept in its "_todo.dat" side file, with its exports, prints and changelog.
#pragma once

#include "workspace/TodoList.h"
#include "workspace/uProjectBrowser.h"
#include "workspace/uProjectToolHost.h"

#include <QTreeWidgetItem>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class ThvMultiLanguage;
class TformTodoEdit;

// A row of the list with the entry it shows.
class TTodoItem : public QTreeWidgetItem {
public:
  TTodoListEntry Entry;
};

// Reads the side file when it opens and writes it when it closes; closing destroys it.
class TformTodo : public QWidget {
  Q_OBJECT
public:
  // Its geometry and sort column are kept in [Todo] of the settings store.
  TformTodo(TProjectToolHost host, QWidget *parent);
  ~TformTodo() override;

  // The rows in the list's order.
  QList<TTodoRow> Rows() const;
  TTodoItem *AddRow(const TTodoRow &row);
  TTodoItem *Row(int index) const;
  TTodoItem *SelectedRow() const;
  // Writes the side file when it exists; warns and returns false when that fails.
  bool SaveEntries();

  void UpdateCounters();
  void SortList();
  void ColumnClick(int column);
  void DoAdd();
  void listViewDblClick();
  void DoDuplicate();
  void DoDelete();
  void buttonSearchClick();
  // Marks the rows whose value in the column (0 user, 1 category, 2 version) is `value`; -1 clears.
  void SetFilter(int kind, const QString &value);
  // The distinct values of a filter kind, in the order its sub-menu lists them.
  QStringList FilterValues(int kind) const;
  // The editor's change types, users, categories and versions, filled from the rows.
  void FillEditor(TformTodoEdit &editor) const;

  // The list outputs; tag 1 exports, else copies.
  QString ListText(TListExportFormat format, bool *cancelled);
  void popupTodoTodoCopy(TListExportFormat format, int tag);
  void popupTodoPrintClick(int tag);
  // Sorts newest version first and gives the changelog's lines.
  QStringList ChangelogText();
  void popupTodoChangelogCopyClick();
  void popupTodoChangelogExportClick();
  void popupTodoChangelogPrintClick();
  QString ExportFolder() const;

  int SortColumn = 0;
  bool SortDescending = false;
  int FilterKind = -1;
  QString FilterValue;
  QString NotInChangelogText, TypeAddedText, TypeRemovedText, TypeChangedText;

  QGroupBox *groupBoxTodo = nullptr, *groupBoxEntry = nullptr;
  QTreeWidget *listView = nullptr;
  QLabel *labelChecked = nullptr, *labelUnchecked = nullptr, *labelFilterA = nullptr, *labelFilterB = nullptr;
  QLabel *labelDescription = nullptr, *labelUser = nullptr, *labelCategory = nullptr, *labelVersion = nullptr,
         *labelPriority = nullptr, *labelStatus = nullptr;
  QLabel *labelDescriptionValue = nullptr, *labelUserValue = nullptr, *labelCategoryValue = nullptr,
         *labelVersionValue = nullptr, *labelPriorityValue = nullptr, *labelStatusValue = nullptr;
  QPushButton *buttonDelete = nullptr, *buttonAdd = nullptr, *buttonSearch = nullptr;
  QMenu *popupTodo = nullptr, *popupTodoFilter = nullptr, *popupTodoFilterUser = nullptr,
        *popupTodoFilterCategory = nullptr, *popupTodoFilterVersion = nullptr, *popupTodoChangelog = nullptr,
        *popupTodoTodo = nullptr;
  QAction *popupTodoAdd = nullptr, *popupTodoDuplicate = nullptr, *popupTodoEdit = nullptr,
          *popupTodoDelete = nullptr, *popupTodoFilterNone = nullptr;
  QAction *popupTodoChangelogCopy = nullptr, *popupTodoChangelogExport = nullptr, *popupTodoChangelogPrint = nullptr;
  // Copy (tag 0) and export (tag 1) as Text, CSV and HTML table.
  QAction *popupTodoTodoCopyText = nullptr, *popupTodoTodoCopyCSV = nullptr, *popupTodoTodoCopyHTML = nullptr,
          *popupTodoTodoExportText = nullptr, *popupTodoTodoExportCSV = nullptr, *popupTodoTodoExportHTML = nullptr;
  // "Normal" and grouped by user, category, version and priority (tags 0 to 4).
  QAction *popupTodoPrint[5] = {};
  ThvMultiLanguage *multiLanguage = nullptr;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateMenus();
  void LoadEntries();
  void SelectionChanged();
  void ShowRow(TTodoItem *item, const TTodoRow &row);
  void UpdateRowLook(TTodoItem *item);
  void SelectAndShow(TTodoItem *item);
  // Runs the editor on `item` (nullptr adds a row).
  void EditRow(TTodoItem *item);
  TTodoRow RowOf(const QTreeWidgetItem *item) const;
  TTodoTexts Texts() const;
  QStringList ColumnCaptions() const;
  void PrintLines(const QStringList &lines, const QString &titleKey, const QString &titleDefault);
  bool WriteExport(const QString &text, TListExportFormat format);
  QString Text(const QString &key, const QString &defaultText) const;

  TProjectToolHost FHost;
  bool FFilling = false;
};

extern TformTodo *formTodo;
