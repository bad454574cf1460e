// The document window's include-file scan: starting it from a snapshot of the text and taking its lists.
#include "documents/uChild.h"

void TformChild::StartIncludeScan() {
  FIncludeScanWhenShown = false;
  if (!CurrentCompletionSettings().CompleteForIncludes)
    return;
  if (!FIncludeScans) {
    // The snapshot is taken on this thread, when a scan actually starts.
    auto snapshot = [this] {
      TIncludeScans::TSnapshot s;
      s.FileName = FFileName;
      s.Untitled = FUntitled;
      s.Text = srcEdit->Text();
      s.ConstantText = Translate(QStringLiteral("Constant"), QStringLiteral("Konstante"));
      return s;
    };
    FIncludeScans = new TIncludeScans(snapshot, [this](const TIncludeCompletionLists &lists) {
      SetIncludeCompletionLists(lists);
    }, this);
  }
  FIncludeScans->Start();
}

void TformChild::StartIncludeScanWhenShown() {
  if (!FTextShown && srcEdit->isVisible())
    FIncludeScanWhenShown = true;
  else
    StartIncludeScan();
}

void TformChild::TextShown() {
  if (FTextShown)
    return;
  FTextShown = true;
  // Queued, so the scan starts once this paint is on the screen.
  if (FIncludeScanWhenShown)
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (FIncludeScanWhenShown)
            StartIncludeScan();
        },
        Qt::QueuedConnection);
}

void TformChild::SetIncludeCompletionLists(const TIncludeCompletionLists &lists) {
  TDocumentHost *host = DocumentHost();
  if (host && !host->IsActiveDocument(*this))
    return;
  IncludeLists = lists;
}

const TIncludeCompletionLists *TformChild::StartIncludeCompletion() {
  if (!CurrentCompletionSettings().CompleteForIncludes)
    return nullptr;
  StartIncludeScan();
  return &IncludeLists;
}
