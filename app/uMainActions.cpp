// The main window's commands: the action list, the menus, the toolbars and the popup menus.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include "platform/ui/VirtualKeys.h"
#include "services/hvCommandAction.h"
#include "services/TextHelpers.h"
#include "services/widgets/NamedControls.h"
#include "settings/uHelpHost.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

namespace {

// One row of the command table. CreateActions walks the rows in order, builds one action per row,
// stores it in the TformMain field the row points to and appends it to actionList. Adding a
// command therefore takes a field in TformMain and a row here; menus and toolbars then refer to
// the field. Because the list keeps the row order, moving a row also moves the command in anything
// that goes through actionList by position.
struct TActionDef {
  // Pointer to the TformMain field that receives the action. CreateActions applies it to the
  // window it is building with the ->* operator, so the table can be constant data and hold no
  // window pointer. Two rows with the same pointer would leave the field on the later action.
  QAction *TformMain::*Member;
  // Becomes the action's object name. For the insert and bookmark commands it is also a lookup
  // key: CreateActions finds them again by a name such as actionInsert7, so those names have to
  // keep their number. It is read as Latin-1, so plain ASCII is the right choice.
  const char *Name;
  // Stored on the action as its Category property. The rows use five values: none, program,
  // plugin, script and insert. The last four mark the numbered groups whose captions here are just
  // placeholders such as "Programm 1" or "Code 1".
  const char *Category;
  // UTF-8 text, decoded with fromUtf8 because of the umlauts. A single & marks the following
  // letter as the keyboard mnemonic and && stands for a literal ampersand, so "&& in &&amp;
  // umwandeln" is displayed as "& in &amp; umwandeln". The status tip and tool tip are derived
  // from it as well.
  const char *Caption;
  // Example: 24659 is 0x4000 + 0x2000 + 83, and 83 is the key S, which gives Ctrl+Shift+S. 32883
  // is 0x8000 + 115, which is Alt+F4, and 120 without a modifier is F9. Rows with 0 name no key.
  int ShortCut;  // virtual key + 0x2000 Shift + 0x4000 Ctrl + 0x8000 Alt
};

// The order is the order of the shortcuts file.
const TActionDef kActions[] = {
    {&TformMain::actionNewFile, "actionNewFile", "none", "&Neu", 16462},
    {&TformMain::actionOpenFile, "actionOpenFile", "none", "Ö&ffnen...", 16463},
    {&TformMain::actionSaveFile, "actionSaveFile", "none", "&Speichern", 16467},
    {&TformMain::actionCloseFile, "actionCloseFile", "none", "S&chließen", 16471},
    {&TformMain::actionSaveFileUnder, "actionSaveFileUnder", "none", "Speichern &unter...", 0},
    {&TformMain::actionSaveAll, "actionSaveAll", "none", "&Alles speichern", 24659},
    {&TformMain::actionCloseAll, "actionCloseAll", "none", "A&lle schließen", 0},
    {&TformMain::actionRefresh, "actionRefresh", "none", "Neu &laden", 24658},
    {&TformMain::actionOpenWebsite, "actionOpenWebsite", "none", "&Webseite öffnen...", 0},
    {&TformMain::actionOpenAnotherName, "actionOpenAnotherName", "none", "Unter anderem &Namen öffnen", 0},
    {&TformMain::actionSaveInclusiveFiles, "actionSaveInclusiveFiles", "none", "Inklusive Include-&Dateien speichern", 0},
    {&TformMain::actionExport, "actionExport", "none", "E&xportieren...", 0},
    {&TformMain::actionBrowserPreviewIE, "actionBrowserPreviewIE", "none", "Browser-Vorschau (&IE)", 120},
    {&TformMain::actionBrowserPreviewMOZ, "actionBrowserPreviewMOZ", "none", "Browser-Vorschau (&Mozilla)", 0},
    {&TformMain::actionCloseBrowserPreview, "actionCloseBrowserPreview", "none", "Browser-Vorschau schließen", 121},
    {&TformMain::actionPrint, "actionPrint", "none", "&Drucken...", 16464},
    {&TformMain::actionPrintSetup, "actionPrintSetup", "none", "Drucker &einrichten...", 0},
    {&TformMain::actionPrintPreview, "actionPrintPreview", "none", "Druck&vorschau", 0},
    {&TformMain::actionCloseApp, "actionCloseApp", "none", "&Beenden", 32883},
    {&TformMain::actionAdditionalUndo, "actionAdditionalUndo", "none", "Rückgängig (zusätzlich)", 0},
    {&TformMain::actionAdditionalRedo, "actionAdditionalRedo", "none", "Wiederherstellen (zusätzlich)", 0},
    {&TformMain::actionDeleteLine, "actionDeleteLine", "none", "Zeile &löschen", 16473},
    {&TformMain::actionDuplicate, "actionDuplicate", "none", "Zeile &duplizieren", 16452},
    {&TformMain::actionMoveLineUp, "actionMoveLineUp", "none", "Zeile nach &oben", 32806},
    {&TformMain::actionMoveLineDown, "actionMoveLineDown", "none", "Zeile nach &unten", 32808},
    {&TformMain::actionUnindent, "actionUnindent", "none", "Ausrücken", 16469},
    {&TformMain::actionIndent, "actionIndent", "none", "Einrücken", 16457},
    {&TformMain::actionGetOther, "actionGetOther", "none", "Gegenstück anspringen", 16461},
    {&TformMain::actionGotoLine, "actionGotoLine", "none", "&Gehe zu Zeile", 16455},
    {&TformMain::actionSearch, "actionSearch", "none", "&Suchen...", 16454},
    {&TformMain::actionReplace, "actionReplace", "none", "&Ersetzen...", 16466},
    {&TformMain::actionSearchPrevious, "actionSearchPrevious", "none", "&Vorheriges Suchergebnis", 16498},
    {&TformMain::actionSearchNext, "actionSearchNext", "none", "&Nächstes Suchergebnis", 114},
    {&TformMain::actionQuickMenu, "actionQuickMenu", "none", "&Schnellmenü", 24657},
    {&TformMain::actionImageViewer, "actionImageViewer", "none", "&Bildbetrachter", 0},
    {&TformMain::actionCodeLib, "actionCodeLib", "none", "&Code-Bibliothek", 0},
    {&TformMain::actionMysql, "actionMysql", "none", "&MySQL-Verwaltung", 0},
    {&TformMain::actionFileDiff, "actionFileDiff", "none", "Dateien &vergleichen", 0},
    {&TformMain::actionExtrasHtml, "actionExtrasHtml", "none", "&HTML-Grundgerüst...", 0},
    {&TformMain::actionExtrasTable, "actionExtrasTable", "none", "&Tabelle...", 0},
    {&TformMain::actionExtrasFrame, "actionExtrasFrame", "none", "&Frameset...", 0},
    {&TformMain::actionExtrasImageMap, "actionExtrasImageMap", "none", "&Image-Map...", 0},
    {&TformMain::actionInsertFile, "actionInsertFile", "none", "&Datei einfügen...", 0},
    {&TformMain::actionInsertImage, "actionInsertImage", "none", "&Bild einfügen...", 0},
    {&TformMain::actionInsertColor, "actionInsertColor", "none", "&Farbe einfügen...", 0},
    {&TformMain::actionInsertCommentA, "actionInsertCommentA", "none", "JS-/PHP-Kommentar (einzeilig)", 0},
    {&TformMain::actionInsertCommentB, "actionInsertCommentB", "none", "CSS-/JS-/PHP-Kommentar", 0},
    {&TformMain::actionInsertCommentC, "actionInsertCommentC", "none", "HTML-Kommentar", 0},
    {&TformMain::actionInsertIncludesFile, "actionInsertIncludesFile", "none", "Include-Marke für eine &Datei", 0},
    {&TformMain::actionInsertIncludesDate, "actionInsertIncludesDate", "none", "Include-Marke für das &Datum", 0},
    {&TformMain::actionSelTextTags, "actionSelTextTags", "none", "In &Tags einschließen...", 0},
    {&TformMain::actionSelTextUpperCase, "actionSelTextUpperCase", "none", "In &Großbuchstaben", 0},
    {&TformMain::actionSelTextLowerCase, "actionSelTextLowerCase", "none", "In &Kleinbuchstaben", 0},
    {&TformMain::actionSelTextToggleCase, "actionSelTextToggleCase", "none", "Groß-/Kleinschreibung &umkehren", 0},
    {&TformMain::actionSelTextReplaceUmlsA, "actionSelTextReplaceUmlsA", "none", "Umlaute in &HTML-Entities", 0},
    {&TformMain::actionSelTextReplaceUmlsB, "actionSelTextReplaceUmlsB", "none", "HTML-Entities in &Umlaute", 0},
    {&TformMain::actionSelTextReplaceAmp, "actionSelTextReplaceAmp", "none", "&& in &&amp; umwandeln", 0},
    {&TformMain::actionSelTextReplaceQuotes, "actionSelTextReplaceQuotes", "none", "Anführungszeichen in &&quot; umwandeln", 0},
    {&TformMain::actionSelTextEscapeA, "actionSelTextEscapeA", "none", "Maskieren: \\\"", 0},
    {&TformMain::actionSelTextEscapeB, "actionSelTextEscapeB", "none", "Maskierung entfernen: \\\"", 0},
    {&TformMain::actionSelTextEscapeC, "actionSelTextEscapeC", "none", "Doppelte durch einfache Anführungszeichen ersetzen", 0},
    {&TformMain::actionSelTextEscapeD, "actionSelTextEscapeD", "none", "Einfache durch doppelte Anführungszeichen ersetzen", 0},
    {&TformMain::actionSelTextEscapeE, "actionSelTextEscapeE", "none", "< und > durch &&lt; und &&gt; ersetzen", 0},
    {&TformMain::actionSelTextEscapeF, "actionSelTextEscapeF", "none", "&&lt; und &&gt; durch < und > ersetzen", 0},
    {&TformMain::actionRowInsert, "actionRowInsert", "none", "Zeilenweise-Ergänzung", 0},
    {&TformMain::actionProjectNew, "actionProjectNew", "none", "&Neues Projekt...", 0},
    {&TformMain::actionProjectOpen, "actionProjectOpen", "none", "Projekt ö&ffnen...", 0},
    {&TformMain::actionProjectClose, "actionProjectClose", "none", "Projekt s&chließen", 0},
    {&TformMain::actionProjectDelete, "actionProjectDelete", "none", "Projekt &löschen", 0},
    {&TformMain::actionProjectOptions, "actionProjectOptions", "none", "Projekt-&Eigenschaften...", 0},
    {&TformMain::actionProjectBrowser, "actionProjectBrowser", "none", "Projekt-&Browser", 0},
    {&TformMain::actionProjectColorTable, "actionProjectColorTable", "none", "&Farbtabelle", 0},
    {&TformMain::actionProjectTodo, "actionProjectTodo", "none", "&To-Do-Liste", 0},
    {&TformMain::actionProjectNotice, "actionProjectNotice", "none", "&Notizen", 0},
    {&TformMain::actionProjectBackup, "actionProjectBackup", "none", "&Sicherung...", 0},
    {&TformMain::actionProjectIncludes, "actionProjectIncludes", "none", "&Include-Marken aktualisieren", 0},
    {&TformMain::actionOptions, "actionOptions", "none", "&Optionen...", 0},
    {&TformMain::actionOptionsCode, "actionOptionsCode", "none", "&Code-Optionen...", 0},
    {&TformMain::actionOptionsShortcuts, "actionOptionsShortcuts", "none", "&Tastenkürzel...", 0},
    {&TformMain::actionOptionsSearch, "actionOptionsSearch", "none", "&Such-Optionen...", 0},
    {&TformMain::actionOptionsPrograms, "actionOptionsPrograms", "none", "&Programme...", 0},
    {&TformMain::actionOptionsPlugins, "actionOptionsPlugins", "none", "P&lugins...", 0},
    {&TformMain::actionOptionsFavorites, "actionOptionsFavorites", "none", "&Favoriten...", 0},
    {&TformMain::actionOptionsBars, "actionOptionsBars", "none", "&Symbolleisten...", 0},
    {&TformMain::actionInfos, "actionInfos", "none", "&Informationen", 117},
    {&TformMain::actionExplorer, "actionExplorer", "none", "&Explorer", 118},
    {&TformMain::actionFeature, "actionFeature", "none", "&Features", 119},
    {&TformMain::actionChangeWindowStats, "actionChangeWindowStats", "none", "Alle Fenster ein-/ausblenden", 123},
    {&TformMain::actionExplorerTile, "actionExplorerTile", "none", "Explorer &nebeneinander", 0},
    {&TformMain::actionOptionsFtp, "actionOptionsFtp", "none", "&FTP-Server...", 0},
    {&TformMain::actionOptionsSql, "actionOptionsSql", "none", "M&ySQL-Daten", 0},
    {&TformMain::actionWordWrap, "actionWordWrap", "none", "&Zeilenumbruch", 0},
    {&TformMain::actionSelection, "actionSelection", "none", "&Blockmarkierung", 0},
    {&TformMain::actionSelectionInsert, "actionSelectionInsert", "none", "Markierung: &Einfügen", 0},
    {&TformMain::actionSelectionDelete, "actionSelectionDelete", "none", "Markierung: &Löschen", 0},
    {&TformMain::actionSelectionDirect, "actionSelectionDirect", "none", "Markierung: &Direkt", 0},
    {&TformMain::actionSelectionInsertNumbers, "actionSelectionInsertNumbers", "none", "&Nummern einfügen...", 0},
    {&TformMain::actionCompletion, "actionCompletion", "none", "Code-&Completion", 8309},
    {&TformMain::actionParameters, "actionParameters", "none", "Funktions-&Parameter", 8311},
    {&TformMain::actionWindowCascade, "actionWindowCascade", "none", "Ü&berlappend", 0},
    {&TformMain::actionWindowTileA, "actionWindowTileA", "none", "&Untereinander", 0},
    {&TformMain::actionWindowTileB, "actionWindowTileB", "none", "&Nebeneinander", 0},
    {&TformMain::actionWindowMax, "actionWindowMax", "none", "Alle &maximieren", 0},
    {&TformMain::actionWindowMin, "actionWindowMin", "none", "Alle m&inimieren", 0},
    {&TformMain::actionWindowTile, "actionWindowTile", "none", "&Teilen", 0},
    {&TformMain::actionPreviousWindow, "actionPreviousWindow", "none", "Voriges &Fenster", 16459},
    {&TformMain::actionNextWindow, "actionNextWindow", "none", "Nächstes F&enster", 16460},
    {&TformMain::actionFTP, "actionFTP", "none", "FTP Quick-Upload", 16465},
    {&TformMain::actionAddToClipboardList, "actionAddToClipboardList", "none", "Zur Zwischenablage-Liste hinzufügen", 24643},
    {&TformMain::actionHighlighterPrevious, "actionHighlighterPrevious", "none", "Voriger Highlighter", 16456},
    {&TformMain::actionHighlighterNext, "actionHighlighterNext", "none", "Nächster Highlighter", 16458},
    {&TformMain::actionFormat, "actionFormat", "none", "Zeilenumbruch wechseln", 0},
    {&TformMain::actionType, "actionType", "none", "Kodierung wechseln", 0},
    {&TformMain::actionFilesCheck, "actionFilesCheck", "none", "Dateien prüfen", 0},
    {&TformMain::actionHTMLCheck, "actionHTMLCheck", "none", "HTML prüfen", 24660},
    {&TformMain::actionHTMLOptimize, "actionHTMLOptimize", "none", "HTML optimieren", 16468},
    {&TformMain::actionPHPCheck, "actionPHPCheck", "none", "PHP prüfen", 24642},
    {&TformMain::actionPHPOptimize, "actionPHPOptimize", "none", "PHP optimieren", 16450},
    {&TformMain::actionCSSCheck, "actionCSSCheck", "none", "CSS prüfen", 0},
    {&TformMain::actionCSSOptimize, "actionCSSOptimize", "none", "CSS optimieren", 16575},
    {&TformMain::actionBrowseCode, "actionBrowseCode", "none", "Code-Browser aktualisieren", 116},
    {&TformMain::actionEditorCodeCompletion, "actionEditorCodeCompletion", "none", "Editor: Code-Completion", 16416},
    {&TformMain::actionEditorParameters, "actionEditorParameters", "none", "Editor: Funktions-Parameter", 24656},
    {&TformMain::actionEditorAutoComplete, "actionEditorAutoComplete", "none", "Editor: Auto-Complete", 49184},
    {&TformMain::actionBookmarksGoto_1, "actionBookmarksGoto_1", "none", "Editor: Gehe zu Lesezeichen 1", 24625},
    {&TformMain::actionBookmarksGoto_2, "actionBookmarksGoto_2", "none", "Editor: Gehe zu Lesezeichen 2", 24626},
    {&TformMain::actionBookmarksGoto_3, "actionBookmarksGoto_3", "none", "Editor: Gehe zu Lesezeichen 3", 24627},
    {&TformMain::actionBookmarksGoto_4, "actionBookmarksGoto_4", "none", "Editor: Gehe zu Lesezeichen 4", 24628},
    {&TformMain::actionBookmarksGoto_5, "actionBookmarksGoto_5", "none", "Editor: Gehe zu Lesezeichen 5", 24629},
    {&TformMain::actionBookmarksGoto_6, "actionBookmarksGoto_6", "none", "Editor: Gehe zu Lesezeichen 6", 24630},
    {&TformMain::actionBookmarksGoto_7, "actionBookmarksGoto_7", "none", "Editor: Gehe zu Lesezeichen 7", 24631},
    {&TformMain::actionBookmarksGoto_8, "actionBookmarksGoto_8", "none", "Editor: Gehe zu Lesezeichen 8", 24632},
    {&TformMain::actionBookmarksGoto_9, "actionBookmarksGoto_9", "none", "Editor: Gehe zu Lesezeichen 9", 24633},
    {&TformMain::actionBookmarksGoto_0, "actionBookmarksGoto_0", "none", "Editor: Gehe zu Lesezeichen 0", 24624},
    {&TformMain::actionBookmarksSet_1, "actionBookmarksSet_1", "none", "Editor: Setze Lesezeichen 1", 0},
    {&TformMain::actionBookmarksSet_2, "actionBookmarksSet_2", "none", "Editor: Setze Lesezeichen 2", 0},
    {&TformMain::actionBookmarksSet_3, "actionBookmarksSet_3", "none", "Editor: Setze Lesezeichen 3", 0},
    {&TformMain::actionBookmarksSet_4, "actionBookmarksSet_4", "none", "Editor: Setze Lesezeichen 4", 0},
    {&TformMain::actionBookmarksSet_5, "actionBookmarksSet_5", "none", "Editor: Setze Lesezeichen 5", 0},
    {&TformMain::actionBookmarksSet_6, "actionBookmarksSet_6", "none", "Editor: Setze Lesezeichen 6", 0},
    {&TformMain::actionBookmarksSet_7, "actionBookmarksSet_7", "none", "Editor: Setze Lesezeichen 7", 0},
    {&TformMain::actionBookmarksSet_8, "actionBookmarksSet_8", "none", "Editor: Setze Lesezeichen 8", 0},
    {&TformMain::actionBookmarksSet_9, "actionBookmarksSet_9", "none", "Editor: Setze Lesezeichen 9", 0},
    {&TformMain::actionBookmarksSet_0, "actionBookmarksSet_0", "none", "Editor: Setze Lesezeichen 0", 0},
    {&TformMain::actionLinesColorA, "actionLinesColorA", "none", "Editor: Markierte Zeilen rosa hervorheben", 0},
    {&TformMain::actionLinesColorB, "actionLinesColorB", "none", "Editor: Markierte Zeilen grün hervorheben", 0},
    {&TformMain::actionLinesColorC, "actionLinesColorC", "none", "Editor: Markierte Zeilen blau hervorheben", 0},
    {&TformMain::actionLinesColorD, "actionLinesColorD", "none", "Editor: Markierte Zeilen gelb hervorheben", 0},
    {&TformMain::actionLinesColorStandard, "actionLinesColorStandard", "none", "Editor: Markierte Zeilen zurücksetzen", 0},
    {&TformMain::actionProgram0, "actionProgram0", "program", "Programm 1", 0},
    {&TformMain::actionProgram1, "actionProgram1", "program", "Programm 2", 0},
    {&TformMain::actionProgram2, "actionProgram2", "program", "Programm 3", 0},
    {&TformMain::actionProgram3, "actionProgram3", "program", "Programm 4", 0},
    {&TformMain::actionProgram4, "actionProgram4", "program", "Programm 5", 0},
    {&TformMain::actionProgram5, "actionProgram5", "program", "Programm 6", 0},
    {&TformMain::actionProgram6, "actionProgram6", "program", "Programm 7", 0},
    {&TformMain::actionProgram7, "actionProgram7", "program", "Programm 8", 0},
    {&TformMain::actionProgram8, "actionProgram8", "program", "Programm 9", 0},
    {&TformMain::actionProgram9, "actionProgram9", "program", "Programm 10", 0},
    {&TformMain::actionPlugin0, "actionPlugin0", "plugin", "Plugin 1", 0},
    {&TformMain::actionPlugin1, "actionPlugin1", "plugin", "Plugin 2", 0},
    {&TformMain::actionPlugin2, "actionPlugin2", "plugin", "Plugin 3", 0},
    {&TformMain::actionPlugin3, "actionPlugin3", "plugin", "Plugin 4", 0},
    {&TformMain::actionPlugin4, "actionPlugin4", "plugin", "Plugin 5", 0},
    {&TformMain::actionPlugin5, "actionPlugin5", "plugin", "Plugin 6", 0},
    {&TformMain::actionPlugin6, "actionPlugin6", "plugin", "Plugin 7", 0},
    {&TformMain::actionPlugin7, "actionPlugin7", "plugin", "Plugin 8", 0},
    {&TformMain::actionPlugin8, "actionPlugin8", "plugin", "Plugin 9", 0},
    {&TformMain::actionPlugin9, "actionPlugin9", "plugin", "Plugin 10", 0},
    {&TformMain::actionScript0, "actionScript0", "script", "Script 1", 0},
    {&TformMain::actionScript1, "actionScript1", "script", "Script 2", 0},
    {&TformMain::actionScript2, "actionScript2", "script", "Script 3", 0},
    {&TformMain::actionScript3, "actionScript3", "script", "Script 4", 0},
    {&TformMain::actionScript4, "actionScript4", "script", "Script 5", 0},
    {&TformMain::actionScript5, "actionScript5", "script", "Script 6", 0},
    {&TformMain::actionScript6, "actionScript6", "script", "Script 7", 0},
    {&TformMain::actionScript7, "actionScript7", "script", "Script 8", 0},
    {&TformMain::actionScript8, "actionScript8", "script", "Script 9", 0},
    {&TformMain::actionScript9, "actionScript9", "script", "Script 10", 0},
    {&TformMain::actionSearchCode, "actionSearchCode", "none", "Code suchen", 0},
    {&TformMain::actionSearchCodebrowser, "actionSearchCodebrowser", "none", "Im Code-Browser suchen", 0},
    {&TformMain::actionSearchFunctions, "actionSearchFunctions", "none", "Funktionen suchen", 0},
    {&TformMain::actionDeclarationFileColor, "actionDeclarationFileColor", "none", "Deklaration/Datei/Farbe aufrufen", 16397},
    {&TformMain::actionDeleteTag, "actionDeleteTag", "none", "Tag löschen", 0},
    {&TformMain::actionDeleteTagWithContent, "actionDeleteTagWithContent", "none", "Tag mit Inhalt löschen", 0},
    {&TformMain::actionInsert0, "actionInsert0", "insert", "Code 1", 16432},
    {&TformMain::actionInsert1, "actionInsert1", "insert", "Code 2", 16433},
    {&TformMain::actionInsert2, "actionInsert2", "insert", "Code 3", 16434},
    {&TformMain::actionInsert3, "actionInsert3", "insert", "Code 4", 16435},
    {&TformMain::actionInsert4, "actionInsert4", "insert", "Code 5", 16436},
    {&TformMain::actionInsert5, "actionInsert5", "insert", "Code 6", 16437},
    {&TformMain::actionInsert6, "actionInsert6", "insert", "Code 7", 16438},
    {&TformMain::actionInsert7, "actionInsert7", "insert", "Code 8", 16439},
    {&TformMain::actionInsert8, "actionInsert8", "insert", "Code 9", 16440},
    {&TformMain::actionInsert9, "actionInsert9", "insert", "Code 10", 16441},
    {&TformMain::actionInsert10, "actionInsert10", "insert", "Code 11", 16572},
    {&TformMain::actionInsert11, "actionInsert11", "insert", "Code 12", 16574},
    {&TformMain::actionInsert12, "actionInsert12", "insert", "Code 13", 8205},
    {&TformMain::actionInsert13, "actionInsert13", "insert", "Code 14", 0},
    {&TformMain::actionInsert14, "actionInsert14", "insert", "Code 15", 0},
    {&TformMain::actionInsert15, "actionInsert15", "insert", "Code 16", 0},
    {&TformMain::actionInsert16, "actionInsert16", "insert", "Code 17", 0},
    {&TformMain::actionInsert17, "actionInsert17", "insert", "Code 18", 0},
    {&TformMain::actionInsert18, "actionInsert18", "insert", "Code 19", 0},
    {&TformMain::actionInsert19, "actionInsert19", "insert", "Code 20", 0},
    {&TformMain::actionInsert20, "actionInsert20", "insert", "Code 21", 0},
    {&TformMain::actionInsert21, "actionInsert21", "insert", "Code 22", 0},
    {&TformMain::actionInsert22, "actionInsert22", "insert", "Code 23", 0},
    {&TformMain::actionInsert23, "actionInsert23", "insert", "Code 24", 0},
    {&TformMain::actionInsert24, "actionInsert24", "insert", "Code 25", 0},
    {&TformMain::actionInsert25, "actionInsert25", "insert", "Code 26", 0},
    {&TformMain::actionInsert26, "actionInsert26", "insert", "Code 27", 0},
    {&TformMain::actionInsert27, "actionInsert27", "insert", "Code 28", 0},
    {&TformMain::actionInsert28, "actionInsert28", "insert", "Code 29", 0},
    {&TformMain::actionInsert29, "actionInsert29", "insert", "Code 30", 0},
    {&TformMain::actionInsert30, "actionInsert30", "insert", "Code 31", 0},
    {&TformMain::actionInsert31, "actionInsert31", "insert", "Code 32", 0},
    {&TformMain::actionInsert32, "actionInsert32", "insert", "Code 33", 0},
    {&TformMain::actionInsert33, "actionInsert33", "insert", "Code 34", 0},
    {&TformMain::actionInsert34, "actionInsert34", "insert", "Code 35", 0},
    {&TformMain::actionInsert35, "actionInsert35", "insert", "Code 36", 0},
    {&TformMain::actionInsert36, "actionInsert36", "insert", "Code 37", 0},
    {&TformMain::actionInsert37, "actionInsert37", "insert", "Code 38", 0},
    {&TformMain::actionInsert38, "actionInsert38", "insert", "Code 39", 0},
    {&TformMain::actionInsert39, "actionInsert39", "insert", "Code 40", 0},
    {&TformMain::actionInsert40, "actionInsert40", "insert", "Code 41", 0},
    {&TformMain::actionInsert41, "actionInsert41", "insert", "Code 42", 0},
    {&TformMain::actionInsert42, "actionInsert42", "insert", "Code 43", 0},
    {&TformMain::actionInsert43, "actionInsert43", "insert", "Code 44", 0},
    {&TformMain::actionInsert44, "actionInsert44", "insert", "Code 45", 0},
    {&TformMain::actionInsert45, "actionInsert45", "insert", "Code 46", 0},
    {&TformMain::actionInsert46, "actionInsert46", "insert", "Code 47", 0},
    {&TformMain::actionInsert47, "actionInsert47", "insert", "Code 48", 0},
    {&TformMain::actionInsert48, "actionInsert48", "insert", "Code 49", 0},
    {&TformMain::actionInsert49, "actionInsert49", "insert", "Code 50", 0},
    {&TformMain::actionFontSizeMinus, "actionFontSizeMinus", "none", "Schrift verkleinern", 49274},
    {&TformMain::actionFontSizePlus, "actionFontSizePlus", "none", "Schrift vergrößern", 49275},
    {&TformMain::actionExplorerCopyFilename, "actionExplorerCopyFilename", "none", "Dateiname kopieren", 0},
    {&TformMain::actionExplorerCopyFilecontent, "actionExplorerCopyFilecontent", "none", "Dateiinhalt kopieren", 0},
    {&TformMain::actionExplorerCopyLink, "actionExplorerCopyLink", "none", "Als Link kopieren", 0},
    {&TformMain::actionExplorerCopyImagetag, "actionExplorerCopyImagetag", "none", "Als Bild-Tag kopieren", 0},
    {&TformMain::actionExplorerCopyCSS, "actionExplorerCopyCSS", "none", "Als CSS-Link kopieren", 0},
    {&TformMain::actionExplorerFTPCopyDomain, "actionExplorerFTPCopyDomain", "none", "Web-Adresse kopieren", 0},
};

}  // namespace

// Counterpart of SetActionShortCut, for code that works with the shortcut as one integer instead
// of a QKeySequence.
int TformMain::ActionShortCut(const QAction *action) { return CommandShortCut(action); }

// Takes the integer form of the ShortCut column, for example 16462 = 0x4000 + 78 for Ctrl+N.
// CreateActions calls it without a window object for each table row, so it has to stay static.
void TformMain::SetActionShortCut(QAction *action, int shortCut) { SetCommandShortCut(action, shortCut); }

// CreateActions writes the category from the table row; actionHelp and actionOpenProject are built
// outside the table and get none there.
QString TformMain::ActionCategory(const QAction *action) { return CommandCategory(action); }

// The number tells apart commands of one group. After CreateActions, actionInsert7 carries 7 and
// actionBookmarksGoto_3 carries 3, while table commands outside the insert and bookmark groups
// carry 0.
int TformMain::ActionTag(const QAction *action) { return CommandTag(action); }

// Counterpart of ActionTag. CreateActions does not go through it for the first values but writes
// the Tag property directly.
void TformMain::SetActionTag(QAction *action, int tag) { SetCommandTag(action, tag); }

// Builds the commands and has to run before CreateMenus, CreateToolbars and CreatePopups. Those
// take the action pointers from the window's fields, and their items copy the icon, the shortcut
// and the checkable flag at the moment they are linked. The work goes in stages: the table rows,
// the numbers for the insert and bookmark groups, the switches, the two actions outside the table,
// and last the icons and connections.
void TformMainBuilder::CreateActions(TformMain &m) {
  // Sized for the table rows alone, since actionHelp and actionOpenProject, made further down, are
  // not appended to the list.
  m.actionList.reserve(int(std::size(kActions)));
  for (const TActionDef &def : kActions) {
    // The window is the parent, so it deletes the action with itself. The direct parentage also
    // matters for the lookups below, which search the window's direct children and no deeper.
    auto *action = new TCommandAction(QString::fromUtf8(def.Caption), &m);
    action->setObjectName(QLatin1String(def.Name));
    action->setProperty("Category", QLatin1String(def.Category));
    // Starting value for each table command; the loops below overwrite it for the insert and
    // bookmark groups, so they have to come after this one.
    action->setProperty("Tag", 0);
    // With application context the key works while any window of the program is active, not just
    // the main window. The price is that a key may belong to one such action only: Qt treats a key
    // claimed twice as ambiguous and triggers neither action.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The hint comes from the caption, so the table needs no column for it. The tool tip is then
    // read back from the status tip, which is why this line has to come first; swapped, the tool
    // tip would be set from an empty string.
    action->setStatusTip(HintOfCaption(action->text()));
    action->setToolTip(action->statusTip());
    // Goes through the setter because the table holds the integer form, which QAction::setShortcut
    // does not read in this encoding.
    TformMain::SetActionShortCut(action, def.ShortCut);
    (&m)->*def.Member = action;
    // Appending inside the loop is what carries the table order over to the list.
    m.actionList << action;
  }
  // The numbered code commands insert the snippet bound to slot n, the
  // bookmark commands act on bookmark n.
  for (int i = 0; i < 50; ++i)
    m.findChild<QAction *>(QStringLiteral("actionInsert%1").arg(i), Qt::FindDirectChildrenOnly)->setProperty("Tag", i);
  // Here the number is taken from the name, not from the row position. The table lists the
  // bookmarks as 1 to 9 and then 0, yet actionBookmarksGoto_0 gets tag 0 and actionBookmarksGoto_9
  // gets tag 9.
  for (int i = 0; i < 10; ++i) {
    // For i = 4 the name is actionBookmarksGoto_4. The result is used at once, so the table must
    // contain the names for all ten digits, in the Goto and in the Set group alike; the same holds
    // for actionInsert0 to actionInsert49 in the loop above.
    m.findChild<QAction *>(QStringLiteral("actionBookmarksGoto_%1").arg(i), Qt::FindDirectChildrenOnly)
        ->setProperty("Tag", i);
    // The Set command gets the same number as its Goto partner, so both mean the same bookmark.
    m.findChild<QAction *>(QStringLiteral("actionBookmarksSet_%1").arg(i), Qt::FindDirectChildrenOnly)
        ->setProperty("Tag", i);
  }
  // These commands are switches with an on and off state. The flag has to be set before any menu
  // or toolbar item is linked: FollowCommand reads isCheckable once, and an item linked earlier
  // would stay a plain button without a check mark.
  for (QAction *action : {m.actionWordWrap, m.actionSelection, m.actionSelectionDirect, m.actionInfos, m.actionFeature,
                          m.actionExplorer, m.actionExplorerTile})
    action->setCheckable(true);
  // Qt handles an action's shortcut only while the action belongs to some widget. Adding the list
  // to the window keeps the keys working for commands that appear in no menu, such as the bookmark
  // and font size commands.
  m.addActions(m.actionList);

  // Help is built outside the table and so is not part of actionList. Code that walks the list, by
  // position or to assign keys, does not meet it.
  m.actionHelp = new TCommandAction(QStringLiteral("&Hilfe"), &m);
  // The name is set by hand here since the table loop does not cover this action.
  m.actionHelp->setObjectName(QStringLiteral("actionHelp"));
  // Uses Qt's own key sequence directly, as there is no table integer to convert.
  m.actionHelp->setShortcut(QKeySequence(Qt::Key_F1));
  // F1 also in the tool windows, each of which names its own topic.
  m.actionHelp->setShortcutContext(Qt::ApplicationShortcut);
  // The addActions call above covered just the list, so Help has to be added to the window
  // separately or F1 would do nothing without a menu holding it.
  m.addAction(m.actionHelp);
  // A second action with the same caption as actionProjectOpen. It is a separate object with its
  // own name, so it can be placed and changed on its own while the work stays with the one command
  // it triggers.
  auto *openProject = new TCommandAction(QStringLiteral("Projekt ö&ffnen..."), &m);
  // SetRuns belongs to TCommandAction, not to QAction, which explains the local variable: the call
  // needs the derived type, and the pointer is stored in the window's field afterwards.
  openProject->SetRuns(m.actionProjectOpen);
  m.actionOpenProject = openProject;
  m.actionOpenProject->setObjectName(QStringLiteral("actionOpenProject"));
  // Placed after the last action has been made and before any menu or bar exists. FollowCommand
  // copies a command's icon into an item when it links them, so an icon given to the command later
  // would not reach the items through that copy.
  ApplyCommandIcons(m);
  // The triggered signal also delivers a checked flag; a slot that takes no argument simply does
  // not receive it, so ordinary window methods can be connected like this.
  QObject::connect(m.actionHelp, &QAction::triggered, &m, &TformMain::ApplicationHelp);
  // Forwards to the command instead of repeating its work, so whatever is connected to
  // actionProjectOpen also runs for this action.
  QObject::connect(m.actionOpenProject, &QAction::triggered, m.actionProjectOpen, &QAction::trigger);
  // The menu entry, the key Alt+F4 and the tray popup all go through actionCloseApp and therefore
  // end in this one method.
  QObject::connect(m.actionCloseApp, &QAction::triggered, &m, &TformMain::CloseApp);
  // Ftp() is called when the command fires, not while the window is being built. Passing the
  // window as context makes Qt drop the connection when the window is destroyed, so the captured
  // reference is not used after that.
  QObject::connect(m.actionOptionsFtp, &QAction::triggered, &m, [&m] { m.Ftp().DoOpenFtpData(); });
  // Go to line puts the caret into the line field of the edit toolbar.
  QObject::connect(m.actionGotoLine, &QAction::triggered, &m, [&m] {
    // The line field does not exist yet when this connection is made; CreateToolbars creates it
    // later. The lambda reaches it through the window at the time of the command, so that is
    // enough as long as the toolbars are built before the command can fire. With the field
    // disabled the command does nothing.
    if (m.barEditLine->isEnabled()) {
      // Moves the typing focus away from the editor; the jump itself is not done here.
      m.barEditLine->setFocus();
      // Selecting the old number lets the next typed digit replace it. With 1 in the field, typing
      // 42 gives 42 and not 142.
      m.barEditLine->selectAll();
    }
  });
}

namespace {

// An item runs its command and, when the command is a switch, shows the
// command's check mark (clicking the item toggles it too, so the two would
// otherwise drift apart).
void FollowCommand(QAction *item, QAction *runs) {
  // An icon the item already has wins over the command's. The copy is made once, at link time.
  if (item->icon().isNull())
    item->setIcon(runs->icon());
  // Copied before the check state is set, because a QAction ignores setChecked as long as it is
  // not checkable.
  item->setCheckable(runs->isCheckable());
  // Worked example with both off: a click first turns the item on, then its triggered signal runs
  // the command, which turns itself on and emits toggled(true). setChecked(true) finds the item
  // already on and changes nothing, so there is no loop.
  if (runs->isCheckable()) {
    // Takes over the present state, since the connection below reports later changes only.
    item->setChecked(runs->isChecked());
    // One direction only, from command to item. When code switches the command with setChecked,
    // the item follows through this signal, and the command's triggered handlers do not run.
    QObject::connect(runs, &QAction::toggled, item, &QAction::setChecked);
  }
  // Connected to trigger and not to the command's handlers, so a switch changes its own state
  // first and handlers connected to the command later are covered as well.
  QObject::connect(item, &QAction::triggered, runs, &QAction::trigger);
}

// A named menu item (or toolbar item) that, when given a command, runs it.
QAction *MenuItem(QMenu *menu, const char *name, const QString &caption, QAction *runs = nullptr) {
  // The item is a second action with its own name and caption; the command stays a separate
  // object. The menu is its parent and deletes it.
  auto *item = new TCommandAction(caption, menu);
  // Called with a null pointer too, when the item has no command. Such an item gets its name,
  // caption and hint here, and its behaviour has to be connected separately.
  item->SetRuns(runs);
  item->setObjectName(QLatin1String(name));
  // The hint comes from the item's own caption and not from the command's, so the two may differ
  // where the menu words something differently.
  item->setStatusTip(HintOfCaption(caption));
  if (runs) {
    // The key is copied so that the menu shows it beside the caption. The value is the one the
    // command has at the time of building.
    item->setShortcut(runs->shortcut());
    // With application or window context, item and command would both claim the key. For
    // "Speichern" that would be Ctrl+S twice, which Qt reports as ambiguous, and neither would
    // run.
    item->setShortcutContext(Qt::WidgetShortcut);  // the action owns the key
    FollowCommand(item, runs);
  }
  // Appends at the end, so the order of the MenuItem calls is the order on screen, with separators
  // and submenus falling in between in the same way.
  menu->addAction(item);
  // Returned so that the caller can keep the item in a field of the window and change it later,
  // for example its check mark or its enabled state.
  return item;
}

// Toolbar counterpart of MenuItem. It sets a tool tip in addition, because a button is often just
// an icon, and it copies no shortcut, as a toolbar has no place to show one. The link to the
// command is the same, made by FollowCommand, so a button, a menu item and the command itself keep
// one check state between them.
QAction *BarItem(QToolBar *bar, const char *name, const QString &caption, QAction *runs = nullptr) {
  auto *item = new TCommandAction(caption, bar);
  item->SetRuns(runs);
  item->setObjectName(QLatin1String(name));
  item->setStatusTip(HintOfCaption(caption));
  item->setToolTip(item->statusTip());
  if (runs) {
    FollowCommand(item, runs);
  }
  bar->addAction(item);
  return item;
}

}  // namespace

// Needs the actions from CreateActions, and has to run before CreateToolbars, which reuses three
// menus made here: the list of toolbars and the code and selected text menus. The order of the
// calls below is the order of the titles in the menu bar, since each method ends by appending its
// menu to menuMain.
void TformMainBuilder::CreateMenus(TformMain &m) {
  // QMainWindow creates its menu bar on the first request and returns the same one afterwards. The
  // field must be set before the calls below, which append to it.
  m.menuMain = m.menuBar();
  m.menuMain->setObjectName(QStringLiteral("menuMain"));
  CreateMenuFile(m);
  CreateMenuEdit(m);
  CreateMenuProject(m);
  CreateMenuExtras(m);
  CreateMenuOptions(m);
  CreateMenuWindow(m);
  CreateMenuHelp(m);
}

// The File menu.
void TformMainBuilder::CreateMenuFile(TformMain &m) {
  // Submenus are made in two steps: SubMenu creates the named menu and addMenu puts it at its
  // place in the parent. The position follows from the addMenu call, so moving that call moves the
  // submenu.
  m.menuFile = SubMenu(&m, "menuFile", QStringLiteral("&Datei"));
  m.menuFileNew = SubMenu(m.menuFile, "menuFileNew", QStringLiteral("&Neu"));
  m.menuFile->addMenu(m.menuFileNew);
  // The entries for the file types are given no command, so MenuItem connects nothing for them.
  // The last entry, "Weitere...", is the one tied to actionNewFile and thus also the one that
  // shows Ctrl+N.
  m.menuFileNewHtml = MenuItem(m.menuFileNew, "menuFileNewHtml", QStringLiteral("&HTML-Datei"));
  m.menuFileNewPHP = MenuItem(m.menuFileNew, "menuFileNewPHP", QStringLiteral("&PHP-Datei"));
  m.menuFileNewCss = MenuItem(m.menuFileNew, "menuFileNewCss", QStringLiteral("&CSS-Datei"));
  m.menuFileNewJavascript = MenuItem(m.menuFileNew, "menuFileNewJavascript", QStringLiteral("&Javascript-Datei"));
  m.menuFileNewSmarty = MenuItem(m.menuFileNew, "menuFileNewSmarty", QStringLiteral("&Smarty-Datei"));
  m.menuFileNewSql = MenuItem(m.menuFileNew, "menuFileNewSql", QStringLiteral("S&QL-Datei"));
  m.menuFileNewXml = MenuItem(m.menuFileNew, "menuFileNewXml", QStringLiteral("&XML-Datei"));
  m.menuFileNewIni = MenuItem(m.menuFileNew, "menuFileNewIni", QStringLiteral("&INI-Datei"));
  m.menuFileNew->addSeparator();
  m.menuFileNewMore = MenuItem(m.menuFileNew, "menuFileNewMore", QStringLiteral("&Weitere..."), m.actionNewFile);
  m.menuFileOpen = MenuItem(m.menuFile, "menuFileOpen", QStringLiteral("Ö&ffnen..."), m.actionOpenFile);
  // The submenu starts with a separator and the entry that empties the list; no file entries are
  // created here.
  m.menuFileLatest = SubMenu(m.menuFile, "menuFileLatest", QStringLiteral("&Zuletzt geöffnet"));
  m.menuFile->addMenu(m.menuFileLatest);
  m.menuFileLatest->addSeparator();
  m.menuFileLatestFilesClear = MenuItem(m.menuFileLatest, "menuFileLatestFilesClear", QStringLiteral("Liste &leeren"));
  // The field names in this menu follow the menu path, not the command, so menuFileOpenRefresh
  // runs actionRefresh and menuFileOpenAnotherName runs actionOpenAnotherName.
  m.menuFileOpenAnotherName = MenuItem(m.menuFile, "menuFileOpenAnotherName",
                                       QStringLiteral("Unter anderem &Namen öffnen"), m.actionOpenAnotherName);
  m.menuFileOpenRefresh = MenuItem(m.menuFile, "menuFileOpenRefresh", QStringLiteral("Neu &laden"), m.actionRefresh);
  m.menuFile->addSeparator();
  m.menuFileSave = MenuItem(m.menuFile, "menuFileSave", QStringLiteral("&Speichern"), m.actionSaveFile);
  m.menuFileSaveUnder =
      MenuItem(m.menuFile, "menuFileSaveUnder", QStringLiteral("Speichern &unter..."), m.actionSaveFileUnder);
  m.menuFileSaveAll = MenuItem(m.menuFile, "menuFileSaveAll", QStringLiteral("&Alles speichern"), m.actionSaveAll);
  m.menuFileSaveInclusiveFiles =
      MenuItem(m.menuFile, "menuFileSaveInclusiveFiles", QStringLiteral("Inklusive Include-&Dateien speichern"),
               m.actionSaveInclusiveFiles);
  m.menuFile->addSeparator();
  m.menuFileClose = MenuItem(m.menuFile, "menuFileClose", QStringLiteral("S&chließen"), m.actionCloseFile);
  m.menuFileCloseAll = MenuItem(m.menuFile, "menuFileCloseAll", QStringLiteral("A&lle schließen"), m.actionCloseAll);
  // Unlike its two neighbours above, this entry has no command in the table, so it has no shortcut
  // to show.
  m.menuFileCloseOthers = MenuItem(m.menuFile, "menuFileCloseOthers", QStringLiteral("Alle &anderen schließen"));
  m.menuFile->addSeparator();
  m.menuFileExport = MenuItem(m.menuFile, "menuFileExport", QStringLiteral("E&xportieren..."), m.actionExport);
  // Holds two submenus that are easily confused by name: menuFileFormat is about line endings and
  // menuFileType about the encoding. The commands actionFormat and actionType in the table use the
  // same pair of words.
  m.menuFileFormatType = SubMenu(m.menuFile, "menuFileFormatType", QStringLiteral("&Format"));
  m.menuFile->addMenu(m.menuFileFormatType);
  // The caption "Zeilenumbruch" means line endings here. The Options menu and the options toolbar
  // use the same word for actionWordWrap, which is a different setting.
  m.menuFileFormat = SubMenu(m.menuFileFormatType, "menuFileFormat", QStringLiteral("Zeilenumbruch"));
  m.menuFileFormatType->addMenu(m.menuFileFormat);
  m.menuFileFormatWindows = MenuItem(m.menuFileFormat, "menuFileFormatWindows", QStringLiteral("&Windows"));
  m.menuFileFormatUnix = MenuItem(m.menuFileFormat, "menuFileFormatUnix", QStringLiteral("&Unix"));
  m.menuFileFormatMac = MenuItem(m.menuFileFormat, "menuFileFormatMac", QStringLiteral("&Mac"));
  m.menuFileType = SubMenu(m.menuFileFormatType, "menuFileType", QStringLiteral("Kodierung"));
  m.menuFileFormatType->addMenu(m.menuFileType);
  m.menuFileTypeNormal = MenuItem(m.menuFileType, "menuFileTypeNormal", QStringLiteral("&ANSI/ASCII"));
  m.menuFileTypeUtf8 = MenuItem(m.menuFileType, "menuFileTypeUtf8", QStringLiteral("UTF-&8"));
  m.menuFileTypeUtf8BOM = MenuItem(m.menuFileType, "menuFileTypeUtf8BOM", QStringLiteral("UTF-8 (&BOM)"));
  m.menuFileTypeUtf16Le = MenuItem(m.menuFileType, "menuFileTypeUtf16Le", QStringLiteral("UTF-16 &LE"));
  m.menuFileTypeUtf16Be = MenuItem(m.menuFileType, "menuFileTypeUtf16Be", QStringLiteral("UTF-16 B&E"));
  // Set by hand because these items have no command from which FollowCommand could copy the flag.
  // They are not put into an action group, so Qt does not clear the other marks when one is set;
  // whatever sets a mark has to clear the rest of its submenu.
  for (QAction *item : {m.menuFileFormatWindows, m.menuFileFormatUnix, m.menuFileFormatMac, m.menuFileTypeNormal,
                        m.menuFileTypeUtf8, m.menuFileTypeUtf8BOM, m.menuFileTypeUtf16Le, m.menuFileTypeUtf16Be})
    item->setCheckable(true);
  m.menuFileBrowserPreview = SubMenu(m.menuFile, "menuFileBrowserPreview", QStringLiteral("&Browser-Vorschau"));
  m.menuFile->addMenu(m.menuFileBrowserPreview);
  // The item brings its own caption, "Interne Vorschau", while the command behind it is called
  // "Browser-Vorschau (IE)" in the table. Both mean the same command, with F9 as its key in the
  // table.
  m.menuFileBrowserPreviewIE = MenuItem(m.menuFileBrowserPreview, "menuFileBrowserPreviewIE",
                                        QStringLiteral("&Interne Vorschau"), m.actionBrowserPreviewIE);
  m.menuFileBrowserPreviewMOZ = MenuItem(m.menuFileBrowserPreview, "menuFileBrowserPreviewMOZ",
                                         QStringLiteral("&Mozilla-Vorschau"), m.actionBrowserPreviewMOZ);
  m.menuFile->addSeparator();
  m.menuFilePrint = MenuItem(m.menuFile, "menuFilePrint", QStringLiteral("&Drucken..."), m.actionPrint);
  m.menuFilePrintPreview =
      MenuItem(m.menuFile, "menuFilePrintPreview", QStringLiteral("Druck&vorschau"), m.actionPrintPreview);
  m.menuFilePrintSetup =
      MenuItem(m.menuFile, "menuFilePrintSetup", QStringLiteral("Drucker &einrichten..."), m.actionPrintSetup);
  m.menuFile->addSeparator();
  m.menuFileExit = MenuItem(m.menuFile, "menuFileExit", QStringLiteral("&Beenden"), m.actionCloseApp);
  // The finished menu is appended last; the position in the menu bar depends on this call and not
  // on when the menu was created.
  m.menuMain->addMenu(m.menuFile);
}

// The Edit menu.
void TformMainBuilder::CreateMenuEdit(TformMain &m) {
  m.menuEdit = SubMenu(&m, "menuEdit", QStringLiteral("&Bearbeiten"));
  // Undo and redo have no command in the table under these names; actionAdditionalUndo and
  // actionAdditionalRedo are separate commands and are not linked here.
  m.menuEditUndo = MenuItem(m.menuEdit, "menuEditUndo", QStringLiteral("&Rückgängig"));
  // With no command behind it, the item owns its key. MenuItem sets the narrow widget context only
  // when it links a command, so this item keeps Qt's default, and Ctrl+Z works in the window that
  // has the menu.
  m.menuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  m.menuEditRedo = MenuItem(m.menuEdit, "menuEditRedo", QStringLiteral("&Wiederherstellen"));
  m.menuEditRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  // The two lists are plain entries, not submenus, although their captions speak of a list.
  m.menuEditUndoList = MenuItem(m.menuEdit, "menuEditUndoList", QStringLiteral("Rückgängig-&Liste"));
  m.menuEditRedoList = MenuItem(m.menuEdit, "menuEditRedoList", QStringLiteral("Wiederherstellen-L&iste"));
  m.menuEdit->addSeparator();
  m.menuEditCut = MenuItem(m.menuEdit, "menuEditCut", QStringLiteral("&Ausschneiden"));
  m.menuEditCopy = MenuItem(m.menuEdit, "menuEditCopy", QStringLiteral("&Kopieren"));
  m.menuEditPaste = MenuItem(m.menuEdit, "menuEditPaste", QStringLiteral("&Einfügen"));
  m.menuEditSelectAll = MenuItem(m.menuEdit, "menuEditSelectAll", QStringLiteral("&Alles markieren"));
  // From here on many entries are the commands themselves, added with addActions, and not items
  // made by MenuItem. A command added this way shows its own caption, key, icon and check mark
  // directly and stays current without any copying, but it has no menu field of its own in the
  // window.
  m.menuEditDelete = SubMenu(m.menuEdit, "menuEditDelete", QStringLiteral("&Löschen"));
  m.menuEdit->addMenu(m.menuEditDelete);
  m.menuEditDelete->addActions({m.actionDeleteLine, m.actionDeleteTag, m.actionDeleteTagWithContent});
  m.menuEdit->addSeparator();
  // This menu is used twice: CreateToolbars also hangs it on the button barInsertSelText. A
  // command added or removed here changes both places.
  m.menuEditSelText = SubMenu(m.menuEdit, "menuEditSelText", QStringLiteral("&Markierter Text"));
  m.menuEdit->addMenu(m.menuEditSelText);
  m.menuEditSelText->addActions({m.actionSelTextTags, m.actionSelTextUpperCase, m.actionSelTextLowerCase,
                                 m.actionSelTextToggleCase, m.actionSelTextReplaceUmlsA, m.actionSelTextReplaceUmlsB,
                                 m.actionSelTextReplaceAmp, m.actionSelTextReplaceQuotes, m.actionSelTextEscapeA,
                                 m.actionSelTextEscapeB, m.actionSelTextEscapeC, m.actionSelTextEscapeD,
                                 m.actionSelTextEscapeE, m.actionSelTextEscapeF});
  m.menuEditRowInsert =
      MenuItem(m.menuEdit, "menuEditRowInsert", QStringLiteral("&Zeilenweise-Ergänzung"), m.actionRowInsert);
  // Left empty here. The button barInsertCode shows this same menu object, so entries put into it
  // later appear in the Edit menu and on the toolbar together.
  m.menuEditInsertCode = SubMenu(m.menuEdit, "menuEditInsertCode", QStringLiteral("&Code"));
  m.menuEdit->addMenu(m.menuEditInsertCode);
  m.menuEditIncludes = SubMenu(m.menuEdit, "menuEditIncludes", QStringLiteral("&Include-Marken"));
  m.menuEdit->addMenu(m.menuEditIncludes);
  m.menuEditIncludes->addActions({m.actionInsertIncludesFile, m.actionInsertIncludesDate});
  m.menuEdit->addSeparator();
  m.menuEdit->addActions({m.actionInsertFile, m.actionInsertImage, m.actionInsertColor, m.actionInsertCommentA,
                          m.actionInsertCommentB, m.actionInsertCommentC});
  m.menuEdit->addSeparator();
  // Listing actionDuplicate or actionIndent here adds no second key. It is the same action object
  // that the window already holds, so the shortcut is not ambiguous.
  m.menuEdit->addActions({m.actionIndent, m.actionUnindent, m.actionDuplicate, m.actionMoveLineUp, m.actionMoveLineDown,
                          m.actionGetOther, m.actionGotoLine});
  m.menuEdit->addSeparator();
  m.menuEdit->addActions({m.actionSearch, m.actionReplace, m.actionSearchNext, m.actionSearchPrevious});
  m.menuMain->addMenu(m.menuEdit);
}

// The Project menu.
void TformMainBuilder::CreateMenuProject(TformMain &m) {
  m.menuProject = SubMenu(&m, "menuProject", QStringLiteral("&Projekt"));
  m.menuProject->addActions({m.actionProjectNew, m.actionProjectOpen});
  // Created without entries, and without the separator and clear entry that its counterpart in the
  // File menu has.
  m.menuProjectLatest = SubMenu(m.menuProject, "menuProjectLatest", QStringLiteral("&Zuletzt geöffnet"));
  m.menuProject->addMenu(m.menuProjectLatest);
  m.menuProjectClose =
      MenuItem(m.menuProject, "menuProjectClose", QStringLiteral("Projekt s&chließen"), m.actionProjectClose);
  m.menuProjectDelete =
      MenuItem(m.menuProject, "menuProjectDelete", QStringLiteral("Projekt &löschen"), m.actionProjectDelete);
  m.menuProject->addSeparator();
  m.menuProjectFileAdd =
      MenuItem(m.menuProject, "menuProjectFileAdd", QStringLiteral("&Hinzufügen (Datei zu Projekt)"));
  // Replaces the hint that MenuItem derived from the caption, so it has to come after that call.
  m.menuProjectFileAdd->setStatusTip(QStringLiteral("Datei von außerhalb des Projekt-Ordners hinzufügen"));
  // The shorter caption leaves out the word Projekt, which the command's own caption needs because
  // that text also has to make sense outside this menu.
  m.menuProjectOptions =
      MenuItem(m.menuProject, "menuProjectOptions", QStringLiteral("&Eigenschaften..."), m.actionProjectOptions);
  m.menuProjectBrowser =
      MenuItem(m.menuProject, "menuProjectBrowser", QStringLiteral("Projekt-&Browser"), m.actionProjectBrowser);
  m.menuProjectColor =
      MenuItem(m.menuProject, "menuProjectColor", QStringLiteral("&Farbtabelle"), m.actionProjectColorTable);
  m.menuProjectTodo = MenuItem(m.menuProject, "menuProjectTodo", QStringLiteral("&To-Do-Liste"), m.actionProjectTodo);
  m.menuProjectNotice = MenuItem(m.menuProject, "menuProjectNotice", QStringLiteral("&Notizen"), m.actionProjectNotice);
  m.menuProjectBackup =
      MenuItem(m.menuProject, "menuProjectBackup", QStringLiteral("&Sicherung..."), m.actionProjectBackup);
  m.menuProjectIncludes = MenuItem(m.menuProject, "menuProjectIncludes",
                                   QStringLiteral("&Include-Marken aktualisieren"), m.actionProjectIncludes);
  m.menuMain->addMenu(m.menuProject);
}

// The Extras menu: ten fixed items, the plug-in items, then four fixed items at the end.
void TformMainBuilder::CreateMenuExtras(TformMain &m) {
  // The counts in the comment above include separators. The first ten are four generators, a
  // separator, the image viewer, the file comparison, the database and code library commands and a
  // separator. The last four are a separator, the two submenus and the plug-in options. Adding or
  // removing a fixed entry changes these counts, so anything that places plug-in entries by
  // position has to change with it.
  m.menuExtras = SubMenu(&m, "menuExtras", QStringLiteral("E&xtras"));
  m.menuExtrasHtml =
      MenuItem(m.menuExtras, "menuExtrasHtml", QStringLiteral("&HTML-Grundgerüst..."), m.actionExtrasHtml);
  m.menuExtrasTable = MenuItem(m.menuExtras, "menuExtrasTable", QStringLiteral("&Tabelle..."), m.actionExtrasTable);
  m.menuExtrasFrame = MenuItem(m.menuExtras, "menuExtrasFrame", QStringLiteral("&Frameset..."), m.actionExtrasFrame);
  m.menuExtrasImageMap =
      MenuItem(m.menuExtras, "menuExtrasImageMap", QStringLiteral("&Image-Map..."), m.actionExtrasImageMap);
  m.menuExtras->addSeparator();
  m.menuExtrasImageViewer =
      MenuItem(m.menuExtras, "menuExtrasImageViewer", QStringLiteral("&Bildbetrachter"), m.actionImageViewer);
  m.menuExtrasFileDiff =
      MenuItem(m.menuExtras, "menuExtrasFileDiff", QStringLiteral("Dateien &vergleichen"), m.actionFileDiff);
  // This and the next entry are the commands themselves, yet they count as fixed entries like the
  // items around them.
  m.menuExtras->addAction(m.actionMysql);
  m.menuExtras->addAction(m.actionCodeLib);
  // The tenth fixed entry. The plug-in entries belong directly after it, that is from index 10 on
  // when counting from 0.
  m.menuExtras->addSeparator();
  // The first of the four closing entries. While there are no plug-in entries two separators stand
  // side by side, which a QMenu by default draws as one, so the gap does not show.
  m.menuExtras->addSeparator();
  m.menuExtrasPrograms = SubMenu(m.menuExtras, "menuExtrasPrograms", QStringLiteral("&Programme"));
  m.menuExtras->addMenu(m.menuExtrasPrograms);
  // One fixed entry, then a separator. CreatePopups builds its "Mit Programm öffnen" submenu the
  // same way, with its own separate entry.
  m.menuExtrasProgramsTopStyle =
      MenuItem(m.menuExtrasPrograms, "menuExtrasProgramsTopStyle", QStringLiteral("&TopStyle"));
  m.menuExtrasPrograms->addSeparator();
  // Created empty; the ten script commands of the table are not added here.
  m.menuExtrasScripts = SubMenu(m.menuExtras, "menuExtrasScripts", QStringLiteral("&Scripts"));
  m.menuExtras->addMenu(m.menuExtrasScripts);
  // The plug-in options are offered in this menu and are left out of the Options menu, so this is
  // the entry to look for when changing them.
  m.menuExtras->addAction(m.actionOptionsPlugins);
  m.menuMain->addMenu(m.menuExtras);
}

// The Options menu.
void TformMainBuilder::CreateMenuOptions(TformMain &m) {
  m.menuOptions = SubMenu(&m, "menuOptions", QStringLiteral("&Optionen"));
  m.menuOptions->addActions({m.actionOptions, m.actionOptionsCode, m.actionOptionsShortcuts, m.actionOptionsSearch,
                             m.actionOptionsPrograms, m.actionOptionsFavorites, m.actionOptionsBars,
                             m.actionOptionsFtp});
  m.menuOptionsSql = MenuItem(m.menuOptions, "menuOptionsSql", QStringLiteral("M&ySQL-Daten"), m.actionOptionsSql);
  m.menuOptions->addSeparator();
  // The three entries for the tool windows run switches, so they get a check mark from
  // FollowCommand that follows the command, whether it is changed by key, by menu or by code.
  m.menuOptionsInfos = MenuItem(m.menuOptions, "menuOptionsInfos", QStringLiteral("&Informationen"), m.actionInfos);
  m.menuOptionsFeature = MenuItem(m.menuOptions, "menuOptionsFeature", QStringLiteral("&Features"), m.actionFeature);
  m.menuOptionsExplorer = MenuItem(m.menuOptions, "menuOptionsExplorer", QStringLiteral("&Explorer"), m.actionExplorer);
  // Not a switch itself: it carries no check mark although it stands with the window switches.
  m.menuOptions->addAction(m.actionChangeWindowStats);
  // Stays empty here. CreateToolbars adds one entry per toolbar, which is why this menu has to
  // exist before the first bar is made.
  m.menuOptionsBarsBars = SubMenu(m.menuOptions, "menuOptionsBarsBars", QStringLiteral("&Symbolleisten"));
  m.menuOptions->addMenu(m.menuOptionsBarsBars);
  m.menuOptions->addSeparator();
  // The first three are switches and show their check mark directly, as they are the commands
  // themselves. The fourth, the quick menu, is an ordinary command.
  m.menuOptions->addActions({m.actionWordWrap, m.actionSelection, m.actionSelectionDirect, m.actionQuickMenu});
  m.menuMain->addMenu(m.menuOptions);
}

// The Window menu.
void TformMainBuilder::CreateMenuWindow(TformMain &m) {
  m.menuWindow = SubMenu(&m, "menuWindow", QStringLiteral("&Fenster"));
  m.menuWindowCascade =
      MenuItem(m.menuWindow, "menuWindowCascade", QStringLiteral("Ü&berlappend"), m.actionWindowCascade);
  m.menuWindowTileA = MenuItem(m.menuWindow, "menuWindowTileA", QStringLiteral("Über&einander"), m.actionWindowTileA);
  m.menuWindowTileB = MenuItem(m.menuWindow, "menuWindowTileB", QStringLiteral("&Nebeneinander"), m.actionWindowTileB);
  m.menuWindowMax = MenuItem(m.menuWindow, "menuWindowMax", QStringLiteral("Alle &maximieren"), m.actionWindowMax);
  m.menuWindowMin = MenuItem(m.menuWindow, "menuWindowMin", QStringLiteral("Alle m&inimieren"), m.actionWindowMin);
  m.menuWindow->addSeparator();
  m.menuWindowTile = MenuItem(m.menuWindow, "menuWindowTile", QStringLiteral("&Teilen"), m.actionWindowTile);
  // There is no command behind this entry, so the item itself holds the on or off state, and the
  // flag has to be set by hand on the next line.
  m.menuWindowTileMode = MenuItem(m.menuWindow, "menuWindowTileMode", QStringLiteral("Teilung &vertikal"));
  m.menuWindowTileMode->setCheckable(true);
  m.menuWindow->addSeparator();
  m.menuWindowPrevious =
      MenuItem(m.menuWindow, "menuWindowPrevious", QStringLiteral("Voriges &Fenster"), m.actionPreviousWindow);
  m.menuWindowNext = MenuItem(m.menuWindow, "menuWindowNext", QStringLiteral("Nächstes F&enster"), m.actionNextWindow);
  // addSeparator returns the separator as an action. It is kept in a field and named because it
  // marks a place: it is the last entry of the menu, and further entries can be put after it.
  m.menuWindowsMDI = m.menuWindow->addSeparator();
  m.menuWindowsMDI->setObjectName(QStringLiteral("menuWindowsMDI"));
  m.menuMain->addMenu(m.menuWindow);
}

// The Help menu.
void TformMainBuilder::CreateMenuHelp(TformMain &m) {
  m.menuHelp = SubMenu(&m, "menuHelp", QStringLiteral("&Hilfe"));
  // Runs the Help action made outside the table and shows its F1. The narrow context set by
  // MenuItem keeps F1 from being claimed twice.
  m.menuHelpFile = MenuItem(m.menuHelp, "menuHelpFile", QStringLiteral("&Hilfe"), m.actionHelp);
  m.menuHelpHelps = MenuItem(m.menuHelp, "menuHelpHelps", QStringLiteral("Hil&fen"));
  m.menuHelpWebsites = SubMenu(m.menuHelp, "menuHelpWebsites", QStringLiteral("&Webseiten"));
  m.menuHelp->addMenu(m.menuHelpWebsites);
  m.menuHelpWebsitesMorvanti =
      MenuItem(m.menuHelpWebsites, "menuHelpWebsitesMorvanti", QStringLiteral("Halvetra - &Morvanti"));
  m.menuHelpWebsitesCommunity = MenuItem(m.menuHelpWebsites, "menuHelpWebsitesCommunity", QStringLiteral("&Community"));
  // Kept and named like the separator in the Window menu, so that the end of the fixed website
  // entries can be found again.
  m.menuHelpWebsitesSpacerA = m.menuHelpWebsites->addSeparator();
  m.menuHelpWebsitesSpacerA->setObjectName(QStringLiteral("menuHelpWebsitesSpacerA"));
  m.menuHelp->addSeparator();
  m.menuHelpUpdate = MenuItem(m.menuHelp, "menuHelpUpdate", QStringLiteral("Nach &Updates suchen"));
  m.menuHelpDonation = MenuItem(m.menuHelp, "menuHelpDonation", QStringLiteral("&Spenden"));
  m.menuHelp->addSeparator();
  m.menuHelpAbout = MenuItem(m.menuHelp, "menuHelpAbout", QStringLiteral("&Über"));
  // The entries connected here have no command in the table, so they call the window's methods
  // directly. They therefore have no configurable shortcut through actionList.
  QObject::connect(m.menuHelpAbout, &QAction::triggered, &m, &TformMain::DoOpenAbout);
  QObject::connect(m.menuHelpUpdate, &QAction::triggered, &m, &TformMain::DoUpdateCheck);
  QObject::connect(m.menuHelpWebsitesMorvanti, &QAction::triggered, &m, &TformMain::DoOpenWebsiteMorvanti);
  // The help sites window needs the browser engine, which the program links and the tests of the core do not.
  m.menuHelpHelps->setEnabled(HelpSitesAvailable());
  // The connection is made whether or not the entry is enabled, since a disabled menu entry cannot
  // be chosen by the user.
  QObject::connect(m.menuHelpHelps, &QAction::triggered, &m, [&m] { m.DoOpenHelps(); });
  m.menuMain->addMenu(m.menuHelp);
}

// Needs the commands and the menus. Buttons take their commands from the window, the bars register
// themselves in menuOptionsBarsBars, and two buttons of the insert bar open menus that belong to
// the Edit menu. The bars appear in the order in which they are made here, unless a saved layout
// is restored over it.
void TformMainBuilder::CreateToolbars(TformMain &m) {
  // Makes one bar in the steps each needs: create, name, dock at the top and list in the Options
  // menu. The caption does double duty as the bar's window title and as the text of its menu
  // entry.
  const auto bar = [&m](const char *name, const QString &caption) {
    auto *toolBar = new QToolBar(caption, &m);
    // QMainWindow identifies toolbars by object name when it saves and restores their layout, so
    // the names have to be unique and should stay the same.
    toolBar->setObjectName(QLatin1String(name));
    m.addToolBar(Qt::TopToolBarArea, toolBar);
    // Qt supplies this checkable action with each toolbar. It shows and hides the bar and keeps
    // its check mark right when the bar is closed in some other way, so no connection is needed.
    m.menuOptionsBarsBars->addAction(toolBar->toggleViewAction());
    return toolBar;
  };
  m.barTool = bar("barTool", QStringLiteral("Toolbar"));
  m.barToolNew = BarItem(m.barTool, "barToolNew", QStringLiteral("Neu"), m.actionNewFile);
  m.barToolOpen = BarItem(m.barTool, "barToolOpen", QStringLiteral("Öffnen"), m.actionOpenFile);
  // A plain action that has the bar as its owner but is not added to it, so no button appears. It
  // is made without BarItem because that function would place it on the bar.
  m.barToolOpenLatestFilesClear = new QAction(QStringLiteral("Liste leeren"), m.barTool);
  m.barToolOpenLatestFilesClear->setObjectName(QStringLiteral("barToolOpenLatestFilesClear"));
  m.barToolSave = BarItem(m.barTool, "barToolSave", QStringLiteral("Speichern"), m.actionSaveFile);
  m.barToolSaveAll = BarItem(m.barTool, "barToolSaveAll", QStringLiteral("Alles speichern"), m.actionSaveAll);
  m.barToolSaveUnder = BarItem(m.barTool, "barToolSaveUnder", QStringLiteral("Speichern unter"), m.actionSaveFileUnder);
  m.barTool->addSeparator();
  m.barToolPrint = BarItem(m.barTool, "barToolPrint", QStringLiteral("Drucken"), m.actionPrint);
  m.barToolPrintPreview =
      BarItem(m.barTool, "barToolPrintPreview", QStringLiteral("Druckvorschau"), m.actionPrintPreview);
  m.barToolPrintSetup =
      BarItem(m.barTool, "barToolPrintSetup", QStringLiteral("Drucker einrichten"), m.actionPrintSetup);

  m.barEdit = bar("barEdit", QStringLiteral("Bearbeiten"));
  // Like their counterparts in the Edit menu, the undo, redo and clipboard buttons have no
  // command, so their state and effect are not mirrored between menu and bar by FollowCommand.
  m.barEditUndo = BarItem(m.barEdit, "barEditUndo", QStringLiteral("Rückgängig"));
  m.barEditUndoList = BarItem(m.barEdit, "barEditUndoList", QStringLiteral("Rückgängig-Liste"));
  m.barEditRedo = BarItem(m.barEdit, "barEditRedo", QStringLiteral("Wiederherstellen"));
  m.barEditRedoList = BarItem(m.barEdit, "barEditRedoList", QStringLiteral("Wiederherstellen-Liste"));
  m.barEdit->addSeparator();
  m.barEditCut = BarItem(m.barEdit, "barEditCut", QStringLiteral("Ausschneiden"));
  m.barEditCopy = BarItem(m.barEdit, "barEditCopy", QStringLiteral("Kopieren"));
  m.barEditPaste = BarItem(m.barEdit, "barEditPaste", QStringLiteral("Einfügen"));
  m.barEdit->addSeparator();
  m.barEditIndent = BarItem(m.barEdit, "barEditIndent", QStringLiteral("Einrücken"), m.actionIndent);
  m.barEditUnindent = BarItem(m.barEdit, "barEditUnindent", QStringLiteral("Ausrücken"), m.actionUnindent);
  m.barEdit->addSeparator();
  // This button is not linked to actionGotoLine. That command puts the caret into the field beside
  // it, so linking the two would make the button focus the field.
  m.barEditGotoLine = BarItem(m.barEdit, "barEditGotoLine", QStringLiteral("Gehe zu"));
  // The field that actionGotoLine focuses. It starts with 1, the first line, so it never begins
  // empty.
  m.barEditLine = new QLineEdit(QStringLiteral("1"), m.barEdit);
  m.barEditLine->setObjectName(QStringLiteral("barEditLine"));
  // Without a limit the field would stretch along the toolbar; 60 pixels leave room for a line
  // number.
  m.barEditLine->setMaximumWidth(60);
  m.barEdit->addWidget(m.barEditLine);

  m.barOptions = bar("barOptions", QStringLiteral("Optionen"));
  // The word wrap button and the two selection buttons run switches, so they stay pressed while
  // the command is on and change together with the entries in the Options menu.
  m.barOptionsWordWrap = BarItem(m.barOptions, "barOptionsWordWrap", QStringLiteral("Zeilenumbruch"), m.actionWordWrap);
  m.barOptionsSelection =
      BarItem(m.barOptions, "barOptionsSelection", QStringLiteral("Blockmarkierung"), m.actionSelection);
  m.barOptionsSelectionDirect =
      BarItem(m.barOptions, "barOptionsSelectionDirect", QStringLiteral("Markierung direkt"), m.actionSelectionDirect);
  m.barOptionsLinesColor = BarItem(m.barOptions, "barOptionsLinesColor", QStringLiteral("Zeilen hervorheben"));
  m.barOptionsBookmarks = BarItem(m.barOptions, "barOptionsBookmarks", QStringLiteral("Lesezeichen"));
  // An action does not take ownership of a menu set on it, so the bar is given as parent to make
  // sure the menu is deleted.
  auto *bookmarks = new QMenu(m.barOptions);
  m.barOptionsBookmarks->setMenu(bookmarks);
  // MenuItem works for any QMenu, so it is used here for a menu on a button. These are single
  // entries and are not connected to the ten numbered bookmark commands.
  m.barOptionsBookmarksSet = MenuItem(bookmarks, "barOptionsBookmarksSet", QStringLiteral("Setzen"));
  m.barOptionsBookmarksGoto = MenuItem(bookmarks, "barOptionsBookmarksGoto", QStringLiteral("Gehe zu"));
  m.barOptionsBookmarksDeleteAll = MenuItem(bookmarks, "barOptionsBookmarksDeleteAll", QStringLiteral("Alle löschen"));
  m.barOptionsHighlighter = new QComboBox(m.barOptions);
  m.barOptionsHighlighter->setObjectName(QStringLiteral("barOptionsHighlighter"));
  // By index: none, then srcHtml, srcCss, srcJavascript, srcSmarty, srcSql, srcXml, srcIni, srcGeneral.
  m.barOptionsHighlighter->addItems({QStringLiteral("Kein Highlighting"), QStringLiteral("HTML & PHP"),
                                     QStringLiteral("CSS"), QStringLiteral("Javascript"), QStringLiteral("Smarty"),
                                     QStringLiteral("SQL"), QStringLiteral("XML"), QStringLiteral("INI"),
                                     QStringLiteral("Eigenes Highlighting")});
  // addWidget places the box on the bar at this point, between the bookmark button and the preview
  // buttons.
  m.barOptions->addWidget(m.barOptionsHighlighter);
  m.barOptionsBrowserPreviewIE =
      BarItem(m.barOptions, "barOptionsBrowserPreviewIE", QStringLiteral("Browser-Vorschau"), m.actionBrowserPreviewIE);
  m.barOptionsBrowserPreviewMOZ = BarItem(m.barOptions, "barOptionsBrowserPreviewMOZ",
                                          QStringLiteral("Mozilla-Vorschau"), m.actionBrowserPreviewMOZ);

  m.barExtras = bar("barExtras", QStringLiteral("Extras"));
  m.barExtrasHtml = BarItem(m.barExtras, "barExtrasHtml", QStringLiteral("HTML-Grundgerüst"), m.actionExtrasHtml);
  m.barExtrasTable = BarItem(m.barExtras, "barExtrasTable", QStringLiteral("Tabelle"), m.actionExtrasTable);
  m.barExtrasFrame = BarItem(m.barExtras, "barExtrasFrame", QStringLiteral("Frameset"), m.actionExtrasFrame);
  m.barExtrasImageMap = BarItem(m.barExtras, "barExtrasImageMap", QStringLiteral("Image-Map"), m.actionExtrasImageMap);
  m.barExtrasFileDiff =
      BarItem(m.barExtras, "barExtrasFileDiff", QStringLiteral("Dateien vergleichen"), m.actionFileDiff);
  m.barExtrasImage = BarItem(m.barExtras, "barExtrasImage", QStringLiteral("Bildbetrachter"), m.actionImageViewer);
  m.barExtrasPlugins = BarItem(m.barExtras, "barExtrasPlugins", QStringLiteral("Plugins"));
  // Empty at this point, with the bar as its owner for the same reason as the bookmark menu. Code
  // that fills it can get it from the button's menu().
  m.barExtrasPlugins->setMenu(new QMenu(m.barExtras));

  m.barInsert = bar("barInsert", QStringLiteral("Einfügen"));
  m.barInsertCode = BarItem(m.barInsert, "barInsertCode", QStringLiteral("Code"));
  // The same menu object as in the Edit menu, not a copy. It must already exist, so CreateMenus
  // has to come first.
  m.barInsertCode->setMenu(m.menuEditInsertCode);
  m.barInsertColor = BarItem(m.barInsert, "barInsertColor", QStringLiteral("Farbe"), m.actionInsertColor);
  m.barInsertImage = BarItem(m.barInsert, "barInsertImage", QStringLiteral("Bild"), m.actionInsertImage);
  m.barInsertFile = BarItem(m.barInsert, "barInsertFile", QStringLiteral("Datei"), m.actionInsertFile);
  m.barInsertCommentA =
      BarItem(m.barInsert, "barInsertCommentA", QStringLiteral("HTML-Kommentar"), m.actionInsertCommentA);
  m.barInsertCommentB =
      BarItem(m.barInsert, "barInsertCommentB", QStringLiteral("Einzeiliger Kommentar"), m.actionInsertCommentB);
  m.barInsertCommentC =
      BarItem(m.barInsert, "barInsertCommentC", QStringLiteral("Mehrzeiliger Kommentar"), m.actionInsertCommentC);
  m.barInsertSelText = BarItem(m.barInsert, "barInsertSelText", QStringLiteral("Markierter Text"));
  // Shares the selected text submenu of the Edit menu, so its fourteen commands are kept in one
  // place.
  m.barInsertSelText->setMenu(m.menuEditSelText);

  m.barPrograms = bar("barPrograms", QStringLiteral("Programme"));
  m.barProgramsTopStyle = BarItem(m.barPrograms, "barProgramsTopStyle", QStringLiteral("TopStyle"));
  // This bar and the script bar are made without buttons but are already docked and listed in the
  // Options menu, so they can be shown or hidden before they have any content.
  m.barPlugins = bar("barPlugins", QStringLiteral("Plugins"));
  m.barScripts = bar("barScripts", QStringLiteral("Scripts"));
}

// Builds the context menus and the tray icon. It needs the commands from CreateActions and the
// explorer, FTP and project objects, whose own CreatePopups it calls. None of these menus is
// attached to the menu bar; whoever opens one does so through its field in the window.
void TformMainBuilder::CreatePopups(TformMain &m) {
  // The window is the parent and deletes the menus. A popup has no caption, so only the object
  // name is set.
  const auto popup = [&m](const char *name) {
    auto *menu = new QMenu(&m);
    menu->setObjectName(QLatin1String(name));
    return menu;
  };
  m.popupFiles = popup("popupFiles");
  // Serves as a heading: it has no text yet and is disabled on the next line, so it can be read
  // but not chosen.
  m.popupFilesName = MenuItem(m.popupFiles, "popupFilesName", QString());
  m.popupFilesName->setEnabled(false);
  m.popupFiles->addSeparator();
  // Entries for reloading, saving and closing are not linked to the commands of the same wording.
  // In this menu only "Alle schließen" runs a command, the one that does not depend on a
  // particular file.
  m.popupFilesReload = MenuItem(m.popupFiles, "popupFilesReload", QStringLiteral("Neu &laden"));
  m.popupFilesSave = MenuItem(m.popupFiles, "popupFilesSave", QStringLiteral("&Speichern"));
  m.popupFilesSaveAs = MenuItem(m.popupFiles, "popupFilesSaveAs", QStringLiteral("Speichern &unter..."));
  m.popupFilesClose = MenuItem(m.popupFiles, "popupFilesClose", QStringLiteral("S&chließen"));
  m.popupFilesCloseOthers = MenuItem(m.popupFiles, "popupFilesCloseOthers", QStringLiteral("Alle &anderen schließen"));
  m.popupFilesCloseAll =
      MenuItem(m.popupFiles, "popupFilesCloseAll", QStringLiteral("A&lle schließen"), m.actionCloseAll);
  // Has the same caption as actionFTP but is a separate entry without a link to it, so it shows no
  // shortcut.
  m.popupFilesFTP = MenuItem(m.popupFiles, "popupFilesFTP", QStringLiteral("FTP Quick-Upload"));
  m.popupFiles->addSeparator();
  m.popupFilesNormal = MenuItem(m.popupFiles, "popupFilesNormal", QStringLiteral("&Normal"));
  m.popupFilesMaximize = MenuItem(m.popupFiles, "popupFilesMaximize", QStringLiteral("Ma&ximieren"));
  m.popupFilesMinimize = MenuItem(m.popupFiles, "popupFilesMinimize", QStringLiteral("M&inimieren"));
  m.popupFiles->addSeparator();
  m.popupFilesProperties = MenuItem(m.popupFiles, "popupFilesProperties", QStringLiteral("&Eigenschaften"));

  m.popupClipboard = popup("popupClipboard");
  m.popupClipboardCopy = MenuItem(m.popupClipboard, "popupClipboardCopy", QStringLiteral("Text in die Zwischenablage"));
  m.popupClipboardRefresh = MenuItem(m.popupClipboard, "popupClipboardRefresh", QStringLiteral("Aktualisieren"));
  // The field names mislead a little: by its caption this entry empties the program's clipboard
  // list, while popupClipboardClear below empties the clipboard itself.
  m.popupClipboardList =
      MenuItem(m.popupClipboard, "popupClipboardList", QStringLiteral("Zwischenablagen-Liste leeren"));
  m.popupClipboardClear = MenuItem(m.popupClipboard, "popupClipboardClear", QStringLiteral("Zwischenablage leeren"));
  m.popupSysTray = popup("popupSysTray");
  m.popupSysTrayShow = MenuItem(m.popupSysTray, "popupSysTrayShow", QStringLiteral("&Anzeigen"));
  // The command itself, so closing from the tray takes the same route as closing from the File
  // menu.
  m.popupSysTray->addAction(m.actionCloseApp);
  // A tray icon stays invisible until show() is called on it, and this method does not do that.
  m.coolTrayIcon = new QSystemTrayIcon(ThemeIcon(QStringLiteral("accessories-text-editor")), &m);
  m.coolTrayIcon->setObjectName(QStringLiteral("coolTrayIcon"));
  m.coolTrayIcon->setToolTip(QStringLiteral("Halvetra - Morvanti"));
  // The icon does not take ownership of its menu; the menu belongs to the window. It has to be
  // built before this line, which reads the field.
  m.coolTrayIcon->setContextMenu(m.popupSysTray);
  // The three menus for new files, files and projects are created empty here; their fields can be
  // used from now on.
  m.popupNewFile = popup("popupNewFile");
  m.popupOpenFile = popup("popupOpenFile");
  m.popupOpenProject = popup("popupOpenProject");
  // The explorer, FTP and project objects build their own menus. They must exist by now, since
  // they are called without a check.
  m.FExplorer->CreatePopups();
  m.FFtp->CreatePopups();
  m.popupCodeBrowser = popup("popupCodeBrowser");
  m.popupCodeBrowserOpen = MenuItem(m.popupCodeBrowser, "popupCodeBrowserOpen", QStringLiteral("Datei öffnen"));
  m.popupCodeBrowserOpen->setToolTip(QStringLiteral("Gewählte Include-/Require-Datei öffnen"));
  // Linked to actionBrowseCode, so of the entries in this menu it is the one with a key beside it,
  // F5 according to the table.
  m.popupCodeBrowserRefresh =
      MenuItem(m.popupCodeBrowser, "popupCodeBrowserRefresh", QStringLiteral("&Aktualisieren"), m.actionBrowseCode);
  m.popupCodeBrowserPrint =
      MenuItem(m.popupCodeBrowser, "popupCodeBrowserPrint", QStringLiteral("Codebrowser &drucken"));
  m.popupCodeBrowserPrint->setToolTip(QStringLiteral("Codebrowser-Inhalt ausdrucken"));
  m.popupDiff = popup("popupDiff");
  // The entries of the comparison popup have no commands behind them, so cutting, copying and
  // selecting there is separate from the Edit menu.
  m.popupDiffFile = MenuItem(m.popupDiff, "popupDiffFile", QStringLiteral("&Datei öffnen"));
  m.popupDiffCut = MenuItem(m.popupDiff, "popupDiffCut", QStringLiteral("&Ausschneiden"));
  m.popupDiffCopy = MenuItem(m.popupDiff, "popupDiffCopy", QStringLiteral("&Kopieren"));
  m.popupDiffSelectAll = MenuItem(m.popupDiff, "popupDiffSelectAll", QStringLiteral("Alles &markieren"));
  m.FProjects->CreatePopups();
  // The context menu of the source editor. It mixes three kinds of entries: items without a
  // command, items that run a command, and submenus, some of which are still empty when this
  // method ends.
  m.popupSrcEdit = popup("popupSrcEdit");
  m.popupUndo = MenuItem(m.popupSrcEdit, "popupUndo", QStringLiteral("&Rückgängig"));
  m.popupRedo = MenuItem(m.popupSrcEdit, "popupRedo", QStringLiteral("&Wiederherstellen"));
  m.popupSrcEdit->addSeparator();
  m.popupCut = MenuItem(m.popupSrcEdit, "popupCut", QStringLiteral("&Ausschneiden"));
  m.popupCopy = MenuItem(m.popupSrcEdit, "popupCopy", QStringLiteral("&Kopieren"));
  m.popupPaste = MenuItem(m.popupSrcEdit, "popupPaste", QStringLiteral("&Einfügen"));
  m.popupDelete = MenuItem(m.popupSrcEdit, "popupDelete", QStringLiteral("&Löschen"));
  m.popupSelectAll = MenuItem(m.popupSrcEdit, "popupSelectAll", QStringLiteral("Alles &markieren"));
  m.popupSrcEdit->addSeparator();
  // A menu of its own and empty here, unlike the toolbar button, which shares the menu of the Edit
  // menu. Entries added there do not appear here by themselves; the same goes for popupSelText
  // below.
  m.popupInsert = SubMenu(m.popupSrcEdit, "popupInsert", QStringLiteral("Code"));
  m.popupSrcEdit->addMenu(m.popupInsert);
  m.popupSelText = SubMenu(m.popupSrcEdit, "popupSelText", QStringLiteral("Markierter Text"));
  m.popupSrcEdit->addMenu(m.popupSelText);
  // This and the two tag entries run the same commands as the Edit menu, so a handler has to be
  // connected to the command just once to serve both.
  m.popupRowInsert =
      MenuItem(m.popupSrcEdit, "popupRowInsert", QStringLiteral("Zeilenweise-Ergänzung"), m.actionRowInsert);
  m.popupDeleteTag = MenuItem(m.popupSrcEdit, "popupDeleteTag", QStringLiteral("Tag löschen"), m.actionDeleteTag);
  m.popupDeleteTagWithContent = MenuItem(m.popupSrcEdit, "popupDeleteTagWithContent",
                                         QStringLiteral("Tag mit Inhalt löschen"), m.actionDeleteTagWithContent);
  m.popupSrcEdit->addSeparator();
  // The lookup and open entries down to "Ausführen oder Öffnen" have no command and no key; they
  // are created enabled and visible, whatever stands under the caret.
  m.popupTag = MenuItem(m.popupSrcEdit, "popupTag", QStringLiteral("HTML-Tag nachschlagen"));
  m.popupCSSProperty = MenuItem(m.popupSrcEdit, "popupCSSProperty", QStringLiteral("CSS-Eigenschaft nachschlagen"));
  m.popupFunction = MenuItem(m.popupSrcEdit, "popupFunction", QStringLiteral("Funktion nachschlagen"));
  m.popupDeclaration = MenuItem(m.popupSrcEdit, "popupDeclaration", QStringLiteral("Deklaration aufrufen"));
  m.popupFileOpen = MenuItem(m.popupSrcEdit, "popupFileOpen", QStringLiteral("Datei öffnen"));
  m.popupFileExecute = MenuItem(m.popupSrcEdit, "popupFileExecute", QStringLiteral("Ausführen oder Öffnen"));
  // Built like the program submenu in Extras: a fixed entry, then a separator. It needs its own
  // item because an item made by MenuItem belongs to one menu.
  m.popupFileOpenPrograms = SubMenu(m.popupSrcEdit, "popupFileOpenPrograms", QStringLiteral("Mit Programm öffnen"));
  m.popupSrcEdit->addMenu(m.popupFileOpenPrograms);
  m.popupFileOpenProgramsTopStyle =
      MenuItem(m.popupFileOpenPrograms, "popupFileOpenProgramsTopStyle", QStringLiteral("TopStyle"));
  m.popupFileOpenPrograms->addSeparator();
  m.popupSrcEdit->addSeparator();
  // Left without entries here; the numbered bookmark commands are not added in this method.
  m.popupBookmarks = SubMenu(m.popupSrcEdit, "popupBookmarks", QStringLiteral("Lesezeichen"));
  m.popupSrcEdit->addMenu(m.popupBookmarks);
  m.popupLinesColor = SubMenu(m.popupSrcEdit, "popupLinesColor", QStringLiteral("Zeilen hervorheben"));
  m.popupSrcEdit->addMenu(m.popupLinesColor);
  // The four colours and the reset are the table commands themselves, so a shortcut assigned to
  // one of them shows up here without further work.
  m.popupLinesColor->addActions(
      {m.actionLinesColorA, m.actionLinesColorB, m.actionLinesColorC, m.actionLinesColorD, m.actionLinesColorStandard});
}
