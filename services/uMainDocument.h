// What the main window asks of a document window: the document windows implement it.
#pragma once

#include <QString>

class TCustomSrcEdit;
struct TIncludeCompletionLists;

// The main window's command state and status bar read the active document
// through this; a document window (a QWidget inside the main window's
// document area) implements it.
class TMainDocument {
public:
  virtual ~TMainDocument() = default;
  virtual QString DocumentFileName() const = 0;
  // An untitled document has no file, whatever file carries its name.
  virtual bool DocumentUntitled() const { return false; }
  // The document shows its notes sheet instead of its code.
  virtual bool NotesShown() const = 0;
  // The active view's modified and read-only state.
  virtual bool EditorModified() const = 0;
  virtual bool EditorReadOnly() const = 0;
  // Insert (true) or overwrite mode of the views.
  virtual bool InsertMode() const = 0;
  virtual void SetInsertMode(bool insert) = 0;
  // The Name of the view's highlighter component ("srcHtml", ...); empty without one.
  virtual QString HighlighterName() const { return QString(); }
  // The view the commands work on: the focused one of the document's views; none without views.
  virtual TCustomSrcEdit *ActiveView() const { return nullptr; }
  // Starts a scan of the files the document includes (when the completion options ask for it);
  // its lists arrive later in IncludeCompletionLists().
  virtual void StartIncludeScan() {}
  // The functions, classes and variables of the included files, as the last scan found them.
  virtual const TIncludeCompletionLists *IncludeCompletionLists() const { return nullptr; }
};
