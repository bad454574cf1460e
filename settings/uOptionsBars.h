// The toolbar editor: which of the main window's toolbars and toolbar items are shown.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class ThvMultiLanguage;

// What the toolbar editor changes in the main window.
struct TOptionsBarsHost {
  // In row order: barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins, barScripts.
  std::array<QToolBar *, 8> Bars{};
  // A toolbar's plain and submenu items, in item order.
  std::function<QList<QAction *>(QToolBar *)> Items;
  // Items whose visibility follows other settings (the browser-preview items).
  QList<QAction *> Skipped;
  // barEditGotoLine, and the item that holds the line-number box beside it.
  QAction *GotoLine = nullptr, *LineField = nullptr;
};

// "Symbolleisten": a row per toolbar and, for the first five, a list of its
// items; the toolbar items' own actions are shown or hidden, so the menu
// items of the same commands stay. Nothing changes before "&OK".
class TformOptionsBars : public QDialog {
  Q_OBJECT
public:
  explicit TformOptionsBars(TOptionsBarsHost host, QWidget *parent = nullptr);

  void listBoxBarsClick();
  void OkChanges();
  void DeleteChanges() { done(2); }

  QLabel *labelBars, *labelButtons, *labelText;
  QListWidget *listBoxBars;
  std::array<QListWidget *, 5> listBoxButtons;  // listBoxButtonsA ... E
  QPushButton *buttonOk, *buttonCancel;
  ThvMultiLanguage *multiLanguage;

private:
  void FormCreate();

  TOptionsBarsHost FHost;
  // The items behind each button list's rows.
  std::array<QList<QAction *>, 5> FItems;
};
