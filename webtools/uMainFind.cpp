// The main window's find command: the selection, the current and the open documents into the results tree; going to a hit.
#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/uFindProcess.h"
#include "webtools/uMainFind.h"
#include "webtools/uSearchAgain.h"
#include "webtools/uSearchMarks.h"
#include "webtools/uSearchOptions.h"
#include "webtools/uSearchResult.h"
#include "webtools/uSearchTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>

namespace {

// A find or a go-to in progress: the pumps inside must not start another.
bool SearchRunning = false;

// Holds SearchRunning for one scope. Only the object that found the flag clear resets it: one made
// during a running search has Started() false, and its destructor leaves the outer search's flag
// alone.
class TSearchRun {
public:
  TSearchRun() : FStarted(!SearchRunning) { SearchRunning = true; }
  ~TSearchRun() {
    if (FStarted)
      SearchRunning = false;
  }
  bool Started() const { return FStarted; }

private:
  bool FStarted;
};

// Without a slash lastIndexOf gives -1, so the whole name is returned.
QString FileNamePart(const QString &fileName) { return fileName.mid(fileName.lastIndexOf(u'/') + 1); }

}  // namespace

// The first "%s" takes the search text, later ones the replacement, and each "%d" the count.
// Searching for "%d" with 3 hits turns "'%s' wurde %d mal gefunden" into "'%d' wurde 3 mal
// gefunden". A percent sign before any other character, or at the end, is copied.
QString FormatSearchMessage(const QString &text, const QString &search, int count, const QString &replacement) {
  // One pass over the template: the texts put in are never read again, so a "%s" or "%d" the
  // user searched for stays as typed.
  QString out;
  out.reserve(text.size() + search.size() + replacement.size());
  int strings = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] == u'%' && i + 1 < n && (text[i + 1] == u's' || text[i + 1] == u'd')) {
      if (text[i + 1] == u'd')
        out += QString::number(count);
      else
        out += strings++ == 0 ? search : replacement;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Stores the offset at which each line begins, so a place is found later by binary search instead
// of counting line breaks for every hit. "ab\ncd" gives 0 and 3.
TTextPlaces::TTextPlaces(QStringView text) {
  FStarts.push_back(0);
  for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
    FStarts.push_back(int(i + 1));
}

TSearchPlace TTextPlaces::PlaceOf(int offset) const {
  const auto next = std::upper_bound(FStarts.begin(), FStarts.end(), offset);
  const int line = int(next - FStarts.begin());
  return {line, offset - FStarts[size_t(line - 1)] + 1};
}

// True at most once every 20 ms, so that a search with many hits does not spend its time on
// repainting.
bool TPumpGate::Due() {
  if (FTimer.elapsed() < 20)
    return false;
  FTimer.restart();
  return true;
}

TSearchHitAdder::TSearchHitAdder(TformMain &main) : FMain(main) {}

// Returns false once the search is cancelled. The flag is tested on every call, even when no
// events were processed this time.
bool TSearchHitAdder::Pump(int barPosition) {
  if (FGate.Due()) {
    FMain.formFindProcess->progressBar->setValue(barPosition);
    QCoreApplication::processEvents();
  }
  return !FMain.formFindProcess->FCancelled;
}

// Adds the engine's hits of one text below a new file node. Returns false on cancelling; the hits
// added until then stay in the tree.
bool TSearchHitAdder::AddHits(const QString &fileName, const QString &text, TSrcEditSearchCustom &engine, int count,
                              const std::function<TSearchPlace(int)> &placeOf, int selStart, int selEnd,
                              QList<int> *lines, int barPosition) {
  const int file = FMain.searchResults->AddFile(fileName);
  for (int i = 0; i < count; ++i) {
    // The engine counts positions from 1, the results and the text from 0.
    const int offset = engine.Result(i) - 1, length = engine.Length(i);
    // A negative selStart means no limit. Otherwise a hit must lie wholly inside the selection;
    // one that merely overlaps its edge is left out.
    if (selStart >= 0 && (offset < selStart || offset + length > selEnd))
      continue;
    TSearchResult result;
    const TSearchPlace place = placeOf(offset);
    result.Line = place.Line;
    result.Column = place.Column;
    result.Offset = offset;
    result.Length = length;
    result.FoundText = text.mid(offset, length);
    FMain.searchResults->AddResult(file, result, SearchContext(text, offset, length));
    if (lines && (lines->isEmpty() || lines->last() != place.Line))
      lines->append(place.Line);
    ++FAdded;
    // A negative bar position lets the bar follow the hits; otherwise it stays at the caller's
    // value, for searches that count files.
    if (!Pump(barPosition < 0 ? i : barPosition))
      return false;
  }
  return true;
}

void TformMain::DoFindAndShow() {
  const TSearchRun run;
  if (run.Started())
    RunFindAndShow();
}

// The search itself, without the guard against a second run. GotoSearchHit calls it directly
// because it already runs under a TSearchRun, and DoFindAndShow would refuse to start.
void TformMain::RunFindAndShow() {
  const QString warning = GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (comboBoxSearch->currentText().isEmpty()) {
    ShowMessageBox(this, GetString(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer")), warning,
                   MB_OK | MB_ICONWARNING);
    comboBoxSearch->setFocus();
    return;
  }
  // Kept beyond this run: the result messages use it, and GotoSearchHit puts it back into the
  // search field for a new search.
  FSearchText = ConvertTypedLineBreaks(comboBoxSearch->currentText());
  SetPanelUpdateLock(true);
  // A cancel left from an earlier run would otherwise end this one at its first hit.
  formFindProcess->FCancelled = false;
  formFindProcess->progressBar->setValue(0);
  // 0 is the selection, 1 the active document, 2 the open documents and 3 the folder search.
  FSearchScope = radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
  TSrcEditSearchCustom *engine = PrepareSearchEngine(FSearchText);
  AddToSearchHistory(comboBoxSearch, FSearchText);
  bool messageShown = false;
  if ((FSearchScope == 0 && radioButtonSel->isEnabled()) || (FSearchScope == 1 && radioButtonAct->isEnabled()))
    messageShown = FindInActiveDocument(*this, *engine, FSearchScope == 0);
  else if (FSearchScope == 2 && radioButtonOpen->isEnabled())
    messageShown = FindInOpenDocuments(*this, *engine);
  else
    messageShown = FindInFolder(*this, *engine);
  formFindProcess->Finish();
  // The search functions return true when they showed a message; the focus then goes back to the
  // search field so the text can be changed.
  if (messageShown)
    comboBoxSearch->setFocus();
  SetPanelUpdateLock(false);
}

namespace {

void StartProgress(TformMain &main, int maximum) {
  QCoreApplication::processEvents();
  main.formFindProcess->Start(maximum, QString());
}

}  // namespace

// Shows the name without its folders.
void SetProgressFile(TformMain &main, const QString &fileName) {
  main.formFindProcess->labelFile->setText(
      main.GetString(QStringLiteral("SearchFile"), QStringLiteral("Datei '%s' wird durchsucht"))
          .replace(QStringLiteral("%s"), FileNamePart(fileName)));
}

// Ends a cancelled search: closes the tree's update, keeps the hits found so far and clears the
// flag. The false means that no message was shown.
bool EndCancelledFind(TformMain &main) {
  main.searchResults->EndUpdate();
  main.formFindProcess->FCancelled = false;
  return false;
}

// Closes the tree's update on both ways out, directly or through FocusSearchResults, so callers
// must not call EndUpdate again. Returns true if the "not found" message was shown.
bool EndFind(TformMain &main, int total, int lastAdded) {
  if (total == 0) {
    main.searchResults->EndUpdate();
    ShowNotFounded(main);
    return true;
  }
  FocusSearchResults(main, lastAdded);
  return false;
}

// Returns false and touches nothing when the engine worked. On an error the tree's update is
// closed and the progress window hidden before the message box opens, since the box runs its own
// event loop; the caller only has to return.
bool ReportSearchError(TformMain &main, TSrcEditSearchCustom &engine) {
  if (!engine.Failed())
    return false;
  main.searchResults->EndUpdate();
  main.formFindProcess->hide();
  ShowMessageBox(&main,
                 ExpandLineBreaks(main.GetString(
                     QStringLiteral("SearchError"),
                     QStringLiteral("Beim Suchen ist ein Fehler aufgetreten!$line_break$Möglicherweise ist der "
                                    "verwendete reguläre Ausdruck fehlerhaft."))),
                 main.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return true;
}

void ShowFounded(TformMain &main, int total) {
  // Line breaks are taken out of a copy for the label; FSearchText itself must keep them.
  main.labelSearchResult->setText(FormatSearchMessage(
      main.GetString(QStringLiteral("Founded"), QStringLiteral("'%s' wurde %d mal gefunden")),
      QString(main.FSearchText).remove(QStringLiteral("\r\n")), total));
}

void ShowNotFounded(TformMain &main) {
  main.formFindProcess->hide();
  const QString text = main.GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden"));
  main.labelSearchResult->setText(FormatSearchMessage(text, QString(main.FSearchText).remove(QStringLiteral("\r\n"))));
  // Unlike the label, the box shows the search text with its line breaks.
  ShowMessageBox(&main, FormatSearchMessage(text, main.FSearchText),
                 main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
}

// Makes the file's window CurrentChild, opening the file if needed. If it cannot be opened,
// CurrentChild keeps its old value, so callers have to compare the file name afterwards.
void BringFileToFront(TformMain &main, const QString &fileName) {
  if (TformChild *open = FindChild(main, fileName)) {
    CurrentChild = open;
    main.ActivateDocumentWindow(main.DocumentWindow(fileName));
    return;
  }
  main.CreateMDIChild(fileName);
  if (TformChild *opened = FindChild(main, fileName))
    CurrentChild = opened;
}

// Rebuilds the marked lines from the stored results. A document without results passes an empty
// list.
void ShowSearchHitLinesOf(TformMain &main, TformChild &child) {
  TSearchMarksTarget *marks = SearchMarksTarget();
  if (!marks)
    return;
  QList<int> lines;
  const int file = main.searchResults->IndexOfFile(child.FileName());
  for (int i = 0; file >= 0 && i < main.searchResults->ResultCount(file); ++i)
    if (lines.isEmpty() || lines.last() != main.searchResults->Result(file, i).Line)
      lines << main.searchResults->Result(file, i).Line;
  marks->ShowSearchHitLines(child, lines);
}

void SelectFirstHit(TformMain &main, TformChild &child, const QList<int> &lines) {
  TCustomSrcEdit *view = child.GetActiveEditor();
  child.srcEdit->BeginUpdate();
  child.srcEditExtra->BeginUpdate();
  const int file = main.searchResults->IndexOfFile(child.FileName());
  if (file >= 0 && main.searchResults->ResultCount(file) > 0) {
    const TSearchResult &first = main.searchResults->Result(file, 0);
    // The start goes first, because the length is applied from there.
    view->SetSelStart(first.Offset);
    view->SetSelLength(first.Length);
    view->EnsureCursorPosVisibleEx(true);
  }
  if (TSearchMarksTarget *marks = SearchMarksTarget())
    marks->ShowSearchHitLines(child, lines);
  child.srcEditExtra->EndUpdate();
  child.srcEdit->EndUpdate();
  view->viewport()->update();
}

// The update is closed before anything is selected. The file given is used only if the active
// window is also CurrentChild; otherwise the first file is shown.
void FocusSearchResults(TformMain &main, int addedFile) {
  main.searchResults->EndUpdate();
  QTreeView *tree = main.treeViewSearchResults;
  if (main.searchResults->FileCount() == 0)
    return;
  const int file = ActiveChild(main) == CurrentChild && addedFile >= 0 ? addedFile : 0;
  const QModelIndex node = main.searchResults->FileIndex(file);
  tree->setCurrentIndex(node);
  tree->expand(node);
  // The file node is scrolled to the top before its first hit becomes current, so the hits below
  // it come into view too.
  tree->scrollTo(node, QAbstractItemView::PositionAtTop);
  if (main.searchResults->ResultCount(file) > 0)
    tree->setCurrentIndex(main.searchResults->ResultIndex(file, 0));
}

bool FindInActiveDocument(TformMain &main, TSrcEditSearchCustom &engine, bool selectionOnly) {
  StartProgress(main, 1);
  main.searchResults->BeginUpdate();
  main.searchResults->Clear();
  TformChild *child = TakeActiveChild(main);
  if (!child) {
    main.searchResults->EndUpdate();
    return false;
  }
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetSearchEngine(&engine);
  SetProgressFile(main, child->FileName());
  // The whole text is searched even for a selection, so the hits' offsets fit the document; hits
  // outside are sorted out afterwards.
  const QString text = view->Text();
  const int found = engine.FindAll(text);
  if (ReportSearchError(main, engine))
    return true;
  int selStart = -1, selEnd = -1;
  // With nothing selected the limits stay at -1 and the whole document counts.
  if (selectionOnly && view->SelAvail()) {
    selStart = view->SelStart();
    selEnd = view->SelEnd();
  }
  // Counts with the same test AddHits uses, because the bar's range and the total are needed
  // beforehand. With 10 to 20 selected, a hit at 10 of length 4 counts, while one at 18 of length
  // 3 ends at 21 and does not.
  int count = 0;
  for (int i = 0; i < found; ++i) {
    const int offset = engine.Result(i) - 1;
    if (selStart < 0 || (offset >= selStart && offset + engine.Length(i) <= selEnd))
      ++count;
  }
  main.formFindProcess->progressBar->setMaximum(count > 0 ? count - 1 : 1);
  if (count == 0)
    return EndFind(main, 0, -1);
  TSearchHitAdder adder(main);
  QList<int> lines;
  const TTextPlaces places(text);
  if (!adder.AddHits(child->FileName(), text, engine, found, [&places](int offset) { return places.PlaceOf(offset); },
                     selStart, selEnd, &lines)) {
    view->viewport()->update();
    return EndCancelledFind(main);
  }
  SelectFirstHit(main, *child, lines);
  ShowFounded(main, count);
  return EndFind(main, count, main.searchResults->FileCount() - 1);
}

// Goes through the open files from the last to the first and adds each one's hits to the same
// tree. Names without a window are skipped. CurrentChild moves along with the document being
// searched.
bool FindInOpenDocuments(TformMain &main, TSrcEditSearchCustom &engine) {
  StartProgress(main, std::max(1, int(OpenedFileList.size()) - 1));
  main.searchResults->BeginUpdate();
  main.searchResults->Clear();
  int total = 0, lastAdded = -1, step = 0;
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    TformChild *child = FindChild(main, OpenedFileList[i]);
    if (!child)
      continue;
    CurrentChild = child;
    TCustomSrcEdit *view = child->GetActiveEditor();
    view->SetSearchEngine(&engine);
    SetProgressFile(main, child->FileName());
    main.formFindProcess->progressBar->setValue(step++);
    QCoreApplication::processEvents();
    const QString text = view->Text();
    const int found = engine.FindAll(text);
    // A search error ends the whole run, not just this document.
    if (ReportSearchError(main, engine))
      return true;
    if (found > 0) {
      TSearchHitAdder adder(main);
      QList<int> lines;
      const TTextPlaces places(text);
      const bool whole = adder.AddHits(child->FileName(), text, engine, found,
                                       [&places](int offset) { return places.PlaceOf(offset); }, -1, -1, &lines);
      lastAdded = main.searchResults->FileCount() - 1;
      total += found;
      ShowFounded(main, total);
      // Done before the cancel check, so a document whose hits were only partly added still shows
      // the ones it has.
      SelectFirstHit(main, *child, lines);
      if (!whole)
        return EndCancelledFind(main);
    }
    // A document without hits never reaches the pump in AddHits, so events and the cancel flag are
    // handled here as well.
    QCoreApplication::processEvents();
    if (main.formFindProcess->FCancelled)
      return EndCancelledFind(main);
  }
  return EndFind(main, total, lastAdded);
}

// Returns false if the file could not be brought up or shows its notes. Otherwise the hit is
// selected, and if the text there has changed, the search may run again.
bool TformMain::GotoSearchHit(int file, int hit) {
  const QString fileName = searchResults->File(file).FileName;
  const TSearchResult result = searchResults->Result(file, hit);
  BringFileToFront(*this, fileName);
  TformChild *child = CurrentChild;
  if (!child || child->FileName() != fileName || child->NotesShown())
    return false;
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetCaretXY(BufferCoord(result.Column, result.Line));
  view->SetSelLength(result.Length);
  view->EnsureCursorPosVisibleEx(true);
  view->setFocus();
  // If the selected text still matches apart from case, the hit is where it was. Without settings
  // no new search is offered either.
  if (view->SelText().compare(result.FoundText, Qt::CaseInsensitive) == 0 || !SettingsIni)
    return true;
  // When the question is switched off, the search is repeated without asking.
  if (ReadSearchAgainCheck(*SettingsIni)) {
    if (!formSearchAgain)
      formSearchAgain = new TformSearchAgain(
          this, ExpandLineBreaks(GetString(
                    QStringLiteral("Caption"),
                    QStringLiteral("Es liegen so viele Änderungen vor, dass ein erneutes Durchführen der Suche zu "
                                   "einem besseren Auffinden der Ergebnisse führen könnte!$line_break$$line_break$"
                                   "Soll die Suche für die aktuelle Datei erneut ausgeführt werden?"))));
    formSearchAgain->checkBoxDontShow->setChecked(false);
    const int answer = ExecModal(formSearchAgain);
    // The tick is saved whatever the answer was, so it also counts when the user declines with 2.
    if (formSearchAgain->checkBoxDontShow->isChecked())
      WriteSettingBool(*SettingsIni, QStringLiteral("Search"), QStringLiteral("SearchAgain"), false);
    if (answer == 2)
      return true;
  }
  ShowSearchPage();
  comboBoxSearch->setEditText(FSearchText);
  comboBoxReplace->setEditText(QString());
  radioButtonAct->setChecked(true);
  // This clears the tree and fills it anew, so the file and hit numbers passed in are no longer
  // valid afterwards.
  RunFindAndShow();
  return true;
}

void TformMain::DoGotoFoundPlace() {
  const TSearchRun run;
  int file = 0, hit = 0;
  // HitOf is false when the current node is not a hit, such as when nothing is selected.
  if (run.Started() && searchResults->HitOf(treeViewSearchResults->currentIndex(), file, hit))
    GotoSearchHit(file, hit);
}

void TformMain::DoSearchNext() { StepSearchHit(true); }

void TformMain::DoSearchPrevious() { StepSearchHit(false); }

// Selects the nearest hit after or before the caret in the active document, going round at the
// ends. Does nothing if the document has no results.
void TformMain::StepSearchHit(bool next) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // A hit just visited is still selected, so its beginning is the starting point and the strict
  // comparison below passes over it.
  const TBufferCoord start = view->SelAvail() ? view->BlockBegin() : view->CaretXY();
  const int file = searchResults->IndexOfFile(child->FileName());
  if (file < 0)
    return;
  const int count = searchResults->ResultCount(file);
  if (count == 0)
    return;
  int target = next ? 0 : count - 1;
  for (int i = 0; i < count; ++i) {
    // Going back, the hits are tried from the last one down, so the first match is the nearest in
    // either direction.
    const int hit = next ? i : count - 1 - i;
    const TSearchResult &result = searchResults->Result(file, hit);
    const bool beyond = next ? result.Line > start.Line || (result.Line == start.Line && result.Column > start.Char)
                             : result.Line < start.Line || (result.Line == start.Line && result.Column < start.Char);
    if (beyond) {
      target = hit;
      break;
    }
  }
  const QModelIndex index = searchResults->ResultIndex(file, target);
  treeViewSearchResults->setCurrentIndex(index);
  treeViewSearchResults->scrollTo(index);
  {
    // The inner block releases the guard before the events below are processed, so a search
    // started from there is not refused.
    const TSearchRun run;
    if (run.Started())
      GotoSearchHit(file, target);
  }
  QCoreApplication::processEvents();
}

// Empties the tree, the result label and the hit marks of every document window, not only the
// active one.
void TformMain::DoSearchResultsClear() {
  searchResults->Clear();
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      child->srcEdit->BeginUpdate();
      child->srcEditExtra->BeginUpdate();
      if (TSearchMarksTarget *marks = SearchMarksTarget())
        marks->ShowSearchHitLines(*child, {});
      child->srcEditExtra->EndUpdate();
      child->srcEdit->EndUpdate();
    }
  labelSearchResult->clear();
}
