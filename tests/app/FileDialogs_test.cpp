// Tests of the open and save dialogs with the extra folder panel.
#include "app/hvOpenDialog.h"
#include "app/hvSaveDialog.h"
#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

// Drives the open and save dialogs without a user, through an answerer installed with
// SetModalAnswerer. A test sets one before Execute(). Execute() then calls it, and the answerer
// notes what it was asked and returns a reply, whose outcome is read back from the dialog's
// fields. One test answers the file question directly; the other two decline it, so that a real
// QFileDialog is built and can be worked from inside the answerer. The folders "one" and "two" and
// the page in "two" are made once and shared by the tests.
class FileDialogsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void answeredByTest_data();
  void answeredByTest();
  void folderListChangesFolder();
  void saveDialogWordWrapBox();

private:
  // Removed from disk with its contents when the test object is destroyed, so the tests leave
  // their files where they are.
  QTemporaryDir FDir;
};

void FileDialogsTest::initTestCase() {
  QVERIFY(FDir.isValid());
  QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("one"))));
  QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("two"))));
  // Opening for writing creates the file, and leaving the function closes it, empty. The open
  // dialog needs a file that exists in order to return it.
  QFile file(FDir.filePath(QStringLiteral("two/page.html")));
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// The answerers capture locals of their test by reference. Resetting here also covers a test that
// a failed check ended early, so no later dialog calls a lambda whose variables are gone.
void FileDialogsTest::cleanup() { SetModalAnswerer(nullptr); }

void FileDialogsTest::answeredByTest_data() {
  QTest::addColumn<bool>("save");
  QTest::addColumn<bool>("multi");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("chosen");
  QTest::newRow("open") << false << false << 1 << int(TModalRequest::OpenFile) << true;
  QTest::newRow("open several") << false << true << 1 << int(TModalRequest::OpenFiles) << true;
  // The reply still names a file here, so the row proves that result 2 makes the dialog drop it:
  // Files has to stay empty.
  QTest::newRow("open cancelled") << false << false << 2 << int(TModalRequest::OpenFile) << false;
  QTest::newRow("save") << true << false << 1 << int(TModalRequest::SaveFile) << true;
}

void FileDialogsTest::answeredByTest() {
  QFETCH(bool, save);
  QFETCH(bool, multi);
  QFETCH(int, result);
  QFETCH(int, kind);
  QFETCH(bool, chosen);
  TModalRequest asked;
  const QStringList files{FDir.filePath(QStringLiteral("two/page.html"))};
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    asked = request;
    // The 2 is the filter chosen in the dialog. The request carries 1, as the test leaves
    // FilterIndex unset, and after an accepted reply the field reads 2.
    return TModalReply{result, files, 2};
  });
  ThvSaveDialog saveDialog;
  ThvOpenDialog openDialog;
  // Both dialogs are built because the reference binds to one of them. The save dialog converts to
  // the open dialog's type, so the same steps serve both.
  ThvOpenDialog &dialog = save ? saveDialog : openDialog;
  dialog.Title = QStringLiteral("Öffnen");
  dialog.InitialDir = FDir.path();
  dialog.Filter = QStringLiteral("HTML (*.html *.htm);;Alle Dateien (*)");
  dialog.AllowMultiSelect = multi;
  QCOMPARE(dialog.Execute(), chosen);
  QCOMPARE(int(asked.Kind), kind);
  QCOMPARE(asked.Caption, QStringLiteral("Öffnen"));
  QCOMPARE(asked.Directory, FDir.path());
  QCOMPARE(asked.FilterIndex, 1);
  QCOMPARE(dialog.Files, chosen ? files : QStringList());
  if (chosen) {
    QCOMPARE(dialog.FileName, files.first());
    QCOMPARE(dialog.FilterIndex, 2);
  }
}

// The real dialog runs when the test does not answer the file question itself.
void FileDialogsTest::folderListChangesFolder() {
  const QString one = FDir.filePath(QStringLiteral("one")), two = FDir.filePath(QStringLiteral("two"));
  QString before, after;
  int offered = 0;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    // An empty reply leaves the file question open. The real dialog then comes as a second request
    // of kind ModalDialog, with its widget in request.Dialog.
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    auto *panel = dialog->findChild<QWidget *>(QStringLiteral("ExtraPanel"));
    auto *folders = panel->findChild<QComboBox *>(QStringLiteral("comboBoxFolders"));
    before = dialog->directory().absolutePath();
    offered = folders->count();
    folders->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the signal
    // is sent by hand after the index is set.
    Q_EMIT folders->activated(1);
    after = dialog->directory().absolutePath();
    dialog->selectFile(two + QStringLiteral("/page.html"));
    return TModalReply{1};
  });
  ThvOpenDialog dialog;
  dialog.InitialDir = one;
  dialog.Filter = QStringLiteral("HTML (*.html);;Alle Dateien (*)");
  dialog.FilterIndex = 2;
  dialog.Folders = {one, two};
  QVERIFY(dialog.Execute());
  QCOMPARE(offered, 2);
  QCOMPARE(before, one);
  QCOMPARE(after, two);
  QCOMPARE(dialog.Files, QStringList{two + QStringLiteral("/page.html")});
  QCOMPARE(dialog.FilterIndex, 2);
}

void FileDialogsTest::saveDialogWordWrapBox() {
  QString caption;
  // Starts as true so that the check for an unticked box also fails if the answerer never reached
  // the box.
  bool tickedBefore = true;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind != TModalRequest::ModalDialog)
      return std::nullopt;
    auto *dialog = qobject_cast<QFileDialog *>(request.Dialog);
    auto *wrap = dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxWordWrap"));
    caption = wrap->text();
    tickedBefore = wrap->isChecked();
    wrap->setChecked(true);
    dialog->selectFile(FDir.filePath(QStringLiteral("one/new.html")));
    return TModalReply{1};
  });
  ThvSaveDialog dialog;
  dialog.InitialDir = FDir.filePath(QStringLiteral("one"));
  dialog.WordWrapCaption = QStringLiteral("Zeilenumbruch");
  QVERIFY(dialog.Execute());
  QCOMPARE(caption, QStringLiteral("Zeilenumbruch"));
  QVERIFY(!tickedBefore);
  QVERIFY(dialog.WordWrap);
  QCOMPARE(dialog.FileName, FDir.filePath(QStringLiteral("one/new.html")));
}

QTEST_MAIN(FileDialogsTest)
#include "FileDialogs_test.moc"
