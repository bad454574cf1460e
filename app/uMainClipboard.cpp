// The clipboard history of the side page "Zwischenablage" and status panel 6, fed by every clipboard change of the run.
#include "app/uMain.h"

#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"

#include <QAction>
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
  return data && data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

bool IsCopyKey(const QKeyEvent *event) {
  return event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier;
}

}  // namespace

// Drops and keys of the history list, handed to the main window.
class TClipboardListEvents : public QObject {
public:
  explicit TClipboardListEvents(TformMain &main) : QObject(&main), FMain(main) {}

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: {
        // A move event is a drop event that has not landed yet.
        auto *drop = static_cast<QDropEvent *>(event);
        if (!FMain.ClipboardDragOver(drop->source())) {
          drop->ignore();
          return true;
        }
        if (event->type() == QEvent::Drop)
          FMain.ClipboardDragDrop(static_cast<TSrcEdit *>(drop->source()));
        drop->acceptProposedAction();
        return true;
      }
      case QEvent::ShortcutOverride:
        // Ctrl+C belongs to the list here, not to the editor's copy command.
        if (watched == FMain.listBoxClipboard && IsCopyKey(static_cast<QKeyEvent *>(event))) {
          event->accept();
          return true;
        }
        return false;
      case QEvent::KeyPress:
        if (watched == FMain.listBoxClipboard)
          return FMain.listBoxClipboardKeyDown(static_cast<QKeyEvent *>(event));
        return false;
      default:
        return false;
    }
  }

private:
  TformMain &FMain;
};

QString TformMain::ClipboardShownText(const QString &text) {
  QString shown = text.size() > 70 ? text.left(67) + QStringLiteral("...") : text;
  for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
    shown.replace(c, QLatin1Char(' '));
  return shown;
}

void TformMain::JoinClipboardChain() {
  if (FNextClipboardViewer != -1)
    return;
  FClipboardConnection =
      connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TformMain::DoShowClipboard);
  // In the chain, with nobody after us.
  FNextClipboardViewer = 0;
}

void TformMain::LeaveClipboardChain() {
  if (FNextClipboardViewer == -1)
    return;
  disconnect(FClipboardConnection);
  FNextClipboardViewer = -1;
}

void TformMain::ConnectClipboardCommands() {
  auto *events = new TClipboardListEvents(*this);
  listBoxClipboard->setAcceptDrops(true);
  listBoxClipboard->viewport()->setAcceptDrops(true);
  listBoxClipboard->viewport()->installEventFilter(events);
  listBoxClipboard->installEventFilter(events);
  for (QPushButton *button : {buttonClipboard, buttonClipboardList, buttonClipboardClear})
    button->setContextMenuPolicy(Qt::NoContextMenu);
  connect(buttonClipboard, &QPushButton::clicked, this, &TformMain::DoShowClipboard);
  connect(popupClipboardRefresh, &QAction::triggered, this, &TformMain::DoShowClipboard);
  connect(buttonClipboardList, &QPushButton::clicked, this, &TformMain::DoClipboardList);
  connect(popupClipboardList, &QAction::triggered, this, &TformMain::DoClipboardList);
  connect(buttonClipboardClear, &QPushButton::clicked, this, &TformMain::DoClipboardClear);
  connect(popupClipboardClear, &QAction::triggered, this, &TformMain::DoClipboardClear);
  connect(popupClipboardCopy, &QAction::triggered, this, &TformMain::InsertFromIntoClipboard);
  connect(listBoxClipboard, &QListWidget::itemDoubleClicked, this, &TformMain::InsertFromClipboard);
  connect(actionAddToClipboardList, &QAction::triggered, this, &TformMain::DoAddToClipboardList);
  connect(listBoxClipboard, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    popupClipboardPopup();
    popupClipboard->popup(listBoxClipboard->viewport()->mapToGlobal(point));
  });
}

void TformMain::DoShowClipboard() {
  if (FDestroyed)
    return;
  UpdatePasteCommands();
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  const QString text = data && !IsSecretClipboard(data) && data->hasText() ? data->text() : QString();
  if (text.isEmpty()) {
    SetStatusText(6, QString());
    return;
  }
  AddToClipboardHistory(text);
  // A label shows "&" as it stands, so the text needs no doubling here.
  SetStatusText(6, ClipboardShownText(text));
}

void TformMain::AddToClipboardHistory(const QString &text) {
  if (text.isEmpty() || FClipboardTexts.contains(text, Qt::CaseInsensitive))
    return;
  FClipboardTexts.prepend(text);
  listBoxClipboard->insertItem(0, ClipboardShownText(text));
}

void TformMain::DoClipboardList() {
  FClipboardTexts.clear();
  listBoxClipboard->clear();
}

void TformMain::DoClipboardClear() {
  QGuiApplication::clipboard()->clear();
  SetStatusText(6, QString());
}

void TformMain::InsertFromIntoClipboard() {
  const int row = listBoxClipboard->currentRow();
  if (row >= 0 && row < FClipboardTexts.size() && listBoxClipboard->currentItem()->isSelected())
    QGuiApplication::clipboard()->setText(FClipboardTexts[row]);
}

void TformMain::InsertFromClipboard() {
  TformChild *child = ActiveChild(*this);
  const int row = listBoxClipboard->currentRow();
  if (child && !child->NotesShown() && row >= 0 && row < FClipboardTexts.size())
    Insert().InsertText(FClipboardTexts[row], 0, false);
}

void TformMain::DoAddToClipboardList() {
  if (TformChild *child = ActiveChild(*this))
    AddToClipboardHistory(child->GetActiveEditor()->SelText());
}

void TformMain::popupClipboardPopup() {
  popupClipboardCopy->setEnabled(!listBoxClipboard->selectedItems().isEmpty());
}

bool TformMain::listBoxClipboardKeyDown(QKeyEvent *event) {
  if (!IsCopyKey(event))
    return false;
  InsertFromIntoClipboard();
  return true;
}

bool TformMain::ClipboardDragOver(QObject *source) const { return dynamic_cast<TSrcEdit *>(source) != nullptr; }

void TformMain::ClipboardDragDrop(TCustomSrcEdit *view) { AddToClipboardHistory(view->SelText()); }
