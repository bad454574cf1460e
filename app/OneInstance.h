// The single-instance guard: one running program per user; later starts hand over their arguments.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The identifier the program registers under.
inline const QString kInstanceId =
    QStringLiteral("Halvetra - Morvanti {7C2E9A41-5B8D-4F36-B1E0-3A6D94C8F215}");

// The hand-over runs over a local socket in the user's runtime folder; a lock
// file there serialises starts. A later start sends, like the window messages
// of old, a process check (0), the identifier (1) and the argument block (2);
// each message is answered with a number, 2 meaning "yes, I am that instance".
class TOneInstance : public QObject {
  Q_OBJECT
public:
  explicit TOneInstance(QObject *owner = nullptr);
  ~TOneInstance() override;

  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  bool AutoActivateApp() const { return FAutoActivateApp; }
  void SetAutoActivateApp(bool value) { FAutoActivateApp = value; }
  const QString &Id() const { return FId; }
  void SetId(const QString &id);  // cut to 255 characters

  // Asked when another instance with the same Id starts; false when unset.
  std::function<void(QObject *sender, bool &allow)> OnAllow;
  // The arguments of a later start, the first being that start's program path.
  std::function<void(QObject *sender, const QStringList &args)> OnGetParams;

  // True when no other instance answers: this one then listens for later
  // starts. Otherwise the arguments were handed over and the result is false.
  bool IsFirstInstance(const QStringList &arguments);

  virtual bool DoAllow();
  virtual void DoGetParams();
  virtual void ActivateApplication();

  // The folder the lock file and the socket live in (absolute).
  static QString RuntimeFolder();
  QString ServerName() const;
  QString LockFileName() const;

  // The argument block: 32-bit count (arguments + 1), the program path and each
  // argument, each followed by NUL, and a final NUL.
  static QByteArray BuildArgumentBlock(const QString &programPath, const QStringList &arguments);
  // Reads a block strictly within its length; stops at the count, at a double
  // NUL or at the end of the data.
  static QStringList ParseArgumentBlock(const QByteArray &block);

  int WaitForLockMs = 5000;

private:
  bool NoRunningInstance(const QStringList &arguments);
  bool HandOver(QLocalSocket &socket, const QStringList &arguments);
  void NewConnection();
  void ReadClient(QLocalSocket *socket);
  int Answer(uint32_t kind, const QByteArray &data);

  bool FActive = true;
  bool FAutoActivateApp = true;
  QString FId;
  QStringList FReceived;
  std::unique_ptr<QLocalServer> FServer;
};
