// The main window's side of the image-map editor: its command and what the editor asks of the document.
#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "platform/ui/ModalRunner.h"
#include "services/uSettingsIni.h"
#include "webtools/uImageMap.h"

#include <QAction>
#include <QPointer>

void TformMain::InsertImageMap() {
  TformChild *child = TakeActiveChild(*this);
  if (!child || !SettingsIni)
    return;
  const TCustomSrcEdit *view = child->GetActiveEditor();
  // The document may close while the editor runs (a script, the file watcher): every call checks it.
  const QPointer<TformChild> document(child);
  TImageMapHost host;
  host.MainWindow = this;
  host.WindowIcon = actionExtrasImageMap->icon();
  host.ImageDialogFilter = FImageDialogFilter;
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
  host.InsertText = [this](const QString &text) { InsertText(text, 0, false); };
  host.AlertUnknownType = [this] { return FAlertUnknownType; };
  host.AskUnknownType = [this](const QString &fileName) { return AskUnknownType(fileName); };
  TformImageMap dialog(*SettingsIni, host, this);
  ExecModal(&dialog);
}
