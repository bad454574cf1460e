// The search page: its controls, showing it, taking the selection into its boxes, the options and multi-line dialogs.
#include "webtools/SearchController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/search/SrcEditRegexSearch.h"
#include "platform/search/SrcEditSearch.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/hvNamed.h"
#include "services/uSettingsIni.h"
#include "services/widgets/NamedControls.h"
#include "webtools/SearchControllerFind.h"
#include "webtools/uFindProcess.h"
#include "webtools/uReplaceProcess.h"
#include "webtools/uSearchOptions.h"
#include "webtools/uSearchReplaceMultiline.h"
#include "webtools/uSearchResult.h"
#include "webtools/uSearchTexts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

// Builds the search page and carries its commands from the document's selection to the search
// boxes, the options and a prepared engine. The constructor makes the controls;
// ConnectSearchCommands has to follow before a search, as it creates the engines and binds
// buttons, menu and frame actions. The search, replace and take-over commands then share the
// helpers that read the selection and settle the focus. The chosen scope lives in the four radio
// buttons and is parked in FSearchScope while no document is open. PrepareSearchEngine turns the
// stored switches and a box's text into an engine ready to use.
TSearchController::TSearchController(TFrameHost &host, QWidget *page, QObject *parent)
    : QObject(parent), pageSearch(page), FHost(host) {
  // Puts a box and its buttons into one row; the stretch of 1 gives the box the spare width. The
  // cast requires that the page comes with a QVBoxLayout already set.
  const auto boxRow = [this](QComboBox *box, std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    for (QPushButton *button : buttons)
      row->addWidget(button);
    static_cast<QVBoxLayout *>(pageSearch->layout())->addLayout(row);
  };
  const auto hinted = [this](const char *name, const QString &caption, const QString &hint) {
    QPushButton *button = Button(pageSearch, name, caption);
    button->setToolTip(hint);
    return button;
  };
  comboBoxSearch = Named<QComboBox>(pageSearch, "comboBoxSearch");
  comboBoxSearch->setEditable(true);
  // Enter in an editable box would otherwise add the typed text to its list by itself.
  comboBoxSearch->setInsertPolicy(QComboBox::NoInsert);
  buttonInsertSearch = hinted("buttonInsertSearch", QStringLiteral("<"),
                              QStringLiteral("Markierten Text zum Suche übernehmen"));
  buttonSearchMultiline = hinted("buttonSearchMultiline", QStringLiteral("..."),
                                 QStringLiteral("Mehrzeiligen Suchen-Text eingeben"));
  buttonSearch = hinted("buttonSearch", QStringLiteral("Suchen"), QStringLiteral("Suchen"));
  boxRow(comboBoxSearch, {buttonInsertSearch, buttonSearchMultiline, buttonSearch});
  comboBoxReplace = Named<QComboBox>(pageSearch, "comboBoxReplace");
  comboBoxReplace->setEditable(true);
  comboBoxReplace->setInsertPolicy(QComboBox::NoInsert);
  buttonInsertReplace = hinted("buttonInsertReplace", QStringLiteral("<"),
                               QStringLiteral("Markierten Text zum Ersetzen übernehmen"));
  buttonReplace = hinted("buttonReplace", QStringLiteral("Ersetzen"), QStringLiteral("Ersetzen"));
  boxRow(comboBoxReplace, {buttonInsertReplace, buttonReplace});
  radioButtonSel = Named<QRadioButton>(pageSearch, "radioButtonSel");
  radioButtonSel->setText(QStringLiteral("Markierter Text"));
  radioButtonAct = Named<QRadioButton>(pageSearch, "radioButtonAct");
  radioButtonAct->setText(QStringLiteral("Aktuelle Datei"));
  radioButtonOpen = Named<QRadioButton>(pageSearch, "radioButtonOpen");
  radioButtonOpen->setText(QStringLiteral("Geöffnete Dateien"));
  radioButtonDir = Named<QRadioButton>(pageSearch, "radioButtonDir");
  radioButtonDir->setText(QStringLiteral("Dateien eines Verzeichnis"));
  for (QRadioButton *radio : {radioButtonSel, radioButtonAct, radioButtonOpen, radioButtonDir})
    AddToPage(pageSearch, radio);
  // The current file is the scope to start with, so one of the four is checked from the beginning.
  radioButtonAct->setChecked(true);
  buttonSearchOptions = Button(pageSearch, "buttonSearchOptions", QStringLiteral("&Optionen"));
  AddToPage(pageSearch, buttonSearchOptions);
  labelSearchResult = Named<QLabel>(pageSearch, "labelSearchResult");
  AddToPage(pageSearch, labelSearchResult);
  treeViewSearchResults = Named<QTreeView>(pageSearch, "treeViewSearchResults");
  searchResults = new TSearchResultsModel(treeViewSearchResults);
  // The model has to be set before the header is configured below, because column 1 does not exist
  // without it.
  treeViewSearchResults->setModel(searchResults);
  treeViewSearchResults->setItemDelegate(new TSearchResultsDelegate(searchResults, treeViewSearchResults));
  treeViewSearchResults->setHeaderHidden(true);
  // Lets the view measure one row and use that height for the rest, which keeps long result lists
  // quick; it requires rows of equal height.
  treeViewSearchResults->setUniformRowHeights(true);
  treeViewSearchResults->setSelectionBehavior(QAbstractItemView::SelectRows);
  // A double click goes to the found place instead, so it must not fold a file node at the same
  // time.
  treeViewSearchResults->setExpandsOnDoubleClick(false);
  // With the last column no longer stretched, column 1 can shrink to its contents.
  treeViewSearchResults->header()->setStretchLastSection(false);
  treeViewSearchResults->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  treeViewSearchResults->setContextMenuPolicy(Qt::CustomContextMenu);
  AddToPage(pageSearch, treeViewSearchResults);
  popupSearch = new QMenu(FHost.FrameWindow());
  popupSearch->setObjectName(QStringLiteral("popupSearch"));
  popupSearchCollapse = NamedMenuItem(popupSearch, "popupSearchCollapse", QStringLiteral("Alles zusammenfalten"));
  popupSearchUncollapse = NamedMenuItem(popupSearch, "popupSearchUncollapse", QStringLiteral("Alles auseinanderfalten"));
  popupSearchDeleteResults = NamedMenuItem(popupSearch, "popupSearchDeleteResults", QStringLiteral("Liste leeren"));
}

QString TSearchController::GetString(const QString &key, const QString &defaultText) const {
  return FHost.GetString(key, defaultText);
}

// Null when there is no document or when it is not a TformChild, so callers have to test the
// result. The same holds for the two lookups below.
TformChild *TSearchController::TakeActiveChild() { return dynamic_cast<TformChild *>(FHost.CommandDocument()); }

TformChild *TSearchController::ActiveChild() const {
  return dynamic_cast<TformChild *>(FHost.ActiveWindowDocument());
}

TformChild *TSearchController::FindChild(const QString &fileName) const {
  return dynamic_cast<TformChild *>(FHost.OpenDocumentOf(fileName));
}

// The progress window is made at its first use and then kept for later searches; the frame window
// owns it. ReplaceProcess works in the same way.
TformFindProcess *TSearchController::FindProcess() {
  if (!formFindProcess)
    formFindProcess = new TformFindProcess(FHost.FrameWindow());
  return formFindProcess;
}

TformReplaceProcess *TSearchController::ReplaceProcess() {
  if (!formReplaceProcess)
    formReplaceProcess = new TformReplaceProcess(FHost.FrameWindow());
  return formReplaceProcess;
}

// Needs the frame's actions to exist under their names already. Call it once, as another call
// would create new engines and connect each command twice, running a search two times per click.
void TSearchController::ConnectSearchCommands() {
  QMainWindow *frame = FHost.FrameWindow();
  // Gives null for a name the frame does not have, and the connection to it is then not made.
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  srcEditSearch = new TSrcEditSearch(this);
  srcEditSearch->setObjectName(QStringLiteral("srcEditSearch"));
  srcEditSearchRegEx = new TSrcEditRegexSearch(this);
  srcEditSearchRegEx->setObjectName(QStringLiteral("srcEditSearchRegEx"));
  connect(command("actionSearch"), &QAction::triggered, this, &TSearchController::DoSearch);
  connect(command("actionReplace"), &QAction::triggered, this, &TSearchController::DoReplace);
  connect(command("actionSearchNext"), &QAction::triggered, this, &TSearchController::DoSearchNext);
  connect(command("actionSearchPrevious"), &QAction::triggered, this, &TSearchController::DoSearchPrevious);
  connect(command("actionOptionsSearch"), &QAction::triggered, this, &TSearchController::DoOpenSearchOptions);
  connect(buttonSearchOptions, &QPushButton::clicked, this, &TSearchController::DoOpenSearchOptions);
  connect(buttonInsertSearch, &QPushButton::clicked, this, &TSearchController::DoInsertSearch);
  connect(buttonInsertReplace, &QPushButton::clicked, this, &TSearchController::DoInsertReplace);
  connect(buttonSearchMultiline, &QPushButton::clicked, this, &TSearchController::DoSearchMultiline);
  connect(buttonSearch, &QPushButton::clicked, this, &TSearchController::DoFindAndShow);
  connect(buttonReplace, &QPushButton::clicked, this, &TSearchController::DoFindAndReplace);
  connect(treeViewSearchResults, &QTreeView::doubleClicked, this, &TSearchController::DoGotoFoundPlace);
  // A file node's name spans into the empty second column.
  const auto spanFiles = [this] {
    // The file nodes are the top-level rows. The view keeps the span per row, so it is set again
    // after each reset, insertion or removal.
    for (int row = 0; row < searchResults->FileCount(); ++row)
      treeViewSearchResults->setFirstColumnSpanned(row, QModelIndex(), true);
  };
  connect(searchResults, &QAbstractItemModel::modelReset, this, spanFiles);
  connect(searchResults, &QAbstractItemModel::rowsInserted, this, spanFiles);
  connect(searchResults, &QAbstractItemModel::rowsRemoved, this, spanFiles);
  // The argument follows DoSearchResultsCollapse: 1 unfolds, another value folds.
  connect(popupSearchUncollapse, &QAction::triggered, this, [this] { DoSearchResultsCollapse(1); });
  connect(popupSearchCollapse, &QAction::triggered, this, [this] { DoSearchResultsCollapse(0); });
  connect(popupSearchDeleteResults, &QAction::triggered, this, &TSearchController::DoSearchResultsClear);
  // Two label rows on top of the popup: the last result and the number of files.
  popupSearchResultsA = new QAction(popupSearch);
  popupSearchResultsA->setObjectName(QStringLiteral("popupSearchResultsA"));
  // Disabled, as these rows show text and are not commands; popupSearchPopup fills them in each
  // time the menu opens.
  popupSearchResultsA->setEnabled(false);
  popupSearchResultsB = new QAction(popupSearch);
  popupSearchResultsB->setObjectName(QStringLiteral("popupSearchResultsB"));
  popupSearchResultsB->setEnabled(false);
  // Taken before anything is inserted, so `first` is the old top item and the order becomes A, B,
  // separator, old items. With an empty menu `first` is null and the insertions append.
  const QList<QAction *> items = popupSearch->actions();
  QAction *first = items.isEmpty() ? nullptr : items.first();
  popupSearch->insertActions(first, {popupSearchResultsA, popupSearchResultsB});
  popupSearch->insertSeparator(first);
  connect(popupSearch, &QMenu::aboutToShow, this, &TSearchController::popupSearchPopup);
  connect(treeViewSearchResults, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    popupSearch->popup(treeViewSearchResults->viewport()->mapToGlobal(point));
  });
}

void TSearchController::ShowSearchPage() { FHost.ShowPageInView(pageSearch); }

// Prepares a search without running it: the text goes into the search box, an old replacement is
// cleared and the focus waits in the search box.
void TSearchController::SearchFor(const QString &text) {
  ShowSearchPage();
  comboBoxSearch->setCurrentText(text);
  comboBoxReplace->setCurrentText(QString());
  comboBoxSearch->setFocus();
}

// The scope is stored when documents go away and restored when they return: with "open files"
// checked, false stores 2 and selects the directory, and the next true checks "open files" again.
// Call it on a change of state; a second false in a row would store 3, the directory selected by
// the first.
void TSearchController::EnableDocumentScopes(bool enabled) {
  for (QRadioButton *radio : {radioButtonAct, radioButtonSel, radioButtonOpen})
    radio->setEnabled(enabled);
  if (enabled) {
    switch (FSearchScope) {
    case 0: radioButtonSel->setChecked(true); break;
    case 1: radioButtonAct->setChecked(true); break;
    case 2: radioButtonOpen->setChecked(true); break;
    default: radioButtonDir->setChecked(true); break;
    }
  } else {
    // Must be read before the directory button is checked, otherwise 3 would be stored whatever
    // the user had chosen.
    FSearchScope = radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
    radioButtonDir->setChecked(true);
  }
}

namespace {

// The active document's selection, when it has one; CurrentChild follows the active document.
QString ActiveSelection(TSearchController &search) {
  TformChild *child = search.TakeActiveChild();
  return child ? child->GetActiveEditor()->SelText() : QString();
}

// Gives a box the focus again once the main window has become active: on
// activation the document area hands the focus back to its document.
class TFocusAfterActivation : public QObject {
public:
  // Owned by the window it watches. The box is held by a QPointer because it may be destroyed
  // before the window becomes active.
  TFocusAfterActivation(QWidget *window, QWidget *box) : QObject(window), FBox(box) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == parent() && event->type() == QEvent::WindowActivate) {
      // A copy for the lambda, since the filter deletes itself and can be gone when the queued
      // call runs.
      const QPointer<QWidget> box = FBox;
      // Queued, so that it runs after the window has finished its own handling of the activation;
      // a direct call would lose the focus to the document again.
      QMetaObject::invokeMethod(
          parent(), [box] {
            if (box)
              box->setFocus(Qt::OtherFocusReason);
          },
          Qt::QueuedConnection);
      // One activation is enough. If the filter stayed, each later return to the window would pull
      // the focus to the box.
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
void FocusSearchPageBox(TSearchController &search, QWidget *box) {
  // Covers the case of an active window completely; the rest is needed when the window first has
  // to be activated.
  box->setFocus(Qt::OtherFocusReason);
  QMainWindow *frame = search.Host().FrameWindow();
  if (frame->isActiveWindow())
    return;
  // Installed before activateWindow, so that the activation cannot arrive without the filter in
  // place.
  frame->installEventFilter(new TFocusAfterActivation(frame, box));
  frame->activateWindow();
}

// The selection into the search box, the page shown when asked, then the focus to `focus`.
void SelectionIntoSearchBox(TSearchController &search, bool showPage, QWidget *focus) {
  // Read before the page comes up and the focus moves, so it is the selection the user left in the
  // document.
  const QString selection = ActiveSelection(search);
  if (showPage)
    search.ShowSearchPage();
  // Without a selection the box keeps its text, so an earlier search can be repeated.
  if (!selection.isEmpty())
    search.comboBoxSearch->setEditText(SearchBoxFromText(selection));
  FocusSearchPageBox(search, focus);
}

}  // namespace

void TSearchController::DoSearch() { SelectionIntoSearchBox(*this, true, comboBoxSearch); }

// The selection goes into the search box here too; what differs from DoSearch is that typing
// continues in the replace box.
void TSearchController::DoReplace() { SelectionIntoSearchBox(*this, true, comboBoxReplace); }

void TSearchController::DoInsertSearch() { SelectionIntoSearchBox(*this, false, comboBoxSearch); }

// The selection is put into the replace box with its line breaks removed, so "a\r\nb" becomes
// "ab"; the search box gets its text through SearchBoxFromText instead. An empty selection leaves
// the box as it is.
void TSearchController::DoInsertReplace() {
  QString selection = ActiveSelection(*this);
  if (!selection.isEmpty())
    comboBoxReplace->setEditText(selection.remove(QStringLiteral("\r\n")));
  FocusSearchPageBox(*this, comboBoxReplace);
}

void TSearchController::EnterSearch(int key) {
  // 13 is the carriage return character, not Qt's key code for Enter.
  if (key == 13)
    DoFindAndShow();
}

void TSearchController::DoSearchMultiline() {
  // Called for its effect of making CurrentChild follow the active document; the result is not
  // needed.
  TakeActiveChild();
  // Owned here: a dialog that deletes itself on close is gone once its loop ends, before its text is read.
  TformSearchReplaceMultiline dialog(FHost.FrameWindow(), comboBoxSearch->currentText());
  // A result of 1 means accepted; after another result the search box keeps its text.
  if (ExecModal(&dialog) == 1)
    comboBoxSearch->setEditText(dialog.SearchBoxText());
}

// Copies the switches into the dialog and back once it is accepted; a dismissed dialog changes
// nothing. A new switch has to be added to both copies, or the dialog shows or returns a value
// that gets lost.
void TSearchController::DoOpenSearchOptions() {
  TakeActiveChild();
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
  // The same numbering as FSearchScope: 0 selection, 1 current file, 2 open files, 3 directory. It
  // is passed to the dialog and not read back.
  const int scope = radioButtonSel->isChecked() ? 0 : radioButtonAct->isChecked() ? 1 : radioButtonOpen->isChecked() ? 2 : 3;
  // Owned here, as the choices are read after the dialog's loop.
  TformSearchOptions dialog(FHost.FrameWindow(), switches, FSearchExtensions, scope);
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
    // Without an ini object the new choices still hold, but just as long as this controller
    // exists.
    if (SettingsIni)
      WriteSearchSwitches(*SettingsIni, switches);
  }
}

// Needs the engines from ConnectSearchCommands. They are shared, so the returned engine keeps its
// pattern and options until the next call that picks the same one; the caller must not delete it.
TSrcEditSearchCustom *TSearchController::PrepareSearchEngine(const QString &boxText) {
  TSrcEditSearchCustom *engine = FSearchRegularExpression ? srcEditSearchRegEx : srcEditSearch;
  // All options are set anew on each call, so nothing lingers from the previous search; with both
  // switches off the value is 0.
  engine->SetOptions((FSearchMatchCase ? ssoMatchCase : 0u) | (FSearchWholeWords ? ssoWholeWord : 0u));
  engine->SetPattern(TextFromSearchBox(boxText));
  return engine;
}

void TSearchController::popupSearchPopup() {
  popupSearchResultsA->setText(labelSearchResult->text());
  // The number is put in by replacing "%d", because the text looked up by key carries that
  // placeholder and not Qt's "%1".
  popupSearchResultsB->setText(GetString(QStringLiteral("SearchFilesInList"), QStringLiteral("%d Dateien in Liste"))
                                   .replace(QStringLiteral("%d"), QString::number(searchResults->FileCount())));
}

// Acts on all file nodes at once; a tag of 1 unfolds them and other values fold them.
void TSearchController::DoSearchResultsCollapse(int tag) {
  if (tag == 1)
    treeViewSearchResults->expandAll();
  else
    treeViewSearchResults->collapseAll();
}

void TSearchController::RemoveSearchResultsOf(const QString &fileName) { searchResults->RemoveFile(fileName); }
