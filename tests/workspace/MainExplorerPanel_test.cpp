// Tests of the explorer panel's views, styles, favourites, local transfers, thumbnails and batch rename.
#include "app/uMain.h"
#include "workspace/ExplorerSite.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvImageListView.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/FtpEntry.h"
#include "workspace/ShellCtrls.h"
#include "workspace/uFilenames.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QProgressBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Exercises the explorer panel through a real main window on a temporary site. A test usually lays
// out files, writes the settings, builds the window, which reads them as it starts, and then
// triggers the same actions a user would. Results are read from the lists, the settings and the
// disk. Dialogs are answered by a function installed beforehand, since a real one would stop the
// run. The helpers here make small pictures, list a folder's files and find the progress bar's
// item.
void Picture(const QString &path) {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  QVERIFY(image.save(path, "PNG"));
}

// Hidden files count, sub folders do not. The order by name lets callers compare the result with a
// sorted list.
QStringList FilesIn(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The left status bar's item holding the progress bar: it shows and hides the bar.
QAction *ProgressItem(const TformMain &main) {
  // A widget placed in a tool bar is shown and hidden through its action, so the action is looked
  // up by asking the bar which widget belongs to each one.
  for (QAction *item : main.Explorer().barExplorerLeftBottom->actions())
    if (main.Explorer().barExplorerLeftBottom->widgetForAction(item) == main.Explorer().barExplorerLeftBottomProgressbar)
      return item;
  // Callers use the result at once, so the progress bar has to sit in this tool bar.
  return nullptr;
}

}  // namespace

// The tests do not build on each other: init lays out a fresh site before each slot and cleanup
// releases it afterwards. A test that depends on stored settings must call WriteConfig before it
// creates the main window, because the start is when they are applied.
class MainExplorerPanelTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void viewModesAtStart_data();
  void viewModesAtStart();
  void ftpViewWithoutConnectionEmptiesTheList();
  void styleItemSetsEveryList();
  void transferModeAtStart_data();
  void transferModeAtStart();
  void addFavoriteSortsIntoBothBoxes();
  void pathBoxAlignsLongTextRight();
  void pathBoxDrawsMarkerOnButtonColour();
  void openedFilesRowBringsItsDocumentForward();
  void documentPathShowsItsFolder_data();
  void documentPathShowsItsFolder();
  void tileCollapsesAndRestoresRightPane();
  void dockingGivesRightPaneHalfTheWidth();
  void localTransfers_data();
  void localTransfers();
  void moveIntoChosenFolder_data();
  void moveIntoChosenFolder();
  void startingFilesAndFoldersUsesOpener();
  void rightUpShowsParent();
  void thumbnailsOfLeftFolder_data();
  void thumbnailsOfLeftFolder();
  void thumbnailViewAtStartShowsStartFolder();
  void leavingThumbnailViewStopsBuild();
  void refreshDuringBuildIsRefused();
  void copyCommandsFollowFocus_data();
  void copyCommandsFollowFocus();
  void batchRenameTickedFiles();
  void batchRenameGoesOnAfterFailure();

private:
  void WriteConfig(const QStringList &lines) { FSite.WriteConfig(lines); }
  QString Folder(const QString &name) const { return FSite.Folder(name); }
  // Made in init and released in cleanup, so its paths are valid only while a test slot runs.
  TExplorerSite FSite;
};

// Adds to the common site what the right pane needs: "other/deep" as a folder to drop on, move
// into or climb out of, and "page.php" as the file to download.
void MainExplorerPanelTest::init() {
  FSite.Make();
  QVERIFY(QDir().mkpath(FSite.Path(QStringLiteral("other/deep"))));
  Touch(FSite.Path(QStringLiteral("other/page.php")));
}

// QtTest calls this after a failed check too. The opener must go because a test may have installed
// one that refers to its own local variables, which no longer exist here.
void MainExplorerPanelTest::cleanup() {
  FSite.Release();
  SetShellOpener(nullptr);
}

void MainExplorerPanelTest::viewModesAtStart_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("leftShown");   // object name of the visible left view
  QTest::addColumn<QString>("rightShown");  // likewise right
  QTest::addColumn<QString>("leftStored");
  QTest::addColumn<QString>("rightStored");
  QTest::addColumn<bool>("transfers");  // download and upload enabled
  // In these rows the two transfer buttons are enabled only when both sides show a shell list.
  QTest::newRow("both explorers") << "Explorer" << "Explorer" << "listViewExplorerLeft" << "listViewExplorerRight"
                                  << "Explorer" << "Explorer" << true;
  QTest::newRow("opened files and FTP") << "OpenedFiles" << "FTP" << "listViewExplorerOpenedFiles"
                                        << "listViewExplorerFTP" << "OpenedFiles" << "FTP" << false;
  // A value that is not known falls back to the thumbnails on the left and the protocol on the
  // right, and the fallback replaces the bad value in the settings.
  QTest::newRow("unknown values") << "Foo" << "Foo" << "listViewExplorerThumbnails" << "listViewExplorerProtocol"
                                  << "Thumbnails" << "Protocol" << false;
}

void MainExplorerPanelTest::viewModesAtStart() {
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(QString, leftShown);
  QFETCH(QString, rightShown);
  QFETCH(QString, leftStored);
  QFETCH(QString, rightStored);
  QFETCH(bool, transfers);
  WriteConfig({"[Explorer]", "ViewModeLeft=" + left, "ViewModeRight=" + right});
  TformMain main;
  // Each view must be visible exactly when it is the expected one, so this also proves that the
  // other two are hidden. The window is never shown, which makes isVisible false for every child;
  // isHidden tells the view's own state.
  for (QWidget *view : std::initializer_list<QWidget *>{main.Explorer().listViewExplorerLeft, main.Explorer().listViewExplorerOpenedFiles,
                                                        main.Explorer().listViewExplorerThumbnails})
    QCOMPARE(!view->isHidden(), view->objectName() == leftShown);
  for (QWidget *view : std::initializer_list<QWidget *>{main.Explorer().listViewExplorerRight, main.Explorer().listViewExplorerFTP,
                                                        main.Explorer().listViewExplorerProtocol})
    QCOMPARE(!view->isHidden(), view->objectName() == rightShown);
  // The names are read back after the start, so an unknown "Foo" has to have been overwritten by
  // now.
  QCOMPARE(ReadSettingText(*SettingsIni, "Explorer", "ViewModeLeft"), leftStored);
  QCOMPARE(ReadSettingText(*SettingsIni, "Explorer", "ViewModeRight"), rightStored);
  QCOMPARE(main.Explorer().barExplorerMiddleDown->isEnabled(), transfers);
  QCOMPARE(main.Explorer().barExplorerMiddleUp->isEnabled(), transfers);
  QCOMPARE(main.Explorer().barExplorerLeftExplorer->isChecked(), leftShown == "listViewExplorerLeft");
  QCOMPARE(main.Explorer().barExplorerLeftThumbnails->isChecked(), leftShown == "listViewExplorerThumbnails");
  // The path box is usable only beside the shell list.
  QCOMPARE(main.Explorer().barExplorerLeftDrivesComboBox->isEnabled(), leftShown == "listViewExplorerLeft");
  QCOMPARE(main.Explorer().barExplorerLeftDrivesUp->isVisible(), leftShown == "listViewExplorerLeft");
}

void MainExplorerPanelTest::ftpViewWithoutConnectionEmptiesTheList() {
  WriteConfig({"[Explorer]", "ViewModeLeft=Explorer", "ViewModeRight=Explorer"});
  TformMain main;
  // A leftover row and path are planted first; without them an empty list would prove nothing.
  new QTreeWidgetItem(main.Explorer().listViewExplorerFTP, QStringList{"stale.html"});
  main.Explorer().barExplorerRightDrivesFTPComboBox->addItem("/www");
  main.Explorer().barExplorerRightFTP->trigger();
  QCOMPARE(main.Explorer().listViewExplorerFTP->topLevelItemCount(), 0);
  // The list is disabled as well as emptied, so it takes no focus or clicks until there is a
  // connection.
  QVERIFY(!main.Explorer().listViewExplorerFTP->isEnabled());
  QVERIFY(main.Explorer().barExplorerRightDrivesFTPComboBox->currentText().isEmpty());
  QVERIFY(!main.Explorer().barExplorerMiddleDown->isEnabled());
  QVERIFY(!main.Explorer().barExplorerMiddleUp->isEnabled());
  QVERIFY(main.Explorer().barExplorerRightFTP->isChecked());
  QVERIFY(!main.Explorer().barExplorerRightExplorer->isChecked());
  // Going back to the shell list must undo the block on the upload button and store the new view.
  main.Explorer().barExplorerRightExplorer->trigger();
  QVERIFY(main.Explorer().barExplorerMiddleUp->isEnabled());
  QCOMPARE(ReadSettingText(*SettingsIni, "Explorer", "ViewModeRight"), QStringLiteral("Explorer"));
}

void MainExplorerPanelTest::styleItemSetsEveryList() {
  TformMain main;
  // No settings are written in this test, so this is the style of a fresh start. It also makes
  // sure that the switch below really changes something.
  QVERIFY(main.Explorer().barExplorerMiddleViewDetails->isChecked());
  main.Explorer().barExplorerMiddleViewList->trigger();
  QCOMPARE(main.Explorer().listViewExplorerLeft->ViewStyle(), TViewStyle::vsList);
  QCOMPARE(main.Explorer().listViewExplorerRight->ViewStyle(), TViewStyle::vsList);
  // The style is stored as a number, with 2 for the list style.
  QCOMPARE(ReadSettingInt(*SettingsIni, "Explorer", "Style"), 2);
  QVERIFY(main.Explorer().barExplorerMiddleViewList->isChecked());
  QVERIFY(!main.Explorer().barExplorerMiddleViewDetails->isChecked());
}

void MainExplorerPanelTest::transferModeAtStart_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("checked");
  QTest::newRow("ascii") << "ascii" << "barExplorerMiddleModeAscii";
  QTest::newRow("binary") << "binary" << "barExplorerMiddleModeBinary";
  QTest::newRow("auto") << "auto" << "barExplorerMiddleModeAuto";
  // The stored word is compared with its case: "Binary" is not "binary" and therefore counts as
  // unknown.
  QTest::newRow("anything else") << "Binary" << "barExplorerMiddleModeAuto";
  // A null text, not merely an empty one, marks this row; the test then leaves the TransferType
  // line out of the settings.
  QTest::newRow("nothing stored (a new user)") << QString() << "barExplorerMiddleModeAuto";
}

// The stored choice comes back; without one the mode is automatic, and starting stores nothing.
void MainExplorerPanelTest::transferModeAtStart() {
  QFETCH(QString, stored);
  QFETCH(QString, checked);
  WriteConfig(stored.isNull() ? QStringList{"[Explorer]"} : QStringList{"[Explorer]", "TransferType=" + stored});
  TformMain main;
  for (QAction *item : {main.Explorer().barExplorerMiddleModeAscii, main.Explorer().barExplorerMiddleModeBinary, main.Explorer().barExplorerMiddleModeAuto})
    QCOMPARE(item->isChecked(), item->objectName() == checked);
  // Two flags carry three modes. In ASCII mode both are false, so neither flag may be read alone
  // to tell ASCII from the rest.
  QCOMPARE(main.Explorer().FFtpTransferAuto, checked == "barExplorerMiddleModeAuto");
  QCOMPARE(main.Explorer().FFtpTransferBinary, checked == "barExplorerMiddleModeBinary");
  // Starting must not add the entry for a new user, yet an entry that exists is still there
  // afterwards.
  QCOMPARE(SettingsIni->ValueExists("Explorer", "TransferType"), !stored.isNull());
  // An unknown word is corrected on disk too: the "Binary" row ends with "auto" stored, while
  // "ascii" and "binary" stay as they were.
  if (!stored.isNull())
    QCOMPARE(SettingsIni->ReadString("Explorer", "TransferType", QString()),
             checked == "barExplorerMiddleModeAuto" ? QString("auto") : stored);
  // Only a choice made by hand writes the setting for a new user; from here on every row must end
  // in binary mode.
  main.Explorer().barExplorerMiddleModeBinary->trigger();
  QVERIFY(main.Explorer().FFtpTransferBinary);
  QVERIFY(!main.Explorer().barExplorerMiddleModeAuto->isChecked());
  QCOMPARE(ReadSettingText(*SettingsIni, "Explorer", "TransferType"), QStringLiteral("binary"));
}

void MainExplorerPanelTest::addFavoriteSortsIntoBothBoxes() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  // Stored in the wrong order on purpose: site10 stands before site2, so the order checked below
  // can only come from sorting.
  QVERIFY(WriteProgramLines(UserDataPath("data/favorites.dat"), {"/b/site10", "/b/site2"}));
  TformMain main;
  TShellListView *left = main.Explorer().listViewExplorerLeft;
  left->SelectIndex(Captions(left).indexOf("img"));
  // Called directly in place of a right click. It decides which menu items show for the selected
  // row, so it has to run before their visibility is read or an item is triggered.
  main.Explorer().popupExplorerPopup(left);
  QVERIFY(main.Explorer().popupExplorerAddFavorite->isVisible());
  QVERIFY(main.Explorer().popupExplorerAddFavorite->isEnabled());
  main.Explorer().popupExplorerAddFavorite->trigger();
  // Both path boxes show the same favourites, so adding one from the left list has to reach the
  // right box too.
  for (QComboBox *box : {main.Explorer().barExplorerLeftDrivesComboBox, main.Explorer().barExplorerRightDrivesComboBox}) {
    // The marker row divides the box: what follows it is a favourite, so only the rows after it
    // are collected.
    const int marker = box->findText(main.Explorer().FFavoritesMarker);
    QVERIFY(marker >= 0);
    QStringList after;
    for (int i = marker + 1; i < box->count(); ++i)
      after << box->itemText(i);
    // Natural order: site2 before site10.
    QCOMPARE(after.indexOf("/b/site2") + 1, after.indexOf("/b/site10"));
    // Two favourites come from the file and one is the folder just added. A larger number would
    // mean that a refill kept the old rows.
    QCOMPARE(after.size(), 3);
    QVERIFY(after.contains(Folder("img")));
  }
  // A file row adds nothing.
  left->clearSelection();
  // Only folders can be favourites, so for a file the menu item has to disappear.
  left->SelectIndex(Captions(left).indexOf("index.html"));
  main.Explorer().popupExplorerPopup(left);
  QVERIFY(!main.Explorer().popupExplorerAddFavorite->isVisible());
}

void MainExplorerPanelTest::pathBoxAlignsLongTextRight() {
  TformMain main;
  // Shown so that the box has its laid-out width when the texts are set; whether a text is too
  // long depends on that width.
  main.show();
  QComboBox *box = main.Explorer().barExplorerLeftDrivesComboBox;
  box->setEditText("/a");
  QCOMPARE(box->lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // 400 letters are wider than the box. Aligned right, the end of the path stays in view, which is
  // the part that tells folders apart.
  box->setEditText("/" + QString(400, QLatin1Char('x')));
  QCOMPARE(box->lineEdit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

void MainExplorerPanelTest::pathBoxDrawsMarkerOnButtonColour() {
  TformMain main;
  QComboBox *box = main.Explorer().barExplorerLeftDrivesComboBox;
  box->clear();
  // Rows 0, 1 and 2 are a history entry, the marker and a favourite, so the marker is tested with
  // an ordinary row on either side.
  box->addItems({"/history", main.Explorer().FFavoritesMarker, "/fav"});
  QPalette palette;
  // An unusual green that no style would paint by chance. The base colour is white, like the image
  // before drawing.
  palette.setColor(QPalette::Button, QColor(10, 200, 30));
  palette.setColor(QPalette::Base, Qt::white);
  // Paints one row through the box's own delegate into an image, so no drop-down list has to be
  // opened and no screen colours interfere.
  const auto draw = [&](int row) {
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = palette;
    option.font = box->font();
    option.state = QStyle::State_Enabled;
    box->itemDelegate()->paint(&painter, option, box->model()->index(row, 0));
    return image;
  };
  // Pixel (199, 0) is the top right corner of the 200 by 20 image, far from where the text starts,
  // so it shows the row's background.
  QCOMPARE(draw(1).pixelColor(199, 0), QColor(10, 200, 30));
  QCOMPARE(draw(0).pixelColor(199, 0), QColor(Qt::white));
  QCOMPARE(draw(2).pixelColor(199, 0), QColor(Qt::white));
}

void MainExplorerPanelTest::openedFilesRowBringsItsDocumentForward() {
  Touch(Folder("css/a.css"));
  Touch(Folder("css/b.css"));
  TformMain main;
  QVERIFY(main.CreateMDIChild(Folder("css/a.css")));
  QVERIFY(main.CreateMDIChild(Folder("css/b.css")));
  // The document opened last is in front. That is the starting point: a click on the first row
  // then has to change the active document.
  QCOMPARE(ActiveChild(main)->FileName(), Folder("css/b.css"));
  QTreeWidget *list = main.Explorer().listViewExplorerOpenedFiles;
  list->setCurrentItem(list->topLevelItem(0));
  // The signal is emitted by hand because selecting a row in code does not send a click.
  Q_EMIT list->itemClicked(list->topLevelItem(0), 0);
  QCOMPARE(ActiveChild(main)->FileName(), Folder("css/a.css"));
}

void MainExplorerPanelTest::documentPathShowsItsFolder_data() {
  QTest::addColumn<bool>("untitled");
  QTest::newRow("saved document") << false;
  QTest::newRow("untitled document") << true;
}

void MainExplorerPanelTest::documentPathShowsItsFolder() {
  QFETCH(bool, untitled);
  Touch(Folder("css/main.css"));
  // The list starts in another folder, so a jump to the document's folder can be told from no jump
  // at all.
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("other")});
  TformMain main;
  QVERIFY(main.CreateMDIChild(Folder("css/main.css")));
  // The file exists in both rows and only the flag differs. An untitled document has no folder of
  // its own to show, whatever its name says.
  ActiveChild(main)->SetUntitled(untitled);
  main.Explorer().barExplorerLeftDrivesPath->trigger();
  TShellListView *left = main.Explorer().listViewExplorerLeft;
  if (untitled) {
    // The command must leave the list where it was.
    QCOMPARE(left->RootFolder()->PathName(), FSite.Path("other"));
    return;
  }
  // Changing the folder is only half of the command; the document's file has to be selected there
  // as well.
  QCOMPARE(left->RootFolder()->PathName(), Folder("css"));
  QCOMPARE(left->SelectedFolder()->ItemCaption(), QStringLiteral("main.css"));
}

void MainExplorerPanelTest::tileCollapsesAndRestoresRightPane() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  // Entry 2 of the splitter is the right pane. Its width can be 0 until the window has been laid
  // out, so the test waits for a real one before remembering it.
  QTRY_VERIFY(main.Explorer().splitterExplorer->sizes().value(2) > 0);
  const int width = main.Explorer().splitterExplorer->sizes().value(2);
  main.actionExplorerTile->trigger();
  QCOMPARE(main.Explorer().splitterExplorer->sizes().value(2), 0);
  main.actionExplorerTile->trigger();
  // Opening again must give back the exact width from before, not a default.
  QCOMPARE(main.Explorer().splitterExplorer->sizes().value(2), width);
}

void MainExplorerPanelTest::dockingGivesRightPaneHalfTheWidth() {
  TformMain main;
  main.resize(1000, 700);
  main.show();
  QTRY_VERIFY(main.Explorer().splitterExplorer->sizes().value(2) > 0);
  // Uneven sizes are set first so that the right pane does not already have half the width by
  // chance.
  main.Explorer().splitterExplorer->setSizes({700, 40, 100});
  // Emitted by hand in place of dragging the panel to another edge.
  Q_EMIT main.panelExplorer->dockLocationChanged(Qt::BottomDockWidgetArea);
  QCOMPARE(main.Explorer().splitterExplorer->sizes().value(2), main.panelExplorer->width() / 2);
  // A collapsed right pane stays collapsed.
  main.actionExplorerTile->trigger();
  // Halving the width here would reopen a pane the user had closed, so docking has to check for a
  // width of 0 first.
  Q_EMIT main.panelExplorer->dockLocationChanged(Qt::BottomDockWidgetArea);
  QCOMPARE(main.Explorer().splitterExplorer->sizes().value(2), 0);
}

void MainExplorerPanelTest::localTransfers_data() {
  QTest::addColumn<bool>("download");
  QTest::addColumn<QString>("dropRow");  // the row the files were dropped on; "-" for the button, "key" for Ctrl+arrow
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<QString>("blocker");  // what stops the command, empty for none
  QTest::addColumn<QString>("landed");   // empty: nothing moves
  QTest::newRow("upload button moves") << false << "-" << false << "" << "other";
  // A folder row is itself the target, so the file lands in "other/deep". A file row cannot take
  // files, and the next row expects the list's own folder instead.
  QTest::newRow("upload dropped on a folder row copies with Ctrl") << false << "deep" << true << "" << "other/deep";
  QTest::newRow("upload dropped on a file row") << false << "page.php" << false << "" << "other";
  QTest::newRow("download button moves") << true << "-" << false << "" << "site";
  // Ctrl is down while the key is pressed, so the keys copy.
  QTest::newRow("upload by Ctrl+Right copies") << false << "key" << true << "" << "other";
  QTest::newRow("download by Ctrl+Left copies") << true << "key" << true << "" << "site";
  QTest::newRow("download dropped on a folder row") << true << "img" << false << "" << "site/img";
  // From here the rows name a blocker and leave the landing folder empty, which tells the test to
  // expect the file untouched.
  QTest::newRow("upload while a listing runs") << false << "-" << false << "list busy" << "";
  QTest::newRow("upload beside the FTP view") << false << "-" << false << "ftp view" << "";
  QTest::newRow("upload from the thumbnail view") << false << "-" << false << "thumbnails" << "";
  QTest::newRow("download beside the FTP view") << true << "-" << false << "ftp view" << "";
}

void MainExplorerPanelTest::localTransfers() {
  QFETCH(bool, download);
  QFETCH(QString, dropRow);
  QFETCH(bool, ctrl);
  QFETCH(QString, blocker);
  QFETCH(QString, landed);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + FSite.Path("other"),
               "ViewModeLeft=Explorer", "ViewModeRight=Explorer"});
  TformMain main;
  // Upload goes from left to right and download from right to left; source and target are swapped
  // once here and the rest of the test serves both.
  TShellListView *source = download ? main.Explorer().listViewExplorerRight : main.Explorer().listViewExplorerLeft;
  TShellListView *target = download ? main.Explorer().listViewExplorerLeft : main.Explorer().listViewExplorerRight;
  const QString file = download ? QStringLiteral("page.php") : QStringLiteral("about.html");
  const QString origin = FSite.Path(download ? "other" : "site") + "/" + file;
  source->SelectIndex(Captions(source).indexOf(file));
  // Set after the window is built, as if a listing had just begun.
  main.Ftp().FFtpListBusy = blocker == "list busy";
  if (blocker == "ftp view") {
    main.Explorer().barExplorerRightFTP->trigger();
    // Without a connection the FTP upload offers the account dialog; it is cancelled.
    SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrCancel}; });
  }
  if (blocker == "thumbnails")
    main.Explorer().barExplorerLeftThumbnails->trigger();
  if (dropRow == "key") {
    // The key goes straight to the source list, with Ctrl held, so the list's own key handling is
    // part of the test.
    QTest::keyClick(source, download ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
  } else if (dropRow == "-") {
    (download ? main.Explorer().barExplorerMiddleDown : main.Explorer().barExplorerMiddleUp)->activate(QAction::Trigger);
    // A disabled button ignores the trigger, so the command would never run. It is called directly
    // as well, to prove that it refuses by itself and does not rely on the button.
    if (!blocker.isEmpty())
      (download ? main.Explorer().ExplorerDownload() : main.Explorer().ExplorerUpload());
  } else {
    // A drop is passed to the command through these three fields, filled here without a real drag:
    // that one is waiting, where it fell and which keys were held. They must be set before the
    // command runs.
    main.Explorer().FDropPending = true;
    // The middle of the row's rectangle in the target list, from which the command finds the row
    // again.
    main.Explorer().FDropPoint = target->visualRect(target->model()->index(Captions(target).indexOf(dropRow), 0)).center();
    main.Explorer().FDropModifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    download ? main.Explorer().ExplorerDownload() : main.Explorer().ExplorerUpload();
  }
  // Holds for refused commands too. A drop left pending would still be waiting when the next
  // command starts.
  QVERIFY(!main.Explorer().FDropPending);
  if (landed.isEmpty()) {
    QVERIFY(QFileInfo::exists(origin));
    return;
  }
  QVERIFY(QFileInfo::exists(FSite.Path(landed) + "/" + file));
  // With Ctrl the original stays, because the file was copied; without it the file was moved and
  // the original is gone.
  QCOMPARE(QFileInfo::exists(origin), ctrl);
  // The lists show the result.
  QCOMPARE(Captions(source).contains(file), ctrl);
}

void MainExplorerPanelTest::moveIntoChosenFolder_data() {
  QTest::addColumn<bool>("chosen");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("moved");
  QTest::newRow("folder chosen and confirmed") << true << int(mrOk) << true;
  // Two questions can stop the move: the choice of a folder and the confirmation. Each is refused
  // once in these rows.
  QTest::newRow("question cancelled") << true << int(mrCancel) << false;
  QTest::newRow("no folder chosen") << false << int(mrOk) << false;
}

void MainExplorerPanelTest::moveIntoChosenFolder() {
  QFETCH(bool, chosen);
  QFETCH(int, answer);
  QFETCH(bool, moved);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  TShellListView *left = main.Explorer().listViewExplorerLeft;
  left->SelectIndex(Captions(left).indexOf("about.html"));
  QStringList asked;
  // Records the questions in the order they come. The folder question gets a prefix, so its start
  // folder cannot be mistaken for the text of the confirmation.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::Folder) {
      asked << "folder:" + request.Directory;
      TModalReply reply{chosen ? int(mrOk) : int(mrCancel)};
      // The folder is filled in even when the answer is cancel, so the command has to go by the
      // answer and not by whether a folder came back.
      reply.Files << FSite.Path("other/deep");
      return reply;
    }
    asked << request.Text;
    return TModalReply{answer};
  });
  main.Explorer().popupExplorerPopup(left);
  QVERIFY(main.Explorer().popupExplorerMove->isVisible());
  main.Explorer().popupExplorerMove->trigger();
  // The folder dialog has to open at the folder shown on the left, given with a slash at its end.
  QCOMPARE(asked.value(0), "folder:" + FSite.Path("site") + "/");
  // Without a chosen folder there is nothing to confirm, so the second question must not appear.
  QCOMPARE(asked.size(), chosen ? 2 : 1);
  QCOMPARE(QFileInfo::exists(FSite.Path("other/deep/about.html")), moved);
  QCOMPARE(QFileInfo::exists(Folder("about.html")), !moved);
}

void MainExplorerPanelTest::startingFilesAndFoldersUsesOpener() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + FSite.Path("other")});
  TformMain main;
  QList<QUrl> opened;
  // Collects the addresses instead of starting programs. Returning true reports success, so no
  // failure has to be handled.
  SetShellOpener([&](const QUrl &url) {
    opened << url;
    return true;
  });
  TShellListView *left = main.Explorer().listViewExplorerLeft;
  left->SelectIndex(Captions(left).indexOf("index.html"));
  main.Explorer().popupExplorerPopup(left);
  main.Explorer().popupExplorerExecute->trigger();
  // With nothing selected the same menu item opens the folder shown in the list, not a file.
  left->clearSelection();
  main.Explorer().popupExplorerPopup(left);
  main.Explorer().popupExplorerExecute->trigger();
  main.Explorer().barExplorerRightSpecialsExplorer->trigger();
  // The computer folder is no folder on disk, so the button must open nothing: three addresses are
  // expected although four commands were triggered.
  left->ChangeRoot(kMyComputerRoot);
  main.Explorer().barExplorerLeftSpecialsExplorer->trigger();
  QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(Folder("index.html")), QUrl::fromLocalFile(FSite.Path("site")),
                                QUrl::fromLocalFile(FSite.Path("other"))}));
}

void MainExplorerPanelTest::rightUpShowsParent() {
  WriteConfig({"[Explorer]", "PathRight=" + FSite.Path("other/deep"), "ViewModeRight=Explorer"});
  TformMain main;
  // Must be enabled first, since a disabled action ignores the trigger and the check below would
  // fail for the wrong reason.
  QVERIFY(main.Explorer().barExplorerRightDrivesUp->isEnabled());
  main.Explorer().barExplorerRightDrivesUp->trigger();
  QCOMPARE(main.Explorer().listViewExplorerRight->RootFolder()->PathName(), FSite.Path("other"));
}

void MainExplorerPanelTest::thumbnailsOfLeftFolder_data() {
  QTest::addColumn<QString>("folder");  // empty: the computer folder
  QTest::addColumn<int>("pictures");
  QTest::newRow("folder with pictures") << "site/img" << 2;
  QTest::newRow("folder without pictures") << "site/css" << 0;
  // An empty folder text stands for the computer folder, which has no files to make pictures from.
  QTest::newRow("computer folder") << "" << 0;
}

void MainExplorerPanelTest::thumbnailsOfLeftFolder() {
  QFETCH(QString, folder);
  QFETCH(int, pictures);
  Picture(Folder("img/a.png"));
  Picture(Folder("img/b.png"));
  // Lies beside the two pictures, which must still count as 2: other files are left out.
  Touch(Folder("img/notes.txt"));
  Touch(Folder("css/site.css"));
  WriteConfig({"[Explorer]", "PathLeft=" + Folder("img"), "ViewModeLeft=Explorer"});
  TformMain main;
  ThvImageListView *view = main.Explorer().listViewExplorerThumbnails;
  // Pictures shown before, so a view that keeps its items would show.
  main.Explorer().barExplorerLeftThumbnails->trigger();
  // Read right after the trigger, so the build has to be finished when the action returns.
  QCOMPARE(view->count(), 2);
  main.Explorer().barExplorerLeftExplorer->trigger();
  QVERIFY(!ProgressItem(main)->isVisible());
  main.Explorer().listViewExplorerLeft->ChangeRoot(folder.isEmpty() ? kMyComputerRoot : FSite.Path(folder));
  // A leftover value. The 100 expected further down can then only come from the new build, even
  // for a folder without pictures.
  main.Explorer().barExplorerLeftBottomProgressbar->setValue(5);
  main.Explorer().barExplorerLeftThumbnails->trigger();
  QCOMPARE(view->count(), pictures);
  QVERIFY(ProgressItem(main)->isVisible());
  if (folder.isEmpty()) {
    // The computer folder keeps its special name as the path, and the test ends here because it
    // makes no claim about the progress value in that case.
    QCOMPARE(view->Path(), kMyComputerRoot + "/");
    return;
  }
  QCOMPARE(view->Path(), FSite.Path(folder) + "/");
  QCOMPARE(main.Explorer().barExplorerLeftBottomProgressbar->value(), 100);
  QVERIFY(!main.Explorer().barExplorerMiddleUp->isEnabled());
}

void MainExplorerPanelTest::thumbnailViewAtStartShowsStartFolder() {
  Picture(Folder("img/a.png"));
  WriteConfig({"[Explorer]", "PathLeft=" + Folder("img"), "ViewModeLeft=Thumbnails"});
  // No action is triggered: the pictures have to be there from the start alone, although the left
  // folder is only read from the settings during it.
  TformMain main;
  QCOMPARE(main.Explorer().listViewExplorerThumbnails->Path(), Folder("img") + "/");
  QCOMPARE(main.Explorer().listViewExplorerThumbnails->count(), 1);
}

void MainExplorerPanelTest::leavingThumbnailViewStopsBuild() {
  for (int i = 0; i < 20; ++i)
    Picture(Folder(QStringLiteral("img/p%1.png").arg(i)));
  WriteConfig({"[Explorer]", "PathLeft=" + Folder("img"), "ViewModeLeft=Explorer"});
  TformMain main;
  // The timer is due at once but can fire only when events are handled. The build starts on the
  // next line and handles them between pictures, so the switch of view happens in the middle of
  // it.
  QTimer::singleShot(0, &main, [&main] { main.Explorer().barExplorerLeftExplorer->trigger(); });
  main.Explorer().barExplorerLeftThumbnails->trigger();
  // Fewer than 20 proves that the build stopped early; a build that ran on would have filled the
  // hidden view with all of them.
  QVERIFY(main.Explorer().listViewExplorerThumbnails->count() < 20);
  QVERIFY(!main.Explorer().listViewExplorerLeft->isHidden());
}

void MainExplorerPanelTest::refreshDuringBuildIsRefused() {
  for (int i = 0; i < 5; ++i)
    Picture(Folder(QStringLiteral("img/p%1.png").arg(i)));
  WriteConfig({"[Explorer]", "PathLeft=" + Folder("img"), "ViewModeLeft=Explorer"});
  TformMain main;
  int refreshes = 0;
  // Asks for a second build from inside the first one, by the same means as a timer firing while
  // pictures are being made.
  QTimer::singleShot(0, &main, [&] {
    ++refreshes;
    main.Explorer().ExplorerThumbnailsRefresh(Folder("img/"));
  });
  main.Explorer().barExplorerLeftThumbnails->trigger();
  // Makes sure that the inner call really took place; otherwise the count below would pass without
  // testing anything.
  QCOMPARE(refreshes, 1);
  // Five, not more: the inner call neither added pictures a second time nor broke off the outer
  // build.
  QCOMPARE(main.Explorer().listViewExplorerThumbnails->count(), 5);
  // Once done, a refresh builds again.
  main.Explorer().ExplorerThumbnailsRefresh(Folder("img/"));
  // Still five, so a permitted refresh replaces the old items and does not append to them.
  QCOMPARE(main.Explorer().listViewExplorerThumbnails->count(), 5);
}

void MainExplorerPanelTest::copyCommandsFollowFocus_data() {
  QTest::addColumn<QString>("focus");    // "left", "right", "thumbnails", "ftp" or "" (the path box)
  QTest::addColumn<QString>("command");  // a copy command or a thumbnail copy item
  QTest::addColumn<QString>("expected"); // empty: the clipboard stays
  // The size 8 by 6 is that of the test picture, so the tag proves that the file itself was read.
  const QString sizedImage = "<img src=\"a.png\" width=\"8\" height=\"6\" alt=\"\" />";
  QTest::newRow("left list, file name") << "left" << "actionExplorerCopyFilename" << "a.png";
  QTest::newRow("left list, img tag with size") << "left" << "actionExplorerCopyImagetag" << sizedImage;
  QTest::newRow("right list, stylesheet link")
      << "right" << "actionExplorerCopyCSS" << "<link rel=\"stylesheet\" href=\"index.html\" type=\"text/css\" />";
  QTest::newRow("thumbnails, link") << "thumbnails" << "actionExplorerCopyLink" << "<a href=\"a.png\"></a>";
  QTest::newRow("thumbnails, contents not copied") << "thumbnails" << "actionExplorerCopyFilecontent" << "";
  QTest::newRow("thumbnails, stylesheet not copied") << "thumbnails" << "actionExplorerCopyCSS" << "";
  QTest::newRow("thumbnail menu, img tag") << "thumbnails" << "popupThumbnailsCopyImagetag" << sizedImage;
  QTest::newRow("thumbnail menu, file name") << "thumbnails" << "popupThumbnailsCopyFilename" << "a.png";
  // The picture is on the server and cannot be measured, so the tag has no width and height.
  QTest::newRow("FTP list, img tag") << "ftp" << "actionExplorerCopyImagetag" << "<img src=\"remote.png\" alt=\"\" />";
  QTest::newRow("FTP list, contents not copied") << "ftp" << "actionExplorerCopyFilecontent" << "";
  QTest::newRow("no list focused") << "" << "actionExplorerCopyFilename" << "";
}

void MainExplorerPanelTest::copyCommandsFollowFocus() {
  QFETCH(QString, focus);
  QFETCH(QString, command);
  QFETCH(QString, expected);
  Picture(Folder("img/a.png"));
  // The view that is to get the focus has to be the visible one, so the modes follow the row; the
  // right side shows the FTP list unless its shell list is wanted.
  WriteConfig({"[Explorer]", "PathLeft=" + Folder("img"), "PathRight=" + FSite.Path("site"),
               "ViewModeLeft=" + QString(focus == "thumbnails" ? "Thumbnails" : "Explorer"),
               "ViewModeRight=" + QString(focus == "right" ? "Explorer" : "FTP")});
  TformMain main;
  // Several lists get a selected row, whichever has the focus. The copied name then tells which
  // list the command looked at.
  main.Explorer().listViewExplorerLeft->SelectIndex(Captions(main.Explorer().listViewExplorerLeft).indexOf("a.png"));
  main.Explorer().listViewExplorerRight->SelectIndex(Captions(main.Explorer().listViewExplorerRight).indexOf("index.html"));
  main.Explorer().listViewExplorerThumbnails->setCurrentRow(0);
  // The FTP row is made by hand, since there is no server to list.
  TFTPEntry entry;
  entry.Name = QStringLiteral("remote.png");
  auto *row = new TFtpListRow(entry);
  main.Explorer().listViewExplorerFTP->addTopLevelItem(row);
  main.Explorer().listViewExplorerFTP->setCurrentItem(row);
  // Without a connection the list is disabled, and a disabled list takes no focus.
  main.Explorer().listViewExplorerFTP->setEnabled(true);
  const QHash<QString, QWidget *> lists{{"left", main.Explorer().listViewExplorerLeft},
                                        {"right", main.Explorer().listViewExplorerRight},
                                        {"thumbnails", main.Explorer().listViewExplorerThumbnails},
                                        {"ftp", main.Explorer().listViewExplorerFTP}};
  // The path box stands for "no list focused": it can take the focus but has no row to copy.
  QWidget *focused = lists.value(focus, main.Explorer().barExplorerLeftDrivesComboBox);
  main.show();
  main.panelExplorer->show();
  // Only the active window can give a widget the focus, so the test waits for that first.
  QApplication::setActiveWindow(&main);
  QVERIFY(QTest::qWaitForWindowActive(&main));
  focused->setFocus();
  // A widget may pass the focus on to a child, as an editable box does with its text field; that
  // counts as focused too.
  QTRY_VERIFY(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()));
  auto *action = main.findChild<QAction *>(command);
  QVERIFY(action);
  // Enabled even in the rows where nothing may be copied, so the refusal has to come from the
  // command itself.
  QVERIFY(action->isEnabled());
  // A known text tells "nothing copied" from "an empty text copied", which an empty clipboard
  // could not.
  QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
  action->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), expected.isEmpty() ? QStringLiteral("unchanged") : expected);
}

void MainExplorerPanelTest::batchRenameTickedFiles() {
  const QString folder = FSite.Path("ren");
  // The sub folder must not turn up in the dialog's list; only files are renamed.
  QVERIFY(QDir().mkpath(folder + "/sub"));
  for (const char *name : {"b.JPG", "a.png", "keep.txt", ".hidden"})
    Touch(folder + "/" + name);
  WriteConfig({"[Explorer]", "PathRight=" + folder});
  TformMain main;
  // The options are set before the dialog opens, which must take over this pattern: a running
  // number and the file's own extension.
  FilenamesOptions(&main)->editFilename->setText("foto_$count$.$ext$");
  QStringList listed, ticked;
  // Acts as the user in the dialog: notes every row, unticks two and confirms. A request that
  // brings some other dialog is cancelled.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *dialog = qobject_cast<TformFilenames *>(request.Dialog);
    if (!dialog)
      return TModalReply{mrCancel};
    for (int row = 0; row < dialog->listBox->count(); ++row) {
      QListWidgetItem *item = dialog->listBox->item(row);
      listed << item->text();
      if (item->text() == "keep.txt" || item->text() == ".hidden")
        item->setCheckState(Qt::Unchecked);
      else
        ticked << item->text();
    }
    return TModalReply{mrOk};
  });
  main.Explorer().barExplorerRightSpecialsFilenames->trigger();
  // Sorted because the order of the rows in the dialog is not what is checked here.
  listed.sort();
  QCOMPARE(listed, (QStringList{".hidden", "a.png", "b.JPG", "keep.txt"}));
  QStringList expected{".hidden", "keep.txt"};
  // The number starts at 1 and follows the order of the ticked rows, and unticked files use up
  // none. The extension keeps its case: with a.png listed first, the names are foto_1.png and
  // foto_2.JPG.
  for (int i = 0; i < ticked.size(); ++i)
    expected << QStringLiteral("foto_%1.%2").arg(i + 1).arg(QFileInfo(ticked[i]).suffix());
  expected.sort();
  QCOMPARE(FilesIn(folder), expected);
  // The list on the right has to show the new names without a refresh by hand.
  QVERIFY(Captions(main.Explorer().listViewExplorerRight).contains("foto_1." + QFileInfo(ticked[0]).suffix()));

  // Cancel renames nothing; the options last for the run.
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrCancel}; });
  main.Explorer().barExplorerRightSpecialsFilenames->trigger();
  QCOMPARE(FilesIn(folder), expected);
  QCOMPARE(FilenamesOptions(&main)->editFilename->text(), QStringLiteral("foto_$count$.$ext$"));
  // The pointer to the dialog is cleared once it closes, while the options live on separately.
  QCOMPARE(formFilenames, nullptr);
}

void MainExplorerPanelTest::batchRenameGoesOnAfterFailure() {
  const QString folder = FSite.Path("ren");
  QVERIFY(QDir().mkpath(folder));
  for (const char *name : {"one.txt", "two.txt", "three.txt"})
    Touch(folder + "/" + name);
  WriteConfig({"[Explorer]", "PathLeft=" + folder});
  TformMain main;
  // Every file gets the same name: the first takes it, the others keep theirs.
  FilenamesOptions(&main)->editFilename->setText("same.$ext$");
  int reports = 0;
  // Counts the message boxes, which report the failures, and confirms everything else, the rename
  // dialog included.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::MessageBox) {
      ++reports;
      return TModalReply{mrOk};
    }
    return TModalReply{mrOk};
  });
  main.Explorer().barExplorerLeftSpecialsFilenames->trigger();
  // With three files and one name, the second and third fail. Two reports show that the run went
  // on after the first failure.
  QCOMPARE(reports, 2);
  const QStringList files = FilesIn(folder);
  // No file may be lost: a rename onto a name already taken must fail and not overwrite.
  QCOMPARE(files.size(), 3);
  QVERIFY(files.contains("same.txt"));
}

// The tests create widgets, so this main sets up a full QApplication.
QTEST_MAIN(MainExplorerPanelTest)
#include "MainExplorerPanel_test.moc"
