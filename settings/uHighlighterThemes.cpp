// Highlighter themes: listing, loading and saving the five colour files of a theme folder.
#include "settings/uHighlighterThemes.h"

#include "editor/SrcEditHighlighter.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/ini/MemIniFile.h"
#include "services/uPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The five files of a theme with the highlighters each one fills.
std::vector<std::pair<QString, std::vector<TSrcCustomHighlighter *>>> ThemeFiles(
    const THighlighterThemeTargets &targets) {
  // Turns a null highlighter into an empty list, so that loading simply loops over nothing and
  // saving can skip the file.
  const auto one = [](TSrcCustomHighlighter *h) {
    return h ? std::vector<TSrcCustomHighlighter *>{h} : std::vector<TSrcCustomHighlighter *>{};
  };
  return {{QStringLiteral("html_php_css_js.dat"), targets.Web},
          {QStringLiteral("sql.dat"), one(targets.Sql)},
          {QStringLiteral("xml.dat"), one(targets.Xml)},
          {QStringLiteral("ini.dat"), one(targets.Ini)},
          {QStringLiteral("general.dat"), one(targets.General)}};
}

// Accepts a folder with or without its closing slash: "themes/a" and "themes/a/" both give
// "themes/a/".
QString WithSlash(const QString &dir) { return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'); }

}  // namespace

QList<THighlighterTheme> ListHighlighterThemes(const QString &highlightersDir, const QString &languageCode) {
  QList<THighlighterTheme> themes;
  const QDir dir(highlightersDir);
  QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  // Compares by character code, so upper-case names come before lower-case ones: "Zebra" before
  // "alpha".
  std::sort(folders.begin(), folders.end());
  for (const QString &folder : folders) {
    // The listing asks for hidden folders too, and on Unix those are the ones with a leading dot.
    // They are dropped here, by name.
    if (folder.startsWith(QLatin1Char('.')))
      continue;
    const QString info = dir.filePath(folder + QStringLiteral("/highlighter.dat"));
    if (!QFileInfo(info).isFile())
      continue;
    const TMemIniFile ini(info);
    themes.append({folder, ini.ReadString(languageCode, QStringLiteral("Title"), QString())});
  }
  return themes;
}

QString HighlighterThemeDir(const QString &theme) {
  return UserDataPath(QStringLiteral("highlighters/") + theme + QLatin1Char('/'));
}

void LoadHighlighterTheme(const QString &themeDir, const THighlighterThemeTargets &targets, bool originals) {
  const QString dir = WithSlash(themeDir) + (originals ? QStringLiteral("originals/") : QString());
  // A missing file is passed over, and its highlighters keep the colours they have. The web file
  // is loaded into every highlighter in Web.
  for (const auto &[file, highlighters] : ThemeFiles(targets))
    if (QFileInfo(dir + file).isFile())
      for (TSrcCustomHighlighter *highlighter : highlighters)
        highlighter->LoadFromFile(dir + file);
}

bool SaveHighlighterTheme(const QString &themeDir, const THighlighterThemeTargets &targets, QString *error) {
  const QString dir = WithSlash(themeDir);
  QDir().mkpath(dir);
  for (const auto &[file, highlighters] : ThemeFiles(targets)) {
    if (highlighters.empty())
      continue;
    // Highlighters that share a file are loaded from the same data, so the first one is written
    // for all of them.
    if (!highlighters.front()->SaveToFile(dir + file)) {
      if (error)
        *error = dir + file;
      // Stops at the first failure. If "xml.dat" fails, the web and SQL files are already written,
      // while "ini.dat" and "general.dat" are not tried.
      return false;
    }
  }
  return true;
}

void SetWebEngineVersions(TSrcWebEngine &engine, int html, int php, int css) {
  engine.SetXmlMode(html == 4);
  // Entry 3 stays 3; entry 4 becomes 3 with XML mode on; entry 5 becomes 4 with XML mode off.
  engine.SetHtmlVersion(html <= 3 ? html : html - 1);
  engine.SetPhpVersion(php);
  engine.SetCssVersion(css);
}
