// The find command: the selection, the current and the open documents into the results tree; going to a hit.
#include "webtools/SearchController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvMultiLanguage.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/uFindProcess.h"
#include "webtools/SearchControllerFind.h"
#include "webtools/uSearchAgain.h"
#include "webtools/uSearchMarks.h"
#include "webtools/uSearchOptions.h"
#include "webtools/uSearchResult.h"
#include "webtools/uSearchTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A find or a go-to in progress: the pumps inside must not start another.
bool SearchRunning = false;

// Guards a run for as long as the object lives, so every return path of the caller releases the
// flag without extra code.
class TSearchRun {
public:
  // FStarted takes the old value of the flag before the body sets it. A nested object finds true,
  // stays not started, and its caller must do nothing.
  TSearchRun() : FStarted(!SearchRunning) { SearchRunning = true; }
  ~TSearchRun() {
    // The object that started the run clears the flag. A nested one leaves it set, because the
    // outer run is still going on.
    if (FStarted)
      SearchRunning = false;
  }
  bool Started() const { return FStarted; }

private:
  bool FStarted;
};

}  // namespace

// The first %s becomes the search text, later ones the replacement, and each %d the count. With
// "a%d" and 3, "'%s' wurde %d mal gefunden" gives "'a%d' wurde 3 mal gefunden".
QString FormatSearchMessage(const QString &text, const QString &search, int count, const QString &replacement) {
  // One pass over the template: the texts put in are never read again, so a "%s" or "%d" the
  // user searched for stays as typed.
  QString out;
  out.reserve(text.size() + search.size() + replacement.size());
  int strings = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    // The bounds test lets a % at the very end through as plain text; a % before any other letter
    // is also copied as it stands.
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

// Collects the offset at which each line starts, in rising order, which the binary search in
// PlaceOf relies on. "ab\r\ncd" gives 0 and 4.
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

// True at most once in 20 milliseconds, so that a search with thousands of hits does not spend its
// time on redrawing and events. The timer restarts only when the gate opens; calls in between do
// not push the next opening back.
bool TPumpGate::Due() {
  if (FTimer.elapsed() < 20)
    return false;
  FTimer.restart();
  return true;
}

TSearchHitAdder::TSearchHitAdder(TSearchController &search) : FSearch(search) {}

// Lets a press of cancel get through during a long loop. The flag is read on each call, also when
// the gate kept the events back, and false tells the caller to stop.
bool TSearchHitAdder::Pump(int barPosition) {
  if (FGate.Due()) {
    FSearch.FindProcess()->progressBar->setValue(barPosition);
    QCoreApplication::processEvents();
  }
  return !FSearch.FindProcess()->FCancelled;
}

// The form for a text held as a QString: it supplies a describer that cuts the found text and the
// context from `text`, and leaves the loop to the other AddHits. The describer holds references,
// which is fine because it is used only during this call.
bool TSearchHitAdder::AddHits(const QString &fileName, const QString &text, TSrcEditSearchCustom &engine, int count,
                              const std::function<TSearchPlace(int)> &placeOf, int selStart, int selEnd,
                              QList<int> *lines, int barPosition) {
  return AddHits(
      fileName, engine, count,
      [&](int offset, int length, TSearchResult &result, QString &context) {
        const TSearchPlace place = placeOf(offset);
        result.Line = place.Line;
        result.Column = place.Column;
        result.Offset = offset;
        result.Length = length;
        result.FoundText = text.mid(offset, length);
        context = SearchContext(text, offset, length);
      },
      selStart, selEnd, lines, barPosition);
}

// Adds the engine's hits under one file node and returns false when cancelled; the hits added
// until then stay. The node is made before the loop, so callers make sure beforehand that there is
// something to add.
bool TSearchHitAdder::AddHits(const QString &fileName, TSrcEditSearchCustom &engine, int count,
                              const TDescribe &describe, int selStart, int selEnd, QList<int> *lines,
                              int barPosition) {
  const int file = FSearch.searchResults->AddFile(fileName);
  for (int i = 0; i < count; ++i) {
    // The engine counts positions from 1, everything after this line from 0.
    const int at = engine.Result(i) - 1, length = engine.Length(i);
    // A negative selStart means no limits. Otherwise the hit must lie wholly inside: with a
    // selection from 10 to 20, a hit at 18 of length 3 ends at 21 and is left out.
    if (selStart >= 0 && (at < selStart || at + length > selEnd))
      continue;
    TSearchResult result;
    QString context;
    describe(at, length, result, context);
    FSearch.searchResults->AddResult(file, result, context);
    // Several hits on one line follow each other, so comparing with the last entry is enough to
    // list that line once.
    if (lines && (lines->isEmpty() || lines->last() != result.Line))
      lines->append(result.Line);
    ++FAdded;
    // Without a given bar position the hit's index moves the bar; a given one stays fixed for the
    // whole file.
    if (!Pump(barPosition < 0 ? i : barPosition))
      return false;
  }
  return true;
}

// Finds line, column and offset straight from the bytes, going on from where the previous hit
// ended its walk. Hits must therefore come in rising order; in return the whole file is walked
// just once. One byte counts as one character.
void TAsciiPlaces::Describe(qsizetype at, int length, TSearchResult &result, QString &context) {
  const char *bytes = FBytes.data();
  for (qsizetype i = FWalked; i < at; ++i) {
#if defined(__SSE2__)
    // Sixteen bytes at a time up to the next CR or LF.
    for (; at - i >= 16; i += 16) {
      // The load needs no alignment, and the loop condition keeps all sixteen bytes before the
      // hit, so it cannot read past the buffer.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
      const unsigned breaks = unsigned(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
      if (breaks) {
        // Bit n of the mask stands for byte i + n, so the lowest set bit leads to the first break,
        // which the code below then handles.
        i += __builtin_ctz(breaks);
        break;
      }
    }
    // The steps of sixteen can land exactly on the hit. Its first byte must not be looked at here:
    // if it were a break, the hit would be counted one line too low.
    if (i >= at)
      break;
#endif
    const char c = bytes[i];
    if (c != '\r' && c != '\n')
      continue;
    // A hit never starts inside a break, so the LF of a CR LF before it lies before it too.
    if (c == '\r' && i + 1 < at && bytes[i + 1] == '\n')
      ++i;
    else
      ++FLoneBreaks;
    ++FLine;
    FLineStart = i + 1;
  }
  // The next call resumes here with the line, line start and break counts as they are now.
  FWalked = at;
  result.Line = FLine;
  result.Column = int(at - FLineStart) + 1;
  // The offset is meant for the text with CR LF at every break, where a lone CR or LF takes one
  // character more than in the bytes. In "a\nb\nc" the c is byte 4, and two lone breaks make that
  // offset 6.
  result.Offset = int(at + FLoneBreaks);
  result.Length = length;
  result.FoundText = QString::fromLatin1(bytes + at, length);
  // Six characters before and the hit with twenty after come from fewer bytes; a few more are decoded and the
  // context is cut from them as from the whole text.
  qsizetype from = std::max<qsizetype>(0, at - 8);
  // The window is widened rather than cutting a CR LF pair in two.
  if (from > 0 && bytes[from] == '\n' && bytes[from - 1] == '\r')
    --from;
  qsizetype to = std::min<qsizetype>(FBytes.size(), at + length + 24);
  // The same at the other end. If the window would stop between the CR and LF that close the file,
  // it now reaches the end, and the test for the final break below can see it.
  if (to < FBytes.size() && bytes[to - 1] == '\r' && bytes[to] == '\n')
    ++to;
  QString window = Decoded(from, to);
  if (to == FBytes.size() && window.endsWith(QLatin1String("\r\n")))
    window.chop(2);  // the break after the last line is none
  // The hit's place in the window is measured on decoded text, as lone breaks grow. With eight
  // bytes before the hit and one lone LF among them, it is 9, not 8.
  context = SearchContext(window, int(Decoded(from, at).size()), length);
}

// Decodes a range of bytes with every CR, LF or CR LF turned into CR LF, the form the offsets of
// Describe count in.
QString TAsciiPlaces::Decoded(qsizetype from, qsizetype to) const {
  QString text;
  // The worst case is a range of nothing but lone breaks, each giving two characters.
  text.reserve(2 * (to - from));
  const char *bytes = FBytes.data();
  for (qsizetype i = from; i < to; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text += QLatin1String("\r\n");
      if (c == '\r' && i + 1 < to && bytes[i + 1] == '\n')
        ++i;
    } else {
      text += QLatin1Char(c);
    }
  }
  return text;
}

// The entry for the command. A call that arrives through events while a find or go-to is running
// is dropped, not queued.
void TSearchController::DoFindAndShow() {
  const TSearchRun run;
  if (run.Started())
    RunFindAndShow();
}

// The find itself, without the guard, so that GotoSearchHit can repeat a search while its caller
// holds the guard.
void TSearchController::RunFindAndShow() {
  const QString warning = GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (comboBoxSearch->currentText().isEmpty()) {
    ShowMessageBox(FHost.FrameWindow(), GetString(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer")), warning,
                   MB_OK | MB_ICONWARNING);
    comboBoxSearch->setFocus();
    return;
  }
  FSearchText = ConvertTypedLineBreaks(comboBoxSearch->currentText());
  // From here to the unlock at the end there must be no return, or the panels would stay locked.
  // The empty-text case above leaves before the lock.
  FHost.SetPanelUpdateLock(true);
  // A cancel left over from an earlier run would otherwise stop this one at its first hit.
  FindProcess()->FCancelled = false;
  FindProcess()->progressBar->setValue(0);
  // 0 is the selection, 1 the active document, 2 the open documents and 3 folders.
  FSearchScope = radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
  TSrcEditSearchCustom *engine = PrepareSearchEngine(FSearchText);
  AddToSearchHistory(comboBoxSearch, FSearchText);
  bool messageShown = false;
  // A scope counts only while its button is enabled. If the active document is chosen but
  // disabled, the folders are searched, although FSearchScope remains 1.
  if ((FSearchScope == 0 && radioButtonSel->isEnabled()) || (FSearchScope == 1 && radioButtonAct->isEnabled()))
    messageShown = FindInActiveDocument(*this, *engine, FSearchScope == 0);
  else if (FSearchScope == 2 && radioButtonOpen->isEnabled())
    messageShown = FindInOpenDocuments(*this, *engine);
  else
    messageShown = FindInFolder(*this, *engine);
  FindProcess()->Finish();
  // After a message the user most likely wants to change the text; otherwise the focus stays where
  // the find left it.
  if (messageShown)
    comboBoxSearch->setFocus();
  FHost.SetPanelUpdateLock(false);
}

namespace {

// `maximum` is the last position of the bar, not a number of steps.
void StartProgress(TSearchController &search, int maximum) {
  QCoreApplication::processEvents();
  search.FindProcess()->Start(maximum, QString());
}

}  // namespace

void SetProgressFile(TSearchController &search, const QString &fileName) {
  search.FindProcess()->labelFile->setText(
      search.GetString(QStringLiteral("SearchFile"), QStringLiteral("Datei '%s' wird durchsucht"))
          .replace(QStringLiteral("%s"), QFileInfo(fileName).fileName()));
}

// Closes the update begun by the caller and uses up the cancel. The hits found so far remain, and
// false says that no message was shown.
bool EndCancelledFind(TSearchController &search) {
  search.searchResults->EndUpdate();
  search.FindProcess()->FCancelled = false;
  return false;
}

// Ends a find that ran through. Both branches close the model's update exactly once, the second
// inside FocusSearchResults, so callers must not close it themselves. True means that a message
// was shown.
bool EndFind(TSearchController &search, int total, int lastAdded) {
  if (total == 0) {
    search.searchResults->EndUpdate();
    ShowNotFounded(search);
    return true;
  }
  FocusSearchResults(search, lastAdded);
  return false;
}

// To be asked right after FindAll. On true the update is already closed and the message shown, and
// the caller just returns.
bool ReportSearchError(TSearchController &search, TSrcEditSearchCustom &engine) {
  if (!engine.Failed())
    return false;
  // The tree is brought up to date and the progress window hidden before the message box waits for
  // the user.
  search.searchResults->EndUpdate();
  search.FindProcess()->hide();
  ShowMessageBox(search.Host().FrameWindow(),
                 ExpandLineBreaks(search.GetString(
                     QStringLiteral("SearchError"),
                     QStringLiteral("Beim Suchen ist ein Fehler aufgetreten!$line_break$Möglicherweise ist der "
                                    "verwendete reguläre Ausdruck fehlerhaft."))),
                 search.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return true;
}

// CR LF pairs are taken out of the text so that a multiline search still fits on the label's line.
void ShowFounded(TSearchController &search, int total) {
  search.labelSearchResult->setText(FormatSearchMessage(
      search.GetString(QStringLiteral("Founded"), QStringLiteral("'%s' wurde %d mal gefunden")),
      QString(search.FSearchText).remove(QStringLiteral("\r\n")), total));
}

void ShowNotFounded(TSearchController &search) {
  search.FindProcess()->hide();
  const QString text = search.GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden"));
  search.labelSearchResult->setText(FormatSearchMessage(text, QString(search.FSearchText).remove(QStringLiteral("\r\n"))));
  // The box, unlike the label, shows the search text with its line breaks.
  ShowMessageBox(search.Host().FrameWindow(), FormatSearchMessage(text, search.FSearchText),
                 search.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
}

// Makes the file's window the CurrentChild, opening the file when needed. If it cannot be opened,
// CurrentChild keeps its old value, which is why GotoSearchHit compares the file name afterwards.
void BringFileToFront(TSearchController &search, const QString &fileName) {
  if (TformChild *open = search.FindChild(fileName)) {
    CurrentChild = open;
    search.Host().BringDocumentToFront(fileName);
    return;
  }
  search.Host().OpenFile(fileName);
  if (TformChild *opened = search.FindChild(fileName))
    CurrentChild = opened;
}

// Rebuilds the marked lines of a document from the results model. A document without a file node
// gets an empty list.
void ShowSearchHitLinesOf(TSearchController &search, TformChild &child) {
  TSearchMarksTarget *marks = SearchMarksTarget();
  if (!marks)
    return;
  QList<int> lines;
  const int file = search.searchResults->IndexOfFile(child.FileName());
  for (int i = 0; file >= 0 && i < search.searchResults->ResultCount(file); ++i)
    if (lines.isEmpty() || lines.last() != search.searchResults->Result(file, i).Line)
      lines << search.searchResults->Result(file, i).Line;
  marks->ShowSearchHitLines(child, lines);
}

// Selects the document's first hit and marks the given lines, with both editors held in an update
// so that the steps show as one change. The hits must already be in the model.
void SelectFirstHit(TSearchController &search, TformChild &child, const QList<int> &lines) {
  TCustomSrcEdit *view = child.GetActiveEditor();
  child.srcEdit->BeginUpdate();
  child.srcEditExtra->BeginUpdate();
  const int file = search.searchResults->IndexOfFile(child.FileName());
  if (file >= 0 && search.searchResults->ResultCount(file) > 0) {
    const TSearchResult &first = search.searchResults->Result(file, 0);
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

void FocusSearchResults(TSearchController &search, int addedFile) {
  // The update is closed first, so the indexes below come from the finished model.
  search.searchResults->EndUpdate();
  QTreeView *tree = search.treeViewSearchResults;
  if (search.searchResults->FileCount() == 0)
    return;
  // The file added last is chosen when the document searched last is also the active one;
  // otherwise, or without an added file, it is the first node.
  const int file = search.ActiveChild() == CurrentChild && addedFile >= 0 ? addedFile : 0;
  const QModelIndex node = search.searchResults->FileIndex(file);
  tree->setCurrentIndex(node);
  tree->expand(node);
  tree->scrollTo(node, QAbstractItemView::PositionAtTop);
  // The file node was scrolled to the top first, so the file name stays in view above the hit that
  // now becomes current.
  if (search.searchResults->ResultCount(file) > 0)
    tree->setCurrentIndex(search.searchResults->ResultIndex(file, 0));
}

// Searches the whole text even for a selection and sorts out the hits afterwards, so that lines
// and offsets are those of the document. True means that a message was shown.
bool FindInActiveDocument(TSearchController &search, TSrcEditSearchCustom &engine, bool selectionOnly) {
  StartProgress(search, 1);
  search.searchResults->BeginUpdate();
  search.searchResults->Clear();
  TformChild *child = search.TakeActiveChild();
  if (!child) {
    search.searchResults->EndUpdate();
    return false;
  }
  TCustomSrcEdit *view = child->GetActiveEditor();
  view->SetSearchEngine(&engine);
  SetProgressFile(search, child->FileName());
  const QString text = view->Text();
  const int found = engine.FindAll(text);
  if (ReportSearchError(search, engine))
    return true;
  int selStart = -1, selEnd = -1;
  // Without a selection the limits stay at -1 and the whole document counts.
  if (selectionOnly && view->SelAvail()) {
    selStart = view->SelStart();
    selEnd = view->SelEnd();
  }
  // The same test as in AddHits, made ahead because the bar and the message need the number of
  // hits inside the selection, and because zero must end the find before a file node is made.
  int count = 0;
  for (int i = 0; i < found; ++i) {
    const int offset = engine.Result(i) - 1;
    if (selStart < 0 || (offset >= selStart && offset + engine.Length(i) <= selEnd))
      ++count;
  }
  search.FindProcess()->progressBar->setMaximum(count > 0 ? count - 1 : 1);
  if (count == 0)
    return EndFind(search, 0, -1);
  TSearchHitAdder adder(search);
  QList<int> lines;
  const TTextPlaces places(text);
  if (!adder.AddHits(child->FileName(), text, engine, found, [&places](int offset) { return places.PlaceOf(offset); },
                     selStart, selEnd, &lines)) {
    // A cancelled find skips SelectFirstHit, which would have repainted the view.
    view->viewport()->update();
    return EndCancelledFind(search);
  }
  SelectFirstHit(search, *child, lines);
  ShowFounded(search, count);
  return EndFind(search, count, search.searchResults->FileCount() - 1);
}

bool FindInOpenDocuments(TSearchController &search, TSrcEditSearchCustom &engine) {
  // At least 1, because a progress bar running from 0 to 0 shows a busy indicator instead of a
  // position.
  StartProgress(search, std::max(1, int(OpenedFileList.size()) - 1));
  search.searchResults->BeginUpdate();
  search.searchResults->Clear();
  int total = 0, lastAdded = -1, step = 0;
  // Goes from the end of the list to its start and skips names without a document window; those do
  // not move the bar either.
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    TformChild *child = search.FindChild(OpenedFileList[i]);
    if (!child)
      continue;
    CurrentChild = child;
    TCustomSrcEdit *view = child->GetActiveEditor();
    view->SetSearchEngine(&engine);
    SetProgressFile(search, child->FileName());
    search.FindProcess()->progressBar->setValue(step++);
    QCoreApplication::processEvents();
    const QString text = view->Text();
    const int found = engine.FindAll(text);
    // An error ends the whole find; hits of documents searched before it stay in the tree.
    if (ReportSearchError(search, engine))
      return true;
    if (found > 0) {
      TSearchHitAdder adder(search);
      QList<int> lines;
      const TTextPlaces places(text);
      const bool whole = adder.AddHits(child->FileName(), text, engine, found,
                                       [&places](int offset) { return places.PlaceOf(offset); }, -1, -1, &lines);
      lastAdded = search.searchResults->FileCount() - 1;
      total += found;
      ShowFounded(search, total);
      // Done before the cancel is looked at, so a document cut short still shows the hits it got.
      SelectFirstHit(search, *child, lines);
      if (!whole)
        return EndCancelledFind(search);
    }
    // Documents without hits never reach the pump in AddHits; here a cancel is noticed for them
    // too.
    QCoreApplication::processEvents();
    if (search.FindProcess()->FCancelled)
      return EndCancelledFind(search);
  }
  return EndFind(search, total, lastAdded);
}

// Goes to the place recorded for the hit and checks that the found text is still there. If it is
// not, the search may be repeated in this file. Callers hold a TSearchRun.
bool TSearchController::GotoSearchHit(int file, int hit) {
  const QString fileName = searchResults->File(file).FileName;
  // A copy, which stays usable whatever opening the file does to the results.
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
  // A change of case alone does not count as a changed text. Without settings nothing is asked and
  // the place is kept.
  if (view->SelText().compare(result.FoundText, Qt::CaseInsensitive) == 0 || !SettingsIni)
    return true;
  // When the check is off, the question is skipped and the search is repeated at once.
  if (ReadSearchAgainCheck(*SettingsIni)) {
    if (!formSearchAgain)
      formSearchAgain = new TformSearchAgain(
          FHost.FrameWindow(), ExpandLineBreaks(GetString(
                    QStringLiteral("Caption"),
                    QStringLiteral("Es liegen so viele Änderungen vor, dass ein erneutes Durchführen der Suche zu "
                                   "einem besseren Auffinden der Ergebnisse führen könnte!$line_break$$line_break$"
                                   "Soll die Suche für die aktuelle Datei erneut ausgeführt werden?"))));
    // The window is kept for later questions, so the tick of the last one has to be removed.
    formSearchAgain->checkBoxDontShow->setChecked(false);
    const int answer = ExecModal(formSearchAgain);
    if (formSearchAgain->checkBoxDontShow->isChecked())
      WriteSettingBool(*SettingsIni, QStringLiteral("Search"), QStringLiteral("SearchAgain"), false);
    // The place was reached even if the user declines, hence true.
    if (answer == 2)
      return true;
  }
  ShowSearchPage();
  // The box may hold something else by now; the text of the last find is what these results belong
  // to.
  comboBoxSearch->setEditText(FSearchText);
  comboBoxReplace->setEditText(QString());
  radioButtonAct->setChecked(true);
  // Called directly, since DoFindAndShow would find the guard taken and do nothing.
  RunFindAndShow();
  return true;
}

// Opens the tree's current hit; nothing happens when HitOf finds no hit there or a run is in
// progress.
void TSearchController::DoGotoFoundPlace() {
  const TSearchRun run;
  int file = 0, hit = 0;
  if (run.Started() && searchResults->HitOf(treeViewSearchResults->currentIndex(), file, hit))
    GotoSearchHit(file, hit);
}

void TSearchController::DoSearchNext() { StepSearchHit(true); }

void TSearchController::DoSearchPrevious() { StepSearchHit(false); }

// Steps to the nearest hit before or after the cursor in the active document and wraps around at
// the ends.
void TSearchController::StepSearchHit(bool next) {
  TformChild *child = TakeActiveChild();
  if (!child)
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // A hit just visited is selected, so its start is the point to compare with. With a hit at
  // columns 5 to 8, a caret behind it would make "previous" find the same hit again.
  const TBufferCoord start = view->SelAvail() ? view->BlockBegin() : view->CaretXY();
  const int file = searchResults->IndexOfFile(child->FileName());
  if (file < 0)
    return;
  const int count = searchResults->ResultCount(file);
  if (count == 0)
    return;
  int target = next ? 0 : count - 1;
  for (int i = 0; i < count; ++i) {
    // Next scans upwards and previous downwards, so the first hit beyond the cursor is the
    // nearest, provided the hits are in text order.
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
    // The inner block ends the run before the events below are handled, so a command among them
    // can start its own.
    const TSearchRun run;
    if (run.Started())
      GotoSearchHit(file, target);
  }
  QCoreApplication::processEvents();
}

// Empties the tree and takes the marks from every open document window, as a find over the open
// documents may have marked several.
void TSearchController::DoSearchResultsClear() {
  searchResults->Clear();
  for (TMainDocument *document : FHost.OpenDocuments())
    if (auto *child = dynamic_cast<TformChild *>(document)) {
      child->srcEdit->BeginUpdate();
      child->srcEditExtra->BeginUpdate();
      if (TSearchMarksTarget *marks = SearchMarksTarget())
        marks->ShowSearchHitLines(*child, {});
      child->srcEditExtra->EndUpdate();
      child->srcEdit->EndUpdate();
    }
  labelSearchResult->clear();
}
