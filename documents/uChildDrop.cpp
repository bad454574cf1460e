// Drops into a document's views: items of the main window's panels, text of the views, files of the explorers and the desktop.
#include "documents/uChild.h"

#include "documents/DropText.h"
#include "documents/TextCommands.h"
#include "documents/ViewInsert.h"
#include "documents/uChildCompletion.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

namespace {

bool IsFilePanel(const QString &name) {
  return name == QLatin1String("treeViewProject") || name == QLatin1String("listViewExplorerLeft") ||
         name == QLatin1String("listViewExplorerRight") || name == QLatin1String("listViewExplorerThumbnails");
}

bool IsWebHighlighterName(const QString &name) {
  return name == QLatin1String("srcHtml") || name == QLatin1String("srcHtmlExtra") ||
         name == QLatin1String("srcSmarty") || name == QLatin1String("srcCss");
}

}  // namespace

// Drags of the views' own text stay the views' business; a drag from outside the program
// carries files, which the view hands to srcEditDropFiles. Every other drag is judged here by
// the object it comes from, never by the data it carries.
bool TformChild::ViewDragEvent(TCustomSrcEdit *view, QDropEvent *event) {
  if (!event->source())
    return false;
  QObject *source = DropSourceOf(event->source());
  const QPoint at = event->position().toPoint();
  if (qobject_cast<TCustomSrcEdit *>(source)) {
    if (event->type() != QEvent::Drop)
      srcEditDragOver(view, source, at.x(), at.y());
    return false;
  }
  if (!source || !srcEditDragOver(view, source, at.x(), at.y())) {
    event->ignore();
    return true;
  }
  // A copy: a list view whose items were "moved" would remove them.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  if (event->type() == QEvent::Drop)
    srcEditDragDrop(source);
  return true;
}

bool TformChild::srcEditDragOver(TCustomSrcEdit *view, QObject *source, int x, int y) {
  const bool fromView = qobject_cast<TCustomSrcEdit *>(source) != nullptr;
  if (!source || (!fromView && !DropPanelNames().contains(source->objectName())) || view->ReadOnly())
    return false;
  if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()); window && window->mdiArea() &&
                                                                     window->mdiArea()->activeSubWindow() != window)
    window->mdiArea()->setActiveSubWindow(window);
  srcEditEnter(view);
  view->setFocus();
  if (!fromView)
    view->SetCaretXY(view->DisplayToBufferPos(view->PixelsToRowColumn(x, y)));
  const QString name = source->objectName();
  if (name == QLatin1String("treeViewFunctions") || name == QLatin1String("treeViewCode")) {
    const auto *tree = qobject_cast<QTreeWidget *>(source);
    const QTreeWidgetItem *node = tree ? tree->currentItem() : nullptr;
    return node && node->isSelected() && node->parent();
  }
  return true;
}

void TformChild::srcEditDragDrop(QObject *source) {
  TDocumentHost *host = DocumentHost();
  if (!host)
    return;
  if (IsFilePanel(source->objectName()))
    InsertDroppedFiles(host->PanelFiles(source));
  else
    host->InsertPanelItem(source);
}

void TformChild::srcEditDropFiles(TCustomSrcEdit *view, int x, int y, const QStringList &files) {
  // The files go where they were dropped, so that view is the one inserted into.
  srcEditEnter(view);
  view->setFocus();
  view->SetCaretXY(view->DisplayToBufferPos(view->PixelsToRowColumn(x, y)));
  InsertDroppedFiles(files);
}

int TformChild::DroppedFileModeAtCaret() {
  TCustomSrcEdit *view = GetActiveEditor();
  TDropCaret caret;
  caret.CtrlHeld = CtrlKeyDown();
  caret.WebHighlighter = view->Highlighter() && IsWebHighlighterName(view->Highlighter()->Name());
  if (caret.WebHighlighter) {
    caret.Language = LanguageAtCaret(view);
    caret.CaretAttribute = AttributeNameAt(view, view->CaretXY());
    caret.PhpAttribute = AttributeAtCaretOrBefore(view);
  }
  return DroppedFileMode(caret);
}

void TformChild::InsertDroppedFiles(const QStringList &files) {
  if (NotesShown() || GetActiveEditor()->ReadOnly())
    return;
  TDocumentHost *host = DocumentHost();
  if (!host)
    return;
  const int mode = DroppedFileModeAtCaret();
  QStringList references;
  for (const QString &file : files)
    if (QFileInfo(file).isFile())
      references << host->DroppedFileReference(FUntitled ? QString() : FFileName, file, mode);
  if (references.isEmpty())
    return;
  int cursorPos = 0;
  const QString text = JoinDroppedReferences(references, cursorPos);
  InsertTextIntoView(GetActiveEditor(), text, cursorPos, false);
}
