// A document window's bracket and tag pairs: the jump to the partner, the highlight of both partners and the tag deletion.
#include "documents/uChild.h"

#include "documents/TagPairs.h"
#include "documents/uChildCompletion.h"
#include "platform/highlighters/SrcTokenMatcher.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ui/ColorCodec.h"
#include "services/uMainLists.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

TPairHighlightSettings PairHighlight;

namespace {

constexpr QLatin1StringView kBrackets{"()[]{}<>"};
// The view's property that holds the lines of the highlight drawn last.
constexpr char kPairLines[] = "PairHighlightLines";
constexpr QLatin1StringView kOpeningBrackets{"(<[{"};

bool IsBracket(QChar c) { return !c.isNull() && kBrackets.contains(c); }

TLineSource LinesOf(TCustomSrcEdit *view) {
  return [view](int index) { return view->Lines()->Get(index); };
}

QChar CharAt(const QString &text, int index) { return index >= 0 && index < text.size() ? text.at(index) : QChar(); }

QString AttributeNameAtCaret(TCustomSrcEdit *view) { return AttributeNameAt(view, view->CaretXY()); }

bool IsTagNameAttribute(const QString &name) {
  return name == QLatin1String("ML: Tag name") || name == QLatin1String("ML: Undefined tag name");
}

TBufferCoord ToBuffer(TTextPos pos) { return {pos.Index + 1, pos.Line + 1}; }

// The caret lands on `pos`, centred, and the view takes the focus.
void JumpTo(TCustomSrcEdit *view, const TBufferCoord &pos) {
  view->SetCaretXY(pos);
  view->EnsureCursorPosVisibleEx(true);
  view->setFocus();
}

// The web highlighter's tag matcher (also one column to the left), then the token matcher.
int WebPair(TCustomSrcEdit *view, const TSrcWebHighlighter &web, TBufferCoord pos, TSrcTokenMatched &match) {
  const TSrcEditHighlighterLines lines(*view);
  int result = SrcGetMatchingTag(web, lines, pos, match);
  if (result == smNone && pos.Char >= 2)
    result = SrcGetMatchingTag(web, lines, {pos.Char - 1, pos.Line}, match);
  if (result == smNone)
    result = SrcGetMatchingToken(web, lines, pos, SrcWebTokenPairs(), match);
  return result;
}

// Deletes the text from `from` up to `to` as one undo step.
void DeleteRange(TCustomSrcEdit *view, TTextPos from, TTextPos to) {
  view->SetBlockBegin(ToBuffer(from));
  view->SetBlockEnd(ToBuffer(to));
  view->SetSelText(QString());
}

}  // namespace

void TformChild::GotoOther() {
  TCustomSrcEdit *view = GetActiveEditor();
  if (auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter())) {
    TSrcTokenMatched match;
    const int result = WebPair(view, *web, view->CaretXY(), match);
    if (result == smCloseMatched) {
      JumpTo(view, match.OpenTokenPos);
    } else if (result == smOpenMatched) {
      TBufferCoord pos = match.CloseTokenPos;
      // After a bracket's partner, on a tag's partner.
      if (match.OpenToken.size() <= 2)
        pos.Char += int(match.CloseToken.size());
      JumpTo(view, pos);
    }
    return;
  }
  if (!GotoMatchingTag() && view->Highlighter() && view->Highlighter()->Name() == QLatin1String("srcXml"))
    GotoMatchingBracket();
}

bool TformChild::GotoMatchingTag() {
  TCustomSrcEdit *view = GetActiveEditor();
  const TBufferCoord caret = view->CaretXY();
  if (caret.Line < 1 || caret.Line > view->Lines()->Count())
    return false;
  const QString line = view->Lines()->Get(caret.Line - 1);
  QString part = line.left(caret.Char - 1);
  const QString attribute = AttributeNameAtCaret(view);
  if (attribute == QLatin1String("Element Name") || attribute == QLatin1String("ML: Undefined tag name")) {
    const qsizetype gt = line.indexOf(u'>', std::max(0, caret.Char - 2));
    part = gt < 0 ? QString() : line.left(gt);
  }
  TTagBeforePoint tag;
  if (!FindTagBeforePoint(LinesOf(view), caret.Line - 1, part, false, tag) || tag.Name.isEmpty())
    return false;
  // The caret must stand on the tag's name (its word), whatever the highlighter counts as a word.
  const int nameStart = tag.Lt.Index + (tag.EndTag ? 2 : 1);
  if (tag.Lt.Line != caret.Line - 1 || caret.Char - 1 < nameStart || caret.Char - 1 > nameStart + tag.Name.size())
    return false;
  const TTextPos partner = FindTagPartner(view->Lines()->Count(), LinesOf(view), tag.Name, tag.EndTag, tag.Lt, false);
  if (!partner.Valid())
    return false;
  JumpTo(view, ToBuffer(partner));
  return true;
}

bool TformChild::GotoMatchingBracket() {
  TCustomSrcEdit *view = GetActiveEditor();
  if (view->SelAvail())
    return false;
  const TBufferCoord caret = view->CaretXY();
  const QString line = view->Lines()->Get(caret.Line - 1);
  const QChar before = CharAt(line, caret.Char - 2), after = CharAt(line, caret.Char - 1);
  TBufferCoord at = caret;
  QChar bracket = after;
  if (!IsBracket(after)) {
    if (!IsBracket(before))
      return false;
    bracket = before;
    at.Char -= 1;
  }
  TBufferCoord partner = view->GetMatchingBracketEx(at);
  if (partner.Char == 0 && partner.Line == 0)
    return false;
  if (kOpeningBrackets.contains(bracket))
    partner.Char += 1;
  JumpTo(view, partner);
  return true;
}

int TformChild::FindPairAtCaret(TCustomSrcEdit *view, TSrcTokenMatched &match) {
  if (auto *web = dynamic_cast<TSrcWebHighlighter *>(view->Highlighter())) {
    const TBufferCoord pos =
        PairHighlight.CompleteTags && FindTagPairAtCaret(view) ? FTagPairPos : view->CaretXY();
    return WebPair(view, *web, pos, match);
  }
  TSrcCustomHighlighter *highlighter = view->Highlighter();
  const TBufferCoord caret = view->CaretXY();
  if (caret.Line < 1 || caret.Line > view->Lines()->Count())
    return smNone;
  const QString line = view->Lines()->Get(caret.Line - 1);
  const QChar before = CharAt(line, caret.Char - 2), after = CharAt(line, caret.Char - 1);
  if (!IsBracket(before) && !IsBracket(after))
    return smNone;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!highlighter || !view->GetHighlighterAttriAtRowCol(caret, token, attribute) || !attribute ||
      attribute == highlighter->GetDefaultAttribute(SRC_ATTR_STRING) ||
      attribute == highlighter->GetDefaultAttribute(SRC_ATTR_COMMENT))
    return smNone;
  const bool takeAfter = IsBracket(after);
  const QChar bracket = takeAfter ? after : before;
  const TBufferCoord at{takeAfter ? caret.Char : caret.Char - 1, caret.Line};
  const bool opening = kOpeningBrackets.contains(bracket);
  match = TSrcTokenMatched();
  match.TokenAttri = attribute;
  const TBufferCoord partner = view->GetMatchingBracketEx(at);
  const bool found = partner.Char != 0 || partner.Line != 0;
  const QString text(bracket);
  const QString partnerText(found ? view->Lines()->Get(partner.Line - 1).at(partner.Char - 1) : QChar());
  if (opening) {
    match.OpenToken = text;
    match.OpenTokenPos = at;
    match.CloseToken = partnerText;
    match.CloseTokenPos = partner;
    return found ? smOpenMatched : smOpenOnly;
  }
  match.CloseToken = text;
  match.CloseTokenPos = at;
  match.OpenToken = partnerText;
  match.OpenTokenPos = partner;
  return found ? smCloseMatched : smCloseOnly;
}

void TformChild::srcEditPaintTransient(TCustomSrcEdit *sender, QPainter *painter, TTransientType transientType) {
  if (FTransientLock || !sender)
    return;
  TSrcTokenMatched match;
  const int result = PairHighlight.Mode == 0 || sender->SelAvail() ? smNone : FindPairAtCaret(sender, match);
  const bool drawOpen = result != smNone && result != smCloseOnly;
  const bool drawClose = result != smNone && result != smOpenOnly;
  const int openLine = drawOpen ? match.OpenTokenPos.Line : 0, closeLine = drawClose ? match.CloseTokenPos.Line : 0;
  FTransientLock = true;
  // The lines of the highlight drawn last are updated once the pair moves away from them:
  // caret moves that announce no "before" (a mouse click) would otherwise leave it standing.
  const QPoint drawn = sender->property(kPairLines).toPoint();
  // The underline reaches one row into the next line, so that line is updated too. Within a
  // paint pass the update is queued, so it is not merged into the pass under way.
  for (int line : {drawn.x(), drawn.y()})
    if (line > 0 && line != openLine && line != closeLine) {
      if (painter)
        QMetaObject::invokeMethod(sender, [view = QPointer<TCustomSrcEdit>(sender), line] {
          if (view)
            view->InvalidateLines(line, line + 1);
        }, Qt::QueuedConnection);
      else
        sender->InvalidateLines(line, line + 1);
    }
  sender->setProperty(kPairLines, QVariant());
  // Outside a paint pass only the lines are updated: the highlight is drawn (or, before a
  // change, erased) by the paint that follows.
  if (transientType == ttBefore || !painter) {
    for (int line : {openLine, closeLine})
      if (line > 0)
        sender->InvalidateLines(line, line + 1);
  }
  FTransientLock = false;
  if (result == smNone || transientType == ttBefore || !painter)
    return;
  sender->setProperty(kPairLines, QPoint(openLine, closeLine));

  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!sender->GetHighlighterAttriAtRowCol(sender->CaretXY(), token, attribute) || !attribute)
    attribute = match.TokenAttri;
  const int mode = PairHighlight.Mode;
  QFont font = sender->Font();
  TColor textColor = clWindowText;
  TColor background = clNone;
  if (attribute) {
    font.setBold(attribute->Style() & fsBold);
    font.setItalic(attribute->Style() & fsItalic);
    font.setUnderline(attribute->Style() & fsUnderline);
    font.setStrikeOut(attribute->Style() & fsStrikeOut);
    if (attribute->Foreground() != clNone)
      textColor = attribute->Foreground();
    background = attribute->Background();
  }
  if (mode == 2 || mode == 4 || mode == 6)
    font.setBold(true);
  const QFontMetrics metrics(font);

  auto draw = [&](const QString &text, const TBufferCoord &pos) {
    const QPoint p = sender->RowColumnToPixels(sender->BufferToDisplayPos(pos));
    if (p.x() < sender->GutterWidth() || text.isEmpty())
      return;
    TColor fill = mode >= 5 ? PairHighlight.Background : background;
    if (mode < 5 && pos.Line == sender->CaretY() && sender->ActiveLineColor() != clNone)
      fill = sender->ActiveLineColor();
    if (fill == clNone)
      fill = sender->Color();
    const int width = metrics.horizontalAdvance(text), height = sender->LineHeight();
    // Rectangles leave out their right and bottom edges, as the class library draws them.
    const QRect box(p.x(), p.y(), width, height);
    painter->save();
    painter->setFont(font);
    painter->fillRect(box, ColorToQColor(fill));
    painter->setPen(ColorToQColor(textColor));
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(ColorToQColor(PairHighlight.Foreground), 1));
    if (mode == 1 || mode == 2)
      painter->drawRect(p.x(), p.y() + height - 1, width - 1, 1);
    else if (mode == 3 || mode == 4)
      painter->drawRect(p.x(), p.y(), width - 1, height - 1);
    painter->restore();
  };
  if (drawOpen)
    draw(match.OpenToken, match.OpenTokenPos);
  if (drawClose)
    draw(match.CloseToken, match.CloseTokenPos);
}

bool TformChild::FindTagPairAtCaret(TCustomSrcEdit *view) {
  if (!MarkupHighlighterOf(view) || !(LanguageAtCaret(view) & wlMarkup))
    return false;
  const TBufferCoord caret = view->CaretXY();
  if (caret.Line < 1 || caret.Line > view->Lines()->Count())
    return false;
  const QString line = view->Lines()->Get(caret.Line - 1);
  if (caret.Char - 1 > line.size() || CharAt(line, caret.Char - 1) == u'>' || CharAt(line, caret.Char - 2) == u'>')
    return false;
  // Backwards to the tag's "<"; a ">" met first means the caret is outside a tag.
  int lineIndex = caret.Line - 1;
  QString text = line.left(caret.Char - 1);
  qsizetype lt = -1;
  for (;;) {
    qsizetype i = text.size() - 1;
    while (i >= 0 && text.at(i) != u'<' && text.at(i) != u'>')
      --i;
    if (i >= 0) {
      if (text.at(i) == u'>')
        return false;
      lt = i;
      break;
    }
    if (--lineIndex < 0)
      return false;
    text = view->Lines()->Get(lineIndex);
  }
  if (lineIndex != caret.Line - 1)
    text = view->Lines()->Get(lineIndex);
  // The name ends at a blank, a tab, the tag's ">" or the line's end.
  qsizetype end = lt + 1;
  while (end < text.size() && text.at(end) != u' ' && text.at(end) != u'\t' && text.at(end) != u'>')
    ++end;
  const QString name = text.mid(lt + 1, end - lt - 1);
  if (name.isEmpty() || name.contains(u'.') || name.contains(u'=') ||
      !HtmlParamTags.contains(name, Qt::CaseInsensitive))
    return false;
  // The name's first character: there the tag matcher finds the tag, also for one-letter names.
  FTagPairPos = {int(lt) + 2, lineIndex + 1};
  return true;
}

void TformChild::DeleteTagElement(bool whole) {
  TCustomSrcEdit *view = GetActiveEditor();
  if (!MarkupHighlighterOf(view) || !(LanguageAtCaret(view) & wlMarkup) ||
      !IsTagNameAttribute(AttributeNameAtCaret(view)))
    return;
  const TBufferCoord caret = view->CaretXY();
  const QString line = MaskPhpBrackets(view->Lines()->Get(caret.Line - 1));
  const qsizetype gt = line.indexOf(u'>', std::max(0, caret.Char - 2));
  const QString part = gt < 0 ? line : line.left(gt + 1);
  const TLineSource lines = LinesOf(view);
  const int lineCount = view->Lines()->Count();
  TTagBeforePoint tag;
  if (!FindTagBeforePoint(lines, caret.Line - 1, part, true, tag) || tag.Name.isEmpty())
    return;
  const TTextPos partner = FindTagPartner(lineCount, lines, tag.Name, tag.EndTag, tag.Lt, true);
  TTextPos openLt = tag.Lt, closeLt;
  if (tag.EndTag) {
    if (!partner.Valid())
      return;
    openLt = {partner.Line, partner.Index - 1};
    closeLt = tag.Lt;
  } else if (partner.Valid()) {
    closeLt = {partner.Line, partner.Index - 2};
  }
  // Both extents are known before anything goes: a tag without its ">" leaves the text intact.
  const TTextPos openEnd = FindTagEnd(lineCount, lines, openLt);
  const TTextPos closeEnd = closeLt.Valid() ? FindTagEnd(lineCount, lines, closeLt) : TTextPos();
  if (!openEnd.Valid() || (closeLt.Valid() && !closeEnd.Valid()))
    return;
  if (closeLt.Valid() && whole) {
    DeleteRange(view, openLt, closeEnd);
  } else {
    if (closeLt.Valid())
      DeleteRange(view, closeLt, closeEnd);
    DeleteRange(view, openLt, openEnd);
  }
  JumpTo(view, ToBuffer(openLt));
}
