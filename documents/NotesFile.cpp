// data/notes.dat: the sticky notes of every file, one block per file.
#include "documents/NotesFile.h"

#include "platform/text/LineRecord.h"
#include "services/uPaths.h"

#include <QDir>

namespace {

// Turns notes into text lines and back, and finds or replaces one file's block within the lines of
// the whole store. A block opens with the mark and the file name and runs to the next line that
// starts with the mark. The functions work on lines handed in by the caller; the two at the end
// only work out paths.
const QChar kBlockMark = u'~';

bool IsBlockOf(const QString &line, const QString &fileName) {
  return line.startsWith(kBlockMark) && QStringView(line).mid(1) == fileName;
}

int Clamp0To3(int value) { return value >= 0 && value <= 3 ? value : 0; }

}  // namespace

QString NoteLine(const TNoteRecord &note) {
  // The hint is one field: its own line breaks become blanks.
  return QStringList{QString::number(note.Left), QString::number(note.Top), QString::number(note.Size),
                     QString::number(note.Colour), EncodeRecordValue(note.Hint), EncodeRecordField(note.Text.trimmed())}
      .join(kRecordSeparator);
}

bool ParseNoteLine(const QString &line, TNoteRecord &note) {
  int numbers[4] = {};
  qsizetype from = 0;
  for (int field = 0; field < 4; ++field) {
    const qsizetype at = line.indexOf(kRecordSeparator, from);
    if (at < 0)
      return false;
    bool ok = false;
    numbers[field] = QStringView(line).mid(from, at - from).toInt(&ok);
    if (!ok)
      return false;
    from = at + kRecordSeparator.size();
  }
  const qsizetype hintEnd = line.indexOf(kRecordSeparator, from);
  if (hintEnd < 0)
    return false;
  // The note is filled only after every check, so a damaged line leaves it untouched.
  note.Left = numbers[0];
  note.Top = numbers[1];
  note.Size = Clamp0To3(numbers[2]);
  note.Colour = Clamp0To3(numbers[3]);
  note.Hint = DecodeRecordValue(line.mid(from, hintEnd - from));
  note.Text = DecodeRecordField(line.mid(hintEnd + kRecordSeparator.size()), u"\n").trimmed();
  return true;
}

QList<TNoteRecord> FindFileNotes(const QStringList &lines, const QString &fileName) {
  QList<TNoteRecord> notes;
  qsizetype i = 0;
  while (i < lines.size() && !IsBlockOf(lines.at(i), fileName))
    ++i;
  // Steps over the block's heading. When no heading matched, i is already at the end and the list
  // stays empty. Only the first matching block is read.
  for (++i; i < lines.size() && !lines.at(i).startsWith(kBlockMark); ++i) {
    TNoteRecord note;
    if (!lines.at(i).isEmpty() && ParseNoteLine(lines.at(i), note))
      notes.append(note);
  }
  return notes;
}

void ReplaceFileNotes(QStringList &lines, const QString &fileName, const QList<TNoteRecord> &notes) {
  QStringList kept;
  kept.reserve(lines.size());
  bool inBlock = false;
  for (const QString &line : std::as_const(lines)) {
    // Each mark line decides anew, so further blocks of the same file are dropped too and the next
    // foreign block ends the skipping.
    if (line.startsWith(kBlockMark))
      inBlock = IsBlockOf(line, fileName);
    if (!inBlock)
      kept.append(line);
  }
  if (!notes.isEmpty()) {
    kept.append(kBlockMark + fileName);
    for (const TNoteRecord &note : notes)
      kept.append(NoteLine(note));
  }
  lines = kept;
}

QString NotesFilePath() { return UserDataPath(QStringLiteral("data/notes.dat")); }

QString NotesExportFolder(const QString &explorerFolder, const QString &projectFilesFolder) {
  if (projectFilesFolder.isEmpty())
    return explorerFolder;
  const QString folder = QDir::cleanPath(explorerFolder);
  const QString project = QDir::cleanPath(projectFilesFolder);
  // The slash is added before comparing so that /p/site2 does not count as inside /p/site; a root
  // that already ends in one gets no second.
  const bool inside =
      folder == project || folder.startsWith(project.endsWith(u'/') ? project : project + u'/');
  return inside ? explorerFolder : projectFilesFolder;
}
