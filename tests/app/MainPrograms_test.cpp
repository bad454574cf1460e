// Tests of the main window's own programs and websites, the outside CSS editor, addresses as documents and the inclusive save.
#include "DocumentTestSupport.h"
#include "support/HttpServerFixture.h"

#include "app/ProgramsController.h"
#include "app/uMain.h"
#include "documents/EditCommandsController.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "editor/SrcEdit.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uTopStyle.h"
#include "webtools/ChecksController.h"
#include "workspace/ShellCtrls.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kSep = QStringLiteral("$~separator~$");

// The outside CSS editor as a test drives it: records the calls, answers with upper case.
class TTopStyleStandIn : public TTopStyleServer {
public:
  QStringList Calls;
  bool IsReady = true, Accept = true, Throw = false;
  bool WindowEnabledDuringEdit = true;
  QString Received;
  bool ReceivedSelection = false;
  void Connect() override { Calls << "connect"; }
  void Disconnect() override { Calls << "disconnect"; }
  bool Ready() override { return IsReady; }
  void Activate() override { Calls << "activate"; }
  void OpenFile(const QString &fileName) override { Calls << "open " + fileName; }
  bool EditText(QString &text, bool selection, const QString &caller, QWidget *window) override {
    Calls << "edit " + caller;
    WindowEnabledDuringEdit = window && window->isEnabled();
    Received = text;
    ReceivedSelection = selection;
    if (Throw)
      throw std::runtime_error("editor gone");
    text = text.toUpper();
    return Accept;
  }
};

}  // namespace

class MainProgramsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void websitesMenuListsEachEntryOnceAndOpensItsLine();
  void makersPagesOpenTheirSettings();
  void webPageCommandsSayWhenNoBrowserOpens_data();
  void webPageCommandsSayWhenNoBrowserOpens();
  void listEditorsOpenFromTheirCommands();
  void programsEditorOkRebuildsTheMenus();
  void programsFillEveryPlace();
  void programGetsActiveDocument_data();
  void programGetsActiveDocument();
  void boundProgramCommandRunsItsProgram();
  void missingProgramFileIsReported();
  void programThatCannotStartIsReported();
  void explorerVariantPassesOnlyThePath();
  void caretFileGoesToTheProgramOrItsOwnOne();
  void caretFileItemsInTheEditorPopup_data();
  void caretFileItemsInTheEditorPopup();
  void topStyleItemsHiddenAndCommandWarnsWithoutClient();
  void topStyleEditIsOneUndoStep_data();
  void topStyleEditIsOneUndoStep();
  void topStyleFailureLeavesWindowEnabled();
  void localFileOpensAsUntitledDocument();
  void unreachableAddressOpensNothing();
  void pageOpensAsUntitledDocument();
  void pageThatIsNotThereOpensNothing();
  void inclusiveSaveCopiesOnlyFilesInsideTheFolder();
  void openUnderAnotherNameKeepsBothInPlace();
  void fileActionsOfferedOnlyForADocumentOnDisk_data();
  void fileActionsOfferedOnlyForADocumentOnDisk();
  void windowMenuSetsEveryWindowState_data();
  void windowMenuSetsEveryWindowState();

private:
  // A /bin/sh program that writes its arguments, one "[arg]" a line, to `out`.
  QString RecorderProgram(const QString &out);
  QStringList RecordedArguments(const QString &out);
  QString ProgramsLine(const QString &name, const QString &program, const QString &parameters,
                       const QString &folder = QString()) {
    return name + kSep + program + kSep + parameters + kSep + folder;
  }
  static QList<QAction *> ItemsAfter(QWidget *place, int fixed) { return place->actions().mid(fixed); }

  TMainWindowFixture FFixture;
  QList<QUrl> FOpened;
  bool FBrowserStarts = true;
};

void MainProgramsTest::init() {
  QVERIFY(FFixture.Prepare());
  FOpened.clear();
  FBrowserStarts = true;
  SetShellOpener([this](const QUrl &url) {
    if (FBrowserStarts)
      FOpened << url;
    return FBrowserStarts;
  });
}

void MainProgramsTest::cleanup() {
  SetShellOpener(nullptr);
  FFixture.Release();
  ExternalPrograms.clear();
  LocalFolderList.clear();
}

QString MainProgramsTest::RecorderProgram(const QString &out) {
  const QString script = FFixture.FilePath("record.sh");
  QFile file(script);
  if (!file.open(QIODevice::WriteOnly))
    return QString();
  file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                 .arg(out)
                 .toUtf8());
  file.close();
  file.setPermissions(file.permissions() | QFile::ExeOwner);
  return script;
}

QStringList MainProgramsTest::RecordedArguments(const QString &out) {
  if (!QTest::qWaitFor([&out] { return QFile::exists(out); }, 10000))
    return {"<not run>"};
  QFile file(out);
  file.open(QIODevice::ReadOnly);
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  lines.removeLast();
  QFile::remove(out);
  return lines;
}

void MainProgramsTest::websitesMenuListsEachEntryOnceAndOpensItsLine() {
  TformMain &main = FFixture.Main();
  QVERIFY(WriteProgramLines(UserDataPath("data/websites.dat"),
                            {"http://h.example/a", "h", "", "https://s.example/?a=1&b=2"}));
  main.DoCreateWebsitesList();
  main.DoCreateWebsitesList();
  const QList<QAction *> items = ItemsAfter(main.menuHelpWebsites, 3);
  QCOMPARE(items.size(), 5);
  QStringList captions;
  for (QAction *item : items.mid(0, 3))
    captions << item->text();
  QCOMPARE(captions, (QStringList{"h.example/a", "h", "https://s.example/?a=1&&b=2"}));
  QCOMPARE(items[0]->statusTip(), QString("Website 'h.example/a' öffnen"));
  QVERIFY(items[3]->isSeparator());
  QCOMPARE(items[4]->text(), QString("Websites verwalten"));
  items[4]->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].DialogClass, QString("TformOptionsWebsites"));
  for (QAction *item : items.mid(0, 3))
    item->trigger();
  QCOMPARE(FOpened, (QList<QUrl>{QUrl("http://h.example/a"), QUrl("http://h"), QUrl("https://s.example/?a=1&b=2")}));
  QCOMPARE(FOpened[2].query(), QString("a=1&b=2"));
}

void MainProgramsTest::listEditorsOpenFromTheirCommands() {
  TformMain &main = FFixture.Main();
  main.actionOptionsFavorites->trigger();
  main.actionOptionsPrograms->trigger();
  // Choosing the favourites marker in an explorer path box opens their editor too.
  main.Explorer().ExplorerPathInput(main.Explorer().listViewExplorerLeft, main.Explorer().FFavoritesMarker);
  QStringList dialogs;
  for (const TModalRequest &request : FFixture.Requests)
    dialogs << request.DialogClass;
  QCOMPARE(dialogs, (QStringList{"TformOptionsFavorites", "TformOptionsPrograms", "TformOptionsFavorites"}));
  QVERIFY(main.actionOptionsFavorites->isEnabled());
  QVERIFY(main.actionOptionsPrograms->isEnabled());
}

void MainProgramsTest::programsEditorOkRebuildsTheMenus() {
  TformMain &main = FFixture.Main();
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    if (request.DialogClass != "TformOptionsPrograms")
      return TModalReply{};
    request.Dialog->findChild<QPushButton *>("buttonProgramsAdd")->click();
    request.Dialog->findChild<QPushButton *>("buttonOk")->click();
    return TModalReply{1};
  });
  ExternalPrograms.clear();
  main.DoOpenOptionsPrograms();
  const QString line = "Neues Programm" + kSep + kSep + kSep;
  QCOMPARE(ExternalPrograms, QStringList{line});
  QStringList lines;
  QVERIFY(ReadProgramLines(UserDataPath("data/programs.dat"), lines));
  QCOMPARE(lines, QStringList{line});
  const QList<QAction *> items = ItemsAfter(main.menuExtrasPrograms, 2);
  QCOMPARE(items.size(), 1);
  QCOMPARE(items[0]->text(), QString("Neues Programm"));
}

void MainProgramsTest::makersPagesOpenTheirSettings() {
  TformMain &main = FFixture.Main();
  main.menuHelpWebsitesCommunity->trigger();
  SettingsIni->WriteString("Web", "DonationUrl", "https://give.example/x");
  main.menuHelpDonation->trigger();
  QCOMPARE(FOpened, (QList<QUrl>{QUrl("https://community.halvetra.example/"), QUrl("https://give.example/x")}));
  for (const QUrl &url : FOpened)
    QVERIFY(url.host().endsWith(".example"));
}

void MainProgramsTest::webPageCommandsSayWhenNoBrowserOpens_data() {
  QTest::addColumn<QString>("item");  // object name; empty for the first own website
  QTest::addColumn<QString>("address");
  QTest::newRow("product site") << "menuHelpWebsitesMorvanti" << "https://www.morvanti.example/";
  QTest::newRow("community") << "menuHelpWebsitesCommunity" << "https://community.halvetra.example/";
  QTest::newRow("own website") << "" << "https://w.example/seite";
  QTest::newRow("update check") << "menuHelpUpdate" << "https://update.halvetra.example/update_check.php?version=";
  QTest::newRow("donation") << "menuHelpDonation" << "https://www.halvetra.example/donate/";
}

void MainProgramsTest::webPageCommandsSayWhenNoBrowserOpens() {
  QFETCH(QString, item);
  QFETCH(QString, address);
  TformMain &main = FFixture.Main();
  QVERIFY(WriteProgramLines(UserDataPath("data/websites.dat"), {"https://w.example/seite"}));
  main.DoCreateWebsitesList();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.php"), "<?php echo 1; ?>");
  QVERIFY(child);
  child->srcEdit->SetSelText("x");
  QAction *action = item.isEmpty() ? main.menuHelpWebsites->actions().value(3) : main.findChild<QAction *>(item);
  QVERIFY(action);
  QVERIFY(action->isEnabled());
  action->trigger();
  QCOMPARE(FOpened.size(), 1);
  QVERIFY2(FOpened[0].toString().startsWith(address), qPrintable(FOpened[0].toString()));
  QVERIFY(FFixture.Requests.isEmpty());
  // Nothing can open it: a message says so instead of nothing happening.
  FBrowserStarts = false;
  action->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QVERIFY2(FFixture.Requests[0].Text.contains("konnte nicht geöffnet werden"), qPrintable(FFixture.Requests[0].Text));
  QVERIFY2(FFixture.Requests[0].Text.contains(address), qPrintable(FFixture.Requests[0].Text));
}

void MainProgramsTest::programsFillEveryPlace() {
  TformMain &main = FFixture.Main();
  ExternalPrograms = {ProgramsLine("A&B", "/bin/true", ""), ProgramsLine("Zwei", "/bin/true", "")};
  main.DoCreateProgramsList();
  main.DoCreateProgramsList();
  const std::pair<QWidget *, int> places[] = {{main.menuExtrasPrograms, 2}, {main.barPrograms, 1},
                                               {main.Explorer().popupExplorerPrograms, 2}, {main.popupFileOpenPrograms, 2},
                                               {main.Projects().popupProjectOpenPrograms, 2}};
  for (const auto &[place, fixed] : places) {
    const QList<QAction *> items = ItemsAfter(place, fixed);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QString("A&&B"));
    QCOMPARE(items[1]->statusTip(), QString("Programm 'Zwei' öffnen"));
    QVERIFY(!items[0]->icon().isNull());
  }
  // Every place's items run their program.
  for (const auto &[place, fixed] : places)
    QVERIFY2(ItemsAfter(place, fixed)[0]->isEnabled(), qPrintable(place->objectName()));
}

void MainProgramsTest::programGetsActiveDocument_data() {
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<bool>("withDocument");
  QTest::addColumn<QStringList>("localFolders");  // folder below the test folder, address
  QTest::addColumn<QStringList>("expected");
  const QStringList mapped{"www/si", "http://wrong", "www", "http://localhost", "www/site", "http://second"};
  QTest::newRow("no document: one empty argument") << "$filename$" << false << mapped << QStringList{"[]"};
  QTest::newRow("name with blanks, quote, dollar, backtick")
      << "-x $filename$" << true << mapped << QStringList{"[-x]", "[<document>]"};
  QTest::newRow("outside every local folder: webname is the path")
      << "$webname$" << true << QStringList{"www2", "http://wrong", "www/sit", "http://wrong"}
      << QStringList{"[<document>]"};
  QTest::newRow("inside a local folder: the first one's address")
      << "$webname$ $filename$" << true << mapped
      << QStringList{"[http://localhost/site/<name>]", "[<document>]"};
}

void MainProgramsTest::programGetsActiveDocument() {
  QFETCH(QString, parameters);
  QFETCH(bool, withDocument);
  QFETCH(QStringList, localFolders);
  QFETCH(QStringList, expected);
  TformMain &main = FFixture.Main();
  const QString out = FFixture.FilePath("args.txt");
  ExternalPrograms = {ProgramsLine("Rec", RecorderProgram(out), parameters)};
  main.DoCreateProgramsList();
  QString document;
  const QString name = "my \"page\" $HOME `id`.html";
  if (withDocument) {
    QDir().mkpath(FFixture.FilePath("www/site"));
    document = FFixture.FilePath("www/site/" + name);
    QVERIFY(OpenWrittenFile(main, document, "<p>"));
  }
  for (int i = 0; i + 1 < localFolders.size(); i += 2)
    LocalFolderList << FFixture.FilePath(localFolders[i]) + kSep + localFolders[i + 1] + kSep;
  ItemsAfter(main.menuExtrasPrograms, 2)[0]->trigger();
  expected.replaceInStrings("<document>", document);
  expected.replaceInStrings("<name>", name);
  QCOMPARE(RecordedArguments(out), expected);
  QVERIFY(FFixture.Requests.isEmpty());
}

void MainProgramsTest::boundProgramCommandRunsItsProgram() {
  TformMain &main = FFixture.Main();
  const QString out = FFixture.FilePath("args.txt");
  ExternalPrograms = {ProgramsLine("None", "/no/such/program", "first"), ProgramsLine("Rec", RecorderProgram(out), "second")};
  TformMain::SetActionTag(main.actionProgram3, 2);
  main.actionProgram3->trigger();
  QCOMPARE(RecordedArguments(out), QStringList{"[second]"});
  // Unbound (Tag 0) and out-of-range commands run nothing.
  TformMain::SetActionTag(main.actionProgram3, 3);
  main.actionProgram3->trigger();
  main.actionProgram4->trigger();
  QTest::qWait(200);
  QVERIFY(!QFile::exists(out));
}

void MainProgramsTest::missingProgramFileIsReported() {
  TformMain &main = FFixture.Main();
  // The shipped default browser entry names a program this machine may not have.
  ExternalPrograms = {ProgramsLine("Standard-Browser", FFixture.FilePath("gone"), "$filename$")};
  main.DoCreateProgramsList();
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("a.php"), "<?php ?>"));
  const QList<QAction *> items = ItemsAfter(main.menuExtrasPrograms, 2);
  QCOMPARE(items.size(), 1);
  QVERIFY(items[0]->isEnabled());
  items[0]->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QVERIFY2(FFixture.Requests[0].Text.contains("konnte nicht gestartet werden"), qPrintable(FFixture.Requests[0].Text));
  QVERIFY(FFixture.Requests[0].Text.contains(FFixture.FilePath("gone")));
}

void MainProgramsTest::programThatCannotStartIsReported() {
  TformMain &main = FFixture.Main();
  ExternalPrograms = {ProgramsLine("Rec", RecorderProgram(FFixture.FilePath("args.txt")), "", FFixture.FilePath("no-folder"))};
  main.Programs().DoOpenOwnProgram(0);
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  QVERIFY2(FFixture.Requests[0].Text.contains("konnte nicht gestartet werden"), qPrintable(FFixture.Requests[0].Text));
}

void MainProgramsTest::explorerVariantPassesOnlyThePath() {
  TformMain &main = FFixture.Main();
  const QString out = FFixture.FilePath("args.txt");
  QDir().mkpath(FFixture.FilePath("files"));
  const QString file = FFixture.FilePath("files/a b.css");
  QVERIFY(WriteBytes(file, "p{}"));
  ExternalPrograms = {ProgramsLine("Rec", RecorderProgram(out), "--ignored $filename$")};
  main.DoCreateProgramsList();
  TShellListView *list = main.Explorer().listViewExplorerLeft;
  list->ChangeRoot(FFixture.FilePath("files"));
  int row = -1;
  for (int i = 0; i < list->model()->rowCount() && row < 0; ++i)
    if (list->GetFolder(i) && list->GetFolder(i)->PathName() == file)
      row = i;
  QVERIFY(row >= 0);
  list->SelectIndex(row);
  main.Explorer().popupExplorerPopup(list);
  ItemsAfter(main.Explorer().popupExplorerPrograms, 2)[0]->trigger();
  QCOMPARE(RecordedArguments(out), QStringList{"[" + file + "]"});
}

// "Mit Programm öffnen" hands the program the full path of the file named under the caret, and
// "Ausführen oder Öffnen" opens it with the program the desktop associates with it.
void MainProgramsTest::caretFileGoesToTheProgramOrItsOwnOne() {
  TformMain &main = FFixture.Main();
  const QString out = FFixture.FilePath("args.txt");
  ExternalPrograms = {ProgramsLine("Rec", RecorderProgram(out), "--ignored $filename$")};
  main.DoCreateProgramsList();
  QVERIFY(QDir().mkpath(FFixture.FilePath("lib")));
  const QString file = FFixture.FilePath("lib/db.php");
  QVERIFY(WriteBytes(file, "<?php\n"));
  TformChild *page = OpenTextWithCaret(main, FFixture.FilePath("page.php"), "<?php include 'lib/d|b.php'; ?>");
  QVERIFY(page);
  QAction *item = ItemsAfter(main.popupFileOpenPrograms, 2).value(0);
  QVERIFY(item);
  item->trigger();
  QCOMPARE(RecordedArguments(out), QStringList{"[" + file + "]"});
  main.popupFileExecute->trigger();
  QCOMPARE(FOpened, QList<QUrl>{QUrl::fromLocalFile(file)});
  // Without a file under the caret nothing starts and nothing opens.
  page->GetActiveEditor()->SetCaretXY(BufferCoord(3, 1));
  item->trigger();
  main.popupFileExecute->trigger();
  QTest::qWait(200);
  QVERIFY(!QFile::exists(out));
  QCOMPARE(FOpened.size(), 1);
  QVERIFY(FFixture.Requests.isEmpty());
}

void MainProgramsTest::caretFileItemsInTheEditorPopup_data() {
  QTest::addColumn<bool>("caretOnFile");
  QTest::addColumn<int>("programs");
  QTest::addColumn<bool>("topStyle");  // the outside CSS editor is there
  QTest::addColumn<bool>("submenu");
  QTest::newRow("file and programs") << true << 2 << false << true;
  QTest::newRow("file, no programs") << true << 0 << false << false;
  QTest::newRow("file, outside CSS editor only") << true << 0 << true << true;
  QTest::newRow("no file") << false << 1 << true << false;
}

void MainProgramsTest::caretFileItemsInTheEditorPopup() {
  QFETCH(bool, caretOnFile);
  QFETCH(int, programs);
  QFETCH(bool, topStyle);
  QFETCH(bool, submenu);
  TformMain &main = FFixture.Main();
  if (topStyle) {
    main.Programs().FTopStyleServer.reset(new TTopStyleStandIn);
    main.InitTopStyleSupport();
  }
  ExternalPrograms.clear();
  for (int i = 0; i < programs; ++i)
    ExternalPrograms << ProgramsLine("P" + QString::number(i), "/bin/true", "");
  main.DoCreateProgramsList();
  QVERIFY(QDir().mkpath(FFixture.FilePath("lib")));
  QVERIFY(WriteBytes(FFixture.FilePath("lib/db.php"), "<?php\n"));
  QVERIFY(OpenTextWithCaret(main, FFixture.FilePath("page.php"),
                            caretOnFile ? "<?php include 'lib/d|b.php'; ?>" : "<?php inc|lude 'lib/db.php'; ?>"));
  main.EditCommands().popupSrcEditPopup();
  QCOMPARE(main.popupFileOpen->isVisible(), caretOnFile);
  QCOMPARE(main.popupFileExecute->isVisible(), caretOnFile);
  QCOMPARE(main.popupFileOpenPrograms->menuAction()->isVisible(), submenu);
  QCOMPARE(main.popupFileOpenProgramsTopStyle->isVisible(), caretOnFile && topStyle);
}

void MainProgramsTest::topStyleItemsHiddenAndCommandWarnsWithoutClient() {
  TformMain &main = FFixture.Main();
  QVERIFY(!main.FTopStyleAvailable);
  for (QAction *item : {main.barProgramsTopStyle, main.menuExtrasProgramsTopStyle, main.Explorer().popupExplorerProgramsTopStyle,
                        main.popupFileOpenProgramsTopStyle, main.Projects().popupProjectOpenProgramsTopStyle})
    QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
  main.Checks().MakePage();
  QVERIFY(main.Checks().buttonCheckCSSTopStyle->isHidden());
  main.menuExtrasProgramsTopStyle->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.startsWith("Der markierte Text oder die Datei konnte nicht mit TopStyle geöffnet werden.\r\n"));
  QCOMPARE(FFixture.Requests[0].Caption, QString("Warnung"));
}

void MainProgramsTest::topStyleEditIsOneUndoStep_data() {
  QTest::addColumn<bool>("select");
  QTest::addColumn<QString>("sent");
  QTest::addColumn<QString>("result");
  QTest::newRow("whole text") << false << "a { }\r\nb { }" << "A { }\r\nB { }";
  QTest::newRow("selection") << true << "a { }" << "A { }\r\nb { }";
}

void MainProgramsTest::topStyleEditIsOneUndoStep() {
  QFETCH(bool, select);
  QFETCH(QString, sent);
  QFETCH(QString, result);
  TformMain &main = FFixture.Main();
  auto *server = new TTopStyleStandIn;
  main.Programs().FTopStyleServer.reset(server);
  main.InitTopStyleSupport();
  QVERIFY(main.FTopStyleAvailable);
  main.Checks().MakePage();
  QVERIFY(!main.Checks().buttonCheckCSSTopStyle->isHidden());
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("s.css"), "a { }\r\nb { }");
  QVERIFY(child);
  TCustomSrcEdit *view = child->GetActiveEditor();
  if (select) {
    view->SetSelStart(0);
    view->SetSelEnd(5);
  }
  main.barProgramsTopStyle->trigger();
  QCOMPARE(server->Received, sent);
  QCOMPARE(server->ReceivedSelection, select);
  QVERIFY(!server->WindowEnabledDuringEdit);
  QCOMPARE(server->Calls, (QStringList{"connect", "activate", "edit Halvetra - Morvanti", "disconnect"}));
  QCOMPARE(view->Text(), result);
  QVERIFY(main.isEnabled());
  view->Undo();
  QCOMPARE(view->Text(), QString("a { }\r\nb { }"));
}

void MainProgramsTest::topStyleFailureLeavesWindowEnabled() {
  TformMain &main = FFixture.Main();
  auto *server = new TTopStyleStandIn;
  server->Throw = true;
  main.Programs().FTopStyleServer.reset(server);
  main.InitTopStyleSupport();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("s.css"), "a { }");
  QVERIFY(child);
  main.Programs().DoExecuteTopStyle();
  QVERIFY(main.isEnabled());
  QCOMPARE(server->Calls.last(), QString("disconnect"));
  QCOMPARE(child->GetActiveEditor()->Text(), QString("a { }"));
  // A client that is not ready gets the warning and nothing else.
  server->IsReady = false;
  server->Calls.clear();
  main.Programs().DoExecuteTopStyleOnFile(FFixture.FilePath("s.css"));
  QVERIFY(server->Calls.isEmpty());
  QCOMPARE(FFixture.Requests.size(), 1);
}

void MainProgramsTest::localFileOpensAsUntitledDocument() {
  TformMain &main = FFixture.Main();
  const QString file = FFixture.FilePath("page.html");
  // Windows-1252, as a document of that encoding would be read.
  QVERIFY(WriteBytes(file, "<p>Gr\xFC\xDF" "e</p>\r\n"));
  FFixture.Replies = {TModalReply{mrOk, {}, 1, file}};
  main.actionOpenWebsite->trigger();
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::Input);
  QCOMPARE(FFixture.Requests[0].Caption, QString("Webseite:"));
  QCOMPARE(FFixture.Requests[0].Text, QString("Adresse:"));
  QCOMPARE(FFixture.Requests[0].Value, QString("http://"));
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QVERIFY(child->Untitled());
  QCOMPARE(child->FileName(), QString("Unbenannt [1]"));
  QCOMPARE(child->srcEdit->Lines()->Get(0), QString("<p>Grüße</p>"));
  QVERIFY(!child->srcEdit->Modified());
}

void MainProgramsTest::unreachableAddressOpensNothing() {
  TformMain &main = FFixture.Main();
  // Port 1 on loopback: the connection is refused at once.
  FFixture.Replies = {TModalReply{mrOk, {}, 1, "http://127.0.0.1:1/x"}, TModalReply{mrOk, {}, 1, "gopher://h/"},
              TModalReply{mrCancel, {}, 1, FFixture.FilePath("none")}};
  for (int i = 0; i < 3; ++i)
    main.Programs().OpenAddressAsDocument("http://");
  QCOMPARE(main.DocumentCount(), 0);
  QCOMPARE(main.FUntitledCount, 0);
}

void MainProgramsTest::pageOpensAsUntitledDocument() {
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  QVERIFY(WriteBytes(server.RootPath("page.html"), "<html>\r\n<p>Seite &amp; mehr</p>\r\n"));
  TformMain &main = FFixture.Main();
  main.FUntitledCount = 4;
  FFixture.Replies = {TModalReply{mrOk, {}, 1, server.BaseUrl() + "page.html"},
              TModalReply{mrOk, {}, 1, server.BaseUrl() + "echo?a=1&b=2"}};
  main.Programs().OpenAddressAsDocument("http://");
  TformChild *child = ActiveChild(main);
  QVERIFY(child);
  QCOMPARE(child->FileName(), QString("Unbenannt [5]"));
  QCOMPARE(child->srcEdit->Text(), QString("<html>\r\n<p>Seite &amp; mehr</p>\r\n"));
  // The query reaches the server as typed, "&" and all.
  main.Programs().OpenAddressAsDocument("http://");
  QCOMPARE(main.DocumentCount(), 2);
  QVERIFY2(ActiveChild(main)->srcEdit->Text().contains("/echo?a=1&b=2"), qPrintable(ActiveChild(main)->srcEdit->Text()));
}

void MainProgramsTest::pageThatIsNotThereOpensNothing() {
  THttpServerFixture server;
  QVERIFY2(server.IsRunning(), qPrintable(server.Error()));
  TformMain &main = FFixture.Main();
  FFixture.Replies = {TModalReply{mrOk, {}, 1, server.BaseUrl() + "missing.html"}};
  main.Programs().OpenAddressAsDocument("http://");
  QCOMPARE(main.DocumentCount(), 0);
  QCOMPARE(main.FUntitledCount, 0);
}

void MainProgramsTest::inclusiveSaveCopiesOnlyFilesInsideTheFolder() {
  TformMain &main = FFixture.Main();
  QDir().mkpath(FFixture.FilePath("site/img"));
  QDir().mkpath(FFixture.FilePath("copy"));
  QVERIFY(WriteBytes(FFixture.FilePath("site/img/a.png"), "A"));
  QVERIFY(WriteBytes(FFixture.FilePath("x.css"), "X"));
  const QString absolute = FFixture.FilePath("site/img/a.png");
  TformChild *child = OpenWrittenFile(
      main, FFixture.FilePath("site/page.html"),
      ("<img src=\"img/a.png\"><link href=\"../x.css\"><img src=\"" + absolute + "\">").toUtf8());
  QVERIFY(child);
  // What the file check lists for this page.
  main.Checks().MakePage();
  for (const QString &reference : {QStringLiteral("img/a.png"), QStringLiteral("../x.css"), absolute})
    new QTreeWidgetItem(main.Checks().listViewFiles, {reference, "Bild", "1"});
  FFixture.Replies = {TModalReply{mrOk, {FFixture.FilePath("copy/page.html")}, 1}, TModalReply{mrOk}};
  main.actionSaveInclusiveFiles->trigger();
  QCOMPARE(child->FileName(), FFixture.FilePath("copy/page.html"));
  QCOMPARE(ReadBytes(FFixture.FilePath("copy/img/a.png")), QByteArray("A"));
  QVERIFY(!QFile::exists(FFixture.FilePath("x.css.copy")));
  QCOMPARE(QDir(FFixture.FilePath("copy")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           (QStringList{"img", "page.html"}));
  // Everything skipped is named in one message.
  QCOMPARE(FFixture.Requests.size(), 2);
  QCOMPARE(FFixture.Requests[1].Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests[1].Text.contains("../x.css"));
  QVERIFY(FFixture.Requests[1].Text.contains(absolute));
}

void MainProgramsTest::openUnderAnotherNameKeepsBothInPlace() {
  TformMain &main = FFixture.Main();
  main.show();
  const QString x = FFixture.FilePath("x.txt"), a = FFixture.FilePath("a.txt"), b = FFixture.FilePath("b.txt");
  QVERIFY(OpenWrittenFile(main, x, "x"));
  TformChild *child = OpenWrittenFile(main, a, "a");
  QVERIFY(child);
  QVERIFY(OpenWrittenFile(main, FFixture.FilePath("y.txt"), "y"));
  main.ActivateDocumentWindow(main.DocumentWindow(a));
  child->srcEdit->SetSelText("new ");
  // Cancelling the save dialog changes nothing.
  FFixture.Replies = {TModalReply{mrCancel}};
  main.actionOpenAnotherName->trigger();
  QCOMPARE(OpenedFileList, (QStringList{x, a, FFixture.FilePath("y.txt")}));
  FFixture.Replies = {TModalReply{mrOk, {b}, 1}};
  main.actionOpenAnotherName->trigger();
  // A keeps its place with its text on disk, B takes the new place with the edits.
  QCOMPARE(OpenedFileList, (QStringList{x, a, FFixture.FilePath("y.txt"), b}));
  QCOMPARE(main.tabControlFiles->tabText(1), QString("a.txt"));
  QCOMPARE(main.tabControlFiles->tabText(3), QString("b.txt"));
  QCOMPARE(ActiveChild(main)->FileName(), b);
  QCOMPARE(main.tabControlFiles->currentIndex(), 3);
  QCOMPARE(FindChild(main, a)->srcEdit->Text(), QString("a"));
  QCOMPARE(ReadBytes(b), QByteArray("new a"));
}

void MainProgramsTest::fileActionsOfferedOnlyForADocumentOnDisk_data() {
  QTest::addColumn<QString>("item");
  QTest::newRow("open under another name") << "menuFileOpenAnotherName";
  QTest::newRow("save with linked files") << "menuFileSaveInclusiveFiles";
}

void MainProgramsTest::fileActionsOfferedOnlyForADocumentOnDisk() {
  QFETCH(QString, item);
  TformMain &main = FFixture.Main();
  main.show();
  QAction *action = main.findChild<QAction *>(item);
  QVERIFY(action);
  // A new PHP document has no file the command could work on: it is not offered.
  main.findChild<QAction *>("menuFileNewPHP")->trigger();
  TformChild *untitled = ActiveChild(main);
  QVERIFY(untitled && untitled->Untitled());
  untitled->srcEdit->SetSelText("<?php echo 1; ?>");
  Q_EMIT main.menuFile->aboutToShow();
  QVERIFY(!action->isEnabled());
  QVERIFY(!action->isVisible());
  // A modified PHP document on disk: the command saves it under the name answered.
  const QString a = FFixture.FilePath("a.php"), b = FFixture.FilePath("b.php");
  TformChild *child = OpenWrittenFile(main, a, "<?php echo 1; ?>");
  QVERIFY(child);
  child->srcEdit->SetSelText("// x\n");
  Q_EMIT main.menuFile->aboutToShow();
  QVERIFY(action->isEnabled());
  QVERIFY(action->isVisible());
  FFixture.Replies = {TModalReply{mrOk, {b}, 1}, TModalReply{mrOk}};
  action->trigger();
  QVERIFY(!FFixture.Requests.isEmpty());
  QVERIFY(QFile::exists(b));
  QCOMPARE(ActiveChild(main)->FileName(), b);
}

void MainProgramsTest::windowMenuSetsEveryWindowState_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("state");
  QTest::newRow("all minimised") << "menuWindowMin" << int(Qt::WindowMinimized);
}

void MainProgramsTest::windowMenuSetsEveryWindowState() {
  QFETCH(QString, item);
  QFETCH(int, state);
  TformMain &main = FFixture.Main();
  main.show();
  for (const char *name : {"a.php", "b.php", "c.php"})
    QVERIFY(OpenWrittenFile(main, FFixture.FilePath(name), "<?php echo 1; ?>"));
  ActiveChild(main)->srcEdit->SetSelText("x");
  QAction *action = main.findChild<QAction *>(item);
  QVERIFY(action);
  QVERIFY(action->isEnabled());
  action->trigger();
  QApplication::processEvents();
  const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
  QCOMPARE(windows.size(), 3);
  for (QMdiSubWindow *window : windows)
    QVERIFY2(window->windowState() & Qt::WindowStates(state), qPrintable(window->windowTitle()));
}

QTEST_MAIN(MainProgramsTest)
#include "MainPrograms_test.moc"
