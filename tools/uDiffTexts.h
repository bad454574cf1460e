// The file comparison's user-visible texts, German defaults in one place.
#pragma once

#include <QString>

// Each text with the key the language files use: the controls' names for
// captions and hints, the keys given by the owning window for messages. Until
// the translation component is wired in, DiffText returns the default.
struct TDiffText {
  const char *Key;
  const char *Default;
};

namespace DiffTexts {
inline constexpr TDiffText Caption{"formDiff", "Datei-Vergleicher"};
inline constexpr TDiffText FileA{"FileA", "Datei A"};
inline constexpr TDiffText FileB{"FileB", "Datei B"};
inline constexpr TDiffText OpenA{"barDiffOpenA", "Datei A öffnen"};
inline constexpr TDiffText OpenB{"barDiffOpenB", "Datei B öffnen"};
inline constexpr TDiffText OpenActiveA{"barDiffOpenAString", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText OpenActiveB{"barDiffOpenBString", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText Prev{"barDiffPrev", "Vorheriger Unterschied"};
inline constexpr TDiffText Next{"barDiffNext", "Nächster Unterschied"};
inline constexpr TDiffText Report{"barDiffReport", "Report anzeigen"};
inline constexpr TDiffText PopupFile{"popupDiffFile", "Aktive Datei als Vergleichs-Datei laden"};
inline constexpr TDiffText PopupCut{"popupDiffCut", "Ausschneiden"};
inline constexpr TDiffText PopupCopy{"popupDiffCopy", "Kopieren"};
inline constexpr TDiffText PopupSelectAll{"popupDiffSelectAll", "Alles markieren"};
inline constexpr TDiffText ReportCaption{"formDiffReport", "Dateivergleichs-Report"};
inline constexpr TDiffText ReportSave{"buttonSave", "&Speichern"};
inline constexpr TDiffText ReportSaveHint{"buttonSave.Hint", "Fehler-Report speichern"};
inline constexpr TDiffText ReportCopy{"buttonCopy", "&Zwischenabl."};
inline constexpr TDiffText ReportCopyHint{"buttonCopy.Hint", "Fehler-Report in die Zwischenablage kopieren"};
inline constexpr TDiffText ReportOk{"buttonOk", "&OK"};
}  // namespace DiffTexts

inline QString DiffText(const TDiffText &text) {
  return QString::fromUtf8(text.Default);
}
