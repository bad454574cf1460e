// The single-instance guard: one running program per user; later starts hand over their arguments.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;
class QWidget;
class TLocalConnection;
class TLocalServer;

// The identifier the program registers under.
inline constexpr QLatin1StringView kInstanceId{
    "Halvetra - Morvanti {7C2E9A41-5B8D-4F36-B1E0-3A6D94C8F215}"};

// Every instance listens on a local socket of its own in the user's runtime
// folder; a lock file there serialises starts. A later start goes through the
// sockets and sends each a process check (0), the identifier (1) and, to the
// first that says yes to both, the argument block (2); each message is
// answered with a number, 2 meaning "yes, I am that instance".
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
  // Delivers the received arrays in order, once OnGetParams is set.
  virtual void DoGetParams();
  virtual void ActivateApplication();
  // Shows a hidden or minimised window again in the state it had before.
  static void RestoreWindow(QWidget *window);

  // The folder the lock file and the sockets live in (absolute).
  static QString RuntimeFolder();
  // This process's socket; the sockets of all instances share its prefix.
  static QString ServerName();
  static QString LockFileName();

  // The argument block: 32-bit count (arguments + 1), the program path and each
  // argument, each followed by NUL, and a final NUL.
  static QByteArray BuildArgumentBlock(const QString &programPath, const QStringList &arguments);
  // Reads a block strictly within its length: as many texts as the count
  // says (an empty text is an argument too), fewer when the data ends.
  static QStringList ParseArgumentBlock(const QByteArray &block);

  int WaitForLockMs = 5000;

private:
  bool NoRunningInstance(const QStringList &arguments);
  bool HandOver(const QString &serverName, const QStringList &arguments);
  void NewConnection(TLocalConnection *socket);
  void ReadClient(TLocalConnection *socket);
  int Answer(uint32_t kind, const QByteArray &data);

  bool FActive = true;
  bool FAutoActivateApp = true;
  QString FId;
  // Argument arrays received and not yet delivered: a later start may come
  // before the program has set OnGetParams.
  QList<QStringList> FReceived;
  std::unique_ptr<TLocalServer> FServer;
};
