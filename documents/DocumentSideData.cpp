// The side files of documents: bookmarks, line colours and caret positions keyed by file name.
#include "documents/DocumentSideData.h"

#include "documents/uLineTypes.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"

namespace {

// Sections are file names, and file names differ by case.
TMemIniFile SideFile(const QString &iniFile) { return TMemIniFile(iniFile, TIniSectionNames::Exact); }

// A stored number, or nothing for text that is none.
bool ReadNumber(const TMemIniFile &ini, const QString &section, const QString &key, int &value) {
  bool ok = false;
  // A missing key reads as the empty string, which toInt rejects, so absent and malformed entries
  // both give false. The value is then 0, not what the caller had put in.
  value = ini.ReadString(section, key, QString()).trimmed().toInt(&ok);
  return ok;
}

int FindPosition(const QStringList &positions, const QString &fileName) {
  for (int i = 0; i < positions.size(); ++i) {
    const QString &entry = positions[i];
    const qsizetype eq = entry.lastIndexOf(QLatin1Char('='));
    // The last "=" has to stand exactly where the name ends, which rules out partial names: in
    // "a=b=3~7" it is at index 3, so "a=b" matches and "a" does not.
    if (eq == fileName.size() && entry.startsWith(fileName))
      return i;
  }
  return -1;
}

}  // namespace

TDocumentBookmarks ReadDocumentBookmarks(const QString &iniFile, const QString &fileName) {
  TDocumentBookmarks bookmarks;
  const TMemIniFile ini = SideFile(iniFile);
  if (!ini.SectionExists(fileName))
    return bookmarks;
  for (const QString &key : ini.ReadSection(fileName)) {
    // Only the digit behind the first underscore counts. Bookmark_3_X and Bookmark_3_Y both lead
    // to 3 and read the same pair, so the second key merely repeats the assignment.
    const qsizetype underscore = key.indexOf(QLatin1Char('_'));
    // isDigit also accepts digits of other scripts; the upper bound leaves '0' to '9', which keeps
    // the array index below within 0 to 9.
    if (underscore < 0 || underscore + 1 >= key.size() || !key[underscore + 1].isDigit() ||
        key[underscore + 1].unicode() > '9')
      continue;
    const int n = key[underscore + 1].unicode() - '0';
    int x = -1, y = -1;
    const QString stem = QStringLiteral("Bookmark_%1_").arg(n);
    if (!ReadNumber(ini, fileName, stem + QLatin1Char('X'), x) || !ReadNumber(ini, fileName, stem + QLatin1Char('Y'), y))
      continue;
    if (x >= 0 && y >= 0)
      bookmarks[size_t(n)] = {x, y};
  }
  return bookmarks;
}

bool WriteDocumentBookmarks(const QString &iniFile, const QString &fileName, const TDocumentBookmarks &bookmarks,
                            QString *error) {
  TMemIniFile ini = SideFile(iniFile);
  // Erasing first removes the keys of bookmarks that are no longer set; otherwise the next read
  // would bring them back.
  ini.EraseSection(fileName);
  for (int n = 0; n < 10; ++n) {
    const TBookmarkPos &b = bookmarks[size_t(n)];
    if (!b.IsSet())
      continue;
    ini.WriteInteger(fileName, QStringLiteral("Bookmark_%1_X").arg(n), b.X);
    ini.WriteInteger(fileName, QStringLiteral("Bookmark_%1_Y").arg(n), b.Y);
  }
  return ini.UpdateFile(error);
}

void ReadDocumentColorLines(const QString &iniFile, const QString &fileName, TSrcEditStringList &lines) {
  const TMemIniFile ini = SideFile(iniFile);
  if (!ini.SectionExists(fileName))
    return;
  // Three keys make one run, so the runs have to be numbered from 0 without gaps: six keys lead to
  // lookups of runs 0 and 1 only.
  const int runs = int(ini.ReadSection(fileName).size()) / 3;
  for (int k = 0; k < runs; ++k) {
    int begin = 0, end = 0, color = 0;
    const QString suffix = QString::number(k);
    if (!ReadNumber(ini, fileName, QStringLiteral("LineBegin_") + suffix, begin) ||
        !ReadNumber(ini, fileName, QStringLiteral("LineEnd_") + suffix, end) ||
        !ReadNumber(ini, fileName, QStringLiteral("Color_") + suffix, color))
      continue;
    if (end < begin || begin < 0 || color < 0 || color > 4)
      continue;
    // A run stored for a longer text colours only the lines that remain.
    const int last = std::min(end, lines.Count() - 1);
    for (int line = begin; line <= last; ++line)
      SetLineColor(lines, line, uint8_t(color));
  }
}

bool WriteDocumentColorLines(const QString &iniFile, const QString &fileName, const TSrcEditStringList &lines,
                             QString *error) {
  TMemIniFile ini = SideFile(iniFile);
  ini.EraseSection(fileName);
  int k = 0;
  const int count = lines.Count();
  for (int line = 0; line < count; ++line) {
    if (!lines.GetObject(line))
      continue;
    const uint8_t color = GetLineColor(lines, line);
    int last = line;
    while (last + 1 < count && lines.GetObject(last + 1) && GetLineColor(lines, last + 1) == color)
      ++last;
    const QString suffix = QString::number(k++);
    ini.WriteInteger(fileName, QStringLiteral("LineBegin_") + suffix, line);
    ini.WriteInteger(fileName, QStringLiteral("Color_") + suffix, color);
    ini.WriteInteger(fileName, QStringLiteral("LineEnd_") + suffix, last);
    // The loop's own increment then goes on with the first line behind the run.
    line = last;
  }
  return ini.UpdateFile(error);
}

void RememberCaretPosition(QStringList &positions, const QString &fileName, int column, int line) {
  if (!FitsOneLine(fileName))
    return;
  const QString entry = QStringLiteral("%1=%2~%3").arg(fileName).arg(column).arg(line);
  const int index = FindPosition(positions, fileName);
  // Replacing in place keeps one entry per name. FindPosition returns the first match, so an
  // appended second entry would not be found.
  if (index >= 0)
    positions[index] = entry;
  else
    positions << entry;
}

bool FindCaretLine(const QStringList &positions, const QString &fileName, int &line) {
  const int index = FindPosition(positions, fileName);
  if (index < 0)
    return false;
  // For "a.php=5~12" this leaves "5~12", of which only the 12 behind the tilde is used.
  const QString value = positions[index].mid(fileName.size() + 1);
  const qsizetype tilde = value.indexOf(QLatin1Char('~'));
  if (tilde < 0)
    return false;
  bool ok = false;
  const int n = value.mid(tilde + 1).trimmed().toInt(&ok);
  // The caller's line is assigned only after this test, so it keeps its value on every failure.
  if (!ok || n < 1)
    return false;
  line = n;
  return true;
}
