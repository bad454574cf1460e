// Next and previous document in tab order, Ctrl+Tab and Ctrl+F6, and the labels of the quick information window.
#include "app/uMain.h"

#include "app/uMainPanels.h"
#include "app/uQuickInformation.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A name cut to its first `kept` characters and "..." when longer than `limit`.
QString Cut(const QString &fileName, int limit, int kept) {
  const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
  return name.size() > limit ? name.left(kept) + QStringLiteral("...") : name;
}

}  // namespace

TformQuickInformation *TformMain::QuickInformation() const {
  if (!formQuickInformation)
    formQuickInformation = new TformQuickInformation(const_cast<TformMain *>(this));
  return formQuickInformation;
}

void TformMain::UpdateQuickSwitchLabels(int index) {
  const int count = int(OpenedFileList.size());
  if (index < 0 || index >= count)
    return;
  TformQuickInformation *quick = QuickInformation();
  quick->labelWindow->setText(Cut(OpenedFileList[index], 20, 17));
  quick->labelWindowA->setText(Cut(OpenedFileList[index == 0 ? count - 1 : index - 1], 21, 18));
  quick->labelWindowB->setText(Cut(OpenedFileList[index], 17, 14));
  quick->labelWindowC->setText(Cut(OpenedFileList[index == count - 1 ? 0 : index + 1], 21, 18));
  {
    // The document of this index is already active: selecting its tab must not
    // count as a tab change.
    const QSignalBlocker blocker(tabControlFiles);
    tabControlFiles->setCurrentIndex(index);
  }
  if (QTreeWidgetItem *row = Explorer().listViewExplorerOpenedFiles->topLevelItem(index))
    Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
}

void TformMain::ActivateNextDocument() {
  TMainDocument *document = ActiveDocument();
  const int index = document ? OpenedFileIndex(document->DocumentFileName()) : -1;
  if (index < 0)
    return;
  const int next = index + 1 < OpenedFileList.size() ? index + 1 : 0;
  ActivateDocumentWindow(DocumentWindow(OpenedFileList[next]));
  UpdateQuickSwitchLabels(next);
}

void TformMain::ActivatePreviousDocument() {
  TMainDocument *document = ActiveDocument();
  const int index = document ? OpenedFileIndex(document->DocumentFileName()) : -1;
  if (index < 0)
    return;
  const int previous = index > 0 ? index - 1 : int(OpenedFileList.size()) - 1;
  ActivateDocumentWindow(DocumentWindow(OpenedFileList[previous]));
  UpdateQuickSwitchLabels(previous);
}

void TformMain::DoSetWindowNext() { ActivateNextDocument(); }
void TformMain::DoSetWindowPrevious() { ActivatePreviousDocument(); }

namespace {

void WindowStep(TformMain &main, bool next, bool fromMenu) {
  TMainDocument *document = main.ActiveDocument();
  if (!document)
    return;
  const int index = main.OpenedFileIndex(document->DocumentFileName());
  if (index < 0)
    return;
  main.UpdateQuickSwitchLabels(index);
  TformQuickInformation *quick = main.QuickInformation();
  quick->timerClose->stop();
  if (quick->isVisible() && quick->Mode() == 0)
    quick->hide();
  if (fromMenu) {
    quick->FPendingNext = next;
    quick->FPendingPrevious = !next;
  }
  if (quick->isVisible()) {
    // Already switching: the window's own keys step; keep it closing by itself.
    quick->timerClose->start();
    return;
  }
  if (next)
    main.DoSetWindowNext();
  else
    main.DoSetWindowPrevious();
  quick->ShowPanel(2);
  quick->show();
  quick->raise();
  // Active, so that the window's own copies of the shortcuts step.
  quick->activateWindow();
}

}  // namespace

void TformMain::DoWindowNext(bool fromMenu) { WindowStep(*this, true, fromMenu); }
void TformMain::DoWindowPrevious(bool fromMenu) { WindowStep(*this, false, fromMenu); }

// Every event of the program passes here first. Ctrl+Tab and Ctrl+F6 step
// through the documents in tab order before the document area can use them.
bool TformMain::ApplicationMessage(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress || FDestroyed)
    return false;
  auto *key = static_cast<QKeyEvent *>(event);
  if (!(key->modifiers() & Qt::ControlModifier))
    return false;
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (!tab && key->key() != Qt::Key_F6)
    return false;
  // Only in the main window and its switcher; dialogs keep their own Ctrl+Tab.
  auto *widget = qobject_cast<QWidget *>(watched);
  TformQuickInformation *quick = QuickInformation();
  if (!widget || (widget->window() != this && widget->window() != quick))
    return false;
  if (quick->isVisible() && quick->Mode() == 0) {
    quick->timerClose->stop();
    quick->hide();
  }
  quick->FKeyboardMode = true;
  const bool backwards = (key->modifiers() & Qt::ShiftModifier) || key->key() == Qt::Key_Backtab;
  if (quick->isVisible()) {
    if (backwards)
      DoSetWindowPrevious();
    else
      DoSetWindowNext();
  } else if (backwards) {
    DoWindowPrevious();
  } else {
    DoWindowNext();
  }
  return true;
}

void SetupDocumentSwitching(TformMain &m) {
  // The menu items record their step for the switcher; shortcuts run the actions directly.
  QObject::disconnect(m.menuWindowNext, &QAction::triggered, m.actionNextWindow, &QAction::trigger);
  QObject::disconnect(m.menuWindowPrevious, &QAction::triggered, m.actionPreviousWindow, &QAction::trigger);
  QObject::connect(m.menuWindowNext, &QAction::triggered, &m, [&m] { m.DoWindowNext(true); });
  QObject::connect(m.menuWindowPrevious, &QAction::triggered, &m, [&m] { m.DoWindowPrevious(true); });
  QObject::connect(m.actionNextWindow, &QAction::triggered, &m, [&m] { m.DoWindowNext(false); });
  QObject::connect(m.actionPreviousWindow, &QAction::triggered, &m, [&m] { m.DoWindowPrevious(false); });
  // Second shortcuts beside the ones from the shortcuts file.
  const std::pair<QAction *, QKeySequence> seconds[] = {{m.actionNextWindow, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                                                        {m.actionPreviousWindow, QKeySequence(Qt::CTRL | Qt::Key_PageUp)}};
  for (const auto &[action, second] : seconds) {
    QList<QKeySequence> shortcuts = action->shortcuts();
    if (shortcuts.isEmpty())
      shortcuts << QKeySequence();
    if (!shortcuts.contains(second))
      shortcuts << second;
    action->setShortcuts(shortcuts);
  }
  m.QuickInformation();
}
