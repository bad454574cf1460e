// Tests that the chimes' audio libraries are loaded only when the first chime is played:
// the real player loads the sound library on the chimes' thread, not at start.
#include "workspace/FtpSound.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

class FtpSoundTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void audioLibrariesAreLoadedByTheFirstChime();
};

namespace {

// The file names of the shared objects this process has mapped.
QStringList MappedLibraries() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return {};
  QStringList names;
  for (const QByteArray &line : maps.readAll().split('\n'))
    if (line.contains(".so"))
      names << QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
  names.removeDuplicates();
  return names;
}

bool MapsMultimedia(const QStringList &libraries) {
  return std::any_of(libraries.cbegin(), libraries.cend(),
                     [](const QString &name) { return name.startsWith(QLatin1String("libQt6Multimedia")); });
}

}  // namespace

void FtpSoundTest::audioLibrariesAreLoadedByTheFirstChime() {
  const QStringList before = MappedLibraries();
  QVERIFY2(before.contains(QStringLiteral("libhalvetra_core.so")), qPrintable(before.join(u' ')));
  QVERIFY2(!MapsMultimedia(before), qPrintable(before.join(u' ')));
  QVERIFY(!before.contains(QStringLiteral("libhalvetra_sound.so")));

  // The real player; a file that cannot be played is not heard, and nothing is reported.
  SetFtpSoundPlayer(nullptr);
  PlayFtpSound(QStringLiteral("no such sound.wav"));
  FinishFtpSounds();
  const QStringList after = MappedLibraries();
  QVERIFY2(after.contains(QStringLiteral("libhalvetra_sound.so")), qPrintable(after.join(u' ')));
  QVERIFY2(MapsMultimedia(after), qPrintable(after.join(u' ')));
}

QTEST_GUILESS_MAIN(FtpSoundTest)
#include "FtpSound_test.moc"
