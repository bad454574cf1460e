// Tests that every text field of the line-list files the user fills reads back as it was written.
#include "codeassist/uCodeLibEntry.h"
#include "documents/NotesFile.h"
#include "platform/crypto/SavedPassword.h"
#include "platform/text/ProgramFiles.h"
#include "tools/uSqlData.h"
#include "workspace/FtpAccounts.h"
#include "workspace/TodoList.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

class RecordFilesTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void textFieldsRoundTrip_data();
  void textFieldsRoundTrip();
};

namespace {

enum TFieldKind { MultiLineCrLf, MultiLineLfTrimmed, OneLine };

// A file's record written with the given texts in its text fields and read back from disk
// through the file's own routines; the texts read, in the same order.
using TRoundTrip = std::function<QStringList(const QStringList &texts, const QString &path)>;

struct TRecordFile {
  QList<TFieldKind> Fields;
  TRoundTrip RoundTrip;
};

QStringList ReadLines(const QString &path) {
  QStringList lines;
  if (!ReadProgramLines(path, lines))
    QTest::qFail("the file cannot be read", __FILE__, __LINE__);
  return lines;
}

QStringList TodoRoundTrip(const QStringList &texts, const QString &path) {
  TTodoRow row;
  row.Entry.Description = texts[0];
  row.User = texts[1];
  row.Category = texts[2];
  row.Version = texts[3];
  row.Entry.ChangelogType = texts[4];
  row.Entry.ChangelogText = texts[5];
  row.Priority = "3";
  row.Done = true;
  if (!WriteProgramLines(path, {TodoLine(row)}))
    return {};
  TTodoRow read;
  if (!ParseTodoLine(ReadLines(path).value(0), read) || read.Priority != "3" || !read.Done)
    return {};
  return {read.Entry.Description, read.User,        read.Category,
          read.Version,           read.Entry.ChangelogType, read.Entry.ChangelogText};
}

QStringList NotesRoundTrip(const QStringList &texts, const QString &path) {
  const TNoteRecord note{57, 33, 2, 3, texts[0], texts[1]};
  if (!WriteProgramLines(path, {NoteLine(note)}))
    return {};
  TNoteRecord read;
  if (!ParseNoteLine(ReadLines(path).value(0), read) || read.Left != 57 || read.Top != 33 || read.Size != 2 ||
      read.Colour != 3)
    return {};
  return {read.Hint, read.Text};
}

QStringList CodeLibRoundTrip(const QStringList &texts, const QString &path) {
  TCodeLibEntry entry;
  entry.Description = texts[0];
  entry.Category = texts[1];
  entry.Code = texts[2];
  if (!SaveCodeLib(path, {entry, entry}))
    return {};
  const QList<TCodeLibEntry> read = LoadCodeLib(path);
  if (read.size() != 2)
    return {};
  return {read[1].Description, read[1].Category, read[1].Code};
}

QStringList FtpRoundTrip(const QStringList &texts, const QString &path) {
  TFtpAccount account;
  account.Title = texts[0];
  account.User = texts[1];
  account.StartFolder = texts[2];
  account.LocalDir = texts[3];
  account.Domain = texts[4];
  account.Host = "ftp.example.com";
  account.Port = 2121;
  account.Passive = true;
  account.PasswordField = EncodeSavedPassword("secret");
  if (!SaveFtpAccountLines(path, {BuildFtpAccountLine(account)}))
    return {};
  const TFtpAccount read = ParseFtpAccountLine(LoadFtpAccountLines(path).value(0));
  if (read.Host != "ftp.example.com" || read.Port != 2121 || !read.Passive || !read.SavePassword ||
      DecodeSavedPassword(read.PasswordField) != "secret")
    return {};
  return {read.Title, read.User, read.StartFolder, read.LocalDir, read.Domain};
}

QStringList DatabaseRoundTrip(const QStringList &texts, const QString &path) {
  TDatabaseAccount account;
  account.Title = texts[0];
  account.Host = texts[1];
  account.User = texts[2];
  account.Database = texts[3];
  account.Port = 3307;
  account.PasswordField = EncodeSavedPassword("secret");
  if (!WriteProgramLines(path, {BuildDatabaseAccountLine(account)}))
    return {};
  const TDatabaseAccount read = ParseDatabaseAccountLine(ReadLines(path).value(0));
  if (read.Port != 3307 || !read.SavePassword || DecodeSavedPassword(read.PasswordField) != "secret")
    return {};
  return {read.Title, read.Host, read.User, read.Database};
}

const QMap<QString, TRecordFile> &RecordFiles() {
  static const QMap<QString, TRecordFile> files = {
      {"to-do list", {{MultiLineCrLf, OneLine, OneLine, OneLine, OneLine, OneLine}, TodoRoundTrip}},
      {"notes", {{OneLine, MultiLineLfTrimmed}, NotesRoundTrip}},
      {"codelib.dat", {{MultiLineCrLf, MultiLineCrLf, MultiLineCrLf}, CodeLibRoundTrip}},
      {"ftp.dat", {{OneLine, OneLine, OneLine, OneLine, OneLine}, FtpRoundTrip}},
      {"database.dat", {{OneLine, OneLine, OneLine, OneLine}, DatabaseRoundTrip}},
  };
  return files;
}

// What a field of the kind keeps of a text: line breaks in the file's own form; a one-line
// field, which no editor lets a break into, holds a blank for each.
QString Expected(const QString &text, TFieldKind kind) {
  QString lines = text;
  lines.replace("\r\n", "\n").replace('\r', '\n');
  switch (kind) {
  case MultiLineCrLf:
    return lines.replace('\n', "\r\n");
  case MultiLineLfTrimmed:
    return lines.trimmed();
  case OneLine:
    return lines.replace('\n', ' ');
  }
  return text;
}

}  // namespace

void RecordFilesTest::textFieldsRoundTrip_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("text");
  const QList<QPair<const char *, QString>> texts = {
      {"separator at the end", "Ende$~separator~"},
      {"separator inside", "a$~separator~$b"},
      {"separator alone", "$~separator~$"},
      {"separator tail at the start", "~separator~$x"},
      {"line-break marker", "x$line_break$y"},
      {"line-break marker ended by a break", "$line_break\r\nx"},
      {"separator tail after a break", "a\r\n~separator~$b"},
      {"nil", "$nil$"},
      {"escape markers as text", "$~dollar~ $~tilde~"},
      {"CR", "a\rb"},
      {"LF", "a\nb"},
      {"CR LF", "a\r\nb"},
      {"empty", ""},
      {"-1", "-1"},
      {"0", "0"},
      {"PHP", "$a = \"$b\"; // ~$"},
  };
  for (auto file = RecordFiles().keyBegin(); file != RecordFiles().keyEnd(); ++file)
    for (const auto &[name, text] : texts)
      QTest::addRow("%s, %s", qPrintable(*file), name) << *file << text;
}

// The text goes into each text field of the record in turn, the other fields holding plain text;
// a field that took over part of its neighbour, or a marker read as what it marks, shows.
void RecordFilesTest::textFieldsRoundTrip() {
  QFETCH(QString, file);
  QFETCH(QString, text);
  const TRecordFile &record = RecordFiles()[file];
  QTemporaryDir dir;
  for (int field = 0; field < record.Fields.size(); ++field) {
    // The change type "$nil$" is the list's own mark of an entry without a changelog part.
    if (file == "to-do list" && field == 4 && text == "$nil$")
      continue;
    QStringList texts, expected;
    for (int i = 0; i < record.Fields.size(); ++i) {
      texts << (i == field ? text : QString("Feld %1").arg(i));
      expected << Expected(texts.last(), record.Fields[i]);
    }
    const QStringList read = record.RoundTrip(texts, dir.filePath("record.dat"));
    QVERIFY2(read == expected, qPrintable(QString("field %1 read back as [%2]").arg(field).arg(read.join("|"))));
  }
}

QTEST_MAIN(RecordFilesTest)
#include "RecordFiles_test.moc"
