// The quick information window: template hint, highlighter switcher and document switcher.
#include "app/uQuickInformation.h"

#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "app/DocumentSwitcher.h"
#include "app/uMainPanels.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

// Runs a small frameless tool window that shows one of three panels and closes itself without a
// click. The constructor builds all the panels hidden; ShowPanel picks one, and showing the window
// then leads through showEvent to FormShow, which places it, copies the main window's shortcuts
// for that panel and starts the timer. Every 100 ms timerCloseTimer checks which keys are still
// down, or counts ticks for the template hint, and ends in CloseWindow. FormShow and the timer
// both branch on Mode(), so ShowPanel has to come before show(). The pointer below is reset when
// the window it names is destroyed.
TformQuickInformation *formQuickInformation = nullptr;

namespace {

QLabel *Label(QWidget *parent, const char *name, const QString &caption = QString()) {
  QLabel *label = Named<QLabel>(parent, name);
  label->setText(caption);
  return label;
}

// The action is also added to the owner: a shortcut only works while its action belongs to a
// widget, and a parent alone does not do that.
QAction *Action(QWidget *owner, const char *name) {
  auto *action = new QAction(owner);
  action->setObjectName(QLatin1String(name));
  owner->addAction(action);
  return action;
}

// A picture of the style, drawn when the window first shows: the window is made at start and
// shown only when documents are switched.
class TStandardIconLabel : public QLabel {
public:
  TStandardIconLabel(QWidget *parent, QStyle::StandardPixmap icon) : QLabel(parent), FIcon(icon) {
    setMinimumSize(16, 16);
  }

protected:
  void showEvent(QShowEvent *event) override {
    // The picture is fetched on the first show and kept, so later shows skip the style call.
    if (pixmap().isNull())
      setPixmap(style()->standardIcon(FIcon).pixmap(16, 16));
    QLabel::showEvent(event);
  }

private:
  QStyle::StandardPixmap FIcon;
};

// The main key and the modifiers of a shortcut.
struct TKeyParts {
  // 0 stands for no key; timerCloseTimer tests for it before asking whether the key is down.
  int Key = 0;
  Qt::KeyboardModifiers Modifiers;
};

// Looks at the first key combination only. Ctrl+Shift+F9 gives Key_F9 with Control and Shift; a
// two-step sequence such as Ctrl+K, Ctrl+D gives K with Control. An empty sequence has no element
// 0 and gives Key 0 without modifiers.
TKeyParts Parts(const QKeySequence &sequence) {
  if (sequence.isEmpty())
    return {};
  const QKeyCombination combination = sequence[0];
  return {int(combination.key()), combination.keyboardModifiers()};
}

}  // namespace

// Needs a main window whose OpenedFiles(), Switcher() and GetString() already work, as all three
// are used while the panels are built.
TformQuickInformation::TformQuickInformation(TformMain *main)
    : QWidget(main, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FMain(main) {
  setObjectName(QStringLiteral("TformQuickInformation"));
  setWindowTitle(QStringLiteral("Information"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  panelAutoComplete = Named<QWidget>(this, "panelAutoComplete");
  auto *autoLayout = new QGridLayout(panelAutoComplete);
  labelAutoComplete = Label(panelAutoComplete, "labelAutoComplete",
                            QStringLiteral("Es ist eine Auto-Completion für folgende Eingabe möglich:"));
  labelAutoCompleteText = Label(panelAutoComplete, "labelAutoCompleteText");
  labelAutoCompleteKeyText = Label(panelAutoComplete, "labelAutoCompleteKeyText", QStringLiteral("Drücken Sie:"));
  labelAutoCompleteKey = Label(panelAutoComplete, "labelAutoCompleteKey");
  QFont bold = labelAutoCompleteText->font();
  bold.setBold(true);
  labelAutoCompleteText->setFont(bold);
  labelAutoCompleteKey->setFont(bold);
  autoLayout->addWidget(labelAutoComplete, 0, 0, 1, 2);
  autoLayout->addWidget(labelAutoCompleteText, 1, 0, 1, 2);
  autoLayout->addWidget(labelAutoCompleteKeyText, 2, 0);
  autoLayout->addWidget(labelAutoCompleteKey, 2, 1);
  layout->addWidget(panelAutoComplete);

  panelHighlighterSwitch = Named<QWidget>(this, "panelHighlighterSwitch");
  auto *switchLayout = new QVBoxLayout(panelHighlighterSwitch);
  listView = Named<QListWidget>(panelHighlighterSwitch, "listView");
  listView->setViewMode(QListView::ListMode);
  listView->setIconSize(QSize(16, 16));
  // Order and icons match the highlighter combo and the document icons.
  const QString captions[] = {QStringLiteral("Kein Highlighting"), QStringLiteral("HTML & PHP"),
                              QStringLiteral("CSS"),               QStringLiteral("Javascript"),
                              QStringLiteral("Smarty"),            QStringLiteral("SQL"),
                              QStringLiteral("XML"),               QStringLiteral("INI"),
                              QStringLiteral("Eigenes Highlighting")};
  // The icon list may not be filled yet when this window is made; it is requested here so that the
  // rows below find their pictures.
  if (main->OpenedFiles().imageListFileIcons.isEmpty())
    main->OpenedFiles().DoPublishOpenedFilesIcons();
  // The row number doubles as the index into the icon list and, in FormShow, as the index of the
  // highlighter combo, so the order must not change in one place alone. A row past the end of the
  // icon list stays without a picture.
  for (int i = 0; i < 9; ++i) {
    auto *item = new QListWidgetItem(captions[i], listView);
    if (i < main->OpenedFiles().imageListFileIcons.size())
      item->setIcon(main->OpenedFiles().imageListFileIcons[i]);
  }
  listView->item(0)->setText(main->GetString(QStringLiteral("NoHighlighting"), captions[0]));
  switchLayout->addWidget(listView);
  layout->addWidget(panelHighlighterSwitch);

  panelWindowSwitch = Named<QWidget>(this, "panelWindowSwitch");
  auto *windowLayout = new QGridLayout(panelWindowSwitch);
  labelWindowSwitchActive = Label(panelWindowSwitch, "labelWindowSwitchActive", QStringLiteral("Aktive Datei:"));
  labelWindow = Label(panelWindowSwitch, "labelWindow");
  labelWindow->setFont(bold);
  labelWindowA = Label(panelWindowSwitch, "labelWindowA");
  labelWindowB = Label(panelWindowSwitch, "labelWindowB");
  labelWindowB->setFont(bold);
  labelWindowC = Label(panelWindowSwitch, "labelWindowC");
  const QStyle::StandardPixmap images[] = {QStyle::SP_FileIcon, QStyle::SP_ArrowBack, QStyle::SP_FileIcon,
                                           QStyle::SP_ArrowForward};
  QLabel *labels[] = {labelWindow, labelWindowA, labelWindowB, labelWindowC};
  windowLayout->addWidget(labelWindowSwitchActive, 0, 0, 1, 2);
  // Picture i and label i share grid row i + 1, since row 0 holds the caption. So i = 1 puts the
  // back arrow and labelWindowA into row 2.
  for (int i = 0; i < 4; ++i) {
    auto *image = new TStandardIconLabel(panelWindowSwitch, images[i]);
    windowLayout->addWidget(image, i + 1, 0);
    windowLayout->addWidget(labels[i], i + 1, 1);
  }
  layout->addWidget(panelWindowSwitch);

  // The four actions start without keys; FormShow gives them those that fit the shown panel.
  actionWindowPrevious = Action(this, "actionWindowPrevious");
  actionWindowNext = Action(this, "actionWindowNext");
  actionHighlighterPrevious = Action(this, "actionHighlighterPrevious");
  actionHighlighterNext = Action(this, "actionHighlighterNext");
  connect(actionWindowPrevious, &QAction::triggered, &main->Switcher(), &TDocumentSwitcher::DoSetWindowPrevious);
  connect(actionWindowNext, &QAction::triggered, &main->Switcher(), &TDocumentSwitcher::DoSetWindowNext);
  // The callback is looked up on each trigger, not bound here, so it may be set or replaced after
  // construction; an empty one is skipped.
  connect(actionHighlighterPrevious, &QAction::triggered, this, [this] {
    if (OnHighlighterPrevious)
      OnHighlighterPrevious();
  });
  connect(actionHighlighterNext, &QAction::triggered, this, [this] {
    if (OnHighlighterNext)
      OnHighlighterNext();
  });
  timerClose = new QTimer(this);
  timerClose->setObjectName(QStringLiteral("timerClose"));
  timerClose->setInterval(100);
  connect(timerClose, &QTimer::timeout, this, &TformQuickInformation::timerCloseTimer);

  // The explicit hide matters: child widgets that were never hidden would all appear together with
  // the window, and Mode() would report 0 before any ShowPanel.
  for (QWidget *panel : {panelAutoComplete, panelHighlighterSwitch, panelWindowSwitch}) {
    panel->hide();
    panel->setEnabled(false);
  }
  multiLanguage->Loaded();
}

// The global is cleared only if it still names this window, so destroying another instance leaves
// it alone.
TformQuickInformation::~TformQuickInformation() {
  if (formQuickInformation == this)
    formQuickInformation = nullptr;
}

// A mode outside 0 to 2 leaves every panel hidden, and Mode() then returns -1. The size is
// adjusted last, to the one panel left, because FormShow computes the position from width() and
// height().
void TformQuickInformation::ShowPanel(int mode) {
  QWidget *panels[] = {panelAutoComplete, panelHighlighterSwitch, panelWindowSwitch};
  for (QWidget *panel : panels) {
    panel->hide();
    panel->setEnabled(false);
  }
  if (mode >= 0 && mode < 3) {
    panels[mode]->show();
    panels[mode]->setEnabled(true);
  }
  adjustSize();
}

// The panels themselves are the only record of the mode. isHidden() is asked instead of
// isVisible() because it reports a panel's own state: after ShowPanel(2), with the window still
// closed, isVisible() is false for all three, yet this returns 2.
int TformQuickInformation::Mode() const {
  if (!panelAutoComplete->isHidden())
    return 0;
  if (!panelHighlighterSwitch->isHidden())
    return 1;
  if (!panelWindowSwitch->isHidden())
    return 2;
  return -1;
}

void TformQuickInformation::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FormShow();
}

bool TformQuickInformation::event(QEvent *event) {
  // The hint must not take the keyboard from the document being typed in.
  if (event->type() == QEvent::WindowActivate && Mode() == 0) {
    // Without an active document there is nowhere to return the keyboard to, and the hint keeps
    // the activation.
    if (QMdiSubWindow *window = FMain->mdiArea->activeSubWindow()) {
      FMain->activateWindow();
      if (window->widget())
        window->widget()->setFocus();
    }
  }
  return QWidget::event(event);
}

// Puts the window into the lower right corner of the active document, 2 pixels inside both edges,
// or of the document area if none is active. For a client at (100, 50) of 800 x 600 and a window
// of 200 x 80, x is 100 + 800 - 200 - 2 = 698 and y is 50 + 600 - 80 - 2 = 568.
void TformQuickInformation::FormShow() {
  FTickCount = 0;
  QWidget *client = FMain->mdiArea->viewport();
  if (QMdiSubWindow *window = FMain->mdiArea->activeSubWindow())
    if (window->widget())
      client = window->widget();
  const QPoint origin = client->mapToGlobal(QPoint(0, 0));
  move(origin.x() + client->width() - width() - 2, origin.y() + client->height() - height() - 2);
  // Keys left from an earlier showing in another mode would still work in this window, so all four
  // are emptied before the mode sets its own.
  for (QAction *action : {actionWindowPrevious, actionWindowNext, actionHighlighterPrevious, actionHighlighterNext})
    action->setShortcuts({});
  switch (Mode()) {
  case 1:
    actionHighlighterPrevious->setShortcuts(FMain->actionHighlighterPrevious->shortcuts());
    actionHighlighterNext->setShortcuts(FMain->actionHighlighterNext->shortcuts());
    if (FMain->barOptionsHighlighter)
      listView->setCurrentRow(FMain->barOptionsHighlighter->currentIndex());
    // Row 8 is the last of the nine. Its caption is set on each showing, as the name of the own
    // highlighting can change while this window lives on.
    listView->item(8)->setText(FMain->FOwnHighlightingName.isEmpty()
                                   ? QStringLiteral("Eigenes Highlighting")
                                   : FMain->FOwnHighlightingName);
    timerClose->start();
    break;
  case 2:
    actionWindowPrevious->setShortcuts(FMain->actionPreviousWindow->shortcuts());
    actionWindowNext->setShortcuts(FMain->actionNextWindow->shortcuts());
    timerClose->start();
    break;
  case 0:
    labelAutoCompleteKey->setText(FMain->actionEditorAutoComplete
                                      ? FMain->actionEditorAutoComplete->shortcut().toString(QKeySequence::NativeText)
                                      : QString());
    timerClose->start();
    break;
  // With no panel chosen there is nothing to time, so the timer is not started.
  default:
    break;
  }
}

void TformQuickInformation::CloseWindow() {
  // Read before hide(), which takes the activation away. The main window is activated only if this
  // one had the keyboard, so closing by timer does not pull the user out of another program.
  const bool hadKeyboard = isActiveWindow();
  hide();
  if (hadKeyboard) {
    FMain->activateWindow();
    if (QMdiSubWindow *window = FMain->mdiArea->activeSubWindow())
      if (window->widget())
        window->widget()->setFocus();
  }
}

// If FApplicationEvents is null, no key counts as held, and modes 1 and 2 close on the next tick.
void TformQuickInformation::timerCloseTimer() {
  const TMainPanelEvents *keys = FMain->FApplicationEvents;
  const auto held = [keys](int key) { return keys && keys->KeyHeld(key); };
  // One of the modifiers is enough here, unlike in shortcutHeld below, which wants them all.
  const auto modifierHeld = [&held](Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) && held(Qt::Key_Shift)) ||
           ((modifiers & Qt::ControlModifier) && held(Qt::Key_Control)) ||
           ((modifiers & Qt::AltModifier) && held(Qt::Key_Alt));
  };
  switch (Mode()) {
  case 1: {
    // A shortcut is held while its key and every modifier it contains are down.
    const auto shortcutHeld = [&held](const QKeySequence &sequence) {
      const TKeyParts parts = Parts(sequence);
      // With Ctrl+Shift+F9, letting go of Shift alone already ends the hold. The test for 0 keeps
      // an action without a shortcut from holding the window open.
      return parts.Key != 0 && held(parts.Key) &&
             (!(parts.Modifiers & Qt::ShiftModifier) || held(Qt::Key_Shift)) &&
             (!(parts.Modifiers & Qt::ControlModifier) || held(Qt::Key_Control)) &&
             (!(parts.Modifiers & Qt::AltModifier) || held(Qt::Key_Alt));
    };
    if (!shortcutHeld(actionHighlighterPrevious->shortcut()) && !shortcutHeld(actionHighlighterNext->shortcut())) {
      timerClose->stop();
      // Leaves the list enabled for the next opening, whatever state it had during this one.
      listView->setEnabled(true);
      CloseWindow();
    }
    break;
  }
  case 2:
    // In keyboard mode Control alone decides, whatever the shortcuts are. The flag is cleared on
    // closing, so it has to be set anew for each opening that wants it.
    if (FKeyboardMode) {
      if (held(Qt::Key_Control))
        break;
      timerClose->stop();
      FKeyboardMode = false;
      CloseWindow();
    } else {
      bool something = false;
      for (QAction *action : {actionWindowPrevious, actionWindowNext}) {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        // Only the first two shortcuts of each action are looked at. Any one key or modifier of
        // them keeps the window open: with Ctrl+Tab, holding Ctrl is enough, so Tab can be
        // released and pressed again to step on.
        for (int i = 0; i < std::min<qsizetype>(2, shortcuts.size()); ++i) {
          const TKeyParts parts = Parts(shortcuts[i]);
          if ((parts.Key != 0 && held(parts.Key)) || modifierHeld(parts.Modifiers))
            something = true;
        }
      }
      if (!something) {
        timerClose->stop();
        CloseWindow();
      } else if (FPendingPrevious) {
        // The flag is cleared before the step, so one request makes one step. A tick takes at most
        // one; if both are set, previous goes first and next waits for the following tick.
        FPendingPrevious = false;
        FMain->Switcher().DoSetWindowPrevious();
      } else if (FPendingNext) {
        FPendingNext = false;
        FMain->Switcher().DoSetWindowNext();
      }
    }
    break;
  case 0:
    // The count is compared before it is raised: the first tick sees 0, the 36th sees 35 and the
    // 37th sees 36, which closes the window after 37 x 100 ms.
    if (FTickCount > 35) {
      timerClose->stop();
      CloseWindow();
    }
    ++FTickCount;
    break;
  default:
    timerClose->stop();
    break;
  }
}
