// The main window's commands: every action, menu, menu item, toolbar,
// toolbar item and popup menu, by the names the language files, the
// shortcuts file and the toolbar file key on.
#pragma once

#include <QList>

// Gathers the main window's commands and their menus, toolbars and input fields as plain pointers
// that start as null. The frame fills them in, and TformMain::ActivateButtons then switches many
// of them without checking for null, so they have to be created before its first call. The struct
// deletes nothing, and a copy would share the same objects. Since it holds only pointers, these
// forward declarations are enough here, but code that calls into an object needs the full Qt
// header.
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolBar;

// The frame holds these as its own members (it derives from this struct), so
// the commands are reached as main.actionSaveFile; the frame creates them.
struct TMainCommands {
  // Every command, in the order of the shortcuts file.
  QList<QAction *> actionList;
  // Each name needs its own star and its own nullptr. Without the star the member would be a
  // QAction object, which can't compile with only the forward declaration, and without the nullptr
  // it would start with an indeterminate value.
  QAction *actionNewFile = nullptr, *actionOpenFile = nullptr, *actionSaveFile = nullptr, *actionCloseFile = nullptr;
  QAction *actionSaveFileUnder = nullptr, *actionSaveAll = nullptr, *actionCloseAll = nullptr, *actionRefresh = nullptr;
  QAction *actionOpenWebsite = nullptr, *actionOpenAnotherName = nullptr, *actionSaveInclusiveFiles = nullptr, *actionExport = nullptr;
  // The two browser preview commands are enabled only while an editor is shown and the matching
  // FPreview flag is set. Their toolbar items, barOptionsBrowserPreviewIE and
  // barOptionsBrowserPreviewMOZ, are switched by the same test, so a change to one side has to be
  // made to the other.
  QAction *actionBrowserPreviewIE = nullptr, *actionBrowserPreviewMOZ = nullptr, *actionCloseBrowserPreview = nullptr, *actionPrint = nullptr;
  QAction *actionPrintSetup = nullptr, *actionPrintPreview = nullptr, *actionCloseApp = nullptr, *actionAdditionalUndo = nullptr;
  QAction *actionAdditionalRedo = nullptr, *actionDeleteLine = nullptr, *actionDuplicate = nullptr, *actionMoveLineUp = nullptr;
  QAction *actionMoveLineDown = nullptr, *actionUnindent = nullptr, *actionIndent = nullptr, *actionGetOther = nullptr;
  // actionGotoLine also runs from the status bar: a click on panel 1 triggers it, provided a
  // document is active.
  QAction *actionGotoLine = nullptr, *actionSearch = nullptr, *actionReplace = nullptr, *actionSearchPrevious = nullptr;
  QAction *actionSearchNext = nullptr, *actionQuickMenu = nullptr, *actionImageViewer = nullptr, *actionCodeLib = nullptr;
  QAction *actionMysql = nullptr, *actionFileDiff = nullptr, *actionExtrasHtml = nullptr, *actionExtrasTable = nullptr;
  // The kind of object stored in actionInsertFile and actionInsertImage matters. If it is a
  // TCommandAction, the button on the code page is enabled only while the command has work; with a
  // plain QAction the button just follows the editor.
  QAction *actionExtrasFrame = nullptr, *actionExtrasImageMap = nullptr, *actionInsertFile = nullptr, *actionInsertImage = nullptr;
  // These four drive buttonColor and the three comment buttons by the same HasWork test as the
  // file and image commands.
  QAction *actionInsertColor = nullptr, *actionInsertCommentA = nullptr, *actionInsertCommentB = nullptr, *actionInsertCommentC = nullptr;
  QAction *actionInsertIncludesFile = nullptr, *actionInsertIncludesDate = nullptr, *actionSelTextTags = nullptr, *actionSelTextUpperCase = nullptr;
  QAction *actionSelTextLowerCase = nullptr, *actionSelTextToggleCase = nullptr, *actionSelTextReplaceUmlsA = nullptr, *actionSelTextReplaceUmlsB = nullptr;
  QAction *actionSelTextReplaceAmp = nullptr, *actionSelTextReplaceQuotes = nullptr, *actionSelTextEscapeA = nullptr, *actionSelTextEscapeB = nullptr;
  QAction *actionSelTextEscapeC = nullptr, *actionSelTextEscapeD = nullptr, *actionSelTextEscapeE = nullptr, *actionSelTextEscapeF = nullptr;
  QAction *actionRowInsert = nullptr, *actionProjectNew = nullptr, *actionProjectOpen = nullptr, *actionProjectClose = nullptr;
  QAction *actionProjectDelete = nullptr, *actionProjectOptions = nullptr, *actionProjectBrowser = nullptr, *actionProjectColorTable = nullptr;
  QAction *actionProjectTodo = nullptr, *actionProjectNotice = nullptr, *actionProjectBackup = nullptr, *actionProjectIncludes = nullptr;
  QAction *actionOptions = nullptr, *actionOptionsCode = nullptr, *actionOptionsShortcuts = nullptr, *actionOptionsSearch = nullptr;
  QAction *actionOptionsPrograms = nullptr, *actionOptionsPlugins = nullptr, *actionOptionsFavorites = nullptr, *actionOptionsBars = nullptr;
  QAction *actionInfos = nullptr, *actionExplorer = nullptr, *actionFeature = nullptr, *actionChangeWindowStats = nullptr;
  QAction *actionExplorerTile = nullptr, *actionOptionsFtp = nullptr, *actionOptionsSql = nullptr, *actionWordWrap = nullptr;
  QAction *actionSelection = nullptr, *actionSelectionInsert = nullptr, *actionSelectionDelete = nullptr, *actionSelectionDirect = nullptr;
  QAction *actionSelectionInsertNumbers = nullptr, *actionCompletion = nullptr, *actionParameters = nullptr, *actionWindowCascade = nullptr;
  QAction *actionWindowTileA = nullptr, *actionWindowTileB = nullptr, *actionWindowMax = nullptr, *actionWindowMin = nullptr;
  QAction *actionWindowTile = nullptr, *actionPreviousWindow = nullptr, *actionNextWindow = nullptr, *actionFTP = nullptr;
  QAction *actionAddToClipboardList = nullptr, *actionHighlighterPrevious = nullptr, *actionHighlighterNext = nullptr, *actionFormat = nullptr;
  QAction *actionType = nullptr, *actionFilesCheck = nullptr, *actionHTMLCheck = nullptr, *actionHTMLOptimize = nullptr;
  QAction *actionPHPCheck = nullptr, *actionPHPOptimize = nullptr, *actionCSSCheck = nullptr, *actionCSSOptimize = nullptr;
  QAction *actionBrowseCode = nullptr, *actionEditorCodeCompletion = nullptr, *actionEditorParameters = nullptr, *actionEditorAutoComplete = nullptr;
  // The digits run from 1 to 9 and end with 0, so position and digit differ: actionBookmarksGoto_1
  // comes first and actionBookmarksGoto_0 tenth. The Set commands follow the same order.
  QAction *actionBookmarksGoto_1 = nullptr, *actionBookmarksGoto_2 = nullptr, *actionBookmarksGoto_3 = nullptr, *actionBookmarksGoto_4 = nullptr;
  QAction *actionBookmarksGoto_5 = nullptr, *actionBookmarksGoto_6 = nullptr, *actionBookmarksGoto_7 = nullptr, *actionBookmarksGoto_8 = nullptr;
  QAction *actionBookmarksGoto_9 = nullptr, *actionBookmarksGoto_0 = nullptr, *actionBookmarksSet_1 = nullptr, *actionBookmarksSet_2 = nullptr;
  QAction *actionBookmarksSet_3 = nullptr, *actionBookmarksSet_4 = nullptr, *actionBookmarksSet_5 = nullptr, *actionBookmarksSet_6 = nullptr;
  QAction *actionBookmarksSet_7 = nullptr, *actionBookmarksSet_8 = nullptr, *actionBookmarksSet_9 = nullptr, *actionBookmarksSet_0 = nullptr;
  QAction *actionLinesColorA = nullptr, *actionLinesColorB = nullptr, *actionLinesColorC = nullptr, *actionLinesColorD = nullptr;
  // Programs, plugins and scripts have ten commands each, numbered 0 to 9. Unlike the bookmarks
  // they start at 0, so here number and position agree.
  QAction *actionLinesColorStandard = nullptr, *actionProgram0 = nullptr, *actionProgram1 = nullptr, *actionProgram2 = nullptr;
  QAction *actionProgram3 = nullptr, *actionProgram4 = nullptr, *actionProgram5 = nullptr, *actionProgram6 = nullptr;
  QAction *actionProgram7 = nullptr, *actionProgram8 = nullptr, *actionProgram9 = nullptr, *actionPlugin0 = nullptr;
  QAction *actionPlugin1 = nullptr, *actionPlugin2 = nullptr, *actionPlugin3 = nullptr, *actionPlugin4 = nullptr;
  QAction *actionPlugin5 = nullptr, *actionPlugin6 = nullptr, *actionPlugin7 = nullptr, *actionPlugin8 = nullptr;
  QAction *actionPlugin9 = nullptr, *actionScript0 = nullptr, *actionScript1 = nullptr, *actionScript2 = nullptr;
  QAction *actionScript3 = nullptr, *actionScript4 = nullptr, *actionScript5 = nullptr, *actionScript6 = nullptr;
  QAction *actionScript7 = nullptr, *actionScript8 = nullptr, *actionScript9 = nullptr, *actionSearchCode = nullptr;
  QAction *actionSearchCodebrowser = nullptr, *actionSearchFunctions = nullptr, *actionDeclarationFileColor = nullptr, *actionDeleteTag = nullptr;
  // The insert commands run from 0 to 49, fifty in all. They are separate members, not an array,
  // so a number can't select one directly; a loop has to go through a list of pointers.
  QAction *actionDeleteTagWithContent = nullptr, *actionInsert0 = nullptr, *actionInsert1 = nullptr, *actionInsert2 = nullptr;
  QAction *actionInsert3 = nullptr, *actionInsert4 = nullptr, *actionInsert5 = nullptr, *actionInsert6 = nullptr;
  QAction *actionInsert7 = nullptr, *actionInsert8 = nullptr, *actionInsert9 = nullptr, *actionInsert10 = nullptr;
  QAction *actionInsert11 = nullptr, *actionInsert12 = nullptr, *actionInsert13 = nullptr, *actionInsert14 = nullptr;
  QAction *actionInsert15 = nullptr, *actionInsert16 = nullptr, *actionInsert17 = nullptr, *actionInsert18 = nullptr;
  QAction *actionInsert19 = nullptr, *actionInsert20 = nullptr, *actionInsert21 = nullptr, *actionInsert22 = nullptr;
  QAction *actionInsert23 = nullptr, *actionInsert24 = nullptr, *actionInsert25 = nullptr, *actionInsert26 = nullptr;
  QAction *actionInsert27 = nullptr, *actionInsert28 = nullptr, *actionInsert29 = nullptr, *actionInsert30 = nullptr;
  QAction *actionInsert31 = nullptr, *actionInsert32 = nullptr, *actionInsert33 = nullptr, *actionInsert34 = nullptr;
  QAction *actionInsert35 = nullptr, *actionInsert36 = nullptr, *actionInsert37 = nullptr, *actionInsert38 = nullptr;
  QAction *actionInsert39 = nullptr, *actionInsert40 = nullptr, *actionInsert41 = nullptr, *actionInsert42 = nullptr;
  QAction *actionInsert43 = nullptr, *actionInsert44 = nullptr, *actionInsert45 = nullptr, *actionInsert46 = nullptr;
  QAction *actionInsert47 = nullptr, *actionInsert48 = nullptr, *actionInsert49 = nullptr, *actionFontSizeMinus = nullptr;
  QAction *actionFontSizePlus = nullptr, *actionExplorerCopyFilename = nullptr, *actionExplorerCopyFilecontent = nullptr, *actionExplorerCopyLink = nullptr;
  QAction *actionExplorerCopyImagetag = nullptr, *actionExplorerCopyCSS = nullptr, *actionExplorerFTPCopyDomain = nullptr;

  // Commands outside the shortcut list.
  QAction *actionHelp = nullptr, *actionOpenProject = nullptr;

  // The editor's popup menu, the overview ruler's popup and the program submenus.
  QMenu *popupInsert = nullptr, *popupSelText = nullptr, *popupFileOpenPrograms = nullptr, *popupBookmarks = nullptr,
        *popupLinesColor = nullptr;
  // These entries are objects of their own, apart from the menu and toolbar items of similar name.
  // ActivateButtons switches barEditUndo and barEditPaste, for example, but leaves popupUndo and
  // popupPaste as they are.
  QAction *popupUndo = nullptr, *popupRedo = nullptr, *popupCut = nullptr, *popupCopy = nullptr, *popupPaste = nullptr,
          *popupDelete = nullptr, *popupSelectAll = nullptr, *popupRowInsert = nullptr, *popupDeleteTag = nullptr,
          *popupDeleteTagWithContent = nullptr, *popupTag = nullptr, *popupCSSProperty = nullptr,
          *popupFunction = nullptr, *popupDeclaration = nullptr, *popupFileOpen = nullptr, *popupFileExecute = nullptr,
          *popupFileOpenProgramsTopStyle = nullptr, *popupClipboardList = nullptr;
  // The ribbon view's bar.
  QToolBar *barRibbons = nullptr;
  // Menus of the menu bar and their submenus.
  QMenu *menuFile = nullptr, *menuFileNew = nullptr, *menuFileLatest = nullptr, *menuFileFormatType = nullptr;
  // menuFileFormat and menuFileType also open on their own from the status bar, at panels 2 and 3.
  // The entry for menuFileBrowserPreview is hidden whenever no editor is shown, and so is the
  // whole Edit menu.
  QMenu *menuFileFormat = nullptr, *menuFileType = nullptr, *menuFileBrowserPreview = nullptr, *menuEdit = nullptr;
  // The entries of menuEditInsertCode and menuEditIncludes follow the editor in both directions.
  // That of menuEditSelText is only switched off by ActivateButtons, so enabling it again takes a
  // separate step.
  QMenu *menuEditDelete = nullptr, *menuEditSelText = nullptr, *menuEditInsertCode = nullptr, *menuEditIncludes = nullptr;
  // The order of menuExtras is part of its behaviour. ActivateButtons shows and hides its entries
  // by index, from 10 up to the last four, so an entry put in among the first ten pushes the old
  // tenth one into the switched range.
  QMenu *menuProject = nullptr, *menuProjectLatest = nullptr, *menuExtras = nullptr, *menuExtrasPrograms = nullptr;
  // The scripts entry needs an editor, while the Window menu is also there for notes and
  // disappears only in the empty state.
  QMenu *menuExtrasScripts = nullptr, *menuOptions = nullptr, *menuOptionsBarsBars = nullptr, *menuWindow = nullptr;
  QMenu *menuHelp = nullptr, *menuHelpWebsites = nullptr;
  // Menu items (each runs its command's action).
  QAction *menuFileNewHtml = nullptr, *menuFileNewPHP = nullptr, *menuFileNewCss = nullptr, *menuFileNewJavascript = nullptr;
  QAction *menuFileNewSmarty = nullptr, *menuFileNewSql = nullptr, *menuFileNewXml = nullptr, *menuFileNewIni = nullptr;
  QAction *menuFileNewMore = nullptr, *menuFileOpen = nullptr, *menuFileLatestFilesClear = nullptr, *menuFileOpenAnotherName = nullptr;
  // menuFileSave carries state as well as showing it. ActivateButtons reads back its visible and
  // enabled flags, and keeps that result when an editor is shown but no document is active. Code
  // that changes either flag therefore affects the next call.
  QAction *menuFileOpenRefresh = nullptr, *menuFileSave = nullptr, *menuFileSaveUnder = nullptr, *menuFileSaveAll = nullptr;
  // Close is available for the editor and for notes. Close All and Close Others also need a second
  // document before they are shown, so the document count has to be up to date when the state is
  // switched.
  QAction *menuFileSaveInclusiveFiles = nullptr, *menuFileClose = nullptr, *menuFileCloseAll = nullptr, *menuFileCloseOthers = nullptr;
  QAction *menuFileExport = nullptr, *menuFileFormatWindows = nullptr, *menuFileFormatUnix = nullptr, *menuFileFormatMac = nullptr;
  QAction *menuFileTypeNormal = nullptr, *menuFileTypeUtf8 = nullptr, *menuFileTypeUtf8BOM = nullptr, *menuFileTypeUtf16Le = nullptr;
  QAction *menuFileTypeUtf16Be = nullptr, *menuFileBrowserPreviewIE = nullptr, *menuFileBrowserPreviewMOZ = nullptr, *menuFilePrint = nullptr;
  QAction *menuFilePrintPreview = nullptr, *menuFilePrintSetup = nullptr, *menuFileExit = nullptr, *menuEditUndo = nullptr;
  QAction *menuEditRedo = nullptr, *menuEditUndoList = nullptr, *menuEditRedoList = nullptr, *menuEditPaste = nullptr;
  // Three different rules meet here: menuEditSelectAll follows the editor, menuEditRowInsert is
  // only switched off with it, and menuProjectFileAdd needs an open project as well.
  QAction *menuEditSelectAll = nullptr, *menuEditRowInsert = nullptr, *menuProjectFileAdd = nullptr, *menuProjectBackup = nullptr;
  QAction *menuEditCut = nullptr, *menuEditCopy = nullptr;
  QAction *menuProjectBrowser = nullptr, *menuProjectClose = nullptr, *menuProjectColor = nullptr, *menuProjectDelete = nullptr;
  QAction *menuProjectIncludes = nullptr, *menuProjectNotice = nullptr, *menuProjectOptions = nullptr, *menuProjectTodo = nullptr;
  // Without an editor these four disappear from the menu, whereas barExtrasHtml and its neighbours
  // on the toolbar stay visible and are only disabled, so the toolbar keeps its layout.
  QAction *menuExtrasHtml = nullptr, *menuExtrasTable = nullptr, *menuExtrasFrame = nullptr, *menuExtrasImageMap = nullptr;
  QAction *menuExtrasImageViewer = nullptr, *menuExtrasFileDiff = nullptr, *menuExtrasProgramsTopStyle = nullptr, *menuOptionsInfos = nullptr;
  QAction *menuOptionsFeature = nullptr, *menuOptionsExplorer = nullptr, *menuOptionsSql = nullptr, *menuWindowCascade = nullptr;
  QAction *menuWindowTileA = nullptr, *menuWindowTileB = nullptr, *menuWindowMax = nullptr, *menuWindowMin = nullptr;
  QAction *menuWindowTile = nullptr, *menuWindowTileMode = nullptr, *menuWindowPrevious = nullptr, *menuWindowNext = nullptr;
  QAction *menuWindowsMDI = nullptr, *menuHelpFile = nullptr, *menuHelpHelps = nullptr, *menuHelpWebsitesMorvanti = nullptr;
  QAction *menuHelpWebsitesCommunity = nullptr, *menuHelpWebsitesSpacerA = nullptr, *menuHelpUpdate = nullptr, *menuHelpDonation = nullptr;
  QAction *menuHelpAbout = nullptr;
  // Toolbars.
  QToolBar *barTool = nullptr, *barEdit = nullptr, *barOptions = nullptr, *barExtras = nullptr;
  // The buttons on barPlugins and barScripts are switched by walking each bar's own actions. A
  // button added later needs no member here, but it keeps its initial state until the next
  // ActivateButtons call.
  QToolBar *barInsert = nullptr, *barPrograms = nullptr, *barPlugins = nullptr, *barScripts = nullptr;
  QToolBar *barFiles = nullptr;
  // Toolbar items.
  QAction *barToolNew = nullptr, *barToolOpen = nullptr, *barToolOpenLatestFilesClear = nullptr, *barToolSave = nullptr;
  // Save All and Save Under work for the editor and for notes, while the print items need the
  // editor. Neither depends on whether the text was modified; that test applies to barToolSave.
  QAction *barToolSaveAll = nullptr, *barToolSaveUnder = nullptr, *barToolPrint = nullptr, *barToolPrintPreview = nullptr;
  // barEditUndo is enabled whenever an editor is shown, with no check for a step to undo.
  // barEditUndoList isn't switched along with it.
  QAction *barToolPrintSetup = nullptr, *barEditUndo = nullptr, *barEditUndoList = nullptr, *barEditRedo = nullptr;
  // Cut and Copy are switched off when the editor goes but not on when it comes back; Paste
  // follows the editor both ways.
  QAction *barEditRedoList = nullptr, *barEditCut = nullptr, *barEditCopy = nullptr, *barEditPaste = nullptr;
  QAction *barEditIndent = nullptr, *barEditUnindent = nullptr, *barEditGotoLine = nullptr, *barOptionsWordWrap = nullptr;
  QAction *barOptionsSelection = nullptr, *barOptionsSelectionDirect = nullptr, *barOptionsLinesColor = nullptr, *barOptionsBookmarks = nullptr;
  QAction *barOptionsBookmarksSet = nullptr, *barOptionsBookmarksGoto = nullptr, *barOptionsBookmarksDeleteAll = nullptr, *barOptionsBrowserPreviewIE = nullptr;
  QAction *barOptionsBrowserPreviewMOZ = nullptr, *barExtrasHtml = nullptr, *barExtrasTable = nullptr, *barExtrasFrame = nullptr;
  // barExtrasImageMap and barExtrasPlugins need an editor. barExtrasFileDiff and barExtrasImage
  // aren't touched by the switch and stay as they are in the empty state too.
  QAction *barExtrasImageMap = nullptr, *barExtrasFileDiff = nullptr, *barExtrasImage = nullptr, *barExtrasPlugins = nullptr;
  QAction *barInsertCode = nullptr, *barInsertColor = nullptr, *barInsertImage = nullptr, *barInsertFile = nullptr;
  // The comment items follow the editor both ways, but barInsertSelText is only switched off, in
  // step with buttonSelText and the entry of menuEditSelText.
  QAction *barInsertCommentA = nullptr, *barInsertCommentB = nullptr, *barInsertCommentC = nullptr, *barInsertSelText = nullptr;
  QAction *barProgramsTopStyle = nullptr;
  // Popup menus.
  QMenu *popupFiles = nullptr, *popupClipboard = nullptr, *popupSysTray = nullptr, *popupNewFile = nullptr;
  QMenu *popupOpenFile = nullptr, *popupOpenProject = nullptr;
  QMenu *popupCodeBrowser = nullptr;
  QMenu *popupDiff = nullptr;
  QMenu *popupSrcEdit = nullptr;
  // Popup menu items.
  QAction *popupFilesReload = nullptr, *popupFilesSave = nullptr, *popupFilesSaveAs = nullptr, *popupFilesClose = nullptr;
  QAction *popupFilesCloseOthers = nullptr, *popupFilesCloseAll = nullptr, *popupFilesFTP = nullptr, *popupFilesNormal = nullptr;
  QAction *popupFilesMaximize = nullptr, *popupFilesMinimize = nullptr, *popupFilesProperties = nullptr, *popupFilesName = nullptr;
  QAction *popupClipboardCopy = nullptr, *popupClipboardRefresh = nullptr, *popupClipboardClear = nullptr, *popupSysTrayShow = nullptr;
  // Of these three, only popupCodeBrowserPrint is changed by ActivateButtons, which enables it
  // with the first editor shown and doesn't disable it afterwards.
  QAction *popupCodeBrowserOpen = nullptr, *popupCodeBrowserRefresh = nullptr, *popupCodeBrowserPrint = nullptr;
  QAction *popupDiffFile = nullptr, *popupDiffCut = nullptr;
  QAction *popupDiffCopy = nullptr, *popupDiffSelectAll = nullptr;
  // Entry 0 is what the box shows when no editor is open, so the order in which entries are added
  // matters.
  QComboBox *barOptionsHighlighter = nullptr;
  // Holds the line number as text. ActivateButtons writes "1" into it each time, so it can't be
  // used to keep a value across a change of state.
  QLineEdit *barEditLine = nullptr;
};
