// The print settings, as values: read from the settings once, handed on.
#pragma once

#include <QString>

#include <array>

class TMemIniFile;
struct TEditorSettings;

// What a print goes by: the [Printer] header and footer texts and switches (the print options
// set them) and the editor's font and tab width (the options dialog sets them). The print
// controller keeps the values in force; the main window hands new editor values over when they
// differ (compared with ==).
struct TPrintSettings {
  std::array<QString, 12> Texts;  // HeaderAA..HeaderBC, FooterAA..FooterBC: line, then position
  bool LineNumbers = true;
  bool Highlight = true;
  bool UseBackground = true;
  QString FontName;
  int FontSize = 10;
  int TabSize = 4;

  bool operator==(const TPrintSettings &) const = default;

  // Takes the font and tab width of the editor settings.
  void TakeEditorSettings(const TEditorSettings &editor);

  // The values `ini` holds, each key through the settings table (its default when missing).
  static TPrintSettings Read(const TMemIniFile &ini);
  // Writes the [Printer] keys (the editor's keys are the options dialog's to write).
  void WritePrinterKeys(TMemIniFile &ini) const;
};
