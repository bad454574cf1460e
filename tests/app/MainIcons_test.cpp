// Tests of the main window's icons: every command has a theme icon, the toolbars draw them, large images switch live.
#include "app/uMain.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// Checks the icons from the command names to the drawn buttons. CommandIconName() turns an
// action's name into a theme icon name, which is tested for being present, for drawing and for not
// being shared by unrelated commands. Other tests look at the menus, toolbars and lists that show
// these icons, also after a live change of image size. The tests build their own TformMain after
// init() has prepared an empty user folder, so a test can first write the data files that the
// window reads while it is built.
class MainIconsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void everyCommandHasAThemeIcon();
  void differentCommandsHaveDifferentIcons();
  void itemsShowTheirCommandsIcon();
  void toolbarsDrawAnIconOnEveryVisibleButton();
  void largeImagesSwitchToolbarsAndListsLive();
  void projectRowsShowTheProjectImage();
  void websiteAndProgramItemsShowTheirImages();

private:
  TMainWindowFixture FFixture;
};

namespace {

// Counts the pixels that are not fully transparent, faint ones included. An image without an alpha
// channel counts in full, so a 16 by 16 one gives 256.
int OpaquePixels(const QImage &source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qAlpha(image.pixel(x, y)) > 0;
  return count;
}

QList<QAction *> Commands(const TformMain &main) {
  QList<QAction *> commands = main.actionList;
  // These two are appended to a copy of the list; the window's own actionList stays unchanged.
  commands << main.actionHelp << main.actionOpenProject;
  return commands;
}

// Numbered and lettered members of one family (actionInsert7, actionBookmarksSet_3,
// actionLinesColorB) share one meaning.
QString Family(const QString &name) {
  // Takes off one ending: digits with an optional underscore, or a single capital. actionInsert7
  // gives actionInsert, actionBookmarksSet_3 gives actionBookmarksSet and actionLinesColorB gives
  // actionLinesColor. Of several capitals at the end the last one goes.
  static const QRegularExpression tail(QStringLiteral("(_?[0-9]+|[A-Z])$"));
  QString stem = name;
  return stem.remove(tail);
}

QList<QToolBar *> CommandBars(const TformMain &main) {
  return {main.barTool, main.barEdit, main.barOptions, main.barExtras, main.barInsert};
}

}  // namespace

void MainIconsTest::init() {
  QVERIFY(FFixture.Prepare(TMainWindowFixture::TUserFolder::Empty));
  // Answers every modal request with OK, so a message raised while a window is built cannot stop
  // the run waiting for a user.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
}

void MainIconsTest::cleanup() { FFixture.Release(); }

void MainIconsTest::everyCommandHasAThemeIcon() {
  TformMain main;
  for (QAction *command : Commands(main)) {
    const QString name = TformMain::CommandIconName(command->objectName());
    QVERIFY2(!name.isEmpty(), qPrintable(command->objectName()));
    QVERIFY2(QIcon::hasThemeIcon(name), qPrintable(command->objectName() + QLatin1Char(' ') + name));
    // Both sizes are asked for, as the toolbars can switch to either while the program runs.
    for (int size : {kImageSizeSmall, kImageSizeBig})
      QVERIFY2(!command->icon().pixmap(size).isNull(), qPrintable(command->objectName()));
  }
}

void MainIconsTest::differentCommandsHaveDifferentIcons() {
  TformMain main;
  // One command under two names.
  const QSet<QString> sameCommand = {QStringLiteral("actionOpenProject"), QStringLiteral("actionProjectOpen")};
  QHash<QString, QString> familyOfIcon;
  for (QAction *command : Commands(main)) {
    const QString name = command->objectName();
    const QString family = sameCommand.contains(name) ? QStringLiteral("project open") : Family(name);
    const QString icon = TformMain::CommandIconName(name);
    // The first command with an icon records its family. A later one with the same icon passes if
    // its family is equal, as with actionInsert1 and actionInsert2, and otherwise the message
    // names both sides.
    const auto known = familyOfIcon.constFind(icon);
    if (known == familyOfIcon.constEnd())
      familyOfIcon.insert(icon, family);
    else
      QVERIFY2(*known == family, qPrintable(icon + QStringLiteral(": ") + *known + QStringLiteral(" and ") + name));
  }
}

void MainIconsTest::itemsShowTheirCommandsIcon() {
  TformMain main;
  // Theme icons carry their name, so comparing names shows which picture an item has without
  // comparing pixels.
  QCOMPARE(main.barToolSave->icon().name(), main.actionSaveFile->icon().name());
  QCOMPARE(main.menuFileOpen->icon().name(), QStringLiteral("document-open"));
  QCOMPARE(main.barEditCut->icon().name(), QStringLiteral("edit-cut"));
  QCOMPARE(main.menuFileNewPHP->icon().name(), QStringLiteral("application-x-php"));
}

void MainIconsTest::toolbarsDrawAnIconOnEveryVisibleButton() {
  TformMain main;
  main.resize(1400, 800);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  int buttons = 0;
  const QList<QToolBar *> commandBars = CommandBars(main);
  for (QToolBar *bar : main.findChildren<QToolBar *>()) {
    QCOMPARE(bar->iconSize(), QSize(kImageSizeSmall, kImageSizeSmall));
    for (QAction *item : bar->actions()) {
      auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item));
      // Separators and embedded widgets are no QToolButton, so the cast gives null and they are
      // passed over, as are hidden items.
      if (!button || !item->isVisible())
        continue;
      ++buttons;
      QVERIFY2(!item->icon().isNull(), qPrintable(item->objectName()));
      if (commandBars.contains(bar))
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
      const QImage drawn = item->icon().pixmap(bar->iconSize()).toImage();
      // Asks for more pixels than one full row of the small image, so an empty or nearly empty
      // picture fails.
      QVERIFY2(OpaquePixels(drawn) > kImageSizeSmall, qPrintable(item->objectName()));
      // The button itself paints something besides its background.
      QVERIFY(OpaquePixels(button->grab().toImage()) > 0);
    }
  }
  // Guards against a loop that passes because it found hardly any buttons.
  QVERIFY(buttons > 20);
}

void MainIconsTest::largeImagesSwitchToolbarsAndListsLive() {
  TformMain main;
  main.resize(1400, 800);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  const QSize small(kImageSizeSmall, kImageSizeSmall), big(kImageSizeBig, kImageSizeBig);
  auto *save = qobject_cast<QToolButton *>(main.barTool->widgetForAction(main.barToolSave));
  QVERIFY(save);
  // The size hint follows the icon size and button style directly, without waiting for the toolbar
  // to be laid out again.
  const int smallHeight = save->sizeHint().height();

  main.FStyle.MenuStyle = 1;
  // The style value takes effect through this call. It runs on the window already shown, so the
  // existing toolbars and lists have to change.
  main.ApplyRibbonStyle();
  for (QToolBar *bar : main.findChildren<QToolBar *>())
    QCOMPARE(bar->iconSize(), big);
  for (QToolBar *bar : CommandBars(main))
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->iconSize(), big);
  QCOMPARE(main.tabControlFiles->iconSize(), big);
  // The height must grow by more than the difference of the image sizes, because the caption now
  // stands below the icon as well.
  QVERIFY(save->sizeHint().height() > smallHeight + kImageSizeBig - kImageSizeSmall);
  QCOMPARE(save->icon().pixmap(main.barTool->iconSize()).size(), big);

  main.FStyle.MenuStyle = 0;
  main.ApplyRibbonStyle();
  for (QToolBar *bar : main.findChildren<QToolBar *>())
    QCOMPARE(bar->iconSize(), small);
  QCOMPARE(main.Projects().listViewProjects->iconSize(), small);
  // Switching back must restore the exact earlier height, with nothing left over from the large
  // style.
  QCOMPARE(save->sizeHint().height(), smallHeight);
}

void MainIconsTest::projectRowsShowTheProjectImage() {
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  QFile projects(UserDataPath(QStringLiteral("data/projects.dat")));
  QVERIFY(projects.open(QIODevice::WriteOnly));
  projects.write("/home/site/site.hvp\r\n");
  // Closing writes the buffered line to disk; the window built next reads the file.
  projects.close();
  TformMain main;
  QCOMPARE(main.Projects().listViewProjects->topLevelItemCount(), 1);
  QCOMPARE(main.Projects().listViewProjects->topLevelItem(0)->icon(0).name(), main.imageList.IconName(MainImage::Generic));
}

void MainIconsTest::websiteAndProgramItemsShowTheirImages() {
  QDir().mkpath(UserDataPath(QStringLiteral("data")));
  QFile websites(UserDataPath(QStringLiteral("data/websites.dat")));
  QVERIFY(websites.open(QIODevice::WriteOnly));
  websites.write("http://example.org\r\n");
  websites.close();
  QFile programs(UserDataPath(QStringLiteral("data/programs.dat")));
  QVERIFY(programs.open(QIODevice::WriteOnly));
  // One program per line: name, program file and a third field, parted by the separator mark. The
  // third field is empty in the second line, whose program file does not exist.
  programs.write("Shell$~separator~$/bin/sh$~separator~$$filename$\r\n"
                 "Gone$~separator~$/nowhere/tool$~separator~$\r\n");
  programs.close();
  TformMain main;
  const QList<QAction *> websiteItems = main.menuHelpWebsites->actions();
  QCOMPARE(websiteItems.value(3)->text(), QStringLiteral("example.org"));
  QCOMPARE(websiteItems.value(3)->icon().name(), main.imageList.IconName(MainImage::Website));
  QCOMPARE(websiteItems.last()->icon().name(), main.imageList.IconName(MainImage::WebsitesEdit));
  QList<QAction *> programItems = main.barPrograms->actions();
  // The style item sits on the same toolbar but is no program; without it the two lines of the
  // file remain, in their order.
  programItems.removeOne(main.barProgramsTopStyle);
  QCOMPARE(programItems.size(), 2);
  QCOMPARE(programItems[0]->icon().name(), QStringLiteral("application-x-executable"));
  // A program file that is not there gets the generic picture.
  QCOMPARE(programItems[1]->icon().name(), main.imageList.IconName(MainImage::Generic));
}

QTEST_MAIN(MainIconsTest)
#include "MainIcons_test.moc"
