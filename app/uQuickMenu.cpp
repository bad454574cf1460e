// TformQuickMenu: the small window of first steps floating over the main window while no document is open.
#include "app/uQuickMenu.h"

#include "app/uFormButtons.h"
#include "app/uMain.h"
#include "app/SidePanels.h"
#include "app/QuickMenuTray.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Offers the first steps of a session in a small frameless window: new and recent files and
// projects, the side panels, options and help. Clicks, menu entries and shortcuts are passed on to
// the main window's actions and controllers, so this class holds little more than captions. The
// constructor builds the controls and copies the shortcuts; each show runs FormShow, which centres
// the window and takes over what is enabled, and each opening of a menu rebuilds the menus through
// FillPopups. The window is hidden rather than destroyed, so it can be shown again.
TformQuickMenu::TformQuickMenu(TformMain *main)
    : QWidget(main, Qt::Tool | Qt::FramelessWindowHint), FMain(main) {
  setObjectName(QStringLiteral("TformQuickMenu"));
  setWindowTitle(QStringLiteral("Quick-Menü"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  setAutoFillBackground(true);

  auto *layout = new QVBoxLayout(this);
  auto *head = new QHBoxLayout;
  imgLogo = Named<QLabel>(this, "imgLogo");
  imgLogo->setPixmap(QIcon::fromTheme(QStringLiteral("accessories-text-editor")).pixmap(32, 32));
  // A label has no click signal; eventFilter turns a mouse release on the logo into hiding the
  // window.
  imgLogo->installEventFilter(this);
  labelHeader = Named<QLabel>(this, "labelHeader");
  labelHeader->setText(QStringLiteral("Quick-Menü"));
  QFont bold = labelHeader->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  labelHeader->setFont(bold);
  imageClose = Named<QToolButton>(this, "imageClose");
  imageClose->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
  imageClose->setAutoRaise(true);
  // Keeps the close button out of the tab order, so the keyboard moves among the buttons below.
  imageClose->setFocusPolicy(Qt::NoFocus);
  head->addWidget(imgLogo);
  head->addWidget(labelHeader, 1);
  head->addWidget(imageClose, 0, Qt::AlignTop);
  layout->addLayout(head);

  auto *grid = new QGridLayout;
  buttonNewFile = FormButton(this, "buttonNewFile", QStringLiteral("&Neue Datei"));
  buttonOpenFile = FormButton(this, "buttonOpenFile", QStringLiteral("&Datei öffnen"));
  buttonOpenProject = FormButton(this, "buttonOpenProject", QStringLiteral("&Projekt öffnen"));
  buttonNewProject = FormButton(this, "buttonNewProject", QStringLiteral("Neues P&rojekt"));
  // The three panel buttons get no caption here: it depends on whether the panel is visible and is
  // set by UpdatePanelTexts.
  buttonShowFeatures = FormButton(this, "buttonShowFeatures", QString());
  buttonShowExplorer = FormButton(this, "buttonShowExplorer", QString());
  buttonShowInfos = FormButton(this, "buttonShowInfos", QString());
  buttonOptions = FormButton(this, "buttonOptions", QStringLiteral("&Optionen"));
  buttonHelp = FormButton(this, "buttonHelp", QStringLiteral("&Hilfe"));
  const QList<QPushButton *> left{buttonNewFile, buttonOpenFile, buttonOpenProject, buttonNewProject};
  const QList<QPushButton *> right{buttonShowFeatures, buttonShowExplorer, buttonShowInfos, buttonOptions, buttonHelp};
  for (int i = 0; i < left.size(); ++i)
    grid->addWidget(left[i], i, 0);
  for (int i = 0; i < right.size(); ++i)
    grid->addWidget(right[i], i, 1);
  layout->addLayout(grid);

  popupNewFile = new QMenu(this);
  popupNewFile->setObjectName(QStringLiteral("popupNewFile"));
  popupOpenFile = new QMenu(this);
  popupOpenFile->setObjectName(QStringLiteral("popupOpenFile"));
  popupOpenProject = new QMenu(this);
  popupOpenProject->setObjectName(QStringLiteral("popupOpenProject"));

  // Takes the field by reference, so the new action is stored in the member named in the call.
  // addAction is needed for the keys: the shortcut context is measured from the widget the action
  // was added to.
  const auto action = [this](QAction *&member, const char *name) {
    member = new QAction(this);
    member->setObjectName(QLatin1String(name));
    // The main window holds actions with the same keys; inside this window these win.
    member->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(member);
  };
  action(actionInfos, "actionInfos");
  action(actionFeature, "actionFeature");
  action(actionExplorer, "actionExplorer");
  action(actionHelp, "actionHelp");
  action(actionOptions, "actionOptions");
  action(actionOpenProject, "actionOpenProject");
  action(actionOpenFile, "actionOpenFile");
  multiLanguage->Loaded();

  // FormCreate: the keys follow the main window's commands.
  actionOptions->setShortcuts(FMain->actionOptions->shortcuts());
  // The keys are copied, so a later change in the main window does not reach this window by
  // itself. actionHelp gets none here, because F1 is handled in event and keyPressEvent.
  actionInfos->setShortcuts(FMain->actionInfos->shortcuts());
  actionFeature->setShortcuts(FMain->actionFeature->shortcuts());
  actionExplorer->setShortcuts(FMain->actionExplorer->shortcuts());
  actionOpenProject->setShortcuts(FMain->actionProjectOpen->shortcuts());
  actionOpenFile->setShortcuts(FMain->actionOpenFile->shortcuts());
  // Looks a text up by its key and passes the German wording along as the default. The bytes are
  // read as UTF-8, which umlauts in a default need.
  const auto text = [this](const char *key, const char *defaultText) {
    return multiLanguage->GetString(QLatin1String(key), QString::fromUtf8(defaultText));
  };
  FTextExplorerHide = text("TextExplorerHide", "&Explorer ausblenden");
  FTextExplorerShow = text("TextExplorerShow", "&Explorer einblenden");
  FTextInfosHide = text("TextInfosHide", "&Informationen ausblenden");
  FTextInfosShow = text("TextInfosShow", "&Informationen einblenden");
  FTextFeaturesHide = text("TextFeaturesHide", "Fea&tures ausblenden");
  FTextFeaturesShow = text("TextFeaturesShow", "Fea&tures einblenden");
  // Wide enough for either text, so that toggling a panel leaves the window centred.
  const std::pair<QPushButton *, QStringList> panelButtons[] = {
      {buttonShowFeatures, {FTextFeaturesHide, FTextFeaturesShow}},
      {buttonShowExplorer, {FTextExplorerHide, FTextExplorerShow}},
      {buttonShowInfos, {FTextInfosHide, FTextInfosShow}}};
  for (const auto &[button, texts] : panelButtons) {
    // Each caption is put on the button in turn and its size hint measured; the larger becomes the
    // minimum width. The button is left with the second text, which is why UpdatePanelTexts has to
    // follow the loop.
    int width = 0;
    for (const QString &caption : texts) {
      button->setText(caption);
      width = std::max(width, button->sizeHint().width());
    }
    button->setMinimumWidth(width);
  }
  UpdatePanelTexts();

  connect(imageClose, &QToolButton::clicked, this, &QWidget::hide);
  connect(buttonNewFile, &QPushButton::clicked, this, &TformQuickMenu::buttonNewFileClick);
  connect(buttonOpenFile, &QPushButton::clicked, this, &TformQuickMenu::buttonOpenFileClick);
  connect(buttonOpenProject, &QPushButton::clicked, this, &TformQuickMenu::buttonOpenProjectClick);
  connect(buttonNewProject, &QPushButton::clicked, this, &TformQuickMenu::buttonNewProjectClick);
  connect(buttonShowFeatures, &QPushButton::clicked, this, &TformQuickMenu::buttonShowFeaturesClick);
  connect(buttonShowExplorer, &QPushButton::clicked, this, &TformQuickMenu::buttonShowExplorerClick);
  connect(buttonShowInfos, &QPushButton::clicked, this, &TformQuickMenu::buttonShowInfosClick);
  connect(buttonOptions, &QPushButton::clicked, this, &TformQuickMenu::buttonOptionsClick);
  connect(buttonHelp, &QPushButton::clicked, this, &TformQuickMenu::buttonHelpClick);
  connect(actionInfos, &QAction::triggered, this, &TformQuickMenu::buttonShowInfosClick);
  connect(actionFeature, &QAction::triggered, this, &TformQuickMenu::buttonShowFeaturesClick);
  connect(actionExplorer, &QAction::triggered, this, &TformQuickMenu::buttonShowExplorerClick);
  connect(actionHelp, &QAction::triggered, this, &TformQuickMenu::buttonHelpClick);
  connect(actionOptions, &QAction::triggered, this, &TformQuickMenu::buttonOptionsClick);
  // The shortcuts go straight to the main window's open commands, while the buttons of the same
  // purpose open a menu with the recent entries first.
  connect(actionOpenProject, &QAction::triggered, this, &TformQuickMenu::popupOpenProjectSelectClick);
  connect(actionOpenFile, &QAction::triggered, this, &TformQuickMenu::popupOpenFileSelectClick);
  // Comes after the captions and minimum widths are set, since the size follows from them.
  adjustSize();
}

void TformQuickMenu::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FormShow();
}

// The enabled states are a snapshot taken on each show. A command that changes its state while the
// window stays open is not followed until the next show, except in the menus, which FillPopups
// builds afresh.
void TformQuickMenu::FormShow() {
  FMain->QuickMenu().CenterQuickMenu();
  UpdatePanelTexts();
  // What the main window cannot do yet is not offered here either.
  buttonOpenProject->setEnabled(FMain->actionProjectOpen->isEnabled());
  actionOpenProject->setEnabled(FMain->actionProjectOpen->isEnabled());
  buttonNewProject->setEnabled(FMain->actionProjectNew->isEnabled());
  buttonOptions->setEnabled(FMain->actionOptions->isEnabled());
  actionOptions->setEnabled(FMain->actionOptions->isEnabled());
  // Only the action is switched, not buttonOpenFile: its menu also lists the recent files, and its
  // select entry gets its own state in FillPopups.
  actionOpenFile->setEnabled(FMain->actionOpenFile->isEnabled());
}

// The caption names what the next click will do, not the present state: a visible panel gets the
// hide text. It has to run after a toggle, as it reads the visibility at that moment.
void TformQuickMenu::UpdatePanelTexts() {
  buttonShowFeatures->setText(FMain->panelFeature->isVisible() ? FTextFeaturesHide : FTextFeaturesShow);
  buttonShowExplorer->setText(FMain->panelExplorer->isVisible() ? FTextExplorerHide : FTextExplorerShow);
  buttonShowInfos->setText(FMain->panelInfos->isVisible() ? FTextInfosHide : FTextInfosShow);
}

bool TformQuickMenu::event(QEvent *event) {
  // The main window's help key works application-wide; here F1 is ours, and
  // two shortcuts on one key would leave both silent.
  if (event->type() == QEvent::ShortcutOverride) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      // Accepting the override tells Qt not to treat the key as a shortcut. F1 then arrives as an
      // ordinary key press and is handled in keyPressEvent. F1 with a modifier is not claimed and
      // takes the usual way.
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

// Handles Escape and F1 only without modifiers; everything else goes to the base class, which lets
// unhandled keys pass on.
void TformQuickMenu::keyPressEvent(QKeyEvent *event) {
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F1) {
    buttonHelpClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Reacts to the left button only. Returning true ends the event here, so the label does not see
// that release; other events go through unchanged.
bool TformQuickMenu::eventFilter(QObject *watched, QEvent *event) {
  if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    hide();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Rebuilds all three menus, so the recent lists and enabled states are those of the moment of
// opening. clear() deletes the entries a menu made for itself, along with their connections, so
// repeated calls do not pile up handlers.
void TformQuickMenu::FillPopups() {
  popupNewFile->clear();
  // These are the main window's own actions, not copies: text, state and effect stay shared, and
  // clear() merely takes them out of this menu because they belong elsewhere.
  popupNewFile->addActions(FMain->menuFileNew->actions());

  popupOpenFile->clear();
  QAction *select = popupOpenFile->addAction(QStringLiteral("Datei auswählen"));
  select->setObjectName(QStringLiteral("popupOpenFileSelect"));
  select->setEnabled(FMain->actionOpenFile->isEnabled());
  connect(select, &QAction::triggered, this, &TformQuickMenu::popupOpenFileSelectClick);
  popupOpenFile->addSeparator();
  for (const QString &file : FMain->tbxMRUList.Items) {
    QAction *item = popupOpenFile->addAction(file);
    // The path is captured by value, because the loop variable is gone by the time the entry is
    // clicked and the list may have changed.
    connect(item, &QAction::triggered, this, [this, file] { FMain->DoOpenLatestFile(file); });
  }

  popupOpenProject->clear();
  QAction *selectProject = popupOpenProject->addAction(QStringLiteral("Projekt auswählen"));
  selectProject->setObjectName(QStringLiteral("popupOpenProjectSelect"));
  selectProject->setEnabled(FMain->actionProjectOpen->isEnabled());
  connect(selectProject, &QAction::triggered, this, &TformQuickMenu::popupOpenProjectSelectClick);
  popupOpenProject->addSeparator();
  // The recent projects open through the main window's own entries.
  for (QAction *recent : FMain->menuProjectLatest->actions()) {
    // An action without the "Recent" property yields an invalid variant, which reads as false, so
    // other entries of that menu are skipped.
    if (recent->isSeparator() || !recent->property("Recent").toBool())
      continue;
    QAction *item = popupOpenProject->addAction(recent->text());
    // Both states must allow it: a recent project that is enabled itself is still greyed out while
    // opening projects is disabled.
    item->setEnabled(recent->isEnabled() && FMain->actionProjectOpen->isEnabled());
    // The click triggers the original action. With that action as the receiver, Qt drops the
    // connection if the action is destroyed first.
    connect(item, &QAction::triggered, recent, &QAction::trigger);
  }
}

// Filling comes first, so the menu is measured with its final entries. It opens at the button's
// lower left corner: for a button 24 pixels high, 24 pixels below its top edge. popup() returns at
// once, so the menu has to outlive this call, which it does as a child of the window.
void TformQuickMenu::PopUp(QPushButton *button, QMenu *menu) {
  FillPopups();
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TformQuickMenu::buttonNewFileClick() { PopUp(buttonNewFile, popupNewFile); }
void TformQuickMenu::buttonOpenFileClick() { PopUp(buttonOpenFile, popupOpenFile); }
void TformQuickMenu::buttonOpenProjectClick() { PopUp(buttonOpenProject, popupOpenProject); }

void TformQuickMenu::buttonNewProjectClick() { FMain->actionProjectNew->trigger(); }
void TformQuickMenu::popupOpenFileSelectClick() { FMain->actionOpenFile->trigger(); }
void TformQuickMenu::popupOpenProjectSelectClick() { FMain->actionProjectOpen->trigger(); }

// Hides only if a document is open. With an empty list the window stays, so several panels can be
// switched one after the other.
void TformQuickMenu::HideForDocument() {
  if (!OpenedFileList.isEmpty())
    hide();
}

// Serves both the button and actionFeature. The caption is refreshed after the switch because it
// depends on the panel's new visibility; this also holds when the window has just been hidden, so
// the text is right for the next show.
void TformQuickMenu::buttonShowFeaturesClick() {
  HideForDocument();
  FMain->SidePanels().DoChangeFeatureStat(nullptr);
  UpdatePanelTexts();
}

void TformQuickMenu::buttonShowExplorerClick() {
  HideForDocument();
  FMain->SidePanels().DoChangeExplorerStat(nullptr);
  UpdatePanelTexts();
}

void TformQuickMenu::buttonShowInfosClick() {
  HideForDocument();
  FMain->SidePanels().DoChangeInfosStat(nullptr);
  UpdatePanelTexts();
}

// The window goes away before the command runs, so with a document open it does not float over
// what the command brings up.
void TformQuickMenu::buttonOptionsClick() {
  HideForDocument();
  FMain->actionOptions->trigger();
}

// Reached from the button, from actionHelp and from F1 in keyPressEvent, so all three behave
// alike.
void TformQuickMenu::buttonHelpClick() {
  HideForDocument();
  FMain->DoOpenHelp();
}
