// The main window's typing-replacement switches as the options dialog reads and saves them.
#include "app/uMain.h"

#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "settings/uOptionsReplacements.h"

namespace {
// Field order matches kReplaceSwitchKeys.
std::array<bool TformMain::*, 12> SwitchFields() {
  return {&TformMain::FReplaceUmls,       &TformMain::FReplaceUmlsHighlighter,   &TformMain::FReplaceUmlsComments,
          &TformMain::FReplaceCommentsStar, &TformMain::FReplaceSpecials0,       &TformMain::FReplaceSpecials1,
          &TformMain::FReplaceSpecials2,  &TformMain::FReplaceSpecials3,         &TformMain::FReplaceSpecials4,
          &TformMain::FReplaceSpecials2Everytime, &TformMain::FReplaceSpecials2Linebreak,
          &TformMain::FReplaceAutomaticIndent};
}
}  // namespace

std::array<bool, 12> TformMain::ReplaceSwitches() const {
  std::array<bool, 12> switches{};
  const auto fields = SwitchFields();
  for (size_t i = 0; i < fields.size(); ++i)
    switches[i] = this->*fields[i];
  return switches;
}

void TformMain::StoreReplaceSwitches(const std::array<bool, 12> &switches) {
  const auto fields = SwitchFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    this->*fields[i] = switches[i];
    if (SettingsIni)
      WriteSettingBool(*SettingsIni, QStringLiteral("Replace"), QLatin1String(kReplaceSwitchKeys[i]), switches[i]);
  }
}

void TformMain::LoadReplaceSwitches() {
  const auto fields = SwitchFields();
  for (size_t i = 0; i < fields.size(); ++i)
    this->*fields[i] = ReadSettingBool(*SettingsIni, QStringLiteral("Replace"), QLatin1String(kReplaceSwitchKeys[i]));
}
