// What the document tests share: file bytes, the program's data folder, documents opened in a main window.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTemporaryDir;
struct TModalRequest;
struct TModalReply;
class TformChild;
class TformMain;

// The whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString &fileName);
// Writes the file anew; false when not every byte was written.
bool WriteBytes(const QString &fileName, const QByteArray &bytes);
// Writes `name` in `dir` as a program file (UTF-8, CR LF) and returns its path.
QString WriteLinesIn(const QTemporaryDir &dir, const QString &name, const QStringList &lines);

// The build's program folder and `folder` as the data folder, which is left as it stands.
void UseUserData(const QString &folder);
// The build's program folder and `folder` as the data folder, filled from the
// originals as on a first start; false when that failed.
bool PrepareUserData(const QString &folder);
// Every question is recorded in `requests` and answered with the next of
// `replies` (cancel once none is left). Both lists must outlive the answerer.
void AnswerInTurn(QList<TModalRequest> &requests, QList<TModalReply> &replies);
// What a test leaves in the lists every document shares, and its dialog answers.
void ForgetDocuments();

// Writes a file and opens it as the active document; none when that failed.
TformChild *OpenWrittenFile(TformMain &main, const QString &path, const QByteArray &bytes);
// Shows the main window and opens `text` written to `path` as the active document, the caret
// where "|" stands on the first line (the mark itself is not written); none when that failed.
TformChild *OpenTextWithCaret(TformMain &main, const QString &path, QString text);
