// The print settings, as values: read from the settings once, handed on.
#include "services/PrintSettings.h"

#include "services/EditorSettings.h"
#include "services/uSettingsTable.h"

namespace {

// Moves the print options between a TMemIniFile and a TPrintSettings value. Read joins two
// sources: the [Printer] keys and the editor settings in the same file; WritePrinterKeys stores
// the first group only. This table names the text keys for both directions.
const char *const kTextKeys[] = {"HeaderAA", "HeaderAB", "HeaderAC", "HeaderBA", "HeaderBB", "HeaderBC",
                                 "FooterAA", "FooterAB", "FooterAC", "FooterBA", "FooterBB", "FooterBC"};

}  // namespace

void TPrintSettings::TakeEditorSettings(const TEditorSettings &editor) {
  FontName = editor.FontName;
  FontSize = editor.FontSize;
  TabSize = editor.TabSize;
}

TPrintSettings TPrintSettings::Read(const TMemIniFile &ini) {
  const QString printer = QStringLiteral("Printer");
  TPrintSettings values;
  // Texts and kTextKeys pair up by index, so Texts[4] is HeaderBB. The loop runs to the size of
  // Texts; a longer array without more keys would read past the table.
  for (size_t i = 0; i < values.Texts.size(); ++i)
    values.Texts[i] = ReadSettingText(ini, printer, QLatin1String(kTextKeys[i]));
  values.LineNumbers = ReadSettingBool(ini, printer, QStringLiteral("LineNumbers"));
  values.Highlight = ReadSettingBool(ini, printer, QStringLiteral("Highlight"));
  values.UseBackground = ReadSettingBool(ini, printer, QStringLiteral("UseBackground"));
  // Goes through TakeEditorSettings, so a fresh read and a later handover copy the same three
  // values.
  values.TakeEditorSettings(TEditorSettings::Read(ini));
  return values;
}

void TPrintSettings::WritePrinterKeys(TMemIniFile &ini) const {
  const QString printer = QStringLiteral("Printer");
  for (size_t i = 0; i < Texts.size(); ++i)
    WriteSettingText(ini, printer, QLatin1String(kTextKeys[i]), Texts[i]);
  WriteSettingBool(ini, printer, QStringLiteral("LineNumbers"), LineNumbers);
  WriteSettingBool(ini, printer, QStringLiteral("Highlight"), Highlight);
  WriteSettingBool(ini, printer, QStringLiteral("UseBackground"), UseBackground);
}
