// The HTML skeleton dialog and the filling of its page templates.
#include "webtools/uHtml.h"

#include "documents/DocumentHost.h"
#include "editor/DocumentEncoding.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

// Builds the start of an HTML page from a template file and the choices made in a dialog. The
// constructor creates the controls and loads the stored choices; Execute shows the dialog and, on
// result 1, DoInsertHtml collects Choices, has LoadHtmlSkeleton read and fill the template, and
// passes the text to one of the two callbacks in FTarget. The destructor stores the choices again,
// after a cancel too. The doctype and encoding numbers are combo box indexes throughout, so the
// item order, the enums and the tables here must agree. This pointer is set while a dialog exists.
TformHtml *formHtml = nullptr;

namespace {

constexpr QLatin1StringView kSection{"HtmlAssistent"};
constexpr QLatin1StringView kCrLf{"\r\n"};

// Indexed by THtmlDoctype, like DoctypeDeclarations below. A new version needs an entry at the
// same place in both tables and in the enum: too many entries fail to compile, but a missing one
// silently leaves a null pointer at the end.
const char *const DoctypeNames[HtmlDoctypeCount] = {
    "HTML 2.0",           "HTML 3.2",           "HTML 4.01 Frameset",     "HTML 4.01 Transitional",
    "HTML 4.01 Strict",   "XHTML 1.0 Frameset", "XHTML 1.0 Transitional", "XHTML 1.0 Strict",
    "XHTML 1.1",          "HTML 5.0"};

// Public and system identifiers as the W3C publishes them; HTML 4.01 Strict has no variant name.
const char *const DoctypeDeclarations[HtmlDoctypeCount] = {
    R"(<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">)",
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2//EN">)",
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" )"
    R"("http://www.w3.org/TR/html4/frameset.dtd">)",
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN" )"
    R"("http://www.w3.org/TR/html4/loose.dtd">)",
    R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">)",
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Frameset//EN" )"
    R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd">)",
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" )"
    R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)",
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" )"
    R"("http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">)",
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.1//EN" "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd">)",
    "<!DOCTYPE html>"};

// With tabs off and a TabSize of 4 this gives four blanks. A negative size counts as 0 and gives
// no indent.
QString Indent(const THtmlSkeletonChoices &choices) {
  return choices.IndentWithTab ? QStringLiteral("\t") : QString(std::max(0, choices.TabSize), QLatin1Char(' '));
}

// A stored index outside the list gives the key's default.
int ReadIndex(const QString &key, int count) {
  const int value = ReadSettingInt(CurrentSettings(), kSection, key);
  // An empty ini file holds no stored value, so reading the key from it yields the default. With
  // ten doctypes, a stored 12 or -1 is replaced this way.
  return value >= 0 && value < count ? value : ReadSettingInt(TMemIniFile(), kSection, key);
}

}  // namespace

// The range check also covers -1, the index of a combo box without a selection.
QString HtmlDoctypeName(int doctype) {
  return doctype >= 0 && doctype < HtmlDoctypeCount ? QString::fromLatin1(DoctypeNames[doctype]) : QString();
}

QString HtmlEncodingName(int encoding) {
  if (encoding == 0)
    return QStringLiteral("US-ASCII");
  // Here the index is also the part number, so 5 gives "ISO-8859-5". This text is both the combo
  // box item and what replaces $encoding$ in the template.
  if (encoding >= 1 && encoding <= 10)
    return QStringLiteral("ISO-8859-") + QString::number(encoding);
  switch (encoding) {
  case heUtf8:
    return QStringLiteral("UTF-8");
  case heUtf16LE:
    return QStringLiteral("UTF-16LE");
  case heUtf16BE:
    return QStringLiteral("UTF-16BE");
  default:
    return QString();
  }
}

// Relies on the XHTML entries being contiguous in the enum, 5 to 8. An XHTML version added outside
// that range would get the plain html tag and lose its " />" endings.
bool IsXhtmlDoctype(int doctype) { return doctype >= hdXhtml10Frameset && doctype <= hdXhtml11; }

QString HtmlDoctypeDeclaration(int doctype) {
  return doctype >= 0 && doctype < HtmlDoctypeCount ? QString::fromLatin1(DoctypeDeclarations[doctype]) : QString();
}

QString HtmlStartTag(int doctype) {
  return IsXhtmlDoctype(doctype)
             ? QStringLiteral(R"(<html xmlns="http://www.w3.org/1999/xhtml" xml:lang="de" lang="de">)")
             : QStringLiteral("<html>");
}

// The other versions share one template, as does a number outside the list; what differs between
// them comes from the placeholders.
QString HtmlTemplateFile(int doctype) {
  return UserDataPath(doctype == hdHtml5 ? QStringLiteral("templates/HTML 5.dat")
                                         : QStringLiteral("templates/HTML.dat"));
}

QString ProductWebAddress() {
  return ReadSettingText(CurrentSettings(), QStringLiteral("Web"), QStringLiteral("ProductUrl"));
}

QString BuildHtmlSkeleton(const QString &templateText, const THtmlSkeletonChoices &choices) {
  const QString indent = Indent(choices);
  // The line break comes before the tag, so a link that is switched off is replaced by nothing and
  // leaves no blank line behind.
  const auto headLine = [&indent](const QString &tag) { return kCrLf + indent + tag; };
  const QString favicon =
      choices.Favicon ? headLine(QStringLiteral("<link href=\"%1\" type=\"image/x-icon\" rel=\"shortcut icon\" />")
                                     .arg(choices.FaviconName))
                      : QString();
  const QString css = choices.Css ? headLine(QStringLiteral("<link href=\"%1\" type=\"text/css\" rel=\"stylesheet\" />")
                                                 .arg(choices.CssName))
                                  : QString();
  // Off it still breaks the line, so the template's lines stay apart.
  const QString generator =
      choices.Generator
          ? headLine(QStringLiteral("<meta name=\"generator\" content=\"Halvetra - Morvanti (%1)\" />")
                         .arg(ProductWebAddress())) +
                kCrLf
          : kCrLf;
  QString text = templateText;
  // The replacements run one after another on the same text, so an inserted value is searched by
  // the later steps. The title comes last, and a title containing "$css$" therefore stays as
  // typed.
  text.replace(QStringLiteral("$tab$"), indent);
  text.replace(QStringLiteral("$doctype$"), HtmlDoctypeDeclaration(choices.Doctype));
  text.replace(QStringLiteral("$encoding$"), choices.Encoding);
  text.replace(QStringLiteral("$html_tag$"), HtmlStartTag(choices.Doctype));
  text.replace(QStringLiteral("$favicon$"), favicon);
  text.replace(QStringLiteral("$css$"), css);
  text.replace(QStringLiteral("$generator$"), generator);
  text.replace(QStringLiteral("$title$"), choices.Title);
  // Has to follow the replacements, because the link and meta lines are inserted in XHTML form.
  // For HTML 4.01 or HTML 5, a stylesheet link ending in rel="stylesheet" /> becomes
  // rel="stylesheet">. The template's own tags are changed as well.
  if (!IsXhtmlDoctype(choices.Doctype))
    text.replace(QStringLiteral(" />"), QStringLiteral(">"));
  return text;
}

QString LoadHtmlSkeleton(const THtmlSkeletonChoices &choices) {
  const QString fileName = HtmlTemplateFile(choices.Doctype);
  // A missing file and a failed read both end in an empty text, so the caller sees no exception of
  // type EDocumentFileError.
  if (!QFileInfo(fileName).isFile())
    return QString();
  QString templateText;
  try {
    templateText = LoadUnicodeFileAsText(fileName);
  } catch (const EDocumentFileError &) {
    return QString();
  }
  return BuildHtmlSkeleton(templateText, choices);
}

// Not an exact inverse of the mapping in FormCreate: both UTF-8 document types select heUtf8
// there, but heUtf8 gives the type with a byte order mark here. US-ASCII and the ISO-8859
// encodings are saved as ANSI.
int HtmlEncodingFileType(int encoding) {
  switch (encoding) {
  case heUtf8:
    return dftUtf8Bom;
  case heUtf16LE:
    return dftUtf16LE;
  case heUtf16BE:
    return dftUtf16BE;
  default:
    return dftAnsi;
  }
}

// The order matters at the end: FormCreate writes into the controls, so it runs once they all
// exist. The callbacks in target are kept until the dialog is destroyed.
TformHtml::TformHtml(QWidget *parent, THtmlSkeletonTarget target) : QDialog(parent), FTarget(std::move(target)) {
  setObjectName(QStringLiteral("formHtml"));
  setWindowTitle(QStringLiteral("HTML-Grundgerüst"));
  setProperty("HelpKeyword", QStringLiteral("templates"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  auto *group = new QGroupBox(QStringLiteral("HTML-Grundgerüst erstellen"), this);
  group->setObjectName(QStringLiteral("groupBox"));
  auto *form = new QFormLayout(group);
  const auto addLabel = [group, form](const char *name, const QString &caption, QWidget *field) {
    auto *label = new QLabel(caption, group);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    form->addRow(label, field);
  };

  comboBoxDoctype = new QComboBox(group);
  comboBoxDoctype->setObjectName(QStringLiteral("comboBoxDoctype"));
  // Filled by counting through the enum, which makes the item index equal to the THtmlDoctype
  // value. The encoding box below works the same way.
  for (int i = 0; i < HtmlDoctypeCount; ++i)
    comboBoxDoctype->addItem(HtmlDoctypeName(i));
  addLabel("labelDoctype", QStringLiteral("HTML-Version/Doctype:"), comboBoxDoctype);

  comboBoxEncoding = new QComboBox(group);
  comboBoxEncoding->setObjectName(QStringLiteral("comboBoxEncoding"));
  for (int i = 0; i < HtmlEncodingCount; ++i)
    comboBoxEncoding->addItem(HtmlEncodingName(i));
  addLabel("labelEncoding", QStringLiteral("Kodierung:"), comboBoxEncoding);

  editTitle = new QLineEdit(QStringLiteral("Titel"), group);
  editTitle->setObjectName(QStringLiteral("editTitle"));
  addLabel("labelTitle", QStringLiteral("Titel der Seite:"), editTitle);

  checkBoxCss = new QCheckBox(QStringLiteral("CSS-Link erstellen"), group);
  checkBoxCss->setObjectName(QStringLiteral("checkBoxCss"));
  form->addRow(checkBoxCss);
  editCss = new QLineEdit(group);
  editCss->setObjectName(QStringLiteral("editCss"));
  addLabel("labelCss", QStringLiteral("Name der CSS-Datei:"), editCss);

  checkBoxFavicon = new QCheckBox(QStringLiteral("Favicon-Link erstellen"), group);
  checkBoxFavicon->setObjectName(QStringLiteral("checkBoxFavicon"));
  form->addRow(checkBoxFavicon);
  editFavicon = new QLineEdit(group);
  editFavicon->setObjectName(QStringLiteral("editFavicon"));
  addLabel("labelFavicon", QStringLiteral("Name des Bilder-Ordners:"), editFavicon);

  checkBoxGenerator = new QCheckBox(QStringLiteral("Morvanti als Generator im entsprechenden Metatag"), group);
  checkBoxGenerator->setObjectName(QStringLiteral("checkBoxGenerator"));
  form->addRow(checkBoxGenerator);

  buttonOk = new QPushButton(QStringLiteral("&OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);

  connect(checkBoxCss, &QCheckBox::toggled, this, &TformHtml::DoChangeCss);
  connect(checkBoxFavicon, &QCheckBox::toggled, this, &TformHtml::DoChangeFavicon);
  // Execute acts only on result 1. Cancel ends with 2, so it is told apart from OK.
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(buttonCancel, &QPushButton::clicked, this, &TformHtml::DoCloseHtml);

  multiLanguage->Loaded();
  // A second dialog created while this one lives takes over the pointer. The destructor therefore
  // clears it only if it still points to itself.
  formHtml = this;
  FormCreate();
}

TformHtml::~TformHtml() {
  // Runs in the destructor's body, while the child controls are still alive; QObject deletes them
  // only afterwards, in the base class destructor.
  FormDestroy();
  if (formHtml == this)
    formHtml = nullptr;
}

void TformHtml::FormCreate() {
  comboBoxDoctype->setCurrentIndex(ReadIndex(QStringLiteral("Doctype"), HtmlDoctypeCount));
  // New documents saved in Unicode get a page that says so.
  const int documentType = CurrentEditorSettings().FileType;
  int encoding;
  // A Unicode document type overrides the stored encoding. Only with other types is the "Encoding"
  // key read and checked against the list.
  switch (documentType) {
  case dftUtf8:
  case dftUtf8Bom:
    encoding = heUtf8;
    break;
  case dftUtf16LE:
    encoding = heUtf16LE;
    break;
  case dftUtf16BE:
    encoding = heUtf16BE;
    break;
  default:
    encoding = ReadIndex(QStringLiteral("Encoding"), HtmlEncodingCount);
  }
  comboBoxEncoding->setCurrentIndex(encoding);
  const TMemIniFile &settings = CurrentSettings();
  editCss->setText(ReadSettingText(settings, kSection, QStringLiteral("Css")));
  editFavicon->setText(ReadSettingText(settings, kSection, QStringLiteral("Favicon")));
  checkBoxCss->setChecked(ReadSettingBool(settings, kSection, QStringLiteral("CssEnabled")));
  checkBoxFavicon->setChecked(ReadSettingBool(settings, kSection, QStringLiteral("FaviconEnabled")));
  checkBoxGenerator->setChecked(ReadSettingBool(settings, kSection, QStringLiteral("Generator")));
  // Called explicitly because toggled is emitted only on a change. A new check box is unchecked,
  // so a stored "off" would emit nothing and leave the name field enabled.
  DoChangeCss();
  DoChangeFavicon();
}

// Stores the current control values whichever way the dialog was closed. The title is not stored,
// so each new dialog starts with "Titel". Without a settings object nothing is written.
void TformHtml::FormDestroy() {
  if (!SettingsIni)
    return;
  TMemIniFile &settings = *SettingsIni;
  WriteSettingInt(settings, kSection, QStringLiteral("Doctype"), comboBoxDoctype->currentIndex());
  // A Unicode choice follows the document type; the stored ANSI encoding stays for the next page.
  const int encoding = comboBoxEncoding->currentIndex();
  // For example, with ISO-8859-1 stored and a UTF-8 document type, the box shows UTF-8 but index 1
  // stays in the settings. It is selected again once the document type is back to ANSI.
  if (encoding != heUtf8 && encoding != heUtf16LE && encoding != heUtf16BE)
    WriteSettingInt(settings, kSection, QStringLiteral("Encoding"), encoding);
  WriteSettingText(settings, kSection, QStringLiteral("Css"), editCss->text());
  WriteSettingText(settings, kSection, QStringLiteral("Favicon"), editFavicon->text());
  WriteSettingBool(settings, kSection, QStringLiteral("CssEnabled"), checkBoxCss->isChecked());
  WriteSettingBool(settings, kSection, QStringLiteral("FaviconEnabled"), checkBoxFavicon->isChecked());
  WriteSettingBool(settings, kSection, QStringLiteral("Generator"), checkBoxGenerator->isChecked());
}

void TformHtml::DoChangeCss() { editCss->setEnabled(checkBoxCss->isChecked()); }

void TformHtml::DoChangeFavicon() { editFavicon->setEnabled(checkBoxFavicon->isChecked()); }

void TformHtml::DoCloseHtml() { done(2); }

// The skeleton is built after the dialog has closed but before it is destroyed, so the controls
// can still be read. The modal result is returned unchanged.
int TformHtml::Execute() {
  const int result = ExecModal(this);
  if (result == 1)
    DoInsertHtml();
  return result;
}

// The file names are copied even when their check boxes are off; BuildHtmlSkeleton looks at the
// flags first. The tab settings are read at the time of the call, not when the dialog was created.
THtmlSkeletonChoices TformHtml::Choices() const {
  THtmlSkeletonChoices choices;
  choices.Doctype = comboBoxDoctype->currentIndex();
  choices.Encoding = comboBoxEncoding->currentText();
  choices.Title = editTitle->text();
  choices.Css = checkBoxCss->isChecked();
  choices.CssName = editCss->text();
  choices.Favicon = checkBoxFavicon->isChecked();
  choices.FaviconName = editFavicon->text();
  choices.Generator = checkBoxGenerator->isChecked();
  const TEditorSettings editor = CurrentEditorSettings();
  choices.IndentWithTab = editor.UseTabs;
  choices.TabSize = editor.TabSize;
  return choices;
}

void TformHtml::DoInsertHtml() {
  const QString text = LoadHtmlSkeleton(Choices());
  // NewDocument alone picks the path: if it is set but its callback is empty, nothing happens and
  // the text is not inserted instead. Only the new document is given a file type, derived from the
  // chosen encoding so that the file matches what the page declares.
  if (NewDocument) {
    if (FTarget.NewDocument)
      FTarget.NewDocument(text, HtmlEncodingFileType(comboBoxEncoding->currentIndex()));
  } else if (FTarget.InsertText) {
    FTarget.InsertText(text);
  }
}
