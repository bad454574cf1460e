// Tests of the files check: rows and counts per kind, what is left out, file states, thumbnails, opening and re-pointing.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "webtools/SearchController.h"
#include "webtools/ChecksController.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// One text per row, made of columns 0 to 2: reference, kind and count, as in
// "page.html|HTML-Link|4". The three values are filled in by one arg() call, so a percent sign in
// a reference is not taken for a placeholder.
QStringList ListRows(const QTreeWidget *list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = list->topLevelItem(i);
    rows << QStringLiteral("%1|%2|%3").arg(item->text(0), item->text(1), item->text(2));
  }
  return rows;
}

// Gives the first row whose caption is exactly equal, case included, or null. One reference can
// have a row per kind, so the first need not be the only one. The row belongs to the list; look it
// up again after another check.
QTreeWidgetItem *RowOf(const QTreeWidget *list, const QString &caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == caption)
      return list->topLevelItem(i);
  return nullptr;
}

}  // namespace

// Each test opens index.php in a small site folder that init() builds, runs the files check and
// reads listViewFiles. References in the page are therefore relative to FSite, and the files made
// in init() decide which of them exist.
class MainFilesCheckTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void referencesAreListedOncePerKind();
  void includeArguments_data();
  void includeArguments();
  void fileStatesInBothViews();
  void expandingKeepsTheProcessFolder();
  void openingARowOpensItsFile();
  void repointReplacesOnlyTheLiteralReference();

private:
  TformChild *OpenPage(TformMain &main, const QString &text);

  TMainWindowFixture FFixture;
  QString FSite;
  // Steers the answerer: while it is empty, requests are answered with 2; once a test sets a path,
  // they are answered with 1 and a request to open a file gets that path.
  QString FChosenFile;
};

void MainFilesCheckTest::init() {
  QVERIFY(FFixture.Prepare());
  FSite = FFixture.FilePath("site");
  QVERIFY(QDir().mkpath(FSite + "/img"));
  QVERIFY(QDir().mkpath(FSite + "/sub"));
  // PNG keeps colours exactly, so the pure red can be looked for in the middle of the thumbnail
  // later.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QVERIFY(picture.save(FSite + "/img/a.png"));
  // Each file holds a single x. That is enough to exist, but b.tif is no readable picture and so
  // can have no thumbnail.
  for (const char *name : {"page.html", "sub/other.html", "img/b.tif"}) {
    QFile file(FSite + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  FChosenFile.clear();
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    // FChosenFile is read when the request comes, so a test can set it long after init().
    TModalReply reply{FChosenFile.isEmpty() ? 2 : 1};
    if (request.Kind == TModalRequest::OpenFile && !FChosenFile.isEmpty())
      reply.Files = QStringList{FChosenFile};
    return reply;
  });
}

void MainFilesCheckTest::cleanup() {
  FFixture.Release();
}

// The page has the same name in each test and is overwritten. Null comes back if the file cannot
// be written or no child is active.
TformChild *MainFilesCheckTest::OpenPage(TformMain &main, const QString &text) {
  const QString fileName = FSite + "/index.php";
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    return nullptr;
  file.write(text.toUtf8());
  // Closing writes the buffered text to disk before the program reads the file.
  file.close();
  main.CreateMDIChild(fileName);
  return ActiveChild(main);
}

void MainFilesCheckTest::referencesAreListedOncePerKind() {
  TformMain main;
  QVERIFY(OpenPage(main, QStringLiteral(
                             "<a href=\"page.html\">1</a><a href=\"page.html\">2</a><a href='page.html'>3</a>\n"
                             "<frame src=\"page.html\"><a href=\"page.html?x=1\">q</a>\n"
                             "<a href=\"#top\">t</a><a href=\"/\">r</a><a href=\"./\">d</a><a href=\"http://x.org/\">h</a>\n"
                             "<img src=\"img/a.png\"><img src=\"http://x.org/r.png\">\n"
                             "<?php include 'sub/other.html'; ?>\n")));
  main.actionFilesCheck->trigger();
  QCOMPARE(main.Checks().advTabSetCheck->currentIndex(), 0);
  // The four links to page.html make one row: two in double quotes, one in single quotes and one
  // with a query, which is cut off. The frame gets its own row because its kind differs. The links
  // to an anchor, to folders and to another host are left out, while the remote image is listed.
  // The rows come sorted by reference.
  QCOMPARE(ListRows(main.Checks().listViewFiles),
           (QStringList{"http://x.org/r.png|HTML-Image|1", "img/a.png|HTML-Image|1", "page.html|HTML-Link|4",
                        "page.html|HTML-Frame|1", "sub/other.html|PHP-Include|1"}));
}

// The reference is the quoted part of the argument without its quotes and outer blanks, even if a
// variable stands before it; an argument without quotes comes back as it is.
void MainFilesCheckTest::includeArguments_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("reference");
  QTest::newRow("single quotes") << " 'lib/a.php' " << "lib/a.php";
  QTest::newRow("double quotes") << "(\" lib/b.php \")" << "lib/b.php";
  QTest::newRow("variable and quoted tail") << "$base . '/inc/c.php'" << "/inc/c.php";
  QTest::newRow("no quotes") << "$file" << "$file";
}

void MainFilesCheckTest::includeArguments() {
  QFETCH(QString, expression);
  QFETCH(QString, reference);
  QCOMPARE(PhpIncludeReference(expression), reference);
}

void MainFilesCheckTest::fileStatesInBothViews() {
  TformMain main;
  QVERIFY(OpenPage(main, QStringLiteral("<img src=\"img/a.png\"><img src=\"img/gone.png\"><img src=\"img/b.tif\">"
                                        "<a href=\"sub\">s</a>")));
  // The tile view runs first and the details view last, so the details view is the one the menu
  // has to show as chosen after the loop.
  for (bool details : {false, true}) {
    main.Checks().DoExecuteCheckFiles(details ? 1 : 2);
    QCOMPARE(main.Checks().FFilesCheckDetails, details);
    QCOMPARE(main.Checks().listViewFiles->topLevelItemCount(), 4);
    const QSize size = main.Checks().listViewFiles->iconSize();
    // Icons are compared at the size the view really uses, since a pixmap of another size could be
    // a different picture.
    QCOMPARE(size, details ? QSize(16, 16) : main.Host().ThumbnailSize());
    const QImage thumbnail = RowOf(main.Checks().listViewFiles, "img/a.png")->icon(0).pixmap(size).toImage();
    const QImage missing = RowOf(main.Checks().listViewFiles, "img/gone.png")->icon(0).pixmap(size).toImage();
    const QImage tif = RowOf(main.Checks().listViewFiles, "img/b.tif")->icon(0).pixmap(size).toImage();
    const QImage folder = RowOf(main.Checks().listViewFiles, "sub")->icon(0).pixmap(size).toImage();
    // Only the tile view shows the picture itself (red in the middle).
    QCOMPARE(thumbnail.pixelColor(size.width() / 2, size.height() / 2) == QColor(Qt::red), !details);
    QVERIFY(missing != tif);  // an existing picture without a thumbnail is not shown as missing
    QVERIFY(missing != folder);
    QVERIFY(tif != folder);
  }
  // The signal is emitted without opening the menu; its handler sets the ticks. Just the report
  // entry may be ticked, as the last run was the one with details.
  main.Checks().popupFilesCheckView->aboutToShow();
  for (QAction *item : main.Checks().popupFilesCheckView->actions())
    QCOMPARE(item->isChecked(), item->objectName() == QLatin1String("popupFilesCheckViewReport"));
}

void MainFilesCheckTest::expandingKeepsTheProcessFolder() {
  // Relative references are expanded against the page's folder. Doing this by changing the process
  // folder would disturb other code that uses relative paths, so the folder must be the same
  // afterwards.
  const QString before = QDir::currentPath();
  TformMain main;
  QVERIFY(OpenPage(main, QStringLiteral("<a href=\"../x.html\">x</a><img src=\"img/a.png\">")));
  main.actionFilesCheck->trigger();
  QCOMPARE(QDir::currentPath(), before);
  QCOMPARE(RowOf(main.Checks().listViewFiles, "img/a.png")->data(0, Qt::UserRole).toString(), FSite + "/img/a.png");
  // The full path is stored in the row's user data with ".." resolved: one folder up from site is
  // the fixture's own folder. The file need not exist for this.
  QCOMPARE(RowOf(main.Checks().listViewFiles, "../x.html")->data(0, Qt::UserRole).toString(), FFixture.FilePath("x.html"));
}

void MainFilesCheckTest::openingARowOpensItsFile() {
  TformMain main;
  QVERIFY(OpenPage(main, QStringLiteral("<a href=\"sub/other.html\">o</a>")));
  main.actionFilesCheck->trigger();
  QTreeWidgetItem *row = RowOf(main.Checks().listViewFiles, "sub/other.html");
  main.Checks().listViewFiles->setCurrentItem(row);
  // The row's caption is relative, but the opened document must carry the full path.
  Q_EMIT main.Checks().listViewFiles->itemDoubleClicked(row, 0);
  QCOMPARE(ActiveChild(main)->FileName(), FSite + "/sub/other.html");
}

void MainFilesCheckTest::repointReplacesOnlyTheLiteralReference() {
  TformMain main;
  // These search settings would do harm if the replacement used them: as a pattern a.png also
  // matches aXpng, and without regard to case it matches A.PNG. Both have to stay as they are.
  main.Search().FSearchRegularExpression = true;
  main.Search().FSearchMatchCase = false;
  TformChild *child = OpenPage(main, QStringLiteral("<img src=\"a.png\"><img src=\"A.PNG\"><img src=\"aXpng\">\n"
                                                    "<p>a.png</p>"));
  QVERIFY(child);
  main.actionFilesCheck->trigger();
  // The change works on the current row, and the answerer then supplies the chosen picture as the
  // new target.
  main.Checks().listViewFiles->setCurrentItem(RowOf(main.Checks().listViewFiles, "a.png"));
  FChosenFile = FSite + "/img/a.png";
  main.Checks().DoCheckFilesAssociateChange();
  // The new reference is written relative to the page. The replacement covers the whole text, so
  // the words in the paragraph change too, and the line break comes back as CR LF.
  QCOMPARE(child->srcEdit->Text(),
           QStringLiteral("<img src=\"img/a.png\"><img src=\"A.PNG\"><img src=\"aXpng\">\r\n<p>img/a.png</p>"));
  QVERIFY(RowOf(main.Checks().listViewFiles, "img/a.png"));  // the list was checked again
  QVERIFY(!RowOf(main.Checks().listViewFiles, "a.png"));
}

QTEST_MAIN(MainFilesCheckTest)
#include "MainFilesCheck_test.moc"
