// Tests of the options dialog: what it shows, what OK and "Übernehmen" write and apply.
#include "../documents/DocumentTestSupport.h"
#include "app/uMain.h"
#include "documents/TypingAids.h"
#include "documents/uChild.h"
#include "documents/uChildCompletion.h"
#include "documents/uGutterClickInfo.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/ModalRunner.h"
#include "services/EditorSettings.h"
#include "services/uErrorHelp.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "app/uMainChildren.h"
#include "settings/uOptions.h"
#include "settings/uOptionsHighlighter.h"
#include "webtools/ChecksController.h"
#include "webtools/uColor.h"
#include "support/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records what the dialog hands to the main window, in order.
class TRecordingHost : public TOptionsHost {
public:
  // Sets up what the dialog reads. The themes are unsorted and lack "Default XP", so the test of
  // the defaults can show that the dialog sorts them and adds that entry. Flag i takes the
  // settings table's default for key i, so both follow the same index.
  explicit TRecordingHost(const QString &configFile) : Ini(configFile) {
    Fields.Themes = {QStringLiteral("Office XP"), QStringLiteral("Default"), QStringLiteral("Blue")};
    Fields.Theme = QStringLiteral("Office XP");
    for (size_t i = 0; i < kReplaceSwitchKeys.size(); ++i)
      Fields.ReplaceFlags[i] = SettingDefault(*FindSetting("Replace", kReplaceSwitchKeys[i])) == "1";
  }
  // The dialog works directly on Ini, so tests can put values in before FormCreate and read the
  // saved ones afterwards without going through the disk.
  TMemIniFile &Settings() override { return Ini; }
  TOptionsMainFields MainFields() override { return Fields; }
  void ApplyTheme(const QString &style) override { Themes << style; }
  // Called once per part of a save. Parts keeps the order of the calls, while Last keeps only the
  // fields of the latest one.
  void Apply(TOptionsApply part, const TOptionsMainFields &fields) override {
    Parts << part;
    Last = fields;
  }
  // Only this call brings the settings to disk, so tests that compare the bytes of the config file
  // depend on the dialog calling it.
  bool FlushSettings(QString &error) override { return Ini.UpdateFile(&error); }
  bool AskColor(const QString &, QString &) override { return false; }

  TMemIniFile Ini;
  // Fields is what the dialog is given at the start; Last is what it handed back. They are kept
  // apart so that a save does not alter the starting values.
  TOptionsMainFields Fields, Last;
  QStringList Themes;
  QList<TOptionsApply> Parts;
};

// Gives an empty array when the file can't be opened. A comparison of two such results would pass
// for two missing files, so a test should also check that there is content.
QByteArray FileBytes(const QString &fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The tests come in two kinds. Some build the dialog on a TRecordingHost and check what it stores
// and hands over; the others open it from the fixture's real main window through a modal answerer
// and check the effect on documents and highlighters.
class OptionsTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void init();
  void cleanup();
  void emptySettingsShowTheDefaults();
  void storedStyleSelectsItsView_data();
  void storedStyleSelectsItsView();
  void blankSelfHtmlDirUnchecksItsBox();
  void completionOffDisablesEveryGroup();
  void okWritesEveryKeyWithItsDefault();
  void applyTwiceWritesTheSameAndStaysOpen();
  void firefoxWithoutRuntimeEndsUnticked();
  void cancelAfterThemePreviewRestoresTheTheme();
  void missingThemeFolderSavesIntoStandard();
  void blockedFileIsNamedWhileTheRestIsSaved();
  void pathInsideProgramDirIsStoredRelative();
  void linkLabelsUnderlineAndOpenTheirPages();
  void documentsTakeTheSettingsLastFirst();
  void completionGoesByTheDialogsValuesOnly();
  void optimizerProgramComesFromTheDialogsSave();
  void highlighterPageReachesTheMainWindow();
  void failedThemeWriteJoinsTheOneMessage();
  void gutterInformationOpensTheEditorPage();
  void editorColorsComeFromTheColorChooser_data();
  void editorColorsComeFromTheColorChooser();

private:
  QString ConfigFile() const { return FFixture.FilePath("Halvetra - Morvanti/data/config.dat"); }
  TMainWindowFixture FFixture;
};

void OptionsTest::init() {
  QVERIFY(FFixture.Prepare());
  // Without a config file the recording host starts with empty settings, so the dialog shows its
  // defaults unless a test writes keys first.
  QFile::remove(ConfigFile());
}

void OptionsTest::cleanup() {
  FFixture.Release();
  // The handler set by the Firefox test refers to a local list of that test, so it must not stay
  // installed once the test has returned, whether it passed or failed.
  SetShowErrorWithHelpHandler(nullptr);
}

void OptionsTest::emptySettingsShowTheDefaults() {
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  // The tests call FormCreate themselves. It takes the values from the host, so anything a test
  // wants the dialog to show must be set before this call.
  form.FormCreate();
  QCOMPARE(form.pageControl->currentIndex(), 0);
  QCOMPARE(form.pageControl->count(), 7);
  // New documents treat a missing [Tabs] Use as real tabs; the dialog agrees.
  QVERIFY(form.checkBoxUseTabs->isChecked());
  QCOMPARE(form.editTabSize->value(), 4);
  QCOMPARE(form.editFontSize->value(), 10);
  QVERIFY(form.checkBoxRightEdge->isChecked());
  QCOMPARE(form.editRightEdge->value(), 70);
  QCOMPARE(form.editLineJump->value(), 2);
  QCOMPARE(form.editThumbnailsHeight->value(), 64);
  QCOMPARE(form.editThumbnailsWidth->value(), 64);
  QCOMPARE(form.comboBoxHighlightingStartEnd->currentText(), QString("Unterstrichen + Fett"));
  QCOMPARE(form.FStartEndForeground, int(clRed));
  QCOMPARE(form.FStartEndBackground, int(clAqua));
  QCOMPARE(form.FActiveLineColor, 0xDFDFDF);
  QCOMPARE(form.comboBoxHighlighterNew->currentText(), QString("Kein Highlighting"));
  QVERIFY(form.checkBoxIE->isChecked());
  QVERIFY(!form.checkBoxMOZ->isChecked());
  // The Firefox folder field follows its check box: with MOZ off it is disabled.
  QVERIFY(!form.editFireFoxDir->isEnabled());
  QVERIFY(!form.checkBoxIECompatibility->isChecked());
  QVERIFY(!form.checkBoxIECompatibility->isEnabled());
  // The PHP path can't be typed in; it is set through the file chooser that DoSetPHPExecutable
  // opens.
  QVERIFY(form.editPHPExecutable->isReadOnly());
  QVERIFY(form.labelPHPExecutableVersion->text().endsWith("-"));
  // Sorted, with "Default XP" right after "Default".
  QStringList styles;
  for (int i = 0; i < form.comboBoxStyle->count(); ++i)
    styles << form.comboBoxStyle->itemText(i);
  QCOMPARE(styles, QStringList({"Blue", "Default", "Default XP", "Office XP"}));
  QCOMPARE(form.comboBoxStyle->currentText(), QString("Office XP"));
  // FStyle must agree with the selected entry, as the theme in force when the dialog opened is the
  // one Cancel goes back to.
  QCOMPARE(form.FStyle, QString("Office XP"));
}

void OptionsTest::storedStyleSelectsItsView_data() {
  QTest::addColumn<int>("fileListStyle");
  QTest::addColumn<int>("menuStyle");
  QTest::addColumn<bool>("buttons");
  QTest::addColumn<bool>("ribbon");
  // Values past the last choice fall back to the first radio button of each group, so 7 and 5 act
  // like 0. The row with -1 expects the same at the lower end.
  QTest::newRow("out of range") << 7 << 5 << false << false;
  QTest::newRow("second entries") << 1 << 1 << true << true;
  QTest::newRow("negative") << -1 << -1 << false << false;
}

void OptionsTest::storedStyleSelectsItsView() {
  QFETCH(int, fileListStyle);
  QFETCH(int, menuStyle);
  QFETCH(bool, buttons);
  QFETCH(bool, ribbon);
  TRecordingHost host(ConfigFile());
  // Both keys are written before the form is created, because FormCreate turns them into radio
  // buttons.
  host.Ini.WriteInteger("Other", "FileListStyle", fileListStyle);
  host.Ini.WriteInteger("Style", "MenuStyle", menuStyle);
  TformOptions form(host);
  form.FormCreate();
  QCOMPARE(form.radioButtonFileListB->isChecked(), buttons);
  QCOMPARE(form.radioButtonFileListA->isChecked(), !buttons);
  QCOMPARE(form.radioButtonMenuRibbon->isChecked(), ribbon);
  QCOMPARE(form.radioButtonMenuNormal->isChecked(), !ribbon);
}

void OptionsTest::blankSelfHtmlDirUnchecksItsBox() {
  TRecordingHost host(ConfigFile());
  // A folder made only of spaces counts as not set: the box is unchecked, and its edit and button
  // are disabled.
  host.Fields.SelfHtmlDir = "   ";
  host.Fields.SelfPhpDir = "/srv/selfphp/";
  TformOptions form(host);
  form.FormCreate();
  QVERIFY(!form.checkBoxSelfHTML->isChecked());
  QVERIFY(!form.editSelfHTML->isEnabled());
  QVERIFY(!form.buttonSelfHTML->isEnabled());
  QVERIFY(form.checkBoxSelfPHP->isChecked());
  QCOMPARE(form.editSelfPHP->text(), QString("/srv/selfphp/"));
  // Unchecking clears the edit; the stored folder stays until the save.
  form.checkBoxSelfPHP->click();
  QVERIFY(form.editSelfPHP->text().isEmpty());
  QCOMPARE(form.FSelfPHPDir, QString("/srv/selfphp/"));
}

void OptionsTest::completionOffDisablesEveryGroup() {
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  QVERIFY(form.checkBoxHelpsCodeCompletionCssAuto->isEnabled());
  form.checkBoxCompletion->click();
  for (QGroupBox *group : {form.groupBoxCompletionHtml, form.groupBoxCompletionPhp, form.groupBoxCompletionCss,
                           form.groupBoxCompletionJavascript, form.groupBoxCompletionSql}) {
    QVERIFY(!group->isEnabled());
    // Looks at every widget nested in the group, so a control enabled on its own account inside a
    // disabled group would be found and named in the failure message.
    for (QWidget *control : group->findChildren<QWidget *>())
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
  }
  // The master switch only disables the controls. The check marks stay, so switching completion on
  // again brings back the earlier choices.
  QVERIFY(form.checkBoxHelpsCodeCompletionCss->isChecked());
  QVERIFY(!form.checkBoxCompleteIncludes->isEnabled());
  QVERIFY(!form.checkBoxCloseWhenEmpty->isEnabled());
  form.checkBoxCompletion->click();
  QVERIFY(form.checkBoxHelpsCodeCompletionCssAuto->isEnabled());
  // The PHP automatic box needs both its own switch and the master switch.
  QVERIFY(!form.checkBoxHelpsCodeCompletionPhpFunctionsAuto->isChecked());
  // The master switch is on again at this point, so the automatic box can only have been disabled
  // by its own switch, which this click turns off.
  form.checkBoxHelpsCodeCompletionPhpFunctions->click();
  QVERIFY(!form.checkBoxHelpsCodeCompletionPhpFunctionsAuto->isEnabled());
}

void OptionsTest::okWritesEveryKeyWithItsDefault() {
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  // Whether this machine has the default font or not, its name is what is stored.
  form.buttonOk->click();
  QCOMPARE(form.result(), int(QDialog::Accepted));
  const QString expected = QString::fromUtf8(
      FileBytes(QStringLiteral(HV_TEST_SOURCE_DIR "/tests/fixtures/options/defaults.expected")));
  // Guards the comparison below: if the fixture file could not be read, an empty text would be
  // compared with the saved one.
  QVERIFY(!expected.isEmpty());
  QCOMPARE(QString::fromUtf8(FileBytes(ConfigFile())), expected);
  // The main window takes each part in the save's order.
  const QList<TOptionsApply> order = {
      TOptionsApply::HighlighterTheme,
      TOptionsApply::Highlighting, TOptionsApply::OwnHighlighting, TOptionsApply::LocalFolders,
      TOptionsApply::Extensions,   TOptionsApply::Preview,         TOptionsApply::SelfDirs,
      TOptionsApply::Gutter,       TOptionsApply::General,         TOptionsApply::StartEndColors,
      TOptionsApply::Completion,   TOptionsApply::Thumbnails,      TOptionsApply::Replacements,
      TOptionsApply::Documents,    TOptionsApply::Php};
  // Compares the whole list, so a part that is missing, applied twice or moved fails here. A new
  // part has to be entered in the expected order too.
  QCOMPARE(host.Parts, order);
  // Closing settles the theme and stores it.
  QCOMPARE(host.Themes.last(), QString("Office XP"));
}

void OptionsTest::applyTwiceWritesTheSameAndStaysOpen() {
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  // The dialog is shown because the test ends with isVisible(), which would be false for a window
  // that was never shown.
  form.show();
  // One value is changed from its default, so the saved file has something to prove that Apply
  // took the control's state.
  form.checkBoxGroupUndo->setChecked(false);
  form.buttonApply->click();
  const QByteArray first = FileBytes(ConfigFile());
  const QByteArray locals = FileBytes(UserDataPath("data/locals.dat"));
  // Saving again without a change must leave both files byte for byte the same; a save that
  // appended or converted values a second time would differ here.
  form.buttonApply->click();
  QCOMPARE(FileBytes(ConfigFile()), first);
  QCOMPARE(FileBytes(UserDataPath("data/locals.dat")), locals);
  QVERIFY(form.isVisible());
  // Also makes sure that the compared snapshots were not just two empty results.
  QVERIFY(first.contains("GroupUndo=0"));
}

void OptionsTest::firefoxWithoutRuntimeEndsUnticked() {
  QStringList shown;
  // The keyword goes in before the message, so entry 0 of the list is the help topic and entry 1
  // the text shown.
  SetShowErrorWithHelpHandler([&shown](const QString &message, const QString &keyword) { shown << keyword << message; });
  QTemporaryDir gecko;
  // The folder gets an empty firefox.exe and nothing else, so the program is found but the runtime
  // is not. The temporary QFile closes the new file at the end of the statement.
  QFile(gecko.filePath("firefox.exe")).open(QIODevice::WriteOnly);
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  form.checkBoxMOZ->click();
  // Sets the folder directly, without the folder chooser, with the slash at the end.
  form.FFireFoxPath = gecko.path() + "/";
  form.buttonApply->click();
  QVERIFY(!form.checkBoxMOZ->isChecked());
  QVERIFY(!form.editFireFoxDir->isEnabled());
  // The fallback "?" tells a missing key from an empty value: the path must have been stored, and
  // stored as empty.
  QCOMPARE(host.Ini.ReadString("Other", "FireFoxPath", "?"), QString());
  QCOMPARE(host.Ini.ReadString("Browser", "MOZ", "?"), QString("0"));
  // The fields handed over must agree with the unticked box, or the main window would try a
  // preview that the settings say is off.
  QVERIFY(!host.Last.PreviewMOZ);
  QVERIFY(host.Last.GeckoRuntimeDir.isEmpty());
  // value() returns an empty string when the list is too short, so a missing message makes the
  // comparison fail instead of stopping the program.
  QCOMPARE(shown.value(0), QString("error_mozilla"));
  QVERIFY(shown.value(1).startsWith("Die Firefox-Unterstützung konnte nicht aktiviert werden"));
}

void OptionsTest::cancelAfterThemePreviewRestoresTheTheme() {
  TRecordingHost host(ConfigFile());
  {
    // The form is destroyed at the end of this block, so the checks below see everything that
    // closing it did.
    TformOptions form(host);
    form.FormCreate();
    form.comboBoxStyle->setCurrentText("Blue");
    // Choosing an entry by code is followed by an explicit DoChangeStyle, which applies the
    // preview; each call hands one theme to the host.
    form.DoChangeStyle();
    form.comboBoxStyle->setCurrentText("Default XP");
    form.DoChangeStyle();
    form.buttonCancel->click();
  }
  QCOMPARE(host.Themes, QStringList({"Blue", "Default XP", "Office XP"}));
  // Cancel puts back the first theme and stores its name, but the missing Completion key shows
  // that the other settings were not saved.
  QCOMPARE(host.Ini.ReadString("Style", "Theme", "?"), QString("Office XP"));
  QVERIFY(!host.Ini.ValueExists("Other", "Completion"));
}

void OptionsTest::missingThemeFolderSavesIntoStandard() {
  TRecordingHost host(ConfigFile());
  // Names a theme that has no folder. The save must fall back to "standard" and store that name in
  // place of the old one.
  host.Ini.WriteString("Other", "HighlighterTheme", "gone");
  TformOptions form(host);
  form.FormCreate();
  form.buttonApply->click();
  QCOMPARE(host.Ini.ReadString("Other", "HighlighterTheme", "?"), QString("standard"));
}

void OptionsTest::blockedFileIsNamedWhileTheRestIsSaved() {
  const QString locals = UserDataPath("data/locals.dat");
  QFile::remove(locals);
  // A folder with the name of the file makes writing it fail. The file has to be removed first,
  // since mkpath can't create a folder where a file stands.
  QVERIFY(QDir().mkpath(locals));
  // Removed so that its existence after the save proves that this save wrote it, although the
  // folder list could not be written.
  QFile::remove(UserDataPath("data/replacements.dat"));
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  form.show();
  form.checkBoxSpecialChars->setChecked(true);
  form.buttonOk->click();
  // One message names the blocked file; every other step ran and the dialog stays.
  QCOMPARE(FFixture.Requests.size(), 1);
  QCOMPARE(FFixture.Requests[0].Kind, TModalRequest::MessageBox);
  // The message shows the path with the platform's own separators, so the expected path is
  // converted before the search.
  QVERIFY(FFixture.Requests[0].Text.contains(QDir::toNativeSeparators(locals)));
  QVERIFY(!FFixture.Requests[0].Text.contains("replacements.dat"));
  QVERIFY(QFileInfo::exists(UserDataPath("data/replacements.dat")));
  QVERIFY(FileBytes(ConfigFile()).contains("SpecialChars=1"));
  // Php is the last part in the save's order, so reaching it shows that the failed file did not
  // stop the later steps.
  QCOMPARE(host.Parts.last(), TOptionsApply::Php);
  QVERIFY(form.isVisible());
  // After a failed write OK must not count as accepted: the dialog stays open so that the user can
  // react and nothing entered is lost.
  QVERIFY(form.result() != QDialog::Accepted);
}

void OptionsTest::pathInsideProgramDirIsStoredRelative() {
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  // Two file-chooser answers, used in the order queued: first the program, then the ini file.
  FFixture.Replies << TModalReply{1, {ProgramDir() + "php/php"}} << TModalReply{1, {"/usr/bin/php.ini"}};
  form.DoSetPHPExecutable();
  form.DoSetPHPConfig();
  // The program folder is cut off for storing, so ProgramDir() + "php/php" becomes "php/php",
  // while the edit still shows the full path. The ini file lies outside that folder and stays
  // absolute.
  QCOMPARE(form.FPHPExecutable, QString("php/php"));
  QCOMPARE(form.editPHPExecutable->text(), ProgramDir() + "php/php");
  QCOMPARE(form.FPHPConfig, QString("/usr/bin/php.ini"));
  // Looks at the second request, the chooser for the ini file, which must open with its second
  // filter selected.
  QCOMPARE(FFixture.Requests.value(1).FilterIndex, 2);
}

void OptionsTest::linkLabelsUnderlineAndOpenTheirPages() {
  QStringList opened;
  // Takes the place of the system's browser call: the address is noted and success reported, so no
  // page is opened during the test.
  SetShellOpener([&opened](const QUrl &url) {
    opened << url.toString();
    return true;
  });
  SetHelpTopicOpener([&opened](const QString &topic) { opened << topic; });
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  // The events are sent straight to the label, so the result does not depend on where the real
  // mouse pointer is.
  QApplication::sendEvent(form.labelSelfHTML, &enter);
  QVERIFY(form.labelSelfHTML->font().underline());
  QApplication::sendEvent(form.labelSelfHTML, &leave);
  QVERIFY(!form.labelSelfHTML->font().underline());
  for (QLabel *label : {form.labelSelfHTML, form.labelSelfPHP, form.labelPHPOptimizeLink, form.labelFireFoxInfoLink})
    QTest::mouseClick(label, Qt::LeftButton);
  // Both openers refer to the local list, so they are taken out before the comparison, which would
  // leave the function on a failure.
  SetShellOpener(nullptr);
  SetHelpTopicOpener(nullptr);
  // Three labels open web addresses, taken from the settings table because the config file holds
  // none; the fourth opens a help topic. Both kinds go into one list, so the order of the clicks
  // is checked as well.
  QCOMPARE(opened, QStringList({SettingDefault(*FindSetting("Web", "SelfHtmlDownloadUrl")),
                                SettingDefault(*FindSetting("Web", "SelfPhpDownloadUrl")),
                                SettingDefault(*FindSetting("Web", "PhpCodeBeautifierUrl")),
                                "faq_browserpreview_firefox"}));
}

void OptionsTest::documentsTakeTheSettingsLastFirst() {
  TformMain &main = FFixture.Main();
  QList<TformChild *> children;
  for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
    TformChild *child = OpenWrittenFile(main, FFixture.FilePath(name), "x\r\n");
    QVERIFY(child);
    children << child;
  }
  for (TformChild *child : children)
    QVERIFY(child->srcEdit->Options() & eoGroupUndo);
  // DoOpenOptions runs the dialog modally, so the test can reach its controls only from in here,
  // while the dialog exists. The answerer works the controls, saves, and then gives the result
  // that ends the dialog.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformOptions *>(request.Dialog);
    // Some other dialog is simply answered with 2, so it can't hold up the run or be mistaken for
    // the options.
    if (!form)
      return TModalReply{2};
    form->checkBoxGroupUndo->setChecked(false);
    form->checkBoxTrimTrailingSpaces->setChecked(true);
    form->editTabSize->setValue(7);
    form->editRightEdge->setValue(90);
    form->SaveAndApplyOptions(true);
    return TModalReply{1};
  });
  main.DoOpenOptions();
  for (TformChild *child : children) {
    QVERIFY(!(child->srcEdit->Options() & eoGroupUndo));
    QVERIFY(child->srcEdit->Options() & eoTrimTrailingSpaces);
    QCOMPARE(child->srcEdit->TabWidth(), 7);
    QCOMPARE(child->srcEdit->RightEdge(), 90);
    // Each document has two editors, and both must get the new settings, or the second view would
    // keep the old tab width, edge or font.
    QCOMPARE(child->srcEditExtra->Options(), child->srcEdit->Options());
    QCOMPARE(child->srcEditExtra->TabWidth(), 7);
    QCOMPARE(child->srcEditExtra->RightEdge(), 90);
    QCOMPARE(child->srcEditExtra->Font(), child->srcEdit->Font());
  }
  // The pass runs from the last document to the first, which stays current.
  QCOMPARE(CurrentChild, FindChild(main, OpenedFileList.first()));
  QCOMPARE(ReadSettingBool(*SettingsIni, "Other", "GroupUndo"), false);

  // The main window keeps the values the dialog handed over; a later document takes them, not
  // whatever the settings file holds by then.
  QVERIFY(main.Host().EditorSettings() == TEditorSettings::Read(*SettingsIni));
  // Stores a tab size of 3 that the main window does not know about. The document opened next must
  // still get 7 from the dialog's save.
  QVERIFY(WriteSettingInt(*SettingsIni, "Tabs", "Size", 3));
  TformChild *later = OpenWrittenFile(main, FFixture.FilePath("d.txt"), "x\r\n");
  QVERIFY(later);
  QCOMPARE(later->srcEdit->TabWidth(), 7);
  QCOMPARE(later->srcEdit->RightEdge(), 90);
  QVERIFY(!(later->srcEdit->Options() & eoGroupUndo));
}

void OptionsTest::completionGoesByTheDialogsValuesOnly() {
  TformMain &main = FFixture.Main();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("page.html"), "<p>text</p>\r\n");
  QVERIFY(child);
  QVERIFY(child->srcCompleteCode->CloseWhenEmpty);
  // Keys written behind the dialog's back after start-up reach neither the open documents nor a
  // later one.
  QVERIFY(WriteSettingBool(*SettingsIni, "Other", "CompleteEndTagsAdd", false));
  QVERIFY(WriteSettingBool(*SettingsIni, "Other", "CompleteHtmlTags", false));
  QVERIFY(WriteSettingBool(*SettingsIni, "Other", "CloseCodeCompletionWhenEmpty", false));
  QVERIFY(WriteSettingInt(*SettingsIni, "Other", "InsertFileLinks", 2));
  QVERIFY(CurrentTypingOptions().CompleteEndTagsAdd);
  QVERIFY(CurrentCompletionOptions().CompleteHtmlTags);
  TformChild *later = OpenWrittenFile(main, FFixture.FilePath("later.html"), "<p>text</p>\r\n");
  QVERIFY(later);
  QVERIFY(later->srcCompleteCode->CloseWhenEmpty);
  // The stored choice is now 2, but the keyword is still the one from start-up.
  QCOMPARE(main.Host().CompletionSettings().IncludeKeyword(), QString("include"));

  // The dialog's save hands its values over, to the open documents too.
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformOptions *>(request.Dialog);
    if (!form)
      return TModalReply{2};
    form->checkBoxCompleteEndTagsAdd->setChecked(false);
    form->checkBoxHelpsCodeCompletionHtmlTags->setChecked(false);
    form->checkBoxCloseWhenEmpty->setChecked(false);
    // Choice 3 stands for "require_once". It differs from both the start-up value and the 2 stored
    // above, so the keyword checked later can only come from this dialog.
    form->comboBoxFileLinks->setCurrentIndex(3);
    form->SaveAndApplyOptions(true);
    return TModalReply{1};
  });
  main.DoOpenOptions();
  QVERIFY(!CurrentTypingOptions().CompleteEndTagsAdd);
  QVERIFY(!CurrentCompletionOptions().CompleteHtmlTags);
  QVERIFY(!child->srcCompleteCode->CloseWhenEmpty);
  QVERIFY(!later->srcCompleteCode->CloseWhenEmpty);
  QCOMPARE(main.Host().CompletionSettings().IncludeKeyword(), QString("require_once"));
  // After the save the values in memory and those in the file agree again, which the direct writes
  // above had broken.
  QVERIFY(main.Host().CompletionSettings() == TCompletionSettings::Read(*SettingsIni));
}

void OptionsTest::optimizerProgramComesFromTheDialogsSave() {
  TformMain &main = FFixture.Main();
  // The optimisers' own dialogs change their switches in the checks only.
  main.Checks().FOptimizerSettings.CssCompression = 0;
  main.Checks().FOptimizerSettings.PhpSwitches[3] = true;
  const TOptimizerSettings before = main.Checks().FOptimizerSettings;
  QVERIFY(WriteSettingText(*SettingsIni, "Other", "PHPCBExecutable", "behind/phpCB"));
  // Writing the key alone must not reach the checks; only the dialog's save does.
  QVERIFY(main.Checks().FOptimizerSettings == before);
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformOptions *>(request.Dialog);
    if (!form)
      return TModalReply{2};
    form->FPHPCBExecutable = QStringLiteral("tools/phpCB");
    form->SaveAndApplyOptions(true);
    return TModalReply{1};
  });
  main.DoOpenOptions();
  // Starts from the earlier settings and changes just the program path. The save must therefore
  // put in that one field and leave the compression and the PHP switch as they were.
  TOptimizerSettings expected = before;
  expected.PhpCodeBeautifier = QStringLiteral("tools/phpCB");
  QVERIFY(main.Checks().FOptimizerSettings == expected);
}

void OptionsTest::highlighterPageReachesTheMainWindow() {
  TformMain &main = FFixture.Main();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("page.html"), "<p>text</p>\r\n");
  QVERIFY(child);
  SetModalAnswerer([](const TModalRequest &request) -> std::optional<TModalReply> {
    auto *form = qobject_cast<TformOptions *>(request.Dialog);
    if (!form)
      return TModalReply{2};
    TOptionsHighlighterPage *page = form->pageHighlighters;
    // Changes the page's own highlighter, not the one used by open documents. The colour must
    // travel with the save to the main window's highlighters and into the theme file.
    page->srcHtml->FindAttribute("ML: Tag name")->SetForeground(TColor(0xC0FFEE));
    // Index 4 must arrive in three forms: as 4 in the settings, as whvHtml5 in the engine, and
    // with XML mode on. The CSS index 0 likewise becomes wcvCss1.
    page->comboBoxHighlightingVersionHtml->setCurrentIndex(4);
    page->comboBoxHighlightingVersionCss->setCurrentIndex(0);
    page->editHighlightersSmartyBegin->setText("{{");
    form->SaveAndApplyOptions(true);
    return TModalReply{1};
  });
  main.DoOpenOptions();
  // The open document's highlighter is the main window's, both views' copies included.
  QCOMPARE(child->srcEdit->Highlighter()->FindAttribute("ML: Tag name")->Foreground(), TColor(0xC0FFEE));
  QCOMPARE(main.srcHtmlExtra->FindAttribute("ML: Tag name")->Foreground(), TColor(0xC0FFEE));
  // A fresh TMemIniFile reads the file from disk, so the check does not rely on a copy held in
  // memory. The -1 would show a missing key.
  QCOMPARE(TMemIniFile(UserDataPath("highlighters/standard/html_php_css_js.dat"))
               .ReadInteger("ML: Tag name", "Foreground", -1),
           0xC0FFEE);
  QCOMPARE(ReadSettingInt(*SettingsIni, "Other", "HighlightingVersionHtml"), 4);
  QCOMPARE(ReadSettingInt(*SettingsIni, "Other", "HighlightingVersionCss"), 0);
  QCOMPARE(ReadSettingText(*SettingsIni, "Other", "HighlightingSmartyBegin"), QString("{{"));
  QVERIFY(main.srcWebEngine->XmlMode());
  QCOMPARE(main.srcWebEngine->HtmlVersion(), int(whvHtml5));
  QCOMPARE(main.srcWebEngine->CssVersion(), int(wcvCss1));
  QCOMPARE(main.FHighlighting.VersionHtml, 4);
  QCOMPARE(main.srcSmarty->SmartyBegin(), QString("{{"));
}

void OptionsTest::failedThemeWriteJoinsTheOneMessage() {
  const QString locals = UserDataPath("data/locals.dat");
  const QString sql = UserDataPath("highlighters/standard/sql.dat");
  // Blocks one file of the folder list and one of the theme by putting folders in their place, so
  // two separate steps of the same save fail.
  for (const QString &blocked : {locals, sql}) {
    QFile::remove(blocked);
    QVERIFY(QDir().mkpath(blocked));
  }
  TRecordingHost host(ConfigFile());
  TformOptions form(host);
  form.FormCreate();
  form.show();
  form.pageHighlighters->srcHtml->FindAttribute("ML: Tag name")->SetForeground(TColor(0xC0FFEE));
  form.buttonOk->click();
  // Both failures must be collected and shown together at the end, not one message after the
  // other.
  QCOMPARE(FFixture.Requests.size(), 1);
  QVERIFY(FFixture.Requests[0].Text.contains(QDir::toNativeSeparators(sql)));
  QVERIFY(FFixture.Requests[0].Text.contains(QDir::toNativeSeparators(locals)));
  // The theme files before the blocked one were written and the main window still loads the theme.
  QCOMPARE(TMemIniFile(UserDataPath("highlighters/standard/html_php_css_js.dat"))
               .ReadInteger("ML: Tag name", "Foreground", -1),
           0xC0FFEE);
  // The theme part is still handed over, with its name, although one of its files failed, and the
  // save goes on to its last part.
  QCOMPARE(host.Parts.first(), TOptionsApply::HighlighterTheme);
  QCOMPARE(host.Last.HighlighterTheme, QString("standard"));
  QCOMPARE(host.Parts.last(), TOptionsApply::Php);
  QVERIFY(form.isVisible());
}

void OptionsTest::gutterInformationOpensTheEditorPage() {
  TformMain &main = FFixture.Main();
  TformChild *child = OpenWrittenFile(main, FFixture.FilePath("a.txt"), "x\r\n");
  QVERIFY(child);
  QStringList shown;
  // Two dialogs pass through here in turn. The information window is answered with OptionsResult,
  // which makes the program open the options; those are then noted and cancelled.
  SetModalAnswerer([&shown](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *form = qobject_cast<TformOptions *>(request.Dialog)) {
      // Notes the page in front and the stored right-click action while the form still exists; it
      // is gone once the answer has been given.
      shown << form->pageControl->currentWidget()->objectName() << QString::number(form->FGutterMouseRight);
      return TModalReply{2};
    }
    shown << request.DialogClass;
    return TModalReply{TformGutterClickInfo::OptionsResult};
  });
  main.Host().GutterClick(*child, child->srcEdit, Qt::RightButton, 0, 0);
  // The order matters: first the information window, then the options with the editor page in
  // front instead of the first page.
  QCOMPARE(shown, QStringList({"formGutterClickInfo", "pageEditor", "0"}));
  QCOMPARE(main.FGutterMouseRight, 0);
}

void OptionsTest::editorColorsComeFromTheColorChooser_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("startHex");
  // The start colours are the dialog's defaults: 0xDFDFDF for the active line, clRed for the frame
  // and clAqua for the background. The chooser must open with the colour of the button that was
  // clicked.
  QTest::newRow("active line") << "buttonActiveLine" << "#DFDFDF";
  QTest::newRow("start-end frame") << "buttonHighlightingStartEndForeground" << "#FF0000";
  QTest::newRow("start-end background") << "buttonHighlightingStartEndBackground" << "#00FFFF";
}

void OptionsTest::editorColorsComeFromTheColorChooser() {
  QFETCH(QString, button);
  QFETCH(QString, startHex);
  TformMain &main = FFixture.Main();
  QStringList asked;
  QString shownHex;
  // Starts at -1, so the last check also fails if the options dialog never came up.
  int chosen = -1;
  // Runs nested: the click inside the options branch opens the colour chooser, which calls this
  // answerer again before click() returns. The chosen colour can therefore be read right after the
  // click.
  SetModalAnswerer([&](const TModalRequest &request) -> std::optional<TModalReply> {
    if (auto *form = qobject_cast<TformOptions *>(request.Dialog)) {
      form->findChild<QPushButton *>(button)->click();
      // Reads only the field that belongs to the clicked button, and does so before the dialog is
      // cancelled, because the form can't be used afterwards.
      chosen = button == "buttonActiveLine"                       ? form->FActiveLineColor
               : button == "buttonHighlightingStartEndForeground" ? form->FStartEndForeground
                                                                  : form->FStartEndBackground;
      return TModalReply{2};
    }
    asked << request.DialogClass;
    if (auto *chooser = qobject_cast<TformColor *>(request.Dialog)) {
      shownHex = chooser->editHex->text();
      // Differs from the three start colours, so finding it in the field proves that the chooser's
      // answer was taken over.
      chooser->SetColor(TColor(0x563412));
      return TModalReply{1};
    }
    return TModalReply{2};
  });
  main.DoOpenOptions();
  // The options dialog returns before this list is filled, so the single entry shows that one
  // click opened exactly one chooser.
  QCOMPARE(asked, QStringList{"formColorDialog"});
  QCOMPARE(shownHex, startHex);
  QCOMPARE(chosen, 0x563412);
}

// Makes these tests a program of their own with its own main(), so the handlers and settings they
// change are not shared with another test program.
QTEST_MAIN(OptionsTest)
#include "Options_test.moc"
