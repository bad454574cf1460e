// Tests of the translation components and the language-file routines.
#include "services/hvMultiLanguage.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uDeleteEntry.h"
#include "services/uPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// A window with one named control of every kind the translator knows.
class TformSample : public QWidget {
  Q_OBJECT
public:
  // Builds the controls with German texts and translates at the end, so a test must set path and
  // language on the sync component before constructing the window.
  explicit TformSample(ThvMultiLanguageSync *sync) {
    setWindowTitle(QStringLiteral("Beispiel"));
    multiLanguage = new ThvMultiLanguage(this, sync);
    auto *layout = new QVBoxLayout(this);
    // The object name is the key looked up in the language file, with "_Hint" added for the
    // tooltip.
    const auto named = [](QObject *o, const char *name) { o->setObjectName(QLatin1String(name)); };
    buttonOk = new QPushButton(QStringLiteral("&OK"));
    named(buttonOk, "buttonOk");
    // An old hint on the controls lets the tests tell a hint that was replaced or cleared from one
    // that was left alone.
    buttonOk->setToolTip(QStringLiteral("Alter Hinweis"));
    checkBoxShow = new QCheckBox(QStringLiteral("Nicht mehr anzeigen"));
    named(checkBoxShow, "checkBoxShow");
    checkBoxShow->setToolTip(QStringLiteral("Alter Hinweis"));
    radioAll = new QRadioButton(QStringLiteral("Alle"));
    named(radioAll, "radioAll");
    labelText = new QLabel(QStringLiteral("Text"));
    named(labelText, "labelText");
    labelText->setToolTip(QStringLiteral("Bleibt"));
    groupBoxOptions = new QGroupBox(QStringLiteral("Optionen"));
    named(groupBoxOptions, "groupBoxOptions");
    // The tab widget itself stays unnamed: the caption of a tab is found by the name of its page,
    // here sheetGeneral.
    tabs = new QTabWidget;
    sheetGeneral = new QWidget;
    named(sheetGeneral, "sheetGeneral");
    tabs->addTab(sheetGeneral, QStringLiteral("Allgemein"));
    // This label has no name of its own. Being the buddy of editName ties it to that key, and the
    // hint goes to the edit; editPlain has no such label and is therefore skipped.
    labelName = new QLabel(QStringLiteral("Name:"));
    editName = new QLineEdit;
    named(editName, "editName");
    labelName->setBuddy(editName);
    editPlain = new QLineEdit;
    named(editPlain, "editPlain");
    editPlain->setToolTip(QStringLiteral("Bleibt"));
    toolBar = new QToolBar(QStringLiteral("Werkzeuge"));
    named(toolBar, "toolBar");
    actionSave = new QAction(QStringLiteral("Speichern"), this);
    named(actionSave, "actionSave");
    actionSave->setToolTip(QStringLiteral("Alter Hinweis"));
    toolBar->addAction(actionSave);
    menuFile = new QMenu(QStringLiteral("Datei"), this);
    named(menuFile, "menuFile");
    // Adding to the layout makes the window the parent of these controls, which were created
    // without one. This has to happen before Loaded so that they can be reached from the window.
    for (QWidget *w : std::initializer_list<QWidget *>{buttonOk, checkBoxShow, radioAll, labelText,
                                                      groupBoxOptions, tabs, labelName, editName,
                                                      editPlain, toolBar})
      layout->addWidget(w);
    // Must stay last: this call applies the current language to what has been built so far, and
    // the tests rely on it without calling TranslateOwner themselves.
    multiLanguage->Loaded();
  }
  // Plain pointers without deletes: the objects end up in the window's parent-child tree and are
  // destroyed with it.
  ThvMultiLanguage *multiLanguage;
  QPushButton *buttonOk;
  QCheckBox *checkBoxShow;
  QRadioButton *radioAll;
  QLabel *labelText, *labelName;
  QGroupBox *groupBoxOptions;
  QTabWidget *tabs;
  QWidget *sheetGeneral;
  QLineEdit *editName, *editPlain;
  QToolBar *toolBar;
  QAction *actionSave;
  QMenu *menuFile;
};

// A main window that owns the sync component and its own translator, as the program's does.
class TformSampleMain : public QWidget {
  Q_OBJECT
public:
  // The sync component comes first because the translator takes it as an argument. There is no
  // Loaded call here; the tests change the text of this window through SetLanguage on the sync
  // component.
  TformSampleMain() {
    multiLanguageSync = new ThvMultiLanguageSync(this);
    multiLanguage = new ThvMultiLanguage(this, multiLanguageSync);
    buttonOk = new QPushButton(QStringLiteral("&OK"), this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
  }
  ThvMultiLanguageSync *multiLanguageSync;
  ThvMultiLanguage *multiLanguage;
  QPushButton *buttonOk;
};

// Each test writes or picks language files, points a sync component at their folder, sets a
// language and then looks at windows built before or after that. Section names in the files equal
// the class names of the sample windows.
class MultiLanguageTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void getStringWithoutFileGivesDefault();
  void getString_data();
  void getString();
  void translateOwnerByKindOfControl();
  void nothingTranslatedInDefaultLanguage();
  void windowWithoutSectionKeepsItsTexts();
  void childWindowWithOwnTranslatorIsLeftAlone();
  void switchingLanguageFileChangesTexts();
  void missingFileKeepsLoadedTexts();
  void languageList();
  void shippedFilesHaveTheSameKeys();
  void windowsBuiltLaterAreTranslated();
  void languageChosenAtStart_data();
  void languageChosenAtStart();

private:
  // Writes one language file into the test folder, one entry of lines per line of the file.
  void WriteLng(const QString &name, const QStringList &lines);
  // The type Qt's file dialogs show for a text file.
  QString FileTypeInFileViews();
  QTemporaryDir FDir;
  // Path of FDir with "/" at the end, set anew by init.
  QString FFolder;
};

// A failing QVERIFY leaves only this helper: the calling test is marked as failed but runs on.
void MultiLanguageTest::WriteLng(const QString &name, const QStringList &lines) {
  QVERIFY(WriteProgramLines(FFolder + name, lines));
}

// Qt Test calls this before each test function and before each data row. Files such as de.lng or
// xx.lng from an earlier test are removed, then en.lng and fr.lng are written afresh.
void MultiLanguageTest::init() {
  QVERIFY(FDir.isValid());
  FFolder = FDir.path() + QStringLiteral("/");
  for (const QString &f : QDir(FFolder).entryList(QDir::Files))
    QFile::remove(FFolder + f);
  // Besides plain translations this holds the special cases: an empty caption (radioAll), a line
  // break marker, hints for kinds of control that ignore them, and no hint for buttonOk.
  WriteLng(QStringLiteral("en.lng"),
           {"[Infos]", "Name=English", "ID=en", "[TformSample]", "Title=Sample",
            "buttonOk=&Fine", "checkBoxShow=Never again", "checkBoxShow_Hint=Tick it",
            "radioAll=", "labelText=First$line_break$Second", "labelText_Hint=Ignored",
            "groupBoxOptions=Options", "sheetGeneral=General", "editName=Name:",
            "editName_Hint=Your name", "editPlain=Plain", "editPlain_Hint=Ignored",
            "toolBar=Tools", "toolBar_Hint=More", "actionSave=Save", "actionSave_Hint=Saves",
            "menuFile=File", "[TformSampleMain]", "buttonOk=Main OK"});
  // Deliberately sparse: one button per window, so the title has no French text and must stay
  // German.
  WriteLng(QStringLiteral("fr.lng"),
           {"[Infos]", "Name=Français", "ID=fr", "[TformSample]", "buttonOk=&D'accord",
            "[TformSampleMain]", "buttonOk=Principal"});
}

void MultiLanguageTest::getStringWithoutFileGivesDefault() {
  ThvMultiLanguageSync sync;
  TformSample form(&sync);
  QCOMPARE(sync.Language(), QStringLiteral("de"));
  // The %s must come back untouched, since GetString does not fill in placeholders.
  const QString def = QStringLiteral("Datei '%s' konnte nicht gefunden werden");
  QCOMPARE(form.multiLanguage->GetString(QStringLiteral("FileNotFound"), def), def);
  // Without a sync component every text is its default too.
  ThvMultiLanguage lonely(&form, nullptr);
  // Sets null explicitly, so the check does not depend on what the constructor does with a null
  // argument. Being declared after form, lonely is destroyed first, while its owner still exists.
  lonely.SetSyncCompo(nullptr);
  QCOMPARE(lonely.GetString(QStringLiteral("FileNotFound"), def), def);
  // The marker is replaced in default texts as well, and by a carriage return plus line feed.
  QCOMPARE(lonely.GetString(QStringLiteral("Two"), QStringLiteral("a$line_break$b")),
           QStringLiteral("a\r\nb"));
}

// The search goes from [TformSample_Special] to [General] to the default passed in. The first
// value that is not blank wins.
void MultiLanguageTest::getString_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("expected");
  QTest::newRow("special wins over general") << "Both" << "from special";
  // Three blanks in the special section count as no value, so the search goes on.
  QTest::newRow("blank special falls through") << "BlankSpecial" << "from general";
  QTest::newRow("general only") << "GeneralOnly" << "from general";
  QTest::newRow("missing everywhere") << "Missing" << "Vorgabe";
  // A blank in one section and a tab in the other: both are treated as missing.
  QTest::newRow("blank everywhere") << "BlankBoth" << "Vorgabe";
  // Blanks matter only for deciding whether a value is there; a value that counts is returned
  // untrimmed.
  QTest::newRow("blanks at the ends kept") << "Padded" << "  x ";
  QTest::newRow("line break") << "Break" << "one\r\ntwo";
  QTest::newRow("line break in default") << "Missing2" << "a\r\nb";
  QTest::newRow("key case ignored") << "both" << "from special";
}

void MultiLanguageTest::getString() {
  QFETCH(QString, key);
  QFETCH(QString, expected);
  WriteLng(QStringLiteral("xx.lng"),
           {"[Infos]", "Name=X", "ID=xx", "[TformSample_Special]", "Both=from special",
            "BlankSpecial=   ", "BlankBoth= ", "Padded=  x ", "Break=one$line_break$two",
            "[General]", "Both=from general", "BlankSpecial=from general",
            "GeneralOnly=from general", "BlankBoth=\t"});
  // The order matters: the folder must be known and xx.lng written before SetLanguage loads it,
  // and the window comes last.
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(FFolder);
  sync.SetLanguage(QStringLiteral("xx"));
  TformSample form(&sync);
  // Only the Missing2 row needs a default with a marker in it; the other rows share a plain one
  // that shows up when nothing was found.
  const QString def = key == QLatin1String("Missing2") ? QStringLiteral("a$line_break$b")
                                                       : QStringLiteral("Vorgabe");
  QCOMPARE(form.multiLanguage->GetString(key, def), expected);
}

void MultiLanguageTest::translateOwnerByKindOfControl() {
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(FDir.path());  // no trailing "/": it is added
  sync.SetLanguage(QStringLiteral("en"));
  TformSample form(&sync);

  QCOMPARE(form.windowTitle(), QStringLiteral("Sample"));
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&Fine"));
  QCOMPARE(form.buttonOk->toolTip(), QString());  // no hint in the file clears it
  QCOMPARE(form.checkBoxShow->text(), QStringLiteral("Never again"));
  QCOMPARE(form.checkBoxShow->toolTip(), QStringLiteral("Tick it"));
  QCOMPARE(form.radioAll->text(), QStringLiteral("Alle"));  // empty caption keeps German
  // Controls get a plain line feed, unlike the result of GetString, which has "\r\n" for the same
  // marker.
  QCOMPARE(form.labelText->text(), QStringLiteral("First\nSecond"));
  QCOMPARE(form.labelText->toolTip(), QStringLiteral("Bleibt"));  // labels keep their hint
  QCOMPARE(form.groupBoxOptions->title(), QStringLiteral("Options"));
  QCOMPARE(form.tabs->tabText(0), QStringLiteral("General"));
  QCOMPARE(form.labelName->text(), QStringLiteral("Name:"));
  QCOMPARE(form.editName->toolTip(), QStringLiteral("Your name"));
  QCOMPARE(form.editPlain->toolTip(), QStringLiteral("Bleibt"));  // an edit without label is no kind
  QCOMPARE(form.toolBar->windowTitle(), QStringLiteral("Tools"));
  // Qt gives this object name to the button that opens the hidden part of a tool bar. The
  // toolbar's hint belongs there, and the check below keeps a null pointer from being used.
  auto *chevron = form.toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
  QVERIFY(chevron);
  QCOMPARE(chevron->toolTip(), QStringLiteral("More"));
  QCOMPARE(form.actionSave->text(), QStringLiteral("Save"));
  QCOMPARE(form.actionSave->toolTip(), QStringLiteral("Saves"));
  QCOMPARE(form.menuFile->title(), QStringLiteral("File"));
}

void MultiLanguageTest::nothingTranslatedInDefaultLanguage() {
  // The file exists and differs from the built-in texts on purpose: "Anders" showing up would mean
  // that German had been translated.
  WriteLng(QStringLiteral("de.lng"),
           {"[Infos]", "Name=Deutsch", "ID=de", "[TformSample]", "Title=Anders",
            "buttonOk=Anders"});
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(FFolder);
  sync.SetLanguage(QStringLiteral("de"));
  TformSample form(&sync);
  QCOMPARE(form.windowTitle(), QStringLiteral("Beispiel"));
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&OK"));
  QCOMPARE(form.buttonOk->toolTip(), QStringLiteral("Alter Hinweis"));
  // An empty language translates nothing either.
  sync.SetLanguage(QString());
  // Called directly so that a translation pass really runs with the empty language, rather than
  // none running at all.
  form.multiLanguage->TranslateOwner();
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&OK"));
}

void MultiLanguageTest::windowWithoutSectionKeepsItsTexts() {
  // The key buttonOk is there but under another window's section, so "No" must not reach this
  // window.
  WriteLng(QStringLiteral("xx.lng"), {"[Infos]", "Name=X", "ID=xx", "[TformOther]", "buttonOk=No"});
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(FFolder);
  sync.SetLanguage(QStringLiteral("xx"));
  TformSample form(&sync);
  QCOMPARE(form.windowTitle(), QStringLiteral("Beispiel"));
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&OK"));
  QCOMPARE(form.groupBoxOptions->title(), QStringLiteral("Optionen"));
}

void MultiLanguageTest::childWindowWithOwnTranslatorIsLeftAlone() {
  WriteLng(QStringLiteral("xx.lng"), {"[Infos]", "Name=X", "ID=xx", "[TformSampleMain]",
                                      "buttonOk=Main OK", "buttonSample=Wrong"});
  TformSampleMain main;
  // Built while the language is still the default, so its button keeps "&OK" until the switch
  // below.
  auto *child = new TformSample(main.multiLanguageSync);
  // Makes main the owner, which also deletes the child; the Qt::Window flag keeps it a window of
  // its own instead of an embedded control.
  child->setParent(&main, Qt::Window);
  // The new name matches a key in the main window's section. If the pass over main went down into
  // the child, this button would read "Wrong".
  child->buttonOk->setObjectName(QStringLiteral("buttonSample"));
  main.multiLanguageSync->SetIniFilesPath(FFolder);
  main.multiLanguageSync->SetLanguage(QStringLiteral("xx"));
  QCOMPARE(main.buttonOk->text(), QStringLiteral("Main OK"));
  QCOMPARE(child->buttonOk->text(), QStringLiteral("&OK"));
}

void MultiLanguageTest::switchingLanguageFileChangesTexts() {
  TformSampleMain main;
  main.multiLanguageSync->SetIniFilesPath(FFolder);
  main.multiLanguageSync->SetLanguage(QStringLiteral("en"));
  QCOMPARE(main.buttonOk->text(), QStringLiteral("Main OK"));
  // Needs no call after construction: it takes the language that is set at the time it is built.
  TformSample form(main.multiLanguageSync);
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&Fine"));

  main.multiLanguageSync->SetLanguage(QStringLiteral("fr"));
  QCOMPARE(main.buttonOk->text(), QStringLiteral("Principal"));  // the main window at once
  // A new window shows that the French file has replaced the English one, and that English texts
  // do not linger where French has none.
  TformSample later(main.multiLanguageSync);
  QCOMPARE(later.buttonOk->text(), QStringLiteral("&D'accord"));
  QCOMPARE(later.windowTitle(), QStringLiteral("Beispiel"));  // fr has no title
}

void MultiLanguageTest::missingFileKeepsLoadedTexts() {
  ThvMultiLanguageSync sync;
  sync.SetIniFilesPath(FFolder);
  sync.SetLanguage(QStringLiteral("en"));
  // There is no zz.lng. The language is recorded as "zz" all the same, while the texts loaded for
  // "en" stay in use, so a window built now gets "&Fine".
  sync.SetLanguage(QStringLiteral("zz"));
  QCOMPARE(sync.Language(), QStringLiteral("zz"));
  TformSample form(&sync);
  QCOMPARE(form.buttonOk->text(), QStringLiteral("&Fine"));
}

void MultiLanguageTest::languageList() {
  WriteLng(QStringLiteral("a.lng"), {"[Infos]", "Name=Alpha", "ID=a"});
  WriteLng(QStringLiteral("b.lng"), {"[Infos]", "Name=Beta"});  // no ID: not offered
  WriteLng(QStringLiteral("c.lng"), {"[Infos]", "Name=Alpha", "ID=c"});
  WriteLng(QStringLiteral(".hidden.lng"), {"[Infos]", "Name=Hidden", "ID=h"});
  WriteLng(QStringLiteral("d.txt"), {"[Infos]", "Name=Delta", "ID=d"});
  // A folder with the right suffix must not be taken for a language file.
  QVERIFY(QDir().mkpath(FFolder + QStringLiteral("dir.lng")));

  // An entry put in beforehand shows that ListLanguages appends and does not clear the list.
  QStringList names{QStringLiteral("kept")};
  ListLanguages(FFolder, names);
  // Sorting makes the comparison independent of the order in which files are found. The lower-case
  // "kept" sorts after the capitals.
  names.sort();
  QCOMPARE(names, QStringList({"Alpha", "Alpha", "English", "Français", "Hidden", "kept"}));
  // Two files are called Alpha; the ID from c.lng is returned, not the one from a.lng. The lookups
  // below show that case matters and that no match gives an empty string.
  QCOMPARE(GetLanguageIdByName(FFolder, QStringLiteral("Alpha")), QStringLiteral("c"));
  QCOMPARE(GetLanguageIdByName(FFolder, QStringLiteral("alpha")), QString());
  QCOMPARE(GetLanguageIdByName(FFolder, QStringLiteral("Beta")), QString());
  QCOMPARE(GetLanguageNameById(FFolder, QStringLiteral("en")), QStringLiteral("English"));
  QCOMPARE(GetLanguageNameById(FFolder, QStringLiteral("EN")), QString());
  // The ID is in d.txt, and only .lng files are searched.
  QCOMPARE(GetLanguageNameById(FFolder, QStringLiteral("d")), QString());
}

void MultiLanguageTest::shippedFilesHaveTheSameKeys() {
  // The macro must be a string literal, as it is joined with the folder name at compile time.
  const QString folder = QStringLiteral(HV_TEST_SOURCE_DIR "/languages/");
  QStringList names;
  ListLanguages(folder, names);
  QVERIFY(names.contains(QStringLiteral("Deutsch")));
  QVERIFY(names.contains(QStringLiteral("English")));
  QCOMPARE(GetLanguageIdByName(folder, QStringLiteral("Deutsch")), QStringLiteral("de"));
  const TMemIniFile de(folder + QStringLiteral("de.lng")), en(folder + QStringLiteral("en.lng"));
  // Lists are equal only if their order is too, so the two files must have the same sections in
  // the same order. The loop then demands the same of the keys in each section; the values are not
  // compared.
  QCOMPARE(en.ReadSections(), de.ReadSections());
  for (const QString &section : de.ReadSections())
    QCOMPARE(en.ReadSection(section), de.ReadSection(section));
}

void MultiLanguageTest::windowsBuiltLaterAreTranslated() {
  ThvMultiLanguageSync sync;
  // Earlier tests had sync components of their own, so this also needs Instance() to let go of
  // destroyed ones.
  QCOMPARE(ThvMultiLanguageSync::Instance(), &sync);  // the first one is the program's
  sync.SetIniFilesPath(QStringLiteral(HV_TEST_SOURCE_DIR "/languages/"));
  sync.SetLanguage(QStringLiteral("en"));
  // Takes no sync component as argument, so it has to find the current one by itself.
  TformDeleteEntry form;
  QCOMPARE(form.windowTitle(), QStringLiteral("Confirmation"));
  QCOMPARE(form.buttonCancel->text(), QStringLiteral("&Cancel"));
  QCOMPARE(form.checkBoxShow->text(), QStringLiteral("Do not show again"));
  QVERIFY(form.labelCaption->text().startsWith(QStringLiteral("You are about to delete this entry!\n")));
}

void MultiLanguageTest::languageChosenAtStart_data() {
  QTest::addColumn<QString>("stored");  // Other/Language; empty: not stored
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("loadedId");
  QTest::addColumn<QString>("qtCancel");  // Qt's own cancel button
  QTest::addColumn<int>("locale");        // the default QLocale's language
  QTest::addColumn<QString>("textType");  // a text file's type in Qt's file views
  // Held as int because the locale column has that type.
  const int german = QLocale::German, english = QLocale::English;
  // The loaded ID is empty for German: its texts are built in, so no file is loaded even though
  // de.lng exists in the folder.
  QTest::newRow("nothing stored") << "" << "de" << "" << "Abbrechen" << german << "Einfaches Textdokument";
  QTest::newRow("German") << "de" << "de" << "" << "Abbrechen" << german << "Einfaches Textdokument";
  QTest::newRow("English") << "en" << "en" << "en" << "Cancel" << english << "plain text document";
  // No translation and no locale for the language: Qt keeps what it had.
  QTest::newRow("no such file") << "xx" << "xx" << "" << "Abbrechen" << german << "Einfaches Textdokument";
}

void MultiLanguageTest::languageChosenAtStart() {
  QFETCH(QString, stored);
  QFETCH(QString, language);
  QFETCH(QString, loadedId);
  QFETCH(QString, qtCancel);
  QFETCH(int, locale);
  QFETCH(QString, textType);
  // The language folder is derived from the program folder, so this must come before
  // SelectLanguageAtStart.
  SetProgramDir(QStringLiteral(HV_TEST_SOURCE_DIR "/"));
  TMemIniFile settings;
  // The first row leaves the key out entirely, which tests the fallback to "de" rather than an
  // empty stored value.
  if (!stored.isEmpty())
    settings.WriteString(QStringLiteral("Other"), QStringLiteral("Language"), stored);
  TformSampleMain main;
  SelectLanguageAtStart(*main.multiLanguageSync, settings);
  QCOMPARE(main.multiLanguageSync->IniFilesPath(), QStringLiteral(HV_TEST_SOURCE_DIR "/languages/"));
  QCOMPARE(main.multiLanguageSync->Language(), language);
  // Tells what was really loaded, as opposed to what was asked for: with "xx" the language is "xx"
  // but this stays empty.
  QCOMPARE(main.multiLanguageSync->LanguageFile().ReadString(QStringLiteral("Infos"), QStringLiteral("ID"), QString()),
           loadedId);
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), qtCancel);
  // QLocale() is the default for the whole process, so the language choice affects number and date
  // formats elsewhere too.
  QCOMPARE(int(QLocale().language()), locale);
  QCOMPARE(FileTypeInFileViews(), textType);
  // Switching back follows too.
  main.multiLanguageSync->SetLanguage(QStringLiteral("de"));
  // Translators and the default locale outlive a row. The "no such file" row expects German after
  // the English row has run, which works because each row ends by switching back.
  QDialogButtonBox german(QDialogButtonBox::Cancel);
  QCOMPARE(german.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
  QCOMPARE(QLocale().language(), QLocale::German);
  QCOMPARE(FileTypeInFileViews(), QStringLiteral("Einfaches Textdokument"));
  QFileSystemModel model;
  // Column 2 of the file system model is the type column, whose header Qt translates itself.
  QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Typ"));
}

// Asks a real QFileSystemModel for the type of a small text file. On failure it returns a text in
// angle brackets, so the failed comparison in the caller shows what went wrong.
QString MultiLanguageTest::FileTypeInFileViews() {
  const QString path = FFolder + QStringLiteral("note.txt");
  // Called twice per row: the first call writes the file, the second finds it there.
  if (!QFileInfo::exists(path) && !WriteProgramLines(path, {"text"}))
    return QStringLiteral("<not written>");
  // A new model for each call, so no type text from before a language switch can be carried over.
  QFileSystemModel model;
  model.setRootPath(FFolder);
  QString type;
  // The model gathers file details in a background thread, so the type is empty at first. Waiting
  // this way keeps events running until it arrives or the default timeout ends.
  const bool shown = QTest::qWaitFor([&] {
    type = model.type(model.index(path));
    return !type.isEmpty();
  });
  return shown ? type : QStringLiteral("<no type>");
}

// Supplies the QApplication that the widgets in these tests need.
QTEST_MAIN(MultiLanguageTest)
#include "MultiLanguage_test.moc"
