// The code browser's result lines: the HTML outline writer, the CSS selector list and their placement in the tree.
#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class TOutlineNode;

// One result line of an analysis and the number the tree node keeps as its data.
struct TCodeItem {
  QString Text;
  int Data = 0;
  friend bool operator==(const TCodeItem &a, const TCodeItem &b) { return a.Text == b.Text && a.Data == b.Data; }
};
using TCodeItems = QList<TCodeItem>;

// Node kinds of the HTML outline.
enum : int { ciElement = 1, ciText = 2, ciAttribute = 3, ciComment = 4 };

// A selector-like piece of a style text: its trimmed text, its 1-based position and the 0-based index whose
// highlighter style decides whether it is a selector, with that index's 1-based line and column in the text
// the piece was found in (a line break counting two characters).
struct TCssCandidate {
  QString Text;
  int Position = 0;
  int Probe = 0;
  int Line = 0;
  int Column = 0;
};

// Writes the outline of `html`: one line per node in tree order, as many leading tabs as the node's tree level.
// `stop` ends the writing between elements.
void BuildHtmlOutline(const QString &html, TCodeItems &lines, const std::atomic_bool *stop = nullptr);

// The selector-like pieces of `text` (lines joined by CR LF); empty when `stop` was raised on the way.
QList<TCssCandidate> FindCssCandidates(const QString &text, const std::atomic_bool *stop = nullptr);

// Whether the highlighter styles a candidate's probe as a selector.
using TCssSelectorTest = std::function<bool(const TCssCandidate &candidate)>;

// The candidates whose probe `isSelector` accepts, each text once (ignoring letter case), sorted by text
// ignoring letter case; the data is the 1-based position.
TCodeItems SelectCssSelectors(const QList<TCssCandidate> &candidates, const TCssSelectorTest &isSelector);

// The selectors that SelectCssSelectors gives, collected a candidate at a time.
class TCssSelectorSet {
public:
  void Add(const TCssCandidate &candidate, const TCssSelectorTest &isSelector);
  // The selectors sorted; the set is empty afterwards.
  TCodeItems Take();

private:
  TCodeItems FSelectors;
  QSet<QString> FSeen;  // the accepted texts, case folded
};

// Runs the style tests of CSS candidates from the event loop, a slice of about `sliceMs` at a time, so that
// the candidates of a long page never hold up the window; then hands `done` what SelectCssSelectors gives.
// Destroyed before the end, it hands nothing.
class TCssSelectorCheck : public QObject {
public:
  using TDone = std::function<void(TCodeItems selectors)>;
  TCssSelectorCheck(QList<TCssCandidate> candidates, TCssSelectorTest isSelector, TDone done, int sliceMs = 15,
                    QObject *parent = nullptr);
  // The number of slices run so far.
  int Slices() const { return FSlices; }

private:
  void CheckSlice();

  QList<TCssCandidate> FCandidates;
  qsizetype FNext = 0;
  TCssSelectorTest FIsSelector;
  TCssSelectorSet FSelectors;
  TDone FDone;
  int FSliceMs;
  int FSlices = 0;
};

// Places outline lines under `category`, nesting them by their leading tabs or blanks; the placed nodes are
// unfolded (the category keeps its own state), and the view shows them with its next NodesChanged.
void PlaceOutlineLines(TOutlineNode *category, const TCodeItems &lines);

// Places outline lines under a category one after the other; PlaceOutlineLines and TOutlineFill share it.
class TOutlinePlacer {
public:
  explicit TOutlinePlacer(TOutlineNode *category);
  void Place(const TCodeItem &line);
  // The placed nodes in tree order, all below the category; null when a line went above it.
  const std::vector<TOutlineNode *> *PlacedBelow() const { return FAbove ? nullptr : &FPlaced; }

private:
  TOutlineNode *FCategory;
  int FCategoryLevel;
  TOutlineNode *FLast = nullptr;
  int FLastLevel = 0;
  std::vector<TOutlineNode *> FPlaced;
  bool FAbove = false;
};

// Places outline lines from the event loop, a slice of about `sliceMs` at a time, so that a long outline
// never holds up the window. The lines go into a detached copy of the category's branch (as deep as the
// category's tree level), which is moved into the tree in a step of its own at the end: `target` then names
// the category (null: the tree has changed and nothing is moved), and `done` runs with it to show the rows,
// and with the placed nodes in tree order when all went below the category (else null).
// Destroyed before the end, the fill leaves the tree untouched and its nodes are freed from the event loop.
class TOutlineFill : public QObject {
public:
  using TDone = std::function<void(TOutlineNode *category, const std::vector<TOutlineNode *> *placed)>;
  TOutlineFill(int categoryLevel, TCodeItems lines, std::function<TOutlineNode *()> target, TDone done,
               int sliceMs = 15, QObject *parent = nullptr);
  ~TOutlineFill() override;
  // The number of slices placed so far.
  int Slices() const { return FSlices; }

private:
  void PlaceSlice();
  void MoveIntoTree();

  std::vector<TOutlineNode *> FBranch; // [0] the detached top, back() the category's copy
  TCodeItems FLines;
  qsizetype FNext = 0;
  TOutlinePlacer FPlacer;
  std::function<TOutlineNode *()> FTarget;
  TDone FDone;
  int FSliceMs;
  int FSlices = 0;
};

// Whether the code browser marks a node for the search text: it holds the text, ignoring letter case.
bool CodeBrowserNodeMarked(const QString &caption, const QString &search);

// The file an include statement's expression names: the text inside its first pair of single quotes, else of
// double quotes, trimmed and taken against the folder of `documentFileName`; an expression without quotes as it is.
QString IncludeFileName(const QString &expression, const QString &documentFileName);
