// Tests that the browser engine is loaded only when a window that embeds it is first opened:
// the program starts without it (nor other libraries it needs only later: database client, audio,
// JavaScript engine, libzip, libtidy, giflib, nettle), the help sites window and the browser preview open through
// the library loaded on demand, and a library that cannot be loaded is reported.
#include "app/uWebLibrary.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "settings/uHelpHost.h"
#include "support/ProgramFolders.h"
#include "webtools/uBrowserPreviewHost.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class WebLibraryTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void emptyStartMapsNoBrowserEngine();
  // Runs before the library is loaded into this process: once loaded, it stays.
  void unloadableLibraryIsReported_data();
  void unloadableLibraryIsReported();
  void windowsOpenThroughTheLoadedLibrary();

private:
  std::unique_ptr<QTemporaryDir> FDir;
  TMemIniFile FSettings;
  QStringList FMessages;
};

namespace {

// The shared objects a process has mapped, with their paths.
QStringList MappedLibraryPaths(const QString &pid) {
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (!maps.open(QIODevice::ReadOnly))
    return {};
  QStringList paths;
  for (const QByteArray &line : maps.readAll().split('\n')) {
    const int slash = line.indexOf('/');
    if (slash >= 0 && line.contains(".so"))
      paths << QString::fromUtf8(line.mid(slash));
  }
  paths.removeDuplicates();
  return paths;
}

// Their file names.
QStringList MappedLibraries(const QString &pid) {
  QStringList names;
  for (const QString &path : MappedLibraryPaths(pid))
    names << path.section(u'/', -1);
  return names;
}

bool MapsBrowserEngine(const QStringList &libraries) {
  return std::any_of(libraries.cbegin(), libraries.cend(),
                     [](const QString &name) { return name.startsWith(QLatin1String("libQt6WebEngine")); });
}

// The process's user and system time in clock ticks.
qint64 CpuTicks(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return -1;
  const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
  // After the name: state is field 3, utime 14 and stime 15.
  return fields.value(12).toLongLong() + fields.value(13).toLongLong();
}

QWidget *TopLevelOfClass(const char *className) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (QWidget *window : windows)
    if (window->inherits(className))
      return window;
  return nullptr;
}

}  // namespace

void WebLibraryTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  SetUserDataDir(FDir->filePath(QStringLiteral("data/Halvetra - Morvanti")));
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  FSettings.Clear();
  SettingsIni = &FSettings;
  FMessages.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FMessages << request.Text;
    return TModalReply{mrOk};
  });
}

void WebLibraryTest::cleanup() {
  CloseHelpSites();
  if (formBrowserPreview)
    delete formBrowserPreview->Window();
  SettingsIni = nullptr;
  SetModalAnswerer(nullptr);
}

// The real program, started with empty settings, shows its window without the browser engine.
void WebLibraryTest::emptyStartMapsNoBrowserEngine() {
  QProcessEnvironment env = OwnProgramFolders(FDir->path());
  QDir(FDir->path()).mkpath(QStringLiteral("home"));
  env.insert(QStringLiteral("HOME"), FDir->filePath(QStringLiteral("home")));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(HV_TEST_PROGRAM_DIR "halvetra_morvanti"), {});
  QVERIFY(program.waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(FDir->filePath(QStringLiteral("xdg-data/Halvetra - Morvanti/data"))).isDir(),
                           120000);
  // Started when it stops working: its window is up and waits for the user.
  QElapsedTimer clock;
  clock.start();
  for (qint64 ticks = -1; clock.elapsed() < 30000;) {
    QTest::qWait(500);
    const qint64 now = CpuTicks(program.processId());
    if (now == ticks)
      break;
    ticks = now;
  }
  QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
  const QStringList libraries = MappedLibraries(QString::number(program.processId()));
  program.terminate();
  program.waitForFinished(5000);
  QVERIFY2(libraries.contains(QStringLiteral("libhalvetra_core.so")), qPrintable(libraries.join(u' ')));
  QVERIFY2(!MapsBrowserEngine(libraries), qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_web.so")));
  // Nor does it bind the database client library, which only the MySQL window needs.
  QVERIFY(!libraries.contains(QStringLiteral("libmariadb.so.3")));
  // Nor the audio libraries, which only a chime of the FTP explorer needs.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) { return name.startsWith(QLatin1String("libQt6Multimedia")); }),
           qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_sound.so")));
  // Nor the JavaScript engine, which only a user script needs.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) { return name.startsWith(QLatin1String("libQt6Qml")); }),
           qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_script.so")));
  // Nor libzip with the cipher library it brings, which only a project backup needs.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) {
                          return name.startsWith(QLatin1String("libzip.")) || name.startsWith(QLatin1String("libcrypto."));
                        }),
           qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_zip.so")));
  // Nor libtidy, which only the HTML check and the optimiser run.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) { return name.startsWith(QLatin1String("libtidy.")); }),
           qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_tidy.so")));
  // Nor giflib, which only saving a picture as GIF needs, nor nettle, which only the saved
  // passwords of the account lists need.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) {
                          return name.startsWith(QLatin1String("libgif.")) ||
                                 name.startsWith(QLatin1String("libnettle."));
                        }),
           qPrintable(libraries.join(u' ')));
  // Nor Qt Network with the Kerberos and proxy libraries it brings, which only FTP and HTTP need:
  // a later start finds this instance through a socket of our own.
  QVERIFY2(std::none_of(libraries.cbegin(), libraries.cend(),
                        [](const QString &name) {
                          return name.startsWith(QLatin1String("libQt6Network")) ||
                                 name.startsWith(QLatin1String("libgssapi_krb5.")) ||
                                 name.startsWith(QLatin1String("libproxy."));
                        }),
           qPrintable(libraries.join(u' ')));
  QVERIFY(!libraries.contains(QStringLiteral("libhalvetra_net.so")));
}

void WebLibraryTest::unloadableLibraryIsReported_data() {
  // What stands in the folder under the library's name: nothing, a text file, or a
  // library without the entry (the compression library this process has loaded anyway).
  QTest::addColumn<QString>("library");
  QTest::newRow("no library") << QString();
  QTest::newRow("not a library") << QStringLiteral("text");
  QTest::newRow("library without the entry") << QStringLiteral("libz");
}

void WebLibraryTest::unloadableLibraryIsReported() {
  QFETCH(QString, library);
  const QString folder = FDir->filePath(QStringLiteral("program"));
  QDir().mkpath(folder);
  const QString target = folder + QStringLiteral("/libhalvetra_web.so");
  if (library == QLatin1String("text")) {
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no library\n");
  } else if (library == QLatin1String("libz")) {
    const QStringList paths = MappedLibraryPaths(QStringLiteral("self"));
    const auto zlib = std::find_if(paths.cbegin(), paths.cend(),
                                   [](const QString &path) { return path.contains(QLatin1String("/libz.so")); });
    QVERIFY(zlib != paths.cend());
    QVERIFY(QFile::copy(*zlib, target));
  }
  InstallWebWindowsOnDemand(folder);
  // The commands stay on and say why they cannot work, each time they are used.
  QVERIFY(HelpSitesAvailable());
  QVERIFY(BrowserPreviewAvailable());
  OpenHelpSites(QString(), THelpHost());
  QVERIFY(!MakeBrowserPreview(FSettings, TBrowserPreviewHost()));
  QCOMPARE(FMessages.size(), 2);
  for (const QString &message : std::as_const(FMessages))
    QVERIFY2(message.startsWith(QStringLiteral("Die Browser-Komponente konnte nicht geladen werden")),
             qPrintable(message));
  QVERIFY(!WebWindowsLoaded());
  QVERIFY(!TopLevelOfClass("TformHelp"));
  QVERIFY(!MapsBrowserEngine(MappedLibraries(QStringLiteral("self"))));
}

void WebLibraryTest::windowsOpenThroughTheLoadedLibrary() {
  InstallWebWindowsOnDemand(QStringLiteral(HV_TEST_PROGRAM_DIR));
  QVERIFY(!MapsBrowserEngine(MappedLibraries(QStringLiteral("self"))));
  OpenHelpSites(QString(), THelpHost());
  QVERIFY(WebWindowsLoaded());
  QWidget *help = TopLevelOfClass("TformHelp");
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QVERIFY(MapsBrowserEngine(MappedLibraries(QStringLiteral("self"))));
  // The library's closer is in place: closing at shut-down takes the window.
  CloseHelpSites();
  QVERIFY(!TopLevelOfClass("TformHelp"));

  TBrowserPreviewWindow *preview = MakeBrowserPreview(FSettings, TBrowserPreviewHost());
  QVERIFY(preview);
  QCOMPARE(preview, formBrowserPreview);
  QVERIFY(preview->Window()->inherits("TformBrowserPreview"));
  // A second request finds the window there.
  QCOMPARE(MakeBrowserPreview(FSettings, TBrowserPreviewHost()), preview);
  // The engine, loaded late with its shared context made then, shows a page.
  const QString page = FDir->filePath(QStringLiteral("page.html"));
  QFile file(page);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<html><head><title>Vorschau</title></head><body>x</body></html>");
  file.close();
  QObject *view = nullptr;
  for (QWidget *child : preview->Window()->findChildren<QWidget *>())
    if (child->inherits("QWebEngineView"))
      view = child;
  QVERIFY(view);
  QSignalSpy loaded(view, SIGNAL(loadFinished(bool)));
  preview->ShowEngine(0);
  preview->Present();
  preview->Navigate(QUrl::fromLocalFile(page).toString());
  QVERIFY(loaded.wait(60000) || !loaded.isEmpty());
  QCOMPARE(loaded.first().first().toBool(), true);
  QCOMPARE(view->property("title").toString(), QStringLiteral("Vorschau"));
  QVERIFY(FMessages.isEmpty());
  // Installing again once loaded keeps the library's makers.
  InstallWebWindowsOnDemand(FDir->filePath(QStringLiteral("nowhere")));
  OpenHelpSites(QString(), THelpHost());
  QVERIFY(TopLevelOfClass("TformHelp"));
  QVERIFY(FMessages.isEmpty());
}

int main(int argc, char **argv) {
  // As in the program, nothing is said about OpenGL before the application exists.
  QApplication app(argc, argv);
  WebLibraryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "WebLibrary_test.moc"
