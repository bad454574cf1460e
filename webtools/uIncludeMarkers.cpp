// Include markers: date and file pieces that pages carry between HTML comments, their dates, paths and updates.
#include "webtools/uIncludeMarkers.h"

#include "editor/DocumentEncoding.h"
#include "services/FileHelpers.h"
#include "webtools/uBrowserPreviewCommand.h"
#include "webtools/uLinkPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Finds markers of the form <!--esi type="value"-->...<!--/esi type--> in a page and replaces what
// stands between with a fresh date or the text of a file. UpdateIncludeMarkers walks through the
// text, lets MarkerEnd find where each marker stops, splits its attribute into type and value and
// builds the marker anew. UpdateIncludeFile wraps this in loading and saving one page, and the
// collecting functions list the files that hold a marker. DateMarker and FileMarker write the same
// form that the update reads, so a change to one side needs the other.
constexpr QLatin1StringView kOpening("<!--esi");
constexpr QLatin1StringView kClosing("<!--/esi");
constexpr QLatin1StringView kHeadEnd("-->");

// Short day and month names end in a dot in some locales; the date format brings its own
// separators.
QString WithoutTrailingDot(QString name) {
  if (name.endsWith(QLatin1Char('.')))
    name.chop(1);
  return name;
}

// The width is a minimum: 7 becomes "07" for width 2, and a longer number is not cut.
QString Padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Counts equal letters regardless of case, so "Mmm" is one run of 3. The start must lie inside the
// format.
int RunLength(const QString &format, int from) {
  const QChar letter = format.at(from).toLower();
  int end = from;
  while (end < format.size() && format.at(end).toLower() == letter)
    ++end;
  return end - from;
}

bool IsWordChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// A closing marker "<!--/esi", blanks, a word, "-->" at `pos`: its word and where it ends.
bool ReadClosing(const QString &text, qsizetype pos, QString &word, qsizetype &end) {
  // The caller must pass the position of a "<!--/esi"; its text is not checked again here.
  qsizetype at = pos + kClosing.size();
  while (at < text.size() && text.at(at).isSpace())
    ++at;
  const qsizetype wordStart = at;
  while (at < text.size() && IsWordChar(text.at(at)))
    ++at;
  // The "-->" must follow the word directly, so "<!--/esi date -->" is no closing marker. On
  // false, word and end stay unset.
  if (at == wordStart || !QStringView(text).mid(at).startsWith(kHeadEnd))
    return false;
  word = text.mid(wordStart, at - wordStart);
  end = at + kHeadEnd.size();
  return true;
}

// The attribute of a marker: after its first blank, up to its first "-->".
QString MarkerAttribute(QStringView marker) {
  const qsizetype blank = marker.indexOf(QLatin1Char(' '));
  if (blank < 0)
    return QString();
  const qsizetype headEnd = marker.indexOf(kHeadEnd, blank + 1);
  // A length of -1 takes everything to the end when the head is not closed. The marker <!--esi
  // date="x"--> gives date="x".
  return marker.mid(blank + 1, headEnd < 0 ? -1 : headEnd - blank - 1).toString();
}

// The case is kept, and the update compares it exactly with "date" and "file".
QString MarkerType(const QString &attribute) { return attribute.section(QLatin1Char('='), 0, 0).trimmed(); }

QString MarkerValue(const QString &attribute) {
  const qsizetype equals = attribute.indexOf(QLatin1Char('='));
  if (equals < 0)
    return QString();
  const QString quoted = attribute.mid(equals + 1).trimmed();
  // Takes off the first and last character, which are the quotes in markers written here; fewer
  // than two characters give an empty value.
  return quoted.mid(1, quoted.size() - 2).trimmed();
}

// The end of the marker that opens at `start`, or -1 when no closing marker follows.
// Nested openings of the same type are counted, so a marker holding another
// marker's text is not cut short by that marker's closing.
qsizetype MarkerEnd(const QString &text, qsizetype start) {
  const qsizetype headEnd = text.indexOf(kHeadEnd, start + kOpening.size());
  // Only the head is passed on, up to and including its "-->", whose length is the 3.
  const QString type = MarkerType(MarkerAttribute(QStringView(text).mid(start, headEnd < 0 ? -1 : headEnd + 3 - start)));
  // The fallback: if no closing names this marker's type, the first well-formed closing of another
  // type ends it. It stays -1 if there is none at all.
  qsizetype firstClosingEnd = -1;
  int depth = 0;
  qsizetype at = headEnd < 0 ? start + kOpening.size() : headEnd + kHeadEnd.size();
  for (;;) {
    const qsizetype opening = text.indexOf(kOpening, at, Qt::CaseInsensitive);
    const qsizetype closing = text.indexOf(kClosing, at);
    // No closing is left, so the fallback decides.
    if (closing < 0)
      return firstClosingEnd;
    // Whichever comes first is handled first, which keeps the depth right.
    if (opening >= 0 && opening < closing) {
      const qsizetype nestedHeadEnd = text.indexOf(kHeadEnd, opening);
      const QStringView nested = QStringView(text).mid(opening, nestedHeadEnd < 0 ? -1 : nestedHeadEnd + 3 - opening);
      // Openings of other types need no counting, since their closings do not match this type
      // either.
      if (!type.isEmpty() && MarkerType(MarkerAttribute(nested)) == type)
        ++depth;
      at = opening + kOpening.size();
      continue;
    }
    QString word;
    qsizetype end = -1;
    if (!ReadClosing(text, closing, word, end)) {
      // Not a well-formed closing, so it is stepped over as plain text.
      at = closing + kClosing.size();
      continue;
    }
    if (firstClosingEnd < 0)
      firstClosingEnd = end;
    if (word.compare(type, Qt::CaseInsensitive) == 0) {
      // For a file marker inside a file marker, the inner opening raises the depth to 1, the inner
      // closing brings it back to 0, and the outer closing is the one returned.
      if (depth == 0)
        return end;
      --depth;
    }
    at = end;
  }
}

// The values fill the "%s" places from left to right; values without a place are ignored, and
// places without a value stay.
QString Substituted(QString text, const QStringList &values) {
  for (const QString &value : values) {
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at < 0)
      break;
    text.replace(at, 2, value);
  }
  return text;
}

bool IsPictureExtension(const QString &suffix) {
  static const QStringList pictures = {"jpg", "gif", "jpeg", "png", "bmp"};
  return pictures.contains(suffix.toLower());
}

}  // namespace

// Works through the format one run of equal letters at a time. "dd.mm.yyyy hh:mm" for 5 March
// 2024, 14:07, gives "05.03.2024 14:07": the first "mm" is the month, the second follows an hour
// and is the minute.
QString FormatIncludeDate(const QString &format, const QDateTime &time, const QLocale &locale) {
  const QDate date = time.date();
  const QTime clock = time.time();
  QString result;
  bool afterHour = false;
  int at = 0;
  while (at < format.size()) {
    const QChar letter = format.at(at).toLower();
    const int run = RunLength(format, at);
    switch (letter.unicode()) {
    case u'd':
      result += run == 1   ? QString::number(date.day())
                : run == 2 ? Padded(date.day(), 2)
                : run == 3 ? WithoutTrailingDot(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat))
                           : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
      break;
    case u'm':
      // Three or more letters stay a month name even after an hour, as minutes have no such form.
      if (afterHour && run <= 2)
        result += run == 1 ? QString::number(clock.minute()) : Padded(clock.minute(), 2);
      else
        result += run == 1   ? QString::number(date.month())
                  : run == 2 ? Padded(date.month(), 2)
                  : run == 3 ? WithoutTrailingDot(locale.monthName(date.month(), QLocale::ShortFormat))
                             : locale.monthName(date.month(), QLocale::LongFormat);
      break;
    // One or two letters give 24 for 2024, three or more the full year.
    case u'y': result += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4); break;
    case u'h': result += run == 1 ? QString::number(clock.hour()) : Padded(clock.hour(), 2); break;
    case u'n': result += run == 1 ? QString::number(clock.minute()) : Padded(clock.minute(), 2); break;
    case u's': result += run == 1 ? QString::number(clock.second()) : Padded(clock.second(), 2); break;
    default:
      // Separators between an hour and its minutes keep the hour in force.
      result += format.mid(at, run);
      at += run;
      continue;
    }
    // Every other date or time letter ends the hour's hold, so in "hh:nn mm" the last part is the
    // month.
    afterHour = letter == u'h';
    at += run;
  }
  return result;
}

QString StoredDateFormat(const QString &format) {
  return QString(format).replace(QLatin1Char('m'), QLatin1Char('n')).replace(QLatin1Char('M'), QLatin1Char('m'));
}

// Undoes StoredDateFormat for pairs, months first, so that the new "mm" is not taken for a month.
// Single letters stay, and FormatIncludeDate reads n as minutes anyway.
QString RestoredDateFormat(const QString &stored) {
  return QString(stored).replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
}

QString DateMarker(const QString &format, const QDateTime &time, const QLocale &locale) {
  return QStringLiteral("<!--esi date=\"%1\"-->%2<!--/esi date-->")
      .arg(StoredDateFormat(format), FormatIncludeDate(format, time, locale));
}

// The included text is put in unchanged and should end with its own line break, as
// IncludedFileText supplies it, or the closing marker lands on its last line.
QString FileMarker(const QString &path, const QString &includedText) {
  return QStringLiteral("<!--esi file=\"") + path + QStringLiteral("\"-->\r\n") + includedText +
         QStringLiteral("<!--/esi file-->");
}

QString IncludedFileText(const QString &fileName, bool *ok) {
  *ok = false;
  // Success shows only in ok, which must not be null: an empty file also gives empty text, but
  // with ok set to true.
  if (!QFileInfo(fileName).isFile() || IsFileLockedForReading(fileName))
    return QString();
  QString text;
  try {
    text = LoadUnicodeFileAsText(fileName);
  } catch (const EDocumentFileError &) {
    return QString();
  }
  *ok = true;
  // Every line ends with a break, so the closing marker starts a line of its own.
  return text.isEmpty() ? text : text + QStringLiteral("\r\n");
}

bool FileUnderFolder(const QString &path, const QString &folder) {
  if (folder.isEmpty())
    return false;
  // The folder itself counts as being under it; both paths are cleaned first so that "a/./b"
  // equals "a/b".
  return QDir::cleanPath(path) == QDir::cleanPath(folder) || PathInsideFolder(path, folder);
}

QString IncludeMarkerPath(const QString &documentFile, const QString &chosenFile, bool projectOpen,
                          const QString &filesDir, const QString &includesDir) {
  // A bare file name is written only if the saved page lies in the project's files folder and the
  // chosen file directly in a separate includes folder. ResolveIncludePath looks such names up
  // there; in all other cases the path is relative to the page.
  if (projectOpen && !documentFile.isEmpty() && FileUnderFolder(documentFile, filesDir) && !includesDir.isEmpty() &&
      QDir::cleanPath(includesDir) != QDir::cleanPath(filesDir) &&
      QFileInfo(chosenFile).absolutePath() == QDir::cleanPath(includesDir))
    return QFileInfo(chosenFile).fileName();
  return RelativeLinkPath(documentFile, chosenFile);
}

QString ResolveIncludePath(const QString &value, const QString &pageFile, const QString &includesDir) {
  const bool bare = !value.contains(QLatin1Char('\\')) && !value.contains(QLatin1Char('/')) &&
                    !value.contains(QLatin1Char(':'));
  // A name without any folder part is looked for in the includes folder first, so a file there
  // wins over one of the same name beside the page. If it is not there, the page's folder is used.
  if (bare && !value.isEmpty() && !includesDir.isEmpty()) {
    const QString inIncludes = QDir(includesDir).filePath(value);
    if (QFileInfo(inIncludes).isFile())
      return QDir::cleanPath(inIncludes);
  }
  const QString path = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // An absolute path is kept; a relative one starts at the page: "..\inc\a.html" in
  // /site/pages/p.html gives /site/inc/a.html.
  return QDir::cleanPath(QFileInfo(pageFile).absoluteDir().absoluteFilePath(path));
}

TIncludeUpdate UpdateIncludeMarkers(const QString &text, const TIncludeUpdateContext &context) {
  TIncludeUpdate update;
  // Everything before this position is already in update.Text, while "at" is where the search goes
  // on. A marker that fails moves only "at", so the next copy carries it over unchanged.
  qsizetype copied = 0;
  qsizetype at = 0;
  for (;;) {
    const qsizetype start = text.indexOf(kOpening, at, Qt::CaseInsensitive);
    if (start < 0)
      break;
    const qsizetype end = MarkerEnd(text, start);
    // No well-formed closing follows this opening, so no later opening can have one either, and
    // the rest is copied as it is.
    if (end < 0)
      break;
    // Counts markers that fail as well, so zero means the page holds no complete marker.
    ++update.MarkerCount;
    at = end;
    const QString attribute = MarkerAttribute(QStringView(text).mid(start, end - start));
    const QString type = MarkerType(attribute);
    const QString value = MarkerValue(attribute);
    // The head is written in one fixed spelling, whatever blanks or capitals the page had in it.
    const QString head = QStringLiteral("<!--esi ") + type + QStringLiteral("=\"") + value + QStringLiteral("\"-->");
    const QString tail = QStringLiteral("<!--/esi ") + type + QStringLiteral("-->");
    QString rebuilt;
    if (type == QLatin1String("date")) {
      rebuilt = head + FormatIncludeDate(RestoredDateFormat(value), context.Now, context.Locale) + tail;
    } else if (type == QLatin1String("file")) {
      const QString path = ResolveIncludePath(value, context.PageFile, context.IncludesDir);
      bool read = false;
      const QString included = IncludedFileText(path, &read);
      if (!read) {
        update.Errors << Substituted(context.FileErrorText, {context.PageFile, path});
        continue;
      }
      // The search continues behind the old marker in the old text, so markers inside the included
      // text are not updated in this pass.
      rebuilt = head + QStringLiteral("\r\n") + included + tail;
    } else {
      update.Errors << Substituted(context.TypeErrorText, {context.PageFile});
      continue;
    }
    update.Text += QStringView(text).mid(copied, start - copied);
    update.Text += rebuilt;
    copied = end;
  }
  update.Text += QStringView(text).mid(copied);
  return update;
}

bool IsIncludeCandidate(const QString &fileName) {
  const QFileInfo info(fileName);
  // The cheap tests come first, as the last step loads the whole file. A file that cannot be
  // decoded is simply no candidate.
  if (!info.isFile() || IsPictureExtension(info.suffix()) || IsFileLockedForReading(fileName))
    return false;
  try {
    return LoadUnicodeFileAsText(fileName).contains(kOpening);
  } catch (const EDocumentFileError &) {
    return false;
  }
}

namespace {

// Lists a folder's own files before those of its subfolders, each in name order. The folder that
// shown paths are relative to stays the same all the way down.
void CollectInto(const QDir &folder, const QDir &shownFrom, std::vector<TIncludeCandidate> &found) {
  for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name))
    if (IsIncludeCandidate(file.filePath()))
      found.push_back({shownFrom.relativeFilePath(file.filePath()), file.filePath()});
  // Linked folders are not followed: a link back up would never end.
  for (const QFileInfo &sub : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
    CollectInto(QDir(sub.filePath()), shownFrom, found);
}

}  // namespace

std::vector<TIncludeCandidate> CollectIncludeFiles(const QString &folder, const QString &shownFrom) {
  std::vector<TIncludeCandidate> found;
  if (!folder.isEmpty() && QFileInfo(folder).isDir())
    CollectInto(QDir(folder), QDir(shownFrom), found);
  return found;
}

// Takes this folder alone, without subfolders, but includes hidden and system files, which
// CollectInto leaves out.
std::vector<TIncludeCandidate> CollectFolderIncludeFiles(const QString &folder) {
  std::vector<TIncludeCandidate> found;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return found;
  for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (IsIncludeCandidate(file.filePath()))
      found.push_back({file.fileName(), file.filePath()});
  return found;
}

// Returns true only if the page was saved. False can also mean locked, not loadable or unchanged,
// so failures must be read from errors. The context is a copy, so setting its page does not affect
// the caller's.
bool UpdateIncludeFile(const QString &fileName, TIncludeUpdateContext context, QStringList &errors,
                       const QString &saveErrorText) {
  if (IsFileLockedForReading(fileName))
    return false;
  TSrcEditStringList lines;
  TDocumentFileType type = dftAnsi;
  // Filled by the loading and handed back to the saving together with the type.
  QByteArray oddTail;
  if (!LoadDocumentFile(lines, fileName, type, oddTail))
    return false;
  const QString text = lines.Text();
  context.PageFile = fileName;
  const TIncludeUpdate update = UpdateIncludeMarkers(text, context);
  errors << update.Errors;
  // An unchanged page is not written, but the errors of its markers have already been passed on.
  if (update.MarkerCount == 0 || update.Text == text)
    return false;
  // Taken before the lines are replaced and put back afterwards, so the page is saved in the
  // format it was loaded with.
  const TDocumentFileFormat format = lines.FileFormat();
  lines.LoadFromText(update.Text);
  lines.SetFileFormat(format);
  // A page is never silently changed into another encoding: text it cannot hold fails the save.
  const auto refuse = [](const QString &, TDocumentFileType) { return TEncodingLossAnswer::Cancel; };
  QString reason;
  if (SaveDocumentFile(lines, fileName, type, refuse, &reason, oddTail) == TDocumentSaveResult::Saved)
    return true;
  errors << Substituted(saveErrorText, {fileName});
  return false;
}
