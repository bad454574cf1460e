// The selection buttons beside each view's selected lines, which open the editor popup menu for the selection.
#include "documents/uChild.h"


#include <QMenu>
#include <QPointer>
#include <QToolButton>

// Each button is a child of its view, so PlaceSelectionButtons can position it in view
// coordinates. It stays hidden until there is a selection.
void TformChild::CreateSelectionButtons() {
  const std::pair<QToolButton **, TSrcEdit *> buttons[] = {{&buttonSelText, srcEdit},
                                                           {&buttonSelTextExtra, srcEditExtra}};
  for (const auto &[button, view] : buttons) {
    *button = new QToolButton(view);
    (*button)->setObjectName(view == srcEdit ? QStringLiteral("buttonSelText") : QStringLiteral("buttonSelTextExtra"));
    (*button)->setAutoRaise(true);
    (*button)->setArrowType(Qt::RightArrow);
    (*button)->setFixedSize(12, 12);
    (*button)->hide();
    // The lambda needs the widget pointer by value, since the table that `button` refers to is
    // gone after this method.
    QToolButton *self = *button;
    connect(self, &QToolButton::clicked, this, [this, self] { buttonSelTextClick(self); });
  }
}

void TformChild::PlaceSelectionButtons() {
  const std::pair<QToolButton *, TSrcEdit *> buttons[] = {{buttonSelText, srcEdit},
                                                          {buttonSelTextExtra, srcEditExtra}};
  for (const auto &[button, view] : buttons) {
    // Scrolling can call this before the buttons exist.
    if (!button)
      continue;
    if (!view->SelAvail()) {
      button->hide();
      continue;
    }
    // The selection is cut to the rows in the window, so the button stays beside its visible part.
    const int firstRow = std::max(view->TopLine(), view->LineToRow(view->BlockBegin().Line));
    const int lastRow = std::min(view->LineToRow(view->BlockEnd().Line), view->TopLine() + view->LinesInWindow());
    const int firstY = (firstRow - view->TopLine()) * view->LineHeight();
    const int lastY = (lastRow - view->TopLine()) * view->LineHeight();
    // Centered between the first and last row: with top row 1, line height 16 and rows 5 to 9, the
    // offsets are 64 and 128 and the button goes to y = 93.
    button->move(1, (firstY + lastY) / 2 - 3);
    button->show();
    button->raise();
  }
}

void TformChild::buttonSelTextClick(QToolButton *button) {
  TDocumentHost *host = DocumentHost();
  QMenu *menu = host ? host->EditorPopupMenu() : nullptr;
  if (!menu || !button)
    return;
  // Records which button opened the menu. popup returns at once, so the record is cleared when the
  // menu hides, not at the end of this method.
  menu->setProperty(kPopupComponent, QVariant::fromValue<QObject *>(button));
  // The record ends with the showing; a menu closed without a choice also ends it.
  QPointer<QMenu> guard(menu);
  connect(menu, &QMenu::aboutToHide, menu, [guard] {
    if (guard)
      guard->setProperty(kPopupComponent, QVariant());
  }, Qt::SingleShotConnection);
  menu->popup(button->mapToGlobal(QPoint(button->width(), button->height())));
}
