// The main window closing one of its document windows: the save question, side data and the answers for all.
#include "services/FileHelpers.h"
#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "documents/uChildClose.h"
#include "app/uMainChildren.h"
#include "services/uMainLists.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {

// The document window as the close handling sees it.
class TChildClosing : public TClosingDocument {
public:
  TChildClosing(TformMain &main, TformChild &child) : FMain(main), FChild(child) {}
  QString Name() const override { return FChild.FileName(); }
  // An untitled document counts as having no file, even when a file of the same name exists on
  // disk.
  bool FileExists() const override { return !FChild.Untitled() && QFileInfo(Name()).isFile(); }
  bool FileLocked() const override { return IsFileLockedForReading(Name()) || IsFileLockedForWriting(Name()); }
  bool Modified() const override { return FChild.srcEdit->Modified(); }
  bool Save() override { return FMain.SaveDocumentInPlace(&FChild); }
  bool SaveAs() override { return FMain.SaveDocumentAs(&FChild); }
  // Bookmarks, colour lines, caret position and notes are all stored under the file name, so an
  // untitled document stores nothing.
  void StoreSideData() override {
    if (FChild.Untitled())
      return;
    FChild.SaveBookmarks(Name());
    FChild.SaveColorLines(Name());
    FChild.RememberCaretPosition(Name(), CursorPositions);
    FChild.SaveNotes(Name());
  }
  void Unregister() override { FMain.OpenedFiles().RemoveFromOpenedFiles(Name()); }

private:
  TformMain &FMain;
  TformChild &FChild;
};

// The four flags are filled in by position, so their order must match the fields of TCloseRun.
TCloseRun RunOf(const TformMain &main) {
  return {main.FCloseNoToAll, main.FCloseYesToAll, main.FCloseStop, main.FCloseContinue};
}

void Store(TformMain &main, const TCloseRun &run) {
  main.FCloseNoToAll = run.NoToAll;
  main.FCloseYesToAll = run.YesToAll;
  main.FCloseStop = run.Stop;
  main.FCloseContinue = run.Continue;
}

// Starts at the widget itself and climbs its parents; null when no subwindow encloses it.
QMdiSubWindow *SubWindowOf(QWidget *widget) {
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (auto *window = qobject_cast<QMdiSubWindow *>(w))
      return window;
  return nullptr;
}

}  // namespace

bool TMainHost::CloseDocumentWindow(TformChild &child) {
  // A document window outside this main window closes without its questions.
  if (child.window() != &FMain)
    return true;
  if (child.advTabSet && child.advTabSet->currentIndex() != 0)
    child.advTabSet->setCurrentIndex(0);
  CurrentChild = &child;
  TChildClosing document(FMain, child);
  TCloseRun run = RunOf(FMain);
  const TCloseResult result = CloseDocument(
      document, run,
      [this](const QString &name) {
        return AskSaveDocument(&FMain, name,
                               FMain.GetString(QStringLiteral("SaveFile"), QStringLiteral("Datei '%s' speichern?")));
      },
      [this](const QString &name) { return AskSaveLockedFile(FMain, name); },
      [this, &run] {
        // Every other document, last tab first, through its own close handling.
        Store(FMain, run);
        // Closing a window can shorten the list, so it is walked from the end. FCloseStop is read
        // again before each round, and a stop set during one close ends the rest.
        for (int i = int(OpenedFileList.size()) - 1; i >= 0 && !FMain.FCloseStop; --i) {
          // With three entries, a close at index 2 that leaves one entry makes index 1 invalid; it
          // is skipped and 0 still gets its turn.
          if (i >= OpenedFileList.size())
            continue;
          TformChild *other = FindChild(FMain, OpenedFileList[i]);
          QMdiSubWindow *window = other ? SubWindowOf(other) : nullptr;
          if (!window)
            continue;
          CurrentChild = other;
          FMain.mdiArea->setActiveSubWindow(window);
          window->close();
        }
        // Takes over the flags as the other closes left them; otherwise the old copy would
        // overwrite them below.
        run = RunOf(FMain);
      });
  Store(FMain, run);
  if (result == TCloseResult::Stay)
    return false;
  // The loop above may have made another document current; that one is left alone.
  if (CurrentChild == &child)
    CurrentChild = nullptr;
  return true;
}
