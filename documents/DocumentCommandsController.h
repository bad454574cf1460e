// The active document's highlighter (selector, next and previous), line-break style, encoding,
// undo and redo, and the direct-writing switch of column selections.
#pragma once

#include <QObject>

class QAction;
class QComboBox;
class QMenu;
class TDocumentHost;
class TFrameHost;
class TformChild;

// The document commands of the File, Edit and Options menus on the active document; each does
// nothing without one. The main window makes one; it connects the frame's commands by their
// object names.
class TDocumentCommandsController : public QObject {
  Q_OBJECT
public:
  TDocumentCommandsController(TFrameHost &frame, TDocumentHost &documents, QObject *parent);

  // The selector's highlighter for the active document, as an undo step.
  void DoChangeHighlighter(int index);
  // Next and previous highlighter: the quick information window's list, whose own keys then
  // step CurrentChild's highlighter (only while the code sheet is shown).
  void DoChangeHighlighterNext();
  void DoChangeHighlighterPrevious();
  void SelectNextHighlighter();
  void SelectPreviousHighlighter();
  // Line-break style (0 Windows, 1 Unix, 2 Mac) and encoding (TDocumentFileType) of the active
  // document: the submenus' check marks, their items, the cycles.
  void DoFileFormatPopup();
  void DoFileFormatSet(int format);
  void DoChangeFormat();
  void DoFileTypePopup();
  void DoFileTypeSet(int type);
  void DoChangeType();
  void DoUndo();
  void DoRedo();
  // Undo and Redo follow the active document.
  void UpdateUndoCommands();
  // Typing into a column selection writes into every line part.
  bool SelectionDirect() const;
  void DoSelectionDirect();

private:
  // Records the highlighter in use so that Undo goes back to it.
  void PushHighlighterStep(TformChild &child);
  // One step through the selector's list: after the last comes "none", before "none" the last.
  void StepHighlighter(int step);
  void ShowHighlighterList();
  QAction *Command(const char *name) const;

  TFrameHost &FFrame;
  TDocumentHost &FDocuments;
  QComboBox *FHighlighterBox = nullptr;  // barOptionsHighlighter
  QMenu *FFormatMenu = nullptr, *FTypeMenu = nullptr;  // menuFileFormat, menuFileType
  QAction *FSelectionDirect = nullptr, *FBarSelectionDirect = nullptr;
  QList<QAction *> FUndoItems, FRedoItems;
};
