// File references to the clipboard from the explorer: the shell lists' submenu, the thumbnails' items and the five copy commands.
#pragma once

class QMenu;
class TExplorerController;
class TShellListView;

// The selected file of a shell list; nothing for a folder or without a selection.
void ExplorerCopy(TExplorerController &explorer, TShellListView *list, int tag);
// The selected picture of the thumbnail view as path (0), link (2) or img tag (3).
void ExplorerThumbnailCopy(TExplorerController &explorer, int tag);
// The five copy commands act on the focused list: a shell list, the thumbnails or the FTP list.
void actionExplorerCopyExecute(TExplorerController &explorer, int kind);
// The submenus "In Zwischenablage kopieren" of the shell lists' popup and of the thumbnails' popup.
QMenu *ExplorerCopyMenu(const TExplorerController &explorer);
QMenu *ThumbnailsCopyMenu(const TExplorerController &explorer);
// Their items' tags are the kinds; made with the panel's other popup items.
void ConnectExplorerCopy(TExplorerController &explorer);
