// What the help sites window asks of the main window, and the hook through which the main window opens it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every member may stay empty: the window then offers all files from the home folder.
struct THelpHost {
  // The HTML filter, the document filter ("Description|*.a;*.b|...") and the
  // folder the file dialog starts in (the project's files folder, else the
  // explorer's).
  std::function<QString()> HtmlDialogFilter;
  std::function<QString()> OpenDialogFilter;
  std::function<QString()> OpenDialogFolder;
  // The favourite folders the file dialog lists.
  std::function<QStringList()> FavoriteFolders;
  // Centring a stored position that lies on no monitor.
  QWidget *MainWindow = nullptr;
};

// Shows the help sites window (made when there is none) and, unless the
// address is empty, opens the address in it.
using THelpSitesOpener = std::function<void(const QString &Address, const THelpHost &Host)>;

// The window lives in the browser library; the program installs an opener at
// start that loads the library on first use (app/uWebLibrary.h). Without an
// opener the command stays disabled.
void SetHelpSitesOpener(THelpSitesOpener opener);
bool HelpSitesAvailable();
void OpenHelpSites(const QString &address, const THelpHost &host);
// Closes the window when it is open, so it keeps its sites and place; the
// main window calls it while the settings store still exists.
void SetHelpSitesCloser(std::function<void()> closer);
void CloseHelpSites();
