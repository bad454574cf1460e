// Tests of the insert-image dialog: choosing the picture, proportional scaling, the tag from the main window.
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/TextCommands.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/uInsertImage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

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
  std::unique_ptr<QTemporaryDir> FDir;
  QList<TModalRequest> FRequests;
  QList<TModalReply> FReplies;
  TPictureDialogMemory FPictureDialog;
};

void InsertImageTest::init() {
  FDir = std::make_unique<QTemporaryDir>();
  FRequests.clear();
  FReplies.clear();
  FPictureDialog = {};
  AnswerInTurn(FRequests, FReplies);
}

void InsertImageTest::cleanup() {
  ForgetDocuments();
  SetModalAnswerer(nullptr);
}

QString InsertImageTest::Picture(const QString &name, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString path = FDir->filePath(name);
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
  QTest::newRow("half rounds to even down") << 200 << 101 << true << 100 << 50;
  QTest::newRow("half rounds to even up") << 200 << 103 << true << 100 << 52;
}

void InsertImageTest::proportionalScaling() {
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, typeWidth);
  QFETCH(int, typed);
  QFETCH(int, other);
  TformInsertImage dialog(nullptr, FDir->filePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  FReplies.append(TModalReply{1, {Picture("p.png", width, height)}});
  dialog.buttonDirClick();
  QCOMPARE(dialog.editSizeW->value(), width);
  QCOMPARE(dialog.editSizeH->value(), height);
  (typeWidth ? dialog.editSizeW : dialog.editSizeH)->setValue(typed);
  QCOMPARE((typeWidth ? dialog.editSizeH : dialog.editSizeW)->value(), other);
  // Updated once: the typed field keeps the typed value.
  QCOMPARE((typeWidth ? dialog.editSizeW : dialog.editSizeH)->value(), typed);
}

void InsertImageTest::scalingNeedsALoadedPicture() {
  TformInsertImage dialog(nullptr, FDir->filePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  dialog.editSizeH->setValue(30);
  dialog.editSizeW->setValue(50);
  QCOMPARE(dialog.editSizeH->value(), 30);
  QCOMPARE(dialog.editSizeW->value(), 50);
}

void InsertImageTest::secondPictureShowsItsOwnSize() {
  TformInsertImage dialog(nullptr, FDir->filePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  FReplies.append(TModalReply{1, {Picture("wide.png", 200, 100)}});
  FReplies.append(TModalReply{1, {Picture("tall.png", 30, 90)}});
  dialog.buttonDirClick();
  dialog.buttonDirClick();
  QCOMPARE(dialog.editSizeW->value(), 30);
  QCOMPARE(dialog.editSizeH->value(), 90);
  QCOMPARE(dialog.editDir->text(), QStringLiteral("tall.png"));
}

void InsertImageTest::unreadablePictureKeepsSizes() {
  TformInsertImage dialog(nullptr, FDir->filePath("a.html"), FPictureDialog);
  dialog.checkBoxProp->setChecked(true);
  dialog.editSizeW->setValue(7);
  QFile broken(FDir->filePath("broken.png"));
  QVERIFY(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  FReplies.append(TModalReply{1, {broken.fileName()}});
  dialog.buttonDirClick();
  QCOMPARE(dialog.editDir->text(), QStringLiteral("broken.png"));
  QCOMPARE(dialog.editSizeW->value(), 7);
  QCOMPARE(dialog.editSizeH->value(), 0);
  // Still no reference size: scaling stays off.
  dialog.editSizeW->setValue(70);
  QCOMPARE(dialog.editSizeH->value(), 0);
}

void InsertImageTest::lockedPictureIsReported() {
  TformInsertImage dialog(nullptr, FDir->filePath("a.html"), FPictureDialog);
  dialog.editDir->setText("kept.png");
  // A folder cannot be opened for reading, as a locked file cannot.
  QVERIFY(QDir(FDir->path()).mkpath("locked.png"));
  FReplies.append(TModalReply{1, {FDir->filePath("locked.png")}});
  FReplies.append(TModalReply{1});
  dialog.buttonDirClick();
  QCOMPARE(FRequests.size(), 2);
  QCOMPARE(FRequests[1].Kind, TModalRequest::MessageBox);
  QVERIFY(FRequests[1].Text.contains(FDir->filePath("locked.png")));
  QVERIFY(FRequests[1].Text.contains("exklusiv"));
  QCOMPARE(dialog.editDir->text(), QStringLiteral("kept.png"));
}

void InsertImageTest::pictureInOtherTreeGivesSlashPath() {
  QVERIFY(QDir(FDir->path()).mkpath("site/en"));
  QVERIFY(QDir(FDir->path()).mkpath("media"));
  TformInsertImage dialog(nullptr, FDir->filePath("site/en/a.html"), FPictureDialog);
  FReplies.append(TModalReply{1, {Picture("media/p.png", 4, 4)}});
  dialog.buttonDirClick();
  QCOMPARE(dialog.editDir->text(), QStringLiteral("../../media/p.png"));
  QCOMPARE(FPictureDialog.Folder, FDir->filePath("media"));
  TformInsertImage untitled(nullptr, QString(), FPictureDialog);
  FReplies.append(TModalReply{1, {FDir->filePath("media/p.png")}});
  untitled.buttonDirClick();
  QCOMPARE(untitled.editDir->text(), FDir->filePath("media/p.png"));
}

void InsertImageTest::commandInsertsTag() {
  QVERIFY(PrepareUserData(FDir->filePath("Halvetra - Morvanti")));
  TformMain main;
  main.show();
  TformChild *child = OpenWrittenFile(main, FDir->filePath("a.html"), "");
  QVERIFY(child);
  QVERIFY(main.actionInsertImage->isEnabled());
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FRequests.append(request);
    auto *dialog = qobject_cast<TformInsertImage *>(request.Dialog);
    if (!dialog)
      return TModalReply{2};
    dialog->editDir->setText("p.png");
    dialog->editAlt->setText(" a \"b\" ");
    dialog->editSizeW->setValue(20);
    dialog->comboBoxFloat->setCurrentText("left");
    dialog->editSpaceV->setValue(3);
    return TModalReply{1};
  });
  main.actionInsertImage->trigger();
  QCOMPARE(FRequests.size(), 1);
  QCOMPARE(child->GetActiveEditor()->Lines()->Get(0),
           QStringLiteral("<img src=\"p.png\" alt=\"a &quot;b&quot;\" width=\"20\" style=\"float: left; margin-top: 3px; "
                          "margin-bottom: 3px;\" />"));
}

QTEST_MAIN(InsertImageTest)
#include "InsertImage_test.moc"
