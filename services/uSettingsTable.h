// The table of every config.dat key the program reads, with its type and default.
#pragma once

#include "platform/ui/ColorCodec.h"

#include <QString>
#include <QStringList>
#include <vector>

class TMemIniFile;

enum class TSettingType { Bool, Integer, Text, Color };

// The section most of the program's switches stand in.
inline constexpr QLatin1StringView kOther{"Other"};

// One key of the settings file. Booleans default to "1" or "0", colours to
// their stored form ("clRed", "$00DFDFDF"). VmDefault, when set, replaces the
// default on the virtual machines that lack Windows fonts and line breaks.
struct TSettingDef {
  const char *Section;
  const char *Key;
  TSettingType Type;
  const char *Default;
  const char *VmDefault = nullptr;
};

// The default that holds on this machine, as stored text.
QString SettingDefault(const TSettingDef &def);

// The whole table, in the order the start-up reads the keys. Numbered keys
// (State_0 ... State_9, Option0 ... Option22, Page_0 ... Page_8) are listed
// one by one; a family whose count is open (one Node_<n> per node of the code
// tree) is listed once with "*" in place of the number, and a section whose
// keys are names the program makes (column ids) once with the key "*".
const std::vector<TSettingDef> &SettingsTable();
// The entry of a key (sections and keys compare without regard to case);
// null when the table has no such key.
const TSettingDef *FindSetting(const QString &section, const QString &key);

// Reads and writes through the table: a key the table lacks is a programming
// error (asserted) and reads as empty / 0 / false. A write the settings file
// refuses (text with a line break or NUL) returns false and changes nothing.
// Whether the file holds every one of `keys` of `section` (each in the table, as a read
// asserts): for the settings whose absence means more than their default.
bool SettingsStored(const TMemIniFile &ini, const QString &section, const QStringList &keys);
bool ReadSettingBool(const TMemIniFile &ini, const QString &section, const QString &key);
int ReadSettingInt(const TMemIniFile &ini, const QString &section, const QString &key);
QString ReadSettingText(const TMemIniFile &ini, const QString &section, const QString &key);
TColor ReadSettingColor(const TMemIniFile &ini, const QString &section, const QString &key);
bool WriteSettingBool(TMemIniFile &ini, const QString &section, const QString &key, bool value);
bool WriteSettingInt(TMemIniFile &ini, const QString &section, const QString &key, int value);
bool WriteSettingText(TMemIniFile &ini, const QString &section, const QString &key, const QString &value);
bool WriteSettingColor(TMemIniFile &ini, const QString &section, const QString &key, TColor value);
