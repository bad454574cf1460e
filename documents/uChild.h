// The window of one open document: two synchronised views of one text, its file, encoding and side data.
#pragma once

#include "codeassist/uPHPCodeCompletionThread.h"
#include "editor/DocumentEncoding.h"
#include "documents/DocumentHost.h"
#include "documents/OverviewRuler.h"
#include "editor/SrcEdit.h"
#include "services/uMainDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QDropEvent;
class QPainter;
struct TSrcTokenMatched;
class QSplitter;
class QTabBar;
class QToolBar;
class QToolButton;
class ThvMultiLanguage;
class TNoticeBoard;
class TSrcCompletionProposal;
enum TSrcCompletionType : uint8_t;
struct TCompletionSite;
struct TEditorSettings;
// The document window every command reaches the text through (GetActiveEditor);
// an MDI child of the main window.
class TformChild : public QWidget, public TMainDocument {
  Q_OBJECT

public:
  explicit TformChild(QWidget *parent = nullptr);
  ~TformChild() override;

  QWidget *panelBottom = nullptr;
  QTabBar *advTabSet = nullptr; // 0 code, 1 notes
  QToolButton *buttonCompletion = nullptr;
  QToolButton *buttonParameters = nullptr;
  QWidget *panelCode = nullptr;
  QSplitter *splitterExtra = nullptr;
  QWidget *panelSrcEdit = nullptr;
  TSrcEdit *srcEdit = nullptr;
  QWidget *panelSrcEditExtra = nullptr;
  TSrcEdit *srcEditExtra = nullptr; // owns the shared buffer and undo lists
  // Beside a view's selection: opens the editor popup menu for the selected text.
  QToolButton *buttonSelText = nullptr, *buttonSelTextExtra = nullptr;
  QWidget *panelWait = nullptr;
  QWidget *panelNotice = nullptr;
  QToolBar *barNotice = nullptr;
  QAction *barNoticeAdd = nullptr, *barNoticeDeleteAll = nullptr, *barNoticeCopy = nullptr,
          *barNoticeExport = nullptr, *barNoticePrint = nullptr;
  TNoticeBoard *panelNoticeNotes = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;
  // The completion components of both views (documents/uChildCompletion.cpp): the code
  // list, the parameter hint, the closing-tag list and the mouse hints' tooltip.
  TSrcCompletionProposal *srcCompleteCode = nullptr, *srcCompleteParams = nullptr,
                         *srcCompleteCloseTag = nullptr, *srcCompleteTemp = nullptr;

  // Completion state of the views: the kind of the current or last list and the part of
  // the input a list builder moved in front of the chosen text.
  uint8_t CompletionContext = 0;
  QString CompletionPrefix;
  // The last character typed and key pressed in a view; both cleared when the key is
  // released and when the code list closes.
  QChar LastTypedChar;
  uint8_t LastKeyDown = 0;
  // When Ctrl or Alt was last pressed in a view (ms since the epoch): lists do not open
  // by themselves within a second of it.
  qint64 LastModifierTick = 0;
  // The views' key handlers, run before the view handles the key (documents/uChildTyping.cpp):
  // the key state and the typing aids. A key set to 0 is swallowed.
  void srcEditKeyDown(int &key, Qt::KeyboardModifiers modifiers);
  void srcEditKeyPress(QChar &key);
  void srcEditKeyUp(int key);
  // The closing-tag list offered after "</".
  void srcCompleteCloseTagExecute(TSrcCompletionProposal *sender, QString &currentInput, bool &canExecute);
  void srcCompleteCloseTagCodeCompletion(QString &value, QChar endToken);
  // The typing aids' state. KeyPressFromList: the key-press handler runs for a ">" that ended
  // the code list. PendingBraceBlock: a "{" waits for Enter to become a block.
  // StatementIndentPending: the line after a one-line statement header got an extra step, which
  // the next Enter on it takes back; BraceUnindentPending: a "{" typed first there takes it back.
  bool KeyPressFromList = false;
  bool PendingBraceBlock = false;
  bool StatementIndentPending = false;
  bool BraceUnindentPending = false;
  // The "(" a completion put behind a function or method name (1-based line, 0-based column;
  // column -1 when none waits) and whether a "(" typed behind it was already taken as that one:
  // typing on steps over the inserted brackets instead of doubling them.
  int CompletedCallLine = 0;
  int CompletedCallOpen = -1;
  bool CompletedCallOpenTaken = false;
  void srcCompleteCodeClose();
  // The code list's handlers (documents/uChildCompletionContext.cpp and
  // uChildCompletionInsert.cpp): which list fits the caret, which end characters
  // commit it, how the chosen text is completed and where the caret goes.
  void srcCompleteCodeExecute(TSrcCompletionType kind, TSrcCompletionProposal *sender, QString &currentInput,
                              int &x, int &y, bool &canExecute);
  void srcCompleteValidate(TSrcCompletionProposal *sender, QChar endToken, bool &accept);
  void srcCompleteCodeCompletion(TSrcCompletionProposal *sender, QString &value, TShiftState shift, int index,
                                 QChar endToken);
  void srcCompleteCodeAfterCodeCompletion(TSrcCompletionProposal *sender, const QString &value, TShiftState shift,
                                          int index, QChar endToken);
  void srcCompleteKeyPress(TSrcCompletionProposal *sender, QChar &key, bool listEmpty, const QString &currentString);
  // The parameter hint's handlers (documents/uChildParams.cpp): the function call the caret stands
  // in and the parameter shown bold; the last line's drawn width.
  void srcCompleteParamsExecute(TSrcCompletionType kind, TSrcCompletionProposal *sender, QString &currentInput,
                                int &x, int &y, bool &canExecute);
  void srcCompleteParamsMeasureItem(TSrcCompletionProposal *sender, int index, int &itemWidth);
  // Every command a view ran: the template hint and the lists that open while typing.
  void srcEditCommandProcessed(TCustomSrcEdit *sender, TSrcEditorCommand command, QChar aChar);
  // The word typed since the last other command, for the template hint.
  QString AutoCompleteWord;
  // Whether a tag typed at the active view's caret needs its closing tag: the tags named
  // `tagName` opened and closed before and after the caret do not already balance it.
  bool NeedsClosingTag(const QString &tagName) const;
  // The same count over the text before and after the caret.
  static bool NeedsClosingTag(const QString &before, const QString &after, const QString &tagName);
  // The main window's completion switches: the code and closing-tag lists, and the parameter hint,
  // serve both views or none; the switch buttons show the state.
  void SetCompletionSwitches(bool completion, bool parameters);
  // Font name and size of the views, also taken by the four completion components.
  void SetCompletionFonts(const QFont &font);
  // New editor settings reach both views (after the options dialog saved them); word wrap and
  // the selection mode stay as set.
  void ApplyOptions(const TEditorSettings &values);
  // Takes the completion settings that bear on an open document's lists.
  void ApplyCompletionSettings(const TCompletionSettings &values);

  // Include-file completion (documents/uChildInclude.cpp): the functions and classes of the files the
  // document includes, as the last scan delivered them; the builders, the hints and go-to read them.
  TIncludeCompletionLists IncludeLists;
  // Starts a scan over the document's text when [Other] CompleteForIncludes is set; while one runs,
  // it runs once more when it ends.
  void StartIncludeScan() override;
  // The same, but a view about to draw for the first time draws first: the scan copies the whole
  // text and parses it, which the first screen of a large file does not need.
  void StartIncludeScanWhenShown();
  // A scan's result replaces the lists, only while this is the active document window.
  void SetIncludeCompletionLists(const TIncludeCompletionLists &lists);
  // For the code list: starts a scan and answers the lists held now; none when include completion is off.
  const TIncludeCompletionLists *StartIncludeCompletion();
  // The document's scans; none before the first start.
  TIncludeScans *IncludeScans() const { return FIncludeScans; }

  // The view that last had the focus, else srcEdit.
  TCustomSrcEdit *GetActiveEditor() const;

  const QString &FileName() const { return FFileName; }
  // Stores the name and shows it as the caption, with " *" while the mark is shown.
  void SetFileName(const QString &name);
  // Untitled documents have no file: saved through Save As, no side data.
  bool Untitled() const { return FUntitled; }
  void SetUntitled(bool value) { FUntitled = value; }
  // Shows or removes the " *" mark on caption, tab and open-files row.
  void SetModified(bool flag);
  bool ModifiedShown() const { return FModifiedShown; }

  TDocumentFileType FileType() const { return FFileType; }
  // Sets the encoding; marks the document modified and shows it in the status bar.
  void SetFileType(TDocumentFileType type);
  // The line-break style lives in the shared buffer.
  TDocumentFileFormat GetFileFormat() const;
  void SetFileFormat(TDocumentFileFormat format);
  const QDateTime &FileDate() const { return FFileDate; }
  void SetFileDate(const QDateTime &value) { FFileDate = value; }
  // The last byte of a UTF-16 file of odd length, written back after the text.
  const QByteArray &OddTail() const { return FOddTail; }

  void BeginBulkUpdate(bool showWait);
  void EndBulkUpdate();
  bool BulkUpdating() const { return FBulkUpdating; }

  // The load hook of srcEdit: reads the file into the shared buffer in its
  // encoding and line-break style and records the file date. False (text
  // unchanged, the user told) when the file cannot be read.
  bool srcLoadFromFile(TCustomSrcEdit *sender, const QString &fileName);
  // Writes the document in its encoding and style, atomically. Text the
  // encoding cannot hold is asked for first. False when cancelled or failed;
  // a failure is reported to the user and leaves the old file as it was.
  bool SaveToFile(const QString &fileName);
  // Replaces the text by the file's, as one undo step, takes the file's
  // encoding (the line-break style stays) and its side data. The document then
  // holds what the file holds and is not modified. False (text unchanged,
  // `error` says why) when the file cannot be read.
  bool ReloadFromFile(const QString &fileName, QString *error = nullptr);
  // Both views, the " *" marks, Save and the status bar show an unmodified document.
  void MarkUnmodified();

  // Side data, keyed by the file name (data/bookmarks.dat, data/colorlines.dat,
  // CursorPositions); an untitled document stores none.
  void LoadBookmarks(const QString &fileName);
  bool SaveBookmarks(const QString &fileName);
  void LoadColorLines(const QString &fileName);
  bool SaveColorLines(const QString &fileName);
  void RestoreCaretPosition(const QString &fileName);
  void RestoreCaretPosition(const QString &fileName, const QStringList &positions);
  void RememberCaretPosition(const QString &fileName);
  void RememberCaretPosition(const QString &fileName, QStringList &positions);

  // Handlers bound to both views.
  void srcEditStatusChange(TCustomSrcEdit *sender, TSrcStatusChanges changes);
  void srcEditProcessCommand(TCustomSrcEdit *sender, TSrcEditorCommand &command, QChar &aChar,
                             TSrcCommandData *data);
  void srcLinesChanged(TCustomSrcEdit *sender);
  void srcEditEnter(TCustomSrcEdit *view);
  // The gutter-click action of the main window; the clicked line is not used,
  // the actions work on the caret line.
  void srcEditGutterClick(TCustomSrcEdit *sender, Qt::MouseButton button, int x, int y, int line, TSrcEditMark *mark);
  // A line with a marker colour gets its fixed background in both views.
  void srcEditSpecialLineColors(TCustomSrcEdit *sender, int line, bool &special, TColor &foreground,
                                TColor &background);

  // The window became the active document.
  void FormActivate();
  // The HTML and PHP highlighter of each view takes the sub-language at that view's caret.
  void UpdateCaretLanguage();
  // The sub-language at the caret the last status change saw (web highlighter languages).
  uint8_t LastCaretLanguage() const { return FLastCaretLanguage; }

  // The caret line copied above itself; the caret stays in the lower copy at its column.
  void DuplicateLine();
  // Matching brackets and tags (documents/uChildBrackets.cpp). Ctrl+M: the focused view's caret
  // jumps to the partner of the bracket or tag it stands on.
  void GotoOther();
  // Text scans for views without a web highlighter: the tag whose name the caret stands on, and
  // (XML) the bracket beside the caret. False when nothing moved.
  bool GotoMatchingTag();
  bool GotoMatchingBracket();
  // Both partners are drawn in the view's paint pass while its caret stands on one of them.
  void srcEditPaintTransient(TCustomSrcEdit *sender, QPainter *painter, TTransientType transientType);
  // With the caret anywhere inside a known start tag: remembers the position of its name.
  bool FindTagPairAtCaret(TCustomSrcEdit *view);
  TBufferCoord TagPairPosition() const { return FTagPairPos; }
  // Removes the tag pair whose name the caret stands on; with `whole` the content goes too.
  void DeleteTagElement(bool whole);

  // Each selection button shows only while its view has a selection, at the middle of the
  // selected lines that are in sight (documents/uChildSelectionButtons.cpp).
  void PlaceSelectionButtons();
  // Opens the editor popup menu at the button's lower right corner, the button recorded as the
  // menu's popup component while it shows.
  void buttonSelTextClick(QToolButton *button);

  // The overview rulers beside the views (documents/uChildRuler.cpp).
  QWidget *panelPaintBox = nullptr, *panelPaintBoxExtra = nullptr;
  TRulerPaintBox *paintBox = nullptr, *paintBoxExtra = nullptr;
  QLabel *labelPaintBoxTop = nullptr, *labelPaintBoxBottom = nullptr, *labelPaintBoxExtraTop = nullptr,
         *labelPaintBoxExtraBottom = nullptr;
  // Whole document, or lines RulerFirstLine (from 0) to RulerLastLine (from 1).
  bool RulerWholeDocument = true;
  int RulerFirstLine = 0, RulerLastLine = 0, RulerLineCount = 0;
  // The source of the rulers' source column and of the gutter marks (TRulerSourceKind).
  int RulerSource = rsNone, MarkSource = rsNone;
  // Each asks for one column of both rulers; the asks of one event-loop turn paint once.
  void PaintRulerView();
  void PaintRulerLineMarks();
  void PaintRulerFunctions();
  void PaintRulers();
  // Paints what was asked for now (the event loop does it otherwise).
  void PaintPendingRulers();
  // The gutter marks of both views follow MarkSource again, read anew from its source.
  void SetFunctionMarks();
  // A check or the search names the lines of both sources, marks and rulers follow.
  void ShowRulerSource(int source);
  // The ruler menu's range: the whole document, or the focused view's selected lines.
  void ShowRulerWholeDocument();
  void ShowRulerSelection();
  const TRulerImage &RulerImage(int index) const { return FRulerImages[index ? 1 : 0]; }
  int RulerLineAtY(const TRulerPaintBox *box, int y) const;
  void paintBoxMouseDown(TRulerPaintBox *box, Qt::MouseButton button, QPoint point);
  void paintBoxMouseMove(TRulerPaintBox *box, QPoint point);
  void srcEditScroll(TCustomSrcEdit *sender);
  // The mouse over the views (documents/uChildHints.cpp): hints on the gutter (line, bookmarks,
  // the messages of the marks' source) and on the text (file references, colour codes, PHP
  // names), shown in srcCompleteTemp with its Tag 1 while one is active.
  void srcEditMouseMove(TCustomSrcEdit *view, int x, int y);
  void srcEditMouseDown(TCustomSrcEdit *view, Qt::MouseButton button, int x, int y, bool doubleClick);
  void srcEditMouseUp(TCustomSrcEdit *view, Qt::MouseButton button);
  void HideMouseHint(TCustomSrcEdit *view);
  // Where the shown hint was built for, and the gutter line of the last gutter hint.
  TBufferCoord HintPosition;
  int HintLine = 0;
  // Drops into the views (documents/uChildDrop.cpp). `source` is the object the drag comes
  // from (DropSourceOf); the drag over answers whether the view takes it.
  bool srcEditDragOver(TCustomSrcEdit *view, QObject *source, int x, int y);
  void srcEditDragDrop(QObject *source);
  void srcEditDropFiles(TCustomSrcEdit *view, int x, int y, const QStringList &files);

  // The splitter's restore size follows the window (only while the code sheet shows).
  void FormResize();

  // The second view shown below (or right of) the first, or hidden.
  bool ExtraViewShown() const;
  void SetExtraViewShown(bool shown);

  // What the main window reads of the active document.
  QString DocumentFileName() const override { return FFileName; }
  bool DocumentUntitled() const override { return FUntitled; }
  bool NotesShown() const override;
  bool EditorModified() const override;
  bool EditorReadOnly() const override;
  QString HighlighterName() const override;
  bool InsertMode() const override;
  void SetInsertMode(bool insert) override;
  TCustomSrcEdit *ActiveView() const override { return GetActiveEditor(); }
  const TIncludeCompletionLists *IncludeCompletionLists() const override { return &IncludeLists; }

  // The notes sheet. Its notes are read from data/notes.dat the first time it
  // shows and written back when the document closes.
  void advTabSetChange(int newTab);
  void AddNote(int left, int top, int size, int colour, const QString &text, const QString &hint);
  // Replaces this file's block of data/notes.dat (only once the notes were
  // read); a missing notes file is created. False when it could not be
  // written (the user is told).
  bool SaveNotes(const QString &fileName);
  // The notes' text to the clipboard, or (exportToFile) into a file the user chooses.
  void barNoticeCopyClick(bool exportToFile);
  // The notes as a list print through the main window.
  void barNoticePrintClick();
  bool NotesLoaded = false;
  bool NotesLoading = false;
  int NoticeTab = 0;

  // Remembered tabs of the main window's check and code-browser tab sets.
  int CheckTabIndex = 0;
  // The tag the inspector shows: its '<' ({0, 0} for none) and its text, so a
  // caret move inside the same unchanged tag rebuilds nothing.
  TBufferCoord InspectorTagStart = {0, 0};
  QString InspectorTagText;
  // Asks the main window to show the tag at the active view's caret in the inspector.
  void UpdateTagInspector();
  int CodeBrowserTabIndex = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void FormCreate();
  void CreateNoticeSheet();
  void CreateSelectionButtons();
  void CreateRulers();
  void ScheduleRulerPaint(uint8_t columns);
  bool RulerScaleOf(int index, TRulerScale &scale);
  void PaintRulerColumn(int index, TRulerColumn column);
  void CreateCompletion();
  void AttachCompletion(bool completion, bool parameters);
  void AddHtmlRules(TCompletionSite &site, int variant);
  void AddPhpRules(TCompletionSite &site);
  void TypeIntoColumnBlock(TCustomSrcEdit *view, QChar key);
  void BackspaceInColumnBlock(TCustomSrcEdit *view);
  bool AddClosingTag(TCustomSrcEdit *view);
  bool ReplacesEntityAtCaret(TCustomSrcEdit *view) const;
  void InsertBraceBlock(TCustomSrcEdit *view);
  bool ContinueBlockComment(TCustomSrcEdit *view);
  bool IndentAfterStatement(TCustomSrcEdit *view);
  void ReopenCompletion();
  void LoadNotes();
  void ApplySettings(const TEditorSettings &values);
  void CopyViewSettings();
  void RemoveMainWindowKeys(TSrcEdit *view);
  void BindViewEvents(TSrcEdit *view);
  void DetachViewEvents(TSrcEdit *view);
  void ShowCaretPosition();
  void ShowInsertMode();
  void ShowModifiedState();
  int OpenedFileIndex() const;
  void HostStatusText(int panel, const QString &text);
  void HostSaveEnabled(bool enabled);
  TCustomSrcEdit *OtherView(TCustomSrcEdit *view) const;
  void MirrorBookmarks(TCustomSrcEdit *from, TCustomSrcEdit *to);
  QString Translate(const QString &key, const QString &defaultText) const;
  int FindPairAtCaret(TCustomSrcEdit *view, TSrcTokenMatched &match);
  void WatchViewMouse(TSrcEdit *view);
  bool ViewportEvent(QObject *watched, QEvent *event);
  bool ViewDragEvent(TCustomSrcEdit *view, QDropEvent *event);
  void GutterMouseMove(TCustomSrcEdit *view, const TBufferCoord &pos, int y);
  void ShowMouseHint(TCustomSrcEdit *view, const QStringList &items, const QPoint &screenPoint, TColor background,
                     TColor foreground);
  void SetHintCursor(TCustomSrcEdit *view, Qt::CursorShape shape);
  int DroppedFileModeAtCaret();
  void InsertDroppedFiles(const QStringList &files);

  QString FFileName;
  TDocumentFileType FFileType = dftAnsi;
  QDateTime FFileDate;
  QByteArray FOddTail;
  TCustomSrcEdit *FActiveEditor = nullptr;
  bool FModifiedShown = false;
  bool FBulkUpdating = false;
  bool FUntitled = false;
  bool FMirroring = false;
  int FExtraRestoreSize = 0;
  uint8_t FLastCaretLanguage = 0;
  TIncludeScans *FIncludeScans = nullptr;
  // srcEdit has painted once; an activation before that left its scan to FIncludeScanWhenShown.
  bool FTextShown = false;
  bool FIncludeScanWhenShown = false;
  void TextShown();
  // Set while the highlight invalidates lines, so the invalidation does not run it again.
  bool FTransientLock = false;
  TBufferCoord FTagPairPos;
  // Enter is held down (from its key press to its release): a "{" typed then is only a pair.
  bool FEnterHeld = false;
  TRulerImage FRulerImages[2];
  uint8_t FRulerPending = 0;
  bool FRulerPaintQueued = false;
  // SetFunctionMarks runs: the line-mark column waits for it.
  bool FSettingFunctionMarks = false;
  // What the source named for this document when the marks were last set: a check list shows
  // the document checked last, and another document's check must not move these marks.
  std::vector<TRulerSourceItem> FRulerItems;
  // The pointer a mouse hint chose for the text of that view (the I-beam otherwise).
  TCustomSrcEdit *FHintCursorView = nullptr;
  Qt::CursorShape FHintCursor = Qt::IBeamCursor;
};

// How the partners of a bracket or tag are highlighted ([Other] HighlightingStartEnd and the
// keys beside it): mode 0 off, 1 underlined, 2 underlined bold, 3 framed, 4 framed bold,
// 5 filled, 6 filled bold; with CompleteTags from anywhere inside a start tag.
struct TPairHighlightSettings {
  int Mode = 2;
  bool CompleteTags = false;
  TColor Foreground = clRed;
  TColor Background = clAqua;
};
extern TPairHighlightSettings PairHighlight;

// The dynamic property of a popup menu that names the control it was opened from, while it shows.
inline constexpr char kPopupComponent[] = "PopupComponent";

// The document the running command works on; set by the commands from the
// active document window. Cleared when that window goes.
extern TformChild *CurrentChild;
