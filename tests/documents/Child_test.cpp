// Tests of the document window: shared views, file name and marks, loading and saving, side data.
#include "DocumentTestSupport.h"

#include "documents/DocumentCommandsController.h"
#include "documents/uChild.h"
#include "documents/uLineTypes.h"

#include "app/OpenedFilesBar.h"
#include "app/uMain.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/shell/ImageLists.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/VMDetection.h"
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window's side of the document windows, as the tests see it (the test class holds
// one, so it is not file-local).
struct TChildTestHost : TDocumentHost {
  // Tabs and Rows hold the last caption reported for each index in the open files. A missing index
  // means that no mark was sent, which some tests rely on.
  QMap<int, QString> Tabs;
  QMap<int, QString> Rows;
  // Last text by panel number. The tests read 1 for the caret position, 2 for the line break
  // style, 3 for the encoding, 4 for the insert mode and 5 for the modified mark.
  QMap<int, QString> Status;
  bool SaveEnabled = false;
  QString LastActivated;
  int Refreshes = 0;
  // Counts the calls that set marks, select a file, write the status, switch saving or refresh the
  // panels. The remaining overrides do not count, so a test for zero calls says nothing about
  // them.
  int HostCalls = 0;
  // The answer to IsActiveDocument; setting it to false makes the window under test one that lies
  // behind another.
  bool Active = true;
  int CaretLine = 0;

  void SetOpenedFileMark(int index, const QString &tab, const QString &row, bool) override {
    ++HostCalls;
    Tabs[index] = tab;
    Rows[index] = row;
  }
  void SelectOpenedFile(int) override { ++HostCalls; }
  void SetStatusText(int panel, const QString &text) override {
    ++HostCalls;
    Status[panel] = text;
  }
  void SetSaveEnabled(bool enabled) override {
    ++HostCalls;
    SaveEnabled = enabled;
  }
  void ActivateButtons(bool, bool) override {}
  bool EditorCommandsEnabled() const override { return true; }
  bool HasActiveDocument() const override { return true; }
  QString LastActivatedFile() const override { return LastActivated; }
  // Stored and handed back, so that the window can tell a repeated activation of the same file
  // from a first one.
  void SetLastActivatedFile(const QString &fileName) override { LastActivated = fileName; }
  void RefreshDocumentPanels(TformChild *) override {
    ++HostCalls;
    ++Refreshes;
  }
  void UpdateUndoCommands() override {}
  void ShowColumnMode(bool) override {}
  void ShowCaretLine(int line) override { CaretLine = line; }
  void UpdateSelectionCommands() override {}
  void UpdatePasteCommands() override {}
  void DoPaste() override {}
  QMenu *EditorPopupMenu() const override { return nullptr; }
  bool CloseDocumentWindow(TformChild &) override { return true; }
  void GutterClick(TformChild &, TCustomSrcEdit *, Qt::MouseButton, int, int) override {}
  void ColumnSelectionOff() override {}
  bool IsActiveDocument(const TformChild &) const override { return Active; }
};

namespace {

// An opened document as the opener leaves it: named, loaded, registered, unmodified.
std::unique_ptr<TformChild> OpenDocument(const QString &fileName) {
  // The order matters: a new document starts out modified, and marks are sent only for files in
  // OpenedFileList. The flags are therefore cleared last, after loading and registering, so the
  // host ends up with an unmodified caption. The document's index is its position in that list, 0
  // for the first one of a test.
  auto child = std::make_unique<TformChild>();
  child->SetFileName(fileName);
  child->srcEdit->LoadFromFile(fileName);
  OpenedFileList << fileName;
  child->srcEdit->SetModified(false);
  child->srcEditExtra->SetModified(false);
  child->SetModified(false);
  return child;
}

// What every edit leaves in the shared undo list.
void Edit(TCustomSrcEdit *view, const QString &text) {
  view->SetSelText(text);
  // Both ends are the caret after the insertion and the old text is empty, so the entry records
  // that something changed, not which range. That is enough for tests of marks and of the undo
  // commands, but not for checking restored text.
  view->UndoList()->AddChange(urInsert, view->CaretXY(), view->CaretXY(), QString(), smNormal);
}

}  // namespace

// Each test gets a fresh recording host, an empty settings store in memory and empty lists of
// files and caret positions. Most tests drive a TformChild directly and read what it told the
// host; marksShowInTheMainWindow uses the real main window instead. Settings have to be written
// before a window is constructed, as it reads them then.
class ChildTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();

  void viewsShareOneBufferAndUndoList();
  void editInOneViewShowsInTheOtherAndMarksTheDocument();
  void documentNotInOpenFilesRefreshesOnlyTheCaption();
  void backgroundDocumentLeavesTheMainWindowPanelsAlone();
  void loadsAndSavesInTheFileEncodingAndStyle_data();
  void loadsAndSavesInTheFileEncodingAndStyle();
  void failedSaveKeepsFileAndModifiedState();
  void ansiSaveAsksBeforeLosingCharacters();
  void settingsOfNewDocuments_data();
  void settingsOfNewDocuments();
  void missingKeysGiveTheTableDefaults_data();
  void missingKeysGiveTheTableDefaults();
  void switchGlyphsFollowTheirState();
  void iconGoesByTheFirstViewsHighlighter();
  void bookmarksAreCopiedToTheOtherView();
  void insertModeAndBookmarkCommandsReachTheOtherView();
  void sideDataSurvivesReopening();
  void activatingAnUnnamedWindowDoesNothing();
  void bulkUpdateDetachesAndRestoresHandlers();
  void focusedViewIsTheActiveEditor();
  void marksShowInTheMainWindow();
  void secondViewCanBeShownAndHidden();
  void caretLanguageDecidesTheWordBreaks_data();
  void caretLanguageDecidesTheWordBreaks();

private:
  // Shared by all tests and not emptied between them, so tests that must not see each other's
  // files use different names.
  QTemporaryDir FDir;
  // Owned here, while the document code gets a plain pointer. cleanup withdraws that pointer, and
  // the host itself lives until the next init replaces it.
  std::unique_ptr<TChildTestHost> FHost;
};

void ChildTest::initTestCase() {
  QVERIFY(FDir.isValid());
  SetUserDataDir(FDir.filePath("userdata"));
  QVERIFY(QDir().mkpath(FDir.filePath("userdata/data")));
}

// Also runs before each data row. The answerer and the write fault are reset here and in cleanup,
// because a failed check leaves a test early and skips its own resets.
void ChildTest::init() {
  OpenedFileList.clear();
  CursorPositions.clear();
  FHost = std::make_unique<TChildTestHost>();
  SetDocumentHost(FHost.get());
  SettingsIni = new TMemIniFile();
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
}

void ChildTest::cleanup() {
  // Tests that drop the store themselves set the pointer to null, so deleting it here again does
  // nothing.
  delete SettingsIni;
  SettingsIni = nullptr;
  SetModalAnswerer(nullptr);
  SetAtomicWriteFault(nullptr);
  SetDocumentHost(nullptr);
}

// Compares the objects' addresses, not their contents: two separate buffers with equal text would
// fail.
void ChildTest::viewsShareOneBufferAndUndoList() {
  TformChild child;
  QCOMPARE(child.srcEdit->Lines(), child.srcEditExtra->Lines());
  QCOMPARE(child.srcEdit->UndoList(), child.srcEditExtra->UndoList());
  QCOMPARE(child.srcEdit->RedoList(), child.srcEditExtra->RedoList());
  // An empty document has one empty line, not zero lines.
  QCOMPARE(child.srcEdit->Lines()->Count(), 1);
  QCOMPARE(child.GetActiveEditor(), static_cast<TCustomSrcEdit *>(child.srcEdit));
  QVERIFY(!child.ExtraViewShown());
  QCOMPARE(child.findChild<TSrcEdit *>("srcEditExtra"), child.srcEditExtra);
}

void ChildTest::editInOneViewShowsInTheOtherAndMarksTheDocument() {
  const QString name = FDir.filePath("index.php");
  QVERIFY(WriteBytes(name, "<?php\n?>\n"));
  auto child = OpenDocument(name);
  QCOMPARE(child->windowTitle(), name);
  QVERIFY(!child->ModifiedShown());

  // "<?php" takes columns 1 to 5, so column 6 is the end of the line and the insertion gives
  // "<?php echo 1;".
  child->srcEditExtra->SetCaretXY(BufferCoord(6, 1));
  // The edit is made in the second view, while the checks below read the first one and the
  // document's marks.
  Edit(child->srcEditExtra, QStringLiteral(" echo 1;"));
  QCOMPARE(child->srcEdit->Lines()->Get(0), QStringLiteral("<?php echo 1;"));
  QVERIFY(child->srcEdit->Modified());
  QCOMPARE(child->windowTitle(), name + " *");
  // The tab shows the bare file name, the row and the window title the full path; all three get
  // the same " *".
  QCOMPARE(FHost->Tabs.value(0), QStringLiteral("index.php *"));
  QCOMPARE(FHost->Rows.value(0), name + " *");
  QCOMPARE(FHost->Status.value(5), QStringLiteral("Geändert"));
  QVERIFY(FHost->SaveEnabled);

  // Clearing the flag on the first view is enough to unmark the whole document, although the edit
  // came from the second.
  child->srcEdit->SetModified(false);
  QCOMPARE(child->windowTitle(), name);
  QCOMPARE(FHost->Tabs.value(0), QStringLiteral("index.php"));
  QVERIFY(!FHost->SaveEnabled);
}

// A search over all open documents moves carets and edits documents behind the active one; the
// status bar, the go-to-line field and the save command must keep showing the active document.
void ChildTest::backgroundDocumentLeavesTheMainWindowPanelsAlone() {
  const QString name = FDir.filePath("behind.php");
  QVERIFY(WriteBytes(name, "<?php\necho 'Hallo';\n?>\n"));
  auto child = OpenDocument(name);
  // Opening has already reported to the host as the active document, so the recorded values are
  // wiped after the switch. Whatever shows up later comes from the steps below.
  FHost->Active = false;
  FHost->Status.clear();
  FHost->SaveEnabled = false;
  FHost->CaretLine = 0;

  child->srcEdit->SetCaretXY(BufferCoord(7, 2));
  // In "echo 'Hallo';" the word fills columns 7 to 11, and the block end of 12 is the column after
  // it. The edit thus replaces a selection, as a replace-all would.
  child->srcEdit->SetBlockBegin(BufferCoord(7, 2));
  child->srcEdit->SetBlockEnd(BufferCoord(12, 2));
  Edit(child->srcEdit, QStringLiteral("Servus"));
  QVERIFY(child->srcEdit->Modified());
  // The tab belongs to this document whether or not it is in front, so its mark is still updated;
  // the status, save and caret line displays belong to the active document.
  QCOMPARE(FHost->Tabs.value(0), QStringLiteral("behind.php *"));
  QVERIFY(FHost->Status.isEmpty());
  QVERIFY(!FHost->SaveEnabled);
  QCOMPARE(FHost->CaretLine, 0);

  FHost->Active = true;
  child->srcEdit->SetCaretXY(BufferCoord(1, 3));
  QCOMPARE(FHost->Status.value(1), QStringLiteral("1 : 3"));
  QCOMPARE(FHost->CaretLine, 3);
}

void ChildTest::documentNotInOpenFilesRefreshesOnlyTheCaption() {
  TformChild child;
  child.SetFileName(QStringLiteral("/elsewhere/a.php"));
  // Without an entry in OpenedFileList there is no index to send a mark for. ModifiedShown
  // therefore stays false and the title carries no " *", even though the flag was set.
  child.SetModified(true);
  QVERIFY(!child.ModifiedShown());
  QCOMPARE(child.windowTitle(), QStringLiteral("/elsewhere/a.php"));
  QVERIFY(FHost->Tabs.isEmpty());
}

void ChildTest::loadsAndSavesInTheFileEncodingAndStyle_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("typeText");
  QTest::addColumn<QString>("formatText");
  QTest::addColumn<QString>("firstLine");
  // The length is given because the data contains zero bytes. After the byte order mark come
  // U+0D0A and U+010D, whose bytes look like CR and LF; a search for breaks byte by byte would
  // split the first line.
  QTest::newRow("utf-16 be lf") << QByteArray("\xFE\xFF\x0D\x0A\x01\x0D\0\n\0x\0\n", 12) << 4 << "UTF-16 BE"
                                << "Unix" << QStringLiteral("\u0D0A\u010D");
  // Two bytes of mark, four whole characters and a lone last byte make 11. That leftover byte has
  // to survive the round trip too.
  QTest::newRow("utf-16 le cr odd") << QByteArray("\xFF\xFE\x0D\x01\r\0y\0\r\0\x01", 11) << 3 << "UTF-16 LE"
                                    << "Mac" << QStringLiteral("\u010D");
  // The "e" is written as \x65 because a plain e right after \x9F would be read as another hex
  // digit. The last line has no break, and saving must not add one.
  QTest::newRow("utf-8 bom crlf") << QByteArray("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F\x65\r\nx") << 2 << "UTF-8 (BOM)"
                                  << "Windows" << QStringLiteral("Grüße");
  // Byte 0x80 becomes the euro sign, while 0x81, which has no character of its own in this code
  // page, is carried as U+0081 so that it can be written back unchanged.
  QTest::newRow("ansi lf") << QByteArray("\x80\x81\xFF\nx\n") << 0 << "ANSI/ASCII" << "Unix"
                           << QStringLiteral("\u20AC\u0081\u00FF");
}

void ChildTest::loadsAndSavesInTheFileEncodingAndStyle() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, type);
  QFETCH(QString, typeText);
  QFETCH(QString, formatText);
  QFETCH(QString, firstLine);
  const QString name = FDir.filePath("enc.txt");
  QVERIFY(WriteBytes(name, bytes));
  auto child = OpenDocument(name);
  QCOMPARE(int(child->FileType()), type);
  QCOMPARE(FHost->Status.value(3), typeText);
  QCOMPARE(FHost->Status.value(2), formatText);
  QCOMPARE(child->srcEdit->Lines()->Get(0), firstLine);
  // A second of difference is allowed, since file times may be rounded.
  QVERIFY(qAbs(child->FileDate().secsTo(QFileInfo(name).lastModified())) <= 1);

  const QString copy = FDir.filePath("enc-copy.txt");
  // Saving without an edit must give the same bytes under another name: byte order mark, break
  // style, missing last break and odd byte included.
  QVERIFY(child->SaveToFile(copy));
  QCOMPARE(ReadBytes(copy), bytes);
}

void ChildTest::failedSaveKeepsFileAndModifiedState() {
  const QString name = FDir.filePath("keep.html");
  QVERIFY(WriteBytes(name, "<p>old</p>\r\n"));
  auto child = OpenDocument(name);
  Edit(child->srcEdit, QStringLiteral("new "));
  QVERIFY(child->ModifiedShown());

  QStringList told;
  // The reply lets the code go on without a dialog, and the collected texts show how many messages
  // appeared and that the first names the file.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    told << request.Text;
    return TModalReply{mrOk};
  });
  // Makes the write of just this file fail, so the checks below see a failed save: old bytes on
  // disk, one message, and a document that still counts as modified.
  SetAtomicWriteFault([&](const QString &fileName) { return fileName == name; });
  QVERIFY(!child->SaveToFile(name));
  QCOMPARE(ReadBytes(name), QByteArray("<p>old</p>\r\n"));
  QCOMPARE(told.size(), 1);
  QVERIFY(told[0].contains(name));
  QVERIFY(child->srcEdit->Modified());
  QVERIFY(child->ModifiedShown());
  QCOMPARE(child->windowTitle(), name + " *");

  // A folder where the file goes fails the same way.
  SetAtomicWriteFault(nullptr);
  // A folder already has this name, so writing fails in the real file system without an injected
  // fault. The answerer is still in place, which brings the number of messages to 2.
  const QString blocked = FDir.filePath("blocked.html");
  QVERIFY(QDir().mkpath(blocked));
  QVERIFY(!child->SaveToFile(blocked));
  QCOMPARE(told.size(), 2);
  QVERIFY(child->srcEdit->Modified());
}

void ChildTest::ansiSaveAsksBeforeLosingCharacters() {
  const QString name = FDir.filePath("ansi.txt");
  QVERIFY(WriteBytes(name, "caf\xE9"));
  auto child = OpenDocument(name);
  QCOMPARE(int(child->FileType()), int(dftAnsi));
  // "café" has four characters, so column 5 is its end. The letter added there has no place in the
  // ANSI code page, which is what triggers the question.
  child->srcEdit->SetCaretXY(BufferCoord(5, 1));
  Edit(child->srcEdit, QStringLiteral(" \u4E2D"));

  int asked = 0;
  // The answerer reads this variable by reference, so changing it later changes the next reply
  // without a new answerer.
  int answer = mrCancel;
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    ++asked;
    // QCOMPARE leaves its function with a plain return, which a lambda returning a value cannot
    // contain; the inner lambda without a result takes it. The mask keeps the part of the flags
    // that names the buttons.
    [&] { QCOMPARE(request.Flags & 0xF, int(MB_YESNOCANCEL)); }();
    return TModalReply{answer};
  });
  // Cancel is a save that did not happen: false is returned, the file keeps its bytes and the
  // document its encoding.
  QVERIFY(!child->SaveToFile(name));
  QCOMPARE(ReadBytes(name), QByteArray("caf\xE9"));
  QCOMPARE(int(child->FileType()), int(dftAnsi));

  answer = mrYes;
  QVERIFY(child->SaveToFile(name));
  QCOMPARE(asked, 2);
  // Yes switches the document to UTF-8 without a byte order mark: 0xE9 turns into C3 A9, and the
  // new letter is written as E4 B8 AD.
  QCOMPARE(ReadBytes(name), QByteArray("caf\xC3\xA9 \xE4\xB8\xAD"));
  QCOMPARE(int(child->FileType()), int(dftUtf8));
  QCOMPARE(FHost->Status.value(3), QStringLiteral("UTF-8"));
}

void ChildTest::settingsOfNewDocuments_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("expectedFormat");
  QTest::addColumn<int>("expectedType");
  QTest::newRow("defaults") << QString() << QString() << 0 << 0;
  QTest::newRow("unix utf-16 le") << "1" << "3" << 1 << 3;
  // Stored numbers outside the known range fall back to 0 for both values instead of being used as
  // they are.
  QTest::newRow("out of range") << "7" << "9" << 0 << 0;
}

void ChildTest::settingsOfNewDocuments() {
  QFETCH(QString, format);
  QFETCH(QString, type);
  QFETCH(int, expectedFormat);
  QFETCH(int, expectedType);
  // An empty column leaves the key out altogether, so the "defaults" row tests a missing key and
  // not an empty value.
  if (!format.isEmpty())
    SettingsIni->WriteString("Other", "Format", format);
  if (!type.isEmpty())
    SettingsIni->WriteString("Other", "Type", type);
  SettingsIni->WriteString("Tabs", "Size", "8");
  // Values that differ from the defaults, to show that they arrive: no right edge reads as 0,
  // column selection as a fixed mode also takes away the Alt switch, and not using tabs turns on
  // blanks.
  SettingsIni->WriteBool("Other", "RightEdge", false);
  SettingsIni->WriteBool("Other", "Selection", true);
  SettingsIni->WriteBool("Tabs", "Use", false);
  TformChild child;
  QCOMPARE(int(child.GetFileFormat()), expectedFormat);
  QCOMPARE(int(child.FileType()), expectedType);
  // A new document counts as modified from the start, which is why OpenDocument clears the flags
  // after loading.
  QVERIFY(child.srcEdit->Modified());
  for (TSrcEdit *view : {child.srcEdit, child.srcEditExtra}) {
    QCOMPARE(view->TabWidth(), 8);
    QCOMPARE(view->RightEdge(), 0);
    QCOMPARE(int(view->SelectionMode()), int(smColumn));
    QVERIFY(!(view->Options() & eoAltSetsColumnMode));
    QVERIFY(view->Options() & eoTabsToSpaces);
  }
  // Keys the main window's shortcuts own are not the views' any more.
  QCOMPARE(child.srcEdit->Keystrokes()->FindKeycode('Y', ssCtrl), -1);
  QCOMPARE(child.srcEditExtra->Keystrokes()->FindKeycode('3', TShiftState(ssCtrl | ssShift)), -1);
}

void ChildTest::missingKeysGiveTheTableDefaults_data() {
  QTest::addColumn<bool>("store");
  QTest::addColumn<bool>("virtualMachine");
  QTest::addColumn<QString>("fontName");
  QTest::addColumn<int>("format");
  QTest::newRow("no settings store") << false << false << "Courier New" << 0;
  QTest::newRow("store without the keys") << true << false << "Courier New" << 0;
  QTest::newRow("virtual machine") << true << true << "Courier" << 1;
}

void ChildTest::missingKeysGiveTheTableDefaults() {
  QFETCH(bool, store);
  QFETCH(bool, virtualMachine);
  QFETCH(QString, fontName);
  QFETCH(int, format);
  if (store) {
    // Both sections exist but lack the keys read here, a different case from having no store at
    // all.
    SettingsIni->SetStrings({"[Other]", "Language=de", "[Font]", "Unrelated=1"});
  } else {
    // The window has to be constructible with a null store and then give the same values as one
    // without the keys.
    delete SettingsIni;
    SettingsIni = nullptr;
  }
  VirtualMachineKind5 = virtualMachine;
  // The flag is global and a failed check returns early, so the guard resets it on each way out.
  const auto restore = qScopeGuard([] { VirtualMachineKind5 = false; });
  TformChild child;
  QCOMPARE(child.srcEdit->Font().family(), fontName);
  QCOMPARE(child.srcEdit->Font().pointSize(), 10);
  QCOMPARE(int(child.GetFileFormat()), format);
  QCOMPARE(int(child.FileType()), 0);
  // Both views are checked, since each holds its own options although they share the text.
  for (TSrcEdit *view : {child.srcEdit, child.srcEditExtra}) {
    QCOMPARE(view->TabWidth(), 4);
    QCOMPARE(view->RightEdge(), 70);
    QCOMPARE(view->LineJump(), 2);
    QCOMPARE(int(view->ActiveLineColor()), 0xDFDFDF);
    QVERIFY(view->Gutter()->Visible());
    QVERIFY(!view->WordWrap());
    QCOMPARE(int(view->SelectionMode()), int(smNormal));
    const TSrcEditorOptions options = view->Options();
    QVERIFY(!(options & eoTabsToSpaces));
    QVERIFY(options & eoGroupUndo);
    QVERIFY(options & eoScrollPastEol);
    QVERIFY(!(options & eoTrimTrailingSpaces));
    QVERIFY(!(options & eoShowSpecialChars));
  }
  QVERIFY(child.buttonParameters->isChecked());
  QVERIFY(child.buttonCompletion->isChecked());
}

void ChildTest::switchGlyphsFollowTheirState() {
  TformChild child;
  const TImageList images(TImageListKind::Main, kImageSizeSmall);
  const std::tuple<QToolButton *, int, int> switches[] = {
      {child.buttonCompletion, MainImage::CompletionOn, MainImage::CompletionOff},
      {child.buttonParameters, MainImage::ParametersOn, MainImage::ParametersOff}};
  // Toggling the button must change its icon by itself; nothing else is called in between.
  for (const auto &[button, on, off] : switches) {
    button->setChecked(true);
    QCOMPARE(button->icon().name(), images.IconName(on));
    button->setChecked(false);
    QCOMPARE(button->icon().name(), images.IconName(off));
    // The name alone would match even if no picture stood behind it, so the pixmap is checked too.
    QVERIFY(!button->icon().pixmap(kImageSizeSmall).isNull());
  }
}

void ChildTest::iconGoesByTheFirstViewsHighlighter() {
  TSrcWebEngine engine;
  TSrcWebHighlighter css(TSrcWebMode::Css, &engine, QStringLiteral("srcCss"));
  TSrcWebHighlighter extra(TSrcWebMode::Html, &engine, QStringLiteral("srcHtmlExtra"));
  TformChild child;
  QCOMPARE(child.HighlighterName(), QString());
  child.srcEdit->SetHighlighter(&css);
  child.srcEditExtra->SetHighlighter(&extra);
  // The second view gets the focus and a different highlighter, so a name taken from the active
  // editor would be the wrong one.
  child.srcEditExtra->setFocus();
  QCOMPARE(child.HighlighterName(), QStringLiteral("srcCss"));
  QCOMPARE(TOpenedFilesBar::FileIconIndex(child.HighlighterName()), 2);
  child.srcEdit->SetHighlighter(nullptr);
  child.srcEditExtra->SetHighlighter(nullptr);
}

void ChildTest::bookmarksAreCopiedToTheOtherView() {
  TformChild child;
  child.srcEdit->SetText(QStringLiteral("a\r\nb\r\nc\r\nd"));
  child.srcEditExtra->SetBookMark(2, 1, 3);
  child.srcEditExtra->SetBookMark(5, 2, 1);
  // The view that edits changes the lines, moves its own marks and reports.
  child.srcEditExtra->Lines()->InsertLines(1, 2);
  child.srcEditExtra->DoLinesInserted(1, 2);
  int x = 0, y = 0;
  QVERIFY(child.srcEdit->GetBookMark(2, x, y));
  QCOMPARE(y, 5);
  QVERIFY(child.srcEdit->GetBookMark(5, x, y));
  QCOMPARE(x, 2);
  QCOMPARE(y, 3);

  child.srcEdit->ClearBookMark(5);
  child.srcEdit->Lines()->DeleteLines(0, 1);
  child.srcEdit->DoLinesDeleted(1, 1);
  QVERIFY(!child.srcEditExtra->IsBookmark(5));
  QVERIFY(child.srcEditExtra->GetBookMark(2, x, y));
  QCOMPARE(y, 4);
}

void ChildTest::insertModeAndBookmarkCommandsReachTheOtherView() {
  TformChild child;
  QList<TSrcEditorCommand> seen;
  TBufferCoord marker;
  child.srcEditExtra->RegisterCommandHandler(
      &seen, [&](TCustomSrcEdit *, bool after, bool &, TSrcEditorCommand &command, QChar &, TSrcCommandData *data,
                 void *) {
        // Commands are noted in the call before execution, so one that also arrives afterwards is
        // counted once.
        if (!after) {
          seen << command;
          if (data && std::holds_alternative<TBufferCoord>(*data))
            marker = std::get<TBufferCoord>(*data);
        }
      });
  TSrcCommandData data = BufferCoord(1, 42);
  child.srcEdit->CommandProcessor(ecToggleMode, QChar(), nullptr);
  child.srcEdit->CommandProcessor(ecSetMarker0 + 7, QChar(), &data);
  // Caret movement belongs to a single view, so this command must not appear in the list below.
  child.srcEdit->CommandProcessor(ecLeft, QChar(), nullptr);
  QCOMPARE(seen, QList<TSrcEditorCommand>({ecToggleMode, TSrcEditorCommand(ecSetMarker0 + 7)}));
  QCOMPARE(marker, BufferCoord(1, 42));
  // The handler refers to locals that are destroyed before the window, so it is removed while they
  // still exist.
  child.srcEditExtra->UnregisterCommandHandler(&seen);
}

void ChildTest::sideDataSurvivesReopening() {
  const QString name = FDir.filePath("side.php");
  QByteArray text;
  for (int i = 1; i <= 150; ++i)
    text += "line " + QByteArray::number(i) + "\n";
  QVERIFY(WriteBytes(name, text));
  QStringList positions;
  {
    auto child = OpenDocument(name);
    child->srcEdit->SetBookMark(7, 5, 120);
    child->srcEditExtra->SetBookMark(7, 5, 120);
    SetLineColor(*child->srcEdit->Lines(), 3, 2);
    SetLineColor(*child->srcEdit->Lines(), 4, 2);
    SetLineColor(*child->srcEdit->Lines(), 9, 4);
    child->srcEdit->SetCaretXY(BufferCoord(4, 88));
    QVERIFY(child->SaveBookmarks(name));
    QVERIFY(child->SaveColorLines(name));
    // The first call writes to the given list, the second to the global CursorPositions. Both
    // store column and line as "4~88".
    child->RememberCaretPosition(name, positions);
    child->RememberCaretPosition(name);
  }
  QCOMPARE(CursorPositions, QStringList({name + "=4~88"}));
  const QByteArray bookmarks = ReadBytes(UserDataPath("data/bookmarks.dat"));
  QVERIFY(bookmarks.contains("Bookmark_7_X=5\r\nBookmark_7_Y=120\r\n"));
  QVERIFY(ReadBytes(UserDataPath("data/colorlines.dat")).contains("LineBegin_0=3\r\nColor_0=2\r\nLineEnd_0=4\r\n"));
  QCOMPARE(positions, QStringList({name + "=4~88"}));

  // The first window is gone by now, so what appears here can come only from the files and the
  // position list.
  auto child = OpenDocument(name);
  child->LoadBookmarks(name);
  child->LoadColorLines(name);
  child->RestoreCaretPosition(name, positions);
  // Loading has to fill both views, since each keeps its own bookmarks.
  for (TSrcEdit *view : {child->srcEdit, child->srcEditExtra}) {
    int x = 0, y = 0;
    QVERIFY(view->GetBookMark(7, x, y));
    QCOMPARE(x, 5);
    QCOMPARE(y, 120);
  }
  QCOMPARE(GetLineColor(*child->srcEdit->Lines(), 4), uint8_t(2));
  QCOMPARE(GetLineColor(*child->srcEdit->Lines(), 9), uint8_t(4));
  QCOMPARE(GetLineColor(*child->srcEdit->Lines(), 5), uint8_t(0));
  // Only the line is restored: the caret was stored in column 4 but comes back in column 1.
  QCOMPARE(child->srcEdit->CaretXY(), BufferCoord(1, 88));

  // An untitled document has no file to key side data by.
  TformChild untitled;
  untitled.SetUntitled(true);
  untitled.SetFileName(QStringLiteral("Unbenannt [1]"));
  untitled.srcEdit->SetBookMark(1, 1, 1);
  // Having nothing to save is a success, so the call returns true although no entry is written.
  QVERIFY(untitled.SaveBookmarks(untitled.FileName()));
  untitled.RememberCaretPosition(untitled.FileName(), positions);
  QVERIFY(!ReadBytes(UserDataPath("data/bookmarks.dat")).contains("Unbenannt"));
  QCOMPARE(positions.size(), 1);
}

void ChildTest::activatingAnUnnamedWindowDoesNothing() {
  TformChild child;
  // Set to zero after construction, so that calls made while the window was built do not count.
  FHost->HostCalls = 0;
  child.FormActivate();
  QCOMPARE(FHost->HostCalls, 0);

  const QString name = FDir.filePath("act.txt");
  QVERIFY(WriteBytes(name, "x"));
  auto opened = OpenDocument(name);
  opened->FormActivate();
  // Activating the same file again must not refresh the panels a second time, hence the count of
  // 1.
  opened->FormActivate();
  QCOMPARE(FHost->Refreshes, 1);
  QCOMPARE(FHost->Status.value(3), QStringLiteral("ANSI/ASCII"));
  QCOMPARE(FHost->Status.value(4), QStringLiteral("Einfügen"));
}

void ChildTest::bulkUpdateDetachesAndRestoresHandlers() {
  TformChild child;
  child.BeginBulkUpdate(true);
  QVERIFY(child.BulkUpdating());
  // The handlers are detached for the time of the update, so a mass change does not raise a status
  // report at each step; EndBulkUpdate puts them back.
  QVERIFY(!child.srcEdit->OnStatusChange);
  // The window itself is not shown, so visibility is asked relative to it. The wait panel takes
  // the place of the code panel.
  QVERIFY(child.panelWait->isVisibleTo(&child));
  QVERIFY(!child.panelCode->isVisibleTo(&child));
  QVERIFY(child.srcEdit->PaintLock() > 0);
  child.EndBulkUpdate();
  QVERIFY(!child.BulkUpdating());
  QVERIFY(child.srcEdit->OnStatusChange);
  QVERIFY(child.srcEditExtra->OnProcessCommand);
  QVERIFY(child.panelCode->isVisibleTo(&child));
  QCOMPARE(child.srcEdit->PaintLock(), 0);
  // The paint lock is a counter, and an unmatched end must not take it below zero.
  child.EndBulkUpdate(); // a second end changes nothing
  QCOMPARE(child.srcEdit->PaintLock(), 0);
}

void ChildTest::focusedViewIsTheActiveEditor() {
  TformChild child;
  child.resize(600, 400);
  child.show();
  child.SetExtraViewShown(true);
  // Focus needs a window that is really on screen, and it may arrive some events later, which is
  // why the checks retry.
  QVERIFY(QTest::qWaitForWindowExposed(&child));
  child.srcEditExtra->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(child.GetActiveEditor(), static_cast<TCustomSrcEdit *>(child.srcEditExtra));
  child.srcEdit->setFocus(Qt::OtherFocusReason);
  QTRY_COMPARE(child.GetActiveEditor(), static_cast<TCustomSrcEdit *>(child.srcEdit));
}

void ChildTest::secondViewCanBeShownAndHidden() {
  TformChild child;
  child.resize(600, 400);
  child.show();
  QVERIFY(QTest::qWaitForWindowExposed(&child));
  QVERIFY(!child.ExtraViewShown());
  child.SetExtraViewShown(true);
  QVERIFY(child.ExtraViewShown());
  const QList<int> sizes = child.splitterExtra->sizes();
  // The halves may differ by the width of the handle and a little rounding, so equality is not
  // demanded.
  QVERIFY(qAbs(sizes[0] - sizes[1]) <= child.splitterExtra->handleWidth() + 2);
  child.SetExtraViewShown(false);
  QVERIFY(!child.ExtraViewShown());

  SettingsIni->WriteBool("Other", "SplitVertical", true);
  // The setting is read on construction, so a second window is needed. A vertical split means
  // views side by side, which Qt calls a horizontal splitter.
  TformChild vertical;
  QCOMPARE(vertical.splitterExtra->orientation(), Qt::Horizontal);
}

void ChildTest::marksShowInTheMainWindow() {
  delete SettingsIni;
  SettingsIni = nullptr;
  // Declared before the fixture and so destroyed after it: the user data folder of this class is
  // set again once the main window is gone, on an early return too.
  struct TRestore {
    QString Dir;
    ~TRestore() { SetUserDataDir(Dir); }
  } restore{FDir.filePath("userdata")};
  TMainWindowFixture fixture;
  QVERIFY(fixture.Prepare());
  SetModalAnswerer([](const TModalRequest &) -> std::optional<TModalReply> { return TModalReply{mrOk}; });
  TformMain &main = fixture.Main();
  const QString name = FDir.filePath("main.php");
  QVERIFY(WriteBytes(name, "<?php\r\n"));
  // The tab and the row are added by hand because no opener runs here. Both must sit at index 0,
  // the position the file gets in OpenedFileList below.
  main.tabControlFiles->addTab(QStringLiteral("main.php"));
  main.Explorer().listViewExplorerOpenedFiles->addTopLevelItem(new QTreeWidgetItem(QStringList(name)));
  // The MDI sub-window becomes the parent of the document and deletes it, so there is no delete
  // here.
  auto *child = new TformChild;
  QMdiSubWindow *window = main.mdiArea->addSubWindow(child);
  window->show();
  main.mdiArea->setActiveSubWindow(window);
  child->SetFileName(name);
  child->srcEdit->LoadFromFile(name);
  OpenedFileList << name;
  child->srcEdit->SetModified(false);
  child->SetModified(false);
  // Run last, with file name, list entry and cleared flags in place, because an unnamed window
  // ignores activation.
  child->FormActivate();
  QCOMPARE(main.FLastActivatedFile, name);
  QCOMPARE(main.StatusPanel(2)->text(), QStringLiteral("Windows"));
  QCOMPARE(main.StatusPanel(3)->text(), QStringLiteral("ANSI/ASCII"));
  QVERIFY(!main.barToolSave->isEnabled());

  Edit(child->srcEdit, QStringLiteral("x"));
  QCOMPARE(main.tabControlFiles->tabText(0), QStringLiteral("main.php *"));
  QCOMPARE(main.Explorer().listViewExplorerOpenedFiles->topLevelItem(0)->text(0), name + " *");
  QCOMPARE(main.StatusPanel(5)->text(), QStringLiteral("Geändert"));
  QVERIFY(main.barToolSave->isEnabled());
  QCOMPARE(main.Host().ActiveDocument(), static_cast<TMainDocument *>(child));
  // The undo and redo commands follow the document's lists.
  QVERIFY(main.menuEditUndo->isEnabled());
  QVERIFY(!main.menuEditRedo->isEnabled());
  // Undoing moves the single entry from the undo to the redo list, so the two commands swap their
  // enabled states.
  main.DocumentCommands().DoUndo();
  QVERIFY(!main.menuEditUndo->isEnabled());
  QVERIFY(main.menuEditRedo->isEnabled());
  // Column mode shows on the toolbar.
  child->srcEdit->SetSelectionMode(smColumn);
  child->srcEdit->SetCaretXY(BufferCoord(2, 1));
  QVERIFY(main.barOptionsSelection->isChecked());
}

void ChildTest::caretLanguageDecidesTheWordBreaks_data() {
  // True means that the character ends a word. Each row puts the caret into another language of
  // the text below, one per line: in the start tag, at "#a", behind "$x" and behind "var".
  QTest::addColumn<int>("column");  // the caret, 1-based
  QTest::addColumn<int>("line");
  QTest::addColumn<bool>("dollarBreaks");
  QTest::addColumn<bool>("hashBreaks");
  QTest::newRow("markup") << 3 << 1 << true << false;
  QTest::newRow("css") << 3 << 2 << true << false;
  QTest::newRow("php") << 9 << 3 << false << true;
  QTest::newRow("javascript") << 12 << 4 << true << true;
}

// "$name" is one word in PHP, "#id" one word in HTML and CSS.
void ChildTest::caretLanguageDecidesTheWordBreaks() {
  QFETCH(int, column);
  QFETCH(int, line);
  QFETCH(bool, dollarBreaks);
  QFETCH(bool, hashBreaks);
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine, QStringLiteral("srcHtml"));
  TSrcWebHighlighter extra(TSrcWebMode::Html, &engine, QStringLiteral("srcHtmlExtra"));
  html.SetActiveHighlighterSwitch(true);
  TformChild child;
  child.srcEdit->SetHighlighter(&html);
  child.srcEditExtra->SetHighlighter(&extra);
  child.srcEdit->SetText(QStringLiteral("<p id=\"a\">text</p><style>\n"
                                        "p #a { color: red }</style>\n"
                                        "<?php $x = 1; ?>\n"
                                        "<script>var y = 2;</script>"));
  child.srcEdit->SetCaretXY(BufferCoord(column, line));
  child.srcEditStatusChange(child.srcEdit, scCaretY);
  QCOMPARE(html.IsWordBreakChar(u'$'), dollarBreaks);
  QCOMPARE(html.IsWordBreakChar(u'#'), hashBreaks);
  // Activation gives the dimming switch the language at the caret.
  child.UpdateCaretLanguage();
  // The highlighter must hold the same language that the window last found at the caret.
  QCOMPARE(html.ActiveLanguage(), child.LastCaretLanguage());
  child.srcEdit->SetHighlighter(nullptr);
  child.srcEditExtra->SetHighlighter(nullptr);
}

QTEST_MAIN(ChildTest)
#include "Child_test.moc"
