// What the small question windows share: layout with the question icon, placement, texts.
#include "services/uQuestionWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QStyle>

// Gives a question dialog its icon, text and button rows at a fixed size, centres a window over
// another and turns CR LF into LF; both layouts passed in end up owned by the dialog's outer
// layout.
void BuildQuestionLayout(QDialog *dialog, QBoxLayout *text, QBoxLayout *buttons) {
  auto *icon = new QLabel(dialog);
  icon->setObjectName(QStringLiteral("imageQuestion"));
  const int size = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
  icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, dialog)
                      .pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);

  auto *top = new QHBoxLayout;
  top->addWidget(icon);
  top->addLayout(text, 1);
  auto *outer = new QVBoxLayout(dialog);
  outer->addLayout(top);
  outer->addLayout(buttons);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

void CenterOverWindow(QWidget *window, QWidget *over) {
  if (!over)
    return;
  // The size must be final before the difference is halved: a 300 wide window over an 800 wide one
  // at left 100 lands at 100 + 250 = 350.
  window->adjustSize();
  const QRect area = over->frameGeometry();
  window->move(area.left() + (area.width() - window->width()) / 2,
               area.top() + (area.height() - window->height()) / 2);
}

QString ToWidgetText(const QString &text) {
  QString result = text;
  return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
