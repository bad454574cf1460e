// Tests of the new-project dialog: the project file it writes, the folders it makes and its refusals.
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "workspace/uNewProject.h"
#include "workspace/uProjectInfo.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Drives TformNewProject without showing it: each test fills the dialog's fields, calls
// CreateProject() and then inspects what is on disk below a temporary folder. The data functions
// supply the rows, and Qt Test runs the matching test once per row with a fresh folder and dialog.
// Refusals show a message, so that test installs a modal answerer, which cleanup() takes away
// again.
class NewProjectTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void cleanup();
  void writesProjectFile_data();
  void writesProjectFile();
  void refusals_data();
  void refusals();
  void defaultsAreTheHomeFolder();
};

// Runs after every row, even a failed one. The answerer in refusals() holds a reference to a local
// counter, so it must not outlive that function.
void NewProjectTest::cleanup() { SetModalAnswerer(nullptr); }

void NewProjectTest::writesProjectFile_data() {
  QTest::addColumn<QString>("files");  // working folder below P
  QTest::addColumn<bool>("images");
  QTest::addColumn<QStringList>("expected");  // Files, Images, Css, Includes
  QTest::newRow("working folder is P") << "" << true << QStringList{"", "images", "styles", "includes"};
  QTest::newRow("working folder P/web") << "web/" << true
                                        << QStringList{"web/", "web/images", "web/styles", "web/includes"};
  // Without an images folder of its own, the project stores the working folder as Images: "web/"
  // instead of "web/images".
  QTest::newRow("images unticked") << "web/" << false << QStringList{"web/", "web/", "web/styles", "web/includes"};
}

void NewProjectTest::writesProjectFile() {
  QFETCH(QString, files);
  QFETCH(bool, images);
  QFETCH(QStringList, expected);
  QTemporaryDir dir;
  const QString p = dir.path() + QStringLiteral("/P/");
  // The working folder has to exist beforehand, since CreateProject() refuses a missing one.
  QVERIFY(QDir().mkpath(p + files));
  TformNewProject dialog(nullptr, p);
  dialog.editFiles->setText(p + files);
  dialog.editName->setText(QStringLiteral("Site"));
  dialog.checkBoxImages->setChecked(images);
  // The tick box also controls whether the folder name can be edited.
  QVERIFY(!dialog.editImages->isEnabled() == !images);
  QVERIFY(dialog.CreateProject());
  QCOMPARE(dialog.ProjectFile(), p + QStringLiteral("Site.hvp"));
  const TMemIniFile ini(dialog.ProjectFile());
  QCOMPARE(ini.ReadString("Options", "Name", ""), QStringLiteral("Site"));
  // Same order as the expected column. The "?" default tells a missing key from the empty Files
  // value of the first row.
  const char *keys[] = {"Files", "Images", "Css", "Includes"};
  for (int i = 0; i < 4; ++i)
    QCOMPARE(ini.ReadString("Dir", keys[i], "?"), expected[i]);
  QVERIFY(!ini.ValueExists("Dir", "Backup"));
  QVERIFY(!ini.ValueExists("Options", "StartFile"));
  // The folder is made only when ticked, while styles is made in all rows.
  QCOMPARE(QFileInfo(p + files + "images").isDir(), images);
  QVERIFY(QFileInfo(p + files + "styles").isDir());
  for (QLatin1StringView suffix : kProjectSideSuffixes)
    QVERIFY(QFileInfo::exists(p + "Site" + suffix));
}

void NewProjectTest::refusals_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("folder");  // images folder name
  QTest::addColumn<bool>("filesDirMissing");
  QTest::newRow("existing project") << "Old" << "images" << false;
  QTest::newRow("empty name") << "  " << "images" << false;
  QTest::newRow("name with path") << "../x" << "images" << false;
  QTest::newRow("folder name with path") << "Site" << "../up" << false;
  QTest::newRow("working folder missing") << "Site" << "images" << true;
}

void NewProjectTest::refusals() {
  QFETCH(QString, name);
  QFETCH(QString, folder);
  QFETCH(bool, filesDirMissing);
  QTemporaryDir dir;
  const QString p = dir.path() + QStringLiteral("/P/");
  QVERIFY(QDir().mkpath(p));
  // Present in every row: the first row collides with it, and the others use it to show that
  // nothing was added to P.
  QFile old(p + "Old.hvp");
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.close();
  int messages = 0;
  SetModalAnswerer([&messages](const TModalRequest &) -> std::optional<TModalReply> {
    ++messages;
    return TModalReply{1};
  });
  TformNewProject dialog(nullptr, p);
  dialog.editName->setText(name);
  dialog.editImages->setText(folder);
  if (filesDirMissing)
    dialog.editFiles->setText(p + "gone/");
  QVERIFY(!dialog.CreateProject());
  // One refusal means exactly one message.
  QCOMPARE(messages, 1);
  QCOMPARE(QDir(p).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Old.hvp"});
  // Catches names such as "../x" or "../up", which would land beside P rather than in it.
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"P"});
}

void NewProjectTest::defaultsAreTheHomeFolder() {
  TformNewProject dialog(nullptr, QString());
  // An empty start folder falls back to the home folder, with a closing slash that homePath()
  // leaves out.
  QCOMPARE(dialog.editDir->text(), QDir::homePath() + "/");
  QCOMPARE(dialog.editFiles->text(), QDir::homePath() + "/");
  QCOMPARE(dialog.editName->text(), QStringLiteral("Test-Projekt"));
  QVERIFY(dialog.checkBoxImages->isChecked() && dialog.checkBoxCss->isChecked() && dialog.checkBoxIncludes->isChecked());
}

QTEST_MAIN(NewProjectTest)
#include "NewProject_test.moc"
