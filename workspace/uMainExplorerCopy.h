// File references to the clipboard from the explorer: the shell lists' submenu, the thumbnails' items and the five copy commands.
#pragma once

class QMenu;
class QString;
class TformMain;
class TShellListView;

// `filePath` as the active document refers to it, by `kind` 0 to 6 (path,
// contents, link, img tag, stylesheet link, script tag, include call), onto the clipboard.
void CopyFileReference(TformMain &main, const QString &filePath, int kind);
// The selected file of a shell list; nothing for a folder or without a selection.
void ExplorerCopy(TformMain &main, TShellListView *list, int tag);
// The selected picture of the thumbnail view as path (0), link (2) or img tag (3).
void ExplorerThumbnailCopy(TformMain &main, int tag);
// The five copy commands act on the focused list: a shell list, the thumbnails or the FTP list.
void actionExplorerCopyExecute(TformMain &main, int kind);
// The submenus "In Zwischenablage kopieren" of the shell lists' popup and of the thumbnails' popup.
QMenu *ExplorerCopyMenu(const TformMain &main);
QMenu *ThumbnailsCopyMenu(const TformMain &main);
// Their items' tags are the kinds; made with the panel's other popup items.
void ConnectExplorerCopy(TformMain &main);
