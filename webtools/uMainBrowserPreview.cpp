// The main window's browser preview: the preview commands, the temporary page and what the preview window asks of it.
#include "app/uMain.h"

#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/text/ProgramFiles.h"
#include "services/hvMultiLanguage.h"
#include "services/uHelpFunctions.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uWebAddress.h"
#include "services/VMDetection.h"
#include "tools/uImageViewer.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/uBrowserPreviewHost.h"
#include "workspace/uProjectInfo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {
// The window behind the interface, so a run that lets events through can see whether it is still there.
QPointer<QWidget> PreviewWidget() { return formBrowserPreview ? formBrowserPreview->Window() : nullptr; }
}  // namespace

void TformMain::ConnectBrowserPreviewCommands() {
  // Without the browser library (the tests of other parts) the commands stay off.
  if (!BrowserPreviewAvailable())
    return;
  connect(actionBrowserPreviewIE, &QAction::triggered, this, [this] { DoBrowserPreview(0); });
  connect(actionBrowserPreviewMOZ, &QAction::triggered, this, [this] { DoBrowserPreview(1); });
  connect(actionCloseBrowserPreview, &QAction::triggered, this, &TformMain::DoCloseBrowserPreview);
}

TBrowserPreviewHost TformMain::BrowserPreviewHost() {
  TBrowserPreviewHost host;
  host.MainWindow = this;
  host.ChildOfMainWindow = VirtualMachineKind5;
  host.PreviewMOZ = FPreviewMOZ;
  host.GeckoRuntimeDir = GeckoRuntimeDir;
  host.EngineFailed = [this](int engine) {
    QAction *menuItem = engine == 0 ? menuFileBrowserPreviewIE : menuFileBrowserPreviewMOZ;
    QAction *barItem = engine == 0 ? barOptionsBrowserPreviewIE : barOptionsBrowserPreviewMOZ;
    (engine == 0 ? FPreviewIE : FPreviewMOZ) = false;
    for (QAction *item : {menuItem, barItem}) {
      item->setVisible(false);
      item->setEnabled(false);
    }
    (engine == 0 ? actionBrowserPreviewIE : actionBrowserPreviewMOZ)->setEnabled(false);
  };
  host.DeleteTempPage = [this] { DeletePreviewTempFile(); };
  host.ProjectFolder = [this] { return ProjectInfo.Open ? ProjectInfo.ProjectDir : QString(); };
  host.OpenAddressAsDocument = [this](const QString &address) { OpenAddressAsDocument(address); };
  host.ShowSnapshot = [this](const QImage &image) {
    if (!SettingsIni)
      return;
    if (!formImageViewer)
      new TformImageViewer(*SettingsIni, ImageViewerHost());
    formImageViewer->ShowBitmap(image);
    OpenImageViewer(*SettingsIni, ImageViewerHost());
  };
  return host;
}

void TformMain::DeletePreviewTempFile() {
  if (!FPreviewTempFile.isEmpty() && QFileInfo::exists(FPreviewTempFile))
    QFile::remove(FPreviewTempFile);
  FPreviewTempFile.clear();
}

TPreviewProject TformMain::PreviewProject() const {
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

QString TformMain::PreviewAddress(const QString &folder, const QString &fileName) const {
  return MapFileToWebAddress(QDir(folder).filePath(QFileInfo(fileName).fileName()), LocalFolderList);
}

void TformMain::DoCloseBrowserPreview() {
  if (QWidget *window = PreviewWidget(); window && window->isVisible())
    window->close();
}

void TformMain::DoBrowserPreview(int tag) {
  TformChild *child = ActiveChild(*this);
  if (!child || !SettingsIni)
    return;
  CurrentChild = child;
  if (!MakeBrowserPreview(*SettingsIni, BrowserPreviewHost()))
    return;
  DeletePreviewTempFile();
  TProcessRunState &run = ProcessRunState();
  if (run.FProcessRunning) {
    run.FProcessAbort = true;
    return;
  }
  run.FProcessAbort = false;

  // Saving may ask questions, and questions let events through.
  const QPointer<TformChild> document(child);
  if (FSavePreview == 1)
    SaveCurrentDocument();
  else if (FSavePreview == 2)
    SaveAllFiles();
  if (!document || !PreviewWidget())
    return;

  formBrowserPreview->ShowEngine(tag);
  formBrowserPreview->Present();

  const QString startFile = PreviewStartFile(PreviewProject(), document->FileName());
  const QString fileName = startFile.isEmpty() ? document->FileName() : startFile;
  QString folder = !startFile.isEmpty() ? QFileInfo(startFile).absolutePath()
                         : document->Untitled() ? UserDataDir()
                                                : QFileInfo(document->FileName()).absolutePath();

  const QString address = PreviewAddress(folder, fileName);
  if (!address.isEmpty()) {
    formBrowserPreview->Navigate(address);
    return;
  }
  if (!startFile.isEmpty()) {
    QString text;
    ReadProgramText(startFile, text);
    PreviewDocumentText(startFile, text, folder, nullptr);
  } else {
    PreviewDocumentText(fileName, document->srcEdit->Text(), folder, document);
  }
}

void TformMain::PreviewDocumentText(const QString &FileName, const QString &Text, QString &Folder,
                                    TformChild *document) {
  const QPointer<TformChild> alive(document);
  const auto ownText = [&](const QString &path) {
    if (document)
      return alive && alive->SaveToFile(path);
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) && WriteBytesInto(path, file.readAll());
  };
  const auto writePage = [&](const std::function<bool(const QString &)> &write) {
    FPreviewTempFile = WritePreviewPage(Folder, UserDataDir(), write);
  };

  const bool php = FPhpSource && !FPhpSource->FindInterpreter().Path.isEmpty() && PreviewTextIsPhp(Text);
  if (php) {
    FPhpSource->SetText(Text);
    const int fileType = document ? int(document->FileType()) : 0;
    const bool ran = FPhpSource->CheckSyntax(1, document && document->Untitled() ? QString() : FileName, fileType);
    // The run let events through: the window or the document may be gone.
    if (!PreviewWidget() || (document && !alive))
      return;
    const TPHPSource::TRunStatus status = FPhpSource->LastRunStatus();
    if (status == TPHPSource::rsAborted)
      return;
    if (ran && status == TPHPSource::rsRan) {
      const QByteArray output = FPhpSource->RunOutputBytes;
      writePage([&](const QString &path) { return WriteBytesInto(path, output); });
    } else {
      ShowMessageBox(PreviewWidget(),
                     ExpandLineBreaks(GetString(
                         QStringLiteral("BrowserPreviewError"),
                         QStringLiteral("Es sind Fehler beim Ausführen des PHP-Codes aufgetreten!$line_break$Auf "
                                        "Grund dessen wird nun die Original-Datei angezeigt, zur Fehlerbehebung nutzen "
                                        "Sie bitte den PHP-Check."))),
                     GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
      if (!PreviewWidget() || (document && !alive))
        return;
      writePage(ownText);
    }
  } else {
    writePage(ownText);
  }
  if (!FPreviewTempFile.isEmpty() && QFileInfo::exists(FPreviewTempFile) && formBrowserPreview)
    formBrowserPreview->Navigate(FPreviewTempFile);
}
