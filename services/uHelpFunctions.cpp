// Free routines many windows share: questions, text and sort helpers, colours, files, processes.
#include "services/uHelpFunctions.h"

#include "platform/regex/Regex.h"
#include "platform/text/ProgramFiles.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/ModalRunner.h"
#include "services/uErrorHelp.h"
#include "services/uIsOpened.h"
#include "services/uPaths.h"
#include "services/uQuestionWindow.h"
#include "services/VMDetection.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

// Offers mostly independent helpers that work on their arguments alone. What has to outlive a call
// sits in function-local statics: the two replaceable question handlers, the undo texts and the
// process run flags. The question functions try their handler first and otherwise run a dialog
// that is reached through a global pointer and deleted after the answer. The process runner keeps
// the event loop turning while it waits, so other code of the program can run in the middle of it;
// its busy flag refuses a second run during that time.
std::function<int(const QString &)> &AskOpenHandler() {
  static std::function<int(const QString &)> handler;
  return handler;
}

std::function<void(const QString &, const QString &)> &ErrorHelpHandler() {
  static std::function<void(const QString &, const QString &)> handler;
  return handler;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// An empty handler brings the built-in window back, because AskFileAlreadyOpen tests the stored
// function before calling it.
void SetAskFileAlreadyOpenHandler(std::function<int(const QString &)> handler) {
  AskOpenHandler() = std::move(handler);
}

void SetShowErrorWithHelpHandler(std::function<void(const QString &, const QString &)> handler) {
  ErrorHelpHandler() = std::move(handler);
}

int AskFileAlreadyOpen(const QString &fileName) {
  if (AskOpenHandler())
    return AskOpenHandler()(fileName);
  // The result of new is not kept here: the constructor stores the window in formIsOpened, which
  // is read right after.
  if (!formIsOpened)
    new TformIsOpened;
  TformIsOpened *form = formIsOpened;
  PrepareWindowParent(form);
  // A visible window belongs to a call still waiting in ExecModal further up the stack. Returning
  // here leaves its file name alone and keeps this call from deleting the window under it.
  if (form->isVisible())
    return mrNo;
  form->SetFileName(fileName);
  CenterOverWindow(form, DialogMainWindow());
  const int answer = ExecModal(form);
  // The destructor sets formIsOpened back to null, so the next question builds a new window.
  delete form;
  return answer;
}

void ShowErrorWithHelp(const QString &message, const QString &helpKeyword) {
  if (ErrorHelpHandler()) {
    ErrorHelpHandler()(message, helpKeyword);
    return;
  }
  if (!formErrorHelp)
    new TformErrorHelp;
  TformErrorHelp *form = formErrorHelp;
  PrepareWindowParent(form);
  // Message and keyword are set before the visibility test. A second error that arrives while the
  // window is open therefore replaces the text shown, and the waiting outer call later opens the
  // help topic of the newer keyword.
  form->SetMessage(message);
  form->HelpKeyword = helpKeyword;
  form->setProperty("HelpKeyword", helpKeyword);
  if (form->isVisible())
    return;
  CenterOverWindow(form, DialogMainWindow());
  const int answer = ExecModal(form);
  // Copied out first, since the form is gone by the time the topic is opened.
  const QString topic = form->HelpKeyword;
  delete form;
  if (answer == mrNo)
    OpenHelpTopic(topic);
}

bool PasswordQuery(const QString &caption, const QString &prompt, QString &value) {
  return AskInput(nullptr, caption, prompt, value, true);
}

QSize GetAverageCharSize(const QFont &font) {
  const QFontMetrics metrics(font);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

int GetTextWidth(const QFont &font, const QString &text) {
  return QFontMetrics(font).horizontalAdvance(text);
}

// Encodes for a query string, where a blank is written as "+": "a b+c&" becomes "a+b%2Bc%26".
// Characters outside printable ASCII go out as their single Windows-1252 byte ("ä" as %E4), and as
// UTF-8 bytes when that code page has none for them ("Ω" as %CE%A9).
QString UrlEncode(const QString &text) {
  static const QString kReserved = QStringLiteral("&/:;<=>?\\");
  QString out;
  const auto percent = [&out](unsigned char b) {
    out += QStringLiteral("%%1").arg(int(b), 2, 16, QLatin1Char('0')).toUpper();
  };
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // A real plus needs its own branch before the printable range, which would pass it through and
    // make it look like an encoded blank.
    if (u == '+') {
      out += QStringLiteral("%2B");
    } else if (u == ' ') {
      out += QLatin1Char('+');
    } else if (u > ' ' && u <= '~' && !kReserved.contains(c)) {
      out += c;
    } else {
      const int b = Windows1252Byte(u);
      if (b >= 0) {
        percent(uchar(b));
      } else {
        for (const char ch : QString(c).toUtf8())
          percent(uchar(ch));
      }
    }
  }
  return out;
}

// Weighs the channels by perceived brightness. The weights add up to 256, so 0x8000 stands for a
// mean level of 128. Pure red gives 61 * 255 = 15555 and gets white text, pure green gives 174 *
// 255 = 44370 and gets black. Red is the low byte of the colour.
TColor ContrastTextColor(TColor color) {
  const int rgb = ColorToRGB(color);
  const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return 61 * r + 174 * g + 21 * b < 0x8000 ? clWhite : clBlack;
}

// Cuts out each open...close section together with its delimiters, taking the innermost opening:
// "a<b<c>d" gives "a<bd". An opening without a close stays in the text with everything after it.
QString StripDelimited(const QString &text, QChar open, QChar close) {
  QString out;
  qsizetype pos = 0;
  for (;;) {
    qsizetype o = text.indexOf(open, pos);
    const qsizetype c = o < 0 ? -1 : text.indexOf(close, o + 1);
    if (c < 0) {
      out += text.mid(pos);
      return out;
    }
    // An open character followed by another before the close is plain text.
    for (qsizetype next = text.indexOf(open, o + 1); next >= 0 && next < c; next = text.indexOf(open, o + 1))
      o = next;
    out += text.mid(pos, o - pos);
    pos = c + 1;
  }
}

QString IntToBase32(int64_t value, int width) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  // Negating in unsigned arithmetic keeps the smallest int64_t from overflowing. The sign is lost,
  // so 5 and -5 give the same digits.
  uint64_t v = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  width = width < 0 ? -width : width;
  QString out;
  while (v) {
    out.prepend(QLatin1Char(kDigits[v % 32]));
    v /= 32;
  }
  if (out.isEmpty())
    out = QStringLiteral("0");
  // The width is a minimum: 33 with width 4 gives "0011", while longer numbers are not cut.
  while (out.size() < width)
    out.prepend(QLatin1Char('0'));
  return out;
}

// Makes a key whose plain text order puts numbers in numeric order. The text is split into runs of
// digits and non-digits, and a number is padded to 13 base-32 digits: "a9" ends in twelve zeros
// and "9", "a10" in twelve zeros and "A", so "a9" comes first. Leading zeros vanish, so "a01" and
// "a1" share one key.
QString NaturalSortKey(const QString &text) {
  QString key;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const bool digits = text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9');
    qsizetype j = i;
    while (j < n && (text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9')) == digits)
      ++j;
    const QString run = text.mid(i, j - i);
    bool ok = false;
    // A digit run too large for int fails to convert and enters the key unpadded, as written.
    const int value = digits ? run.toInt(&ok) : 0;
    key += ok ? IntToBase32(value, 13) : run;
    key += QStringLiteral("\r\n");
    i = j;
  }
  return key;
}

int NaturalCompare(const QString &a, const QString &b) {
  return Sign(QString::localeAwareCompare(NaturalSortKey(a), NaturalSortKey(b)));
}

// Compares part by part as numbers, so "1.10" is newer than "1.9". The shorter version is filled
// up with "0" parts, which makes "1.2" equal to "1.2.0". An empty version or a part that is no
// integer turns the whole comparison into one of text ignoring case.
int CompareVersions(const QString &a, const QString &b) {
  const auto textCompare = [&] { return Sign(a.compare(b, Qt::CaseInsensitive)); };
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
    return textCompare();
  QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
  while (pa.size() < pb.size())
    pa << QStringLiteral("0");
  while (pb.size() < pa.size())
    pb << QStringLiteral("0");
  int result = 0;
  for (int i = 0; i < pa.size(); ++i) {
    bool okA = false, okB = false;
    const int va = pa[i].toInt(&okA), vb = pb[i].toInt(&okB);
    if (!okA || !okB)
      return textCompare();
    // The first difference decides, yet the loop runs on: a later part that is no number must
    // still switch to the text comparison.
    if (result == 0 && va != vb)
      result = va > vb ? 1 : -1;
  }
  return result;
}

// In the plain search an empty pattern is found in every text.
bool TextMatches(const QString &pattern, const QString &text, bool regularExpression) {
  if (!regularExpression)
    return text.toLower().contains(pattern.toLower());
  const TRegex re(pattern, roMultiline);
  return re.IsValid() && re.Contains(text);
}

QString TrimQuotesAndBlanks(const QString &text) {
  qsizetype start = 0, end = text.size();
  // Codes below 35 cover control characters, the blank, "!" and the double quote. They are cut at
  // both ends only, and a text made of nothing else becomes empty.
  while (start < end && text[start].unicode() < 35)
    ++start;
  while (end > start && text[end - 1].unicode() < 35)
    --end;
  return text.mid(start, end - start);
}

// One shared pixel is enough. The available geometry leaves out areas the desktop reserves, such
// as panels, so a window lying wholly behind one does not count as visible.
bool RectOnAnyMonitor(const QRect &rect) {
  for (const QScreen *screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(rect))
      return true;
  return false;
}

QString EscapeAmpersands(const QString &text, bool unescape) {
  QString out = text;
  // Line breaks are dropped in both directions, so unescaping does not bring them back.
  out.remove(QStringLiteral("\r\n"));
  if (unescape)
    out.replace(QStringLiteral("&&"), QStringLiteral("&"));
  else
    out.replace(QStringLiteral("&"), QStringLiteral("&&"));
  return out;
}

bool SameFileName(const QString &a, const QString &b) { return a == b; }

// "&Save && close..." becomes "Save & close". Dots are cut before the blanks are trimmed, so "Open
// ..." loses both, whereas a dot followed by a blank stays.
QString HintOfCaption(const QString &caption) {
  QString hint;
  hint.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
        hint += caption[++i];
      continue;
    }
    hint += caption[i];
  }
  while (hint.endsWith(QLatin1Char('.')))
    hint.chop(1);
  return hint.trimmed();
}

void CharIndexToColLine(const QStringList &lines, int offset, int &column, int &line) {
  int before = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const int span = int(lines[i].size()) + 2;
    if (offset < before + span) {
      line = i + 1;
      column = offset - before + 1;
      return;
    }
    before += span;
  }
  column = 1;
  line = int(lines.size()) + 1;
}

int FindBackward(const QString &pattern, const QString &buffer, int position) {
  if (pattern.isEmpty())
    return 0;
  // The largest 0-based start whose match still ends at the position. For "abc" in "abcabc",
  // position 5 gives 2 and finds the match at 1, position 6 gives 3 and finds the one at 4.
  const int from = position - int(pattern.size());
  // lastIndexOf counts a negative start from the end of the buffer, so it would search text after
  // the position.
  if (from < 0)
    return 0;
  const qsizetype found = buffer.lastIndexOf(pattern, from);
  return found < 0 ? 0 : int(found) + 1;
}

QString ExpandPathFromProgramDir(const QString &path) {
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // An empty path stays empty instead of turning into the program folder. Backslashes have become
  // slashes by now, in absolute paths too.
  if (p.isEmpty() || QDir::isAbsolutePath(p))
    return p;
  return QDir::cleanPath(QDir(ProgramDir()).absoluteFilePath(p));
}

int64_t GetFileSize64(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists())
    return -1;
  // A folder reports 0, which keeps it apart from the -1 of a missing path.
  return info.isDir() ? 0 : info.size();
}

// Opening the file first makes one that cannot be read fail with the three times untouched.
bool GetFileTimes(const QString &path, QDateTime &created, QDateTime &accessed, QDateTime &written) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QFileInfo info(path);
  written = info.lastModified();
  accessed = info.lastRead();
  // Not every file system records a birth time; the last metadata change stands in for it.
  created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
  return written.isValid() && accessed.isValid() && created.isValid();
}

void ScaleBitmapToFit(QImage &image, int targetWidth, int targetHeight) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return;
  const double sx = double(targetWidth) / image.width(), sy = double(targetHeight) / image.height();
  // The smaller factor keeps the proportions and lets both sides fit: 200 x 100 into 100 x 100
  // scales by 0.5 to 100 x 50 and is drawn 25 pixels down. Small pictures are enlarged the same
  // way.
  const double s = std::min(sx, sy);
  const int w = qRound(image.width() * s), h = qRound(image.height() * s);
  QImage result(targetWidth, targetHeight, QImage::Format_ARGB32_Premultiplied);
  result.fill(QGuiApplication::palette().color(QPalette::Window));
  QPainter painter(&result);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(qRound((targetWidth - w) / 2.0), qRound((targetHeight - h) / 2.0), w, h), image);
  painter.end();
  image = result;
}

QString CreateTempFileName(const QString &folder, const QString &extension) {
  QString dir = folder;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  qint64 tick = QDateTime::currentMSecsSinceEpoch();
  for (int attempt = 0; attempt < 1000; ++attempt, ++tick) {
    const QString name = dir + QStringLiteral("halvetra_morvanti_%1.%2").arg(tick).arg(extension);
    QFile file(name);
    // NewOnly makes the test for an existing file and the creation one step, so two callers cannot
    // get the same name. A taken name moves on to the next millisecond value. The empty file stays
    // on disk for the caller to use and remove.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      return name;
    // Without the folder no other name could succeed, so the remaining attempts are skipped.
    if (!QFileInfo(dir).isDir())
      break;
  }
  return QString();
}

TProcessRunState &ProcessRunState() {
  static TProcessRunState state;
  return state;
}

bool RunProcessCaptureOutput(const QString &folder, const QString &program, const QStringList &arguments,
                             QStringList &lines, int &exitCode, QString *startError, TProcessOutput output,
                             QByteArray *rawOutput) {
  lines.clear();
  if (rawOutput)
    rawOutput->clear();
  TProcessRunState &state = ProcessRunState();
  // A refused run sets neither the exit code nor startError; its line list is already cleared.
  if (state.FProcessRunning)
    return false;
  state.FProcessRunning = true;
  // Releases the busy flag on every way out, including the failed start. It is declared before the
  // QProcess and so destroyed after it, which keeps the flag set until the process object is gone.
  struct TClear {
    TProcessRunState &S;
    ~TClear() { S.FProcessRunning = false; }
  } clear{state};

  QProcess process;
  process.setProcessChannelMode(output == TProcessOutput::Merged ? QProcess::MergedChannels
                                                                 : QProcess::SeparateChannels);
  if (output == TProcessOutput::StandardOnly)
    process.setStandardErrorFile(QProcess::nullDevice());
  process.setInputChannelMode(QProcess::ManagedInputChannel);
  if (!folder.isEmpty())
    process.setWorkingDirectory(folder);
  process.start(program, arguments, QIODevice::ReadWrite);
  if (!process.waitForStarted(10000)) {
    if (startError)
      *startError = process.errorString();
    return false;
  }
  // The program sees the end of its input at once; one that reads standard input would otherwise
  // wait for text that never comes.
  process.closeWriteChannel();

  // Holds the bytes of a line not yet ended, across reads. Decoding waits for the whole line, so a
  // character of several bytes split between two reads is not torn apart.
  QByteArray carry;
  bool afterCr = false;  // a LF right after a CR ends no line of its own
  // CR, LF and CR LF each end one line: "a\r\nb\rc\n" gives "a", "b" and "c". Because afterCr also
  // survives between reads, a pair split across two chunks still counts once. Zero bytes are left
  // out of the lines but kept in rawOutput.
  const auto take = [&](const QByteArray &bytes) {
    if (rawOutput)
      rawOutput->append(bytes);
    for (const char ch : bytes) {
      if (ch == '\0')
        continue;
      if (ch == '\n' && afterCr) {
        afterCr = false;
        continue;
      }
      afterCr = ch == '\r';
      if (ch == '\r' || ch == '\n') {
        lines << DecodeProgramText(carry);
        carry.clear();
      } else {
        carry += ch;
      }
    }
  };
  bool aborted = false;
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(1);
    take(process.readAll());
    // Keeps the windows alive during the run. Code run from here can set FProcessAbort or ask for
    // another run, which the busy flag turns down.
    QCoreApplication::processEvents();
    if (state.FProcessAbort) {
      state.FProcessAbort = false;
      process.kill();
      process.waitForFinished(5000);
      aborted = true;
      break;
    }
  }
  // Fetches what arrived between the last read in the loop and the end of the process. The test
  // after it adds a final line that has no line break.
  take(process.readAll());
  if (!carry.isEmpty())
    lines << DecodeProgramText(carry);
  exitCode = aborted ? ProcessAbortedExitCode : (process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1);
  return true;
}

// Moves on by one character after a hit, so overlapping ones count: "aa" occurs three times in
// "aaaa". Counting stops at 65535.
int CountOccurrences(const QString &substring, const QString &text) {
  if (substring.isEmpty() || text.isEmpty())
    return 0;
  int count = 0;
  for (qsizetype i = text.indexOf(substring); i >= 0 && count < 65535; i = text.indexOf(substring, i + 1))
    ++count;
  return count;
}

QString ColorToHtmlColor(TColor color) {
  const int rgb = ColorToRGB(color);
  return QStringLiteral("#%1%2%3")
      .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

// Accepts "#RRGGBB" and the short "#RGB", whose digits are doubled. The pairs are reversed because
// red is the low byte: "#F80" becomes FF8800 and then 0x0088FF. Bad text gives 0, which a caller
// cannot tell from black.
TColor HtmlColorToColor(const QString &text) {
  QString hex;
  if (text.size() == 7 && text.startsWith(QLatin1Char('#')))
    hex = text.mid(1);
  else if (text.size() == 4 && text.startsWith(QLatin1Char('#')))
    hex = QString(text[1]) + text[1] + text[2] + text[2] + text[3] + text[3];
  else
    return 0;
  bool ok = false;
  const uint value = (QStringLiteral("00") + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2)).toUInt(&ok, 16);
  return ok ? TColor(value) : 0;
}

void ForceForeground(QWidget *window) {
  if (!window)
    return;
  window->raise();
  window->activateWindow();
}

bool IsFileLockedForWriting(const QString &path) {
  // Opening with ReadWrite would create a missing file, so existence is checked first. The mode
  // does not truncate, and a file without write permission counts as locked as well.
  if (!QFileInfo::exists(path))
    return false;
  QFile file(path);
  return !file.open(QIODevice::ReadWrite);
}

bool IsFileLockedForReading(const QString &path) {
  if (!QFileInfo::exists(path))
    return false;
  QFile file(path);
  return !file.open(QIODevice::ReadOnly);
}

QString GetFileVersionString(const QString &fileName) {
  const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  // Canonical paths resolve links and relative parts, so the executable is recognised under
  // another spelling of its path.
  if (!self.isEmpty() && QFileInfo(fileName).canonicalFilePath() == QFileInfo(self).canonicalFilePath())
    return ProgramVersion();
  return QStringLiteral("-");
}

QString ShortenPath(const QString &path, const QFont &font, int maxWidth) {
  return QFontMetrics(font).elidedText(path, Qt::ElideMiddle, maxWidth);
}

// With titleOnly all three placeholders turn into "$title$" and no value is filled in: "$project$
// - $filename$" gives "$title$ - $title$". Otherwise a file path longer than 50 characters is
// shortened to the pixel width its first 50 take in the given font.
QString ReplaceTitlePlaceholders(const QString &templ, const QString &fileName, const QString &projectName,
                                 bool titleOnly, const QFont &font) {
  QString out = templ;
  if (titleOnly) {
    for (const char *p : {"$filename$", "$filepath$", "$project$"})
      out.replace(QLatin1String(p), QStringLiteral("$title$"));
    return out;
  }
  out.replace(QStringLiteral("$filename$"), QFileInfo(fileName).fileName());
  // A path of 50 characters or fewer is its own first 50: measured widths
  // that differ by rounding must not shorten it.
  out.replace(QStringLiteral("$filepath$"), fileName.size() <= 50
                                               ? fileName
                                               : ShortenPath(fileName, font, GetTextWidth(font, fileName.left(50))));
  out.replace(QStringLiteral("$project$"), projectName);
  return out;
}

const QStringList &UndoReasonTextKeys() {
  // The order is shared with UndoReasonTextDefaults and with the index numbers in
  // GetUndoReasonText; a change in one place needs the same change in the others.
  static const QStringList keys = {"TextInsert",       "TextInsertFromClipboard", "TextDelete",
                                   "TextLineBreak",    "TextCollapseFold",        "TextUncollapseFold",
                                   "TextChangeHighlighter", "TextUnknown"};
  return keys;
}

const QStringList &UndoReasonTextDefaults() {
  static const QStringList defaults = {
      QStringLiteral("Einfügen"),          QStringLiteral("Einfügen aus Zwischenablage"),
      QStringLiteral("Löschen"),           QStringLiteral("Zeilenumbruch"),
      QStringLiteral("Code eingeklappt"),  QStringLiteral("Code auseinandergeklappt"),
      QStringLiteral("Highlighter-Wechsel"), QStringLiteral("Unbekannt")};
  return defaults;
}

namespace {
QStringList &UndoTexts() {
  static QStringList texts = UndoReasonTextDefaults();
  return texts;
}
}  // namespace

void SetUndoReasonTexts(const QStringList &texts) {
  // A list of another length is ignored, since GetUndoReasonText indexes up to 7 without a check.
  if (texts.size() == UndoReasonTextDefaults().size())
    UndoTexts() = texts;
}

QString GetUndoReasonText(int reason) {
  int index = 7;
  // Only the low seven bits choose the text, so 133 (0x85) reads as 5, the line break. Codes not
  // listed keep index 7, the unknown reason.
  switch (reason & 0x7F) {
  case 0: case 2: case 6: case 7: case 23: index = 0; break;
  case 1: case 12: case 13: index = 1; break;
  case 3: case 4: case 8: case 9: case 22: index = 2; break;
  case 5: index = 3; break;
  case 24: index = 4; break;
  case 25: index = 5; break;
  case 26: index = 6; break;
  default: break;
  }
  return UndoTexts()[index];
}

// Only the part after the last dot counts, in any letter case: "page.HTML" is text, "a.txt.gz" is
// binary, and so is a name without a dot.
bool IsBinaryTransferFile(const QString &fileName) {
  static const QStringList kText = {"txt", "html", "htm", "xhtml", "xml", "php4", "php",
                                    "php3", "phtml", "sql", "js", "css", "ini"};
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return true;
  return !kText.contains(name.mid(dot + 1).toLower());
}

// The name before the first separator is skipped. Fields missing at the end stay empty, and an
// entry without a separator leaves all three empty. Whatever follows the third separator goes into
// the folder unsplit.
void SplitSeparatedEntry(const QString &entry, QString &program, QString &parameters, QString &folder) {
  static const QString kSep = QStringLiteral("$~separator~$");
  program.clear();
  parameters.clear();
  folder.clear();
  qsizetype p = entry.indexOf(kSep);
  if (p < 0)
    return;
  QString rest = entry.mid(p + kSep.size());
  p = rest.indexOf(kSep);
  if (p < 0) {
    program = rest;
    return;
  }
  program = rest.left(p);
  rest = rest.mid(p + kSep.size());
  p = rest.indexOf(kSep);
  if (p < 0) {
    parameters = rest;
    return;
  }
  parameters = rest.left(p);
  folder = rest.mid(p + kSep.size());
}

void DeselectFirstVisibleSelected(QAbstractItemView *view) {
  if (!view || !view->model())
    return;
  const QModelIndex top = view->indexAt(QPoint(1, 1));
  if (!top.isValid())
    return;
  const QModelIndex bottom = view->indexAt(QPoint(1, view->viewport()->height() - 2));
  // When the rows do not fill the view, no row lies at its lower edge and the search runs to the
  // last row under the same parent.
  const int last = bottom.isValid() ? bottom.row() : view->model()->rowCount(top.parent()) - 1;
  for (int row = top.row(); row <= last; ++row) {
    const QModelIndex index = view->model()->index(row, 0, top.parent());
    if (view->selectionModel()->isRowSelected(row, top.parent())) {
      view->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
      return;
    }
  }
}

// The list must already be sorted by this same comparison, or the binary search lands anywhere.
// Inserting "b" into "a", "B", "c" returns 2, behind its equal.
int InsertSortedIgnoringCase(QStringList &list, const QString &line) {
  const auto it = std::upper_bound(list.begin(), list.end(), line, [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  const int index = int(it - list.begin());
  list.insert(index, line);
  return index;
}

QString FillPercentS(QString text, const QStringList &arguments) {
  qsizetype from = 0;
  for (const QString &argument : arguments) {
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    if (at < 0)
      break;
    text.replace(at, 2, argument);
    // Continuing behind the inserted text keeps a "%s" within an argument from being filled: "%s
    // of %s" with "%s" and "3" gives "%s of 3".
    from = at + argument.size();
  }
  return text;
}
