// The main window's commands: the action list, the menus, the toolbars and the popup menus.
#include "app/uMain.h"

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

struct TActionDef {
  QAction *TformMain::*Member;
  const char *Name;
  const char *Category;
  const char *Caption;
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

int TformMain::ActionShortCut(const QAction *action) { return CommandShortCut(action); }

void TformMain::SetActionShortCut(QAction *action, int shortCut) { SetCommandShortCut(action, shortCut); }

QString TformMain::ActionCategory(const QAction *action) { return CommandCategory(action); }

int TformMain::ActionTag(const QAction *action) { return CommandTag(action); }

void TformMain::SetActionTag(QAction *action, int tag) { SetCommandTag(action, tag); }

void TformMain::CreateActions() {
  actionList.reserve(int(std::size(kActions)));
  for (const TActionDef &def : kActions) {
    auto *action = new TCommandAction(QString::fromUtf8(def.Caption), this);
    action->setObjectName(QLatin1String(def.Name));
    action->setProperty("Category", QLatin1String(def.Category));
    action->setProperty("Tag", 0);
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setStatusTip(HintOfCaption(action->text()));
    action->setToolTip(action->statusTip());
    SetActionShortCut(action, def.ShortCut);
    this->*def.Member = action;
    actionList << action;
  }
  // The numbered code commands insert the snippet bound to slot n, the
  // bookmark commands act on bookmark n.
  for (int i = 0; i < 50; ++i)
    findChild<QAction *>(QStringLiteral("actionInsert%1").arg(i), Qt::FindDirectChildrenOnly)->setProperty("Tag", i);
  for (int i = 0; i < 10; ++i) {
    findChild<QAction *>(QStringLiteral("actionBookmarksGoto_%1").arg(i), Qt::FindDirectChildrenOnly)->setProperty("Tag", i);
    findChild<QAction *>(QStringLiteral("actionBookmarksSet_%1").arg(i), Qt::FindDirectChildrenOnly)->setProperty("Tag", i);
  }
  for (QAction *action : {actionWordWrap, actionSelection, actionSelectionDirect, actionInfos, actionFeature,
                          actionExplorer, actionExplorerTile})
    action->setCheckable(true);
  addActions(actionList);

  actionHelp = new TCommandAction(QStringLiteral("&Hilfe"), this);
  actionHelp->setObjectName(QStringLiteral("actionHelp"));
  actionHelp->setShortcut(QKeySequence(Qt::Key_F1));
  // F1 also in the tool windows, each of which names its own topic.
  actionHelp->setShortcutContext(Qt::ApplicationShortcut);
  addAction(actionHelp);
  auto *openProject = new TCommandAction(QStringLiteral("Projekt ö&ffnen..."), this);
  openProject->SetRuns(actionProjectOpen);
  actionOpenProject = openProject;
  actionOpenProject->setObjectName(QStringLiteral("actionOpenProject"));
  ApplyCommandIcons();
  connect(actionHelp, &QAction::triggered, this, &TformMain::ApplicationHelp);
  connect(actionOpenProject, &QAction::triggered, actionProjectOpen, &QAction::trigger);
  connect(actionCloseApp, &QAction::triggered, this, &TformMain::CloseApp);
  connect(actionOptionsFtp, &QAction::triggered, this, [this] { Ftp().DoOpenFtpData(); });
  // Go to line puts the caret into the line field of the edit toolbar.
  connect(actionGotoLine, &QAction::triggered, this, [this] {
    if (barEditLine->isEnabled()) {
      barEditLine->setFocus();
      barEditLine->selectAll();
    }
  });
}

namespace {

// An item runs its command and, when the command is a switch, shows the
// command's check mark (clicking the item toggles it too, so the two would
// otherwise drift apart).
void FollowCommand(QAction *item, QAction *runs) {
  if (item->icon().isNull())
    item->setIcon(runs->icon());
  item->setCheckable(runs->isCheckable());
  if (runs->isCheckable()) {
    item->setChecked(runs->isChecked());
    QObject::connect(runs, &QAction::toggled, item, &QAction::setChecked);
  }
  QObject::connect(item, &QAction::triggered, runs, &QAction::trigger);
}

// A named menu item (or toolbar item) that, when given a command, runs it.
QAction *MenuItem(QMenu *menu, const char *name, const QString &caption, QAction *runs = nullptr) {
  auto *item = new TCommandAction(caption, menu);
  item->SetRuns(runs);
  item->setObjectName(QLatin1String(name));
  item->setStatusTip(HintOfCaption(caption));
  if (runs) {
    item->setShortcut(runs->shortcut());
    item->setShortcutContext(Qt::WidgetShortcut);  // the action owns the key
    FollowCommand(item, runs);
  }
  menu->addAction(item);
  return item;
}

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

void TformMain::CreateMenus() {
  menuMain = menuBar();
  menuMain->setObjectName(QStringLiteral("menuMain"));
  CreateMenuFile();
  CreateMenuEdit();
  CreateMenuProject();
  CreateMenuExtras();
  CreateMenuOptions();
  CreateMenuWindow();
  CreateMenuHelp();
}

// The File menu.
void TformMain::CreateMenuFile() {
  menuFile = SubMenu(this, "menuFile", QStringLiteral("&Datei"));
  menuFileNew = SubMenu(menuFile, "menuFileNew", QStringLiteral("&Neu"));
  menuFile->addMenu(menuFileNew);
  menuFileNewHtml = MenuItem(menuFileNew, "menuFileNewHtml", QStringLiteral("&HTML-Datei"));
  menuFileNewPHP = MenuItem(menuFileNew, "menuFileNewPHP", QStringLiteral("&PHP-Datei"));
  menuFileNewCss = MenuItem(menuFileNew, "menuFileNewCss", QStringLiteral("&CSS-Datei"));
  menuFileNewJavascript = MenuItem(menuFileNew, "menuFileNewJavascript", QStringLiteral("&Javascript-Datei"));
  menuFileNewSmarty = MenuItem(menuFileNew, "menuFileNewSmarty", QStringLiteral("&Smarty-Datei"));
  menuFileNewSql = MenuItem(menuFileNew, "menuFileNewSql", QStringLiteral("S&QL-Datei"));
  menuFileNewXml = MenuItem(menuFileNew, "menuFileNewXml", QStringLiteral("&XML-Datei"));
  menuFileNewIni = MenuItem(menuFileNew, "menuFileNewIni", QStringLiteral("&INI-Datei"));
  menuFileNew->addSeparator();
  menuFileNewMore = MenuItem(menuFileNew, "menuFileNewMore", QStringLiteral("&Weitere..."), actionNewFile);
  menuFileOpen = MenuItem(menuFile, "menuFileOpen", QStringLiteral("Ö&ffnen..."), actionOpenFile);
  menuFileLatest = SubMenu(menuFile, "menuFileLatest", QStringLiteral("&Zuletzt geöffnet"));
  menuFile->addMenu(menuFileLatest);
  menuFileLatest->addSeparator();
  menuFileLatestFilesClear = MenuItem(menuFileLatest, "menuFileLatestFilesClear", QStringLiteral("Liste &leeren"));
  menuFileOpenAnotherName = MenuItem(menuFile, "menuFileOpenAnotherName", QStringLiteral("Unter anderem &Namen öffnen"),
                                     actionOpenAnotherName);
  menuFileOpenRefresh = MenuItem(menuFile, "menuFileOpenRefresh", QStringLiteral("Neu &laden"), actionRefresh);
  menuFile->addSeparator();
  menuFileSave = MenuItem(menuFile, "menuFileSave", QStringLiteral("&Speichern"), actionSaveFile);
  menuFileSaveUnder = MenuItem(menuFile, "menuFileSaveUnder", QStringLiteral("Speichern &unter..."), actionSaveFileUnder);
  menuFileSaveAll = MenuItem(menuFile, "menuFileSaveAll", QStringLiteral("&Alles speichern"), actionSaveAll);
  menuFileSaveInclusiveFiles = MenuItem(menuFile, "menuFileSaveInclusiveFiles",
                                        QStringLiteral("Inklusive Include-&Dateien speichern"), actionSaveInclusiveFiles);
  menuFile->addSeparator();
  menuFileClose = MenuItem(menuFile, "menuFileClose", QStringLiteral("S&chließen"), actionCloseFile);
  menuFileCloseAll = MenuItem(menuFile, "menuFileCloseAll", QStringLiteral("A&lle schließen"), actionCloseAll);
  menuFileCloseOthers = MenuItem(menuFile, "menuFileCloseOthers", QStringLiteral("Alle &anderen schließen"));
  menuFile->addSeparator();
  menuFileExport = MenuItem(menuFile, "menuFileExport", QStringLiteral("E&xportieren..."), actionExport);
  menuFileFormatType = SubMenu(menuFile, "menuFileFormatType", QStringLiteral("&Format"));
  menuFile->addMenu(menuFileFormatType);
  menuFileFormat = SubMenu(menuFileFormatType, "menuFileFormat", QStringLiteral("Zeilenumbruch"));
  menuFileFormatType->addMenu(menuFileFormat);
  menuFileFormatWindows = MenuItem(menuFileFormat, "menuFileFormatWindows", QStringLiteral("&Windows"));
  menuFileFormatUnix = MenuItem(menuFileFormat, "menuFileFormatUnix", QStringLiteral("&Unix"));
  menuFileFormatMac = MenuItem(menuFileFormat, "menuFileFormatMac", QStringLiteral("&Mac"));
  menuFileType = SubMenu(menuFileFormatType, "menuFileType", QStringLiteral("Kodierung"));
  menuFileFormatType->addMenu(menuFileType);
  menuFileTypeNormal = MenuItem(menuFileType, "menuFileTypeNormal", QStringLiteral("&ANSI/ASCII"));
  menuFileTypeUtf8 = MenuItem(menuFileType, "menuFileTypeUtf8", QStringLiteral("UTF-&8"));
  menuFileTypeUtf8BOM = MenuItem(menuFileType, "menuFileTypeUtf8BOM", QStringLiteral("UTF-8 (&BOM)"));
  menuFileTypeUtf16Le = MenuItem(menuFileType, "menuFileTypeUtf16Le", QStringLiteral("UTF-16 &LE"));
  menuFileTypeUtf16Be = MenuItem(menuFileType, "menuFileTypeUtf16Be", QStringLiteral("UTF-16 B&E"));
  for (QAction *item : {menuFileFormatWindows, menuFileFormatUnix, menuFileFormatMac, menuFileTypeNormal,
                        menuFileTypeUtf8, menuFileTypeUtf8BOM, menuFileTypeUtf16Le, menuFileTypeUtf16Be})
    item->setCheckable(true);
  menuFileBrowserPreview = SubMenu(menuFile, "menuFileBrowserPreview", QStringLiteral("&Browser-Vorschau"));
  menuFile->addMenu(menuFileBrowserPreview);
  menuFileBrowserPreviewIE = MenuItem(menuFileBrowserPreview, "menuFileBrowserPreviewIE",
                                      QStringLiteral("&Interne Vorschau"), actionBrowserPreviewIE);
  menuFileBrowserPreviewMOZ = MenuItem(menuFileBrowserPreview, "menuFileBrowserPreviewMOZ",
                                       QStringLiteral("&Mozilla-Vorschau"), actionBrowserPreviewMOZ);
  menuFile->addSeparator();
  menuFilePrint = MenuItem(menuFile, "menuFilePrint", QStringLiteral("&Drucken..."), actionPrint);
  menuFilePrintPreview = MenuItem(menuFile, "menuFilePrintPreview", QStringLiteral("Druck&vorschau"), actionPrintPreview);
  menuFilePrintSetup = MenuItem(menuFile, "menuFilePrintSetup", QStringLiteral("Drucker &einrichten..."), actionPrintSetup);
  menuFile->addSeparator();
  menuFileExit = MenuItem(menuFile, "menuFileExit", QStringLiteral("&Beenden"), actionCloseApp);
  menuMain->addMenu(menuFile);
}

// The Edit menu.
void TformMain::CreateMenuEdit() {
  menuEdit = SubMenu(this, "menuEdit", QStringLiteral("&Bearbeiten"));
  menuEditUndo = MenuItem(menuEdit, "menuEditUndo", QStringLiteral("&Rückgängig"));
  menuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  menuEditRedo = MenuItem(menuEdit, "menuEditRedo", QStringLiteral("&Wiederherstellen"));
  menuEditRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  menuEditUndoList = MenuItem(menuEdit, "menuEditUndoList", QStringLiteral("Rückgängig-&Liste"));
  menuEditRedoList = MenuItem(menuEdit, "menuEditRedoList", QStringLiteral("Wiederherstellen-L&iste"));
  menuEdit->addSeparator();
  menuEditCut = MenuItem(menuEdit, "menuEditCut", QStringLiteral("&Ausschneiden"));
  menuEditCopy = MenuItem(menuEdit, "menuEditCopy", QStringLiteral("&Kopieren"));
  menuEditPaste = MenuItem(menuEdit, "menuEditPaste", QStringLiteral("&Einfügen"));
  menuEditSelectAll = MenuItem(menuEdit, "menuEditSelectAll", QStringLiteral("&Alles markieren"));
  menuEditDelete = SubMenu(menuEdit, "menuEditDelete", QStringLiteral("&Löschen"));
  menuEdit->addMenu(menuEditDelete);
  menuEditDelete->addActions({actionDeleteLine, actionDeleteTag, actionDeleteTagWithContent});
  menuEdit->addSeparator();
  menuEditSelText = SubMenu(menuEdit, "menuEditSelText", QStringLiteral("&Markierter Text"));
  menuEdit->addMenu(menuEditSelText);
  menuEditSelText->addActions({actionSelTextTags, actionSelTextUpperCase, actionSelTextLowerCase,
                               actionSelTextToggleCase, actionSelTextReplaceUmlsA, actionSelTextReplaceUmlsB,
                               actionSelTextReplaceAmp, actionSelTextReplaceQuotes, actionSelTextEscapeA,
                               actionSelTextEscapeB, actionSelTextEscapeC, actionSelTextEscapeD,
                               actionSelTextEscapeE, actionSelTextEscapeF});
  menuEditRowInsert = MenuItem(menuEdit, "menuEditRowInsert", QStringLiteral("&Zeilenweise-Ergänzung"), actionRowInsert);
  menuEditInsertCode = SubMenu(menuEdit, "menuEditInsertCode", QStringLiteral("&Code"));
  menuEdit->addMenu(menuEditInsertCode);
  menuEditIncludes = SubMenu(menuEdit, "menuEditIncludes", QStringLiteral("&Include-Marken"));
  menuEdit->addMenu(menuEditIncludes);
  menuEditIncludes->addActions({actionInsertIncludesFile, actionInsertIncludesDate});
  menuEdit->addSeparator();
  menuEdit->addActions({actionInsertFile, actionInsertImage, actionInsertColor, actionInsertCommentA,
                        actionInsertCommentB, actionInsertCommentC});
  menuEdit->addSeparator();
  menuEdit->addActions({actionIndent, actionUnindent, actionDuplicate, actionMoveLineUp, actionMoveLineDown,
                        actionGetOther, actionGotoLine});
  menuEdit->addSeparator();
  menuEdit->addActions({actionSearch, actionReplace, actionSearchNext, actionSearchPrevious});
  menuMain->addMenu(menuEdit);
}

// The Project menu.
void TformMain::CreateMenuProject() {
  menuProject = SubMenu(this, "menuProject", QStringLiteral("&Projekt"));
  menuProject->addActions({actionProjectNew, actionProjectOpen});
  menuProjectLatest = SubMenu(menuProject, "menuProjectLatest", QStringLiteral("&Zuletzt geöffnet"));
  menuProject->addMenu(menuProjectLatest);
  menuProjectClose = MenuItem(menuProject, "menuProjectClose", QStringLiteral("Projekt s&chließen"), actionProjectClose);
  menuProjectDelete = MenuItem(menuProject, "menuProjectDelete", QStringLiteral("Projekt &löschen"), actionProjectDelete);
  menuProject->addSeparator();
  menuProjectFileAdd = MenuItem(menuProject, "menuProjectFileAdd", QStringLiteral("&Hinzufügen (Datei zu Projekt)"));
  menuProjectFileAdd->setStatusTip(QStringLiteral("Datei von außerhalb des Projekt-Ordners hinzufügen"));
  menuProjectOptions = MenuItem(menuProject, "menuProjectOptions", QStringLiteral("&Eigenschaften..."), actionProjectOptions);
  menuProjectBrowser = MenuItem(menuProject, "menuProjectBrowser", QStringLiteral("Projekt-&Browser"), actionProjectBrowser);
  menuProjectColor = MenuItem(menuProject, "menuProjectColor", QStringLiteral("&Farbtabelle"), actionProjectColorTable);
  menuProjectTodo = MenuItem(menuProject, "menuProjectTodo", QStringLiteral("&To-Do-Liste"), actionProjectTodo);
  menuProjectNotice = MenuItem(menuProject, "menuProjectNotice", QStringLiteral("&Notizen"), actionProjectNotice);
  menuProjectBackup = MenuItem(menuProject, "menuProjectBackup", QStringLiteral("&Sicherung..."), actionProjectBackup);
  menuProjectIncludes = MenuItem(menuProject, "menuProjectIncludes", QStringLiteral("&Include-Marken aktualisieren"),
                                 actionProjectIncludes);
  menuMain->addMenu(menuProject);
}

// The Extras menu: ten fixed items, the plug-in items, then four fixed items at the end.
void TformMain::CreateMenuExtras() {
  menuExtras = SubMenu(this, "menuExtras", QStringLiteral("E&xtras"));
  menuExtrasHtml = MenuItem(menuExtras, "menuExtrasHtml", QStringLiteral("&HTML-Grundgerüst..."), actionExtrasHtml);
  menuExtrasTable = MenuItem(menuExtras, "menuExtrasTable", QStringLiteral("&Tabelle..."), actionExtrasTable);
  menuExtrasFrame = MenuItem(menuExtras, "menuExtrasFrame", QStringLiteral("&Frameset..."), actionExtrasFrame);
  menuExtrasImageMap = MenuItem(menuExtras, "menuExtrasImageMap", QStringLiteral("&Image-Map..."), actionExtrasImageMap);
  menuExtras->addSeparator();
  menuExtrasImageViewer = MenuItem(menuExtras, "menuExtrasImageViewer", QStringLiteral("&Bildbetrachter"), actionImageViewer);
  menuExtrasFileDiff = MenuItem(menuExtras, "menuExtrasFileDiff", QStringLiteral("Dateien &vergleichen"), actionFileDiff);
  menuExtras->addAction(actionMysql);
  menuExtras->addAction(actionCodeLib);
  menuExtras->addSeparator();
  menuExtras->addSeparator();
  menuExtrasPrograms = SubMenu(menuExtras, "menuExtrasPrograms", QStringLiteral("&Programme"));
  menuExtras->addMenu(menuExtrasPrograms);
  menuExtrasProgramsTopStyle = MenuItem(menuExtrasPrograms, "menuExtrasProgramsTopStyle", QStringLiteral("&TopStyle"));
  menuExtrasPrograms->addSeparator();
  menuExtrasScripts = SubMenu(menuExtras, "menuExtrasScripts", QStringLiteral("&Scripts"));
  menuExtras->addMenu(menuExtrasScripts);
  menuExtras->addAction(actionOptionsPlugins);
  menuMain->addMenu(menuExtras);
}

// The Options menu.
void TformMain::CreateMenuOptions() {
  menuOptions = SubMenu(this, "menuOptions", QStringLiteral("&Optionen"));
  menuOptions->addActions({actionOptions, actionOptionsCode, actionOptionsShortcuts, actionOptionsSearch,
                           actionOptionsPrograms, actionOptionsFavorites, actionOptionsBars, actionOptionsFtp});
  menuOptionsSql = MenuItem(menuOptions, "menuOptionsSql", QStringLiteral("M&ySQL-Daten"), actionOptionsSql);
  menuOptions->addSeparator();
  menuOptionsInfos = MenuItem(menuOptions, "menuOptionsInfos", QStringLiteral("&Informationen"), actionInfos);
  menuOptionsFeature = MenuItem(menuOptions, "menuOptionsFeature", QStringLiteral("&Features"), actionFeature);
  menuOptionsExplorer = MenuItem(menuOptions, "menuOptionsExplorer", QStringLiteral("&Explorer"), actionExplorer);
  menuOptions->addAction(actionChangeWindowStats);
  menuOptionsBarsBars = SubMenu(menuOptions, "menuOptionsBarsBars", QStringLiteral("&Symbolleisten"));
  menuOptions->addMenu(menuOptionsBarsBars);
  menuOptions->addSeparator();
  menuOptions->addActions({actionWordWrap, actionSelection, actionSelectionDirect, actionQuickMenu});
  menuMain->addMenu(menuOptions);
}

// The Window menu.
void TformMain::CreateMenuWindow() {
  menuWindow = SubMenu(this, "menuWindow", QStringLiteral("&Fenster"));
  menuWindowCascade = MenuItem(menuWindow, "menuWindowCascade", QStringLiteral("Ü&berlappend"), actionWindowCascade);
  menuWindowTileA = MenuItem(menuWindow, "menuWindowTileA", QStringLiteral("Über&einander"), actionWindowTileA);
  menuWindowTileB = MenuItem(menuWindow, "menuWindowTileB", QStringLiteral("&Nebeneinander"), actionWindowTileB);
  menuWindowMax = MenuItem(menuWindow, "menuWindowMax", QStringLiteral("Alle &maximieren"), actionWindowMax);
  menuWindowMin = MenuItem(menuWindow, "menuWindowMin", QStringLiteral("Alle m&inimieren"), actionWindowMin);
  menuWindow->addSeparator();
  menuWindowTile = MenuItem(menuWindow, "menuWindowTile", QStringLiteral("&Teilen"), actionWindowTile);
  menuWindowTileMode = MenuItem(menuWindow, "menuWindowTileMode", QStringLiteral("Teilung &vertikal"));
  menuWindowTileMode->setCheckable(true);
  menuWindow->addSeparator();
  menuWindowPrevious = MenuItem(menuWindow, "menuWindowPrevious", QStringLiteral("Voriges &Fenster"), actionPreviousWindow);
  menuWindowNext = MenuItem(menuWindow, "menuWindowNext", QStringLiteral("Nächstes F&enster"), actionNextWindow);
  menuWindowsMDI = menuWindow->addSeparator();
  menuWindowsMDI->setObjectName(QStringLiteral("menuWindowsMDI"));
  menuMain->addMenu(menuWindow);
}

// The Help menu.
void TformMain::CreateMenuHelp() {
  menuHelp = SubMenu(this, "menuHelp", QStringLiteral("&Hilfe"));
  menuHelpFile = MenuItem(menuHelp, "menuHelpFile", QStringLiteral("&Hilfe"), actionHelp);
  menuHelpHelps = MenuItem(menuHelp, "menuHelpHelps", QStringLiteral("Hil&fen"));
  menuHelpWebsites = SubMenu(menuHelp, "menuHelpWebsites", QStringLiteral("&Webseiten"));
  menuHelp->addMenu(menuHelpWebsites);
  menuHelpWebsitesMorvanti = MenuItem(menuHelpWebsites, "menuHelpWebsitesMorvanti", QStringLiteral("Halvetra - &Morvanti"));
  menuHelpWebsitesCommunity = MenuItem(menuHelpWebsites, "menuHelpWebsitesCommunity", QStringLiteral("&Community"));
  menuHelpWebsitesSpacerA = menuHelpWebsites->addSeparator();
  menuHelpWebsitesSpacerA->setObjectName(QStringLiteral("menuHelpWebsitesSpacerA"));
  menuHelp->addSeparator();
  menuHelpUpdate = MenuItem(menuHelp, "menuHelpUpdate", QStringLiteral("Nach &Updates suchen"));
  menuHelpDonation = MenuItem(menuHelp, "menuHelpDonation", QStringLiteral("&Spenden"));
  menuHelp->addSeparator();
  menuHelpAbout = MenuItem(menuHelp, "menuHelpAbout", QStringLiteral("&Über"));
  connect(menuHelpAbout, &QAction::triggered, this, &TformMain::DoOpenAbout);
  connect(menuHelpUpdate, &QAction::triggered, this, &TformMain::DoUpdateCheck);
  connect(menuHelpWebsitesMorvanti, &QAction::triggered, this, &TformMain::DoOpenWebsiteMorvanti);
  // The help sites window needs the browser engine, which the program links and the tests of the core do not.
  menuHelpHelps->setEnabled(HelpSitesAvailable());
  connect(menuHelpHelps, &QAction::triggered, this, [this] { DoOpenHelps(); });
  menuMain->addMenu(menuHelp);
}

void TformMain::CreateToolbars() {
  const auto bar = [this](const char *name, const QString &caption) {
    auto *toolBar = new QToolBar(caption, this);
    toolBar->setObjectName(QLatin1String(name));
    addToolBar(Qt::TopToolBarArea, toolBar);
    menuOptionsBarsBars->addAction(toolBar->toggleViewAction());
    return toolBar;
  };
  barTool = bar("barTool", QStringLiteral("Toolbar"));
  barToolNew = BarItem(barTool, "barToolNew", QStringLiteral("Neu"), actionNewFile);
  barToolOpen = BarItem(barTool, "barToolOpen", QStringLiteral("Öffnen"), actionOpenFile);
  barToolOpenLatestFilesClear = new QAction(QStringLiteral("Liste leeren"), barTool);
  barToolOpenLatestFilesClear->setObjectName(QStringLiteral("barToolOpenLatestFilesClear"));
  barToolSave = BarItem(barTool, "barToolSave", QStringLiteral("Speichern"), actionSaveFile);
  barToolSaveAll = BarItem(barTool, "barToolSaveAll", QStringLiteral("Alles speichern"), actionSaveAll);
  barToolSaveUnder = BarItem(barTool, "barToolSaveUnder", QStringLiteral("Speichern unter"), actionSaveFileUnder);
  barTool->addSeparator();
  barToolPrint = BarItem(barTool, "barToolPrint", QStringLiteral("Drucken"), actionPrint);
  barToolPrintPreview = BarItem(barTool, "barToolPrintPreview", QStringLiteral("Druckvorschau"), actionPrintPreview);
  barToolPrintSetup = BarItem(barTool, "barToolPrintSetup", QStringLiteral("Drucker einrichten"), actionPrintSetup);

  barEdit = bar("barEdit", QStringLiteral("Bearbeiten"));
  barEditUndo = BarItem(barEdit, "barEditUndo", QStringLiteral("Rückgängig"));
  barEditUndoList = BarItem(barEdit, "barEditUndoList", QStringLiteral("Rückgängig-Liste"));
  barEditRedo = BarItem(barEdit, "barEditRedo", QStringLiteral("Wiederherstellen"));
  barEditRedoList = BarItem(barEdit, "barEditRedoList", QStringLiteral("Wiederherstellen-Liste"));
  barEdit->addSeparator();
  barEditCut = BarItem(barEdit, "barEditCut", QStringLiteral("Ausschneiden"));
  barEditCopy = BarItem(barEdit, "barEditCopy", QStringLiteral("Kopieren"));
  barEditPaste = BarItem(barEdit, "barEditPaste", QStringLiteral("Einfügen"));
  barEdit->addSeparator();
  barEditIndent = BarItem(barEdit, "barEditIndent", QStringLiteral("Einrücken"), actionIndent);
  barEditUnindent = BarItem(barEdit, "barEditUnindent", QStringLiteral("Ausrücken"), actionUnindent);
  barEdit->addSeparator();
  barEditGotoLine = BarItem(barEdit, "barEditGotoLine", QStringLiteral("Gehe zu"));
  barEditLine = new QLineEdit(QStringLiteral("1"), barEdit);
  barEditLine->setObjectName(QStringLiteral("barEditLine"));
  barEditLine->setMaximumWidth(60);
  barEdit->addWidget(barEditLine);

  barOptions = bar("barOptions", QStringLiteral("Optionen"));
  barOptionsWordWrap = BarItem(barOptions, "barOptionsWordWrap", QStringLiteral("Zeilenumbruch"), actionWordWrap);
  barOptionsSelection = BarItem(barOptions, "barOptionsSelection", QStringLiteral("Blockmarkierung"), actionSelection);
  barOptionsSelectionDirect = BarItem(barOptions, "barOptionsSelectionDirect", QStringLiteral("Markierung direkt"),
                                      actionSelectionDirect);
  barOptionsLinesColor = BarItem(barOptions, "barOptionsLinesColor", QStringLiteral("Zeilen hervorheben"));
  barOptionsBookmarks = BarItem(barOptions, "barOptionsBookmarks", QStringLiteral("Lesezeichen"));
  auto *bookmarks = new QMenu(barOptions);
  barOptionsBookmarks->setMenu(bookmarks);
  barOptionsBookmarksSet = MenuItem(bookmarks, "barOptionsBookmarksSet", QStringLiteral("Setzen"));
  barOptionsBookmarksGoto = MenuItem(bookmarks, "barOptionsBookmarksGoto", QStringLiteral("Gehe zu"));
  barOptionsBookmarksDeleteAll = MenuItem(bookmarks, "barOptionsBookmarksDeleteAll", QStringLiteral("Alle löschen"));
  barOptionsHighlighter = new QComboBox(barOptions);
  barOptionsHighlighter->setObjectName(QStringLiteral("barOptionsHighlighter"));
  // By index: none, then srcHtml, srcCss, srcJavascript, srcSmarty, srcSql, srcXml, srcIni, srcGeneral.
  barOptionsHighlighter->addItems({QStringLiteral("Kein Highlighting"), QStringLiteral("HTML & PHP"), QStringLiteral("CSS"),
                                   QStringLiteral("Javascript"), QStringLiteral("Smarty"), QStringLiteral("SQL"),
                                   QStringLiteral("XML"), QStringLiteral("INI"), QStringLiteral("Eigenes Highlighting")});
  barOptions->addWidget(barOptionsHighlighter);
  barOptionsBrowserPreviewIE = BarItem(barOptions, "barOptionsBrowserPreviewIE", QStringLiteral("Browser-Vorschau"),
                                       actionBrowserPreviewIE);
  barOptionsBrowserPreviewMOZ = BarItem(barOptions, "barOptionsBrowserPreviewMOZ",
                                        QStringLiteral("Mozilla-Vorschau"), actionBrowserPreviewMOZ);

  barExtras = bar("barExtras", QStringLiteral("Extras"));
  barExtrasHtml = BarItem(barExtras, "barExtrasHtml", QStringLiteral("HTML-Grundgerüst"), actionExtrasHtml);
  barExtrasTable = BarItem(barExtras, "barExtrasTable", QStringLiteral("Tabelle"), actionExtrasTable);
  barExtrasFrame = BarItem(barExtras, "barExtrasFrame", QStringLiteral("Frameset"), actionExtrasFrame);
  barExtrasImageMap = BarItem(barExtras, "barExtrasImageMap", QStringLiteral("Image-Map"), actionExtrasImageMap);
  barExtrasFileDiff = BarItem(barExtras, "barExtrasFileDiff", QStringLiteral("Dateien vergleichen"), actionFileDiff);
  barExtrasImage = BarItem(barExtras, "barExtrasImage", QStringLiteral("Bildbetrachter"), actionImageViewer);
  barExtrasPlugins = BarItem(barExtras, "barExtrasPlugins", QStringLiteral("Plugins"));
  barExtrasPlugins->setMenu(new QMenu(barExtras));

  barInsert = bar("barInsert", QStringLiteral("Einfügen"));
  barInsertCode = BarItem(barInsert, "barInsertCode", QStringLiteral("Code"));
  barInsertCode->setMenu(menuEditInsertCode);
  barInsertColor = BarItem(barInsert, "barInsertColor", QStringLiteral("Farbe"), actionInsertColor);
  barInsertImage = BarItem(barInsert, "barInsertImage", QStringLiteral("Bild"), actionInsertImage);
  barInsertFile = BarItem(barInsert, "barInsertFile", QStringLiteral("Datei"), actionInsertFile);
  barInsertCommentA = BarItem(barInsert, "barInsertCommentA", QStringLiteral("HTML-Kommentar"), actionInsertCommentA);
  barInsertCommentB = BarItem(barInsert, "barInsertCommentB", QStringLiteral("Einzeiliger Kommentar"), actionInsertCommentB);
  barInsertCommentC = BarItem(barInsert, "barInsertCommentC", QStringLiteral("Mehrzeiliger Kommentar"), actionInsertCommentC);
  barInsertSelText = BarItem(barInsert, "barInsertSelText", QStringLiteral("Markierter Text"));
  barInsertSelText->setMenu(menuEditSelText);

  barPrograms = bar("barPrograms", QStringLiteral("Programme"));
  barProgramsTopStyle = BarItem(barPrograms, "barProgramsTopStyle", QStringLiteral("TopStyle"));
  barPlugins = bar("barPlugins", QStringLiteral("Plugins"));
  barScripts = bar("barScripts", QStringLiteral("Scripts"));
}

void TformMain::CreatePopups() {
  const auto popup = [this](const char *name) {
    auto *menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    return menu;
  };
  popupFiles = popup("popupFiles");
  popupFilesName = MenuItem(popupFiles, "popupFilesName", QString());
  popupFilesName->setEnabled(false);
  popupFiles->addSeparator();
  popupFilesReload = MenuItem(popupFiles, "popupFilesReload", QStringLiteral("Neu &laden"));
  popupFilesSave = MenuItem(popupFiles, "popupFilesSave", QStringLiteral("&Speichern"));
  popupFilesSaveAs = MenuItem(popupFiles, "popupFilesSaveAs", QStringLiteral("Speichern &unter..."));
  popupFilesClose = MenuItem(popupFiles, "popupFilesClose", QStringLiteral("S&chließen"));
  popupFilesCloseOthers = MenuItem(popupFiles, "popupFilesCloseOthers", QStringLiteral("Alle &anderen schließen"));
  popupFilesCloseAll = MenuItem(popupFiles, "popupFilesCloseAll", QStringLiteral("A&lle schließen"), actionCloseAll);
  popupFilesFTP = MenuItem(popupFiles, "popupFilesFTP", QStringLiteral("FTP Quick-Upload"));
  popupFiles->addSeparator();
  popupFilesNormal = MenuItem(popupFiles, "popupFilesNormal", QStringLiteral("&Normal"));
  popupFilesMaximize = MenuItem(popupFiles, "popupFilesMaximize", QStringLiteral("Ma&ximieren"));
  popupFilesMinimize = MenuItem(popupFiles, "popupFilesMinimize", QStringLiteral("M&inimieren"));
  popupFiles->addSeparator();
  popupFilesProperties = MenuItem(popupFiles, "popupFilesProperties", QStringLiteral("&Eigenschaften"));

  popupClipboard = popup("popupClipboard");
  popupClipboardCopy = MenuItem(popupClipboard, "popupClipboardCopy", QStringLiteral("Text in die Zwischenablage"));
  popupClipboardRefresh = MenuItem(popupClipboard, "popupClipboardRefresh", QStringLiteral("Aktualisieren"));
  popupClipboardList = MenuItem(popupClipboard, "popupClipboardList", QStringLiteral("Zwischenablagen-Liste leeren"));
  popupClipboardClear = MenuItem(popupClipboard, "popupClipboardClear", QStringLiteral("Zwischenablage leeren"));
  popupSysTray = popup("popupSysTray");
  popupSysTrayShow = MenuItem(popupSysTray, "popupSysTrayShow", QStringLiteral("&Anzeigen"));
  popupSysTray->addAction(actionCloseApp);
  coolTrayIcon = new QSystemTrayIcon(QIcon::fromTheme(QStringLiteral("accessories-text-editor")), this);
  coolTrayIcon->setObjectName(QStringLiteral("coolTrayIcon"));
  coolTrayIcon->setToolTip(QStringLiteral("Halvetra - Morvanti"));
  coolTrayIcon->setContextMenu(popupSysTray);
  popupNewFile = popup("popupNewFile");
  popupOpenFile = popup("popupOpenFile");
  popupOpenProject = popup("popupOpenProject");
  FExplorer->CreatePopups();
  FFtp->CreatePopups();
  popupCodeBrowser = popup("popupCodeBrowser");
  popupCodeBrowserOpen = MenuItem(popupCodeBrowser, "popupCodeBrowserOpen", QStringLiteral("Datei öffnen"));
  popupCodeBrowserOpen->setToolTip(QStringLiteral("Gewählte Include-/Require-Datei öffnen"));
  popupCodeBrowserRefresh = MenuItem(popupCodeBrowser, "popupCodeBrowserRefresh", QStringLiteral("&Aktualisieren"),
                                     actionBrowseCode);
  popupCodeBrowserPrint = MenuItem(popupCodeBrowser, "popupCodeBrowserPrint", QStringLiteral("Codebrowser &drucken"));
  popupCodeBrowserPrint->setToolTip(QStringLiteral("Codebrowser-Inhalt ausdrucken"));
  popupDiff = popup("popupDiff");
  popupDiffFile = MenuItem(popupDiff, "popupDiffFile", QStringLiteral("&Datei öffnen"));
  popupDiffCut = MenuItem(popupDiff, "popupDiffCut", QStringLiteral("&Ausschneiden"));
  popupDiffCopy = MenuItem(popupDiff, "popupDiffCopy", QStringLiteral("&Kopieren"));
  popupDiffSelectAll = MenuItem(popupDiff, "popupDiffSelectAll", QStringLiteral("Alles &markieren"));
  FProjects->CreatePopups();
  popupSrcEdit = popup("popupSrcEdit");
  popupUndo = MenuItem(popupSrcEdit, "popupUndo", QStringLiteral("&Rückgängig"));
  popupRedo = MenuItem(popupSrcEdit, "popupRedo", QStringLiteral("&Wiederherstellen"));
  popupSrcEdit->addSeparator();
  popupCut = MenuItem(popupSrcEdit, "popupCut", QStringLiteral("&Ausschneiden"));
  popupCopy = MenuItem(popupSrcEdit, "popupCopy", QStringLiteral("&Kopieren"));
  popupPaste = MenuItem(popupSrcEdit, "popupPaste", QStringLiteral("&Einfügen"));
  popupDelete = MenuItem(popupSrcEdit, "popupDelete", QStringLiteral("&Löschen"));
  popupSelectAll = MenuItem(popupSrcEdit, "popupSelectAll", QStringLiteral("Alles &markieren"));
  popupSrcEdit->addSeparator();
  popupInsert = SubMenu(popupSrcEdit, "popupInsert", QStringLiteral("Code"));
  popupSrcEdit->addMenu(popupInsert);
  popupSelText = SubMenu(popupSrcEdit, "popupSelText", QStringLiteral("Markierter Text"));
  popupSrcEdit->addMenu(popupSelText);
  popupRowInsert = MenuItem(popupSrcEdit, "popupRowInsert", QStringLiteral("Zeilenweise-Ergänzung"), actionRowInsert);
  popupDeleteTag = MenuItem(popupSrcEdit, "popupDeleteTag", QStringLiteral("Tag löschen"), actionDeleteTag);
  popupDeleteTagWithContent = MenuItem(popupSrcEdit, "popupDeleteTagWithContent", QStringLiteral("Tag mit Inhalt löschen"),
                                       actionDeleteTagWithContent);
  popupSrcEdit->addSeparator();
  popupTag = MenuItem(popupSrcEdit, "popupTag", QStringLiteral("HTML-Tag nachschlagen"));
  popupCSSProperty = MenuItem(popupSrcEdit, "popupCSSProperty", QStringLiteral("CSS-Eigenschaft nachschlagen"));
  popupFunction = MenuItem(popupSrcEdit, "popupFunction", QStringLiteral("Funktion nachschlagen"));
  popupDeclaration = MenuItem(popupSrcEdit, "popupDeclaration", QStringLiteral("Deklaration aufrufen"));
  popupFileOpen = MenuItem(popupSrcEdit, "popupFileOpen", QStringLiteral("Datei öffnen"));
  popupFileExecute = MenuItem(popupSrcEdit, "popupFileExecute", QStringLiteral("Ausführen oder Öffnen"));
  popupFileOpenPrograms = SubMenu(popupSrcEdit, "popupFileOpenPrograms", QStringLiteral("Mit Programm öffnen"));
  popupSrcEdit->addMenu(popupFileOpenPrograms);
  popupFileOpenProgramsTopStyle = MenuItem(popupFileOpenPrograms, "popupFileOpenProgramsTopStyle", QStringLiteral("TopStyle"));
  popupFileOpenPrograms->addSeparator();
  popupSrcEdit->addSeparator();
  popupBookmarks = SubMenu(popupSrcEdit, "popupBookmarks", QStringLiteral("Lesezeichen"));
  popupSrcEdit->addMenu(popupBookmarks);
  popupLinesColor = SubMenu(popupSrcEdit, "popupLinesColor", QStringLiteral("Zeilen hervorheben"));
  popupSrcEdit->addMenu(popupLinesColor);
  popupLinesColor->addActions({actionLinesColorA, actionLinesColorB, actionLinesColorC, actionLinesColorD,
                               actionLinesColorStandard});
}
