// The shortcut editor: the main window's commands with their shortcuts and the bindings of the numbered commands.
#pragma once

#include <QDialog>
#include <QKeySequenceEdit>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class ThvMultiLanguage;

// A key field that holds one chord, and only keys the virtual-key table knows,
// so every shortcut it gives can be stored as a number.
class THotKeyEdit : public QKeySequenceEdit {
  Q_OBJECT
public:
  explicit THotKeyEdit(QWidget *parent = nullptr);

  // The chord as a shortcut number, 0 for none.
  int ShortCut() const;
  void SetShortCut(int shortCut);

protected:
  void keyPressEvent(QKeyEvent *event) override;
};

// What the editor reads and changes in the main window.
struct TShortcutsHost {
  QList<QAction *> Actions;  // the action list, in its order
  std::function<int(const QAction *)> ShortCut;
  std::function<void(QAction *, int)> SetShortCut;
  std::function<QString(const QAction *)> Category;
  std::function<int(const QAction *)> Tag;
  std::function<void(QAction *, int)> SetTag;
  // The entries a "program", "plugin" or "script" command can be bound to, in binding order.
  std::function<QStringList(const QString &category)> Bindings;
  // Reads the shipped shortcuts into the actions; false when the file had no lines.
  std::function<bool()> ReadOriginalShortcuts;
  // Gives the completion keys the shortcuts of their commands.
  std::function<void()> ApplyCompletionShortCuts;
};

// "Tastenkürzel": every "Änderungen bestätigen" changes the action at once;
// closing keeps all changes, which reach the file at shut-down.
class TformShortcuts : public QDialog {
  Q_OBJECT
public:
  explicit TformShortcuts(TShortcutsHost host, QWidget *parent = nullptr);

  void FormCreate();
  void listViewSelectItem();
  void buttonChangesOkClick();
  void DoSpecialShortcut(int tag);
  void buttonSpecialClick();
  void buttonRemoveClick();
  void listViewDblClick();
  void buttonResetClick();

  // "name=description" for every action.
  QStringList FDescriptions;

  QTreeWidget *listView;
  QPushButton *buttonReset;
  QGroupBox *groupBoxEdit;
  QLabel *labelHotKey, *labelProgramPluginScript, *labelNote;
  THotKeyEdit *hotKey;
  QComboBox *comboBoxProgramPluginScript;
  QPushButton *buttonChangesOk, *buttonSpecial, *buttonClose;
  QMenu *popupShortcut;
  ThvMultiLanguage *multiLanguage;

private:
  QString Description(const QAction *action) const;
  QString ShortCutText(int shortCut) const;
  // True for the commands that are bound to a program, plug-in or script.
  bool Bindable(const QAction *action) const;
  void FillRows();

  TShortcutsHost FHost;
};
