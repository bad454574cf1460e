// The FTP client: its errors and replies, and the commands passed on to its session in the network library.
#include "platform/ftp/FtpClient.h"

#include "platform/net/NetLibrary.h"

// Hands FTP commands on to one session object, which the network library makes when the first
// command needs it. Commands go through Session(), which loads the library's entry, calls it with
// this client and keeps the result in FSession for later commands. Disconnecting, aborting and
// asking for the state look at FSession only, so they do not load the library. Failures travel as
// EFtpError, which carries its kind and the server's reply code beside the message.
EFtpError::EFtpError(TKind kind, const QString &message, int replyCode)
    : std::runtime_error(message.toStdString()), FKind(kind), FReplyCode(replyCode),
      FMessage(message) {}

bool EFtpError::IsConnectionError() const {
  return FKind == ClosedByPeer || FKind == Socket || FKind == Timeout || FKind == NotConnected;
}

QString TFtpReply::Text() const {
  QStringList texts;
  // Drops the three digits and the separator: "230 Logged in" gives "Logged in". A line of four
  // characters or fewer gives an empty text.
  for (const QString &line : Lines)
    texts += line.size() > 4 ? line.mid(4) : QString();
  return texts.join(QStringLiteral("\r\n"));
}

TFtpClient::TFtpClient() = default;

TFtpClient::~TFtpClient() {
  // Closing at the end reports to nobody.
  OnDisconnected = nullptr;
  OnStatus = nullptr;
  // The session works on this client's settings and events, so it goes while they still exist.
  FSession.reset();
}

TFtpSession &TFtpClient::Session() {
  if (!FSession) {
    QString error;
    const auto make = reinterpret_cast<TNewFtpSession>(NetLibraryEntry(kFtpSessionEntry, &error));
    // A failed load leaves FSession empty, so the next command tries again.
    if (!make)
      throw EFtpError(EFtpError::Socket, error);
    FSession.reset(make(*this));
  }
  return *FSession;
}

void TFtpClient::Connect() { Session().Connect(); }

void TFtpClient::Disconnect() {
  if (FSession)
    FSession->Disconnect();
}

bool TFtpClient::Connected() { return FSession && FSession->Connected(); }

bool TFtpClient::Busy() const { return FSession && FSession->Busy(); }

QString TFtpClient::Pwd() { return Session().Pwd(); }

void TFtpClient::ChangeDir(const QString &folder) { Session().ChangeDir(folder); }

void TFtpClient::MakeDir(const QString &folder) { Session().MakeDir(folder); }

void TFtpClient::RemoveDir(const QString &folder) { Session().RemoveDir(folder); }

void TFtpClient::Delete(const QString &fileName) { Session().Delete(fileName); }

void TFtpClient::Rename(const QString &from, const QString &to) { Session().Rename(from, to); }

void TFtpClient::Noop() { Session().Noop(); }

qint64 TFtpClient::Size(const QString &fileName) { return Session().Size(fileName); }

QDateTime TFtpClient::FileDate(const QString &fileName) { return Session().FileDate(fileName); }

TFtpReply TFtpClient::Quote(const QString &command) { return Session().Quote(command); }

QStringList TFtpClient::List(const QString &specifier) { return Session().List(specifier); }

QList<TFtpListItem> TFtpClient::ListItems(const QString &specifier) { return ParseFtpListing(List(specifier)); }

void TFtpClient::Get(const QString &remoteName, const QString &localFile, bool overwrite) {
  Session().Get(remoteName, localFile, overwrite);
}

void TFtpClient::Put(const QString &localFile, const QString &remoteName, bool append) {
  Session().Put(localFile, remoteName, append);
}

void TFtpClient::Abort() {
  if (FSession)
    FSession->Abort();
}

const TFtpReply &TFtpClient::LastReply() const {
  // Gives the returned reference something to refer to before there is a session: code 0 and no
  // lines.
  static const TFtpReply none;
  return FSession ? FSession->LastReply() : none;
}
