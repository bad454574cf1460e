// The clipboard history of the side page "Zwischenablage" and status panel 6, fed by every clipboard change of the run.
#include "documents/ClipboardController.h"

#include "documents/DocumentHost.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "services/FrameHost.h"
#include "services/hvNamed.h"
#include "services/widgets/NamedControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>

namespace {

// Password managers mark what they copy; such a text is never listed or shown.
bool IsSecretClipboard(const QMimeData *data) {
  // Null data and a missing or different hint count as ordinary; only the exact value "secret"
  // matches.
  return data && data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

// The modifiers must be Ctrl alone, so Ctrl+Shift+C is not taken for a copy.
bool IsCopyKey(const QKeyEvent *event) {
  return event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier;
}

// Drops and keys of the history list, handed to the controller.
class TClipboardListEvents : public QObject {
public:
  // As a child of the controller it refers to, the filter is deleted along with it.
  explicit TClipboardListEvents(TClipboardController &clipboard) : QObject(&clipboard), FClipboard(clipboard) {}

protected:
  // Returning true ends the event here, so the list's own handling does not run; false passes it
  // on. The filter sits on the list for keys and on its viewport for drags.
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: {
        // A move event is a drop event that has not landed yet.
        auto *drop = static_cast<QDropEvent *>(event);
        if (!FClipboard.ClipboardDragOver(drop->source())) {
          drop->ignore();
          return true;
        }
        // The cast relies on ClipboardDragOver having just found the source to be a TSrcEdit.
        if (event->type() == QEvent::Drop)
          FClipboard.ClipboardDragDrop(static_cast<TSrcEdit *>(drop->source()));
        drop->acceptProposedAction();
        return true;
      }
      case QEvent::ShortcutOverride:
        // Ctrl+C belongs to the list here, not to the editor's copy command.
        if (watched == FClipboard.listBoxClipboard && IsCopyKey(static_cast<QKeyEvent *>(event))) {
          // Accepting the override makes Qt deliver the keys as a normal KeyPress instead of
          // firing a shortcut, and the case below then copies the entry.
          event->accept();
          return true;
        }
        return false;
      case QEvent::KeyPress:
        if (watched == FClipboard.listBoxClipboard)
          return FClipboard.listBoxClipboardKeyDown(static_cast<QKeyEvent *>(event));
        return false;
      default:
        return false;
    }
  }

private:
  TClipboardController &FClipboard;
};

}  // namespace

// Nothing is built or followed yet: JoinClipboardChain starts the listening, ConnectCommands wires
// the actions and MakePage makes the controls. Both hosts are kept by reference and must outlive
// this object.
TClipboardController::TClipboardController(TFrameHost &frame, TDocumentHost &documents, QWidget *page,
                                           QObject *parent)
    : QObject(parent), FPage(page), FFrame(frame), FDocuments(documents) {}

void TClipboardController::MakePage() {
  if (PageMade())
    return;
  listBoxClipboard = Named<QListWidget>(FPage, "listBoxClipboard");
  listBoxClipboard->setContextMenuPolicy(Qt::CustomContextMenu);
  listBoxClipboard->setDragEnabled(true);
  // The history is newest first and addItem appends, so row i shows text i. The other methods use
  // the row as an index into FClipboardTexts.
  for (const QString &text : std::as_const(FClipboardTexts))
    listBoxClipboard->addItem(ClipboardShownText(text));
  auto *clipboardButtons = new QHBoxLayout;
  buttonClipboard = Button(FPage, "buttonClipboard", QStringLiteral("Aktualisieren"));
  buttonClipboardList = Button(FPage, "buttonClipboardList", QStringLiteral("Liste leeren"));
  buttonClipboardList->setToolTip(QStringLiteral("Zwischenablagen-Liste leeren"));
  buttonClipboardClear = Button(FPage, "buttonClipboardClear", QStringLiteral("Leeren"));
  buttonClipboardClear->setToolTip(QStringLiteral("Zwischenablage leeren"));
  for (QPushButton *button : {buttonClipboard, buttonClipboardList, buttonClipboardClear})
    clipboardButtons->addWidget(button);
  // The page must already have a vertical box layout.
  static_cast<QVBoxLayout *>(FPage->layout())->addLayout(clipboardButtons);
  AddToPage(FPage, listBoxClipboard);
  Q_EMIT ControlsMade(FPage);
  ConnectPage();
  ShowControlsMadeLate(FPage);
}

// The length stays within 70: a text of 71 characters becomes 67 plus three dots. Breaks are
// replaced one for one, so "\r\n" turns into two blanks and the length does not change.
QString TClipboardController::ClipboardShownText(const QString &text) {
  QString shown = text.size() > 70 ? text.left(67) + QStringLiteral("...") : text;
  for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
    shown.replace(c, QLatin1Char(' '));
  return shown;
}

void TClipboardController::JoinClipboardChain() {
  if (FNextClipboardViewer != -1)
    return;
  // The connection handle is kept so that leaving can end just this link.
  FClipboardConnection = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                                 &TClipboardController::DoShowClipboard);
  // In the chain, with nobody after us.
  FNextClipboardViewer = 0;
}

void TClipboardController::LeaveClipboardChain() {
  if (FNextClipboardViewer == -1)
    return;
  // The Refresh command and the page's button have their own connections to DoShowClipboard and go
  // on working.
  disconnect(FClipboardConnection);
  FNextClipboardViewer = -1;
}

void TClipboardController::ConnectCommands(const TCommands &commands) {
  // The copy is needed later, when the list's context menu uses Popup and Copy; this must run
  // before that menu is first opened.
  FCommands = commands;
  connect(commands.Refresh, &QAction::triggered, this, &TClipboardController::DoShowClipboard);
  connect(commands.List, &QAction::triggered, this, &TClipboardController::DoClipboardList);
  connect(commands.Clear, &QAction::triggered, this, &TClipboardController::DoClipboardClear);
  connect(commands.Copy, &QAction::triggered, this, &TClipboardController::InsertFromIntoClipboard);
  connect(commands.AddToList, &QAction::triggered, this, &TClipboardController::DoAddToClipboardList);
}

void TClipboardController::ConnectPage() {
  auto *events = new TClipboardListEvents(*this);
  listBoxClipboard->setAcceptDrops(true);
  listBoxClipboard->viewport()->setAcceptDrops(true);
  listBoxClipboard->viewport()->installEventFilter(events);
  listBoxClipboard->installEventFilter(events);
  // With this policy Qt leaves a right click on a button to the parent widget.
  for (QPushButton *button : {buttonClipboard, buttonClipboardList, buttonClipboardClear})
    button->setContextMenuPolicy(Qt::NoContextMenu);
  connect(buttonClipboard, &QPushButton::clicked, this, &TClipboardController::DoShowClipboard);
  connect(buttonClipboardList, &QPushButton::clicked, this, &TClipboardController::DoClipboardList);
  connect(buttonClipboardClear, &QPushButton::clicked, this, &TClipboardController::DoClipboardClear);
  connect(listBoxClipboard, &QListWidget::itemDoubleClicked, this, &TClipboardController::InsertFromClipboard);
  connect(listBoxClipboard, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    // The Copy item is brought up to date before the menu shows. The point is in viewport
    // coordinates, hence the mapping through the viewport.
    popupClipboardPopup();
    FCommands.Popup->popup(listBoxClipboard->viewport()->mapToGlobal(point));
  });
}

void TClipboardController::DoShowClipboard() {
  // A clipboard change can still arrive while the frame is going away, and its documents are then
  // left alone.
  if (FFrame.FrameDestroyed())
    return;
  // This comes before the text check, so the paste commands also follow a clipboard that holds no
  // text.
  FDocuments.UpdatePasteCommands();
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  // Secret, missing and non-text contents all become an empty text, which clears panel 6 and
  // leaves the history as it is.
  const QString text = data && !IsSecretClipboard(data) && data->hasText() ? data->text() : QString();
  if (text.isEmpty()) {
    FDocuments.SetStatusText(6, QString());
    return;
  }
  AddToClipboardHistory(text);
  // A label shows "&" as it stands, so the text needs no doubling here.
  FDocuments.SetStatusText(6, ClipboardShownText(text));
}

void TClipboardController::AddToClipboardHistory(const QString &text) {
  // A known text keeps its place and spelling: after "Foo", copying "foo" adds nothing and moves
  // nothing to the top.
  if (text.isEmpty() || FClipboardTexts.contains(text, Qt::CaseInsensitive))
    return;
  // Text and row both go in at the front to stay parallel. Before the page is made only the text
  // is stored, and MakePage lists it later.
  FClipboardTexts.prepend(text);
  if (listBoxClipboard)
    listBoxClipboard->insertItem(0, ClipboardShownText(text));
}

// Texts and rows are emptied together, as a row left behind would index a missing text. The
// clipboard itself keeps its contents.
void TClipboardController::DoClipboardList() {
  FClipboardTexts.clear();
  if (listBoxClipboard)
    listBoxClipboard->clear();
}

// The history stays. Panel 6 is emptied directly, so this works whether or not clipboard changes
// are being followed.
void TClipboardController::DoClipboardClear() {
  QGuiApplication::clipboard()->clear();
  FDocuments.SetStatusText(6, QString());
}

void TClipboardController::InsertFromIntoClipboard() {
  if (!listBoxClipboard)
    return;
  const int row = listBoxClipboard->currentRow();
  // The full text comes from the history, since the row may show a shortened one. The current row
  // must also be selected, because a list can have a current item without a selection. The copied
  // text is already in the history, so the resulting clipboard change adds no second entry.
  if (row >= 0 && row < FClipboardTexts.size() && listBoxClipboard->currentItem()->isSelected())
    QGuiApplication::clipboard()->setText(FClipboardTexts[row]);
}

void TClipboardController::InsertFromClipboard() {
  TformChild *child = FDocuments.ActiveDocumentWindow();
  const int row = listBoxClipboard ? listBoxClipboard->currentRow() : -1;
  // Without a chosen row or a document, or while the notes are shown, a double click does nothing.
  if (child && !child->NotesShown() && row >= 0 && row < FClipboardTexts.size())
    FFrame.InsertIntoDocument(FClipboardTexts[row], 0, false);
}

void TClipboardController::DoAddToClipboardList() {
  // The selection comes from the view in use; an empty one is dropped by AddToClipboardHistory.
  if (TformChild *child = FDocuments.ActiveDocumentWindow())
    AddToClipboardHistory(child->GetActiveEditor()->SelText());
}

void TClipboardController::popupClipboardPopup() {
  FCommands.Copy->setEnabled(listBoxClipboard && !listBoxClipboard->selectedItems().isEmpty());
}

// False leaves other keys, such as the arrows, to the list.
bool TClipboardController::listBoxClipboardKeyDown(QKeyEvent *event) {
  if (!IsCopyKey(event))
    return false;
  InsertFromIntoClipboard();
  return true;
}

bool TClipboardController::ClipboardDragOver(QObject *source) const {
  // The source is null for a drag from another application and the list itself for its own
  // entries; both fail the cast and are refused.
  return dynamic_cast<TSrcEdit *>(source) != nullptr;
}

void TClipboardController::ClipboardDragDrop(TCustomSrcEdit *view) { AddToClipboardHistory(view->SelText()); }
