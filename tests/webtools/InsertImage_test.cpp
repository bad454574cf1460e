// Tests of the insert-image dialog: choosing the picture, proportional scaling, the tag from the main window.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/uInsertImage.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// Drives the insert-image dialog without a user. Replies queued in the fixture answer the dialog's
// modal questions in order, the dialog's click method is called directly, and the size and path
// fields are compared afterwards. A reply therefore has to be appended before the call that asks
// for it. Fixture and picture dialog memory are shared members, renewed before each test so that
// no remembered folder leaks from one to the next. The last test goes through the main window and
// installs its own answerer, because it must fill in the dialog while it is open.
class InsertImageTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void proportionalScaling_data();
  void proportionalScaling();
  void scalingNeedsALoadedPicture();
  void secondPictureShowsItsOwnSize();
  void unreadablePictureKeepsSizes();
  void lockedPictureIsReported();
  void pictureInOtherTreeGivesSlashPath();
  void commandInsertsTag();

private:
  // A picture of that size in the temporary folder; its path.
  QString Picture(const QString &name, int width, int height);
  TMainWindowFixture FFixture;
  // Handed to each dialog, which writes the folder of the chosen picture back into it, so it has
  // to outlive the dialogs.
  TPictureDialogMemory FPictureDialog;
};

void InsertImageTest::init() {
  // When this check fails, Qt Test skips the test function, so no test runs on a half-prepared
  // fixture.
  QVERIFY(FFixture.Prepare());
  FPictureDialog = {};
}

void InsertImageTest::cleanup() {
  FFixture.Release();
}

// Subfolders in the name must exist already, because saving an image does not create them. A
// failed save gives an empty path, which then shows up as a failed comparison in the calling test.
QString InsertImageTest::Picture(const QString &name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels; the colour itself does not matter, the tests read sizes
  // and paths.
  image.fill(Qt::red);
  const QString path = FFixture.FilePath(name);
  return image.save(path) ? path : QString();
}

void InsertImageTest::proportionalScaling_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("typeWidth");
  QTest::addColumn<int>("typed");
  QTest::addColumn<int>("other");
  QTest::newRow("200x100, width 50") << 200 << 100 << true << 50 << 25;
  QTest::newRow("200x100, height 25") << 200 << 100 << false << 25 << 50;
  // 100 * 101 / 200 is 50.5 and must give 50, where rounding halves up would give 51. The next row
  // has 51.5 and must give 52, where cutting off would give 51. The two rows together pin rounding
  // to the even neighbour.
  QTest::newRow("half rounds to even down") << 200 << 101 << true << 100 << 50;
  QTest::newRow("half rounds to even up") << 200 << 103 << true << 100 << 52;
}

void InsertImageTest::proportionalScaling() {
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, typeWidth);
  QFETCH(int, typed);
  QFETCH(int, other);
  TformInsertImage dialog(nullptr, FFixture.FilePath("a.html"), FPictureDialog);
  // Ticked before the picture is loaded, so the first two comparisons also show that loading fills
  // in the true size with scaling switched on.
  dialog.checkBoxProp->setChecked(true);
  FFixture.Replies.append(TModalReply{1, {Picture("p.png", width, height)}});
  dialog.buttonDirClick();
  QCOMPARE(dialog.editSizeW->value(), width);
  QCOMPARE(dialog.editSizeH->value(), height);
  (typeWidth ? dialog.editSizeW : dialog.editSizeH)->setValue(typed);
  // No event loop runs in between: the other field has to be updated within setValue itself.
  QCOMPARE((typeWidth ? dialog.editSizeH : dialog.editSizeW)->value(), other);
  // Updated once: the typed field keeps the typed value.
  QCOMPARE((typeWidth ? dialog.editSizeW : dialog.editSizeH)->value(), typed);
}

void InsertImageTest::scalingNeedsALoadedPicture() {
  TformInsertImage dialog(nullptr, FFixture.FilePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  // Both fields are typed, one after the other. If the second entry scaled anything without a
  // reference size, the 30 entered here would change.
  dialog.editSizeH->setValue(30);
  dialog.editSizeW->setValue(50);
  QCOMPARE(dialog.editSizeH->value(), 30);
  QCOMPARE(dialog.editSizeW->value(), 50);
}

void InsertImageTest::secondPictureShowsItsOwnSize() {
  TformInsertImage dialog(nullptr, FFixture.FilePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  FFixture.Replies.append(TModalReply{1, {Picture("wide.png", 200, 100)}});
  // The sizes have different proportions on purpose. With the first picture still as reference,
  // width 30 would turn the height into 15, and height 90 would turn the width into 180.
  FFixture.Replies.append(TModalReply{1, {Picture("tall.png", 30, 90)}});
  dialog.buttonDirClick();
  dialog.buttonDirClick();
  QCOMPARE(dialog.editSizeW->value(), 30);
  QCOMPARE(dialog.editSizeH->value(), 90);
  QCOMPARE(dialog.editDir->text(), QStringLiteral("tall.png"));
}

void InsertImageTest::unreadablePictureKeepsSizes() {
  TformInsertImage dialog(nullptr, FFixture.FilePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  // A value that differs from the untouched 0 of the height, so that both clearing and overwriting
  // the fields would be noticed.
  dialog.editSizeW->setValue(7);
  QFile broken(FFixture.FilePath("broken.png"));
  QVERIFY(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  // Closing writes the buffered text to disk before the dialog reads the file. The file can be
  // opened but not decoded, so its path is still taken over, unlike that of a file that cannot be
  // opened.
  broken.close();
  FFixture.Replies.append(TModalReply{1, {broken.fileName()}});
  dialog.buttonDirClick();
  QCOMPARE(dialog.editDir->text(), QStringLiteral("broken.png"));
  QCOMPARE(dialog.editSizeW->value(), 7);
  QCOMPARE(dialog.editSizeH->value(), 0);
  // Still no reference size: scaling stays off.
  dialog.editSizeW->setValue(70);
  QCOMPARE(dialog.editSizeH->value(), 0);
}

void InsertImageTest::lockedPictureIsReported() {
  TformInsertImage dialog(nullptr, FFixture.FilePath("a.html"), FPictureDialog);
  dialog.editDir->setText("kept.png");
  // A folder cannot be opened for reading, as a locked file cannot.
  QVERIFY(QDir(FFixture.Path()).mkpath("locked.png"));
  FFixture.Replies.append(TModalReply{1, {FFixture.FilePath("locked.png")}});
  // The second reply answers the message box; the first one answers the file dialog.
  FFixture.Replies.append(TModalReply{1});
  dialog.buttonDirClick();
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[1].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[1].Text.contains(FFixture.FilePath("locked.png")));
  QVERIFY(FFixture.Requests[1].Text.contains("exklusiv"));
  // The failed choice must not replace the path that was there before.
  QCOMPARE(dialog.editDir->text(), QStringLiteral("kept.png"));
}

void InsertImageTest::pictureInOtherTreeGivesSlashPath() {
  QVERIFY(QDir(FFixture.Path()).mkpath("site/en"));
  QVERIFY(QDir(FFixture.Path()).mkpath("media"));
  TformInsertImage dialog(nullptr, FFixture.FilePath("site/en/a.html"), FPictureDialog);
  FFixture.Replies.append(TModalReply{1, {Picture("media/p.png", 4, 4)}});
  dialog.buttonDirClick();
  // From site/en two steps lead up to the common folder, then down into media. The document file
  // is never written; its name alone is enough for the path.
  QCOMPARE(dialog.editDir->text(), QStringLiteral("../../media/p.png"));
  QCOMPARE(FPictureDialog.Folder, FFixture.FilePath("media"));
  // An untitled document has no folder to start from, so the full path is kept.
  TformInsertImage untitled(nullptr, QString(), FPictureDialog);
  FFixture.Replies.append(TModalReply{1, {FFixture.FilePath("media/p.png")}});
  untitled.buttonDirClick();
  QCOMPARE(untitled.editDir->text(), FFixture.FilePath("media/p.png"));
}

void InsertImageTest::commandInsertsTag() {
  TformMain main;
  main.show();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.html"), "");
  QVERIFY(child);
  QVERIFY(main.actionInsertImage->isEnabled());
  // Takes the place of the queued replies, since the fields can be set only while the command
  // holds the dialog open. It has to record the request itself for the count checked below.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests.append(request);
    auto *dialog = qobject_cast<TformInsertImage *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    dialog->editDir->setText("p.png");
    dialog->editAlt->setText(" a \"b\" ");
    // The height is left alone, and the expected tag has no height attribute. In the same way the
    // vertical space gives a top and a bottom margin, but none at the sides.
    dialog->editSizeW->setValue(20);
    dialog->comboBoxFloat->setCurrentText("left");
    dialog->editSpaceV->setValue(3);
    return TModalReply{1};
  });
  main.actionInsertImage->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  // The document was empty, so the tag is its first line. The outer blanks of the alternative text
  // are gone and its quotes are escaped, which keeps the attribute intact.
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<img src=\"p.png\" alt=\"a &quot;b&quot;\" width=\"20\" style=\"float: left; margin-top: 3px; "
                          "margin-bottom: 3px;\" />"));
}

QTEST_MAIN(InsertImageTest)
#include "InsertImage_test.moc"
