// The FTP list's popup menu and its copies of a remote file's name, address or markup to the clipboard.
#include "app/uMain.h"
#include "services/uMainDocument.h"
#include "webtools/uFileReference.h"
#include "workspace/FtpEntry.h"
#include "workspace/FtpPaths.h"
#include "workspace/ShellCtrls.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidget>

// Builds the menu once; its items are shown or hidden at each opening. A right click runs
// popupExplorerFTPPopup() for the main items, and opening the copy submenu runs
// popupExplorerFTPCopyPopup(). The copy items all end in ExplorerFTPCopy() and differ by their
// tag.
void TformMain::CreateFtpListPopup() {
  QMenu *menu = popupExplorerFTP;
  popupExplorerFTPRefresh = MenuItem(menu, "popupExplorerFTPRefresh", QStringLiteral("Aktualisieren"));
  popupExplorerFTPOpen = MenuItem(menu, "popupExplorerFTPOpen", QStringLiteral("Datei öffnen"));
  popupExplorerFTPDown = MenuItem(menu, "popupExplorerFTPDown", QStringLiteral("Herunterladen"));
  popupExplorerFTPCopy = new QMenu(QStringLiteral("In Zwischenablage kopieren"), menu);
  popupExplorerFTPCopy->setObjectName(QStringLiteral("popupExplorerFTPCopy"));
  menu->addMenu(popupExplorerFTPCopy);
  menu->addSeparator();
  popupExplorerFTPNewFolder = MenuItem(menu, "popupExplorerFTPNewFolder", QStringLiteral("Neuer Ordner"));
  popupExplorerFTPDelete = MenuItem(menu, "popupExplorerFTPDelete", QStringLiteral("Löschen"));
  popupExplorerFTPRename = MenuItem(menu, "popupExplorerFTPRename", QStringLiteral("Umbenennen"));
  popupExplorerFTPRights = MenuItem(menu, "popupExplorerFTPRights", QStringLiteral("Zugriffsrechte ändern"));
  // The tags are the kinds of the file reference; 7 is the web address.
  const struct {
    QAction *TformMain::*Item;
    const char *Name, *Caption;
    int Tag;
  } copies[] = {
      {&TformMain::popupExplorerFTPCopyFilename, "popupExplorerFTPCopyFilename", "Dateiname kopieren", 0},
      {&TformMain::popupExplorerFTPCopyDomain, "popupExplorerFTPCopyDomain", "Dateiname mit Domain kopieren", 7},
      {&TformMain::popupExplorerFTPCopyLink, "popupExplorerFTPCopyLink", "Link kopieren", 2},
      {&TformMain::popupExplorerFTPCopyImagetag, "popupExplorerFTPCopyImagetag", "Image-Tag kopieren", 3},
      {&TformMain::popupExplorerFTPCopyCSS, "popupExplorerFTPCopyCSS", "CSS-Link kopieren", 4},
      {&TformMain::popupExplorerFTPCopyJavascript, "popupExplorerFTPCopyJavascript", "Javascript-Tag kopieren", 5},
      {&TformMain::popupExplorerFTPCopyIncludeRequire, "popupExplorerFTPCopyIncludeRequire",
       "Include-/Require-Befehl kopieren", 6}};
  // Each table row names the member that receives its action, so the item is created, stored and
  // connected in one pass. Kind 1, the file's contents, has no row here.
  for (const auto &copy : copies) {
    this->*copy.Item = MenuItem(popupExplorerFTPCopy, copy.Name, QString::fromUtf8(copy.Caption));
    // The tag is captured by value because the table is local and gone when the item is clicked.
    connect(this->*copy.Item, &QAction::triggered, this, [this, tag = copy.Tag] { ExplorerFTPCopy(tag); });
  }
  connect(popupExplorerFTPRefresh, &QAction::triggered, this, &TformMain::ExplorerFTPRefresh);
  connect(popupExplorerFTPOpen, &QAction::triggered, this, [this] { Explorer().ExplorerDownload(popupExplorerFTPOpen); });
  connect(popupExplorerFTPDown, &QAction::triggered, this, [this] { Explorer().ExplorerDownload(popupExplorerFTPDown); });
  // New folder and delete go through the explorer's general commands for the right side, while
  // rename and permissions call the FTP methods directly.
  connect(popupExplorerFTPNewFolder, &QAction::triggered, this, [this] { Explorer().ExplorerRightNewFolder(); });
  connect(popupExplorerFTPDelete, &QAction::triggered, this, [this] { Explorer().ExplorerRightDelete(); });
  connect(popupExplorerFTPRename, &QAction::triggered, this, &TformMain::ExplorerFTPRename);
  connect(popupExplorerFTPRights, &QAction::triggered, this, &TformMain::ExplorerFTPRights);
  // This action exists apart from the menu and can fire whatever has the focus; its handler checks
  // that itself.
  connect(actionExplorerFTPCopyDomain, &QAction::triggered, this, &TformMain::actionExplorerFTPCopyDomainExecute);
  connect(popupExplorerFTPCopy, &QMenu::aboutToShow, this, &TformMain::popupExplorerFTPCopyPopup);
  Explorer().listViewExplorerFTP->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Explorer().listViewExplorerFTP, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
    // Has to come before popup(), so that the menu opens with the items that fit the row and the
    // connection. The requested point counts from the viewport, hence the viewport's
    // mapToGlobal().
    popupExplorerFTPPopup();
    popupExplorerFTP->popup(Explorer().listViewExplorerFTP->viewport()->mapToGlobal(point));
  });
}

// With a connection and no selected row, Refresh and New Folder are shown. With a selected row the
// others take their place, Open and Download under further conditions. Without a connection each
// of these items is hidden.
void TformMain::popupExplorerFTPPopup() {
  // May ask about reconnecting, and a new connection can refill the list. The current row is
  // therefore fetched after it, not before.
  const bool connected = EnsureFtpConnected();
  const auto *row = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->currentItem());
  // A row can stay current after its selection is gone, as after a click on the empty area. It
  // then counts as no row.
  if (row && !row->isSelected())
    row = nullptr;
  const bool selected = connected && row;
  // Open and Download depend on the left local list being shown.
  const bool leftShown = !Explorer().listViewExplorerLeft->isHidden();
  popupExplorerFTPRefresh->setVisible(connected && !row);
  popupExplorerFTPNewFolder->setVisible(connected && !row);
  // `selected` is false for a null row, so IsFolder() is not reached without one. Folders can be
  // downloaded but not opened.
  popupExplorerFTPOpen->setVisible(selected && leftShown && !row->IsFolder());
  popupExplorerFTPDown->setVisible(selected && leftShown);
  popupExplorerFTPCopy->menuAction()->setVisible(selected);
  for (QAction *item : {popupExplorerFTPDelete, popupExplorerFTPRename, popupExplorerFTPRights})
    item->setVisible(selected);
}

// Without a domain in the account there is no web address to offer.
void TformMain::popupExplorerFTPCopyPopup() { popupExplorerFTPCopyDomain->setVisible(!FFtpDomain.isEmpty()); }

// Copies for the current row alone, even when several are selected, and leaves the clipboard as it
// was for a folder or without a row.
void TformMain::ExplorerFTPCopy(int tag) {
  const auto *row = static_cast<const TFtpListRow *>(Explorer().listViewExplorerFTP->currentItem());
  if (!row || row->IsFolder())
    return;
  const QString name = row->Entry.Name;
  QString text;
  if (tag == 7) {
    // The menu hides this item without a domain, but the separate action still gets here; it then
    // copies the bare name.
    text = FFtpDomain.isEmpty() ? name : FtpFileUrl(FFtpDomain, FFtpCurrentDir, FFtpStartFolder, name);
  } else {
    TFileReferenceContext context;
    context.IncludeKeyword = FIncludeKeyword;
    // The file is on the server: its bare name is the reference, whatever lies beside the document.
    context.Remote = true;
    // Without an active document the path is empty, and the reference is built as for no document.
    const TMainDocument *document = ActiveDocument();
    text = BuildFileReference(document ? document->DocumentFileName() : QString(), name, tag, context);
  }
  QGuiApplication::clipboard()->setText(text);
}

// Copies the address only while the FTP list itself holds the focus; elsewhere the action does
// nothing.
void TformMain::actionExplorerFTPCopyDomainExecute() {
  if (Explorer().listViewExplorerFTP->hasFocus())
    ExplorerFTPCopy(7);
}
