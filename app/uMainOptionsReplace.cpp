// The main window's typing-replacement switches as the options dialog reads and saves them.
#include "app/uMain.h"

#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uOptionsReplacements.h"

// Carries the typing-replacement switches between FReplace, a plain array and the ini section
// "Replace". Position i has to mean the same switch in TReplaceSettings::Fields(), in the array
// and in kReplaceSwitchKeys.
std::array<bool, 12> TformMain::ReplaceSwitches() const {
  std::array<bool, 12> switches{};
  const auto fields = TReplaceSettings::Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    switches[i] = FReplace.*fields[i];
  return switches;
}

void TformMain::StoreReplaceSwitches(const std::array<bool, 12> &switches) {
  const auto fields = TReplaceSettings::Fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    FReplace.*fields[i] = switches[i];
    // Without an ini the switch still takes effect in FReplace.
    if (SettingsIni)
      WriteSettingBool(*SettingsIni, QStringLiteral("Replace"), QLatin1String(kReplaceSwitchKeys[i]), switches[i]);
  }
}

// SettingsIni must exist by now.
void TformMain::LoadReplaceSwitches() {
  const auto fields = TReplaceSettings::Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    FReplace.*fields[i] = ReadSettingBool(*SettingsIni, QStringLiteral("Replace"), QLatin1String(kReplaceSwitchKeys[i]));
}
