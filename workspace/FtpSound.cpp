// The FTP explorer's chimes, played through the sound library unless a test put in its own player.
#include "workspace/FtpSound.h"

#include "platform/shell/OwnLibraries.h"
#include "services/uPaths.h"
#include "workspace/FtpSoundDevice.h"

#include <QCoreApplication>
#include <QThread>

namespace {

TFtpSoundPlayer &InstalledPlayer() {
  static TFtpSoundPlayer player;
  return player;
}

// The sound library's entry, loaded on the sounds' thread when the first sound is played;
// null when the library cannot be loaded, which is tried once.
using TPlaySoundFile = void (*)(const QString &);
TPlaySoundFile SoundLibraryEntry() {
  static const TPlaySoundFile entry =
      reinterpret_cast<TPlaySoundFile>(OwnLibraryEntry(QStringLiteral("halvetra_sound"), kSoundLibraryEntry));
  return entry;
}

// Without the sound library nothing is heard, as on a machine without an audio device.
void PlayThroughDevice(const QString &path) {
  if (TPlaySoundFile play = SoundLibraryEntry())
    play(path);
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
