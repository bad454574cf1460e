// The file comparison's user-visible texts, German defaults in one place.
#pragma once

#include <QString>

// Each text with the key the language files use: the control's name for its
// caption ("<name>_Hint" for its hint), which the window's translator applies
// by itself, and the keys the window asks for through GetString. DiffText
// gives the German default the windows are built with.
struct TDiffText {
  const char *Key;
  const char *Default;
};

namespace DiffTexts {
inline constexpr TDiffText Caption{"TformDiff", "Datei-Vergleicher"};
inline constexpr TDiffText FileA{"FileA", "Datei A"};
inline constexpr TDiffText FileB{"FileB", "Datei B"};
inline constexpr TDiffText OpenA{"barDiffOpenA_Hint", "Datei A öffnen"};
inline constexpr TDiffText OpenB{"barDiffOpenB_Hint", "Datei B öffnen"};
inline constexpr TDiffText OpenActiveA{"barDiffOpenAString", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText OpenActiveB{"barDiffOpenBString", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText Prev{"barDiffPrev", "Vorheriger Unterschied"};
inline constexpr TDiffText Next{"barDiffNext", "Nächster Unterschied"};
inline constexpr TDiffText Report{"barDiffReport", "Report anzeigen"};
inline constexpr TDiffText PopupFile{"popupDiffFile", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText PopupCut{"popupDiffCut", "Ausschneiden"};
inline constexpr TDiffText PopupCopy{"popupDiffCopy", "Kopieren"};
inline constexpr TDiffText PopupSelectAll{"popupDiffSelectAll", "Alles markieren"};
inline constexpr TDiffText ReportCaption{"TformDiffReport", "Dateivergleichs-Report"};
inline constexpr TDiffText ReportSave{"buttonSave", "&Speichern"};
inline constexpr TDiffText ReportSaveHint{"buttonSave_Hint", "Fehler-Report speichern"};
inline constexpr TDiffText ReportCopy{"buttonCopy", "&Zwischenabl."};
inline constexpr TDiffText ReportCopyHint{"buttonCopy_Hint", "Fehler-Report in die Zwischenablage kopieren"};
inline constexpr TDiffText ReportOk{"buttonOk", "&OK"};
}  // namespace DiffTexts

inline QString DiffText(const TDiffText &text) {
  return QString::fromUtf8(text.Default);
}
