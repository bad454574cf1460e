// The icons of the main window's commands and items: a table from object name to freedesktop icon name.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

// Gives the main window's actions their theme icons by looking up object names in two tables, and
// sets the picture size of bars, lists and file tabs. ApplyCommandIcons goes over the actions,
// CommandIconName asks the command table and then the item table, and Lookup tries whole names
// before starred families. The object name is the sole link between an action and its row, so
// renaming one without the other can leave the action without a picture, and no error is reported.
// Object names and special icons must be set before ApplyCommandIcons runs.
struct TCommandIcon {
  // Compared with case, so the spelling must be exactly that of the action's object name.
  const char *Name;  // a trailing "*" stands for a numbered or lettered family
  // The icon's name in the theme, not a file path; it reaches ThemeIcon unchanged.
  const char *Icon;
};

// Commands of the action list. Different commands have different pictures;
// only a family (snippet slots, bookmarks, programs, plug-ins, scripts,
// line colours) and two names of one command share one.
const TCommandIcon kActionIcons[] = {
    {"actionNewFile", "document-new"},
    {"actionOpenFile", "document-open"},
    {"actionSaveFile", "document-save"},
    {"actionCloseFile", "document-close"},
    {"actionSaveFileUnder", "document-save-as"},
    {"actionSaveAll", "document-save-all"},
    {"actionCloseAll", "window-close"},
    {"actionRefresh", "document-revert"},
    {"actionOpenWebsite", "document-open-remote"},
    {"actionOpenAnotherName", "document-multiple"},
    {"actionSaveInclusiveFiles", "archive-insert"},
    {"actionExport", "document-export"},
    {"actionBrowserPreviewIE", "internet-web-browser"},
    {"actionBrowserPreviewMOZ", "viewhtml"},
    {"actionCloseBrowserPreview", "view-close"},
    {"actionPrint", "document-print"},
    {"actionPrintSetup", "printer"},
    {"actionPrintPreview", "document-print-preview"},
    {"actionCloseApp", "application-exit"},
    {"actionAdditionalUndo", "edit-undo"},
    {"actionAdditionalRedo", "edit-redo"},
    {"actionDeleteLine", "edit-table-delete-row"},
    {"actionDuplicate", "edit-duplicate"},
    {"actionMoveLineUp", "go-up"},
    {"actionMoveLineDown", "go-down"},
    {"actionUnindent", "format-indent-less"},
    {"actionIndent", "format-indent-more"},
    {"actionGetOther", "code-block"},
    {"actionGotoLine", "go-jump"},
    {"actionSearch", "edit-find"},
    {"actionReplace", "edit-find-replace"},
    {"actionSearchPrevious", "go-up-search"},
    {"actionSearchNext", "go-down-search"},
    {"actionQuickMenu", "application-menu"},
    {"actionImageViewer", "image-x-generic"},
    {"actionCodeLib", "code-class"},
    {"actionMysql", "server-database"},
    {"actionFileDiff", "vcs-diff"},
    {"actionExtrasHtml", "document-new-from-template"},
    {"actionExtrasTable", "insert-table"},
    {"actionExtrasFrame", "view-grid"},
    {"actionExtrasImageMap", "edit-map"},
    {"actionInsertFile", "document-import"},
    {"actionInsertImage", "insert-image"},
    {"actionInsertColor", "color-picker"},
    {"actionInsertCommentA", "edit-comment"},
    {"actionInsertCommentB", "gnumeric-comment-add"},
    {"actionInsertCommentC", "gnumeric-comment-edit"},
    {"actionInsertIncludesFile", "mail-attachment"},
    {"actionInsertIncludesDate", "view-calendar-day"},
    {"actionSelTextTags", "tag"},
    {"actionSelTextUpperCase", "format-text-uppercase"},
    {"actionSelTextLowerCase", "format-text-lowercase"},
    {"actionSelTextToggleCase", "format-text-capitalize"},
    {"actionSelTextReplaceUmlsA", "format-text-symbol"},
    {"actionSelTextReplaceUmlsB", "text-convert-to-regular"},
    {"actionSelTextReplaceAmp", "symbols"},
    {"actionSelTextReplaceQuotes", "format-text-blockquote"},
    {"actionSelTextEscapeA", "escape-direction-all"},
    {"actionSelTextEscapeB", "escape-direction-all"},
    {"actionSelTextEscapeC", "edit-clear"},
    {"actionSelTextEscapeD", "edit-clear"},
    {"actionSelTextEscapeE", "escape-direction-all"},
    {"actionSelTextEscapeF", "edit-clear"},
    {"actionRowInsert", "edit-table-insert-row-below"},
    {"actionProjectNew", "project-development-new-template"},
    {"actionProjectOpen", "project-open"},
    {"actionOpenProject", "project-open"},
    {"actionProjectClose", "project-development-close"},
    {"actionProjectDelete", "project_remove"},
    {"actionProjectOptions", "configure_project"},
    {"actionProjectBrowser", "view-web-browser-dom-tree"},
    {"actionProjectColorTable", "color-management"},
    {"actionProjectTodo", "view-calendar-tasks"},
    {"actionProjectNotice", "view-pim-notes"},
    {"actionProjectBackup", "backup"},
    {"actionProjectIncludes", "view-refresh"},
    {"actionOptions", "configure"},
    {"actionOptionsCode", "code-typedef"},
    {"actionOptionsShortcuts", "configure-shortcuts"},
    {"actionOptionsSearch", "system-search"},
    {"actionOptionsPrograms", "run-build-configure"},
    {"actionOptionsPlugins", "preferences-plugin"},
    {"actionOptionsFavorites", "bookmark-add-folder"},
    {"actionOptionsBars", "configure-toolbars"},
    {"actionInfos", "documentinfo"},
    {"actionExplorer", "system-file-manager"},
    {"actionFeature", "view-sidetree"},
    {"actionChangeWindowStats", "view-fullscreen"},
    {"actionExplorerTile", "view-file-columns"},
    {"actionOptionsFtp", "network-server"},
    {"actionOptionsSql", "database-index"},
    {"actionWordWrap", "text-wrap"},
    {"actionSelection", "select-rectangular"},
    {"actionSelectionInsert", "edit-select-text"},
    {"actionSelectionDelete", "edit-select-none"},
    {"actionSelectionDirect", "edit-select"},
    {"actionSelectionInsertNumbers", "format-list-ordered"},
    {"actionCompletion", "code-context"},
    {"actionParameters", "code-function"},
    {"actionWindowCascade", "window-duplicate"},
    {"actionWindowTileA", "view-split-top-bottom"},
    {"actionWindowTileB", "view-split-left-right"},
    {"actionWindowMax", "window-maximize"},
    {"actionWindowMin", "window-minimize"},
    {"actionWindowTile", "split"},
    {"actionPreviousWindow", "window-previous"},
    {"actionNextWindow", "window-next"},
    {"actionFTP", "upload-media"},
    {"actionAddToClipboardList", "list-add"},
    {"actionHighlighterPrevious", "go-previous"},
    {"actionHighlighterNext", "go-next"},
    {"actionFormat", "format-line-spacing-normal"},
    {"actionType", "character-set"},
    {"actionFilesCheck", "kt-check-data"},
    {"actionHTMLCheck", "dialog-xml-editor"},
    {"actionHTMLOptimize", "document-cleanup"},
    {"actionPHPCheck", "debug-run"},
    {"actionPHPOptimize", "refactor"},
    {"actionCSSCheck", "tools-check-spelling"},
    {"actionCSSOptimize", "run-clean"},
    {"actionBrowseCode", "refreshstructure"},
    {"actionEditorCodeCompletion", "quickopen"},
    {"actionEditorParameters", "quickopen-function"},
    {"actionEditorAutoComplete", "autocorrection"},
    {"actionBookmarksGoto_*", "bookmarks"},
    {"actionBookmarksSet_*", "bookmark-new"},
    {"actionLinesColor*", "format-fill-color"},
    {"actionLinesColorStandard", "edit-clear-all"},
    {"actionProgram*", "system-run"},
    {"actionPlugin*", "plugins"},
    {"actionScript*", "text-x-script"},
    {"actionSearchCode", "filegrep"},
    {"actionSearchCodebrowser", "projectgrep"},
    {"actionSearchFunctions", "quickopen-class"},
    {"actionDeclarationFileColor", "go-jump-declaration"},
    {"actionDeleteTag", "tag-delete"},
    {"actionDeleteTagWithContent", "xml-node-delete"},
    {"actionInsert*", "insert-text"},
    {"actionFontSizeMinus", "format-font-size-less"},
    {"actionFontSizePlus", "format-font-size-more"},
    {"actionExplorerCopyFilename", "edit-copy-path"},
    {"actionExplorerCopyFilecontent", "edit-clone"},
    {"actionExplorerCopyLink", "edit-link"},
    {"actionExplorerCopyImagetag", "x-shape-image"},
    {"actionExplorerCopyCSS", "text-css"},
    {"actionExplorerFTPCopyDomain", "globe"},
    {"actionHelp", "help-contents"},
};

// Toolbar and menu items that run no command of the action list; items that
// run one show its picture.
const TCommandIcon kItemIcons[] = {
    {"barEditUndo", "edit-undo"},
    {"barEditUndoList", "edit-undo-history"},
    {"barEditRedo", "edit-redo"},
    {"barEditRedoList", "view-history"},
    {"barEditCut", "edit-cut"},
    {"barEditCopy", "edit-copy"},
    {"barEditPaste", "edit-paste"},
    {"barEditGotoLine", "go-jump"},
    {"barOptionsLinesColor", "format-fill-color"},
    {"barOptionsBookmarks", "bookmarks"},
    {"barOptionsBookmarksSet", "bookmark-new"},
    {"barOptionsBookmarksGoto", "bookmarks"},
    {"barOptionsBookmarksDeleteAll", "bookmark-remove"},
    {"barExtrasPlugins", "plugins"},
    {"barInsertCode", "insert-text"},
    {"barInsertSelText", "edit-select-text"},
    {"barProgramsTopStyle", "text-css"},
    {"barToolOpenLatestFilesClear", "edit-clear-history"},
    {"menuFileLatestFilesClear", "edit-clear-history"},
    {"menuFileNewHtml", "text-html"},
    {"menuFileNewPHP", "application-x-php"},
    {"menuFileNewCss", "text-css"},
    {"menuFileNewJavascript", "application-javascript"},
    {"menuFileNewSmarty", "application-vnd.oasis.opendocument.web-template"},
    {"menuFileNewSql", "text-x-sql"},
    {"menuFileNewXml", "text-xml"},
    {"menuFileNewIni", "application-x-desktop"},
    {"popupUndo", "edit-undo"},
    {"popupRedo", "edit-redo"},
    {"popupCut", "edit-cut"},
    {"popupCopy", "edit-copy"},
    {"popupPaste", "edit-paste"},
    {"popupDelete", "edit-delete"},
    {"popupSelectAll", "edit-select-all"},
    {"popupFilesReload", "document-revert"},
    {"popupFilesSave", "document-save"},
    {"popupFilesSaveAs", "document-save-as"},
    {"popupFilesClose", "document-close"},
    {"popupFilesCloseOthers", "tab-close-other"},
    {"popupFilesFTP", "upload-media"},
    {"popupFilesProperties", "document-properties"},
    {"barExplorerLeftDrivesUp", "go-up"},
    {"barExplorerRightDrivesUp", "go-up"},
    {"barExplorerRightDrivesButtonConnect", "network-connect"},
    {"barExplorerRightDrivesButtonDisconnect", "network-disconnect"},
    {"barExplorerLeftDrivesPath", "folder-open"},
    {"barExplorerRightDrivesPath", "folder-open"},
    {"barExplorerLeftDrivesViewMode", "view-choose"},
    {"barExplorerRightDrivesViewMode", "view-choose"},
    {"barExplorerLeftSpecials", "tools"},
    {"barExplorerRightSpecials", "tools"},
    {"barExplorerMiddleDown", "download"},
    {"barExplorerMiddleUp", "upload-media"},
    {"barExplorerMiddleAbort", "process-stop"},
    {"barExplorerMiddleMode", "format-text-code"},
    {"barExplorerMiddleView", "view-list-details"},
};

// "actionInsert*" covers actionInsert0 to actionInsert49, "actionBookmarksGoto_*"
// the ten bookmarks, "actionLinesColor*" the four colours A to D.
bool FamilyMatches(const QString &pattern, const QString &name) {
  // Cuts off the last character, whatever it is: "actionPlugin*" becomes "actionPlugin". The
  // caller has to make sure that it is the star, and a star anywhere else in the pattern would be
  // taken literally.
  const QString prefix = pattern.chopped(1);
  // A name that is just the prefix is refused here. Without this check a bare "actionPlugin" would
  // leave an empty rest, and all_of answers true for an empty range, so it would count as a member
  // of the family.
  if (!name.startsWith(prefix) || name.size() == prefix.size())
    return false;
  // The view points into the name without copying it, which is fine as long as it is used within
  // this call.
  const QStringView rest = QStringView(name).mid(prefix.size());
  // One capital letter is enough: "actionLinesColorB" leaves "B" and matches.
  // "actionLinesColorStandard" leaves "Standard", which is longer, goes on to the digit test and
  // fails there.
  if (rest.size() == 1 && rest[0].isUpper())
    return true;
  // "actionInsert12" leaves "12" and matches, while "actionInsertFile" leaves "File" and does not.
  // This keeps a command with a name of its own from taking the family's picture just because it
  // begins alike. The number itself is not limited, so a further slot such as "actionInsert50"
  // would match without a change to the table.
  return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c.isDigit(); });
}

// The table is taken by reference to an array, so N comes from its declaration. Rows can be added
// or removed without keeping a count or an end mark.
template <std::size_t N>
QString Lookup(const TCommandIcon (&table)[N], const QString &name) {
  // Whole names are tried over the complete table first, so a row of its own beats a family
  // wherever it stands: "actionLinesColorStandard" gets "edit-clear-all" although
  // "actionLinesColor*" comes before it. If a name were listed twice, the earlier row would win.
  for (const TCommandIcon &entry : table)
    if (name == QLatin1String(entry.Name))
      return QLatin1String(entry.Icon);
  // The second round looks at the starred rows, and again the first match wins. Two families that
  // could both match a name would therefore depend on their order in the table.
  // "actionBookmarksGoto_3" has no row of its own and ends here with "bookmarks".
  for (const TCommandIcon &entry : table) {
    const QLatin1String pattern(entry.Name);
    // The test for the star must come first, because FamilyMatches removes the last character
    // without looking at it. Rows without a star had their turn in the first round and are
    // skipped.
    if (pattern.endsWith(QLatin1Char('*')) && FamilyMatches(pattern, name))
      return QLatin1String(entry.Icon);
  }
  // Empty means that no row fits, and both callers read it that way. A row must therefore not have
  // an empty icon: in the command table it would look like a miss and send the search on to the
  // item table.
  return QString();
}

}  // namespace

// Both rounds of the command table run before the item table is asked. "actionPlugin7" is settled
// in the first table as "plugins"; "barEditCut" finds nothing there and gets "edit-cut" from the
// second.
QString TformMain::CommandIconName(const QString &objectName) {
  const QString name = Lookup(kActionIcons, objectName);
  // A name found in both tables takes the command's picture.
  return name.isEmpty() ? Lookup(kItemIcons, objectName) : name;
}

void TformMainBuilder::ApplyCommandIcons(TformMain &m) {
  // The search goes through all levels below the frame, so actions owned by menus and bars are
  // reached as well. It covers the actions that exist at this moment; one made later needs its
  // icon from whoever makes it, or another run, which passes over those that already have one.
  for (QAction *item : m.findChildren<QAction *>()) {
    // An item given an icon already keeps it. Asked with isNull(), a theme icon would look for
    // its picture files now; an icon never given has no cache key.
    if (item->icon().cacheKey() != 0 || item->objectName().isEmpty())
      continue;
    const QString name = TformMain::CommandIconName(item->objectName());
    // Without a row the action is left untouched and shows its text alone, instead of being given
    // an icon with no picture.
    if (!name.isEmpty())
      item->setIcon(ThemeIcon(name));
  }
}

// Switches between the small and the big pictures. The flag chooses the image list that gives the
// size, and also whether the main bars show captions, so the two change together.
void TformMain::ApplyImageSize(bool big) {
  // The size is read from the image list and not written here as a number, so bars, lists and tabs
  // follow when the list's size changes.
  const QSize size = (big ? imageListBig : imageList).IconSize();
  // Every toolbar below the frame gets the size, but just the seven bars named in the next loop
  // change their button style. Other bars keep the style they were given.
  for (QToolBar *bar : findChildren<QToolBar *>())
    bar->setIconSize(size);
  // The ribbon pages show images above captions; the classic bars images only.
  for (QToolBar *bar : {barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins})
    bar->setToolButtonStyle(big ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  // These lists are fetched through the explorer and projects controllers and used without a
  // check, so both controllers and their lists must exist before the size is applied.
  for (QTreeWidget *list : {Explorer().listViewExplorerOpenedFiles, Projects().listViewProjects, Explorer().listViewExplorerFTP})
    list->setIconSize(size);
  tabControlFiles->setIconSize(size);
}
