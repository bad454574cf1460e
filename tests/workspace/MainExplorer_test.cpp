// Tests of the main window's local explorer panel on real folders.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "workspace/ExplorerSite.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/text/ProgramFiles.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/ShellCtrls.h"
#include "workspace/ExplorerCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QComboBox>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Lists the box's entries from top to bottom, so that historyKeepsTenEntries can compare history,
// marker and favourites in one go, order included.
QStringList Items(const QComboBox *box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

}  // namespace

// Qt Test calls init and cleanup around each test function and each data row, so changes to files
// in one row do not reach the next. A test usually writes its settings, constructs TformMain and
// then drives the lists through Explorer(). Many tests rely on the site folder holding exactly
// css, img, about.html and index.html, listed in that order; a further entry there would shift row
// numbers and counts.
class MainExplorerTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void startFolders_data();
  void startFolders();
  void storedWidthsAndStyle();
  void columnWidthsAreStoredByColumnId();
  void historyKeepsTenEntries();
  void columnClicksTurnSortOver();
  void pathBoxInput_data();
  void pathBoxInput();
  void dropFromEitherListOpensSelectedFiles_data();
  void dropFromEitherListOpensSelectedFiles();
  void firstShowWatchesBothFolders();
  void cutAndPasteBetweenListsMoves();
  void copyKeysNeedCtrlAlone();
  void deleteKeyMovesToTrash();
  void renameInList_data();
  void renameInList();
  void newFolderTakesOneName_data();
  void newFolderTakesOneName();
  void popupItemsFollowSelection_data();
  void popupItemsFollowSelection();
  void copySubmenuPutsReferenceOnClipboard_data();
  void copySubmenuPutsReferenceOnClipboard();
  void dropTables_data();
  void dropTables();

private:
  // Has to run before TformMain is constructed: the tests check folders, widths and style straight
  // after the constructor, without any further load call.
  void WriteConfig(const QStringList &lines) { FSite.WriteConfig(lines); }
  // Gives a path inside the site folder, whereas FSite.Path starts one level higher. Folder("css")
  // is the same place as FSite.Path("site/css"), and several tests use the difference to look for
  // files that landed beside the site.
  QString Folder(const QString &name) const { return FSite.Folder(name); }
  TExplorerSite FSite;
};

void MainExplorerTest::init() {
  FSite.Make();
}

// Clipboard content outlives a single test within the process. copyKeysNeedCtrlAlone expects to
// find no URLs there, so what an earlier copy or cut left behind has to go.
void MainExplorerTest::cleanup() {
  FSite.Release();
  QGuiApplication::clipboard()->clear();
}

void MainExplorerTest::startFolders_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("shown");
  QTest::newRow("folder") << "site" << true;
  // A stored path ending in a backslash has to lead to the same folder, and to the same text in
  // the path box, as the one without it.
  QTest::newRow("with a backslash at the end") << "site\\" << true;
  QTest::newRow("missing folder") << "gone" << false;
  QTest::newRow("empty") << "" << false;
}

void MainExplorerTest::startFolders() {
  QFETCH(QString, stored);
  QFETCH(bool, shown);
  // An empty value stays empty instead of going through FSite.Path, so the settings then hold a
  // bare "PathLeft=" and the list has to fall back to the computer folder.
  const QString path = stored.isEmpty() ? stored : FSite.Path(stored);
  WriteConfig({"[Explorer]", "PathLeft=" + path, "PathRight=" + path});
  TformMain main;
  for (TShellListView *list : {main.Explorer().listViewExplorerLeft, main.Explorer().listViewExplorerRight}) {
    if (shown)
      QCOMPARE(list->RootFolder()->PathName(), FSite.Path("site"));
    else
      QVERIFY(list->RootFolder()->IsVirtual());
  }
  // The computer folder shows by its name, not by its internal root name.
  QCOMPARE(main.Explorer().barExplorerLeftDrivesComboBox->currentText(), shown ? FSite.Path("site") : QString("Computer"));
  // The start folders do not enter the history.
  QCOMPARE(main.Explorer().barExplorerLeftDrivesComboBox->findText(FSite.Path("site")), -1);
  // With no list focused or clicked yet, the left one counts as the active list.
  QCOMPARE(main.Explorer().FActiveExplorerList, main.Explorer().listViewExplorerLeft);
}

// Covers widths stored under captions and an unusual style number. "Größe" sets column 1 to 333,
// while the width of 1 under "Typ" is not taken and column 2 keeps its default.
void MainExplorerTest::storedWidthsAndStyle() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "Style=7", "[ExplorerLeftWidths]", "Größe=333",
               "Typ=1"});
  TformMain main;
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  QCOMPARE(list->header()->sectionSize(1), 333);
  QCOMPARE(list->header()->sectionSize(2), list->DefaultColumnWidth(2));
  QCOMPARE(list->ViewStyle(), TViewStyle::vsReport);
  // The stored 7 reads back as 3 once the window has been constructed, so the start itself
  // replaces the value in the settings; no close is needed for that.
  QCOMPARE(ReadSettingInt(*SettingsIni, "Explorer", "Style"), 3);
}

void MainExplorerTest::columnWidthsAreStoredByColumnId() {
  // Settings of earlier versions hold the widths under the captions; a column's id key wins.
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "Style=7", "[ExplorerLeftWidths]", "Größe=333",
               "Typ=111", "Type=222", "[ExplorerFTPWidths]", "Besitzer=140", "Size=90"});
  {
    // The inner block ends the first window before the second is constructed, so the values
    // checked at the end must have passed through the settings.
    TformMain main;
    TShellListView *left = main.Explorer().listViewExplorerLeft;
    QCOMPARE(left->header()->sectionSize(1), 333);
    // Both keys of column 2 are present, "Typ" with 111 and "Type" with 222; the id key decides,
    // whichever of the two comes first in the section.
    QCOMPARE(left->header()->sectionSize(2), 222);
    QTreeWidget *ftp = main.Explorer().listViewExplorerFTP;
    QCOMPARE(ftp->columnWidth(1), 90);
    // One section may mix both kinds of key: here "Besitzer" is a caption and reaches column 5,
    // and "Size" is an id and reaches column 1.
    QCOMPARE(ftp->columnWidth(5), 140);
    // Captions in another language change nothing of what is stored.
    ftp->headerItem()->setText(1, QStringLiteral("Taille"));
    ftp->headerItem()->setText(5, QStringLiteral("Propriétaire"));
    // Changed after the caption became "Taille". The second window must read 95 for this column,
    // which shows that the key written does not come from the header text.
    ftp->setColumnWidth(1, 95);
    // Closing writes the widths, so the sections can be read back while the window object still
    // exists.
    QVERIFY(main.FormClose());
    // The write keeps the id keys only.
    QCOMPARE(SettingsIni->ReadSection("ExplorerLeftWidths"), (QStringList{"Name", "Size", "Type", "Modified"}));
    QCOMPARE(SettingsIni->ReadSection("ExplorerFTPWidths"),
             (QStringList{"Name", "Size", "Type", "Modified", "Group", "Owner", "Attributes"}));
    QCOMPARE(ReadSettingInt(*SettingsIni, "ExplorerLeftWidths", "Size"), 333);
  }
  TformMain again;
  QCOMPARE(again.Explorer().listViewExplorerLeft->header()->sectionSize(1), 333);
  QCOMPARE(again.Explorer().listViewExplorerLeft->header()->sectionSize(2), 222);
  QCOMPARE(again.Explorer().listViewExplorerFTP->columnWidth(1), 95);
  QCOMPARE(again.Explorer().listViewExplorerFTP->columnWidth(5), 140);
}

// Works on the layout of the path box: history entries first, then the marker, then the
// favourites. A folder change removes the oldest entry at the top and puts the new one just before
// the marker.
void MainExplorerTest::historyKeepsTenEntries() {
  TformMain main;
  QComboBox *box = main.Explorer().barExplorerLeftDrivesComboBox;
  // Takes out what the start put into the box, so that the ten entries added below are the whole
  // history.
  box->clear();
  QStringList history;
  for (int i = 0; i < 10; ++i)
    history << QStringLiteral("/old/%1").arg(i);
  box->addItems(history);
  box->addItem(main.Explorer().FFavoritesMarker);
  box->addItem(QStringLiteral("/fav"));
  main.Explorer().listViewExplorerLeft->ChangeRoot(Folder(QStringLiteral("css")));
  const QStringList tail{Folder("css"), main.Explorer().FFavoritesMarker, "/fav"};
  // Ten old entries lose /old/0 and gain css, which makes ten again: /old/1 to /old/9 and css,
  // with the marker and /fav untouched behind them.
  QCOMPARE(Items(box), history.mid(1) + tail);
  QCOMPARE(box->currentText(), Folder(QStringLiteral("css")));
  // A folder already in the history adds nothing but still drops the oldest.
  main.Explorer().listViewExplorerLeft->ChangeRoot(Folder(QStringLiteral("css")));
  // Now /old/1 is gone too and css stands there once, so the history has shrunk to nine entries:
  // /old/2 to /old/9 and css.
  QCOMPARE(Items(box), history.mid(2) + tail);
  QCOMPARE(main.Explorer().FPathLeft, Folder(QStringLiteral("css")));
}

void MainExplorerTest::columnClicksTurnSortOver() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  QCOMPARE(Captions(list), (QStringList{"css", "img", "about.html", "index.html"}));
  // The panel is hidden here, so the header's click signal stands for the mouse.
  Q_EMIT list->header()->sectionClicked(0);
  QCOMPARE(main.Explorer().FLeftSortDescending, 1);
  // Descending: files first, each kind in reverse order.
  QCOMPARE(Captions(list), (QStringList{"index.html", "about.html", "img", "css"}));
  Q_EMIT list->header()->sectionClicked(0);
  QCOMPARE(Captions(list), (QStringList{"css", "img", "about.html", "index.html"}));
  // Calls the click handler directly with another column. The order turns over here as well: two
  // clicks on column 0 had brought the flag back to 0, and this click sets it to 1 along with the
  // new column.
  main.Explorer().listViewExplorerLeftColumnClick(1);
  QCOMPARE(main.Explorer().FLeftSortColumn, 1);
  QCOMPARE(main.Explorer().FLeftSortDescending, 1);
  // The list keeps the owner's order when it re-reads the folder.
  list->ReloadFolder();
  // A file in first place is enough to show that the order is still descending, since an ascending
  // list would begin with the folder css.
  QCOMPARE(Captions(list).first(), QStringLiteral("index.html"));
}

void MainExplorerTest::pathBoxInput_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");  // empty: the computer folder
  QTest::newRow("folder") << "site/img" << "site/img";
  // Typing the path of an existing file neither opens the file nor shows its folder; the list goes
  // to the computer folder, just as for a missing path.
  QTest::newRow("a file") << "site/index.html" << "";
  QTest::newRow("missing") << "nowhere" << "";
}

void MainExplorerTest::pathBoxInput() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  QComboBox *box = main.Explorer().barExplorerLeftDrivesComboBox;
  box->setEditText(FSite.Path(text));
  // The key goes to the box's inner line edit, because that is the widget that takes typing in an
  // editable combo box; setting the text alone does not enter the path.
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  TShellFolder *folder = main.Explorer().listViewExplorerLeft->RootFolder();
  if (shown.isEmpty())
    QVERIFY(folder->IsVirtual());
  else
    QCOMPARE(folder->PathName(), FSite.Path(shown));
  // The marker text opens the favourites editor and leaves the list where it is.
  QString asked;
  // Replies at once in place of the user, so the modal dialog cannot hold up the test, and notes
  // which dialog class was requested.
  SetModalAnswerer([&asked](const TModalRequest &request) -> std::optional<TModalReply> {
    asked = request.DialogClass;
    return TModalReply{};
  });
  box->setEditText(main.Explorer().FFavoritesMarker);
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  SetModalAnswerer(nullptr);
  QCOMPARE(asked, QString("TformOptionsFavorites"));
  // Compares the folder object itself with the one fetched before the marker was entered, so even
  // a reload into a new object for the same path would fail here.
  QCOMPARE(main.Explorer().listViewExplorerLeft->RootFolder(), folder);
}

void MainExplorerTest::dropFromEitherListOpensSelectedFiles_data() {
  QTest::addColumn<bool>("right");
  QTest::newRow("left list") << false;
  QTest::newRow("right list") << true;
}

// The rows are selected in the order 1, 3, 2, yet the files are expected in row order, so the
// order of selecting must not show in the result.
void MainExplorerTest::dropFromEitherListOpensSelectedFiles() {
  QFETCH(bool, right);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + FSite.Path("site")});
  TformMain main;
  TShellListView *list = right ? main.Explorer().listViewExplorerRight : main.Explorer().listViewExplorerLeft;
  // Rows: css, img, about.html, index.html; a folder among them is skipped.
  list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  list->selectionModel()->select(list->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QStringList selected;
  main.Explorer().CollectSelectedShellFiles(list, selected);
  // The collecting step still includes the folder img. It drops out later, when FormDragDrop opens
  // the files, which is why the two expected lists differ.
  QCOMPARE(selected, (QStringList{Folder("img"), Folder("about.html"), Folder("index.html")}));
  QCOMPARE(main.Explorer().ExplorerDraggedFileName(list), Folder(QStringLiteral("about.html")));
  main.FormDragDrop(list);
  QCOMPARE(OpenedFileList, (QStringList{Folder("about.html"), Folder("index.html")}));
}

// Watching starts with the first show and not in the constructor, so a window that is constructed
// but not shown does not follow changes on disk.
void MainExplorerTest::firstShowWatchesBothFolders() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + FSite.Path("site")});
  TformMain main;
  QVERIFY(!main.Explorer().listViewExplorerLeft->AutoRefresh());
  main.FormShow(QStringList());
  QVERIFY(main.Explorer().listViewExplorerLeft->AutoRefresh());
  QVERIFY(main.Explorer().listViewExplorerRight->AutoRefresh());
  Touch(Folder(QStringLiteral("new.html")));
  // Both lists show the same folder, so one new file takes each from four to five entries. The
  // change notice arrives through the event loop, hence the waiting form of the comparison.
  QTRY_COMPARE(main.Explorer().listViewExplorerLeft->ItemCount(), 5);
  QTRY_COMPARE(main.Explorer().listViewExplorerRight->ItemCount(), 5);
}

void MainExplorerTest::cutAndPasteBetweenListsMoves() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + Folder("css")});
  TformMain main;
  TShellListView *left = main.Explorer().listViewExplorerLeft, *right = main.Explorer().listViewExplorerRight;
  left->SelectIndex(Captions(left).indexOf("about.html"));
  QTest::keyClick(left, Qt::Key_X, Qt::ControlModifier);
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(Folder("about.html"))});
  // File managers on the Linux desktop read this format to tell a cut from a copy: the first line
  // names the action and the URLs follow. The plain URL list checked above does not carry that
  // difference.
  QCOMPARE(data->data("x-special/gnome-copied-files"),
           "cut\n" + QUrl::fromLocalFile(Folder("about.html")).toEncoded());
  QTest::keyClick(right, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(QFileInfo::exists(Folder("css/about.html")));
  QVERIFY(!QFileInfo::exists(Folder("about.html")));
  // The css folder was empty before, so the moved file is now its one row, and row 0 can be
  // selected for the copy back.
  QCOMPARE(Captions(right), QStringList{"about.html"});
  // Copy leaves the original; a second paste meets the same name and asks.
  right->SelectIndex(0);
  QTest::keyClick(right, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
  QVERIFY(QFileInfo::exists(Folder("about.html")));
  QVERIFY(QFileInfo::exists(Folder("css/about.html")));
  int questions = 0;
  // Answers No to the question about the existing name. The first paste into the left folder
  // needed no question, since the cut had removed about.html from there.
  SetModalAnswerer([&](const TModalRequest &) -> std::optional<TModalReply> {
    ++questions;
    return TModalReply{mrNo};
  });
  QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(questions, 1);
}

void MainExplorerTest::copyKeysNeedCtrlAlone() {
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  // Row 2 is about.html, so there is a file that Ctrl+C would copy; without a selection an empty
  // clipboard would prove nothing.
  main.Explorer().listViewExplorerLeft->SelectIndex(2);
  QTest::keyClick(main.Explorer().listViewExplorerLeft, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const QMimeData *data = QGuiApplication::clipboard()->mimeData();
  // The clipboard may return no data object at all when it is empty, so a null pointer passes as
  // well as data without URLs.
  QVERIFY(!data || !data->hasUrls());
  QTest::keyClick(main.Explorer().listViewExplorerLeft, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(main.Explorer().listViewExplorerLeft->SelectedRows().size(), 4);
}

void MainExplorerTest::deleteKeyMovesToTrash() {
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  // On Linux the trash of the home folder lies in Trash below XDG_DATA_HOME. Pointing the variable
  // into the test's own folder keeps the user's real trash out of it and lets the test find the
  // file afterwards.
  qputenv("XDG_DATA_HOME", QFile::encodeName(FSite.Path("xdg")));
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  {
    TformMain main;
    QStringList asked;
    SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
      asked << request.Text;
      return TModalReply{mrYes};
    });
    main.Explorer().listViewExplorerLeft->SelectIndex(Captions(main.Explorer().listViewExplorerLeft).indexOf("index.html"));
    // The key is sent together with Shift, and the file still goes to the trash, after exactly one
    // question, rather than being removed for good.
    QTest::keyClick(main.Explorer().listViewExplorerLeft, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(asked.size(), 1);
  }
  // If the variable was not set before, oldDataHome is empty and so is the value set here; the XDG
  // rules treat an empty value like an unset one.
  qputenv("XDG_DATA_HOME", oldDataHome);
  QVERIFY(!QFileInfo::exists(Folder("index.html")));
  QVERIFY(QFileInfo::exists(FSite.Path("xdg/Trash/files/index.html")));
}

void MainExplorerTest::renameInList_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("file");      // what exists afterwards
  QTest::addColumn<int>("messages");
  QTest::newRow("new name") << "start.html" << "start.html" << 0;
  // A name of blanks counts as no change: the file keeps its name and no message appears, unlike a
  // taken name or a path, which bring up one message each.
  QTest::newRow("blanks only") << "   " << "about.html" << 0;
  QTest::newRow("existing name") << "index.html" << "about.html" << 1;
  QTest::newRow("a path") << "../about.html" << "about.html" << 1;
}

void MainExplorerTest::renameInList() {
  QFETCH(QString, text);
  QFETCH(QString, file);
  QFETCH(int, messages);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  int shown = 0;
  SetModalAnswerer([&](const TModalRequest &) -> std::optional<TModalReply> {
    ++shown;
    return TModalReply{mrOk};
  });
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  const int row = Captions(list).indexOf("about.html");
  list->SelectIndex(row);
  // Writing the edit role on the model is what the list's inline editor does when the user
  // confirms, so the rename takes the same way without an editor being opened.
  list->model()->setData(list->model()->index(row, 0), text, Qt::EditRole);
  QCOMPARE(shown, messages);
  QVERIFY(QFileInfo::exists(Folder(file)));
  // Matters for the row with the existing name: the refused rename must leave the other file in
  // place.
  QVERIFY(QFileInfo::exists(Folder("index.html")));
  // The place where "../about.html" would have put the file, one level above the site.
  QVERIFY(!QFileInfo::exists(FSite.Path("about.html")));
}

void MainExplorerTest::newFolderTakesOneName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("made");
  QTest::newRow("name") << "js" << true;
  QTest::newRow("path elsewhere") << "../js" << false;
  QTest::newRow("existing") << "css" << false;
}

void MainExplorerTest::newFolderTakesOneName() {
  QFETCH(QString, name);
  QFETCH(bool, made);
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  QStringList kinds;
  // Serves two kinds of request: the name prompt gets the row's name as its answer, and anything
  // else is counted as a message and confirmed. The value noted for the prompt is the name offered
  // to the user.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.Kind == TModalRequest::Input) {
      kinds << "input:" + request.Value;
      TModalReply reply{mrOk};
      reply.Value = name;
      return reply;
    }
    kinds << "message";
    return TModalReply{mrOk};
  });
  main.Explorer().ExplorerNewFolder(main.Explorer().listViewExplorerLeft);
  QCOMPARE(kinds.first(), QStringLiteral("input:Neuer Ordner"));
  // A folder that was made needs the prompt alone; a refused name adds one message, giving two
  // requests.
  QCOMPARE(kinds.size(), made ? 1 : 2);
  // The css folder is there from the start, so for that row its existence says nothing about
  // success; the number of requests above is what tells the refusal.
  QCOMPARE(QFileInfo(Folder(name)).isDir(), made || name == "css");
  QVERIFY(!QFileInfo::exists(FSite.Path("js")));
}

void MainExplorerTest::popupItemsFollowSelection_data() {
  QTest::addColumn<QString>("selected");  // empty: no selected row
  QTest::addColumn<QStringList>("visible");
  // These three items show whether or not a row is selected; each data row adds its own to them.
  const QStringList common{"popupExplorerPaste", "popupExplorerProperties", "popupExplorerExecute"};
  QTest::newRow("nothing selected") << "" << common + QStringList{"popupExplorerRefresh", "popupExplorerNewFolder"};
  // On the right list a selection leaves "Aktualisieren" as it was (shown).
  QTest::newRow("a file") << "about.html"
                          << common + QStringList{"popupExplorerOpen", "popupExplorerCut", "popupExplorerCopy",
                                                  "popupExplorerDelete", "popupExplorerRename", "popupExplorerMove",
                                                  "popupExplorerRefresh"};
  QTest::newRow("a folder") << "img"
                            << common + QStringList{"popupExplorerCut", "popupExplorerCopy", "popupExplorerDelete",
                                                    "popupExplorerRename", "popupExplorerMove",
                                                    "popupExplorerAddFavorite", "popupExplorerRefresh"};
}

void MainExplorerTest::popupItemsFollowSelection() {
  QFETCH(QString, selected);
  QFETCH(QStringList, visible);
  WriteConfig({"[Explorer]", "PathRight=" + FSite.Path("site")});
  TformMain main;
  TShellListView *list = main.Explorer().listViewExplorerRight;
  if (!selected.isEmpty())
    list->SelectIndex(Captions(list).indexOf(selected));
  // Runs the step that adapts the menu to the selection without opening the menu, which would wait
  // for the user.
  main.Explorer().popupExplorerPopup(list);
  QStringList shown;
  // Submenus are left out because copySubmenuPutsReferenceOnClipboard checks the copy submenu on
  // its own.
  for (QAction *item : main.Explorer().popupExplorer->actions())
    if (item->isVisible() && !item->isSeparator() && !item->menu())
      shown << item->objectName();
  // Both lists are sorted because the check is about which items show, not about their place in
  // the menu.
  shown.sort();
  visible.sort();
  QCOMPARE(shown, visible);
  for (QAction *item : main.Explorer().popupExplorer->actions())
    if (item->isVisible() && !item->menu())
      QVERIFY2(item->isSeparator() || item->isEnabled(), qPrintable(item->objectName()));
  if (selected == QLatin1String("about.html")) {
    main.Explorer().popupExplorerOpen->trigger();
    QCOMPARE(OpenedFileList, QStringList{Folder("about.html")});
  }
}

void MainExplorerTest::copySubmenuPutsReferenceOnClipboard_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<QString>("document");  // below the site; empty: none; "untitled": an untitled one
  QTest::addColumn<QString>("expected");  // empty: the submenu is hidden and the clipboard stays
  QTest::newRow("file name without a document") << "popupExplorerClipboardFilename" << "index.html" << ""
                                                << "index.html";
  QTest::newRow("file name from a document in a sub-folder") << "popupExplorerClipboardFilename" << "index.html"
                                                             << "css/site.css" << "../index.html";
  QTest::newRow("file name from an untitled document") << "popupExplorerClipboardFilename" << "index.html"
                                                       << "untitled" << "index.html";
  // The page is written with a plain line feed, but the clipboard text is expected with carriage
  // return and line feed.
  QTest::newRow("contents") << "popupExplorerClipboardFilecontent" << "index.html" << ""
                            << "<html><head><title>Start</title></head></html>\r\n";
  QTest::newRow("link with the page's title") << "popupExplorerClipboardLink" << "index.html" << "css/site.css"
                                              << "<a href=\"../index.html\">Start</a>";
  // The tag items do not look at the kind of file: about.html serves for the image, stylesheet and
  // script rows alike.
  QTest::newRow("img tag") << "popupExplorerClipboardImagetag" << "about.html" << ""
                           << "<img src=\"about.html\" alt=\"\" />";
  QTest::newRow("stylesheet link") << "popupExplorerClipboardCSS" << "about.html" << ""
                                   << "<link rel=\"stylesheet\" href=\"about.html\" type=\"text/css\" />";
  QTest::newRow("script tag") << "popupExplorerClipboardJavascript" << "about.html" << ""
                              << "<script language=\"javascript\" type=\"text/javascript\" src=\"about.html\">"
                                 "</script>";
  QTest::newRow("include call") << "popupExplorerClipboardIncludeRequire" << "about.html" << ""
                                << "include(\"about.html\");";
  QTest::newRow("a folder copies nothing") << "popupExplorerClipboardFilename" << "img" << "" << "";
}

void MainExplorerTest::copySubmenuPutsReferenceOnClipboard() {
  QFETCH(QString, item);
  QFETCH(QString, selected);
  QFETCH(QString, document);
  QFETCH(QString, expected);
  Touch(Folder("css/site.css"));
  {
    // The braces close the file and so flush it before the window reads its contents or title.
    QFile page(Folder("index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Start</title></head></html>\n");
  }
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site")});
  TformMain main;
  if (!document.isEmpty()) {
    QVERIFY(main.CreateMDIChild(Folder(document == "untitled" ? QStringLiteral("css/site.css") : document)));
    // An untitled document is made by opening css/site.css and marking it. It still comes from a
    // sub-folder, so a reference starting with "../" would reveal that its path was used after
    // all.
    ActiveChild(main)->SetUntitled(document == "untitled");
  }
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  list->SelectIndex(Captions(list).indexOf(selected));
  main.Explorer().popupExplorerPopup(list);
  QCOMPARE(ExplorerCopyMenu(main.Explorer())->menuAction()->isVisible(), !expected.isEmpty());
  // A known text shows whether the command wrote anything, which an empty clipboard could not tell
  // for the folder row.
  QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
  auto *command = ExplorerCopyMenu(main.Explorer())->findChild<QAction *>(item);
  QVERIFY(command);
  // Triggered even when the submenu is hidden, so the folder row also proves that the command
  // itself leaves the clipboard alone.
  command->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), expected.isEmpty() ? QStringLiteral("unchanged") : expected);
}

// A file row is refused as a target within the same list, but for a drop from the other list it
// stands for that list's own folder, like the space below the rows.
void MainExplorerTest::dropTables_data() {
  QTest::addColumn<bool>("fromRight");
  QTest::addColumn<bool>("toRight");
  QTest::addColumn<QString>("row");  // caption of the row dropped on; empty: below the rows
  QTest::addColumn<bool>("ctrl");
  QTest::addColumn<bool>("ftpBusy");
  QTest::addColumn<QString>("landed");  // where about.html (left) or page.php (right) ends up; empty: refused
  QTest::newRow("inside left onto a folder moves") << false << false << "img" << false << false << "site/img";
  QTest::newRow("inside left onto a folder with Ctrl copies") << false << false << "img" << true << false << "site/img";
  QTest::newRow("inside left onto a file is refused") << false << false << "index.html" << false << false << "";
  QTest::newRow("left to right below the rows") << false << true << "" << false << false << "other";
  QTest::newRow("left to right onto a file row") << false << true << "page.php" << false << false << "other";
  QTest::newRow("left to right onto a folder row") << false << true << "deep" << false << false << "other/deep";
  QTest::newRow("left to right while a transfer runs") << false << true << "" << false << true << "";
  QTest::newRow("right to left") << true << false << "" << false << false << "site";
  QTest::newRow("inside right onto a folder") << true << true << "deep" << false << false << "other/deep";
}

void MainExplorerTest::dropTables() {
  QFETCH(bool, fromRight);
  QFETCH(bool, toRight);
  QFETCH(QString, row);
  QFETCH(bool, ctrl);
  QFETCH(bool, ftpBusy);
  QFETCH(QString, landed);
  QVERIFY(QDir().mkpath(FSite.Path("other/deep")));
  Touch(FSite.Path("other/page.php"));
  WriteConfig({"[Explorer]", "PathLeft=" + FSite.Path("site"), "PathRight=" + FSite.Path("other"),
               "ViewModeRight=Explorer"});
  TformMain main;
  // Set after construction and before the drag. With it on, the same left to right drop that
  // otherwise lands in the other folder must be refused.
  main.Ftp().FFtpTransferBusy = ftpBusy;
  TShellListView *source = fromRight ? main.Explorer().listViewExplorerRight : main.Explorer().listViewExplorerLeft;
  TShellListView *target = toRight ? main.Explorer().listViewExplorerRight : main.Explorer().listViewExplorerLeft;
  const QString file = fromRight ? QStringLiteral("page.php") : QStringLiteral("about.html");
  const QString origin = FSite.Path(fromRight ? "other" : "site");
  source->SelectIndex(Captions(source).indexOf(file));
  // The model hands over a new object that the caller has to delete. The two events below just
  // borrow the pointer, so it must live until the drop is done.
  std::unique_ptr<QMimeData> data(source->model()->mimeData({source->model()->index(source->SelectedIndex(), 0)}));
  QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(origin + "/" + file)});
  const QRect lastRow = target->visualRect(target->model()->index(target->ItemCount() - 1, 0));
  // A point 40 pixels under the last row hits no row and stands for the list's background;
  // otherwise the middle of the named row is used.
  const QPoint point = row.isEmpty() ? QPoint(20, lastRow.bottom() + 40)
                                     : target->visualRect(target->model()->index(Captions(target).indexOf(row), 0)).center();
  const Qt::KeyboardModifiers modifiers = ctrl ? Qt::ControlModifier : Qt::NoModifier;
  QDragMoveEvent over(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
  // Starts the event as ignored, so that an accepted state afterwards can come from the list's
  // handler alone.
  over.ignore();
  target->dragMoveEvent(&over);
  QCOMPARE(over.isAccepted(), !landed.isEmpty());
  QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, modifiers);
  drop.ignore();
  // The drop is delivered even if the move before it was refused, so the drop handler has to turn
  // it down by itself and leave the file where it was.
  target->dropEvent(&drop);
  if (landed.isEmpty()) {
    QVERIFY(QFileInfo::exists(origin + "/" + file));
    return;
  }
  QVERIFY(QFileInfo::exists(FSite.Path(landed) + "/" + file));
  // The source file remains exactly when Ctrl was held. Without it each accepted drop moves the
  // file, between the two lists as well as inside one.
  QCOMPARE(QFileInfo::exists(origin + "/" + file), ctrl);
}

// Supplies a main function with the application object that the widgets and the clipboard need.
// The moc output is included after it because the Q_OBJECT class is declared in a source file, not
// in a header.
QTEST_MAIN(MainExplorerTest)
#include "MainExplorer_test.moc"
