// The main window's side of the image viewer: its command and the services it offers the viewer.
#include "app/uMain.h"

#include "documents/uChildOpen.h"
#include "services/uSettingsIni.h"
#include "tools/uImageViewer.h"

TImageViewerHost TformMain::ImageViewerHost() {
  TImageViewerHost host;
  host.MainWindow = this;
  host.ImageDialogFilter = FImageDialogFilter;
  host.AlertUnknownType = [this] { return FAlertUnknownType; };
  host.AskUnknownType = [this](const QString &fileName) { return AskUnknownType(fileName); };
  // Projects do not name a files folder yet: the explorer's folder serves.
  host.StartFolder = [this] { return LastExplorerFolder(); };
  host.HasDocuments = [this] { return DocumentCount() > 0; };
  host.ShowQuickMenu = [this] { ShowQuickMenu(); };
  host.ShowColorOnColorPage = [this](const QColor &colour) { ShowColorOnColorPage(QColorToColor(colour)); };
  return host;
}

void TformMain::DoOpenImageViewer() {
  if (SettingsIni)
    OpenImageViewer(*SettingsIni, ImageViewerHost());
}

void TformMain::ShowImageInViewer(const QString &fileName) {
  if (!SettingsIni)
    return;
  if (!formImageViewer)
    new TformImageViewer(*SettingsIni, ImageViewerHost());
  formImageViewer->LoadImageFile(fileName);
  OpenImageViewer(*SettingsIni, ImageViewerHost());
}
