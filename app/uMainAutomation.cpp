// The main window as user scripts and plug-ins drive it.
#include "app/uMainAutomation.h"

#include "app/uMain.h"
#include "app/uMainPanels.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "settings/PrintController.h"
#include "webtools/BrowserPreviewController.h"
#include "webtools/ColorController.h"
#include "workspace/ExplorerController.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uMainLists.h"
#include "workspace/ShellCtrls.h"
#include "webtools/SearchController.h"
#include "services/FileHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

QWidget *TMainScriptAutomation::AutomationWindow() { return &FMain; }

QString TMainScriptAutomation::GetString(const QString &key, const QString &defaultText) const {
  return FMain.GetString(key, defaultText);
}

QString TMainScriptAutomation::Language() const {
  return FMain.multiLanguageSync ? FMain.multiLanguageSync->Language() : QString();
}

TformChild *TMainScriptAutomation::ActiveChild() const { return ::ActiveChild(FMain); }

TformChild *TMainScriptAutomation::TakeActiveChild() { return ::TakeActiveChild(FMain); }

int TMainScriptAutomation::DocumentCount() const { return FMain.DocumentCount(); }

void TMainScriptAutomation::OpenDocument(const QString &fileName) { FMain.CreateMDIChild(fileName); }

bool TMainScriptAutomation::CreateUntitledDocument() { return FMain.NewUntitledChild() != nullptr; }

QStringList TMainScriptAutomation::ModifiedOpenFiles() const {
  QStringList modified;
  const QList<QMdiSubWindow *> windows = FMain.mdiArea->subWindowList();
  for (const QString &fileName : OpenedFileList)
    for (QMdiSubWindow *window : windows)
      if (auto *child = qobject_cast<TformChild *>(window->widget());
          child && SameFileName(child->FileName(), fileName)) {
        if (child->srcEdit->Modified())
          modified << fileName;
        break;
      }
  return modified;
}

QStringList TMainScriptAutomation::RecentFiles() const { return FMain.tbxMRUList.Items; }

QString TMainScriptAutomation::ExplorerFolder() const {
  return FMain.Explorer().FActiveExplorerList ? FMain.Explorer().FActiveExplorerList->Root() : QString();
}

QStringList TMainScriptAutomation::HighlighterNames() const {
  QStringList names;
  for (int i = 0; i < FMain.barOptionsHighlighter->count(); ++i)
    names << FMain.barOptionsHighlighter->itemText(i);
  return names;
}

QString TMainScriptAutomation::CurrentHighlighterName() const { return FMain.barOptionsHighlighter->currentText(); }

bool TMainScriptAutomation::AskColor(QString &hex) { return FMain.Colors().AskColorDialog(QString(), hex); }

QString TMainScriptAutomation::OpenDialogFilter() const { return FMain.FOpenDialogFilter; }

int TMainScriptAutomation::OpenDialogFilterIndex() const { return FMain.FFilterIndex; }

void TMainScriptAutomation::OpenHelp(const QString &address) { FMain.DoOpenHelps(address); }

void TMainScriptAutomation::SaveDocument(const QString &fileName) {
  const QList<QMdiSubWindow *> windows = FMain.mdiArea->subWindowList();
  for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
    auto *child = qobject_cast<TformChild *>((*window)->widget());
    if (!child || !SameFileName(child->FileName(), fileName))
      continue;
    CurrentChild = child;
    FMain.ActivateDocumentWindow(*window);
    child->GetActiveEditor()->setFocus();
    FMain.SaveFile();
    return;
  }
}

void TMainScriptAutomation::BrowserPreview(int browser) { FMain.BrowserPreview().DoBrowserPreview(browser); }

bool TMainScriptAutomation::SelTextCommand(int number) {
  // Order is the numbering scripts use.
  QAction *const actions[] = {FMain.actionSelTextTags,         FMain.actionSelTextUpperCase,
                              FMain.actionSelTextLowerCase,    FMain.actionSelTextToggleCase,
                              FMain.actionSelTextReplaceUmlsA, FMain.actionSelTextReplaceUmlsB,
                              FMain.actionSelTextReplaceAmp,   FMain.actionSelTextReplaceQuotes,
                              FMain.actionSelTextEscapeA,      FMain.actionSelTextEscapeB,
                              FMain.actionSelTextEscapeC,      FMain.actionSelTextEscapeD,
                              FMain.actionSelTextEscapeE,      FMain.actionSelTextEscapeF};
  if (number < 0 || number >= int(std::size(actions)))
    return false;
  // The selection may have changed inside the script without the commands hearing of it yet.
  FMain.Host().UpdateSelectionCommands();
  actions[number]->trigger();
  return true;
}

void TMainScriptAutomation::PrintDocument() { FMain.Print().DoPrint(); }

void TMainScriptAutomation::PrintCodeBrowser() {
  FMain.Host().ShowPageInView(FMain.pageCodeBrowser);
  FMain.PrintCodeBrowser();
}

void TMainScriptAutomation::FtpUpload() { FMain.actionFTP->trigger(); }

void TMainScriptAutomation::SearchNext() { FMain.Search().DoSearchNext(); }

void TMainScriptAutomation::SearchPrevious() { FMain.Search().DoSearchPrevious(); }

void TMainScriptAutomation::Search(const QString &text, int where) {
  FMain.Search().DoSearch();
  FMain.Search().comboBoxSearch->setEditText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("$line_break$")));
  FMain.Search().comboBoxSearch->setFocus();
  QRadioButton *scope = where == 1 ? FMain.Search().radioButtonDir : where == 6 ? FMain.Search().radioButtonOpen : FMain.Search().radioButtonAct;
  scope->setChecked(true);
  FMain.Search().DoFindAndShow();
}

bool &TMainScriptAutomation::SearchField(TScriptSearchOption option) const {
  switch (option) {
  case TScriptSearchOption::CaseSensitive:
    return FMain.Search().FSearchMatchCase;
  case TScriptSearchOption::WholeWords:
    return FMain.Search().FSearchWholeWords;
  case TScriptSearchOption::RegEx:
    return FMain.Search().FSearchRegularExpression;
  case TScriptSearchOption::IncludeSubDirs:
    return FMain.Search().FSearchSubDirs;
  case TScriptSearchOption::FromCursor:
    return FMain.Search().FSearchCursor;
  case TScriptSearchOption::SilentSearch:
    break;
  }
  return FMain.Search().FSearchSilentSearch;
}

bool TMainScriptAutomation::SearchOption(TScriptSearchOption option) const { return SearchField(option); }

void TMainScriptAutomation::SetSearchOption(TScriptSearchOption option, bool value) { SearchField(option) = value; }

bool TMainScriptAutomation::SearchInSelection() const { return FMain.Search().radioButtonSel->isChecked(); }

void TMainScriptAutomation::SetSearchInSelection() { FMain.Search().radioButtonSel->setChecked(true); }
