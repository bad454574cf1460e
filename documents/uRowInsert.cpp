// The row-insert dialog and the change it makes.
#include "documents/uRowInsert.h"

#include "services/widgets/hvDialogButtons.h"

#include "editor/SrcEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The dialog only collects the two texts; the caller reads them from the editors after it was
// accepted and passes them to InsertRowTexts.
TformRowInsert::TformRowInsert(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formRowInsert"));
  setWindowTitle(QStringLiteral("Zeilenweise-Ergänzung"));
  srcEditBefore = new TSrcEdit(this);
  srcEditBefore->setObjectName(QStringLiteral("srcEditBefore"));
  srcEditAfter = new TSrcEdit(this);
  srcEditAfter->setObjectName(QStringLiteral("srcEditAfter"));
  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Am Anfang der  markierten Zeilen einfügen:"), this));
  layout->addWidget(srcEditBefore);
  layout->addWidget(new QLabel(QStringLiteral("Am Ende der markierten Zeilen einfügen:"), this));
  layout->addWidget(srcEditAfter);
  layout->addLayout(buttons);
  resize(420, 300);
}

void InsertRowTexts(TCustomSrcEdit &view, const QString &before, const QString &after) {
  // Trimming serves only for this test; the texts go in with their outer spaces.
  const bool hasBefore = !before.trimmed().isEmpty(), hasAfter = !after.trimmed().isEmpty();
  if (view.ReadOnly() || (!hasBefore && !hasAfter))
    return;
  const int first = view.SelAvail() ? view.BlockBegin().Line : view.CaretY();
  // The caret may stand below the last line of the list, so the end is limited to the line count.
  const int last = std::min(view.SelAvail() ? view.BlockEnd().Line : view.CaretY(), view.Lines()->Count());
  const TSrcSelectionMode mode = view.SelectionMode();
  // In column mode a text with several lines would be spread over the rows below, so normal mode
  // holds during the loop and the old mode returns afterwards.
  view.SetSelectionMode(smNormal);
  // One block: as single steps a long selection would outrun the undo limit.
  view.BeginUndoBlock();
  // A text with line breaks shifts the lines below; the last line moves with it.
  int end = last;
  for (int line = first; line <= end; ++line) {
    const int count = view.Lines()->Count();
    if (hasBefore) {
      view.SetCaretXY(BufferCoord(1, line));
      view.SetSelText(before);
      // If `before` contains a break, the rest of the original line now stands lower, and `after`
      // must go to the end of that line.
      line = view.CaretY();
    }
    if (hasAfter) {
      view.SetCaretXY(BufferCoord(int(view.Lines()->Get(line - 1).length()) + 1, line));
      view.SetSelText(after);
      line = view.CaretY();
    }
    end += view.Lines()->Count() - count;
  }
  view.EndUndoBlock();
  view.SetSelectionMode(mode);
}
