// Next and previous document in tab order, Ctrl+Tab and Ctrl+F6, and the labels of the quick information window.
#include "app/DocumentSwitcher.h"

#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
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

TDocumentSwitcher::TDocumentSwitcher(TformMain &main) : QObject(&main), FMain(main) {}

TformQuickInformation *TDocumentSwitcher::QuickInformation() const {
  if (!formQuickInformation)
    formQuickInformation = new TformQuickInformation(&FMain);
  return formQuickInformation;
}

void TDocumentSwitcher::UpdateQuickSwitchLabels(int index) {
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
    const QSignalBlocker blocker(FMain.tabControlFiles);
    FMain.tabControlFiles->setCurrentIndex(index);
  }
  if (QTreeWidgetItem *row = FMain.Explorer().listViewExplorerOpenedFiles->topLevelItem(index))
    FMain.Explorer().listViewExplorerOpenedFiles->setCurrentItem(row);
}

void TDocumentSwitcher::ActivateNextDocument() {
  TMainDocument *document = FMain.Host().ActiveDocument();
  const int index = document ? FMain.OpenedFiles().OpenedFileIndex(document->DocumentFileName()) : -1;
  if (index < 0)
    return;
  const int next = index + 1 < OpenedFileList.size() ? index + 1 : 0;
  FMain.ActivateDocumentWindow(FMain.DocumentWindow(OpenedFileList[next]));
  UpdateQuickSwitchLabels(next);
}

void TDocumentSwitcher::ActivatePreviousDocument() {
  TMainDocument *document = FMain.Host().ActiveDocument();
  const int index = document ? FMain.OpenedFiles().OpenedFileIndex(document->DocumentFileName()) : -1;
  if (index < 0)
    return;
  const int previous = index > 0 ? index - 1 : int(OpenedFileList.size()) - 1;
  FMain.ActivateDocumentWindow(FMain.DocumentWindow(OpenedFileList[previous]));
  UpdateQuickSwitchLabels(previous);
}

void TDocumentSwitcher::DoSetWindowNext() { ActivateNextDocument(); }
void TDocumentSwitcher::DoSetWindowPrevious() { ActivatePreviousDocument(); }

void TDocumentSwitcher::WindowStep(bool next, bool fromMenu) {
  TMainDocument *document = FMain.Host().ActiveDocument();
  if (!document)
    return;
  const int index = FMain.OpenedFiles().OpenedFileIndex(document->DocumentFileName());
  if (index < 0)
    return;
  UpdateQuickSwitchLabels(index);
  TformQuickInformation *quick = QuickInformation();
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
    DoSetWindowNext();
  else
    DoSetWindowPrevious();
  quick->ShowPanel(2);
  quick->show();
  quick->raise();
  // Active, so that the window's own copies of the shortcuts step.
  quick->activateWindow();
}

void TDocumentSwitcher::DoWindowNext(bool fromMenu) { WindowStep(true, fromMenu); }
void TDocumentSwitcher::DoWindowPrevious(bool fromMenu) { WindowStep(false, fromMenu); }

// Every event of the program passes here first. Ctrl+Tab and Ctrl+F6 step
// through the documents in tab order before the document area can use them.
bool TDocumentSwitcher::ApplicationMessage(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress || FMain.FDestroyed)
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
  if (!widget || (widget->window() != &FMain && widget->window() != quick))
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

void TDocumentSwitcher::ConnectCommands() {
  // The menu items record their step for the switcher; shortcuts run the actions directly.
  QObject::disconnect(FMain.menuWindowNext, &QAction::triggered, FMain.actionNextWindow, &QAction::trigger);
  QObject::disconnect(FMain.menuWindowPrevious, &QAction::triggered, FMain.actionPreviousWindow, &QAction::trigger);
  connect(FMain.menuWindowNext, &QAction::triggered, this, [this] { DoWindowNext(true); });
  connect(FMain.menuWindowPrevious, &QAction::triggered, this, [this] { DoWindowPrevious(true); });
  connect(FMain.actionNextWindow, &QAction::triggered, this, [this] { DoWindowNext(false); });
  connect(FMain.actionPreviousWindow, &QAction::triggered, this, [this] { DoWindowPrevious(false); });
  // Second shortcuts beside the ones from the shortcuts file.
  const std::pair<QAction *, QKeySequence> seconds[] = {{FMain.actionNextWindow, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                                                        {FMain.actionPreviousWindow, QKeySequence(Qt::CTRL | Qt::Key_PageUp)}};
  for (const auto &[action, second] : seconds) {
    QList<QKeySequence> shortcuts = action->shortcuts();
    if (shortcuts.isEmpty())
      shortcuts << QKeySequence();
    if (!shortcuts.contains(second))
      shortcuts << second;
    action->setShortcuts(shortcuts);
  }
}
