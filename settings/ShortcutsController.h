// The shortcuts: the shortcuts file at start and shut-down, and the shortcut editor.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class TFrameHost;

// Reads and writes data/shortcuts.dat for the program's commands and opens
// the shortcut editor; after it, the completion keys of every document follow
// their commands' shortcuts.
class TShortcutsController : public QObject {
  Q_OBJECT

public:
  // `actions` is the program's command list (it grows as features register
  // commands); the Extras menu and its scripts menu list the plug-ins and
  // scripts a command can be bound to.
  TShortcutsController(TFrameHost &frame, const QList<QAction *> &actions, QMenu *menuExtras, QMenu *menuExtrasScripts,
                       QObject *parent = nullptr);

  void LoadShortcuts();
  void SaveShortcuts(QString &failures);
  // Reads a shortcuts file into the actions; false (nothing changed) when it
  // has no lines.
  bool ReadShortcutsFile(const QString &fileName);
  void DoOpenShortcuts();

private:
  TFrameHost &FFrame;
  const QList<QAction *> &FActions;
  QMenu *FMenuExtras, *FMenuExtrasScripts;
};
