// Waiting on an embedded browser in tests: a finished load, the answer of a script run in the page.
#pragma once

#include <QSignalSpy>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// True when the view finished a load within 15 seconds.
inline bool WaitPageLoaded(QWebEngineView *view) {
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  return loaded.wait(15000);
}

// The script's result; "<no answer>" when the page gave none within 15 seconds.
inline QVariant RunPageScript(QWebEngineView *view, const QString &script) {
  QVariant result;
  bool done = false;
  view->page()->runJavaScript(script, [&](const QVariant &value) {
    result = value;
    done = true;
  });
  if (!QTest::qWaitFor([&] { return done; }, 15000))
    return QStringLiteral("<no answer>");
  return result;
}
