// The help sites window: the user's list of reference pages and files, shown in an embedded browser.
#pragma once

#include "settings/uHelpHost.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;
class QWebEngineView;
class TMemIniFile;
class ThvMultiLanguage;

// The sites of data/helps.dat as the window reads them: blank lines dropped, sorted.
QStringList LoadHelpSites(const QString &fileName);
// The name and the address of one line ("Name$~separator~$Address").
QString HelpSiteName(const QString &line);
QString HelpSiteAddress(const QString &line);

// One at a time (formHelp), freed when closed.
class TformHelp : public QMainWindow {
  Q_OBJECT
public:
  // Geometry from [Help] and the last site from [Other] HelpFile of Settings,
  // which must outlive the window; the list from data/helps.dat.
  TformHelp(TMemIniFile &Settings, const THelpHost &Host);
  ~TformHelp() override;

  // Shows an address (web address or file path); empty shows a blank page.
  void OpenAddress(const QString &Address);
  void barBrowserHelpItemClick(int index);
  void barBrowserEditClick();
  void barBrowserPrintClick();
  // The lines of data/helps.dat, in the order of barBrowserHelp.
  QStringList Sites;

  QToolBar *barBrowser;
  QAction *barBrowserBack, *barBrowserForward, *barBrowserPrint, *barBrowserEdit;
  QComboBox *barBrowserHelp;
  QWebEngineView *Browser;
  QStatusBar *barStatus;
  QLabel *barStatusPanel;
  ThvMultiLanguage *multiLanguage;

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  void FillSiteList();
  void ShowStatus(const QString &text);

  TMemIniFile &FSettings;
  THelpHost FHost;
};

// The window while it exists.
extern TformHelp *formHelp;

// Lets the main window open the window (on the program's settings store) and
// close it at shut-down; the program installs it at start.
void InstallHelpSitesWindow();

// Shows the window, made when there is none, and opens the address unless it is empty.
void ShowHelpSites(TMemIniFile &Settings, const QString &Address, const THelpHost &Host);
