// The explorer panel: its controls, views, view styles, transfer mode, favourites, path boxes and split.
#include "workspace/ExplorerController.h"

#include "platform/shell/ShellOpen.h"
#include "services/widgets/hvImageListView.h"
#include "services/FileHelpers.h"
#include "services/TextHelpers.h"
#include "services/uMainLists.h"
#include "services/ColumnWidths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "platform/shell/FileOperation.h"
#include "platform/ui/ModalRunner.h"
#include "workspace/ShellCtrls.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/hvNamed.h"
#include "services/uMainDocument.h"
#include "workspace/ExplorerCopy.h"
#include "workspace/uFilenames.h"
#include "services/widgets/NamedControls.h"
#include "workspace/uFilenamesOptions.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Builds the explorer panel's widgets and popups and carries out the commands that change how the
// panel looks. CreatePopups has to run before CreatePanel, because CreatePanel ends by calling
// CreateExplorerItems, which adds to both popups; ConnectExplorerPanel comes last and ties the
// finished items to the handlers. From then on a handler tells by the identity of the clicked
// QAction what was chosen, sets visibility and enabled state to match, and writes view modes, view
// style and transfer mode to the settings. The splitter's three panes, left, middle and right, are
// addressed by position in the size handlers.
constexpr QLatin1StringView kExplorer{"Explorer"};

// The toolbar item that holds a widget (the path boxes sit in toolbars).
QAction *ItemOfWidget(QToolBar *bar, QWidget *widget) {
  // A widget put in with QToolBar::addWidget is wrapped in an action of the toolbar's own, and
  // that action has to be switched to show or hide the widget. The result is null when the widget
  // is not in this bar, which Show accepts.
  for (QAction *action : bar->actions())
    if (bar->widgetForAction(action) == widget)
      return action;
  return nullptr;
}

// Takes null so that the result of ItemOfWidget can be passed straight in. Visibility and enabled
// state are separate here: a path button, for example, stays visible but greyed while no document
// is open.
void Show(QAction *item, bool visible, bool enabled) {
  if (!item)
    return;
  item->setVisible(visible);
  item->setEnabled(enabled);
}

// Gives a group of items radio behaviour without a QActionGroup. A click on an item that is
// already checked makes Qt uncheck it before triggered is sent, so the handlers call this to set
// the mark again. setChecked does not send triggered, so there is no loop back into the handler.
// It also makes the items checkable, which for the three transfer mode items happens nowhere else
// in the panel's construction.
void CheckOnly(QAction *checked, std::initializer_list<QAction *> items) {
  for (QAction *item : items) {
    item->setCheckable(true);
    item->setChecked(item == checked);
  }
}

// The item is a child of the bar and goes away with it. Status tip and tool tip share one text
// derived from the caption. The object name matters as much as the caption, since actions can be
// looked up by it, as ConnectExplorerPanel does for the tile action.
QAction *BarItem(QToolBar *bar, const char *name, const QString &caption) {
  auto *item = new TCommandAction(caption, bar);
  item->setObjectName(QLatin1String(name));
  item->setStatusTip(HintOfCaption(caption));
  item->setToolTip(item->statusTip());
  bar->addAction(item);
  return item;
}

// The copy items' kinds, read where they run.
void SetActionTag(QAction *action, int tag) { action->setProperty("Tag", tag); }

// Path box rows: the favourites marker stands out in bold on the button colours.
class TPathBoxDelegate : public QStyledItemDelegate {
public:
  // Keeps a pointer to the marker text, not a copy, so a marker assigned after the delegate was
  // made is still recognised at the next paint. The string must therefore outlive the delegate.
  TPathBoxDelegate(QObject *parent, const QString *marker) : QStyledItemDelegate(parent), FMarker(marker) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem opt(option);
    if (index.data().toString() == *FMarker) {
      opt.font.setBold(true);
      // A selected marker row keeps the normal highlight colours. Otherwise the background is
      // filled first and the text colour changed with it, because the base class then draws the
      // text over that fill.
      if (!(opt.state & QStyle::State_Selected)) {
        painter->fillRect(opt.rect, opt.palette.button());
        opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::ButtonText));
      }
    }
    QStyledItemDelegate::paint(painter, opt, index);
  }

private:
  const QString *FMarker;
};

}  // namespace

// Adds the panes in the order left, middle, right, which gives them the splitter indexes 0, 1 and
// 2 that DoExplorerTile and panelExplorerDockChanging rely on. Within a pane the order of the
// calls decides the order in its layout: upper bar, views, lower bar. All views of a pane are
// created here side by side, and DoChangeExplorerViewMode later leaves one of them showing. No
// signals are connected here apart from the lists' OnEnter callback.
void TExplorerController::CreatePanel(QDockWidget *panel) {
  FPanel = panel;
  auto *explorer = new QWidget(panel);
  explorer->setObjectName(QStringLiteral("panelExplorerMain"));
  auto *layout = new QHBoxLayout(explorer);
  layout->setContentsMargins(0, 0, 0, 0);
  splitterExplorer = Named<QSplitter>(explorer, "splitterExplorer");
  layout->addWidget(splitterExplorer);
  panel->setWidget(explorer);

  // The parent must already have a layout, since the bar is added to it at once; the pages from
  // NamedPage are used this way.
  const auto toolBar = [](QWidget *parent, const char *name) {
    auto *bar = Named<QToolBar>(parent, name);
    bar->setIconSize(QSize(16, 16));
    parent->layout()->addWidget(bar);
    return bar;
  };
  // QAction::setMenu does not take ownership of the menu, so the bar is made its parent to have it
  // deleted in time. Callers fetch the menu again through the item's menu().
  const auto subMenuItem = [](QToolBar *bar, const char *name, const QString &caption) {
    QAction *item = BarItem(bar, name, caption);
    item->setMenu(new QMenu(bar));
    return item;
  };
  // Both specials submenus hold the same four items in this order.
  const auto specialItems = [](QMenu *menu, const std::vector<std::pair<QAction **, const char *>> &items) {
    // Captions are matched to the items by position, and each pair holds the address of the member
    // that receives the new action. A list of more than four pairs would read past the end of this
    // array, so a new special command needs a caption here as well as a pair in both calls.
    const QString captions[] = {QStringLiteral("Im Explorer öffnen"), QStringLiteral("Includes aktualisieren"),
                                QStringLiteral("Dateinamen umbenennen"), QStringLiteral("Dateiliste drucken")};
    for (size_t i = 0; i < items.size(); ++i)
      *items[i].first = NamedMenuItem(menu, items[i].second, captions[i]);
  };
  // Both local lists list folders and files without hidden ones, sorted, in
  // the report view; the start-up shows their start folders (LoadExplorerSettings).
  const auto ShellList = [this](QWidget *parent, const char *name) {
    auto *list = Named(new TShellListView(parent, false), name);
    list->SetObjectTypes(otFolders | otNonFolders);
    list->setDragEnabled(true);
    // DragOnly lets the view start drags while its built-in drop handling stays off, so Qt does
    // not try to insert dropped data into the list by itself.
    list->setDragDropMode(QAbstractItemView::DragOnly);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The callback captures the list itself, so the same code serves both sides and ExplorerEnter
    // learns which list it was called for.
    list->OnEnter = [this, list] { ExplorerEnter(list); };
    AddToPage(parent, list);
    return list;
  };

  panelExplorerLeft = NamedPage("panelExplorerLeft", -1);
  panelExplorerLeft->setParent(splitterExplorer);
  splitterExplorer->addWidget(panelExplorerLeft);
  barExplorerLeftDrives = toolBar(panelExplorerLeft, "barExplorerLeftDrives");
  barExplorerLeftDrivesComboBox = Named<QComboBox>(barExplorerLeftDrives, "barExplorerLeftDrivesComboBox");
  barExplorerLeftDrivesComboBox->setEditable(true);
  // With Qt's default policy, Enter in an editable box would append the typed text as a row, and
  // it would then count as a favourite. The right path box is set up the same way.
  barExplorerLeftDrivesComboBox->setInsertPolicy(QComboBox::NoInsert);  // items after the marker are favourites
  barExplorerLeftDrivesComboBox->setMinimumWidth(160);
  barExplorerLeftDrives->addWidget(barExplorerLeftDrivesComboBox);
  barExplorerLeftDrivesUp = BarItem(barExplorerLeftDrives, "barExplorerLeftDrivesUp",
                                    QStringLiteral("Übergeordnetes Verzeichnis"));
  barExplorerLeftDrivesPath = subMenuItem(barExplorerLeftDrives, "barExplorerLeftDrivesPath",
                                          QStringLiteral("Pfad von aktueller Datei übernehmen"));
  QMenu *pathMenu = barExplorerLeftDrivesPath->menu();
  barExplorerLeftDrivesPathFiles = NamedMenuItem(pathMenu, "barExplorerLeftDrivesPathFiles",
                                            QStringLiteral("Projekt-Ordner für Dateien"));
  barExplorerLeftDrivesPathImages = NamedMenuItem(pathMenu, "barExplorerLeftDrivesPathImages", QStringLiteral("Projekt-Bilder"));
  barExplorerLeftDrivesPathCss = NamedMenuItem(pathMenu, "barExplorerLeftDrivesPathCss",
                                          QStringLiteral("Projekt-Stylesheet-Dateien"));
  barExplorerLeftDrivesPathIncludes = NamedMenuItem(pathMenu, "barExplorerLeftDrivesPathIncludes",
                                               QStringLiteral("Projekt-Includes-Dateien"));
  barExplorerLeftDrivesViewMode = subMenuItem(barExplorerLeftDrives, "barExplorerLeftDrivesViewMode",
                                              QStringLiteral("Ansicht"));
  QMenu *leftView = barExplorerLeftDrivesViewMode->menu();
  barExplorerLeftExplorer = NamedMenuItem(leftView, "barExplorerLeftExplorer", QStringLiteral("Datei-Explorer"));
  barExplorerLeftOpenedFiles = NamedMenuItem(leftView, "barExplorerLeftOpenedFiles", QStringLiteral("Geöffnete Dateien"));
  barExplorerLeftThumbnails = NamedMenuItem(leftView, "barExplorerLeftThumbnails", QStringLiteral("Thumbnails"));
  for (QAction *item : {barExplorerLeftExplorer, barExplorerLeftOpenedFiles, barExplorerLeftThumbnails})
    item->setCheckable(true);
  barExplorerLeftSpecials = subMenuItem(barExplorerLeftDrives, "barExplorerLeftSpecials",
                                        QStringLiteral("Spezial-Aktionen ausführen"));
  specialItems(barExplorerLeftSpecials->menu(),
               {{&barExplorerLeftSpecialsExplorer, "barExplorerLeftSpecialsExplorer"},
                {&barExplorerLeftSpecialsIncludes, "barExplorerLeftSpecialsIncludes"},
                {&barExplorerLeftSpecialsFilenames, "barExplorerLeftSpecialsFilenames"},
                {&barExplorerLeftSpecialsPrint, "barExplorerLeftSpecialsPrint"}});
  listViewExplorerLeft = ShellList(panelExplorerLeft, "listViewExplorerLeft");
  listViewExplorerOpenedFiles = ListView(panelExplorerLeft, "listViewExplorerOpenedFiles", {QStringLiteral("Datei")});
  listViewExplorerOpenedFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  AddToPage(panelExplorerLeft, listViewExplorerOpenedFiles);
  listViewExplorerThumbnails = Named<ThvImageListView>(panelExplorerLeft, "listViewExplorerThumbnails");
  AddToPage(panelExplorerLeft, listViewExplorerThumbnails);
  barExplorerLeftBottom = toolBar(panelExplorerLeft, "barExplorerLeftBottom");
  barExplorerLeftBottomProgressbar = Named<QProgressBar>(barExplorerLeftBottom, "barExplorerLeftBottomProgressbar");
  barExplorerLeftBottom->addWidget(barExplorerLeftBottomProgressbar);

  auto *middle = NamedPage("panelExplorerMiddle", -1);
  middle->setParent(splitterExplorer);
  splitterExplorer->addWidget(middle);
  barExplorerMiddle = toolBar(middle, "barExplorerMiddle");
  barExplorerMiddle->setOrientation(Qt::Vertical);
  barExplorerMiddleDown = BarItem(barExplorerMiddle, "barExplorerMiddleDown", QStringLiteral("Herunterladen"));
  barExplorerMiddleUp = BarItem(barExplorerMiddle, "barExplorerMiddleUp", QStringLiteral("Hochladen"));
  barExplorerMiddleAbort = BarItem(barExplorerMiddle, "barExplorerMiddleAbort", QStringLiteral("Abbrechen"));
  barExplorerMiddleMode = subMenuItem(barExplorerMiddle, "barExplorerMiddleMode", QStringLiteral("Übertragungsmodus"));
  barExplorerMiddleModeAscii = NamedMenuItem(barExplorerMiddleMode->menu(), "barExplorerMiddleModeAscii", QStringLiteral("ASCII"));
  barExplorerMiddleModeAuto = NamedMenuItem(barExplorerMiddleMode->menu(), "barExplorerMiddleModeAuto", QStringLiteral("Automatisch"));
  barExplorerMiddleModeBinary = NamedMenuItem(barExplorerMiddleMode->menu(), "barExplorerMiddleModeBinary", QStringLiteral("Binär"));
  barExplorerMiddleView = subMenuItem(barExplorerMiddle, "barExplorerMiddleView", QStringLiteral("Ansicht"));
  // Order and index match the stored "Style": 0 icons, 1 small icons, 2 list, 3 details.
  QAction **viewItems[] = {&barExplorerMiddleViewTiles, &barExplorerMiddleViewIcons, &barExplorerMiddleViewList,
                           &barExplorerMiddleViewDetails};
  const char *viewNames[] = {"barExplorerMiddleViewTiles", "barExplorerMiddleViewIcons", "barExplorerMiddleViewList",
                             "barExplorerMiddleViewDetails"};
  const QString viewCaptions[] = {QStringLiteral("Kacheln"), QStringLiteral("Symbole"), QStringLiteral("Liste"),
                                  QStringLiteral("Details")};
  // The loop index becomes the item's data, and ExplorerChangeView reads it back as the view style
  // and stores it. "Liste", for instance, is at index 2, so choosing it sets style 2 on both lists
  // and writes 2 under "Style". Reordering the three arrays would change the meaning of values
  // already stored.
  for (int tag = 0; tag < 4; ++tag) {
    *viewItems[tag] = NamedMenuItem(barExplorerMiddleView->menu(), viewNames[tag], viewCaptions[tag]);
    (*viewItems[tag])->setCheckable(true);
    (*viewItems[tag])->setData(tag);
  }

  panelExplorerRight = NamedPage("panelExplorerRight", -1);
  panelExplorerRight->setParent(splitterExplorer);
  splitterExplorer->addWidget(panelExplorerRight);
  barExplorerRightDrives = toolBar(panelExplorerRight, "barExplorerRightDrives");
  barExplorerRightDrivesComboBox = Named<QComboBox>(barExplorerRightDrives, "barExplorerRightDrivesComboBox");
  barExplorerRightDrivesComboBox->setEditable(true);
  barExplorerRightDrivesComboBox->setInsertPolicy(QComboBox::NoInsert);
  barExplorerRightDrivesComboBox->setMinimumWidth(160);
  barExplorerRightDrives->addWidget(barExplorerRightDrivesComboBox);
  barExplorerRightDrivesFTPComboBox = Named<QComboBox>(barExplorerRightDrives, "barExplorerRightDrivesFTPComboBox");
  barExplorerRightDrivesFTPComboBox->setMinimumWidth(160);
  barExplorerRightDrives->addWidget(barExplorerRightDrivesFTPComboBox);
  barExplorerRightDrivesButtonConnect = BarItem(barExplorerRightDrives, "barExplorerRightDrivesButtonConnect",
                                                QStringLiteral("Verbinden"));
  barExplorerRightDrivesButtonDisconnect = BarItem(barExplorerRightDrives, "barExplorerRightDrivesButtonDisconnect",
                                                   QStringLiteral("Trennen"));
  barExplorerRightDrivesUp = BarItem(barExplorerRightDrives, "barExplorerRightDrivesUp",
                                     QStringLiteral("Übergeordnetes Verzeichnis"));
  barExplorerRightDrivesPath = subMenuItem(barExplorerRightDrives, "barExplorerRightDrivesPath",
                                           QStringLiteral("Pfad von aktueller Datei übernehmen"));
  barExplorerRightDrivesViewMode = subMenuItem(barExplorerRightDrives, "barExplorerRightDrivesViewMode",
                                               QStringLiteral("Ansicht"));
  QAction *rightViewMode = barExplorerRightDrivesViewMode;
  barExplorerRightExplorer = NamedMenuItem(rightViewMode->menu(), "barExplorerRightExplorer", QStringLiteral("Datei-Explorer"));
  barExplorerRightFTP = NamedMenuItem(rightViewMode->menu(), "barExplorerRightFTP", QStringLiteral("FTP-Explorer"));
  barExplorerRightProtocol = NamedMenuItem(rightViewMode->menu(), "barExplorerRightProtocol", QStringLiteral("FTP-Protokoll"));
  for (QAction *item : {barExplorerRightExplorer, barExplorerRightFTP, barExplorerRightProtocol})
    item->setCheckable(true);
  barExplorerRightSpecials = subMenuItem(barExplorerRightDrives, "barExplorerRightSpecials",
                                         QStringLiteral("Spezial-Aktionen ausführen"));
  specialItems(barExplorerRightSpecials->menu(),
               {{&barExplorerRightSpecialsExplorer, "barExplorerRightSpecialsExplorer"},
                {&barExplorerRightSpecialsIncludes, "barExplorerRightSpecialsIncludes"},
                {&barExplorerRightSpecialsFilenames, "barExplorerRightSpecialsFilenames"},
                {&barExplorerRightSpecialsPrint, "barExplorerRightSpecialsPrint"}});
  listViewExplorerRight = ShellList(panelExplorerRight, "listViewExplorerRight");
  listViewExplorerFTP = ListView(panelExplorerRight, "listViewExplorerFTP",
                                 {QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Typ"),
                                  QStringLiteral("Geändert am"), QStringLiteral("Gruppenname"),
                                  QStringLiteral("Besitzer"), QStringLiteral("Attribute")});
  // The ids the column widths are stored under, whatever language the captions are in.
  static const char *const ftpColumnIds[] = {"Name", "Size", "Type", "Modified", "Group", "Owner", "Attributes"};
  // Ids and captions are matched by column position: column 3 shows "Geändert am" and is stored as
  // "Modified". A column added or moved in the caption list above needs the same change in the id
  // array, or widths would be kept under the wrong id.
  for (int i = 0; i < int(std::size(ftpColumnIds)); ++i)
    listViewExplorerFTP->headerItem()->setData(i, ColumnIdRole, QLatin1String(ftpColumnIds[i]));
  AddToPage(panelExplorerRight, listViewExplorerFTP);
  listViewExplorerProtocol = ListView(panelExplorerRight, "listViewExplorerProtocol",
                                      {QStringLiteral("Uhrzeit"), QStringLiteral("Nachricht")});
  AddToPage(panelExplorerRight, listViewExplorerProtocol);
  barExplorerRightBottom = toolBar(panelExplorerRight, "barExplorerRightBottom");
  QLabel **labels[] = {&barExplorerRightBottomLabelStatus, &barExplorerRightBottomLabelFile,
                       &barExplorerRightBottomLabelFileNumber, &barExplorerRightBottomLabelSpeed,
                       &barExplorerRightBottomLabelDuration};
  const char *labelNames[] = {"barExplorerRightBottomLabelStatus", "barExplorerRightBottomLabelFile",
                              "barExplorerRightBottomLabelFileNumber", "barExplorerRightBottomLabelSpeed",
                              "barExplorerRightBottomLabelDuration"};
  // The bound has to equal the length of both arrays above, which pair each label member with its
  // object name by index. The order is also the order of the labels in the bar, ahead of the
  // progress bar.
  for (int i = 0; i < 5; ++i) {
    *labels[i] = Named<QLabel>(barExplorerRightBottom, labelNames[i]);
    barExplorerRightBottom->addWidget(*labels[i]);
  }
  barExplorerRightBottomProgressbar = Named<QProgressBar>(barExplorerRightBottom, "barExplorerRightBottomProgressbar");
  barExplorerRightBottom->addWidget(barExplorerRightBottomProgressbar);
  // Works on popupExplorer and popupThumbnails, which are null until CreatePopups has run.
  CreateExplorerItems();
}

// Creates the frame window's two popups with their basic items. CreateExplorerItems later uses
// some of these items as anchors for its insertions, so Open, Refresh, Cut and Properties must
// exist by then.
void TExplorerController::CreatePopups() {
  QWidget *window = FFrame.FrameWindow();
  popupExplorer = Named<QMenu>(window, "popupExplorer");
  popupExplorerOpen = NamedMenuItem(popupExplorer, "popupExplorerOpen", QStringLiteral("Datei öffnen"));
  popupExplorerRefresh = NamedMenuItem(popupExplorer, "popupExplorerRefresh", QStringLiteral("Aktualisieren"));
  popupExplorerNewFolder = NamedMenuItem(popupExplorer, "popupExplorerNewFolder", QStringLiteral("Neuer Ordner"));
  popupExplorer->addSeparator();
  popupExplorerCut = NamedMenuItem(popupExplorer, "popupExplorerCut", QStringLiteral("Ausschneiden"));
  popupExplorerCopy = NamedMenuItem(popupExplorer, "popupExplorerCopy", QStringLiteral("Kopieren"));
  popupExplorerPaste = NamedMenuItem(popupExplorer, "popupExplorerPaste", QStringLiteral("Einfügen"));
  popupExplorer->addSeparator();
  popupExplorerDelete = NamedMenuItem(popupExplorer, "popupExplorerDelete", QStringLiteral("Löschen"));
  popupExplorerRename = NamedMenuItem(popupExplorer, "popupExplorerRename", QStringLiteral("Umbenennen"));
  popupExplorerProperties = NamedMenuItem(popupExplorer, "popupExplorerProperties", QStringLiteral("Eigenschaften"));
  // The submenu is held in a member of its own because it is used twice here: as an entry of the
  // popup and as the parent of the program items.
  popupExplorerPrograms = SubMenu(popupExplorer, "popupExplorerPrograms", QStringLiteral("Mit Programm öffnen"));
  popupExplorer->addMenu(popupExplorerPrograms);
  popupExplorerProgramsTopStyle = NamedMenuItem(popupExplorerPrograms, "popupExplorerProgramsTopStyle", QStringLiteral("TopStyle"));
  popupExplorerPrograms->addSeparator();
  popupThumbnails = Named<QMenu>(window, "popupThumbnails");
}

// Fills the gaps in the popup that CreatePopups laid out, placing entries by their neighbour and
// not by index. The first block ends up as upload, open, the clipboard submenu, add favourite,
// refresh, new folder; move goes before cut, and execute before properties.
void TExplorerController::CreateExplorerItems() {
  // The item is created in the menu first and then moved: removeAction only takes it out of the
  // menu without deleting it, so the same action can be inserted again before the anchor.
  const auto insertBefore = [this](QAction *before, const char *name, const QString &caption) {
    QAction *item = NamedMenuItem(popupExplorer, name, caption);
    popupExplorer->removeAction(item);
    popupExplorer->insertAction(before, item);
    return item;
  };
  popupExplorerUpload = insertBefore(popupExplorerOpen, "popupExplorerUpload", QStringLiteral("Hochladen"));
  popupExplorerAddFavorite =
      insertBefore(popupExplorerRefresh, "popupExplorerAddFavorite", QStringLiteral("Zu Favoriten hinzufügen"));
  popupExplorerMove = insertBefore(popupExplorerCut, "popupExplorerMove", QStringLiteral("Verschieben"));
  popupExplorerExecute =
      insertBefore(popupExplorerProperties, "popupExplorerExecute", QStringLiteral("Ausführen oder Öffnen"));
  popupThumbnailsOpen = NamedMenuItem(popupThumbnails, "popupThumbnailsOpen", QStringLiteral("Datei öffnen"));
  // The copy items' tags are the kinds of file reference (uMainExplorerCopy.cpp).
  const auto copyMenu = [](QMenu *popup, const char *name) {
    // The menu and the action that represents it in the parent popup are two objects. The suffix
    // "Item" keeps their names apart, so a lookup by name finds the one that was meant.
    auto *menu = new QMenu(QStringLiteral("In Zwischenablage kopieren"), popup);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
    return menu;
  };
  QMenu *explorerCopy = copyMenu(popupExplorer, "popupExplorerClipboard");
  popupExplorer->insertMenu(popupExplorerAddFavorite, explorerCopy);
  const char *const explorerItems[][2] = {
      {"popupExplorerClipboardFilename", "Dateiname kopieren"},
      {"popupExplorerClipboardFilecontent", "Dateiinhalt kopieren"},
      {"popupExplorerClipboardLink", "Link kopieren"},
      {"popupExplorerClipboardImagetag", "Image-Tag kopieren"},
      {"popupExplorerClipboardCSS", "CSS-Link kopieren"},
      {"popupExplorerClipboardJavascript", "Javascript-Tag kopieren"},
      {"popupExplorerClipboardIncludeRequire", "Include-/Require-Befehl kopieren"}};
  // The row index is the tag, so the order of the table is part of the contract with the code that
  // reads the property: file name 0, file content 1, link 2, image tag 3, CSS link 4, script tag
  // 5, include command 6. A row put in the middle would shift the tags after it.
  for (int tag = 0; tag < int(std::size(explorerItems)); ++tag)
    SetActionTag(NamedMenuItem(explorerCopy, explorerItems[tag][0], QString::fromUtf8(explorerItems[tag][1])), tag);
  QMenu *thumbnailsCopy = copyMenu(popupThumbnails, "popupThumbnailsCopy");
  popupThumbnails->addMenu(thumbnailsCopy);
  // The thumbnails offer three of the kinds and must use the same numbers as the table above,
  // hence 0, 2 and 3 with a gap where the file content would be.
  SetActionTag(NamedMenuItem(thumbnailsCopy, "popupThumbnailsCopyFilename", QStringLiteral("Dateiname kopieren")), 0);
  SetActionTag(NamedMenuItem(thumbnailsCopy, "popupThumbnailsCopyLink", QStringLiteral("Link kopieren")), 2);
  SetActionTag(NamedMenuItem(thumbnailsCopy, "popupThumbnailsCopyImagetag", QStringLiteral("Image-Tag kopieren")), 3);
}

// Switches one side of the panel; which side follows from the sender. The other side is left
// alone, but its current view is read, because the transfer buttons in the middle depend on both.
// Connection state and open documents are sampled at the call and nothing here watches them, so a
// change of either shows only after another call with the item of the current view. An action that
// is none of the six changes nothing and writes no setting.
void TExplorerController::DoChangeExplorerViewMode(QAction *sender) {
  const bool connected = FFrame.FtpConnected();
  const bool documentsOpen = !OpenedFileList.isEmpty();
  QAction *comboLeft = ItemOfWidget(barExplorerLeftDrives, barExplorerLeftDrivesComboBox);
  QAction *comboRight = ItemOfWidget(barExplorerRightDrives, barExplorerRightDrivesComboBox);
  QAction *comboFtp = ItemOfWidget(barExplorerRightDrives, barExplorerRightDrivesFTPComboBox);

  if (sender == barExplorerLeftExplorer || sender == barExplorerLeftOpenedFiles || sender == barExplorerLeftThumbnails) {
    const bool explorer = sender == barExplorerLeftExplorer, opened = sender == barExplorerLeftOpenedFiles;
    // Stores a fixed word and not the item's caption, so the setting does not depend on the
    // captions' language. It is written whenever this runs for the left side, including calls made
    // from code.
    WriteSettingText(*SettingsIni, kExplorer, QStringLiteral("ViewModeLeft"),
                     explorer ? QStringLiteral("Explorer") : opened ? QStringLiteral("OpenedFiles")
                                                                    : QStringLiteral("Thumbnails"));
    listViewExplorerLeft->setVisible(explorer);
    listViewExplorerOpenedFiles->setVisible(opened);
    listViewExplorerThumbnails->setVisible(!explorer && !opened);
    // A widget in a toolbar shows and hides with its item.
    Show(ItemOfWidget(barExplorerLeftBottom, barExplorerLeftBottomProgressbar), !explorer && !opened, true);
    CheckOnly(sender, {barExplorerLeftExplorer, barExplorerLeftOpenedFiles, barExplorerLeftThumbnails});
    Show(barExplorerLeftDrivesUp, explorer, explorer);
    // The path box has three states: usable in the file view, visible but disabled with
    // thumbnails, and hidden with the opened files. The box is disabled directly as well as
    // through its toolbar item.
    Show(comboLeft, !opened, explorer);
    barExplorerLeftDrivesComboBox->setEnabled(explorer);
    Show(barExplorerLeftDrivesPath, explorer, explorer && documentsOpen);
    Show(barExplorerLeftSpecials, explorer, explorer);
    // isHidden asks whether the view itself was switched off. isVisible would also be false while
    // the whole panel is not on screen, and the buttons would then be disabled although the right
    // view is chosen.
    const bool ftpShown = !listViewExplorerFTP->isHidden() && connected;
    if (explorer) {
      // From the file view a transfer needs a partner on the right: the local list, or the FTP
      // list with a live connection. With the protocol shown on the right both lists are hidden,
      // so both buttons are off.
      const bool enabled = !listViewExplorerRight->isHidden() || ftpShown;
      barExplorerMiddleDown->setEnabled(enabled);
      barExplorerMiddleUp->setEnabled(enabled);
    } else if (opened) {
      // The opened files can only be a source. Uploading is offered when the connected FTP list is
      // showing, and not towards the local list on the right.
      barExplorerMiddleDown->setEnabled(false);
      barExplorerMiddleUp->setEnabled(ftpShown);
    } else {
      barExplorerMiddleDown->setEnabled(false);
      barExplorerMiddleUp->setEnabled(false);
      // Thumbnails follow the folder the left list is showing. Without a root folder the computer
      // root is used, so SetPath gets a defined value in either case. The refresh then takes the
      // path back from the view.
      const TShellFolder *folder = listViewExplorerLeft->RootFolder();
      listViewExplorerThumbnails->SetPath(folder ? folder->PathName() : kMyComputerRoot);
      ExplorerThumbnailsRefresh(listViewExplorerThumbnails->Path());
    }
    return;
  }

  // Reached only when the sender was not one of the left items.
  const bool explorer = sender == barExplorerRightExplorer, ftp = sender == barExplorerRightFTP;
  if (!explorer && !ftp && sender != barExplorerRightProtocol)
    return;
  WriteSettingText(*SettingsIni, kExplorer, QStringLiteral("ViewModeRight"),
                   explorer ? QStringLiteral("Explorer") : ftp ? QStringLiteral("FTP") : QStringLiteral("Protocol"));
  listViewExplorerRight->setVisible(explorer);
  listViewExplorerFTP->setVisible(ftp);
  listViewExplorerProtocol->setVisible(!explorer && !ftp);
  CheckOnly(sender, {barExplorerRightExplorer, barExplorerRightFTP, barExplorerRightProtocol});
  const bool leftShown = !listViewExplorerLeft->isHidden();
  if (explorer) {
    Show(barExplorerRightDrivesUp, true, true);
    Show(comboRight, true, true);
    Show(comboFtp, false, false);
    // Visible whenever the local list is, but enabled only with documents open, since the button's
    // command takes its folder from the active document.
    Show(barExplorerRightDrivesPath, true, documentsOpen);
    Show(barExplorerRightSpecials, true, true);
    Show(barExplorerRightDrivesButtonConnect, false, false);
    Show(barExplorerRightDrivesButtonDisconnect, false, false);
    barExplorerMiddleDown->setEnabled(leftShown);
    barExplorerMiddleUp->setEnabled(leftShown);
  } else if (ftp) {
    Show(barExplorerRightDrivesUp, true, connected);
    Show(comboRight, false, false);
    Show(comboFtp, true, connected);
    Show(barExplorerRightDrivesPath, false, false);
    Show(barExplorerRightSpecials, false, false);
    Show(barExplorerRightDrivesButtonConnect, true, !connected);
    Show(barExplorerRightDrivesButtonDisconnect, true, connected);
    barExplorerMiddleDown->setEnabled(leftShown && connected);
    // The counterpart of the left branch, which has to give the same result whichever side was
    // switched last. With a connection and the opened files on the left, up is enabled and down is
    // not; with thumbnails on the left, both lists tested here are hidden and both buttons are
    // off.
    barExplorerMiddleUp->setEnabled((!listViewExplorerOpenedFiles->isHidden() || leftShown) && connected);
    listViewExplorerFTP->setEnabled(connected);
    // Without a connection the rows and the chosen path would describe a server folder that can no
    // longer be worked with, so they are removed when the view is shown.
    if (!connected) {
      listViewExplorerFTP->clear();
      barExplorerRightDrivesFTPComboBox->setEditText(QString());
      barExplorerRightDrivesFTPComboBox->setCurrentIndex(-1);
    }
  } else {
    for (QAction *item : {barExplorerRightDrivesUp, comboRight, comboFtp, barExplorerRightDrivesPath,
                          barExplorerRightSpecials, barExplorerRightDrivesButtonConnect,
                          barExplorerRightDrivesButtonDisconnect})
      Show(item, false, false);
    barExplorerMiddleDown->setEnabled(false);
    barExplorerMiddleUp->setEnabled(false);
    // Brings the protocol's current row into sight as the view appears. An empty protocol has no
    // current row and is left as it is.
    if (QTreeWidgetItem *row = listViewExplorerProtocol->currentItem())
      listViewExplorerProtocol->scrollToItem(row);
  }
}

// Applies the style to both local lists, including one that is hidden at the moment, so switching
// sides never shows two different styles. The sender must carry its style number as data; an
// action without data would count as 0.
void TExplorerController::ExplorerChangeView(QAction *sender) {
  CheckOnly(sender, {barExplorerMiddleViewTiles, barExplorerMiddleViewIcons, barExplorerMiddleViewList,
                     barExplorerMiddleViewDetails});
  const int tag = sender->data().toInt();
  FExplorerStyle = tag;
  for (TShellListView *list : {listViewExplorerLeft, listViewExplorerRight})
    list->SetViewStyle(static_cast<TViewStyle>(tag));
  WriteSettingInt(*SettingsIni, kExplorer, QStringLiteral("Style"), tag);
}

// Turns the choice into two flags and a stored word. At most one flag is set, and neither set
// means ASCII: choosing "Automatisch" gives binary false, auto true and "auto" in the settings.
void TExplorerController::ExplorerChangeMode(QAction *sender) {
  CheckOnly(sender, {barExplorerMiddleModeAscii, barExplorerMiddleModeBinary, barExplorerMiddleModeAuto});
  FFtpTransferBinary = sender == barExplorerMiddleModeBinary;
  FFtpTransferAuto = sender == barExplorerMiddleModeAuto;
  FTransferType = FFtpTransferBinary ? QStringLiteral("binary")
                  : FFtpTransferAuto ? QStringLiteral("auto")
                                     : QStringLiteral("ascii");
  WriteSettingText(*SettingsIni, kExplorer, QStringLiteral("TransferType"), FTransferType);
}

// Adds the selected folder to the favourites and writes the whole list back to both path boxes, so
// the two stay alike. FPopupExplorerList, the list the popup was opened on, makes the left
// selection the first candidate. Entries that are not folders are not added.
void TExplorerController::DoAddFavorite() {
  QStringList favorites = ExplorerFavoriteFolders();
  const TShellFolder *left = listViewExplorerLeft->SelectedFolder();
  const TShellFolder *right = listViewExplorerRight->SelectedFolder();
  if (FPopupExplorerList == listViewExplorerLeft && left && left->IsFolderEntry())
    favorites << left->PathName();
  else if (right && right->IsFolderEntry())
    favorites << right->PathName();
  // The complete list is sorted again, so the new folder lands at its place in the order and not
  // at the end.
  std::sort(favorites.begin(), favorites.end(),
            [](const QString &a, const QString &b) { return NaturalCompare(a, b) < 0; });
  for (QComboBox *box : {barExplorerLeftDrivesComboBox, barExplorerRightDrivesComboBox}) {
    // Removing rows can change the current row and with it the text in the edit field. The text is
    // saved first and put back after the rebuild, so a path being shown or typed survives.
    const QString text = box->currentText();
    const int marker = box->findText(FFavoritesMarker, Qt::MatchExactly);
    // Rows up to and including the marker stay. The removal index does not move, because later
    // rows close up: with the marker at row 4 and 7 rows, row 5 is removed twice, leaving 5 rows
    // before the new favourites are added.
    while (marker >= 0 && box->count() > marker + 1)
      box->removeItem(marker + 1);
    box->addItems(favorites);
    box->setEditText(text);
  }
}

// Shows the active document's folder in the given list and selects the document there. Nothing
// happens without an active file, for instance for a document that has no file name yet.
void TExplorerController::ExplorerDrivesPath(TShellListView *list) {
  const QString fileName = FFrame.ActiveDocumentFile();
  if (fileName.isEmpty())
    return;
  const QFileInfo file(fileName);
  try {
    list->ChangeRoot(file.absolutePath());
  } catch (const EInvalidPath &) {
    return;
  }
  int found = -1;
  for (int row = 0; row < list->ItemCount() && found < 0; ++row)
    if (SameFileName(list->GetFolder(row)->ItemCaption(), file.fileName()))
      found = row;
  // Cleared even when the file was not found, so no unrelated row stays selected in its place.
  // When it was found, it becomes the only selected row.
  list->clearSelection();
  if (found >= 0)
    list->SelectIndex(found);
}

// A virtual folder, such as the computer folder, has no directory to hand to the system, so the
// command does nothing there. fromLocalFile takes care of spaces and special characters in the
// path.
void TExplorerController::ExplorerOpenDirectory(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  if (folder && !folder->IsVirtual())
    ShellOpen(QUrl::fromLocalFile(folder->PathName()));
}

// Toggles the right pane between folded away and restored, moving its width to and from the left
// pane while the middle keeps its size. Sizes 300, 40, 300 become 600, 40, 0 with 300 remembered,
// and the next call turns them back into 300, 40, 300.
void TExplorerController::DoExplorerTile() {
  QList<int> sizes = splitterExplorer->sizes();
  if (sizes.size() < 3)
    return;
  if (!FSplitterExplorerMaximized) {
    // At least 1 is remembered even if the pane was already dragged shut. Restoring then raises it
    // to 50, so the pane always comes back wide enough to be seen.
    FSplitterExplorerSize = std::max(sizes[2], 1);
    sizes[0] += sizes[2];
    sizes[2] = 0;
  } else {
    const int width = std::max(FSplitterExplorerSize, 50);
    sizes[0] = std::max(sizes[0] - width, 0);
    sizes[2] = width;
  }
  FSplitterExplorerMaximized = !FSplitterExplorerMaximized;
  splitterExplorer->setSizes(sizes);
  splitterExplorer->update();
}

// Gives the right pane half of the dock's width and the left pane what remains beside the
// unchanged middle. For sizes adding up to 800 with a middle of 40 and a dock 800 wide, the result
// is 360, 40, 400. While the right pane is folded away nothing is done, because this would open it
// again behind the back of FSplitterExplorerMaximized.
void TExplorerController::panelExplorerDockChanging() {
  QList<int> sizes = splitterExplorer->sizes();
  if (FSplitterExplorerMaximized || sizes.size() < 3)
    return;
  const int total = sizes[0] + sizes[1] + sizes[2];
  sizes[2] = FPanel->width() / 2;
  sizes[0] = std::max(total - sizes[1] - sizes[2], 0);
  splitterExplorer->setSizes(sizes);
}

// Chooses the alignment from the measured text width, with 20 pixels held back. In a field 160
// wide, text of 150 exceeds the limit of 140 and is aligned right, while text of 120 stays left. A
// box that is not editable has no line edit and is skipped.
void TExplorerController::ExplorerComboBoxChange(QComboBox *box) {
  QLineEdit *edit = box->lineEdit();
  if (!edit)
    return;
  const int width = edit->fontMetrics().horizontalAdvance(edit->text());
  // A long path shows its end, where the folder's own name is.
  edit->setAlignment(width > edit->width() - 20 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

// Lets the user tick files of the shown folder and renames the ticked ones by a pattern, one file
// operation per file. A virtual folder is refused because its entries have no common directory.
// The pattern and case option are read after the dialog was accepted, so changes made while it was
// open take effect.
void TExplorerController::ExplorerFilenames(TShellListView *list) {
  const TShellFolder *folder = list->RootFolder();
  if (!folder || folder->IsVirtual())
    return;
  TformFilenames dialog(FFrame.FrameWindow());
  dialog.FillFilenamesList(folder->PathName() + QLatin1Char('/'));
  if (ExecModal(&dialog) != 1)
    return;
  const TformFilenamesOptions *options = FilenamesOptions(FFrame.FrameWindow());
  const QString pattern = options->editFilename->text();
  int counter = 0;
  for (int row = 0; row < dialog.listBox->count(); ++row) {
    if (dialog.listBox->item(row)->checkState() != Qt::Checked)
      continue;
    const QFileInfo old(dialog.Entry(row)->FileName);
    // The counter goes up once per ticked row, before the name is checked. Unticked rows use no
    // number, but a row whose name turns out unchanged does: with rows 1, 3 and 4 ticked and row 3
    // unchanged, the others get 1 and 3.
    const QString newName = FilenamesNewName(old.fileName(), pattern, ++counter, options->CaseOption());
    // A pattern that makes no name leaves the file as it is.
    if (newName.isEmpty() || newName == old.fileName())
      continue;
    TFileOperation operation;
    operation.Operation = TFileOperationKind::Rename;
    // The source is a full path while the destination is just the new name, so the file stays in
    // its folder. A fresh operation per pass keeps the sources of earlier files out of this one.
    operation.Sources << old.filePath();
    operation.Destination = newName;
    RunFileOperation(operation);
  }
  // A list that refreshes itself picks up the new names without help; reloading it here would
  // repeat that work.
  if (!list->AutoRefresh())
    list->ReloadFolder();
}

// Needs the panel, both popups and the frame's tile action to exist, and should run once: the
// lambda connections are not recognised as duplicates, so a second run would carry out each
// command twice per click.
void TExplorerController::ConnectExplorerPanel() {
  connect(barExplorerLeftSpecialsFilenames, &QAction::triggered, this,
          [this] { ExplorerFilenames(listViewExplorerLeft); });
  connect(barExplorerRightSpecialsFilenames, &QAction::triggered, this,
          [this] { ExplorerFilenames(listViewExplorerRight); });
  connect(barExplorerLeftSpecialsPrint, &QAction::triggered, this, [this] { ExplorerPrint(listViewExplorerLeft); });
  connect(barExplorerRightSpecialsPrint, &QAction::triggered, this, [this] { ExplorerPrint(listViewExplorerRight); });
  // The handlers hang on triggered and not on toggled. CheckOnly changes the check marks inside
  // the handler, which sends toggled, and would otherwise start the handler again.
  for (QAction *item : {barExplorerLeftExplorer, barExplorerLeftOpenedFiles, barExplorerLeftThumbnails,
                        barExplorerRightExplorer, barExplorerRightFTP, barExplorerRightProtocol})
    connect(item, &QAction::triggered, this, [this, item] { DoChangeExplorerViewMode(item); });
  for (QAction *item : {barExplorerMiddleViewTiles, barExplorerMiddleViewIcons, barExplorerMiddleViewList,
                        barExplorerMiddleViewDetails})
    connect(item, &QAction::triggered, this, [this, item] { ExplorerChangeView(item); });
  for (QAction *item : {barExplorerMiddleModeAscii, barExplorerMiddleModeBinary, barExplorerMiddleModeAuto})
    connect(item, &QAction::triggered, this, [this, item] { ExplorerChangeMode(item); });
  // A click on a submenu's button opens its menu, except the path buttons, which do their own work.
  for (QAction *holder : {barExplorerLeftDrivesViewMode, barExplorerLeftSpecials, barExplorerMiddleView,
                          barExplorerMiddleMode, barExplorerRightDrivesViewMode, barExplorerRightSpecials})
    connect(holder, &QAction::triggered, this, [holder] {
      // An action does not know where it is drawn, so the button is looked up through the toolbar
      // it was added to. The menu opens with its corner at the button's lower left edge, converted
      // to screen coordinates as popup requires.
      QWidget *button = nullptr;
      for (QObject *object : holder->associatedObjects())
        if (auto *bar = qobject_cast<QToolBar *>(object))
          button = bar->widgetForAction(holder);
      if (button)
        holder->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
    });
  // The two path buttons differ only in their list. Clicking one goes to the active document's
  // folder, while opening its menu first makes that side's list the active one, so a command
  // chosen from the menu can tell which side it belongs to. The lambdas copy the list pointer
  // under its own name because a structured binding cannot be captured directly before C++20.
  const std::pair<QAction *, TShellListView *> paths[] = {{barExplorerLeftDrivesPath, listViewExplorerLeft},
                                                          {barExplorerRightDrivesPath, listViewExplorerRight}};
  for (const auto &[item, list] : paths) {
    connect(item, &QAction::triggered, this, [this, list = list] { ExplorerDrivesPath(list); });
    connect(item->menu(), &QMenu::aboutToShow, this, [this, list = list] { FActiveExplorerList = list; });
  }
  connect(barExplorerLeftSpecialsExplorer, &QAction::triggered, this,
          [this] { ExplorerOpenDirectory(listViewExplorerLeft); });
  connect(barExplorerRightSpecialsExplorer, &QAction::triggered, this,
          [this] { ExplorerOpenDirectory(listViewExplorerRight); });
  // This action belongs to the frame and is found by its object name. If it were renamed or
  // created later, findChild would return null, Qt would only print a warning, and the command
  // would have no effect.
  connect(FFrame.FrameWindow()->findChild<QAction *>(QStringLiteral("actionExplorerTile")), &QAction::triggered, this, [this] { DoExplorerTile(); });
  connect(FPanel, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
    // The signal can also report that the panel is in no dock area, as when it floats. The split
    // is left as the user has it in that case.
    if (area != Qt::NoDockWidgetArea)
      panelExplorerDockChanging();
  });
  connect(popupExplorerAddFavorite, &QAction::triggered, this, [this] { DoAddFavorite(); });
  connect(listViewExplorerOpenedFiles, &QTreeWidget::itemClicked, this, [this] { FFrame.ChooseOpenedFile(); });
  connect(listViewExplorerOpenedFiles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *row) {
    // The current item becomes null when the list is emptied, and scrollToItem needs a row.
    if (row)
      listViewExplorerOpenedFiles->scrollToItem(row);
  });
  for (QComboBox *box : {barExplorerLeftDrivesComboBox, barExplorerRightDrivesComboBox}) {
    // The delegate gets the address of the member, so the marker may be filled in after this call.
    // The box owns the delegate, and both must be gone before the controller's string is.
    box->setItemDelegate(new TPathBoxDelegate(box, &FFavoritesMarker));
    box->setMaxVisibleItems(12);
    // The signal also comes for text set from code, such as setEditText in DoAddFavorite, so the
    // alignment is brought up to date there without an extra call.
    connect(box, &QComboBox::editTextChanged, this, [this, box] { ExplorerComboBoxChange(box); });
  }
  ConnectThumbnails();
  ConnectExplorerCopy(*this);
}
