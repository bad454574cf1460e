// The replace command: the selection, the current and the open documents, and folders.
#include "webtools/SearchController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "editor/SrcEditTextBuffer.h"
#include "platform/search/SrcEditSearchCustom.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvMultiLanguage.h"
#include "services/uMainLists.h"
#include "webtools/SearchControllerFind.h"
#include "webtools/uReplaceProcess.h"
#include "webtools/uSearchFolder.h"
#include "webtools/uSearchReplace.h"
#include "webtools/uSearchTexts.h"
#include "webtools/uSilentReplace.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A replace in progress: the pumps inside must not start another.
bool ReplaceRunning = false;

// Only the name without its folder goes into the label. The window is not opened here, so callers
// with a window already up use it to move on to the next file.
void ShowReplaceProgressFile(TSearchController &controller, const QString &fileName) {
  controller.ReplaceProcess()->labelFile->setText(
      controller.GetString(QStringLiteral("SearchReplaceFile"),
                     QStringLiteral("Datei '%s' wird durchsucht und Fundstellen ersetzt"))
          .replace(QStringLiteral("%s"), QFileInfo(fileName).fileName()));
}

// The progress window for a document answered "all": bar from 0 over its lines.
void ShowReplaceProgress(TSearchController &controller, TformChild &child) {
  // A window still open from an earlier document is left alone; the loops over documents renew its
  // label themselves.
  if (!controller.ReplaceProcess()->isVisible()) {
    // A document of 200 lines gives 199; one of a single line gives 1 instead of an empty range.
    controller.ReplaceProcess()->Start(std::max(1, child.GetActiveEditor()->Lines()->Count() - 1), QString());
    ShowReplaceProgressFile(controller, child.FileName());
  }
}

// The cancel flag is cleared only along with a visible window; DoFindAndReplace clears it at the
// start of each command in any case.
void CloseReplaceProgress(TSearchController &controller) {
  if (!controller.ReplaceProcess()->isVisible())
    return;
  controller.ReplaceProcess()->Finish();
  controller.ReplaceProcess()->FCancelled = false;
}

// The answer for one occurrence. Under regular expressions a hit replaced by the pattern's own
// text still changes, so only a plain search skips it unasked.
TSrcReplaceAction AnswerReplace(TSearchController &controller, TformChild &child, const QString &search,
                                const QString &replacement) {
  if (!controller.FSearchRegularExpression && search == replacement)
    return raSkip;
  // Set by an "all files" answer in an earlier document, so the first hit of each later one comes
  // here without a prompt. The bulk update begun here is ended by the caller after the loop.
  if (controller.FReplaceAllFiles) {
    child.BeginBulkUpdate(false);
    ShowReplaceProgress(controller, child);
    return raReplaceAll;
  }
  if (!controller.formSearchReplace)
    controller.formSearchReplace = new TformSearchReplace(controller.Host().FrameWindow());
  TformSearchReplace *prompt = controller.formSearchReplace;
  // Scope 1 is the current document, where "all files" would have nothing more to cover.
  prompt->buttonYesToAllFiles->setEnabled(controller.FSearchScope != 1);
  // CR LF is dropped to keep the question on one line, and a tab in the replacement is written as
  // \t so that it can be seen.
  prompt->labelConfirm->setText(FormatSearchMessage(
      controller.GetString(QStringLiteral("Replace"), QStringLiteral("Dieses Vorkommen von '%s' durch '%s' ersetzen?")),
      QString(search).remove(QStringLiteral("\r\n")), 0,
      QString(replacement).remove(QStringLiteral("\r\n")).replace(u'\t', QStringLiteral("\\t"))));
  // 6 replaces this hit, 7 skips it, 9 replaces all in all files and 10 all in this document. Any
  // other result, such as closing the prompt, cancels the command.
  switch (ExecModal(prompt)) {
  case 6:
    return raReplace;
  case 7:
    return raSkip;
  case 9:
  case 10: {
    const bool allFiles = prompt->result() == 9;
    child.BeginBulkUpdate(false);
    ShowReplaceProgress(controller, child);
    // Outlives this document: EndDocumentReplace then keeps the progress window open, and later
    // documents are not asked about.
    if (allFiles)
      controller.FReplaceAllFiles = true;
    return raReplaceAll;
  }
  default:
    // raCancel ends only this document's loop; the flag is what makes EndDocumentReplace stop the
    // loop over further documents.
    controller.FReplaceAborted = true;
    controller.Host().SetPanelUpdateLock(false);
    return raCancel;
  }
}

// Before each replacement: count, move the bar, pump now and then, honour cancel.
void CountReplace(TSearchController &controller, TCustomSrcEdit *view, bool &abort) {
  // Counted before the visibility test, so that replacements confirmed one by one, without a
  // progress window, also reach the final message.
  ++controller.FReplaceCount;
  TformReplaceProcess *progress = controller.ReplaceProcess();
  if (!progress->isVisible())
    return;
  ++controller.FReplacePumpCount;
  progress->progressBar->setValue(view->CaretXY().Line);
  // The 101st replacement since the last pump handles the events and restarts the count. The count
  // carries over from one document to the next, so many short documents still get pumped.
  if (controller.FReplacePumpCount > 100) {
    QCoreApplication::processEvents();
    controller.FReplacePumpCount = 0;
  }
  // Two flags are needed: abort ends the view's loop, FReplaceAborted ends the command's loop over
  // documents.
  if (progress->FCancelled) {
    progress->progressBar->setValue(progress->progressBar->maximum());
    progress->buttonCancel->setEnabled(false);
    controller.FReplaceAborted = true;
    abort = true;
  }
}

// Both views of the document answer the replace loop through the controller.
void BindReplaceHandlers(TSearchController &controller, TformChild &child) {
  // Either view may be the active one. Binding again for each run simply overwrites the handlers
  // of the run before.
  for (TSrcEdit *view : {child.srcEdit, child.srcEditExtra}) {
    view->OnReplaceText = [&controller, &child](TCustomSrcEdit *, const QString &search, const QString &replacement, int,
                                          int, TSrcReplaceAction &action) {
      action = AnswerReplace(controller, child, search, replacement);
    };
    view->OnReplaceCount = [&controller](TCustomSrcEdit *sender, bool &abort) { CountReplace(controller, sender, abort); };
  }
}

// What one command hands to each document or file. The engine is only pointed to, not owned, and
// Replacement is the effective text rather than the typed one.
struct TReplaceJob {
  TSrcEditSearchCustom *Engine = nullptr;
  TSrcSearchOptions Options = 0;
  QString Replacement;
};

// The loop over the document's active view from its caret; the caret goes back when nothing was found.
int RunReplaceLoop(TSearchController &controller, TformChild &child, const TReplaceJob &job, const TBufferCoord &caret) {
  // Must come before SearchReplace, which asks about the hits through these handlers. The old
  // caret is a parameter because callers may already have moved the view to the start, so it can
  // no longer be read here.
  BindReplaceHandlers(controller, child);
  TCustomSrcEdit *view = child.GetActiveEditor();
  view->SetSearchEngine(job.Engine);
  const int found = view->SearchReplace(controller.FSearchText, job.Replacement, job.Options);
  // A hit that was found but skipped still counts as found; ReportReplace relies on that to tell
  // "not found" from "nothing replaced".
  if (found < 1) {
    view->SetCaretXY(caret);
    view->EnsureCursorPosVisibleEx(true);
  }
  return found;
}

// A document made the active one for replacing: window in front, its tab selected, caret at the start.
TBufferCoord ActivateForReplace(TSearchController &controller, TformChild &child, const TReplaceJob &job) {
  child.GetActiveEditor()->SetSearchEngine(job.Engine);
  controller.Host().BringDocumentToFront(child.FileName());
  // Read before the move to 1,1 below, so that RunReplaceLoop can put it back when there is no
  // hit.
  const TBufferCoord caret = child.GetActiveEditor()->CaretXY();
  controller.Host().SelectOpenedFileOf(child.FileName());
  child.GetActiveEditor()->SetCaretXY(BufferCoord(1, 1));
  // Lets the switch of window and tab take effect before the loop. A cancel click can arrive here,
  // which ReplaceInFolder checks for right afterwards.
  QCoreApplication::processEvents();
  return caret;
}

// After a document: yes to all held for it alone unless all files was answered. True when the
// command stops here.
bool EndDocumentReplace(TSearchController &controller, TformChild &child) {
  if (!controller.FReplaceAllFiles)
    CloseReplaceProgress(controller);
  // Called whether or not an answer began a bulk update, since the caller does not know which
  // answer was given.
  child.EndBulkUpdate();
  return controller.FReplaceAborted;
}

// Tells whether a box was shown. No hit gives the "not found" box, replacements give the count,
// and hits that were all skipped give no box. The label gets the texts without line breaks, the
// box gets them in full.
bool ReportReplace(TSearchController &controller, bool found) {
  const QString search = QString(controller.FSearchText).remove(QStringLiteral("\r\n"));
  const QString replaceText = QString(controller.FReplaceText).remove(QStringLiteral("\r\n"));
  QString key, text;
  int flags = MB_OK | MB_ICONINFORMATION;
  if (!found) {
    text = controller.GetString(QStringLiteral("NotFounded"), QStringLiteral("'%s' wurde nicht gefunden"));
    // The label is filled first, because the next line overwrites the template with the finished
    // message.
    controller.labelSearchResult->setText(FormatSearchMessage(text, search));
    text = FormatSearchMessage(text, controller.FSearchText);
  } else if (controller.FReplaceCount > 0) {
    text = controller.GetString(QStringLiteral("Replaced"), QStringLiteral("'%s' wurde %d mal durch '%s' ersetzt"));
    controller.labelSearchResult->setText(FormatSearchMessage(text, search, controller.FReplaceCount, replaceText));
    text = FormatSearchMessage(text, controller.FSearchText, controller.FReplaceCount, controller.FReplaceText);
  } else {
    return false;
  }
  ShowMessageBox(controller.Host().FrameWindow(), text, controller.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 flags);
  return true;
}

// The job is taken by value, so the selection option added here stays out of the caller's copy.
bool ReplaceInActiveDocument(TSearchController &controller, TReplaceJob job, bool selectionOnly) {
  TformChild *child = controller.TakeActiveChild();
  if (!child)
    return false;
  if (selectionOnly)
    job.Options |= ssoSelectedOnly;
  TCustomSrcEdit *view = child->GetActiveEditor();
  // Taken before the caret may go to the start. It stays put when the search is to begin at the
  // caret or is limited to the selection.
  const TBufferCoord caret = view->CaretXY();
  if (!controller.FSearchCursor && !selectionOnly)
    view->SetCaretXY(BufferCoord(1, 1));
  ShowSearchHitLinesOf(controller, *child);
  const int found = RunReplaceLoop(controller, *child, job, caret);
  child->EndBulkUpdate();
  CloseReplaceProgress(controller);
  return ReportReplace(controller, found > 0);
}

bool ReplaceInOpenDocuments(TSearchController &controller, const TReplaceJob &job) {
  bool found = false;
  // Runs from the last entry to the first; names without a document are passed over.
  for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
    TformChild *child = controller.FindChild(OpenedFileList[i]);
    if (!child)
      continue;
    CurrentChild = child;
    // Still visible only after an "all files" answer, since otherwise EndDocumentReplace closed it
    // after the previous document.
    if (controller.ReplaceProcess()->isVisible())
      ShowReplaceProgressFile(controller, child->FileName());
    QCoreApplication::processEvents();
    const TBufferCoord caret = ActivateForReplace(controller, *child, job);
    if (RunReplaceLoop(controller, *child, job, caret) > 0)
      found = true;
    // An abort leaves the loop but not the function, so what was replaced up to then is still
    // reported.
    if (EndDocumentReplace(controller, *child))
      break;
  }
  CloseReplaceProgress(controller);
  return ReportReplace(controller, found);
}

// Files that a silent replace left as they were, named in one warning.
void WarnUnwritten(TSearchController &controller, const QStringList &files) {
  if (files.isEmpty())
    return;
  // Line breaks are expanded before the names go in, so a file name is never taken for a
  // placeholder.
  ShowMessageBox(controller.Host().FrameWindow(),
                 ExpandLineBreaks(controller.GetString(QStringLiteral("SilentReplaceError"),
                                                 QStringLiteral("Folgende Dateien konnten nicht geschrieben werden "
                                                                "und blieben unverändert:$line_break$%s")))
                     .replace(QStringLiteral("%s"), files.join(QStringLiteral("\r\n"))),
                 controller.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}

// Stopped means that no folder was chosen. Cancelled means that the progress window's cancel was
// used and the clean-up is already done. Done covers the rest, including an empty listing and an
// abort at the prompt.
enum class TFolderReplaceEnd { Done, Stopped, Cancelled };

// Works in two ways: a silent replace handles each file through ReplaceInFileSilently without
// opening it, the other opens each file with a hit and runs the prompting loop in its view.
TFolderReplaceEnd ReplaceInFolder(TSearchController &controller, const TReplaceJob &job, bool &messageShown) {
  QString folder;
  QStringList chosen, files;
  if (!AskSearchFolder(controller, folder, chosen, files))
    return TFolderReplaceEnd::Stopped;
  TformReplaceProcess *progress = controller.ReplaceProcess();
  const bool silent = controller.FSearchSilentReplace;
  // Shared ending for a cancel at any stage. It passes found as true, so a cancel before the first
  // replacement shows no box instead of claiming that nothing was found. ReportReplace stands
  // first in the "or" so that it always runs.
  const auto cancelEnding = [&] {
    if (CurrentChild)
      CurrentChild->GetActiveEditor()->viewport()->update();
    progress->Finish();
    progress->FCancelled = false;
    messageShown = ReportReplace(controller, true) || messageShown;
    controller.Host().SetPanelUpdateLock(false);
    return TFolderReplaceEnd::Cancelled;
  };
  TPumpGate gate;
  TFolderListing listing = SearchFolderListing(controller, chosen);
  // Only the silent way has its window open this early. Without it Cancelled stays unset and the
  // listing runs to its end.
  if (silent) {
    progress->Start(1, controller.GetString(QStringLiteral("ReadDir"), QStringLiteral("Verzeichnis wird eingelesen...")));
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
    ShowMessageBox(controller.Host().FrameWindow(),
                   controller.GetString(QStringLiteral("NoMatchingExtensions"),
                                  QStringLiteral("Es konnten keine Dateien mit den gewählten Endungen gefunden werden")),
                   controller.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    messageShown = true;
    return TFolderReplaceEnd::Done;
  }
  if (silent)
    progress->progressBar->setMaximum(std::max(1, int(files.size()) - 1));
  bool found = false;
  QStringList unwritten;
  for (int i = 0; i < files.size(); ++i) {
    const QString &fileName = files[i];
    if (SearchFileLocked(fileName))
      continue;
    if (silent) {
      if (gate.Due()) {
        ShowReplaceProgressFile(controller, fileName);
        progress->progressBar->setValue(i);
        QCoreApplication::processEvents();
      }
      // Tested for each file, while the label and bar are renewed only when the gate is due.
      if (progress->FCancelled) {
        WarnUnwritten(controller, unwritten);
        return cancelEnding();
      }
      int count = 0;
      switch (ReplaceInFileSilently(fileName, *job.Engine, controller.FSearchText, job.Replacement, job.Options, count)) {
      case TSilentReplaceResult::Replaced:
        found = true;
        controller.FReplaceCount += count;
        break;
      // The file had hits but stays as it was, so it counts as found without raising the replace
      // count. If 3 hits in one such file are all there is, only the warning appears, with neither
      // "not found" nor a count.
      case TSilentReplaceResult::NotWritten:
        found = true;
        unwritten << fileName;
        break;
      default:
        break;
      }
      continue;
    }
    // Tested on the file first, so that files without a hit are not opened in the editor.
    if (!FileHasHit(fileName, *job.Engine))
      continue;
    found = true;
    BringFileToFront(controller, fileName);
    TformChild *child = CurrentChild;
    // When the file could not be opened, CurrentChild may still be another document, and the
    // replacements would go into that one.
    if (!child || child->FileName() != fileName)
      continue;
    if (progress->isVisible())
      ShowReplaceProgressFile(controller, fileName);
    const TBufferCoord caret = ActivateForReplace(controller, *child, job);
    if (progress->FCancelled)
      return cancelEnding();
    RunReplaceLoop(controller, *child, job, caret);
    // EndDocumentReplace is bypassed on this way out, so the bulk update has to be ended here.
    if (progress->FCancelled) {
      child->EndBulkUpdate();
      return cancelEnding();
    }
    if (EndDocumentReplace(controller, *child))
      break;
  }
  CloseReplaceProgress(controller);
  messageShown = ReportReplace(controller, found);
  WarnUnwritten(controller, unwritten);
  messageShown = messageShown || !unwritten.isEmpty();
  return TFolderReplaceEnd::Done;
}

}  // namespace

// 13 is the code of the Enter key; other keys do nothing.
void TSearchController::EnterReplace(int key) {
  if (key == 13)
    DoFindAndReplace();
}

void TSearchController::DoFindAndReplace() {
  // The command pumps events while it works, so the user can trigger it again before it has
  // finished; that second call is dropped.
  if (ReplaceRunning)
    return;
  ReplaceRunning = true;
  // The destructor clears the flag on each return, including the early ones. Left set, it would
  // block every later replace.
  const struct TEnd {
    ~TEnd() { ReplaceRunning = false; }
  } end;
  const QString warning = GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  bool messageShown = false;
  // A button that is checked but disabled does not count for the other scopes. Worked out up front
  // because the closing steps need it even when the search text is empty.
  const bool folderScope = !(radioButtonSel->isChecked() && radioButtonSel->isEnabled()) &&
                           !(radioButtonAct->isChecked() && radioButtonAct->isEnabled()) &&
                           !(radioButtonOpen->isChecked() && radioButtonOpen->isEnabled()) &&
                           radioButtonDir->isChecked();
  if (comboBoxSearch->currentText().isEmpty()) {
    ShowMessageBox(FHost.FrameWindow(), GetString(QStringLiteral("EmptySearch"), QStringLiteral("Der Suchstring ist leer")), warning,
                   MB_OK | MB_ICONWARNING);
    messageShown = true;
  } else {
    FSearchText = comboBoxSearch->currentText();
    FReplaceText = comboBoxReplace->currentText();
    // Both spellings of a line break are refused, the placeholder and a typed backslash with n.
    // Nothing has been cleared or locked yet, so the return below has nothing to undo.
    const QString lineBreak = QStringLiteral("$line_break$"), typedBreak = QStringLiteral("\\n");
    if (FSearchText.contains(lineBreak) || FSearchText.contains(typedBreak) || FReplaceText.contains(lineBreak) ||
        FReplaceText.contains(typedBreak)) {
      ShowMessageBox(FHost.FrameWindow(),
                     ExpandLineBreaks(GetString(
                         QStringLiteral("MultilineReplace"),
                         QStringLiteral("Der Suchen- und/oder der Ersetzen-Text enthalten Zeilenumbrüche!$line_break$"
                                        "Die Ersetzen-Funktion unterstützt kein Ersetzen über mehrere Zeilen."))),
                     warning, MB_OK | MB_ICONWARNING);
      comboBoxSearch->setFocus();
      return;
    }
    DoSearchResultsClear();
    // Each way out from here must release the lock: cancelEnding does so for a cancelled folder
    // replace, the end of this method for the others.
    FHost.SetPanelUpdateLock(true);
    FReplaceCount = FReplacePumpCount = 0;
    FReplaceAborted = FReplaceAllFiles = false;
    ReplaceProcess()->FCancelled = false;
    // 0 is the selection, 1 the current document, 2 the open documents and 3 the folder. Whether
    // the button is enabled is tested only where the scope is used.
    FSearchScope =
        radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
    TReplaceJob job;
    job.Engine = PrepareSearchEngine(FSearchText);
    job.Options = ssoReplace | ssoReplaceAll | ssoPrompt | (FSearchMatchCase ? ssoMatchCase : 0u) |
                  (FSearchWholeWords ? ssoWholeWord : 0u);
    // The histories and the final message keep the texts as typed; only the job carries the
    // effective replacement.
    AddToSearchHistory(comboBoxReplace, FReplaceText);
    AddToSearchHistory(comboBoxSearch, FSearchText);
    job.Replacement = EffectiveReplacement(FReplaceText);
    if ((FSearchScope == 0 && radioButtonSel->isEnabled()) || (FSearchScope == 1 && radioButtonAct->isEnabled())) {
      messageShown = ReplaceInActiveDocument(*this, job, FSearchScope == 0);
    } else if (FSearchScope == 2 && radioButtonOpen->isEnabled()) {
      messageShown = ReplaceInOpenDocuments(*this, job);
    } else if (folderScope) {
      const TFolderReplaceEnd folderEnd = ReplaceInFolder(*this, job, messageShown);
      // cancelEnding has already closed the window, reported and released the lock, so only the
      // focus is left to set.
      if (folderEnd == TFolderReplaceEnd::Cancelled) {
        if (messageShown)
          comboBoxSearch->setFocus();
        return;
      }
    }
  }
  // A silent replace changes files on disk that may also be open in the editor, hence the offer to
  // reload. Its progress window was opened for the listing and is closed here for each ending but
  // a cancel.
  if (folderScope && FSearchSilentReplace) {
    ReplaceProcess()->Finish();
    ReplaceProcess()->FCancelled = false;
    FHost.OfferReloadOfChangedFiles();
  }
  FHost.SetPanelUpdateLock(false);
  if (messageShown)
    comboBoxSearch->setFocus();
}
