// The completion component of the editor views: a proposal list, a parameter hint or a formatted tooltip.
#pragma once

#include "platform/completion/SrcCompletionMarkup.h"
#include "platform/ui/ColorCodec.h"
#include "platform/ui/VirtualKeys.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QTimer;
class TCustomSrcEdit;
class TSrcCompletionForm;

enum TSrcCompletionType : uint8_t { ctCode = 0, ctHint = 1, ctParams = 2 };

// One column of a list; the width of BiggestWord (bold) is the column's width.
struct TSrcProposalColumn {
  QString BiggestWord;
};

// A proposal list (ctCode), a parameter hint (ctParams) or a tooltip (ctHint) for one or
// more editors, one of them current. Keys reach it through the current editor's key
// chains; the popup never takes the focus.
//
// Contracts the document windows and the typing aids rely on:
// - Input: the text from the word start to the caret, where the word start lies back over
//   every character but blank, tab and the end-of-token characters. OnExecute may cut a
//   leading part of CurrentInput (the caller puts it back in front of the chosen text);
//   the rest filters the entries by a case-insensitive prefix of their insert text.
// - A choice replaces from the word start (the start before OnExecute cut anything) to the
//   caret, or to the end of the word behind the caret when ReplaceToWordEnd is set. It is
//   one undo group between the completion reasons, so one undo takes it back.
// - Index in the events is the entry's index in ItemList, not its row in the shown list.
// - Tab (CompleteWithTab), Enter (CompleteWithEnter) and a double click commit with the
//   end token #0; an end-of-token character commits with itself when OnValidate accepts
//   it. A refused end character closes the list and is typed. An accepted one is typed
//   after OnAfterCodeCompletion unless the handlers set NoNextKey.
// - Other characters reach the view first; then the input is read again, OnKeyPress runs,
//   and only then an empty list closes (CloseWhenEmpty).
// - Adding an editor twice attaches it once; SetEditor adds the editor.
// - ctParams: each line of ItemList is a list of double-quoted texts, drawn in turn with a
//   blank between them and the one at CurrentIndex bold; the hint sits below the caret
//   line and OnExecute runs again after each command the view runs (typing, caret moves)
//   while it shows.
// - A list or hint without OnExecute opens nothing; a tooltip (ctHint) shows its items.
class TSrcCompletionProposal : public QObject {
  Q_OBJECT

public:
  using TExecuteEvent = std::function<void(TSrcCompletionType kind, TSrcCompletionProposal *sender,
                                           QString &currentInput, int &x, int &y, bool &canExecute)>;
  using TValidateEvent = std::function<void(TSrcCompletionProposal *sender, QChar endToken, bool &accept)>;
  using TCodeCompletionEvent = std::function<void(TSrcCompletionProposal *sender, QString &value,
                                                  TShiftState shift, int index, QChar endToken)>;
  using TAfterCodeCompletionEvent = std::function<void(TSrcCompletionProposal *sender, const QString &value,
                                                       TShiftState shift, int index, QChar endToken)>;
  using TKeyPressEvent = std::function<void(TSrcCompletionProposal *sender, QChar &key, bool listEmpty,
                                            const QString &currentString)>;
  using TNotifyEvent = std::function<void(TSrcCompletionProposal *sender)>;
  using TMeasureItemEvent = std::function<void(TSrcCompletionProposal *sender, int index, int &itemWidth)>;

  explicit TSrcCompletionProposal(QObject *parent = nullptr);
  ~TSrcCompletionProposal() override;

  // ---- settings ----
  TSrcCompletionType Kind = ctCode;
  QString Title;
  int NbLinesInWindow = 8;
  int Width = 260;
  QString TriggerChars;
  QString EndOfTokenChr;
  TShortCut ShortCut = 0;
  // Milliseconds from a trigger character to the opening; 0 opens at once.
  int TimerInterval = 1;
  bool LimitToMatchedText = true; // the typed word hides the entries it does not start
  bool UseInsertList = true;      // InsertList holds the inserted texts, else ItemList's plain text
  bool CompleteWithTab = true;
  bool CompleteWithEnter = true;
  bool CompleteOnEndChar = true;
  bool CloseWhenEmpty = false;
  TColor ClBackground = clWindow;
  TColor ClSelect = clHighlight;
  TColor ClSelectedText = clHighlightText;
  TColor FontColor = clWindowText;
  // Free for the owner (the mouse hints mark their tooltip with it).
  int Tag = 0;
  const QFont &Font() const { return FFont; }
  void SetFont(const QFont &font);

  // ---- lists ----
  QStringList ItemList;
  QStringList InsertList;
  std::vector<TSrcProposalColumn> Columns{TSrcProposalColumn()};
  // The parameter shown bold (ctParams).
  int CurrentIndex = 0;
  // What the last execution left as input; a parameter-hint handler compares it with the
  // function it finds, to keep the items when the hint already shows that function.
  QString PreviousToken;
  // The end character that committed is not typed behind the inserted text.
  bool NoNextKey = false;
  // The choice replaces up to the end of the word behind the caret.
  bool ReplaceToWordEnd = false;

  // ---- editors ----
  TCustomSrcEdit *Editor() const;
  void SetEditor(TCustomSrcEdit *editor);
  void AddEditor(TCustomSrcEdit *editor);
  bool RemoveEditor(TCustomSrcEdit *editor);
  int EditorsCount() const { return int(FEditors.size()); }
  TCustomSrcEdit *Editors(int index) const { return FEditors[size_t(index)]; }

  // ---- operations ----
  // Opens for the editor (which becomes current): OnExecute decides, then the list shows
  // below the caret. False when it did not open.
  bool ActivateCompletion(TCustomSrcEdit *editor);
  bool ActivateCompletion();
  // Shows the items at a screen point with `currentInput` as the input (tooltips).
  bool Execute(const QString &currentInput, int x, int y);
  void CancelCompletion();
  bool Active() const;
  // The input as typed since the opening (after OnExecute's cut).
  QString CurrentString() const { return FCurrentString; }
  // ItemList indices of the rows shown, in order.
  const QList<int> &Visible() const { return FVisible; }
  // The selected row of Visible(), -1 when none.
  int Position() const { return FPosition; }
  void SetPosition(int row);
  // Commits the selected row as Tab or Enter would (end token #0); false without one.
  bool CommitSelected(TShiftState shift = 0);
  // The popup window while the component shows (tests look at it).
  QWidget *Form() const;

  // ---- events ----
  TExecuteEvent OnExecute;
  TValidateEvent OnValidate;
  TCodeCompletionEvent OnCodeCompletion;
  TAfterCodeCompletionEvent OnAfterCodeCompletion;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnClose;
  TMeasureItemEvent OnMeasureItem;

  // ---- what the popup draws with ----
  TSrcMarkupStyle ItemStyle(bool selected) const;
  // Pixel widths of the columns (from their BiggestWord in bold).
  QList<int> ColumnWidths() const;
  // The items of a parameter hint as markup, one per line, CurrentIndex in bold.
  QStringList ParamLines() const;

private:
  friend class TSrcCompletionForm;

  void Attach(TCustomSrcEdit *editor);
  void Detach(TCustomSrcEdit *editor);
  void EditorKeyDown(TCustomSrcEdit *editor, int &key, TShiftState shift);
  void EditorKeyPress(TCustomSrcEdit *editor, QChar &key);
  void EditorCaretMoved(TCustomSrcEdit *editor);
  void TriggerTimerExpired();
  bool Open(TCustomSrcEdit *editor, QString input, const QPoint *screenPoint);
  void Refilter();
  bool FollowInput();
  bool ReadInput();
  void Commit(int row, QChar endToken, TShiftState shift);
  void Close();
  QString InsertTextOf(int index) const;
  QString TextBeforeCaret(TCustomSrcEdit *editor, int &wordStartChar) const;

  QFont FFont;
  std::vector<TCustomSrcEdit *> FEditors;
  QPointer<TCustomSrcEdit> FEditor;
  TSrcCompletionForm *FForm = nullptr;
  QTimer *FTimer = nullptr;
  QPointer<TCustomSrcEdit> FTimerEditor;
  QList<int> FVisible;
  int FPosition = -1;
  // Where the replaced word starts, and where the filtered input starts after OnExecute's cut.
  int FWordStartLine = 0, FWordStartChar = 0, FFilterStartChar = 0;
  QString FCurrentString;
  bool FInCommit = false;
  bool FReExecuting = false;
  bool FSwallowChar = false;
};
