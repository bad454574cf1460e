// The general settings dialog "Optionen": its pages and controls.
#include "settings/uOptions.h"

#include "services/widgets/hvFontComboBox.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "settings/uOptionsHighlighter.h"
#include "settings/uOptionsLocals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Puts the box into the layout at once, so the order of the calls is the order on screen. Parent
// and layout are passed separately because the layout may be a row that isn't attached to the page
// yet, as in BuildEditorPage.
QCheckBox *Check(QWidget *parent, QLayout *layout, const char *name, const QString &caption) {
  auto *box = Named<QCheckBox>(parent, name);
  box->setText(caption);
  layout->addWidget(box);
  return box;
}

// The range is set before a value can be loaded, and QSpinBox clamps to it: with 6 to 100, setting
// 3 gives 6. The caller places the spin box in a layout.
QSpinBox *Spin(QWidget *parent, const char *name, int low, int high) {
  auto *spin = Named<QSpinBox>(parent, name);
  spin->setRange(low, high);
  return spin;
}

// The items keep the order of the list, so an entry's place there is its index in the combo. Like
// Spin, this leaves the placing to the caller.
QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items) {
  auto *combo = Named<QComboBox>(parent, name);
  combo->addItems(items);
  return combo;
}

// addTab appends, so the order in which the constructor builds the pages is the order of the tabs.
QWidget *Page(QTabWidget *pages, const char *name, const QString &caption) {
  auto *page = Named<QWidget>(pages, name);
  pages->addTab(page, caption);
  return page;
}

// A read-only path edit with its "..." button in one row.
QHBoxLayout *PathRow(QWidget *parent, const char *editName, QLineEdit *&edit, const char *buttonName,
                     QPushButton *&button) {
  // The row has no parent until the caller adds it to a layout, but its widgets already belong to
  // the given parent. edit and button are references to the dialog's members, which are set here
  // and must not be used before this call.
  auto *row = new QHBoxLayout;
  edit = Named<QLineEdit>(parent, editName);
  edit->setReadOnly(true);
  button = Named<QPushButton>(parent, buttonName);
  button->setText(QStringLiteral("..."));
  row->addWidget(edit, 1);
  row->addWidget(button);
  return row;
}

// A colour swatch. Filling the background makes the label show its palette's window colour, and
// the custom menu policy turns a right click into the signal that BuildEditorPage connects for the
// transparency menu.
QLabel *ColorPanel(QWidget *parent, const char *name) {
  auto *panel = Named<QLabel>(parent, name);
  panel->setFixedSize(40, 20);
  panel->setAutoFillBackground(true);
  panel->setFrameShape(QFrame::Box);
  panel->setContextMenuPolicy(Qt::CustomContextMenu);
  return panel;
}

// Gives a label the look of a link and nothing more. QLabel has no clicked signal for this, so the
// caller must install the dialog as event filter; eventFilter then does the underlining and the
// click.
QLabel *LinkLabel(QWidget *parent, const char *name, const QString &caption) {
  auto *label = Named<QLabel>(parent, name);
  label->setText(caption);
  label->setCursor(Qt::PointingHandCursor);
  label->setStyleSheet(QStringLiteral("color: blue"));
  return label;
}

}  // namespace

// FHost is set before the body runs, because BuildHighlighterPage already asks it for the
// settings. The Build methods create the controls and connect them; apart from the highlighter
// page, they don't read stored settings.
TformOptions::TformOptions(TOptionsHost &host, QWidget *parent) : QDialog(parent), FHost(host) {
  setObjectName(QStringLiteral("formOptions"));
  setWindowTitle(QStringLiteral("Optionen"));
  multiLanguage = new ThvMultiLanguage(this);
  auto *layout = new QVBoxLayout(this);
  // The tab widget has to exist before the Build methods run, since they use it as parent and add
  // their pages to it.
  pageControl = Named<QTabWidget>(this, "pageControl");
  layout->addWidget(pageControl, 1);
  BuildGeneralPage();
  BuildEditorPage();
  BuildCodeCompletionPage();
  BuildHelpsPage();
  // This page is a widget class of its own, so it is added here directly instead of through a
  // Build method. Its place between the calls puts its tab after the help page and before the
  // highlighters.
  pageReplacements = new TOptionsReplacementsPage(pageControl);
  pageReplacements->setObjectName(QStringLiteral("pageReplacements"));
  pageControl->addTab(pageReplacements, QStringLiteral("Ersetzungsfunktionen"));
  BuildHighlighterPage();
  BuildPreviewPage();

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttonOk = Named<QPushButton>(this, "buttonOk");
  buttonOk->setText(QStringLiteral("&OK"));
  // The default button is the one that Enter triggers in a dialog.
  buttonOk->setDefault(true);
  buttonApply = Named<QPushButton>(this, "buttonApply");
  buttonApply->setText(QStringLiteral("&Übernehmen"));
  buttonCancel = Named<QPushButton>(this, "buttonCancel");
  buttonCancel->setText(QStringLiteral("&Abbrechen"));
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonApply);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);
  // OK and Apply share one path and differ in the flag: true for OK, false for Apply. Neither is
  // connected to accept(), so a click on OK doesn't close the dialog by itself; whatever closes it
  // must come out of SaveAndApplyOptions.
  connect(buttonOk, &QPushButton::clicked, this, [this] { SaveAndApplyOptions(true); });
  connect(buttonApply, &QPushButton::clicked, this, [this] { SaveAndApplyOptions(false); });
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TformOptions::~TformOptions() = default;

void TformOptions::BuildGeneralPage() {
  pageGeneral = Page(pageControl, "pageGeneral", QStringLiteral("Allgemein"));
  auto *layout = new QVBoxLayout(pageGeneral);
  auto *form = new QFormLayout;
  // The style and language combos are created without entries, unlike those made with Combo, so
  // they must be filled before the user can choose anything.
  comboBoxStyle = Named<QComboBox>(pageGeneral, "comboBoxStyle");
  form->addRow(QStringLiteral("Aussehen:"), comboBoxStyle);
  editThumbnailsHeight = Spin(pageGeneral, "editThumbnailsHeight", 32, 200);
  editThumbnailsWidth = Spin(pageGeneral, "editThumbnailsWidth", 32, 200);
  form->addRow(QStringLiteral("Miniaturansicht Höhe:"), editThumbnailsHeight);
  form->addRow(QStringLiteral("Miniaturansicht Breite:"), editThumbnailsWidth);
  comboBoxLanguage = Named<QComboBox>(pageGeneral, "comboBoxLanguage");
  form->addRow(QStringLiteral("Sprache:"), comboBoxLanguage);
  layout->addLayout(form);
  checkBoxReOpenFiles =
      Check(pageGeneral, layout, "checkBoxReOpenFiles", QStringLiteral("Geöffnete Dateien nach Neustart wieder öffnen"));
  checkBoxAlertUnknownType = Check(pageGeneral, layout, "checkBoxAlertUnknownType",
                                   QStringLiteral("Warnung beim Öffnen unbekannter Dateitypen"));
  checkBoxFileChange =
      Check(pageGeneral, layout, "checkBoxFileChange", QStringLiteral("Abfrage, wenn andere Programme Dateien ändern"));
  checkBoxAssistent = Check(pageGeneral, layout, "checkBoxAssistent", QStringLiteral("Start-Assistent"));
  checkBoxUnicode = Check(pageGeneral, layout, "checkBoxUnicode", QStringLiteral("Warnung beim Öffnen einer Unicode-Datei"));
  checkBoxSysTray = Check(pageGeneral, layout, "checkBoxSysTray", QStringLiteral("Programm in SysTray minimieren"));
  checkBoxQuickMenu = Check(pageGeneral, layout, "checkBoxQuickMenu", QStringLiteral("Quick-Menü"));
  checkBoxDeleteEntry = Check(pageGeneral, layout, "checkBoxDeleteEntry",
                              QStringLiteral("Abfrage beim Löschen von verschiedenen Einträgen"));
  checkBoxFileListMultiline = Check(pageGeneral, layout, "checkBoxFileListMultiline",
                                    QStringLiteral("Datei-Liste benutzt mehrzeilige Darstellung"));
  auto *fileList = Named<QGroupBox>(pageGeneral, "groupBoxFileList");
  fileList->setTitle(QStringLiteral("Geöffnete Dateien"));
  auto *fileListLayout = new QVBoxLayout(fileList);
  // Radio buttons with the same parent exclude one another. These two are therefore children of
  // their group box and not of the page; otherwise picking a file list view would switch off the
  // chosen menu view below.
  radioButtonFileListA = Named<QRadioButton>(fileList, "radioButtonFileListA");
  radioButtonFileListA->setText(QStringLiteral("Tab-Ansicht (empfohlen für einzeilige Darstellung)"));
  radioButtonFileListB = Named<QRadioButton>(fileList, "radioButtonFileListB");
  radioButtonFileListB->setText(QStringLiteral("Buttons (empfohlen für mehrzeilige Darstellung)"));
  fileListLayout->addWidget(radioButtonFileListA);
  fileListLayout->addWidget(radioButtonFileListB);
  layout->addWidget(fileList);
  auto *menu = Named<QGroupBox>(pageGeneral, "groupBoxMenuStyle");
  menu->setTitle(QStringLiteral("Menü-Ansicht (erfordert Prg.-Neustart)"));
  auto *menuLayout = new QVBoxLayout(menu);
  // The second exclusive pair, kept apart from the file list pair by its own parent.
  radioButtonMenuNormal = Named<QRadioButton>(menu, "radioButtonMenuNormal");
  radioButtonMenuNormal->setText(QStringLiteral("Normale Ansicht (empfohlen für Fortgeschrittene)"));
  radioButtonMenuRibbon = Named<QRadioButton>(menu, "radioButtonMenuRibbon");
  radioButtonMenuRibbon->setText(QStringLiteral("Pelloran-Ansicht (empfohlen für Einsteiger)"));
  menuLayout->addWidget(radioButtonMenuNormal);
  menuLayout->addWidget(radioButtonMenuRibbon);
  layout->addWidget(menu);
  // The stretch takes up the spare height, so the controls stay together at the top of the page.
  layout->addStretch(1);
  // activated is sent when the user picks an entry, not when code fills the combo or sets its
  // index. Loading the options therefore doesn't run DoChangeStyle through this connection.
  connect(comboBoxStyle, &QComboBox::activated, this, [this] { DoChangeStyle(); });
}

void TformOptions::BuildEditorPage() {
  pageEditor = Page(pageControl, "pageEditor", QStringLiteral("Editor"));
  auto *layout = new QVBoxLayout(pageEditor);
  auto *form = new QFormLayout;
  // The font combo is a special class, so it is created first and handed to Named, which here
  // takes a finished widget instead of making one.
  comboBoxFont = Named(new ThvFontComboBox(pageEditor), "comboBoxFont");
  form->addRow(QStringLiteral("Schriftart:"), comboBoxFont);
  editFontSize = Spin(pageEditor, "editFontSize", 6, 100);
  form->addRow(QStringLiteral("Schriftgröße:"), editFontSize);
  editTabSize = Spin(pageEditor, "editTabSize", 2, 10);
  form->addRow(QStringLiteral("Tabulator-Breite:"), editTabSize);
  layout->addLayout(form);
  checkBoxUseTabs = Check(pageEditor, layout, "checkBoxUseTabs", QStringLiteral("Echte Tabulatoren nutzen"));
  checkBoxSpecialChars = Check(pageEditor, layout, "checkBoxSpecialChars", QStringLiteral("Sonderzeichen anzeigen"));
  // Check adds the box to this row, not to the page layout, so that the number for the edge can
  // stand beside it. The closing stretch keeps the two together on the left.
  auto *edge = new QHBoxLayout;
  checkBoxRightEdge = Check(pageEditor, edge, "checkBoxRightEdge", QStringLiteral("Rechte Begrenzung"));
  editRightEdge = Spin(pageEditor, "editRightEdge", 1, 200);
  edge->addWidget(editRightEdge);
  edge->addStretch(1);
  layout->addLayout(edge);
  // A second form is needed because the check boxes above lie between it and the first one; rows
  // added to the first form would appear above them.
  auto *jump = new QFormLayout;
  // Zero is allowed here, unlike in the other spin boxes of this page.
  editLineJump = Spin(pageEditor, "editLineJump", 0, 15);
  jump->addRow(QStringLiteral("Voraus-Scrollen bei Bewegung"), editLineJump);
  layout->addLayout(jump);
  checkBoxScrollBySelectAll =
      Check(pageEditor, layout, "checkBoxScrollBySelectAll", QStringLiteral("Scrollen bei 'Alles markieren'"));
  checkBoxScrollPastEOL =
      Check(pageEditor, layout, "checkBoxScrollPastEOL", QStringLiteral("Cursor hinter Zeilenende erlauben"));
  checkBoxTrimTrailingSpaces =
      Check(pageEditor, layout, "checkBoxTrimTrailingSpaces", QStringLiteral("Überflüssige Leerzeichen entfernen"));
  checkBoxGroupUndo = Check(pageEditor, layout, "checkBoxGroupUndo", QStringLiteral("Gruppiertes Rückgängig"));
  checkBoxHighlightingHideInactive =
      Check(pageEditor, layout, "checkBoxHighlightingHideInactive", QStringLiteral("Inaktive Bereiche ausblenden"));

  // The swatch and the "..." button lead to the same colour choice: the button through its clicked
  // signal, the swatch through eventFilter.
  auto *active = new QHBoxLayout;
  checkBoxActiveLine = Check(pageEditor, active, "checkBoxActiveLine", QStringLiteral("Zeilen-Fokus anzeigen"));
  panelActiveLine = ColorPanel(pageEditor, "panelActiveLine");
  buttonActiveLine = Named<QPushButton>(pageEditor, "buttonActiveLine");
  buttonActiveLine->setText(QStringLiteral("..."));
  active->addWidget(panelActiveLine);
  active->addWidget(buttonActiveLine);
  active->addStretch(1);
  layout->addLayout(active);
  auto *gutter = new QHBoxLayout;
  checkBoxGutter = Check(pageEditor, gutter, "checkBoxGutter", QStringLiteral("Leiste anzeigen"));
  buttonGutterClick = Named<QPushButton>(pageEditor, "buttonGutterClick");
  buttonGutterClick->setText(QStringLiteral("Leisten-Klick-Aktionen..."));
  gutter->addWidget(buttonGutterClick);
  gutter->addStretch(1);
  layout->addLayout(gutter);

  auto *newFiles = new QFormLayout;
  // An entry's index depends on its place: CSS is 2 and SQL is 5. Inserting an entry in the middle
  // moves the later ones, which matters to code that works with the index.
  comboBoxHighlighterNew = Combo(pageEditor, "comboBoxHighlighterNew",
                                 {QString(), QStringLiteral("HTML & PHP"), QStringLiteral("CSS"),
                                  QStringLiteral("Javascript"), QStringLiteral("Smarty"), QStringLiteral("SQL"),
                                  QStringLiteral("XML"), QStringLiteral("INI"), QString()});
  // The indexes are 0 for CR+LF, 1 for LF and 2 for CR.
  comboBoxFormat = Combo(pageEditor, "comboBoxFormat",
                         {QStringLiteral("Windows/DOS (CR+LF)"), QStringLiteral("Unix (LF)"), QStringLiteral("Mac (CR)")});
  // Plain UTF-8 and UTF-8 with a byte order mark are separate entries, at 1 and 2; the two UTF-16
  // byte orders follow at 3 and 4.
  comboBoxType = Combo(pageEditor, "comboBoxType",
                       {QStringLiteral("ANSI/ASCII"), QStringLiteral("UTF-8"), QStringLiteral("UTF-8 (BOM)"),
                        QStringLiteral("UTF-16 LE"), QStringLiteral("UTF-16 BE")});
  newFiles->addRow(QStringLiteral("Highlighter:"), comboBoxHighlighterNew);
  newFiles->addRow(QStringLiteral("Format:"), comboBoxFormat);
  newFiles->addRow(QStringLiteral("Kodierung:"), comboBoxType);
  // Created empty, like the style combo on the first page, so its entries have to be added before
  // use.
  comboBoxHighlightingStartEnd = Named<QComboBox>(pageEditor, "comboBoxHighlightingStartEnd");
  newFiles->addRow(QStringLiteral("Start-/End-Hervorhebung:"), comboBoxHighlightingStartEnd);
  layout->addLayout(newFiles);
  // One row holds two sets of label, swatch and button, for the frame and for the background. The
  // two captions aren't kept in members; the page owns them as their parent.
  auto *colors = new QHBoxLayout;
  colors->addWidget(new QLabel(QStringLiteral("Rahmen-Farbe:"), pageEditor));
  panelHighlightingStartEndForeground = ColorPanel(pageEditor, "panelHighlightingStartEndForeground");
  buttonHighlightingStartEndForeground = Named<QPushButton>(pageEditor, "buttonHighlightingStartEndForeground");
  buttonHighlightingStartEndForeground->setText(QStringLiteral("..."));
  colors->addWidget(panelHighlightingStartEndForeground);
  colors->addWidget(buttonHighlightingStartEndForeground);
  colors->addWidget(new QLabel(QStringLiteral("Hintergrund-Farbe:"), pageEditor));
  panelHighlightingStartEndBackground = ColorPanel(pageEditor, "panelHighlightingStartEndBackground");
  buttonHighlightingStartEndBackground = Named<QPushButton>(pageEditor, "buttonHighlightingStartEndBackground");
  buttonHighlightingStartEndBackground->setText(QStringLiteral("..."));
  colors->addWidget(panelHighlightingStartEndBackground);
  colors->addWidget(buttonHighlightingStartEndBackground);
  colors->addStretch(1);
  layout->addLayout(colors);
  checkBoxHighlightingCompleteTags = Check(pageEditor, layout, "checkBoxHighlightingCompleteTags",
                                           QStringLiteral("Hervorhebung in kompletten Tags"));
  layout->addStretch(1);

  // clicked is sent for user action, not for setChecked(). Code that sets one of these boxes must
  // call the matching Do method itself if the controls that depend on it should follow.
  connect(checkBoxRightEdge, &QCheckBox::clicked, this, [this] { DoEditorRightEdge(); });
  connect(checkBoxActiveLine, &QCheckBox::clicked, this, [this] { DoEditorActiveLine(); });
  connect(checkBoxGutter, &QCheckBox::clicked, this, [this] { DoEditorGutter(); });
  connect(buttonGutterClick, &QPushButton::clicked, this, [this] { DoChangeGutterClick(); });
  connect(buttonActiveLine, &QPushButton::clicked, this, [this] { DoChangeActiveLineColor(); });
  connect(buttonHighlightingStartEndForeground, &QPushButton::clicked, this,
          [this] { DoChangeHighlightingStartEndForeground(); });
  connect(buttonHighlightingStartEndBackground, &QPushButton::clicked, this,
          [this] { DoChangeHighlightingStartEndBackground(); });
  // The swatches get two routes: the event filter handles the left click, and the context menu
  // signal handles the right one. The lambda copies the panel pointer, since the loop variable is
  // gone by the time the signal arrives.
  for (QLabel *panel : {panelActiveLine, panelHighlightingStartEndForeground, panelHighlightingStartEndBackground}) {
    panel->installEventFilter(this);
    connect(panel, &QWidget::customContextMenuRequested, this, [this, panel](const QPoint &at) {
      // The menu lives on the stack for the length of one exec() call and takes its action with
      // it, so opening it repeatedly doesn't pile up menus under the dialog.
      QMenu popupTransparent(this);
      popupTransparent.setObjectName(QStringLiteral("popupTransparent"));
      QAction *set = popupTransparent.addAction(QStringLiteral("Transparenz wählen"));
      set->setObjectName(QStringLiteral("popupTransparentSet"));
      // exec() waits and returns the chosen action, or null when the menu is dismissed; null never
      // equals set, so nothing happens then. The position arrives in the panel's own coordinates
      // and must be mapped to the screen.
      if (popupTransparent.exec(panel->mapToGlobal(at)) == set)
        popupTransparentSetClick(panel);
    });
  }
}

void TformOptions::BuildCodeCompletionPage() {
  pageCodeCompletion = Page(pageControl, "pageCodeCompletion", QStringLiteral("Code-Completion"));
  auto *layout = new QVBoxLayout(pageCodeCompletion);
  QWidget *page = pageCodeCompletion;
  checkBoxCompletion = Check(page, layout, "checkBoxCompletion", QStringLiteral("Code-Completion"));
  labelHelpsCodeCompletion = Named<QLabel>(page, "labelHelpsCodeCompletion");
  labelHelpsCodeCompletion->setText(QStringLiteral("Code-Completion verwenden für:"));
  layout->addWidget(labelHelpsCodeCompletion);
  checkBoxCompleteIncludes =
      Check(page, layout, "checkBoxCompleteIncludes", QStringLiteral("Inkludierte Dateien einbeziehen"));
  checkBoxCloseWhenEmpty =
      Check(page, layout, "checkBoxCloseWhenEmpty", QStringLiteral("Code-Completion bei leerer Liste ausblenden"));

  // Makes one titled box per language and adds it to the page, so the order of the calls is the
  // order of the boxes. The captured page and layout are pointers, copied into the lambda.
  auto group = [page, layout](const char *name, const QString &title) {
    auto *box = Named<QGroupBox>(page, name);
    box->setTitle(title);
    // A layout built with a widget as parent installs itself there, so the pointer needn't be
    // kept. The code below fetches it again with layout().
    new QVBoxLayout(box);
    layout->addWidget(box);
    return box;
  };
  groupBoxCompletionHtml = group("groupBoxCompletionHtml", QStringLiteral("HTML/XML"));
  // The plain QLayout type is enough here, because both Check and the lines below use nothing
  // beyond addWidget.
  QLayout *html = groupBoxCompletionHtml->layout();
  checkBoxHelpsCodeCompletionHtmlTags =
      Check(groupBoxCompletionHtml, html, "checkBoxHelpsCodeCompletionHtmlTags", QStringLiteral("HTML-Tags"));
  checkBoxHelpsCodeCompletionHtmlParams =
      Check(groupBoxCompletionHtml, html, "checkBoxHelpsCodeCompletionHtmlParams", QStringLiteral("HTML-Parameter"));
  checkBoxHelpsCodeCompletionHtmlParamsQuots =
      Check(groupBoxCompletionHtml, html, "checkBoxHelpsCodeCompletionHtmlParamsQuots",
            QStringLiteral("Automatisch Anführungsstriche ergänzen"));
  // Named doesn't place the combo, so the next line does. Its position in the code puts it right
  // under the box for adding quotation marks.
  comboBoxHtmlAutoEscape = Named<QComboBox>(groupBoxCompletionHtml, "comboBoxHtmlAutoEscape");
  html->addWidget(comboBoxHtmlAutoEscape);
  checkBoxHelpsCodeCompletionHtmlSpecialChars = Check(groupBoxCompletionHtml, html,
                                                      "checkBoxHelpsCodeCompletionHtmlSpecialChars",
                                                      QStringLiteral("HTML-Sonderzeichen"));
  checkBoxCompleteEndTags =
      Check(groupBoxCompletionHtml, html, "checkBoxCompleteEndTags", QStringLiteral("Vervollständigung von End-Tags"));
  checkBoxCompleteEndTagsAdd = Check(groupBoxCompletionHtml, html, "checkBoxCompleteEndTagsAdd",
                                     QStringLiteral("bei getipptem > ohne aktive Code-Completion"));
  checkBoxCompleteEndTagsAddWhile = Check(groupBoxCompletionHtml, html, "checkBoxCompleteEndTagsAddWhile",
                                          QStringLiteral("bei getipptem > während der Code-Completion"));

  groupBoxCompletionPhp = group("groupBoxCompletionPhp", QStringLiteral("PHP"));
  QLayout *php = groupBoxCompletionPhp->layout();
  checkBoxHelpsCodeCompletionPhpFunctions =
      Check(groupBoxCompletionPhp, php, "checkBoxHelpsCodeCompletionPhpFunctions", QStringLiteral("PHP-Funktionen"));
  checkBoxHelpsCodeCompletionPhpFunctionsAuto = Check(groupBoxCompletionPhp, php,
                                                      "checkBoxHelpsCodeCompletionPhpFunctionsAuto",
                                                      QStringLiteral("Automatisch für Funktionen"));
  checkBoxHelpsCodeCompletionPhpClasses =
      Check(groupBoxCompletionPhp, php, "checkBoxHelpsCodeCompletionPhpClasses", QStringLiteral("PHP-Klassen"));
  checkBoxHelpsCodeCompletionPhpVariables =
      Check(groupBoxCompletionPhp, php, "checkBoxHelpsCodeCompletionPhpVariables", QStringLiteral("PHP-Variablen"));
  // Index 0 is the form with single quotes and 1 the one with double quotes. Combo doesn't place
  // its result either, hence the addWidget below.
  comboBoxHelpsCodeCompletionPhpArray = Combo(groupBoxCompletionPhp, "comboBoxHelpsCodeCompletionPhpArray",
                                              {QStringLiteral("$array['key']"), QStringLiteral("$array[\"key\"]")});
  php->addWidget(comboBoxHelpsCodeCompletionPhpArray);

  groupBoxCompletionCss = group("groupBoxCompletionCss", QStringLiteral("CSS"));
  // With just two boxes in this group, the layout is fetched in the calls instead of being held in
  // a variable as for HTML and PHP.
  checkBoxHelpsCodeCompletionCss = Check(groupBoxCompletionCss, groupBoxCompletionCss->layout(),
                                         "checkBoxHelpsCodeCompletionCss", QStringLiteral("CSS"));
  checkBoxHelpsCodeCompletionCssAuto = Check(groupBoxCompletionCss, groupBoxCompletionCss->layout(),
                                             "checkBoxHelpsCodeCompletionCssAuto", QStringLiteral("Automatisch"));
  groupBoxCompletionJavascript = group("groupBoxCompletionJavascript", QStringLiteral("JavaScript"));
  checkBoxHelpsCodeCompletionJavascript = Check(groupBoxCompletionJavascript, groupBoxCompletionJavascript->layout(),
                                                "checkBoxHelpsCodeCompletionJavascript", QStringLiteral("Javascript"));
  groupBoxCompletionSql = group("groupBoxCompletionSql", QStringLiteral("SQL"));
  checkBoxHelpsCodeCompletionSql = Check(groupBoxCompletionSql, groupBoxCompletionSql->layout(),
                                         "checkBoxHelpsCodeCompletionSql", QStringLiteral("SQL"));
  layout->addStretch(1);

  // Four boxes have a handler here: the main switch and one each in the HTML, PHP and CSS groups.
  // The JavaScript and SQL groups hold a single box each and need no connection. As on the editor
  // page, setChecked() doesn't trigger these handlers.
  connect(checkBoxCompletion, &QCheckBox::clicked, this, [this] { DoCodeCompletion(); });
  connect(checkBoxHelpsCodeCompletionHtmlParams, &QCheckBox::clicked, this, [this] { DoCodeCompletionHTML(); });
  connect(checkBoxHelpsCodeCompletionPhpFunctions, &QCheckBox::clicked, this, [this] { DoCodeCompletionPHP(); });
  connect(checkBoxHelpsCodeCompletionCss, &QCheckBox::clicked, this, [this] { DoCodeCompletionCSS(); });
}

void TformOptions::BuildHelpsPage() {
  // A single "&" in a tab caption marks the shortcut letter, so it is doubled to appear as a
  // character.
  pageHelps = Page(pageControl, "pageHelps", QStringLiteral("Assistenten && Hilfen"));
  QWidget *page = pageHelps;
  auto *layout = new QVBoxLayout(page);
  checkBoxParameters = Check(page, layout, "checkBoxParameters", QStringLiteral("PHP-Funktions-Parameter"));
  checkBoxAutoCompletion = Check(page, layout, "checkBoxAutoCompletion", QStringLiteral("Auto-Completion"));
  checkBoxAutoCompletionHints =
      Check(page, layout, "checkBoxAutoCompletionHints", QStringLiteral("Auto-Completion-Hinweise anzeigen"));

  // The boxes for SelfHTML and SelfPHP are built alike: a switch for the offline version, a path
  // row and a download link. A change to one usually belongs in the other too.
  auto *selfHtml = Named<QGroupBox>(page, "groupBoxSelfHTML");
  selfHtml->setTitle(QStringLiteral("SelfHTML"));
  auto *selfHtmlLayout = new QVBoxLayout(selfHtml);
  checkBoxSelfHTML = Check(selfHtml, selfHtmlLayout, "checkBoxSelfHTML", QStringLiteral("Offline-Version nutzen"));
  // This call also sets editSelfHTML and buttonSelfHTML through its reference parameters, so it
  // must come before the connection of the button at the end of the method.
  selfHtmlLayout->addLayout(PathRow(selfHtml, "editSelfHTML", editSelfHTML, "buttonSelfHTML", buttonSelfHTML));
  labelSelfHTML = LinkLabel(selfHtml, "labelSelfHTML", QStringLiteral("Offline-Version herunterladen"));
  selfHtmlLayout->addWidget(labelSelfHTML);
  layout->addWidget(selfHtml);

  auto *selfPhp = Named<QGroupBox>(page, "groupBoxSelfPHP");
  selfPhp->setTitle(QStringLiteral("SelfPHP"));
  auto *selfPhpLayout = new QVBoxLayout(selfPhp);
  checkBoxSelfPHP = Check(selfPhp, selfPhpLayout, "checkBoxSelfPHP", QStringLiteral("Offline-Version nutzen"));
  selfPhpLayout->addLayout(PathRow(selfPhp, "editSelfPHP", editSelfPHP, "buttonSelfPHP", buttonSelfPHP));
  labelSelfPHP = LinkLabel(selfPhp, "labelSelfPHP", QStringLiteral("Offline-Version herunterladen"));
  selfPhpLayout->addWidget(labelSelfPHP);
  layout->addWidget(selfPhp);

  // Unlike the two boxes above, this one has no switch, just the path and the link.
  auto *optimize = Named<QGroupBox>(page, "groupBoxPHPOptimize");
  optimize->setTitle(QStringLiteral("phpCodeBeautifier"));
  auto *optimizeLayout = new QVBoxLayout(optimize);
  optimizeLayout->addLayout(
      PathRow(optimize, "editPHPOptimize", editPHPOptimize, "buttonPHPOptimize", buttonPHPOptimize));
  labelPHPOptimizeLink = LinkLabel(optimize, "labelPHPOptimizeLink", QStringLiteral("phpCodeBeautifier herunterladen"));
  optimizeLayout->addWidget(labelPHPOptimizeLink);
  layout->addWidget(optimize);

  auto *links = new QFormLayout;
  // The indexes run from 0 for include to 3 for require_once, in the order of this list.
  comboBoxFileLinks = Combo(page, "comboBoxFileLinks",
                            {QStringLiteral("include"), QStringLiteral("include_once"), QStringLiteral("require"),
                             QStringLiteral("require_once")});
  links->addRow(QStringLiteral("PHP-Anweisung für Datei-Verknüpfungen:"), comboBoxFileLinks);
  layout->addLayout(links);
  layout->addStretch(1);

  // Without the filter the links would keep their blue text and hand cursor but react to neither
  // hovering nor clicking. The loop has to follow the creation of the three labels.
  for (QLabel *label : {labelSelfHTML, labelSelfPHP, labelPHPOptimizeLink})
    label->installEventFilter(this);
  // The two offline switches and the auto-completion box have handlers for clicks. The path edits
  // are read-only, so the user changes a path through the "..." buttons connected here.
  connect(checkBoxAutoCompletion, &QCheckBox::clicked, this, [this] { DoHelpsAutoCompletion(); });
  connect(checkBoxSelfHTML, &QCheckBox::clicked, this, [this] { DoSelfHTML(); });
  connect(checkBoxSelfPHP, &QCheckBox::clicked, this, [this] { DoSelfPHP(); });
  connect(buttonSelfHTML, &QPushButton::clicked, this, [this] { DoChangeSelfHTML(); });
  connect(buttonSelfPHP, &QPushButton::clicked, this, [this] { DoChangeSelfPHP(); });
  connect(buttonPHPOptimize, &QPushButton::clicked, this, [this] { DoSetPHPCBExecutable(); });
}

void TformOptions::BuildHighlighterPage() {
  // This page takes its settings in the constructor, so the host must be able to supply them while
  // the dialog is still being built. They are read once here and passed on as an argument.
  pageHighlighters = new TOptionsHighlighterPage(ReadHighlighterPageSettings(FHost.Settings()), pageControl);
  pageControl->addTab(pageHighlighters, QStringLiteral("Highlighter"));
}

void TformOptions::BuildPreviewPage() {
  pagePreview = Page(pageControl, "pagePreview", QStringLiteral("Vorschau"));
  QWidget *page = pagePreview;
  auto *layout = new QVBoxLayout(page);
  checkBoxIE = Check(page, layout, "checkBoxIE", QStringLiteral("Internet Explorer für interne Vorschau"));
  checkBoxIECompatibility =
      Check(page, layout, "checkBoxIECompatibility", QStringLiteral("Standard-Rendering aktivieren"));
  checkBoxMOZ =
      Check(page, layout, "checkBoxMOZ", QStringLiteral("Firefox für interne Vorschau (erfordert Prg.-Neustart)"));
  // This caption and the two for PHP further down are separate labels above their rows, because
  // PathRow makes just the edit and its button.
  layout->addWidget(new QLabel(QStringLiteral("Verzeichnis der Firefox-Installation:"), page));
  layout->addLayout(PathRow(page, "editFireFoxDir", editFireFoxDir, "buttonFireFoxDir", buttonFireFoxDir));
  labelFireFoxInfoLink = LinkLabel(page, "labelFireFoxInfoLink", QStringLiteral("Informationen zur Integration"));
  layout->addWidget(labelFireFoxInfoLink);

  // The group is a widget class of its own that builds its contents itself; here it only gets its
  // place between the Firefox and the PHP settings.
  groupBoxLocals = new TOptionsLocalsGroup(page);
  layout->addWidget(groupBoxLocals);

  layout->addWidget(new QLabel(QStringLiteral("Pfad zur PHP-Anwendungsdatei (php.exe):"), page));
  layout->addLayout(
      PathRow(page, "editPHPExecutable", editPHPExecutable, "buttonPHPExecutable", buttonPHPExecutable));
  // Created without text, so nothing shows under the PHP path until a version is written into it.
  labelPHPExecutableVersion = Named<QLabel>(page, "labelPHPExecutableVersion");
  layout->addWidget(labelPHPExecutableVersion);
  layout->addWidget(new QLabel(QStringLiteral("Pfad zur PHP-Konfigurationsdatei (php.ini):"), page));
  layout->addLayout(PathRow(page, "editPHPConfig", editPHPConfig, "buttonPHPConfig", buttonPHPConfig));

  auto *save = Named<QGroupBox>(page, "groupBoxPreviewSave");
  save->setTitle(QStringLiteral("Dateien vor der Vorschau speichern"));
  auto *saveLayout = new QHBoxLayout(save);
  // The three choices share the group box as parent, which makes them exclude one another without
  // a button group.
  radioButtonPreviewSaveNone = Named<QRadioButton>(save, "radioButtonPreviewSaveNone");
  radioButtonPreviewSaveNone->setText(QStringLiteral("Keine"));
  radioButtonPreviewSaveCurrent = Named<QRadioButton>(save, "radioButtonPreviewSaveCurrent");
  radioButtonPreviewSaveCurrent->setText(QStringLiteral("Aktuelle"));
  radioButtonPreviewSaveAll = Named<QRadioButton>(save, "radioButtonPreviewSaveAll");
  radioButtonPreviewSaveAll->setText(QStringLiteral("Alle"));
  saveLayout->addWidget(radioButtonPreviewSaveNone);
  saveLayout->addWidget(radioButtonPreviewSaveCurrent);
  saveLayout->addWidget(radioButtonPreviewSaveAll);
  layout->addWidget(save);
  layout->addStretch(1);

  // The fourth link label. The other three get their filter in BuildHelpsPage, and a new link
  // needs both this call and its own branch in eventFilter.
  labelFireFoxInfoLink->installEventFilter(this);
  connect(checkBoxMOZ, &QCheckBox::clicked, this, [this] { checkBoxMOZClick(); });
  connect(buttonFireFoxDir, &QPushButton::clicked, this, [this] { DoSetFireFoxPath(); });
  connect(buttonPHPExecutable, &QPushButton::clicked, this, [this] { DoSetPHPExecutable(); });
  connect(buttonPHPConfig, &QPushButton::clicked, this, [this] { DoSetPHPConfig(); });
}

// Serves the labels that act as links or colour swatches, since a QLabel reports neither hovering
// nor such clicks by signal. The Build methods register the dialog for them; the label's identity
// then decides which handler runs.
bool TformOptions::eventFilter(QObject *watched, QEvent *event) {
  auto *label = qobject_cast<QLabel *>(watched);
  if (!label)
    return QDialog::eventFilter(watched, event);
  // Separates links from swatches: the underline on hovering is meant for links, while a click is
  // handled for both kinds further down.
  const bool link = label == labelSelfHTML || label == labelSelfPHP || label == labelPHPOptimizeLink ||
                    label == labelFireFoxInfoLink;
  if (link && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    // The font is copied, changed and set again, so its size and family stay as they are. Entering
    // sets the underline and leaving clears it, both through the same comparison.
    QFont font = label->font();
    font.setUnderline(event->type() == QEvent::Enter);
    label->setFont(font);
  } else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    // Reached for a left button release only, so a right click on a swatch opens its menu without
    // also starting the colour choice. The type test comes first in the condition, which makes the
    // cast to QMouseEvent valid. The chain runs at most one handler per click, and a label that
    // isn't listed falls through without effect.
    if (label == labelSelfHTML)
      DoLoadSelfHTML();
    else if (label == labelSelfPHP)
      DoLoadSelfPHP();
    else if (label == labelPHPOptimizeLink)
      DoLoadPHPCB();
    else if (label == labelFireFoxInfoLink)
      DoShowFireFoxHelp();
    else if (label == panelActiveLine)
      DoChangeActiveLineColor();
    else if (label == panelHighlightingStartEndForeground)
      DoChangeHighlightingStartEndForeground();
    else if (label == panelHighlightingStartEndBackground)
      DoChangeHighlightingStartEndBackground();
  }
  // The events are watched, not swallowed: the base class decides the result even after a click
  // was handled. Returning true instead would keep the label from getting its own events.
  return QDialog::eventFilter(watched, event);
}
