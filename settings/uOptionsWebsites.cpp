// The editor of the user's websites (data/websites.dat), listed in the menu Hilfe > Webseiten.
#include "settings/uOptionsWebsites.h"

#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguage.h"


// Edits a text file of one entry a line on top of the shared line-list dialog. The constructor
// reads the file into the inherited editor and reports a failed read in a message box. OkChanges
// writes the sorted lines back, then runs the callback and ends the dialog with result 1.
TformOptionsWebsites::TformOptionsWebsites(const QString &fileName, std::function<void()> rebuildMenu,
                                           QWidget *parent)
    : TformOptionsLineList("TformOptionsWebsites", QStringLiteral("Webseiten"), "srcEditWebsites",
                           QStringLiteral("Eigene Links auf Websites definieren"),
                           QStringLiteral("Webseiten welche im Menü unter 'Hilfe | Webseiten' angezeigt werden "
                                          "(pro Zeile eine URL)"),
                           parent),
      FFileName(fileName), FRebuildMenu(std::move(rebuildMenu)) {
  Loaded();
  QStringList lines;
  if (ReadProgramLines(FFileName, lines))
    SetLines(lines);
  else
    // The editor then opens empty.
    ShowMessageBox(parent,
                     multiLanguage->GetString(QStringLiteral("LoadError"),
                                              QStringLiteral("Die Datei '%s' konnte nicht geladen werden."))
                         .replace(QStringLiteral("%s"), FFileName),
                     multiLanguage->GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_ICONERROR);
}

// A failed save returns before done(), so the dialog is not ended and the callback does not run.
void TformOptionsWebsites::OkChanges() {
  if (!SaveListFile(this, *multiLanguage, FFileName, SortedLines()))
    return;
  // Calling an empty std::function throws, hence the test. The callback comes after the save so
  // that it can read the new list.
  if (FRebuildMenu)
    FRebuildMenu();
  done(1);
}
