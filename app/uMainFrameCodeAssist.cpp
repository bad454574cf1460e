// The main window as the frame of the code assistance: documents, side pages, help and the editor's templates for its controllers.
#include "app/uMain.h"
#include "app/SidePanels.h"

#include "app/uMainPanels.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/CodeSnippetsController.h"
#include "documents/InsertController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/ui/VirtualKeys.h"
#include "webtools/TagInspectorController.h"
#include "services/FileHelpers.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

TMainDocument *TformMain::TakeActiveDocument() { return TakeActiveChild(*this); }

void TformMain::InsertIntoDocument(const QString &text, int cursorPos) { Insert().InsertText(text, cursorPos, false); }

bool TformMain::BringToFrontOrOpen(const QString &fileName) {
  const QList<QMdiSubWindow *> windows = mdiArea ? mdiArea->subWindowList() : QList<QMdiSubWindow *>();
  bool shown = false;
  for (auto it = windows.crbegin(); it != windows.crend() && !shown; ++it) {
    auto *document = qobject_cast<TformChild *>((*it)->widget());
    if (document && SameFileName(document->FileName(), fileName)) {
      mdiArea->setActiveSubWindow(*it);
      shown = true;
    }
  }
  if (!shown)
    CreateMDIChild(fileName);
  TformChild *active = ActiveChild(*this);
  return active && SameFileName(active->FileName(), fileName);
}

void TformMain::OpenNamedFile(const QString &fileName) { OpenOrAskAlreadyOpen(*this, fileName, true); }

void TformMain::ShowSidePage(QWidget *page) {
  if (pageControlHidden->indexOf(page) >= 0)
    SidePanels().ToggleSidePage(page->property("Tag").toInt());
  auto *control = qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
  if (control) {
    if (QWidget *panel = control->parentWidget())
      panel->setVisible(true);
    control->setCurrentWidget(page);
  }
}

void TformMain::ShowHelpSite(const QString &address) { DoOpenHelps(address); }

QString TformMain::SelfPhpFolder() const { return FSelfPhpDir; }

QString TformMain::SelfHtmlFolder() const { return FSelfHtmlDir; }

QString TformMain::InspectorCaption() const { return FTagInspector->labelInspector->text(); }

bool TformMain::CompleteForIncludes() const { return FCompletionSettings.CompleteForIncludes; }

QIcon TformMain::FileNodeIcon() const { return imageList.Icon(23); }

QStringList TformMain::HtmlComments(const QStringList &lines) {
  THTMLParser parser;
  parser.SetHTML(lines);
  parser.Execute();
  return parser.Parsed().Comments;
}

void TformMain::RaisePlacedSidePage(QWidget *page) {
  QTabWidget *control = nullptr;
  for (QTabWidget *candidate : {pageControlInfos, pageControlFeature, pageControlHidden})
    if (candidate->indexOf(page) >= 0)
      control = candidate;
  if (control && control != pageControlHidden) {
    if (control->parentWidget())
      control->parentWidget()->setVisible(true);
    control->setCurrentWidget(page);
  }
}

void TformMain::PlaceAndRaiseSidePage(QWidget *page) {
  if (pageControlHidden->indexOf(page) >= 0) {
    const int index = pageControlHidden->indexOf(page);
    const QString caption = pageControlHidden->tabText(index);
    pageControlHidden->removeTab(index);
    pageControlFeature->addTab(page, caption);
  }
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    if (control->indexOf(page) >= 0) {
      if (control->parentWidget())
        control->parentWidget()->setVisible(true);
      control->setCurrentWidget(page);
    }
}

void TformMain::ReleasePanelUpdateLock() { FPanelUpdateLock = false; }

int TformMain::CodeBrowserTabOf(TMainDocument *document) const {
  const auto *child = dynamic_cast<TformChild *>(document);
  return child ? child->CodeBrowserTabIndex : 0;
}

void TformMain::SetCodeBrowserTabOf(TMainDocument *document, int tab) {
  if (auto *child = dynamic_cast<TformChild *>(document))
    child->CodeBrowserTabIndex = tab;
}

bool TformMain::DocumentWaiting(TMainDocument *document) const {
  const auto *child = dynamic_cast<TformChild *>(document);
  return child && child->panelCode && child->panelCode->isHidden();
}

void TformMain::MakeCurrentDocument(TMainDocument *document) {
  if (auto *child = dynamic_cast<TformChild *>(document))
    CurrentChild = child;
}

void TformMain::RefreshCodeBrowser(TMainDocument *document) { CodeBrowser().RefreshCodeBrowser(document); }

void TformMain::ShowListInfoTips(QAbstractItemView *list) {
  list->setProperty("ListViewInfoTip", true);
  list->viewport()->installEventFilter(FPanelEvents);
}

void TformMain::AttachAutoComplete(TCustomSrcEdit *view) {
  TSrcAutoComplete *complete = Snippets().srcAutoComplete;
  // The options and the shortcut editor may have changed the list or the key since the last focus.
  complete->ShortCut = TShortCut(ActionShortCut(actionEditorAutoComplete));
  if (complete->AutoCompleteList() != Snippets().FAutoCompleteList)
    complete->SetAutoCompleteList(Snippets().FAutoCompleteList);
  complete->SetEditor(FCompletionSettings.AutoCompletion ? view : nullptr);
}
