// The main window as the frame of the web tools: the documents, dialogs and settings they ask for.
#include "app/uMain.h"
#include "app/ProgramsController.h"
#include "app/OpenedFilesBar.h"

#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uSettingsIni.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uOutlineView.h"
#include "services/hvMultiLanguageSync.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "webtools/SearchController.h"
#include "webtools/TagInspectorController.h"
#include "tools/uImageViewer.h"

#include <QComboBox>
#include <QMdiArea>
#include <QTabWidget>
#include <QMdiSubWindow>

#include <QAction>

TMainDocument *TformMain::CommandDocument() { return TakeActiveChild(*this); }

void TformMain::InsertIntoDocument(const QString &text, int cursorPos, bool wrap) { Insert().InsertText(text, cursorPos, wrap); }

bool TformMain::DocumentOpen(const QString &fileName) const { return FindChild(*this, fileName) != nullptr; }

void TformMain::ReloadOpenDocument(const QString &fileName) { HandleAlreadyOpenAnswer(*this, fileName, 10); }

void TformMain::InformAboutFile(const QString &key, const QString &defaultText, const QString &fileName) {
  Inform(*this, key, defaultText, fileName);
}

bool TformMain::AskUnknownFileType(const QString &fileName) { return AskUnknownType(fileName); }

bool TformMain::AlertUnknownType() const { return FAlertUnknownType; }

QString TformMain::ExplorerFolder() const { return LastExplorerFolder(); }

QString TformMain::ImageDialogFilter() const { return FImageDialogFilter; }

QString TformMain::OpenDialogFilter() const { return FOpenDialogFilter; }

int TformMain::FileFilterIndex() const { return FFilterIndex; }

void TformMain::SetFileFilterIndex(int index) { FFilterIndex = index; }

bool TformMain::PreviewMOZ() const { return FPreview.MOZ; }

QString TformMain::GeckoRuntimeFolder() const { return GeckoRuntimeDir; }

void TformMain::BrowserEngineFailed(int engine) {
  QAction *menuItem = engine == 0 ? menuFileBrowserPreviewIE : menuFileBrowserPreviewMOZ;
  QAction *barItem = engine == 0 ? barOptionsBrowserPreviewIE : barOptionsBrowserPreviewMOZ;
  (engine == 0 ? FPreview.IE : FPreview.MOZ) = false;
  for (QAction *item : {menuItem, barItem}) {
    item->setVisible(false);
    item->setEnabled(false);
  }
  (engine == 0 ? actionBrowserPreviewIE : actionBrowserPreviewMOZ)->setEnabled(false);
}

void TformMain::SaveBeforePreview() {
  if (FPreview.SavePreview == 1)
    SaveCurrentDocument();
  else if (FPreview.SavePreview == 2)
    SaveAllFiles();
}

void TformMain::OpenAddressAsNewDocument(const QString &defaultAddress) { Programs().OpenAddressAsDocument(defaultAddress); }

void TformMain::ShowSnapshot(const QImage &image) {
  if (!SettingsIni)
    return;
  if (!formImageViewer)
    new TformImageViewer(*SettingsIni, ImageViewerHost());
  formImageViewer->ShowBitmap(image);
  OpenImageViewer(*SettingsIni, ImageViewerHost());
}

TPHPSource *TformMain::PhpSource() { return FPhpSource.get(); }

void TformMain::SearchFor(const QString &text) { Search().SearchFor(text); }

TMainDocument *TformMain::ActiveWindowDocument() const { return ActiveChild(*this); }

bool TformMain::SidePageShowing(QWidget *page) const { return PageShowing(page); }

bool TformMain::MarkupHighlighter(const TSrcCustomHighlighter *highlighter) const {
  return highlighter && (highlighter == srcHtml.get() || highlighter == srcHtmlExtra.get() || highlighter == srcSmarty.get());
}

QList<TMainDocument *> TformMain::OpenDocuments() const {
  QList<TMainDocument *> documents;
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    if (auto *document = dynamic_cast<TMainDocument *>(window->widget()))
      documents << document;
  return documents;
}

TMainDocument *TformMain::OpenDocumentOf(const QString &fileName) const { return FindChild(*this, fileName); }

void TformMain::BringDocumentToFront(const QString &fileName) { ActivateDocumentWindow(DocumentWindow(fileName)); }

void TformMain::SelectOpenedFileOf(const QString &fileName) { SelectOpenedFile(OpenedFiles().OpenedFileIndex(fileName)); }

void TformMain::OfferReloadOfChangedFiles() { ApplicationActivate(); }

QStringList TformMain::FavoriteFolders() const { return Explorer().ExplorerFavoriteFolders(); }

bool TformMain::PanelUpdateLocked() const { return FPanelUpdateLock; }

void TformMain::RaiseSidePage(QWidget *page) {
  for (QTabWidget *control : {pageControlInfos, pageControlFeature, pageControlHidden})
    if (control->indexOf(page) >= 0) {
      if (QWidget *dock = control->parentWidget())
        dock->setVisible(true);
      control->setCurrentWidget(page);
    }
}

QString TformMain::MessageLanguage() const { return multiLanguageSync->Language(); }

bool TformMain::StylesheetHighlighter(const TSrcCustomHighlighter *highlighter) const {
  return highlighter && (highlighter == srcHtml.get() || highlighter == srcHtmlExtra.get() || highlighter == srcCss.get());
}

QSize TformMain::ThumbnailSize() const { return QSize(FThumbnailWidth, FThumbnailHeight); }

void TformMain::RefreshCheckPage(TMainDocument *document) { Checks().RefreshCheckPage(document); }

void TformMain::RefreshColorList(TMainDocument *document) { ColorPage().RefreshColorList(document); }

void TformMain::DoGotoPlace(QObject *sender) {
  if (sender == CodeBrowser().treeViewCodeBrowser)
    CodeBrowser().GotoCodeBrowserPlace();
  else
    Checks().DoGotoPlace(sender);
}

bool TformMain::InspectorShown() const { return FTagInspector && FTagInspector->InspectorShown(); }

void TformMain::UpdateTagInspector(TformChild &child) {
  if (FTagInspector)
    FTagInspector->UpdateTagInspector(child);
}
