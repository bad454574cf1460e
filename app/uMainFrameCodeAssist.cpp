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

// Carries out what the code assistance and side page controllers ask of the main window, so that
// they need not know the form. Document requests search the open windows or go to the form's own
// open and insert functions. Side page requests first find out which tab control holds the page,
// since a page in the hidden one must be placed before it can be raised. Per-document state is
// kept in TformChild, and documents of another type get a neutral answer or are left alone.
TMainDocument *TMainHost::TakeActiveDocument() { return TakeActiveChild(FMain); }

void TMainHost::InsertIntoDocument(const QString &text, int cursorPos) {
  FMain.Insert().InsertText(text, cursorPos, false);
}

// Returns true only if the wanted file is the active document at the end. The outcome of opening
// is not taken from CreateMDIChild but checked by name afterwards, so a failed or cancelled open
// gives false. The search runs backwards and stops at the first match.
bool TMainHost::BringToFrontOrOpen(const QString &fileName) {
  const QList<QMdiSubWindow *> windows = FMain.mdiArea ? FMain.mdiArea->subWindowList() : QList<QMdiSubWindow *>();
  bool shown = false;
  for (auto it = windows.crbegin(); it != windows.crend() && !shown; ++it) {
    auto *document = qobject_cast<TformChild *>((*it)->widget());
    if (document && SameFileName(document->FileName(), fileName)) {
      FMain.mdiArea->setActiveSubWindow(*it);
      shown = true;
    }
  }
  if (!shown)
    FMain.CreateMDIChild(fileName);
  TformChild *active = ActiveChild(FMain);
  return active && SameFileName(active->FileName(), fileName);
}

void TMainHost::OpenNamedFile(const QString &fileName) { OpenOrAskAlreadyOpen(FMain, fileName, true); }

void TMainHost::ShowSidePage(QWidget *page) {
  if (FMain.pageControlHidden->indexOf(page) >= 0)
    FMain.SidePanels().ToggleSidePage(page->property("Tag").toInt());
  // A tab widget keeps its pages in an inner stacked widget, so the control is the page's
  // grandparent. It is looked up after ToggleSidePage because that call may have moved the page to
  // another control.
  auto *control = qobject_cast<QTabWidget *>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr);
  if (control) {
    if (QWidget *panel = control->parentWidget())
      panel->setVisible(true);
    control->setCurrentWidget(page);
  }
}

void TMainHost::ShowHelpSite(const QString &address) { FMain.DoOpenHelps(address); }

QString TMainHost::SelfPhpFolder() const { return FSelfPhpDir; }

QString TMainHost::SelfHtmlFolder() const { return FSelfHtmlDir; }

QString TMainHost::InspectorCaption() const {
  const QLabel *caption = FMain.FTagInspector->labelInspector;
  return caption ? caption->text() : QString();
}

bool TMainHost::CompleteForIncludes() const { return FMain.FCompletionSettings.CompleteForIncludes; }

QIcon TMainHost::FileNodeIcon() const { return FMain.imageList.Icon(23); }

QStringList TMainHost::HtmlComments(const QStringList &lines) {
  THTMLParser parser;
  parser.SetHTML(lines);
  parser.Execute();
  return parser.Parsed().Comments;
}

// Unlike PlaceAndRaiseSidePage, this leaves a page in the hidden control where it is and does
// nothing. Only a page that already sits in a visible panel is raised, along with its dock.
void TMainHost::RaisePlacedSidePage(QWidget *page) {
  QTabWidget *control = nullptr;
  for (QTabWidget *candidate : {FMain.pageControlInfos, FMain.pageControlFeature, FMain.pageControlHidden})
    if (candidate->indexOf(page) >= 0)
      control = candidate;
  if (control && control != FMain.pageControlHidden) {
    if (control->parentWidget())
      control->parentWidget()->setVisible(true);
    control->setCurrentWidget(page);
  }
}

void TMainHost::PlaceAndRaiseSidePage(QWidget *page) {
  if (FMain.pageControlHidden->indexOf(page) >= 0) {
    // The caption belongs to the tab, not the page, and is lost with removeTab, so it is read
    // first. removeTab does not delete the page; addTab then makes the feature panel its new
    // owner.
    const int index = FMain.pageControlHidden->indexOf(page);
    const QString caption = FMain.pageControlHidden->tabText(index);
    FMain.pageControlHidden->removeTab(index);
    FMain.pageControlFeature->addTab(page, caption);
  }
  for (QTabWidget *control : {FMain.pageControlInfos, FMain.pageControlFeature})
    if (control->indexOf(page) >= 0) {
      if (control->parentWidget())
        control->parentWidget()->setVisible(true);
      control->setCurrentWidget(page);
    }
}

void TMainHost::ReleasePanelUpdateLock() { FMain.FPanelUpdateLock = false; }

// A document that is not a TformChild, or null, gives 0, which a caller cannot tell from a stored
// 0.
int TMainHost::CodeBrowserTabOf(TMainDocument *document) const {
  const auto *child = dynamic_cast<TformChild *>(document);
  return child ? child->CodeBrowserTabIndex : 0;
}

void TMainHost::SetCodeBrowserTabOf(TMainDocument *document, int tab) {
  if (auto *child = dynamic_cast<TformChild *>(document))
    child->CodeBrowserTabIndex = tab;
}

// isHidden tells whether the code panel itself was hidden. A panel that is invisible only because
// its window is covered or minimised does not count as waiting.
bool TMainHost::DocumentWaiting(TMainDocument *document) const {
  const auto *child = dynamic_cast<TformChild *>(document);
  return child && child->panelCode && child->panelCode->isHidden();
}

void TMainHost::MakeCurrentDocument(TMainDocument *document) {
  if (auto *child = dynamic_cast<TformChild *>(document))
    CurrentChild = child;
}

void TformMain::RefreshCodeBrowser(TMainDocument *document) { CodeBrowser().RefreshCodeBrowser(document); }

void TMainHost::ShowListInfoTips(QAbstractItemView *list) {
  list->setProperty("ListViewInfoTip", true);
  list->viewport()->installEventFilter(FMain.FPanelEvents);
}

// All editors share one completion object, so it is moved to the view that asks for it. The
// shortcut and list are brought up to date before the editor is attached.
void TMainHost::AttachAutoComplete(TCustomSrcEdit *view) {
  TSrcAutoComplete *complete = FMain.Snippets().srcAutoComplete;
  // The options and the shortcut editor may have changed the list or the key since the last focus.
  complete->ShortCut = TShortCut(TformMain::ActionShortCut(FMain.actionEditorAutoComplete));
  if (complete->AutoCompleteList() != FMain.Snippets().FAutoCompleteList)
    complete->SetAutoCompleteList(FMain.Snippets().FAutoCompleteList);
  // With completion switched off, the editor is set to null, which also detaches the view that had
  // it before.
  complete->SetEditor(FMain.FCompletionSettings.AutoCompletion ? view : nullptr);
}
