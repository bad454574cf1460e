// Plays a sound file through Qt Multimedia; the whole of the library halvetra_sound.
#include "workspace/FtpSoundDevice.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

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

}  // namespace

extern "C" Q_DECL_EXPORT void hvPlaySoundFile(const QString &path) {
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
