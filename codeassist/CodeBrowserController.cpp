// The code browser page: its controls, the PHP, HTML and CSS builders, the analyses' merge and the page's handlers.
#include "codeassist/CodeBrowserController.h"

#include "codeassist/uCodeItem.h"
#include "codeassist/uCodeThread.h"
#include "codeassist/uOutlineView.h"
#include "codeassist/uPHPInspector.h"
#include "codeassist/uSearchMarkDelegate.h"
#include "editor/SrcEdit.h"
#include "editor/SrcEditTextBuffer.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/hvNamed.h"
#include "services/uMainDocument.h"
#include "services/FileHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// Indexes into FTreeViewCodeTexts (the order the captions are read in at start-up).
enum { ctHtml = 0, ctFunctions = 1, ctInterfaces = 2, ctVariables = 3, ctConstants = 4, ctClasses = 5,
       ctIncludes = 6, ctCss = 7, ctComments = 8 };

// F5 in the tree rebuilds it; the key is taken before any window-wide shortcut sees it.
class TCodeBrowserKeys : public QObject {
public:
  TCodeBrowserKeys(QObject *parent, std::function<void()> refresh) : QObject(parent), FRefresh(std::move(refresh)) {}

protected:
  // Accepting the ShortcutOverride makes Qt deliver F5 to the tree as an ordinary key press
  // instead of firing a shortcut. The refresh runs on the KeyPress alone, so the two events of one
  // key stroke cause one rebuild.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      // Only the bare key is taken; F5 together with Ctrl or Shift passes through to the base
      // class.
      if (key->key() == Qt::Key_F5 && key->modifiers() == Qt::NoModifier) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
          FRefresh();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> FRefresh;
};

TOutlineNode *AddNode(TOutlineNode *parent, const QString &caption, int data) {
  return new TOutlineNode(parent, caption, data);
}

// The method header from the word "function" on.
QString FromFunction(const QString &header) {
  // Cuts the modifiers in front, so "public static function foo()" becomes "function foo()". A
  // header without the word is returned whole.
  const qsizetype at = header.indexOf(QLatin1String("function"), 0, Qt::CaseInsensitive);
  return at < 0 ? header : header.mid(at);
}

QString ConstantCaption(const TPHPConstant &constant) { return constant.Name + QStringLiteral(" = ") + constant.Value; }

// The constants node and the three visibility groups of a class or interface.
void AddMembers(TOutlineNode *node, const TPHPCustomClass &owner, const QString &constantsCaption, bool marks) {
  // Grouping nodes carry 0 as data, while the entries below them carry their position in the
  // source for the jump.
  TOutlineNode *constants = AddNode(node, constantsCaption, 0);
  for (int i = 0; i < owner.GetConstantCount(); ++i)
    AddNode(constants, ConstantCaption(*owner.GetConstant(i)), owner.GetConstant(i)->Position);
  // The order is tied to the values of Visibility: 0 is listed under Public, 1 under Private and 2
  // under Protected. Reordering the names would put members under the wrong heading.
  const char *const groups[] = {"Public", "Private", "Protected"};
  for (int visibility = 0; visibility < 3; ++visibility) {
    TOutlineNode *group = AddNode(node, QLatin1String(groups[visibility]), 0);
    for (int i = 0; i < owner.GetMethodCount(); ++i) {
      const TPHPMethod *method = owner.GetMethod(i);
      if (method->Visibility != visibility)
        continue;
      QString caption = FromFunction(method->Header);
      // The marks are asked for by the caller: the PHP builder passes true for classes and false
      // for interfaces.
      if (marks) {
        if (const auto *classMethod = dynamic_cast<const TPHPClassMethod *>(method)) {
          if (classMethod->IsAbstract)
            caption += QStringLiteral(" [abstract]");
          if (classMethod->IsFinal)
            caption += QStringLiteral(" [final]");
          if (classMethod->IsStatic)
            caption += QStringLiteral(" [static]");
        }
        if (method->ReturnsReference)
          caption += QStringLiteral(" [ref]");
      }
      AddNode(group, caption, method->Position);
    }
    for (int i = 0; i < owner.GetVariableCount(); ++i) {
      const TPHPVariable *property = owner.GetVariable(i);
      if (property->Visibility != visibility)
        continue;
      // A static property count with the value 5 is shown as "$count = 5 [static]"; without a
      // value the " = " part is left out.
      QString caption = u'$' + property->Name;
      if (!property->Value.isEmpty())
        caption += QStringLiteral(" = ") + property->Value;
      if (property->IsStatic)
        caption += QStringLiteral(" [static]");
      AddNode(group, caption, property->Position);
    }
  }
}

// The last node of the tree in its order (the deepest last child).
TOutlineNode *LastNode(TOutlineView *tree) {
  // Descends through the last child at each level, so a category that ends the tree is returned
  // only while it has no children. AnalysisCategory builds on that.
  if (tree->topLevelItemCount() == 0)
    return nullptr;
  TOutlineNode *node = tree->topLevelItem(tree->topLevelItemCount() - 1);
  while (node->childCount() > 0)
    node = node->child(node->childCount() - 1);
  return node;
}

// A document with code views; the code browser reads none other.
TMainDocument *CodeDocument(TMainDocument *document) { return document && document->ActiveView() ? document : nullptr; }

TOutlineNode *AddRoot(TOutlineView *tree, const QString &caption, const QIcon &icon) {
  auto *root = new TOutlineNode(tree->invisibleRootItem(), caption, 0);
  root->setIcon(icon);
  tree->NodesChanged();
  return root;
}

// Whether the highlighter styles the candidate's probe as a selector (inside the style part of an HTML view);
// a probe beyond the current text is none.
bool IsCssSelectorAt(const TFrameHost &host, TCustomSrcEdit &view, const TCssCandidate &candidate) {
  // The test runs later than the analysis that found the candidate, so the text may have become
  // shorter in between; the line is checked before the highlighter is asked.
  const TBufferCoord pos = BufferCoord(candidate.Column, candidate.Line);
  if (pos.Line > view.Lines()->Count())
    return false;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!view.GetHighlighterAttriAtRowCol(pos, token, attribute) || !attribute)
    return false;
  static const QStringList selectorStyles = {QStringLiteral("Css: Selector"), QStringLiteral("Css: Undefined selector"),
                                             QStringLiteral("Css: Id selector"), QStringLiteral("Css: Class selector")};
  if (!selectorStyles.contains(attribute->Name()))
    return false;
  // Without a markup highlighter the style name alone decides. In a markup view the place must
  // also belong to the CSS sub-language.
  if (!host.MarkupHighlighter(view.Highlighter()))
    return true;
  // The static cast relies on the host's answer just above that this is a markup highlighter.
  const auto *web = static_cast<const TSrcWebHighlighter *>(view.Highlighter());
  return (web->LanguageAt(TSrcEditHighlighterLines(view), pos) & wlCss) != 0;
}

}  // namespace

// Gets the page's controls by name and lays them out, but connects nothing. Adding the first tab
// already makes it the current one, and no handler may react to that yet; ConnectCodeBrowser
// attaches them later.
TCodeBrowserController::TCodeBrowserController(TFrameHost &host, QWidget *page, QMenu *popup, QAction *popupOpen,
                                               QObject *parent)
    : QObject(parent), pageCodeBrowser(page), popupCodeBrowser(popup), popupCodeBrowserOpen(popupOpen), FHost(host) {
  advTabSetCodeBrowser = Named<QTabBar>(pageCodeBrowser, "advTabSetCodeBrowser");
  // The order fixes the tab numbers used throughout: 0 is HTML, 1 is PHP and 2 is CSS.
  for (const QString &tab : {QStringLiteral("HTML"), QStringLiteral("PHP"), QStringLiteral("CSS")})
    advTabSetCodeBrowser->addTab(tab);
  AddToPage(pageCodeBrowser, advTabSetCodeBrowser);
  panelCodeBrowser = NamedPage("panelCodeBrowser", 2);
  panelCodeBrowser->setParent(pageCodeBrowser);
  editCodeBrowser = Named<QLineEdit>(panelCodeBrowser, "editCodeBrowser");
  editCodeBrowser->setPlaceholderText(QStringLiteral("Suchen"));
  editCodeBrowser->setToolTip(QStringLiteral("Im Code-Browser suchen"));
  AddToPage(panelCodeBrowser, editCodeBrowser);
  buttonCodeBrowser = Named<QPushButton>(panelCodeBrowser, "buttonCodeBrowser");
  buttonCodeBrowser->setText(QStringLiteral("Aktualisieren"));
  buttonCodeBrowser->setToolTip(QStringLiteral("Aktualisieren"));
  AddToPage(panelCodeBrowser, buttonCodeBrowser);
  checkBoxCodeBrowser = Named<QCheckBox>(panelCodeBrowser, "checkBoxCodeBrowser");
  checkBoxCodeBrowser->setText(QStringLiteral("Automatisches Aktualisieren"));
  checkBoxCodeBrowser->setToolTip(QStringLiteral("Automatisches Aktualisieren"));
  AddToPage(panelCodeBrowser, checkBoxCodeBrowser);
  AddToPage(pageCodeBrowser, panelCodeBrowser);
  treeViewCodeBrowser = Named<TOutlineView>(pageCodeBrowser, "treeViewCodeBrowser");
  AddToPage(pageCodeBrowser, treeViewCodeBrowser);
}

// Must run before the first build, because BeginCodeBrowserBuild uses the analysis object and the
// timer created here without testing them. The commands are found by object name below the frame,
// so they have to exist by then.
void TCodeBrowserController::ConnectCodeBrowser() {
  QMainWindow *frame = FHost.FrameWindow();
  const auto command = [frame](const char *name) { return frame->findChild<QAction *>(QLatin1String(name)); };
  timerCancelCodeBrowsing = new QTimer(this);
  timerCancelCodeBrowsing->setObjectName(QStringLiteral("timerCancelCodeBrowsing"));
  // An analysis gets 30 seconds. The timer repeats until it is stopped, which its handler does at
  // the end.
  timerCancelCodeBrowsing->setInterval(30000);
  FCodeThread = new TCodeAnalyses(this);
  treeViewCodeBrowser->setItemDelegate(new TSearchMarkDelegate(treeViewCodeBrowser, editCodeBrowser));
  treeViewCodeBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
  treeViewCodeBrowser->installEventFilter(new TCodeBrowserKeys(this, [this] { DoExecuteBrowseCode(); }));

  connect(timerCancelCodeBrowsing, &QTimer::timeout, this, &TCodeBrowserController::timerCancelCodeBrowsingTimer);
  connect(command("actionBrowseCode"), &QAction::triggered, this, &TCodeBrowserController::DoExecuteBrowseCode);
  connect(buttonCodeBrowser, &QPushButton::clicked, this, &TCodeBrowserController::DoExecuteBrowseCode);
  connect(command("actionSearchCodebrowser"), &QAction::triggered, this, &TCodeBrowserController::actionSearchCodebrowserExecute);
  connect(popupCodeBrowserOpen, &QAction::triggered, this, &TCodeBrowserController::DoBrowseCodeOpen);
  connect(popupCodeBrowser, &QMenu::aboutToShow, this, &TCodeBrowserController::popupCodeBrowserPopup);
  connect(advTabSetCodeBrowser, &QTabBar::currentChanged, this, &TCodeBrowserController::DoChangeCodeBrowser);
  connect(editCodeBrowser, &QLineEdit::textChanged, this, &TCodeBrowserController::GotoCodeBrowserEntry);
  // Folding and unfolding go through the same handler, which remembers the state of the categories
  // for the next rebuild.
  connect(treeViewCodeBrowser, &TOutlineView::itemExpanded, this,
          [this](TOutlineNode *node) { DoCodeBrowserExpandedChange(node, true); });
  connect(treeViewCodeBrowser, &TOutlineView::itemCollapsed, this,
          [this](TOutlineNode *node) { DoCodeBrowserExpandedChange(node, false); });
  connect(treeViewCodeBrowser, &TOutlineView::itemDoubleClicked, this, [this](TOutlineNode *node) {
    // The view folds a double-clicked node after this; the guard refuses that fold once.
    if (node && TreeLevel(node) >= 2)
      FCollapseAllowed = false;
    GotoCodeBrowserPlace();
  });
  connect(treeViewCodeBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    // The node under the mouse is selected before the menu opens, because the menu's aboutToShow
    // handler judges the current node. A click beside the nodes keeps the selection.
    if (TOutlineNode *node = treeViewCodeBrowser->itemAt(point))
      treeViewCodeBrowser->setCurrentItem(node);
    popupCodeBrowser->popup(treeViewCodeBrowser->viewport()->mapToGlobal(point));
  });
}

bool TCodeBrowserController::CodeBrowserPageShowing() const { return FHost.SidePageShowing(pageCodeBrowser); }

// The page is refreshed the first time it becomes the active page.
void TCodeBrowserController::CodeBrowserPageControlChange(QTabWidget *control) {
  // The mark is a dynamic property of the page itself; while it is unset it reads as false.
  if (control->currentWidget() != pageCodeBrowser || pageCodeBrowser->property("FirstShown").toBool())
    return;
  pageCodeBrowser->setProperty("FirstShown", true);
  RefreshCodeBrowser();
}

// A tab number outside 0 to 2, such as the -1 of an empty tab bar, builds nothing.
void TCodeBrowserController::RunCodeBrowserBuilder(TMainDocument &child, int tab) {
  if (tab == 0)
    BuildCodeBrowserHtml(child);
  else if (tab == 1)
    BuildCodeBrowserPhp(child);
  else if (tab == 2)
    BuildCodeBrowserCss(child);
}

// The passive refresh: it brings the root and the tab in line with the document, but builds only
// when the page is showing and automatic updating is checked. DoExecuteBrowseCode is the way round
// both conditions.
void TCodeBrowserController::RefreshCodeBrowser(TMainDocument *document) {
  TMainDocument *child = CodeDocument(document ? document : FHost.ActiveDocument());
  if (!child)
    return;
  TOutlineNode *first = treeViewCodeBrowser->topLevelItem(0);
  // Entries of another file are removed even while the page is hidden, so that they are not taken
  // for places in the new document.
  if (first && !SameFileName(first->text(0), child->DocumentFileName())) {
    treeViewCodeBrowser->clear();
    AddRoot(treeViewCodeBrowser, child->DocumentFileName(), FHost.FileNodeIcon());
  }
  if (!CodeBrowserPageShowing())
    return;
  // The flag makes DoChangeCodeBrowser skip its own refresh, since the build follows below. It is
  // set only when the index differs: setting the same index emits no signal, and the flag would
  // then swallow the user's next tab change.
  if (advTabSetCodeBrowser->currentIndex() != FHost.CodeBrowserTabOf(child)) {
    FCodeBrowserTabSync = true;
    advTabSetCodeBrowser->setCurrentIndex(FHost.CodeBrowserTabOf(child));
  }
  if (!checkBoxCodeBrowser->isChecked())
    return;
  RunCodeBrowserBuilder(*child, advTabSetCodeBrowser->currentIndex());
}

// Common start of the three builders; on false the builder returns and leaves the tree as it is.
// The document and its tab are noted with the host even when the build is then refused.
bool TCodeBrowserController::BeginCodeBrowserBuild(TMainDocument &child, int tab) {
  FHost.MakeCurrentDocument(&child);
  FHost.SetCodeBrowserTabOf(&child, tab);
  // While the panels are locked or the document is waiting nothing is stopped either, so an
  // analysis in progress goes on.
  if (FHost.PanelUpdateLocked() || FHost.DocumentWaiting(&child))
    return false;
  // A new build supersedes the analysis in progress, and the placing or checking of its result: that
  // belongs to a tree that is gone.
  const bool analysing = FCodeThread->Busy() || FOutlineFill || FCssCheck;
  delete FOutlineFill;
  delete FCssCheck;
  if (FCodeThread->Busy())
    FCodeThread->Abandon();
  // The stopped analysis had started the timer and disabled the button. Both are put back here,
  // because the new build may start no analysis that would do it; the PHP builder never does.
  if (analysing) {
    timerCancelCodeBrowsing->stop();
    buttonCodeBrowser->setEnabled(true);
  }
  return true;
}

// Parses and fills in one go on this thread, unlike the HTML and CSS builders. The nodes keep
// 0-based offsets into the parsed text, which serve both the jump and the later search for an
// include in the host's PHP source.
void TCodeBrowserController::BuildCodeBrowserPhp(TMainDocument &child) {
  if (!BeginCodeBrowserBuild(child, 1))
    return;
  TCustomSrcEdit *view = child.ActiveView();
  // Leaves before the tree is cleared, so a view without markup keeps what was shown.
  if (!FHost.MarkupHighlighter(view->Highlighter()))
    return;
  // A copy of the remembered folding is taken before the tree changes and written back at the end,
  // so the unfolding done by the build itself does not count as the user's choice.
  const auto kept = FCodeBrowserExpanded;
  const QString text = child.ActiveView()->Text();
  TPHPSource *phpSource = FHost.PhpSource();
  phpSource->SetText(text);
  phpSource->Comments.ScanAll();
  // With the tree's signals blocked, expandAll and the folding below do not reach
  // DoCodeBrowserExpandedChange.
  const QSignalBlocker blocker(treeViewCodeBrowser);
  treeViewCodeBrowser->setUpdatesEnabled(false);
  treeViewCodeBrowser->clear();
  TOutlineNode *root = AddRoot(treeViewCodeBrowser, child.DocumentFileName(), FHost.FileNodeIcon());
  const QStringList &texts = FTreeViewCodeTexts;
  TOutlineNode *categories[7];
  // The order here is also the order of the slots in FCodeBrowserExpanded:
  // DoCodeBrowserExpandedChange stores a category by its index below the root. Moving an entry
  // needs the same change there and at the fixed categories[...] indexes below.
  const int captions[7] = {ctComments, ctClasses, ctInterfaces, ctFunctions, ctIncludes, ctConstants, ctVariables};
  for (int i = 0; i < 7; ++i)
    categories[i] = AddNode(root, texts.value(captions[i]), 0);

  const TPHPComments &comments = phpSource->Comments;
  for (int i = 0; i < comments.GetCount(); ++i) {
    const TPHPComment &comment = comments.GetItem(i);
    // Only line comments are listed; the others are passed over.
    if (!comment.IsLineComment)
      continue;
    // Comments that hold nothing but their marker are dropped after trimming.
    const QString caption = text.mid(comment.Start, comment.Length).trimmed();
    if (caption.isEmpty() || caption == QLatin1String("//") || caption == QLatin1String("#"))
      continue;
    QString token;
    TSrcHighlighterAttributes *attribute = nullptr;
    // The highlighter has the last word: a comment found by the scan is listed only if its first
    // character is styled as a PHP comment. The attribute starts as null, so a place without a
    // style is dropped too.
    view->GetHighlighterAttriAtRowCol(view->CharIndexToRowCol(comment.Start), token, attribute);
    if (attribute && (attribute->Name() == QLatin1String("Php: Comment") ||
                      attribute->Name() == QLatin1String("Php: DocComment")))
      AddNode(categories[0], caption, comment.Start);
  }
  for (int i = 0; i < phpSource->GetClassCount(); ++i) {
    const TPHPClass *phpClass = phpSource->GetClass(i);
    // A class Foo that extends Bar and implements Baz is shown as "Foo (Bar) [Baz]".
    QString caption = phpClass->Name;
    if (!phpClass->Extends.isEmpty())
      caption += QStringLiteral(" (") + phpClass->Extends + u')';
    if (!phpClass->Implements.isEmpty())
      caption += QStringLiteral(" [") + phpClass->Implements + u']';
    AddMembers(AddNode(categories[1], caption, phpClass->Position), *phpClass, texts.value(ctConstants), true);
  }
  for (int i = 0; i < phpSource->GetInterfaceCount(); ++i) {
    const TPHPInterface *phpInterface = phpSource->GetInterface(i);
    QString caption = phpInterface->Name;
    if (!phpInterface->Extends.isEmpty())
      caption += QStringLiteral(" (") + phpInterface->Extends + u')';
    AddMembers(AddNode(categories[2], caption, phpInterface->Position), *phpInterface, texts.value(ctConstants), false);
  }
  // Functions outside classes show their whole header; only the members are cut down by
  // FromFunction.
  for (int i = 0; i < phpSource->GetMethodCount(); ++i)
    AddNode(categories[3], phpSource->GetMethod(i)->Header, phpSource->GetMethod(i)->Position);
  for (int i = 0; i < phpSource->GetIncludeCount(); ++i) {
    const TPHPIncludeFile *include = phpSource->GetInclude(i);
    AddNode(categories[4], include->Keyword + QStringLiteral(" => ") + include->FileExpression, include->Position);
  }
  for (int i = 0; i < phpSource->GetConstantCount(); ++i)
    AddNode(categories[5], ConstantCaption(*phpSource->GetConstant(i)), phpSource->GetConstant(i)->Position);
  for (int i = 0; i < phpSource->GetGlobalVariableCount(); ++i) {
    const TPHPVariableList *variables = phpSource->GetGlobalVariable(i);
    // The node takes its position from the first occurrence, so a list without one has to be
    // skipped.
    if (variables->GetCount() == 0)
      continue;
    const QString name = u'$' + variables->Name;
    // The node itself leads to the first occurrence, and its children list each occurrence, the
    // first included, by line number.
    TOutlineNode *node = AddNode(categories[6], name, variables->GetOccurrence(0)->Position);
    for (int j = 0; j < variables->GetCount(); ++j) {
      const int position = variables->GetOccurrence(j)->Position;
      const QString line = QString::number(view->CharIndexToRowCol(position).Line).leftJustified(6);
      AddNode(node, line + QStringLiteral("  ") + name, position);
    }
  }

  // Everything is opened first and then folded selectively; the other way round expandAll would
  // undo the folding.
  treeViewCodeBrowser->expandAll();
  treeViewCodeBrowser->SetExpandedAll(categories[6], false);
  // "Variablen" stays folded after every rebuild; its remembered state is kept for the user's own unfolding.
  for (int i = 0; i < 6; ++i)
    categories[i]->setExpanded(kept[size_t(i)]);
  FCodeBrowserExpanded = kept;
  treeViewCodeBrowser->scrollToTop();
  treeViewCodeBrowser->setUpdatesEnabled(true);
}

// Puts up two empty categories at once and leaves their content to the analysis, whose results
// arrive through MergeCodeAnalysis.
void TCodeBrowserController::BuildCodeBrowserHtml(TMainDocument &child) {
  if (!BeginCodeBrowserBuild(child, 0))
    return;
  if (!FHost.MarkupHighlighter(child.ActiveView()->Highlighter()))
    return;
  FillCodeBrowserTree(child, [this](TOutlineNode *root, const std::array<bool, 10> &kept) {
    // The comments are read with the outline, off this thread, and placed when they arrive.
    TOutlineNode *comments = AddNode(root, FTreeViewCodeTexts.value(ctComments), 0);
    // This node must be the last one, with the comments directly before it, because the merge
    // finds both by their place. Its data carries the remembered folding, 1 for unfolded, until
    // the outline arrives and the merge applies it.
    TOutlineNode *html = AddNode(root, FTreeViewCodeTexts.value(ctHtml), kept[9] ? 1 : 0);
    treeViewCodeBrowser->expandAll();
    comments->setExpanded(kept[8]);
    html->setExpanded(kept[9]);
  });
  // Started after the tree is filled, since the results are placed only into categories that
  // already exist.
  StartCodeAnalysis(child, TCodeThread::cmHtml);
}

// The frame shared by the HTML and CSS builders: it clears the tree, adds the root and calls
// `fill` before it returns. Signals are blocked and the remembered folding is restored, so `fill`
// may open and close nodes freely.
void TCodeBrowserController::FillCodeBrowserTree(
    TMainDocument &child, const std::function<void(TOutlineNode *root, const std::array<bool, 10> &kept)> &fill) {
  const auto kept = FCodeBrowserExpanded;
  const QSignalBlocker blocker(treeViewCodeBrowser);
  treeViewCodeBrowser->setUpdatesEnabled(false);
  treeViewCodeBrowser->clear();
  TOutlineNode *root = AddRoot(treeViewCodeBrowser, child.DocumentFileName(), FHost.FileNodeIcon());
  fill(root, kept);
  FCodeBrowserExpanded = kept;
  treeViewCodeBrowser->scrollToTop();
  treeViewCodeBrowser->setUpdatesEnabled(true);
}

void TCodeBrowserController::BuildCodeBrowserCss(TMainDocument &child) {
  if (!BeginCodeBrowserBuild(child, 2))
    return;
  FillCodeBrowserTree(child, [this](TOutlineNode *root, const std::array<bool, 10> &kept) {
    // The CSS tab has this one category, whose folding is kept in slot 7. As on the HTML tab, the
    // data hands that state to the merge.
    AddNode(root, FTreeViewCodeTexts.value(ctCss), kept[7] ? 1 : 0);
    treeViewCodeBrowser->expandAll();
  });
  // Tested only after the tree is filled, so a document with neither kind of highlighter shows an
  // empty category instead of the previous entries.
  const TSrcCustomHighlighter *highlighter = child.ActiveView()->Highlighter();
  if (!FHost.MarkupHighlighter(highlighter) && !FHost.StylesheetHighlighter(highlighter))
    return;
  StartCodeAnalysis(child, TCodeThread::cmCss);
}

// Starts the time limit, locks the refresh button and hands the text to the analysis. The button
// comes back with the merged result, at the time limit or when a new build takes over.
void TCodeBrowserController::StartCodeAnalysis(TMainDocument &child, int mode) {
  timerCancelCodeBrowsing->stop();
  timerCancelCodeBrowsing->start();
  buttonCodeBrowser->setEnabled(false);
  // The view can be closed before the result is checked. The guarded pointer then reads as null,
  // and the remaining candidates are refused.
  QPointer<TCustomSrcEdit> view = child.ActiveView();
  // The host's comment reader keeps no state of its own, so the analysis thread may call it; the analyses
  // are stopped and waited for when this controller goes, before the frame that holds it.
  TCodeThread::TComments comments;
  // Only the HTML analysis gets a comment reader. It returns the comments trimmed and without the
  // empty ones.
  if (mode == TCodeThread::cmHtml)
    comments = [host = &FHost](const QStringList &lines) {
      QStringList kept;
      for (const QString &comment : host->HtmlComments(lines))
        if (const QString trimmed = comment.trimmed(); !trimmed.isEmpty())
          kept << trimmed;
      return kept;
    };
  FCodeThread->Start(child.ActiveView()->Lines()->Text(), child.DocumentFileName(), mode,
                     [this, view](const TCodeThreadResult &result) {
                       if (result.Mode != TCodeThread::cmCss) {
                         MergeCodeAnalysis(result);
                         return;
                       }
                       // The style tests need the highlighter and the lines, which belong to this thread: they
                       // run from the event loop, a slice at a time.
                       TCodeThreadResult checked;
                       // Takes over what the merge needs to find its category; the lines stay
                       // empty until the check delivers the confirmed selectors.
                       checked.Generation = result.Generation;
                       checked.Mode = result.Mode;
                       checked.TargetCaption = result.TargetCaption;
                       // A check still running from an earlier result must not deliver beside the
                       // new one.
                       delete FCssCheck;
                       FCssCheck = new TCssSelectorCheck(
                           result.Candidates,
                           [this, view](const TCssCandidate &candidate) {
                             return view && IsCssSelectorAt(FHost, *view, candidate);
                           },
                           [this, checked](TCodeItems selectors) mutable {
                             // The check itself makes this call, so the pointer is only dropped
                             // here, not deleted. BeginCodeBrowserBuild then no longer counts it
                             // as work in progress.
                             FCssCheck.clear();
                             checked.Lines = std::move(selectors);
                             MergeCodeAnalysis(checked);
                           },
                           15, this);
                     },
                     comments);
}

// Finds the node a result belongs to, or null when the tree has moved on: another tab, another
// file, or no category directly below the root at the end. A category that already has children is
// refused too, because the last node then lies one level deeper.
TOutlineNode *TCodeBrowserController::AnalysisCategory(int mode, const QString &targetCaption) const {
  const int tab = mode == TCodeThread::cmCss ? 2 : 0;
  TOutlineNode *category = LastNode(treeViewCodeBrowser);
  if (advTabSetCodeBrowser->currentIndex() != tab || !category || !category->parent() ||
      category->parent()->parent() || category->parent()->text(0) != targetCaption)
    return nullptr;
  return category;
}

void TCodeBrowserController::MergeCodeAnalysis(const TCodeThreadResult &result) {
  // A partial result brings only the comments. The timer keeps running and the button stays
  // locked, as the outline is still to come.
  if (result.Partial) {
    MergeHtmlComments(result);
    return;
  }
  delete FOutlineFill;
  const bool documents = !FHost.OpenDocuments().isEmpty();
  if (documents)
    timerCancelCodeBrowsing->stop();
  TOutlineNode *category = AnalysisCategory(result.Mode, result.TargetCaption);
  // The result has lost its place and is dropped, but the button is released so that the user can
  // ask again.
  if (!category) {
    buttonCodeBrowser->setEnabled(documents);
    return;
  }
  // Shows the placed lines unfolded, the category as its remembered state says.
  const auto unfold = [this](TOutlineNode *filled, const std::vector<TOutlineNode *> *placed) {
    // Unfolding by program must not be recorded as the user's choice.
    const QSignalBlocker blocker(treeViewCodeBrowser);
    // The builder left the remembered folding in the category's data: 1 unfolds it, 0 keeps it
    // closed.
    filled->SetUnfolded(filled->Data() != 0);
    if (placed)
      treeViewCodeBrowser->ShowAddedBelow(filled, *placed);
    else
      treeViewCodeBrowser->NodesChanged();
    treeViewCodeBrowser->scrollToTop();
  };
  // The category is passed on as a lookup rather than as a pointer, because the tree can be
  // rebuilt before the last line is placed.
  if (result.Mode == TCodeThread::cmHtml) {
    // A long outline is placed from the event loop; the refresh button waits for its end.
    FOutlineFill = new TOutlineFill(
        TreeLevel(category), result.Lines,
        [this, caption = result.TargetCaption] { return AnalysisCategory(TCodeThread::cmHtml, caption); },
        [this, unfold, documents](TOutlineNode *filled, const std::vector<TOutlineNode *> *placed) {
          // Without a node there is nothing to unfold, yet the button is still released.
          if (filled)
            unfold(filled, placed);
          if (documents)
            buttonCodeBrowser->setEnabled(true);
        },
        15, this);
    return;
  }
  if (documents)
    buttonCodeBrowser->setEnabled(true);
  // The selectors are placed in one go as direct children of the category, each with its 1-based
  // position as data.
  std::vector<TOutlineNode *> placed;
  for (const TCodeItem &item : result.Lines)
    placed.push_back(AddNode(category, item.Text, item.Data));
  unfold(category, &placed);
}

// Works only while the outline category is still empty, because AnalysisCategory finds it as the
// last node of the tree. The comments node is the sibling directly before it, as
// BuildCodeBrowserHtml arranged them.
void TCodeBrowserController::MergeHtmlComments(const TCodeThreadResult &result) {
  TOutlineNode *category = AnalysisCategory(TCodeThread::cmHtml, result.TargetCaption);
  TOutlineNode *root = category ? category->parent() : nullptr;
  TOutlineNode *comments = root ? root->child(root->indexOfChild(category) - 1) : nullptr;
  if (!comments)
    return;
  std::vector<TOutlineNode *> placed;
  for (const QString &comment : result.Comments)
    placed.push_back(AddNode(comments, comment, ciComment));
  treeViewCodeBrowser->ShowAddedBelow(comments, placed);
}

void TCodeBrowserController::timerCancelCodeBrowsingTimer() {
  if (FCodeThread->Busy()) {
    FCodeThread->Abandon();
    // The timer is stopped only at the end of this handler, so it can fire again while the message
    // is open; the flag keeps a second message from appearing on top. It is cleared once the
    // message is answered with OK.
    if (!FAbortWarningShown) {
      FAbortWarningShown = true;
      const int answer = ShowMessageBox(
          FHost.FrameWindow(),
          FHost.GetString(QStringLiteral("CodeBrowserAbort"),
                          QStringLiteral("Beim Aufruf des Code-Browser für die aktuelle Datei ist ein Fehler aufgetreten "
                                         "und der Vorgang wurde abgebrochen!")),
          FHost.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
      if (answer == mrOk)
        FAbortWarningShown = false;
    }
  }
  if (!FHost.OpenDocuments().isEmpty())
    buttonCodeBrowser->setEnabled(true);
  timerCancelCodeBrowsing->stop();
}

void TCodeBrowserController::DoCodeBrowserExpandedChange(TOutlineNode *node, bool expanded) {
  const int level = TreeLevel(node);
  if (!expanded && (level == 0 || !FCollapseAllowed)) {
    // The root never folds, and the fold that follows a jump's double click is refused once.
    if (level != 0)
      FCollapseAllowed = true;
    // The node is opened again with signals blocked, so that this does not come back here as an
    // unfolding.
    const QSignalBlocker blocker(treeViewCodeBrowser);
    node->setExpanded(true);
    return;
  }
  // Only the categories directly below the root are remembered; deeper nodes start afresh with
  // each build.
  if (level != 1)
    return;
  // Slots 0 to 6 belong to the PHP categories, 7 to CSS, 8 to the HTML comments and 9 to the HTML
  // outline. Folding the second category on the PHP tab clears slot 1; folding the second on the
  // HTML tab clears slot 9.
  const int index = node->parent()->indexOfChild(node);
  int state = -1;
  switch (advTabSetCodeBrowser->currentIndex()) {
  case 0:
    state = 8 + index;
    break;
  case 1:
    state = index;
    break;
  case 2:
    state = 7;
    break;
  default:
    break;
  }
  if (state >= 0 && state < int(FCodeBrowserExpanded.size()))
    FCodeBrowserExpanded[size_t(state)] = expanded;
}

// Reduces the tree to its root in any case, as the old entries belong to another tab. A change
// made by the program ends there, while one made by the user is stored for the document and
// refreshed.
void TCodeBrowserController::DoChangeCodeBrowser(int index) {
  treeViewCodeBrowser->setUpdatesEnabled(false);
  treeViewCodeBrowser->clear();
  TMainDocument *child = CodeDocument(FHost.ActiveDocument());
  if (child) {
    AddRoot(treeViewCodeBrowser, child->DocumentFileName(), FHost.FileNodeIcon());
    treeViewCodeBrowser->scrollToTop();
  }
  treeViewCodeBrowser->setUpdatesEnabled(true);
  // The flag counts for one change only; the caller that set it goes on to build by itself.
  if (FCodeBrowserTabSync) {
    FCodeBrowserTabSync = false;
    return;
  }
  if (!child)
    return;
  FHost.SetCodeBrowserTabOf(child, index);
  RefreshCodeBrowser(child);
}

// The refresh the user asks for by button, F5 or command. It does not look at the automatic
// updating box.
void TCodeBrowserController::DoExecuteBrowseCode() {
  TMainDocument *child = CodeDocument(FHost.TakeActiveDocument());
  if (!child)
    return;
  // A lock still held would make BeginCodeBrowserBuild refuse the build.
  FHost.ReleasePanelUpdateLock();
  FHost.RaisePlacedSidePage(pageCodeBrowser);
  const int tab = FHost.CodeBrowserTabOf(child);
  // As in RefreshCodeBrowser, the flag is set only when the tab really changes, and the build
  // below replaces the handler's refresh.
  if (advTabSetCodeBrowser->currentIndex() != tab) {
    FCodeBrowserTabSync = true;
    advTabSetCodeBrowser->setCurrentIndex(tab);
  }
  RunCodeBrowserBuilder(*child, tab);
}

void TCodeBrowserController::GotoCodeBrowserEntry() {
  if (TOutlineNode *found = FirstMarkedNode(treeViewCodeBrowser, editCodeBrowser->text())) {
    treeViewCodeBrowser->setCurrentItem(found);
    // A match may lie in a folded branch, so its parent is opened before scrolling to it.
    if (found->parent())
      treeViewCodeBrowser->SetExpandedAll(found->parent(), true);
    treeViewCodeBrowser->scrollToItem(found);
  }
  // Repainted even without a match, because the delegate's search marks from the previous text
  // have to go.
  treeViewCodeBrowser->viewport()->update();
}

void TCodeBrowserController::actionSearchCodebrowserExecute() {
  FHost.PlaceAndRaiseSidePage(pageCodeBrowser);
  if (editCodeBrowser->isVisible() && editCodeBrowser->isEnabled()) {
    RefreshCodeBrowser();
    editCodeBrowser->setFocus();
  }
}

// The include statement behind the selected node, when a node below the categories is selected.
static TPHPIncludeFile *SelectedInclude(TOutlineView *tree, TPHPSource *phpSource) {
  // Grouping nodes carry 0 and are refused. Other nodes are looked up by their position in the PHP
  // source, and the cast turns every entity that is not an include into null.
  const TOutlineNode *node = tree->currentItem();
  if (!node || TreeLevel(node) < 2 || node->Data() == 0)
    return nullptr;
  return dynamic_cast<TPHPIncludeFile *>(phpSource->EntityAt(node->Data()));
}

void TCodeBrowserController::popupCodeBrowserPopup() { popupCodeBrowserOpen->setVisible(SelectedInclude(treeViewCodeBrowser, FHost.PhpSource()) != nullptr);
}

void TCodeBrowserController::DoBrowseCodeOpen() {
  // The selection is evaluated again here instead of being kept from the menu, so a node that is
  // no include, or no longer one, opens nothing.
  const TPHPIncludeFile *include = SelectedInclude(treeViewCodeBrowser, FHost.PhpSource());
  TMainDocument *child = CodeDocument(FHost.ActiveDocument());
  if (!include || !child)
    return;
  const QString fileName = IncludeFileName(include->FileExpression, child->DocumentFileName());
  FHost.OpenNamedFile(fileName);
}

void TCodeBrowserController::GotoCodeBrowserPlace() {
  if (TMainDocument *child = CodeDocument(FHost.TakeActiveDocument()))
    GotoCodeBrowserNode(child);
}

// The PHP and CSS tabs jump by the stored position. The HTML outline has no positions: there the
// node's rank among nodes of the same name is matched with the same rank among the hits in the
// text.
void TCodeBrowserController::GotoCodeBrowserNode(TMainDocument *child) {
  TOutlineNode *node = treeViewCodeBrowser->currentItem();
  if (!node)
    return;
  // Counted from 1, unlike TreeLevel: the root has 1 and is no place to jump to, a category has 2.
  int level = 1;
  for (TOutlineNode *parent = node->parent(); parent; parent = parent->parent())
    ++level;
  if (level <= 1)
    return;
  const int data = node->Data();
  TCustomSrcEdit *view = child->ActiveView();
  const int tab = advTabSetCodeBrowser->currentIndex();
  if (tab != 0) {
    // The PHP tab holds 0-based offsets, the CSS tab the selector's 1-based position.
    view->SetCaretXY(view->CharIndexToRowCol(tab == 2 ? data - 1 : data));
    view->EnsureCursorPosVisibleEx(true);
    view->SetFocus();
    return;
  }
  // Nodes with data 2 or 3 are reached through their parent, whose text is the name to search for.
  const QString name = (data == 2 || data == 3) && node->parent() ? node->parent()->text(0) : node->text(0);
  if (name.startsWith(QLatin1Char('?')))
    return;
  // Counts the nodes with this name from the top down to the selected one. For the third "div" of
  // the tree this gives 3, and the third hit in the text is taken.
  int wanted = 0;
  for (const TOutlineNode *it = treeViewCodeBrowser->topLevelItem(0); it; it = NextNode(it)) {
    if (it->text(0) == name)
      ++wanted;
    if (it == node)
      break;
  }
  // The node text is document text: escaped whole, so "*" or "(" in a comment is matched as written.
  const QString escaped = QRegularExpression::escape(name);
  // Data 4 searches for the text behind an opening "<!-- "; other nodes search for a tag that
  // begins with the name.
  const QRegularExpression pattern(data == 4 ? QStringLiteral("(<!-- )") + escaped + QStringLiteral("[^>]*(>)")
                                             : QStringLiteral("<") + escaped + QStringLiteral("[^>]*>"));
  // The search uses the text as it is now, so lines inserted above since the build do not spoil
  // the jump as long as the order of the hits is the same.
  const QString text = view->Text();
  int hit = 0;
  for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
    const QRegularExpressionMatch match = matches.next();
    // With fewer hits than wanted the loop runs out, and the caret stays where it was.
    if (++hit == wanted) {
      view->SetCaretXY(view->CharIndexToRowCol(int(match.capturedStart())));
      view->EnsureCursorPosVisibleEx(true);
      view->SetFocus();
      return;
    }
  }
}
