// The plug-ins and user scripts of plugins/: their listing in the menus and bars, running them, their manager.
#pragma once

#include "tools/uScriptHost.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>

class TFrameHost;
class TScriptAutomation;

// Lists the plug-ins (and, through its script host, the scripts) in the Extras
// menu, its toolbar submenu and the plug-in and script bars; runs a plug-in
// against the program; opens the manager that switches them on and off.
class TPluginsController : public QObject {
  Q_OBJECT

public:
  // Connects the numbered plug-in commands and the manager's command of `places`.
  TPluginsController(TFrameHost &frame, TScriptAutomation &program, const TPluginPlaces &places,
                     QObject *parent = nullptr);
  ~TPluginsController() override;

  // Lists plugins/ anew: plug-ins first, then the scripts.
  void DoCreatePluginsList();
  // Runs the plug-in of a listing index on the active document.
  void DoOpenPlugin(int index);
  void DoOpenOptionsPluginsScripts();
  // Makes the script control and brings the numbered script commands alive.
  void StartScriptEngine();
  TScriptHost &Scripts() { return *FScripts; }

  // Plug-ins by their listing index (the Tag of their items): paths, pictures.
  QStringList FPluginPaths;
  int FPluginCount = 0;
  QList<QIcon> imageListPlugins, imageListPluginsBig;

private:
  TFrameHost &FFrame;
  TScriptAutomation &FProgram;
  TPluginPlaces FPlaces;
  TScriptHost *FScripts;
};
