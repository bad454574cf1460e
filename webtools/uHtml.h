// The HTML skeleton dialog: a page template filled with version, encoding, title and optional head lines.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class ThvMultiLanguage;

// The product's web address ([Web] ProductUrl of the settings), named in the generator meta tag.
QString ProductWebAddress();

// Indexes of comboBoxDoctype; the XHTML ones keep " />" and get the namespaced html tag.
enum THtmlDoctype : int {
  hdHtml20 = 0,
  hdHtml32,
  hdHtml401Frameset,
  hdHtml401Transitional,
  hdHtml401Strict,
  hdXhtml10Frameset,
  hdXhtml10Transitional,
  hdXhtml10Strict,
  hdXhtml11,
  hdHtml5,
  HtmlDoctypeCount
};

// Indexes of comboBoxEncoding: 0 "US-ASCII", 1 to 10 "ISO-8859-1" to "ISO-8859-10", then the Unicode ones.
enum THtmlEncoding : int { heUtf8 = 11, heUtf16LE = 12, heUtf16BE = 13, HtmlEncodingCount = 14 };

// What the skeleton is made of; the dialog fills it from its controls and [Tabs].
struct THtmlSkeletonChoices {
  int Doctype = hdXhtml10Transitional;
  QString Encoding = QStringLiteral("ISO-8859-1");  // the item text
  QString Title = QStringLiteral("Titel");
  bool Css = true;
  QString CssName = QStringLiteral("style.css");
  bool Favicon = false;
  QString FaviconName = QStringLiteral("favicon.ico");
  bool Generator = true;
  bool IndentWithTab = true;  // [Tabs] Use
  int TabSize = 4;            // [Tabs] Size: blanks per indent without a tab
};

// The item texts of comboBoxDoctype and comboBoxEncoding.
QString HtmlDoctypeName(int doctype);
QString HtmlEncodingName(int encoding);
bool IsXhtmlDoctype(int doctype);
// The document type declaration of a version; empty outside the list.
QString HtmlDoctypeDeclaration(int doctype);
// "<html>", or the XHTML start tag with namespace and language.
QString HtmlStartTag(int doctype);
// The template file of a version: templates/HTML 5.dat for HTML 5, else templates/HTML.dat.
QString HtmlTemplateFile(int doctype);
// Fills a template: placeholders replaced everywhere (case-sensitive) in the
// order $tab$, $doctype$, $encoding$, $html_tag$, $favicon$, $css$,
// $generator$, $title$; then, outside XHTML, every " />" becomes ">".
QString BuildHtmlSkeleton(const QString &templateText, const THtmlSkeletonChoices &choices);
// The template of the version read like a document (any encoding), filled; an
// empty text when the template is missing or unreadable.
QString LoadHtmlSkeleton(const THtmlSkeletonChoices &choices);
// The encoding a new document with the skeleton is saved in (TDocumentFileType).
int HtmlEncodingFileType(int encoding);

// Where the finished skeleton goes: inserted at the active document's caret,
// or into a new untitled HTML document saved in `fileType` (TDocumentFileType).
struct THtmlSkeletonTarget {
  std::function<void(const QString &text)> InsertText;
  std::function<void(const QString &text, int fileType)> NewDocument;
};

// "HTML-Grundgerüst". Made for each use and shown modally through Execute;
// OK (result 1) makes the skeleton a new untitled HTML document
// (NewDocument) or inserts it into the active document. The choices go back
// to [HtmlAssistent] when the dialog is destroyed.
class TformHtml : public QDialog {
  Q_OBJECT
public:
  TformHtml(QWidget *parent, THtmlSkeletonTarget target);
  ~TformHtml() override;

  // True: OK opens a new document; false: OK inserts at the caret.
  bool NewDocument = false;

  // Shows the dialog modally and, on OK, uses the skeleton; the modal result.
  int Execute();

  // The controls' choices with [Tabs] of the settings.
  THtmlSkeletonChoices Choices() const;

  void FormCreate();
  void FormDestroy();
  void DoChangeCss();
  void DoChangeFavicon();
  // Builds the skeleton and puts it where NewDocument says.
  void DoInsertHtml();
  void DoCloseHtml();

  ThvMultiLanguage *multiLanguage = nullptr;
  QComboBox *comboBoxDoctype = nullptr;
  QComboBox *comboBoxEncoding = nullptr;
  QLineEdit *editTitle = nullptr;
  QCheckBox *checkBoxCss = nullptr;
  QLineEdit *editCss = nullptr;
  QCheckBox *checkBoxFavicon = nullptr;
  QLineEdit *editFavicon = nullptr;
  QCheckBox *checkBoxGenerator = nullptr;
  QPushButton *buttonOk = nullptr;
  QPushButton *buttonCancel = nullptr;

private:
  THtmlSkeletonTarget FTarget;
};

// The dialog while it exists.
extern TformHtml *formHtml;
