// Builds the PHP code overview in two passes over the library's own copy of the PHP source model.
#include "plugins/ostrevin/Overview.h"

#include "codeassist/uPHPInspector.h"

#include <algorithm>
#include <vector>

namespace ostrevin {

namespace {

// Turns a parsed PHP source into a block comment whose entries carry line numbers. Inserting that
// comment moves the code below it, so CreateOverview works twice: it inserts a first comment,
// parses the longer text again and lists the entities at their new lines. The numbers hold only
// while both comments have the same number of line breaks. Positions are offsets into text whose
// lines end in CR LF, which is why the source is parsed from JoinLines output and not from the raw
// text.
const QString kCrLf = QStringLiteral("\r\n");

// Where each line ends, its break included: each line counts its length plus 2.
std::vector<qint64> LineEnds(const QStringList &lines) {
  // Running sums: the lines "ab" and "c" give 4 and 7. They rise strictly, as even an empty line
  // adds 2, so ColLineAt can search them by halves.
  std::vector<qint64> ends;
  ends.reserve(size_t(lines.size()));
  qint64 end = 0;
  for (const QString &line : lines)
    ends.push_back(end += line.size() + 2);
  return ends;
}

// The first line whose end lies beyond the offset; past the last line, the line after it.
QPoint ColLineAt(const std::vector<qint64> &ends, int position) {
  const auto found = std::upper_bound(ends.begin(), ends.end(), qint64(position));
  if (found == ends.end())
    return QPoint(1, int(ends.size()) + 1);
  const qint64 start = found == ends.begin() ? 0 : *(found - 1);
  return QPoint(int(position - start) + 1, int(found - ends.begin()) + 1);
}

// The index is compared with the entity's Visibility, so the order here must follow the values the
// source model uses.
const char *const kVisibilities[] = {"Public", "Private", "Protected"};

// Writes one comment; every entity line carries the line number of its Position.
class TOverviewWriter {
public:
  // Every entity looks its line up, so the line ends are counted once.
  TOverviewWriter(const QStringList &lines, bool firstPass) : FLineEnds(LineEnds(lines)), FFirstPass(firstPass) {}

  QString Line(const TPHPEntity &entity) const { return QString::number(ColLineAt(FLineEnds, entity.Position).y()); }
  void Entry(int indent, const TPHPEntity &entity, const QString &text) {
    Out += QString(indent, u' ') + u'[' + Line(entity) + QStringLiteral("] ") + text + kCrLf;
  }
  // Leaving a word out shortens a line but removes no line break, so the line numbers of the
  // second pass are not affected.
  QString Keyword(const char *word) const { return FFirstPass ? QString() : QString::fromLatin1(word); }

  void Constants(const TPHPCustomClass &owner) {
    for (int i = 0; i < owner.GetConstantCount(); ++i) {
      const TPHPConstant &constant = *owner.GetConstant(i);
      Entry(8, constant, Keyword("const ") + constant.Name + QStringLiteral(" = ") + constant.Value);
    }
  }
  void Class(const TPHPClass &item) {
    QString head = item.Name;
    if (!item.Extends.isEmpty())
      head += QStringLiteral(" (") + item.Extends + u')';
    if (!item.Implements.isEmpty())
      head += QStringLiteral(" [") + item.Implements + u']';
    Entry(4, item, head);
    Constants(item);
    for (int visibility = 0; visibility < 3; ++visibility) {
      // Written even when nothing follows, so each class takes three heading lines whatever its
      // members are.
      Out += QString(6, u' ') + QLatin1String(kVisibilities[visibility]) + kCrLf;
      for (int i = 0; i < item.GetMethodCount(); ++i) {
        const TPHPMethod &method = *item.GetMethod(i);
        // The whole method list is walked once per heading, which groups the methods and keeps the
        // model's order within a group. A Visibility outside 0 to 2 would be listed nowhere.
        if (method.Visibility != visibility)
          continue;
        QString text = method.Header;
        // The abstract, final and static marks are read from TPHPClassMethod; a method of another
        // type is listed without them.
        if (const auto *classMethod = dynamic_cast<const TPHPClassMethod *>(&method)) {
          if (classMethod->IsAbstract)
            text += QStringLiteral(" [abstract]");
          if (classMethod->IsFinal)
            text += QStringLiteral(" [final]");
          if (classMethod->IsStatic)
            text += QStringLiteral(" [static]");
        }
        if (method.ReturnsReference)
          text += QStringLiteral(" [ref]");
        Entry(8, method, text);
      }
      for (int i = 0; i < item.GetVariableCount(); ++i) {
        const TPHPVariable &variable = *item.GetVariable(i);
        if (variable.Visibility != visibility)
          continue;
        QString text = Keyword("var ") + variable.Name;
        if (!variable.Value.isEmpty())
          text += QStringLiteral(" = ") + variable.Value;
        if (variable.IsStatic)
          text += QStringLiteral(" [static]");
        Entry(8, variable, text);
      }
    }
  }
  void Interface(const TPHPInterface &item) {
    QString head = item.Name;
    if (!item.Extends.isEmpty())
      head += QStringLiteral(" (") + item.Extends + u')';
    Entry(4, item, head);
    Constants(item);
    for (int visibility = 0; visibility < 3; ++visibility) {
      Out += QString(6, u' ') + QLatin1String(kVisibilities[visibility]) + kCrLf;
      for (int i = 0; i < item.GetMethodCount(); ++i) {
        const TPHPInterfaceMethod &method = *item.GetMethod(i);
        if (method.Visibility == visibility)
          Entry(8, method, method.Header);
      }
    }
  }

  // Public because BuildOverview writes the section titles straight into it, between the entries.
  QString Out;

private:
  std::vector<qint64> FLineEnds;
  bool FFirstPass;
};

void Section(QString &out, const char *title) { out += kCrLf + QLatin1String(title) + kCrLf; }

}  // namespace

QStringList SplitLines(const QString &text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n')
      continue;
    // Reached at each break, also with nothing before it: "a\r\n\nb" gives "a", "" and "b".
    lines << text.mid(start, i - start);
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines << text.mid(start);
  return lines;
}

QString JoinLines(const QStringList &lines) {
  QString text;
  for (const QString &line : lines)
    text += line + kCrLf;
  return text;
}

QPoint CharIndexToColLine(const QStringList &lines, int position) { return ColLineAt(LineEnds(lines), position); }

QString BuildOverview(const TPHPSource &source, const QStringList &lines, const TOverviewOptions &options,
                      bool firstPass) {
  TOverviewWriter writer(lines, firstPass);
  QString &out = writer.Out;
  out = QStringLiteral("/*");
  // A listing that fails ends where it stands; the comment is closed all the same.
  try {
    // The count is checked before the title is written, so an empty section leaves no heading
    // behind.
    if (options.Classes && source.GetClassCount() > 0) {
      Section(out, "Classes:");
      for (int i = 0; i < source.GetClassCount(); ++i)
        writer.Class(*source.GetClass(i));
    }
    if (options.Interfaces && source.GetInterfaceCount() > 0) {
      Section(out, "Interfaces:");
      for (int i = 0; i < source.GetInterfaceCount(); ++i)
        writer.Interface(*source.GetInterface(i));
    }
    if (options.Functions && source.GetMethodCount() > 0) {
      Section(out, "Functions without class:");
      for (int i = 0; i < source.GetMethodCount(); ++i)
        writer.Entry(4, *source.GetFunction(i), source.GetFunction(i)->Header);
    }
    if (options.Includes && source.GetIncludeCount() > 0) {
      Section(out, "Includes:");
      for (int i = 0; i < source.GetIncludeCount(); ++i) {
        const TPHPIncludeFile &include = *source.GetInclude(i);
        writer.Entry(4, include, include.Keyword + QStringLiteral(" => ") + include.FileExpression);
      }
    }
  } catch (const std::exception &) {
  }
  return out + QStringLiteral("*/");
}

QString CreateOverview(QStringList &lines, int selStart, const TOverviewOptions &options) {
  TPHPSource source;
  // Joined anew so that each break is two characters long, as LineEnds counts it; a bare LF would
  // shift every later Position by one.
  QString text = JoinLines(lines);
  source.SetText(text);
  const QString first = BuildOverview(source, lines, options, true);
  // Keeps the insertion point within the text: a negative start inserts at the front, one that is
  // too large at the end.
  const qsizetype at = std::clamp<qsizetype>(selStart, 0, text.size());
  text = text.left(at) + first + text.mid(at);
  // Changes the caller's list, which holds the first comment from here on.
  lines = SplitLines(text);
  source.SetText(JoinLines(lines));
  return BuildOverview(source, lines, options, false);
}

}  // namespace ostrevin
