// The main window's side of the overview rulers: their menu, and the check lists and search hits they show.
#include "app/uMain.h"
#include "app/uMainBuilder.h"
#include "documents/RulerController.h"
#include "app/uMainChildren.h"
#include "webtools/ChecksController.h"
#include "webtools/uSearchMarks.h"
#include "webtools/uSearchResult.h"
#include "webtools/SearchController.h"

#include <QMenu>
#include <QTreeWidget>

namespace {

// The search shows its hits in the document's ruler and gutter; clearing the results
// empties them where the search was the source.
class TRulerSearchMarks : public TSearchMarksTarget {
public:
  void ShowSearchHitLines(TformChild &child, const QList<int> &lines) override {
    if (lines.isEmpty() && child.RulerSource != rsSearch && child.MarkSource != rsSearch)
      return;
    child.ShowRulerSource(rsSearch);
  }
};

}  // namespace

std::vector<TRulerSourceItem> TMainHost::RulerSourceItems(const TformChild &child, int source) const {
  std::vector<TRulerSourceItem> items;
  if (source == rsSearch) {
    const int file = FMain.Search().searchResults->IndexOfFile(child.FileName());
    const int count = file >= 0 ? FMain.Search().searchResults->ResultCount(file) : 0;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const TSearchResult &hit = FMain.Search().searchResults->Result(file, i);
      items.push_back({hit.Line, hit.FoundText.trimmed()});
    }
    return items;
  }
  const QTreeWidget *list = source == rsHtmlCheck ? FMain.Checks().listViewHTML
                            : source == rsPhpCheck ? FMain.Checks().listViewPHP
                            : source == rsCssCheck ? FMain.Checks().listViewCSS
                                                   : nullptr;
  if (!list)
    return items;
  items.reserve(size_t(list->topLevelItemCount()));
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *row = list->topLevelItem(i);
    // The CSS list has one message column; the others give kind and message.
    const QString text = source == rsCssCheck ? row->text(1) : row->text(1) + QStringLiteral(": ") + row->text(2);
    items.push_back({row->text(0).toInt(), text});
  }
  return items;
}

QMenu *TMainHost::RulerPopupMenu() const { return FMain.FRuler->popupPaintBox; }

void TformMainBuilder::ConnectRulerCommands(TformMain &m) {
  static TRulerSearchMarks searchMarks;
  SetSearchMarksTarget(&searchMarks);
  m.FRuler = new TRulerController(m.Host(), &m);
}
