// Tests of the highlighter themes, the options' Highlighter page and the main window's theme loading.
#include "DocumentTestSupport.h"

#include "app/uMain.h"
#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uHighlighterThemes.h"
#include "settings/uOptionsHighlighter.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList ComboTexts(const QComboBox *combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

// Every colour and style of a highlighter, by attribute name.
QStringList AttributeValues(const TSrcCustomHighlighter &h) {
  QStringList values;
  for (int i = 0; i < h.GetAttribCount(); ++i) {
    const TSrcHighlighterAttributes *a = h.GetAttribute(i);
    // Joining name, both colours and style into one string per attribute means two highlighters
    // compare equal only if they hold the same attributes in the same order, and a failed
    // comparison shows which value differs.
    values << QStringLiteral("%1|%2|%3|%4").arg(a->Name()).arg(a->Foreground()).arg(a->Background()).arg(a->Style());
  }
  return values;
}

// Opens the file anew for each call, so the result is what was written there and not what a page
// holds in memory. A missing entry gives -1.
TColor StoredForeground(const QString &file, const QString &attribute) {
  return TColor(TMemIniFile(file).ReadInteger(attribute, QStringLiteral("Foreground"), -1));
}

}  // namespace

// Most tests build the page on the user data folder that init() prepares and call the page's
// handlers directly. Modal dialogs are answered by the function installed in init(), so a test
// queues its replies in FColors or FFixture.Replies before the call that opens the dialog.
class OptionsHighlighterTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void themesAreListedByFolderName();
  void savedThemeReloadsExactly();
  void highlighterChoiceListsItsAttributes_data();
  void highlighterChoiceListsItsAttributes();
  void samplesShowEveryListedAttribute_data();
  void samplesShowEveryListedAttribute();
  void phpEditsItsOwnExtensionKey();
  void smartyHidesTheAttributeControls();
  void colourChangeSurvivesRefusedThemeChange();
  void resetLoadsOriginalsAndOnlySaveWritesThem();
  void styleBoxesAndTransparencyEditTheAttribute();
  void caretSelectsTheAttributeUnderIt();
  void editShowsInThePreview();
  void versionsAndDelimitersAreSaved();
  void startUpLoadsAllFiveFilesAndSaveReachesOpenDocuments();
  void ownHighlightingNameIsResetAtEveryLoad();

private:
  // Takes a path relative to the standard theme, so "originals/sql.dat" reaches the original files
  // below it as well.
  QString Theme(const QString &file) const { return UserDataPath(QStringLiteral("highlighters/standard/") + file); }
  // A second theme "zweite", a copy of the standard theme under another title.
  void AddSecondTheme();
  // The next colour chooser answers OK with `color`.
  void AnswerColor(const QColor &color) { FColors << color; }

  TMainWindowFixture FFixture;
  // Answers for colour choosers, used from the front. They are kept apart from FFixture.Replies
  // because a colour is handed over through the dialog itself and not through the reply.
  QList<QColor> FColors;
};

void OptionsHighlighterTest::init() {
  QVERIFY(FFixture.Prepare());
  TSrcWebEngine::SetDataFolder(ProgramDir() + QStringLiteral("originals/data/"));
  FColors.clear();
  // Runs in place of showing a dialog. Each request is recorded first, so tests can check the
  // number, kind and text of the questions afterwards, colour choosers included.
  SetModalAnswerer([this](const TModalRequest &request) -> std::optional<TModalReply> {
    FFixture.Requests << request;
    // The cast gives null for a request without a dialog, such as a message box, which then falls
    // through to the queued replies below.
    if (auto *chooser = qobject_cast<QColorDialog *>(request.Dialog)) {
      // A chooser nobody prepared for is cancelled with 2, so it cannot change an attribute by
      // accident.
      if (FColors.isEmpty())
        return TModalReply{2};
      // The colour has to be set before 1 is returned, because the caller reads it from the dialog
      // once it is accepted.
      chooser->setCurrentColor(FColors.takeFirst());
      return TModalReply{1};
    }
    // Without a queued reply the answer is 2, which is Cancel. The tests queue 6 to agree to a
    // question and 7 to refuse it.
    return FFixture.Replies.isEmpty() ? TModalReply{2} : FFixture.Replies.takeFirst();
  });
}

void OptionsHighlighterTest::cleanup() { FFixture.Release(); }

// Must run before the page is built, since the page lists the themes in its constructor. A failing
// QVERIFY in here normally leaves only this helper; the calling test goes on, though it is marked
// as failed.
void OptionsHighlighterTest::AddSecondTheme() {
  QVERIFY(CopyFolderTree(UserDataPath(QStringLiteral("highlighters/standard")),
                         UserDataPath(QStringLiteral("highlighters/zweite"))));
  QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("highlighters/zweite/highlighter.dat")),
                            {"[de]", "Title=Zweite"}));
  // A different comment colour, so loading the theme shows.
  TMemIniFile sql(UserDataPath(QStringLiteral("highlighters/zweite/sql.dat")));
  // This value is the one colour that tells the two themes apart;
  // colourChangeSurvivesRefusedThemeChange looks for it after switching.
  sql.WriteInteger(QStringLiteral("Comment"), QStringLiteral("Foreground"), 0x123456);
  QVERIFY(sql.UpdateFile());
}

// Lays out one folder for each rule of the listing: "notheme" lacks a highlighter.dat and is left
// out, ".hidden" is left out although it has one, and "file.dat" is a plain file beside the
// folders.
void OptionsHighlighterTest::themesAreListedByFolderName() {
  const QString root = UserDataPath(QStringLiteral("highlighters/"));
  for (const char *folder : {"zeta", ".hidden", "notheme", "alpha"})
    QVERIFY(QDir().mkpath(root + QLatin1String(folder)));
  QVERIFY(WriteProgramLines(root + "zeta/highlighter.dat", {"[de]", "Title=Zeta", "[en]", "Title=Zed"}));
  QVERIFY(WriteProgramLines(root + ".hidden/highlighter.dat", {"[de]", "Title=Versteckt"}));
  // This theme has no [de] section. It stays in the list with an empty title when German is asked
  // for, rather than borrowing the English one.
  QVERIFY(WriteProgramLines(root + "alpha/highlighter.dat", {"[en]", "Title=Alpha"}));
  QVERIFY(WriteProgramLines(root + "file.dat", {"[de]"}));

  QStringList seen;
  for (const THighlighterTheme &theme : ListHighlighterThemes(root, QStringLiteral("de")))
    seen << theme.Folder + QLatin1Char('=') + theme.Title;
  // The order follows the folder names, and zeta shows its German title although "Zed" is there
  // too.
  QCOMPARE(seen, QStringList({"alpha=", "standard=Standard", "zeta=Zeta"}));

  TOptionsHighlighterPage page({});
  // The result is the row of the folder passed in: alpha is 0, standard 1 and zeta 2. The
  // comparison respects case, so "Zeta" finds nothing and gives -1.
  QCOMPARE(page.ListHighlighterThemes(QStringLiteral("zeta")), 2);
  QCOMPARE(page.ListHighlighterThemes(QStringLiteral("Zeta")), -1);
  QCOMPARE(page.comboBoxHighlighterThemes->itemData(1).value<THighlighter>().Folder, QStringLiteral("standard"));
}

void OptionsHighlighterTest::savedThemeReloadsExactly() {
  TOptionsHighlighterPage page({});
  // The values cover the cases that could get lost on the way through a file: clNone as foreground
  // and as background, plain colours, and two styles combined in one attribute.
  page.srcSql->GetAttribute(0)->SetForeground(clNone);
  page.srcSql->GetAttribute(1)->SetBackground(0x00ABCDEF);
  page.srcXml->GetAttribute(0)->SetStyle(fsBold | fsStrikeOut);
  page.srcGeneral->GetAttribute(0)->SetForeground(0x0000FF);
  page.srcHtml->FindAttribute(QStringLiteral("Css: Selector"))->SetBackground(clNone);
  page.srcHtml->FindAttribute(QStringLiteral("Css: Selector"))->SetForeground(0x010203);
  const QString dir = UserDataPath(QStringLiteral("highlighters/kopie/"));
  // Nothing here creates the folder "kopie" beforehand, so the save has to do it.
  QVERIFY(SaveHighlighterTheme(dir, {{page.srcHtml}, page.srcSql, page.srcXml, page.srcIni, page.srcGeneral}));

  // Fresh highlighters take the loaded values, so equality can come only from the files. The
  // engine is declared before the highlighter that points to it and is therefore destroyed after
  // it.
  TSrcWebEngine engine;
  TSrcWebHighlighter html(TSrcWebMode::Html, &engine);
  TSrcSqlHighlighter sql;
  TSrcXmlHighlighter xml;
  TSrcIniHighlighter ini;
  TSrcGeneralHighlighter general;
  LoadHighlighterTheme(dir, {{&html}, &sql, &xml, &ini, &general});
  QCOMPARE(AttributeValues(html), AttributeValues(*page.srcHtml));
  QCOMPARE(AttributeValues(sql), AttributeValues(*page.srcSql));
  QCOMPARE(AttributeValues(xml), AttributeValues(*page.srcXml));
  QCOMPARE(AttributeValues(ini), AttributeValues(*page.srcIni));
  QCOMPARE(AttributeValues(general), AttributeValues(*page.srcGeneral));

  // A folder where a file would go makes the save fail and say so.
  QVERIFY(QFile::remove(dir + "xml.dat"));
  // A directory of that name cannot be opened for writing, which makes this one file fail while
  // the theme folder itself stays usable.
  QVERIFY(QDir().mkpath(dir + "xml.dat"));
  QVERIFY(!page.SaveThemeFiles(QStringLiteral("kopie")));
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.contains(QStringLiteral("xml.dat")));
}

// HTML and PHP share the object srcHtml and differ only in the prefix of the attributes they list.
// Entry 4 is missing because it shows no attributes; smartyHidesTheAttributeControls covers it.
void OptionsHighlighterTest::highlighterChoiceListsItsAttributes_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("highlighter");
  QTest::newRow("HTML") << 0 << "ML: " << "srcHtml";
  QTest::newRow("PHP") << 1 << "Php: " << "srcHtml";
  QTest::newRow("CSS") << 2 << "Css: " << "srcCss";
  QTest::newRow("Javascript") << 3 << "Es: " << "srcJavascript";
  QTest::newRow("SQL") << 5 << "" << "srcSql";
  QTest::newRow("own") << 8 << "" << "srcGeneral";
}

void OptionsHighlighterTest::highlighterChoiceListsItsAttributes() {
  QFETCH(int, entry);
  QFETCH(QString, prefix);
  QFETCH(QString, highlighter);
  TOptionsHighlighterPage page({});
  page.comboBoxHighlighter->setCurrentIndex(entry);
  // The handler is called explicitly after the index is set, here and in the other tests, so that
  // the choice takes effect whatever signal the box is wired to.
  page.DoChooseHighlighter();
  TSrcCustomHighlighter *shown = page.CurrentHighlighter();
  QCOMPARE(shown->Name(), highlighter);
  QCOMPARE(page.srcEditHighlighter->Highlighter(), shown);

  QStringList expected;
  QList<int> indexes;
  // Rebuilds the expected list from the highlighter itself. With the prefix "Css: ", the attribute
  // "Css: Selector" is listed as "Selector"; an empty prefix keeps every name whole.
  for (int i = 0; i < shown->GetAttribCount(); ++i) {
    const QString name = shown->GetAttribute(i)->Name();
    if (prefix.isEmpty() || name.startsWith(prefix)) {
      expected << name.mid(prefix.size());
      // The row's data must be the attribute's index within the highlighter, not the row number.
      // The two differ as soon as the prefix filter skips an attribute.
      indexes << i;
    }
  }
  // PHP gets two more rows for attributes that belong to the engine and are not among those
  // counted by GetAttribCount(). Marker values stand in for their index.
  if (entry == 1) {
    expected << "Php Variable prefix" << "Php marker";
    indexes << kSpecialAttributeMarker0 << kSpecialAttributeMarker1;
  }
  // Comparing the texts first also settles the number of rows, so the loop below reads the data of
  // rows that exist.
  QCOMPARE(ComboTexts(page.comboBoxHighlighters), expected);
  for (int i = 0; i < indexes.size(); ++i)
    QCOMPARE(page.comboBoxHighlighters->itemData(i).toInt(), indexes[i]);
  // The page is never shown, so isVisible() would be false for each control. isVisibleTo() tells
  // whether the control would appear together with the page.
  QVERIFY(!page.labelHighlighterSmartyInfo->isVisibleTo(&page));
}

void OptionsHighlighterTest::samplesShowEveryListedAttribute_data() {
  QTest::addColumn<int>("entry");
  for (int entry : {0, 1, 2, 3, 5, 6, 7})
    QTest::newRow(qPrintable(QString::number(entry))) << entry;
}

// Scans the sample text of the chosen highlighter and collects the attributes its tokens carry. An
// attribute that is listed but never seen could not be judged in the preview, nor be picked by
// clicking on it.
void OptionsHighlighterTest::samplesShowEveryListedAttribute() {
  QFETCH(int, entry);
  TOptionsHighlighterPage page({});
  page.comboBoxHighlighter->setCurrentIndex(entry);
  page.DoChooseHighlighter();
  const TSrcCustomHighlighter *shown = page.CurrentHighlighter();
  QSet<QString> seen;
  // The range returned for one line is passed on to the next, so constructs that span several
  // lines are scanned as they are in the editor.
  TSrcRange range = shown->InitialRange();
  for (const QString &line : page.srcEditHighlighter->Text().split(QStringLiteral("\r\n"))) {
    TSrcTokenList tokens;
    range = shown->ScanLine(line, range, tokens);
    for (const TSrcToken &token : tokens)
      if (token.Attribute)
        seen << token.Attribute->Name();
  }
  QStringList missing;
  for (int i = 0; i < page.comboBoxHighlighters->count(); ++i) {
    const QString listed = page.comboBoxHighlighters->itemText(i);
    const char *const prefixes[4] = {"ML: ", "Php: ", "Css: ", "Es: "};
    // The special rows are recognised by their data, which starts at kSpecialAttributeMarker0.
    // Their tokens carry names beginning with "Special: " instead of the language's prefix.
    const bool special = page.comboBoxHighlighters->itemData(i).toInt() >= kSpecialAttributeMarker0;
    // Entries 0 to 3 match the positions in the prefix table. The later ones have no prefix, and
    // the test for entry < 4 keeps them from reading past its end.
    const QString prefix = special ? QStringLiteral("Special: ") : entry < 4 ? QLatin1String(prefixes[entry]) : QString();
    // The scanner marks no PHP or JavaScript errors, so no sample can show them.
    const bool unused = (entry == 1 || entry == 3) && listed == QLatin1String("Error");
    if (!unused && !seen.contains(prefix + listed))
      missing << listed;
  }
  // The message names the attributes that were not found, so a failure shows what the sample text
  // has to gain.
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void OptionsHighlighterTest::phpEditsItsOwnExtensionKey() {
  // Written before the page is built, because the page reads the extensions in its constructor.
  QVERIFY(WriteProgramLines(UserDataPath(QStringLiteral("highlighters/extensions.dat")),
                            {"[Extensions]", "srcHtml=htm;html", "srcPhp=php"}));
  TOptionsHighlighterPage page({});
  QCOMPARE(page.editHighlightersExt->text(), QStringLiteral("htm;html"));
  page.comboBoxHighlighter->setCurrentIndex(1);
  page.DoChooseHighlighter();
  QCOMPARE(page.editHighlightersExt->text(), QStringLiteral("php"));
  // The text is stored as typed, with its blank and the closing semicolon. The HTML key must stay
  // untouched even though both entries use srcHtml.
  page.editHighlightersExt->setText(QStringLiteral("php; inc;"));
  QCOMPARE(page.Extensions().ReadString("Extensions", "srcPhp", QString()), QStringLiteral("php; inc;"));
  QCOMPARE(page.Extensions().ReadString("Extensions", "srcHtml", QString()), QStringLiteral("htm;html"));
  // The special attributes are edited on the engine.
  page.comboBoxHighlighters->setCurrentIndex(page.comboBoxHighlighters->count() - 1);
  // The row chosen above is the last one, "Php marker", which is special attribute 1 of the
  // engine.
  AnswerColor(QColor(0x10, 0x20, 0x30));
  page.DoChangeHighlighterForeground();
  // A TColor keeps red in the lowest byte, so red 0x10, green 0x20 and blue 0x30 become 0x302010.
  QCOMPARE(page.srcHtml->Engine()->SpecialAttribute(1)->Foreground(), TColor(0x302010));

  // Nothing reaches the disk before the save.
  const QString file = UserDataPath(QStringLiteral("highlighters/extensions.dat"));
  QVERIFY(!ReadBytes(file).contains("inc"));
  QVERIFY(page.SaveExtensions());
  QCOMPARE(TMemIniFile(file).ReadString("Extensions", "srcPhp", QString()), QStringLiteral("php; inc;"));
}

void OptionsHighlighterTest::smartyHidesTheAttributeControls() {
  TOptionsHighlighterPage page({});
  page.comboBoxHighlighter->setCurrentIndex(4);
  page.DoChooseHighlighter();
  QVERIFY(page.labelHighlighterSmartyInfo->isVisibleTo(&page));
  for (QWidget *w : std::initializer_list<QWidget *>{page.comboBoxHighlighters, page.panelHighlighterForeground,
                                                     page.buttonHighlighterBackground, page.checkBoxHighlighterBold})
    QVERIFY(!w->isVisibleTo(&page));
  QCOMPARE(page.comboBoxHighlighters->count(), 0);
  // Going back to an ordinary highlighter must undo the hiding, otherwise the controls would stay
  // lost after one visit to Smarty.
  page.comboBoxHighlighter->setCurrentIndex(5);
  page.DoChooseHighlighter();
  QVERIFY(!page.labelHighlighterSmartyInfo->isVisibleTo(&page));
  QVERIFY(page.comboBoxHighlighters->isVisibleTo(&page));
}

// Switching themes with unsaved edits asks first. Refusing must restore the old selection and keep
// the edit; agreeing drops the edit and loads the other theme.
void OptionsHighlighterTest::colourChangeSurvivesRefusedThemeChange() {
  AddSecondTheme();
  TOptionsHighlighterPage page({});
  QCOMPARE(ComboTexts(page.comboBoxHighlighterThemes), QStringList({"Standard", "Zweite"}));
  page.comboBoxHighlighter->setCurrentIndex(5);
  page.DoChooseHighlighter();
  page.comboBoxHighlighters->setCurrentIndex(page.comboBoxHighlighters->findText("Comment"));
  AnswerColor(QColor(0xFF, 0, 0));
  page.DoChangeHighlighterForeground();
  TSrcHighlighterAttributes *comment = page.srcSql->FindAttribute("Comment");
  QCOMPARE(comment->Foreground(), TColor(0x0000FF));
  QVERIFY(page.HighlighterChanged());

  // Refused with 7: the box goes back to row 0, because otherwise it would name a theme whose
  // colours are not the ones being edited.
  FFixture.Replies << TModalReply{7};
  page.comboBoxHighlighterThemes->setCurrentIndex(1);
  page.DoChooseTheme();
  QCOMPARE(FFixture.Requests.last().Kind, TModalRequest::MessageBox);
  QVERIFY(FFixture.Requests.last().Text.startsWith(QStringLiteral("Die Änderungen am aktuell gewählten Highlighter-Thema")));
  QCOMPARE(page.comboBoxHighlighterThemes->currentIndex(), 0);
  QCOMPARE(comment->Foreground(), TColor(0x0000FF));

  // Agreed with 6: the comment colour now comes from the second theme's sql.dat, and the fresh
  // values no longer count as changed.
  FFixture.Replies << TModalReply{6};
  page.comboBoxHighlighterThemes->setCurrentIndex(1);
  page.DoChooseTheme();
  QCOMPARE(page.srcSql->FindAttribute("Comment")->Foreground(), TColor(0x123456));
  QVERIFY(!page.HighlighterChanged());
  // The save writes into the theme selected now.
  TMemIniFile settings;
  // The setting holds the folder name "zweite", not the title "Zweite" shown in the box. The same
  // name is returned so that it can be passed on to SaveThemeFiles.
  QCOMPARE(page.SaveThemeSetting(settings), QStringLiteral("zweite"));
  QCOMPARE(settings.ReadString("Other", "HighlighterTheme", QString()), QStringLiteral("zweite"));
}

void OptionsHighlighterTest::resetLoadsOriginalsAndOnlySaveWritesThem() {
  TMemIniFile sql(Theme("sql.dat"));
  sql.WriteInteger(QStringLiteral("Comment"), QStringLiteral("Foreground"), 0x654321);
  QVERIFY(sql.UpdateFile());
  const TColor original = StoredForeground(Theme("originals/sql.dat"), "Comment");
  // If the original colour happened to equal the changed one, the checks after the reset would
  // pass without proving anything.
  QVERIFY(original != TColor(0x654321));
  // Taken after the changed colour has been written, so the later comparison shows that the reset
  // itself left the file alone.
  const QByteArray before = ReadBytes(Theme("sql.dat"));

  TOptionsHighlighterPage page({});
  QCOMPARE(page.srcSql->FindAttribute("Comment")->Foreground(), TColor(0x654321));
  FFixture.Replies << TModalReply{7};
  page.DoHighlighterReset();
  QCOMPARE(page.srcSql->FindAttribute("Comment")->Foreground(), TColor(0x654321));
  QVERIFY(!page.HighlighterChanged());

  // Agreeing loads the original values into the page and marks it as changed, since they still
  // have to be saved.
  FFixture.Replies << TModalReply{6};
  page.DoHighlighterReset();
  QVERIFY(FFixture.Requests.last().Text.contains(QStringLiteral("zurücksetzen")));
  QCOMPARE(page.srcSql->FindAttribute("Comment")->Foreground(), original);
  QVERIFY(page.HighlighterChanged());
  // Cancelling the dialog now would leave the file as it was.
  QCOMPARE(ReadBytes(Theme("sql.dat")), before);

  QVERIFY(page.SaveThemeFiles(QStringLiteral("standard")));
  QCOMPARE(StoredForeground(Theme("sql.dat"), "Comment"), original);
}

void OptionsHighlighterTest::styleBoxesAndTransparencyEditTheAttribute() {
  TOptionsHighlighterPage page({});
  page.comboBoxHighlighter->setCurrentIndex(2);
  page.DoChooseHighlighter();
  page.comboBoxHighlighters->setCurrentIndex(page.comboBoxHighlighters->findText("Selector"));
  TSrcHighlighterAttributes *selector = page.srcCss->FindAttribute("Css: Selector");
  QCOMPARE(page.checkBoxHighlighterBold->isChecked(), bool(selector->Style() & fsBold));
  // Filling the boxes from the attribute sets them by program, which must not count as an edit by
  // the user.
  QVERIFY(!page.HighlighterChanged());
  page.checkBoxHighlighterBold->setChecked(false);
  page.checkBoxHighlighterStrikeOut->setChecked(true);
  QCOMPARE(selector->Style(), TFontStyles(fsStrikeOut));
  // The panel passed in tells the handler which colour to clear; here that is the foreground.
  page.popupTransparentSetClick(page.panelHighlighterForeground);
  QCOMPARE(selector->Foreground(), clNone);
  QCOMPARE(page.panelHighlighterForeground->text(), QStringLiteral("clNone"));
  QVERIFY(page.HighlighterChanged());

  // Showing another attribute fills the boxes without editing it.
  page.comboBoxHighlighters->setCurrentIndex(page.comboBoxHighlighters->findText("Comment"));
  // If filling the boxes were taken for an edit, the style of "Comment" would have been written
  // into an attribute here.
  QCOMPARE(selector->Style(), TFontStyles(fsStrikeOut));
  QCOMPARE(page.checkBoxHighlighterStrikeOut->isChecked(),
           bool(page.srcCss->FindAttribute("Css: Comment")->Style() & fsStrikeOut));
}

void OptionsHighlighterTest::caretSelectsTheAttributeUnderIt() {
  TOptionsHighlighterPage page({});
  page.comboBoxHighlighter->setCurrentIndex(2);
  page.DoChooseHighlighter();
  page.srcEditHighlighter->SetText(QStringLiteral("body {\n  color: red;\n}"));
  page.srcEditHighlighter->SetCaretXY(TBufferCoord(3, 2));
  QCOMPARE(page.comboBoxHighlighters->currentText(), QStringLiteral("Property"));
  page.srcEditHighlighter->SetCaretXY(TBufferCoord(2, 1));
  QCOMPARE(page.comboBoxHighlighters->currentText(), QStringLiteral("Selector"));
  QCOMPARE(page.checkBoxHighlighterBold->isChecked(),
           bool(page.srcCss->FindAttribute("Css: Selector")->Style() & fsBold));
}

void OptionsHighlighterTest::editShowsInThePreview() {
  TOptionsHighlighterPage page({});
  page.resize(700, 500);
  page.comboBoxHighlighter->setCurrentIndex(5);
  page.DoChooseHighlighter();
  page.srcEditHighlighter->SetText(QStringLiteral("SELECT SELECT SELECT"));
  page.comboBoxHighlighters->setCurrentIndex(page.comboBoxHighlighters->findText("Reserved Word"));
  QVERIFY(page.comboBoxHighlighters->currentIndex() >= 0);
  // Counts pixels of exactly this green in a rendering of the preview. Smoothed glyph edges have
  // mixed colours and are not counted, so the test below asks for a minimum instead of an exact
  // number.
  const auto countGreen = [&page] {
    const QImage image = page.srcEditHighlighter->grab().toImage();
    int green = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(0, 0xFF, 0))
          ++green;
    return green;
  };
  // Shows that no green is there beforehand, so what is found later comes from the edited
  // attribute.
  QCOMPARE(countGreen(), 0);
  AnswerColor(QColor(0, 0xFF, 0));
  page.DoChangeHighlighterForeground();
  QVERIFY(countGreen() > 20);
}

void OptionsHighlighterTest::versionsAndDelimitersAreSaved() {
  THighlighterPageSettings settings;
  settings.VersionHtml = 4;
  settings.SmartyBegin = QStringLiteral("{{");
  TOptionsHighlighterPage page(settings);
  QVERIFY(page.srcHtml->Engine()->XmlMode());
  QCOMPARE(page.srcHtml->Engine()->HtmlVersion(), int(whvHtml5));
  // Changing the box alone is enough here: the engine takes the new version over without a call to
  // a handler.
  page.comboBoxHighlightingVersionHtml->setCurrentIndex(7);
  QVERIFY(!page.srcHtml->Engine()->XmlMode());
  QCOMPARE(page.srcHtml->Engine()->HtmlVersion(), int(whvXhtml10Frameset));
  page.comboBoxHighlightingVersionCss->setCurrentIndex(0);
  QCOMPARE(page.srcCss->Engine()->CssVersion(), int(wcvCss1));

  TMemIniFile ini;
  page.SaveVersionSettings(ini);
  // What is stored is the row of the box, written as text, and reading the settings back gives the
  // same row.
  QCOMPARE(ini.ReadString("Other", "HighlightingVersionHtml", QString()), QStringLiteral("7"));
  QCOMPARE(ini.ReadString("Other", "HighlightingVersionCss", QString()), QStringLiteral("0"));
  QCOMPARE(ini.ReadString("Other", "HighlightingSmartyBegin", QString()), QStringLiteral("{{"));
  QCOMPARE(ReadHighlighterPageSettings(ini).VersionHtml, 7);
  // An empty ini file shows the default that applies when no delimiter has been saved.
  QCOMPARE(ReadHighlighterPageSettings(TMemIniFile()).SmartyEnd, QStringLiteral("}"));
}

void OptionsHighlighterTest::startUpLoadsAllFiveFilesAndSaveReachesOpenDocuments() {
  TMemIniFile general(Theme("general.dat"));
  // Changed before the main window is asked for, so the window can have the colour only from
  // loading the theme as it starts.
  general.WriteInteger(QStringLiteral("Comment"), QStringLiteral("Foreground"), 0x0A0B0C);
  QVERIFY(general.UpdateFile());
  TformMain &main = FFixture.Main();
  QCOMPARE(main.srcGeneral->FindAttribute("Comment")->Foreground(), TColor(0x0A0B0C));

  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("page.html"), "<p>text</p>\r\n");
  QVERIFY(child);
  // The open document uses the main window's own highlighter object. New attribute values in that
  // object therefore reach the document without assigning a highlighter again.
  QCOMPARE(child->srcEdit->Highlighter(), main.srcHtml.get());
  TOptionsHighlighterPage page({});
  page.srcHtml->FindAttribute("ML: Tag name")->SetForeground(0x00C0FFEE & 0xFFFFFF);
  // The inner call stores the selected theme and returns its folder, which the outer call then
  // writes the files to.
  QVERIFY(page.SaveThemeFiles(page.SaveThemeSetting(*SettingsIni)));
  // The page edits highlighters of its own, so the main window sees the change only after it loads
  // the saved files again.
  main.ApplyHighlighterTheme(QStringLiteral("standard"));
  QCOMPARE(main.srcHtml->FindAttribute("ML: Tag name")->Foreground(), TColor(0xC0FFEE));
  QCOMPARE(main.srcHtmlExtra->FindAttribute("ML: Tag name")->Foreground(), TColor(0xC0FFEE));
}

void OptionsHighlighterTest::ownHighlightingNameIsResetAtEveryLoad() {
  TformMain &main = FFixture.Main();
  const QString named = FFixture.FilePath("named.txt");
  const QString unnamed = FFixture.FilePath("unnamed.txt");
  QVERIFY(WriteProgramLines(named, {"[Name]", "Meine Sprache", "[Key Words 3]", "drei"}));
  // Has no [Name] section, so loading it after the named file shows whether the earlier name is
  // left behind.
  QVERIFY(WriteProgramLines(unnamed, {"[Reserved Words]", "wort"}));
  WriteSettingText(*SettingsIni, "Other", "OwnHighlighting", named);
  main.LoadOwnHighlighting();
  // Entry 8 is the user's own highlighting. The keyword "drei" arrives in upper case.
  QCOMPARE(main.barOptionsHighlighter->itemText(8), QStringLiteral("Meine Sprache"));
  QCOMPARE(main.srcGeneral->KeyWordsEx3(), QStringList{"DREI"});
  WriteSettingText(*SettingsIni, "Other", "OwnHighlighting", unnamed);
  main.LoadOwnHighlighting();
  QCOMPARE(main.barOptionsHighlighter->itemText(8), QStringLiteral("Eigenes Highlighting"));
  // Loads the named file once more, so the empty path that follows has a name to reset and
  // keywords to leave alone.
  WriteSettingText(*SettingsIni, "Other", "OwnHighlighting", named);
  main.LoadOwnHighlighting();
  WriteSettingText(*SettingsIni, "Other", "OwnHighlighting", QString());
  main.LoadOwnHighlighting();
  QCOMPARE(main.barOptionsHighlighter->itemText(8), QStringLiteral("Eigenes Highlighting"));
  // Without a file the keyword lists stay as they were.
  QCOMPARE(main.srcGeneral->KeyWordsEx3(), QStringList{"DREI"});

  // The page's loader also takes the preview text.
  THighlighterPageSettings settings;
  // The sign at the start of each preview line is removed and protects leading blanks: "=
  // eingerückt" gives the indented word, and a lone "=" gives an empty line. Each line ends with a
  // line feed.
  QVERIFY(WriteProgramLines(named, {"[Preview Text]", "=    eingerückt", "=", "[Key Words 3]", "drei"}));
  settings.OwnHighlighting = named;
  TOptionsHighlighterPage page(settings);
  QCOMPARE(page.srcGeneral->GetSampleSource(), QStringLiteral("    eingerückt\n\n"));
  QCOMPARE(page.srcGeneral->KeyWordsEx3(), QStringList{"DREI"});
}

// Supplies main() with the QApplication that the widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(OptionsHighlighterTest)
#include "OptionsHighlighter_test.moc"
