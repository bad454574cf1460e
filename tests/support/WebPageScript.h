// Waiting on an embedded browser in tests: a finished load, the answer of a script run in the page.
#pragma once

#include <QByteArray>
#include <QSignalSpy>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Makes the browser engine and the view it draws into render in software, which every machine
// has: headless, the display may give the engine no OpenGL context, and then every picture taken
// of a page stays white. Called in main() before the application exists.
inline void UseSoftwareRendering() {
  qputenv("QT_QUICK_BACKEND", "software");
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!flags.contains("--disable-gpu"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}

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
