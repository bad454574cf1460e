// The code browser's HTML parser: normalises the page, then reads elements, comments, attributes and closing tags.
#include "codeassist/uHTMLParser.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

bool EndsTagName(QChar c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>' || c == u'/';
}

// Every run of blanks right after `marker` keeps at most `keep` blanks.
QString CollapseBlanksAfter(const QString &text, QStringView marker, int keep) {
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (qsizetype hit = text.indexOf(marker, from); hit >= 0; hit = text.indexOf(marker, from)) {
    const qsizetype markerEnd = hit + marker.size();
    out.append(QStringView(text).mid(from, markerEnd - from));
    qsizetype run = markerEnd;
    while (run < text.size() && text.at(run) == u' ')
      ++run;
    out.append(QString(std::min<qsizetype>(run - markerEnd, keep), u' '));
    from = run;
  }
  out.append(QStringView(text).mid(from));
  return out;
}

// Every run of blanks right before `marker` keeps at most `keep` blanks.
QString CollapseBlanksBefore(const QString &text, QStringView marker, int keep) {
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (qsizetype hit = text.indexOf(marker, from); hit >= 0; hit = text.indexOf(marker, hit + marker.size())) {
    qsizetype run = hit;
    while (run > from && text.at(run - 1) == u' ')
      --run;
    out.append(QStringView(text).mid(from, run - from));
    out.append(QString(std::min<qsizetype>(hit - run, keep), u' '));
    out.append(marker);
    from = hit + marker.size();
  }
  out.append(QStringView(text).mid(from));
  return out;
}

}  // namespace

THTMLElementAttribute::THTMLElementAttribute(const QString &attributeText) {
  const qsizetype equals = attributeText.indexOf(u'=');
  if (equals < 0)
    return;
  Name = attributeText.left(equals).trimmed();
  Value = attributeText.mid(equals + 1).trimmed().remove(u'"');
}

// Reads one normalised page. Elements work on ranges of the one text, and tag searches remember their last
// answer per tag, so a page full of unclosed tags is not searched to its end once per tag.
class THTMLDocument::TParser {
public:
  TParser(QString text, const std::atomic_bool *stop) : FText(std::move(text)), FStop(stop) {}

  int Size() const { return int(FText.size()); }

  void Parse(THTMLElement &parent, int begin, int end, int depth) {
    if (QStringView(FText).mid(begin, end - begin).startsWith(u"-->")) {
      Blank(begin, 3);
      const int open = Find(u"<!--", begin, end);
      if (open >= 0)
        Blank(open, 4);
    }
    int from = begin;
    int previous = -1;
    for (;;) {
      if (FStop && FStop->load(std::memory_order_relaxed))
        return;
      const int open = Find(u"<", from, end);
      if (open >= 0 && open == previous)
        return;
      previous = open;
      if (open < 0) {
        const int close = Find(u">", from, end);
        if (close >= 0)
          from = close + 1;
        parent.Text = FText.mid(from, end - from);
        return;
      }
      const int close = Find(u">", open + 1, end);
      // A "<" with no ">" after it ends the reading: starting over from the range's start would loop for ever.
      if (close < 0)
        return;
      const QString tag = FText.mid(open + 1, close - open - 1).trimmed();
      from = close + 1;
      if (tag.isEmpty())
        continue;
      auto element = std::make_unique<THTMLElement>();
      THTMLElement &e = *element;
      parent.Children.push_back(std::move(element));
      const qsizetype blank = tag.indexOf(u' ');
      e.Name = blank < 0 ? tag : tag.left(blank + 1).trimmed();
      const bool comment = e.Name == QLatin1String("!--");
      if (comment || e.Name.compare(QLatin1String("!DOCTYPE"), Qt::CaseInsensitive) == 0) {
        e.Text = blank < 0 ? QString() : tag.mid(blank).trimmed();
        if (comment)
          e.Text.chop(2);
        continue;
      }
      if (blank >= 1)
        ParseAttributes(e, tag.mid(blank));
      const int closing = ClosingTag(e.Name, open, end);
      if (closing <= close)
        continue;
      if (e.Name.compare(QLatin1String("SCRIPT"), Qt::CaseInsensitive) == 0) {
        e.Text = FText.mid(close + 1, closing - close - 1);
      } else {
        int innerBegin = close + 1, innerEnd = closing;
        while (innerBegin < innerEnd && FText.at(innerBegin).isSpace())
          ++innerBegin;
        while (innerEnd > innerBegin && FText.at(innerEnd - 1).isSpace())
          --innerEnd;
        if (depth + 1 >= MaxDepth)
          e.Text = FText.mid(innerBegin, innerEnd - innerBegin);
        else
          Parse(e, innerBegin, innerEnd, depth + 1);
      }
      from = closing;
    }
  }

private:
  void Blank(int at, int count) {
    for (int i = 0; i < count; ++i)
      FText[at + i] = u' ';
  }

  // First hit of `marker` in [from, end), ignoring case; -1 without one.
  int Find(QStringView marker, int from, int end) const {
    const qsizetype hit = QStringView(FText).mid(from, end - from).indexOf(marker, 0, Qt::CaseInsensitive);
    return hit < 0 ? -1 : from + int(hit);
  }

  // First "<name" or "</name" at or after `from` that is the whole tag name, ignoring case; -1 without one.
  int FindTag(const QString &marker, int from, int end) {
    auto cached = FTagHits.find(marker);
    int hit = -1;
    if (cached != FTagHits.end() && cached->first <= from && (cached->second < 0 || from <= cached->second)) {
      hit = cached->second;
    } else {
      for (qsizetype at = from; (at = FText.indexOf(marker, at, Qt::CaseInsensitive)) >= 0; ++at) {
        const qsizetype after = at + marker.size();
        if (after < FText.size() && EndsTagName(FText.at(after))) {
          hit = int(at);
          break;
        }
      }
      FTagHits.insert(marker, {from, hit});
    }
    return hit >= 0 && hit + marker.size() <= end ? hit : -1;
  }

  // Position of the "</name" that closes the element whose "<" is at `open`, counting nested elements of the
  // same name; -1 when there is none. Names match whole, so "<b" is closed neither by "<br>" nor by "</body>".
  int ClosingTag(const QString &name, int open, int end) {
    const QString opening = u'<' + name.toLower();
    const QString closing = QStringLiteral("</") + name.toLower();
    int at = open + 1, depth = 1, last = -1;
    while (depth > 0) {
      const int o = FindTag(opening, at, end);
      const int k = FindTag(closing, at, end);
      if (o >= 0 && k >= 0) {
        if (o < k) {
          at = o + int(opening.size());
          ++depth;
        } else {
          at = k + int(opening.size());
          --depth;
          last = k;
        }
        continue;
      }
      if (o < 0 && k < 0 && depth > 1)
        return -1;
      at = std::max(o, k) + int(opening.size());
      --depth;
      if (k >= 0)
        last = k;
    }
    return last;
  }

  static void ParseAttributes(THTMLElement &e, QString text) {
    if (text.isEmpty())
      return;
    while (text.contains(QLatin1String("= ")))
      text.replace(QLatin1String("= "), QLatin1String("="));
    text.replace(QLatin1String(" ="), QLatin1String("="));
    text.replace(QLatin1String("  "), QLatin1String(" "));
    qsizetype at = 0;
    for (;;) {
      const qsizetype equals = text.indexOf(u'=', at);
      if (equals < 0 || equals + 1 >= text.size())
        return;
      const qsizetype valueEnd = text.indexOf(text.at(equals + 1) == u'"' ? u'"' : u' ', equals + 2);
      if (valueEnd < 0)
        return;
      const QString attribute = text.mid(at, valueEnd - at + 1).trimmed();
      if (!attribute.isEmpty())
        e.Attributes.Add(attribute);
      at = valueEnd + 1;
    }
  }

  QString FText;
  const std::atomic_bool *FStop;
  // Per lower-case marker: the start of its last search and what it found there.
  QHash<QString, std::pair<int, int>> FTagHits;
};

QString THTMLDocument::Normalize(QString text) {
  text = CollapseBlanksAfter(text, u"<", 0);
  text = CollapseBlanksBefore(text, u">", 0);
  text.replace(QLatin1String("<!--\r\n"), QLatin1String("<!-- "));
  text.replace(QLatin1String("<!--"), QLatin1String("<!-- "));
  text.replace(QLatin1String("-->"), QLatin1String(" -->"));
  text = CollapseBlanksAfter(text, u"<!--", 1);
  return CollapseBlanksBefore(text, u"-->", 1);
}

THTMLDocument::THTMLDocument(const QString &text, const std::atomic_bool *stop) {
  TParser parser(Normalize(text), stop);
  THTMLElement root;
  parser.Parse(root, 0, parser.Size(), 0);
  Elements = std::move(root.Children);
}

THTMLDocument::~THTMLDocument() = default;
