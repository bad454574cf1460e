// The script objects "document" (the active view of the active document) and "search" (the search panel).
#include "tools/uActiveScript.h"

#include "app/uMain.h"
#include "app/uMainPanels.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "webtools/BrowserPreviewController.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

void TActiveScriptDocument::gotoline(int line) {
  Guard("gotoline", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->GotoLineAndCenter(line);
  });
}

void TActiveScriptDocument::save(const QString &filename) {
  Guard("save", [&] {
    const QList<QMdiSubWindow *> windows = FMain.mdiArea->subWindowList();
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
      auto *child = qobject_cast<TformChild *>((*window)->widget());
      if (!child || !TformMain::SameFileName(child->FileName(), filename))
        continue;
      CurrentChild = child;
      FMain.ActivateDocumentWindow(*window);
      child->GetActiveEditor()->setFocus();
      FMain.SaveFile();
      return;
    }
  });
}

int TActiveScriptDocument::selstart() {
  return Guard("selstart", 0, [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelStart() : 0;
  });
}

void TActiveScriptDocument::setSelstart(int value) {
  Guard("selstart", [&] {
    if (TCustomSrcEdit *editor = Editor()) {
      editor->SetSelStart(value);
      editor->EnsureCursorPosVisibleEx(true);
    }
  });
}

int TActiveScriptDocument::sellength() {
  return Guard("sellength", 0, [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelLength() : 0;
  });
}

void TActiveScriptDocument::setSellength(int value) {
  Guard("sellength", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->SetSelLength(value);
  });
}

QString TActiveScriptDocument::seltext() {
  return Guard("seltext", QString(), [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->SelText() : QString();
  });
}

void TActiveScriptDocument::setSeltext(const QString &value) {
  Guard("seltext", [&] { ReplaceSelection(value, false); });
}

QString TActiveScriptDocument::text() {
  return Guard("text", QString(), [&] {
    TCustomSrcEdit *editor = Editor();
    return editor ? editor->Text() : QString();
  });
}

void TActiveScriptDocument::setText(const QString &value) {
  Guard("text", [&] { ReplaceSelection(value, true); });
}

void TActiveScriptDocument::ReplaceSelection(const QString &value, bool all) {
  TCustomSrcEdit *editor = Editor();
  if (!editor)
    return;
  editor->BeginUndoBlock();
  if (all)
    editor->SelectAll();
  editor->SetSelText(value);
  editor->EndUndoBlock();
}

QString TActiveScriptDocument::filename() {
  return Guard("filename", QString(), [&] {
    TformChild *child = Child();
    if (!child)
      return QString();
    return child->srcEdit->Modified() ? child->FileName() + QStringLiteral(" *") : child->FileName();
  });
}

void TActiveScriptDocument::browserpreview(const QString &browser) {
  Guard("browserpreview", [&] { FMain.BrowserPreview().DoBrowserPreview(browser == QLatin1String("ie") ? 0 : 1); });
}

void TActiveScriptDocument::editSelText(const QVariant &action) {
  Guard("editSelText", [&] {
    // Order is the numbering scripts use.
    QAction *const actions[] = {FMain.actionSelTextTags,         FMain.actionSelTextUpperCase,
                                FMain.actionSelTextLowerCase,    FMain.actionSelTextToggleCase,
                                FMain.actionSelTextReplaceUmlsA, FMain.actionSelTextReplaceUmlsB,
                                FMain.actionSelTextReplaceAmp,   FMain.actionSelTextReplaceQuotes,
                                FMain.actionSelTextEscapeA,      FMain.actionSelTextEscapeB,
                                FMain.actionSelTextEscapeC,      FMain.actionSelTextEscapeD,
                                FMain.actionSelTextEscapeE,      FMain.actionSelTextEscapeF};
    bool ok = false;
    const int number = action.toInt(&ok);
    if (!ok || number < 0 || number >= int(std::size(actions)))
      return;
    // The selection may have changed inside the script without the commands hearing of it yet.
    FMain.UpdateSelectionCommands();
    actions[number]->trigger();
  });
}

void TActiveScriptDocument::selall() {
  Guard("selall", [&] {
    if (TCustomSrcEdit *editor = Editor())
      editor->SelectAll();
  });
}

void TActiveScriptDocument::print() {
  Guard("print", [&] {
    if (TakeActiveChild(FMain))
      FMain.DoPrint();
  });
}

void TActiveScriptDocument::printCodeBrowser() {
  Guard("printCodeBrowser", [&] {
    if (!TakeActiveChild(FMain))
      return;
    FMain.ShowPageInView(FMain.pageCodeBrowser);
    FMain.PrintCodeBrowser();
  });
}

void TActiveScriptDocument::ftpUpload() {
  Guard("ftpUpload", [&] { FMain.actionFTP->trigger(); });
}

void TActiveScriptDocument::close() {
  Guard("close", [&] {
    if (TformChild *child = Child())
      if (auto *window = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
        window->close();
  });
}

bool TActiveScriptSearch::next(bool) {
  Guard("next", [&] { FMain.DoSearchNext(); });
  return true;
}

bool TActiveScriptSearch::previous(bool) {
  Guard("previous", [&] { FMain.DoSearchPrevious(); });
  return true;
}

bool TActiveScriptSearch::search(const QString &searchfor, int where, const QString &) {
  Guard("search", [&] {
    FMain.DoSearch();
    FMain.comboBoxSearch->setEditText(QString(searchfor).replace(QStringLiteral("\r\n"), QStringLiteral("$line_break$")));
    FMain.comboBoxSearch->setFocus();
    QRadioButton *scope = where == 1 ? FMain.radioButtonDir : where == 6 ? FMain.radioButtonOpen : FMain.radioButtonAct;
    scope->setChecked(true);
    FMain.DoFindAndShow();
  });
  return true;
}

bool TActiveScriptSearch::Option(const char *member, bool &field) {
  return Guard(member, false, [&] { return field; });
}

void TActiveScriptSearch::SetOption(const char *member, bool &field, bool value) {
  Guard(member, [&] { field = value; });
}

bool TActiveScriptSearch::optCaseSensitive() { return Option("optCaseSensitive", FMain.FSearchMatchCase); }
void TActiveScriptSearch::setOptCaseSensitive(bool value) { SetOption("optCaseSensitive", FMain.FSearchMatchCase, value); }
bool TActiveScriptSearch::optWholeWords() { return Option("optWholeWords", FMain.FSearchWholeWords); }
void TActiveScriptSearch::setOptWholeWords(bool value) { SetOption("optWholeWords", FMain.FSearchWholeWords, value); }
bool TActiveScriptSearch::optRegEx() { return Option("optRegEx", FMain.FSearchRegularExpression); }
void TActiveScriptSearch::setOptRegEx(bool value) { SetOption("optRegEx", FMain.FSearchRegularExpression, value); }
bool TActiveScriptSearch::optIncludeSubDirs() { return Option("optIncludeSubDirs", FMain.FSearchSubDirs); }
void TActiveScriptSearch::setOptIncludeSubDirs(bool value) { SetOption("optIncludeSubDirs", FMain.FSearchSubDirs, value); }
bool TActiveScriptSearch::optFromCursor() { return Option("optFromCursor", FMain.FSearchCursor); }
void TActiveScriptSearch::setOptFromCursor(bool value) { SetOption("optFromCursor", FMain.FSearchCursor, value); }
bool TActiveScriptSearch::optSilentSearch() { return Option("optSilentSearch", FMain.FSearchSilentSearch); }
void TActiveScriptSearch::setOptSilentSearch(bool value) { SetOption("optSilentSearch", FMain.FSearchSilentSearch, value); }

bool TActiveScriptSearch::optInSelection() {
  return Guard("optInSelection", false, [&] { return FMain.radioButtonSel->isChecked(); });
}

// Only choosing the scope has a meaning; which other scope false would choose is left open.
void TActiveScriptSearch::setOptInSelection(bool value) {
  Guard("optInSelection", [&] {
    if (value)
      FMain.radioButtonSel->setChecked(true);
  });
}
