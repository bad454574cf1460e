// TformAssistent: the start assistant the main window's first show offers when no file was opened.
#include "app/uAssistent.h"

#include "app/uAssistentNews.h"
#include "app/uFormButtons.h"
#include "app/uMain.h"
#include "app/SidePanels.h"
#include "documents/InsertController.h"
#include "platform/net/HttpRequest.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"
#include "services/WindowHelpers.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Builds the start assistant as a tabbed dialog with up to four pages: language choice, menu
// style, recent or new documents, and news. ShowStartAssistant makes the dialog, drops the two
// first-start pages when they are not wanted, and calls Execute, which fills the controls from the
// settings, runs the modal loop and writes the choices back. Button handlers act on the main
// window and end through CloseAssistant, whose FClosed flag tells the other methods that the
// dialog is finished. FInPageChange mutes the tab handler while code rather than the user changes
// pages. News and images arrive asynchronously through Fetch, and a generation counter discards
// replies that belong to an earlier load.
constexpr QLatin1StringView kWeb{"Web"};

// The entries of comboBoxNew: caption key, German caption, theme icon.
struct TNewEntry {
  const char *Key, *Caption, *Icon;
};
// The order is a contract with the switch in buttonNewClick, which goes by combo index: 0 is the
// empty file, 1 HTML, and 9 the "Mehr..." entry that calls DoNewFileMore. Adding or moving a row
// means changing the switch as well.
constexpr TNewEntry kNewEntries[] = {
    {"FileNewEmpty", "Leer", "text-x-generic"},
    {"FileNewHtml", "HTML", "text-html"},
    {"FileNewPHP", "PHP", "text-html"},
    {"FileNewCss", "CSS", "text-css"},
    {"FileNewJavascript", "Javascript", "application-javascript"},
    {"FileNewSmarty", "Smarty", "text-x-generic-template"},
    {"FileNewSql", "SQL", "text-x-sql"},
    {"FileNewXml", "XML", "text-xml"},
    {"FileNewIni", "INI", "text-x-generic"},
    {"FileNewMore", "Mehr...", "text-x-generic"},
};

// The width the recent-file combos have, so their paths are shortened to it.
constexpr int kRecentComboWidth = 420;

QString LanguagesFolder() { return ProgramDir() + QStringLiteral("languages/"); }

// Dereferences the global SettingsIni at each call, so that pointer must be set before an
// assistant is shown.
TMemIniFile &Settings() { return *SettingsIni; }

}  // namespace

TNewsBrowser::TNewsBrowser(QWidget *parent) : QTextBrowser(parent) {
  // With link opening off, a click only emits anchorClicked and the news page stays in place.
  setOpenLinks(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  // Links open outside, in the desktop's browser, and only for the web and mail.
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { OpenExternalLink(url); });
}

// Serves pictures from the Images map alone and returns an invalid value for everything else, so
// rendering a page does not load files or addresses by itself. A picture missing at first appears
// later, when FetchImages has stored it and the same HTML is set again.
QVariant TNewsBrowser::loadResource(int type, const QUrl &name) {
  if (type == QTextDocument::ImageResource) {
    // The key is the address text as it stands in the HTML; FetchImages must insert under the same
    // spelling or the lookup misses.
    const auto it = Images.constFind(name.toString());
    if (it != Images.constEnd())
      return *it;
  }
  return QVariant();
}

TformAssistent::TformAssistent(TformMain *main) : QDialog(main), FMain(main) {
  setObjectName(QStringLiteral("TformAssistent"));
  setWindowTitle(QStringLiteral("Halvetra - Morvanti"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));
  auto *layout = new QVBoxLayout(this);
  imgLogo = Named<QLabel>(this, "imgLogo");
  imgLogo->setText(QStringLiteral("<b>Halvetra - Morvanti</b>"));
  imgLogo->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal, so eventFilter turns the mouse release on the logo into
  // imgLogoClick.
  imgLogo->installEventFilter(this);
  layout->addWidget(imgLogo);
  pageControl = Named<QTabWidget>(this, "pageControl");
  layout->addWidget(pageControl);
  BuildLanguagePages();
  BuildGeneralPage();
  BuildNewsPage();
  // Connected after the pages are built, because adding the first tab already changes the current
  // page and the handler would run on a half-built dialog.
  connect(pageControl, &QTabWidget::currentChanged, this, &TformAssistent::pageControlChange);
  // A plain object handed to StartHttpRequest as the owner of the running requests. The destructor
  // deletes it first, ahead of the child widgets the reply handlers write to.
  idHTTP = new QObject(this);
  // Comes after the pages are built, so the named controls exist by the time the language
  // component is told that loading is done.
  multiLanguage->Loaded();
}

TformAssistent::~TformAssistent() {
  // Requests still running must not reach a half-destroyed window.
  delete idHTTP;
}

// The default is read as UTF-8 because the German texts contain umlauts, while the keys are plain
// Latin-1 names.
QString TformAssistent::Text(const char *key, const char *defaultText) const {
  return multiLanguage->GetString(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Makes the two pages meant for the first start. Their controls exist only until
// RemoveFirstStartPages deletes them, so code outside this method must test the pointers before
// using them.
void TformAssistent::BuildLanguagePages() {
  pageEntryLanguage = Named<QWidget>(this, "pageEntryLanguage");
  auto *language = new QGridLayout(pageEntryLanguage);
  auto *welcomeGerman = Named<QLabel>(pageEntryLanguage, "labelGerman");
  welcomeGerman->setText(QStringLiteral("Herzlich Willkommen! Bitte wählen Sie die Sprache des Programms."));
  auto *welcomeEnglish = Named<QLabel>(pageEntryLanguage, "labelEnglish");
  welcomeEnglish->setText(QStringLiteral("Welcome! Please choose the language of the program."));
  for (QLabel *label : {welcomeGerman, welcomeEnglish})
    label->setWordWrap(true);
  labelGermanC = Named<QLabel>(pageEntryLanguage, "labelGermanC");
  labelEnglishC = Named<QLabel>(pageEntryLanguage, "labelEnglishC");
  comboBoxLanguage = Named<QComboBox>(pageEntryLanguage, "comboBoxLanguage");
  buttonOkGerman = FormButton(pageEntryLanguage, "buttonOkGerman", QStringLiteral("&Weiter..."));
  buttonOkEnglish = FormButton(pageEntryLanguage, "buttonOkEnglish", QStringLiteral("&Next..."));
  language->addWidget(welcomeGerman, 0, 0);
  language->addWidget(labelGermanC, 1, 0);
  language->addWidget(buttonOkGerman, 2, 0);
  language->addWidget(welcomeEnglish, 0, 1);
  language->addWidget(labelEnglishC, 1, 1);
  language->addWidget(buttonOkEnglish, 2, 1);
  language->addWidget(comboBoxLanguage, 3, 0, 1, 2);
  pageControl->addTab(pageEntryLanguage, QStringLiteral("Einführung / Introduction"));
  // Both language columns lead to the same handler; the choice is taken from comboBoxLanguage, not
  // from which button was pressed.
  connect(buttonOkGerman, &QPushButton::clicked, this, &TformAssistent::buttonOkLanguageClick);
  connect(buttonOkEnglish, &QPushButton::clicked, this, &TformAssistent::buttonOkLanguageClick);

  pageEntry = Named<QWidget>(this, "pageEntry");
  auto *entry = new QVBoxLayout(pageEntry);
  radioButtonMenuRibbon = Named<QRadioButton>(pageEntry, "radioButtonMenuRibbon");
  radioButtonMenuRibbon->setText(QStringLiteral("Pelloran-Ansicht (empfohlen für Einsteiger)"));
  radioButtonMenuNormalFull = Named<QRadioButton>(pageEntry, "radioButtonMenuNormalFull");
  radioButtonMenuNormalFull->setText(QStringLiteral("Normale Ansicht (empfohlen für Fortgeschrittene)"));
  radioButtonMenuNormal = Named<QRadioButton>(pageEntry, "radioButtonMenuNormal");
  radioButtonMenuNormal->setText(QStringLiteral("Normale, aufgeräumte Ansicht"));
  for (QRadioButton *radio : {radioButtonMenuRibbon, radioButtonMenuNormalFull, radioButtonMenuNormal})
    entry->addWidget(radio);
  entry->addStretch();
  auto *entryButtons = new QHBoxLayout;
  buttonOptions = FormButton(pageEntry, "buttonOptions", QStringLiteral("&Optionen"));
  buttonAbout = FormButton(pageEntry, "buttonAbout", QStringLiteral("Ü&ber"));
  buttonHelp = FormButton(pageEntry, "buttonHelp", QStringLiteral("&Hilfe"));
  buttonOk = FormButton(pageEntry, "buttonOk", QStringLiteral("&Weiter..."));
  for (QPushButton *button : {buttonOptions, buttonAbout, buttonHelp})
    entryButtons->addWidget(button);
  entryButtons->addStretch();
  entryButtons->addWidget(buttonOk);
  entry->addLayout(entryButtons);
  pageControl->addTab(pageEntry, QStringLiteral("Erster Start"));
  connect(buttonOk, &QPushButton::clicked, this, &TformAssistent::buttonOkClick);
  connect(buttonOptions, &QPushButton::clicked, this, &TformAssistent::buttonOptionsClick);
  connect(buttonAbout, &QPushButton::clicked, this, &TformAssistent::buttonAboutClick);
  connect(buttonHelp, &QPushButton::clicked, this, &TformAssistent::buttonHelpClick);
}

void TformAssistent::BuildGeneralPage() {
  pageGeneral = Named<QWidget>(this, "pageGeneral");
  auto *general = new QGridLayout(pageGeneral);
  comboBoxNew = Named<QComboBox>(pageGeneral, "comboBoxNew");
  comboBoxLatestFiles = Named<QComboBox>(pageGeneral, "comboBoxLatestFiles");
  comboBoxLatestProject = Named<QComboBox>(pageGeneral, "comboBoxLatestProject");
  buttonNew = FormButton(pageGeneral, "buttonNew", QStringLiteral("&Datei erstellen"));
  buttonLatestFiles = FormButton(pageGeneral, "buttonLatestFiles", QStringLiteral("Ausgewählte &öffnen"));
  buttonLatestProject = FormButton(pageGeneral, "buttonLatestProject", QStringLiteral("Ausgewähltes ö&ffnen"));
  buttonOpen = FormButton(pageGeneral, "buttonOpen", QStringLiteral("Datei &auswählen"));
  buttonNothing = FormButton(pageGeneral, "buttonNothing", QStringLiteral("Programm &starten"));
  buttonNewProject = FormButton(pageGeneral, "buttonNewProject", QStringLiteral("&Projekt erstellen"));
  checkBoxAppStart = Named<QCheckBox>(pageGeneral, "checkBoxAppStart");
  checkBoxAppStart->setText(QStringLiteral("Start-Assistenten anzeigen"));
  labelVersion = Named<QLabel>(pageGeneral, "labelVersion");
  for (QComboBox *combo : {comboBoxNew, comboBoxLatestFiles, comboBoxLatestProject}) {
    // The fixed width gives FillRecentCombo a dependable combo->width() before the dialog has been
    // laid out and shown.
    combo->setFixedWidth(kRecentComboWidth);
    // Lets eventFilter see Enter in these combos and press the button beside them.
    combo->installEventFilter(this);
  }
  general->addWidget(comboBoxNew, 0, 0);
  general->addWidget(buttonNew, 0, 1);
  general->addWidget(comboBoxLatestFiles, 1, 0);
  general->addWidget(buttonLatestFiles, 1, 1);
  general->addWidget(comboBoxLatestProject, 2, 0);
  general->addWidget(buttonLatestProject, 2, 1);
  general->addWidget(buttonOpen, 3, 1);
  general->addWidget(buttonNewProject, 4, 1);
  general->addWidget(checkBoxAppStart, 5, 0);
  general->addWidget(buttonNothing, 5, 1);
  general->addWidget(labelVersion, 6, 0);
  pageControl->addTab(pageGeneral, QStringLiteral("Allgemein"));
  connect(buttonNew, &QPushButton::clicked, this, &TformAssistent::buttonNewClick);
  connect(buttonLatestFiles, &QPushButton::clicked, this, &TformAssistent::buttonLatestFilesClick);
  connect(buttonLatestProject, &QPushButton::clicked, this, &TformAssistent::buttonLatestProjectClick);
  connect(buttonOpen, &QPushButton::clicked, this, &TformAssistent::buttonOpenClick);
  connect(buttonNothing, &QPushButton::clicked, this, &TformAssistent::buttonNothingClick);
  connect(buttonNewProject, &QPushButton::clicked, this, &TformAssistent::buttonNewProjectClick);
}

void TformAssistent::BuildNewsPage() {
  pageNews = Named<QWidget>(this, "pageNews");
  auto *news = new QVBoxLayout(pageNews);
  WebBrowser = Named<TNewsBrowser>(pageNews, "WebBrowser");
  // The text area's mouse events go to the viewport, not to the browser widget itself, so the
  // filter has to sit there.
  WebBrowser->viewport()->installEventFilter(this);
  news->addWidget(WebBrowser);
  auto *row = new QHBoxLayout;
  checkBoxNews = Named<QCheckBox>(pageNews, "checkBoxNews");
  checkBoxNews->setText(QStringLiteral("News automatisch laden"));
  buttonNews = FormButton(pageNews, "buttonNews", QStringLiteral("&Aktualisieren"));
  row->addWidget(checkBoxNews);
  row->addStretch();
  row->addWidget(buttonNews);
  news->addLayout(row);
  pageControl->addTab(pageNews, QStringLiteral("News"));
  connect(buttonNews, &QPushButton::clicked, this, &TformAssistent::buttonNewsClick);
}

// Must run before Execute. Deleting a page also takes its tab away, which leaves the general page
// at index 0 and the news at index 1. The pointers to the deleted controls are then cleared, since
// FormShow, pageControlChange, buttonOkLanguageClick and FormClose use null to tell that the
// first-start pages are gone.
void TformAssistent::RemoveFirstStartPages() {
  // Removing the pages moves the current page; that is no choice of the user's.
  FInPageChange = true;
  delete pageEntryLanguage;
  delete pageEntry;
  FInPageChange = false;
  pageEntryLanguage = pageEntry = nullptr;
  comboBoxLanguage = nullptr;
  labelGermanC = labelEnglishC = nullptr;
  buttonOkGerman = buttonOkEnglish = buttonOk = buttonOptions = buttonAbout = buttonHelp = nullptr;
  radioButtonMenuRibbon = radioButtonMenuNormalFull = radioButtonMenuNormal = nullptr;
}

// FormShow ends with the page handler, which can reach CloseAssistant through the language
// question. In that case the modal loop is skipped and the stored result is returned. FormClose
// runs either way, so the settings are written however the dialog ended.
int TformAssistent::Execute() {
  FormShow();
  const int answer = FClosed ? result() : ExecModal(this);
  FormClose();
  return answer;
}

// Fills the controls with FInPageChange set, so that selecting the start page does not fire the
// handler midway. The handler is then called once by hand, because setCurrentIndex emits nothing
// when the index is already current.
void TformAssistent::FormShow() {
  FInPageChange = true;
  comboBoxNew->clear();
  for (const TNewEntry &entry : kNewEntries)
    comboBoxNew->addItem(QIcon::fromTheme(QLatin1String(entry.Icon)),
                         Text(entry.Key, entry.Caption));
  comboBoxNew->setCurrentIndex(0);
  if (FMain) {
    FillRecentCombo(comboBoxLatestFiles, buttonLatestFiles, FMain->tbxMRUList.Items, false);
    FillRecentCombo(comboBoxLatestProject, buttonLatestProject, FMain->tbxMRUListProject.Items, true);
    // A command whose work is missing stays off here as in the menus.
    buttonNewProject->setEnabled(FMain->actionProjectNew && FMain->actionProjectNew->isEnabled());
    // The button is null once the first-start pages have been removed.
    if (buttonOptions)
      buttonOptions->setEnabled(FMain->actionOptions && FMain->actionOptions->isEnabled());
  }
  if (pageEntryLanguage) {
    QStringList names;
    ListLanguages(LanguagesFolder(), names);
    comboBoxLanguage->clear();
    comboBoxLanguage->addItems(names);
    SelectLanguage(ReadSettingText(Settings(), kOther, QStringLiteral("Language")));
  }
  // Only two of the three styles are preselected: style 1 checks the ribbon, any other value the
  // full normal view. The tidied view has to be picked by the user, and FormClose acts on
  // whichever button is checked.
  if (radioButtonMenuRibbon) {
    const bool ribbon = TformMain::MenuStyleOf(ReadSettingInt(Settings(), QStringLiteral("Style"),
                                                              QStringLiteral("MenuStyle"))) == 1;
    (ribbon ? radioButtonMenuRibbon : radioButtonMenuNormalFull)->setChecked(true);
  }
  checkBoxAppStart->setChecked(ReadSettingBool(Settings(), kOther, QStringLiteral("Assistent")));
  checkBoxNews->setChecked(ReadSettingBool(Settings(), kOther, QStringLiteral("InternetNews")));
  labelVersion->setText(ProgramVersion());
  const int page = ReadSettingInt(Settings(), kOther, QStringLiteral("ActivePageAssistent"));
  // A stored index outside the present tabs falls back to the first page; with two tabs, a stored
  // 3 gives 0.
  pageControl->setCurrentIndex(page >= 0 && page < pageControl->count() ? page : 0);
  FInPageChange = false;
  pageControlChange();
}

// Lists the entries with a number in front and keeps the unshortened path as item data. An empty
// list disables both the combo and its button.
void TformAssistent::FillRecentCombo(QComboBox *combo, QPushButton *button, const QStringList &items,
                                     bool projects) {
  combo->clear();
  combo->setEnabled(!items.isEmpty());
  button->setEnabled(!items.isEmpty());
  const int digits = QString::number(items.size()).size();
  for (int i = 0; i < items.size(); ++i) {
    const QString number = QString::number(i + 1);
    // Pads the prefixes to the same number of characters. With 12 entries digits is 2, so "3" gets
    // a colon and 3 spaces and "12" a colon and 2 spaces, 5 characters in both cases.
    const QString prefix = number + QLatin1Char(':') + QString(digits - number.size() + 2, QLatin1Char(' '));
    QString shown;
    if (projects) {
      shown = QFileInfo(items[i]).completeBaseName();
    } else {
      // The path gets what the combo's width leaves after the prefix, less 25 pixels.
      const int room = combo->width() - combo->fontMetrics().horizontalAdvance(prefix) - 25;
      shown = ShortenPath(items[i], combo->font(), room);
    }
    // The handlers read the item data, since the visible text may be shortened or reduced to a
    // project's base name and could not be opened.
    combo->addItem(prefix + shown, items[i]);
  }
  // With index -1 the current data is empty, and the open handlers take that as nothing to do.
  combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// Shows the language in the combo and in both labels. A name that is not in the list gives index
// -1, which clears the combo's selection. The first-start pages must still exist.
void TformAssistent::SelectLanguage(const QString &id) {
  const QString name = GetLanguageNameById(LanguagesFolder(), id);
  comboBoxLanguage->setCurrentIndex(comboBoxLanguage->findText(name));
  labelGermanC->setText(name);
  labelEnglishC->setText(name);
}

// Runs on tab changes and once from FormShow. The tests for a non-null page matter because
// pageEntry is null after the first-start pages are removed, and an empty tab control would
// otherwise match it.
void TformAssistent::pageControlChange() {
  if (FInPageChange)
    return;
  QWidget *page = pageControl->currentWidget();
  if (page && page == pageEntry) {
    // Going to the second page by its tab gets the same language check as the buttons on the first
    // page.
    buttonOkLanguageClick();
  } else if (page && page == pageNews && !FNewsShown) {
    if (ReadSettingBool(Settings(), kOther, QStringLiteral("InternetNews")))
      LoadNews();
    else
      ShowWelcomePage();
    // Remembers the first visit, so returning to the tab neither reloads the news nor replaces
    // what is shown; buttonNews still loads on demand.
    FNewsShown = true;
  }
}

// Compares the chosen language with the stored one and asks for a restart if they differ. OK
// stores the choice and closes the assistant; any other answer puts the old language back in the
// controls and goes on to the second page. An unchanged or unknown language goes on without a
// question.
void TformAssistent::buttonOkLanguageClick() {
  // The page handler can call this as well, so it must do nothing once the dialog is closed or the
  // language page is gone.
  if (!comboBoxLanguage || FClosed)
    return;
  const QString current = ReadSettingText(Settings(), kOther, QStringLiteral("Language"));
  const QString chosen = GetLanguageIdByName(LanguagesFolder(), comboBoxLanguage->currentText());
  if (!chosen.isEmpty() && chosen != current) {
    const int answer = ShowMessageBox(
        this,
        ExpandLineBreaks(Text(
            "LanguageChanged",
            "Sie haben die Sprache geändert. Um die gewählte Sprachen zu übernehmen, muss der Morvanti jetzt "
            "neugestartet werden.$line_break$Andernfalls bleibt die bisherige Einstellung erhalten.$line_break$"
            "$line_break$You have changed the language. To apply these changes, the Morvanti must be restarted "
            "now!$line_break$Otherwise, the settings will not be changed.")),
        Text("TitleInformation", "Information"), MB_OKCANCEL | MB_ICONINFORMATION);
    if (answer == mrOk) {
      WriteSettingText(Settings(), kOther, QStringLiteral("Language"), chosen);
      WriteSettingBool(Settings(), kOther, QStringLiteral("FirstStart"), true);
      // Only a request: ShowStartAssistant reads it after Execute and closes the main window then.
      FCloseMainWindow = true;
      CloseAssistant();
      return;
    }
    SelectLanguage(current);
  }
  // Without the flag, switching to pageEntry would fire pageControlChange, which calls this method
  // again.
  FInPageChange = true;
  pageControl->setCurrentWidget(pageEntry);
  FInPageChange = false;
}

// Only turns the page; the menu style chosen here is applied later, in FormClose.
void TformAssistent::buttonOkClick() { pageControl->setCurrentWidget(pageGeneral); }

// FClosed is set before done, so that code running afterwards, and Execute if the modal loop has
// not started, can see that the dialog is finished.
void TformAssistent::CloseAssistant() {
  FClosed = true;
  done(QDialog::Accepted);
}

void TformAssistent::FinishWithDocument() {
  if (FMain) {
    QMdiSubWindow *window = FMain->mdiArea->activeSubWindow();
    // No subwindow counts as active while a window outside the MDI area has the focus, as this
    // dialog may; currentSubWindow still names the last one used.
    if (!window)
      window = FMain->mdiArea->currentSubWindow();
    if (window)
      window->showMaximized();
  }
  CloseAssistant();
}

// Carries out the entry at the combo's index, in the order of kNewEntries. An index outside 0 to
// 9, such as -1 for no selection, returns early and leaves the assistant open.
void TformAssistent::buttonNewClick() {
  if (!FMain)
    return;
  switch (comboBoxNew->currentIndex()) {
  case 0: FMain->NewFile(); break;
  case 1:
    hide();
    FMain->Insert().NewHTMLFile();
    break;
  case 2: FMain->Insert().NewPHPFile(); break;
  case 3: FMain->Insert().NewCssFile(); break;
  case 4: FMain->Insert().NewJavascriptFile(); break;
  case 5: FMain->Insert().NewSmartyFile(); break;
  case 6: FMain->Insert().NewSQLFile(); break;
  case 7: FMain->Insert().NewXMLFile(); break;
  case 8: FMain->Insert().NewIniFile(); break;
  case 9: FMain->Insert().DoNewFileMore(); break;
  default: return;
  }
  CloseAssistant();
}

void TformAssistent::buttonLatestFilesClick() {
  const QString file = comboBoxLatestFiles->currentData().toString();
  if (!FMain || file.isEmpty())
    return;
  FMain->DoOpenLatestFile(file);
  FinishWithDocument();
}

void TformAssistent::buttonLatestProjectClick() {
  const QString file = comboBoxLatestProject->currentData().toString();
  if (!FMain || file.isEmpty())
    return;
  FMain->Projects().DoLoadProject(file);
  FinishWithDocument();
}

void TformAssistent::buttonOpenClick() {
  if (!FMain)
    return;
  // The dialog call's outcome is judged by comparing the list of open files before and after. If
  // it is unchanged, as after a cancelled choice, the assistant stays open for another try.
  const QStringList before = OpenedFileList;
  FMain->OpenFilesWithDialog();
  if (OpenedFileList != before)
    FinishWithDocument();
}

void TformAssistent::buttonNothingClick() { CloseAssistant(); }

// The action runs while the assistant is still open, and the assistant closes afterwards whatever
// came of it. Triggering a disabled action does nothing.
void TformAssistent::buttonNewProjectClick() {
  if (FMain && FMain->actionProjectNew)
    FMain->actionProjectNew->trigger();
  CloseAssistant();
}

void TformAssistent::buttonOptionsClick() {
  // This ends the dialog but does not unwind it: Execute goes on to FormClose only after this
  // handler returns, so the options action runs before the assistant's settings are written. The
  // About and Help handlers follow the same order.
  CloseAssistant();
  if (FMain && FMain->actionOptions)
    FMain->actionOptions->trigger();
}

void TformAssistent::buttonAboutClick() {
  CloseAssistant();
  if (FMain)
    FMain->DoOpenAbout();
}

void TformAssistent::buttonHelpClick() {
  CloseAssistant();
  if (FMain)
    FMain->DoOpenHelp();
}

void TformAssistent::buttonNewsClick() { LoadNews(); }

void TformAssistent::imgLogoClick() {
  // On the first-start pages a click on the logo does nothing, so those pages are not skipped by
  // accident.
  if (pageControl->currentWidget() == pageGeneral || pageControl->currentWidget() == pageNews)
    CloseAssistant();
}

// Applies and stores the choices after the dialog has ended, whether by a button or by closing the
// window. The menu style is touched only when the first-start pages were offered.
void TformAssistent::FormClose() {
  try {
    if (pageEntry && FMain) {
      // The ribbon and the tidied view share the clearing of side pages and panels below; the
      // ribbon additionally stores style 1 and switches the main window over.
      if (radioButtonMenuRibbon->isChecked() || radioButtonMenuNormal->isChecked()) {
        if (radioButtonMenuRibbon->isChecked()) {
          FMain->FStyle.MenuStyle = 1;
          WriteSettingInt(Settings(), QStringLiteral("Style"), QStringLiteral("MenuStyle"), 1);
          FMain->ApplyRibbonStyle();
        }
        for (QWidget *page : {FMain->Projects().pageProject, FMain->pageClipboard, FMain->pageSearch})
          if (FMain->pageControlHidden->indexOf(page) < 0)
            FMain->SidePanels().ToggleSidePage(page->property("Tag").toInt());
        for (QDockWidget *panel : {FMain->panelFeature, FMain->panelInfos, FMain->panelExplorer})
          panel->hide();
      } else if (radioButtonMenuNormalFull->isChecked()) {
        FMain->ResetToolbarButtons();
      }
    }
    WriteSettingBool(Settings(), kOther, QStringLiteral("Assistent"), checkBoxAppStart->isChecked());
    WriteSettingBool(Settings(), kOther, QStringLiteral("InternetNews"), checkBoxNews->isChecked());
    // Two tabs mean that the first-start pages were removed. With four tabs the indexes mean
    // something else: 1 would be the menu style page instead of the news, so the position is not
    // stored then.
    if (pageControl->count() == 2)
      WriteSettingInt(Settings(), kOther, QStringLiteral("ActivePageAssistent"), pageControl->currentIndex());
  } catch (...) {
    // Closing the assistant never stops the program's start.
  }
}

bool TformAssistent::eventFilter(QObject *watched, QEvent *event) {
  if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease) {
    imgLogoClick();
    return true;
  }
  // The logo and the combos get this filter before BuildNewsPage has made the browser, so events
  // can arrive while WebBrowser is not there yet.
  if (WebBrowser && watched == WebBrowser->viewport()) {
    // No context menu and no word selection by double click in the news.
    if (event->type() == QEvent::MouseButtonDblClick)
      return true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
      return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Enter in one of the three combos presses its own button. The key is consumed even if that
    // button is disabled, so it does not go on to the dialog's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const std::pair<QObject *, QPushButton *> runs[] = {
          {comboBoxNew, buttonNew}, {comboBoxLatestFiles, buttonLatestFiles}, {comboBoxLatestProject, buttonLatestProject}};
      for (const auto &[combo, button] : runs)
        if (watched == combo) {
          if (button->isEnabled())
            button->click();
          return true;
        }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TformAssistent::ShowWelcomePage() {
  ShowNewsPage(NewsMessagePage(Text("BrowserWelcome", "Herzlich Willkommen"),
                               Text("BrowserNewsA", "Hier können Sie sich aktuelle News aus dem Internet zum "
                                                    "<b>Halvetra - Morvanti</b> angezeigen lassen.") +
                                   QStringLiteral("<br /><br />") +
                                   Text("BrowserNewsB",
                                        "Sie können die Neuigkeiten entweder manuell per Klick auf "
                                        "<i>Aktualisieren</i> laden oder den Haken bei <i>News automatisch "
                                        "laden</i> setzen, um die News in Zukunft sofort lesen zu können.")));
}

void TformAssistent::ShowNewsPage(const QString &html) {
  // Kept because FetchImages takes the picture addresses from it and sets the same page again as
  // each picture arrives. OnNewsLoaded therefore fires for those repeats too, not just once per
  // load.
  FNewsHtml = html;
  WebBrowser->setHtml(html);
  if (OnNewsLoaded)
    OnNewsLoaded();
}

// Starts one request and hands its reply to done. An address that is invalid or refused by
// IsNewsWebAddress gets an empty reply through the event queue, so done does not run inside this
// call and LoadNews can treat both cases alike.
void TformAssistent::Fetch(const QString &address, std::function<void(const THttpReply &)> done) {
  const QUrl url(address);
  if (!url.isValid() || !IsNewsWebAddress(address)) {
    // Answered later, as a network failure would be.
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(THttpReply()); }, Qt::QueuedConnection);
    return;
  }
  THttpRequest request;
  request.Url = url;
  request.MaxRedirects = 20;
  request.TimeoutMs = NewsTimeoutMs;
  StartHttpRequest(request, idHTTP, std::move(done));
}

// Loads the community and the product news side by side and shows one page when both have
// answered. Each call takes a new generation number: if the user refreshes during load 1, load 2
// starts and the late replies of load 1 are dropped.
void TformAssistent::LoadNews() {
  const int generation = ++FNewsGeneration;
  struct TNewsTexts {
    // Must match the number of Fetch calls below; with more the page would be built too early,
    // with fewer not at all.
    int Pending = 2;
    bool Failed = false;
    QString Community, Product;
    QString NoLibrary;  // why the network library could not be loaded
  };
  // Shared by both reply handlers, which keep it alive after this method has returned. The pointer
  // passed as into refers to a string inside it, so each handler has to hold texts as well.
  auto texts = std::make_shared<TNewsTexts>();
  const auto arrived = [this, generation, texts](QString *into, const THttpReply &reply) {
    if (generation != FNewsGeneration)
      return;
    texts->Failed = texts->Failed || !reply.Ok;
    if (reply.NoLibrary)
      texts->NoLibrary = reply.Error;
    if (reply.Ok)
      *into = DecodeProgramText(reply.Body);
    // The first reply takes the count from 2 to 1 and stops here; the second takes it to 0 and
    // builds the page, whichever of the two came first.
    if (--texts->Pending > 0)
      return;
    // One failed request is enough for the error page, and a text that did arrive is not shown.
    if (texts->Failed) {
      ShowNewsPage(NewsMessagePage(
          Text("BrowserWelcome", "Herzlich Willkommen"),
          Text("BrowserProblemA", "Es scheint ein Problem beim Laden der News gegeben zu haben.") +
              QStringLiteral("<br /><br />") +
              Text("BrowserProblemB", "Überprüfen Sie bitte ob eine funktionierende Internet-Verbindung besteht "
                                      "und der Morvanti darauf zugreifen kann.") +
              (texts->NoLibrary.isEmpty() ? QString() : QStringLiteral("<br /><br />") + texts->NoLibrary.toHtmlEscaped())));
      return;
    }
    const QString rows =
        CommunityNewsRows(Text("BrowserCommunity", "Community"), texts->Community) +
        DonationRows(Text("BrowserDonationA", "Spenden"),
                     Text("BrowserDonationB", "Unterstützen Sie die Weiterentwicklung des Morvantis:"),
                     ReadSettingText(Settings(), kWeb, QStringLiteral("DonationUrl")),
                     ReadSettingText(Settings(), kWeb, QStringLiteral("DonationButtonUrl"))) +
        ProductNewsRows(texts->Product);
    ShowNewsPage(NewsPage(rows));
    // Has to follow ShowNewsPage, since it reads the addresses from the HTML stored there.
    FetchImages();
  };
  Fetch(ReadSettingText(Settings(), kWeb, QStringLiteral("NewsCommunityUrl")),
        [arrived, texts](const THttpReply &reply) { arrived(&texts->Community, reply); });
  Fetch(ReadSettingText(Settings(), kWeb, QStringLiteral("NewsProductUrl")),
        [arrived, texts](const THttpReply &reply) { arrived(&texts->Product, reply); });
}

// Requests the pictures of the current page that are not yet in Images, so a later load reuses
// those already fetched. It takes the current generation without raising it, which ties the
// replies to the load that asked for them.
void TformAssistent::FetchImages() {
  const int generation = FNewsGeneration;
  for (const QString &address : NewsImageUrls(FNewsHtml)) {
    if (WebBrowser->Images.contains(address))
      continue;
    Fetch(address, [this, generation, address](const THttpReply &reply) {
      QImage image;
      // A failed, outdated or undecodable picture is passed over and the page stays as it is. The
      // data is decoded only after the cheaper tests have passed.
      if (!reply.Ok || generation != FNewsGeneration || !image.loadFromData(reply.Body))
        return;
      WebBrowser->Images.insert(address, image);
      // Setting the HTML again makes the browser ask loadResource for its pictures once more;
      // three pictures arriving mean three such passes.
      ShowNewsPage(FNewsHtml);
    });
  }
}

// Runs the assistant on the stack and afterwards acts on a requested language change. The pages
// must be removed before Execute, which fills the controls according to what is left.
void TformMain::ShowStartAssistant(bool firstStartPages) {
  ++FAssistantShowCount;
  bool closeMainWindow = false;
  {
    TformAssistent formAssistent(this);
    if (!firstStartPages)
      formAssistent.RemoveFirstStartPages();
    formAssistent.Execute();
    // Copied out because the assistant is destroyed at the end of this block, while the close
    // request is queued after it.
    closeMainWindow = formAssistent.CloseMainWindow();
  }
  // The new language takes effect on the next start; the window closes only once the assistant has.
  if (closeMainWindow)
    QMetaObject::invokeMethod(this, &TformMain::CloseApp, Qt::QueuedConnection);
}
