// Stream connections on local (AF_UNIX) sockets of this user, for the single-instance guard.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

// One end of a local stream connection. A client that asks and waits uses the
// blocking calls (Connect, WriteAll, ReadExactly); a server's end is driven by
// the event loop: ReadyRead when bytes arrived, Write queues, Disconnected once
// the other end is gone.
class TLocalConnection : public QObject {
  Q_OBJECT
public:
  // Takes over `descriptor`, which it makes non-blocking. Only a `watched`
  // connection reads and writes through the event loop; the blocking calls work on both.
  TLocalConnection(int descriptor, bool watched, QObject *parent = nullptr);
  ~TLocalConnection() override;

  // Connects to the socket at `path` within `timeoutMs` for blocking use; null on failure, with
  // the errno value in `error` (ECONNREFUSED: a socket file nobody listens on).
  static std::unique_ptr<TLocalConnection> Connect(const QString &path, int timeoutMs, int *error = nullptr);

  int Descriptor() const { return FDescriptor; }
  bool IsOpen() const { return FDescriptor >= 0; }
  // Whether the process at the other end runs as this user.
  bool PeerIsSameUser() const;

  // Sends everything within `timeoutMs`; false when the connection failed or the time ran out.
  bool WriteAll(const QByteArray &data, int timeoutMs);
  // Waits up to `timeoutMs` for `count` bytes and takes them.
  bool ReadExactly(qint64 count, QByteArray &into, int timeoutMs);

  // What arrived and was not taken yet.
  qint64 BytesAvailable() const { return FInput.size(); }
  QByteArray Peek(qint64 count) const { return FInput.left(count); }
  QByteArray Read(qint64 count);
  // Queued and sent as the socket takes it.
  void Write(const QByteArray &data);
  // Closes at once; what was queued is dropped.
  void Abort();

Q_SIGNALS:
  void ReadyRead();
  void Disconnected();

private:
  // Takes what the socket holds; false once the other end closed or the connection failed.
  bool Fill();
  void Flush();
  void Readable();
  void Close();

  int FDescriptor = -1;
  QByteArray FInput;
  QByteArray FOutput;
  bool FWriteFailed = false;
  QSocketNotifier *FReadNotifier = nullptr;
  QSocketNotifier *FWriteNotifier = nullptr;
};

// A listening local socket that only this user may reach: the socket file is
// made readable and writable by its owner alone, and every connection whose
// peer runs as another user is closed before it is handed out.
class TLocalServer : public QObject {
  Q_OBJECT
public:
  explicit TLocalServer(QObject *parent = nullptr);
  // Stops listening and removes the socket file.
  ~TLocalServer() override;

  bool Listen(const QString &path);
  void Close();
  QString ErrorString() const { return FError; }

  // Removes a socket file left behind by a run that ended without closing it.
  static bool Remove(const QString &path);

Q_SIGNALS:
  // A new connection, a child of the server until the receiver takes it.
  void NewConnection(TLocalConnection *connection);

private:
  void Accept();

  int FDescriptor = -1;
  QString FPath;
  QString FError;
  QSocketNotifier *FNotifier = nullptr;
};
