// Drawing and measuring the completion markup.
#include "platform/completion/SrcCompletionMarkup.h"

#include "platform/ui/ColorCodec.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Splits a completion line into text and command pieces, then walks the pieces to draw or measure
// it. ParseMarkup does the splitting; Render carries the current font, colour, x and column from
// piece to piece. Drawing and measuring share Render, where a null painter means measure only, so
// both give the same width. The plain text comes from the same parser with the command pieces left
// out.
enum class TMarkupOp { Text, Style, Color, Column, HSpace };

struct TMarkupPiece {
  TMarkupOp Op = TMarkupOp::Text;
  QString Text; // the text, or the command's argument
};

// A command is recognised only when its argument is closed by "}"; anything else is text.
QList<TMarkupPiece> ParseMarkup(const QString &text) {
  static const struct {
    QLatin1StringView Name;
    TMarkupOp Op;
  } commands[] = {{QLatin1StringView("style{"), TMarkupOp::Style},
                  {QLatin1StringView("color{"), TMarkupOp::Color},
                  {QLatin1StringView("column{"), TMarkupOp::Column},
                  {QLatin1StringView("hspace{"), TMarkupOp::HSpace}};
  QList<TMarkupPiece> pieces;
  QString run;
  auto flush = [&] {
    if (!run.isEmpty())
      pieces.append({TMarkupOp::Text, run});
    run.clear();
  };
  const int n = int(text.size());
  int i = 0;
  while (i < n) {
    if (text[i] == u'\\' && i + 1 < n) {
      if (text[i + 1] == u'\\') {
        run += u'\\';
        i += 2;
        continue;
      }
      bool matched = false;
      for (const auto &command : commands) {
        if (QStringView(text).mid(i + 1).startsWith(command.Name)) {
          const int argStart = i + 1 + int(command.Name.size());
          // The argument ends at the first "}". In "a\color{clRed}b" argStart is 8 and close is
          // 13, so the argument is "clRed" and parsing goes on at 14.
          const int close = int(text.indexOf(u'}', argStart));
          // Leaving the loop with matched still false sends the backslash, and then the letters
          // after it, into the text run.
          if (close < 0)
            break;
          // Text collected so far must become a piece first, or it would be drawn with the state
          // set by this command.
          flush();
          pieces.append({command.Op, text.mid(argStart, close - argStart)});
          i = close + 1;
          matched = true;
          break;
        }
      }
      if (matched)
        continue;
    }
    run += text[i];
    ++i;
  }
  flush();
  return pieces;
}

int Render(QPainter *painter, int x, int y, const QString &text, const TSrcMarkupStyle &style) {
  QFont font = style.Font;
  // Each line starts without bold, even when the style's font is bold.
  font.setBold(false);
  QColor color = style.Color;
  const int left = x;
  int column = 0;
  int right = x;
  for (const TMarkupPiece &piece : ParseMarkup(text)) {
    switch (piece.Op) {
    case TMarkupOp::Text: {
      const QFontMetrics metrics(font);
      if (painter) {
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(x, y + metrics.ascent(), piece.Text);
      }
      x += metrics.horizontalAdvance(piece.Text);
      break;
    }
    case TMarkupOp::Style:
      if (piece.Text.compare(QLatin1String("+B"), Qt::CaseInsensitive) == 0)
        font.setBold(true);
      else if (piece.Text.compare(QLatin1String("-B"), Qt::CaseInsensitive) == 0)
        font.setBold(false);
      break;
    case TMarkupOp::Color: {
      TColor value = 0;
      // A name that cannot be read leaves the colour in force unchanged.
      if (!style.IgnoreColors && StringToColor(piece.Text.trimmed(), value)) {
        const QColor resolved = ColorToQColor(value);
        if (resolved.isValid())
          color = resolved;
      }
      break;
    }
    case TMarkupOp::Column:
      // With widths 40 and 30 the first command moves to 40 and the second to 70, counted from the
      // left edge. Text that already reaches 55 stays at 55 for the first. Commands beyond the
      // list move nothing.
      if (column < style.ColumnWidths.size()) {
        int start = left;
        for (int k = 0; k <= column; ++k)
          start += style.ColumnWidths[k];
        x = std::max(x, start);
      }
      ++column;
      break;
    case TMarkupOp::HSpace:
      x += std::max(0, piece.Text.trimmed().toInt());
      break;
    }
    right = std::max(right, x);
  }
  return right - left;
}

} // namespace

int SrcMarkupTextOut(QPainter &painter, int x, int y, const QString &text, const TSrcMarkupStyle &style) {
  // Render changes the painter's font and pen, so the caller's state is kept around it.
  painter.save();
  const int width = Render(&painter, x, y, text, style);
  painter.restore();
  return width;
}

int SrcMarkupTextWidth(const QString &text, const TSrcMarkupStyle &style) {
  return Render(nullptr, 0, 0, text, style);
}

QString SrcMarkupPlainText(const QString &text) {
  QString plain;
  for (const TMarkupPiece &piece : ParseMarkup(text))
    if (piece.Op == TMarkupOp::Text)
      plain += piece.Text;
  return plain;
}
