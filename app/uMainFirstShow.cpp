// The main window's first show: command-line files, the documents of the last
// session, the start assistant and the quick menu.
#include "services/uHelpFunctions.h"
#include "app/uMain.h"
#include "workspace/ShellCtrls.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShowEvent>

namespace {

const QString kOther = QStringLiteral("Other");

// Makes the document window the current one and brings it to the front.
void BringToFront(TformMain &main, QMdiSubWindow *window) {
  if (auto *child = qobject_cast<TformChild *>(window->widget()))
    CurrentChild = child;
  main.ActivateDocumentWindow(window);
  if (CurrentChild && CurrentChild == window->widget() && CurrentChild->GetActiveEditor())
    CurrentChild->GetActiveEditor()->setFocus();
}

}  // namespace

QStringList TformMain::CollectCommandLineFiles(const QStringList &args) {
  QStringList names;
  QString joined;
  QStringList pieces;  // the arguments joined so far, none of them a file yet
  const auto keepPieces = [&] {
    for (const QString &piece : std::as_const(pieces))
      if (const QString name = TrimQuotesAndBlanks(piece.trimmed()); !name.isEmpty())
        names << QFileInfo(name).absoluteFilePath();
    pieces.clear();
    joined.clear();
  };
  for (int i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    if (QFileInfo(a).isFile()) {
      keepPieces();
      names << QFileInfo(a).absoluteFilePath();
      continue;
    }
    joined = TrimQuotesAndBlanks((joined + QLatin1Char(' ') + a).trimmed());
    pieces << a;
    if (QFileInfo(joined).isFile()) {
      names << QFileInfo(joined).absoluteFilePath();
      pieces.clear();
      joined.clear();
    }
  }
  keepPieces();
  return names;
}

void TformMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  FormShow(FCommandLine);
}

void TformMain::FormShow(const QStringList &args) {
  if (FShowCount > 0)
    return;
  ++FShowCount;

  // A first start opens what exists and passes over the rest in silence.
  QStringList names = CollectCommandLineFiles(args);
  names.removeIf([](const QString &name) { return !QFileInfo(name).isFile(); });
  SetPanelUpdateLock(true);
  for (const QString &name : names)
    CreateMDIChild(name);
  const bool fromCommandLine = !names.isEmpty();

  if (SettingsIni && ReadSettingBool(*SettingsIni, kOther, QStringLiteral("ReOpenFiles"))) {
    QStringList reopen;
    ReadProgramLines(UserDataPath(QStringLiteral("data/reopen.dat")), reopen);
    for (const QString &file : reopen) {
      if (file.isEmpty() || DocumentWindow(file) || !QFileInfo(file).isFile())
        continue;
      CreateMDIChild(file);
    }
    const QString active = ReadSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile")).trimmed();
    if (!active.isEmpty() && QFileInfo(active).isFile()) {
      const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
      for (int i = windows.size() - 1; i >= 0; --i) {
        auto *document = dynamic_cast<TMainDocument *>(windows[i]->widget());
        if (document && SameFileName(document->DocumentFileName(), active)) {
          BringToFront(*this, windows[i]);
          break;
        }
      }
    }
  }

  if (fromCommandLine) {
    // The last name of the command line ends up active.
    for (const QString &name : names)
      for (QMdiSubWindow *window : mdiArea->subWindowList()) {
        auto *document = dynamic_cast<TMainDocument *>(window->widget());
        if (document && SameFileName(document->DocumentFileName(), name))
          BringToFront(*this, window);
      }
  } else if (SettingsIni && ReadSettingBool(*SettingsIni, kOther, QStringLiteral("Assistent"))) {
    const bool firstStart = ReadSettingBool(*SettingsIni, kOther, QStringLiteral("FirstStart"));
    if (firstStart)
      WriteSettingBool(*SettingsIni, kOther, QStringLiteral("FirstStart"), false);
    ShowStartAssistant(firstStart);
  }

  if (OpenedFileList.isEmpty())
    ShowQuickMenu();
  SetPanelUpdateLock(false);
  for (TShellListView *list : {Explorer().listViewExplorerLeft, Explorer().listViewExplorerRight})
    list->SetAutoRefresh(true);
}
