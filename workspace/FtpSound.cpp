// The FTP explorer's chimes, played through Qt Multimedia unless a test put in its own player.
#include "workspace/FtpSound.h"

#include "services/uPaths.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

TFtpSoundPlayer &InstalledPlayer() {
  static TFtpSoundPlayer player;
  return player;
}

// Waits until `done` holds, at most `limitMs`; the sound effect reports through signals only.
template <typename TCondition>
void WaitFor(QSoundEffect &effect, TCondition done, int limitMs) {
  if (done())
    return;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  const auto check = [&] {
    if (done())
      loop.quit();
  };
  QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, check);
  QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, check);
  limit.start(limitMs);
  loop.exec();
}

void PlayThroughDevice(const QString &path) {
  if (QMediaDevices::audioOutputs().isEmpty())
    return;
  QSoundEffect effect;
  effect.setSource(QUrl::fromLocalFile(path));
  WaitFor(effect, [&] { return effect.status() != QSoundEffect::Loading && effect.status() != QSoundEffect::Null; },
          2000);
  if (effect.status() != QSoundEffect::Ready)
    return;
  effect.play();
  // Playing starts asynchronously; wait for the start before waiting for the end.
  WaitFor(effect, [&] { return effect.isPlaying(); }, 500);
  WaitFor(effect, [&] { return !effect.isPlaying(); }, 5000);
}

// The thread the sounds play on, one after the other, so that neither the window nor a
// transfer waits for a chime. It ends with the application; quitting it also ends a
// sound's waiting, since that waits in a nested loop of the same thread.
QObject *SoundQueue() {
  static QThread *thread = nullptr;
  static QObject *queue = nullptr;
  if (!thread) {
    thread = new QThread;
    thread->setObjectName(QStringLiteral("FtpSound"));
    queue = new QObject;
    queue->moveToThread(thread);
    thread->start();
    qAddPostRoutine([] {
      thread->quit();
      thread->wait();
      delete queue;
      delete thread;
      queue = nullptr;
      thread = nullptr;
    });
  }
  return queue;
}

}  // namespace

void SetFtpSoundPlayer(TFtpSoundPlayer player) { InstalledPlayer() = std::move(player); }

void PlayFtpSound(const QString &fileName) {
  const QString path = ProgramDir() + QStringLiteral("sounds/") + fileName;
  // The player is taken now: a test may replace it before the sound's turn comes.
  TFtpSoundPlayer player = InstalledPlayer() ? InstalledPlayer() : TFtpSoundPlayer(PlayThroughDevice);
  QMetaObject::invokeMethod(SoundQueue(), [player = std::move(player), path] { player(path); }, Qt::QueuedConnection);
}

void FinishFtpSounds() {
  QMetaObject::invokeMethod(SoundQueue(), [] {}, Qt::BlockingQueuedConnection);
}
