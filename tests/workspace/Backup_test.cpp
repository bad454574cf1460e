// Tests of the project backup: the proposed name, the archive read back with libzip, and failures.
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "platform/zip/ZipWriter.h"
#include "workspace/uBackup.h"
#include "workspace/uProjectInfo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <map>

namespace {

// Name → compression method of every entry of an archive; empty when it cannot be opened.
std::map<QString, int> ReadArchive(const QString &archive) {
  std::map<QString, int> entries;
  int error = 0;
  // A null handle leaves the map empty, so an archive that cannot be opened shows up later as a
  // wrong entry count, not as a crash.
  zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
  if (!zip)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    // libzip returns the name as UTF-8 under this flag, whatever encoding the archive holds, so
    // fromUtf8 gives "Über uns.html" back intact. An entry that cannot be read is left out, and
    // two entries of one name share a key; both make the map smaller than expected.
    if (zip_stat_index(zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &stat) == 0)
      entries[QString::fromUtf8(stat.name)] = stat.comp_method;
  }
  zip_close(zip);
  return entries;
}

// Creates the parent folders first, so a test can name a deep path at once. An existing file is
// overwritten. The mkpath result is not looked at, because a folder that could not be made lets
// the open fail and the function return false.
bool Write(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Runs the backup against a small project in a temporary folder. The code under test works on
// globals (ProjectInfo, the clock, the fault hook and the modal answerer), so init() sets up the
// project and the clock before each row, and cleanup() resets the project and removes hook and
// answerer.
class BackupTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void proposedName_data();
  void proposedName();
  void archiveHoldsSiteAndExtraFiles();
  void failingBackupKeepsOldArchiveAndBackupFolder_data();
  void failingBackupKeepsOldArchiveAndBackupFolder();
  void progressPositions_data();
  void progressPositions();

private:
  QString Path(const QString &name) const { return FDir->filePath(name); }
  // Packs into `archive` through the dialog; every message shown is recorded.
  static bool RunBackup(const QString &archive, QStringList &messages);
  // Replacing the pointer in init() deletes the previous folder with its content, so no row sees
  // files of the one before.
  std::unique_ptr<QTemporaryDir> FDir;
};

// The answerer stays installed after the return and holds a reference to `messages`; the caller's
// list must live until cleanup() takes the answerer away. Each request gets the reply 1, so no
// message box waits for a user.
bool BackupTest::RunBackup(const QString &archive, QStringList &messages) {
  SetModalAnswerer([&messages](const TModalRequest &request) -> std::optional<TModalReply> {
    messages << request.Text;
    return TModalReply{1};
  });
  TformBackup dialog(nullptr);
  dialog.editDir->setText(archive);
  return dialog.CreateBackup();
}

// The order matters: the project file must be on disk before it is read into ProjectInfo, and
// Files=web/ is relative to the project file, so the working folder is p/web. The fixed date makes
// names in the archive tests predictable.
void BackupTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  QVERIFY(Write(Path("p/Site.hvp"), "[Options]\r\nName=Site\r\n[Dir]\r\nFiles=web/\r\n"));
  QVERIFY(ReadProjectFile(Path("p/Site.hvp"), ProjectInfo));
  ProjectInfo.Open = true;
  QVERIFY(QDir().mkpath(Path("p/web")));
  BackupToday = [] { return QDate(2024, 3, 5); };
}

void BackupTest::cleanup() {
  ProjectInfo = TProjectInfo();
  TZipWriter::FaultHook = nullptr;
  SetModalAnswerer(nullptr);
}

void BackupTest::proposedName_data() {
  QTest::addColumn<QString>("backupDir");
  QTest::addColumn<QString>("expected");
  // The date goes into the name as day, month and year, so 5 March 2024 gives 05032024. Without a
  // stored folder the proposal lies beside the project file.
  QTest::newRow("no stored folder") << "" << "p/Site Backup 05032024.zip";
  QTest::newRow("stored folder exists") << "saved/" << "saved/Site Backup 05032024.zip";
  // This folder is not created, so the proposal falls back to the project's folder instead of
  // naming a path that does not exist.
  QTest::newRow("stored folder gone") << "gone/" << "p/Site Backup 05032024.zip";
}

void BackupTest::proposedName() {
  QFETCH(QString, backupDir);
  QFETCH(QString, expected);
  QVERIFY(QDir().mkpath(Path("saved")));
  TProjectInfo info = ProjectInfo;
  // Path of an empty name would be the temporary folder itself, which exists, so the row without a
  // stored folder needs a really empty string.
  info.BackupDir = backupDir.isEmpty() ? QString() : Path(backupDir);
  QCOMPARE(ProposedBackupArchive(info, QDate(2024, 3, 5)), Path(expected));
}

void BackupTest::archiveHoldsSiteAndExtraFiles() {
  // 4000 equal bytes would shrink well, here and in logo.PNG. That the picture is nevertheless
  // stored shows that its extension decides, and in upper case too.
  QVERIFY(Write(Path("p/web/index.html"), QByteArray(4000, 'a')));
  QVERIFY(Write(Path("p/web/images/logo.PNG"), QByteArray(4000, 'b')));
  QVERIFY(Write(Path("p/web/Über uns.html"), "<p>"));
  QVERIFY(Write(Path("p/web/.htaccess"), "Deny"));
  QVERIFY(Write(Path("p/web/old backup.zip"), "old"));
  QVERIFY(QDir().mkpath(Path("p/web/empty")));
  QVERIFY(QDir().mkpath(Path("outside/deep")));
  QVERIFY(Write(Path("outside/deep/x.txt"), "x"));
  // The link itself is expected as the folder entry "linked/", while deep/x.txt behind it must not
  // be packed. Following links could pull in foreign folders or run in a circle.
  QVERIFY(QFile::link(Path("outside"), Path("p/web/linked")));
  QVERIFY(Write(Path("extra/tools.php"), "<?php"));
  // Extra files go to the top of the archive, where this name is already taken by the site's own
  // index.html. The site's file wins and the extra one is reported.
  QVERIFY(Write(Path("extra/index.html"), "not the site's"));
  ProjectInfo.Files = {Path("extra/tools.php"), Path("extra/index.html"), Path("extra/missing.php")};
  // The archive lies inside the working folder, over an older one of the same name.
  const QString archive = Path("p/web/Site Backup 05032024.zip");
  QVERIFY(Write(archive, "older"));
  QStringList messages;
  QVERIFY(RunBackup(archive, messages));
  QCOMPARE(messages.size(), 1);
  QVERIFY(messages[0].contains(Path("extra/index.html")));
  QVERIFY(messages[0].contains(Path("extra/missing.php")));
  const std::map<QString, int> entries = ReadArchive(archive);
  const std::map<QString, int> expected = {
      {"images/", ZIP_CM_STORE},        {"images/logo.PNG", ZIP_CM_STORE}, {"index.html", ZIP_CM_DEFLATE},
      {"Über uns.html", ZIP_CM_DEFLATE}, {".htaccess", ZIP_CM_DEFLATE},     {"old backup.zip", ZIP_CM_STORE},
      {"empty/", ZIP_CM_STORE},         {"linked/", ZIP_CM_STORE},          {"tools.php", ZIP_CM_DEFLATE}};
  // The count is compared first because the loop below finds missing names only. It would also
  // rise if the archive packed itself, since its own name is not among the nine expected.
  QCOMPARE(entries.size(), expected.size());
  for (const auto &[name, method] : expected) {
    QVERIFY2(entries.count(name), qPrintable(name));
    // Folder entries and .htaccess are checked for presence alone; the methods listed for them
    // above are not compared.
    if (!name.endsWith(QLatin1Char('/')) && name != ".htaccess")
      QCOMPARE(entries.at(name), method);
  }
  // The folder is kept as a full path in memory but relative to the project file on disk, where a
  // new TMemIniFile reads it back.
  QCOMPARE(ProjectInfo.BackupDir, Path("p/web/"));
  QCOMPARE(TMemIniFile(Path("p/Site.hvp")).ReadString("Dir", "Backup", QString()), QStringLiteral("web/"));
}

void BackupTest::failingBackupKeepsOldArchiveAndBackupFolder_data() {
  QTest::addColumn<bool>("throughFile");
  QTest::newRow("injected fault") << false;
  QTest::newRow("path through a file") << true;
}

void BackupTest::failingBackupKeepsOldArchiveAndBackupFolder() {
  QFETCH(bool, throughFile);
  QVERIFY(Write(Path("p/web/index.html"), "<p>"));
  QVERIFY(Write(Path("blocker"), "a file"));
  const QString archive = throughFile ? Path("blocker/Site.zip") : Path("Site.zip");
  // A path through a plain file has no room for an older archive, so that row skips the write.
  QVERIFY(throughFile || Write(archive, "older"));
  TZipWriter::FaultHook = [](const QString &) { return true; };
  // This folder differs from that of either archive, so a failed run that stored its own folder
  // would be noticed.
  ProjectInfo.BackupDir = Path("p/");
  QStringList messages;
  QVERIFY(!RunBackup(archive, messages));
  QCOMPARE(messages.size(), 1);
  if (!throughFile) {
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("older"));
  }
  QCOMPARE(ProjectInfo.BackupDir, Path("p/"));
  QVERIFY(!TMemIniFile(Path("p/Site.hvp")).ValueExists("Dir", "Backup"));
  // A file such as Site.zip.tmp would match this pattern; a failed run must not leave a partly
  // written archive beside the old one.
  QCOMPARE(QDir(FDir->path()).entryList({"*.zip.*"}, QDir::Files), QStringList());
}

void BackupTest::progressPositions_data() {
  QTest::addColumn<double>("share");
  QTest::addColumn<int>("position");
  // Positions run from 1 to 10001: share times 10000 plus 1, so 0.5 gives 5001. A share above 1 is
  // held at the end.
  QTest::newRow("start") << 0.0 << 1;
  QTest::newRow("half") << 0.5 << 5001;
  QTest::newRow("done") << 1.0 << 10001;
  QTest::newRow("beyond") << 1.5 << 10001;
}

void BackupTest::progressPositions() {
  QFETCH(double, share);
  QFETCH(int, position);
  QCOMPARE(BackupProgressPosition(share), position);
}

QTEST_MAIN(BackupTest)
#include "Backup_test.moc"
