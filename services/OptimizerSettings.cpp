// The optimisers' settings, as values: read from the settings once, handed on.
#include "services/OptimizerSettings.h"

#include "services/uSettingsTable.h"

namespace {

// Moves the optimisers' options between a TMemIniFile and a TOptimizerSettings value. Read and
// WriteOptimizerKeys build their keys from the same two section names, so what one stores the
// other finds again.
constexpr QLatin1StringView kPhp{"PHPOptimizeOptions"};
constexpr QLatin1StringView kCss{"CSSOptimizeOptions"};

}  // namespace

TOptimizerSettings TOptimizerSettings::Read(const TMemIniFile &ini) {
  TOptimizerSettings values;
  // The array index is the number in the key, so PhpSwitches[3] is Option3. Moving a switch to
  // another index would give it another switch's stored value.
  for (size_t i = 0; i < values.PhpSwitches.size(); ++i)
    values.PhpSwitches[i] = ReadSettingBool(ini, kPhp, QStringLiteral("Option%1").arg(i));
  values.PhpAlignPos = ReadSettingInt(ini, kPhp, QStringLiteral("AlignPos"));
  for (size_t i = 0; i < values.CssSwitches.size(); ++i)
    values.CssSwitches[i] = ReadSettingBool(ini, kCss, QStringLiteral("Option%1").arg(i));
  values.CssCompression = ReadSettingInt(ini, kCss, QStringLiteral("Compression"));
  // Read here but left out of WriteOptimizerKeys, so saving the switches leaves the stored program
  // as it is.
  values.PhpCodeBeautifier = ReadSettingText(ini, QStringLiteral("Other"), QStringLiteral("PHPCBExecutable"));
  return values;
}

void TOptimizerSettings::WriteOptimizerKeys(TMemIniFile &ini) const {
  for (size_t i = 0; i < PhpSwitches.size(); ++i)
    WriteSettingBool(ini, kPhp, QStringLiteral("Option%1").arg(i), PhpSwitches[i]);
  WriteSettingInt(ini, kPhp, QStringLiteral("AlignPos"), PhpAlignPos);
  for (size_t i = 0; i < CssSwitches.size(); ++i)
    WriteSettingBool(ini, kCss, QStringLiteral("Option%1").arg(i), CssSwitches[i]);
  WriteSettingInt(ini, kCss, QStringLiteral("Compression"), CssCompression);
}
