// The main window's side toward its features and its document windows.
#pragma once

#include "documents/DocumentHost.h"
#include "services/FrameHost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemView;
class QAction;
class QIcon;
class QImage;
class QMainWindow;
class QMenu;
class QObject;
class QSize;
class QToolBar;
class QWidget;
class TCustomSrcEdit;
class TMainDocument;
class TPHPSource;
class TSrcCustomHighlighter;
class TformChild;
class TformMain;
struct TBufferCoord;

// What the features (TFrameHost) and the document windows (TDocumentHost) ask of the main window.
// The main window makes it before anything that asks and registers it for both; every answer
// reaches the window through FMain. The bodies stand by role beside the window's own
// (uMainFrame*.cpp, uMainDocuments.cpp, uMainDocumentHost.cpp, uMainViewDrops.cpp, ...).
class TMainHost : public TFrameHost, public TDocumentHost {
public:
  explicit TMainHost(TformMain &main);

  // Every text of the main window's code passes here (key, German default).
  QString GetString(const QString &key, const QString &defaultText) const override;
  void SetPanelUpdateLock(bool value) override;
  // Documents: the active document.
  TMainDocument *ActiveDocument() const override;
  // The frame's side of its features (uMainFrame.cpp).
  QMainWindow *FrameWindow() override;
  bool OpenFile(const QString &fileName) override;
  void RegisterAction(QAction *action) override;
  // The workspace's side of the frame (uMainFrameWorkspace.cpp).
  bool FirstShowDone() const override;
  bool OpenListedFile(const QString &fileName) override;
  QString ActiveDocumentFile() const override;
  void ChooseOpenedFile() override;
  void OpenFavoritesOptions() override;
  void CopyFileReference(const QString &filePath, int kind) override;
  bool PrintFileList(const QStringList &lines, const QString &title) override;
  bool FtpConnected() const override;
  bool FtpListBusy() const override;
  bool FtpTransferBusy() const override;
  void FtpUpload() override;
  void FtpDownload(QObject *sender) override;
  void FtpDeleteSelection() override;
  void FtpNewFolder() override;
  void FtpUp() override;
  void FtpCopyReference(int kind) override;
  QString RemoteFileReference(const QString &fileName, int kind) const override;
  void SaveActiveDocument() override;
  bool UntitledDocument(const QString &fileName) const override;
  bool ActivateDocument(const QString &fileName) override;
  void CloseFileDocument(const QString &fileName) override;
  void AddRecentProject(const QString &fileName) override;
  void ClearRecentProjects() override;
  bool RecentProjectsListed() const override;
  // Drops a vanished file from the recent lists and its row from the project
  // list (with the opening of documents, which meets vanished files too).
  void ForgetMissingFile(const QString &fileName) override;
  QString AllFilesFilter() const override;
  QStringList SymbolKindWords() const override;
  void CloseColorTable() override;

  // Command state: the editor state (true, false), the notes state (false,
  // true) and the empty state (false, false).
  void ActivateButtons(bool editorShown, bool fileCommandsOn) override;
  // The status bar's panels 0 to 6.
  void SetStatusText(int index, const QString &text) override;

  // Printing and the shortcuts (uMainFrameSettings.cpp); lists print through the printing.
  TformChild *TakeActiveDocumentWindow() override;
  bool PrintList(const QStringList &lines, const QString &title) override;
  // After the shortcut editor, the completion keys of every document follow their commands' shortcuts.
  void ApplyCompletionShortCuts() override;
  // What scripts and plug-ins drive (uMainFrameTools.cpp).
  bool RibbonShown() const override;
  void MoveFilesInto(const QStringList &files, const QString &folder) override;
  // The image viewer showing a picture file (recorded in the recent files by
  // the caller).
  void ShowImageInViewer(const QString &fileName) override;
  // What the code assistance asks of the frame (uMainFrameCodeAssist.cpp).
  TMainDocument *TakeActiveDocument() override;
  void InsertIntoDocument(const QString &text, int cursorPos) override;
  bool BringToFrontOrOpen(const QString &fileName) override;
  void OpenNamedFile(const QString &fileName) override;
  void ShowSidePage(QWidget *page) override;
  void ShowListInfoTips(QAbstractItemView *list) override;
  void ShowHelpSite(const QString &address) override;
  QString SelfPhpFolder() const override;
  QString SelfHtmlFolder() const override;
  QString InspectorCaption() const override;
  bool CompleteForIncludes() const override;
  // A button added to a toolbar of the ribbon view takes the ribbon's size (uMainRibbon.cpp).
  void FitRibbonItem(QToolBar *bar, QAction *item) override;
  bool FrameDestroyed() const override;
  // What the checks and the code browser ask of the frame (uMainFrameWebTools.cpp, uMainFrameCodeAssist.cpp).
  bool PanelUpdateLocked() const override;
  void RaiseSidePage(QWidget *page) override;
  QString MessageLanguage() const override;
  bool StylesheetHighlighter(const TSrcCustomHighlighter *highlighter) const override;
  QSize ThumbnailSize() const override;
  QIcon FileNodeIcon() const override;
  QStringList HtmlComments(const QStringList &lines) override;
  void RaisePlacedSidePage(QWidget *page) override;
  void PlaceAndRaiseSidePage(QWidget *page) override;
  void ReleasePanelUpdateLock() override;
  int CodeBrowserTabOf(TMainDocument *document) const override;
  void SetCodeBrowserTabOf(TMainDocument *document, int tab) override;
  bool DocumentWaiting(TMainDocument *document) const override;
  void MakeCurrentDocument(TMainDocument *document) override;

  // The rest of the document windows' host.
  void SetOpenedFileMark(int index, const QString &tabCaption, const QString &rowCaption, bool modified) override;
  void SelectOpenedFile(int index) override;
  void SetSaveEnabled(bool enabled) override;
  bool EditorCommandsEnabled() const override;
  bool HasActiveDocument() const override;
  TformChild *ActiveDocumentWindow() const override;
  QString LastActivatedFile() const override;
  void SetLastActivatedFile(const QString &fileName) override;
  void RefreshDocumentPanels(TformChild *child) override;
  void ShowColumnMode(bool columnMode) override;
  void ShowCaretLine(int line) override;
  QMenu *EditorPopupMenu() const override;
  bool CloseDocumentWindow(TformChild &child) override;
  QString NotesExportFolder() const override;
  QString ExportFolder() const override;
  QStringList SaveDialogFolders() const override;
  // The template hint in the quick-information window, when the template list names the word.
  void ShowTemplateHint(const QString &word) override;
  void AttachAutoComplete(TCustomSrcEdit *view) override;
  bool IsActiveDocument(const TformChild &child) const override;
  std::vector<TRulerSourceItem> RulerSourceItems(const TformChild &child, int source) const override;
  QMenu *RulerPopupMenu() const override;
  // The document views' mouse hints and drops (app/uMainViewDrops.cpp).
  bool FileReferenceAt(const TBufferCoord &pos) override;
  bool PhpIdentifierAt(const TBufferCoord &pos) override;
  QList<TGutterMessage> GutterMessages(int markSource, const QString &fileName, int line) const override;
  void InsertPanelItem(QObject *source) override;
  QStringList PanelFiles(QObject *source) override;
  // Opening and dropping files in documents: pictures, projects, unknown types, file references
  // (app/uMainDocumentHost.cpp).
  QString DroppedFileReference(const QString &documentFile, const QString &file, int mode) const override;
  bool IsPictureFile(const QString &fileName) const override;
  void ShowPicture(const QString &fileName) override;
  void OpenProject(const QString &fileName) override;
  bool AskUnknownType(const QString &fileName) override;
  TEditorSettings EditorSettings() const override;
  void TakeCompletionSwitches(bool completion, bool parameters) override;
  TCompletionSettings CompletionSettings() const override;

  // Undo and redo of the active document.
  void UpdateUndoCommands() override;
  bool SelectionDirect() const override;
  // What the document commands, the insertion and the templates ask of the frame
  // (app/uMainFrameDocuments.cpp).
  int HighlighterKind(const TSrcCustomHighlighter *highlighter) override;
  void SetHighlighterKind(TformChild &child, int kind) override;
  void PublishOpenedFilesIcons() override;
  void ShowHighlighterList() override;
  void MarkHighlighterInList(int kind) override;
  TformChild *NewUntitledDocumentWindow() override;
  void SetDocumentStartTabs(TformChild &child, int checkTab, int codeBrowserTab) override;
  void OpenHtmlSkeleton(bool newDocument) override;
  void OpenTemplateForEditing(const QString &fileName) override;
  void DoPaste() override;
  // What the document commands ask of the frame (app/uMainDocumentHost.cpp).
  bool ChooseColorAtCaret() override;
  bool TopStyleAvailable() const override;

  // The side page shown, the dock that holds its page control too (app/SidePanels.cpp).
  void ShowPageInView(QWidget *page) override;
  // What the web tools ask of the frame (uMainFrameWebTools.cpp).
  TMainDocument *CommandDocument() override;
  void InsertIntoDocument(const QString &text, int cursorPos, bool wrap) override;
  bool DocumentOpen(const QString &fileName) const override;
  void ReloadOpenDocument(const QString &fileName) override;
  void InformAboutFile(const QString &key, const QString &defaultText, const QString &fileName) override;
  bool AskUnknownFileType(const QString &fileName) override;
  bool AlertUnknownType() const override;
  QString ExplorerFolder() const override;
  QString ImageDialogFilter() const override;
  QString OpenDialogFilter() const override;
  int FileFilterIndex() const override;
  void SetFileFilterIndex(int index) override;
  bool PreviewMOZ() const override;
  QString GeckoRuntimeFolder() const override;
  void BrowserEngineFailed(int engine) override;
  void SaveBeforePreview() override;
  void OpenAddressAsNewDocument(const QString &defaultAddress) override;
  void ShowSnapshot(const QImage &image) override;
  TPHPSource *PhpSource() override;
  void SearchFor(const QString &text) override;
  TMainDocument *ActiveWindowDocument() const override;
  bool SidePageShowing(QWidget *page) const override;
  bool MarkupHighlighter(const TSrcCustomHighlighter *highlighter) const override;
  // The tag inspector (webtools/TagInspectorController.h), as the document windows reach it.
  bool InspectorShown() const override;
  void UpdateTagInspector(TformChild &child) override;
  void ColumnSelectionOff() override;
  // Gutter clicks (uMainGutterClick.cpp).
  void GutterClick(TformChild &child, TCustomSrcEdit *view, Qt::MouseButton button, int x, int y) override;
  // Cut, copy, indent, the selected-text and row-insert items follow the
  // active view's selection; paste follows the clipboard.
  void UpdateSelectionCommands() override;
  void UpdatePasteCommands() override;
  // What the search asks of the frame (uMainFrameWebTools.cpp).
  QList<TMainDocument *> OpenDocuments() const override;
  TMainDocument *OpenDocumentOf(const QString &fileName) const override;
  void BringDocumentToFront(const QString &fileName) override;
  void SelectOpenedFileOf(const QString &fileName) override;
  void OfferReloadOfChangedFiles() override;
  QStringList FavoriteFolders() const override;

  // The folders of the local SelfHTML and SelfPHP copies in force ([Other] SelfHTMLDir, SelfPHPDir).
  QString FSelfHtmlDir, FSelfPhpDir;
  // The symbol kinds' words, translated at start-up.
  QString FClassText, FInterfaceText, FFunctionText, FConstantText, FVariableText;

private:
  TformMain &FMain;
};
