// The single-instance guard: one running program per user; later starts hand over their arguments.
#include "app/OneInstance.h"

#include "platform/shell/LocalSocket.h"
#include "services/WindowHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QWidget>
#include <QtEndian>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr uint32_t kProcessCheck = 0, kIdentifier = 1, kArguments = 2;
constexpr int kAnswerYes = 2;
constexpr int kTimeoutMs = 5000;
// Far more than any command line; a larger block is refused unread.
constexpr uint32_t kMaxBlock = 4u << 20;
// Whatever the instance identifier, every instance of every product using
// this guard is found under this name, so the identifier decides. Short,
// because a socket path may not pass 107 bytes.
constexpr QLatin1StringView kGuardName{"D1F49D0F"};

QByteArray Message(uint32_t kind, const QByteArray &data) {
  QByteArray out(8, '\0');
  qToLittleEndian<uint32_t>(kind, out.data());
  qToLittleEndian<uint32_t>(uint32_t(data.size()), out.data() + 4);
  return out + data;
}

int Ask(TLocalConnection &socket, uint32_t kind, const QByteArray &data) {
  QByteArray answer;
  if (!socket.WriteAll(Message(kind, data), kTimeoutMs) || !socket.ReadExactly(4, answer, kTimeoutMs))
    return 0;
  return int(qFromLittleEndian<uint32_t>(answer.constData()));
}

// The socket names of all instances of this user begin with this.
QString SocketPrefix() { return QStringLiteral("halvetra-morvanti-%1-%2-").arg(kGuardName).arg(getuid()); }

}  // namespace

TOneInstance::TOneInstance(QObject *owner) : QObject(owner) {
  SetId(QCoreApplication::applicationName());
}

TOneInstance::~TOneInstance() = default;

void TOneInstance::SetId(const QString &id) { FId = id.left(255); }

QString TOneInstance::RuntimeFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty())
    dir = QDir::tempPath();
  return QDir(dir).absolutePath();
}

QString TOneInstance::ServerName() {
  return RuntimeFolder() + QLatin1Char('/') + SocketPrefix() + QString::number(QCoreApplication::applicationPid()) +
         QStringLiteral(".sock");
}

QString TOneInstance::LockFileName() {
  return RuntimeFolder() + QStringLiteral("/halvetra-morvanti-%1-%2.lock").arg(kGuardName).arg(getuid());
}

QByteArray TOneInstance::BuildArgumentBlock(const QString &programPath, const QStringList &arguments) {
  QByteArray block(4, '\0');
  qToLittleEndian<uint32_t>(uint32_t(arguments.size() + 1), block.data());
  block += programPath.toUtf8();
  block += '\0';
  for (const QString &a : arguments) {
    block += a.toUtf8();
    block += '\0';
  }
  block += '\0';
  return block;
}

QStringList TOneInstance::ParseArgumentBlock(const QByteArray &block) {
  QStringList out;
  if (block.size() < 4)
    return out;
  const uint32_t count = qFromLittleEndian<uint32_t>(block.constData());
  qsizetype pos = 4;
  while (uint32_t(out.size()) < count && pos < block.size()) {
    qsizetype end = block.indexOf('\0', pos);
    if (end < 0)
      end = block.size();  // an unterminated last text ends with the block
    // A fresh decoder per text, told to keep a leading U+FEFF: it belongs to the name.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    out << QString(decode(QByteArrayView(block.constData() + pos, end - pos)));
    pos = end + 1;
  }
  return out;
}

bool TOneInstance::IsFirstInstance(const QStringList &arguments) {
  QDir().mkpath(RuntimeFolder());
  QLockFile lock(LockFileName());
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(WaitForLockMs))
    return false;  // as if another instance ran: end quietly
  const bool first = NoRunningInstance(arguments);
  lock.unlock();
  if (!first && QCoreApplication::instance())
    QCoreApplication::instance()->quit();
  return first;
}

bool TOneInstance::NoRunningInstance(const QStringList &arguments) {
  const QDir folder(RuntimeFolder());
  const QString own = ServerName();
  // Compared by hand: a name filter compiles a regular expression, a cost at every start.
  const QString prefix = SocketPrefix();
  QStringList sockets = folder.entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
  sockets.removeIf([&prefix](const QString &entry) { return !entry.startsWith(prefix, Qt::CaseInsensitive); });
  for (const QString &entry : sockets) {
    const QString name = folder.filePath(entry);
    if (name != own && HandOver(name, arguments))
      return false;
  }

  // Nobody answered: become an instance later starts talk to. A socket of
  // this process id left behind by a crashed run is removed first.
  TLocalServer::Remove(own);
  FServer = std::make_unique<TLocalServer>();
  connect(FServer.get(), &TLocalServer::NewConnection, this, &TOneInstance::NewConnection);
  if (!FServer->Listen(own))
    qWarning("Later starts cannot reach this instance: %s", qPrintable(FServer->ErrorString()));
  return true;
}

bool TOneInstance::HandOver(const QString &serverName, const QStringList &arguments) {
  int error = 0;
  const std::unique_ptr<TLocalConnection> connection = TLocalConnection::Connect(serverName, kTimeoutMs, &error);
  if (!connection) {
    // Nobody listens there any more: the run that made it ended without closing it.
    if (error == ECONNREFUSED)
      TLocalServer::Remove(serverName);
    return false;
  }
  // The other end must be the same user, whichever side asks.
  if (!connection->PeerIsSameUser())
    return false;
  TLocalConnection &socket = *connection;
  QByteArray pid(4, '\0');
  qToLittleEndian<uint32_t>(uint32_t(getpid()), pid.data());
  if (Ask(socket, kProcessCheck, pid) != kAnswerYes)
    return false;
  QByteArray id = FId.toUtf8().left(255);
  QByteArray shortString(256, '\0');
  shortString[0] = char(id.size());
  shortString.replace(1, id.size(), id);
  if (Ask(socket, kIdentifier, shortString) != kAnswerYes)
    return false;
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  Ask(socket, kArguments, BuildArgumentBlock(program, arguments));
  return true;
}

void TOneInstance::NewConnection(TLocalConnection *socket) {
  // The server hands out only connections of this user.
  connect(socket, &TLocalConnection::ReadyRead, this, [this, socket] { ReadClient(socket); });
  connect(socket, &TLocalConnection::Disconnected, socket, &QObject::deleteLater);
}

void TOneInstance::ReadClient(TLocalConnection *socket) {
  // One client speaks a few short messages; each is answered before the next.
  while (socket->BytesAvailable() >= 8) {
    const QByteArray head = socket->Peek(8);
    const uint32_t kind = qFromLittleEndian<uint32_t>(head.constData());
    const uint32_t size = qFromLittleEndian<uint32_t>(head.constData() + 4);
    if (size > kMaxBlock) {
      socket->Abort();
      socket->deleteLater();
      return;
    }
    if (socket->BytesAvailable() < 8 + qint64(size))
      return;
    socket->Read(8);
    const QByteArray data = socket->Read(size);
    QByteArray answer(4, '\0');
    qToLittleEndian<uint32_t>(uint32_t(Answer(kind, data)), answer.data());
    socket->Write(answer);
  }
}

int TOneInstance::Answer(uint32_t kind, const QByteArray &data) {
  if (!FActive)
    return 0;
  switch (kind) {
  case kProcessCheck:
    return data.size() == 4 && qFromLittleEndian<uint32_t>(data.constData()) != uint32_t(getpid()) ? kAnswerYes : 0;
  case kIdentifier: {
    if (data.isEmpty())
      return 0;
    const int length = uchar(data[0]);
    if (length + 1 > data.size())
      return 0;
    const QString id = QString::fromUtf8(data.constData() + 1, length);
    return id == FId && !DoAllow() ? kAnswerYes : 0;
  }
  case kArguments:
    FReceived << ParseArgumentBlock(data);
    QMetaObject::invokeMethod(this, &TOneInstance::DoGetParams, Qt::QueuedConnection);
    return 0;
  default:
    return 0;
  }
}

bool TOneInstance::DoAllow() {
  bool allow = false;
  if (OnAllow)
    OnAllow(this, allow);
  return allow;
}

void TOneInstance::DoGetParams() {
  while (OnGetParams && !FReceived.isEmpty()) {
    const QStringList args = FReceived.takeFirst();
    if (FAutoActivateApp)
      ActivateApplication();
    OnGetParams(this, args);
  }
}

void TOneInstance::RestoreWindow(QWidget *window) {
  // Only the minimised flag goes: a maximised window comes back maximised.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
}

void TOneInstance::ActivateApplication() {
  QWidget *window = QApplication::activeWindow();
  if (!window) {
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
      if (w->isVisible()) {
        window = w;
        break;
      }
  }
  if (!window)
    return;
  RestoreWindow(window);
  ForceForeground(window);
}
