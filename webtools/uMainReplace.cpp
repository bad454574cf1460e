// The main window's replace command: the selection, the current and the open documents, and folders.
#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "editor/SrcEditTextBuffer.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "webtools/uMainFind.h"
#include "webtools/uReplaceProcess.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchReplace.h"
#include "webtools/uSearchTexts.h"
#include "webtools/uSilentReplace.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A replace in progress: the pumps inside must not start another.
bool ReplaceRunning = false;

// Replaces text in the selection, the current document, the open documents or a folder.
// DoFindAndReplace checks the texts, resets the shared state, builds one TReplaceJob and passes it
// to the function for the chosen scope. Documents run through RunReplaceLoop, whose handlers
// AnswerReplace and CountReplace ask, count and notice a cancel; a silent folder run changes the
// files without opening them. FReplaceAllFiles, FReplaceAborted, FReplaceCount and the progress
// window's FCancelled carry answers from one document to the next. Each bulk update begun by an
// answer must be ended after the loop.
QString FileNamePart(const QString &fileName) { return QFileInfo(fileName).fileName(); }

void ShowReplaceProgressFile(TformMain &main, const QString &fileName) {
  main.formReplaceProcess->labelFile->setText(
      main.GetString(QStringLiteral("SearchReplaceFile"),
                     QStringLiteral("Datei '%s' wird durchsucht und Fundstellen ersetzt"))
          .replace(QStringLiteral("%s"), FileNamePart(fileName)));
}

// The progress window for a document answered "all": bar from 0 over its lines.
void ShowReplaceProgress(TformMain &main, TformChild &child) {
  // A window that is already up keeps its range and position; the callers update the file name
  // themselves.
  if (!main.formReplaceProcess->isVisible()) {
    // A one-line document would give a maximum of 0, which a QProgressBar shows as a busy
    // indicator, hence at least 1.
    main.formReplaceProcess->Start(std::max(1, child.GetActiveEditor()->Lines()->Count() - 1), QString());
    ShowReplaceProgressFile(main, child.FileName());
  }
}

void CloseReplaceProgress(TformMain &main) {
  if (!main.formReplaceProcess->isVisible())
    return;
  main.formReplaceProcess->Finish();
  // A cancel left set would end the next document or folder run at its first check.
  main.formReplaceProcess->FCancelled = false;
}

// The answer for one occurrence. Under regular expressions a hit replaced by the pattern's own
// text still changes, so only a plain search skips it unasked.
TSrcReplaceAction AnswerReplace(TformMain &main, TformChild &child, const QString &search,
                                const QString &replacement) {
  if (!main.FSearchRegularExpression && search == replacement)
    return raSkip;
  if (main.FReplaceAllFiles) {
    // Begun here but ended by whoever started the loop: ReplaceInActiveDocument,
    // EndDocumentReplace or the folder run's cancel branch.
    child.BeginBulkUpdate(false);
    ShowReplaceProgress(main, child);
    return raReplaceAll;
  }
  // Created at the first question and then reused for later ones.
  if (!main.formSearchReplace)
    main.formSearchReplace = new TformSearchReplace(&main);
  TformSearchReplace *prompt = main.formSearchReplace;
  // Scope 1 is the current document alone, where an answer for all files would have no further
  // file to act on.
  prompt->buttonYesToAllFiles->setEnabled(main.FSearchScope != 1);
  // The label gets both texts without line breaks, and a tab in the replacement appears as a
  // readable \t.
  prompt->labelConfirm->setText(FormatSearchMessage(
      main.GetString(QStringLiteral("Replace"), QStringLiteral("Dieses Vorkommen von '%s' durch '%s' ersetzen?")),
      QString(search).remove(QStringLiteral("\r\n")), 0,
      QString(replacement).remove(QStringLiteral("\r\n")).replace(u'\t', QStringLiteral("\\t"))));
  switch (ExecModal(prompt)) {
  case 6:
    return raReplace;
  case 7:
    return raSkip;
  // Both answers replace the rest of this document unasked. Only 9 also sets FReplaceAllFiles,
  // which lets later documents start without a question and keeps the progress window open between
  // them.
  case 9:
  case 10: {
    const bool allFiles = prompt->result() == 9;
    child.BeginBulkUpdate(false);
    ShowReplaceProgress(main, child);
    if (allFiles)
      main.FReplaceAllFiles = true;
    return raReplaceAll;
  }
  default:
    // Any other result, such as closing the prompt, ends the whole command: raCancel stops this
    // loop, and the flag makes EndDocumentReplace stop the loop over documents.
    main.FReplaceAborted = true;
    main.SetPanelUpdateLock(false);
    return raCancel;
  }
}

// Before each replacement: count, move the bar, pump now and then, honour cancel.
void CountReplace(TformMain &main, TCustomSrcEdit *view, bool &abort) {
  // Counted before the visibility test, so replacements confirmed one by one, without a progress
  // window, are in the total too.
  ++main.FReplaceCount;
  TformReplaceProcess *progress = main.formReplaceProcess;
  if (!progress->isVisible())
    return;
  ++main.FReplacePumpCount;
  progress->progressBar->setValue(view->CaretXY().Line);
  // Events are handled at every 101st counted replacement: the counter reaches 101, passes the
  // test and returns to 0. Pumping each time would slow long runs, never pumping would leave the
  // Cancel button dead.
  if (main.FReplacePumpCount > 100) {
    QCoreApplication::processEvents();
    main.FReplacePumpCount = 0;
  }
  // Tested on each call, because events are also pumped elsewhere. The flag ends the command,
  // while abort ends only the loop now running.
  if (progress->FCancelled) {
    progress->progressBar->setValue(progress->progressBar->maximum());
    progress->buttonCancel->setEnabled(false);
    main.FReplaceAborted = true;
    abort = true;
  }
}

// Both views of the document answer the replace loop through the main window.
void BindReplaceHandlers(TformMain &main, TformChild &child) {
  // Either view can be the active one when the loop starts. The handlers are set again for each
  // run and refer to this child.
  for (TSrcEdit *view : {child.srcEdit, child.srcEditExtra}) {
    view->OnReplaceText = [&main, &child](TCustomSrcEdit *, const QString &search, const QString &replacement, int,
                                          int, TSrcReplaceAction &action) {
      action = AnswerReplace(main, child, search, replacement);
    };
    view->OnReplaceCount = [&main](TCustomSrcEdit *sender, bool &abort) { CountReplace(main, sender, abort); };
  }
}

// What one command passes down to each document or file. The engine is a plain pointer that the
// job does not own. Replacement is the effective text to insert, while the messages quote
// FReplaceText as typed.
struct TReplaceJob {
  TSrcEditSearchCustom *Engine = nullptr;
  TSrcSearchOptions Options = 0;
  QString Replacement;
};

// The loop over the document's active view from its caret; the caret goes back when nothing was found.
int RunReplaceLoop(TformMain &main, TformChild &child, const TReplaceJob &job, const TBufferCoord &caret) {
  BindReplaceHandlers(main, child);
  TCustomSrcEdit *view = child.GetActiveEditor();
  view->SetSearchEngine(job.Engine);
  const int found = view->SearchReplace(main.FSearchText, job.Replacement, job.Options);
  // With hits, even skipped ones, the caret stays where the loop left it.
  if (found < 1) {
    view->SetCaretXY(caret);
    view->EnsureCursorPosVisibleEx(true);
  }
  return found;
}

// A document made the active one for replacing: window in front, its tab selected, caret at the start.
TBufferCoord ActivateForReplace(TformMain &main, TformChild &child, const TReplaceJob &job) {
  child.GetActiveEditor()->SetSearchEngine(job.Engine);
  main.ActivateDocumentWindow(main.DocumentWindow(child.FileName()));
  // Read before the caret goes to the start, and returned so that RunReplaceLoop can restore it if
  // the document has no hit. The loop begins at the caret, so without the move the text above it
  // would be missed.
  const TBufferCoord caret = child.GetActiveEditor()->CaretXY();
  main.SelectOpenedFile(main.OpenedFileIndex(child.FileName()));
  child.GetActiveEditor()->SetCaretXY(BufferCoord(1, 1));
  // Lets the newly raised window paint. A click on Cancel can arrive here as well, which is why
  // the folder run tests FCancelled right after this call.
  QCoreApplication::processEvents();
  return caret;
}

// After a document: yes to all held for it alone unless all files was answered. True when the
// command stops here.
bool EndDocumentReplace(TformMain &main, TformChild &child) {
  if (!main.FReplaceAllFiles)
    CloseReplaceProgress(main);
  // Also reached when every hit was answered singly and no bulk update was begun.
  child.EndBulkUpdate();
  return main.FReplaceAborted;
}

// Tells whether a message was shown, which decides where the focus goes afterwards. No hit gives
// the not-found message and at least one replacement the count; hits that were all skipped give no
// message and false.
bool ReportReplace(TformMain &main, bool found) {
  const QString search = QString(main.FSearchText).remove(QStringLiteral("\r\n"));
  const QString replaceText = QString(main.FReplaceText).remove(QStringLiteral("\r\n"));
  QString key, text;
  int flags = MB_OK | MB_ICONINFORMATION;
  if (!found) {
    text = main.GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden"));
    // The label takes the text without line breaks, the box the full one. The label must come
    // first, because the next line overwrites the template.
    main.labelSearchResult->setText(FormatSearchMessage(text, search));
    text = FormatSearchMessage(text, main.FSearchText);
  } else if (main.FReplaceCount > 0) {
    text = main.GetString(QStringLiteral("Replaced"), QStringLiteral("'%s' wurde %d mal durch '%s' ersetzt"));
    main.labelSearchResult->setText(FormatSearchMessage(text, search, main.FReplaceCount, replaceText));
    text = FormatSearchMessage(text, main.FSearchText, main.FReplaceCount, main.FReplaceText);
  } else {
    return false;
  }
  ShowMessageBox(&main, text, main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 flags);
  return true;
}

bool ReplaceInActiveDocument(TformMain &main, TReplaceJob job, bool selectionOnly) {
  TformChild *child = TakeActiveChild(main);
  if (!child)
    return false;
  // The job is passed by value, so this option stays out of the caller's copy.
  if (selectionOnly)
    job.Options |= ssoSelectedOnly;
  TCustomSrcEdit *view = child->GetActiveEditor();
  const TBufferCoord caret = view->CaretXY();
  // A selection run must keep its selection, and with FSearchCursor set the user's caret is the
  // starting point. Otherwise the whole document is covered from the top.
  if (!main.FSearchCursor && !selectionOnly)
    view->SetCaretXY(BufferCoord(1, 1));
  ShowSearchHitLinesOf(main, *child);
  const int found = RunReplaceLoop(main, *child, job, caret);
  child->EndBulkUpdate();
  CloseReplaceProgress(main);
  return ReportReplace(main, found > 0);
}

bool ReplaceInOpenDocuments(TformMain &main, const TReplaceJob &job) {
  bool found = false;
  // Runs from the last list entry to the first and passes over names that have no child.
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    TformChild *child = FindChild(main, OpenedFileList[i]);
    if (!child)
      continue;
    CurrentChild = child;
    if (main.formReplaceProcess->isVisible())
      ShowReplaceProgressFile(main, child->FileName());
    QCoreApplication::processEvents();
    const TBufferCoord caret = ActivateForReplace(main, *child, job);
    // One document with a hit is enough; the not-found message appears only when none had any.
    if (RunReplaceLoop(main, *child, job, caret) > 0)
      found = true;
    // After a cancel the remaining documents are untouched, yet what was replaced so far is still
    // reported.
    if (EndDocumentReplace(main, *child))
      break;
  }
  CloseReplaceProgress(main);
  return ReportReplace(main, found);
}

// Files that a silent replace left as they were, named in one warning.
void WarnUnwritten(TformMain &main, const QStringList &files) {
  if (files.isEmpty())
    return;
  ShowMessageBox(&main,
                 ExpandLineBreaks(main.GetString(QStringLiteral("SilentReplaceError"),
                                                 QStringLiteral("Folgende Dateien konnten nicht geschrieben werden "
                                                                "und blieben unverändert:$line_break$%s")))
                     .replace(QStringLiteral("%s"), files.join(QStringLiteral("\r\n"))),
                 main.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

// Stopped means the folder question gave no folder, and Done covers every regular end, including
// no matching files or a cancelled prompt. Both go on to the caller's common ending. Cancelled
// means the ending was already carried out here and the caller must return.
enum class TFolderReplaceEnd { Done, Stopped, Cancelled };

TFolderReplaceEnd ReplaceInFolder(TformMain &main, const TReplaceJob &job, bool &messageShown) {
  QString folder;
  QStringList chosen, files;
  if (!AskSearchFolder(main, folder, chosen, files))
    return TFolderReplaceEnd::Stopped;
  TformReplaceProcess *progress = main.formReplaceProcess;
  const bool silent = main.FSearchSilentReplace;
  // The complete ending for a cancel from the progress window, including the panel lock, because
  // the caller returns at once. ReportReplace gets true, so an early cancel never claims that
  // nothing was found, and it stands left of the || so that it runs even if a message was already
  // shown.
  const auto cancelEnding = [&] {
    if (CurrentChild)
      CurrentChild->GetActiveEditor()->viewport()->update();
    progress->Finish();
    progress->FCancelled = false;
    messageShown = ReportReplace(main, true) || messageShown;
    main.SetPanelUpdateLock(false);
    return TFolderReplaceEnd::Cancelled;
  };
  TPumpGate gate;
  TFolderListing listing = SearchFolderListing(main, chosen);
  if (silent) {
    // The number of files is not known yet; the range of 1 holds until the listing is complete.
    progress->Start(1, main.GetString(QStringLiteral("ReadDir"), QStringLiteral("Verzeichnis wird eingelesen...")));
    // Reading a large tree can take long, so the listing polls this to pump events and notice a
    // cancel. It captures gate by reference, which is valid because gate is declared before the
    // listing and outlives it.
    listing.Cancelled = [progress, &gate] {
      if (gate.Due())
        QCoreApplication::processEvents();
      return progress->FCancelled;
    };
  }
  if (!CollectFolderFiles(folder, listing, files))
    return cancelEnding();
  if (files.isEmpty()) {
    progress->Finish();
    ShowMessageBox(&main,
                   main.GetString(QStringLiteral("NoMatchingExtensions"),
                                  QStringLiteral("Es konnten keine Dateien mit den gewählten Endungen gefunden werden")),
                   main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    messageShown = true;
    return TFolderReplaceEnd::Done;
  }
  // The bar takes the file index: five files give a maximum of 4 and values from 0 to 4. A single
  // file still gets a maximum of 1.
  if (silent)
    progress->progressBar->setMaximum(std::max(1, int(files.size()) - 1));
  bool found = false;
  QStringList unwritten;
  for (int i = 0; i < files.size(); ++i) {
    const QString &fileName = files[i];
    // A locked file is passed over before either branch, so it appears neither in the count nor in
    // the warning about unwritten files.
    if (SearchFileLocked(fileName))
      continue;
    if (silent) {
      // Name, bar and event handling share the gate, so small files do not each cost a repaint.
      // The cancel test below still runs for every file.
      if (gate.Due()) {
        ShowReplaceProgressFile(main, fileName);
        progress->progressBar->setValue(i);
        QCoreApplication::processEvents();
      }
      if (progress->FCancelled) {
        // Files that could not be written so far are named before the cancel report, since the
        // regular warning at the end is not reached.
        WarnUnwritten(main, unwritten);
        return cancelEnding();
      }
      int count = 0;
      switch (ReplaceInFileSilently(fileName, *job.Engine, main.FSearchText, job.Replacement, job.Options, count)) {
      case TSilentReplaceResult::Replaced:
        found = true;
        main.FReplaceCount += count;
        break;
      case TSilentReplaceResult::NotWritten:
        // The text was found but the file stayed as it was: this rules out the not-found message
        // without adding to the count.
        found = true;
        unwritten << fileName;
        break;
      default:
        break;
      }
      continue;
    }
    // Only files with a hit are opened in the editor.
    if (!FileHasHit(fileName, *job.Engine))
      continue;
    found = true;
    BringFileToFront(main, fileName);
    TformChild *child = CurrentChild;
    // CurrentChild must now be the requested file. If it could not be brought up, the replace
    // would otherwise run in some other document.
    if (!child || child->FileName() != fileName)
      continue;
    if (progress->isVisible())
      ShowReplaceProgressFile(main, fileName);
    const TBufferCoord caret = ActivateForReplace(main, *child, job);
    // No answer was given for this document yet, so no bulk update is open. After the loop one may
    // be, and the second test ends it before leaving.
    if (progress->FCancelled)
      return cancelEnding();
    RunReplaceLoop(main, *child, job, caret);
    if (progress->FCancelled) {
      child->EndBulkUpdate();
      return cancelEnding();
    }
    if (EndDocumentReplace(main, *child))
      break;
  }
  CloseReplaceProgress(main);
  // The result comes first, then the warning; either one counts as a shown message.
  messageShown = ReportReplace(main, found);
  WarnUnwritten(main, unwritten);
  messageShown = messageShown || !unwritten.isEmpty();
  return TFolderReplaceEnd::Done;
}

}  // namespace

void TformMain::EnterReplace(int key) {
  if (key == 13)
    DoFindAndReplace();
}

void TformMain::DoFindAndReplace() {
  if (ReplaceRunning)
    return;
  ReplaceRunning = true;
  // The destructor frees the command on every way out, including the early returns; otherwise one
  // refused text would block replacing until the program ends.
  const struct TEnd {
    ~TEnd() { ReplaceRunning = false; }
  } end;
  const QString warning = GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  bool messageShown = false;
  // A button counts only when it is both checked and enabled. The result is kept because the
  // ending below needs it again.
  const bool folderScope = !(radioButtonSel->isChecked() && radioButtonSel->isEnabled()) &&
                           !(radioButtonAct->isChecked() && radioButtonAct->isEnabled()) &&
                           !(radioButtonOpen->isChecked() && radioButtonOpen->isEnabled()) &&
                           radioButtonDir->isChecked();
  if (comboBoxSearch->currentText().isEmpty()) {
    ShowMessageBox(this, GetString(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer")), warning,
                   MB_OK | MB_ICONWARNING);
    messageShown = true;
  } else {
    FSearchText = comboBoxSearch->currentText();
    FReplaceText = comboBoxReplace->currentText();
    const QString lineBreak = QStringLiteral("$line_break$"), typedBreak = QStringLiteral("\\n");
    // Refuses both the $line_break$ marker and a typed backslash followed by n, in either field: a
    // replacement typed as a\nb ends here. The return comes before the panel lock is set, so
    // nothing has to be released.
    if (FSearchText.contains(lineBreak) || FSearchText.contains(typedBreak) || FReplaceText.contains(lineBreak) ||
        FReplaceText.contains(typedBreak)) {
      ShowMessageBox(this,
                     ExpandLineBreaks(GetString(
                         QStringLiteral("MultilineReplace"),
                         QStringLiteral("Der Suchen- und/oder der Ersetzen-Text enthalten Zeilenumbrüche!$line_break$"
                                        "Die Ersetzen-Funktion unterstützt kein Ersetzen über mehrere Zeilen."))),
                     warning, MB_OK | MB_ICONWARNING);
      comboBoxSearch->setFocus();
      return;
    }
    DoSearchResultsClear();
    SetPanelUpdateLock(true);
    // The handlers read and change these across documents. An abort left from the last run would
    // stop after the first document, and a kept answer for all files would replace without asking.
    FReplaceCount = FReplacePumpCount = 0;
    FReplaceAborted = FReplaceAllFiles = false;
    formReplaceProcess->FCancelled = false;
    // Looks only at which button is checked; the branches below also ask whether it is enabled.
    // Scope 1 with its button disabled therefore does not touch the active document.
    FSearchScope =
        radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
    TReplaceJob job;
    job.Engine = PrepareSearchEngine(FSearchText);
    // The prompt option makes the loop ask through OnReplaceText, even where AnswerReplace then
    // answers without showing a dialog.
    job.Options = ssoReplace | ssoReplaceAll | ssoPrompt | (FSearchMatchCase ? ssoMatchCase : 0u) |
                  (FSearchWholeWords ? ssoWholeWord : 0u);
    AddToSearchHistory(comboBoxReplace, FReplaceText);
    AddToSearchHistory(comboBoxSearch, FSearchText);
    job.Replacement = EffectiveReplacement(FReplaceText);
    if ((FSearchScope == 0 && radioButtonSel->isEnabled()) || (FSearchScope == 1 && radioButtonAct->isEnabled())) {
      messageShown = ReplaceInActiveDocument(*this, job, FSearchScope == 0);
    } else if (FSearchScope == 2 && radioButtonOpen->isEnabled()) {
      messageShown = ReplaceInOpenDocuments(*this, job);
    } else if (folderScope) {
      const TFolderReplaceEnd folderEnd = ReplaceInFolder(*this, job, messageShown);
      // The progress window and panel lock were already dealt with in the cancel ending, so only
      // the focus is left.
      if (folderEnd == TFolderReplaceEnd::Cancelled) {
        if (messageShown)
          comboBoxSearch->setFocus();
        return;
      }
    }
  }
  // Also reached when the folder question was cancelled or the search text was empty.
  if (folderScope && FSearchSilentReplace) {
    formReplaceProcess->Finish();
    formReplaceProcess->FCancelled = false;
    ApplicationActivate();
  }
  SetPanelUpdateLock(false);
  // Without a message the focus stays where the run left it, for instance in the last document.
  if (messageShown)
    comboBoxSearch->setFocus();
}
