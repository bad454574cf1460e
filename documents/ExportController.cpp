// Exporting the active document, coloured by its highlighter, as an HTML page or an RTF document.
#include "documents/ExportController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "platform/export/SrcExporter.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/uPaths.h"
#include "services/widgets/hvSaveDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <memory>

namespace {

// The extension each filter gives a name without one, in filter order.
constexpr QLatin1StringView kExportExtensions[] = {QLatin1StringView("html"), QLatin1StringView("rtf")};

// The chosen name with the extension of its filter when it has none: 1 HTML
// (".html"), 2 RTF (".rtf"). Empty for any other filter.
QString ExportFileName(const QString &chosen, int filterIndex) {
  if (filterIndex != 1 && filterIndex != 2)
    return QString();
  const QString name = chosen.trimmed();
  if (!QFileInfo(name).suffix().isEmpty())
    return name;
  return name + QLatin1Char('.') + kExportExtensions[filterIndex - 1];
}

}  // namespace

TExportController::TExportController(TFrameHost &frame, TDocumentHost &documents, QAction *exportCommand,
                                     QObject *parent)
    : QObject(parent), FFrame(frame), FDocuments(documents) {
  connect(exportCommand, &QAction::triggered, this, &TExportController::DoExport);
}

void TExportController::DoExport() {
  TformChild *child = TakeActiveDocumentWindow(FDocuments);
  if (!child)
    return;
  ThvSaveDialog dlgSaveExport;
  dlgSaveExport.Filter = QStringLiteral("HTML|*.htm;*.html;*.xhtml;*.shtml;*.tpl|RTF|*.rtf");
  dlgSaveExport.FileName = QStringLiteral("unbenannt");
  dlgSaveExport.InitialDir = FDocuments.ExportFolder();
  dlgSaveExport.Folders = FDocuments.SaveDialogFolders();
  dlgSaveExport.DefaultExtensions = {kExportExtensions[0], kExportExtensions[1]};
  QWidget *window = FFrame.FrameWindow();
  if (!dlgSaveExport.Execute(window) || dlgSaveExport.FileName.isEmpty())
    return;
  CurrentChild = child;
  const QString fileName = ExportFileName(dlgSaveExport.FileName, dlgSaveExport.FilterIndex);
  if (fileName.isEmpty())
    return;
  // The dialog asked about the name it gave back; a file that the added
  // extension names was never asked about.
  if (fileName != dlgSaveExport.FileName.trimmed() && QFileInfo::exists(fileName) &&
      ShowMessageBox(window,
                     FFrame.GetString(QStringLiteral("ExportOverwrite"),
                               QStringLiteral("Die Datei '%s' existiert bereits. Überschreiben?"))
                         .replace(QStringLiteral("%s"), fileName),
                     FFrame.GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_YESNO | MB_ICONQUESTION) != mrYes)
    return;

  std::unique_ptr<TSrcCustomExporter> exporter;
  if (dlgSaveExport.FilterIndex == 1)
    exporter = std::make_unique<TSrcExporterHTML>();
  else
    exporter = std::make_unique<TSrcExporterRTF>();
  exporter->Highlighter = child->srcEdit->Highlighter();
  exporter->Color = clWindow;
  exporter->FontName = QStringLiteral("Courier New");
  exporter->FontColor = clBlack;
  exporter->UseBackground = false;
  exporter->Title = QStringLiteral("Halvetra - Morvanti: ") + QFileInfo(child->FileName()).fileName();
  const std::unique_ptr<TSrcEditStringList> lines(child->srcEdit->GetUncollapsedLines());
  // The output goes to the file as it is made; the temporary folder may have been removed.
  const QString tempFolder = UserDataPath(QStringLiteral("tmp"));
  QDir().mkpath(tempFolder);
  QString error;
  if (!exporter->ExportToFile(*lines, fileName, tempFolder, &error))
    ShowMessageBox(window,
                   FFrame.GetString(QStringLiteral("ErrorExportFile"),
                             QStringLiteral("Die Datei '%s' konnte nicht geschrieben werden."))
                           .replace(QStringLiteral("%s"), fileName) +
                       QStringLiteral("\r\n\r\n") + error,
                   FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}
