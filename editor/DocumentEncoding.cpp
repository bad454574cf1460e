// Document files on disk: encoding detection, strict loading into a line buffer and atomic saving.
#include "editor/DocumentEncoding.h"

#include "platform/text/ProgramFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

bool IsContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Offset of the first byte above 7F, or the size when there is none. Whole words are tested at a
// time, four of them per step, so plain ASCII passes at memory speed.
qsizetype FirstNonAscii(QByteArrayView bytes) {
  constexpr quint64 high = 0x8080808080808080ULL;
  const char *p = bytes.data();
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  for (; i + 32 <= n; i += 32) {
    quint64 w[4];
    std::memcpy(w, p + i, sizeof(w));
    if ((w[0] | w[1] | w[2] | w[3]) & high)
      break;
  }
  for (; i + 8 <= n; i += 8) {
    quint64 w;
    std::memcpy(&w, p + i, sizeof(w));
    if (w & high)
      break;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80)
      return i;
  return n;
}

// Whether the byte at `at` (above 7F) starts a well-formed UTF-8 sequence among `bytes`, which
// hold at least the six bytes from `at` on where the file has them.
bool SequenceIsUtf8(QByteArrayView bytes, qsizetype at) {
  const auto *w = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
  const unsigned char b = w[at];
  qsizetype j = at + 1;
  int need = 0;
  auto nextIn = [&](unsigned char lo, unsigned char hi) {
    if (j >= n || w[j] < lo || w[j] > hi)
      return false;
    ++j;
    return true;
  };
  if (b <= 0xC1 || b >= 0xF5)
    return false;
  if (b <= 0xDF) {
    need = 1;
  } else if (b == 0xE0) {
    if (!nextIn(0xA0, 0xBF))
      return false;
    need = 1;
  } else if (b == 0xED) {
    if (!nextIn(0x80, 0x9F))
      return false;
    need = 1;
  } else if (b <= 0xEF) {
    need = 2;
  } else if (b == 0xF0) {
    if (!nextIn(0x90, 0xBF))
      return false;
    need = 2;
  } else if (b <= 0xF3) {
    need = 3;
  } else {
    if (!nextIn(0x80, 0x8F))
      return false;
    need = 2;
  }
  // One continuation byte too many makes the sequence as wrong as one too few.
  int count = 0;
  while (j < n && count < 4 && IsContinuation(w[j])) {
    ++count;
    ++j;
  }
  return count == need;
}

// Bytes from a first non-ASCII byte on that the sequence test may look at.
constexpr qsizetype SequenceReach = 6;

// The encoding, given the file's first bytes (up to three) and whether its first non-ASCII
// sequence, wherever it lies, is well-formed UTF-8.
TDocumentFileType DecideKind(QByteArrayView start, bool utf8) {
  if (start.size() >= 3 && start.startsWith("\xEF\xBB\xBF"))
    return dftUtf8Bom;
  if (utf8)
    return dftUtf8;
  if (!HasUtf16Mark(start))
    return dftAnsi;
  return start.startsWith("\xFF\xFE") ? dftUtf16LE : dftUtf16BE;
}

// DetectEncodingKind on a device read from its current position, in pieces, up to the first
// non-ASCII sequence only. False when reading failed.
bool DetectDeviceKind(QIODevice &device, TDocumentFileType &kind) {
  // Most texts show their kind within their first bytes: a small first piece spares
  // reading (and making room for) a whole piece that the load reads again. The next
  // piece ends at the first megabyte, the others are a megabyte each.
  constexpr qint64 kFirstPieceBytes = 64 * 1024;
  constexpr qint64 kPieceBytes = 1024 * 1024;
  QByteArray piece(kFirstPieceBytes + SequenceReach, Qt::Uninitialized);
  QByteArray start;
  bool utf8 = false;
  bool first = true;
  qint64 want = kFirstPieceBytes;
  for (;;) {
    if (piece.size() < want + SequenceReach)
      piece.resize(want + SequenceReach);
    qint64 got = device.read(piece.data(), want);
    if (got < 0)
      return false;
    if (first)
      start = QByteArray(piece.constData(), qsizetype(std::min<qint64>(got, 3)));
    first = false;
    if (got == 0)
      break;
    const qsizetype at = FirstNonAscii(QByteArrayView(piece.constData(), qsizetype(got)));
    if (at < got) {
      // The sequence may run on into the bytes after this piece.
      if (got - at < SequenceReach) {
        const qint64 more = device.read(piece.data() + got, SequenceReach - (got - at));
        if (more < 0)
          return false;
        got += more;
      }
      utf8 = SequenceIsUtf8(QByteArrayView(piece.constData(), qsizetype(got)), at);
      break;
    }
    want = want == kFirstPieceBytes ? kPieceBytes - kFirstPieceBytes : kPieceBytes;
  }
  kind = DecideKind(start, utf8);
  return true;
}

TSrcTextEncoding BodyEncoding(TDocumentFileType kind) {
  switch (kind) {
  case dftUtf8:
  case dftUtf8Bom: return TSrcTextEncoding::Utf8;
  case dftUtf16LE: return TSrcTextEncoding::Utf16LE;
  case dftUtf16BE: return TSrcTextEncoding::Utf16BE;
  default: return TSrcTextEncoding::Ansi;
  }
}

bool Fail(const QIODevice &device, QString *error) {
  if (error)
    *error = device.errorString();
  return false;
}

// Loads a document from the start of an open device: detection on the first
// bytes, then the body read in pieces straight into the buffer. A UTF-8 body
// that is not valid from end to end stops at the first bad line and is read
// again as ANSI. False (buffer untouched) when the device cannot be read.
bool LoadDocument(TSrcEditStringList &lines, QIODevice &device, TDocumentFileType &type, QByteArray &oddTail,
                  QString *error) {
  const qint64 size = device.size();
  TDocumentFileType kind = dftAnsi;
  if (!DetectDeviceKind(device, kind))
    return Fail(device, error);
  const qint64 bodyStart = FileTypeBom(kind).size();
  QByteArray tail;
  if ((kind == dftUtf16LE || kind == dftUtf16BE) && (size - bodyStart) % 2 != 0) {
    if (!device.seek(size - 1) || (tail = device.read(1)).size() != 1)
      return Fail(device, error);
  }
  bool accepted = false;
  if (kind != dftAnsi) {
    // UTF-8 must be valid throughout; UTF-16 always is, its odd byte being the tail.
    const bool utf8 = kind == dftUtf8 || kind == dftUtf8Bom;
    if (!device.seek(bodyStart))
      return Fail(device, error);
    if (!lines.LoadFromDevice(device, BodyEncoding(kind), utf8, &accepted, error))
      return false;
    accepted = accepted || !utf8;
  }
  if (!accepted) {
    kind = dftAnsi;
    tail.clear();
    if (!device.seek(0))
      return Fail(device, error);
    if (!lines.LoadFromDevice(device, TSrcTextEncoding::Ansi, false, nullptr, error))
      return false;
  }
  type = kind;
  oddTail = tail;
  return true;
}

}  // namespace

bool HasUtf16Mark(QByteArrayView bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

TDocumentFileType DetectEncodingKind(QByteArrayView bytes) {
  const qsizetype at = FirstNonAscii(bytes);
  return DecideKind(bytes.first(std::min<qsizetype>(bytes.size(), 3)), at < bytes.size() && SequenceIsUtf8(bytes, at));
}

TDocumentFileType GetFileEncodingKind(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EDocumentFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()).toStdString());
  TDocumentFileType kind = dftAnsi;
  if (!DetectDeviceKind(file, kind))
    throw EDocumentFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()).toStdString());
  return kind;
}

QString FileTypeText(TDocumentFileType type) {
  switch (type) {
  case dftUtf8: return QStringLiteral("UTF-8");
  case dftUtf8Bom: return QStringLiteral("UTF-8 (BOM)");
  case dftUtf16LE: return QStringLiteral("UTF-16 LE");
  case dftUtf16BE: return QStringLiteral("UTF-16 BE");
  default: return QStringLiteral("ANSI/ASCII");
  }
}

QString FileFormatText(TDocumentFileFormat format) {
  switch (format) {
  case dffUnix: return QStringLiteral("Unix");
  case dffMac: return QStringLiteral("Mac");
  default: return QStringLiteral("Windows");
  }
}

QByteArray FileTypeBom(TDocumentFileType type) {
  switch (type) {
  case dftUtf8Bom: return QByteArray("\xEF\xBB\xBF", 3);
  case dftUtf16LE: return QByteArray("\xFF\xFE", 2);
  case dftUtf16BE: return QByteArray("\xFE\xFF", 2);
  default: return {};
  }
}

TDocumentFileType LoadDocumentBytes(TSrcEditStringList &lines, QByteArrayView bytes, QByteArray &oddTail) {
  QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer device(&raw);
  device.open(QIODevice::ReadOnly);
  TDocumentFileType type = dftAnsi;
  LoadDocument(lines, device, type, oddTail, nullptr);
  return type;
}

bool LoadDocumentFile(TSrcEditStringList &lines, const QString &fileName, TDocumentFileType &type,
                      QByteArray &oddTail, QString *error) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return Fail(file, error);
  return LoadDocument(lines, file, type, oddTail, error);
}

QString DocumentTextOfBytes(QByteArrayView bytes, TDocumentFileType *type) {
  TDocumentFileType kind = DetectEncodingKind(bytes);
  const QByteArrayView body = bytes.sliced(FileTypeBom(kind).size());
  QString text;
  bool decoded = false;
  switch (kind) {
  case dftUtf8:
  case dftUtf8Bom: decoded = JoinedTextOfBytes(body, TSrcTextEncoding::Utf8, text); break;
  case dftUtf16LE: decoded = JoinedTextOfBytes(body, TSrcTextEncoding::Utf16LE, text); break;
  case dftUtf16BE: decoded = JoinedTextOfBytes(body, TSrcTextEncoding::Utf16BE, text); break;
  default: break;
  }
  if (!decoded) {
    kind = dftAnsi;
    JoinedTextOfBytes(bytes, TSrcTextEncoding::Ansi, text);
  }
  if (type)
    *type = kind;
  return text;
}

QString LoadUnicodeFileAsText(const QString &fileName) {
  QFile file(fileName);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EDocumentFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()).toStdString());
  return DocumentTextOfBytes(bytes);
}

QDateTime GetFileModifiedTime(const QString &fileName) {
  const QFileInfo info(fileName);
  if (fileName.isEmpty() || !info.exists())
    return QDateTime::currentDateTime();
  const QDateTime written = info.lastModified();
  return written.isValid() ? written.toLocalTime() : QDateTime::currentDateTime();
}

QByteArray DocumentFileBytes(const TSrcEditStringList &lines, TDocumentFileType type, bool *lossless,
                             const QByteArray &oddTail) {
  TSrcTextEncoding encoding = TSrcTextEncoding::Ansi;
  switch (type) {
  case dftUtf8:
  case dftUtf8Bom: encoding = TSrcTextEncoding::Utf8; break;
  case dftUtf16LE: encoding = TSrcTextEncoding::Utf16LE; break;
  case dftUtf16BE: encoding = TSrcTextEncoding::Utf16BE; break;
  default: break;
  }
  QByteArray bytes = lines.SaveToBytes(encoding, lossless);
  const QByteArray bom = FileTypeBom(type);
  if (!bom.isEmpty())
    bytes.prepend(bom);
  if (type == dftUtf16LE || type == dftUtf16BE)
    bytes += oddTail;
  return bytes;
}

TDocumentSaveResult SaveDocumentFile(const TSrcEditStringList &lines, const QString &fileName,
                                     TDocumentFileType &type, const TEncodingLossQuestion &ask,
                                     QString *error, const QByteArray &oddTail) {
  if (type > dftUtf16BE)
    type = dftAnsi;
  bool lossless = true;
  QByteArray bytes = DocumentFileBytes(lines, type, &lossless, oddTail);
  if (!lossless) {
    const TEncodingLossAnswer answer = ask ? ask(fileName, type) : TEncodingLossAnswer::Cancel;
    if (answer == TEncodingLossAnswer::Cancel)
      return TDocumentSaveResult::Cancelled;
    if (answer == TEncodingLossAnswer::SaveAsUtf8 && type == dftAnsi) {
      bytes = DocumentFileBytes(lines, dftUtf8);
      if (!WriteFileAtomic(fileName, bytes, error))
        return TDocumentSaveResult::Failed;
      type = dftUtf8;
      return TDocumentSaveResult::Saved;
    }
  }
  return WriteFileAtomic(fileName, bytes, error) ? TDocumentSaveResult::Saved : TDocumentSaveResult::Failed;
}
