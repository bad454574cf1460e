// The PHP and CSS checks of the check page: the interpreter's errors and the stylesheet tokens the highlighter rejects.
#include "webtools/ChecksController.h"

#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/ProcessRunner.h"
#include "services/WindowHelpers.h"
#include "webtools/uCheckList.h"
#include "webtools/uPhpCheck.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

// Runs the PHP and CSS checks on a document and lists their findings as rows. A command passes
// BeginCheckCommand with its page number and then calls RunPhpCheck or RunCssCheck with no
// document and explicitRun set; explicitRun also decides whether a check that cannot run tells the
// user. The PHP check hands the text to the interpreter and waits, sharing the abort and running
// flags of ProcessRunState with other program runs, while the CSS check walks the view's own
// highlighter. Both clear their list, add the rows and a summary, sort, and finally switch the
// document's ruler to the new result.
void TChecksController::DoExecuteCheckPHP() {
  if (BeginCheckCommand(2))
    RunPhpCheck(nullptr, true);
}

void TChecksController::DoExecuteCheckCSS() {
  if (BeginCheckCommand(3))
    RunCssCheck(nullptr, true);
}

// Only raises the shared flag and returns; the run itself ends later, inside the CheckSyntax call
// that is still waiting.
void TChecksController::DoCancelCheck() { ProcessRunState().FProcessAbort = true; }

// Only an explicit run executes the page; refreshes check the syntax alone, so opening a document never runs it.
void TChecksController::RunPhpCheck(TMainDocument *document, bool explicitRun) {
  TformChild *child = BeginCheckRun(document, 2);
  if (!child)
    return;
  TPHPSource *phpSource = FHost.PhpSource();
  // A refresh without an interpreter does not stop here: it goes on quietly, and the status read
  // after the call decides what is listed.
  if (const TPhpInterpreter interpreter = phpSource->FindInterpreter(); interpreter.Path.isEmpty() && explicitRun) {
    // What was tried follows the advice, so the user sees why nothing was found.
    ShowErrorWithHelp(GetString(QStringLiteral("PHPExecutableNotFound"),
                                QStringLiteral("Die PHP-Anwendungsdatei wurde nicht gefunden.$line_break$Bitte wählen "
                                               "Sie in den Optionen (Vorschau) die passende Datei.$line_break$$line_break$"
                                               "Nähere Informationen zur Behebung des Problems finden Sie in der Hilfe "
                                               "in der FAQ.")) +
                          QStringLiteral("$line_break$$line_break$") + interpreter.Tried,
                      QStringLiteral("file_php"));
    return;
  }
  // Leaving here, before the list is cleared, keeps the rows of the previous check.
  if (child->NotesShown())
    return;
  TProcessRunState &process = ProcessRunState();
  // Events are let through during a run, so this can be reached while a program is still working.
  // The second call starts nothing: it asks the running one to stop and leaves.
  if (process.FProcessRunning) {
    process.FProcessAbort = true;
    return;
  }
  // Cleared only after the test above, so a stop request for a run still in progress is not
  // withdrawn, while one left over from an earlier run does not carry into this one.
  process.FProcessAbort = false;
  listViewPHP->setUpdatesEnabled(false);
  listViewPHP->clear();
  // The run waits for PHP and lets events through: the document may close meanwhile.
  const QPointer<TformChild> checked(child);

  QElapsedTimer duration;
  duration.start();
  // The text comes from the editor rather than from disk, so unsaved changes are checked too.
  phpSource->SetText(child->GetActiveEditor()->Text() + PhpCheckMarker());
  buttonCheckPHPAbort->show();
  buttonCheckPHP->setEnabled(false);
  buttonCheckPHP->hide();
  // Painting is on during the wait so that the emptied list shows, and goes off again while the
  // rows are filled in.
  listViewPHP->setUpdatesEnabled(true);
  phpSource->CheckSyntax(explicitRun ? 1 : 0, child->FileName(), int(child->FileType()));
  const qint64 elapsed = duration.elapsed();
  listViewPHP->setUpdatesEnabled(false);

  // This one status drives the rest: rsRan gives rows and a summary, rsAborted gives rows alone,
  // and anything else leaves the list empty, with a message if the run was explicit.
  const TPHPSource::TRunStatus status = phpSource->LastRunStatus();
  int count = 0;
  // A stopped run lists what it reported until then.
  if (status == TPHPSource::rsRan || status == TPHPSource::rsAborted) {
    for (const TPhpCheckRow &row : ParsePhpCheckOutput(phpSource->ErrorLines)) {
      AddCheckRow(listViewPHP, {QString::number(row.Line), row.Kind, row.Message});
      // Counts rows of whatever Kind, so two warnings and one error make "Fehler: 3".
      ++count;
    }
  }
  buttonCheckPHPAbort->hide();
  buttonCheckPHP->show();
  // The last document may have been closed during the wait, so the button's state is worked out
  // afresh instead of simply being switched back on.
  buttonCheckPHP->setEnabled(!FHost.OpenDocuments().isEmpty());
  SortCheckList(listViewPHP);
  // A summary claims a result only for a run that ended; otherwise an explicit check says why there is none.
  if (status == TPHPSource::rsRan) {
    // The values fill the placeholders in order: 120 ms and 2 rows give "Dauer: 120 ms  Fehler:
    // 2". Inserting at index 0 after the sort puts the summary on top.
    auto *summary = new TCheckListItem(QStringList{
        QStringLiteral("0"), GetString(QStringLiteral("PhpCheck_OverviewTitle"), QStringLiteral("Zusammenfassung")),
        FormatCheckText(GetString(QStringLiteral("PhpCheck_Overview"), QStringLiteral("Dauer: %d ms  Fehler: %d")),
                        {QString::number(elapsed), QString::number(count)})});
    listViewPHP->insertTopLevelItem(0, summary);
  }
  listViewPHP->setUpdatesEnabled(true);
  // From the CheckSyntax call on, only this guarded pointer may be used; child dangles if the
  // document was destroyed meanwhile.
  if (checked)
    checked->ShowRulerSource(rsPhpCheck);
  // An aborted run needs no message, since stopping it was requested.
  if (status == TPHPSource::rsRan || status == TPHPSource::rsAborted || !explicitRun)
    return;
  QString reason;
  switch (status) {
  case TPHPSource::rsNoTempFile:
    reason = GetString(QStringLiteral("PhpCheck_NoTempFile"),
                       QStringLiteral("Die temporäre Datei für den Aufruf konnte nicht angelegt werden."));
    break;
  case TPHPSource::rsBusy:
    reason = GetString(QStringLiteral("PhpCheck_Busy"), QStringLiteral("Ein anderes Programm läuft noch."));
    break;
  default:
    reason = phpSource->LastRunError();
    break;
  }
  ShowMessageBox(FHost.FrameWindow(),
                 FormatCheckText(GetString(QStringLiteral("PhpCheck_NotRun"),
                                           QStringLiteral("Der PHP-Check wurde nicht ausgeführt: %s")),
                                 {reason}),
                 GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
}

void TChecksController::RunCssCheck(TMainDocument *document, bool explicitRun) {
  TformChild *child = BeginCheckRun(document, 3);
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->GetActiveEditor();
  TSrcCustomHighlighter *highlighter = view->Highlighter();
  // The check relies on token kinds that only a stylesheet-capable highlighter yields. With
  // another one the earlier rows stay, and a refresh leaves without a word.
  if (!FHost.StylesheetHighlighter(highlighter)) {
    if (explicitRun)
      ShowMessageBox(FHost.FrameWindow(),
                     GetString(QStringLiteral("CheckCSSError"),
                               QStringLiteral("Der CSS-Check kann nur ausgeführt werden, wenn der HTML & PHP- oder der "
                                              "CSS-Highlighter aktiv ist.")),
                     GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
    return;
  }
  listViewCSS->setUpdatesEnabled(false);
  listViewCSS->clear();
  // Maps the four token kinds that count as errors to their texts; tokens of other kinds are
  // passed over.
  static const std::pair<int, const char *> kMessages[] = {
      {wtkCssUndefinedSelector, "CSS: Invalid selector \"%s\""},
      {wtkCssUndefinedProperty, "CSS: Invalid property \"%s\""},
      {wtkCssUndefinedValue, "CSS: Invalid value \"%s\""},
      {wtkCssError, "CSS: Invalid token \"%s\""}};
  int count = 0;
  // Each line starts in the range the line above ended in, as painting does, so a block spanning lines stays CSS.
  highlighter->ResetRange();
  const TSrcEditStringList *lines = view->Lines();
  for (int n = 1; n <= lines->Count(); ++n) {
    highlighter->SetLine(lines->Get(n - 1), n);
    for (; !highlighter->GetEol(); highlighter->Next()) {
      const int kind = highlighter->GetTokenKind();
      for (const auto &[messageKind, message] : kMessages)
        if (kind == messageKind) {
          AddCheckRow(listViewCSS,
                      {QString::number(n), QString::fromUtf8(message).replace(QStringLiteral("%s"), highlighter->GetToken())});
          ++count;
        }
    }
  }
  // Added even when nothing was found, as "Fehler: 0". Its line number 0 lies below that of any
  // finding, and unlike the PHP summary it goes through the sort with the other rows.
  AddCheckRow(listViewCSS, {QStringLiteral("0"), FormatCheckText(GetString(QStringLiteral("CssCheck_Overview"),
                                                                           QStringLiteral("Fehler: %d")),
                                                                 {QString::number(count)})});
  SortCheckList(listViewCSS);
  listViewCSS->setUpdatesEnabled(true);
  child->ShowRulerSource(rsCssCheck);
}
