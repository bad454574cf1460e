// The code browser page of the main window: the PHP, HTML and CSS builders, the analyses' merge and the page's handlers.
#include "app/uMain.h"

#include "codeassist/uCodeItem.h"
#include "codeassist/uCodeThread.h"
#include "codeassist/uPHPInspector.h"
#include "codeassist/uSearchMarkDelegate.h"
#include "documents/uChildOpen.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Indexes into FTreeViewCodeTexts (the order the captions are read in at start-up).
enum { ctHtml = 0, ctFunctions = 1, ctInterfaces = 2, ctVariables = 3, ctConstants = 4, ctClasses = 5,
       ctIncludes = 6, ctCss = 7, ctComments = 8 };

// F5 in the tree rebuilds it; the key is taken before any window-wide shortcut sees it.
class TCodeBrowserKeys : public QObject {
public:
  TCodeBrowserKeys(QObject *parent, std::function<void()> refresh) : QObject(parent), FRefresh(std::move(refresh)) {}

protected:
  // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the key
  // arrive as an ordinary KeyPress, and the refresh runs only on that second event, so one press
  // does not build twice. F5 with a modifier passes through.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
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

// `data` lands in the user role. It is mostly a position in the source text, with 0 for nodes that
// have no place. The last category of the HTML and CSS trees uses it instead as a flag for its
// remembered unfolding.
QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const QString &caption, int data) {
  auto *node = new QTreeWidgetItem(parent, {caption});
  node->setData(0, Qt::UserRole, data);
  return node;
}

void SetExpandedAll(QTreeWidgetItem *node, bool expanded) {
  node->setExpanded(expanded);
  for (int i = 0; i < node->childCount(); ++i)
    SetExpandedAll(node->child(i), expanded);
}

// The method header from the word "function" on.
QString FromFunction(const QString &header) {
  // "public static function run($a)" becomes "function run($a)". The search ignores case, and a
  // header without the word stays whole.
  const qsizetype at = header.indexOf(QLatin1String("function"), 0, Qt::CaseInsensitive);
  return at < 0 ? header : header.mid(at);
}

QString ConstantCaption(const TPHPConstant &constant) { return constant.Name + QStringLiteral(" = ") + constant.Value; }

// The constants node and the three visibility groups of a class or interface.
void AddMembers(QTreeWidgetItem *node, const TPHPCustomClass &owner, const QString &constantsCaption, bool marks) {
  QTreeWidgetItem *constants = AddNode(node, constantsCaption, 0);
  for (int i = 0; i < owner.GetConstantCount(); ++i)
    AddNode(constants, ConstantCaption(*owner.GetConstant(i)), owner.GetConstant(i)->Position);
  const char *const groups[] = {"Public", "Private", "Protected"};
  // The loop index is compared with the Visibility value, so the captions must keep this order: 0
  // public, 1 private, 2 protected. All three groups are added even when they stay empty.
  for (int visibility = 0; visibility < 3; ++visibility) {
    QTreeWidgetItem *group = AddNode(node, QLatin1String(groups[visibility]), 0);
    for (int i = 0; i < owner.GetMethodCount(); ++i) {
      const TPHPMethod *method = owner.GetMethod(i);
      if (method->Visibility != visibility)
        continue;
      QString caption = FromFunction(method->Header);
      if (marks) {
        // Abstract, final and static are members of the class method type, so other methods skip
        // these marks. The reference mark is read from the base type and needs no cast.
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
QTreeWidgetItem *LastNode(QTreeWidget *tree) {
  // MergeCodeAnalysis finds its target this way. It works because the HTML and CSS builders add
  // the category to be filled last and leave it empty. A node added after it would become the
  // target instead.
  if (tree->topLevelItemCount() == 0)
    return nullptr;
  QTreeWidgetItem *node = tree->topLevelItem(tree->topLevelItemCount() - 1);
  while (node->childCount() > 0)
    node = node->child(node->childCount() - 1);
  return node;
}

// The root's caption is the file name, and it is more than display: RefreshCodeBrowser and
// MergeCodeAnalysis compare it to tell which file the tree belongs to.
QTreeWidgetItem *AddRoot(QTreeWidget *tree, const QString &caption, const QIcon &icon) {
  auto *root = new QTreeWidgetItem(tree, {caption});
  root->setData(0, Qt::UserRole, 0);
  root->setIcon(0, icon);
  return root;
}

bool IsHtmlView(const TformMain &main, const TSrcCustomHighlighter *highlighter) {
  // The test compares object identity with the window's own three highlighters, so another
  // instance of the same type does not count.
  return highlighter && (highlighter == main.srcHtml.get() || highlighter == main.srcHtmlExtra.get() ||
                         highlighter == main.srcSmarty.get());
}

// Whether the highlighter styles the candidate at 0-based index `probe` of the CR LF-joined text as a selector
// (inside the style part of an HTML view); a probe beyond the current text is none.
bool IsCssSelectorAt(const TformMain &main, TCustomSrcEdit &view, int probe) {
  // The candidates come from a copy of the text taken when the analysis started. The document may
  // have become shorter since, so the line is checked before the highlighter is asked.
  const TBufferCoord pos = view.CharIndexToRowCol(probe);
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
  // In a plain style sheet the style name alone decides. In an HTML view the language at the
  // position must also include CSS.
  if (!IsHtmlView(main, view.Highlighter()))
    return true;
  // The cast is unchecked and relies on IsHtmlView having matched one of the three web
  // highlighters. Another kind of highlighter added there must also be a TSrcWebHighlighter.
  const auto *web = static_cast<const TSrcWebHighlighter *>(view.Highlighter());
  return (web->LanguageAt(TSrcEditHighlighterLines(view), pos) & wlCss) != 0;
}

}  // namespace

void TformMain::ConnectCodeBrowser() {
  timerCancelCodeBrowsing = new QTimer(this);
  timerCancelCodeBrowsing->setObjectName(QStringLiteral("timerCancelCodeBrowsing"));
  // 30000 milliseconds give an analysis 30 seconds before timerCancelCodeBrowsingTimer abandons
  // it. StartCodeAnalysis starts the count anew for each run.
  timerCancelCodeBrowsing->setInterval(30000);
  FCodeThread = new TCodeAnalyses(this);
  treeViewCodeBrowser->setRootIsDecorated(false);
  treeViewCodeBrowser->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeViewCodeBrowser->setItemDelegate(new TSearchMarkDelegate(treeViewCodeBrowser, editCodeBrowser));
  treeViewCodeBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
  treeViewCodeBrowser->installEventFilter(new TCodeBrowserKeys(this, [this] { DoExecuteBrowseCode(); }));

  // The page is refreshed the first time it becomes the active page.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] {
      // The mark is a property of the page, not of a tab control, so it holds when the page moves
      // between the two. A property never set reads as false.
      if (control->currentWidget() != pageCodeBrowser || pageCodeBrowser->property("FirstShown").toBool())
        return;
      pageCodeBrowser->setProperty("FirstShown", true);
      RefreshCodeBrowser();
    });
  connect(timerCancelCodeBrowsing, &QTimer::timeout, this, &TformMain::timerCancelCodeBrowsingTimer);
  connect(actionBrowseCode, &QAction::triggered, this, &TformMain::DoExecuteBrowseCode);
  connect(buttonCodeBrowser, &QPushButton::clicked, this, &TformMain::DoExecuteBrowseCode);
  connect(actionSearchCodebrowser, &QAction::triggered, this, &TformMain::actionSearchCodebrowserExecute);
  connect(popupCodeBrowserOpen, &QAction::triggered, this, &TformMain::DoBrowseCodeOpen);
  connect(popupCodeBrowser, &QMenu::aboutToShow, this, &TformMain::popupCodeBrowserPopup);
  connect(advTabSetCodeBrowser, &QTabBar::currentChanged, this, &TformMain::DoChangeCodeBrowser);
  connect(editCodeBrowser, &QLineEdit::textChanged, this, &TformMain::GotoCodeBrowserEntry);
  connect(treeViewCodeBrowser, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem *node) { DoCodeBrowserExpandedChange(node, true); });
  connect(treeViewCodeBrowser, &QTreeWidget::itemCollapsed, this,
          [this](QTreeWidgetItem *node) { DoCodeBrowserExpandedChange(node, false); });
  connect(treeViewCodeBrowser, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
    // The view folds a double-clicked node after this; the guard refuses that fold once.
    if (node && TreeLevel(node) >= 2)
      FCollapseAllowed = false;
    DoGotoPlace(treeViewCodeBrowser);
  });
  connect(treeViewCodeBrowser, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    // The node under the pointer is selected before the menu opens, because popupCodeBrowserPopup
    // judges the current node when the menu is about to show.
    if (QTreeWidgetItem *node = treeViewCodeBrowser->itemAt(point))
      treeViewCodeBrowser->setCurrentItem(node);
    popupCodeBrowser->popup(treeViewCodeBrowser->viewport()->mapToGlobal(point));
  });
}

bool TformMain::CodeBrowserPageShowing() const {
  // Being the current tab is not enough: the panel around the tab control must be visible too. The
  // first control that has the page in front decides.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    if (control->currentWidget() == pageCodeBrowser)
      return control->parentWidget() && control->parentWidget()->isVisible();
  return false;
}

// The builder of a tab: 0 HTML, 1 PHP, 2 CSS.
static void RunCodeBrowserBuilder(TformMain &main, TformChild &child, int tab) {
  if (tab == 0)
    main.BuildCodeBrowserHtml(child);
  else if (tab == 1)
    main.BuildCodeBrowserPhp(child);
  else if (tab == 2)
    main.BuildCodeBrowserCss(child);
}

void TformMain::RefreshCodeBrowser(TMainDocument *document) {
  // Without an argument the active document is used. A document that is not a TformChild, or none
  // at all, leaves the tree as it is.
  auto *child = dynamic_cast<TformChild *>(document ? document : ActiveDocument());
  if (!child)
    return;
  QTreeWidgetItem *first = treeViewCodeBrowser->topLevelItem(0);
  // A tree of another file is replaced by a bare root even when the page is not showing, so no
  // entries of the former document remain if the steps below stop early.
  if (first && !SameFileName(first->text(0), child->FileName())) {
    treeViewCodeBrowser->clear();
    AddRoot(treeViewCodeBrowser, child->FileName(), imageList.Icon(23));
  }
  if (!CodeBrowserPageShowing())
    return;
  if (advTabSetCodeBrowser->currentIndex() != child->CodeBrowserTabIndex) {
    // setCurrentIndex calls DoChangeCodeBrowser before it returns. The flag tells that handler the
    // change came from code, so it resets the tree but starts no build of its own. The index was
    // compared first because an unchanged one sends no signal and would leave the flag set for the
    // user's next click.
    FCodeBrowserTabSync = true;
    advTabSetCodeBrowser->setCurrentIndex(child->CodeBrowserTabIndex);
  }
  // The check box governs only this automatic refresh. DoExecuteBrowseCode calls the builder
  // directly and does not ask it.
  if (!checkBoxCodeBrowser->isChecked())
    return;
  RunCodeBrowserBuilder(*this, *child, advTabSetCodeBrowser->currentIndex());
}

// The common start of a builder: false when nothing is to be built for the document now.
static bool BeginCodeBrowserBuild(TformMain &main, TformChild &child, int tab) {
  // The current child and its tab are recorded before the tests, so they change even when the
  // build is refused.
  CurrentChild = &child;
  child.CodeBrowserTabIndex = tab;
  if (main.FPanelUpdateLock || (child.panelCode && child.panelCode->isHidden()))
    return false;
  // A new build supersedes the analysis in progress: its result belongs to a tree that is gone.
  if (main.FCodeThread->Busy()) {
    // The timer and the disabled button belong to the abandoned run. Both are reset here because
    // the PHP builder starts no analysis that would do it later.
    main.FCodeThread->Abandon();
    main.timerCancelCodeBrowsing->stop();
    main.buttonCodeBrowser->setEnabled(true);
  }
  return true;
}

void TformMain::BuildCodeBrowserPhp(TformChild &child) {
  if (!BeginCodeBrowserBuild(*this, child, 1))
    return;
  // The highlighter comes from the active editor, while the text parsed below comes from srcEdit.
  // Unlike the other two builders, this one finishes the whole tree before it returns.
  TCustomSrcEdit *view = child.GetActiveEditor();
  if (!IsHtmlView(*this, view->Highlighter()))
    return;
  const auto kept = FCodeBrowserExpanded;
  const QString text = child.srcEdit->Text();
  // FPhpSource outlives the build: SelectedInclude later looks up entities in it by the positions
  // stored in the nodes, so tree and source must come from the same text.
  FPhpSource->SetText(text);
  FPhpSource->Comments.ScanAll();
  // expandAll and the folding below would otherwise reach DoCodeBrowserExpandedChange and be
  // recorded as the user's own choice.
  const QSignalBlocker blocker(treeViewCodeBrowser);
  treeViewCodeBrowser->setUpdatesEnabled(false);
  treeViewCodeBrowser->clear();
  QTreeWidgetItem *root = AddRoot(treeViewCodeBrowser, child.FileName(), imageList.Icon(23));
  const QStringList &texts = FTreeViewCodeTexts;
  QTreeWidgetItem *categories[7];
  // The position in this array is also the index into FCodeBrowserExpanded, where
  // DoCodeBrowserExpandedChange stores the node's child index. Comments is 0 and variables 6; a
  // new order would apply remembered states to the wrong categories.
  const int captions[7] = {ctComments, ctClasses, ctInterfaces, ctFunctions, ctIncludes, ctConstants, ctVariables};
  for (int i = 0; i < 7; ++i)
    categories[i] = AddNode(root, texts.value(captions[i]), 0);

  const TPHPComments &comments = FPhpSource->Comments;
  for (int i = 0; i < comments.GetCount(); ++i) {
    const TPHPComment &comment = comments.GetItem(i);
    if (!comment.IsLineComment)
      continue;
    const QString caption = text.mid(comment.Start, comment.Length).trimmed();
    // A comment that is nothing but its marker would give an entry without content.
    if (caption.isEmpty() || caption == QLatin1String("//") || caption == QLatin1String("#"))
      continue;
    QString token;
    TSrcHighlighterAttributes *attribute = nullptr;
    view->GetHighlighterAttriAtRowCol(view->CharIndexToRowCol(comment.Start), token, attribute);
    // The scan alone does not settle it: the highlighter must also style the start of the text as
    // a PHP comment. The pointer starts as null and counts as no comment if it stays so.
    if (attribute && (attribute->Name() == QLatin1String("Php: Comment") ||
                      attribute->Name() == QLatin1String("Php: DocComment")))
      AddNode(categories[0], caption, comment.Start);
  }
  for (int i = 0; i < FPhpSource->GetClassCount(); ++i) {
    const TPHPClass *phpClass = FPhpSource->GetClass(i);
    QString caption = phpClass->Name;
    if (!phpClass->Extends.isEmpty())
      caption += QStringLiteral(" (") + phpClass->Extends + u')';
    if (!phpClass->Implements.isEmpty())
      caption += QStringLiteral(" [") + phpClass->Implements + u']';
    // The class node is made first and handed on as the parent of its constants and visibility
    // groups. The true asks for the abstract, final, static and reference marks, which interfaces
    // go without.
    AddMembers(AddNode(categories[1], caption, phpClass->Position), *phpClass, texts.value(ctConstants), true);
  }
  for (int i = 0; i < FPhpSource->GetInterfaceCount(); ++i) {
    const TPHPInterface *phpInterface = FPhpSource->GetInterface(i);
    QString caption = phpInterface->Name;
    if (!phpInterface->Extends.isEmpty())
      caption += QStringLiteral(" (") + phpInterface->Extends + u')';
    AddMembers(AddNode(categories[2], caption, phpInterface->Position), *phpInterface, texts.value(ctConstants), false);
  }
  for (int i = 0; i < FPhpSource->GetMethodCount(); ++i)
    AddNode(categories[3], FPhpSource->GetMethod(i)->Header, FPhpSource->GetMethod(i)->Position);
  for (int i = 0; i < FPhpSource->GetIncludeCount(); ++i) {
    const TPHPIncludeFile *include = FPhpSource->GetInclude(i);
    AddNode(categories[4], include->Keyword + QStringLiteral(" => ") + include->FileExpression, include->Position);
  }
  for (int i = 0; i < FPhpSource->GetConstantCount(); ++i)
    AddNode(categories[5], ConstantCaption(*FPhpSource->GetConstant(i)), FPhpSource->GetConstant(i)->Position);
  for (int i = 0; i < FPhpSource->GetGlobalVariableCount(); ++i) {
    const TPHPVariableList *variables = FPhpSource->GetGlobalVariable(i);
    // The node below takes its position from occurrence 0, so a list without occurrences must be
    // left out first.
    if (variables->GetCount() == 0)
      continue;
    const QString name = u'$' + variables->Name;
    QTreeWidgetItem *node = AddNode(categories[6], name, variables->GetOccurrence(0)->Position);
    for (int j = 0; j < variables->GetCount(); ++j) {
      const int position = variables->GetOccurrence(j)->Position;
      const QString line = QString::number(view->CharIndexToRowCol(position).Line).leftJustified(6);
      AddNode(node, line + QStringLiteral("  ") + name, position);
    }
  }

  treeViewCodeBrowser->expandAll();
  // This also folds each variable's list of occurrences, not just the category.
  SetExpandedAll(categories[6], false);
  // "Variablen" stays folded after every rebuild; its remembered state is kept for the user's own unfolding.
  for (int i = 0; i < 6; ++i)
    categories[i]->setExpanded(kept[size_t(i)]);
  FCodeBrowserExpanded = kept;
  treeViewCodeBrowser->scrollToTop();
  treeViewCodeBrowser->setUpdatesEnabled(true);
}

void TformMain::BuildCodeBrowserHtml(TformChild &child) {
  if (!BeginCodeBrowserBuild(*this, child, 0))
    return;
  if (!IsHtmlView(*this, child.GetActiveEditor()->Highlighter()))
    return;
  const auto kept = FCodeBrowserExpanded;
  {
    // The block ends the signal blocking before the analysis starts. Inside it the tree changes
    // are neither drawn nor recorded as folding by the user.
    const QSignalBlocker blocker(treeViewCodeBrowser);
    treeViewCodeBrowser->setUpdatesEnabled(false);
    treeViewCodeBrowser->clear();
    QTreeWidgetItem *root = AddRoot(treeViewCodeBrowser, child.FileName(), imageList.Icon(23));
    QTreeWidgetItem *comments = AddNode(root, FTreeViewCodeTexts.value(ctComments), 0);
    // The comments are read at once, while the outline under the HTML node is filled in later by
    // the analysis.
    jsHtmlParser.SetHTML(child.srcEdit->Lines()->ToStringList());
    jsHtmlParser.Execute();
    for (const QString &comment : jsHtmlParser.Parsed().Comments)
      if (!comment.trimmed().isEmpty())
        AddNode(comments, comment.trimmed(), ciComment);
    // This node must stay the last one and empty, since MergeCodeAnalysis finds it through
    // LastNode. A node without children shows no unfolding, so the remembered state travels in its
    // data: 1 unfolded, 0 folded.
    QTreeWidgetItem *html = AddNode(root, FTreeViewCodeTexts.value(ctHtml), kept[9] ? 1 : 0);
    treeViewCodeBrowser->expandAll();
    comments->setExpanded(kept[8]);
    html->setExpanded(kept[9]);
    FCodeBrowserExpanded = kept;
    treeViewCodeBrowser->scrollToTop();
    treeViewCodeBrowser->setUpdatesEnabled(true);
  }
  StartCodeAnalysis(child, TCodeThread::cmHtml);
}

void TformMain::BuildCodeBrowserCss(TformChild &child) {
  if (!BeginCodeBrowserBuild(*this, child, 2))
    return;
  const auto kept = FCodeBrowserExpanded;
  {
    const QSignalBlocker blocker(treeViewCodeBrowser);
    treeViewCodeBrowser->setUpdatesEnabled(false);
    treeViewCodeBrowser->clear();
    QTreeWidgetItem *root = AddRoot(treeViewCodeBrowser, child.FileName(), imageList.Icon(23));
    // As in the HTML tree, the empty last category is the target of the later merge and its data
    // holds the remembered state, here slot 7.
    AddNode(root, FTreeViewCodeTexts.value(ctCss), kept[7] ? 1 : 0);
    treeViewCodeBrowser->expandAll();
    FCodeBrowserExpanded = kept;
    treeViewCodeBrowser->scrollToTop();
    treeViewCodeBrowser->setUpdatesEnabled(true);
  }
  // The highlighter is tested only after the tree is rebuilt, so a document that is neither HTML
  // nor CSS shows the empty category rather than an old list.
  const TSrcCustomHighlighter *highlighter = child.GetActiveEditor()->Highlighter();
  if (!IsHtmlView(*this, highlighter) && highlighter != srcCss.get())
    return;
  StartCodeAnalysis(child, TCodeThread::cmCss);
}

void TformMain::StartCodeAnalysis(TformChild &child, int mode) {
  timerCancelCodeBrowsing->stop();
  timerCancelCodeBrowsing->start();
  // The button stays off until the result is merged, the time runs out or a new build replaces
  // this one.
  buttonCodeBrowser->setEnabled(false);
  // The editor can be closed while the analysis runs. The QPointer then turns null, where a plain
  // pointer would dangle in the callback.
  QPointer<TCustomSrcEdit> view = child.GetActiveEditor();
  // The lines are joined with CR LF because IsCssSelectorAt reads the candidates' positions as
  // indexes into exactly such a text. Another separator would shift them by one character per
  // line.
  FCodeThread->Start(child.srcEdit->Lines()->ToStringList().join(QStringLiteral("\r\n")), child.FileName(), mode,
                     [this, view](const TCodeThreadResult &result) {
                       if (result.Mode != TCodeThread::cmCss) {
                         MergeCodeAnalysis(result);
                         return;
                       }
                       // The style tests need the highlighter and the lines, which belong to this thread.
                       TCodeThreadResult checked = result;
                       // Each candidate is tested against the live view, and those accepted
                       // replace the lines. If the editor is gone, the result's own lines go on
                       // unchanged.
                       if (view)
                         checked.Lines = SelectCssSelectors(result.Candidates, [this, &view](int probe) {
                           return IsCssSelectorAt(*this, *view, probe);
                         });
                       MergeCodeAnalysis(checked);
                     });
}

void TformMain::MergeCodeAnalysis(const TCodeThreadResult &result) {
  if (mdiArea->subWindowList().size() > 0) {
    timerCancelCodeBrowsing->stop();
    buttonCodeBrowser->setEnabled(true);
  }
  // Only into the category the analysis was started for: its tab still shows and its root still names the file.
  const int tab = result.Mode == TCodeThread::cmCss ? 2 : 0;
  // A category ready to be filled sits directly below the root. A bare root has no parent and
  // fails the test, and so does a category already filled, because its last node then has a
  // grandparent. That keeps a second result from being added to the first.
  QTreeWidgetItem *category = LastNode(treeViewCodeBrowser);
  if (advTabSetCodeBrowser->currentIndex() != tab || !category || !category->parent() ||
      category->parent()->parent() || category->parent()->text(0) != result.TargetCaption)
    return;
  const QSignalBlocker blocker(treeViewCodeBrowser);
  treeViewCodeBrowser->setUpdatesEnabled(false);
  // An HTML result is an outline and is placed by PlaceOutlineLines. CSS selectors form a flat
  // list directly below the category.
  if (result.Mode == TCodeThread::cmHtml) {
    PlaceOutlineLines(category, result.Lines);
  } else {
    for (const TCodeItem &item : result.Lines)
      AddNode(category, item.Text, item.Data);
  }
  // Everything is unfolded first, then only the category is folded again if its flag is 0. Its
  // inner nodes are thus already open when the user unfolds it. The blocker keeps both steps out
  // of the remembered states.
  SetExpandedAll(category, true);
  if (category->data(0, Qt::UserRole).toInt() == 0)
    category->setExpanded(false);
  treeViewCodeBrowser->scrollToTop();
  treeViewCodeBrowser->setUpdatesEnabled(true);
}

void TformMain::timerCancelCodeBrowsingTimer() {
  if (FCodeThread->Busy()) {
    FCodeThread->Abandon();
    // The timer repeats and is stopped only at the end, so it can fire again while the message
    // waits for its answer. The flag prevents a second message on top of the first, and only an OK
    // clears it.
    if (!FAbortWarningShown) {
      FAbortWarningShown = true;
      const int answer = ShowMessageBox(
          this,
          GetString(QStringLiteral("CodeBrowserAbort"),
                    QStringLiteral("Beim Aufruf des Code-Browser für die aktuelle Datei ist ein Fehler aufgetreten und "
                                   "der Vorgang wurde abgebrochen!")),
          GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
      if (answer == mrOk)
        FAbortWarningShown = false;
    }
  }
  if (mdiArea->subWindowList().size() > 0)
    buttonCodeBrowser->setEnabled(true);
  timerCancelCodeBrowsing->stop();
}

void TformMain::DoCodeBrowserExpandedChange(QTreeWidgetItem *node, bool expanded) {
  const int level = TreeLevel(node);
  // Refusing a fold means unfolding the node again at once, since the signal arrives after the
  // fold has happened.
  if (!expanded && (level == 0 || !FCollapseAllowed)) {
    // The root never folds, and the fold that follows a jump's double click is refused once.
    if (level != 0)
      FCollapseAllowed = true;
    // Without the blocker, setExpanded would call this handler again for the unfolding.
    const QSignalBlocker blocker(treeViewCodeBrowser);
    node->setExpanded(true);
    return;
  }
  // Only the categories directly below the root have a remembered state. Classes, groups and
  // entries do not.
  if (level != 1)
    return;
  const int index = node->parent()->indexOfChild(node);
  int state = -1;
  // The three trees share one array: PHP uses 0 to 6 by child index, CSS uses 7, and HTML uses 8
  // for comments and 9 for the outline. With no tab selected the state stays -1 and nothing is
  // stored.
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

void TformMain::DoChangeCodeBrowser(int index) {
  treeViewCodeBrowser->setUpdatesEnabled(false);
  // The old tab's entries go in every case, also when no build follows. The bare root keeps the
  // file name visible.
  treeViewCodeBrowser->clear();
  auto *child = dynamic_cast<TformChild *>(ActiveDocument());
  if (child) {
    AddRoot(treeViewCodeBrowser, child->FileName(), imageList.Icon(23));
    treeViewCodeBrowser->scrollToTop();
  }
  treeViewCodeBrowser->setUpdatesEnabled(true);
  // The flag is used up here, so it covers exactly one change made by code. The caller that set it
  // goes on with the build itself.
  if (FCodeBrowserTabSync) {
    FCodeBrowserTabSync = false;
    return;
  }
  if (!child)
    return;
  // The tab is stored before the refresh, because RefreshCodeBrowser sets the tab bar from the
  // child and would otherwise switch back to the old one.
  child->CodeBrowserTabIndex = index;
  RefreshCodeBrowser(child);
}

void TformMain::DoExecuteBrowseCode() {
  TformChild *child = TakeActiveChild(*this);
  if (!child)
    return;
  // BeginCodeBrowserBuild refuses to work while this lock is set, so an explicit request lifts it
  // first.
  FPanelUpdateLock = false;
  QTabWidget *control = nullptr;
  for (QTabWidget *candidate : {pageControlInfos, pageControlFeature, pageControlHidden})
    if (candidate->indexOf(pageCodeBrowser) >= 0)
      control = candidate;
  // A page parked in the hidden control is not brought to the front, but the tree is still built
  // below.
  if (control && control != pageControlHidden) {
    if (control->parentWidget())
      control->parentWidget()->setVisible(true);
    control->setCurrentWidget(pageCodeBrowser);
  }
  if (advTabSetCodeBrowser->currentIndex() != child->CodeBrowserTabIndex) {
    FCodeBrowserTabSync = true;
    advTabSetCodeBrowser->setCurrentIndex(child->CodeBrowserTabIndex);
  }
  RunCodeBrowserBuilder(*this, *child, child->CodeBrowserTabIndex);
}

void TformMain::GotoCodeBrowserEntry() {
  if (QTreeWidgetItem *found = FirstMarkedNode(treeViewCodeBrowser, editCodeBrowser->text())) {
    treeViewCodeBrowser->setCurrentItem(found);
    // The whole branch around the hit is opened, siblings included. Signals are not blocked here,
    // so a category unfolded by the search is remembered as unfolded.
    if (found->parent())
      SetExpandedAll(found->parent(), true);
    treeViewCodeBrowser->scrollToItem(found);
  }
  // The repaint comes even without a hit, because the delegate works with the search box and rows
  // drawn for the former text would otherwise remain.
  treeViewCodeBrowser->viewport()->update();
}

void TformMain::actionSearchCodebrowserExecute() {
  if (pageControlHidden->indexOf(pageCodeBrowser) >= 0) {
    const int index = pageControlHidden->indexOf(pageCodeBrowser);
    // The caption belongs to the tab, not to the page, so it must be read before removeTab. The
    // page itself survives the removal and is added to the other control.
    const QString caption = pageControlHidden->tabText(index);
    pageControlHidden->removeTab(index);
    pageControlFeature->addTab(pageCodeBrowser, caption);
  }
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    if (control->indexOf(pageCodeBrowser) >= 0) {
      if (control->parentWidget())
        control->parentWidget()->setVisible(true);
      control->setCurrentWidget(pageCodeBrowser);
    }
  // A line edit that is hidden or disabled cannot usefully take the focus, so the refresh and the
  // focus change are both left out then.
  if (editCodeBrowser->isVisible() && editCodeBrowser->isEnabled()) {
    RefreshCodeBrowser();
    editCodeBrowser->setFocus();
  }
}

// The include statement behind the selected node, when a node below the categories is selected.
static TPHPIncludeFile *SelectedInclude(TformMain &main) {
  const QTreeWidgetItem *node = main.treeViewCodeBrowser->currentItem();
  // Level 2 and deeper are the entries below the categories, and data 0 marks a node without a
  // position.
  if (!node || TreeLevel(node) < 2 || node->data(0, Qt::UserRole).toInt() == 0)
    return nullptr;
  // The stored position leads back to the parsed entity. The cast gives null for entities of
  // another type, so classes, methods and variables do not pass as includes.
  return dynamic_cast<TPHPIncludeFile *>(main.FPhpSource->EntityAt(node->data(0, Qt::UserRole).toInt()));
}

void TformMain::popupCodeBrowserPopup() { popupCodeBrowserOpen->setVisible(SelectedInclude(*this) != nullptr); }

void TformMain::DoBrowseCodeOpen() {
  const TPHPIncludeFile *include = SelectedInclude(*this);
  auto *child = dynamic_cast<TformChild *>(ActiveDocument());
  if (!include || !child)
    return;
  // The include expression is resolved together with the name of the active document's file, so
  // both must be present before this point.
  const QString fileName = IncludeFileName(include->FileExpression, child->FileName());
  OpenOrAskAlreadyOpen(*this, fileName, true);
}
