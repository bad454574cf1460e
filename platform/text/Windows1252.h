// The ANSI code page of the program's files and documents: Windows-1252.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Decodes Windows-1252. The five bytes the code page leaves undefined (81, 8D,
// 8F, 90, 9D) map to the control characters of the same number, so every byte
// sequence survives a decode and encode unchanged.
QString DecodeWindows1252(QByteArrayView bytes);

// Encodes to Windows-1252. A character the code page cannot hold becomes "?"
// and clears *ok; callers that must not lose text check *ok first.
QByteArray EncodeWindows1252(QStringView text, bool *ok = nullptr);

// Whether every character of the text has a Windows-1252 byte.
bool CanEncodeWindows1252(QStringView text);

// The byte for one character, or -1 when it has none.
int Windows1252Byte(char16_t c);
