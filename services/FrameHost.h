// What a feature of the main window asks of the frame it lives in.
#pragma once

#include <QString>

class QAbstractItemView;
class QAction;
class QMainWindow;
class QWidget;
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

  //
  // Options, printing and help.
  //

  //
  // Workspace: explorer, FTP and projects.
  //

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
