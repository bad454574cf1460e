// What a feature of the main window asks of the frame it lives in.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QAction;
class QIcon;
class QImage;
class QMainWindow;
class QObject;
class QSize;
class QToolBar;
class QWidget;
class TMainDocument;
class TPHPSource;
class TSrcCustomHighlighter;
class TformChild;

// The main window is a frame: it keeps the menu bar, the toolbars, the tab set,
// the dock layout and its features. Each feature (explorer, FTP, projects,
// search, checks, code browser, tools, options...) owns its state, widgets and
// actions in its own folder and reaches the frame only through this interface;
// the main window implements it. Calls a single feature needs stand in that
// feature's group below.
class TFrameHost {
public:
  virtual ~TFrameHost();

  // The main window: the parent of a feature's dialogs and docked panels.
  virtual QMainWindow *FrameWindow() = 0;
  // The active document, none when no document is open.
  virtual TMainDocument *ActiveDocument() const = 0;
  // Opens a file as a document, or brings its open document to the front;
  // false when it could not be opened.
  virtual bool OpenFile(const QString &fileName) = 0;
  // Status bar panel `index` (0 to 6) shows `text`.
  virtual void SetStatusText(int index, const QString &text) = 0;
  // A text in the user's language (the language file's key and the German default).
  virtual QString GetString(const QString &key, const QString &defaultText) const = 0;
  // A feature's command joins the program's commands: the shortcuts file, the
  // toolbar editor and the language file find it by its object name.
  virtual void RegisterAction(QAction *action) = 0;
  // The file dialogs' filter for all files.
  virtual QString AllFilesFilter() const = 0;

  //
  // Documents: the document commands.
  //
  // A colour code stands at the caret of the active view: the colour chooser opens preset to
  // it. False when there is none.
  virtual bool ChooseColorAtCaret() = 0;
  // The outside CSS editor is there: the editor popup offers to open a referenced file in it.
  virtual bool TopStyleAvailable() const = 0;
  // The kind (THighlighterKind) a view's highlighter is (the HTML one of the second view counts
  // as HTML); both views of a document get the highlighter of a kind, which the selector shows.
  virtual int HighlighterKind(const TSrcCustomHighlighter *highlighter) = 0;
  virtual void SetHighlighterKind(TformChild &child, int kind) = 0;
  // The tabs and the open-files list show each document's highlighter icon.
  virtual void PublishOpenedFilesIcons() = 0;
  // The quick information window lists the highlighters and takes the keyboard: its keys step
  // the current document's highlighter. While it shows, `kind` is the marked row.
  virtual void ShowHighlighterList() = 0;
  virtual void MarkHighlighterInList(int kind) = 0;
  // A new untitled document "Unbenannt [n]" with the highlighter for new documents, registered
  // in the open documents and shown.
  virtual TformChild *NewUntitledDocumentWindow() = 0;
  // The check and code-browser tabs a document starts on, the side pages switched to them.
  virtual void SetDocumentStartTabs(TformChild &child, int checkTab, int codeBrowserTab) = 0;
  // The HTML skeleton dialog: its page goes into a new document or into the active one.
  virtual void OpenHtmlSkeleton(bool newDocument) = 0;
  // A template file opened as a document for editing, without the unknown-type question; a
  // document that has it open already asks first.
  virtual void OpenTemplateForEditing(const QString &fileName) = 0;

  //
  // Code assistance: code browser, functions, code library, snippets.
  //
  // The active document, which also becomes the document the running command works on.
  virtual TMainDocument *TakeActiveDocument() = 0;
  // Inserts text at the caret of the active document; `cursorPos` places the caret inside it.
  virtual void InsertIntoDocument(const QString &text, int cursorPos) = 0;
  // Brings the last open document of the file to the front, or opens it; true when it is active then.
  virtual bool BringToFrontOrOpen(const QString &fileName) = 0;
  // Opens a file a document names; a document that has it open already asks first, one whose
  // file is gone is reported.
  virtual void OpenNamedFile(const QString &fileName) = 0;
  // A side page becomes the current page of its page control and that control's panel shows;
  // a hidden page is brought back first.
  virtual void ShowSidePage(QWidget *page) = 0;
  // The same, the dock that holds the page control shown.
  virtual void ShowPageInView(QWidget *page) = 0;
  // A list shows the tips of the program's lists on its rows.
  virtual void ShowListInfoTips(QAbstractItemView *list) = 0;
  // The help sites window shows an address.
  virtual void ShowHelpSite(const QString &address) = 0;
  // The folders of the local SelfPHP and SelfHTML copies; empty for their web sites.
  virtual QString SelfPhpFolder() const = 0;
  virtual QString SelfHtmlFolder() const = 0;
  // The tag the inspector page describes, as its caption shows it ("Tag: <img>").
  virtual QString InspectorCaption() const = 0;
  // Whether the completion also reads the files a document includes.
  virtual bool CompleteForIncludes() const = 0;
  // The icon of a file's node in the side pages' trees.
  virtual QIcon FileNodeIcon() const = 0;
  // The comments of an HTML page, as the HTML scanner reads them.
  virtual QStringList HtmlComments(const QStringList &lines) = 0;
  // The side page becomes the current page of the page control holding it, and that control's
  // panel shows; a hidden page stays hidden.
  virtual void RaisePlacedSidePage(QWidget *page) = 0;
  // A hidden side page joins the feature panel's page control first; then the same.
  virtual void PlaceAndRaiseSidePage(QWidget *page) = 0;
  // The side pages' lock is off, without the refresh that ending it brings.
  virtual void ReleasePanelUpdateLock() = 0;
  // The code browser tab a document remembers.
  virtual int CodeBrowserTabOf(TMainDocument *document) const = 0;
  virtual void SetCodeBrowserTabOf(TMainDocument *document, int tab) = 0;
  // The document's code is hidden behind its wait panel while a long change runs.
  virtual bool DocumentWaiting(TMainDocument *document) const = 0;
  // The document becomes the one the running command works on.
  virtual void MakeCurrentDocument(TMainDocument *document) = 0;

  //
  // Options, printing and help.
  //
  // The active document window, which becomes the current document; none while no document is open.
  virtual TformChild *TakeActiveDocumentWindow() = 0;
  // The completion keys of every document follow their commands' shortcuts.
  virtual void ApplyCompletionShortCuts() = 0;

  //
  // Workspace: explorer, FTP and projects.
  //
  // The frame has been shown once; focus moves before that are not the user's.
  virtual bool FirstShowDone() const = 0;
  // A file chosen in a list: opened, or the already-open question when a
  // document has it; false when it was not opened (a run of files stops).
  virtual bool OpenListedFile(const QString &fileName) = 0;
  // The active document's file; empty without one and for an untitled one.
  virtual QString ActiveDocumentFile() const = 0;
  // The document of the opened-files view's current row comes to the front.
  virtual void ChooseOpenedFile() = 0;
  // While set, the side pages are not refreshed for each document opened.
  virtual void SetPanelUpdateLock(bool value) = 0;
  // The favourite folders editor of the Options menu.
  virtual void OpenFavoritesOptions() = 0;
  // `filePath` as the active document refers to it, by `kind` 0 to 6 (path,
  // contents, link, img tag, stylesheet link, script tag, include call), onto the clipboard.
  virtual void CopyFileReference(const QString &filePath, int kind) = 0;
  // Prints a file list under its title; false when nothing was printed.
  virtual bool PrintFileList(const QStringList &lines, const QString &title) = 0;
  // The FTP side of the explorer panel: its state and the commands the
  // panel's buttons, keys and drops hand over to it.
  virtual bool FtpConnected() const = 0;
  virtual bool FtpListBusy() const = 0;
  virtual bool FtpTransferBusy() const = 0;
  virtual void FtpUpload() = 0;
  virtual void FtpDownload(QObject *sender) = 0;
  virtual void FtpDeleteSelection() = 0;
  virtual void FtpNewFolder() = 0;
  virtual void FtpUp() = 0;
  virtual void FtpCopyReference(int kind) = 0;
  // A file on the server as the active document refers to it, by `kind` 0 to 6
  // (as CopyFileReference); the server's file is referred to by its bare name.
  virtual QString RemoteFileReference(const QString &fileName, int kind) const = 0;
  // The Save command on the active document (the quick upload saves before it sends).
  virtual void SaveActiveDocument() = 0;
  // A document window shows the name and holds an untitled document, which has no file on disk.
  virtual bool UntitledDocument(const QString &fileName) const = 0;
  // The projects: the document window that shows the file comes to the front with the focus
  // (false when none shows it), or closes, asking about unsaved changes as any close does.
  virtual bool ActivateDocument(const QString &fileName) = 0;
  virtual void CloseFileDocument(const QString &fileName) = 0;
  // The recent projects of the Project menu: a project file goes to the top, the list is
  // emptied, and whether it lists any.
  virtual void AddRecentProject(const QString &fileName) = 0;
  virtual void ClearRecentProjects() = 0;
  virtual bool RecentProjectsListed() const = 0;
  // A file that is gone leaves the recent lists and the project list.
  virtual void ForgetMissingFile(const QString &fileName) = 0;
  // The translated words of the symbol kinds: class, interface, function, constant, variable.
  virtual QStringList SymbolKindWords() const = 0;
  // The project's colour table window closes, storing its list into the project's side file.
  virtual void CloseColorTable() = 0;

  //
  // Tools: image viewer, comparison, MySQL, plug-ins and scripts.
  //
  // The ribbon view is shown: listed plug-ins and scripts take the big pictures and fit the ribbon.
  virtual bool RibbonShown() const = 0;
  // A button added to a toolbar of the ribbon view takes the ribbon's size.
  virtual void FitRibbonItem(QToolBar *bar, QAction *item) = 0;
  // Moves files into a folder as the explorer does, asking before a file there is replaced.
  virtual void MoveFilesInto(const QStringList &files, const QString &folder) = 0;
  // Shows an image file in the image viewer, opening the viewer.
  virtual void ShowImageInViewer(const QString &fileName) = 0;

  //
  // Web tools: search, checks, insertion, colours and the preview.
  //
  // The active document, which becomes the current one of the command that
  // asks; none without one.
  virtual TMainDocument *CommandDocument() = 0;
  // Text into the command's document at its caret or over its selection
  // (`cursorPos` 0 or the caret's 1-based place in the text; `wrap` keeps
  // the selection there); nothing while the notes sheet shows.
  virtual void InsertIntoDocument(const QString &text, int cursorPos, bool wrap) = 0;
  // Whether a document window shows the file, and that window brought to the
  // front with the file read again.
  virtual bool DocumentOpen(const QString &fileName) const = 0;
  virtual void ReloadOpenDocument(const QString &fileName) = 0;
  // An information box with the text of `key` (its "%s" the file name).
  virtual void InformAboutFile(const QString &key, const QString &defaultText, const QString &fileName) = 0;
  // The unknown-type question before a file opens, and whether it is still asked.
  virtual bool AskUnknownFileType(const QString &fileName) = 0;
  virtual bool AlertUnknownType() const = 0;
  // The folder of the local explorer list used last.
  virtual QString ExplorerFolder() const = 0;
  // The filters of the image and of the open dialogs, and the filter the
  // open dialogs chose last.
  virtual QString ImageDialogFilter() const = 0;
  virtual QString OpenDialogFilter() const = 0;
  virtual int FileFilterIndex() const = 0;
  virtual void SetFileFilterIndex(int index) = 0;
  // The preview's engines: Gecko switched on and its runtime folder; an engine
  // (0 the built-in one, 1 Gecko) that could not start has its commands go off.
  virtual bool PreviewMOZ() const = 0;
  virtual QString GeckoRuntimeFolder() const = 0;
  virtual void BrowserEngineFailed(int engine) = 0;
  // Saves what the preview option asks for before a preview: nothing, the
  // active document or every document.
  virtual void SaveBeforePreview() = 0;
  // Asks for an address (starting with `defaultAddress`) and opens its text
  // as a new untitled document.
  virtual void OpenAddressAsNewDocument(const QString &defaultAddress) = 0;
  // A picture in the image viewer.
  virtual void ShowSnapshot(const QImage &image) = 0;
  // The program's PHP source model (interpreter and configuration from the settings).
  virtual TPHPSource *PhpSource() = 0;
  // The search page shown with `text` to find and nothing to replace, its box focused.
  virtual void SearchFor(const QString &text) = 0;
  // The active document window (not made the current one); none when no window is active.
  virtual TMainDocument *ActiveWindowDocument() const = 0;
  // The side page is the current one of a page control that shows.
  virtual bool SidePageShowing(QWidget *page) const = 0;
  // The highlighter is one of the markup ones the tag inspector reads (HTML, its second view's, Smarty).
  virtual bool MarkupHighlighter(const TSrcCustomHighlighter *highlighter) const = 0;
  // The open documents, and the open document of a file (none when it is not open).
  virtual QList<TMainDocument *> OpenDocuments() const = 0;
  virtual TMainDocument *OpenDocumentOf(const QString &fileName) const = 0;
  // The open document of a file comes to the front, and its row of the open files is selected.
  virtual void BringDocumentToFront(const QString &fileName) = 0;
  virtual void SelectOpenedFileOf(const QString &fileName) = 0;
  // Open documents whose files changed on disk are offered for reloading.
  virtual void OfferReloadOfChangedFiles() = 0;
  // The explorer's favourite folders.
  virtual QStringList FavoriteFolders() const = 0;
  // While set, the side pages are not refreshed for each document opened.
  virtual bool PanelUpdateLocked() const = 0;
  // Every page control holding the side page (the hidden one too) makes it current, and its panel shows.
  virtual void RaiseSidePage(QWidget *page) = 0;
  // The language the messages of the program's components are given in.
  virtual QString MessageLanguage() const = 0;
  // The highlighter is one whose stylesheet tokens the CSS check reads (HTML, its second view's, CSS).
  virtual bool StylesheetHighlighter(const TSrcCustomHighlighter *highlighter) const = 0;
  // The size of the explorer's thumbnails.
  virtual QSize ThumbnailSize() const = 0;

  //
  // Documents: the clipboard history.
  //
  // The frame has shut down: what it owned is freed, nothing is shown any more.
  virtual bool FrameDestroyed() const = 0;
};

// The registered frame, none while there is no main window.
TFrameHost *FrameHost();
void SetFrameHost(TFrameHost *host);
