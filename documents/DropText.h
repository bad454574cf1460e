// What a drop into a document becomes: where it came from, which reference a dropped file turns into, and how several join.
#pragma once

#include "platform/highlighters/SrcWebEngine.h"

#include <QString>
#include <QStringList>

class QObject;

// The object names of the main window's panels whose items can be dropped into a document.
const QStringList &DropPanelNames();

// The object a drag comes from, as the document windows tell sources apart: the dragging
// object or its nearest ancestor that is an editor view or carries one of DropPanelNames.
// None for a drag from outside the program or from anything else.
QObject *DropSourceOf(QObject *dragSource);

// What the mode of a dropped file's reference depends on at the focused view's caret.
struct TDropCaret {
  bool CtrlHeld = false;
  // The view's highlighter is one of srcHtml, srcHtmlExtra, srcSmarty, srcCss.
  bool WebHighlighter = false;
  TSrcWebLanguages Language = 0;
  // The highlighter attribute of the token at the caret; for PHP that of the last token
  // before it when the caret has none.
  QString CaretAttribute;
  QString PhpAttribute;
};

// The reference mode of BuildDroppedFileReference: 0 markup, 1 include call, 2 the path
// alone, 3 a CSS background declaration.
int DroppedFileMode(const TDropCaret &caret);

// The references of several files as one text: joined by CR LF and trimmed, every "$cursor$"
// removed; `cursorPos` the 1-based place of the first marker, 0 without one.
QString JoinDroppedReferences(const QStringList &references, int &cursorPos);
