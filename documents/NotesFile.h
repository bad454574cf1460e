// data/notes.dat: the sticky notes of every file, one block per file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One stored note. Size and Colour are 0 to 3.
struct TNoteRecord {
  int Left = 0;
  int Top = 0;
  int Size = 0;
  int Colour = 0;
  QString Hint;
  QString Text;  // lines joined by LF
  friend bool operator==(const TNoteRecord &, const TNoteRecord &) = default;
};

// A note line: Left, Top, Size, Colour, Hint and Text joined by
// "$~separator~$", the text trimmed and its line breaks as "$line_break$".
QString NoteLine(const TNoteRecord &note);
// Reads a note line; false for a damaged one (fewer than five separators or a
// non-integer among the first four fields). A size or colour outside 0-3
// reads as 0; the text is everything after the fifth separator.
bool ParseNoteLine(const QString &line, TNoteRecord &note);

// The notes of the file's block ("~" + name, compared exactly), in file order.
QList<TNoteRecord> FindFileNotes(const QStringList &lines, const QString &fileName);
// Removes every block of the file (a duplicate would bring older notes back)
// and, when there are notes, appends the file's block. Other blocks and the
// lines before the first block stay as they are.
void ReplaceFileNotes(QStringList &lines, const QString &fileName, const QList<TNoteRecord> &notes);

// Where the notes of all files live.
QString NotesFilePath();

// Where exporting notes starts: the explorer's folder, unless a project is
// open (its files folder given) and the explorer's folder lies outside it;
// then the project's files folder.
QString NotesExportFolder(const QString &explorerFolder, const QString &projectFilesFolder);
