// Writing a ZIP archive on libzip: the whole of the library halvetra_zip.
#include "platform/zip/ZipWriter.h"

#include <QFile>

#include <zip.h>

namespace {

// Builds an archive in one call: hvWriteZip opens it, queues the entries and lets zip_close read,
// compress and write them, reporting through Progress. Until zip_close nothing is written, so each
// earlier failure just discards the handle.
QString ErrorText(zip_t *archive) { return QString::fromLocal8Bit(zip_strerror(archive)); }

void Progress(zip_t *, double share, void *context) {
  const auto *progress = static_cast<const std::function<void(double)> *>(context);
  if (*progress)
    (*progress)(share);
}

}  // namespace

// The caller reaches this by name and casts the address to TWriteZip, so name and signature must
// change together with the header.
extern "C" Q_DECL_EXPORT bool hvWriteZip(const QString &archive, const QList<TZipEntry> &entries, int level,
                                         const std::function<void(double)> &progress,
                                         const std::function<bool(const QString &)> &fault, QString *error) {
  const auto fail = [error](const QString &text) {
    if (error)
      *error = text;
    return false;
  };
  int code = 0;
  zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!zip) {
    zip_error_t state;
    zip_error_init_with_code(&state, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&state));
    zip_error_fini(&state);
    return fail(text);
  }
  // The message is a parameter, so it is read from the handle before zip_discard frees it.
  const auto discard = [zip, &fail](const QString &text) {
    zip_discard(zip);
    return fail(text);
  };
  for (const TZipEntry &entry : entries) {
    const QByteArray name = entry.Name.toUtf8();
    if (entry.SourcePath.isEmpty()) {
      if (zip_dir_add(zip, name.constData(), ZIP_FL_ENC_UTF_8) < 0)
        return discard(entry.Name + QStringLiteral(": ") + ErrorText(zip));
      continue;
    }
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(entry.SourcePath).constData(), 0, 0);
    if (!source)
      return discard(entry.SourcePath + QStringLiteral(": ") + ErrorText(zip));
    // A repeated file name replaces the earlier entry.
    const zip_int64_t index = zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // The archive owns the source only once it is added; until then it must be freed here.
      zip_source_free(source);
      return discard(entry.Name + QStringLiteral(": ") + ErrorText(zip));
    }
    if (zip_set_file_compression(zip, zip_uint64_t(index), entry.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 entry.Store ? 0 : zip_uint32_t(level)) < 0)
      return discard(entry.Name + QStringLiteral(": ") + ErrorText(zip));
  }
  if (fault && fault(archive))
    return discard(QStringLiteral("injected fault"));
  // At most one call per 0.1 percent. The callback keeps a pointer to the caller's function, which
  // outlives zip_close.
  zip_register_progress_callback_with_state(zip, 0.001, Progress, nullptr,
                                            const_cast<std::function<void(double)> *>(&progress));
  // A failed close leaves the handle open, so it still has to be discarded.
  if (zip_close(zip) < 0) {
    const QString text = ErrorText(zip);
    return discard(text);
  }
  return true;
}
