// The page type of every embedded browser: JavaScript dialogs as the program's questions, new windows kept out.
#pragma once

#include <QWebEnginePage>

class QWebEngineProfile;
class QWebEngineView;
class QWidget;

// A page whose JavaScript alerts, confirmations and prompts go through the
// program's dialog routine, and whose requests for a new window (links with a
// target, window.open) go to a hidden page that hands http, https and mailto
// addresses to the desktop and refuses the rest. Schemes the engine does not
// know itself (mailto among them) are refused, never handed on unchecked.
class ThvWebPage : public QWebEnginePage {
  Q_OBJECT
public:
  explicit ThvWebPage(QObject *parent = nullptr);
  // A page of the given profile (which must outlive it).
  ThvWebPage(QWebEngineProfile *profile, QObject *parent);

protected:
  QWebEnginePage *createWindow(WebWindowType type) override;
  void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
  bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
  bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                        QString *result) override;
};

// The never shown page that takes a new window's first address.
class ThvPopupPage : public QWebEnginePage {
  Q_OBJECT
public:
  // The profile of its opener, which the engine requires of a new window's page.
  ThvPopupPage(QWebEngineProfile *profile, QObject *parent);

protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// Prints the view's page after the print dialog (owned by `owner`) was confirmed.
void PrintWebView(QWebEngineView *view, QWidget *owner);
