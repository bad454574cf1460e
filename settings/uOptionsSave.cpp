// The general settings dialog "Optionen": saving every page and applying it to the running program.
#include "settings/uOptions.h"

#include "platform/highlighters/SrcWebEngine.h"
#include "platform/ini/MemIniFile.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/widgets/hvFontComboBox.h"
#include "services/hvMultiLanguage.h"
#include "services/hvMultiLanguageSync.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"
#include "settings/uOptionsHighlighter.h"
#include "settings/uOptionsLocals.h"
#include "settings/uOptionsStylePreview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Turns the state of the dialog's pages into stored settings and live changes. SaveSteps returns
// an ordered list of closures, and SaveAndApplyOptions runs them in turn; typically a step writes
// keys to the shared ini, copies values to FMain and has FHost apply that part. The order matters,
// because some steps read back keys written by earlier ones and the last step flushes the
// settings. File errors gather in FSaveFailures and are shown once at the end. The theme takes its
// own path: a step stores it in FStyle, and FormClose applies it.
bool Exists(const QString &path) { return QFileInfo::exists(path); }
}  // namespace

// Needs two things: a chrome folder below the program with at least one complete archive pair, and
// a runtime folder holding the three files tested at the end. programDir must end with a slash, as
// "chrome/" is appended directly; geckoRuntimeDir may come with or without one.
bool FirefoxCheck(const QString &programDir, const QString &geckoRuntimeDir) {
  const QString chrome = programDir + QStringLiteral("chrome/");
  // An empty runtime path has to be refused before the slash is added below, which would turn it
  // into the root folder "/".
  if (!QFileInfo(chrome).isDir() || geckoRuntimeDir.isEmpty() || !QFileInfo(geckoRuntimeDir).isDir())
    return false;
  // An archive counts only together with its own manifest: classic.jar beside toolkit.manifest
  // satisfies neither pair.
  const bool classic = Exists(chrome + QStringLiteral("classic.jar")) && Exists(chrome + QStringLiteral("classic.manifest"));
  const bool toolkit = Exists(chrome + QStringLiteral("toolkit.jar")) && Exists(chrome + QStringLiteral("toolkit.manifest"));
  if (!classic && !toolkit)
    return false;
  const QString gecko = geckoRuntimeDir.endsWith(QLatin1Char('/')) ? geckoRuntimeDir : geckoRuntimeDir + QLatin1Char('/');
  for (const char *file : {"firefox.exe", "xul.dll", "xpcom.dll"})
    if (!Exists(gecko + QLatin1String(file)))
      return false;
  return true;
}

void TformOptions::SaveHighlighterPage(QStringList &failures) {
  // A failed write doesn't stop the method: the messages are added to failures, and the theme is
  // applied in any case.
  pageHighlighters->SaveExtensions(&failures);
  // The theme name has to be settled first, because the theme files are saved for exactly this
  // name.
  FMain.HighlighterTheme = pageHighlighters->SaveThemeSetting(FHost.Settings());
  // Files that could be written are still loaded; the failure names the rest.
  pageHighlighters->SaveThemeFiles(FMain.HighlighterTheme, &failures);
  FHost.Apply(TOptionsApply::HighlighterTheme, FMain);
}

// Only builds the list; nothing is saved until the closures are called. They refer to the ini
// object that FHost returned, not to a local copy, so they stay valid after this method ends as
// long as that object lives. The helper lambdas are locals and must therefore be captured by
// value.
std::vector<std::function<void()>> TformOptions::SaveSteps() {
  TMemIniFile &ini = FHost.Settings();
  auto writeBool = [&ini](const char *key, QCheckBox *box) {
    WriteSettingBool(ini, kOther, QLatin1String(key), box->isChecked());
  };
  auto writeInt = [&ini](const char *key, int value) { WriteSettingInt(ini, kOther, QLatin1String(key), value); };
  // An error becomes one "path: reason" line in FSaveFailures and the step carries on, so one
  // unwritable file doesn't keep the others from being saved.
  auto writeFile = [this](const QString &fileName, const QStringList &lines) {
    QString error;
    if (!WriteProgramLines(fileName, lines, &error))
      FSaveFailures << QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + error;
  };
  // DoLocalsOk comes first, ahead of the step that writes groupBoxLocals->FLocals to its file and
  // hands the list to the main window.
  return {
      [this] { groupBoxLocals->DoLocalsOk(); },
      // Extension map, theme name and theme files, reloaded into the main window.
      [this] { SaveHighlighterPage(FSaveFailures); },
      [&ini, writeBool, writeInt, this] {
        writeBool("HideInactiveHighlighting", checkBoxHighlightingHideInactive);
        pageHighlighters->SaveVersionSettings(ini);
        writeInt("HighlightingStartEnd", comboBoxHighlightingStartEnd->currentIndex());
        writeBool("HighlightingCompleteTags", checkBoxHighlightingCompleteTags);
      },
      [this] {
        // These values come from the controls, not from the ini, so this step doesn't depend on
        // the one before it.
        FMain.HighlightingStartEnd = comboBoxHighlightingStartEnd->currentIndex();
        FMain.HighlightingCompleteTags = checkBoxHighlightingCompleteTags->isChecked();
        FMain.HideInactiveHighlighting = checkBoxHighlightingHideInactive->isChecked();
        FMain.VersionHtml = pageHighlighters->VersionHtml();
        FMain.VersionPhp = pageHighlighters->VersionPhp();
        FMain.VersionCss = pageHighlighters->VersionCss();
        FMain.SmartyBegin = pageHighlighters->SmartyBegin();
        FMain.SmartyEnd = pageHighlighters->SmartyEnd();
        FHost.Apply(TOptionsApply::Highlighting, FMain);
      },
      [&ini, this] {
        pageHighlighters->SaveOwnHighlightingSetting(ini);
        FHost.Apply(TOptionsApply::OwnHighlighting, FMain);
      },
      [this, writeFile] {
        writeFile(UserDataPath(QStringLiteral("data/locals.dat")), groupBoxLocals->FLocals);
        // The main window receives the list even when the file could not be written.
        FMain.LocalFolderList = groupBoxLocals->FLocals;
        FHost.Apply(TOptionsApply::LocalFolders, FMain);
      },
      [this] { FHost.Apply(TOptionsApply::Extensions, FMain); },
      [&ini, this] {
        const QString languages = ProgramDir() + QStringLiteral("languages/");
        // The combo box shows language names while the setting stores an id. With nothing selected
        // the index is -1 and an empty id is stored.
        const QString id =
            comboBoxLanguage->currentIndex() < 0 ? QString() : GetLanguageIdByName(languages, comboBoxLanguage->currentText());
        WriteSettingText(ini, kOther, QStringLiteral("Language"), id);
      },
      [&ini, this] {
        QString gecko = FFireFoxPath;
        // The stored path ends with a slash unless it is empty; an empty one stays empty.
        if (!gecko.isEmpty() && !gecko.endsWith(QLatin1Char('/')))
          gecko += QLatin1Char('/');
        // The check runs only if Firefox support is wanted. With the box off, the path is stored
        // unchecked.
        if (checkBoxMOZ->isChecked() && !FirefoxCheck(ProgramDir(), gecko)) {
          // A failed check switches the support off and empties the local path, so the lines below
          // store MOZ as off with no path. FFireFoxPath itself keeps its value. This is not
          // counted as a save failure, so it doesn't hold the dialog open.
          checkBoxMOZ->setChecked(false);
          gecko.clear();
          ShowErrorWithHelp(
              multiLanguage->GetString(
                  QStringLiteral("MozillaInstallation"),
                  QStringLiteral("Die Firefox-Unterstützung konnte nicht aktiviert werden, da die erforderlichen "
                                 "Komponenten nicht gefunden wurden oder kein Firefox installiert ist!$line_break$"
                                 "Bitte beachten Sie, dass das Hauptverzeichnis der Firefox-Installation angegeben "
                                 "werden muss!$line_break$$line_break$Nähere Informationen zur Behebung des "
                                 "Problems finden Sie in der Hilfe in der FAQ.")),
              QStringLiteral("error_mozilla"));
        }
        // setChecked doesn't emit clicked, so the handler is called by hand, once the box has its
        // final state.
        checkBoxMOZClick();
        FMain.GeckoRuntimeDir = gecko;
        WriteSettingText(ini, kOther, QStringLiteral("FireFoxPath"), gecko);
        WriteSettingBool(ini, QStringLiteral("Browser"), QStringLiteral("IE"), checkBoxIE->isChecked());
        WriteSettingBool(ini, QStringLiteral("Browser"), QStringLiteral("MOZ"), checkBoxMOZ->isChecked());
        FMain.PreviewIE = checkBoxIE->isChecked();
        FMain.PreviewMOZ = checkBoxMOZ->isChecked();
        // 1 means save the current file, 2 save all, and 0 that neither button is checked.
        FMain.SavePreview = radioButtonPreviewSaveCurrent->isChecked() ? 1 : radioButtonPreviewSaveAll->isChecked() ? 2 : 0;
        // The emulation value is written only if the box differs from FStandardRendering: if both
        // are true, nothing is written; if the box was cleared, 7000 is.
        if (checkBoxIECompatibility->isChecked() != FStandardRendering)
          WriteBrowserEmulation(checkBoxIECompatibility->isChecked() ? 8000 : 7000);
        FHost.Apply(TOptionsApply::Preview, FMain);
      },
      [&ini, this] {
        // An unchecked box stores an empty path, but the dialog's own field keeps the folder, so
        // checking the box again and saving brings it back.
        FMain.SelfHtmlDir = checkBoxSelfHTML->isChecked() ? FSelfHTMLDir : QString();
        FMain.SelfPhpDir = checkBoxSelfPHP->isChecked() ? FSelfPHPDir : QString();
        WriteSettingText(ini, kOther, QStringLiteral("SelfHTMLDir"), FMain.SelfHtmlDir);
        WriteSettingText(ini, kOther, QStringLiteral("SelfPHPDir"), FMain.SelfPhpDir);
        FHost.Apply(TOptionsApply::SelfDirs, FMain);
      },
      [writeInt, this] {
        // The order is left, middle, right. The values come from dialog fields rather than from
        // controls.
        FMain.Gutter = {FGutterMouseLeft, FGutterMouseMiddle, FGutterMouseRight};
        FHost.Apply(TOptionsApply::Gutter, FMain);
        writeInt("GutterMouseLeft", FGutterMouseLeft);
        writeInt("GutterMouseMiddle", FGutterMouseMiddle);
        writeInt("GutterMouseRight", FGutterMouseRight);
      },
      [writeInt, this] {
        // These three are stored only; this step neither changes FMain nor applies anything.
        writeInt("HighlighterNew", comboBoxHighlighterNew->currentIndex());
        writeInt("Format", comboBoxFormat->currentIndex());
        writeInt("Type", comboBoxType->currentIndex());
      },
      [&ini, writeBool, this] {
        writeBool("ReOpenFiles", checkBoxReOpenFiles);
        writeBool("AlertUnknownType", checkBoxAlertUnknownType);
        writeBool("UnicodeWarning", checkBoxUnicode);
        writeBool("FileChange", checkBoxFileChange);
        writeBool("DeleteEntry", checkBoxDeleteEntry);
        writeBool("MinimizeToSysTray", checkBoxSysTray);
        writeBool("FileListMultiLine", checkBoxFileListMultiline);
        // If neither radio button is checked, the stored MenuStyle stays as it is.
        if (radioButtonMenuNormal->isChecked() || radioButtonMenuRibbon->isChecked())
          WriteSettingInt(ini, QStringLiteral("Style"), QStringLiteral("MenuStyle"), radioButtonMenuRibbon->isChecked() ? 1 : 0);
        FMain.FileListStyle = radioButtonFileListB->isChecked() ? 1 : 0;
        WriteSettingInt(ini, kOther, QStringLiteral("FileListStyle"), FMain.FileListStyle);
        FMain.AlertUnknownType = checkBoxAlertUnknownType->isChecked();
        FMain.MinimizeToSysTray = checkBoxSysTray->isChecked();
        FMain.FileListMultiLine = checkBoxFileListMultiline->isChecked();
        FHost.Apply(TOptionsApply::General, FMain);
      },
      [&ini, writeBool, writeInt, this] {
        writeBool("Gutter", checkBoxGutter);
        writeBool("RightEdge", checkBoxRightEdge);
        writeInt("RightEdgePos", editRightEdge->value());
        writeInt("LineJump", editLineJump->value());
        WriteSettingInt(ini, QStringLiteral("Tabs"), QStringLiteral("Size"), editTabSize->value());
        WriteSettingBool(ini, QStringLiteral("Tabs"), QStringLiteral("Use"), checkBoxUseTabs->isChecked());
        writeBool("ActiveLine", checkBoxActiveLine);
        WriteSettingColor(ini, kOther, QStringLiteral("ActiveLineColor"), TColor(FActiveLineColor));
        WriteSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndForeground"), TColor(FStartEndForeground));
        WriteSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndBackground"), TColor(FStartEndBackground));
        // The two start/end colours also go to FMain, because the Apply call below passes them on
        // from there.
        FMain.StartEndForeground = FStartEndForeground;
        FMain.StartEndBackground = FStartEndBackground;
        FHost.Apply(TOptionsApply::StartEndColors, FMain);
      },
      [writeBool, writeInt, this] {
        // This step only writes keys; the next one reads the completion settings back and applies
        // them.
        writeInt("InsertFileLinks", comboBoxFileLinks->currentIndex());
        writeBool("Parameters", checkBoxParameters);
        writeBool("Completion", checkBoxCompletion);
        writeBool("CompleteEndTags", checkBoxCompleteEndTags);
        writeBool("CompleteEndTagsAdd", checkBoxCompleteEndTagsAdd);
        writeBool("CompleteEndTagsAddWhile", checkBoxCompleteEndTagsAddWhile);
        writeBool("CompleteForIncludes", checkBoxCompleteIncludes);
        writeBool("CloseCodeCompletionWhenEmpty", checkBoxCloseWhenEmpty);
        writeInt("AutoEscapeInPhp", comboBoxHtmlAutoEscape->currentIndex());
        writeBool("CompleteHtmlTags", checkBoxHelpsCodeCompletionHtmlTags);
        writeBool("CompleteHtmlParams", checkBoxHelpsCodeCompletionHtmlParams);
        writeBool("CompleteHtmlParamsQuot", checkBoxHelpsCodeCompletionHtmlParamsQuots);
        writeBool("CompleteHtmlSpecialChars", checkBoxHelpsCodeCompletionHtmlSpecialChars);
        writeBool("CompletePhpFunctions", checkBoxHelpsCodeCompletionPhpFunctions);
        writeBool("CompletePhpFunctionsAuto", checkBoxHelpsCodeCompletionPhpFunctionsAuto);
        writeBool("CompletePhpClasses", checkBoxHelpsCodeCompletionPhpClasses);
        writeBool("CompletePhpVariables", checkBoxHelpsCodeCompletionPhpVariables);
        writeInt("InsertArray", comboBoxHelpsCodeCompletionPhpArray->currentIndex());
        writeBool("CompleteCss", checkBoxHelpsCodeCompletionCss);
        writeBool("CompleteCssAuto", checkBoxHelpsCodeCompletionCssAuto);
        writeBool("CompleteJavascript", checkBoxHelpsCodeCompletionJavascript);
        writeBool("CompleteSql", checkBoxHelpsCodeCompletionSql);
        writeBool("AutoCompletion", checkBoxAutoCompletion);
        writeBool("AutoCompletionHints", checkBoxAutoCompletionHints);
      },
      [&ini, this] {
        // Read back from the ini instead of from the controls, so the step above must have run. In
        // the reverse order the main window would get the previous values.
        FMain.Completion = TCompletionSettings::Read(ini);
        // Taken from the check box because the "QuickMenu" key is written only in the next step.
        FMain.ShowQuickMenu = checkBoxQuickMenu->isChecked();
        FHost.Apply(TOptionsApply::Completion, FMain);
      },
      [writeBool, this] {
        writeBool("ScrollPastEOL", checkBoxScrollPastEOL);
        writeBool("TrimTrailingSpaces", checkBoxTrimTrailingSpaces);
        writeBool("Assistent", checkBoxAssistent);
        writeBool("QuickMenu", checkBoxQuickMenu);
        writeBool("SpecialChars", checkBoxSpecialChars);
        writeBool("ScrollBySelectAll", checkBoxScrollBySelectAll);
        writeBool("GroupUndo", checkBoxGroupUndo);
      },
      [&ini, this] {
        WriteSettingInt(ini, QStringLiteral("Font"), QStringLiteral("Size"), editFontSize->value());
        // A stored font this machine lacks selects nothing; it stays stored rather than becoming empty.
        if (comboBoxFont->currentIndex() >= 0)
          WriteSettingText(ini, QStringLiteral("Font"), QStringLiteral("Name"), comboBoxFont->currentText());
        else
          WriteSettingText(ini, QStringLiteral("Font"), QStringLiteral("Name"),
                           ReadSettingText(ini, QStringLiteral("Font"), QStringLiteral("Name")));
        WriteSettingInt(ini, QStringLiteral("Thumbnails"), QStringLiteral("Height"), editThumbnailsHeight->value());
        WriteSettingInt(ini, QStringLiteral("Thumbnails"), QStringLiteral("Width"), editThumbnailsWidth->value());
        FMain.ThumbnailsHeight = editThumbnailsHeight->value();
        FMain.ThumbnailsWidth = editThumbnailsWidth->value();
        FHost.Apply(TOptionsApply::Thumbnails, FMain);
      },
      [&ini, writeFile, this] {
        // Uses the common file writer instead of the page's SaveReplacements, so that an error
        // joins the closing message rather than opening one of its own.
        writeFile(UserDataPath(QStringLiteral("data/replacements.dat")), pageReplacements->ReplacementLines());
        FMain.ReplaceFlags = pageReplacements->Switches();
        // Key and flag are paired by index alone: flag 6 goes to "Specials2", flag 11 to
        // "AutomaticIndent".
        for (size_t i = 0; i < kReplaceSwitchKeys.size(); ++i)
          WriteSettingBool(ini, QStringLiteral("Replace"), QLatin1String(kReplaceSwitchKeys[i]), FMain.ReplaceFlags[i]);
        FHost.Apply(TOptionsApply::Replacements, FMain);
      },
      [&ini, this] {
        // Builds the editor settings from the ini, so it has to stay behind the steps that write
        // the editor's keys.
        FMain.Editor = TEditorSettings::Read(ini);
        FHost.Apply(TOptionsApply::Documents, FMain);
      },
      [this] { FStyle = comboBoxStyle->currentText(); },
      [&ini, this] {
        WriteSettingText(ini, kOther, QStringLiteral("PHPExecutable"), FPHPExecutable);
        WriteSettingText(ini, kOther, QStringLiteral("PHPConfig"), FPHPConfig);
        WriteSettingText(ini, kOther, QStringLiteral("PHPCBExecutable"), FPHPCBExecutable);
        FMain.PhpExecutable = FPHPExecutable;
        FMain.PhpConfig = FPHPConfig;
        FMain.PHPCBExecutable = FPHPCBExecutable;
        FHost.Apply(TOptionsApply::Php, FMain);
      },
      [this] {
        QString error;
        // Flushing comes last so that it covers the keys written by all the steps before it. A
        // failure is listed like that of any other file.
        if (!FHost.FlushSettings(error))
          FSaveFailures << QDir::toNativeSeparators(UserDataPath(QStringLiteral("data/config.dat"))) +
                               QStringLiteral(": ") + error;
      },
  };
}

// With close false the options are saved and applied while the dialog stays open.
void TformOptions::SaveAndApplyOptions(bool close) {
  // A retry must list its own failures only, not those of the attempt before.
  FSaveFailures.clear();
  for (const auto &step : SaveSteps())
    step();
  if (!FSaveFailures.isEmpty()) {
    // Every other step has run; the dialog stays open so the user can retry.
    ShowMessageBox(this,
                   multiLanguage->GetString(QStringLiteral("OptionsSaveFailed"),
                                            QStringLiteral("Die Optionen wurden übernommen, aber diese Dateien "
                                                           "konnten nicht geschrieben werden:")) +
                       QStringLiteral("\r\n") + FSaveFailures.join(QStringLiteral("\r\n")),
                   multiLanguage->GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
    // Leaves before accept(), so a failed save keeps the dialog open even when close is true.
    return;
  }
  if (close)
    accept();
}

// Reached from both done and closeEvent, and one closing can pass through both:
// QDialog::closeEvent rejects a visible dialog, which calls done. FClosed limits the work to the
// first call.
void TformOptions::FormClose() {
  if (FClosed)
    return;
  // Set before the work starts, so a nested close triggered by the calls below returns at once.
  FClosed = true;
  if (formOptionsStylePreview)
    formOptionsStylePreview->close();
  // FStyle changes in a save step, so after a cancel without saving this applies the value the
  // field already had.
  FHost.ApplyTheme(FStyle);
  WriteSettingText(FHost.Settings(), QStringLiteral("Style"), QStringLiteral("Theme"), FStyle);
}

// accept and reject both end here, so OK and Cancel share the same closing work, which is finished
// before the dialog hides.
void TformOptions::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TformOptions::closeEvent(QCloseEvent *event) {
  FormClose();
  QDialog::closeEvent(event);
}
