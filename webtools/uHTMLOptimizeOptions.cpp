// The HTML optimiser's settings: reading and writing the tidy configuration, and its dialog.
#include "webtools/uHTMLOptimizeOptions.h"

#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "webtools/uOptimizeOptions.h"
#include "webtools/uTidy.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <algorithm>

namespace {

// Reads the lines of a tidy configuration into THtmlOptimizeSettings, lets a dialog edit them and
// turns them back into lines. ReadHtmlOptimizeSettings sorts options into named fields, yes/no
// switches and kept lines; WriteHtmlOptimizeSettings rebuilds the text from all three. In between,
// SetSettings fills the controls and keeps a copy in FSettings, and Settings lays the controls'
// state over that copy, so what the dialog does not show survives. The output type is one number
// in the dialog but up to three options in the file, and the order of this array links the two.
const char *const kOutputOptions[] = {"output-html", "output-xhtml", "output-xml"};
// The three encoding boxes share this list. A configured encoding that is not in it can still be
// shown, because SelectItem adds it.
const char *const kEncodings[] = {"raw",  "ascii",   "latin0",  "latin1", "utf8", "iso2022", "mac",
                                  "win1252", "ibm858", "utf16le", "utf16be", "utf16", "big5", "shiftjis"};

// Maps option names to German captions, which are stored as UTF-8. They are only the fallback
// text: SetSettings passes them to GetString together with the translation key.
const std::pair<const char *, const char *> kCaptions[] = {
    {"add-xml-decl", "XML-Deklaration beim Ausgeben von XML/XHTML einfügen"},
    {"bare", "Verbessern von Microsoft-spezifischen HTML von Microsoft Word"},
    {"break-before-br", "Neue Zeile vor <br /> einfügen"},
    {"clean", "Ersetzen von veraltetem HTML-Code durch moderne Entsprechungen"},
    {"drop-empty-elements", "Entfernen von leeren Elementen wie <i></i> oder <span></span>"},
    {"drop-empty-paras", "Entfernen oder Ersetzen von leeren <p>-Tags"},
    {"drop-font-tags", "Korrigiere <font>-Tags durch Style-Entsprechungen (wenn Ersetzen aktiviert)"},
    {"drop-proprietary-attributes", "Entfernen von propiertären HTML-Parametern"},
    {"enclose-block-text", "Texte in <p>-Tags einschließen (wenn in Elementen für gemischten Inhalt)"},
    {"enclose-text", "Texte in <p>-Tags einschließen"},
    {"escape-cdata", "<![CDATA[]]> in normalen Text konvertieren"},
    {"fix-backslash", "Ersetzen von \\ durch / in URLs"},
    {"fix-uri", "Ersetzen von nicht korrekten Zeichen in URLs"},
    {"hide-comments", "Entfernen von Kommentaren"},
    {"hide-endtags", "Entfernen von optionalen End-Tags (wenn kein XML ausgegeben wird)"},
    {"indent", "Automatisches Einrücken"},
    {"indent-attributes", "Jeden Parameter in neuer Zeile beginnen"},
    {"indent-cdata", "Einrücken von <![CDATA[]]>-Abschnitten"},
    {"join-classes", "Zusammenfügen von mehreren CSS-Klassen in eine einzige"},
    {"join-styles", "Zusammenfügen von mehreren CSS-Styles in einen einzigen"},
    {"literal-attributes", "Leerzeichen in Parametern nicht verändern"},
    {"logical-emphasis", "Ersetzen von <i> durch <em> und <b> durch <strong>"},
    {"lower-literals", "Inhalt von Parametern in Kleinbuchstaben umwandeln"},
    {"merge-divs", "Zusammenfügen von mehreren <div>-Tags zu einem einzigen"},
    {"ncr", "Erlauben von numerischen Zeichen-Entsprechungen"},
    {"numeric-entities", "Sonstige HTML-Zeichen-Entsprechungen in numerische Entsprechungen umwandeln"},
    {"quote-ampersand", "Ersetzen von & durch &amp;"},
    {"quote-marks", "Ersetzen von \" durch &quot;"},
    {"replace-color", "Ersetzen von Farb-Codes in ihre HTML-Entsprechungen"},
    {"uppercase-attributes", "Attribute in Großbuchstaben umwandeln (wenn kein XML ausgegeben wird)"},
    {"uppercase-tags", "Tags in Großbuchstaben umwandeln (wenn kein XML ausgegeben wird)"},
    {"vertical-space", "Einfügen von leeren Zeilen für bessere Lesbarkeit"},
    {"word-2000", "Entfernen von überflüssigem HTML eingefügt durch Micrsoft Word"},
    {"wrap-attributes", "Parameter-Werte in neuer Zeile beginnen"},
    {"wrap-php", "Text innerhalb von PHP-Tags ebenfalls umbrechen (wenn Option aktiviert)"},
    {"wrap-script-literals", "Text innerhalb von Script-Parametern umbrechen"},
    {"alt-text", "Ersetze Umlaute durch HTML-Codes"}};

// Gives the array position plus one, so "output-html" is 1, "output-xhtml" 2 and "output-xml" 3.
// That leaves 0 for a name that is no output option, which lets callers test the result as a
// condition.
int OutputTypeOf(const QString &name) {
  for (int i = 0; i < 3; ++i)
    if (name == QLatin1String(kOutputOptions[i]))
      return i + 1;
  return 0;
}

// The match is exact and case-sensitive. Values such as "auto" count as not ticked.
bool IsYes(const QString &value) { return value == QLatin1String("yes"); }

QComboBox *Combo(QWidget *parent, const char *name, bool editable) {
  auto *combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setEditable(editable);
  return combo;
}

// Selects the item equal to the value; a value the list does not offer is added, so saving keeps it.
void SelectItem(QComboBox *combo, const QString &value) {
  int index = combo->findText(value, Qt::MatchExactly);
  // An empty value adds no item and leaves index at -1. The box then shows no selection and
  // currentText() is empty again, so an unset encoding stays unset through the dialog.
  if (index < 0 && !value.isEmpty()) {
    combo->addItem(value);
    index = combo->count() - 1;
  }
  combo->setCurrentIndex(index);
}

}  // namespace

QString HtmlOptionDefaultCaption(const QString &name) {
  for (const auto &[option, caption] : kCaptions)
    if (name == QLatin1String(option))
      return QString::fromUtf8(caption);
  return {};
}

// Must follow the same rule as the type handling in ReadHtmlOptimizeSettings, or the dialog and
// other callers would see different types for one file. For example, "output-xhtml: yes" followed
// by "output-xml: no" gives 2, while "output-html: yes" followed by "output-xml: yes" gives 3.
int TidyOutputTypeOfLines(const QStringList &lines) {
  int type = 0;
  for (const QString &line : lines) {
    const auto [name, value] = SplitTidyConfigLine(line);
    if (const int lineType = OutputTypeOf(name); lineType && IsYes(value))
      type = lineType;
  }
  return type;
}

// One matching line is enough, and a later "indent: no" does not cancel it. "indent: auto" does
// not count.
bool TidyIndentOfLines(const QStringList &lines) {
  for (const QString &line : lines) {
    const auto [name, value] = SplitTidyConfigLine(line);
    if (name == QLatin1String("indent") && IsYes(value))
      return true;
  }
  return false;
}

// Later lines overwrite earlier ones for the single-value fields, whereas switches and kept lines
// are appended in file order, repeats included. A field whose option is absent keeps the struct's
// default.
THtmlOptimizeSettings ReadHtmlOptimizeSettings(const QStringList &lines) {
  THtmlOptimizeSettings settings;
  for (const QString &line : lines) {
    const auto [name, value] = SplitTidyConfigLine(line);
    // Lines that yield no option name are dropped here and so do not come back when the settings
    // are written.
    if (name.isEmpty())
      continue;
    // The named options are tested before OptionKind, so they land neither in Switches nor in
    // KeptLines. Otherwise WriteHtmlOptimizeSettings, which writes these fields itself, would
    // output them twice. A wrap value that is no number becomes 0 through toInt, and 900 is cut to
    // 500, the upper limit of editWrapLen.
    if (name == QLatin1String("alt-text"))
      settings.AltText = value;
    else if (name == QLatin1String("css-prefix"))
      settings.CssPrefix = value;
    else if (name == QLatin1String("doctype"))
      settings.Doctype = value;
    else if (name == QLatin1String("char-encoding"))
      settings.CharEncoding = value;
    else if (name == QLatin1String("input-encoding"))
      settings.InputEncoding = value;
    else if (name == QLatin1String("output-encoding"))
      settings.OutputEncoding = value;
    else if (name == QLatin1String("wrap"))
      settings.Wrap = std::clamp(value.toInt(), 0, 500);
    else if (const int type = OutputTypeOf(name); type) {
      // Only a "yes" picks the type; "output-xml: no" must not make the file ask for XML.
      if (IsYes(value))
        settings.Type = type;
    } else if (TTidy::OptionKind(name) == TTidyOptionKind::Switch)
      settings.Switches.append({name, value, IsYes(value)});
    else
      settings.KeptLines.append(name + QStringLiteral(": ") + value);
  }
  return settings;
}

// Writes the named fields even when they are empty. Repeated lines for such a field therefore come
// back as one line holding the last value.
QStringList WriteHtmlOptimizeSettings(const THtmlOptimizeSettings &settings) {
  QStringList lines;
  for (const auto &entry : settings.Switches) {
    // The file's own value is replaced only when the tick contradicts it. With "indent: auto" the
    // box starts unticked: left alone, "auto" is written back; ticked, it becomes "yes". A "yes"
    // that is unticked becomes "no".
    const QString value = entry.Ticked == IsYes(entry.Value) ? entry.Value
                          : entry.Ticked                     ? QStringLiteral("yes")
                                                             : QStringLiteral("no");
    lines << entry.Name + QStringLiteral(": ") + value;
  }
  lines << settings.KeptLines;
  lines << QStringLiteral("alt-text: ") + settings.AltText << QStringLiteral("css-prefix: ") + settings.CssPrefix
        << QStringLiteral("doctype: ") + settings.Doctype << QStringLiteral("wrap: %1").arg(settings.Wrap)
        << QStringLiteral("char-encoding: ") + settings.CharEncoding
        << QStringLiteral("input-encoding: ") + settings.InputEncoding
        << QStringLiteral("output-encoding: ") + settings.OutputEncoding;
  // At most one output line is written, for instance Type 2 gives "output-xhtml: yes". Type 0
  // writes none, which reads back as automatic; "output-…: no" lines from the file are not
  // restored.
  if (settings.Type >= 1 && settings.Type <= 3)
    lines << QLatin1String(kOutputOptions[settings.Type - 1]) + QStringLiteral(": yes");
  // The whole line is compared, name and value together. Being stable, the sort leaves lines that
  // differ only in case in the order in which they were added.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return lines;
}

TformHTMLOptimizeOptions::TformHTMLOptimizeOptions(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formHTMLOptimizeOptions"));
  setWindowTitle(QStringLiteral("HTML-Optimierungs-Einstellungen"));
  // Has to exist before the type box is filled below, since its first item is fetched through
  // GetString.
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  const TOptionsCheckList parts = CreateOptionsCheckList(this);
  QGroupBox *group = parts.Group;
  listBox = parts.List;
  buttonSelectAll = parts.SelectAll;
  buttonSelectNone = parts.SelectNone;

  // The form has no parent until addLayout puts it into the group's layout near the end; labels
  // and fields belong to the group from the start.
  auto *form = new QFormLayout;
  const auto addRow = [group, form](const char *name, const QString &caption, QWidget *field) {
    auto *label = new QLabel(caption, group);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(field);
    form->addRow(label, field);
  };
  editAltText = new QLineEdit(group);
  editAltText->setObjectName(QStringLiteral("editAltText"));
  addRow("labelAltText", QStringLiteral("Alt-Text für Bilder:"), editAltText);
  editCssPrefix = new QLineEdit(group);
  editCssPrefix->setObjectName(QStringLiteral("editCssPrefix"));
  addRow("labelCssPrefix", QStringLiteral("Prefix für CSS-Klassen:"), editCssPrefix);
  editWrapLen = new QSpinBox(group);
  editWrapLen->setObjectName(QStringLiteral("editWrapLen"));
  // The same limits as the clamp in ReadHtmlOptimizeSettings, so setValue does not alter a wrap
  // length that was read there.
  editWrapLen->setRange(0, 500);
  addRow("labelWrapLen", QStringLiteral("Umbruch:"), editWrapLen);
  // Editable, because a doctype may be free text beyond the five suggestions. The encoding boxes
  // are fixed lists.
  comboBoxDoctype = Combo(group, "comboBoxDoctype", true);
  comboBoxDoctype->addItems({"auto", "omit", "strict", "transitional", "user"});
  addRow("labelDoctype", QStringLiteral("Doctype:"), comboBoxDoctype);
  QStringList encodings;
  for (const char *encoding : kEncodings)
    encodings << QLatin1String(encoding);
  comboBoxChar = Combo(group, "comboBoxChar", false);
  comboBoxInput = Combo(group, "comboBoxInput", false);
  comboBoxOutput = Combo(group, "comboBoxOutput", false);
  for (QComboBox *combo : {comboBoxChar, comboBoxInput, comboBoxOutput})
    combo->addItems(encodings);
  addRow("labelChar", QStringLiteral("Char-Encoding:"), comboBoxChar);
  addRow("labelInput", QStringLiteral("Input-Encoding:"), comboBoxInput);
  addRow("labelOutput", QStringLiteral("Output-Encoding:"), comboBoxOutput);
  comboBoxType = Combo(group, "comboBoxType", false);
  // The item positions are the Type codes 0 to 3, and Settings takes currentIndex() directly.
  // Reordering the items would need the same change in kOutputOptions.
  comboBoxType->addItems({multiLanguage->GetString(QStringLiteral("TypeAuto"), QStringLiteral("Automatisch erkennen")),
                          QStringLiteral("HTML"), QStringLiteral("XHTML"), QStringLiteral("XML")});
  addRow("labelType", QStringLiteral("Dateityp:"), comboBoxType);

  parts.Layout->addLayout(form);
  FinishOptionsDialog(this, group, buttonOk, buttonCancel);
  resize(560, 620);
}

// Can be called again: the list is cleared first. Rows are added in the order of Switches, and
// Settings relies on that to pair them by index, so the list must not be sorted or filtered.
void TformHTMLOptimizeOptions::SetSettings(const THtmlOptimizeSettings &settings) {
  FSettings = settings;
  listBox->clear();
  for (const auto &entry : settings.Switches) {
    // Passing listBox as the parent also appends the item. The key for the option "clean", for
    // example, is "HtmlOptions_clean".
    auto *item = new QListWidgetItem(
        multiLanguage->GetString(QStringLiteral("HtmlOptions_") + entry.Name, HtmlOptionDefaultCaption(entry.Name)),
        listBox);
    item->setData(Qt::UserRole, entry.Name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(entry.Ticked ? Qt::Checked : Qt::Unchecked);
  }
  editAltText->setText(settings.AltText);
  editCssPrefix->setText(settings.CssPrefix);
  editWrapLen->setValue(settings.Wrap);
  // setCurrentText accepts any text here because this box is editable. On the fixed encoding boxes
  // it would ignore an unlisted value, hence SelectItem.
  comboBoxDoctype->setCurrentText(settings.Doctype);
  SelectItem(comboBoxChar, settings.CharEncoding);
  SelectItem(comboBoxInput, settings.InputEncoding);
  SelectItem(comboBoxOutput, settings.OutputEncoding);
  comboBoxType->setCurrentIndex(std::clamp(settings.Type, 0, 3));
}

THtmlOptimizeSettings TformHTMLOptimizeOptions::Settings() const {
  // Starting from the stored copy carries over KeptLines and each switch's name and original
  // value, which WriteHtmlOptimizeSettings needs to decide whether a value has changed.
  THtmlOptimizeSettings settings = FSettings;
  for (int i = 0; i < listBox->count() && i < settings.Switches.size(); ++i)
    settings.Switches[i].Ticked = listBox->item(i)->checkState() == Qt::Checked;
  settings.AltText = editAltText->text();
  settings.CssPrefix = editCssPrefix->text();
  settings.Wrap = editWrapLen->value();
  settings.Doctype = comboBoxDoctype->currentText();
  settings.CharEncoding = comboBoxChar->currentText();
  settings.InputEncoding = comboBoxInput->currentText();
  settings.OutputEncoding = comboBoxOutput->currentText();
  settings.Type = comboBoxType->currentIndex();
  return settings;
}

// Only shows the dialog and returns the modal result. Nothing is written here; the caller fetches
// the edited values with Settings().
int TformHTMLOptimizeOptions::Execute() { return ExecModal(this); }
