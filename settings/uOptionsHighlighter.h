// The options dialog's Highlighter page: themes, attributes, extensions, language versions and Smarty delimiters.
#pragma once

#include "platform/ini/MemIniFile.h"
#include "platform/ui/ColorCodec.h"

#include <QMetaType>
#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class TSrcEdit;
class TSrcCustomHighlighter;
class TSrcGeneralHighlighter;
class TSrcHighlighterAttributes;
class TSrcIniHighlighter;
class TSrcSqlHighlighter;
class TSrcWebEngine;
class TSrcWebHighlighter;
class TSrcXmlHighlighter;
class ThvMultiLanguage;
class TformOwnHighlighting;

// The object of one theme list entry: the theme's folder name.
struct THighlighter {
  QString Folder;
};
Q_DECLARE_METATYPE(THighlighter)

// What the page reads when it is created (from the settings store).
struct THighlighterPageSettings {
  QString Theme = QStringLiteral("standard");
  int VersionHtml = 6, VersionPhp = 1, VersionCss = 1;
  QString SmartyBegin = QStringLiteral("{"), SmartyEnd = QStringLiteral("}");
  QString OwnHighlighting;  // as stored: relative to ProgramDir where possible
};
THighlighterPageSettings ReadHighlighterPageSettings(const TMemIniFile &settings);

// The combo entries that stand for the web engine's two editable special attributes.
inline constexpr int kSpecialAttributeMarker0 = 998;
inline constexpr int kSpecialAttributeMarker1 = 999;

// "Highlighter": the options dialog hosts this page on pageHighlighters and
// calls its save routines in the order of its save steps. The page edits its
// own copies of the highlighters and of the extension map; nothing reaches the
// disk before the save.
class TOptionsHighlighterPage : public QWidget {
  Q_OBJECT
public:
  explicit TOptionsHighlighterPage(const THighlighterPageSettings &settings, QWidget *parent = nullptr);
  ~TOptionsHighlighterPage() override;

  // Fills the theme list; the index of the entry whose folder is `theme`, or -1.
  int ListHighlighterThemes(const QString &theme);
  // A fresh engine with the combos' versions, then the selected theme's files
  // (its originals/ with `reset`); then "HTML" is shown.
  void LoadTheme(bool reset);
  void SelectHighlighterForEditing(TSrcCustomHighlighter *highlighter, int kind);
  // The own highlighting definition into srcGeneral, its preview text included.
  void LoadOwnHighlighting();

  void DoChooseHighlighter();
  void DoChangeHighlighterOptions();
  void DoChangeHighlighterForeground();
  void DoChangeHighlighterBackground();
  void DoChangeHighlighterStyle();
  // "Transparenz wählen" on the foreground or background panel.
  void popupTransparentSetClick(QWidget *panel);
  void srcEditHighlighterStatusChange();
  void editHighlightersExtChange();
  void DoChooseTheme();
  void DoHighlighterReset();
  void comboBoxHighlightingVersionHtmlChange();
  void comboBoxHighlightingVersionPhpChange();
  void comboBoxHighlightingVersionCssChange();
  void DoSetOwnHighlighting();

  // --- the page's steps of the options save ---
  // Writes the extension map; answers false on failure, which goes into
  // `failures` when given and is told to the user otherwise.
  bool SaveExtensions(QStringList *failures = nullptr);
  // The selected theme's folder name, "standard" with none; written as [Other] HighlighterTheme.
  QString SaveThemeSetting(TMemIniFile &settings) const;
  // The dialog highlighters into the theme's five files; a failure as with SaveExtensions.
  bool SaveThemeFiles(const QString &theme, QStringList *failures = nullptr);
  // The three version keys and the two Smarty delimiters.
  void SaveVersionSettings(TMemIniFile &settings) const;
  void SaveOwnHighlightingSetting(TMemIniFile &settings) const;
  int VersionHtml() const;
  int VersionPhp() const;
  int VersionCss() const;
  QString SmartyBegin() const;
  QString SmartyEnd() const;

  bool HighlighterChanged() const { return FHighlighterChanged; }
  TSrcCustomHighlighter *CurrentHighlighter() const { return FCurrentHighlighter; }
  const TMemIniFile &Extensions() const { return FExtensions; }
  const QString &OwnHighlighting() const { return FOwnHighlighting; }
  // Where the options dialog's own highlighters live (the page owns them).
  TSrcWebHighlighter *srcHtml, *srcPhp, *srcCss, *srcJavascript, *srcSmarty;
  TSrcSqlHighlighter *srcSql;
  TSrcXmlHighlighter *srcXml;
  TSrcIniHighlighter *srcIni;
  TSrcGeneralHighlighter *srcGeneral;

  QComboBox *comboBoxHighlighterThemes, *comboBoxHighlighter, *comboBoxHighlighters;
  QComboBox *comboBoxHighlightingVersionHtml, *comboBoxHighlightingVersionPhp, *comboBoxHighlightingVersionCss;
  QPushButton *buttonHighlighterReset, *buttonHighlighterForeground, *buttonHighlighterBackground,
      *buttonOwnHighlighting;
  QLabel *labelHighlighterThemes, *labelHighlighter, *labelHighlighterAttribute, *labelHighlighterForeground,
      *labelHighlighterBackground, *labelHighlighterSmartyInfo, *labelHighlightersExt, *labelHighlightersSmarty,
      *labelHighlightingVersionHtml, *labelHighlightingVersionPhp, *labelHighlightingVersionCss;
  QLabel *panelHighlighterForeground, *panelHighlighterBackground;
  QCheckBox *checkBoxHighlighterBold, *checkBoxHighlighterItalic, *checkBoxHighlighterUnderline,
      *checkBoxHighlighterStrikeOut;
  QLineEdit *editHighlightersExt, *editHighlightersSmartyBegin, *editHighlightersSmartyEnd;
  TSrcEdit *srcEditHighlighter;
  QMenu *popupTransparent;
  QAction *popupTransparentSet;
  ThvMultiLanguage *multiLanguage;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The attribute the combo's selection addresses; nil without one.
  TSrcHighlighterAttributes *SelectedAttribute() const;
  void ShowPanelColor(QLabel *panel, TColor color);
  void ChangeColor(bool foreground);
  void SetAttributeControlsVisible(bool visible);
  bool AskDiscard(const QString &key, const QString &defaultText);
  QString SelectedThemeFolder() const;

  std::unique_ptr<TSrcWebEngine> FEngine;
  TSrcCustomHighlighter *FCurrentHighlighter = nullptr;
  int FCurrentKind = -1;
  int FThemeIndex = -1;
  bool FHighlighterChanged = false;
  bool FUpdatingStyle = false;
  bool FChoosingTheme = false;
  TMemIniFile FExtensions;
  QString FOwnHighlighting;
  QWidget *FPopupPanel = nullptr;
};
