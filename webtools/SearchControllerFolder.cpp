// The find command's folder scope: the folder dialog, the listing and the files' hits.
#include "webtools/SearchController.h"

#include "editor/DocumentEncoding.h"
#include "documents/uChild.h"
#include "editor/SrcEditTextBuffer.h"
#include "platform/search/SrcEditSearch.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/uFindProcess.h"
#include "webtools/SearchControllerFind.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchResult.h"
#include "workspace/uProjectInfo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>


// Runs a find over a folder. The dialog supplies the folder, the ticked sub-folders and the
// project files; the listing adds the matching files to these, and FindInFolder then searches them
// one after another, putting a result node under the tree for each file with hits. Pure ASCII
// files are searched as bytes, others as decoded text, so hit offsets mean different things on the
// two paths. The dialog is created on first use and kept, which is why its history is null until
// then. The progress window's cancel flag is seen only when events are pumped.
QStringList *TSearchController::SearchFolderHistory() { return formSearchFolder ? &formSearchFolder->FHistory : nullptr; }

TformSearchFolder *TSearchController::SearchFolder() {
  if (formSearchFolder)
    return formSearchFolder;
  // The sources are functions, so the dialog can ask for the current document, explorer folder and
  // project when it needs them, although it is built only once. An untitled document or a closed
  // project answers empty.
  TSearchFolderSources sources;
  sources.ActiveDocumentFolder = [this] {
    TformChild *child = ActiveChild();
    return child && !child->Untitled() ? QFileInfo(child->FileName()).absolutePath() : QString();
  };
  sources.ExplorerFolder = [this] { return FHost.ExplorerFolder(); };
  sources.ProjectFilesDir = [] { return ProjectInfo.Open ? ProjectInfo.FilesDir : QString(); };
  sources.ProjectFiles = [] { return ProjectInfo.Open ? ProjectInfo.Files : QStringList(); };
  sources.FavoriteFolders = [this] { return FHost.FavoriteFolders(); };
  formSearchFolder = new TformSearchFolder(FHost.FrameWindow(), sources);
  ReadProgramLines(UserDataPath(QStringLiteral("data/search_folders.dat")), formSearchFolder->FHistory);
  return formSearchFolder;
}

// The three results are written only once the dialog is accepted with a folder; on false the
// caller's variables are untouched. Without SettingsIni the home folder is offered and nothing is
// stored.
bool AskSearchFolder(TSearchController &search, QString &folder, QStringList &chosen, QStringList &projectFiles) {
  TformSearchFolder *dialog = search.SearchFolder();
  QString stored = SettingsIni ? ReadSettingText(*SettingsIni, QStringLiteral("Search"), QStringLiteral("Dir")) : QString();
  if (stored.isEmpty())
    stored = WithTrailingSlash(QDir::homePath());
  dialog->Prepare(stored, search.FSearchSubDirs);
  if (ExecModal(dialog) != 1)
    return false;
  const QString text = dialog->comboBox->currentText();
  if (text.isEmpty())
    return false;
  dialog->RememberFolder(text);
  // The text is stored as typed; only the folder handed back gets the trailing slash.
  if (SettingsIni)
    WriteSettingText(*SettingsIni, QStringLiteral("Search"), QStringLiteral("Dir"), text);
  folder = WithTrailingSlash(text);
  chosen = dialog->ChosenSubfolders();
  projectFiles = dialog->ProjectFilesChosen(search.FSearchAllFiles, search.FSearchExtensions);
  return true;
}

// Cancelled stays unset for the caller: FindInFolder always sets it, ReplaceInFolder only for a
// silent replace.
TFolderListing SearchFolderListing(const TSearchController &search, const QStringList &chosen) {
  TFolderListing listing;
  listing.SubDirs = search.FSearchSubDirs;
  listing.ChosenSubfolders = chosen;
  listing.AllFiles = search.FSearchAllFiles;
  listing.Extensions = search.FSearchExtensions;
  return listing;
}

bool FindInFolder(TSearchController &search, TSrcEditSearchCustom &engine) {
  QString folder;
  QStringList chosen, files;
  if (!AskSearchFolder(search, folder, chosen, files))
    return false;
  TformFindProcess *progress = search.FindProcess();
  QCoreApplication::processEvents();
  progress->Start(1, search.GetString(QStringLiteral("ReadDir"), QStringLiteral("Verzeichnis wird eingelesen...")));
  TFolderListing listing = SearchFolderListing(search, chosen);
  TPumpGate gate;
  // The gate is shared with the file loop below. The flag is read on every call, but can change
  // only when a pump lets the click through.
  listing.Cancelled = [progress, &gate] {
    if (gate.Due())
      QCoreApplication::processEvents();
    return progress->FCancelled;
  };
  // The flag is cleared so that it does not cancel a later run. The result tree has not been
  // touched yet.
  if (!CollectFolderFiles(folder, listing, files)) {
    progress->FCancelled = false;
    return false;
  }
  if (files.isEmpty()) {
    progress->hide();
    ShowMessageBox(search.Host().FrameWindow(),
                   search.GetString(QStringLiteral("NoMatchingExtensions"),
                                  QStringLiteral("Es konnten keine Dateien mit den gewählten Endungen gefunden werden")),
                   search.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return true;
  }
  // With 5 files the maximum is 4, the last index. A single file would give 0, and a bar from 0 to
  // 0 shows as busy, hence the lower limit of 1.
  progress->progressBar->setMaximum(std::max(1, int(files.size()) - 1));
  QCoreApplication::processEvents();
  // From here each way out goes through ReportSearchError, EndCancelledFind or EndFind, which end
  // the update.
  search.searchResults->BeginUpdate();
  search.searchResults->Clear();
  int total = 0, lastAdded = -1;
  // A file whose bytes cannot hold a hit is never read whole nor decoded; the others are decoded
  // straight into the joined text the engine searches. UTF-16 is decided by its mark alone.
  TSearchFileReader reader;
  auto *plain = dynamic_cast<TSrcEditSearch *>(&engine);
  const qsizetype span = plain ? plain->BytesSpan() : 0;
  // The byte test does not fit UTF-16 text, so a first part with that mark always passes.
  const auto mayHold = [&engine](QByteArrayView part, bool first) {
    return (first && HasUtf16Mark(part)) || engine.MayFindInBytes(part);
  };
  for (int i = 0; i < files.size(); ++i) {
    const QString &fileName = files[i];
    if (SearchFolderReadFault && SearchFolderReadFault(fileName))
      continue;
    if (!reader.Read(fileName, span, mayHold))
      continue;
    const QByteArrayView bytes = reader.Bytes();
    // Due restarts its clock when it says yes, so the answer is kept for the second pump at the
    // end of the file.
    const bool pump = gate.Due();
    if (pump) {
      SetProgressFile(search, fileName);
      progress->progressBar->setValue(i);
      QCoreApplication::processEvents();
    }
    // A final line break ends the last line, as grep reads a file, and an empty file has no line.
    const bool utf16 = HasUtf16Mark(bytes);
    // A UTF-16 mark takes 2 bytes and a character at least 2 more, so 2 or 3 bytes hold no text; a
    // UTF-8 mark alone holds none either.
    const bool skip = utf16 ? bytes.size() < 4 : bytes.isEmpty() || bytes == FileTypeBom(dftUtf8Bom);
    // A file of ASCII alone is its own text but for its breaks: the plain search finds the hits in its bytes.
    int found = skip || !plain ? -1 : plain->FindAllInAscii(bytes);
    // Zero is a full answer here, ASCII without a hit; only a negative count sends the file on to
    // decoding.
    const bool ascii = found >= 0;
    const QString text = skip || ascii ? QString() : DocumentTextOfBytes(bytes);
    if (!ascii)
      found = skip ? 0 : engine.FindAll(text);
    if (!skip && ReportSearchError(search, engine))
      return true;
    if (found > 0) {
      if (!search.FSearchSilentSearch)
        BringFileToFront(search, fileName);
      TSearchHitAdder adder(search);
      QList<int> hitLines;
      bool whole = true;
      if (ascii) {
        TAsciiPlaces places(bytes);
        whole = adder.AddHits(
            fileName, engine, found,
            [&places](int at, int length, TSearchResult &result, QString &context) {
              places.Describe(at, length, result, context);
            },
            -1, -1, &hitLines, i);
      } else {
        const TTextPlaces starts(text);
        whole = adder.AddHits(fileName, text, engine, found,
                              [&starts](int offset) { return starts.PlaceOf(offset); }, -1, -1, &hitLines, i);
      }
      lastAdded = search.searchResults->FileCount() - 1;
      if (!whole)
        return EndCancelledFind(search);
      total += found;
      ShowFounded(search, total);
      // Opening may have failed and left another document current, so the name is compared before
      // anything is selected.
      if (!search.FSearchSilentSearch && CurrentChild && CurrentChild->FileName() == fileName)
        SelectFirstHit(search, *CurrentChild, hitLines);
    }
    // Handles what queued up during the search, so that a cancel click is seen just below.
    if (pump)
      QCoreApplication::processEvents();
    if (progress->FCancelled)
      return EndCancelledFind(search);
  }
  return EndFind(search, total, lastAdded);
}
