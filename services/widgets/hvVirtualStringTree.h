// ThvVirtualStringTree: a tree view whose cell texts a handler may draw itself.
#pragma once

#include <QModelIndex>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <functional>

class QPainter;

// What a text-drawing handler gets about the cell being painted.
struct TVTPaintInfo {
  QPainter *Canvas = nullptr;
  QStyleOptionViewItem Option;
  QModelIndex Node;
  int Column = 0;
};

// While OnTextDrawing is set, every cell text is drawn by it (the rest of the
// cell, background, selection and icon, is drawn as usual); a handler that
// only wants some cells calls DefaultTextDrawing for the others.
class ThvVirtualStringTree : public QTreeView {
  Q_OBJECT
public:
  using TOnTextDrawing = std::function<void(TVTPaintInfo &paintInfo, const QString &text,
                                            const QRect &cellRect, int drawFormat)>;
  explicit ThvVirtualStringTree(QWidget *parent = nullptr);

  TOnTextDrawing OnTextDrawing;
  // Draws the text the standard way (elided, in the cell's text colour).
  void DefaultTextDrawing(TVTPaintInfo &paintInfo, const QString &text, const QRect &cellRect,
                          int drawFormat) const;
};
