// What plug-ins and scripts alike ask the main window.
#include "tools/uHostAnswers.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "services/uExternalPrograms.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
  if (!folder.trimmed().isEmpty())
    return folder;
  return ReadSettingText(*SettingsIni, QStringLiteral("Web"),
                         php ? QStringLiteral("PhpReferenceUrl") : QStringLiteral("HtmlReferenceUrl"));
}

QStringList ModifiedOpenFiles(const TformMain &main) {
  QStringList modified;
  const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
  for (const QString &fileName : OpenedFileList)
    for (QMdiSubWindow *window : windows)
      if (auto *child = qobject_cast<TformChild *>(window->widget());
          child && TformMain::SameFileName(child->FileName(), fileName)) {
        if (child->srcEdit->Modified())
          modified << fileName;
        break;
      }
  return modified;
}

bool CreateUntitledDocument(TformMain &main) {
  return main.NewUntitledChild() != nullptr;
}
