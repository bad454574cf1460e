// The FTP connection of a TFtpClient on Qt's sockets: the FTP part of the network library (halvetra_net).
#include "platform/ftp/FtpClient.h"

#include "platform/ftp/FtpText.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>

namespace {

// How long one wait blocks before the idle hook runs again.
constexpr int kSlice = 20;
// The most that one read takes from the data connection or the local file; progress is reported
// once per such read.
constexpr qint64 kChunk = 64 * 1024;

QString StatusText(TFtpStatus status, const QString &argument) {
  switch (status) {
  case TFtpStatus::Resolving: return QStringLiteral("Resolving hostname %1.").arg(argument);
  case TFtpStatus::Connecting: return QStringLiteral("Connecting to %1.").arg(argument);
  case TFtpStatus::Connected: return QStringLiteral("Connected.");
  case TFtpStatus::Disconnecting: return QStringLiteral("Disconnecting.");
  case TFtpStatus::Disconnected: return QStringLiteral("Disconnected.");
  }
  return QString();
}

// Names go into command lines, where a line break would start another command.
void RequireSafeName(const QString &name) {
  if (!IsSafeFtpArgument(name))
    throw EFtpError(EFtpError::InvalidArgument, QStringLiteral("A name must not hold CR, LF or NUL."));
}

bool Contains(std::initializer_list<int> codes, int code) {
  for (int c : codes)
    if (c == code)
      return true;
  return false;
}

// Brings line breaks to CR LF across chunk borders: a bare LF gets its CR,
// CR LF stays as it is.
class TCrLfWriter {
public:
  // The last byte is remembered between calls, so a break cut in two by a chunk border stays one
  // break: "a\r" and then "\nb\n" give "a\r" and "\nb\r\n".
  QByteArray Convert(const QByteArray &chunk) {
    QByteArray out;
    // Leaves room for one added CR in every 16 bytes; text with shorter lines only makes the array
    // grow.
    out.reserve(chunk.size() + chunk.size() / 16 + 1);
    for (const char c : chunk) {
      if (c == '\n' && !FLastWasCr)
        out.append('\r');
      out.append(c);
      FLastWasCr = c == '\r';
    }
    return out;
  }

private:
  // Whether the byte before the current one was a CR. It belongs to one stream, so each upload
  // needs a writer of its own.
  bool FLastWasCr = false;
};

// The wire's CR LF line breaks as local LF ones; the counterpart of TCrLfWriter for downloads.
// A CR at the end of a chunk waits for the next one; Finish hands out one still waiting.
class TLfWriter {
public:
  // A CR is held back until the byte after it is known: "a\r\nb\rc" becomes "a\nb\rc", and CR CR
  // LF becomes CR LF.
  QByteArray Convert(const QByteArray &chunk) {
    QByteArray out;
    out.reserve(chunk.size() + 1);
    for (const char c : chunk) {
      if (FPendingCr && c != '\n')
        out.append('\r');
      // The earlier CR has been settled above; only now may the flag be set for this byte.
      FPendingCr = c == '\r';
      if (!FPendingCr)
        out.append(c);
    }
    return out;
  }
  // To be called once after the last chunk; without it a file that ends in a lone CR would lose
  // that byte. Gives an empty array when nothing is waiting.
  QByteArray Finish() {
    const bool pending = FPendingCr;
    FPendingCr = false;
    return pending ? QByteArray("\r") : QByteArray();
  }

private:
  bool FPendingCr = false;
};

// Size announced by a 150 reply: "... (1234 bytes)".
qint64 AnnouncedSize(const TFtpReply &reply) {
  // Without such a text the result is 0, which OnWorkBegin takes as an unknown size.
  static const QRegularExpression re(QStringLiteral("\\((\\d+) bytes\\)"));
  const QRegularExpressionMatch m = re.match(reply.Text());
  return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

bool SamePeer(const QHostAddress &a, const QHostAddress &b) {
  bool ok4a = false, ok4b = false;
  const quint32 va = a.toIPv4Address(&ok4a);
  const quint32 vb = b.toIPv4Address(&ok4b);
  if (ok4a && ok4b)
    return va == vb;
  return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

// The session of one TFtpClient: its control connection and the data connections of its transfers.
class TFtpConnection final : public TFtpSession {
public:
  explicit TFtpConnection(TFtpClient &client);
  ~TFtpConnection() override;

  void Connect() override;
  void Disconnect() override;
  bool Connected() override;
  bool Busy() const override { return FBusy; }
  QString Pwd() override;
  void ChangeDir(const QString &folder) override;
  void MakeDir(const QString &folder) override;
  void RemoveDir(const QString &folder) override;
  void Delete(const QString &fileName) override;
  void Rename(const QString &from, const QString &to) override;
  void Noop() override;
  qint64 Size(const QString &fileName) override;
  QDateTime FileDate(const QString &fileName) override;
  TFtpReply Quote(const QString &command) override;
  QStringList List(const QString &specifier) override;
  void Get(const QString &remoteName, const QString &localFile, bool overwrite) override;
  void Put(const QString &localFile, const QString &remoteName, bool append) override;
  void Abort() override;
  const TFtpReply &LastReply() const override { return FLastReply; }

private:
  class TBusyGuard;
  friend class TBusyGuard;

  void Login();
  void CloseConnection(bool notify);
  void EnsureConnected();
  void Idle();
  void SendLine(const QString &line);
  TFtpReply ReadReply(int timeout = -1);
  TFtpReply Command(const QString &line, std::initializer_list<int> okCodes);
  TFtpReply CheckedCommand(const QString &verb, const QString &argument, std::initializer_list<int> okCodes);
  void DrainStaleReplies();
  bool ReadControlLine(QByteArray &line, int timeout);
  void ThrowConnectionLost();
  void ApplyTransferType();

  QTcpSocket *OpenDataConnection(const QString &command, TFtpReply &started, QTcpServer **server);
  void FinishAbort(QTcpSocket *data);
  // Closes the session and throws Timeout.
  [[noreturn]] void ThrowTimedOut(const QString &text);
  // An Abort() sends ABOR and throws Aborted; ThrowIfInterrupted also throws when the session
  // was closed meanwhile.
  void ThrowIfAborted(QTcpSocket &data);
  void ThrowIfInterrupted(QTcpSocket &data);
  // One transfer on a data connection, for both directions: the connection opened by `command`,
  // the work events of `mode` around `move` when `countWork` (the total is the size the server
  // announced when `total` is empty), and the reply that ends the transfer checked. `move` moves
  // the bytes.
  void RunTransfer(const QString &command, TFtpWorkMode mode, bool countWork, std::optional<qint64> total,
                   const std::function<void(QTcpSocket &)> &move);
  void ReceiveData(const QString &command, QIODevice &sink, bool countWork, bool toLf);
  void SendData(const QString &command, QIODevice &source, qint64 total);

  // The settings read and the events called.
  TFtpClient &FClient;
  // Owned here; null until the first Connect, which replaces it each time. After a close the
  // object stays, unconnected, so its state has to be checked as well as the pointer.
  QTcpSocket *FControl = nullptr;
  // Control bytes received but not yet taken as lines; it may hold several replies or the
  // beginning of one.
  QByteArray FBuffer;
  TFtpReply FLastReply;
  TFtpTransferType FServerType = TFtpTransferType::Ascii; // what the server last heard
  // False after a login or a close; FServerType means nothing then and TYPE has to be sent again.
  bool FTypeKnown = false;
  // Set by TBusyGuard, and by hand in Disconnect and Connected, which must not throw Busy.
  bool FBusy = false;
  // Set by Abort and acted on by the transfer loops; the guard clears it at both ends of a
  // command, so it cannot reach the next one.
  bool FAbortRequested = false;
  // Set when Disconnect is called inside a running command, so that the waiting loops end; the
  // next guard clears it.
  bool FDisconnectRequested = false;
  // True only after the login was accepted; the socket can be connected while this is still false.
  bool FLoggedIn = false;
  bool FDataStarted = false; // the server accepted the last transfer command (125 or 150)
};

// Marks the client busy for one command; a second command meanwhile is refused.
class TFtpConnection::TBusyGuard {
public:
  // The check comes before the flags are touched. When it throws, the destructor does not run, so
  // the command already running keeps its busy mark and its abort request.
  explicit TBusyGuard(TFtpConnection &connection) : FConnection(connection) {
    if (FConnection.FBusy)
      throw EFtpError(EFtpError::Busy, QStringLiteral("Another FTP command is still running."));
    FConnection.FBusy = true;
    FConnection.FAbortRequested = false;
    FConnection.FDisconnectRequested = false;
  }
  ~TBusyGuard() {
    FConnection.FBusy = false;
    FConnection.FAbortRequested = false;
  }

private:
  TFtpConnection &FConnection;
};

TFtpConnection::TFtpConnection(TFtpClient &client) : FClient(client) {}

// The client has let go of its events by now: closing reports nothing.
TFtpConnection::~TFtpConnection() { delete FControl; }

// The hook may call Abort or Disconnect on this very session, so loops that call this have to look
// at the flags and the socket state again afterwards.
void TFtpConnection::Idle() {
  if (FClient.OnIdle)
    FClient.OnIdle();
}

// The flag is tested first, so a command whose connection was closed by Disconnect in its midst
// fails with ClosedByPeer and not with NotConnected.
void TFtpConnection::EnsureConnected() {
  if (FDisconnectRequested)
    throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("The connection was closed."));
  if (!FControl || FControl->state() != QAbstractSocket::ConnectedState || !FLoggedIn)
    throw EFtpError(EFtpError::NotConnected, QStringLiteral("Not connected."));
}

// May be called again on a closed session: the first call leaves the socket unconnected and
// FLoggedIn false, so a second one reports nothing. Error paths rely on this, as several of them
// can close the same connection.
void TFtpConnection::CloseConnection(bool notify) {
  if (!FControl)
    return;
  // Taken before the abort below, which changes the state it is judged by.
  const bool wasUp = FLoggedIn || FControl->state() != QAbstractSocket::UnconnectedState;
  if (wasUp && notify && FClient.OnStatus)
    FClient.OnStatus(TFtpStatus::Disconnecting, StatusText(TFtpStatus::Disconnecting, QString()));
  FControl->abort();
  // Left-over bytes, the login and the transfer type belong to the old connection; kept, they
  // would be taken for those of the next one.
  FBuffer.clear();
  FLoggedIn = false;
  FTypeKnown = false;
  if (wasUp && notify) {
    if (FClient.OnStatus)
      FClient.OnStatus(TFtpStatus::Disconnected, StatusText(TFtpStatus::Disconnected, QString()));
    if (FClient.OnDisconnected)
      FClient.OnDisconnected();
  }
}

void TFtpConnection::ThrowConnectionLost() {
  CloseConnection(true);
  throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("Connection closed gracefully."));
}

// Takes the next line, without its break, from FBuffer and fills the buffer from the socket as
// needed. The time-out counts silence, in ms, and starts anew with any byte received. False means
// time-out, and a partial line then stays in the buffer; a closed connection throws.
bool TFtpConnection::ReadControlLine(QByteArray &line, int timeout) {
  QElapsedTimer quiet;
  quiet.start();
  for (;;) {
    // Buffered lines are handed out before the socket state is looked at, so several replies that
    // came together are read one by one.
    const qsizetype eol = FBuffer.indexOf('\n');
    if (eol >= 0) {
      line = FBuffer.left(eol);
      if (line.endsWith('\r'))
        line.chop(1);
      FBuffer.remove(0, eol + 1);
      return true;
    }
    if (FDisconnectRequested || !FControl)
      throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("The connection was closed."));
    if (FControl->bytesAvailable() > 0) {
      FBuffer += FControl->readAll();
      quiet.restart();
      continue;
    }
    if (FControl->state() != QAbstractSocket::ConnectedState)
      ThrowConnectionLost();
    if (FControl->waitForReadyRead(kSlice)) {
      FBuffer += FControl->readAll();
      quiet.restart();
      continue;
    }
    // The wait can fail because the server closed just after its last words. Those bytes are
    // fetched first, so that a final reply such as 421 is still read and not reported as a bare
    // loss of connection.
    if (FControl->state() != QAbstractSocket::ConnectedState) {
      FBuffer += FControl->readAll();
      if (FBuffer.contains('\n'))
        continue;
      ThrowConnectionLost();
    }
    if (quiet.elapsed() >= timeout)
      return false;
    Idle();
  }
}

// Without a time-out the client's ReadTimeout holds, and silence closes the session and throws.
// With one, silence is allowed: the result has code 0, and the connection stays open. A 421 throws
// in both cases.
TFtpReply TFtpConnection::ReadReply(int timeout) {
  const bool soft = timeout >= 0;
  if (!soft)
    timeout = FClient.ReadTimeout;
  TFtpReply reply;
  QByteArray raw;
  auto nextLine = [&]() -> bool {
    if (ReadControlLine(raw, timeout))
      return true;
    if (soft)
      return false;
    ThrowTimedOut(QStringLiteral("Read timed out."));
  };
  if (!nextLine())
    return reply;
  QString line = DecodeFtpText(raw);
  reply.Lines += line;
  const QString code = line.left(3);
  // A line that does not begin with three digits gives code 0, which is in no list of accepted
  // codes and so fails as a refusal in Command.
  bool numeric = code.size() == 3;
  for (const QChar c : code)
    numeric = numeric && c.isDigit();
  if (numeric && line.size() > 3 && line[3] == u'-') {
    // A multi-line reply ends with the line that starts with the code and a blank.
    for (;;) {
      // A permitted time-out in the middle of a reply drops the lines read so far; FLastReply
      // keeps the reply before.
      if (!nextLine())
        return TFtpReply();
      line = DecodeFtpText(raw);
      reply.Lines += line;
      // After "220-Welcome" a line "220-Rules" goes on, while "220 Ready" or a bare "220" ends the
      // reply.
      if (line.startsWith(code) && (line.size() == 3 || line[3] == u' '))
        break;
    }
  }
  reply.Code = numeric ? code.toInt() : 0;
  if (FClient.OnReceived)
    FClient.OnReceived(reply.Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // Stored before the 421 check, so LastReply also shows the reply that ended the session.
  FLastReply = reply;
  if (reply.Code == 421) {
    // The server is closing the session (idle time-out, shutdown).
    CloseConnection(true);
    throw EFtpError(EFtpError::ClosedByPeer, reply.Text(), 421);
  }
  return reply;
}

// Sends one line and returns when the socket has written it out; reading the answer is the
// caller's part. It asks for a connected socket but not for a login, because Login itself sends
// through it.
void TFtpConnection::SendLine(const QString &line) {
  if (!IsSafeFtpArgument(line))
    throw EFtpError(EFtpError::InvalidArgument,
                    QStringLiteral("A command must not hold CR, LF or NUL."));
  if (!FControl || FControl->state() != QAbstractSocket::ConnectedState)
    throw EFtpError(EFtpError::NotConnected, QStringLiteral("Not connected."));
  FControl->write(EncodeFtpText(line) + "\r\n");
  if (FClient.OnSent)
    FClient.OnSent(MaskFtpLogLine(line) + QStringLiteral("\r\n"));
  QElapsedTimer timer;
  timer.start();
  // write() only queues the bytes; the waits push them out. The timer is not restarted, so
  // ReadTimeout limits the whole line here.
  while (FControl->bytesToWrite() > 0) {
    if (!FControl->waitForBytesWritten(kSlice)) {
      if (FControl->state() != QAbstractSocket::ConnectedState)
        ThrowConnectionLost();
      if (timer.elapsed() >= FClient.ReadTimeout)
        ThrowTimedOut(QStringLiteral("Write timed out."));
      Idle();
    }
  }
}

void TFtpConnection::DrainStaleReplies() {
  // Replies nobody waits for (a late answer to ABOR, a 421 of an idle
  // session) must not be taken for the answer to the next command.
  if (FControl->bytesAvailable() > 0 || FControl->waitForReadyRead(0))
    FBuffer += FControl->readAll();
  // Runs only while a complete line is there, so a quiet server costs no wait. These replies go
  // through OnReceived and FLastReply like others, and a waiting 421 throws from here.
  while (FBuffer.contains('\n'))
    ReadReply();
  if (FControl->state() != QAbstractSocket::ConnectedState)
    ThrowConnectionLost();
}

// One exchange: check the session, clear old replies, send, read, compare the code. It takes no
// busy guard, as its callers already hold one and may run several exchanges under it. A code
// outside the list throws Reply with the server's text.
TFtpReply TFtpConnection::Command(const QString &line, std::initializer_list<int> okCodes) {
  EnsureConnected();
  DrainStaleReplies();
  SendLine(line);
  TFtpReply reply = ReadReply();
  if (!Contains(okCodes, reply.Code))
    throw EFtpError(EFtpError::Reply, reply.Text(), reply.Code);
  return reply;
}

// An empty argument sends the verb alone, without a trailing blank; "CWD" with "pub" sends "CWD
// pub".
TFtpReply TFtpConnection::CheckedCommand(const QString &verb, const QString &argument,
                                     std::initializer_list<int> okCodes) {
  RequireSafeName(argument);
  return Command(argument.isEmpty() ? verb : verb + u' ' + argument, okCodes);
}

void TFtpConnection::Connect() {
  {
    TBusyGuard guard(*this);
    // An earlier session is dropped without events, since the caller asked for a new connection
    // and not for an end.
    CloseConnection(false);
    delete FControl;
    FControl = new QTcpSocket;
    if (FClient.OnStatus)
      FClient.OnStatus(TFtpStatus::Resolving, StatusText(TFtpStatus::Resolving, FClient.Host));
    FControl->connectToHost(FClient.Host, quint16(FClient.Port), QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
    QElapsedTimer timer;
    timer.start();
    // Keeps the Connecting status to one report, however often the loop comes round.
    bool announced = false;
    while (FControl->state() != QAbstractSocket::ConnectedState) {
      if (!announced && FControl->state() == QAbstractSocket::ConnectingState) {
        announced = true;
        if (FClient.OnStatus)
          FClient.OnStatus(TFtpStatus::Connecting, StatusText(TFtpStatus::Connecting, FClient.Host));
      }
      if (FControl->waitForConnected(kSlice))
        break;
      if (FControl->state() == QAbstractSocket::UnconnectedState ||
          timer.elapsed() >= FClient.ConnectTimeout || FDisconnectRequested) {
        const QString why = FControl->state() == QAbstractSocket::UnconnectedState
                                ? FControl->errorString()
                                : QStringLiteral("Connect timed out.");
        FControl->abort();
        throw EFtpError(EFtpError::Socket, why);
      }
      Idle();
    }
    if (FClient.OnStatus)
      FClient.OnStatus(TFtpStatus::Connected, StatusText(TFtpStatus::Connected, QString()));
    if (FClient.OnConnected)
      FClient.OnConnected();
    try {
      TFtpReply greeting = ReadReply();
      // 120 announces a delay; the real greeting follows as a reply of its own.
      if (greeting.Code == 120)
        greeting = ReadReply();
      if (greeting.Code != 220)
        throw EFtpError(EFtpError::Reply, greeting.Text(), greeting.Code);
      Login();
    } catch (...) {
      // Whatever fails from the greeting on must not leave a connection without a login. When
      // ReadReply has already closed it, this reports nothing more.
      CloseConnection(true);
      throw;
    }
  }
  // Called after the guard's block has ended, so the handler can run commands; inside the block
  // they would be refused with Busy.
  if (FClient.OnAfterClientLogin)
    FClient.OnAfterClientLogin();
}

// Both values are checked before USER goes out, so a bad password does not leave a login half
// done. PASS is sent only after 331; a server that answers USER with 230 needs none. The replies
// are read directly, because Command demands the login that is only being made here.
void TFtpConnection::Login() {
  if (!IsSafeFtpArgument(FClient.Username) || !IsSafeFtpArgument(FClient.Password))
    throw EFtpError(EFtpError::InvalidArgument,
                    QStringLiteral("User name and password must not hold CR, LF or NUL."));
  SendLine(QStringLiteral("USER ") + FClient.Username);
  TFtpReply reply = ReadReply();
  if (reply.Code == 331) {
    SendLine(QStringLiteral("PASS ") + FClient.Password);
    reply = ReadReply();
  }
  if (reply.Code != 230 && reply.Code != 202)
    throw EFtpError(EFtpError::Reply, reply.Text(), reply.Code);
  FLoggedIn = true;
  FTypeKnown = false;
}

void TFtpConnection::Disconnect() {
  if (!FControl)
    return;
  if (FBusy) {
    // Called from inside a running command (a progress event): the command
    // finds the connection gone and fails.
    FDisconnectRequested = true;
    CloseConnection(true);
    return;
  }
  if (FLoggedIn && FControl->state() == QAbstractSocket::ConnectedState) {
    // Set by hand, so that a command started from OnIdle during the QUIT is refused. Errors are
    // swallowed, as the connection is closed below in any case.
    FBusy = true;
    try {
      DrainStaleReplies();
      SendLine(QStringLiteral("QUIT"));
      // Waits at most two seconds of silence for the farewell; a server that gives none causes no
      // error.
      ReadReply(2000);
    } catch (const EFtpError &) {
    }
    FBusy = false;
  }
  CloseConnection(true);
}

bool TFtpConnection::Connected() {
  if (FBusy)
    return true;
  if (!FControl)
    return false;
  if (FControl->state() != QAbstractSocket::ConnectedState) {
    CloseConnection(true);
    return false;
  }
  // Marks the session busy while old replies are read, because that calls event handlers; a nested
  // Connected then answers true at once and does not start a second read.
  FBusy = true;
  bool up = true;
  try {
    DrainStaleReplies();
  } catch (const EFtpError &) {
    up = false;
  }
  FBusy = false;
  // When the drain has already closed the connection, the close here raises no second
  // OnDisconnected.
  if (!up || FControl->state() != QAbstractSocket::ConnectedState) {
    CloseConnection(true);
    return false;
  }
  return FLoggedIn;
}

// Sends TYPE only when the server's type is unknown or differs from the client's. The new type is
// noted after the 200; a refusal throws before that and leaves the old note standing.
void TFtpConnection::ApplyTransferType() {
  if (FTypeKnown && FServerType == FClient.TransferType())
    return;
  Command(FClient.TransferType() == TFtpTransferType::Ascii ? QStringLiteral("TYPE A")
                                                   : QStringLiteral("TYPE I"),
          {200});
  FServerType = FClient.TransferType();
  FTypeKnown = true;
}

QString TFtpConnection::Pwd() {
  TBusyGuard guard(*this);
  const TFtpReply reply = Command(QStringLiteral("PWD"), {257});
  const QString path = ParseFtpQuotedPath(reply.Text());
  // A reply without a readable quoted path is handed back as its whole text.
  return path.isEmpty() ? reply.Text() : path;
}

void TFtpConnection::ChangeDir(const QString &folder) {
  TBusyGuard guard(*this);
  CheckedCommand(QStringLiteral("CWD"), folder, {250, 200});
}

void TFtpConnection::MakeDir(const QString &folder) {
  TBusyGuard guard(*this);
  CheckedCommand(QStringLiteral("MKD"), folder, {257, 250});
}

void TFtpConnection::RemoveDir(const QString &folder) {
  TBusyGuard guard(*this);
  CheckedCommand(QStringLiteral("RMD"), folder, {250});
}

void TFtpConnection::Delete(const QString &fileName) {
  TBusyGuard guard(*this);
  CheckedCommand(QStringLiteral("DELE"), fileName, {250});
}

void TFtpConnection::Rename(const QString &from, const QString &to) {
  TBusyGuard guard(*this);
  // Checked before RNFR goes out; found later, a bad new name would leave the server waiting for
  // an RNTO that does not come.
  RequireSafeName(to);
  CheckedCommand(QStringLiteral("RNFR"), from, {350});
  CheckedCommand(QStringLiteral("RNTO"), to, {250});
}

void TFtpConnection::Noop() {
  TBusyGuard guard(*this);
  Command(QStringLiteral("NOOP"), {200});
}

qint64 TFtpConnection::Size(const QString &fileName) {
  TBusyGuard guard(*this);
  EnsureConnected();
  // The size a server tells can depend on the transfer type, so TYPE is settled first. It stands
  // outside the try: a refused TYPE throws and does not become -1.
  ApplyTransferType();
  try {
    const TFtpReply reply = CheckedCommand(QStringLiteral("SIZE"), fileName, {213});
    bool ok = false;
    const qint64 size = reply.Text().trimmed().toLongLong(&ok);
    // "213 1234" gives 1234; a text that is not a number counts as unknown.
    return ok ? size : -1;
  } catch (const EFtpError &e) {
    // Only a refusal by the server means "unknown"; a lost connection or a time-out has to reach
    // the caller.
    if (e.Kind() == EFtpError::Reply)
      return -1;
    throw;
  }
}

QDateTime TFtpConnection::FileDate(const QString &fileName) {
  TBusyGuard guard(*this);
  try {
    const TFtpReply reply = CheckedCommand(QStringLiteral("MDTM"), fileName, {213});
    return ParseFtpModifiedTime(reply.Text());
  } catch (const EFtpError &e) {
    // As in Size, only a refusal becomes an invalid date; other errors go on.
    if (e.Kind() == EFtpError::Reply)
      return QDateTime();
    throw;
  }
}

// Reads the reply without judging its code, so a 500 is returned like a 200. A 421 still throws,
// as ReadReply ends the session on it.
TFtpReply TFtpConnection::Quote(const QString &command) {
  TBusyGuard guard(*this);
  EnsureConnected();
  if (!IsSafeFtpArgument(command))
    throw EFtpError(EFtpError::InvalidArgument,
                    QStringLiteral("A command must not hold CR, LF or NUL."));
  DrainStaleReplies();
  SendLine(command);
  return ReadReply();
}

// Opens the data connection and gets the transfer command accepted. In passive mode the socket
// connects before the command is sent; in active mode the port is opened and announced first, and
// the server's connection is taken after its 125 or 150. The caller owns the returned socket and
// the listener, which is null in passive mode.
QTcpSocket *TFtpConnection::OpenDataConnection(const QString &command, TFtpReply &started,
                                           QTcpServer **listener) {
  std::unique_ptr<QTcpSocket> data;
  std::unique_ptr<QTcpServer> server;
  if (FClient.Passive) {
    const TFtpReply reply = Command(QStringLiteral("PASV"), {227});
    const int port = ParseFtpPassivePort(reply.Text());
    if (port < 0)
      throw EFtpError(EFtpError::Reply, QStringLiteral("Unreadable PASV reply."), reply.Code);
    // The address inside the reply is not trusted: the data connection goes to
    // the host this session talks to.
    data = std::make_unique<QTcpSocket>();
    data->connectToHost(FControl->peerAddress(), quint16(port));
    QElapsedTimer timer;
    timer.start();
    while (data->state() != QAbstractSocket::ConnectedState) {
      if (data->waitForConnected(kSlice))
        break;
      if (data->state() == QAbstractSocket::UnconnectedState || timer.elapsed() >= FClient.ConnectTimeout)
        throw EFtpError(EFtpError::Socket, QStringLiteral("Data connection failed: ") +
                                               data->errorString());
      if (FDisconnectRequested)
        throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("The connection was closed."));
      Idle();
    }
  } else {
    server = std::make_unique<QTcpServer>();
    const QHostAddress local = FControl->localAddress();
    bool ok = false;
    const quint32 ip = local.toIPv4Address(&ok);
    // Port 0 lets the system choose a free one. PORT has room for four address bytes only, so a
    // local address that is not IPv4 ends here.
    if (!ok || !server->listen(local, 0))
      throw EFtpError(EFtpError::Socket, QStringLiteral("Cannot open a port for the server."));
    const quint16 port = server->serverPort();
    Command(QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                .arg(ip >> 24)
                .arg((ip >> 16) & 255)
                .arg((ip >> 8) & 255)
                .arg(ip & 255)
                .arg(port >> 8)
                .arg(port & 255),
            {200});
  }
  SendLine(command);
  started = ReadReply();
  // A refusal, such as 550 for a missing file, throws here; the smart pointers then close the
  // socket and the listener.
  if (started.Code != 125 && started.Code != 150)
    throw EFtpError(EFtpError::Reply, started.Text(), started.Code);
  if (!FClient.Passive) {
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
      if (server->hasPendingConnections() || server->waitForNewConnection(kSlice)) {
        data.reset(server->nextPendingConnection());
        // Only the server of this session may deliver the data.
        if (data && SamePeer(data->peerAddress(), FControl->peerAddress()))
          break;
        data.reset();
        continue;
      }
      if (quiet.elapsed() >= FClient.ReadTimeout)
        ThrowTimedOut(QStringLiteral("The server did not connect."));
      if (FDisconnectRequested)
        throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("The connection was closed."));
      Idle();
    }
    // The accepted socket is a child of the server object. Without this, deleting the listener
    // would delete the socket too, and its own pointer would delete it again.
    data->setParent(nullptr);
  }
  *listener = server.release();
  return data.release();
}

// The session is closed because a late answer could otherwise be taken for the answer to the next
// command.
void TFtpConnection::ThrowTimedOut(const QString &text) {
  CloseConnection(true);
  throw EFtpError(EFtpError::Timeout, text);
}

// Stops the transfer but tries to keep the control connection usable by reading the replies that
// belong to it. Errors on the way are swallowed, so that the caller can throw the reason it came
// with.
void TFtpConnection::FinishAbort(QTcpSocket *data) {
  try {
    SendLine(QStringLiteral("ABOR"));
    data->abort();
    // The transfer's own reply (426 when it was cut, 226 when it had ended)
    // and the answer to ABOR; a server may send only the latter.
    const TFtpReply first = ReadReply(5000);
    // After a 4xx for the cut transfer the answer to ABOR is still due and gets up to five
    // seconds. A 226 or 250 may itself be that answer, so a further one is awaited for only 300
    // ms; if it comes later, DrainStaleReplies takes it before the next command.
    if (first.Code >= 400 && first.Code < 500)
      ReadReply(5000);
    else if (first.Code == 226 || first.Code == 250)
      ReadReply(300);
  } catch (const EFtpError &) {
    data->abort();
  }
}

void TFtpConnection::ThrowIfAborted(QTcpSocket &data) {
  if (!FAbortRequested)
    return;
  FinishAbort(&data);
  throw EFtpError(EFtpError::Aborted, QStringLiteral("Transfer aborted."));
}

void TFtpConnection::ThrowIfInterrupted(QTcpSocket &data) {
  // An abort is looked at first, so when both were asked for, the call ends with Aborted.
  ThrowIfAborted(data);
  if (FDisconnectRequested)
    throw EFtpError(EFtpError::ClosedByPeer, QStringLiteral("The connection was closed."));
}

void TFtpConnection::RunTransfer(const QString &command, TFtpWorkMode mode, bool countWork,
                             std::optional<qint64> total, const std::function<void(QTcpSocket &)> &move) {
  EnsureConnected();
  ApplyTransferType();
  TFtpReply started;
  QTcpServer *listener = nullptr;
  // Must be false until the server has taken the command: Put decides by it whether a cut-off
  // remote file can exist.
  FDataStarted = false;
  std::unique_ptr<QTcpSocket> data(OpenDataConnection(command, started, &listener));
  std::unique_ptr<QTcpServer> server(listener);
  FDataStarted = true;
  // The end is reported however the transfer ends, once its beginning was.
  struct TWorkScope {
    TFtpClient *Client;
    TFtpWorkMode Mode;
    bool Active;
    ~TWorkScope() {
      if (Active && Client->OnWorkEnd)
        Client->OnWorkEnd(Mode);
    }
  } scope{&FClient, mode, countWork};
  // An upload passes its file size; a download takes it from the reply, so "(1234 bytes)" gives
  // 1234 and a reply without it gives 0.
  if (countWork && FClient.OnWorkBegin)
    FClient.OnWorkBegin(mode, total ? *total : AnnouncedSize(started));
  move(*data);
  // The end of the data alone does not prove success. Only 226 or 250 does, and a throw here keeps
  // Get from committing its file.
  const TFtpReply done = ReadReply();
  if (done.Code != 226 && done.Code != 250)
    throw EFtpError(EFtpError::Reply, done.Text(), done.Code);
}

// Reads until the server closes the data connection, which marks the end of the data. `toLf` turns
// the wire's line breaks into local ones on the way to `sink`.
void TFtpConnection::ReceiveData(const QString &command, QIODevice &sink, bool countWork, bool toLf) {
  RunTransfer(command, TFtpWorkMode::Read, countWork, std::nullopt, [&](QTcpSocket &data) {
    TLfWriter lf;
    const auto write = [&](const QByteArray &out) {
      // A short write means the local side failed. The transfer is aborted first, so that its
      // replies do not stay behind in the control connection.
      if (sink.write(out) != out.size()) {
        FinishAbort(&data);
        throw EFtpError(EFtpError::LocalFile, sink.errorString());
      }
    };
    qint64 count = 0;
    QElapsedTimer quiet;
    quiet.start();
    for (;;) {
      ThrowIfInterrupted(data);
      // Waiting bytes are read before the state is looked at; a server that sends and closes at
      // once would otherwise cost the file its end.
      if (data.bytesAvailable() == 0) {
        if (data.state() != QAbstractSocket::ConnectedState)
          break;
        if (!data.waitForReadyRead(kSlice)) {
          // The wait also fails when the connection closes, and bytes may have come with the
          // close; the loop ends only when there are none.
          if (data.bytesAvailable() == 0 && data.state() != QAbstractSocket::ConnectedState)
            break;
          if (quiet.elapsed() >= FClient.ReadTimeout)
            ThrowTimedOut(QStringLiteral("Read timed out."));
          Idle();
          continue;
        }
      }
      const QByteArray chunk = data.read(kChunk);
      quiet.restart();
      write(toLf ? lf.Convert(chunk) : chunk);
      // Counts the bytes on the wire, before line breaks are converted, to match the size the
      // server announced.
      count += chunk.size();
      if (countWork && FClient.OnWork)
        FClient.OnWork(TFtpWorkMode::Read, count);
      Idle();
    }
    // Hands out a CR held back at the end; in a binary transfer this writes nothing.
    write(lf.Finish());
  });
}

// Sends the source chunk by chunk and closes the data connection to mark the end of the file.
// RunTransfer reads the server's verdict after that.
void TFtpConnection::SendData(const QString &command, QIODevice &source, qint64 total) {
  RunTransfer(command, TFtpWorkMode::Write, true, total, [&](QTcpSocket &data) {
    const bool toCrLf = FClient.TransferType() == TFtpTransferType::Ascii;
    TCrLfWriter crlf;
    qint64 count = 0;
    for (;;) {
      const QByteArray chunk = source.read(kChunk);
      if (chunk.isEmpty()) {
        // An empty read means the end of the file or a read error, and atEnd tells them apart. On
        // an error the server gets ABOR, so that it does not take the part sent for the whole
        // file.
        if (!source.atEnd()) {
          FinishAbort(&data);
          throw EFtpError(EFtpError::LocalFile, source.errorString());
        }
        break;
      }
      data.write(toCrLf ? crlf.Convert(chunk) : chunk);
      QElapsedTimer quiet;
      quiet.start();
      // Waits until the chunk has left before the next is read, so a slow connection does not pile
      // up the file in memory.
      while (data.bytesToWrite() > 0) {
        ThrowIfInterrupted(data);
        if (data.waitForBytesWritten(kSlice)) {
          // The time-out counts from the last progress, not from the start of the chunk.
          quiet.restart();
          continue;
        }
        if (data.state() != QAbstractSocket::ConnectedState)
          throw EFtpError(EFtpError::Socket, QStringLiteral("The data connection was closed."));
        if (quiet.elapsed() >= FClient.ReadTimeout)
          ThrowTimedOut(QStringLiteral("Write timed out."));
        Idle();
      }
      // Counts local bytes without the CRs added in ASCII mode, so that the sum reaches the file
      // size given as the total.
      count += chunk.size();
      if (FClient.OnWork)
        FClient.OnWork(TFtpWorkMode::Write, count);
      Idle();
      // OnWork or the idle hook may just have asked for an abort; after the last chunk the loop
      // above would not run again to see it.
      ThrowIfAborted(data);
    }
    data.disconnectFromHost();
    QElapsedTimer quiet;
    quiet.start();
    // The server confirms only after it has seen the end of the data, so the close is waited for
    // before the final reply is read.
    while (data.state() != QAbstractSocket::UnconnectedState) {
      if (data.waitForDisconnected(kSlice))
        break;
      if (quiet.elapsed() >= FClient.ReadTimeout)
        ThrowTimedOut(QStringLiteral("Write timed out."));
      Idle();
    }
  });
}

// Collects the listing in memory, without work events, and splits it on the raw bytes, so each
// line is decoded by itself. "a\r\nb" gives "a" and "b"; an empty line stays as an empty string.
QStringList TFtpConnection::List(const QString &specifier) {
  TBusyGuard guard(*this);
  RequireSafeName(specifier);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ReceiveData(specifier.isEmpty() ? QStringLiteral("LIST") : QStringLiteral("LIST ") + specifier,
              buffer, false, false);
  QStringList lines;
  const QByteArray &bytes = buffer.data();
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype eol = bytes.indexOf('\n', start);
    // A last line without a break still counts; start then moves past the end and the loop stops.
    if (eol < 0)
      eol = bytes.size();
    QByteArray line = bytes.mid(start, eol - start);
    if (line.endsWith('\r'))
      line.chop(1);
    lines += DecodeFtpText(line);
    start = eol + 1;
  }
  return lines;
}

void TFtpConnection::Get(const QString &remoteName, const QString &localFile, bool overwrite) {
  TBusyGuard guard(*this);
  EnsureConnected();
  RequireSafeName(remoteName);
  if (!overwrite && QFile::exists(localFile))
    throw EFtpError(EFtpError::LocalFile, QStringLiteral("The file exists: ") + localFile);
  QSaveFile file(localFile);
  // Unbuffered: a buffered write that the disk cuts short is flushed only by
  // commit(), which then keeps the cut-off file and reports success.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw EFtpError(EFtpError::LocalFile, file.errorString());
  ReceiveData(QStringLiteral("RETR ") + remoteName, file, true,
              FClient.TransferType() == TFtpTransferType::Ascii);
  // Reached only after the server confirmed the transfer. An exception before this destroys the
  // uncommitted QSaveFile, which drops the temporary file and leaves an existing one as it was.
  if (!file.commit())
    throw EFtpError(EFtpError::LocalFile, file.errorString());
}

void TFtpConnection::Put(const QString &localFile, const QString &remoteName, bool append) {
  TBusyGuard guard(*this);
  EnsureConnected();
  RequireSafeName(remoteName);
  QFile file(localFile);
  if (!file.open(QIODevice::ReadOnly))
    throw EFtpError(EFtpError::LocalFile, file.errorString());
  // Cleared here too, because SendData can throw before RunTransfer clears it, for example on a
  // refused TYPE; a value left from an earlier transfer would then lead to the deletion of an
  // untouched remote file.
  FDataStarted = false;
  try {
    SendData((append ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + remoteName, file,
             file.size());
  } catch (EFtpError &error) {
    // Before the server took the STOR there is no new file to remove; an existing one stays.
    if (append || !FDataStarted)
      throw;
    bool deleted = false;
    // A failure of the clean-up must not replace the error that ended the upload.
    try {
      if (FControl && FControl->state() == QAbstractSocket::ConnectedState && FLoggedIn) {
        // Goes through CheckedCommand, since Delete would ask for a second busy guard and be
        // refused. A pending abort request does not stop it, as only the transfer loops look at
        // that flag.
        CheckedCommand(QStringLiteral("DELE"), remoteName, {250});
        deleted = true;
      }
    } catch (const EFtpError &) {
    }
    if (!deleted)
      error.SetPartialRemoteFile(remoteName);
    // The error was caught by reference, so the same object goes on with the remote name set
    // above.
    throw;
  }
}

// Only leaves a request; the transfer loop sends ABOR when it next looks, so a handler may call
// this in the middle of a read or write. With no command running it does nothing.
void TFtpConnection::Abort() {
  if (FBusy)
    FAbortRequested = true;
}

// C linkage keeps the exported name plain, so that it can be found by kFtpSessionEntry. The caller
// owns the session, and `client` must outlive it because the session holds a reference.
extern "C" Q_DECL_EXPORT TFtpSession *hvNewFtpSession(TFtpClient &client) { return new TFtpConnection(client); }
