// The code library window: a flat collection of code pieces kept in data/codelib.dat.
#pragma once

#include "codeassist/uCodeLibEntry.h"

#include <QDialog>
#include <QPointer>
#include <QTreeWidgetItem>
#include <functional>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QTreeWidget;
class TSrcEdit;
class ThvMultiLanguage;

// What the library needs from the main window.
struct TCodeLibHost {
  QWidget *MainWindow = nullptr;
  // Into the active document, without a caret offset.
  std::function<void(const QString &text)> InsertText;
  // The categories of the snippet tree, in tree order.
  std::function<QStringList()> SnippetCategories;
  // The snippet list (CodeSnippets) gained a line: slots, tree and menu follow it.
  std::function<void()> SnippetsChanged;
};

// A row of the library's list: the description, the category as its sub-item, and the entry.
class TCodeLibItem : public QTreeWidgetItem {
public:
  explicit TCodeLibItem(const TCodeLibEntry &entry);
  const TCodeLibEntry &Entry() const { return FEntry; }
  void SetEntry(const TCodeLibEntry &entry);
  // Found rows are drawn underlined in red.
  void SetFound(bool found);

private:
  TCodeLibEntry FEntry;
};

// Lists the entries, shows the selected one's code, searches them, inserts or
// copies one, and turns one into a code snippet. One window at a time; it
// writes the file and frees itself when closed.
class TformCodeLib : public QDialog {
  Q_OBJECT
public:
  TformCodeLib(const TCodeLibHost &host, QWidget *parent);
  ~TformCodeLib() override;

  QList<TCodeLibEntry> Entries() const;
  TCodeLibItem *SelectedItem() const;
  // Writes the rows to the file, also when it was missing and rows exist; false when that failed.
  bool SaveEntries(QString *error = nullptr);

  void DoAdd();
  void DoDelete();
  void listViewDblClick();
  void buttonSearchClick();
  void buttonInsertClick();
  void buttonClipboardClick();
  void buttonCodeClick();
  void listViewSelectItem();
  void listViewColumnClick(int column);

  ThvMultiLanguage *multiLanguage = nullptr;
  QTreeWidget *listView = nullptr;
  QPushButton *buttonAdd = nullptr, *buttonDelete = nullptr, *buttonSearch = nullptr;
  QGroupBox *groupBoxSource = nullptr;
  TSrcEdit *srcEditEntry = nullptr;
  QPushButton *buttonInsert = nullptr, *buttonCode = nullptr, *buttonClipboard = nullptr;
  QMenu *popupCodeLib = nullptr;
  QAction *popupAdd = nullptr, *popupEdit = nullptr, *popupDelete = nullptr, *popupCode = nullptr,
          *popupClipboard = nullptr, *popupInsert = nullptr;

public Q_SLOTS:
  // Esc closes the window the way its close button does, so the rows are written.
  void reject() override;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The entry dialog, opened again with its values while a field cannot be stored; false when cancelled.
  bool EditEntry(TCodeLibEntry &entry);
  // A warning by language key; "%s" in it becomes `subject`.
  void Warn(const QString &key, const QString &text, const QString &subject = QString());
  TCodeLibHost FHost;
  int FSortColumn = 0;
  bool FSortDescending = false;
};

// The window while it exists.
extern QPointer<TformCodeLib> formCodeLib;
