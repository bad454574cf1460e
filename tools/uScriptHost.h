// The main window's user scripts: their listing, the control that runs them, the objects of the last run.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class TActiveScriptApplication;
class TActiveScriptDocument;
class TActiveScriptSearch;
class TScriptControl;
class TformMain;

// Lists the scripts of plugins/ in the menus and bars and runs one against the script objects.
// The main window owns it (ScriptHost makes it on first use).
class TScriptHost : public QObject {
  Q_OBJECT

public:
  explicit TScriptHost(TformMain &main);
  ~TScriptHost() override;

  // Makes the control and brings the numbered script commands alive.
  void StartScriptEngine();
  // Called by the plug-in listing, which has removed the previous script items.
  void DoCreateScriptsList();
  // `item` is a listed item (Tag = index) or a numbered command (Tag = index + 1).
  void DoOpenScript(QAction *item);
  void DoScriptError();

  // Full paths of the listed scripts; the index is the Tag of their items.
  QStringList FScriptPaths;
  int FScriptCount = 0;
  // None until the engine is started.
  TScriptControl *FScriptControl = nullptr;
  QString FScriptFile;
  // The objects of the last run; each run replaces them.
  TActiveScriptApplication *FScriptApplication = nullptr;
  TActiveScriptDocument *FScriptDocument = nullptr;
  TActiveScriptSearch *FScriptSearch = nullptr;

private:
  TformMain &FMain;
};

// The main window's script host, made on first use.
TScriptHost &ScriptHost(TformMain &main);
