// The main window: owner of the settings store, the shared lists and every command.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

class TformMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TformMain(QWidget *parent = nullptr);
  ~TformMain() override;

  // The start-up: settings store, lists, components; advances the loading bar.
  void FormCreate();
  // Writes the main window's own settings into the store.
  void FormClose();
  // Writes the settings file and frees what the window owns.
  void FormDestroy();

  // A later start's command line (the first argument is that start's program path).
  void HandleSecondInstance(QObject *sender, const QStringList &args);
  // The file names a later start's arguments name: pieces of a path that the
  // shell split at blanks are joined again until they name an existing file.
  static QStringList CollectHandedOverFiles(const QStringList &args);

  // Opens a file as a document; the document windows fill this in.
  bool CreateMDIChild(const QString &fileName);
  void SetPanelUpdateLock(bool value);

  void DoOpenAbout();
  void CloseApp();

  // Services of the neighbouring subsystems that start-up and shut-down call.
  void DoCreatePluginsList();
  void StartScriptEngine();
  void LoadDatabaseAccounts();
  void LoadShortcuts();
  void SaveShortcuts(QString &failures);
  void LoadPrintMargins();
  void SavePrintMargins(QString &failures);
  void LoadOwnHighlighting();
  void ShowHelpTopic(const QString &topic);
  void DoOpenHelp();
  void DoUpdateCheck();

  bool FDestroyed = false;
  bool FPanelUpdateLock = false;
  int FUntitledCount = 0;
  // The full paths of the open documents in tab order.
  QStringList OpenedFileList;

  QMenu *menuFile = nullptr;
  QMenu *menuHelp = nullptr;
  QAction *actionCloseApp = nullptr;
  QAction *menuHelpAbout = nullptr;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void RestoreMainWindowGeometry();
  void StoreMainWindowGeometry();
  bool FClosed = false;
};

extern TformMain *formMain;
