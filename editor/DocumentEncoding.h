// Document files on disk: encoding detection, strict loading into a line buffer and atomic saving.
#pragma once

#include "editor/SrcEditTextBuffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>

// The encoding a document is saved in (status bar text, bytes on disk):
// 0 "ANSI/ASCII" Windows-1252, 1 "UTF-8", 2 "UTF-8 (BOM)" EF BB BF + UTF-8,
// 3 "UTF-16 LE" FF FE + little endian, 4 "UTF-16 BE" FE FF + big endian.
// Any value above 4 counts as 0.
using TDocumentFileType = uint8_t;
constexpr TDocumentFileType dftAnsi = 0;
constexpr TDocumentFileType dftUtf8 = 1;
constexpr TDocumentFileType dftUtf8Bom = 2;
constexpr TDocumentFileType dftUtf16LE = 3;
constexpr TDocumentFileType dftUtf16BE = 4;

// A document file that cannot be opened or read.
class EDocumentFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The encoding a file claims: a UTF-8 mark; else the first non-ASCII sequence of the file,
// wherever it lies, decides UTF-8 (well-formed) or not; a file that is not UTF-8 is UTF-16 by its
// mark, else ANSI. Plain ASCII is ANSI. `bytes` is the whole file, or at least its bytes up to six
// past its first non-ASCII byte. Loading still takes UTF-8 only when the whole file is valid.
TDocumentFileType DetectEncodingKind(QByteArrayView bytes);
// The same for a file on disk; EDocumentFileError when it cannot be read.
TDocumentFileType GetFileEncodingKind(const QString &fileName);
// Whether the bytes start with a UTF-16 mark, which makes them UTF-16 to DetectEncodingKind
// (no UTF-8 text starts with either mark): decided without a look past the mark.
bool HasUtf16Mark(QByteArrayView bytes);

// Status-bar texts of an encoding and a line-break style (any unknown value
// reads as ANSI and Windows).
QString FileTypeText(TDocumentFileType type);
QString FileFormatText(TDocumentFileFormat format);
// The byte-order mark written before the text.
QByteArray FileTypeBom(TDocumentFileType type);

// Loads a file's bytes into the buffer: detection first, then the whole text
// decoded strictly. A file detected as UTF-8 that is not valid UTF-8 from end
// to end is loaded as ANSI. The last byte of a UTF-16 file of odd length is no
// character: it goes to `oddTail` (else emptied), and saving as UTF-16 writes
// it back after the text. So saving the unchanged text gives back the same
// bytes. Returns the encoding the document now has; the buffer's FileFormat is
// the style found.
TDocumentFileType LoadDocumentBytes(TSrcEditStringList &lines, QByteArrayView bytes, QByteArray &oddTail);
// False (buffer untouched) when the file cannot be read; `error` says why.
bool LoadDocumentFile(TSrcEditStringList &lines, const QString &fileName, TDocumentFileType &type,
                      QByteArray &oddTail, QString *error = nullptr);

// The text of a file's bytes decoded as a document load would decode them, lines
// joined by CR LF, without a break after the last line (an empty text for no bytes),
// made straight from the bytes; `type` gets the encoding the load would give.
QString DocumentTextOfBytes(QByteArrayView bytes, TDocumentFileType *type = nullptr);
// The same for a file. EDocumentFileError when the file cannot be read.
QString LoadUnicodeFileAsText(const QString &fileName);

// The file's last-write time in local time; the current time when it has none.
QDateTime GetFileModifiedTime(const QString &fileName);

// What to do with text the document's encoding cannot hold.
enum class TEncodingLossAnswer { SaveAsUtf8, Replace, Cancel };
// Asked with the file name and the encoding that cannot hold the text.
using TEncodingLossQuestion = std::function<TEncodingLossAnswer(const QString &fileName, TDocumentFileType type)>;

enum class TDocumentSaveResult { Saved, Cancelled, Failed };

// The bytes of a document file: mark, then the lines in the encoding, joined by
// the buffer's line break, nothing after the last line (but `oddTail` in
// UTF-16). `lossless` is cleared when a character had to become "?" (ANSI) or
// U+FFFD (a lone surrogate in UTF-8).
QByteArray DocumentFileBytes(const TSrcEditStringList &lines, TDocumentFileType type, bool *lossless = nullptr,
                             const QByteArray &oddTail = {});

// Writes the document atomically. Text that `type` cannot hold goes to `ask`
// first (no question: cancelled); SaveAsUtf8 writes UTF-8 and sets `type` to 1.
// On Failed the old file is intact and `error` says why.
TDocumentSaveResult SaveDocumentFile(const TSrcEditStringList &lines, const QString &fileName,
                                     TDocumentFileType &type, const TEncodingLossQuestion &ask,
                                     QString *error = nullptr, const QByteArray &oddTail = {});
