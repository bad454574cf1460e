// The main window as the frame of the web tools: the documents, dialogs and settings they ask for.
#include "app/uMain.h"
#include "app/ProgramsController.h"
#include "app/OpenedFilesBar.h"

#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "services/uSettingsIni.h"
#include "services/widgets/hvImageListView.h"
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

// Answers the web tools' questions about documents, settings and side pages, and carries out what
// they want done in the frame. Documents are reached as the active one or by file name, and a null
// pointer means there is none, so callers must test for it. Most settings are read straight from
// the frame's fields at the moment of the call. The preview flags are also written here: once an
// engine has failed, its flag and its commands are off together. Insertion, searching, colours and
// checks are passed on to their controllers.
TMainDocument *TMainHost::CommandDocument() { return TakeActiveChild(FMain); }

void TMainHost::InsertIntoDocument(const QString &text, int cursorPos, bool wrap) {
  FMain.Insert().InsertText(text, cursorPos, wrap);
}

bool TMainHost::DocumentOpen(const QString &fileName) const { return FindChild(FMain, fileName) != nullptr; }

// The answer 10 is handed in ready-made, so the file is reloaded without the user being asked.
void TMainHost::ReloadOpenDocument(const QString &fileName) { HandleAlreadyOpenAnswer(FMain, fileName, 10); }

void TMainHost::InformAboutFile(const QString &key, const QString &defaultText, const QString &fileName) {
  Inform(FMain, key, defaultText, fileName);
}

bool TMainHost::AskUnknownFileType(const QString &fileName) { return AskUnknownType(fileName); }

bool TMainHost::AlertUnknownType() const { return FMain.FAlertUnknownType; }

QString TMainHost::ExplorerFolder() const { return FMain.LastExplorerFolder(); }

QString TMainHost::ImageDialogFilter() const { return FMain.FImageDialogFilter; }

QString TMainHost::OpenDialogFilter() const { return FMain.FOpenDialogFilter; }

int TMainHost::FileFilterIndex() const { return FMain.FFilterIndex; }

void TMainHost::SetFileFilterIndex(int index) { FMain.FFilterIndex = index; }

bool TMainHost::PreviewMOZ() const { return FMain.FPreview.MOZ; }

QString TMainHost::GeckoRuntimeFolder() const { return FMain.GeckoRuntimeDir; }

// Engine 0 is the IE preview, and any other number is taken as MOZ. The flag, the menu item, the
// bar item and the command are switched off together; after a failure of engine 1, PreviewMOZ()
// returns false.
void TMainHost::BrowserEngineFailed(int engine) {
  QAction *menuItem = engine == 0 ? FMain.menuFileBrowserPreviewIE : FMain.menuFileBrowserPreviewMOZ;
  QAction *barItem = engine == 0 ? FMain.barOptionsBrowserPreviewIE : FMain.barOptionsBrowserPreviewMOZ;
  (engine == 0 ? FMain.FPreview.IE : FMain.FPreview.MOZ) = false;
  for (QAction *item : {menuItem, barItem}) {
    item->setVisible(false);
    item->setEnabled(false);
  }
  (engine == 0 ? FMain.actionBrowserPreviewIE : FMain.actionBrowserPreviewMOZ)->setEnabled(false);
}

// With 1 the current document is saved, with 2 all files; any other value saves nothing, and the
// preview then works from what is on disk.
void TMainHost::SaveBeforePreview() {
  if (FMain.FPreview.SavePreview == 1)
    FMain.SaveCurrentDocument();
  else if (FMain.FPreview.SavePreview == 2)
    FMain.SaveAllFiles();
}

void TMainHost::OpenAddressAsNewDocument(const QString &defaultAddress) {
  FMain.Programs().OpenAddressAsDocument(defaultAddress);
}

void TMainHost::ShowSnapshot(const QImage &image) {
  // The viewer's constructor takes the settings by reference, so without them there is nothing to
  // build it from and the snapshot is dropped.
  if (!SettingsIni)
    return;
  // The pointer from new is not kept here. The constructor has to enter the viewer in
  // formImageViewer, which the next statement uses.
  if (!formImageViewer)
    new TformImageViewer(*SettingsIni, FMain.ImageViewerHost());
  // The picture is set before the window is opened, so the viewer comes up with the snapshot
  // already in it.
  formImageViewer->ShowBitmap(image);
  OpenImageViewer(*SettingsIni, FMain.ImageViewerHost());
}

TPHPSource *TMainHost::PhpSource() { return FMain.FPhpSource.get(); }

void TMainHost::SearchFor(const QString &text) { FMain.Search().SearchFor(text); }

TMainDocument *TMainHost::ActiveWindowDocument() const { return ActiveChild(FMain); }

bool TMainHost::SidePageShowing(QWidget *page) const { return FMain.PageShowing(page); }

// Highlighters are compared by address, so just the frame's own objects count, not another one of
// the same class; null gives false.
bool TMainHost::MarkupHighlighter(const TSrcCustomHighlighter *highlighter) const {
  return highlighter && (highlighter == FMain.srcHtml.get() || highlighter == FMain.srcHtmlExtra.get() ||
                         highlighter == FMain.srcSmarty.get());
}

QList<TMainDocument *> TMainHost::OpenDocuments() const {
  QList<TMainDocument *> documents;
  // Windows with other content are left out. The order is that in which the windows were created,
  // the default of subWindowList().
  for (QMdiSubWindow *window : FMain.mdiArea->subWindowList())
    if (auto *document = dynamic_cast<TMainDocument *>(window->widget()))
      documents << document;
  return documents;
}

TMainDocument *TMainHost::OpenDocumentOf(const QString &fileName) const { return FindChild(FMain, fileName); }

void TMainHost::BringDocumentToFront(const QString &fileName) {
  FMain.ActivateDocumentWindow(FMain.DocumentWindow(fileName));
}

void TMainHost::SelectOpenedFileOf(const QString &fileName) {
  SelectOpenedFile(FMain.OpenedFiles().OpenedFileIndex(fileName));
}

void TMainHost::OfferReloadOfChangedFiles() { FMain.ApplicationActivate(); }

QStringList TMainHost::FavoriteFolders() const { return FMain.Explorer().ExplorerFavoriteFolders(); }

bool TMainHost::PanelUpdateLocked() const { return FMain.FPanelUpdateLock; }

void TMainHost::RaiseSidePage(QWidget *page) {
  // The page may sit in any of the three tab controls. Where it is missing, indexOf gives -1 and
  // the control is left alone, so a page found in none of them changes nothing.
  for (QTabWidget *control : {FMain.pageControlInfos, FMain.pageControlFeature, FMain.pageControlHidden})
    if (control->indexOf(page) >= 0) {
      // The control's parent is shown first, because a page made current inside a hidden dock
      // would stay out of sight.
      if (QWidget *dock = control->parentWidget())
        dock->setVisible(true);
      control->setCurrentWidget(page);
    }
}

QString TMainHost::MessageLanguage() const { return FMain.multiLanguageSync->Language(); }

// The two HTML highlighters pass here and in MarkupHighlighter alike, since a page can hold both;
// CSS passes here alone and Smarty there alone.
bool TMainHost::StylesheetHighlighter(const TSrcCustomHighlighter *highlighter) const {
  return highlighter && (highlighter == FMain.srcHtml.get() || highlighter == FMain.srcHtmlExtra.get() ||
                         highlighter == FMain.srcCss.get());
}

// Taken from the explorer's thumbnail list, so pictures made for others have the size in use
// there.
QSize TMainHost::ThumbnailSize() const {
  const ThvImageListView *thumbnails = FMain.Explorer().listViewExplorerThumbnails;
  return QSize(thumbnails->ImgWidth(), thumbnails->ImgHeight());
}

void TformMain::RefreshCheckPage(TMainDocument *document) { Checks().RefreshCheckPage(document); }

void TformMain::RefreshColorList(TMainDocument *document) { ColorPage().RefreshColorList(document); }

// The sender decides: the code browser's tree goes to its own controller, and every other sender
// is left to the checks controller.
void TformMain::DoGotoPlace(QObject *sender) {
  if (sender == CodeBrowser().treeViewCodeBrowser)
    CodeBrowser().GotoCodeBrowserPlace();
  else
    Checks().DoGotoPlace(sender);
}

// The inspector may not have been made yet; it then counts as not shown, and UpdateTagInspector
// does nothing.
bool TMainHost::InspectorShown() const { return FMain.FTagInspector && FMain.FTagInspector->InspectorShown(); }

void TMainHost::UpdateTagInspector(TformChild &child) {
  if (FMain.FTagInspector)
    FMain.FTagInspector->UpdateTagInspector(child);
}
