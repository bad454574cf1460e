// The FTP account list (data/ftp.dat), its line format and the FTP options of section Explorer.
#pragma once

#include <QString>
#include <QStringList>

class TMemIniFile;

// The accounts, one line each; filled at start-up, edited only by TformFtpData,
// written back whole at shut-down.
extern QStringList FtpAccountList;

// One account line split into its nine fields.
struct TFtpAccount {
  QString Title;
  QString Host;        // without the port
  int Port = 21;
  QString User;
  bool Passive = false;
  bool SavePassword = true;
  QString StartFolder;
  QString LocalDir;
  QString Domain;
  QString PasswordField; // the saved-password form; empty without a saved password
};

// The options kept as main-window fields (FFtpSounds, FFtpOverwrite,
// FFtpChangeToLocalDir, FFtpNoop, FFtpNoopMinutes).
struct TFtpOptions {
  bool Sounds = true;
  bool Overwrite = true;
  bool ChangeToLocalDir = true;
  bool Noop = true;
  int NoopMinutes = 3;
};

inline constexpr QLatin1StringView kFtpAccountFile{"data/ftp.dat"};
inline constexpr QLatin1StringView kFtpSection{"Explorer"};

// Splits a line: Title; Host ("host$port" when the port is not 21); User;
// Passive; SavePassword; StartFolder; LocalDir; Domain; the rest is the
// password field.
TFtpAccount ParseFtpAccountLine(const QString &line);
// Builds the line: every field followed by the separator, then the password
// field (empty when the password is not saved).
QString BuildFtpAccountLine(const TFtpAccount &account);
// The host field: the host, and "$" and the port unless the port is 21.
QString FtpHostField(const QString &host, int port);
// The list row of a line: caption (text before the first separator) and the
// second field cut before its first "$".
void FtpAccountRow(const QString &line, QString &caption, QString &host);

// A line of the older form (seven separators, no Domain) gets an empty Domain
// field in front of its password field; true when the line changed.
bool UpgradeFtpAccountLine(QString &line);

// Reads the list (a missing file gives an empty list) and upgrades old lines.
QStringList LoadFtpAccountLines(const QString &fileName);
// Writes the list atomically, readable only by the owner (it holds passwords).
bool SaveFtpAccountLines(const QString &fileName, const QStringList &lines, QString *error = nullptr);

TFtpOptions ReadFtpOptions(const TMemIniFile &ini);
void WriteFtpOptions(TMemIniFile &ini, const TFtpOptions &options);

// Start-up: FtpAccountList from UserDataDir data/ftp.dat, options from the settings.
void LoadFtpAccounts(const TMemIniFile &ini, TFtpOptions &options);
// Shut-down: writes FtpAccountList; false with `error` set when that failed.
bool SaveFtpAccounts(QString *error = nullptr);
