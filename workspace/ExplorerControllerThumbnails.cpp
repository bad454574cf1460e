// The explorer's thumbnail view: which folder it shows, the build's progress, opening a picture, F5.
#include "workspace/ExplorerController.h"

#include "services/FrameHost.h"
#include "services/widgets/hvImageListView.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QShortcut>

void TExplorerController::ExplorerThumbnailsRefresh(const QString &folder) {
  // Events are processed during a build: a second build would clear the
  // items the first one is still adding to.
  if (FThumbnailsBusy)
    return;
  listViewExplorerThumbnails->SetPath(folder);
  // The computer folder holds no pictures; a folder that is gone keeps what was shown.
  QString path = folder;
  while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
    path.chop(1);
  if (path == kMyComputerRoot) {
    listViewExplorerThumbnails->clear();
    return;
  }
  FThumbnailsBusy = true;
  listViewExplorerThumbnails->Refresh();
  FThumbnailsBusy = false;
}

void TExplorerController::ExplorerThumbnailsWorkBegin(int) {
  barExplorerLeftBottomProgressbar->setMaximum(100);
  barExplorerLeftBottomProgressbar->setValue(0);
}

void TExplorerController::ExplorerThumbnailsWork(int percent, bool &goOn) {
  barExplorerLeftBottomProgressbar->setValue(percent);
  QCoreApplication::processEvents();
  // Another view chosen meanwhile stops the build after this file.
  goOn = !listViewExplorerThumbnails->isHidden();
}

void TExplorerController::ExplorerThumbnailsWorkEnd() { barExplorerLeftBottomProgressbar->setValue(100); }

void TExplorerController::DoThumbnailsOpen() {
  const QString fileName = listViewExplorerThumbnails->GetSelectedFileName();
  if (!fileName.isEmpty())
    FFrame.OpenFile(fileName);
}

void TExplorerController::ConnectThumbnails() {
  ThvImageListView *view = listViewExplorerThumbnails;
  view->ImgTypes = hvItAll;
  view->OnWorkBegin = [this](QObject *, int filesCount) { ExplorerThumbnailsWorkBegin(filesCount); };
  view->OnWork = [this](QObject *, int, const QString &, int, int percent, bool &goOn) {
    ExplorerThumbnailsWork(percent, goOn);
  };
  view->OnWorkEnd = [this](QObject *, int) { ExplorerThumbnailsWorkEnd(); };
  connect(view, &QListWidget::itemDoubleClicked, this, [this] { DoThumbnailsOpen(); });
  connect(popupThumbnailsOpen, &QAction::triggered, this, [this] { DoThumbnailsOpen(); });
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint &point) { popupThumbnails->popup(view->viewport()->mapToGlobal(point)); });
  auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), view, nullptr, nullptr, Qt::WidgetShortcut);
  connect(refresh, &QShortcut::activated, this,
          [this] { ExplorerThumbnailsRefresh(barExplorerLeftDrivesComboBox->currentText() + QLatin1Char('/')); });
}
