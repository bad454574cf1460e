// Tests of the link dialog and the link path rules, alone and from the main window.
#include "documents/DocumentHost.h"
#include "../documents/DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "platform/ui/ModalRunner.h"
#include "webtools/WebInsertController.h"
#include "webtools/uInsertLink.h"
#include "webtools/uLinkPath.h"
#include "support/MainWindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

// Checks link insertion on three levels: the path functions alone, the dialog with its fields set
// directly, and the way from the main window through the completion hook. On the dialog level,
// Prepare sorts a start text into the internal or external fields, and LinkText builds the link
// from them again. File choices are answered by queued replies, and a request without a reply
// counts as cancelled. The clipboard is shared state too, because Prepare reads it when the start
// text is empty.
class InsertLinkTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void relativePath_data();
  void relativePath();
  void startFolder_data();
  void startFolder();
  void startTextClassified_data();
  void startTextClassified();
  void existingInternalTargetPresetsOpenDialog();
  void clipboardUrlPrefillsExternal();
  void result_data();
  void result();
  void groupsFollowRadioButtons();
  void chosenFileIsRelativeWithSlashes();
  void cancelGivesCancelMarker();
  void mainWindowWithoutDocumentAsksNothing();
  void mainWindowKeepsFilterIndex();

private:
  TMainWindowFixture FFixture;
};

void InsertLinkTest::init() {
  QVERIFY(FFixture.Prepare());
  // A web address left on the clipboard would switch a dialog prepared without start text to the
  // external side.
  QGuiApplication::clipboard()->clear();
}

void InsertLinkTest::cleanup() {
  FFixture.Release();
}

// The paths are plain text and need not exist on disk. The document column names a file, so its
// last part is dropped before the folders are compared.
void InsertLinkTest::relativePath_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("path");
  QTest::newRow("same folder") << "/site/a.html" << "/site/b.html" << "b.html";
  QTest::newRow("sub folder") << "/site/a.html" << "/site/img/x/b.png" << "img/x/b.png";
  QTest::newRow("up two") << "/site/en/news/a.html" << "/site/b.html" << "../../b.html";
  QTest::newRow("sibling") << "/site/en/a.html" << "/site/de/b.html" << "../de/b.html";
  // Img and img count as different folders, so the path goes up and down again instead of staying
  // in the folder.
  QTest::newRow("folders compare exactly") << "/site/Img/a.html" << "/site/img/b.png" << "../img/b.png";
  // Comparing the texts letter by letter would find "/site/ab" in both. Folders have to be
  // compared as whole names, which leaves "/site" in common.
  QTest::newRow("common name prefix is no common folder") << "/site/ab/a.html" << "/site/abc/b.html"
                                                           << "../abc/b.html";
  QTest::newRow("only root in common") << "/home/u/a.html" << "/srv/b.html" << "../../srv/b.html";
  QTest::newRow("untitled gives full path") << "" << "/srv/x/b.html" << "/srv/x/b.html";
  QTest::newRow("dots in target cleaned") << "/site/a.html" << "/site/x/../b.html" << "b.html";
}

void InsertLinkTest::relativePath() {
  QFETCH(QString, document);
  QFETCH(QString, target);
  QFETCH(QString, path);
  QCOMPARE(RelativeLinkPath(document, target), path);
}

// The rows state an order of preference: the document's folder if it exists, then the folder of an
// open project, then the explorer's folder. In the untitled rows the first column has no effect,
// because no document name is passed.
void InsertLinkTest::startFolder_data() {
  QTest::addColumn<bool>("documentFolderExists");
  QTest::addColumn<bool>("untitled");
  QTest::addColumn<bool>("projectOpen");
  QTest::addColumn<QString>("expected");  // "doc", "project" or "explorer/"
  QTest::newRow("document folder") << true << false << true << "doc";
  QTest::newRow("document folder gone, project") << false << false << true << "project";
  QTest::newRow("untitled, project") << true << true << true << "project";
  QTest::newRow("untitled, explorer with slash") << true << true << false << "explorer/";
}

void InsertLinkTest::startFolder() {
  QFETCH(bool, documentFolderExists);
  QFETCH(bool, untitled);
  QFETCH(bool, projectOpen);
  QFETCH(QString, expected);
  // The folder "gone" is not created by the test, so a document in it has no existing folder.
  // Whether a.html itself exists plays no part.
  const QString doc = FFixture.FilePath(documentFolderExists ? "a.html" : "gone/a.html");
  const QString folder =
      LinkStartFolder(untitled ? QString() : doc, projectOpen, FFixture.FilePath("files"), FFixture.FilePath("explorer"));
  // Any value other than "doc" and "project" is used as the path itself. That keeps the slash of
  // "explorer/" in the comparison, although the folder is passed in without one.
  const QString want = expected == "doc" ? FFixture.Path() : FFixture.FilePath(expected == "project" ? "files" : expected);
  QCOMPARE(folder, want);
}

// The start text is trimmed first and then compared with the known prefixes, with case counting.
// Text that matches none of them, file addresses included, is treated as a path inside the site.
void InsertLinkTest::startTextClassified_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<bool>("external");
  QTest::addColumn<QString>("protocol");
  QTest::addColumn<QString>("url");
  QTest::newRow("https") << "https://a.example/x" << true << "https://" << "a.example/x";
  QTest::newRow("http trimmed") << "  http://a.example " << true << "http://" << "a.example";
  QTest::newRow("ftp") << "ftp://f.example" << true << "ftp://" << "f.example";
  QTest::newRow("mailto") << "mailto:a@b.example" << true << "mailto:" << "a@b.example";
  QTest::newRow("capital HTTP is a path") << "HTTP://a.example" << false << "" << "";
  QTest::newRow("file:// is a path") << "file:///tmp/x" << false << "" << "";
  QTest::newRow("relative path") << "missing.html#top" << false << "" << "";
}

void InsertLinkTest::startTextClassified() {
  QFETCH(QString, start);
  QFETCH(bool, external);
  QFETCH(QString, protocol);
  QFETCH(QString, url);
  TOpenDialogMemory openDialog;
  TformInsertLink dialog(nullptr, {FFixture.FilePath("a.html")}, openDialog);
  dialog.Prepare(start);
  QCOMPARE(dialog.radioButtonExtern->isChecked(), external);
  QCOMPARE(dialog.radioButtonIntern->isChecked(), !external);
  if (external) {
    QCOMPARE(dialog.comboBoxProtocol->currentText(), protocol);
    QCOMPARE(dialog.editUrl->text(), url);
  } else {
    // A target that does not exist leaves the file field empty and the open dialog at the document's folder.
    QCOMPARE(dialog.editDir->text(), QString());
    // The memory started out empty, so this folder must have been set by Prepare.
    QCOMPARE(openDialog.Folder, FFixture.Path());
    QCOMPARE(openDialog.FileName, QString());
  }
}

void InsertLinkTest::existingInternalTargetPresetsOpenDialog() {
  QVERIFY(QDir(FFixture.Path()).mkpath("sub"));
  QFile target(FFixture.FilePath("sub/b.html"));
  QVERIFY(target.open(QIODevice::WriteOnly));
  target.close();
  // Filled with unrelated values, so the checks below fail unless Prepare replaces both the folder
  // and the file name.
  TOpenDialogMemory openDialog{"/elsewhere", "/elsewhere/x", 1};
  TformInsertLink dialog(nullptr, {FFixture.FilePath("a.html")}, openDialog);
  // The relative target has to be resolved against the document's folder without changing the
  // working folder of the process, which other code may depend on.
  const QString processFolder = QDir::currentPath();
  dialog.Prepare("sub/b.html");
  QVERIFY(dialog.radioButtonIntern->isChecked());
  QCOMPARE(dialog.editDir->text(), QStringLiteral("sub/b.html"));
  QCOMPARE(openDialog.Folder, FFixture.FilePath("sub"));
  QCOMPARE(openDialog.FileName, FFixture.FilePath("sub/b.html"));
  QCOMPARE(QDir::currentPath(), processFolder);
}

void InsertLinkTest::clipboardUrlPrefillsExternal() {
  QGuiApplication::clipboard()->setText("  https://c.example/p  ");
  TOpenDialogMemory openDialog{"/elsewhere", "/elsewhere/x", 1};
  TformInsertLink dialog(nullptr, {FFixture.FilePath("a.html")}, openDialog);
  // With an empty start text the clipboard takes its place, and its outer blanks are removed.
  dialog.Prepare(QString());
  QVERIFY(dialog.radioButtonExtern->isChecked());
  QCOMPARE(dialog.comboBoxProtocol->currentText(), QStringLiteral("https://"));
  QCOMPARE(dialog.editUrl->text(), QStringLiteral("c.example/p"));
  // The open dialog is reset to the document's folder for an external link as well, so a later
  // switch to an internal link starts there and not in the old folder.
  QCOMPARE(openDialog.Folder, FFixture.Path());
  QCOMPARE(openDialog.FileName, QString());

  QGuiApplication::clipboard()->setText("HTTP://c.example");
  // A fresh dialog, so the empty fields cannot be confused with remains of the first address.
  TformInsertLink other(nullptr, {FFixture.FilePath("a.html")}, openDialog);
  other.Prepare(QString());
  QCOMPARE(other.editUrl->text(), QString());
  QCOMPARE(other.editDir->text(), QString());
}

void InsertLinkTest::result_data() {
  QTest::addColumn<bool>("internal");
  QTest::addColumn<QString>("dir");
  QTest::addColumn<QString>("anchor");
  QTest::addColumn<QString>("protocol");
  QTest::addColumn<QString>("url");
  QTest::addColumn<QString>("link");
  QTest::newRow("anchor alone") << true << "" << "top" << "" << "" << "#top";
  QTest::newRow("blank file, anchor") << true << "  " << "top" << "" << "" << "#top";
  // Blanks are trimmed only to decide whether a field is empty. The link itself takes the text as
  // typed, so "a b.html " and " x" become "a b.html # x", with nothing encoded.
  QTest::newRow("file and anchor as typed") << true << "a b.html " << " x" << "" << "" << "a b.html # x";
  QTest::newRow("file alone") << true << "b.html" << " " << "" << "" << "b.html";
  QTest::newRow("nothing internal") << true << "" << "" << "" << "" << "";
  QTest::newRow("empty protocol item") << false << "" << "" << "" << "a.example" << "a.example";
  QTest::newRow("protocol and url") << false << "" << "" << "ftp://" << "f.example" << "ftp://f.example";
  QTest::newRow("blank url gives nothing") << false << "" << "" << "http://" << "  " << "";
}

void InsertLinkTest::result() {
  QFETCH(bool, internal);
  QFETCH(QString, dir);
  QFETCH(QString, anchor);
  QFETCH(QString, protocol);
  QFETCH(QString, url);
  QFETCH(QString, link);
  TOpenDialogMemory openDialog;
  TformInsertLink dialog(nullptr, {}, openDialog);
  (internal ? dialog.radioButtonIntern : dialog.radioButtonExtern)->setChecked(true);
  dialog.editDir->setText(dir);
  dialog.editAnchor->setText(anchor);
  // A protocol that the list lacks gives index -1 and an empty text, so the rows with a protocol
  // also fail if its item disappears.
  dialog.comboBoxProtocol->setCurrentIndex(dialog.comboBoxProtocol->findText(protocol));
  dialog.editUrl->setText(url);
  QCOMPARE(dialog.LinkText(), link);
}

void InsertLinkTest::groupsFollowRadioButtons() {
  TOpenDialogMemory openDialog;
  TformInsertLink dialog(nullptr, {}, openDialog);
  // Parts of a window that is not shown report themselves as invisible, so without this call the
  // checks for visible groups would fail.
  dialog.show();
  dialog.radioButtonIntern->click();
  QVERIFY(dialog.groupBoxIntern->isVisible());
  QVERIFY(!dialog.groupBoxExtern->isVisible());
  dialog.radioButtonExtern->click();
  QVERIFY(!dialog.groupBoxIntern->isVisible());
  QVERIFY(dialog.groupBoxExtern->isVisible());
}

void InsertLinkTest::chosenFileIsRelativeWithSlashes() {
  TOpenDialogMemory openDialog{FFixture.Path(), QString(), 3};
  TformInsertLink dialog(nullptr, {FFixture.FilePath("en/a.html")}, openDialog);
  // The last value is the filter picked in the file dialog. It differs from the 3 passed in, so
  // both directions can be checked.
  FFixture.Replies.append(TModalReply{1, {FFixture.FilePath("img/b c.png")}, 5});
  dialog.buttonDirClick();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::OpenFile);
  QCOMPARE(FFixture.Requests[0].FilterIndex, 3);
  // The path leads from the folder en up and into img, and the blank in the name stays unencoded.
  QCOMPARE(dialog.editDir->text(), QStringLiteral("../img/b c.png"));
  QCOMPARE(openDialog.FilterIndex, 5);
  QCOMPARE(openDialog.Folder, FFixture.FilePath("img"));
  // Cancelled: the field keeps what it had.
  dialog.buttonDirClick();
  QCOMPARE(dialog.editDir->text(), QStringLiteral("../img/b c.png"));
}

void InsertLinkTest::cancelGivesCancelMarker() {
  // No reply is queued, so the dialog is cancelled. The marker lets a caller tell this from an
  // accepted dialog with an empty link.
  QCOMPARE(ShowInsertLinkDialog(nullptr, {}, "https://a.example"), QStringLiteral("$cancel$"));
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::ModalDialog);
  FFixture.Replies.append(TModalReply{1});
  // Accepted unchanged, the start text is split into protocol and address and has to come back
  // whole.
  QCOMPARE(ShowInsertLinkDialog(nullptr, {}, "https://a.example"), QStringLiteral("https://a.example"));
}

void InsertLinkTest::mainWindowWithoutDocumentAsksNothing() {
  {
    // The inner block destroys the window before the hook is checked; a hook left behind would
    // call into a window that is gone.
    TformMain main;
    QCOMPARE(main.WebInsert().ShowInsertLinkDialog("https://a.example"), QString());
    QVERIFY(FFixture.Requests.isEmpty());
  }
  // No hook outlives its window.
  QVERIFY(!CompletionLinkDialog);
}

void InsertLinkTest::mainWindowKeepsFilterIndex() {
  TformMain main;
  main.show();
  // The folder has to exist before the document can be written into it. The file picked later is
  // not created, since its path is enough.
  QVERIFY(QDir(FFixture.Path()).mkpath("site"));
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("site/a.html"), "x"));
  main.FFilterIndex = 4;
  // The code list's link entries reach the same dialog.
  QVERIFY(CompletionLinkDialog);
  // The dialog picks a file through the shared open dialog, then OK.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // Recorded before anything else, because the click below calls this answerer again for the
    // file dialog. That way the link dialog is request 0 and the file dialog request 1.
    FFixture.Requests.append(request);
    if (request.Kind != TModalRequest::ModalDialog)
      return TModalReply{1, {FFixture.FilePath("site/img/p.html")}, 2};
    auto *dialog = qobject_cast<TformInsertLink *>(request.Dialog);
    dialog->radioButtonIntern->setChecked(true);
    // Returns only after the nested file request has been answered, so the path is in its field
    // before the anchor is set and the dialog accepted.
    dialog->buttonDirClick();
    dialog->editAnchor->setText("s");
    return TModalReply{1};
  });
  QCOMPARE(CompletionLinkDialog(), QStringLiteral("img/p.html#s"));
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[1].FilterIndex, 4);
  QCOMPARE(FFixture.Requests[1].Directory, FFixture.FilePath("site"));
  // The filter went from the window into the file dialog as 4 and has to come back as the 2 that
  // was picked.
  QCOMPARE(main.FFilterIndex, 2);
}

QTEST_MAIN(InsertLinkTest)
#include "InsertLink_test.moc"
