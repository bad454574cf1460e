// The find command's folder scope: the folder dialog, the listing and the files' hits.
#include "app/uMain.h"

#include "editor/DocumentEncoding.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEditTextBuffer.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/uFindProcess.h"
#include "webtools/uMainFind.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchResult.h"
#include "workspace/uProjectInfo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

// Searches a folder's files for the find command and lists their hits. FindInFolder leads the way:
// AskSearchFolder runs the dialog, SearchFolderListing packs the switches for CollectFolderFiles,
// and then each file is loaded, searched and added to searchResults. CreateSearchFolderWindow has
// to come first, as AskSearchFolder uses formSearchFolder unchecked, while the history getter
// answers null until then. Cancelling goes through the progress window's FCancelled, which can
// change only while events are processed.
QStringList *TformMain::SearchFolderHistory() { return formSearchFolder ? &formSearchFolder->FHistory : nullptr; }

void CreateSearchFolderWindow(TformMain &main) {
  TSearchFolderSources sources;
  // The sources are functions, so each call reads the state of that moment, not that of the
  // window's creation. They hold `main` by reference, and an untitled document or a closed project
  // gives an empty answer.
  sources.ActiveDocumentFolder = [&main] {
    TformChild *child = ActiveChild(main);
    return child && !child->Untitled() ? QFileInfo(child->FileName()).absolutePath() : QString();
  };
  sources.ExplorerFolder = [&main] { return main.LastExplorerFolder(); };
  sources.ProjectFilesDir = [] { return ProjectInfo.Open ? ProjectInfo.FilesDir : QString(); };
  sources.ProjectFiles = [] { return ProjectInfo.Open ? ProjectInfo.Files : QStringList(); };
  sources.FavoriteFolders = [&main] { return main.Explorer().ExplorerFavoriteFolders(); };
  main.formSearchFolder = new TformSearchFolder(&main, sources);
  ReadProgramLines(UserDataPath(QStringLiteral("data/search_folders.dat")), main.formSearchFolder->FHistory);
}

// Fills the three outputs only when it returns true; a dismissed dialog or an empty folder box
// leaves them and the stored folder as they were.
bool AskSearchFolder(TformMain &main, QString &folder, QStringList &chosen, QStringList &projectFiles) {
  TformSearchFolder *dialog = main.formSearchFolder;
  QString stored = SettingsIni ? ReadSettingText(*SettingsIni, QStringLiteral("Search"), QStringLiteral("Dir")) : QString();
  if (stored.isEmpty())
    stored = WithTrailingSlash(QDir::homePath());
  dialog->Prepare(stored, main.FSearchSubDirs);
  if (ExecModal(dialog) != 1)
    return false;
  const QString text = dialog->comboBox->currentText();
  if (text.isEmpty())
    return false;
  // The history and the settings get the text as typed; only the folder handed back gets its
  // trailing slash.
  dialog->RememberFolder(text);
  if (SettingsIni)
    WriteSettingText(*SettingsIni, QStringLiteral("Search"), QStringLiteral("Dir"), text);
  folder = WithTrailingSlash(text);
  chosen = dialog->ChosenSubfolders();
  projectFiles = dialog->ProjectFilesChosen(main.FSearchAllFiles, main.FSearchExtensions);
  return true;
}

TFolderListing SearchFolderListing(const TformMain &main, const QStringList &chosen) {
  TFolderListing listing;
  listing.SubDirs = main.FSearchSubDirs;
  listing.ChosenSubfolders = chosen;
  listing.AllFiles = main.FSearchAllFiles;
  listing.Extensions = main.FSearchExtensions;
  return listing;
}

// Returns false when the dialog gave no folder or the listing was cancelled. Those exits, and the
// one for an empty listing, come before Clear, so the earlier results stay in the list.
bool FindInFolder(TformMain &main, TSrcEditSearchCustom &engine) {
  QString folder;
  QStringList chosen, files;
  if (!AskSearchFolder(main, folder, chosen, files))
    return false;
  TformFindProcess *progress = main.formFindProcess;
  QCoreApplication::processEvents();
  progress->Start(1, main.GetString(QStringLiteral("ReadDir"), QStringLiteral("Verzeichnis wird eingelesen...")));
  TFolderListing listing = SearchFolderListing(main, chosen);
  TPumpGate gate;
  // One gate serves the listing and the file loop, so events are pumped only when it is due and
  // not for every entry. The flag is read on each call, pumped or not.
  listing.Cancelled = [progress, &gate] {
    if (gate.Due())
      QCoreApplication::processEvents();
    return progress->FCancelled;
  };
  // `files` may already hold the project files chosen in the dialog when the listing gets it.
  if (!CollectFolderFiles(folder, listing, files)) {
    // The flag is reset here so that this cancel doesn't count for a later run.
    progress->FCancelled = false;
    return false;
  }
  if (files.isEmpty()) {
    progress->hide();
    ShowMessageBox(&main,
                   main.GetString(QStringLiteral("NoMatchingExtensions"),
                                  QStringLiteral("Es konnten keine Dateien mit den gewählten Endungen gefunden werden")),
                   main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return true;
  }
  // The bar is set to the zero-based index: 10 files give a maximum of 9, which the last file
  // reaches. One file would give 0, and Qt shows a range from 0 to 0 as a busy bar, hence at least
  // 1.
  progress->progressBar->setMaximum(std::max(1, int(files.size()) - 1));
  QCoreApplication::processEvents();
  main.searchResults->BeginUpdate();
  main.searchResults->Clear();
  int total = 0, lastAdded = -1;
  for (int i = 0; i < files.size(); ++i) {
    const QString &fileName = files[i];
    // A locked file, or one that can't be loaded, is passed over without a message and the search
    // goes on.
    if (SearchFileLocked(fileName))
      continue;
    TSrcEditStringList lines;
    TDocumentFileType type = dftAnsi;
    QByteArray oddTail;
    if (!LoadDocumentFile(lines, fileName, type, oddTail))
      continue;
    // Asked once per file and kept, so the name and bar are painted before the search and waiting
    // clicks are taken after it in the same round.
    const bool pump = gate.Due();
    if (pump) {
      SetProgressFile(main, fileName);
      progress->progressBar->setValue(i);
      QCoreApplication::processEvents();
    }
    // A final line break ends the last line, as grep reads a file: the empty line that the buffer
    // keeps after it (so saving writes the break back) is no line to search, and an empty file
    // has none at all.
    const int lineCount = lines.Count();
    const bool empty = lineCount == 0 || (lineCount == 1 && lines.LineLength(0) == 0);
    // With the lines "a", "b" and an empty last one, the chop takes the two characters of the
    // final line break, so the engine sees no third line.
    QString text = lines.Text();
    if (lineCount > 1 && lines.LineLength(lineCount - 1) == 0)
      text.chop(2);
    const int found = empty ? 0 : engine.FindAll(text);
    if (!empty && ReportSearchError(main, engine))
      return true;
    if (found > 0) {
      if (!main.FSearchSilentSearch)
        BringFileToFront(main, fileName);
      // Built from the same shortened text that the engine searched, so the hits' offsets fit its
      // line starts.
      const TTextPlaces starts(text);
      TSearchHitAdder adder(main);
      QList<int> hitLines;
      const bool whole = adder.AddHits(fileName, text, engine, found,
                                       [&starts](int offset) { return starts.PlaceOf(offset); }, -1, -1, &hitLines, i);
      // Stays -1 while no file has had a hit. It is set before the check for a cancelled add,
      // whose hits don't enter `total`.
      lastAdded = main.searchResults->FileCount() - 1;
      if (!whole)
        return EndCancelledFind(main);
      total += found;
      ShowFounded(main, total);
      // The front document may be another one, so the hit is selected only when the file names
      // match.
      if (!main.FSearchSilentSearch && CurrentChild && CurrentChild->FileName() == fileName)
        SelectFirstHit(main, *CurrentChild, hitLines);
    }
    if (pump)
      QCoreApplication::processEvents();
    if (progress->FCancelled)
      return EndCancelledFind(main);
  }
  return EndFind(main, total, lastAdded);
}
