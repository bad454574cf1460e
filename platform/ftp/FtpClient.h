// The FTP client: one synchronous control connection, passive or active data connections. The
// connection itself lives in the network library (halvetra_net), loaded when a client is first used.
#pragma once

#include "platform/ftp/FtpListParser.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class TFtpSession;

// Every failure of the client. Callers tell a refusal by the server (Reply)
// from a lost connection (ClosedByPeer, Socket, Timeout, NotConnected).
class EFtpError : public std::runtime_error {
public:
  enum TKind {
    Reply,           // the server answered with an error code: ReplyCode
    ClosedByPeer,    // the server closed the control connection (also after 421)
    Socket,          // connecting or a socket operation failed
    Timeout,         // no answer within the read time-out; the connection is closed
    NotConnected,    // a command without a connection
    Busy,            // another command of this client is still running
    Aborted,         // the transfer was aborted through Abort()
    InvalidArgument, // CR, LF or NUL inside an argument; nothing was sent
    LocalFile        // the local file could not be read or written
  };
  EFtpError(TKind kind, const QString &message, int replyCode = 0);
  TKind Kind() const { return FKind; }
  int ReplyCode() const { return FReplyCode; }
  QString Message() const { return FMessage; }
  bool IsConnectionError() const;
  // The remote file that a failed upload left cut off on the server; empty when none.
  QString PartialRemoteFile() const { return FPartialRemoteFile; }
  void SetPartialRemoteFile(const QString &name) { FPartialRemoteFile = name; }

private:
  TKind FKind;
  int FReplyCode;
  QString FMessage;
  QString FPartialRemoteFile;
};

struct TFtpReply {
  int Code = 0;
  QStringList Lines; // every line of the reply, codes included
  QString Text() const; // the text after the code, lines joined by CR LF
};

enum class TFtpTransferType { Ascii, Binary };
enum class TFtpWorkMode { Read, Write };
enum class TFtpStatus { Resolving, Connecting, Connected, Disconnecting, Disconnected };

// The program's one FTP client (the FTP explorer, transfers and the quick
// upload share it). Calls block; while they wait, OnIdle is called every few
// milliseconds so the window stays alive. A call made from inside OnIdle or a
// progress event while another one runs is refused with Busy, never mixed
// into the running exchange; only Abort and Disconnect act at once.
// The settings and events are the client's; its session (the network library's)
// reads and calls them. When that library cannot be loaded, every command
// fails with a Socket error that says so.
class TFtpClient {
public:
  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient &) = delete;
  TFtpClient &operator=(const TFtpClient &) = delete;

  QString Host;
  int Port = 21;
  QString Username;
  QString Password;
  bool Passive = true;
  int ConnectTimeout = 30000; // ms
  int ReadTimeout = 60000;    // ms without any byte from the server

  std::function<void(TFtpStatus, const QString &)> OnStatus;
  std::function<void()> OnConnected;     // the control connection is up, before login
  std::function<void()> OnAfterClientLogin;
  std::function<void()> OnDisconnected;
  std::function<void(TFtpWorkMode, qint64)> OnWorkBegin; // maximum, 0 when unknown
  std::function<void(TFtpWorkMode, qint64)> OnWork;      // bytes so far
  std::function<void(TFtpWorkMode)> OnWorkEnd;
  std::function<void(const QString &)> OnReceived; // replies as received
  std::function<void(const QString &)> OnSent;     // commands as sent, the password masked
  std::function<void()> OnIdle;

  // Connects and logs in; a refused login throws Reply (530) and closes the
  // connection, so the caller may connect again with another password.
  void Connect();
  // Sends QUIT when possible and closes; never throws.
  void Disconnect();
  // Whether the session is still there: notices a close by the server and a
  // waiting 421 reply (server time-out) without sending anything. True while a
  // command runs.
  bool Connected();
  bool Busy() const;

  TFtpTransferType TransferType() const { return FTransferType; }
  void SetTransferType(TFtpTransferType type) { FTransferType = type; }

  QString Pwd();
  void ChangeDir(const QString &folder);
  void MakeDir(const QString &folder);
  void RemoveDir(const QString &folder);
  void Delete(const QString &fileName);
  void Rename(const QString &from, const QString &to);
  void Noop();
  // Size in bytes, -1 when the server refuses to tell.
  qint64 Size(const QString &fileName);
  // Modification time (UTC), invalid when the server refuses to tell.
  QDateTime FileDate(const QString &fileName);
  // Any command; every reply is accepted and returned ("SITE CHMOD 644 x").
  TFtpReply Quote(const QString &command);

  // The lines of a LIST (specifier "-a" or a path).
  QStringList List(const QString &specifier = QString());
  QList<TFtpListItem> ListItems(const QString &specifier = QString());

  // Downloads into a temporary file beside `localFile` that replaces it only
  // when the whole file arrived. Without `overwrite` an existing file is an
  // error. In ASCII mode the wire's CR LF line breaks arrive as LF, the local
  // convention; other bytes arrive as they are.
  void Get(const QString &remoteName, const QString &localFile, bool overwrite = true);
  // Uploads; in ASCII mode bare LF line breaks go out as CR LF. A STOR that
  // fails once the server took it (abort, lost connection, refusal at the end)
  // deletes the cut-off remote file; when that cannot be done, the error names
  // it in PartialRemoteFile. A failed APPE leaves the file as it is.
  void Put(const QString &localFile, const QString &remoteName, bool append = false);
  // Stops the running transfer (callable from a progress event): the server
  // gets ABOR and the call throws Aborted.
  void Abort();

  const TFtpReply &LastReply() const;

private:
  // The session, made by the network library on first use; throws Socket when it cannot be loaded.
  TFtpSession &Session();

  std::unique_ptr<TFtpSession> FSession;
  TFtpTransferType FTransferType = TFtpTransferType::Binary;
};

// The connection of a TFtpClient, made by the network library (halvetra_net): the
// commands of TFtpClient with their meaning there, on the client's settings and events.
class TFtpSession {
public:
  virtual ~TFtpSession() = default;
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool Connected() = 0;
  virtual bool Busy() const = 0;
  virtual QString Pwd() = 0;
  virtual void ChangeDir(const QString &folder) = 0;
  virtual void MakeDir(const QString &folder) = 0;
  virtual void RemoveDir(const QString &folder) = 0;
  virtual void Delete(const QString &fileName) = 0;
  virtual void Rename(const QString &from, const QString &to) = 0;
  virtual void Noop() = 0;
  virtual qint64 Size(const QString &fileName) = 0;
  virtual QDateTime FileDate(const QString &fileName) = 0;
  virtual TFtpReply Quote(const QString &command) = 0;
  virtual QStringList List(const QString &specifier) = 0;
  virtual void Get(const QString &remoteName, const QString &localFile, bool overwrite) = 0;
  virtual void Put(const QString &localFile, const QString &remoteName, bool append) = 0;
  virtual void Abort() = 0;
  virtual const TFtpReply &LastReply() const = 0;
};

// The network library's entry for FTP: a new session of `client`.
inline constexpr char kFtpSessionEntry[] = "hvNewFtpSession";
using TNewFtpSession = TFtpSession *(*)(TFtpClient &client);
