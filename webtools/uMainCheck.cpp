// The check page of the main window: its four tabs, the shared list behaviour and the HTML check.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/uCheckList.h"
#include "webtools/uHtmlCheckReport.h"
#include "webtools/uMainCheck.h"
#include "webtools/uTidy.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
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
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
      return false;
    if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F5)
      return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
      FRerun(watched);
    return true;
  }

private:
  std::function<void(QObject *)> FRerun;
};

}  // namespace

TformChild *BeginCheckRun(TformMain &main, TMainDocument *document, int tab) {
  auto *child = dynamic_cast<TformChild *>(document ? document : main.ActiveDocument());
  if (!child)
    return nullptr;
  CurrentChild = child;
  child->CheckTabIndex = tab;
  if (main.FPanelUpdateLock)
    return nullptr;
  if (main.CheckList(tab)->parentWidget()->isHidden())
    main.ShowCheckPanel(tab);
  return child;
}

QTreeWidget *TformMain::CheckList(int tab) const {
  QTreeWidget *lists[] = {listViewFiles, listViewHTML, listViewPHP, listViewCSS};
  return tab >= 0 && tab < 4 ? lists[tab] : nullptr;
}

void TformMain::ShowCheckPanel(int tab) {
  QWidget *panels[] = {panelCheckFiles, panelCheckHTML, panelCheckPHP, panelCheckCSS};
  for (int i = 0; i < 4; ++i)
    panels[i]->setVisible(i == tab);
}

void TformMain::ConnectCheckCommands() {
  tidyHtml->OnReport = [this](int level, int line, int column, const QString &message) {
    tidyHtmlReport(level, line, column, message);
  };
  connect(actionHTMLCheck, &QAction::triggered, this, [this] { DoExecuteCheckHTML(); });
  connect(buttonCheckHTML, &QPushButton::clicked, this, [this] { DoExecuteCheckHTML(); });
  connect(buttonCheckHTMLReport, &QPushButton::clicked, this, [this] { DoCheckReport(); });
  connect(actionPHPCheck, &QAction::triggered, this, [this] { DoExecuteCheckPHP(); });
  connect(buttonCheckPHP, &QPushButton::clicked, this, [this] { DoExecuteCheckPHP(); });
  connect(buttonCheckPHPAbort, &QPushButton::clicked, this, [this] { DoCancelCheck(); });
  connect(actionCSSCheck, &QAction::triggered, this, [this] { DoExecuteCheckCSS(); });
  connect(buttonCheckCSS, &QPushButton::clicked, this, [this] { DoExecuteCheckCSS(); });
  connect(actionHTMLOptimize, &QAction::triggered, this, [this] { DoOptimizeHTML(); });
  connect(buttonCheckHTMLOptimize, &QPushButton::clicked, this, [this] { DoOptimizeHTML(); });
  connect(buttonCheckHTMLOptions, &QPushButton::clicked, this, [this] { DoCheckHTMLOptimizeOptions(); });
  connect(actionPHPOptimize, &QAction::triggered, this, [this] { DoOptimizePHP(); });
  connect(buttonCheckPHPOptimize, &QPushButton::clicked, this, [this] { DoOptimizePHP(); });
  connect(buttonCheckPHPOptions, &QPushButton::clicked, this, [this] { DoCheckPHPOptimizeOptions(); });
  connect(actionCSSOptimize, &QAction::triggered, this, [this] { DoOptimizeCSS(); });
  connect(buttonCheckCSSOptimize, &QPushButton::clicked, this, [this] { DoOptimizeCSS(); });
  connect(buttonCheckCSSOptions, &QPushButton::clicked, this, [this] { DoCheckCSSOptimizeOptions(); });
  buttonCheckHTMLReport->setEnabled(false);
  connect(advTabSetCheck, &QTabBar::currentChanged, this, [this](int index) { DoChangeCheck(index); });
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] { CheckPageControlChange(control); });

  ConnectFilesCheck(*this);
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
    if (list == listViewFiles)
      continue;
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] { DoGotoPlace(list); });
    // The message lists' popup holds the one command of their tab.
    auto *popup = new QMenu(list);
    popup->setObjectName(list->objectName() + QStringLiteral("Popup"));
    QAction *refresh = popup->addAction(QStringLiteral("Aktualisieren"));
    refresh->setObjectName(list->objectName() + QStringLiteral("Refresh"));
    connect(refresh, &QAction::triggered, this, [this, tab] {
      if (tab == 1)
        DoExecuteCheckHTML();
      else if (tab == 2)
        DoExecuteCheckPHP();
      else
        DoExecuteCheckCSS();
    });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, popup,
            [popup, list](const QPoint &point) { popup->popup(list->viewport()->mapToGlobal(point)); });
  }
}

// The check of the list that had F5; it runs for the active document even with automatic refresh off.
void TformMain::RerunCheckOf(QObject *list) {
  if (list == listViewHTML)
    RunHtmlCheck();
  else if (list == listViewPHP)
    RunPhpCheck(nullptr, true);
  else if (list == listViewCSS)
    RunCssCheck(nullptr, true);
  else if (list == listViewFiles)
    RunFilesCheck(list);
}

bool TformMain::BeginCheckCommand(int tab) {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return false;
  child->CheckTabIndex = tab;
  SetPanelUpdateLock(false);
  for (QTabWidget *control : {pageControlInfos, pageControlFeature, pageControlHidden})
    if (control->indexOf(pageCheck) >= 0) {
      if (QWidget *dock = control->parentWidget())
        dock->setVisible(true);
      control->setCurrentWidget(pageCheck);
    }
  if (advTabSetCheck->currentIndex() != tab) {
    FCheckTabSyncing = true;
    advTabSetCheck->setCurrentIndex(tab);
  }
  return true;
}

void TformMain::DoExecuteCheckHTML() {
  if (BeginCheckCommand(1))
    RunHtmlCheck();
}

void TformMain::DoChangeCheck(int index) {
  ShowCheckPanel(index);
  if (FCheckTabSyncing) {
    FCheckTabSyncing = false;
    return;
  }
  if (TformChild *child = TakeActiveChild(*this)) {
    child->CheckTabIndex = index;
    RefreshCheckPage(child);
  }
}

bool TformMain::CheckPageShowing() const { return PageShowing(pageCheck); }

void TformMain::CheckPageControlChange(QTabWidget *control) {
  if (control->currentWidget() != pageCheck || FCheckPageShown)
    return;
  FCheckPageShown = true;
  RefreshCheckPage();
}

void TformMain::RefreshCheckPage(TMainDocument *document) {
  auto *child = dynamic_cast<TformChild *>(document ? document : ActiveDocument());
  if (!child)
    return;
  CurrentChild = child;
  if (!CheckPageShowing())
    return;
  if (advTabSetCheck->currentIndex() != child->CheckTabIndex) {
    FCheckTabSyncing = true;
    advTabSetCheck->setCurrentIndex(child->CheckTabIndex);
  }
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

void TformMain::ListViewColumnClick(QTreeWidget *list, int column) {
  FCheckSortColumn = column;
  FCheckSortDescending = !FCheckSortDescending;
  SortCheckList(list);
}

void TformMain::SortCheckList(QTreeWidget *list) {
  list->sortItems(FCheckSortColumn, FCheckSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TformMain::RunHtmlCheck(TMainDocument *document) {
  TformChild *child = BeginCheckRun(*this, document, 1);
  if (!child || child->NotesShown())
    return;
  buttonCheckHTMLReport->setEnabled(true);
  listViewHTML->setUpdatesEnabled(false);
  listViewHTML->clear();
  tidyHtml->SetOutputMode(TTidyOutputMode(FTidyOutputMode));
  tidyHtml->SetMessageLanguage(multiLanguageSync->Language());
  tidyHtml->Execute(child->srcEdit->Lines()->Text());
  AddCheckRow(listViewHTML, {QStringLiteral("0"), GetString(QStringLiteral("HtmlCheck_OverviewTitle"), QStringLiteral("Zusammenfassung")),
                             FormatCheckText(GetString(QStringLiteral("HtmlCheck_Overview"), QStringLiteral("Fehler: %d  Warnungen: %d")),
                                             {QString::number(tidyHtml->ErrorCount()), QString::number(tidyHtml->WarningCount())})});
  SortCheckList(listViewHTML);
  listViewHTML->setUpdatesEnabled(true);
  child->ShowRulerSource(rsHtmlCheck);
}

void TformMain::tidyHtmlReport(int level, int line, int column, const QString &message) {
  Q_UNUSED(column)
  if (level == 2) {
    ShowMessageBox(this, message, GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (message.trimmed().isEmpty() || level < 0 || level > 6)
    return;
  static const char *const keys[] = {"HtmlCheck_Info", "HtmlCheck_Warning", nullptr, "HtmlCheck_Access",
                                     "HtmlCheck_Error", "HtmlCheck_ErrorDoc", "HtmlCheck_Fatal"};
  static const char *const defaults[] = {"Info", "Warnung", nullptr, "Zugänglichkeit", "Fehler",
                                         "Fehlerhaftes Dokument", "Schwerer Fehler"};
  const QString kind = GetString(QLatin1String(keys[level]), QString::fromUtf8(defaults[level]));
  AddCheckRow(listViewHTML, {QString::number(line), kind, message});
}

void TformMain::DoCheckReport() {
  if (!TakeActiveChild(*this))
    return;
  TformHtmlCheckReport report(this);
  report.richEditReport->setPlainText(
      tidyHtml->ErrorSummary() + QStringLiteral("\n") +
      FormatCheckText(GetString(QStringLiteral("HtmlCheck_Overview"), QStringLiteral("Fehler: %d  Warnungen: %d")),
                      {QString::number(tidyHtml->ErrorCount()), QString::number(tidyHtml->WarningCount())}));
  report.Execute();
}

void TformMain::DoGotoPlace(QObject *sender) {
  TformChild *child = TakeActiveChild(*this);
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
    return;
  }
  if (sender == treeViewCodeBrowser)
    GotoCodeBrowserNode(child);
}

void TformMain::GotoCodeBrowserNode(TformChild *child) {
  QTreeWidgetItem *node = treeViewCodeBrowser->currentItem();
  if (!node || !node->data(0, Qt::UserRole).isValid())
    return;
  int level = 1;
  for (QTreeWidgetItem *parent = node->parent(); parent; parent = parent->parent())
    ++level;
  if (level <= 1)
    return;
  const int data = node->data(0, Qt::UserRole).toInt();
  TCustomSrcEdit *view = child->GetActiveEditor();
  const int tab = advTabSetCodeBrowser->currentIndex();
  if (tab != 0) {
    // The PHP tab holds 0-based offsets, the CSS tab the selector's 1-based position.
    view->SetCaretXY(view->CharIndexToRowCol(tab == 2 ? data - 1 : data));
    view->EnsureCursorPosVisibleEx(true);
    view->SetFocus();
    return;
  }
  const QString name = (data == 2 || data == 3) && node->parent() ? node->parent()->text(0) : node->text(0);
  if (name.startsWith(QLatin1Char('?')))
    return;
  int wanted = 0;
  for (QTreeWidgetItemIterator it(treeViewCodeBrowser); *it; ++it) {
    if ((*it)->text(0) == name)
      ++wanted;
    if (*it == node)
      break;
  }
  // The node text is document text: escaped whole, so "*" or "(" in a comment is matched as written.
  const QString escaped = QRegularExpression::escape(name);
  const QRegularExpression pattern(data == 4 ? QStringLiteral("(<!-- )") + escaped + QStringLiteral("[^>]*(>)")
                                             : QStringLiteral("<") + escaped + QStringLiteral("[^>]*>"));
  const QString text = view->Text();
  int hit = 0;
  for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    if (++hit == wanted) {
      view->SetCaretXY(view->CharIndexToRowCol(int(match.capturedStart())));
      view->EnsureCursorPosVisibleEx(true);
      view->SetFocus();
      return;
    }
  }
}

void TformMain::ClearCheckLists() {
  for (int tab = 0; tab < 4; ++tab)
    CheckList(tab)->clear();
}

void TformMain::LoadTidyConfiguration() {
  const QString fileName = UserDataDir() + QStringLiteral("data/tidy.dat");
  tidyHtml->LoadConfigFile(fileName);
  tidyProgram->LoadConfigFile(fileName);
  ReadTidyOutputMode();
}
