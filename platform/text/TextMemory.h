// Memory for big texts: huge pages where they fit.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <cstddef>

// Asks for huge pages for the part of a big buffer they fit in, so filling it
// takes a few page faults instead of one per 4 KB (a hint only).
void AdviseHugePages(void *data, size_t size);

// What decoder.decode(bytes) gives, decoded into a buffer that asks for huge
// pages; the decoder's error state tells as after decode().
QString DecodeIntoBigBuffer(QStringDecoder &decoder, QByteArrayView bytes);
