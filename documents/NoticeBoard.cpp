// The board of sticky notes: a document's notes sheet and the project's notes window share it.
#include "documents/NoticeBoard.h"

#include "platform/ui/ColorCodec.h"
#include "platform/ui/MessageBox.h"
#include "services/uDeleteEntry.h"
#include "services/VMDetection.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

namespace {

// Shows sticky notes on a white board with a grid, where they can be added, dragged, resized,
// recoloured, arranged and deleted. Each note is a frame with two icons and a text editor; the
// board keeps the list of live notes, filters their events and owns the two menus they share. A
// menu command finds its note through the component remembered when the menu was opened, so that
// must be set first. Changes to the notes are announced by NotesChanged.
struct TNoteSize {
  // DeleteLeft is Width less 11, which leaves the 10-pixel delete icon one pixel from the right
  // edge: 150 gives 139.
  int Width, Height, MemoHeight, DeleteLeft;
};
// Indexed by the size number, smallest first. The widths must stay distinct and match the cases in
// SizeIndex, because a note stores no size number and is recognised by its width alone.
constexpr TNoteSize kSizes[4] = {{150, 80, 70, 139}, {200, 100, 90, 189}, {250, 150, 140, 239}, {300, 200, 190, 289}};

struct TNoteColours {
  TColor Frame, Body;
};
// Indexed by the colour number, in the order of the colour menu's items: rose, green, blue,
// yellow.
constexpr TNoteColours kColours[4] = {{TColor(0x009F9FFD), TColor(0x00F3BDFD)},
                                      {TColor(0x00A1FCA1), TColor(0x00BEFCC5)},
                                      {TColor(0x00FDB79F), TColor(0x00FDD6BD)},
                                      {TColor(0x0077F7F7), TColor(0x0093F7F4)}};
constexpr TColor kGridColor = TColor(0x00D8ECE9);
constexpr int kIconSize = 10;

// One clock for all boards, made on first use. NowHint reads it on each call, so a clock set later
// applies to the notes added from then on.
std::function<QDateTime()> &Clock() {
  static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
  return clock;
}

// The "c" format: the system's short date and long time.
QString NowHint() {
  const QDateTime now = Clock()();
  const QLocale locale = QLocale::system();
  return locale.toString(now.date(), QLocale::ShortFormat) + u' ' + locale.toString(now.time(), QLocale::LongFormat);
}

// Rounds towards zero to the 10-pixel grid: 67 becomes 60, and -7 becomes 0.
int Snap(int value) { return value - value % 10; }

QPixmap IconPixmap(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget) {
  // An icon theme may lack the name or not exist at all; the style's own icon then stands in, so
  // the label still gets a picture to click on.
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
  if (icon.isNull())
    icon = widget->style()->standardIcon(fallback);
  return icon.pixmap(kIconSize, kIconSize);
}

}  // namespace

// --- one note ---------------------------------------------------------------

TNoteFrame::TNoteFrame(QWidget *parent) : QFrame(parent) {
  setObjectName(QStringLiteral("panelNote"));
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  // With this policy the widget emits customContextMenuRequested, which AddNote connects to the
  // note menu. Without it a right click on the frame would travel up to the board and open the
  // board's menu instead. The icons and the memo are set the same way.
  setContextMenuPolicy(Qt::CustomContextMenu);

  imageNoticePopup = new QLabel(this);
  imageNoticePopup->setObjectName(QStringLiteral("imageNoticePopup"));
  imageNoticePopup->setPixmap(IconPixmap("go-down", QStyle::SP_ArrowDown, this));
  imageNoticePopup->setGeometry(1, 1, kIconSize, kIconSize);
  imageNoticePopup->setContextMenuPolicy(Qt::CustomContextMenu);
  imageNoticeDelete = new QLabel(this);
  imageNoticeDelete->setObjectName(QStringLiteral("imageNoticeDelete"));
  imageNoticeDelete->setPixmap(IconPixmap("edit-delete", QStyle::SP_DialogCloseButton, this));
  imageNoticeDelete->setContextMenuPolicy(Qt::CustomContextMenu);

  memo = new QPlainTextEdit(this);
  memo->setObjectName(QStringLiteral("memo"));
  memo->setFrameShape(QFrame::NoFrame);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setContextMenuPolicy(Qt::CustomContextMenu);
  QFont font(IsVirtualMachineKind5() ? QStringLiteral("Courier") : QStringLiteral("Courier New"));
  // If the named family is not installed, the hint makes the font matching look for another
  // fixed-pitch one.
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(8);
  memo->setFont(font);
  // The selection stays visible when the memo loses the focus.
  QPalette palette = memo->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  memo->setPalette(palette);
}

int TNoteFrame::SizeIndex() const {
  // The reverse of SetSizeIndex; a width that is none of the three larger ones counts as the
  // smallest size.
  switch (width()) {
  case 300: return 3;
  case 250: return 2;
  case 200: return 1;
  default: return 0;
  }
}

void TNoteFrame::SetSizeIndex(int size) {
  // A number outside 0 to 3 falls back to the smallest size. The memo starts at 12 because the
  // icons take the strip above it, from 1 to 11. Neither this nor SetColour emits NotesChanged;
  // that is left to the caller.
  const TNoteSize &s = kSizes[size >= 0 && size <= 3 ? size : 0];
  resize(s.Width, s.Height);
  memo->setGeometry(0, 12, s.Width, s.MemoHeight);
  imageNoticeDelete->setGeometry(s.DeleteLeft, 1, kIconSize, kIconSize);
}

void TNoteFrame::SetColour(int colour) {
  FColour = colour >= 0 && colour <= 3 ? colour : 0;
  QPalette frame = palette();
  frame.setColor(QPalette::Window, ColorToQColor(kColours[FColour].Frame));
  setPalette(frame);
  // The memo paints its background from Base in a palette of its own, set in the constructor, so
  // the frame's palette does not colour it. Starting from the present palette keeps the highlight
  // colours set there.
  QPalette body = memo->palette();
  body.setColor(QPalette::Base, ColorToQColor(kColours[FColour].Body));
  memo->setPalette(body);
}

void TNoteFrame::SetHint(const QString &hint) {
  setToolTip(hint);
  memo->setToolTip(hint);
}

// --- the board ----------------------------------------------------------------

void TNoticeBoard::SetClock(std::function<QDateTime()> clock) {
  // An empty function brings the system time back, so Clock never holds something that cannot be
  // called.
  Clock() = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

TNoticeBoard::TNoticeBoard(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("panelNoticeNotes"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  CreateMenus();
}

QString TNoticeBoard::Text(const QString &key, const QString &defaultText) const {
  // Translate is optional; without it the default text is shown.
  return Translate ? Translate(key, defaultText) : defaultText;
}

void TNoticeBoard::CreateMenus() {
  // Takes the action pointer by reference, so each call fills a member of the board as well as the
  // menu. The object name is set in the same step.
  auto item = [](QMenu *menu, QAction *&action, const char *name, const QString &caption) {
    action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
  };
  popupNotice = new QMenu(this);
  popupNotice->setObjectName(QStringLiteral("popupNotice"));
  item(popupNotice, popupNoticeAdd, "popupNoticeAdd", QStringLiteral("&Hinzufügen"));
  item(popupNotice, popupNoticeArrange, "popupNoticeArrange", QStringLiteral("&Ordnen"));
  popupNoticeArrange->setToolTip(QStringLiteral("Notizen ordnen"));
  // FPopupPoint is where the board's menu was opened, stored by contextMenuEvent. The new note has
  // the smallest size and the yellow colour, as in mousePressEvent.
  connect(popupNoticeAdd, &QAction::triggered, this, [this] { AddNote(FPopupPoint.x(), FPopupPoint.y(), 0, 3, {}, {}); });
  connect(popupNoticeArrange, &QAction::triggered, this, &TNoticeBoard::Arrange);

  popupNoticeMemo = new QMenu(this);
  popupNoticeMemo->setObjectName(QStringLiteral("popupNoticeMemo"));
  item(popupNoticeMemo, popupNoticeMemoCut, "popupNoticeMemoCut", QStringLiteral("&Ausschneiden"));
  item(popupNoticeMemo, popupNoticeMemoCopy, "popupNoticeMemoCopy", QStringLiteral("&Kopieren"));
  item(popupNoticeMemo, popupNoticeMemoPaste, "popupNoticeMemoPaste", QStringLiteral("&Einfügen"));
  item(popupNoticeMemo, popupNoticeMemoSelectAll, "popupNoticeMemoSelectAll", QStringLiteral("Alles &markieren"));
  popupNoticeMemo->addSeparator();
  item(popupNoticeMemo, popupNoticeMemoDelete, "popupNoticeMemoDelete", QStringLiteral("&Entfernen"));
  popupNoticeMemo->addSeparator();
  QMenu *sizes = popupNoticeMemo->addMenu(QStringLiteral("&Größe"));
  sizes->setObjectName(QStringLiteral("popupNoticeMemoSize"));
  sizes->menuAction()->setToolTip(QStringLiteral("Größe der Notiz"));
  item(sizes, popupNoticeMemoExtraLarge, "popupNoticeMemoExtraLarge", QStringLiteral("Extra groß"));
  item(sizes, popupNoticeMemoLarge, "popupNoticeMemoLarge", QStringLiteral("Groß"));
  item(sizes, popupNoticeMemoNormal, "popupNoticeMemoNormal", QStringLiteral("Normal"));
  item(sizes, popupNoticeMemoSmall, "popupNoticeMemoSmall", QStringLiteral("Klein"));
  QMenu *colours = popupNoticeMemo->addMenu(QStringLiteral("&Farbe"));
  colours->setObjectName(QStringLiteral("popupNoticeMemoColor"));
  colours->menuAction()->setToolTip(QStringLiteral("Farbe der Notiz"));
  item(colours, popupNoticeMemoColorA, "popupNoticeMemoColorA", QStringLiteral("Rosa"));
  item(colours, popupNoticeMemoColorB, "popupNoticeMemoColorB", QStringLiteral("Grün"));
  item(colours, popupNoticeMemoColorC, "popupNoticeMemoColorC", QStringLiteral("Blau"));
  item(colours, popupNoticeMemoColorD, "popupNoticeMemoColorD", QStringLiteral("Gelb"));

  connect(popupNoticeMemo, &QMenu::aboutToShow, this, &TNoticeBoard::NoteMenuAboutToShow);
  // The note is looked up when the command runs, not when the menu is built, since one menu serves
  // all notes. If the note has gone in the meantime, nothing happens.
  auto onMemo = [this](void (QPlainTextEdit::*act)()) {
    if (TNoteFrame *note = PopupNote())
      (note->memo->*act)();
  };
  connect(popupNoticeMemoCut, &QAction::triggered, this, [onMemo] { onMemo(&QPlainTextEdit::cut); });
  connect(popupNoticeMemoCopy, &QAction::triggered, this, [onMemo] { onMemo(&QPlainTextEdit::copy); });
  connect(popupNoticeMemoPaste, &QAction::triggered, this, [onMemo] { onMemo(&QPlainTextEdit::paste); });
  connect(popupNoticeMemoSelectAll, &QAction::triggered, this, [onMemo] { onMemo(&QPlainTextEdit::selectAll); });
  connect(popupNoticeMemoDelete, &QAction::triggered, this, [this] {
    if (TNoteFrame *note = PopupNote())
      DeleteNote(note);
  });
  // The position in this list is the size number handed to SetSizeIndex, so it runs from small to
  // extra large although the menu shows the reverse.
  const QList<QAction *> sizeItems = {popupNoticeMemoSmall, popupNoticeMemoNormal, popupNoticeMemoLarge,
                                      popupNoticeMemoExtraLarge};
  for (int size = 0; size < 4; ++size) {
    // The items form no exclusive group: a click changes only its own tick. NoteMenuAboutToShow
    // sets all four afresh from the note's width before each showing.
    sizeItems[size]->setCheckable(true);
    connect(sizeItems[size], &QAction::triggered, this, [this, size] {
      if (TNoteFrame *note = PopupNote()) {
        note->SetSizeIndex(size);
        Q_EMIT NotesChanged();
      }
    });
  }
  const QList<QAction *> colourItems = {popupNoticeMemoColorA, popupNoticeMemoColorB, popupNoticeMemoColorC,
                                        popupNoticeMemoColorD};
  for (int colour = 0; colour < 4; ++colour) {
    colourItems[colour]->setData(colour);  // the item's Tag
    connect(colourItems[colour], &QAction::triggered, this, [this, colour] {
      if (TNoteFrame *note = PopupNote()) {
        note->SetColour(colour);
        Q_EMIT NotesChanged();
      }
    });
  }
}

void TNoticeBoard::NoteMenuAboutToShow() {
  TNoteFrame *note = PopupNote();
  // Without a note, cut and copy are disabled and the size of -1 leaves all four size items
  // without a tick.
  const bool selected = note && note->memo->textCursor().hasSelection();
  popupNoticeMemoCut->setEnabled(selected);
  popupNoticeMemoCopy->setEnabled(selected);
  popupNoticeMemoPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
  const int size = note ? note->SizeIndex() : -1;
  popupNoticeMemoSmall->setChecked(size == 0);
  popupNoticeMemoNormal->setChecked(size == 1);
  popupNoticeMemoLarge->setChecked(size == 2);
  popupNoticeMemoExtraLarge->setChecked(size == 3);
}

TNoteFrame *TNoticeBoard::PopupNote() const {
  // The note itself, the owner of an icon or the parent of the memo.
  for (QWidget *w = FPopupComponent; w && w != this; w = w->parentWidget())
    if (auto *note = qobject_cast<TNoteFrame *>(w))
      return FNotes.contains(note) ? note : nullptr;
  return nullptr;
}

void TNoticeBoard::ShowNoteMenu(QWidget *component, const QPoint &globalPos) {
  // Must come before popup(), which emits aboutToShow; NoteMenuAboutToShow already asks PopupNote
  // for the note.
  FPopupComponent = component;
  popupNoticeMemo->popup(globalPos);
}

TNoteFrame *TNoticeBoard::AddNote(int left, int top, int size, int colour, const QString &text, const QString &hint) {
  auto *note = new TNoteFrame(this);
  // The note stays hidden while it is set up, so it first appears in its final place, size and
  // colour.
  note->hide();
  note->move(Snap(left), Snap(top));
  note->SetColour(colour);
  note->SetSizeIndex(size);
  // The text goes in before textChanged is connected further down, so filling a note does not
  // announce a change of its own; the one signal at the end covers the whole addition.
  note->memo->setPlainText(text.trimmed());
  note->SetHint(hint.isEmpty() ? NowHint() : hint);
  for (QWidget *w : {static_cast<QWidget *>(note), static_cast<QWidget *>(note->imageNoticePopup),
                     static_cast<QWidget *>(note->imageNoticeDelete), static_cast<QWidget *>(note->memo)}) {
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint &pos) { ShowNoteMenu(w, w->mapToGlobal(pos)); });
  }
  note->installEventFilter(this);
  note->imageNoticePopup->installEventFilter(this);
  note->imageNoticeDelete->installEventFilter(this);
  note->memo->installEventFilter(this);
  // The editor's viewport, not the memo itself, receives the mouse events over the text, while key
  // presses go to the memo. Both need the filter: one to raise the note on a click, the other for
  // Ctrl+A.
  note->memo->viewport()->installEventFilter(this);
  connect(note->memo, &QPlainTextEdit::textChanged, this, &TNoticeBoard::NotesChanged);
  FNotes.append(note);
  note->show();
  // While notes are being loaded the focus stays where it is.
  if (!Loading)
    note->memo->setFocus();
  Q_EMIT NotesChanged();
  return note;
}

void TNoticeBoard::RemoveNote(TNoteFrame *note) {
  // The click that deletes may come from the note's own icon: it goes after this event.
  FNotes.removeOne(note);
  // Hidden at once, since the deletion itself waits for the event loop. By now the note has left
  // FNotes, so receivers of NotesChanged see the list without it.
  note->hide();
  note->deleteLater();
  Q_EMIT NotesChanged();
}

bool TNoticeBoard::DeleteNote(TNoteFrame *note) {
  // Membership is tested first, so no question is asked for a note that is not on the board. False
  // means that nothing was removed.
  if (!FNotes.contains(note) || !AskDeleteEntry())
    return false;
  RemoveNote(note);
  return true;
}

void TNoticeBoard::DeleteAllNotes() {
  const int answer =
      ShowMessageBox(this,
                     Text(QStringLiteral("DeleteAllNotes"),
                          QStringLiteral("Möchten Sie wirklich alle Notizen löschen? Alle Notizen gehen damit "
                                         "unwiderruflich verloren!")),
                     Text(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_OKCANCEL | MB_ICONQUESTION);
  if (answer == mrOk)
    ClearNotes();
}

void TNoticeBoard::ClearNotes() {
  // RemoveNote takes entries out of FNotes, so the loop runs over a copy. NotesChanged is emitted
  // once for each note.
  const QList<TNoteFrame *> notes = FNotes;
  for (TNoteFrame *note : notes)
    RemoveNote(note);
}

void TNoticeBoard::Arrange() {
  // Fills columns from top to bottom, the largest notes first and within a size the last added
  // first. columnWidth is the widest note of the current column plus the gap of 10.
  int left = 10, top = 10, columnWidth = 0;
  for (int size = 3; size >= 0; --size) {
    const TNoteSize &s = kSizes[size];
    for (qsizetype i = FNotes.size() - 1; i >= 0; --i) {
      TNoteFrame *note = FNotes.at(i);
      if (note->width() != s.Width)
        continue;
      columnWidth = std::max(columnWidth, s.Width + 10);
      note->move(left, top);
      // Starts a new column when another note of this size, with its gap, would not fit below. On
      // a board 400 high, notes of 200 by 100 go to tops 10, 120 and 230; then 230 + 220 exceeds
      // 400, and the next column starts at left 220. As the sizes only shrink, the following note
      // is never taller than the one tested for.
      if (height() < top + 2 * (s.Height + 10)) {
        top = 10;
        left += columnWidth;
        columnWidth = 0;
      } else {
        top += s.Height + 10;
      }
    }
  }
  update();
  Q_EMIT NotesChanged();
}

// The cursor itself is the state: no separate flag records that the next left click on the board
// adds a note.
void TNoticeBoard::StartAdding() { setCursor(Qt::DragMoveCursor); }

// The attribute is tested too, so a cursor merely inherited from a parent does not count as
// adding. unsetCursor clears the attribute and so ends the mode.
bool TNoticeBoard::Adding() const { return testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::DragMoveCursor; }

QStringList TNoticeBoard::NotesText() const {
  QStringList lines;
  const QString rule(30, u'=');
  // Last added first, as in Arrange. Each note, the final one included, is followed by a blank
  // line, a rule of 30 signs and another blank line.
  for (qsizetype i = FNotes.size() - 1; i >= 0; --i) {
    lines += FNotes.at(i)->memo->toPlainText().split(u'\n');
    lines << QString() << rule << QString();
  }
  return lines;
}

void TNoticeBoard::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QPen(ColorToQColor(kGridColor), 1, Qt::DotLine));
  // The spacing equals the step of Snap, so the corners of dragged notes lie on crossings of the
  // grid.
  for (int x = 0; x <= width(); x += 10)
    painter.drawLine(x, 0, x, height());
  for (int y = 0; y <= height(); y += 10)
    painter.drawLine(0, y, width(), y);
}

void TNoticeBoard::mousePressEvent(QMouseEvent *event) {
  if (Adding() && event->button() == Qt::LeftButton) {
    // The mode ends before the note is added, so one StartAdding gives one note.
    unsetCursor();
    AddNote(event->position().toPoint().x(), event->position().toPoint().y(), 0, 3, {}, {});
    return;
  }
  QWidget::mousePressEvent(event);
}

void TNoticeBoard::contextMenuEvent(QContextMenuEvent *event) {
  // Kept in the board's own coordinates for the add command, which runs after the menu has closed
  // and has no position of its own.
  FPopupPoint = event->pos();
  popupNotice->popup(event->globalPos());
}

bool TNoticeBoard::NoteMouseEvent(TNoteFrame *note, QEvent *event) {
  // Only the mouse events below are mouse events: cast where one is known.
  const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
  switch (event->type()) {
  case QEvent::MouseButtonPress:
    // Other buttons pass through. The left one starts a drag and records where cursor and note
    // stood, so that each move is worked out from the start and rounding to the grid does not add
    // up.
    if (mouse()->button() != Qt::LeftButton)
      return false;
    note->raise();
    FDragging = true;
    FDragStartCursor = mouse()->globalPosition().toPoint();
    FDragStartPos = note->pos();
    FDragMoveCount = 0;
    return true;
  case QEvent::MouseMove: {
    ++FDragMoveCount;
    // Counts move events, not pixels: with a drag distance of 10 the eleventh move is the first to
    // shift the note. This keeps a slightly unsteady click from moving it.
    if (!FDragging || FDragMoveCount <= QApplication::startDragDistance())
      return true;
    // Global positions are used because the note moves under the cursor, which would shift local
    // ones along with it.
    const QPoint cursor = mouse()->globalPosition().toPoint();
    const int left = Snap(FDragStartPos.x() + cursor.x() - FDragStartCursor.x());
    const int top = Snap(FDragStartPos.y() + cursor.y() - FDragStartCursor.y());
    const QPoint old = note->pos();
    // Each direction is judged alone: a result of 0 or less keeps the old value. From left 40, a
    // cursor 27 further right gives 67, snapped to 60; one 40 further left gives 0, and the left
    // edge stays.
    note->move(left > 0 ? left : old.x(), top > 0 ? top : old.y());
    if (note->pos() != old)
      Q_EMIT NotesChanged();
    update();
    return true;
  }
  case QEvent::MouseButtonRelease:
    FDragging = false;
    FDragMoveCount = 0;
    return true;
  default:
    return false;
  }
}

bool TNoticeBoard::eventFilter(QObject *watched, QEvent *event) {
  // Events of the frame itself drive the dragging. Those of its icons, memo and viewport continue
  // below, where the owning note is found by walking up the parents.
  if (auto *note = qobject_cast<TNoteFrame *>(watched))
    return NoteMouseEvent(note, event);
  auto *widget = qobject_cast<QWidget *>(watched);
  TNoteFrame *note = nullptr;
  for (QWidget *w = widget; w && w != this && !note; w = w->parentWidget())
    note = qobject_cast<TNoteFrame *>(w);
  if (!note)
    return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    // A press anywhere on the note's parts brings it to the front. In the text the event then goes
    // on to the editor, so the caret is still placed.
    note->raise();
    if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
      if (watched == note->imageNoticePopup) {
        // A left click on the arrow opens the same menu as a right click, just below the icon. The
        // event ends here.
        ShowNoteMenu(note->imageNoticePopup,
                     note->imageNoticePopup->mapToGlobal(note->imageNoticePopup->rect().bottomLeft()));
        return true;
      }
      if (watched == note->imageNoticeDelete) {
        DeleteNote(note);
        return true;
      }
    }
  } else if (event->type() == QEvent::KeyPress && watched == note->memo) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Control must be the only modifier; other combinations reach the editor unchanged.
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      note->memo->selectAll();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CreateNoticeToolBar(QWidget *parent, QToolBar *&bar, QAction *&add, QAction *&deleteAll, QAction *&copy,
                         QAction *&exportItem, QAction *&print) {
  // The bar belongs to parent, and the pointers are handed back through the references. No action
  // is connected here, so the caller has to attach the commands.
  bar = new QToolBar(parent);
  bar->setObjectName(QStringLiteral("barNotice"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto item = [bar](QAction *&action, const char *name, const char *icon, const QString &caption) {
    action = bar->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption);
    action->setObjectName(QString::fromLatin1(name));
  };
  item(add, "barNoticeAdd", "list-add", QStringLiteral("Hinzufügen"));
  item(deleteAll, "barNoticeDeleteAll", "edit-delete", QStringLiteral("Alle Notizen löschen"));
  bar->addSeparator();
  item(copy, "barNoticeCopy", "edit-copy", QStringLiteral("Kopieren"));
  item(exportItem, "barNoticeExport", "document-save-as", QStringLiteral("Exportieren"));
  exportItem->setData(1);  // the item's Tag
  bar->addSeparator();
  item(print, "barNoticePrint", "document-print", QStringLiteral("Drucken"));
}
