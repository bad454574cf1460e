// The board of sticky notes: a document's notes sheet and the project's notes window share it.
#pragma once

#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

// One note: a coloured frame holding the menu icon, the delete icon and the memo.
class TNoteFrame : public QFrame {
  Q_OBJECT
public:
  explicit TNoteFrame(QWidget *parent);

  QLabel *imageNoticePopup = nullptr;
  QLabel *imageNoticeDelete = nullptr;
  QPlainTextEdit *memo = nullptr;

  // 0 "Klein" to 3 "Extra groß", read from the width as stored notes are.
  int SizeIndex() const;
  void SetSizeIndex(int size);
  // 0 "Rosa" to 3 "Gelb", the frame's Tag.
  int Colour() const { return FColour; }
  void SetColour(int colour);
  QString Hint() const { return toolTip(); }
  void SetHint(const QString &hint);

private:
  int FColour = 0;
};

// The white board with a 10-pixel grid on which notes are pinned, dragged,
// resized, recoloured, deleted and arranged. Its menus are popupNotice (the
// board) and popupNoticeMemo (a note); the note a menu works on is the one of
// the control it was opened from.
class TNoticeBoard : public QWidget {
  Q_OBJECT
public:
  explicit TNoticeBoard(QWidget *parent = nullptr);

  QMenu *popupNotice = nullptr;
  QAction *popupNoticeAdd = nullptr;
  QAction *popupNoticeArrange = nullptr;
  QMenu *popupNoticeMemo = nullptr;
  QAction *popupNoticeMemoCut = nullptr, *popupNoticeMemoCopy = nullptr, *popupNoticeMemoPaste = nullptr;
  QAction *popupNoticeMemoSelectAll = nullptr, *popupNoticeMemoDelete = nullptr;
  QAction *popupNoticeMemoExtraLarge = nullptr, *popupNoticeMemoLarge = nullptr, *popupNoticeMemoNormal = nullptr,
          *popupNoticeMemoSmall = nullptr;
  QAction *popupNoticeMemoColorA = nullptr, *popupNoticeMemoColorB = nullptr, *popupNoticeMemoColorC = nullptr,
          *popupNoticeMemoColorD = nullptr;

  // Set while stored notes are read: new notes do not take the focus.
  bool Loading = false;

  // Pins a note at (left, top) snapped down to the grid. An empty hint becomes
  // the current date and time (short date, long time).
  TNoteFrame *AddNote(int left, int top, int size, int colour, const QString &text, const QString &hint);
  // The notes in the order they were made.
  const QList<TNoteFrame *> &Notes() const { return FNotes; }
  // Removes a note after the delete question; false when it stays.
  bool DeleteNote(TNoteFrame *note);
  // Removes every note after the "delete all" question.
  void DeleteAllNotes();
  // Removes every note without asking.
  void ClearNotes();
  // Places the notes in columns from the top left, the largest first.
  void Arrange();
  // The next click on the board adds a note there.
  void StartAdding();
  bool Adding() const;
  // The text of all notes, the last made first, each followed by an empty
  // line, a rule of 30 "=" and an empty line.
  QStringList NotesText() const;

  // The note of the control the note menu was last opened from.
  TNoteFrame *PopupNote() const;
  // Opens the note menu for `component` (a note, its icon or its memo) at `globalPos`.
  void ShowNoteMenu(QWidget *component, const QPoint &globalPos);

  // The clock the hints of new notes read; tests set a fixed one.
  static void SetClock(std::function<QDateTime()> clock);
  // The question texts, from the owner's translation.
  std::function<QString(const QString &key, const QString &defaultText)> Translate;

Q_SIGNALS:
  // A note was added, moved, resized, recoloured or removed.
  void NotesChanged();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void CreateMenus();
  void NoteMenuAboutToShow();
  void RemoveNote(TNoteFrame *note);
  bool NoteMouseEvent(TNoteFrame *note, QEvent *event);
  QString Text(const QString &key, const QString &defaultText) const;

  QList<TNoteFrame *> FNotes;
  QPointer<QWidget> FPopupComponent;
  QPoint FPopupPoint;
  // The drag of a note.
  bool FDragging = false;
  QPoint FDragStartCursor;
  QPoint FDragStartPos;
  int FDragMoveCount = 0;
};

// The notes toolbar barNotice of both boards: add, delete all, copy, export (Tag 1), print.
void CreateNoticeToolBar(QWidget *parent, QToolBar *&bar, QAction *&add, QAction *&deleteAll, QAction *&copy,
                         QAction *&exportItem, QAction *&print);
