// Tests of the folder-selection dialog: answers, required files, initial folder, placement.
#include "services/uBrowseForFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

// Tests folder selection on two levels. TFolderBrowser is the caller's side: it asks, checks the
// answer against RequiredFiles and keeps the chosen folder. TFolderBrowserDialog is the real
// window, tested directly for its OK button, its selection and its two styles. Both use the
// folders "site", which holds index.php, and "empty", made once in initTestCase; cleanup drops the
// answerer after each test.
class FolderBrowserTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void answeredByTest_data();
  void answeredByTest();
  void requiredFilesGateOk();
  void missingInitialFolderSelectsNothing();
  void realDialogCentredOverOwner();
  void rootFolder();
  void dialogStyles();

private:
  QTemporaryDir FDir;
  QString FWithFile, FWithout;
};

void FolderBrowserTest::initTestCase() {
  QVERIFY(FDir.isValid());
  FWithFile = FDir.filePath(QStringLiteral("site"));
  FWithout = FDir.filePath(QStringLiteral("empty"));
  QVERIFY(QDir().mkpath(FWithFile));
  QVERIFY(QDir().mkpath(FWithout));
  QFile file(FWithFile + QStringLiteral("/index.php"));
  QVERIFY(file.open(QIODevice::WriteOnly));
}

void FolderBrowserTest::cleanup() { SetModalAnswerer(nullptr); }

void FolderBrowserTest::answeredByTest_data() {
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QStringList>("required");
  QTest::addColumn<bool>("chosen");
  QTest::newRow("OK") << int(mrOk) << "site" << QStringList() << true;
  QTest::newRow("cancel") << int(mrCancel) << "site" << QStringList() << false;
  // OK alone is not enough: without a folder Execute reports false, like a cancel.
  QTest::newRow("OK without a folder") << int(mrOk) << "" << QStringList() << false;
  // One of the required files is enough: x.htm does not exist, index.php does.
  QTest::newRow("folder holds a required file") << int(mrOk) << "site" << QStringList{"x.htm", "index.php"} << true;
  QTest::newRow("folder lacks the required files") << int(mrOk) << "empty" << QStringList{"index.php"} << false;
}

void FolderBrowserTest::answeredByTest() {
  QFETCH(int, result);
  QFETCH(QString, folder);
  QFETCH(QStringList, required);
  QFETCH(bool, chosen);
  const QString path = folder.isEmpty() ? QString() : FDir.filePath(folder);
  TModalRequest asked;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked = request;
    return TModalReply{result, {path}};
  });
  TFolderBrowser browser(nullptr, QStringLiteral("Ordner wählen"), FWithout, false, true);
  browser.RequiredFiles = required;
  QCOMPARE(browser.Execute(), chosen);
  QCOMPARE(asked.Kind, TModalRequest::Folder);
  QCOMPARE(asked.Caption, QStringLiteral("Ordner wählen"));
  QCOMPARE(asked.Directory, FWithout);
  // A refused or cancelled answer leaves the chosen folder empty, even though the reply named one.
  QCOMPARE(browser.ChosenFolder(), chosen ? path : QString());
}

void FolderBrowserTest::requiredFilesGateOk() {
  TFolderBrowserDialog dialog(nullptr, QStringLiteral("Wählen"), QString(), false, true,
                              {QStringLiteral("index.php")});
  // Nothing is selected yet and a file is required, so OK starts disabled.
  QVERIFY(!dialog.buttonOk->isEnabled());
  QVERIFY(dialog.SelectFolder(FWithFile));
  QVERIFY(dialog.buttonOk->isEnabled());
  QCOMPARE(dialog.labelStatus->text(), FWithFile);
  // Selecting a folder without the required file succeeds; only the OK button reacts, so the user
  // can still walk through such folders.
  QVERIFY(dialog.SelectFolder(FWithout));
  QVERIFY(!dialog.buttonOk->isEnabled());

  TFolderBrowserDialog free(nullptr, QStringLiteral("Wählen"), QString(), false, true, {});
  // Without required files there is nothing to check, and OK is enabled even before a folder is
  // selected.
  QVERIFY(free.buttonOk->isEnabled());
}

void FolderBrowserTest::missingInitialFolderSelectsNothing() {
  TFolderBrowserDialog dialog(nullptr, QString(), QString(), false, true, {});
  // A missing folder returns false and leaves the selection empty; the dialog can still select an
  // existing folder afterwards.
  QVERIFY(!dialog.SelectFolder(FDir.filePath(QStringLiteral("gone"))));
  QCOMPARE(dialog.SelectedPath(), QString());
  QVERIFY(dialog.SelectFolder(FWithFile));
  QCOMPARE(dialog.SelectedPath(), FWithFile);
  // The edit field may show the path with the platform's separators, so it is converted back
  // before comparing.
  QCOMPARE(QDir::fromNativeSeparators(dialog.editFolder->text()), FWithFile);
}

// With no scripted folder answer the real dialog runs; the test answers it.
void FolderBrowserTest::realDialogCentredOverOwner() {
  QPoint position;
  QSize size;
  QString initial;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = static_cast<TFolderBrowserDialog *>(request.Dialog);
    position = dialog->pos();
    size = dialog->size();
    initial = dialog->SelectedPath();
    // Selecting a different folder than the initial one shows that the result comes from the
    // dialog and not from the preset.
    dialog->SelectFolder(FWithout);
    return TModalReply{mrOk};
  });
  TFolderBrowser browser(nullptr, QStringLiteral("Wählen"), FWithFile, false, true);
  // Odd offsets and sizes pin down the rounding. For a dialog 400 wide, x is 101 + (801 - 400) / 2
  // = 301, as the integer division drops the half.
  browser.OwnerRect = QRect(101, 51, 801, 601);
  browser.SetCentered(true);
  QVERIFY(browser.Execute());
  QCOMPARE(initial, FWithFile);
  QCOMPARE(browser.ChosenFolder(), FWithout);
  QCOMPARE(position, QPoint(101 + (801 - size.width()) / 2, 51 + (601 - size.height()) / 2));
}

void FolderBrowserTest::rootFolder() {
  TFolderBrowser browser(nullptr, QString(), QString(), false, true);
  // A missing root is refused and RootFolder stays as it was, here empty.
  QVERIFY(!browser.SetRootFolder(FDir.filePath(QStringLiteral("gone"))));
  QCOMPARE(browser.RootFolder(), QString());
  QVERIFY(browser.SetRootFolder(FDir.path()));
  QCOMPARE(browser.RootFolder(), QDir::cleanPath(FDir.path()));

  TFolderBrowserDialog dialog(nullptr, QString(), FDir.path(), false, true, {});
  auto *model = dialog.treeFolders->model();
  // The tree's root index has to stand for the given folder, so its display text is the last part
  // of the path.
  QCOMPARE(model->data(dialog.treeFolders->rootIndex(), Qt::DisplayRole).toString(),
           QFileInfo(FDir.path()).fileName());
}

void FolderBrowserTest::dialogStyles() {
  // The last flag picks the style: true gives a resizable dialog with edit field and new-folder
  // button, false one without both whose equal minimum and maximum size fix it.
  TFolderBrowserDialog modern(nullptr, QString(), QString(), false, true, {});
  QVERIFY(modern.buttonNewFolder && modern.editFolder);
  QVERIFY(modern.minimumSize() != modern.maximumSize());
  TFolderBrowserDialog classic(nullptr, QString(), QString(), false, false, {});
  QVERIFY(!classic.buttonNewFolder && !classic.editFolder);
  QCOMPARE(classic.minimumSize(), classic.maximumSize());
}

QTEST_MAIN(FolderBrowserTest)
#include "FolderBrowser_test.moc"
