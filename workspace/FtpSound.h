// The FTP explorer's chimes (connected, ready): one player that tests can replace.
#pragma once

#include <QString>
#include <functional>

// Receives the full path of the sound file to play.
using TFtpSoundPlayer = std::function<void(const QString &path)>;

// Replaces the player; an empty player restores the real one.
void SetFtpSoundPlayer(TFtpSoundPlayer player);

// Plays ProgramDir + "sounds/" + `fileName` and returns when it has ended.
// Without an audio device, or when the file cannot be played, nothing is heard.
void PlayFtpSound(const QString &fileName);
