// The main window's first show: command-line files, the documents of the last
// session, the start assistant and the quick menu.
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "app/uMain.h"
#include "app/QuickMenuTray.h"
#include "workspace/ShellCtrls.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Makes the document window the current one and brings it to the front.
void BringToFront(TformMain &main, QMdiSubWindow *window) {
  if (auto *child = qobject_cast<TformChild *>(window->widget()))
    CurrentChild = child;
  main.ActivateDocumentWindow(window);
  if (CurrentChild && CurrentChild == window->widget() && CurrentChild->GetActiveEditor())
    CurrentChild->GetActiveEditor()->setFocus();
}

// How long the first show waits for the window system to show the window.
constexpr int kDrawWaitMs = 1000;

// Ends the wait as soon as the window system shows the window.
class TExposeWatcher : public QObject {
public:
  TExposeWatcher(QWindow *window, QEventLoop &loop) : FLoop(loop) { window->installEventFilter(this); }

  // The window drew itself on the expose that ended the wait.
  bool Drawn() const { return FDrawn; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The widget draws itself on this very event; the loop ends after it.
    if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
      FDrawn = true;
      FLoop.quit();
    }
    return false;
  }

private:
  QEventLoop &FLoop;
  bool FDrawn = false;
};

// Waits a short while at most until the window system shows the window, which is drawn then;
// a minimised window is not shown, so nothing is waited for. Input waits until after.
void WaitUntilDrawn(QWidget &window) {
  QWindow *handle = window.windowHandle();
  if (!handle || window.isMinimized())
    return;
  if (!handle->isExposed()) {
    QEventLoop loop;
    TExposeWatcher watcher(handle, loop);
    QTimer::singleShot(kDrawWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Drawing it once more would only cost the time of a whole window.
    if (watcher.Drawn())
      return;
  }
  if (handle->isExposed())
    window.repaint();
}

// The place the window was given counted with a size it may not have: it cannot be smaller than
// its contents need. Placed anew with that size, it lies on the screen's free area as far as it
// fits there.
void KeepOnScreen(QWidget &window) {
  const QSize size = window.size().expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize());
  const QScreen *screen = QGuiApplication::screenAt(window.geometry().center());
  if (!screen)
    screen = window.screen();
  if (!screen)
    return;
  // The frame, as far as it is known yet, belongs on the screen too.
  const QRect frame = window.frameGeometry(), client = window.geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                         frame.bottom() - client.bottom());
  // Never smaller than the contents need: a window wider than the screen starts at its left edge.
  const QRect wanted(frame.topLeft(), size.grownBy(margins));
  const QRect placed =
      QRect(FitRectIntoArea(wanted, screen->availableGeometry()).topLeft(), wanted.size()).marginsRemoved(margins);
  if (placed != client)
    window.setGeometry(placed);
}

// A window that comes back from maximised or minimised takes its old place with the size its
// contents need now, which may reach past the screen: it is placed anew then.
class TRestoredPlacement : public QObject {
public:
  explicit TRestoredPlacement(QWidget *window) : QObject(window), FWindow(window) { window->installEventFilter(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == FWindow && event->type() == QEvent::WindowStateChange &&
        !(FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
      QTimer::singleShot(0, this, [this] { KeepOnScreen(*FWindow); });
    return false;
  }

private:
  QWidget *FWindow;
};

}  // namespace

QStringList TformMain::CollectCommandLineFiles(const QStringList &args) {
  QStringList names;
  QString joined;
  QStringList pieces;  // the arguments joined so far, none of them a file yet
  const auto keepPieces = [&] {
    for (const QString &piece : std::as_const(pieces))
      if (const QString name = TrimQuotesAndBlanks(piece.trimmed()); !name.isEmpty())
        names << QFileInfo(name).absoluteFilePath();
    pieces.clear();
    joined.clear();
  };
  for (int i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    if (QFileInfo(a).isFile()) {
      keepPieces();
      names << QFileInfo(a).absoluteFilePath();
      continue;
    }
    joined = TrimQuotesAndBlanks((joined + QLatin1Char(' ') + a).trimmed());
    pieces << a;
    if (QFileInfo(joined).isFile()) {
      names << QFileInfo(joined).absoluteFilePath();
      pieces.clear();
      joined.clear();
    }
  }
  keepPieces();
  return names;
}

void TformMain::setVisible(bool visible) {
  const bool firstShow = visible && FShowCount == 0 && !isVisible();
  QMainWindow::setVisible(visible);
  if (!firstShow || !isVisible())
    return;
  // The panels shown with the window count in its minimum size only once their layouts have run:
  // run before the first draw, they give a window placed by its own size the size its contents
  // need, so that it is laid out and drawn once at that size instead of again after growing.
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The start assistant and the documents come over a window the user already sees, not over
  // an empty screen.
  WaitUntilDrawn(*this);
  // Only the drawn window has the size its contents need; the first documents and lists, and a
  // window manager's frame, can still widen it: once the first-show work has set up, the place is
  // checked again, while the start assistant is up.
  KeepOnScreen(*this);
  QTimer::singleShot(0, this, [this] { KeepOnScreen(*this); });
  new TRestoredPlacement(this);
  FormShow(FCommandLine);
}

void TformMain::FormShow(const QStringList &args) {
  if (FShowCount > 0)
    return;
  ++FShowCount;

  // A first start opens what exists and passes over the rest in silence.
  QStringList names = CollectCommandLineFiles(args);
  names.removeIf([](const QString &name) { return !QFileInfo(name).isFile(); });
  Host().SetPanelUpdateLock(true);
  for (const QString &name : names)
    CreateMDIChild(name);
  const bool fromCommandLine = !names.isEmpty();

  if (SettingsIni && ReadSettingBool(*SettingsIni, kOther, QStringLiteral("ReOpenFiles"))) {
    QStringList reopen;
    ReadProgramLines(UserDataPath(QStringLiteral("data/reopen.dat")), reopen);
    for (const QString &file : reopen) {
      if (file.isEmpty() || DocumentWindow(file) || !QFileInfo(file).isFile())
        continue;
      CreateMDIChild(file);
    }
    const QString active = ReadSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile")).trimmed();
    if (!active.isEmpty() && QFileInfo(active).isFile()) {
      const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
      for (int i = windows.size() - 1; i >= 0; --i) {
        auto *document = dynamic_cast<TMainDocument *>(windows[i]->widget());
        if (document && SameFileName(document->DocumentFileName(), active)) {
          BringToFront(*this, windows[i]);
          break;
        }
      }
    }
  }

  if (fromCommandLine) {
    // The last name of the command line ends up active.
    for (const QString &name : names)
      for (QMdiSubWindow *window : mdiArea->subWindowList()) {
        auto *document = dynamic_cast<TMainDocument *>(window->widget());
        if (document && SameFileName(document->DocumentFileName(), name))
          BringToFront(*this, window);
      }
  } else if (SettingsIni && ReadSettingBool(*SettingsIni, kOther, QStringLiteral("Assistent"))) {
    const bool firstStart = ReadSettingBool(*SettingsIni, kOther, QStringLiteral("FirstStart"));
    if (firstStart)
      WriteSettingBool(*SettingsIni, kOther, QStringLiteral("FirstStart"), false);
    ShowStartAssistant(firstStart);
  }

  if (OpenedFileList.isEmpty())
    QuickMenu().ShowQuickMenu();
  Host().SetPanelUpdateLock(false);
  for (TShellListView *list : {Explorer().listViewExplorerLeft, Explorer().listViewExplorerRight})
    list->SetAutoRefresh(true);
}
