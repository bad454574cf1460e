// The general settings dialog "Optionen": shows every option and saves and applies it.
#pragma once

#include "services/CompletionSettings.h"
#include "services/EditorSettings.h"
#include "services/uMainLists.h"
#include "settings/uGutterClick.h"
#include "settings/uOptionsReplacements.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class ThvFontComboBox;
class ThvMultiLanguage;
class TMemIniFile;
class TOptionsHighlighterPage;
class TOptionsLocalsGroup;
class TSrcWebEngine;

// What the dialog copies from the main window when it opens and hands back
// while it saves; the main window's fields of the same meaning.
struct TOptionsMainFields {
  QString ApplicationsFilter;
  QStringList Themes;  // the toolbar themes, unsorted
  QString Theme;       // the theme in force, "Default XP" for Default with XP styles
  bool PreviewIE = true, PreviewMOZ = false;
  int SavePreview = 0;
  QString GeckoRuntimeDir;
  QString SelfHtmlDir, SelfPhpDir;
  TGutterClickActions Gutter;
  TReplaceSwitches ReplaceFlags{};
  QList<TReplacement> Replacements;
  QStringList LocalFolderList;

  // Filled by the save only.
  bool AlertUnknownType = true, MinimizeToSysTray = false, FileListMultiLine = false, ShowQuickMenu = true;
  int FileListStyle = 0;
  int HighlightingStartEnd = 2;
  bool HighlightingCompleteTags = false, HideInactiveHighlighting = false;
  QString HighlighterTheme;  // the theme folder name
  int VersionHtml = 6, VersionPhp = 1, VersionCss = 1;
  QString SmartyBegin, SmartyEnd;
  int StartEndForeground = 0, StartEndBackground = 0;  // TColor values
  TCompletionSettings Completion;  // what the documents' completion goes by
  int ThumbnailsHeight = 64, ThumbnailsWidth = 64;
  QString PhpExecutable, PhpConfig, PHPCBExecutable;  // as stored
  TEditorSettings Editor;  // what every document takes
};

// The parts of the main window a save step hands over, in save order.
enum class TOptionsApply {
  HighlighterTheme,  // load the saved theme files into the main window's highlighters
  Highlighting,     // start-end mode, versions, Smarty delimiters, inactive parts
  OwnHighlighting,  // reload the own highlighting definition
  LocalFolders,
  Extensions,       // reload the extension map
  Preview,          // engines, Firefox folder, save-before-preview, preview items
  SelfDirs,
  Gutter,
  General,          // unknown-type warning, tray, tab strip
  StartEndColors,
  Completion,       // completion fields, file-link statement, quick menu
  Thumbnails,
  Replacements,     // reload the replacement list and the twelve switches
  Documents,        // every open document, last first; CurrentChild ends on the first
  Php,
};

// The main window as the dialog sees it; tests give a recording host.
class TOptionsHost {
public:
  virtual ~TOptionsHost() = default;
  virtual TMemIniFile &Settings() = 0;
  virtual TOptionsMainFields MainFields() = 0;
  // Shows a toolbar theme at once ("Default XP" is Default with XP styles).
  virtual void ApplyTheme(const QString &style) = 0;
  virtual void Apply(TOptionsApply part, const TOptionsMainFields &fields) = 0;
  // Writes config.dat atomically; false with `error` when it failed.
  virtual bool FlushSettings(QString &error) = 0;
  // The program's modal colour chooser, preset to `start` ("#RRGGBB"; empty: its last colour);
  // true with its hex text on OK.
  virtual bool AskColor(const QString &start, QString &hex) = 0;
};

// "Optionen": seven pages over the settings file and the main window's
// option fields; nothing reaches either before OK or "&Übernehmen".
class TformOptions : public QDialog {
  Q_OBJECT
public:
  explicit TformOptions(TOptionsHost &host, QWidget *parent = nullptr);
  ~TformOptions() override;

  void FormCreate();
  // One pass over every page in save order; closes the dialog when `close`
  // and every file was written.
  void SaveAndApplyOptions(bool close);
  // The registry has no counterpart here: nothing is read or written.
  int ReadBrowserEmulation() const { return -1; }
  void WriteBrowserEmulation(int) {}

  void DoEditorRightEdge();
  void DoEditorActiveLine();
  void DoEditorGutter();
  void DoHelpsAutoCompletion();
  void DoCodeCompletion();
  void DoCodeCompletionHTML();
  void DoCodeCompletionPHP();
  void DoCodeCompletionCSS();
  void checkBoxMOZClick();
  void DoSelfHTML();
  void DoSelfPHP();
  void DoChangeStyle();
  void DoChangeActiveLineColor();
  void DoChangeHighlightingStartEndForeground();
  void DoChangeHighlightingStartEndBackground();
  void popupTransparentSetClick(QWidget *panel);
  void DoSetPHPExecutable();
  void DoSetPHPConfig();
  void DoSetPHPCBExecutable();
  void DoSetFireFoxPath();
  void DoChangeSelfHTML();
  void DoChangeSelfPHP();
  void DoLoadSelfHTML();
  void DoLoadSelfPHP();
  void DoLoadPHPCB();
  void DoShowFireFoxHelp();
  void DoChangeGutterClick();

  // The Highlighter page: built and saved by its own routines.
  void BuildHighlighterPage();
  // Saves the extension map, [Other] HighlighterTheme and the theme files and
  // has the main window load the theme; failures are added to `failures`.
  void SaveHighlighterPage(QStringList &failures);

  QString FPHPExecutable, FPHPConfig, FPHPCBExecutable, FFireFoxPath;
  QString FSelfHTMLDir, FSelfPHPDir, FStyle;
  int FGutterMouseLeft = 0, FGutterMouseMiddle = 0, FGutterMouseRight = -1;
  int FActiveLineColor = 0, FStartEndForeground = 0, FStartEndBackground = 0;  // TColor values
  bool FStandardRendering = false;
  // Set after a save that could not write everything; the dialog stays open.
  QStringList FSaveFailures;

  QTabWidget *pageControl;
  QWidget *pageGeneral, *pageEditor, *pageCodeCompletion, *pageHelps, *pagePreview;
  TOptionsHighlighterPage *pageHighlighters;
  TOptionsReplacementsPage *pageReplacements;
  QPushButton *buttonOk, *buttonApply, *buttonCancel;

  // Allgemein
  QComboBox *comboBoxStyle, *comboBoxLanguage;
  QSpinBox *editThumbnailsHeight, *editThumbnailsWidth;
  QCheckBox *checkBoxReOpenFiles, *checkBoxAlertUnknownType, *checkBoxFileChange, *checkBoxAssistent,
      *checkBoxUnicode, *checkBoxSysTray, *checkBoxQuickMenu, *checkBoxDeleteEntry, *checkBoxFileListMultiline;
  QRadioButton *radioButtonFileListA, *radioButtonFileListB, *radioButtonMenuNormal, *radioButtonMenuRibbon;

  // Editor
  ThvFontComboBox *comboBoxFont;
  QSpinBox *editFontSize, *editTabSize, *editRightEdge, *editLineJump;
  QCheckBox *checkBoxUseTabs, *checkBoxSpecialChars, *checkBoxRightEdge, *checkBoxScrollBySelectAll,
      *checkBoxScrollPastEOL, *checkBoxTrimTrailingSpaces, *checkBoxGroupUndo, *checkBoxHighlightingHideInactive,
      *checkBoxActiveLine, *checkBoxGutter, *checkBoxHighlightingCompleteTags;
  QPushButton *buttonActiveLine, *buttonGutterClick, *buttonHighlightingStartEndForeground,
      *buttonHighlightingStartEndBackground;
  QLabel *panelActiveLine, *panelHighlightingStartEndForeground, *panelHighlightingStartEndBackground;
  QComboBox *comboBoxHighlighterNew, *comboBoxFormat, *comboBoxType, *comboBoxHighlightingStartEnd;

  // Code-Completion
  QCheckBox *checkBoxCompletion, *checkBoxCompleteIncludes, *checkBoxCloseWhenEmpty,
      *checkBoxHelpsCodeCompletionHtmlTags, *checkBoxHelpsCodeCompletionHtmlParams,
      *checkBoxHelpsCodeCompletionHtmlParamsQuots, *checkBoxHelpsCodeCompletionHtmlSpecialChars,
      *checkBoxCompleteEndTags, *checkBoxCompleteEndTagsAdd, *checkBoxCompleteEndTagsAddWhile,
      *checkBoxHelpsCodeCompletionPhpFunctions, *checkBoxHelpsCodeCompletionPhpFunctionsAuto,
      *checkBoxHelpsCodeCompletionPhpClasses, *checkBoxHelpsCodeCompletionPhpVariables,
      *checkBoxHelpsCodeCompletionCss, *checkBoxHelpsCodeCompletionCssAuto, *checkBoxHelpsCodeCompletionJavascript,
      *checkBoxHelpsCodeCompletionSql;
  QComboBox *comboBoxHtmlAutoEscape, *comboBoxHelpsCodeCompletionPhpArray;
  QGroupBox *groupBoxCompletionHtml, *groupBoxCompletionPhp, *groupBoxCompletionCss, *groupBoxCompletionJavascript,
      *groupBoxCompletionSql;
  QLabel *labelHelpsCodeCompletion;

  // Assistenten && Hilfen
  QCheckBox *checkBoxParameters, *checkBoxAutoCompletion, *checkBoxAutoCompletionHints, *checkBoxSelfHTML,
      *checkBoxSelfPHP;
  QLineEdit *editPHPOptimize, *editSelfHTML, *editSelfPHP;
  QPushButton *buttonPHPOptimize, *buttonSelfHTML, *buttonSelfPHP;
  QLabel *labelSelfHTML, *labelSelfPHP, *labelPHPOptimizeLink;
  QComboBox *comboBoxFileLinks;

  // Vorschau
  QCheckBox *checkBoxIE, *checkBoxMOZ, *checkBoxIECompatibility;
  QLineEdit *editFireFoxDir, *editPHPExecutable, *editPHPConfig;
  QPushButton *buttonFireFoxDir, *buttonPHPExecutable, *buttonPHPConfig;
  QLabel *labelFireFoxInfoLink, *labelPHPExecutableVersion;
  QRadioButton *radioButtonPreviewSaveNone, *radioButtonPreviewSaveCurrent, *radioButtonPreviewSaveAll;
  TOptionsLocalsGroup *groupBoxLocals;

  ThvMultiLanguage *multiLanguage;

protected:
  void closeEvent(QCloseEvent *event) override;
  void done(int result) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildGeneralPage();
  void BuildEditorPage();
  void BuildCodeCompletionPage();
  void BuildHelpsPage();
  void BuildPreviewPage();
  void FillStyles();
  void ShowColor(QLabel *panel, int color);
  bool ChooseColor(int &color);
  // A path chooser's result stored relative to ProgramDir when it lies inside it.
  static QString StoredPath(const QString &path);
  QString ChooseFile(const QString &stored, const QString &defaultName, int filterIndex);
  QString ChooseFolder(const QString &current);
  void FormClose();
  // The save's steps in order; each may add to FSaveFailures.
  std::vector<std::function<void()>> SaveSteps();

  TOptionsHost &FHost;
  TOptionsMainFields FMain;
  bool FClosed = false;
};

// Whether the folders hold the Firefox runtime the preview would embed.
bool FirefoxCheck(const QString &programDir, const QString &geckoRuntimeDir);
