// What a document window asks of the main window it lives in.
#pragma once

#include "documents/OverviewRuler.h"
#include "services/CompletionSettings.h"
#include "services/EditorSettings.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <vector>

class QMenu;
class QObject;
class TCustomSrcEdit;
class TformChild;
struct TBufferCoord;

// A row of the source that put a gutter mark on a line, as the gutter hint shows it: a check
// message, or a search hit's context with the matched part (0-based start, -1 for none).
struct TGutterMessage {
  QString Text;
  int BoldStart = -1;
  int BoldLength = 0;
};

// The main window's side of the document windows: its status bar, Save
// commands, tab strip, open-files list and side panels. The main window implements
// it and registers itself; without a registered host (a document window on its
// own) a document window shows its state nowhere else.
class TDocumentHost {
public:
  // A host that goes is no longer the registered one.
  virtual ~TDocumentHost();

  // Entry `index` of the open-files list shows its modified mark or loses it:
  // tab caption, open-files row and the entry's mark.
  virtual void SetOpenedFileMark(int index, const QString &tabCaption, const QString &rowCaption,
                                 bool modified) = 0;
  // Tab and open-files row `index` become the selected ones.
  virtual void SelectOpenedFile(int index) = 0;
  // Status bar panel 1 (caret), 2 (line breaks), 3 (encoding), 4 (mode), 5 (modified).
  virtual void SetStatusText(int panel, const QString &text) = 0;
  // barToolSave and menuFileSave.
  virtual void SetSaveEnabled(bool enabled) = 0;
  // The editor state (true, false), the notes state (false, true) or the empty state.
  virtual void ActivateButtons(bool editorShown, bool notesShown) = 0;
  // Which of those the commands are in: true for the editor state.
  virtual bool EditorCommandsEnabled() const = 0;
  // Whether the main window has an active document window.
  virtual bool HasActiveDocument() const = 0;
  // The main window's active document window (none without one, or without a main window).
  virtual TformChild *ActiveDocumentWindow() const;
  // The file the side panels last followed; they follow a document only when it changes.
  virtual QString LastActivatedFile() const = 0;
  virtual void SetLastActivatedFile(const QString &fileName) = 0;
  // The code browser, check page and colour list show this document.
  virtual void RefreshDocumentPanels(TformChild *child) = 0;
  // Undo and Redo follow the active view.
  virtual void UpdateUndoCommands() = 0;
  // barOptionsSelection is checked while the active view selects columns.
  virtual void ShowColumnMode(bool columnMode) = 0;
  // barEditLine shows the active view's caret line.
  virtual void ShowCaretLine(int line) = 0;
  // Cut, Copy and the selected-text commands follow the active view's selection;
  // Paste follows the clipboard.
  virtual void UpdateSelectionCommands() = 0;
  virtual void UpdatePasteCommands() = 0;
  // Pastes into the active view (the character Ctrl+V types runs this).
  virtual void DoPaste() = 0;
  // The popup menu every editor view shows.
  virtual QMenu *EditorPopupMenu() const = 0;
  // A document window of this host is closing: the save question, side data
  // and the answers that carry over to the other documents. False when the
  // window is to stay open.
  virtual bool CloseDocumentWindow(TformChild &child) = 0;
  // A click with `button` on the gutter of `view` at its client point (x, y):
  // the action the options choose for that button.
  virtual void GutterClick(TformChild &child, TCustomSrcEdit *view, Qt::MouseButton button, int x, int y) = 0;
  // Select all ends column selection: the switch goes off and every view selects normally.
  virtual void ColumnSelectionOff() = 0;
  // Where exporting a document's notes starts; the current folder without a main window.
  virtual QString NotesExportFolder() const;
  // Where exporting a document starts: the folder of the local explorer list used last (home
  // without a main window).
  virtual QString ExportFolder() const;
  // The folders a save dialog offers besides its own (none without a main window).
  virtual QStringList SaveDialogFolders() const;
  // Prints lines with a title as a list; false when nothing was printed (also without a main window).
  virtual bool PrintList(const QStringList &lines, const QString &title);
  // A template of that name exists: the quick-information window shows it as the
  // template hint (nothing without a main window).
  virtual void ShowTemplateHint(const QString &word);
  // The focused view gets the template expansion of the main window (nothing without one).
  virtual void AttachAutoComplete(TCustomSrcEdit *view);
  // Whether the tag inspector is the shown page of a visible page control (never without a main window).
  virtual bool InspectorShown() const;
  // The tag inspector shows the tag at the caret of the document's active view.
  virtual void UpdateTagInspector(TformChild &child);
  // Whether `child` is the active document window (always, for a document window on its own).
  virtual bool IsActiveDocument(const TformChild &child) const;
  // Typing into a column selection writes into every line part ("direct writing"); without a
  // main window the stored switch.
  virtual bool SelectionDirect() const;
  // The lines a ruler source names for this document, in the source's order: the rows of the
  // HTML, PHP or CSS check list, or the search hits under the document's file (none without a
  // main window).
  virtual std::vector<TRulerSourceItem> RulerSourceItems(const TformChild &child, int source) const;
  // The popup menu of the overview rulers (none without a main window).
  virtual QMenu *RulerPopupMenu() const;
  // The mouse hints of the active document's views (none without a main window): a file
  // reference or a PHP name with a declaration stands at `pos` of the active view.
  virtual bool FileReferenceAt(const TBufferCoord &pos);
  virtual bool PhpIdentifierAt(const TBufferCoord &pos);
  // The search hits of `fileName` on `line` (1-based) with their context, for the gutter hint
  // (`markSource` is the search results; the check lists' messages stay with the document).
  virtual QList<TGutterMessage> GutterMessages(int markSource, const QString &fileName, int line) const;
  // A drop from the main window's panel `source` into the active view: the selected function,
  // code entry, special character, clipboard entry or colour goes in.
  virtual void InsertPanelItem(QObject *source);
  // The existing files a drop from panel `source` carries: the explorer lists' selected files,
  // the thumbnails' selected picture, the project tree's selected file.
  virtual QStringList PanelFiles(QObject *source);
  // The text a dropped file inserts into the document `documentFile` (empty for an untitled one)
  // in DroppedFileMode's `mode`, "$cursor$" where the caret goes: its path as the open project
  // and the include statement of the options make it (empty without a main window).
  virtual QString DroppedFileReference(const QString &documentFile, const QString &file, int mode) const;
  // Opening a file the main window shows elsewhere than in a document: whether it is a picture,
  // which the image viewer shows, and the project file, which opens as the project.
  virtual bool IsPictureFile(const QString &fileName) const;
  virtual void ShowPicture(const QString &fileName);
  virtual void OpenProject(const QString &fileName);
  // The editor settings in force, which every new document takes; without a main window the
  // stored ones.
  virtual TEditorSettings EditorSettings() const;
  // The completion and parameter-hint switches, flipped by their commands: the editor settings
  // in force take them, so documents opened later start with them too.
  virtual void TakeCompletionSwitches(bool completion, bool parameters);
  // The completion settings in force, which the documents and their code lists go by; without
  // a main window the stored ones.
  virtual TCompletionSettings CompletionSettings() const;
  // Asks before a file of an unknown type opens; false when cancelled. "Nicht mehr anzeigen"
  // switches the question off in the main window and in the settings (true without a main window).
  virtual bool AskUnknownType(const QString &fileName);
};

// The host's active document window, which also becomes CurrentChild for the command that asked.
TformChild *TakeActiveDocumentWindow(const TDocumentHost &host);

// The editor settings a new document takes: the registered host's, else the stored ones.
TEditorSettings CurrentEditorSettings();

// The completion settings the documents go by: the registered host's, else the stored ones.
TCompletionSettings CurrentCompletionSettings();

// The direct-writing switch as stored, for windows without a main window.
bool StoredSelectionDirect();

// The colour chooser and the insert-link dialog the completion lists open. Unset while the
// program has neither: the entries that need them then insert the empty text. The colour
// chooser answers true and the colour text on OK; the link dialog answers the link or "$cancel$".
extern std::function<bool(QString &colour)> CompletionColorDialog;
extern std::function<QString()> CompletionLinkDialog;

// The registered host, none while there is no main window.
TDocumentHost *DocumentHost();
void SetDocumentHost(TDocumentHost *host);
