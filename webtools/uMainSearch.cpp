// The main window's search page: showing it, taking the selection into its boxes, the options and multi-line dialogs.
#include "app/uMain.h"

#include "app/uMainPanels.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "webtools/uFindProcess.h"
#include "webtools/uMainFind.h"
#include "webtools/uReplaceProcess.h"
#include "webtools/uSearchOptions.h"
#include "webtools/uSearchReplaceMultiline.h"
#include "webtools/uSearchResult.h"
#include "webtools/uSearchTexts.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

void TformMain::ConnectSearchCommands() {
  srcEditSearch = new TSrcEditSearch(this);
  srcEditSearch->setObjectName(QStringLiteral("srcEditSearch"));
  srcEditSearchRegEx = new TSrcEditRegexSearch(this);
  srcEditSearchRegEx->setObjectName(QStringLiteral("srcEditSearchRegEx"));
  formFindProcess = new TformFindProcess(this);
  formReplaceProcess = new TformReplaceProcess(this);
  CreateSearchFolderWindow(*this);
  connect(actionSearch, &QAction::triggered, this, &TformMain::DoSearch);
  connect(actionReplace, &QAction::triggered, this, &TformMain::DoReplace);
  connect(actionSearchNext, &QAction::triggered, this, &TformMain::DoSearchNext);
  connect(actionSearchPrevious, &QAction::triggered, this, &TformMain::DoSearchPrevious);
  connect(actionOptionsSearch, &QAction::triggered, this, &TformMain::DoOpenSearchOptions);
  connect(buttonSearchOptions, &QPushButton::clicked, this, &TformMain::DoOpenSearchOptions);
  connect(buttonInsertSearch, &QPushButton::clicked, this, &TformMain::DoInsertSearch);
  connect(buttonInsertReplace, &QPushButton::clicked, this, &TformMain::DoInsertReplace);
  connect(buttonSearchMultiline, &QPushButton::clicked, this, &TformMain::DoSearchMultiline);
  connect(buttonSearch, &QPushButton::clicked, this, &TformMain::DoFindAndShow);
  connect(buttonReplace, &QPushButton::clicked, this, &TformMain::DoFindAndReplace);
  connect(treeViewSearchResults, &QTreeView::doubleClicked, this, &TformMain::DoGotoFoundPlace);
  // A file node's name spans into the empty second column.
  const auto spanFiles = [this] {
    for (int row = 0; row < searchResults->FileCount(); ++row)
      treeViewSearchResults->setFirstColumnSpanned(row, QModelIndex(), true);
  };
  connect(searchResults, &QAbstractItemModel::modelReset, this, spanFiles);
  connect(searchResults, &QAbstractItemModel::rowsInserted, this, spanFiles);
  connect(searchResults, &QAbstractItemModel::rowsRemoved, this, spanFiles);
  connect(popupSearchUncollapse, &QAction::triggered, this, [this] { DoSearchResultsCollapse(1); });
  connect(popupSearchCollapse, &QAction::triggered, this, [this] { DoSearchResultsCollapse(0); });
  connect(popupSearchDeleteResults, &QAction::triggered, this, &TformMain::DoSearchResultsClear);
  // Two label rows on top of the popup: the last result and the number of files.
  popupSearchResultsA = new QAction(popupSearch);
  popupSearchResultsA->setObjectName(QStringLiteral("popupSearchResultsA"));
  popupSearchResultsA->setEnabled(false);
  popupSearchResultsB = new QAction(popupSearch);
  popupSearchResultsB->setObjectName(QStringLiteral("popupSearchResultsB"));
  popupSearchResultsB->setEnabled(false);
  const QList<QAction *> items = popupSearch->actions();
  QAction *first = items.isEmpty() ? nullptr : items.first();
  popupSearch->insertActions(first, {popupSearchResultsA, popupSearchResultsB});
  popupSearch->insertSeparator(first);
  connect(popupSearch, &QMenu::aboutToShow, this, &TformMain::popupSearchPopup);
  connect(treeViewSearchResults, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    popupSearch->popup(treeViewSearchResults->viewport()->mapToGlobal(point));
  });
}

void TformMain::ShowSearchPage() { ShowPageInView(pageSearch); }

namespace {

// The active document's selection, when it has one; CurrentChild follows the active document.
QString ActiveSelection(TformMain &main) {
  TformChild *child = TakeActiveChild(main);
  return child ? child->GetActiveEditor()->SelText() : QString();
}

// Gives a box the focus again once the main window has become active: on
// activation the document area hands the focus back to its document.
class TFocusAfterActivation : public QObject {
public:
  TFocusAfterActivation(QWidget *window, QWidget *box) : QObject(window), FBox(box) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parent() && event->type() == QEvent::WindowActivate) {
      const QPointer<QWidget> box = FBox;
      QMetaObject::invokeMethod(
          parent(), [box] {
            if (box)
              box->setFocus(Qt::OtherFocusReason);
          },
          Qt::QueuedConnection);
      deleteLater();
    }
    return false;
  }

private:
  QPointer<QWidget> FBox;
};

// The focus to a box of the search page. While the main window is not the
// active one (a progress window has just closed, say) it is activated, and
// the box keeps the focus after that, so typing never goes into the document.
void FocusSearchPageBox(TformMain &main, QWidget *box) {
  box->setFocus(Qt::OtherFocusReason);
  if (main.isActiveWindow())
    return;
  main.installEventFilter(new TFocusAfterActivation(&main, box));
  main.activateWindow();
}

// The selection into the search box, the page shown when asked, then the focus to `focus`.
void SelectionIntoSearchBox(TformMain &main, bool showPage, QWidget *focus) {
  const QString selection = ActiveSelection(main);
  if (showPage)
    main.ShowSearchPage();
  if (!selection.isEmpty())
    main.comboBoxSearch->setEditText(SearchBoxFromText(selection));
  FocusSearchPageBox(main, focus);
}

}  // namespace

void TformMain::DoSearch() { SelectionIntoSearchBox(*this, true, comboBoxSearch); }

void TformMain::DoReplace() { SelectionIntoSearchBox(*this, true, comboBoxReplace); }

void TformMain::DoInsertSearch() { SelectionIntoSearchBox(*this, false, comboBoxSearch); }

void TformMain::DoInsertReplace() {
  QString selection = ActiveSelection(*this);
  if (!selection.isEmpty())
    comboBoxReplace->setEditText(selection.remove(QStringLiteral("\r\n")));
  FocusSearchPageBox(*this, comboBoxReplace);
}

void TformMain::EnterSearch(int key) {
  if (key == 13)
    DoFindAndShow();
}

void TformMain::DoSearchMultiline() {
  TakeActiveChild(*this);
  // Owned here: a dialog that deletes itself on close is gone once its loop ends, before its text is read.
  TformSearchReplaceMultiline dialog(this, comboBoxSearch->currentText());
  if (ExecModal(&dialog) == 1)
    comboBoxSearch->setEditText(dialog.SearchBoxText());
}

void TformMain::DoOpenSearchOptions() {
  TakeActiveChild(*this);
  TSearchSwitches switches;
  switches.AllFiles = FSearchAllFiles;
  switches.SubDirs = FSearchSubDirs;
  switches.Cursor = FSearchCursor;
  switches.MatchCase = FSearchMatchCase;
  switches.WholeWords = FSearchWholeWords;
  switches.RegularExpression = FSearchRegularExpression;
  switches.SilentReplace = FSearchSilentReplace;
  switches.SilentSearch = FSearchSilentSearch;
  switches.DeleteResults = FSearchDeleteResults;
  switches.SearchAgain = FSearchAgain;
  const int scope = radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
  // Owned here, as the choices are read after the dialog's loop.
  TformSearchOptions dialog(this, switches, FSearchExtensions, scope);
  if (ExecModal(&dialog) == 1) {
    switches = dialog.Switches();
    FSearchAllFiles = switches.AllFiles;
    FSearchSubDirs = switches.SubDirs;
    FSearchCursor = switches.Cursor;
    FSearchMatchCase = switches.MatchCase;
    FSearchWholeWords = switches.WholeWords;
    FSearchRegularExpression = switches.RegularExpression;
    FSearchSilentReplace = switches.SilentReplace;
    FSearchSilentSearch = switches.SilentSearch;
    FSearchDeleteResults = switches.DeleteResults;
    FSearchAgain = switches.SearchAgain;
    FSearchExtensions = dialog.Extensions();
    if (SettingsIni)
      WriteSearchSwitches(*SettingsIni, switches);
  }
}

TSrcEditSearchCustom *TformMain::PrepareSearchEngine(const QString &boxText) {
  TSrcEditSearchCustom *engine = FSearchRegularExpression ? srcEditSearchRegEx : srcEditSearch;
  engine->SetOptions((FSearchMatchCase ? ssoMatchCase : 0u) | (FSearchWholeWords ? ssoWholeWord : 0u));
  engine->SetPattern(TextFromSearchBox(boxText));
  return engine;
}

void TformMain::popupSearchPopup() {
  popupSearchResultsA->setText(labelSearchResult->text());
  popupSearchResultsB->setText(GetString(QStringLiteral("SearchFilesInList"), QStringLiteral("%d Dateien in Liste"))
                                   .replace(QStringLiteral("%d"), QString::number(searchResults->FileCount())));
}

void TformMain::DoSearchResultsCollapse(int tag) {
  if (tag == 1)
    treeViewSearchResults->expandAll();
  else
    treeViewSearchResults->collapseAll();
}

void TformMain::RemoveSearchResultsOf(const QString &fileName) { searchResults->RemoveFile(fileName); }
