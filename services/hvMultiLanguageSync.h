// The one holder of the loaded language file; every window's translator reads from it.
#pragma once

#include "platform/ini/MemIniFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Lives once, on the main window (its QObject parent). Holds the language file
// of the current language; while Language() equals DefaultLanguage() the
// windows keep the texts they were built with (German).
class ThvMultiLanguageSync : public QObject {
  Q_OBJECT
public:
  explicit ThvMultiLanguageSync(QObject *owner = nullptr);
  ~ThvMultiLanguageSync() override;

  // The program's instance: the first one made registers itself and loads Qt's
  // own texts and the default QLocale in its language; windows built later
  // find it here.
  static ThvMultiLanguageSync *Instance();

  const QString &Language() const { return FLanguage; }
  // Loads IniFilesPath + Value + ".lng" when it exists (else the loaded texts
  // stay) and translates every translator owned by this object's owner. The
  // program's instance also switches Qt's own texts (qtbase_<Value>) and the
  // default QLocale.
  void SetLanguage(const QString &value);

  const QString &DefaultLanguage() const { return FDefaultLanguage; }
  void SetDefaultLanguage(const QString &value) { FDefaultLanguage = value; }

  const QString &IniFilesPath() const { return FIniFilesPath; }
  void SetIniFilesPath(const QString &value) { FIniFilesPath = value; }

  const TMemIniFile &LanguageFile() const { return FLanguageFile; }

private:
  QString FLanguage = QStringLiteral("de");
  QString FDefaultLanguage = QStringLiteral("de");
  QString FIniFilesPath;
  TMemIniFile FLanguageFile;
};

// Start-up: the language files are ProgramDir "languages/"; the language is
// Other/Language of the settings (default "de"), loaded when it is not "de".
void SelectLanguageAtStart(ThvMultiLanguageSync &sync, const TMemIniFile &settings);

// The language files of a folder (ending with "/"): only files with both
// Infos/Name and Infos/ID count. Names and IDs compare exactly; when several
// files match, the last one in name order wins.
void ListLanguages(const QString &folder, QStringList &list);
QString GetLanguageIdByName(const QString &folder, const QString &name);
QString GetLanguageNameById(const QString &folder, const QString &id);
