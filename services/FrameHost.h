// What a feature of the main window asks of the frame it lives in.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QObject;
class TMainDocument;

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

  //
  // Documents: the document commands.
  //

  //
  // Code assistance: code browser, functions, code library, snippets.
  //

  //
  // Options, printing and help.
  //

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

  //
  // Tools: image viewer, comparison, MySQL, plug-ins and scripts.
  //

  //
  // Web tools: search, checks, insertion, colours and the preview.
  //
};

// The registered frame, none while there is no main window.
TFrameHost *FrameHost();
void SetFrameHost(TFrameHost *host);
