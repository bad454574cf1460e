// The browser preview command: the preview commands, the temporary page and what the preview window asks of the program.
#include "webtools/BrowserPreviewController.h"

#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/hvMultiLanguage.h"
#include "services/ProcessRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uWebAddress.h"
#include "services/VMDetection.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/uBrowserPreviewHost.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>

namespace {
// The window behind the interface, so a run that lets events through can see whether it is still there.
QPointer<QWidget> PreviewWidget() { return formBrowserPreview ? formBrowserPreview->Window() : nullptr; }
}  // namespace

// Connects the two preview commands to engine tags 0 and 1, and the close command to its handler.
// The actions are found by object name in the main window, so they must exist before this
// controller is made. If the preview is not available, nothing is connected.
TBrowserPreviewController::TBrowserPreviewController(TFrameHost &host, QObject *parent)
    : QObject(parent), FHost(host) {
  if (!BrowserPreviewAvailable())
    return;
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  connect(command("actionBrowserPreviewIE"), &QAction::triggered, this, [this] { DoBrowserPreview(0); });
  connect(command("actionBrowserPreviewMOZ"), &QAction::triggered, this, [this] { DoBrowserPreview(1); });
  connect(command("actionCloseBrowserPreview"), &QAction::triggered, this,
          &TBrowserPreviewController::DoCloseBrowserPreview);
}

TBrowserPreviewController::~TBrowserPreviewController() = default;

// Collects what the preview window needs from the program. The window and the runtime folder are
// fetched now, but the project folder is looked up at each call and so follows a project opened
// later. The callbacks that capture this must not be called after the controller is destroyed.
TBrowserPreviewHost TBrowserPreviewController::BrowserPreviewHost() {
  TBrowserPreviewHost host;
  host.MainWindow = FHost.FrameWindow();
  host.ChildOfMainWindow = VirtualMachineKind5;
  host.PreviewMOZ = FHost.PreviewMOZ();
  host.GeckoRuntimeDir = FHost.GeckoRuntimeFolder();
  host.EngineFailed = [this](int engine) { FHost.BrowserEngineFailed(engine); };
  host.DeleteTempPage = [this] { DeletePreviewTempFile(); };
  host.ProjectFolder = [] { return ProjectInfo.Open ? ProjectInfo.ProjectDir : QString(); };
  host.OpenAddressAsDocument = [this](const QString &address) { FHost.OpenAddressAsNewDocument(address); };
  host.ShowSnapshot = [this](const QImage &image) { FHost.ShowSnapshot(image); };
  return host;
}

// The path is forgotten even if the file has already vanished, so a second call does nothing. Both
// the preview window, through its host, and a new preview command use this.
void TBrowserPreviewController::DeletePreviewTempFile() {
  if (!FPreviewTempFile.isEmpty() && QFileInfo::exists(FPreviewTempFile))
    QFile::remove(FPreviewTempFile);
  FPreviewTempFile.clear();
}

// A closed project gives a default object, so values still present in ProjectInfo are not passed
// on.
TPreviewProject TBrowserPreviewController::PreviewProject() {
  TPreviewProject project;
  if (!ProjectInfo.Open)
    return project;
  project.Open = true;
  project.UseStartFile = ProjectInfo.UseStartFile;
  project.StartFile = ProjectInfo.StartFile;
  project.FilesDir = ProjectInfo.FilesDir;
  project.Files = ProjectInfo.Files;
  return project;
}

// Only the last part of fileName counts: folder /site with /tmp/a.php looks up /site/a.php. An
// empty result makes DoBrowserPreview write a temporary page instead.
QString TBrowserPreviewController::PreviewAddress(const QString &folder, const QString &fileName) {
  return MapFileToWebAddress(QDir(folder).filePath(QFileInfo(fileName).fileName()), LocalFolderList);
}

void TBrowserPreviewController::DoCloseBrowserPreview() {
  if (QWidget *window = PreviewWidget(); window && window->isVisible())
    window->close();
}

// Makes sure the preview window exists, removes the former temporary page, saves, and then shows
// either a web address or a temporary page. The project's start file takes precedence over the
// current document.
void TBrowserPreviewController::DoBrowserPreview(int tag) {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child || !SettingsIni)
    return;
  if (!MakeBrowserPreview(*SettingsIni, BrowserPreviewHost()))
    return;
  DeletePreviewTempFile();
  TProcessRunState &run = ProcessRunState();
  // While a process is still running, the command only asks it to stop and returns; the user has
  // to call the preview again. The flag is cleared below so that an old request does not abort the
  // new run.
  if (run.FProcessRunning) {
    run.FProcessAbort = true;
    return;
  }
  run.FProcessAbort = false;

  // Saving may ask questions, and questions let events through.
  const QPointer<TformChild> document(child);
  FHost.SaveBeforePreview();
  // If the document was closed during saving, the QPointer is null while child would still hold
  // the old address. Everything below therefore uses document.
  if (!document || !PreviewWidget())
    return;

  formBrowserPreview->ShowEngine(tag);
  formBrowserPreview->Present();

  const QString startFile = PreviewStartFile(PreviewProject(), document->FileName());
  const QString fileName = startFile.isEmpty() ? document->FileName() : startFile;
  // A start file /p/index.php gives /p, a saved document /w/a.html gives /w, and an untitled
  // document, having no folder of its own, gives the user data folder.
  QString folder = !startFile.isEmpty() ? QFileInfo(startFile).absolutePath()
                         : document->Untitled() ? UserDataDir()
                                                : QFileInfo(document->FileName()).absolutePath();

  const QString address = PreviewAddress(folder, fileName);
  if (!address.isEmpty()) {
    formBrowserPreview->Navigate(address);
    return;
  }
  // The start file is read from disk and passed without a document, even if it happens to be open
  // in an editor.
  if (!startFile.isEmpty()) {
    QString text;
    ReadProgramText(startFile, text);
    PreviewDocumentText(startFile, text, folder, nullptr);
  } else {
    PreviewDocumentText(fileName, document->srcEdit->Text(), folder, document);
  }
}

// Writes the page to show and navigates to it: the output of the PHP run if Text is PHP and the
// run succeeds, otherwise the unprocessed text. Folder is where the page is meant to go, with the
// user data folder handed over as well.
void TBrowserPreviewController::PreviewDocumentText(const QString &FileName, const QString &Text, QString &Folder,
                                                    TformChild *document) {
  // The raw pointer tells only whether there was a document at all, and alive whether it still
  // exists. Together they separate a start file, which never had one, from a document closed in
  // the meantime.
  const QPointer<TformChild> alive(document);
  // A document writes itself under the given path. Without one the file's bytes are copied
  // unchanged, so its encoding is not affected by the conversion to Text.
  const auto ownText = [&](const QString &path) {
    if (document)
      return alive && alive->SaveToFile(path);
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) && WriteBytesInto(path, file.readAll());
  };
  const auto writePage = [&](const std::function<bool(const QString &)> &write) {
    FPreviewTempFile = WritePreviewPage(Folder, UserDataDir(), write);
  };

  TPHPSource *phpSource = FHost.PhpSource();
  // Without an interpreter, PHP text is written as it stands, just like any other page.
  const bool php = phpSource && !phpSource->FindInterpreter().Path.isEmpty() && PreviewTextIsPhp(Text);
  if (php) {
    phpSource->SetText(Text);
    const int fileType = document ? int(document->FileType()) : 0;
    const bool ran = phpSource->CheckSyntax(1, document && document->Untitled() ? QString() : FileName, fileType);
    // The run let events through: the window or the document may be gone.
    if (!PreviewWidget() || (document && !alive))
      return;
    const TPHPSource::TRunStatus status = phpSource->LastRunStatus();
    // An aborted run ends the preview without a page and without the error message, unlike a
    // failed run.
    if (status == TPHPSource::rsAborted)
      return;
    if (ran && status == TPHPSource::rsRan) {
      const QByteArray output = phpSource->RunOutputBytes;
      writePage([&](const QString &path) { return WriteBytesInto(path, output); });
    } else {
      ShowMessageBox(PreviewWidget(),
                     ExpandLineBreaks(FHost.GetString(
                         QStringLiteral("BrowserPreviewError"),
                         QStringLiteral("Es sind Fehler beim Ausführen des PHP-Codes aufgetreten!$line_break$Auf "
                                        "Grund dessen wird nun die Original-Datei angezeigt, zur Fehlerbehebung nutzen "
                                        "Sie bitte den PHP-Check."))),
                     FHost.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                     MB_OK | MB_ICONWARNING);
      // The message box lets events through as well, so the same check is needed a second time
      // before ownText uses the document.
      if (!PreviewWidget() || (document && !alive))
        return;
      writePage(ownText);
    }
  } else {
    writePage(ownText);
  }
  // If no page could be written, the path is empty or the file is missing, and the window keeps
  // what it was showing.
  if (!FPreviewTempFile.isEmpty() && QFileInfo::exists(FPreviewTempFile) && formBrowserPreview)
    formBrowserPreview->Navigate(FPreviewTempFile);
}
