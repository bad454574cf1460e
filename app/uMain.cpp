// The main window: owner of the settings store, the shared lists and every command.
#include "app/uMain.h"

#include "app/OneInstance.h"
#include "app/uHelpFunctions.h"
#include "app/uLoading.h"
#include "app/uPaths.h"
#include "app/uSettingsIni.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>

TformMain *formMain = nullptr;

TformMain::TformMain(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("formMain"));
  setWindowTitle(QStringLiteral("Halvetra - Morvanti"));
  FormCreate();
}

TformMain::~TformMain() {
  if (!FDestroyed)
    FormDestroy();
  if (formMain == this)
    formMain = nullptr;
}

void TformMain::FormCreate() {
  SettingsIni = new TMemIniFile(UserDataPath(QStringLiteral("data\\config.dat")));
  LoadingStep(QStringLiteral("Load settings..."), 44);

  menuFile = menuBar()->addMenu(QStringLiteral("&Datei"));
  menuFile->setObjectName(QStringLiteral("menuFile"));
  actionCloseApp = menuFile->addAction(QStringLiteral("&Beenden"));
  actionCloseApp->setObjectName(QStringLiteral("actionCloseApp"));
  actionCloseApp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(actionCloseApp, &QAction::triggered, this, &TformMain::CloseApp);
  menuHelp = menuBar()->addMenu(QStringLiteral("&Hilfe"));
  menuHelp->setObjectName(QStringLiteral("menuHelp"));
  menuHelpAbout = menuHelp->addAction(QStringLiteral("&Über Halvetra - Morvanti..."));
  menuHelpAbout->setObjectName(QStringLiteral("menuHelpAbout"));
  connect(menuHelpAbout, &QAction::triggered, this, &TformMain::DoOpenAbout);

  DoCreatePluginsList();
  StartScriptEngine();
  LoadDatabaseAccounts();
  LoadShortcuts();
  LoadPrintMargins();
  LoadOwnHighlighting();
  LoadingStep(QStringLiteral("Load window..."), 396);
  RestoreMainWindowGeometry();
}

void TformMain::RestoreMainWindowGeometry() {
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                        : QRect(0, 0, 1024, 768);
  const int width = SettingsIni->ReadInteger(QStringLiteral("Size"), QStringLiteral("Width"), 640);
  const int height = SettingsIni->ReadInteger(QStringLiteral("Size"), QStringLiteral("Height"), 480);
  const int centredLeft = screen.width() / 2 - width / 2, centredTop = screen.height() / 2 - height / 2;
  QRect rect(SettingsIni->ReadInteger(QStringLiteral("Size"), QStringLiteral("Left"), centredLeft),
             SettingsIni->ReadInteger(QStringLiteral("Size"), QStringLiteral("Top"), centredTop), width, height);
  if (!RectOnAnyMonitor(rect))
    rect.moveTopLeft(QPoint(centredLeft, centredTop));
  setGeometry(rect);
  switch (SettingsIni->ReadInteger(QStringLiteral("Size"), QStringLiteral("State"), 1)) {
  case 0: setWindowState(Qt::WindowNoState); break;
  case 2: setWindowState(Qt::WindowMinimized); break;
  default: setWindowState(Qt::WindowMaximized); break;
  }
}

void TformMain::StoreMainWindowGeometry() {
  const bool maximized = isMaximized();
  SettingsIni->WriteInteger(QStringLiteral("Size"), QStringLiteral("State"),
                            maximized ? 1 : (isMinimized() ? 2 : 0));
  if (maximized)
    return;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  SettingsIni->WriteInteger(QStringLiteral("Size"), QStringLiteral("Left"), r.x());
  SettingsIni->WriteInteger(QStringLiteral("Size"), QStringLiteral("Top"), r.y());
  SettingsIni->WriteInteger(QStringLiteral("Size"), QStringLiteral("Width"), r.width());
  SettingsIni->WriteInteger(QStringLiteral("Size"), QStringLiteral("Height"), r.height());
}

void TformMain::closeEvent(QCloseEvent *event) {
  FormClose();
  event->accept();
}

void TformMain::FormClose() {
  if (FClosed || !SettingsIni)
    return;
  FClosed = true;
  StoreMainWindowGeometry();
  QString failures;
  SaveShortcuts(failures);
  SavePrintMargins(failures);
  if (!failures.isEmpty())
    ShowMessageBox(this, QStringLiteral("Folgende Dateien konnten nicht gespeichert werden:") + failures,
                   QStringLiteral("Warnung"), MB_OK | MB_ICONWARNING);
}

void TformMain::FormDestroy() {
  if (FDestroyed)
    return;
  if (SettingsIni) {
    QString error;
    if (!SettingsIni->UpdateFile(&error))
      ShowMessageBox(this, QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r\n") + error,
                     QStringLiteral("Fehler"), MB_OK | MB_ICONERROR);
    delete SettingsIni;
    SettingsIni = nullptr;
  }
  FDestroyed = true;
}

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
  for (const QString &name : names) {
    if (!OpenedFileList.contains(name)) {
      CreateMDIChild(name);
      continue;
    }
    if (!QFileInfo::exists(name)) {
      ShowMessageBox(this, QStringLiteral("Datei '%1' konnte nicht gefunden werden").arg(name),
                     QStringLiteral("Information"), MB_OK | MB_ICONINFORMATION);
      break;
    }
    const int answer = AskFileAlreadyOpen(name);
    if (answer == mrNo)
      break;  // the question is already showing: the rest is dropped
  }
  SetPanelUpdateLock(false);
}

bool TformMain::CreateMDIChild(const QString &fileName) {
  OpenedFileList << fileName;
  return true;
}

void TformMain::SetPanelUpdateLock(bool value) { FPanelUpdateLock = value; }

void TformMain::DoOpenAbout() {
  ShowMessageBox(this, QStringLiteral("Halvetra - Morvanti\r\nVersion %1").arg(ProgramVersion()),
                 QStringLiteral("Über"), MB_OK | MB_ICONINFORMATION);
}

void TformMain::CloseApp() {
  if (!FDestroyed)
    close();
}
