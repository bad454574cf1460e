// Include markers: date and file pieces that pages carry between HTML comments, their dates, paths and updates.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// `time` in `format`: d dd (day), ddd dddd (short and long day name), m mm
// (month, or minutes after an hour), mmm mmmm (short and long month name),
// yy yyyy, h hh, n nn (minutes), s ss; letter case does not matter; anything
// else is copied. Names come from `locale`, short ones without a trailing dot.
QString FormatIncludeDate(const QString &format, const QDateTime &time, const QLocale &locale);

// The format as a date marker stores it (m → n, then M → m) and back (mm → MM, then nn → mm).
QString StoredDateFormat(const QString &format);
QString RestoredDateFormat(const QString &stored);

// The text the insert commands put at the caret.
QString DateMarker(const QString &format, const QDateTime &time, const QLocale &locale);
QString FileMarker(const QString &path, const QString &includedText);

// The text of an included file as a marker holds it: decoded as a document,
// each line followed by CR LF. Empty with `ok` false when it cannot be read.
QString IncludedFileText(const QString &fileName, bool *ok);

// The path a new file marker names. A page of the project's files folder
// names a file lying directly in a separate includes folder by its bare name;
// any other file is named relative to the page's folder, with "/".
QString IncludeMarkerPath(const QString &documentFile, const QString &chosenFile, bool projectOpen,
                          const QString &filesDir, const QString &includesDir);

// True when `path` is `folder` or lies below it.
bool FileUnderFolder(const QString &path, const QString &folder);

// Where a marker's path leads: a bare name (no "\", "/" or ":") that exists in
// the includes folder is taken from there; otherwise the path, read with "\"
// or "/", relative to the page's folder.
QString ResolveIncludePath(const QString &value, const QString &pageFile, const QString &includesDir);

// What an update needs besides the text.
struct TIncludeUpdateContext {
  QString PageFile;
  QString IncludesDir;
  QDateTime Now;
  QLocale Locale;
  // The message texts, "%s" replaced in order.
  QString FileErrorText = QStringLiteral("Fehler in Datei '%s': Include-Datei '%s' wurde nicht gefunden");
  QString TypeErrorText = QStringLiteral("Unbekannter Include-Typ in Datei '%s'");
};

// The result of updating one page's text.
struct TIncludeUpdate {
  QString Text;
  int MarkerCount = 0;
  QStringList Errors;  // in the order of the markers
};

// Every marker of `text` rebuilt: dates formatted anew, file markers holding
// their file's current text. A marker runs to the closing marker of its own
// type, counting nested openings of that type; without one it runs to the
// first closing marker of any type. Markers that fail stay as they are.
TIncludeUpdate UpdateIncludeMarkers(const QString &text, const TIncludeUpdateContext &context);

// A page with markers, as the update list shows it.
struct TIncludeCandidate {
  QString Text;
  QString FileName;
};

// True when a file can carry markers: a readable file that is no picture and whose text holds "<!--esi".
bool IsIncludeCandidate(const QString &fileName);
// Candidates under `folder` and its sub-folders, hidden ones left out; shown relative to `shownFrom`.
std::vector<TIncludeCandidate> CollectIncludeFiles(const QString &folder, const QString &shownFrom);
// Candidates directly in `folder`, hidden ones too; shown by name.
std::vector<TIncludeCandidate> CollectFolderIncludeFiles(const QString &folder);

// One page's update on disk: loaded and decoded as a document, saved
// atomically in its own encoding and line-break style. Pages without markers,
// and pages whose text did not change, are not written. Errors are appended
// to `errors` (a failed save too; the file then stays as it was). True when the
// file was written.
bool UpdateIncludeFile(const QString &fileName, TIncludeUpdateContext context, QStringList &errors,
                       const QString &saveErrorText = QStringLiteral("Die Datei '%s' konnte nicht gespeichert werden."));

// The time the include commands write; tests pin it.
extern std::function<QDateTime()> IncludeClock;
