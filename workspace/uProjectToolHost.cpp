// Helpers the project's tool windows share: their geometry and the side-file warning.
#include "workspace/uProjectToolHost.h"

#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QWidget>

// Gives a project tool window its stored or default geometry, and shows the shared warning when a
// side file could not be written.
void RestoreToolWindow(QWidget *window, const QString &section, int defaultWidth, int defaultHeight,
                       QWidget *mainWindow) {
  if (SettingsIni)
    RestoreWindowGeometry(*SettingsIni, window, section, defaultWidth, defaultHeight, mainWindow);
  else
    window->resize(defaultWidth, defaultHeight);
  // Comes after the sizing, because the window's own centre depends on its final size. For a main
  // window centred at (500, 400) and a tool window of 200 x 100, whose centre is (99, 49), the top
  // left corner goes to (401, 351).
  if (!ReadSettingBool(CurrentSettings(), section, QStringLiteral("SetPos")) && mainWindow)
    window->move(mainWindow->geometry().center() - window->rect().center());
}

void WarnSideFileSaving(QWidget *window, const ThvMultiLanguage &texts) {
  ShowMessageBox(window,
                 texts.GetString(QStringLiteral("ErrorFileSaving"),
                                 QStringLiteral("Es konnten nicht alle Dateien korrekt gespeichert werden!$line_break$"
                                                "Möglicherweise sind Dateien von einem anderen Programm genutzt oder "
                                                "schreibgeschützt.")),
                 texts.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
}
