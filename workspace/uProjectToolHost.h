// What the project's notes and to-do windows need of the main window.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class ThvMultiLanguage;

// Filled by the main window; tests give their own.
struct TProjectToolHost {
  QWidget *MainWindow = nullptr;
  // The open project's name and its side file for the window ("<ProjectDir><Name>_notice.dat", ...).
  QString ProjectName;
  QString SideFile;
  // The project's files folder, where exports start unless the explorer shows a folder inside it.
  QString FilesDir;
  std::function<QString()> ExplorerFolder;
  std::function<bool(const QStringList &lines, const QString &title)> PrintList;
};

// Sizes a project tool window from its settings section; without a stored place it is centred on the main window.
void RestoreToolWindow(QWidget *window, const QString &section, int defaultWidth, int defaultHeight,
                       QWidget *mainWindow);
// The "ErrorFileSaving" warning after a side file could not be written, in the window's language.
void WarnSideFileSaving(QWidget *window, const ThvMultiLanguage &texts);
