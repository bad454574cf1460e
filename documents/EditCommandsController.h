// The edit, line and selection commands on the active document: clipboard, go to line, word wrap,
// the editor popup, Ctrl+click, case and escapes, indent, moving and colouring lines, column
// selection, completion switches and font size.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class TCustomSrcEdit;
class TDocumentHost;
class TFrameHost;
class TLookupController;
class TformChild;

// The commands of the Edit menu, its toolbar and the editor popup on the active document's
// active view; each does nothing without an active document. The main window makes one; it
// connects the frame's commands by their object names.
class TEditCommandsController : public QObject {
  Q_OBJECT
public:
  // `area` holds the document windows; `lookups` answers what stands at the caret.
  TEditCommandsController(TFrameHost &frame, TDocumentHost &documents, QMdiArea &area, TLookupController &lookups,
                          QObject *parent);

  void DoCopy();
  void DoCut();
  // The view pastes only the editor's own block or plain text.
  void DoPaste();
  void DoSelectAll();
  void DoDelete();
  // The line in barEditLine, when it is a number, centred in the active view.
  void DoGotoLine();
  // The key handler of barEditLine: Enter (13) goes to the line.
  void EnterGotoLine(int key);
  void DoDuplicateLine();
  void DoChangeWordWrap();
  // Ctrl+click, middle click and the command at the focused view's caret, the first that
  // applies: the referenced file opens when it exists; a colour code opens the colour chooser
  // preset to it; a PHP identifier goes to its declaration; anything else to the partner
  // bracket or tag.
  void RunCaretActions();
  // The lookup, declaration, tag and file items that fit the caret; opened from a selection
  // button the menu offers only what works on the selection.
  void popupSrcEditPopup();

  void DoSelTextEscape(int tag);
  void DoSelTextAmp();
  void DoSelTextQuotes();
  void DoSelTextUmls(int tag);
  void DoSelTextTag();
  // The row-insert dialog: a text at the start and end of every selected line.
  void DoRowInsert();
  // The selected-text submenu below the side panel's button.
  void DoSelTextShow();
  void RunEditorCommand(int command);
  void DoMoveLineUp();
  void DoMoveLineDown();
  // Tag 0-3 colours the selected lines pink, green, blue, yellow; 4 removes the colour.
  void DoColorLines(int tag);
  // Column selection on or off for every open document; the column tools.
  void DoChangeSelection();
  void ColumnSelectionOff();
  void DoSelectionDelete();
  void DoSelectionInsert();
  void DoSelectionInsertNumbers();
  void actionFontSizePlusExecute();
  void actionFontSizeMinusExecute();

private:
  QList<TformChild *> OpenChildren() const;
  void ConnectEditCommands();
  void ConnectTextCommands();
  // A left click with Ctrl held, or a middle click, in either view runs RunCaretActions once
  // the view has placed its caret; watching a document twice changes nothing.
  void WatchViewClicks(TformChild &child);
  void ReplaceSelText(const std::function<QString(const QString &)> &convert);
  void SwapLines(TCustomSrcEdit &view, int line, int target);
  void ChangeFontSize(int step);
  TCustomSrcEdit *ColumnSelectionView();
  TCustomSrcEdit *MovableLineView();
  void FillColumns(TCustomSrcEdit &view, const QStringList &values);
  QAction *Command(const char *name) const;

  TFrameHost &FFrame;
  TDocumentHost &FDocuments;
  QMdiArea &FArea;
  TLookupController &FLookups;
  QLineEdit *FGotoLineEdit = nullptr;  // barEditLine
  QPushButton *FSelTextButton = nullptr;  // buttonSelText
  QMenu *FSelTextMenu = nullptr;  // menuEditSelText
  QAction *FWordWrap = nullptr, *FBarWordWrap = nullptr, *FSelection = nullptr, *FBarSelection = nullptr;
};
