// Texts of the FTP protocol: wire encoding, replies, PWD and MDTM answers, log lines, local names.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Names travel as UTF-8 (RFC 2640). Text from the server is read as UTF-8 when
// it is valid UTF-8, else as Windows-1252 (older servers send their code page).
QByteArray EncodeFtpText(const QString &text);
QString DecodeFtpText(const QByteArray &bytes);

// Whether a command argument may be sent: CR, LF and NUL would end the command
// early or smuggle a second one onto the control connection.
bool IsSafeFtpArgument(const QString &argument);

// The folder of a 257 reply: the text between the first double quote and its
// closing one, with doubled quotes inside standing for one. Empty when the
// reply holds no quoted name.
QString ParseFtpQuotedPath(const QString &replyText);

// A 213 reply of MDTM ("YYYYMMDDhhmmss" with optional fraction) as UTC time;
// invalid when the text is no such time.
QDateTime ParseFtpModifiedTime(const QString &replyText);

// The port of a 227 reply ("h1,h2,h3,h4,p1,p2"); -1 when there is none. The
// host part is deliberately not returned: the data connection goes to the
// control connection's peer.
int ParseFtpPassivePort(const QString &replyText);

// A line of the session log with a password hidden: a line whose first word is
// PASS (any case) followed by a blank becomes "PASS " + one "*" per character
// after the blank + " (sent in plaintext)". A line already masked stays as it is.
QString MaskFtpLogLine(const QString &line);

// Data of one log event cut into lines at each CR (an LF right after a CR is
// dropped, a last piece without CR is a line), each line masked.
QStringList FtpLogLines(const QString &data);
// The same cut without masking, for data whose password is already masked.
QStringList FtpCutLogLines(const QString &data);

// A name from a listing as a local file name inside `folder`: false (and `path`
// untouched) for names that are no single path component: empty, ".", "..",
// or holding "/", "\" or NUL.
bool IsSafeLocalFtpName(const QString &name);
bool FtpLocalPath(const QString &folder, const QString &remoteName, QString &path);
