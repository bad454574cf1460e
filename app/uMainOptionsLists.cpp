// The main window's commands that open the editors of the Options menu: favourites, websites, programs, shortcuts, toolbars.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "settings/uOptionsFavorites.h"
#include "settings/uOptionsPrograms.h"
#include "settings/uOptionsWebsites.h"

// Wires the Options menu to modal editors and supplies them with the main window's lists and data
// files. The website and program editors report back through callbacks, which rebuild the matching
// lists in the main window.
void TformMainBuilder::ConnectOptionsListCommands(TformMain &m) {
  QObject::connect(m.actionOptionsFavorites, &QAction::triggered, &m, &TformMain::DoOpenOptionsFavorites);
  QObject::connect(m.actionOptionsPrograms, &QAction::triggered, &m, &TformMain::DoOpenOptionsPrograms);
  QObject::connect(m.actionOptionsBars, &QAction::triggered, &m, &TformMain::DoOpenOptionsBars);
  // A lambda, because triggered carries a bool that would otherwise arrive as the page number.
  QObject::connect(m.actionOptions, &QAction::triggered, &m, [&m] { m.DoOpenOptions(); });
}

void TformMain::DoOpenOptionsFavorites() {
  TformOptionsFavorites form(Explorer().barExplorerLeftDrivesComboBox, Explorer().barExplorerRightDrivesComboBox, Explorer().FFavoritesMarker, this);
  ExecModal(&form);
}

// Passes the dialog's result on to the caller; the list is rebuilt by the callback, not by this
// return value.
int TformMain::DoOpenOptionsWebsites() {
  TformOptionsWebsites form(UserDataPath(QStringLiteral("data/websites.dat")), [this] { DoCreateWebsitesList(); },
                            this);
  return ExecModal(&form);
}

void TformMain::DoOpenOptionsPrograms() {
  TOptionsProgramsHost host;
  host.FileName = UserDataPath(QStringLiteral("data/programs.dat"));
  host.ApplicationsFilter = FApplicationsFilter;
  host.FavoriteFolders = [this] { return Explorer().ExplorerFavoriteFolders(); };
  // The new programs are stored before the rebuild, so DoCreateProgramsList runs with the updated
  // list in place.
  host.Apply = [this](const QStringList &programs) {
    ExternalPrograms = programs;
    DoCreateProgramsList();
  };
  TformOptionsPrograms form(ExternalPrograms, host, this);
  ExecModal(&form);
}
