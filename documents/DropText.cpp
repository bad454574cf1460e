// What a drop into a document becomes: where it came from, which reference a dropped file turns into, and how several join.
#include "documents/DropText.h"

#include "documents/uChildCompletion.h"
#include "editor/SrcEdit.h"

#include <QObject>

const QStringList &DropPanelNames() {
  static const QStringList names = {
      QStringLiteral("treeViewCode"),         QStringLiteral("treeViewFunctions"),
      QStringLiteral("listBoxFunctions"),     QStringLiteral("listViewExplorerLeft"),
      QStringLiteral("listViewExplorerRight"), QStringLiteral("listViewExplorerThumbnails"),
      QStringLiteral("treeViewProject"),      QStringLiteral("listBoxClipboard"),
      QStringLiteral("listBoxColorList"),     QStringLiteral("listViewSpecialChars")};
  return names;
}

// A list view drags from its viewport, a delegate from a child of it: the panel is found by
// walking up, whatever data the drag carries.
QObject *DropSourceOf(QObject *dragSource) {
  for (QObject *object = dragSource; object; object = object->parent())
    if (qobject_cast<TCustomSrcEdit *>(object) || DropPanelNames().contains(object->objectName()))
      return object;
  return nullptr;
}

int DroppedFileMode(const TDropCaret &caret) {
  if (caret.CtrlHeld || !caret.WebHighlighter)
    return 2;
  if (caret.Language & wlPhp) {
    return IsPhpStringAttribute(caret.PhpAttribute) ? 0 : 1;
  }
  if (caret.Language & wlCss) {
    const bool value =
        caret.CaretAttribute == QLatin1String("Css: Error") || caret.CaretAttribute == QLatin1String("Css: String value");
    return value ? 2 : 3;
  }
  if (caret.Language & wlMarkup)
    return 0;
  return 2;
}

QString JoinDroppedReferences(const QStringList &references, int &cursorPos) {
  static const QString marker = QStringLiteral("$cursor$");
  QString text = references.join(QStringLiteral("\r\n")).trimmed();
  cursorPos = int(text.indexOf(marker)) + 1;
  text.remove(marker);
  return text;
}
