// The library that plays the FTP explorer's chimes through the audio device. It is loaded by
// the chimes' thread when the first chime is asked for, so that a start that plays none does
// not load the audio libraries.
#pragma once

#include <QString>

// The library's one entry: plays the sound file at `path` and returns when it has ended.
// Without an audio device, or when the file cannot be played, nothing is heard.
inline constexpr char kSoundLibraryEntry[] = "hvPlaySoundFile";
extern "C" void hvPlaySoundFile(const QString &path);
