// The optimisers' settings, as values: read from the settings once, handed on.
#pragma once

#include <QString>

#include <array>

class TMemIniFile;

// What the HTML tools' PHP and CSS optimisers go by: their switches (their own option dialogs set
// them) and the phpCodeBeautifier program (the options dialog sets it). The checks keep the values
// in force; the main window hands a new program over when it differs (compared with ==).
struct TOptimizerSettings {
  std::array<bool, 23> PhpSwitches{};  // [PHPOptimizeOptions] Option0..Option22
  int PhpAlignPos = 50;
  std::array<bool, 7> CssSwitches{};   // [CSSOptimizeOptions] Option0..Option6
  int CssCompression = 2;
  QString PhpCodeBeautifier;           // [Other] PHPCBExecutable, as stored

  bool operator==(const TOptimizerSettings &) const = default;

  // The values `ini` holds, each key through the settings table (its default when missing).
  static TOptimizerSettings Read(const TMemIniFile &ini);
  // Writes the optimisers' sections (the program is the options dialog's to write).
  void WriteOptimizerKeys(TMemIniFile &ini) const;
};
