// The MySQL client library, opened at run time: the MySQL window works only when it is there.
#pragma once

#include <mariadb/mysql.h>

#include <QLibrary>
#include <QString>

// Opens the client library and takes every function the MySQL window calls by
// name. Status() is 3 when all of them were found, 1 when the library is
// missing (no function is set), 2 when one of them is missing (the library is
// closed again and no function is set). Nothing may be called unless Status()
// is 3.
class TMysqlLibrary {
public:
  static constexpr const char *DefaultName = "libmariadb.so.3";
  enum { StatusNotLoaded = 0, StatusMissing = 1, StatusEntryMissing = 2, StatusLoaded = 3 };

  ~TMysqlLibrary() { Unload(); }
  // Closes what was open before. `name` is the file name or path handed to the loader.
  int Load(const QString &name = QString::fromLatin1(DefaultName));
  void Unload();

  int Status() const { return FStatus; }
  bool IsLoaded() const { return FStatus == StatusLoaded; }
  // The library's name as asked for, and why it did not load (empty when it did).
  QString Name() const { return FName; }
  QString Reason() const { return FReason; }

  MYSQL *(*mysql_init)(MYSQL *) = nullptr;
  int (*mysql_options)(MYSQL *, enum mysql_option, const void *) = nullptr;
  MYSQL *(*mysql_real_connect)(MYSQL *, const char *, const char *, const char *, const char *, unsigned int,
                               const char *, unsigned long) = nullptr;
  void (*mysql_close)(MYSQL *) = nullptr;
  int (*mysql_real_query)(MYSQL *, const char *, unsigned long) = nullptr;
  MYSQL_RES *(*mysql_store_result)(MYSQL *) = nullptr;
  unsigned int (*mysql_num_fields)(MYSQL_RES *) = nullptr;
  my_ulonglong (*mysql_num_rows)(MYSQL_RES *) = nullptr;
  MYSQL_FIELD *(*mysql_fetch_field_direct)(MYSQL_RES *, unsigned int) = nullptr;
  MYSQL_ROW (*mysql_fetch_row)(MYSQL_RES *) = nullptr;
  void (*mysql_free_result)(MYSQL_RES *) = nullptr;
  int (*mysql_select_db)(MYSQL *, const char *) = nullptr;
  const char *(*mysql_error)(MYSQL *) = nullptr;
  unsigned int (*mysql_errno)(MYSQL *) = nullptr;
  unsigned long *(*mysql_fetch_lengths)(MYSQL_RES *) = nullptr;

private:
  void ClearEntries();

  QLibrary FLibrary;
  int FStatus = StatusNotLoaded;
  QString FName;
  QString FReason;
};

// The program's one binding: loaded at start-up, unloaded when the program ends.
TMysqlLibrary &MysqlLibrary();
