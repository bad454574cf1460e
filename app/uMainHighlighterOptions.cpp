// The main window's highlighter themes, language versions and own highlighting, as start-up and the options save apply them.
#include "app/uMain.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "services/FileHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uHighlighterThemes.h"

#include <QComboBox>
#include <QFileInfo>

void TformMain::ApplyHighlighterTheme(const QString &theme) {
  FHighlighting.Theme = theme;
  LoadHighlighterTheme(HighlighterThemeDir(theme),
                       {{srcHtml.get(), srcHtmlExtra.get()}, srcSql.get(), srcXml.get(), srcIni.get(), srcGeneral.get()});
}

void TformMain::ApplyHighlighterVersions(int html, int php, int css) {
  FHighlighting.VersionHtml = html;
  FHighlighting.VersionPhp = php;
  FHighlighting.VersionCss = css;
  SetWebEngineVersions(*srcWebEngine, html, php, css);
}

// The user's own keyword highlighting from the file [Other] OwnHighlighting names.
void TformMain::LoadOwnHighlighting() {
  // The name goes back to the translated default at every call, so neither a
  // definition without [Name] nor a switched-off definition keeps an old name.
  FOwnHighlightingName = GetString(QStringLiteral("OwnHighlighting"), QStringLiteral("Eigenes Highlighting"));
  const QString stored = ReadSettingText(*SettingsIni, QStringLiteral("Other"), QStringLiteral("OwnHighlighting"));
  const QString file = stored.trimmed().isEmpty() ? QString() : ExpandPathFromProgramDir(stored);
  TSrcOwnHighlighting definition;
  if (!file.isEmpty() && QFileInfo(file).isFile() && definition.LoadFromFile(file)) {
    definition.ApplyTo(*srcGeneral);
    if (!definition.Name.isEmpty())
      FOwnHighlightingName = definition.Name;
  }
  if (barOptionsHighlighter->count() > 8)
    barOptionsHighlighter->setItemText(8, FOwnHighlightingName);
}
