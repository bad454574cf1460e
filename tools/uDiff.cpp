// The file comparison window: toolbar, open menus, settings and the frame with the two panes.
#include "tools/uDiff.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ImageLists.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/TextHelpers.h"
#include "services/uSettingsIni.h"
#include "tools/CodeEditor.h"
#include "tools/uDiffReport.h"
#include "tools/uDiffTexts.h"
#include "tools/uFileView.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

// Runs the comparison window: builds its toolbar and the panes' popup menu around a TFilesFrame
// and turns clicks into load, compare, navigation and report calls on that frame. Text arrives by
// three routes, a file picked in the dialog, the host's active document or one of its open
// documents; each route loads one side and then calls Compare. What the window needs from the main
// window goes through the FHost callbacks, which may be empty and are tested before they are
// called. DoOpenDiff creates the window and keeps it in formDiff; the destructor stores the
// geometry and clears that pointer.
TformDiff *formDiff = nullptr;

namespace {
constexpr QLatin1StringView kSection{"Diff"};
}  // namespace

TformDiff::TformDiff(TMemIniFile &Settings, const TDiffHost &Host, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), FSettings(Settings),
      FHost(Host) {
  setObjectName(QStringLiteral("TformDiff"));
  // Closing deletes the window, so the destructor runs on close and saves the geometry. A pointer
  // returned by DoOpenDiff is dead after that; formDiff is the one that becomes null.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(DiffText(DiffTexts::Caption));
  setWindowIcon(TImageList(TImageListKind::Main, kImageSizeSmall).Icon(MainImage::FileDiff));
  setMinimumSize(300, 150);
  setProperty("HelpKeyword", QStringLiteral("compare_files"));
  CloseOnEscape(this);

  FFrame = new TFilesFrame(this);
  setCentralWidget(FFrame);
  // The frame asks this callback for the path when something is dropped from one of the main
  // window's lists. While it is empty, such a drop loads nothing.
  FFrame->DraggedFileName = FHost.DraggedFileName;
  // Compare calls this with true and FinishCompare with false. The frame refuses loads while a job
  // runs, so a file picked in between would have no effect. The button pointers are still null at
  // this point; openButton below sets them before any comparison can start.
  FFrame->OnBusyChanged = [this](bool busy) {
    barDiffOpenA->setEnabled(!busy);
    barDiffOpenB->setEnabled(!busy);
  };

  barDiff = addToolBar(QStringLiteral("barDiff"));
  barDiff->setObjectName(QStringLiteral("barDiff"));
  barDiff->setMovable(false);
  const auto openButton = [this](bool intoB) {
    auto *button = new QToolButton(barDiff);
    // Object names double as keys of the language files (see DiffTexts), with "_Hint" added for
    // tooltips. A renamed control would lose its translation.
    button->setObjectName(QLatin1String(intoB ? "barDiffOpenB" : "barDiffOpenA"));
    button->setText(DiffText(intoB ? DiffTexts::FileB : DiffTexts::FileA));
    button->setToolTip(DiffText(intoB ? DiffTexts::OpenB : DiffTexts::OpenA));
    button->setIcon(ThemeIcon(QStringLiteral("document-open")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click anywhere on the button opens the file; holding it down drops the menu.
    button->setPopupMode(QToolButton::DelayedPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(QLatin1String(intoB ? "barDiffOpenBMenu" : "barDiffOpenAMenu"));
    QAction *active = menu->addAction(DiffText(intoB ? DiffTexts::OpenActiveB : DiffTexts::OpenActiveA));
    active->setObjectName(QLatin1String(intoB ? "barDiffOpenBString" : "barDiffOpenAString"));
    // FillOpenMenu counts on exactly two fixed entries, the active-file action and this separator,
    // and removes everything from index 2 on. Another fixed entry here means raising that index
    // too.
    menu->addSeparator();
    button->setMenu(menu);
    barDiff->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, intoB] { OpenFile(intoB); });
    connect(active, &QAction::triggered, this, [this, intoB] { LoadActiveDocument(intoB); });
    connect(menu, &QMenu::aboutToShow, this, [this, intoB] { FillOpenMenu(intoB); });
    (intoB ? barDiffOpenB : barDiffOpenA) = button;
    (intoB ? barDiffOpenBMenu : barDiffOpenAMenu) = menu;
    (intoB ? barDiffOpenBString : barDiffOpenAString) = active;
  };
  openButton(false);
  openButton(true);
  barDiff->addSeparator();
  barDiffPrev = barDiff->addAction(ThemeIcon(QStringLiteral("go-up")), DiffText(DiffTexts::Prev));
  barDiffPrev->setObjectName(QStringLiteral("barDiffPrev"));
  barDiffNext = barDiff->addAction(ThemeIcon(QStringLiteral("go-down")), DiffText(DiffTexts::Next));
  barDiffNext->setObjectName(QStringLiteral("barDiffNext"));
  barDiff->addSeparator();
  barDiffReport = barDiff->addAction(ThemeIcon(QStringLiteral("document-preview")),
                                     DiffText(DiffTexts::Report));
  barDiffReport->setObjectName(QStringLiteral("barDiffReport"));
  connect(barDiffPrev, &QAction::triggered, this, [this] { barDiffPrevClick(); });
  connect(barDiffNext, &QAction::triggered, this, [this] { barDiffNextClick(); });
  connect(barDiffReport, &QAction::triggered, this, [this] { barDiffReportClick(); });

  // The panes' popup menu.
  popupDiff = new QMenu(this);
  popupDiff->setObjectName(QStringLiteral("popupDiff"));
  popupDiffFile = popupDiff->addAction(DiffText(DiffTexts::PopupFile));
  popupDiffFile->setObjectName(QStringLiteral("popupDiffFile"));
  popupDiff->addSeparator();
  popupDiffCut = popupDiff->addAction(DiffText(DiffTexts::PopupCut));
  popupDiffCut->setObjectName(QStringLiteral("popupDiffCut"));
  popupDiffCopy = popupDiff->addAction(DiffText(DiffTexts::PopupCopy));
  popupDiffCopy->setObjectName(QStringLiteral("popupDiffCopy"));
  popupDiffSelectAll = popupDiff->addAction(DiffText(DiffTexts::PopupSelectAll));
  popupDiffSelectAll->setObjectName(QStringLiteral("popupDiffSelectAll"));
  connect(popupDiffFile, &QAction::triggered, this, [this] { popupDiffFileClick(); });
  connect(popupDiffCut, &QAction::triggered, this, [this] { popupDiffCutClick(); });
  connect(popupDiffCopy, &QAction::triggered, this, [this] { popupDiffCopyClick(); });
  connect(popupDiffSelectAll, &QAction::triggered, this, [this] { popupDiffSelectAllClick(); });
  // Both panes share this one menu, so its handlers ask PopupPane which of the two it was opened
  // on.
  FFrame->PaneA->SetPopupMenu(popupDiff);
  FFrame->PaneB->SetPopupMenu(popupDiff);

  dlgOpen = new ThvOpenDialog(this);
  dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
  dlgOpen->FilterIndex = 2;

  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  // Called once the controls exist with their names and German defaults, since the translator
  // matches texts to controls by name.
  multiLanguage->Loaded();
  // The keys FileA and FileB name no control, so the translator does not apply them by itself.
  // They are fetched here, with the German text handed over as default.
  FFrame->barLeftLabel->setText(multiLanguage->GetString(QStringLiteral("FileA"), DiffText(DiffTexts::FileA)));
  FFrame->barRightLabel->setText(multiLanguage->GetString(QStringLiteral("FileB"), DiffText(DiffTexts::FileB)));

  RestoreGeometry();
}

TformDiff::~TformDiff() {
  SaveGeometry();
  // Only the registered window clears the pointer; destroying another instance must not hide the
  // one DoOpenDiff would show again.
  if (formDiff == this)
    formDiff = nullptr;
}

// Without a stored size the window takes three quarters of the screen it
// opens on, centred there.
void TformDiff::RestoreGeometry() {
  const QScreen *screen = FHost.MainWindow ? FHost.MainWindow->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  // Three quarters of the free area, at least 600 by 400, but never more than the area itself:
  // 1920 by 1040 gives 1440 by 780, and 700 by 500 gives 600 by 400.
  const QSize size(std::min(area.width(), std::max(600, area.width() * 3 / 4)),
                   std::min(area.height(), std::max(400, area.height() * 3 / 4)));
  RestoreWindowGeometry(FSettings, this, kSection, size.width(), size.height(), FHost.MainWindow);
  // Must follow the call above, because rect() has to have its final size for the centre to come
  // out right.
  if (!FSettings.ReadBool(kSection, QStringLiteral("SetPos"), false))
    move(area.center() - rect().center());
}

void TformDiff::SaveGeometry() {
  StoreWindowGeometry(FSettings, this, kSection);
}

void TformDiff::OpenFile(bool IntoB) {
  // Without a callback the dialog starts in the home folder. The slash is added only to a
  // non-empty path, since an empty one would turn into the root folder.
  QString folder = FHost.OpenDialogFolder ? FHost.OpenDialogFolder() : QDir::homePath();
  if (!folder.isEmpty() && !folder.endsWith(u'/'))
    folder += u'/';
  dlgOpen->Title = (IntoB ? barDiffOpenB : barDiffOpenA)->toolTip();
  dlgOpen->InitialDir = folder;
  dlgOpen->Filter =
      FHost.OpenDialogFilter ? FHost.OpenDialogFilter() : QStringLiteral("Alle Dateien|*.*");
  dlgOpen->Folders = FHost.FavoriteFolders ? FHost.FavoriteFolders() : QStringList();
  dlgOpen->FileName.clear();
  if (!dlgOpen->Execute(this))
    return;
  // The window names sides by IntoB, the frame by IntoA, hence the negation here and in the other
  // loaders.
  FFrame->LoadFile(dlgOpen->FileName, !IntoB);
  FFrame->Compare();
}

// The host hands back text and name through the two out parameters. With no callback or no active
// document the side keeps what it shows.
void TformDiff::LoadActiveDocument(bool IntoB) {
  QString text, fileName;
  if (!FHost.ActiveDocument || !FHost.ActiveDocument(text, fileName))
    return;
  FFrame->LoadText(text, fileName, !IntoB);
  FFrame->Compare();
}

void TformDiff::FillOpenMenu(bool IntoB) {
  if (!FHost.HasActiveDocument || !FHost.HasActiveDocument())
    return;
  QMenu *menu = IntoB ? barDiffOpenBMenu : barDiffOpenAMenu;
  // A copy of the list, so removing entries from the menu does not shift the indexes this loop
  // uses.
  const QList<QAction *> actions = menu->actions();
  for (int i = 2; i < actions.size(); ++i) {
    menu->removeAction(actions[i]);
    // removeAction only takes the entry out of the menu. Without the deletion, old actions would
    // pile up as children of the menu each time it opens.
    actions[i]->deleteLater();
  }
  const QStringList files = FHost.OpenedFiles ? FHost.OpenedFiles() : QStringList();
  for (int i = 0; i < files.size(); ++i) {
    // The menu would read a single ampersand in a path as a shortcut mark and not show it.
    QAction *item = menu->addAction(EscapeAmpersands(files[i], false));
    item->setData(i);  // the Tag
    connect(item, &QAction::triggered, this,
            [this, i, IntoB] { barDiffLoadFromOpenedFiles(i, IntoB); });
  }
}

// Tag is looked up in a freshly fetched list, not the one the menu was filled from. If documents
// were closed meanwhile, Tag can lie past the end, and the range check drops the click.
void TformDiff::barDiffLoadFromOpenedFiles(int Tag, bool IntoB) {
  const QStringList files = FHost.OpenedFiles ? FHost.OpenedFiles() : QStringList();
  if (Tag < 0 || Tag >= files.size() || !FHost.DocumentText)
    return;
  QString text;
  if (!FHost.DocumentText(files[Tag], text))
    return;
  FFrame->LoadText(text, files[Tag], !IntoB);
  FFrame->Compare();
}

void TformDiff::barDiffPrevClick() {
  FFrame->PreviousDifference();
}

void TformDiff::barDiffNextClick() {
  FFrame->NextDifference();
}

void TformDiff::barDiffReportClick() {
  if (!formDiffReport)
    formDiffReport = new TformDiffReport(this);
  // With an empty callback the report window keeps its own default filter, and likewise its empty
  // folder list below.
  if (FHost.AllFilesFilter)
    formDiffReport->AllFilesFilter = FHost.AllFilesFilter();
  if (FHost.FavoriteFolders)
    formDiffReport->FavoriteFolders = FHost.FavoriteFolders();
  formDiffReport->SetReport(FFrame->BuildReport());
  // Returns only when the report is closed, so text, filter and folders have to be set before it.
  ExecModal(formDiffReport);
  // Closing frees the report window.
  delete formDiffReport;
}

// The menu's PopupComponent property holds the object it was opened on. It is compared with both
// panes before the cast, so an unset property or a foreign object gives nullptr and the handlers
// do nothing.
TCodeEdit *TformDiff::PopupPane() const {
  QObject *component = popupDiff->property("PopupComponent").value<QObject *>();
  if (component == FFrame->PaneA || component == FFrame->PaneB)
    return static_cast<TCodeEdit *>(component);
  return nullptr;
}

void TformDiff::popupDiffFileClick() {
  // The frame tags pane A with 0 and pane B with 1, so the comparison yields IntoB.
  if (TCodeEdit *pane = PopupPane())
    LoadActiveDocument(pane->Tag() == 1);
}

void TformDiff::popupDiffCutClick() {
  if (TCodeEdit *pane = PopupPane())
    pane->CutToClipboard();
}

void TformDiff::popupDiffCopyClick() {
  if (TCodeEdit *pane = PopupPane())
    pane->CopyToClipboard();
}

void TformDiff::popupDiffSelectAllClick() {
  if (TCodeEdit *pane = PopupPane())
    pane->SelectAll();
}

// Settings and Host are used only when a window is created. While one exists, the call just brings
// it to the front, and it keeps the host it was built with.
TformDiff *DoOpenDiff(TMemIniFile &Settings, const TDiffHost &Host) {
  if (!formDiff)
    formDiff = new TformDiff(Settings, Host, nullptr);
  formDiff->show();
  formDiff->raise();
  formDiff->activateWindow();
  return formDiff;
}
