// Free routines many windows share: questions, text and sort helpers, colours, files, processes.
#pragma once

#include "platform/ui/ColorCodec.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QAbstractItemView;
class QWidget;

// The three-way question for a file that is already open: 1 bring to front,
// 6 open again as untitled, 10 reload, 2 cancel; 7 when the question is
// already showing.
int AskFileAlreadyOpen(const QString &fileName);
// Shows a message with a help button that opens the help topic of the keyword.
void ShowErrorWithHelp(const QString &message, const QString &helpKeyword);
// Replace the two questions above (their own windows) by other handlers.
void SetAskFileAlreadyOpenHandler(std::function<int(const QString &)> handler);
void SetShowErrorWithHelpHandler(std::function<void(const QString &, const QString &)> handler);

// A password prompt; false (value unchanged) when cancelled.
bool PasswordQuery(const QString &caption, const QString &prompt, QString &value);

// Width of the 52 letters A-Z and a-z divided by 52, and their height.
QSize GetAverageCharSize(const QFont &font);
int GetTextWidth(const QFont &font, const QString &text);

QString UrlEncode(const QString &text);
TColor ContrastTextColor(TColor color);
QString StripDelimited(const QString &text, QChar open, QChar close);

QString IntToBase32(int64_t value, int width);
QString NaturalSortKey(const QString &text);
int NaturalCompare(const QString &a, const QString &b);
// Inserts a line at its place in a list sorted ignoring letter case, after
// equal lines as a sorted string list does; returns its index.
int InsertSortedIgnoringCase(QStringList &list, const QString &line);
// Puts the arguments into the "%s" places of a language text, in order; places
// beyond the arguments stay, arguments beyond the places are dropped.
QString FillPercentS(QString text, const QStringList &arguments);
// -1, 0 or 1.
int CompareVersions(const QString &a, const QString &b);

// Pattern search in a text: a regular expression (an error in the pattern gives
// false) or a case-insensitive substring.
bool TextMatches(const QString &pattern, const QString &text, bool regularExpression);

QString TrimQuotesAndBlanks(const QString &text);
bool RectOnAnyMonitor(const QRect &rect);
QString EscapeAmpersands(const QString &text, bool unescape);
// The hint a caption gives in tool tips and the status bar: accelerators
// dropped, "&&" read as "&", trailing dots cut.
QString HintOfCaption(const QString &caption);
// Two file names name the same file: on this platform names compare exactly.
bool SameFileName(const QString &a, const QString &b);

// Column and line (1-based) of a 0-based character offset; each line break counts 2.
void CharIndexToColLine(const QStringList &lines, int offset, int &column, int &line);
// 1-based start of the last occurrence of the pattern that ends at or before the
// 1-based position; 0 when there is none.
int FindBackward(const QString &pattern, const QString &buffer, int position);

// A relative path expanded against ProgramDir (the process's current folder is
// never changed); absolute paths stay.
QString ExpandPathFromProgramDir(const QString &path);

// -1 when the file does not exist.
int64_t GetFileSize64(const QString &path);
bool GetFileTimes(const QString &path, QDateTime &created, QDateTime &accessed, QDateTime &written);

// Scales the picture to fit the target size, centred, the rest filled with the
// window background colour.
void ScaleBitmapToFit(QImage &image, int targetWidth, int targetHeight);

// Creates an empty file folder + "halvetra_morvanti_" + milliseconds + "." +
// extension exclusively (never an existing file) and returns its name; empty
// when no file could be made.
QString CreateTempFileName(const QString &folder, const QString &extension);

// The one console-program runner. The busy and abort flags are the main
// window's FProcessRunning and FProcessAbort.
struct TProcessRunState {
  bool FProcessRunning = false;
  bool FProcessAbort = false;
};
TProcessRunState &ProcessRunState();

// Which of a console program's streams become its lines.
enum class TProcessOutput {
  Merged,        // standard output and error, interleaved as written
  StandardOnly,  // standard output; what goes to standard error is dropped
};

// The exit code a run reports when the abort request ended it. No program can
// exit with it, so callers that use the output only after exit code 0 never
// take a cut-off output for a result.
inline constexpr int ProcessAbortedExitCode = -2;

// Runs a program with an argument list (never through a shell) in a working
// folder and collects its output as lines. False at once when another run is
// busy; false with `startError` set when the program cannot be started;
// otherwise true with the exit code (-1 after a crash, ProcessAbortedExitCode
// after an abort). `rawOutput`, when given, receives the same output as the
// bytes the program wrote, line breaks and all.
bool RunProcessCaptureOutput(const QString &folder, const QString &program, const QStringList &arguments,
                             QStringList &lines, int &exitCode, QString *startError = nullptr,
                             TProcessOutput output = TProcessOutput::Merged, QByteArray *rawOutput = nullptr);

int CountOccurrences(const QString &substring, const QString &text);

QString ColorToHtmlColor(TColor color);
TColor HtmlColorToColor(const QString &text);

// Brings the main window to the front.
void ForceForeground(QWidget *window);

bool IsFileLockedForWriting(const QString &path);
bool IsFileLockedForReading(const QString &path);

// The program's own version for its executable, "-" for any other file.
QString GetFileVersionString(const QString &fileName);

QString ReplaceTitlePlaceholders(const QString &templ, const QString &fileName, const QString &projectName,
                                 bool titleOnly, const QFont &font);

// The translated texts of the undo reasons, set by the main window at start-up
// in the order of UndoReasonTextKeys(); the German defaults stand until then.
QString GetUndoReasonText(int reason);
const QStringList &UndoReasonTextKeys();
const QStringList &UndoReasonTextDefaults();
void SetUndoReasonTexts(const QStringList &texts);

// True for binary FTP transfer (every extension that is not a known text type).
bool IsBinaryTransferFile(const QString &fileName);

// An external-programs record: name, program, parameters, optional folder.
void SplitSeparatedEntry(const QString &entry, QString &program, QString &parameters, QString &folder);

// Clears the selection of the first selected visible row of a list.
void DeselectFirstVisibleSelected(QAbstractItemView *view);

// Shortens a path with "..." inside it so it fits the pixel width.
QString ShortenPath(const QString &path, const QFont &font, int maxWidth);
