// The one holder of the loaded language file; every window's translator reads from it.
#include "services/hvMultiLanguageSync.h"

#include "services/hvMultiLanguage.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <utility>
#include <vector>

namespace {

QPointer<ThvMultiLanguageSync> &TheInstance() {
  static QPointer<ThvMultiLanguageSync> instance;
  return instance;
}

struct TLanguageInfo {
  QString Name;
  QString Id;
};

// Every usable language file of the folder, in name order (hidden files too).
std::vector<TLanguageInfo> ReadLanguageInfos(const QString &folder) {
  std::vector<TLanguageInfo> infos;
  const QDir dir(folder);
  const QStringList files =
      dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System,
                    QDir::Name);
  for (const QString &file : files) {
    const TMemIniFile ini(dir.filePath(file));
    const QString section = QStringLiteral("Infos");
    if (!ini.ValueExists(section, QStringLiteral("Name")) ||
        !ini.ValueExists(section, QStringLiteral("ID")))
      continue;
    infos.push_back({ini.ReadString(section, QStringLiteral("Name"), QString()),
                     ini.ReadString(section, QStringLiteral("ID"), QString())});
  }
  return infos;
}

// Qt's own texts (file dialogs, standard buttons) in the program's language,
// and the program's language as the default locale, so that numbers, dates and
// the file types of Qt's dialogs read in it too. Like a language file, a
// language Qt has no translation for keeps the texts loaded before.
void LoadQtTranslation(const QString &language) {
  const QLocale locale(language);
  if (!language.isEmpty() && locale.language() != QLocale::C)
    QLocale::setDefault(locale);
  static QPointer<QTranslator> installed;
  auto *translator = new QTranslator(QCoreApplication::instance());
  if (language.isEmpty() ||
      !translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

}  // namespace

ThvMultiLanguageSync::ThvMultiLanguageSync(QObject *owner) : QObject(owner) {
  setObjectName(QStringLiteral("multiLanguageSync"));
  if (!TheInstance()) {
    TheInstance() = this;
    LoadQtTranslation(FLanguage);
  }
}

ThvMultiLanguageSync::~ThvMultiLanguageSync() = default;

ThvMultiLanguageSync *ThvMultiLanguageSync::Instance() { return TheInstance().data(); }

void ThvMultiLanguageSync::SetLanguage(const QString &value) {
  FLanguage = value;
  QString path = FIniFilesPath;
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  const QString fileName = path + value + QStringLiteral(".lng");
  if (!value.isEmpty() && QFileInfo(fileName).isFile())
    FLanguageFile = TMemIniFile(fileName);
  if (TheInstance() == this)
    LoadQtTranslation(value);
  if (QObject *owner = parent()) {
    const auto translators =
        owner->findChildren<ThvMultiLanguage *>(QString(), Qt::FindDirectChildrenOnly);
    for (ThvMultiLanguage *translator : translators)
      translator->TranslateOwner();
  }
}

void SelectLanguageAtStart(ThvMultiLanguageSync &sync, const TMemIniFile &settings) {
  sync.SetIniFilesPath(ProgramPath(QStringLiteral("languages/")));
  const QString language = ReadSettingText(settings, QStringLiteral("Other"), QStringLiteral("Language"));
  if (language != QLatin1String("de"))
    sync.SetLanguage(language);
}

void ListLanguages(const QString &folder, QStringList &list) {
  for (const TLanguageInfo &info : ReadLanguageInfos(folder))
    list << info.Name;
}

QString GetLanguageIdByName(const QString &folder, const QString &name) {
  QString id;
  for (const TLanguageInfo &info : ReadLanguageInfos(folder))
    if (info.Name == name)
      id = info.Id;
  return id;
}

QString GetLanguageNameById(const QString &folder, const QString &id) {
  QString name;
  for (const TLanguageInfo &info : ReadLanguageInfos(folder))
    if (info.Id == id)
      name = info.Name;
  return name;
}
