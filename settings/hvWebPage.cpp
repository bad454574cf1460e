// The page type of every embedded browser: JavaScript dialogs as the program's questions, new windows kept out.
#include "settings/hvWebPage.h"

#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {
QWidget *OwnerOf(QWebEnginePage *page) { return QWebEngineView::forPage(page); }

// The engine would hand schemes it does not know to the desktop by itself.
void RefuseUnknownSchemes(QWebEnginePage *page) {
  page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}
}  // namespace

ThvWebPage::ThvWebPage(QObject *parent) : QWebEnginePage(parent) { RefuseUnknownSchemes(this); }

ThvWebPage::ThvWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
  RefuseUnknownSchemes(this);
}

QWebEnginePage *ThvWebPage::createWindow(WebWindowType) { return new ThvPopupPage(profile(), this); }

void ThvWebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg) {
  ShowMessageBox(OwnerOf(this), msg, securityOrigin.host(), MB_OK | MB_ICONINFORMATION);
}

bool ThvWebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) {
  return ShowMessageBox(OwnerOf(this), msg, securityOrigin.host(), MB_OKCANCEL | MB_ICONQUESTION) == mrOk;
}

bool ThvWebPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                  QString *result) {
  QString value = defaultValue;
  if (!AskInput(OwnerOf(this), securityOrigin.host(), msg, value))
    return false;
  *result = value;
  return true;
}

ThvPopupPage::ThvPopupPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {
  RefuseUnknownSchemes(this);
}

bool ThvPopupPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool) {
  if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank")))
    return false;
  OpenExternalLink(url);
  // One address per new window; the page has done its work either way.
  deleteLater();
  return false;
}

void PrintWebView(QWebEngineView *view, QWidget *owner) {
  // The view prints after this returns, so the printer lives until it is done.
  auto *printer = new QPrinter;
  QPrintDialog dialog(printer, owner);
  if (ExecModal(&dialog) != QDialog::Accepted) {
    delete printer;
    return;
  }
  QObject::connect(
      view, &QWebEngineView::printFinished, view, [printer](bool) { delete printer; }, Qt::SingleShotConnection);
  view->print(printer);
}
