// The user scripts: their listing, the control that runs them, the objects of the last run.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TActiveScriptApplication;
class TActiveScriptDocument;
class TActiveScriptSearch;
class TFrameHost;
class TImageList;
class TScriptAutomation;
class TScriptControl;

// The frame's menus, toolbars and commands the plug-ins and scripts are listed in and run by.
struct TPluginPlaces {
  QWidget *MenuBar = nullptr;
  QMenu *MenuExtras = nullptr, *MenuExtrasScripts = nullptr;
  // Its menu lists plug-ins and scripts alike.
  QAction *BarExtrasPlugins = nullptr;
  QToolBar *BarPrograms = nullptr, *BarPlugins = nullptr, *BarScripts = nullptr;
  // The pictures at the small and at the big size.
  const TImageList *Images = nullptr, *ImagesBig = nullptr;
  // The numbered commands the shortcut editor binds (Tag = listing index + 1).
  std::array<QAction *, 10> PluginCommands{}, ScriptCommands{};
  QAction *OptionsPlugins = nullptr;
};

// Lists the scripts of plugins/ in the menus and bars and runs one against the script objects.
// The plug-ins controller owns it.
class TScriptHost : public QObject {
  Q_OBJECT

public:
  TScriptHost(TFrameHost &frame, TScriptAutomation &program, const TPluginPlaces &places, QObject *parent = nullptr);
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

  TScriptAutomation &Program() { return FProgram; }

private:
  TFrameHost &FFrame;
  TScriptAutomation &FProgram;
  TPluginPlaces FPlaces;
};
