// The MySQL client library, opened at run time: the MySQL window works only when it is there.
#include "tools/MysqlLibrary.h"

namespace {
// Each entry's name and the member it fills; all or nothing.
template <typename T> bool Resolve(QLibrary &library, const char *name, T &entry, QString &missing) {
  entry = reinterpret_cast<T>(library.resolve(name));
  // Just the first missing name is kept: if mysql_init and mysql_errno both fail, `missing` stays
  // "mysql_init", and that is the name Reason() shows.
  if (!entry && missing.isEmpty())
    missing = QString::fromLatin1(name);
  return entry != nullptr;
}
}  // namespace

int TMysqlLibrary::Load(const QString &name) {
  // The old library goes first, so a failed load leaves null entries instead of pointers into the
  // one opened before.
  Unload();
  FName = name;
  FLibrary.setFileName(name);
  if (!FLibrary.load()) {
    FReason = FLibrary.errorString();
    FStatus = StatusMissing;
    return FStatus;
  }
  QString missing;
  Resolve(FLibrary, "mysql_init", mysql_init, missing);
  Resolve(FLibrary, "mysql_options", mysql_options, missing);
  Resolve(FLibrary, "mysql_real_connect", mysql_real_connect, missing);
  Resolve(FLibrary, "mysql_close", mysql_close, missing);
  Resolve(FLibrary, "mysql_real_query", mysql_real_query, missing);
  Resolve(FLibrary, "mysql_store_result", mysql_store_result, missing);
  Resolve(FLibrary, "mysql_num_fields", mysql_num_fields, missing);
  Resolve(FLibrary, "mysql_num_rows", mysql_num_rows, missing);
  Resolve(FLibrary, "mysql_fetch_field_direct", mysql_fetch_field_direct, missing);
  Resolve(FLibrary, "mysql_fetch_row", mysql_fetch_row, missing);
  Resolve(FLibrary, "mysql_free_result", mysql_free_result, missing);
  Resolve(FLibrary, "mysql_select_db", mysql_select_db, missing);
  Resolve(FLibrary, "mysql_error", mysql_error, missing);
  Resolve(FLibrary, "mysql_errno", mysql_errno, missing);
  Resolve(FLibrary, "mysql_fetch_lengths", mysql_fetch_lengths, missing);
  // Resolve's return values are not looked at; `missing` gathers the outcome of the lookups and
  // stays empty only if each one succeeded.
  if (!missing.isEmpty()) {
    // A half-bound library is never called: a call through the missing entry would crash.
    ClearEntries();
    FLibrary.unload();
    FReason = QStringLiteral("entry point %1 missing").arg(missing);
    FStatus = StatusEntryMissing;
    return FStatus;
  }
  FReason.clear();
  FStatus = StatusLoaded;
  return FStatus;
}

void TMysqlLibrary::Unload() {
  if (FLibrary.isLoaded())
    FLibrary.unload();
  // Runs even when nothing was loaded, so entries and status agree afterwards. FName and FReason
  // keep their values from the last Load.
  ClearEntries();
  FStatus = StatusNotLoaded;
}

// An entry added to the class has to be cleared here as well as resolved in Load, or its pointer
// would outlive the library.
void TMysqlLibrary::ClearEntries() {
  mysql_init = nullptr;
  mysql_options = nullptr;
  mysql_real_connect = nullptr;
  mysql_close = nullptr;
  mysql_real_query = nullptr;
  mysql_store_result = nullptr;
  mysql_num_fields = nullptr;
  mysql_num_rows = nullptr;
  mysql_fetch_field_direct = nullptr;
  mysql_fetch_row = nullptr;
  mysql_free_result = nullptr;
  mysql_select_db = nullptr;
  mysql_error = nullptr;
  mysql_errno = nullptr;
  mysql_fetch_lengths = nullptr;
}

TMysqlLibrary &MysqlLibrary() {
  // Built on the first call and destroyed at program exit, where the destructor unloads the
  // library.
  static TMysqlLibrary library;
  return library;
}
