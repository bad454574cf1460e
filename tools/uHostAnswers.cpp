// What plug-ins and scripts alike ask the program.
#include "tools/uHostAnswers.h"

#include "services/uExternalPrograms.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

// Builds its answers from the stored program list and settings on each call and keeps no state of
// its own. A program a.exe named Edit yields "a.exe=Edit" followed by a comma, also after the last
// entry.
QString ProgramListText() {
  QString list;
  for (const QString &line : ExternalPrograms) {
    const TExternalProgram entry = ParseExternalProgram(line);
    list += QLatin1Char('"') + entry.Program + QLatin1Char('=') + entry.Name + QStringLiteral("\",");
  }
  return list;
}

QString ReferenceAddress(bool php) {
  const QString folder =
      ReadSettingText(*SettingsIni, QStringLiteral("Other"), php ? QStringLiteral("SelfPHPDir") : QStringLiteral("SelfHTMLDir"));
  // Trimming serves the test alone: a folder of blanks falls through to the web setting.
  if (!folder.trimmed().isEmpty())
    return folder;
  return ReadSettingText(*SettingsIni, QStringLiteral("Web"),
                         php ? QStringLiteral("PhpReferenceUrl") : QStringLiteral("HtmlReferenceUrl"));
}
