// The FTP account list (data/ftp.dat), its line format and the FTP options of section Explorer.
#include "workspace/FtpAccounts.h"

#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"

#include <QFile>

// Turns FTP account lines into TFtpAccount records and back, and loads and saves the account list
// and the FTP options. LoadFtpAccounts fills this shared list from the user's data file, bringing
// older lines to the current form on the way, and SaveFtpAccounts writes the same list back whole.
// Loading therefore has to come first: saving before it would replace the file with an empty list.
// ParseFtpAccountLine and BuildFtpAccountLine must agree on the field order.
QStringList FtpAccountList;

TFtpAccount ParseFtpAccountLine(const QString &line) {
  const QStringList fields = line.split(kRecordSeparator);
  // A field the line doesn't have reads as an empty string, so a short line gives a partly filled
  // account instead of an index out of range.
  auto field = [&](int i) { return i < fields.size() ? DecodeRecordValue(fields[i]) : QString(); };
  TFtpAccount account;
  account.Title = field(0);
  const QString host = field(1);
  // The first "$" divides host and port: "server$2121" gives "server" and 2121, while "server$abc"
  // falls back to port 21. Without a "$" the port keeps its default of 21.
  const qsizetype dollar = host.indexOf(u'$');
  if (dollar >= 0) {
    account.Host = host.left(dollar);
    bool ok = false;
    const int port = host.mid(dollar + 1).toInt(&ok);
    account.Port = ok ? port : 21;
  } else {
    account.Host = host;
  }
  account.User = field(2);
  account.Passive = ReadRecordBool(field(3));
  account.SavePassword = ReadRecordBool(field(4));
  account.StartFolder = field(5);
  account.LocalDir = field(6);
  account.Domain = field(7);
  // Whatever follows the eighth separator belongs to the password, so the pieces are joined again
  // before decoding; a separator inside it would otherwise cut it short.
  account.PasswordField = fields.size() > 8 ? DecodeRecordValue(fields.mid(8).join(kRecordSeparator)) : QString();
  return account;
}

QString FtpHostField(const QString &host, int port) {
  return port == 21 ? host : host + u'$' + QString::number(port);
}

// The eight fields each end with a separator, even when no password follows. UpgradeFtpAccountLine
// tells the current form from the older one by that count.
QString BuildFtpAccountLine(const TFtpAccount &account) {
  QString line;
  for (const QString &field :
       {account.Title, FtpHostField(account.Host, account.Port), account.User,
        RecordBool(account.Passive), RecordBool(account.SavePassword), account.StartFolder,
        account.LocalDir, account.Domain})
    line += EncodeRecordValue(field) + kRecordSeparator;
  if (account.SavePassword)
    line += EncodeRecordValue(account.PasswordField);
  return line;
}

void FtpAccountRow(const QString &line, QString &caption, QString &host) {
  // value() gives an empty string for a missing field, so a damaged line still makes a row.
  const QStringList fields = line.split(kRecordSeparator);
  caption = DecodeRecordValue(fields.value(0));
  host = DecodeRecordValue(fields.value(1));
  const qsizetype dollar = host.indexOf(u'$');
  if (dollar >= 0)
    host.truncate(dollar);
}

bool UpgradeFtpAccountLine(QString &line) {
  // The separators as the line is read: a field whose text begins with "~separator~$" makes no
  // second separator out of the one in front of it.
  if (RecordSeparatorCount(line) != 7)
    return false;
  QStringList fields = line.split(kRecordSeparator);
  // The seven separators make eight fields with the password last, at index 7. The empty Domain
  // takes that index and the password moves to 8, where ParseFtpAccountLine looks for it. The line
  // then has eight separators, so a second call leaves it alone.
  fields.insert(fields.size() - 1, QString());
  line = fields.join(kRecordSeparator);
  return true;
}

QStringList LoadFtpAccountLines(const QString &fileName) {
  QStringList lines;
  if (!QFile::exists(fileName) || !ReadProgramLines(fileName, lines))
    return QStringList();
  // Only the lines in memory change; the file gets the new form with the next save.
  for (QString &line : lines)
    UpgradeFtpAccountLine(line);
  return lines;
}

bool SaveFtpAccountLines(const QString &fileName, const QStringList &lines, QString *error) {
  return WriteProgramLines(fileName, lines, error,
                           QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The keys must match those in WriteFtpOptions, or an option would not survive a restart.
TFtpOptions ReadFtpOptions(const TMemIniFile &ini) {
  TFtpOptions options;
  options.Sounds = ReadSettingBool(ini, kFtpSection, QStringLiteral("FtpSounds"));
  options.Overwrite = ReadSettingBool(ini, kFtpSection, QStringLiteral("FtpOverwrite"));
  options.ChangeToLocalDir = ReadSettingBool(ini, kFtpSection, QStringLiteral("FtpChangeToLocalDir"));
  options.Noop = ReadSettingBool(ini, kFtpSection, QStringLiteral("FtpNoop"));
  options.NoopMinutes = ReadSettingInt(ini, kFtpSection, QStringLiteral("FtpNoopTimer"));
  return options;
}

void WriteFtpOptions(TMemIniFile &ini, const TFtpOptions &options) {
  WriteSettingBool(ini, kFtpSection, QStringLiteral("FtpSounds"), options.Sounds);
  WriteSettingBool(ini, kFtpSection, QStringLiteral("FtpOverwrite"), options.Overwrite);
  WriteSettingBool(ini, kFtpSection, QStringLiteral("FtpChangeToLocalDir"), options.ChangeToLocalDir);
  WriteSettingBool(ini, kFtpSection, QStringLiteral("FtpNoop"), options.Noop);
  WriteSettingInt(ini, kFtpSection, QStringLiteral("FtpNoopTimer"), options.NoopMinutes);
}

void LoadFtpAccounts(const TMemIniFile &ini, TFtpOptions &options) {
  FtpAccountList = LoadFtpAccountLines(UserDataPath(kFtpAccountFile));
  options = ReadFtpOptions(ini);
}

bool SaveFtpAccounts(QString *error) {
  return SaveFtpAccountLines(UserDataPath(kFtpAccountFile), FtpAccountList, error);
}
