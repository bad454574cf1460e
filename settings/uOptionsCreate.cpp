// The general settings dialog "Optionen": filling the controls and their handlers.
#include "settings/uOptions.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/ColorCodec.h"
#include "platform/ui/ModalRunner.h"
#include "services/VMDetection.h"
#include "services/widgets/hvFontComboBox.h"
#include "services/hvMultiLanguage.h"
#include "services/hvMultiLanguageSync.h"
#include "services/widgets/hvOpenDialog.h"
#include "services/uBrowseForFolder.h"
#include "services/uErrorHelp.h"
#include "services/ColorHelpers.h"
#include "services/FileHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"
#include "settings/uOptionsLocals.h"
#include "settings/uOptionsStylePreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
}  // namespace

// Loads every control from two sources, the settings file and the snapshot of the main window's
// fields, and writes to neither. Combo boxes whose entries are added here get them before their
// index is set, because an index beyond the entries selects nothing. The Do... handlers are called
// directly after their check boxes are set: setChecked() emits no signal when the state doesn't
// change, so the dependent controls could otherwise keep a wrong enabled state.
void TformOptions::FormCreate() {
  TMemIniFile &ini = FHost.Settings();
  // Taken before anything else, since the folders, themes, preview, replacements and gutter steps
  // below read it. It stays in the member because ChooseFile needs its filter later.
  FMain = FHost.MainFields();
  pageControl->setCurrentIndex(0);

  // Only the texts of entries 0 and 8 are replaced. The entries must already exist, as QComboBox
  // ignores setItemText() for an index it doesn't have.
  comboBoxHighlighterNew->setItemText(0, multiLanguage->GetString(QStringLiteral("NoHighlighting"),
                                                                   QStringLiteral("Kein Highlighting")));
  comboBoxHighlighterNew->setItemText(8, multiLanguage->GetString(QStringLiteral("OwnHighlighting"),
                                                                   QStringLiteral("Eigenes Highlighting")));
  static const char *const startEnd[] = {"Keine Hervorhebung",   "Unterstrichen",
                                         "Unterstrichen + Fett", "Kasten",
                                         "Kasten + Fett",        "Farbiger Hintergrund",
                                         "Farbiger Hintergrund + Fett"};
  // The position in the array is both the number in the translation key, StartEnd_0 to StartEnd_6,
  // and the value kept under HighlightingStartEnd. Reordering the texts would change the meaning
  // of saved settings; adding one also needs the loop limit raised.
  for (int i = 0; i < 7; ++i)
    comboBoxHighlightingStartEnd->addItem(
        multiLanguage->GetString(QStringLiteral("StartEnd_%1").arg(i), QString::fromUtf8(startEnd[i])));
  static const char *const escape[] = {"Kein automatisches Escaping vornehmen",
                                       "Doppelte Anführungszeichen durch einfache ersetzen",
                                       "Doppelte Anführungszeichen mit Backslash escapen"};
  // As above, the position is the number in the key and the value of AutoEscapeInPhp, which is
  // selected further down.
  for (int i = 0; i < 3; ++i)
    comboBoxHtmlAutoEscape->addItem(
        multiLanguage->GetString(QStringLiteral("HtmlAutoEscape_%1").arg(i), QString::fromUtf8(escape[i])));

  checkBoxHighlightingHideInactive->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("HideInactiveHighlighting")));
  comboBoxHighlightingStartEnd->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("HighlightingStartEnd")));
  checkBoxHighlightingCompleteTags->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("HighlightingCompleteTags")));

  const QString languages = ProgramDir() + QStringLiteral("languages/");
  QStringList names;
  ListLanguages(languages, names);
  names.sort(Qt::CaseInsensitive);
  comboBoxLanguage->addItems(names);
  // The setting holds a language id while the box holds sorted names, so the id is turned into a
  // name and searched for. If the name isn't in the list, findText() gives -1 and no language is
  // selected.
  comboBoxLanguage->setCurrentIndex(comboBoxLanguage->findText(
      GetLanguageNameById(languages, ReadSettingText(ini, kOther, QStringLiteral("Language"))), Qt::MatchExactly));

  groupBoxLocals->LoadLocals(FMain.LocalFolderList);
  FillStyles();

  comboBoxHighlighterNew->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("HighlighterNew")));
  comboBoxFormat->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("Format")));
  comboBoxType->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("Type")));
  // These four fields keep the paths as stored, possibly relative to the program folder, while the
  // edits show the expanded form. An edit's text is therefore not the value to store.
  FPHPExecutable = ReadSettingText(ini, kOther, QStringLiteral("PHPExecutable"));
  FPHPConfig = ReadSettingText(ini, kOther, QStringLiteral("PHPConfig"));
  FPHPCBExecutable = ReadSettingText(ini, kOther, QStringLiteral("PHPCBExecutable"));
  FFireFoxPath = ReadSettingText(ini, kOther, QStringLiteral("FireFoxPath"));
  // A blank setting stays blank and is not expanded, so an unset path shows as an empty edit
  // rather than as some folder.
  const auto expanded = [](const QString &stored) {
    return stored.trimmed().isEmpty() ? QString() : ExpandPathFromProgramDir(stored);
  };
  editPHPExecutable->setText(expanded(FPHPExecutable));
  const QString versionLabel =
      multiLanguage->GetString(QStringLiteral("PHPExecutableVersion"), QStringLiteral("Gewählte Version:"));
  // Reads the version of the file named in the edit, so the edit has to be filled first.
  labelPHPExecutableVersion->setText(versionLabel + QLatin1Char(' ') + GetFileVersionString(editPHPExecutable->text()));
  editPHPConfig->setText(expanded(FPHPConfig));
  editPHPOptimize->setText(expanded(FPHPCBExecutable));
  editFireFoxDir->setText(expanded(FFireFoxPath));

  FSelfHTMLDir = FMain.SelfHtmlDir;
  FSelfPHPDir = FMain.SelfPhpDir;
  // No switch is read for these two helps: a folder that is empty or only spaces means off, any
  // other text means on.
  checkBoxSelfHTML->setChecked(!FSelfHTMLDir.trimmed().isEmpty());
  checkBoxSelfPHP->setChecked(!FSelfPHPDir.trimmed().isEmpty());
  editSelfHTML->setText(checkBoxSelfHTML->isChecked() ? expanded(FSelfHTMLDir) : QString());
  editSelfPHP->setText(checkBoxSelfPHP->isChecked() ? expanded(FSelfPHPDir) : QString());
  // Brings the edit and its button in line with the check box just set.
  DoSelfHTML();
  DoSelfPHP();

  // MatchFixedString ignores case, so "courier new" in the settings finds "Courier New". A font
  // that isn't installed gives -1, which leaves the box without a selection.
  const int fontIndex = comboBoxFont->findText(ReadSettingText(ini, QStringLiteral("Font"), QStringLiteral("Name")),
                                               Qt::MatchFixedString);
  comboBoxFont->setCurrentIndex(fontIndex);
  editFontSize->setValue(ReadSettingInt(ini, QStringLiteral("Font"), QStringLiteral("Size")));
  editThumbnailsHeight->setValue(ReadSettingInt(ini, QStringLiteral("Thumbnails"), QStringLiteral("Height")));
  editThumbnailsWidth->setValue(ReadSettingInt(ini, QStringLiteral("Thumbnails"), QStringLiteral("Width")));

  checkBoxIE->setChecked(FMain.PreviewIE);
  checkBoxMOZ->setChecked(FMain.PreviewMOZ);
  // Exactly one of the three is on for any number: 1 is the current file, 2 is all files, and
  // every other value, such as 0 or 5, falls back to none.
  radioButtonPreviewSaveNone->setChecked(FMain.SavePreview != 1 && FMain.SavePreview != 2);
  radioButtonPreviewSaveCurrent->setChecked(FMain.SavePreview == 1);
  radioButtonPreviewSaveAll->setChecked(FMain.SavePreview == 2);
  checkBoxMOZClick();

  // No browser emulation to switch here: the box stays off and cannot be ticked.
  FStandardRendering = ReadBrowserEmulation() == 8000;
  checkBoxIECompatibility->setChecked(FStandardRendering);
  checkBoxIECompatibility->setEnabled(false);

  checkBoxUseTabs->setChecked(ReadSettingBool(ini, QStringLiteral("Tabs"), QStringLiteral("Use")));
  editTabSize->setValue(ReadSettingInt(ini, QStringLiteral("Tabs"), QStringLiteral("Size")));
  checkBoxSpecialChars->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("SpecialChars")));
  checkBoxRightEdge->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("RightEdge")));
  editRightEdge->setValue(ReadSettingInt(ini, kOther, QStringLiteral("RightEdgePos")));
  DoEditorRightEdge();
  editLineJump->setValue(ReadSettingInt(ini, kOther, QStringLiteral("LineJump")));
  checkBoxScrollBySelectAll->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("ScrollBySelectAll")));
  checkBoxScrollPastEOL->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("ScrollPastEOL")));
  checkBoxTrimTrailingSpaces->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("TrimTrailingSpaces")));
  checkBoxGroupUndo->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("GroupUndo")));
  checkBoxActiveLine->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("ActiveLine")));
  DoEditorActiveLine();
  // The three colours have no control that holds them. They live in these fields as TColor
  // numbers, and the panels only display them through ShowColor.
  FActiveLineColor = int(ReadSettingColor(ini, kOther, QStringLiteral("ActiveLineColor")));
  checkBoxGutter->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("Gutter")));
  DoEditorGutter();
  FStartEndForeground = int(ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndForeground")));
  FStartEndBackground = int(ReadSettingColor(ini, kOther, QStringLiteral("HighlightingStartEndBackground")));
  ShowColor(panelActiveLine, FActiveLineColor);
  ShowColor(panelHighlightingStartEndForeground, FStartEndForeground);
  ShowColor(panelHighlightingStartEndBackground, FStartEndBackground);

  checkBoxReOpenFiles->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("ReOpenFiles")));
  checkBoxAlertUnknownType->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("AlertUnknownType")));
  checkBoxFileChange->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("FileChange")));
  checkBoxAssistent->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("Assistent")));
  checkBoxUnicode->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("UnicodeWarning")));
  checkBoxSysTray->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("MinimizeToSysTray")));
  checkBoxQuickMenu->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("QuickMenu")));
  checkBoxDeleteEntry->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("DeleteEntry")));
  checkBoxFileListMultiline->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("FileListMultiLine")));
  // Only 1 selects the second button; any other number selects the first, so one of the pair is
  // always on. The menu style below works the same way.
  const int fileListStyle = ReadSettingInt(ini, kOther, QStringLiteral("FileListStyle"));
  (fileListStyle == 1 ? radioButtonFileListB : radioButtonFileListA)->setChecked(true);
  const int menuStyle = ReadSettingInt(ini, QStringLiteral("Style"), QStringLiteral("MenuStyle"));
  (menuStyle == 1 ? radioButtonMenuRibbon : radioButtonMenuNormal)->setChecked(true);

  checkBoxCompletion->setChecked(ReadSettingBool(ini, kOther, QStringLiteral("Completion")));
  // Pairs each check box with its key in the kOther section, all read as booleans by the loop
  // below. The last three belong to the help page, not to code completion. The keys go through
  // QLatin1String, so they must stay plain Latin-1 text.
  const std::pair<QCheckBox *, const char *> boxes[] = {
      {checkBoxCompleteIncludes, "CompleteForIncludes"},
      {checkBoxCloseWhenEmpty, "CloseCodeCompletionWhenEmpty"},
      {checkBoxHelpsCodeCompletionHtmlTags, "CompleteHtmlTags"},
      {checkBoxHelpsCodeCompletionHtmlParams, "CompleteHtmlParams"},
      {checkBoxHelpsCodeCompletionHtmlParamsQuots, "CompleteHtmlParamsQuot"},
      {checkBoxHelpsCodeCompletionHtmlSpecialChars, "CompleteHtmlSpecialChars"},
      {checkBoxCompleteEndTags, "CompleteEndTags"},
      {checkBoxCompleteEndTagsAdd, "CompleteEndTagsAdd"},
      {checkBoxCompleteEndTagsAddWhile, "CompleteEndTagsAddWhile"},
      {checkBoxHelpsCodeCompletionPhpFunctions, "CompletePhpFunctions"},
      {checkBoxHelpsCodeCompletionPhpFunctionsAuto, "CompletePhpFunctionsAuto"},
      {checkBoxHelpsCodeCompletionPhpClasses, "CompletePhpClasses"},
      {checkBoxHelpsCodeCompletionPhpVariables, "CompletePhpVariables"},
      {checkBoxHelpsCodeCompletionCss, "CompleteCss"},
      {checkBoxHelpsCodeCompletionCssAuto, "CompleteCssAuto"},
      {checkBoxHelpsCodeCompletionJavascript, "CompleteJavascript"},
      {checkBoxHelpsCodeCompletionSql, "CompleteSql"},
      {checkBoxParameters, "Parameters"},
      {checkBoxAutoCompletion, "AutoCompletion"},
      {checkBoxAutoCompletionHints, "AutoCompletionHints"},
  };
  for (const auto &[box, key] : boxes)
    box->setChecked(ReadSettingBool(ini, kOther, QLatin1String(key)));
  comboBoxHtmlAutoEscape->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("AutoEscapeInPhp")));
  comboBoxHelpsCodeCompletionPhpArray->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("InsertArray")));
  comboBoxFileLinks->setCurrentIndex(ReadSettingInt(ini, kOther, QStringLiteral("InsertFileLinks")));
  DoHelpsAutoCompletion();

  pageReplacements->LoadReplacements(FMain.Replacements);
  pageReplacements->SetSwitches(FMain.ReplaceFlags);

  // The gutter actions have no controls on the page. The fields carry them until
  // DoChangeGutterClick edits them.
  FGutterMouseLeft = FMain.Gutter.Left;
  FGutterMouseMiddle = FMain.Gutter.Middle;
  FGutterMouseRight = FMain.Gutter.Right;

  // Runs after all completion boxes are set, because it derives the enabled state of the controls
  // from their check marks.
  DoCodeCompletion();
  if (checkBoxCompletion->isChecked())
    DoCodeCompletionHTML();
}

// Puts "Default XP", which is no entry of Themes, right after "Default". For example Office,
// Default, Blue sorts to Blue, Default, Office; "Default" is at 1, so the new entry goes in at 2,
// giving Blue, Default, Default XP, Office. Without a "Default" it goes to the end.
void TformOptions::FillStyles() {
  QStringList themes = FMain.Themes;
  themes.sort(Qt::CaseInsensitive);
  const int defaultIndex = themes.indexOf(QStringLiteral("Default"));
  themes.insert(defaultIndex < 0 ? themes.size() : defaultIndex + 1, QStringLiteral("Default XP"));
  comboBoxStyle->addItems(themes);
  // A theme that isn't in the list gives -1 and no selection. FStyle then takes the box's text,
  // not FMain.Theme.
  comboBoxStyle->setCurrentIndex(comboBoxStyle->findText(FMain.Theme, Qt::MatchExactly));
  FStyle = comboBoxStyle->currentText();
}

// Shows a colour as the panel's background. clNone is no drawable colour, so it appears as a
// transparent panel with a dash; for a real colour the text is emptied, which also removes an
// earlier dash.
void TformOptions::ShowColor(QLabel *panel, int color) {
  // Works on a copy of the panel's own palette, so that its other colour roles survive.
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, TColor(color) == clNone ? QColor(Qt::transparent) : ColorToQColor(TColor(color)));
  panel->setPalette(palette);
  panel->setText(TColor(color) == clNone ? QStringLiteral("-") : QString());
}

// This handler and the next three only enable or disable the dependent control. Its value is kept,
// so ticking the box again brings back the earlier setting.
void TformOptions::DoEditorRightEdge() { editRightEdge->setEnabled(checkBoxRightEdge->isChecked()); }
void TformOptions::DoEditorActiveLine() { buttonActiveLine->setEnabled(checkBoxActiveLine->isChecked()); }
void TformOptions::DoEditorGutter() { buttonGutterClick->setEnabled(checkBoxGutter->isChecked()); }
void TformOptions::DoHelpsAutoCompletion() {
  checkBoxAutoCompletionHints->setEnabled(checkBoxAutoCompletion->isChecked());
}

// Applies the main switch in two passes. First everything gets the same state, then the three
// sub-handlers disable again what also depends on a second box. Without the second pass, turning
// completion on would enable the quotes box even with HTML parameters unticked.
void TformOptions::DoCodeCompletion() {
  const bool on = checkBoxCompletion->isChecked();
  for (QGroupBox *group : {groupBoxCompletionHtml, groupBoxCompletionPhp, groupBoxCompletionCss,
                           groupBoxCompletionJavascript, groupBoxCompletionSql}) {
    // The group goes first, because Qt ignores enabling a child while its parent is disabled.
    group->setEnabled(on);
    // The children are set explicitly because a child that was disabled by its own call stays
    // disabled when its group is enabled. findChildren() descends through all levels, so a control
    // in these groups that must stay disabled has to be handled after this loop.
    for (QWidget *control : group->findChildren<QWidget *>())
      control->setEnabled(on);
  }
  // These controls are switched by name and have no further condition, so no later step touches
  // them.
  for (QWidget *control : std::initializer_list<QWidget *>{checkBoxCompleteIncludes, checkBoxCompleteEndTagsAdd,
                                                           checkBoxCompleteEndTagsAddWhile, checkBoxCloseWhenEmpty,
                                                           labelHelpsCodeCompletion})
    control->setEnabled(on);
  DoCodeCompletionHTML();
  DoCodeCompletionPHP();
  DoCodeCompletionCSS();
}

// Both the main switch and the parameters box must be on. Testing the main switch here too keeps
// the result right whether this runs from DoCodeCompletion or alone: completion off with
// parameters ticked still gives disabled.
void TformOptions::DoCodeCompletionHTML() {
  const bool on = checkBoxCompletion->isChecked() && checkBoxHelpsCodeCompletionHtmlParams->isChecked();
  checkBoxHelpsCodeCompletionHtmlParamsQuots->setEnabled(on);
  comboBoxHtmlAutoEscape->setEnabled(on);
}

// The automatic variant needs both completion and the function list; its check mark stays as it is
// while disabled.
void TformOptions::DoCodeCompletionPHP() {
  checkBoxHelpsCodeCompletionPhpFunctionsAuto->setEnabled(checkBoxCompletion->isChecked() &&
                                                          checkBoxHelpsCodeCompletionPhpFunctions->isChecked());
}

// Same rule as for PHP, with the CSS box as the second condition.
void TformOptions::DoCodeCompletionCSS() {
  checkBoxHelpsCodeCompletionCssAuto->setEnabled(checkBoxCompletion->isChecked() &&
                                                 checkBoxHelpsCodeCompletionCss->isChecked());
}

// Unlike the two help folders below, unticking leaves the path in the edit.
void TformOptions::checkBoxMOZClick() {
  editFireFoxDir->setEnabled(checkBoxMOZ->isChecked());
  buttonFireFoxDir->setEnabled(checkBoxMOZ->isChecked());
}

void TformOptions::DoSelfHTML() {
  editSelfHTML->setEnabled(checkBoxSelfHTML->isChecked());
  buttonSelfHTML->setEnabled(checkBoxSelfHTML->isChecked());
  // Only the displayed path is emptied; FSelfHTMLDir keeps its value. Ticking the box again
  // doesn't refill the edit, which happens when a folder is chosen.
  if (!checkBoxSelfHTML->isChecked())
    editSelfHTML->clear();
}

// Works as DoSelfHTML does, and likewise leaves FSelfPHPDir alone.
void TformOptions::DoSelfPHP() {
  editSelfPHP->setEnabled(checkBoxSelfPHP->isChecked());
  buttonSelfPHP->setEnabled(checkBoxSelfPHP->isChecked());
  if (!checkBoxSelfPHP->isChecked())
    editSelfPHP->clear();
}

// The chosen theme goes to the main window at once, before any save, so the user can judge it.
void TformOptions::DoChangeStyle() {
  FHost.ApplyTheme(comboBoxStyle->currentText());
  // Repeated changes of the style keep using the open preview; a new one is made only while the
  // pointer is null. The dialog is its parent and deletes it at the latest with itself.
  if (!formOptionsStylePreview) {
    auto *preview = new TformOptionsStylePreview(this);
    preview->move(pos() + QPoint(20, 135));
    preview->show();
  }
  // Showing the preview can take the focus away. Giving it back lets the user go on stepping
  // through the styles with the keyboard.
  comboBoxStyle->setFocus();
}

// The parameter is both the preset and the result. On cancel it is left untouched and false is
// returned, so callers can pass their field directly and redraw only on true. clNone has no hex
// form and is passed as an empty text.
bool TformOptions::ChooseColor(int &color) {
  QString hex;
  if (!FHost.AskColor(TColor(color) == clNone ? QString() : ColorToHtmlColor(TColor(color)), hex))
    return false;
  color = int(HtmlColorToColor(hex));
  return true;
}

// Changes only the dialog's field and its panel; the same holds for the two handlers after it.
void TformOptions::DoChangeActiveLineColor() {
  if (ChooseColor(FActiveLineColor))
    ShowColor(panelActiveLine, FActiveLineColor);
}

void TformOptions::DoChangeHighlightingStartEndForeground() {
  if (ChooseColor(FStartEndForeground))
    ShowColor(panelHighlightingStartEndForeground, FStartEndForeground);
}

void TformOptions::DoChangeHighlightingStartEndBackground() {
  if (ChooseColor(FStartEndBackground))
    ShowColor(panelHighlightingStartEndBackground, FStartEndBackground);
}

// Finds the colour field that belongs to the panel and sets it to clNone. A widget that is none of
// the three panels changes nothing.
void TformOptions::popupTransparentSetClick(QWidget *panel) {
  int *color = panel == panelActiveLine                       ? &FActiveLineColor
               : panel == panelHighlightingStartEndForeground ? &FStartEndForeground
               : panel == panelHighlightingStartEndBackground ? &FStartEndBackground
                                                              : nullptr;
  if (!color)
    return;
  *color = int(clNone);
  // The cast is valid because a non-null pointer here means the widget is one of the three QLabel
  // panels.
  ShowColor(static_cast<QLabel *>(panel), *color);
}

// With the program in /opt/app/, the path /opt/app/php/php.exe becomes php/php.exe, and
// ExpandPathFromProgramDir turns it back when it is shown. Stored this way, the setting still fits
// after the program folder is moved.
QString TformOptions::StoredPath(const QString &path) {
  const QString program = QDir::cleanPath(ProgramDir());
  const QString cleaned = QDir::cleanPath(path);
  // The added slash keeps a neighbour such as /opt/app2/php from matching /opt/app. The program
  // folder itself doesn't match either and is stored in full. cleanPath() removes a closing slash,
  // so it is put back for folders: /opt/app/help/ becomes help/.
  if (cleaned.startsWith(program + QLatin1Char('/')))
    return cleaned.mid(program.size() + 1) + (path.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
  // Outside the program folder the path is returned exactly as given, not in its cleaned form.
  return path;
}

// Returns an empty string on cancel, which the callers take as "change nothing". The filter index
// selects an entry of ApplicationsFilter: callers pass 1 for programs and 2 for php.ini, so they
// depend on the order of that text.
QString TformOptions::ChooseFile(const QString &stored, const QString &defaultName, int filterIndex) {
  ThvOpenDialog dlgOpen;
  dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
  dlgOpen.Filter = FMain.ApplicationsFilter;
  dlgOpen.FilterIndex = filterIndex;
  // Without a stored path only the default name is proposed and the start folder is left open.
  // Otherwise the dialog starts at the stored file, expanded first because it may be relative.
  const QFileInfo current(stored.isEmpty() ? defaultName : ExpandPathFromProgramDir(stored));
  dlgOpen.FileName = current.fileName();
  if (!stored.isEmpty())
    dlgOpen.InitialDir = current.absolutePath();
  if (!dlgOpen.Execute(this))
    return QString();
  return dlgOpen.FileName;
}

// The pattern of the three file choosers: the field takes the storable form, the edit the full
// path. The version label exists only here and has to be renewed with each choice.
void TformOptions::DoSetPHPExecutable() {
  const QString chosen = ChooseFile(FPHPExecutable, QStringLiteral("php.exe"), 1);
  if (chosen.isEmpty())
    return;
  FPHPExecutable = StoredPath(chosen);
  editPHPExecutable->setText(chosen);
  labelPHPExecutableVersion->setText(
      multiLanguage->GetString(QStringLiteral("PHPExecutableVersion"), QStringLiteral("Gewählte Version:")) +
      QLatin1Char(' ') + GetFileVersionString(chosen));
}

// Starts from the field rather than the edit, as the other file choosers do.
void TformOptions::DoSetPHPConfig() {
  const QString chosen = ChooseFile(FPHPConfig, QStringLiteral("php.ini"), 2);
  if (chosen.isEmpty())
    return;
  FPHPConfig = StoredPath(chosen);
  editPHPConfig->setText(chosen);
}

void TformOptions::DoSetPHPCBExecutable() {
  const QString chosen = ChooseFile(FPHPCBExecutable, QStringLiteral("phpCB.exe"), 1);
  if (chosen.isEmpty())
    return;
  FPHPCBExecutable = StoredPath(chosen);
  editPHPOptimize->setText(chosen);
}

// Returns the chosen folder with a closing slash, or an empty string on cancel. That slash makes
// the two unmistakable, since a chosen folder can't come back empty.
QString TformOptions::ChooseFolder(const QString &current) {
  TFolderBrowser browser(this, multiLanguage->GetString(QStringLiteral("ChooseDirectory"), QStringLiteral("Verzeichnis wählen:")),
                         current, false, !VirtualMachineKind5);
  browser.OwnerRect = geometry();
  browser.SetCentered(true);
  if (!browser.Execute())
    return QString();
  QString folder = browser.ChosenFolder();
  // Added only when absent, so a root folder "/" doesn't become "//".
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder;
}

void TformOptions::DoSetFireFoxPath() {
  const QString folder = ChooseFolder(editFireFoxDir->text());
  if (folder.isEmpty())
    return;
  // Kept as chosen, without StoredPath, so this folder stays in full even inside the program
  // folder. The two help folders below are shortened.
  FFireFoxPath = folder;
  editFireFoxDir->setText(folder);
}

// The edit supplies the starting folder, since it already holds the expanded path, and is then set
// to the new one in full while the field gets the storable form.
void TformOptions::DoChangeSelfHTML() {
  const QString folder = ChooseFolder(editSelfHTML->text());
  if (folder.isEmpty())
    return;
  FSelfHTMLDir = StoredPath(folder);
  editSelfHTML->setText(folder);
}

void TformOptions::DoChangeSelfPHP() {
  const QString folder = ChooseFolder(editSelfPHP->text());
  if (folder.isEmpty())
    return;
  FSelfPHPDir = StoredPath(folder);
  editSelfPHP->setText(folder);
}

// The address is read from the [Web] section at the moment of the click and is not kept in the
// dialog. The next two handlers do the same with their own keys.
void TformOptions::DoLoadSelfHTML() {
  ShellOpen(QUrl(ReadSettingText(FHost.Settings(), QStringLiteral("Web"), QStringLiteral("SelfHtmlDownloadUrl"))));
}

void TformOptions::DoLoadSelfPHP() {
  ShellOpen(QUrl(ReadSettingText(FHost.Settings(), QStringLiteral("Web"), QStringLiteral("SelfPhpDownloadUrl"))));
}

void TformOptions::DoLoadPHPCB() {
  ShellOpen(QUrl(ReadSettingText(FHost.Settings(), QStringLiteral("Web"), QStringLiteral("PhpCodeBeautifierUrl"))));
}

void TformOptions::DoShowFireFoxHelp() { OpenHelpTopic(QStringLiteral("faq_browserpreview_firefox")); }

// Edits the dialog's own three numbers, not those of the main window. They are passed by position,
// so their order here must match the member order of TGutterClickActions; a swap would compile and
// exchange the buttons' actions.
void TformOptions::DoChangeGutterClick() {
  const TGutterClickActions chosen =
      DoChangeGutterClickActions({FGutterMouseLeft, FGutterMouseMiddle, FGutterMouseRight}, this);
  FGutterMouseLeft = chosen.Left;
  FGutterMouseMiddle = chosen.Middle;
  FGutterMouseRight = chosen.Right;
}
