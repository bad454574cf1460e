// The image-map editor's command: what the editor asks of the document it writes into.
#include "webtools/WebInsertController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/uSettingsIni.h"
#include "webtools/uImageMap.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>

void TWebInsertController::InsertImageMap() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child || !SettingsIni)
    return;
  const TCustomSrcEdit *view = child->GetActiveEditor();
  // The document may close while the editor runs (a script, the file watcher): every call checks it.
  const QPointer<TformChild> document(child);
  TImageMapHost host;
  host.MainWindow = FHost.FrameWindow();
  host.WindowIcon = actionExtrasImageMap->icon();
  host.ImageDialogFilter = FHost.ImageDialogFilter();
  host.UseTab = !(view->Options() & eoTabsToSpaces);
  host.TabWidth = view->TabWidth();
  host.HasDocument = [document] { return !document.isNull(); };
  host.DocumentText = [document] { return document ? document->GetActiveEditor()->Text() : QString(); };
  host.SelectInDocument = [document](int start, int length) {
    if (!document)
      return;
    TCustomSrcEdit *editor = document->GetActiveEditor();
    editor->SetSelStart(start);
    editor->SetSelLength(length);
  };
  host.InsertText = [this](const QString &text) { FHost.InsertIntoDocument(text, 0, false); };
  host.AlertUnknownType = [this] { return FHost.AlertUnknownType(); };
  host.AskUnknownType = [this](const QString &fileName) { return FHost.AskUnknownFileType(fileName); };
  TformImageMap dialog(*SettingsIni, host, FHost.FrameWindow());
  ExecModal(&dialog);
}
