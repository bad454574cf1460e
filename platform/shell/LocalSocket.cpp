// Stream connections on local (AF_UNIX) sockets of this user, for the single-instance guard.
#include "platform/shell/LocalSocket.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds one recv and the stack buffer it fills, not how much arrives in total: Fill repeats until
// the socket is empty.
constexpr qint64 kLocalReadChunk = 64 * 1024;

// The address of the socket file `path`; false (ENAMETOOLONG) when the path does not fit.
bool LocalSocketAddress(const QString &path, sockaddr_un &address) {
  const QByteArray name = QFile::encodeName(path);
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  // The size is counted in encoded bytes, not characters, and must leave one byte for the closing
  // zero that the memset provides: with a 108-byte sun_path, 107 bytes fit and 108 do not. An
  // empty path gets the same error.
  if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  return true;
}

// Waits for `events` on `descriptor` until `deadline`; false when the time ran out or poll failed.
bool WaitForSocket(int descriptor, short events, const QDeadlineTimer &deadline) {
  for (;;) {
    pollfd entry{descriptor, events, 0};
    // Asking for the remaining time in each round keeps an interrupted wait from starting over. A
    // negative time-out makes a deadline that never expires, which poll receives as -1.
    const int result = ::poll(&entry, 1, int(deadline.remainingTime()));
    if (result > 0)
      return true;
    if (result == 0 || errno != EINTR)
      return false;
  }
}

}  // namespace

TLocalConnection::TLocalConnection(int descriptor, bool watched, QObject *parent)
    : QObject(parent), FDescriptor(descriptor) {
  ::fcntl(FDescriptor, F_SETFL, ::fcntl(FDescriptor, F_GETFL) | O_NONBLOCK);
  if (!watched)
    return;
  FReadNotifier = new QSocketNotifier(qintptr(FDescriptor), QSocketNotifier::Read, this);
  connect(FReadNotifier, &QSocketNotifier::activated, this, &TLocalConnection::Readable);
  FWriteNotifier = new QSocketNotifier(qintptr(FDescriptor), QSocketNotifier::Write, this);
  // A socket with room in its buffer counts as writable all the time, so this notifier would fire
  // without pause. Flush turns it on only while output is stuck.
  FWriteNotifier->setEnabled(false);
  connect(FWriteNotifier, &QSocketNotifier::activated, this, &TLocalConnection::Flush);
}

TLocalConnection::~TLocalConnection() { Close(); }

std::unique_ptr<TLocalConnection> TLocalConnection::Connect(const QString &path, int timeoutMs, int *error) {
  const auto fail = [error](int code) {
    if (error)
      *error = code;
    return std::unique_ptr<TLocalConnection>();
  };
  sockaddr_un address;
  if (!LocalSocketAddress(path, address))
    return fail(errno);
  // Non-blocking, so that a full backlog shows up as EAGAIN, which the loop below can hold against
  // the deadline, instead of a connect that waits on its own.
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (descriptor < 0)
    return fail(errno);
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
      break;
    const int code = errno;
    if (code == EINTR)
      continue;
    // A full backlog: the listener is busy; it may take the connection a little later.
    if (code == EAGAIN && !deadline.hasExpired()) {
      ::poll(nullptr, 0, 10);
      continue;
    }
    ::close(descriptor);
    // EAGAIN gets here only once the deadline has passed, hence the time-out code. With a
    // `timeoutMs` of 0 a busy listener gets a single attempt.
    return fail(code == EAGAIN ? ETIMEDOUT : code);
  }
  if (error)
    *error = 0;
  return std::make_unique<TLocalConnection>(descriptor, false);
}

bool TLocalConnection::PeerIsSameUser() const {
  struct ucred cred {};
  socklen_t length = sizeof(cred);
  // The credentials come from the kernel, not from anything the peer sends. A closed descriptor or
  // a failed query counts as another user.
  if (FDescriptor < 0 || ::getsockopt(FDescriptor, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
    return false;
  return cred.uid == ::getuid();
}

bool TLocalConnection::WriteAll(const QByteArray &data, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  FOutput += data;
  while (!FOutput.isEmpty()) {
    if (FDescriptor < 0)
      return false;
    Flush();
    // Bytes remain after Flush only when the socket is full. If time runs out they stay queued,
    // and a later write sends them ahead of its own data.
    if (!FOutput.isEmpty() && !WaitForSocket(FDescriptor, POLLOUT, deadline))
      return false;
  }
  return !FWriteFailed;
}

bool TLocalConnection::ReadExactly(qint64 count, QByteArray &into, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (FInput.size() < count) {
    if (FDescriptor < 0 || !WaitForSocket(FDescriptor, POLLIN, deadline))
      return false;
    // The peer may send its answer and close at once. Close keeps FInput, so if 10 bytes are
    // wanted and all 10 came before the end, the read still succeeds. On failure `into` is
    // untouched and the bytes so far stay in FInput.
    if (!Fill()) {
      Close();
      if (FInput.size() < count)
        return false;
    }
  }
  into = Read(count);
  return true;
}

QByteArray TLocalConnection::Read(qint64 count) {
  const QByteArray out = FInput.left(count);
  FInput.remove(0, out.size());
  return out;
}

void TLocalConnection::Write(const QByteArray &data) {
  FOutput += data;
  Flush();
}

void TLocalConnection::Abort() { Close(); }

bool TLocalConnection::Fill() {
  char chunk[kLocalReadChunk];
  for (;;) {
    const ssize_t got = ::recv(FDescriptor, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got > 0) {
      FInput.append(chunk, got);
      continue;
    }
    if (got < 0 && errno == EINTR)
      continue;
    // An empty socket means the connection is still open. A result of 0 (end of stream) or another
    // error gives false, though bytes appended earlier in this call remain in FInput.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

void TLocalConnection::Flush() {
  while (!FOutput.isEmpty() && FDescriptor >= 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
    // default end the process. The send may be partial: of 100 bytes it may take 60, and the other
    // 40 stay at the front of the queue.
    const ssize_t sent = ::send(FDescriptor, FOutput.constData(), size_t(FOutput.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent > 0) {
      FOutput.remove(0, sent);
      continue;
    }
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (FWriteNotifier)
        FWriteNotifier->setEnabled(true);
      return;
    }
    // The other end is gone: the read side sees the close and reports it.
    FOutput.clear();
    // The emptied queue ends the loops here and in WriteAll just as a complete send would; this
    // flag lets WriteAll tell the two apart.
    FWriteFailed = true;
  }
  if (FWriteNotifier)
    FWriteNotifier->setEnabled(false);
}

void TLocalConnection::Readable() {
  const qint64 before = FInput.size();
  const bool open = Fill();
  // A receiver may abort or delete this connection while it reads.
  const QPointer<TLocalConnection> alive(this);
  // Bytes that came together with the close are announced before Disconnected, so the receiver can
  // still take them.
  if (FInput.size() > before)
    Q_EMIT ReadyRead();
  // A receiver that aborted the connection has already closed it and gets no Disconnected.
  if (!alive || open || FDescriptor < 0)
    return;
  Close();
  Q_EMIT Disconnected();
}

void TLocalConnection::Close() {
  if (FDescriptor < 0)
    return;
  // The notifiers go before the descriptor is closed, as its number may be reused at once and they
  // would then watch a stranger's socket.
  delete FReadNotifier;
  delete FWriteNotifier;
  FReadNotifier = FWriteNotifier = nullptr;
  ::close(FDescriptor);
  FDescriptor = -1;
  FOutput.clear();
}

TLocalServer::TLocalServer(QObject *parent) : QObject(parent) {}

TLocalServer::~TLocalServer() { Close(); }

bool TLocalServer::Listen(const QString &path) {
  Close();
  sockaddr_un address;
  const auto fail = [this](int code) {
    FError = qt_error_string(code);
    if (FDescriptor >= 0)
      ::close(FDescriptor);
    FDescriptor = -1;
    return false;
  };
  if (!LocalSocketAddress(path, address))
    return fail(errno);
  FDescriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (FDescriptor < 0)
    return fail(errno);
  // The socket file takes the socket's mode when it is made: owner-only from its first moment.
  ::fchmod(FDescriptor, S_IRUSR | S_IWUSR);
  if (::bind(FDescriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0)
    return fail(errno);
  // Set only after bind has made the file. When bind fails because the path is taken, Close
  // therefore has no path to remove and leaves the other owner's file alone.
  FPath = path;
  if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(FDescriptor, SOMAXCONN) != 0) {
    // Saved first, because unlink may overwrite errno.
    const int code = errno;
    ::unlink(address.sun_path);
    FPath.clear();
    return fail(code);
  }
  FNotifier = new QSocketNotifier(qintptr(FDescriptor), QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, &TLocalServer::Accept);
  FError.clear();
  return true;
}

void TLocalServer::Close() {
  delete FNotifier;
  FNotifier = nullptr;
  if (FDescriptor >= 0)
    ::close(FDescriptor);
  FDescriptor = -1;
  if (!FPath.isEmpty())
    Remove(FPath);
  FPath.clear();
}

bool TLocalServer::Remove(const QString &path) { return ::unlink(QFile::encodeName(path).constData()) == 0; }

void TLocalServer::Accept() {
  for (;;) {
    // One activation may stand for several waiting clients, so the loop accepts until the
    // non-blocking call finds none left.
    const int descriptor = ::accept4(FDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor < 0) {
      // A client that gave up while queued must not keep those behind it waiting.
      if (errno == EINTR || errno == ECONNABORTED)
        continue;
      return;
    }
    auto *connection = new TLocalConnection(descriptor, true, this);
    if (!connection->PeerIsSameUser()) {
      delete connection;
      continue;
    }
    Q_EMIT NewConnection(connection);
  }
}
