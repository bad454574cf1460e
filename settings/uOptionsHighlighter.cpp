// The options dialog's Highlighter page: theme list, attribute editing, preview, extensions and versions.
#include "settings/uOptionsHighlighter.h"

#include "editor/SrcEdit.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvMultiLanguageSync.h"
#include "services/FileHelpers.h"
#include "services/uPaths.h"
#include "services/uSettingsTable.h"
#include "settings/uColorChoice.h"
#include "settings/uHighlighterThemes.h"
#include "settings/uOptionsLineList.h"
#include "settings/uOwnHighlighting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Section of extensions.dat that holds one key per row of kHighlighterRows.
// SelectHighlighterForEditing reads it and editHighlightersExtChange writes it, both through
// ExtensionKey.
constexpr QLatin1StringView kExtensionsSection{"Extensions"};

// The attribute prefixes of the web highlighters, by Kind.
const char *const kKindPrefixes[4] = {"ML:", "Php:", "Css:", "Es:"};

// The entries of comboBoxHighlighter: the key of the extension map and the Kind.
struct THighlighterRow {
  const char *Caption;
  const char *ExtensionKey;
  // Index into kKindPrefixes, which limits the attribute list to names with that prefix; -1 lists
  // the highlighter's attributes unfiltered.
  int Kind;
};
// The row number is used elsewhere too: the highlighters array in DoChooseHighlighter has the same
// order, and DoSetOwnHighlighting tests for row 8. A row added or moved here has to be changed in
// both places.
const THighlighterRow kHighlighterRows[9] = {
    {"HTML", "srcHtml", 0},   {"PHP", "srcPhp", 1},   {"CSS", "srcCss", 2},
    {"Javascript", "srcJavascript", 3}, {"Smarty", "srcSmarty", -1}, {"SQL", "srcSql", -1},
    {"XML", "srcXml", -1},    {"INI", "srcIni", -1},  {"Eigenes Highlighting", "srcGeneral", -1}};

// Cuts the name before its first blank and keeps the colon, so "Css: Value" gives "Css:", the form
// used in kKindPrefixes. A name without a blank gives an empty string, which matches none of them.
QString PrefixOf(const QString &name) {
  const qsizetype blank = name.indexOf(QLatin1Char(' '));
  return blank < 0 ? QString() : name.left(blank);
}

QComboBox *NewCombo(QWidget *parent, const char *name, const QStringList &items = {}) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->addItems(items);
  return combo;
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

// Returns the stored values unchecked; the page's constructor clamps the version numbers. The keys
// have to stay the same as those in SaveThemeSetting, SaveVersionSettings and
// SaveOwnHighlightingSetting, or a saved choice is not found again.
THighlighterPageSettings ReadHighlighterPageSettings(const TMemIniFile &settings) {
  THighlighterPageSettings s;
  s.Theme = ReadSettingText(settings, kOther, QStringLiteral("HighlighterTheme"));
  s.VersionHtml = ReadSettingInt(settings, kOther, QStringLiteral("HighlightingVersionHtml"));
  s.VersionPhp = ReadSettingInt(settings, kOther, QStringLiteral("HighlightingVersionPhp"));
  s.VersionCss = ReadSettingInt(settings, kOther, QStringLiteral("HighlightingVersionCss"));
  s.SmartyBegin = ReadSettingText(settings, kOther, QStringLiteral("HighlightingSmartyBegin"));
  s.SmartyEnd = ReadSettingText(settings, kOther, QStringLiteral("HighlightingSmartyEnd"));
  s.OwnHighlighting = ReadSettingText(settings, kOther, QStringLiteral("OwnHighlighting"));
  return s;
}

// Builds the widgets, fills them from the settings and loads the theme, then connects most of the
// signals, so the first fill does not run the slots as if the user had made a change.
// FHighlighterChanged is cleared after the loading for the same reason.
TOptionsHighlighterPage::TOptionsHighlighterPage(const THighlighterPageSettings &settings, QWidget *parent)
    : QWidget(parent), FEngine(std::make_unique<TSrcWebEngine>()) {
  setObjectName(QStringLiteral("pageHighlighters"));
  // The highlighters get no parent, so the destructor has to delete them. The five web
  // highlighters share FEngine, and LoadTheme has to redirect all five when it replaces the
  // engine.
  srcHtml = new TSrcWebHighlighter(TSrcWebMode::Html, FEngine.get(), QStringLiteral("srcHtml"));
  srcPhp = new TSrcWebHighlighter(TSrcWebMode::Php, FEngine.get(), QStringLiteral("srcPhp"));
  srcCss = new TSrcWebHighlighter(TSrcWebMode::Css, FEngine.get(), QStringLiteral("srcCss"));
  srcJavascript = new TSrcWebHighlighter(TSrcWebMode::Es, FEngine.get(), QStringLiteral("srcJavascript"));
  srcSmarty = new TSrcWebHighlighter(TSrcWebMode::Smarty, FEngine.get(), QStringLiteral("srcSmarty"));
  srcSql = new TSrcSqlHighlighter(QStringLiteral("srcSql"));
  srcXml = new TSrcXmlHighlighter(QStringLiteral("srcXml"));
  srcIni = new TSrcIniHighlighter(QStringLiteral("srcIni"));
  srcGeneral = new TSrcGeneralHighlighter(QStringLiteral("srcGeneral"));

  auto *grid = new QGridLayout(this);
  labelHighlighterThemes = NewLabel(this, "labelHighlighterThemes", QStringLiteral("Thema:"));
  comboBoxHighlighterThemes = NewCombo(this, "comboBoxHighlighterThemes");
  buttonHighlighterReset = new QPushButton(QStringLiteral("Highlighter &zurücksetzen"), this);
  buttonHighlighterReset->setObjectName(QStringLiteral("buttonHighlighterReset"));
  labelHighlighter = NewLabel(this, "labelHighlighter", QStringLiteral("Highlighter:"));
  QStringList captions;
  for (const THighlighterRow &row : kHighlighterRows)
    captions << QString::fromUtf8(row.Caption);
  comboBoxHighlighter = NewCombo(this, "comboBoxHighlighter", captions);
  labelHighlighterAttribute = NewLabel(this, "labelHighlighterAttribute", QStringLiteral("Attribut:"));
  comboBoxHighlighters = NewCombo(this, "comboBoxHighlighters");
  labelHighlighterForeground = NewLabel(this, "labelHighlighterForeground", QStringLiteral("Vordergrund:"));
  labelHighlighterBackground = NewLabel(this, "labelHighlighterBackground", QStringLiteral("Hintergrund:"));
  panelHighlighterForeground = NewLabel(this, "panelHighlighterForeground", QString());
  panelHighlighterBackground = NewLabel(this, "panelHighlighterBackground", QString());
  buttonHighlighterForeground = new QPushButton(QStringLiteral("..."), this);
  buttonHighlighterForeground->setObjectName(QStringLiteral("buttonHighlighterForeground"));
  buttonHighlighterBackground = new QPushButton(QStringLiteral("..."), this);
  buttonHighlighterBackground->setObjectName(QStringLiteral("buttonHighlighterBackground"));
  // These boxes are connected at once, unlike most other controls, and toggled also fires when
  // code changes a box. FUpdatingStyle keeps such changes from being written to the attribute.
  const auto newBox = [this](const char *name, const QString &caption) {
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    connect(box, &QCheckBox::toggled, this, &TOptionsHighlighterPage::DoChangeHighlighterStyle);
    return box;
  };
  checkBoxHighlighterBold = newBox("checkBoxHighlighterBold", QStringLiteral("Fett"));
  checkBoxHighlighterItalic = newBox("checkBoxHighlighterItalic", QStringLiteral("Kursiv"));
  checkBoxHighlighterUnderline = newBox("checkBoxHighlighterUnderline", QStringLiteral("Unterstrichen"));
  checkBoxHighlighterStrikeOut = newBox("checkBoxHighlighterStrikeOut", QStringLiteral("Durchgestrichen"));
  labelHighlighterSmartyInfo = NewLabel(
      this, "labelHighlighterSmartyInfo",
      QStringLiteral("Für das Smarty-Highlighting werden die Einstellungen des PHP-Highlightings übernommen!"));
  labelHighlighterSmartyInfo->setWordWrap(true);
  labelHighlighterSmartyInfo->hide();
  srcEditHighlighter = new TSrcEdit(this);
  srcEditHighlighter->setObjectName(QStringLiteral("srcEditHighlighter"));
  labelHighlightersExt =
      NewLabel(this, "labelHighlightersExt", QStringLiteral("Datei-Endungen (Semikolon-separiert):"));
  editHighlightersExt = new QLineEdit(this);
  editHighlightersExt->setObjectName(QStringLiteral("editHighlightersExt"));
  labelHighlightersSmarty =
      NewLabel(this, "labelHighlightersSmarty", QStringLiteral("Smarty-Begrenzer (müssen mit { bzw. } beginnen):"));
  editHighlightersSmartyBegin = new QLineEdit(settings.SmartyBegin, this);
  editHighlightersSmartyBegin->setObjectName(QStringLiteral("editHighlightersSmartyBegin"));
  editHighlightersSmartyEnd = new QLineEdit(settings.SmartyEnd, this);
  editHighlightersSmartyEnd->setObjectName(QStringLiteral("editHighlightersSmartyEnd"));
  labelHighlightingVersionHtml = NewLabel(this, "labelHighlightingVersionHtml", QStringLiteral("HTML-Version:"));
  comboBoxHighlightingVersionHtml =
      NewCombo(this, "comboBoxHighlightingVersionHtml",
               {"HTML 4.01 Strict", "HTML 4.01 Transitional", "HTML 4.01 Frameset", "HTML 5.0",
                "HTML 5.0 (XML Mode)", "XHTML 1.0 Strict", "XHTML 1.0 Transitional", "XHTML 1.0 Frameset"});
  labelHighlightingVersionPhp = NewLabel(this, "labelHighlightingVersionPhp", QStringLiteral("PHP-Version:"));
  comboBoxHighlightingVersionPhp = NewCombo(this, "comboBoxHighlightingVersionPhp", {"PHP 4", "PHP 5"});
  labelHighlightingVersionCss = NewLabel(this, "labelHighlightingVersionCss", QStringLiteral("CSS-Version:"));
  comboBoxHighlightingVersionCss = NewCombo(this, "comboBoxHighlightingVersionCss", {"CSS 1", "CSS 2.1"});
  buttonOwnHighlighting = new QPushButton(QStringLiteral("&Eigenes Highlighting"), this);
  buttonOwnHighlighting->setObjectName(QStringLiteral("buttonOwnHighlighting"));

  popupTransparent = new QMenu(this);
  popupTransparent->setObjectName(QStringLiteral("popupTransparent"));
  popupTransparentSet = popupTransparent->addAction(QStringLiteral("Transparenz wählen"));
  popupTransparentSet->setObjectName(QStringLiteral("popupTransparentSet"));
  // FPopupPanel is read when the action fires, not when it is connected, so one menu serves both
  // panels; eventFilter notes the panel before it opens the menu.
  connect(popupTransparentSet, &QAction::triggered, this, [this] { popupTransparentSetClick(FPopupPanel); });
  // A QLabel has no click signal, so the page watches both panels through eventFilter. Without the
  // auto-filled background, the palette colour that ShowPanelColor sets would not be painted.
  for (QLabel *panel : {panelHighlighterForeground, panelHighlighterBackground}) {
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumSize(60, 20);
    panel->setAlignment(Qt::AlignCenter);
    panel->installEventFilter(this);
  }

  // The last widget of each grid row advances the counter with row++, so a widget added at the end
  // of a row has to take over the increment.
  int row = 0;
  grid->addWidget(labelHighlighterThemes, row, 0);
  grid->addWidget(comboBoxHighlighterThemes, row, 1, 1, 2);
  grid->addWidget(buttonHighlighterReset, row++, 3);
  grid->addWidget(labelHighlighter, row, 0);
  grid->addWidget(comboBoxHighlighter, row, 1, 1, 2);
  grid->addWidget(buttonOwnHighlighting, row++, 3);
  grid->addWidget(labelHighlighterAttribute, row, 0);
  grid->addWidget(comboBoxHighlighters, row++, 1, 1, 3);
  grid->addWidget(labelHighlighterSmartyInfo, row++, 0, 1, 4);
  grid->addWidget(labelHighlighterForeground, row, 0);
  grid->addWidget(panelHighlighterForeground, row, 1);
  grid->addWidget(buttonHighlighterForeground, row, 2);
  grid->addWidget(checkBoxHighlighterBold, row, 3);
  grid->addWidget(checkBoxHighlighterItalic, row++, 4);
  grid->addWidget(labelHighlighterBackground, row, 0);
  grid->addWidget(panelHighlighterBackground, row, 1);
  grid->addWidget(buttonHighlighterBackground, row, 2);
  grid->addWidget(checkBoxHighlighterUnderline, row, 3);
  grid->addWidget(checkBoxHighlighterStrikeOut, row++, 4);
  grid->addWidget(srcEditHighlighter, row++, 0, 1, 5);
  // The counter already stands one past the preview here: the editor is in row 6 and row is 7, so
  // row - 1 gives the spare height to the editor.
  grid->setRowStretch(row - 1, 1);
  grid->addWidget(labelHighlightersExt, row, 0, 1, 2);
  grid->addWidget(editHighlightersExt, row++, 2, 1, 3);
  grid->addWidget(labelHighlightingVersionHtml, row, 0);
  grid->addWidget(comboBoxHighlightingVersionHtml, row, 1);
  grid->addWidget(labelHighlightingVersionPhp, row, 2);
  grid->addWidget(comboBoxHighlightingVersionPhp, row, 3);
  grid->addWidget(labelHighlightingVersionCss, row, 4);
  grid->addWidget(comboBoxHighlightingVersionCss, row++, 5);
  grid->addWidget(labelHighlightersSmarty, row, 0, 1, 2);
  grid->addWidget(editHighlightersSmartyBegin, row, 2);
  grid->addWidget(editHighlightersSmartyEnd, row++, 3);

  // Has to exist before ListHighlighterThemes runs below, which asks it for the language of the
  // theme titles.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  multiLanguage->Loaded();

  // Clamps the stored numbers to the entries of each combo: an HTML version of 12 becomes 7, a
  // negative one 0. This has to come before LoadTheme, which takes the versions for the new engine
  // from these combos.
  comboBoxHighlightingVersionHtml->setCurrentIndex(qBound(0, settings.VersionHtml, 7));
  comboBoxHighlightingVersionPhp->setCurrentIndex(qBound(0, settings.VersionPhp, 1));
  comboBoxHighlightingVersionCss->setCurrentIndex(qBound(0, settings.VersionCss, 1));
  // The index is -1 if the stored theme is not in the list. Setting it explicitly then clears the
  // first entry, which a combo selects by itself when it is filled; LoadTheme finds no folder and
  // the built-in attributes stay.
  FThemeIndex = ListHighlighterThemes(settings.Theme);
  comboBoxHighlighterThemes->setCurrentIndex(FThemeIndex);
  // Has to be read before LoadTheme, whose call of DoChooseHighlighter fills the extensions box
  // from it. Later edits stay in this object until SaveExtensions writes them.
  FExtensions = TMemIniFile(UserDataPath(QStringLiteral("highlighters/extensions.dat")));
  FOwnHighlighting = settings.OwnHighlighting;
  LoadTheme(false);
  // Runs after LoadTheme because the theme files are loaded into srcGeneral too, and the user's
  // own definition is to be applied on top of them.
  LoadOwnHighlighting();
  DoChooseHighlighter();
  FHighlighterChanged = false;

  // Set after the first fill. Just caret moves, selection changes and full updates matter, since
  // the slot looks up the attribute at the caret.
  srcEditHighlighter->OnStatusChange = [this](TCustomSrcEdit *, TSrcStatusChanges changes) {
    if (changes & (scAll | scCaretX | scCaretY | scSelection))
      srcEditHighlighterStatusChange();
  };
  // activated reports a choice by the user but not setCurrentIndex, so code that moves this combo
  // has to call DoChooseHighlighter itself, as LoadTheme does.
  connect(comboBoxHighlighter, qOverload<int>(&QComboBox::activated), this,
          &TOptionsHighlighterPage::DoChooseHighlighter);
  // currentIndexChanged also fires on changes made by code, which is why
  // SelectHighlighterForEditing blocks this combo's signals while it refills the list.
  connect(comboBoxHighlighters, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TOptionsHighlighterPage::DoChangeHighlighterOptions);
  connect(buttonHighlighterForeground, &QPushButton::clicked, this,
          &TOptionsHighlighterPage::DoChangeHighlighterForeground);
  connect(buttonHighlighterBackground, &QPushButton::clicked, this,
          &TOptionsHighlighterPage::DoChangeHighlighterBackground);
  connect(editHighlightersExt, &QLineEdit::textChanged, this, &TOptionsHighlighterPage::editHighlightersExtChange);
  // With activated, DoChooseTheme can put the old entry back after a "no" without being called
  // again.
  connect(comboBoxHighlighterThemes, qOverload<int>(&QComboBox::activated), this,
          &TOptionsHighlighterPage::DoChooseTheme);
  connect(buttonHighlighterReset, &QPushButton::clicked, this, &TOptionsHighlighterPage::DoHighlighterReset);
  connect(comboBoxHighlightingVersionHtml, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TOptionsHighlighterPage::comboBoxHighlightingVersionHtmlChange);
  connect(comboBoxHighlightingVersionPhp, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TOptionsHighlighterPage::comboBoxHighlightingVersionPhpChange);
  connect(comboBoxHighlightingVersionCss, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TOptionsHighlighterPage::comboBoxHighlightingVersionCssChange);
  connect(buttonOwnHighlighting, &QPushButton::clicked, this, &TOptionsHighlighterPage::DoSetOwnHighlighting);
}

// The preview editor is a child widget and is destroyed after this body has run, so it is first
// cut off from the callback and from the highlighter that is about to be deleted. The callback
// goes first, so that removing the highlighter cannot call back into the page. FEngine is a member
// and outlives the highlighters, which point to it.
TOptionsHighlighterPage::~TOptionsHighlighterPage() {
  srcEditHighlighter->OnStatusChange = nullptr;
  srcEditHighlighter->SetHighlighter(nullptr);
  FCurrentHighlighter = nullptr;
  for (TSrcCustomHighlighter *h : std::initializer_list<TSrcCustomHighlighter *>{
           srcHtml, srcPhp, srcCss, srcJavascript, srcSmarty, srcSql, srcXml, srcIni, srcGeneral})
    delete h;
}

// Refills the theme combo and returns the index of the given folder, or -1 if it is not listed.
// The caller has to select that index itself. "de" is used while no language component is
// attached.
int TOptionsHighlighterPage::ListHighlighterThemes(const QString &theme) {
  comboBoxHighlighterThemes->clear();
  const QString language = multiLanguage && multiLanguage->SyncCompo() ? multiLanguage->SyncCompo()->Language()
                                                                        : QStringLiteral("de");
  int found = -1;
  // The leading :: is needed because the member function of the same name hides the free function.
  for (const THighlighterTheme &entry : ::ListHighlighterThemes(UserDataPath(QStringLiteral("highlighters/")), language)) {
    // The count before the item is added is the index the item will get: with two themes listed, a
    // match becomes index 2.
    if (entry.Folder == theme)
      found = comboBoxHighlighterThemes->count();
    // The title is shown, while the folder in the item data identifies the theme;
    // SelectedThemeFolder reads it back.
    comboBoxHighlighterThemes->addItem(entry.Title, QVariant::fromValue(THighlighter{entry.Folder}));
  }
  return found;
}

// Empty if nothing is selected. LoadTheme then loads no files, and SaveThemeSetting falls back to
// "standard".
QString TOptionsHighlighterPage::SelectedThemeFolder() const {
  const int index = comboBoxHighlighterThemes->currentIndex();
  return index < 0 ? QString() : comboBoxHighlighterThemes->itemData(index).value<THighlighter>().Folder;
}

// Replaces the web engine, loads the selected theme's files into the highlighters and returns the
// page to the first highlighter. The reset flag is passed on to LoadHighlighterTheme. Changes to
// web attributes that were not saved are lost, so DoChooseTheme and DoHighlighterReset ask
// beforehand.
void TOptionsHighlighterPage::LoadTheme(bool reset) {
  // A fresh engine brings back the built-in web attributes before the files load.
  auto engine = std::make_unique<TSrcWebEngine>();
  // A new engine knows nothing of the versions chosen on the page, so they are set again from the
  // combos.
  SetWebEngineVersions(*engine, VersionHtml(), VersionPhp(), VersionCss());
  for (TSrcWebHighlighter *h : {srcHtml, srcPhp, srcCss, srcJavascript, srcSmarty})
    h->SetEngine(engine.get());
  // The assignment destroys the old engine. It has to follow the loop above, or the highlighters
  // would for a while point to a deleted engine.
  FEngine = std::move(engine);
  const QString folder = SelectedThemeFolder();
  if (!folder.isEmpty())
    LoadHighlighterTheme(HighlighterThemeDir(folder), {{srcHtml}, srcSql, srcXml, srcIni, srcGeneral}, reset);
  // setCurrentIndex does not emit activated, so the highlighter has to be chosen by the explicit
  // call that follows.
  comboBoxHighlighter->setCurrentIndex(0);
  DoChooseHighlighter();
}

// Turns the selected row into a highlighter and a Kind. HTML and PHP are both edited through
// srcHtml and differ by Kind: 0 lists the "ML:" attributes, 1 the "Php:" ones.
void TOptionsHighlighterPage::DoChooseHighlighter() {
  TSrcCustomHighlighter *const highlighters[9] = {srcHtml, srcHtml, srcCss, srcJavascript, srcSmarty,
                                                  srcSql,  srcXml,  srcIni, srcGeneral};
  const int index = comboBoxHighlighter->currentIndex();
  if (index < 0 || index >= 9)
    return;
  // Holds the row, 0 to 8, and not the row's Kind: for SQL it is 5 while Kind is -1. It has to be
  // set before the call below, which uses it to find the extension key.
  FCurrentKind = index;
  SelectHighlighterForEditing(highlighters[index], kHighlighterRows[index].Kind);
}

// Switches the sample text, extensions, preview highlighter and attribute list to the given
// highlighter, then shows its first attribute. FCurrentKind must already hold the new row.
void TOptionsHighlighterPage::SelectHighlighterForEditing(TSrcCustomHighlighter *highlighter, int kind) {
  // While this is null, srcEditHighlighterStatusChange, editHighlightersExtChange and
  // SelectedAttribute do nothing, so changing the preview text cannot move the attribute
  // selection.
  FCurrentHighlighter = nullptr;
  srcEditHighlighter->ClearAll();
  QString sample;
  // For PHP the highlighter passed in is srcHtml, so its own sample would be the HTML one; the
  // Kind picks the text from srcPhp instead.
  if (kind == 0)
    sample = srcHtml->GetSampleSource();
  else if (kind == 1)
    sample = srcPhp->GetSampleSource();
  else
    sample = highlighter->GetSampleSource();
  srcEditHighlighter->SetText(sample);
  {
    // setText emits textChanged just as typing does; blocked, the loaded text is not taken for an
    // edit. A key not yet in the file leaves the box empty.
    const QSignalBlocker block(editHighlightersExt);
    editHighlightersExt->setText(FExtensions.ReadString(
        kExtensionsSection, QLatin1String(kHighlighterRows[FCurrentKind >= 0 ? FCurrentKind : 0].ExtensionKey),
        QString()));
  }
  srcEditHighlighter->SetHighlighter(highlighter);
  FCurrentHighlighter = highlighter;
  const bool smarty = highlighter == srcSmarty;
  SetAttributeControlsVisible(!smarty);
  labelHighlighterSmartyInfo->setVisible(smarty);
  // Holds until the method returns. Otherwise clear and the first addItem would call
  // DoChangeHighlighterOptions on a half-filled list.
  const QSignalBlocker block(comboBoxHighlighters);
  comboBoxHighlighters->clear();
  // Smarty takes over the PHP settings, so its list stays empty and SelectedAttribute returns null
  // for it.
  if (smarty)
    return;
  // Each item carries the attribute's index as data, because with a prefix filter the position in
  // the combo differs from the index in the highlighter.
  for (int i = 0; i < highlighter->GetAttribCount(); ++i) {
    const QString name = highlighter->GetAttribute(i)->Name();
    if (kind < 0) {
      comboBoxHighlighters->addItem(name, i);
      continue;
    }
    // The caption drops the prefix and the blank after it: for "Css: Value" the prefix has 4
    // characters, so mid(5) leaves "Value". srcEditHighlighterStatusChange shortens names in the
    // same way to find the entry again.
    if (PrefixOf(name) == QLatin1String(kKindPrefixes[kind]))
      comboBoxHighlighters->addItem(name.mid(PrefixOf(name).size() + 1), i);
  }
  // PHP also offers the engine's two special attributes. They are not reached through the
  // highlighter's index, so a marker takes its place in the item data.
  if (kind == 1) {
    const auto shown = [this](int index) { return QString(FEngine->SpecialAttribute(index)->Name()).remove(QStringLiteral("Special: ")); };
    comboBoxHighlighters->addItem(shown(0), kSpecialAttributeMarker0);
    comboBoxHighlighters->addItem(shown(1), kSpecialAttributeMarker1);
  }
  comboBoxHighlighters->setCurrentIndex(comboBoxHighlighters->count() > 0 ? 0 : -1);
  // The blocked signals did not report the new selection, so the style boxes and colour panels are
  // updated by hand.
  DoChangeHighlighterOptions();
}

void TOptionsHighlighterPage::SetAttributeControlsVisible(bool visible) {
  for (QWidget *w : std::initializer_list<QWidget *>{
           labelHighlighterAttribute, comboBoxHighlighters, labelHighlighterForeground, labelHighlighterBackground,
           panelHighlighterForeground, panelHighlighterBackground, buttonHighlighterForeground,
           buttonHighlighterBackground, checkBoxHighlighterBold, checkBoxHighlighterItalic,
           checkBoxHighlighterUnderline, checkBoxHighlighterStrikeOut})
    w->setVisible(visible);
}

// Resolves the combo's item data to the attribute being edited, or null if no highlighter is
// active or nothing is selected. The editing methods call it afresh each time instead of keeping
// the pointer, as LoadTheme replaces the engine.
TSrcHighlighterAttributes *TOptionsHighlighterPage::SelectedAttribute() const {
  if (!FCurrentHighlighter || comboBoxHighlighters->currentIndex() < 0)
    return nullptr;
  const int marker = comboBoxHighlighters->currentData().toInt();
  // The markers are tested before the index range, so they must not equal a real attribute index.
  // The subtraction gives 0 or 1 and needs kSpecialAttributeMarker1 to be one greater than
  // kSpecialAttributeMarker0.
  if (marker == kSpecialAttributeMarker0 || marker == kSpecialAttributeMarker1)
    return FEngine->SpecialAttribute(marker - kSpecialAttributeMarker0);
  return marker >= 0 && marker < FCurrentHighlighter->GetAttribCount() ? FCurrentHighlighter->GetAttribute(marker)
                                                                        : nullptr;
}

// clNone has no colour to paint, so the panel takes the palette's Base colour and shows the text
// "clNone"; a real colour clears that text.
void TOptionsHighlighterPage::ShowPanelColor(QLabel *panel, TColor color) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, color == clNone ? palette.color(QPalette::Base) : ColorToQColor(color));
  panel->setPalette(palette);
  panel->setText(color == clNone ? QStringLiteral("clNone") : QString());
}

void TOptionsHighlighterPage::DoChangeHighlighterOptions() {
  TSrcHighlighterAttributes *attribute = SelectedAttribute();
  if (!attribute)
    return;
  // setChecked emits toggled, and DoChangeHighlighterStyle would write the half-updated boxes
  // back. With an attribute that is bold and italic and four empty boxes, the first line would
  // store bold alone, and the next would read italic as already gone.
  FUpdatingStyle = true;
  checkBoxHighlighterBold->setChecked(attribute->Style() & fsBold);
  checkBoxHighlighterItalic->setChecked(attribute->Style() & fsItalic);
  checkBoxHighlighterUnderline->setChecked(attribute->Style() & fsUnderline);
  checkBoxHighlighterStrikeOut->setChecked(attribute->Style() & fsStrikeOut);
  FUpdatingStyle = false;
  ShowPanelColor(panelHighlighterForeground, attribute->Foreground());
  ShowPanelColor(panelHighlighterBackground, attribute->Background());
}

// Lets the user pick a colour for the selected attribute; cancelling leaves it untouched. The
// change applies to the attribute in memory at once, while the theme's files are written by
// SaveThemeFiles.
void TOptionsHighlighterPage::ChangeColor(bool foreground) {
  TSrcHighlighterAttributes *attribute = SelectedAttribute();
  if (!attribute)
    return;
  // Passed to AskColor as the current colour and read back as the chosen one.
  TColor color = foreground ? attribute->Foreground() : attribute->Background();
  if (!AskColor(this, color))
    return;
  if (foreground)
    attribute->SetForeground(color);
  else
    attribute->SetBackground(color);
  ShowPanelColor(foreground ? panelHighlighterForeground : panelHighlighterBackground, color);
  // Makes DoChooseTheme ask before another theme replaces the changed attributes.
  FHighlighterChanged = true;
}

void TOptionsHighlighterPage::DoChangeHighlighterForeground() { ChangeColor(true); }
void TOptionsHighlighterPage::DoChangeHighlighterBackground() { ChangeColor(false); }

// Builds the style anew from all four boxes instead of switching one bit, so the boxes have to
// show the attribute's full style beforehand; DoChangeHighlighterOptions sees to that.
void TOptionsHighlighterPage::DoChangeHighlighterStyle() {
  if (FUpdatingStyle)
    return;
  TSrcHighlighterAttributes *attribute = SelectedAttribute();
  if (!attribute)
    return;
  TFontStyles style = 0;
  if (checkBoxHighlighterBold->isChecked())
    style |= fsBold;
  if (checkBoxHighlighterItalic->isChecked())
    style |= fsItalic;
  if (checkBoxHighlighterUnderline->isChecked())
    style |= fsUnderline;
  if (checkBoxHighlighterStrikeOut->isChecked())
    style |= fsStrikeOut;
  attribute->SetStyle(style);
  FHighlighterChanged = true;
}

// Gives the selected attribute clNone as foreground or background, depending on the panel. Null or
// another widget is rejected first, which also makes the cast to QLabel below valid.
void TOptionsHighlighterPage::popupTransparentSetClick(QWidget *panel) {
  TSrcHighlighterAttributes *attribute = SelectedAttribute();
  if (!attribute || (panel != panelHighlighterForeground && panel != panelHighlighterBackground))
    return;
  if (panel == panelHighlighterForeground)
    attribute->SetForeground(clNone);
  else
    attribute->SetBackground(clNone);
  ShowPanelColor(static_cast<QLabel *>(panel), clNone);
  FHighlighterChanged = true;
}

// Gives the two colour panels their mouse behaviour: releasing the left button opens the colour
// choice, a context menu request opens the transparency menu. Both events are consumed; others go
// on to the base class.
bool TOptionsHighlighterPage::eventFilter(QObject *watched, QEvent *event) {
  const bool foreground = watched == panelHighlighterForeground;
  if (foreground || watched == panelHighlighterBackground) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
      ChangeColor(foreground);
      return true;
    }
    if (event->type() == QEvent::ContextMenu) {
      // Has to be set before popup, which returns at once; the action fires later and reads the
      // panel from here.
      FPopupPanel = static_cast<QWidget *>(watched);
      popupTransparent->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Selects the attribute of the token at the preview's caret, so clicking a word in the sample
// brings up its settings. Smarty is left out because its attribute list is empty.
void TOptionsHighlighterPage::srcEditHighlighterStatusChange() {
  if (!FCurrentHighlighter || FCurrentHighlighter == srcSmarty)
    return;
  QString token;
  TSrcHighlighterAttributes *attribute = nullptr;
  if (!srcEditHighlighter->GetHighlighterAttriAtRowCol(srcEditHighlighter->CaretXY(), token, attribute) ||
      !attribute)
    return;
  QString name = attribute->Name();
  // These prefixes include the blank, unlike kKindPrefixes, so cutting off their length leaves the
  // caption shown in the combo: "Es: " removes 4 characters. A name without one of them is
  // searched for unchanged.
  for (const char *prefix : {"ML: ", "Css: ", "Es: ", "Php: ", "Special: "})
    if (name.startsWith(QLatin1String(prefix))) {
      name = name.mid(int(qstrlen(prefix)));
      break;
    }
  const int index = comboBoxHighlighters->findText(name, Qt::MatchExactly);
  // If the current list has no such entry, the selection stays as it is.
  if (index >= 0) {
    comboBoxHighlighters->setCurrentIndex(index);
    // setCurrentIndex emits nothing when the index stays the same; the direct call refreshes the
    // controls in that case too.
    DoChangeHighlighterOptions();
  }
}

// Stores the text under the current row's key with each change, so switching to another
// highlighter loses nothing. This happens in memory; SaveExtensions writes the file.
void TOptionsHighlighterPage::editHighlightersExtChange() {
  if (!FCurrentHighlighter || FCurrentKind < 0)
    return;
  FExtensions.WriteString(kExtensionsSection, QLatin1String(kHighlighterRows[FCurrentKind].ExtensionKey),
                          editHighlightersExt->text());
}

// Shows the text found under the key, with the German default as fallback. Anything but "yes"
// counts as a refusal, and both callers then keep the current theme.
bool TOptionsHighlighterPage::AskDiscard(const QString &key, const QString &defaultText) {
  return ShowMessageBox(this, multiLanguage->GetString(key, defaultText),
                        multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                        MB_YESNO | MB_ICONINFORMATION) == mrYes;
}

void TOptionsHighlighterPage::DoChooseTheme() {
  const int index = comboBoxHighlighterThemes->currentIndex();
  // activated also fires when the user picks the entry already selected; loading it again would
  // discard unsaved changes without a question.
  if (index < 0 || index == FThemeIndex)
    return;
  if (FHighlighterChanged &&
      !AskDiscard(QStringLiteral("ChangeWarning"),
                  QStringLiteral("Die Änderungen am aktuell gewählten Highlighter-Thema gehen verloren, wenn Sie ein "
                                 "anderes Thema auswählen! Wollen Sie wirklich ein anderes Thema auswählen?"))) {
    // The combo already shows the new theme by now, so it goes back to FThemeIndex, the last theme
    // accepted.
    comboBoxHighlighterThemes->setCurrentIndex(FThemeIndex);
    return;
  }
  FThemeIndex = index;
  FHighlighterChanged = false;
  LoadTheme(false);
}

// Reloads the selected theme with the reset flag. Unlike DoChooseTheme, it asks even if
// FHighlighterChanged is false.
void TOptionsHighlighterPage::DoHighlighterReset() {
  if (comboBoxHighlighterThemes->currentIndex() < 0)
    return;
  if (!AskDiscard(QStringLiteral("ResetWarning"),
                  QStringLiteral("Die Änderungen am aktuell gewählten Highlighter-Thema gehen verloren, wenn Sie "
                                 "dieses zurücksetzen! Wollen Sie dieses Thema wirklich zurücksetzen?"))) {
    comboBoxHighlighterThemes->setCurrentIndex(FThemeIndex);
    return;
  }
  FThemeIndex = comboBoxHighlighterThemes->currentIndex();
  LoadTheme(true);
  // The attributes after a reset count as an unsaved change, so choosing another theme afterwards
  // asks first.
  FHighlighterChanged = true;
}

// The combo index itself is the number stored in the settings: 3 stands for "HTML 5.0". Reordering
// the entries in the constructor would change the meaning of saved values.
int TOptionsHighlighterPage::VersionHtml() const { return comboBoxHighlightingVersionHtml->currentIndex(); }
int TOptionsHighlighterPage::VersionPhp() const { return comboBoxHighlightingVersionPhp->currentIndex(); }
int TOptionsHighlighterPage::VersionCss() const { return comboBoxHighlightingVersionCss->currentIndex(); }
QString TOptionsHighlighterPage::SmartyBegin() const { return editHighlightersSmartyBegin->text(); }
QString TOptionsHighlighterPage::SmartyEnd() const { return editHighlightersSmartyEnd->text(); }

// Passes all three versions to the current engine at once, which is why the PHP and CSS slots
// simply call this one. LoadTheme does the same for a new engine.
void TOptionsHighlighterPage::comboBoxHighlightingVersionHtmlChange() {
  SetWebEngineVersions(*FEngine, VersionHtml(), VersionPhp(), VersionCss());
}
void TOptionsHighlighterPage::comboBoxHighlightingVersionPhpChange() { comboBoxHighlightingVersionHtmlChange(); }
void TOptionsHighlighterPage::comboBoxHighlightingVersionCssChange() { comboBoxHighlightingVersionHtmlChange(); }

// Applies the user's definition file to srcGeneral. If the path is empty, the file is missing or
// it cannot be loaded, srcGeneral stays as it was and no message appears.
void TOptionsHighlighterPage::LoadOwnHighlighting() {
  if (FOwnHighlighting.trimmed().isEmpty())
    return;
  const QString file = ExpandPathFromProgramDir(FOwnHighlighting);
  TSrcOwnHighlighting definition;
  if (!QFileInfo(file).isFile() || !definition.LoadFromFile(file))
    return;
  definition.ApplyTo(*srcGeneral);
  // SelectHighlighterForEditing takes the preview text from the highlighter, so the definition's
  // sample has to be stored there.
  srcGeneral->SetSampleSource(definition.PreviewText);
}

// Edits the definition in a modal dialog and applies it after OK; on cancel neither the path nor
// srcGeneral changes. The dialog gets the path as stored for its name and the expanded one for
// loading.
void TOptionsHighlighterPage::DoSetOwnHighlighting() {
  TformOwnHighlighting form(this);
  form.SetDefinitionFile(FOwnHighlighting);
  form.LoadFromFile(ExpandPathFromProgramDir(FOwnHighlighting));
  if (ExecModal(&form) != mrOk)
    return;
  FOwnHighlighting = form.DefinitionFile();
  LoadOwnHighlighting();
  // Row 8 is "Eigenes Highlighting". If it is on display, its sample and attribute list are out of
  // date and have to be rebuilt; other rows do not show srcGeneral.
  if (comboBoxHighlighter->currentIndex() == 8)
    DoChooseHighlighter();
}

// Writes the extension map back to the file it was read from. With a failures list, an error is
// added to it as path and reason; with null, SaveListFile does the saving with this page as its
// parent. Returns false if saving failed.
bool TOptionsHighlighterPage::SaveExtensions(QStringList *failures) {
  if (failures) {
    QString error;
    if (!WriteProgramLines(FExtensions.FileName(), FExtensions.GetStrings(), &error)) {
      *failures << QDir::toNativeSeparators(FExtensions.FileName()) + QStringLiteral(": ") + error;
      return false;
    }
  } else if (!SaveListFile(this, *multiLanguage, FExtensions.FileName(), FExtensions.GetStrings())) {
    return false;
  }
  FHighlighterChanged = false;
  return true;
}

// Stores the selected theme's folder and returns it in the form SaveThemeFiles expects. With no
// selection both use "standard", so the setting is not left empty.
QString TOptionsHighlighterPage::SaveThemeSetting(TMemIniFile &settings) const {
  QString theme = SelectedThemeFolder();
  if (theme.isEmpty())
    theme = QStringLiteral("standard");
  WriteSettingText(settings, kOther, QStringLiteral("HighlighterTheme"), theme);
  return theme;
}

// Saves the attributes to the given theme's folder, handing over the same highlighters that
// LoadTheme loads. On failure, file names the path concerned, which goes into the failures list
// or, if that is null, into a message.
bool TOptionsHighlighterPage::SaveThemeFiles(const QString &theme, QStringList *failures) {
  QString file;
  if (SaveHighlighterTheme(HighlighterThemeDir(theme), {{srcHtml}, srcSql, srcXml, srcIni, srcGeneral}, &file))
    return true;
  if (failures)
    *failures << QDir::toNativeSeparators(file);
  else
    ReportSaveError(this, *multiLanguage, file, QString());
  return false;
}

// Takes the values straight from the controls, so it has to run while the page still exists. The
// counterpart is ReadHighlighterPageSettings.
void TOptionsHighlighterPage::SaveVersionSettings(TMemIniFile &settings) const {
  WriteSettingInt(settings, kOther, QStringLiteral("HighlightingVersionHtml"), VersionHtml());
  WriteSettingInt(settings, kOther, QStringLiteral("HighlightingVersionPhp"), VersionPhp());
  WriteSettingInt(settings, kOther, QStringLiteral("HighlightingVersionCss"), VersionCss());
  WriteSettingText(settings, kOther, QStringLiteral("HighlightingSmartyBegin"), SmartyBegin());
  WriteSettingText(settings, kOther, QStringLiteral("HighlightingSmartyEnd"), SmartyEnd());
}

// Writes the path as the dialog returned it, not expanded; LoadOwnHighlighting expands it on each
// use.
void TOptionsHighlighterPage::SaveOwnHighlightingSetting(TMemIniFile &settings) const {
  WriteSettingText(settings, kOther, QStringLiteral("OwnHighlighting"), FOwnHighlighting);
}
