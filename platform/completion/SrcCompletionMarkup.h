// The formatted text of completion lists, parameter hints and tooltips: one renderer draws and measures it.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;

// The markup: "\style{+B}" and "\style{-B}" switch bold on and off, "\color{X}" sets the
// text colour (X as a stored colour: "clRed", "$00BBGGRR", decimal), "\column{}" moves to
// the start of the next column, "\hspace{n}" moves n pixels right, "\\" is one backslash.
// Any other backslash is drawn as it stands. Column k starts at the sum of the widths of
// the columns before it; text never moves left to reach a column.
struct TSrcMarkupStyle {
  QFont Font;
  QColor Color;
  QList<int> ColumnWidths;
  // A selected row keeps its own colour: "\color{}" is read but not applied.
  bool IgnoreColors = false;
};

// Draws `text` with its top left corner at (x, y); returns the width it took.
int SrcMarkupTextOut(QPainter &painter, int x, int y, const QString &text, const TSrcMarkupStyle &style);
// The width the same call would draw.
int SrcMarkupTextWidth(const QString &text, const TSrcMarkupStyle &style);
// The text without its commands ("\\" gives one backslash).
QString SrcMarkupPlainText(const QString &text);
