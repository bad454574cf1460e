// The check page: its controls, its four tabs, the shared list behaviour and the HTML check.
#include "webtools/ChecksController.h"

#include "documents/uChild.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/hvNamed.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/widgets/NamedControls.h"
#include "webtools/uCheckList.h"
#include "webtools/uHtmlCheckReport.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// F5 in a check list reruns that list's check; the key is claimed before any window shortcut sees it.
class TCheckListKeys : public QObject {
public:
  TCheckListKeys(QObject *parent, std::function<void(QObject *)> rerun) : QObject(parent), FRerun(std::move(rerun)) {}

  bool eventFilter(QObject *watched, QEvent *event) override {
    // The type is tested before the cast because only key events may be read as QKeyEvent; the
    // filter sees all other events of the list too.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F5)
      return false;
    // Accepting the ShortcutOverride tells Qt that the list wants the key itself, so F5 then
    // arrives as an ordinary KeyPress instead of firing a window shortcut. The check runs on that
    // second event only, so one key press does not run it twice.
    event->accept();
    if (event->type() == QEvent::KeyPress)
      FRerun(watched);
    return true;
  }

private:
  std::function<void(QObject *)> FRerun;
};

}  // namespace

// Only the view menu is made here, because ConnectFilesCheck later hangs it into the file list's
// popup. The page's other controls stay null until MakePage, so methods that can run earlier test
// PageMade or the single control and fall back on the stored F... values.
TChecksController::TChecksController(TFrameHost &host, QWidget *page, QObject *parent)
    : QObject(parent), pageCheck(page), FHost(host) {
  popupFilesCheckView = new QMenu(FHost.FrameWindow());
  popupFilesCheckView->setObjectName(QStringLiteral("popupFilesCheckView"));
}

void TChecksController::MakePage() {
  if (PageMade())
    return;
  // PageMade tests this pointer, so from here on a nested call to MakePage returns at once.
  advTabSetCheck = Named<QTabBar>(pageCheck, "advTabSetCheck");
  for (const QString &tab : {QStringLiteral("Dateien"), QStringLiteral("HTML"), QStringLiteral("PHP"), QStringLiteral("CSS")})
    advTabSetCheck->addTab(tab);
  AddToPage(pageCheck, advTabSetCheck);
  checkBoxCheck = Named<QCheckBox>(pageCheck, "checkBoxCheck");
  checkBoxCheck->setText(QStringLiteral("Automatisches Aktualisieren"));
  AddToPage(pageCheck, checkBoxCheck);
  // Builds one tab's panel: a row of buttons above the list. The controls were created on
  // pageCheck and are moved into the panel here, so hiding the panel hides them with it. The cast
  // relies on NamedPage giving the panel a vertical layout.
  const auto checkPanel = [this](const char *name, std::initializer_list<QPushButton *> buttons, QTreeWidget *list) {
    QWidget *panel = NamedPage(name, 0);
    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons) {
      button->setParent(panel);
      row->addWidget(button);
    }
    static_cast<QVBoxLayout *>(panel->layout())->addLayout(row);
    list->setParent(panel);
    panel->layout()->addWidget(list);
    AddToPage(pageCheck, panel);
    return panel;
  };
  const QStringList messageColumns{QStringLiteral("Zeile"), QStringLiteral("Typ"), QStringLiteral("Meldung")};
  buttonCheckFiles = Button(pageCheck, "buttonCheckFiles", QStringLiteral("Dateien-Check"));
  listViewFiles = ListView(pageCheck, "listViewFiles", {QStringLiteral("Datei"), QStringLiteral("Typ"),
                                                        QStringLiteral("Anzahl")});
  panelCheckFiles = checkPanel("panelCheckFiles", {buttonCheckFiles}, listViewFiles);
  buttonCheckHTML = Button(pageCheck, "buttonCheckHTML", QStringLiteral("HTML-Check"));
  buttonCheckHTMLOptions = Button(pageCheck, "buttonCheckHTMLOptions", QStringLiteral("HTML-Optimierungs-Einstellungen"));
  buttonCheckHTMLOptimize = Button(pageCheck, "buttonCheckHTMLOptimize", QStringLiteral("HTML optimieren"));
  buttonCheckHTMLReport = Button(pageCheck, "buttonCheckHTMLReport", QStringLiteral("Report ansehen"));
  listViewHTML = ListView(pageCheck, "listViewHTML", messageColumns);
  panelCheckHTML = checkPanel("panelCheckHTML", {buttonCheckHTML, buttonCheckHTMLOptions, buttonCheckHTMLOptimize,
                                                 buttonCheckHTMLReport}, listViewHTML);
  buttonCheckPHP = Button(pageCheck, "buttonCheckPHP", QStringLiteral("PHP-Check"));
  buttonCheckPHPOptions = Button(pageCheck, "buttonCheckPHPOptions", QStringLiteral("PHP-Optimierungs-Einstellungen"));
  buttonCheckPHPOptimize = Button(pageCheck, "buttonCheckPHPOptimize", QStringLiteral("PHP optimieren"));
  buttonCheckPHPAbort = Button(pageCheck, "buttonCheckPHPAbort", QStringLiteral("Abbrechen"));
  // Hidden explicitly, because Qt shows a parent's children along with it unless they were hidden
  // by a call of their own.
  buttonCheckPHPAbort->hide();
  listViewPHP = ListView(pageCheck, "listViewPHP", messageColumns);
  panelCheckPHP = checkPanel("panelCheckPHP", {buttonCheckPHP, buttonCheckPHPOptions, buttonCheckPHPOptimize,
                                               buttonCheckPHPAbort}, listViewPHP);
  buttonCheckCSS = Button(pageCheck, "buttonCheckCSS", QStringLiteral("CSS-Check"));
  buttonCheckCSSOptions = Button(pageCheck, "buttonCheckCSSOptions", QStringLiteral("CSS-Optimierungs-Einstellungen"));
  buttonCheckCSSTopStyle = Button(pageCheck, "buttonCheckCSSTopStyle", QStringLiteral("TopStyle"));
  buttonCheckCSSOptimize = Button(pageCheck, "buttonCheckCSSOptimize", QStringLiteral("CSS optimieren"));
  listViewCSS = ListView(pageCheck, "listViewCSS", {QStringLiteral("Zeile"), QStringLiteral("Meldung")});
  panelCheckCSS = checkPanel("panelCheckCSS", {buttonCheckCSS, buttonCheckCSSOptions, buttonCheckCSSTopStyle,
                                               buttonCheckCSSOptimize}, listViewCSS);
  // The frame translates the controls by their names first; the texts asked for by key come after.
  Q_EMIT ControlsMade(pageCheck);
  ApplyTexts();
  // From here the state kept while the page did not exist is handed to the new controls. This
  // comes before ConnectPage, so setting the tab cannot reach DoChangeCheck and start a check
  // while the page is still being built.
  checkBoxCheck->setChecked(FRefreshCheck);
  advTabSetCheck->setCurrentIndex(FActiveTab);
  ShowCheckPanel(FActiveTab);
  buttonCheckCSSTopStyle->setVisible(FTopStyleShown);
  // EnableControls below never switches this button on; only RunHtmlCheck does, once there is a
  // result to report.
  buttonCheckHTMLReport->setEnabled(false);
  EnableControls(FControlsEnabled);
  ConnectPage();
  ShowControlsMadeLate(pageCheck);
}

void TChecksController::ApplyTexts() {
  const QString line = GetString(QStringLiteral("ListView_Line"), QStringLiteral("Zeile"));
  const QString type = GetString(QStringLiteral("ListView_Type"), QStringLiteral("Typ"));
  const QString message = GetString(QStringLiteral("ListView_Message"), QStringLiteral("Meldung"));
  listViewHTML->setHeaderLabels({line, type, message});
  listViewPHP->setHeaderLabels({line, type, message});
  listViewFiles->setHeaderLabels(
      {GetString(QStringLiteral("ListView_File"), QStringLiteral("Datei")), type,
       GetString(QStringLiteral("ListView_Count"), QStringLiteral("Anzahl"))});
  const std::pair<const char *, const char *> tabs[] = {
      {"CheckFiles", "Dateien"}, {"CheckHTML", "HTML"}, {"CheckPHP", "PHP"}, {"CheckCSS", "CSS"}};
  // The position in the table is the tab index used throughout: 0 files, 1 HTML, 2 PHP, 3 CSS.
  // CheckList, ShowCheckPanel and a document's CheckTabIndex depend on the same order, so a new or
  // moved tab has to be changed in all of them.
  for (int i = 0; i < 4; ++i)
    advTabSetCheck->setTabText(i, GetString(QLatin1String(tabs[i].first), QString::fromUtf8(tabs[i].second)));
}

// Once the page is made the check box holds the truth: a click of the user is not copied back to
// FRefreshCheck, which serves only until then.
bool TChecksController::RefreshCheck() const { return checkBoxCheck ? checkBoxCheck->isChecked() : FRefreshCheck; }

void TChecksController::SetRefreshCheck(bool refresh) {
  FRefreshCheck = refresh;
  if (checkBoxCheck)
    checkBoxCheck->setChecked(refresh);
}

int TChecksController::ActiveTab() const { return advTabSetCheck ? advTabSetCheck->currentIndex() : FActiveTab; }

// Blocking the tab bar's signals keeps DoChangeCheck from running, so neither the document's
// remembered tab nor any list changes. The panel is not switched here either; BeginCheckRun shows
// the right one when a check runs.
void TChecksController::SelectTabQuietly(int tab) {
  if (tab < 0 || tab >= 4)
    return;
  FActiveTab = tab;
  if (advTabSetCheck && advTabSetCheck->currentIndex() != tab) {
    const QSignalBlocker quiet(advTabSetCheck);
    advTabSetCheck->setCurrentIndex(tab);
  }
}

// The flag is stored even without a page, so that MakePage can apply it later. On disabling, the
// lists are emptied as well, since their rows belong to a document that is no longer there.
void TChecksController::EnableControls(bool enabled) {
  FControlsEnabled = enabled;
  if (!PageMade())
    return;
  for (int tab = 0; tab < 4; ++tab) {
    if (!enabled)
      CheckList(tab)->clear();
    CheckList(tab)->setEnabled(enabled);
  }
  for (QPushButton *button : {buttonCheckHTML, buttonCheckHTMLOptions, buttonCheckFiles, buttonCheckHTMLOptimize,
                              buttonCheckPHP, buttonCheckPHPOptimize, buttonCheckPHPOptions, buttonCheckCSS,
                              buttonCheckCSSOptions, buttonCheckCSSTopStyle, buttonCheckCSSOptimize})
    button->setEnabled(enabled);
  // Only ever switched off here: enabling the page does not mean that an HTML check has run.
  if (!enabled)
    buttonCheckHTMLReport->setEnabled(false);
}

void TChecksController::ShowTopStyleButton(bool visible) {
  FTopStyleShown = visible;
  if (buttonCheckCSSTopStyle)
    buttonCheckCSSTopStyle->setVisible(visible);
}

TChecksController::~TChecksController() = default;

QString TChecksController::GetString(const QString &key, const QString &defaultText) const {
  return FHost.GetString(key, defaultText);
}

TformChild *TChecksController::BeginCheckRun(TMainDocument *document, int tab) {
  auto *child = dynamic_cast<TformChild *>(document ? document : FHost.ActiveDocument());
  if (!child)
    return nullptr;
  // Set before the lock is tested, so the document and its tab are remembered even when the check
  // itself is held back, and a later refresh picks up the right tab.
  CurrentChild = child;
  child->CheckTabIndex = tab;
  if (FHost.PanelUpdateLocked())
    return nullptr;
  MakePage();
  // The panel can lag behind the tab, for example after SelectTabQuietly. isHidden asks about the
  // panel's own state, so it does not report a panel as hidden just because the whole side page is
  // out of view.
  if (CheckList(tab)->parentWidget()->isHidden())
    ShowCheckPanel(tab);
  return child;
}

// Before MakePage the four pointers are null, so a valid index can give null as well; callers make
// the page or test PageMade first.
QTreeWidget *TChecksController::CheckList(int tab) const {
  QTreeWidget *lists[] = {listViewFiles, listViewHTML, listViewPHP, listViewCSS};
  return tab >= 0 && tab < 4 ? lists[tab] : nullptr;
}

void TChecksController::ShowCheckPanel(int tab) {
  QWidget *panels[] = {panelCheckFiles, panelCheckHTML, panelCheckPHP, panelCheckCSS};
  for (int i = 0; i < 4; ++i)
    panels[i]->setVisible(i == tab);
}

void TChecksController::ConnectCheckCommands() {
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  // RunHtmlCheck gets its message rows only through this callback, so it must be set before the
  // first check. tidyProgram is given no such handler here.
  tidyHtml->OnReport = [this](int level, int line, int column, const QString &message) {
    tidyHtmlReport(level, line, column, message);
  };
  // The actions are looked up by object name under the frame window. Renaming an action there
  // leaves its command unconnected without a compile error.
  connect(command("actionHTMLCheck"), &QAction::triggered, this, [this] { DoExecuteCheckHTML(); });
  connect(command("actionPHPCheck"), &QAction::triggered, this, [this] { DoExecuteCheckPHP(); });
  connect(command("actionCSSCheck"), &QAction::triggered, this, [this] { DoExecuteCheckCSS(); });
  connect(command("actionHTMLOptimize"), &QAction::triggered, this, [this] { DoOptimizeHTML(); });
  connect(command("actionPHPOptimize"), &QAction::triggered, this, [this] { DoOptimizePHP(); });
  connect(command("actionCSSOptimize"), &QAction::triggered, this, [this] { DoOptimizeCSS(); });
  connect(command("actionFilesCheck"), &QAction::triggered, this, [this] { DoExecuteCheckFiles(); });
}

void TChecksController::ConnectPage() {
  connect(buttonCheckHTML, &QPushButton::clicked, this, [this] { DoExecuteCheckHTML(); });
  connect(buttonCheckHTMLReport, &QPushButton::clicked, this, [this] { DoCheckReport(); });
  connect(buttonCheckPHP, &QPushButton::clicked, this, [this] { DoExecuteCheckPHP(); });
  connect(buttonCheckPHPAbort, &QPushButton::clicked, this, [this] { DoCancelCheck(); });
  connect(buttonCheckCSS, &QPushButton::clicked, this, [this] { DoExecuteCheckCSS(); });
  connect(buttonCheckHTMLOptimize, &QPushButton::clicked, this, [this] { DoOptimizeHTML(); });
  connect(buttonCheckHTMLOptions, &QPushButton::clicked, this, [this] { DoCheckHTMLOptimizeOptions(); });
  connect(buttonCheckPHPOptimize, &QPushButton::clicked, this, [this] { DoOptimizePHP(); });
  connect(buttonCheckPHPOptions, &QPushButton::clicked, this, [this] { DoCheckPHPOptimizeOptions(); });
  connect(buttonCheckCSSOptimize, &QPushButton::clicked, this, [this] { DoOptimizeCSS(); });
  connect(buttonCheckCSSOptions, &QPushButton::clicked, this, [this] { DoCheckCSSOptimizeOptions(); });
  connect(buttonCheckCSSTopStyle, &QPushButton::clicked, this, &TChecksController::TopStyleClicked);
  connect(advTabSetCheck, &QTabBar::currentChanged, this, [this](int index) { DoChangeCheck(index); });

  ConnectFilesCheck();
  // One filter serves all four lists; it passes on the list that had the key, and RerunCheckOf
  // picks the check from that pointer.
  auto *keys = new TCheckListKeys(this, [this](QObject *list) { RerunCheckOf(list); });
  for (int tab = 0; tab < 4; ++tab) {
    QTreeWidget *list = CheckList(tab);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->installEventFilter(keys);
    list->header()->setSectionsClickable(true);
    connect(list->header(), &QHeaderView::sectionClicked, this,
            [this, list](int column) { ListViewColumnClick(list, column); });
    // The file list has its own double click and a larger popup, both set up in ConnectFilesCheck.
    if (list == listViewFiles)
      continue;
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { DoGotoPlace(list); });
    // The message lists' popup holds the one command of their tab.
    auto *popup = new QMenu(list);
    popup->setObjectName(list->objectName() + QStringLiteral("Popup"));
    QAction *refresh = popup->addAction(QStringLiteral("Aktualisieren"));
    refresh->setObjectName(list->objectName() + QStringLiteral("Refresh"));
    // The tab is captured by value because the loop variable is gone when the command runs. Tab 0
    // has been skipped above, so the last branch can only mean tab 3, CSS.
    connect(refresh, &QAction::triggered, this, [this, tab] {
      if (tab == 1)
        DoExecuteCheckHTML();
      else if (tab == 2)
        DoExecuteCheckPHP();
      else
        DoExecuteCheckCSS();
    });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area such as the list reports this point in viewport coordinates; mapping it from
    // the list itself would shift the menu by the height of the header.
    connect(list, &QWidget::customContextMenuRequested, popup,
            [popup, list](const QPoint &point) { popup->popup(list->viewport()->mapToGlobal(point)); });
  }
}

// The check of the list that had F5; it runs for the active document even with automatic refresh off.
void TChecksController::RerunCheckOf(QObject *list) {
  // Unlike the commands, F5 skips BeginCheckCommand: it neither raises the page nor lifts the
  // side-panel lock, so while the lock is set BeginCheckRun returns null and nothing happens.
  if (list == listViewHTML)
    RunHtmlCheck();
  else if (list == listViewPHP)
    RunPhpCheck(nullptr, true);
  else if (list == listViewCSS)
    RunCssCheck(nullptr, true);
  else if (list == listViewFiles)
    RunFilesCheck(list);
}

// Prepares a check the user asked for; the caller runs it only when this returns true. The lock is
// lifted because BeginCheckRun would otherwise refuse the run that follows. The tab is stored in
// the document before the page is raised, so a refresh set off by the raising already finds the
// tab wanted.
bool TChecksController::BeginCheckCommand(int tab) {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return false;
  child->CheckTabIndex = tab;
  FHost.SetPanelUpdateLock(false);
  FHost.RaiseSidePage(pageCheck);
  MakePage();
  // The flag may be set only when the index really changes. Without a change the tab bar sends no
  // currentChanged, DoChangeCheck would not clear the flag, and the user's next tab choice would
  // be swallowed.
  if (advTabSetCheck->currentIndex() != tab) {
    FCheckTabSyncing = true;
    advTabSetCheck->setCurrentIndex(tab);
  }
  return true;
}

void TChecksController::DoExecuteCheckHTML() {
  if (BeginCheckCommand(1))
    RunHtmlCheck();
}

// Runs for every tab change that signals, by the user or by code. The panel follows in both cases,
// but a change announced by FCheckTabSyncing stops there, because the code that made it runs the
// check itself and the list would otherwise be filled twice.
void TChecksController::DoChangeCheck(int index) {
  ShowCheckPanel(index);
  if (FCheckTabSyncing) {
    FCheckTabSyncing = false;
    return;
  }
  if (auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument())) {
    child->CheckTabIndex = index;
    RefreshCheckPage(child);
  }
}

bool TChecksController::CheckPageShowing() const { return FHost.SidePageShowing(pageCheck); }

// Makes the page whenever it comes to the front, but refreshes it only the first time.
// FCheckPageShown is set before the refresh, so a page change during that refresh does not start
// another.
void TChecksController::CheckPageControlChange(QTabWidget *control) {
  if (control->currentWidget() != pageCheck)
    return;
  MakePage();
  if (FCheckPageShown)
    return;
  FCheckPageShown = true;
  RefreshCheckPage();
}

void TChecksController::RefreshCheckPage(TMainDocument *document) {
  auto *child = dynamic_cast<TformChild *>(document ? document : FHost.ActiveDocument());
  if (!child)
    return;
  // Set even when the page is not showing, because the files check takes its document from
  // CurrentChild and not from a parameter.
  CurrentChild = child;
  if (!CheckPageShowing())
    return;
  MakePage();
  if (advTabSetCheck->currentIndex() != child->CheckTabIndex) {
    FCheckTabSyncing = true;
    advTabSetCheck->setCurrentIndex(child->CheckTabIndex);
  }
  // With automatic refresh off the tab still follows the document; only the check is left out.
  if (!checkBoxCheck->isChecked())
    return;
  switch (child->CheckTabIndex) {
  case 0:
    RunFilesCheck(nullptr);
    break;
  case 1:
    RunHtmlCheck(child);
    break;
  case 2:
    RunPhpCheck(child);
    break;
  case 3:
    RunCssCheck(child);
    break;
  default:
    break;
  }
}

// Column and direction are shared by all lists, and every header click turns the direction round,
// whichever column it hits. From the start values, a click on column 2 sorts it descending, and a
// following click on column 0 sorts that ascending.
void TChecksController::ListViewColumnClick(QTreeWidget *list, int column) {
  FCheckSortColumn = column;
  FCheckSortDescending = !FCheckSortDescending;
  SortCheckList(list);
}

void TChecksController::SortCheckList(QTreeWidget *list) {
  list->sortItems(FCheckSortColumn, FCheckSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Fills the list in two ways: during Execute each message comes back through tidyHtmlReport as a
// row, and the summary row is added afterwards, when the counts are known. Sorting comes last so
// that it covers both.
void TChecksController::RunHtmlCheck(TMainDocument *document) {
  TformChild *child = BeginCheckRun(document, 1);
  // With the notes shown the check stops before clearing, so the list keeps its earlier rows.
  if (!child || child->NotesShown())
    return;
  buttonCheckHTMLReport->setEnabled(true);
  // Painting is held back while rows are added one by one. An early return added below would have
  // to switch it on again, or the list would stay frozen.
  listViewHTML->setUpdatesEnabled(false);
  listViewHTML->clear();
  tidyHtml->SetOutputMode(TTidyOutputMode(FTidyOutputMode));
  tidyHtml->SetMessageLanguage(FHost.MessageLanguage());
  tidyHtml->Execute(child->srcEdit->Lines()->Text());
  AddCheckRow(listViewHTML, {QStringLiteral("0"), GetString(QStringLiteral("HtmlCheck_OverviewTitle"), QStringLiteral("Zusammenfassung")),
                             FormatCheckText(GetString(QStringLiteral("HtmlCheck_Overview"), QStringLiteral("Fehler: %d  Warnungen: %d")),
                                             {QString::number(tidyHtml->ErrorCount()), QString::number(tidyHtml->WarningCount())})});
  SortCheckList(listViewHTML);
  listViewHTML->setUpdatesEnabled(true);
  child->ShowRulerSource(rsHtmlCheck);
}

void TChecksController::tidyHtmlReport(int level, int line, int column, const QString &message) {
  Q_UNUSED(column)
  if (level == 2) {
    // Level 2 is shown as a message box and makes no row, which is why the tables below hold null
    // at index 2.
    ShowMessageBox(FHost.FrameWindow(), message, GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Levels index the two tables of seven entries, so anything outside 0 to 6 has to be dropped
  // before the lookup.
  if (message.trimmed().isEmpty() || level < 0 || level > 6)
    return;
  // Both tables run in step by level: level 1 gives the key HtmlCheck_Warning with the default
  // Warnung, level 4 HtmlCheck_Error with Fehler.
  static const char *const keys[] = {"HtmlCheck_Info", "HtmlCheck_Warning", nullptr, "HtmlCheck_Access",
                                     "HtmlCheck_Error", "HtmlCheck_ErrorDoc", "HtmlCheck_Fatal"};
  static const char *const defaults[] = {"Info", "Warnung", nullptr, "Zugänglichkeit", "Fehler",
                                         "Fehlerhaftes Dokument", "Schwerer Fehler"};
  const QString kind = GetString(QLatin1String(keys[level]), QString::fromUtf8(defaults[level]));
  AddCheckRow(listViewHTML, {QString::number(line), kind, message});
}

// Starts no check of its own: it shows what tidyHtml still holds from its last run, which is why
// the button is enabled only after an HTML check.
void TChecksController::DoCheckReport() {
  if (!FHost.CommandDocument())
    return;
  TformHtmlCheckReport report(FHost.FrameWindow());
  report.richEditReport->setPlainText(
      tidyHtml->ErrorSummary() + QStringLiteral("\n") +
      FormatCheckText(GetString(QStringLiteral("HtmlCheck_Overview"), QStringLiteral("Fehler: %d  Warnungen: %d")),
                      {QString::number(tidyHtml->ErrorCount()), QString::number(tidyHtml->WarningCount())}));
  report.Execute();
}

void TChecksController::DoGotoPlace(QObject *sender) {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return;
  if (sender == listViewHTML || sender == listViewPHP || sender == listViewCSS) {
    const QTreeWidgetItem *row = static_cast<QTreeWidget *>(sender)->currentItem();
    const QString caption = row ? row->text(0) : QString();
    if (caption.isEmpty() || !caption.at(0).isDigit())
      return;
    TCustomSrcEdit *view = child->GetActiveEditor();
    view->GotoLineAndCenter(std::max(1, caption.toInt()));
    view->SetFocus();
  }
}

void TChecksController::ClearCheckLists() {
  if (!PageMade())
    return;
  for (int tab = 0; tab < 4; ++tab)
    CheckList(tab)->clear();
}

void TChecksController::LoadTidyConfiguration() {
  const QString fileName = UserDataDir() + QStringLiteral("data/tidy.dat");
  // Both TTidy objects load the same file, so they start from the same settings.
  tidyHtml->LoadConfigFile(fileName);
  tidyProgram->LoadConfigFile(fileName);
  ReadTidyOutputMode();
}
