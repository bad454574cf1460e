// The code browser page: the PHP, HTML and CSS outlines of the active document and going to their places.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTimer;
class QWidget;
class TCodeAnalyses;
class TFrameHost;
class TMainDocument;
class TOutlineNode;
class TOutlineView;
struct TCodeThreadResult;
class TOutlineFill;
class TCssSelectorCheck;

// Builds the tree of the tab the document remembers (PHP from the source
// model, HTML and CSS from an analysis in a worker thread), filters it and
// goes to a node's place; the frame makes it with the page and hands it the
// tree's popup menu.
class TCodeBrowserController : public QObject {
  Q_OBJECT
public:
  // Makes the tab set, the search field, the refresh button and switch, and the tree on the page.
  TCodeBrowserController(TFrameHost &host, QWidget *page, QMenu *popup, QAction *popupOpen, QObject *parent = nullptr);

  // The handlers of the page, its popup and the frame's commands (found by their object names).
  void ConnectCodeBrowser();
  bool CodeBrowserPageShowing() const;
  // A page control shows another page: the code browser page's first show refreshes it.
  void CodeBrowserPageControlChange(QTabWidget *control);
  // The tree of the document (the active one when none is given), while the page shows and refreshes automatically.
  void RefreshCodeBrowser(TMainDocument *document = nullptr);
  void BuildCodeBrowserPhp(TMainDocument &child);
  void BuildCodeBrowserHtml(TMainDocument &child);
  void BuildCodeBrowserCss(TMainDocument &child);
  void StartCodeAnalysis(TMainDocument &child, int mode);
  void MergeCodeAnalysis(const TCodeThreadResult &result);
  // The HTML tab's comments, read with the outline, go under "Kommentare" when they arrive.
  void MergeHtmlComments(const TCodeThreadResult &result);
  void DoChangeCodeBrowser(int index);
  void DoExecuteBrowseCode();
  void GotoCodeBrowserEntry();
  void actionSearchCodebrowserExecute();
  void popupCodeBrowserPopup();
  void DoBrowseCodeOpen();
  void DoCodeBrowserExpandedChange(TOutlineNode *node, bool expanded);
  void timerCancelCodeBrowsingTimer();
  // The selected node's place in the active document.
  void GotoCodeBrowserPlace();
  void GotoCodeBrowserNode(TMainDocument *child);

  QTimer *timerCancelCodeBrowsing = nullptr;
  TCodeAnalyses *FCodeThread = nullptr;
  bool FCollapseAllowed = true, FCodeBrowserTabSync = false, FAbortWarningShown = false;
  // The categories' folded states ([Codebrowser] State_0 to State_9) and their captions, translated at start-up.
  std::array<bool, 10> FCodeBrowserExpanded{};
  QStringList FTreeViewCodeTexts;

  QWidget *pageCodeBrowser = nullptr, *panelCodeBrowser = nullptr;
  QTabBar *advTabSetCodeBrowser = nullptr;
  QLineEdit *editCodeBrowser = nullptr;
  QPushButton *buttonCodeBrowser = nullptr;
  QCheckBox *checkBoxCodeBrowser = nullptr;
  TOutlineView *treeViewCodeBrowser = nullptr;
  QMenu *popupCodeBrowser = nullptr;
  QAction *popupCodeBrowserOpen = nullptr;

private:
  // The builder of a tab: 0 HTML, 1 PHP, 2 CSS.
  void RunCodeBrowserBuilder(TMainDocument &child, int tab);
  // The common start of a builder: false when nothing is to be built for the document now.
  bool BeginCodeBrowserBuild(TMainDocument &child, int tab);
  // The category an analysis of `mode` fills: its tab still shows and its root still names the file; else null.
  TOutlineNode *AnalysisCategory(int mode, const QString &targetCaption) const;
  // The HTML outline being placed, a slice at a time.
  QPointer<TOutlineFill> FOutlineFill;
  // The style tests of the CSS candidates, run a slice at a time.
  QPointer<TCssSelectorCheck> FCssCheck;
  // Rebuilds the tree of the HTML and CSS tabs without signals or repaints: the document's root
  // node, under which `fill` adds and unfolds the nodes by the unfolding `kept` from before; the
  // kept unfolding stays remembered and the tree shows its top.
  void FillCodeBrowserTree(TMainDocument &child,
                           const std::function<void(TOutlineNode *root, const std::array<bool, 10> &kept)> &fill);
  TFrameHost &FHost;
};
