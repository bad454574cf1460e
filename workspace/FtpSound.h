// The FTP explorer's chimes (connected, ready): one player that tests can replace.
#pragma once

#include <QString>
#include <functional>

// Receives the full path of the sound file to play; it is called on the sounds' own thread.
using TFtpSoundPlayer = std::function<void(const QString &path)>;

// Replaces the player; an empty player restores the real one.
void SetFtpSoundPlayer(TFtpSoundPlayer player);

// Asks for ProgramDir + "sounds/" + `fileName` and returns at once; the sounds play one
// after the other on their own thread. Without an audio device, or when the file cannot
// be played, nothing is heard.
void PlayFtpSound(const QString &fileName);

// Returns when every sound asked for so far has been played.
void FinishFtpSounds();
