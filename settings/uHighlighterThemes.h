// Highlighter themes: the theme folders of highlighters/, their five colour files and the one loader of a theme.
#pragma once

#include <QList>
#include <QString>

#include <vector>

class TSrcCustomHighlighter;
class TSrcWebEngine;

// One theme folder as the theme list shows it.
struct THighlighterTheme {
  QString Folder;  // the theme's identifier ([Other] HighlighterTheme)
  QString Title;   // Title of the UI language's section of highlighter.dat; may be empty
};

// The theme folders of `highlightersDir` (folders holding "highlighter.dat",
// none whose name begins with "."), sorted by folder name so the list is the
// same on every file system.
QList<THighlighterTheme> ListHighlighterThemes(const QString &highlightersDir, const QString &languageCode);
// The folder of a theme inside the data folder, ending in "/".
QString HighlighterThemeDir(const QString &theme);

// The highlighters a theme's five files go into. Web takes
// "html_php_css_js.dat" (its first entry is the one that is saved); any of
// the others may be nil.
struct THighlighterThemeTargets {
  THighlighterThemeTargets(std::vector<TSrcCustomHighlighter *> web, TSrcCustomHighlighter *sql,
                           TSrcCustomHighlighter *xml, TSrcCustomHighlighter *ini, TSrcCustomHighlighter *general)
      : Web(std::move(web)), Sql(sql), Xml(xml), Ini(ini), General(general) {}
  std::vector<TSrcCustomHighlighter *> Web;
  TSrcCustomHighlighter *Sql = nullptr;
  TSrcCustomHighlighter *Xml = nullptr;
  TSrcCustomHighlighter *Ini = nullptr;
  TSrcCustomHighlighter *General = nullptr;
};

// Loads each of the five files of `themeDir` that exists; with `originals`
// they come from its "originals/" folder. Attributes a file lacks keep their values.
void LoadHighlighterTheme(const QString &themeDir, const THighlighterThemeTargets &targets, bool originals = false);
// Writes the five files (each atomically), creating the folder when needed;
// false with the failing file in `error` when one could not be written.
bool SaveHighlighterTheme(const QString &themeDir, const THighlighterThemeTargets &targets, QString *error = nullptr);

// The language versions as the settings number them: HTML entry 4 is HTML 5
// written as XML, the entries after it move down by one; PHP 0/1, CSS 0/1.
void SetWebEngineVersions(TSrcWebEngine &engine, int html, int php, int css);
