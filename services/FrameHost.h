// What a feature of the main window asks of the frame it lives in.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QToolBar;
class TMainDocument;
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

  //
  // Documents: the document commands.
  //

  //
  // Code assistance: code browser, functions, code library, snippets.
  //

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
};

// The registered frame, none while there is no main window.
TFrameHost *FrameHost();
void SetFrameHost(TFrameHost *host);
