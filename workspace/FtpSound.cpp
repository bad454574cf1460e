// The FTP explorer's chimes, played through Qt Multimedia unless a test put in its own player.
#include "workspace/FtpSound.h"

#include "services/uPaths.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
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
  loop.exec(QEventLoop::ExcludeUserInputEvents);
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

}  // namespace

void SetFtpSoundPlayer(TFtpSoundPlayer player) { InstalledPlayer() = std::move(player); }

void PlayFtpSound(const QString &fileName) {
  const QString path = ProgramDir() + QStringLiteral("sounds/") + fileName;
  if (InstalledPlayer())
    InstalledPlayer()(path);
  else
    PlayThroughDevice(path);
}
