// Tests of the project record: stored folders, names, membership and the project file.
#include "platform/text/ProgramFiles.h"
#include "services/uPaths.h"
#include "workspace/uProjectInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the functions that turn a project file into a project record and the rules on paths and
// names around them. The first tests feed plain strings to the folder and name functions, with
// "/p/" as an assumed project folder that need not exist. The later ones work on real files in a
// temporary folder: the project file is read first, and the side files are then loaded through the
// record it filled.
class ProjectInfoTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void relativeFolder_data();
  void relativeFolder();
  void resolveFolder_data();
  void resolveFolder();
  void nameComponent_data();
  void nameComponent();
  void holdsFileByPathPrefix();
  void filesDirThatMayNotBeDeleted();
  void readsProjectFileAndCreatesSideFiles();
  void refusesNameThatIsNoComponent();
};

// A folder is stored relative to the project folder with a trailing slash, added where the input
// lacks it. The project folder itself becomes the empty text, and a folder beside it climbs with
// "..".
void ProjectInfoTest::relativeFolder_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("expected");
  QTest::newRow("project folder itself") << "/p/" << "";
  QTest::newRow("below") << "/p/web/" << "web/";
  QTest::newRow("two below") << "/p/web/images/" << "web/images/";
  QTest::newRow("beside") << "/web/" << "../web/";
  QTest::newRow("without trailing slash") << "/p/web" << "web/";
}

void ProjectInfoTest::relativeFolder() {
  QFETCH(QString, folder);
  QFETCH(QString, expected);
  QCOMPARE(ProjectRelativeFolder(folder, QStringLiteral("/p/")), expected);
}

// The way back from the stored form: empty gives the project folder again, and "../web/" seen from
// "/p/" gives "/web/".
void ProjectInfoTest::resolveFolder_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty is the project folder") << "" << "/p/";
  // Both kinds of slash must be read as separators, whatever the platform, and the result uses
  // forward slashes.
  QTest::newRow("backslashes") << "web\\images\\" << "/p/web/images/";
  QTest::newRow("slashes") << "web/images/" << "/p/web/images/";
  QTest::newRow("beside with backslash") << "..\\web\\" << "/web/";
  // An absolute path is not joined to the project folder; it only gains its trailing slash.
  QTest::newRow("absolute") << "/srv/site" << "/srv/site/";
}

void ProjectInfoTest::resolveFolder() {
  QFETCH(QString, stored);
  QFETCH(QString, expected);
  QCOMPARE(ResolveProjectFolder(stored, QStringLiteral("/p/")), expected);
}

// The name becomes part of file names such as "Site_files.dat", so separators and the two dot
// names have to be refused, as they would lead out of the project folder.
void ProjectInfoTest::nameComponent_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("ok");
  QTest::newRow("plain") << "Site" << true;
  QTest::newRow("umlaut and blank") << "Mein Übungsprojekt" << true;
  QTest::newRow("empty") << "" << false;
  QTest::newRow("blank") << "  " << false;
  QTest::newRow("dot") << "." << false;
  QTest::newRow("dot dot") << ".." << false;
  QTest::newRow("parent path") << "../x" << false;
  QTest::newRow("backslash") << "a\\b" << false;
  // The nul is appended as a QChar so that the text really has two characters; a check that
  // stopped at the nul would see a plain "a".
  QTest::newRow("nul") << QStringLiteral("a") + QChar(0) << false;
}

void ProjectInfoTest::nameComponent() {
  QFETCH(QString, name);
  QFETCH(bool, ok);
  QCOMPARE(IsProjectNameComponent(name), ok);
}

// A file belongs to the project if it lies below the files folder or is listed by its own path.
void ProjectInfoTest::holdsFileByPathPrefix() {
  TProjectInfo info;
  info.FilesDir = QStringLiteral("/srv/site/");
  info.Files = {QStringLiteral("/etc/extra.php")};
  QVERIFY(ProjectHoldsFile(info, QStringLiteral("/srv/site/index.php")));
  QVERIFY(ProjectHoldsFile(info, QStringLiteral("/etc/extra.php")));
  // The slash that ends the files folder keeps out "site2", which shares the letters but not the
  // folder.
  QVERIFY(!ProjectHoldsFile(info, QStringLiteral("/srv/site2/index.php")));
  // The folder has to stand at the start of the path, not somewhere within it.
  QVERIFY(!ProjectHoldsFile(info, QStringLiteral("/old/srv/site/index.php")));
  // Listed files are compared with their case, unlike the excluded folders, which are kept in
  // lower case.
  QVERIFY(!ProjectHoldsFile(info, QStringLiteral("/ETC/extra.php")));
}

void ProjectInfoTest::filesDirThatMayNotBeDeleted() {
  QTemporaryDir data;
  // Puts the user data folder inside the temporary one, so that its parent "user/" can be tried
  // below without touching the real settings.
  SetUserDataDir(data.filePath(QStringLiteral("user/Halvetra - Morvanti/")));
  QVERIFY(!ProjectFilesDirMayBeDeleted(QStringLiteral("/")));
  QVERIFY(!ProjectFilesDirMayBeDeleted(QDir::homePath()));
  QVERIFY(!ProjectFilesDirMayBeDeleted(QDir::homePath() + QStringLiteral("/")));
  QVERIFY(!ProjectFilesDirMayBeDeleted(QString()));
  // Refused because deleting this folder would take the user data inside it along.
  QVERIFY(!ProjectFilesDirMayBeDeleted(data.path() + QStringLiteral("/user/")));
  QVERIFY(!ProjectFilesDirMayBeDeleted(ProgramDir()));
  QVERIFY(QDir(data.path()).mkpath(QStringLiteral("site")));
  // The counterpart to the refusals: an ordinary existing folder is allowed, so the function does
  // not simply refuse everything.
  QVERIFY(ProjectFilesDirMayBeDeleted(data.filePath(QStringLiteral("site"))));
  // The link has a harmless path of its own; it can be refused only if the link is followed to the
  // home folder.
  QVERIFY(QFile::link(QDir::homePath(), data.filePath(QStringLiteral("home-link"))));
  QVERIFY(!ProjectFilesDirMayBeDeleted(data.filePath(QStringLiteral("home-link"))));
}

void ProjectInfoTest::readsProjectFileAndCreatesSideFiles() {
  QTemporaryDir dir;
  // One level down, so that "..\pics\" still lands inside the temporary folder.
  const QString project = dir.filePath(QStringLiteral("p/Site.hvp"));
  QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("p")));
  // Covers the stored forms in one file: backslashes, slashes, a folder beside the project, an
  // empty value for Css and no backup entry at all.
  QVERIFY(WriteProgramLines(project, {"[Options]", "Name=Site", "UseStartFile=1", "StartFile=web\\index.php", "[Dir]",
                                      "Files=web\\", "Images=..\\pics\\", "Css=", "Includes=web/inc/"}));
  QVERIFY(WriteProgramLines(dir.filePath(QStringLiteral("p/Site_excludedsubdirs.dat")), {dir.path() + "/p/web/old/"}));
  TProjectInfo info;
  // An entry from an earlier project, which reading the project file has to clear.
  info.Files << QStringLiteral("stale");
  QVERIFY(ReadProjectFile(project, info));
  const QString p = dir.path() + QStringLiteral("/p/");
  QCOMPARE(info.Name, QStringLiteral("Site"));
  QCOMPARE(info.ProjectDir, p);
  QCOMPARE(info.FilesDir, p + "web/");
  QCOMPARE(info.ImagesDir, dir.path() + "/pics/");
  QCOMPARE(info.CssDir, p);
  QCOMPARE(info.IncludesDir, p + "web/inc/");
  // A missing entry gives the project folder just as the empty Css value does.
  QCOMPARE(info.BackupDir, p);
  QVERIFY(info.UseStartFile);
  QCOMPARE(info.StartFile, p + "web/index.php");
  QVERIFY(info.Files.isEmpty());
  // Must follow ReadProjectFile, since the side files are found through the project folder and
  // name.
  QVERIFY(LoadProjectSideFiles(info));
  // Just one side file was written above, so the others can exist only because loading created
  // them.
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    QVERIFY2(QFileInfo::exists(p + "Site" + suffix), qPrintable(suffix));
  // The excluded folders come back in lower case, path included. The expected text lowers the
  // whole prefix because the temporary folder's random name may contain capitals.
  QCOMPARE(info.ExcludedSubDirs, QStringList{p.toLower() + "web/old/"});
}

void ProjectInfoTest::refusesNameThatIsNoComponent() {
  QTemporaryDir dir;
  const QString project = dir.filePath(QStringLiteral("Site.hvp"));
  QVERIFY(WriteProgramLines(project, {"[Options]", "Name=../x"}));
  TProjectInfo info;
  QVERIFY(!ReadProjectFile(project, info));
  // A refused file leaves the record without a project folder, and the listing below shows that no
  // side file was created for it.
  QVERIFY(info.ProjectDir.isEmpty());
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"Site.hvp"});
}

// No widgets are involved here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(ProjectInfoTest)
#include "ProjectInfo_test.moc"
