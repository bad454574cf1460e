// The browser preview window's tools: page-inspection scripts, form data, screenshot.
#include "webtools/uBrowserData.h"
#include "webtools/uBrowserPreview.h"

#include "platform/ui/ModalRunner.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

namespace {

// The script's result, or an invalid value when the page gave none within the time.
QVariant EvaluateScript(QWebEngineView *view, const QString &script, int timeoutMs) {
  // The event loop below lets other events run, and one of them may delete the view; the guarded
  // pointer turns null then.
  QPointer<QWebEngineView> alive(view);
  QVariant result;
  QEventLoop loop;
  bool done = false;
  // The call returns at once and the answer arrives later through this function, so the local loop
  // turns it into a plain result for the caller.
  view->page()->runJavaScript(script, [&, alive](const QVariant &value) {
    result = value;
    done = true;
    loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  // An answer that is already there skips the loop: a quit before exec has no effect, and the wait
  // would last until the timer fires.
  if (!done)
    loop.exec();
  return alive && done ? result : QVariant();
}

// Lets the view lay out and paint at its new size: the page must report that
// size and a frame must have been produced after it; bounded by the time.
bool WaitRendered(QWebEngineView *view, const QSize &size, int timeoutMs) {
  QPointer<QWebEngineView> alive(view);
  QElapsedTimer clock;
  clock.start();
  // The page reports its own viewport, so for 1024 by 768 the loop waits for the text "1024x768".
  const QString probe = QStringLiteral("window.innerWidth + 'x' + window.innerHeight");
  const QString wanted = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
  while (clock.elapsed() < timeoutMs) {
    if (!alive)
      return false;
    if (EvaluateScript(view, probe, 1000).toString() == wanted) {
      // The viewport has its new size, but a busy machine may not have drawn a frame of it yet:
      // wait until the page has run a few animation frames at that size, then let the last one
      // reach the view.
      EvaluateScript(view,
                     QStringLiteral("window.__hvFrames=0;requestAnimationFrame(function f(){"
                                    "if(++window.__hvFrames<3)requestAnimationFrame(f);});0"),
                     1000);
      while (alive && clock.elapsed() < timeoutMs &&
             EvaluateScript(view, QStringLiteral("window.__hvFrames"), 1000).toInt() < 3) {
        QEventLoop pause;
        QTimer::singleShot(30, &pause, &QEventLoop::quit);
        pause.exec();
      }
      QEventLoop settle;
      QTimer::singleShot(150, &settle, &QEventLoop::quit);
      settle.exec();
      return alive;
    }
    // The page still has its old size or gave no answer, so it is asked again after 50 ms.
    QEventLoop pause;
    QTimer::singleShot(50, &pause, &QEventLoop::quit);
    pause.exec();
  }
  return false;
}

}  // namespace

// The tags are those of kActions in the window's menu. The longer scripts are wrapped in a
// function so that their variables stay out of the page's own.
QString PreviewActionScript(int tag) {
  switch (tag) {
  case 0:
    // All sheets take the opposite of the first one's state, so mixed states become equal and a
    // second run switches them back.
    return QStringLiteral(
        "(function(){var s=document.styleSheets;if(!s.length)return;var off=!s[0].disabled;"
        "for(var i=0;i<s.length;i++)s[i].disabled=off;})()");
  case 1:
    // The image list is live and shrinks with each replacement, so it is copied to an array first.
    // A second run finds no images left and reloads the page, which brings them back.
    return QStringLiteral(
        "(function(){var images=Array.prototype.slice.call(document.getElementsByTagName('img'));"
        "if(!images.length){location.reload();return;}"
        "images.forEach(function(image){var span=document.createElement('span');"
        "span.style.background='#f5deb3';span.style.color='navy';"
        "span.textContent=image.hasAttribute('alt')?'\"'+image.getAttribute('alt')+'\"':'NoAlt!';"
        "image.parentNode.replaceChild(span,image);});})()");
  case 2:
    // The children move in front of their element before it is removed, so the text survives and
    // only the boxes vanish. Nested tables work because each tag's elements are collected
    // beforehand.
    return QStringLiteral(
        "(function(){['table','tr','td','th','caption','div'].forEach(function(name){"
        "Array.prototype.slice.call(document.getElementsByTagName(name)).forEach(function(element){"
        "while(element.firstChild)element.parentNode.insertBefore(element.firstChild,element);"
        "element.parentNode.removeChild(element);});});})()");
  case 3:
    // Numbers start at 1 in document order. This is no toggle: another run adds a second number to
    // each container.
    return QStringLiteral(
        "(function(){if(window.frames.length>1){alert('You cant use this function with frames including your code.');"
        "return;}var divs=Array.prototype.slice.call(document.getElementsByTagName('div'));"
        "if(!divs.length){alert('No DIV-containers found.');return;}"
        "divs.forEach(function(div,i){div.style.padding='5px';div.style.border='1px dashed red';"
        "var number=document.createElement('p');number.style.color='red';number.style.fontWeight='bold';"
        "number.textContent=String(i+1);div.insertBefore(number,div.firstChild);});})()");
  case 4:
    // The line break goes in first and the number then in front of it, so a cell reads number,
    // break, content.
    return QStringLiteral(
        "(function(){var cells=Array.prototype.slice.call(document.querySelectorAll('td,th'));"
        "if(!cells.length){alert('No TD- or TH-elements found.');return;}"
        "cells.forEach(function(cell,i){var number=document.createElement('b');number.style.color='navy';"
        "number.style.background='#ffefd5';number.textContent=String(i+1);"
        "cell.insertBefore(document.createElement('br'),cell.firstChild);cell.insertBefore(number,cell.firstChild);"
        "cell.style.border='1px dashed red';});})()");
  case 5:
    return QStringLiteral(
        "(function(){var frames=Array.prototype.slice.call(document.querySelectorAll('frame,iframe'));"
        "if(!frames.length){alert('No frames found.');return;}"
        "frames.forEach(function(frame){frame.style.border='3px dashed #dc143c';frame.style.margin='5px';});})()");
  case 6:
    // This and the next two actions set the same property, so each replaces the one before instead
    // of adding to it, and the effect lasts until the page is loaded anew.
    return QStringLiteral("document.body.style.filter='grayscale(100%)'");
  case 7:
    return QStringLiteral("document.body.style.filter='grayscale(100%) invert(100%)'");
  case 10:
    return QStringLiteral("document.body.style.filter='blur(3px)'");
  default:
    return QString();
  }
}

void ShowBrowserSnapshot(QWidget *view, int renderWidth, int renderHeight, int shownWidth, int shownHeight,
                         const std::function<void(const QImage &)> &show) {
  // An empty function means the host takes no pictures, so nothing is drawn.
  if (!view || !show || renderWidth <= 0 || renderHeight <= 0)
    return;
  QImage image = view->grab(QRect(0, 0, renderWidth, renderHeight)).toImage();
  if (image.isNull())
    return;
  // On a screen with a pixel ratio of 2 a grab of 800 x 600 yields 1600 x 1200 pixels; this brings
  // it back to the size asked for.
  if (image.size() != QSize(renderWidth, renderHeight))
    image = image.scaled(renderWidth, renderHeight);
  if (shownWidth != renderWidth || shownHeight != renderHeight)
    image = image.scaled(shownWidth, shownHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  show(image);
}

void TformBrowserPreview::barBrowserScreenshotClick() {
  if (!BuiltInEngineShown())
    return;
  // The window can be closed while the steps below wait in event loops, so both pointers are
  // tested after each wait before anything is touched.
  QPointer<TformBrowserPreview> alive(this);
  QPointer<QWebEngineView> view(WebBrowser);
  const QVariantList scroll =
      EvaluateScript(view, QStringLiteral("[document.body.scrollWidth, document.body.scrollHeight]"), 5000).toList();
  // A page that gave no answer within five seconds yields an empty list and ends the command
  // before the view has been changed.
  if (!alive || !view || scroll.size() != 2)
    return;
  const QSize before = view->size();
  QSize render = before;
  // A side grows only when the page is larger than the view. A view of 800 x 600 with a page of
  // 800 x 2400 is drawn at 800 x 2450.
  if (render.height() < scroll[1].toInt())
    render.setHeight(scroll[1].toInt() + 50);
  if (render.width() < scroll[0].toInt())
    render.setWidth(scroll[0].toInt() + 50);
  QLayout *fill = panelWebBrowser->layout();
  // The view leaves the layout first, as the layout would otherwise force it back to the panel's
  // size.
  fill->removeWidget(view);
  view->resize(render);
  // When the page does not reach the size within ten seconds there is no picture, but the view is
  // still restored below.
  if (WaitRendered(view, render, 10000) && alive && view)
    ShowBrowserSnapshot(view, render.width(), render.height(), render.width(), render.height(), FHost.ShowSnapshot);
  if (!alive || !view)
    return;
  view->resize(before);
  // Back in its layout the view follows the panel again, including any resize that came during the
  // wait.
  static_cast<QVBoxLayout *>(fill)->addWidget(view);
}

void TformBrowserPreview::barBrowserRefreshDataClick() {
  TformBrowserData dialog(FHost.ChildOfMainWindow && FHost.MainWindow ? FHost.MainWindow : this);
  // Any result but 1 means the dialog was not confirmed, and the page stays as it is.
  if (ExecModal(&dialog) != 1)
    return;
  const QString data = dialog.Data();
  if (!BuiltInEngineShown()) {
    // The Gecko engine sends no form data; a GET still has its address.
    if (!dialog.Post())
      Navigate(GetDataAddress(GeckoLocation, data));
    return;
  }
  if (dialog.Post()) {
    // A POST goes to the current address with its query left in place, and the rows travel in the
    // body as UTF-8. The GET below replaces the query instead.
    QWebEngineHttpRequest request(WebBrowser->url(), QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(data.toUtf8());
    WebBrowser->load(request);
    return;
  }
  Navigate(GetDataAddress(WebBrowser->url().toString(), data));
}
