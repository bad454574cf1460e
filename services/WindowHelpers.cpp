// Window helpers: the shared questions, text measures, screens, pictures and lists.
#include "services/WindowHelpers.h"

#include "platform/ui/ModalRunner.h"
#include "services/uErrorHelp.h"
#include "services/uIsOpened.h"
#include "services/uQuestionWindow.h"
#include "services/VMDetection.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Collects GUI helpers that other windows call. The two questions first try a replaceable handler
// held in a function-local static; without one they take the existing form or create it, parent
// and centre it over the main window, run it modally and delete it. The measuring, screen, picture
// and list helpers keep no state between calls.
std::function<int(const QString &)> &AskOpenHandler() {
  static std::function<int(const QString &)> handler;
  return handler;
}

std::function<void(const QString &, const QString &)> &ErrorHelpHandler() {
  static std::function<void(const QString &, const QString &)> handler;
  return handler;
}

}  // namespace

void SetAskFileAlreadyOpenHandler(std::function<int(const QString &)> handler) {
  AskOpenHandler() = std::move(handler);
}

void SetShowErrorWithHelpHandler(std::function<void(const QString &, const QString &)> handler) {
  ErrorHelpHandler() = std::move(handler);
}

int AskFileAlreadyOpen(const QString &fileName) {
  if (AskOpenHandler())
    return AskOpenHandler()(fileName);
  // The result of new is not kept because the constructor has to store the form in formIsOpened,
  // which is read next.
  if (!formIsOpened)
    new TformIsOpened;
  TformIsOpened *form = formIsOpened;
  PrepareWindowParent(form);
  // A call can arrive while an earlier one is still in its modal loop. It answers mrNo and leaves
  // the file name on show unchanged.
  if (form->isVisible())
    return mrNo;
  form->SetFileName(fileName);
  CenterOverWindow(form, DialogMainWindow());
  const int answer = ExecModal(form);
  delete form;
  return answer;
}

void ShowErrorWithHelp(const QString &message, const QString &helpKeyword) {
  if (ErrorHelpHandler()) {
    ErrorHelpHandler()(message, helpKeyword);
    return;
  }
  if (!formErrorHelp)
    new TformErrorHelp;
  TformErrorHelp *form = formErrorHelp;
  PrepareWindowParent(form);
  // Message and keyword are set before the visibility test, so a call made while the form is
  // showing replaces its content and returns; the outer call then finishes with the newer keyword.
  form->SetMessage(message);
  form->HelpKeyword = helpKeyword;
  form->setProperty("HelpKeyword", helpKeyword);
  if (form->isVisible())
    return;
  CenterOverWindow(form, DialogMainWindow());
  const int answer = ExecModal(form);
  // Read from the form, not the parameter, to pick up such a replacement, and copied before the
  // form is deleted.
  const QString topic = form->HelpKeyword;
  delete form;
  if (answer == mrNo)
    OpenHelpTopic(topic);
}

bool PasswordQuery(const QString &caption, const QString &prompt, QString &value) {
  return AskInput(nullptr, caption, prompt, value, true);
}

QSize GetAverageCharSize(const QFont &font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Integer division drops the fraction: 400 pixels for the 52 letters give a width of 7.
  return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

int GetTextWidth(const QFont &font, const QString &text) {
  return QFontMetrics(font).horizontalAdvance(text);
}

bool RectOnAnyMonitor(const QRect &rect) {
  // The available geometry leaves out areas reserved by panels, so a rectangle lying wholly behind
  // one does not count. Any overlap with the rest is enough.
  for (const QScreen *screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect))
      return true;
  return false;
}

void ScaleBitmapToFit(QImage &image, int targetWidth, int targetHeight) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return;
  const double sx = double(targetWidth) / image.width(), sy = double(targetHeight) / image.height();
  // The smaller factor keeps the proportions and fits both sides: 200 x 100 into 50 x 50 gives
  // 0.25, so a 50 x 25 picture drawn 13 pixels from the top.
  const double s = std::min(sx, sy);
  const int w = qRound(image.width() * s), h = qRound(image.height() * s);
  QImage result(targetWidth, targetHeight, QImage::Format_ARGB32_Premultiplied);
  result.fill(QGuiApplication::palette().color(QPalette::Window));
  QPainter painter(&result);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(qRound((targetWidth - w) / 2.0), qRound((targetHeight - h) / 2.0), w, h), image);
  painter.end();
  image = result;
}

void ForceForeground(QWidget *window) {
  if (!window)
    return;
  window->raise();
  window->activateWindow();
}

QString ShortenPath(const QString &path, const QFont &font, int maxWidth) {
  return QFontMetrics(font).elidedText(path, Qt::ElideMiddle, maxWidth);
}

void DeselectFirstVisibleSelected(QAbstractItemView *view) {
  if (!view || !view->model())
    return;
  const QModelIndex top = view->indexAt(QPoint(1, 1));
  if (!top.isValid())
    return;
  const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2));
  // No item at the lower edge means the rows end above it, so the search runs to the last row.
  const int last = bottom.isValid() ? bottom.row() : view->model()->rowCount(top.parent()) - 1;
  for (int row = top.row(); row <= last; ++row) {
    const QModelIndex index = view->model()->index(row, 0, top.parent());
    if (view->selectionModel()->isRowSelected(row, top.parent())) {
      // The Rows flag clears every column of the row, and the return leaves later selected rows as
      // they are.
      view->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
      return;
    }
  }
}
