// The main window: documents handed over by a later start, the About box and the exit command.
#include "app/uMain.h"

#include "app/OneInstance.h"
#include "app/uHelpFunctions.h"
#include "app/uPaths.h"
#include "documents/uChildOpen.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

QStringList TformMain::CollectHandedOverFiles(const QStringList &args) {
  QStringList names;
  QString joined;
  for (int i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    if (QFileInfo(a).isFile()) {
      names << a;
      joined.clear();
      continue;
    }
    joined = TrimQuotesAndBlanks((joined + QLatin1Char(' ') + a).trimmed());
    if (QFileInfo(joined).isFile()) {
      names << joined;
      joined.clear();
    }
  }
  return names;
}

void TformMain::HandleSecondInstance(QObject *sender, const QStringList &args) {
  if (isMinimized())
    showNormal();
  if (auto *instance = qobject_cast<TOneInstance *>(sender))
    instance->ActivateApplication();
  else
    ForceForeground(this);

  const QStringList names = CollectHandedOverFiles(args);
  SetPanelUpdateLock(true);
  for (const QString &name : names)
    if (!OpenOrAskAlreadyOpen(*this, name, true))
      break;
  SetPanelUpdateLock(false);
}

void TformMain::DoOpenAbout() {
  ShowMessageBox(this, QStringLiteral("Halvetra - Morvanti\r\nVersion %1").arg(ProgramVersion()),
                 QStringLiteral("Über"), MB_OK | MB_ICONINFORMATION);
}

void TformMain::CloseApp() {
  if (!FDestroyed)
    close();
}
