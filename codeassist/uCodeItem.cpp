// The code browser's result lines: outline writer, selector candidates and the placement of lines in the tree.
#include "codeassist/uCodeItem.h"

#include "codeassist/uHTMLParser.h"
#include "codeassist/uOutlineView.h"
#include "platform/search/SrcEditRegexSearch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// A null flag means the work cannot be stopped. Relaxed order is enough, because the flag is only
// polled and no other data is read on the strength of it.
bool Stopped(const std::atomic_bool *stop) { return stop && stop->load(std::memory_order_relaxed); }

// Tabs carry the nesting. An element at depth 0 gets two tabs, its attributes and text three, and
// a child element at depth 1 also three, so children line up with the attributes. A stop leaves
// `lines` partly filled.
void WriteElements(const std::vector<std::unique_ptr<THTMLElement>> &elements, int depth, TCodeItems &lines,
                   const std::atomic_bool *stop) {
  for (const auto &element : elements) {
    if (Stopped(stop))
      return;
    const THTMLElement &e = *element;
    const QString name = e.Name.trimmed();
    // Closing tags and nameless elements get no line of their own, yet their attributes, text and
    // children are still written.
    if (!name.isEmpty() && !name.startsWith(u'/'))
      lines.append({QString(depth + 2, u'\t') + e.Name, ciElement});
    if (!e.Name.startsWith(u'?')) {
      const QString indent(depth + 3, u'\t');
      for (int i = 0; i < e.GetAttributeCount(); ++i)
        lines.append({indent + e.GetAttribute(i).Name + u'=' + e.GetAttribute(i).Value, ciAttribute});
      QString text = e.Text.trimmed();
      if (!text.isEmpty()) {
        // Each item has to stay on one line. Characters are replaced one for one, so a CR and LF
        // pair leaves two blanks.
        for (QChar &c : text)
          if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
        lines.append({indent + text, ciText});
      }
    }
    WriteElements(e.Children, depth + 1, lines, stop);
  }
}

}  // namespace

void BuildHtmlOutline(const QString &html, TCodeItems &lines, const std::atomic_bool *stop) {
  // The added bracket completes a tag cut off at the end of the text, such as "<p".
  const THTMLDocument document(html + u'>', stop);
  WriteElements(document.Elements, 0, lines, stop);
}

QList<TCssCandidate> FindCssCandidates(const QString &text, const std::atomic_bool *stop) {
  TSrcEditRegexSearch search;
  // The star lets the pattern match nothing at all, and blanks match too; such finds are dropped
  // below once trimmed.
  search.SetPattern(QStringLiteral("(?i)([\\w:.# -]*)"));
  const int count = search.FindAll(text);
  QList<TCssCandidate> candidates;
  // The probes come in text order, so their lines are found walking forward once.
  int line = 1;
  qsizetype lineStart = 0;
  for (int i = 0; i < count; ++i) {
    if (Stopped(stop))
      return {};
    const int position = search.Result(i);
    // Search results count from 1, QString from 0.
    const QString selector = text.mid(position - 1, search.Length(i)).trimmed();
    if (selector.isEmpty())
      continue;
    const bool marked = selector.startsWith(u'#') || selector.startsWith(u'.');
    const int probe = marked ? position : position - 1;
    if (probe < lineStart) {
      line = 1;
      lineStart = 0;
    }
    for (qsizetype next = text.indexOf(u'\n', lineStart); next >= 0 && next < probe;
         next = text.indexOf(u'\n', lineStart)) {
      ++line;
      lineStart = next + 1;
    }
    candidates.append({selector, position, probe, line, int(probe - lineStart) + 1});
  }
  return candidates;
}

TCodeItems SelectCssSelectors(const QList<TCssCandidate> &candidates, const TCssSelectorTest &isSelector) {
  TCssSelectorSet selectors;
  for (const TCssCandidate &candidate : candidates)
    selectors.Add(candidate, isSelector);
  return selectors.Take();
}

// Texts differing only in case count as one, and the first accepted spelling and position are
// kept. Only accepted texts are remembered, so one refused here may still be accepted at a later
// place.
void TCssSelectorSet::Add(const TCssCandidate &candidate, const TCssSelectorTest &isSelector) {
  const QString key = candidate.Text.toCaseFolded();
  if (FSeen.contains(key) || !isSelector(candidate))
    return;
  FSeen.insert(key);
  FSelectors.append({candidate.Text, candidate.Position});
}

// Leaves the set empty and ready for reuse; the list is reset explicitly because a moved-from one
// has no promised content. The stable sort keeps equal texts in the order found.
TCodeItems TCssSelectorSet::Take() {
  TCodeItems selectors = std::move(FSelectors);
  FSelectors = {};
  FSeen.clear();
  std::stable_sort(selectors.begin(), selectors.end(), [](const TCodeItem &a, const TCodeItem &b) {
    return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
  });
  return selectors;
}

TCssSelectorCheck::TCssSelectorCheck(QList<TCssCandidate> candidates, TCssSelectorTest isSelector, TDone done,
                                     int sliceMs, QObject *parent)
    : QObject(parent), FCandidates(std::move(candidates)), FIsSelector(std::move(isSelector)), FDone(std::move(done)),
      FSliceMs(sliceMs) {
  // Started through the event loop, so `done` cannot run inside the constructor. With `this` as
  // context, a pending slice is dropped if the object is destroyed.
  QTimer::singleShot(0, this, &TCssSelectorCheck::CheckSlice);
}

void TCssSelectorCheck::CheckSlice() {
  ++FSlices;
  QElapsedTimer clock;
  clock.start();
  while (FNext < FCandidates.size()) {
    // The index moves on before the clock is looked at, so even a slice time of 0 gets through 128
    // candidates a turn.
    FSelectors.Add(FCandidates.at(FNext++), FIsSelector);
    // The clock is read every few candidates; one takes about half a microsecond.
    if (FNext % 128 == 0 && clock.elapsed() >= FSliceMs) {
      QTimer::singleShot(0, this, &TCssSelectorCheck::CheckSlice);
      return;
    }
  }
  // `done` may show the selectors at once; this object is gone by the next turn of the event loop.
  deleteLater();
  // Moved to a local, so the callable no longer depends on this object while it runs.
  const TDone done = std::move(FDone);
  FDone = nullptr;
  if (done)
    done(FSelectors.Take());
}

// An empty search has to be ruled out first, since every caption contains the empty string.
bool CodeBrowserNodeMarked(const QString &caption, const QString &search) {
  return !search.isEmpty() && caption.contains(search, Qt::CaseInsensitive);
}

// For "'lib/db.php'" in /site/index.php the result is /site/lib/db.php. Single quotes are tried
// before double ones, a missing closing quote takes the rest, and an expression without quotes
// comes back unchanged.
QString IncludeFileName(const QString &expression, const QString &documentFileName) {
  for (const QChar quote : {QChar(u'\''), QChar(u'"')}) {
    const qsizetype open = expression.indexOf(quote);
    if (open < 0)
      continue;
    const qsizetype close = expression.indexOf(quote, open + 1);
    const QString name = expression.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    return QDir::cleanPath(QFileInfo(documentFileName).absoluteDir().absoluteFilePath(name));
  }
  return expression;
}

TOutlinePlacer::TOutlinePlacer(TOutlineNode *category) : FCategory(category), FCategoryLevel(TreeLevel(category)) {}

// Each leading tab or blank counts as one level, compared with the tree level of the last placed
// line. Under a category at level 1, lines indented 2, 3, 3, 2 become a child, two grandchildren
// and a second child. The first line goes under the category whatever its indent.
void TOutlinePlacer::Place(const TCodeItem &line) {
  int indent = 0;
  while (indent < line.Text.size() && (line.Text.at(indent) == u'\t' || line.Text.at(indent) == u' '))
    ++indent;
  TOutlineNode *parent = FCategory;
  if (FLast) {
    if (indent == FLastLevel) {
      parent = FLast->parent();
    } else if (indent == FLastLevel + 1) {
      parent = FLast;
    } else if (indent > FLastLevel) {
      // A line more than one level deeper has no parent to hang on and is skipped; the next line
      // is still measured against the last one placed.
      return;
    } else {
      // Climbs to the ancestor at the line's own level and makes the line its sibling; where that
      // ancestor has no parent, the category takes it.
      TOutlineNode *ancestor = FLast->parent();
      while (ancestor && TreeLevel(ancestor) > indent)
        ancestor = ancestor->parent();
      parent = ancestor && ancestor->parent() ? ancestor->parent() : FCategory;
    }
  }
  FLast = new TOutlineNode(parent, line.Text.mid(indent), line.Data);
  FLast->SetUnfolded(true);
  FLastLevel = TreeLevel(FLast);
  FPlaced.push_back(FLast);
  FAbove = FAbove || FLastLevel <= FCategoryLevel;
}

void PlaceOutlineLines(TOutlineNode *category, const TCodeItems &lines) {
  TOutlinePlacer placer(category);
  for (const TCodeItem &line : lines)
    placer.Place(line);
}

namespace {

// The detached branch: one item per tree level down to the category's copy, so that tree levels match the tree's.
std::vector<TOutlineNode *> DetachedBranch(int categoryLevel) {
  // The index in the vector equals the tree level: level 2 gives items 0, 1 and 2, the last
  // standing in for the category.
  std::vector<TOutlineNode *> branch{new TOutlineNode};
  for (int level = 1; level <= categoryLevel; ++level)
    branch.push_back(new TOutlineNode(branch.back()));
  return branch;
}

}  // namespace

// A negative level is raised to 0, so the branch has at least one item. FPlacer works on the
// branch's last item, so FBranch must stay declared before it.
TOutlineFill::TOutlineFill(int categoryLevel, TCodeItems lines, std::function<TOutlineNode *()> target, TDone done,
                           int sliceMs, QObject *parent)
    : QObject(parent), FBranch(DetachedBranch(std::max(categoryLevel, 0))), FLines(std::move(lines)),
      FPlacer(FBranch.back()), FTarget(std::move(target)), FDone(std::move(done)), FSliceMs(sliceMs) {
  QTimer::singleShot(0, this, &TOutlineFill::PlaceSlice);
}

// The front item is the root of the detached branch; whatever was not moved into the tree is freed
// with it.
TOutlineFill::~TOutlineFill() { FreeNodesLater(FBranch.front()); }

void TOutlineFill::PlaceSlice() {
  ++FSlices;
  QElapsedTimer clock;
  clock.start();
  while (FNext < FLines.size()) {
    FPlacer.Place(FLines.at(FNext++));
    // The clock is read every few lines; a line takes about a microsecond.
    if (FNext % 256 == 0 && clock.elapsed() >= FSliceMs) {
      QTimer::singleShot(0, this, &TOutlineFill::PlaceSlice);
      return;
    }
  }
  // Moving in and showing the rows is a step of its own.
  QTimer::singleShot(0, this, &TOutlineFill::MoveIntoTree);
}

// Lines placed above the category (fewer leading tabs than its level) follow its real ancestors' children.
void TOutlineFill::MoveIntoTree() {
  // Asked for only now, because the tree may have changed while the slices ran; null means the
  // category is gone and nothing is moved.
  TOutlineNode *category = FTarget ? FTarget() : nullptr;
  if (category) {
    TOutlineNode *real = category;
    category->TakeChildrenFrom(*FBranch.back());
    // Climbs the branch and the real tree in step until either runs out. The first child of each
    // of these branch items is the branch's own next copy, not a placed line, hence the 1.
    for (auto level = qsizetype(FBranch.size()) - 2; level >= 0 && (real = real->parent()); --level)
      real->TakeChildrenFrom(*FBranch[size_t(level)], 1);
  }
  // Called even when the category is gone, with null for both arguments, so the caller learns of
  // the end in either case.
  if (FDone)
    FDone(category, category ? FPlacer.PlacedBelow() : nullptr);
  deleteLater();
}
