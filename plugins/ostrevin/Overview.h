// The PHP code overview: a block comment listing classes, interfaces, functions and includes with their line numbers.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class TPHPSource;

namespace ostrevin {

// Which sections the overview lists; the order matches the dialog's check boxes.
struct TOverviewOptions {
  bool Classes = true;
  bool Interfaces = true;
  bool Functions = true;
  bool Includes = true;
};

// The lines of a text as a string list takes them: CR LF, LF or CR end a line; a final break adds no line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF.
QString JoinLines(const QStringList &lines);
// 1-based column (x) and line (y) of an offset, each line counting its length plus 2.
QPoint CharIndexToColLine(const QStringList &lines, int position);
// One overview comment of the parsed `source` whose text is `lines`. The first pass leaves out
// "const " and "var ", so both passes give comments of the same number of lines.
QString BuildOverview(const TPHPSource &source, const QStringList &lines, const TOverviewOptions &options,
                      bool firstPass);
// Both passes: the comment numbered as the text reads once it stands at `selStart`.
QString CreateOverview(QStringList &lines, int selStart, const TOverviewOptions &options);

}  // namespace ostrevin
