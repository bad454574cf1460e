// A document window closing inside the main window: the save question, side data and the answers for all.
#include "app/uHelpFunctions.h"
#include "app/uMain.h"
#include "app/uMainLists.h"
#include "documents/uChildClose.h"
#include "documents/uChildOpen.h"

#include <QCloseEvent>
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
  // The untitled check comes first, so an untitled document counts as missing even when a file of
  // the same name happens to lie on disk. A directory of that name does not count either.
  bool FileExists() const override { return !FChild.Untitled() && QFileInfo(Name()).isFile(); }
  bool FileLocked() const override { return IsFileLockedForReading(Name()) || IsFileLockedForWriting(Name()); }
  bool Modified() const override { return FChild.srcEdit->Modified(); }
  bool Save() override { return FMain.SaveDocumentInPlace(&FChild); }
  bool SaveAs() override { return FMain.SaveDocumentAs(&FChild); }
  void StoreSideData() override {
    // The name of an untitled document belongs to no file, so nothing may be stored under it.
    if (FChild.Untitled())
      return;
    FChild.SaveBookmarks(Name());
    FChild.SaveColorLines(Name());
    FChild.RememberCaretPosition(Name(), CursorPositions);
  }
  void Unregister() override { FMain.RemoveFromOpenedFiles(Name()); }

private:
  TformMain &FMain;
  TformChild &FChild;
};

// Fills TCloseRun by position, so the order of its fields must match the order here. All four are
// bools, and a swap would still compile.
TCloseRun RunOf(const TformMain &main) {
  return {main.FCloseNoToAll, main.FCloseYesToAll, main.FCloseStop, main.FCloseContinue};
}

void Store(TformMain &main, const TCloseRun &run) {
  main.FCloseNoToAll = run.NoToAll;
  main.FCloseYesToAll = run.YesToAll;
  main.FCloseStop = run.Stop;
  main.FCloseContinue = run.Continue;
}

QMdiSubWindow *SubWindowOf(QWidget *widget) {
  for (QWidget *w = widget; w; w = w->parentWidget())
    if (auto *window = qobject_cast<QMdiSubWindow *>(w))
      return window;
  return nullptr;
}

}  // namespace

void TDocumentWindow::closeEvent(QCloseEvent *event) {
  auto *main = qobject_cast<TformMain *>(window());
  if (!main) {
    QWidget::closeEvent(event);
    return;
  }
  if (advTabSet && advTabSet->currentIndex() != 0)
    advTabSet->setCurrentIndex(0);
  CurrentChild = this;
  TChildClosing document(*main, *this);
  TCloseRun run = RunOf(*main);
  const TCloseResult result = CloseDocument(
      document, run,
      [main](const QString &name) {
        return AskSaveDocument(main, name, main->GetString(QStringLiteral("SaveFile"), QStringLiteral("Datei '%s' speichern?")));
      },
      [main](const QString &name) { return AskSaveLockedFile(*main, name); },
      [main, &run] {
        // Every other document, last tab first, through its own close handling.
        Store(*main, run);
        for (int i = int(OpenedFileList.size()) - 1; i >= 0 && !main->FCloseStop; --i) {
          // A nested close can take more than one entry off the list, so the index is checked
          // again: with i at 3 and two entries left, the loop just counts on down.
          if (i >= OpenedFileList.size())
            continue;
          TformChild *other = FindChild(*main, OpenedFileList[i]);
          QMdiSubWindow *window = other ? SubWindowOf(other) : nullptr;
          if (!window)
            continue;
          CurrentChild = other;
          main->mdiArea->setActiveSubWindow(window);
          // Runs closeEvent of the other window before returning. That call stores its answers in
          // the main window, where the loop condition reads FCloseStop.
          window->close();
        }
        // Fetches what the nested closes answered. Without it the Store after CloseDocument would
        // overwrite their answers with the older local ones.
        run = RunOf(*main);
      });
  Store(*main, run);
  if (result == TCloseResult::Stay) {
    event->ignore();
    return;
  }
  // Nested closes set CurrentChild to other documents, so it is cleared only while it still points
  // to this window.
  if (CurrentChild == this)
    CurrentChild = nullptr;
  event->accept();
}
