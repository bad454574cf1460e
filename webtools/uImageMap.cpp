// TformImageMap: building the window, its lifecycle, the picture, the document's maps and writing the map.
#include "webtools/uImageMap.h"

#include "platform/ini/MemIniFile.h"
#include "platform/shell/ImageLists.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/widgets/hvScrollBox.h"
#include "services/uSettingsIni.h"
#include "tools/CustomRuler.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs the modal editor around a picture and a list of areas laid over it. The constructor builds
// the widgets, hooks the list's change callback and then reads the document's maps through the
// host's callbacks. Regions holds the areas being edited; a change to it drops the cached drawing
// FAreasBuffer, rebuilds the areas menu and repaints. Picture and areas are independent, so
// loading one keeps the other. OK writes the areas as text through FHost, first selecting the map
// DocumentMapIndex points at, if there is one; Cancel leaves the document alone. The window's
// geometry is kept in the settings under this section.
constexpr QLatin1StringView kSection{"ImageMap"};

}  // namespace

// Settings is kept by reference and written again in the destructor, so it must outlive the
// dialog; Host is copied. BuildControls has to run first, because the calls after it use the
// widgets it creates.
TformImageMap::TformImageMap(TMemIniFile &Settings, const TImageMapHost &Host, QWidget *parent)
    : QDialog(parent), FSettings(Settings), FHost(Host) {
  setObjectName(QStringLiteral("formImageMap"));
  setWindowTitle(QStringLiteral("Imagemap erstellen"));
  setProperty("HelpKeyword", QStringLiteral("imagemap_assistant"));
  setModal(true);
  setSizeGripEnabled(true);
  if (!FHost.WindowIcon.isNull())
    setWindowIcon(FHost.WindowIcon);
  BuildControls();
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->Loaded();
  // Taken after Loaded(), so a title set there becomes the base to which LoadPicture appends the
  // file name and to which ClearPicture returns.
  CaptionText = windowTitle();
  // Runs synchronously inside the list's own methods, so a Clear() followed by Assign() comes
  // through here twice. It needs paintBox and the areas menu, hence its place after BuildControls.
  Regions.OnChange = [this] {
    FAreasBuffer = QImage();
    RebuildRegionsMenu();
    paintBox->update();
  };
  Tool = ToolSelect;
  paintBox->setCursor(ImageMapToolCursor(Tool));
  Deselect();
  HideSizeFields(true);
  // Has to precede ProposeName, which derives the proposal from the maps found here.
  ReadDocumentMaps();
  ProposeName();
  Refresh();
  RestoreWindowGeometry(FSettings, this, kSection, 650, 450, FHost.MainWindow);
}

// Storing here keeps the geometry however the dialog was closed, by OK, Cancel or the window
// frame.
TformImageMap::~TformImageMap() { StoreWindowGeometry(FSettings, this, kSection); }

// multiLanguage is still null while BuildControls runs; until it exists the default text is used.
// Line breaks are expanded in both cases.
QString TformImageMap::GetString(const QString &key, const QString &defaultText) const {
  return ExpandLineBreaks(multiLanguage ? multiLanguage->GetString(key, defaultText) : defaultText);
}

// Stacks the rows from top to bottom in the order they are added: toolbar, name, picture with
// rulers, size fields with the buttons, status bar. Just the picture row has a stretch factor, so
// it takes up the extra height.
void TformImageMap::BuildControls() {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  BuildToolBar();
  layout->addWidget(barImageMap);

  auto *nameRow = new QHBoxLayout;
  nameRow->setContentsMargins(6, 2, 6, 2);
  labelName = new QLabel(QStringLiteral("Imagemap-Name:"), this);
  labelName->setObjectName(QStringLiteral("labelName"));
  editName = new QLineEdit(this);
  editName->setObjectName(QStringLiteral("editName"));
  labelName->setBuddy(editName);
  nameRow->addWidget(labelName);
  nameRow->addWidget(editName, 1);
  layout->addLayout(nameRow);

  auto *grid = new QGridLayout;
  grid->setSpacing(0);
  scrollBox = new ThvScrollBox(this);
  scrollBox->setObjectName(QStringLiteral("scrollBox"));
  // The picture area keeps the size Refresh gives it instead of being stretched to the viewport,
  // so a large picture scrolls.
  scrollBox->setWidgetResizable(false);
  scrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollBox->setFocusPolicy(Qt::ClickFocus);
  // Created without a parent because setWidget below makes the scroll box its owner.
  paintBox = new TImageMapPaintBox;
  paintBox->setContextMenuPolicy(Qt::CustomContextMenu);
  scrollBox->setWidget(paintBox);
  PlacePictureRulers(this, grid, scrollBox, graphicRulerTop, graphicRulerLeft);
  layout->addLayout(grid, 1);
  scrollBox->OnScroll = [this](QObject *, int, int) { UpdateRulers(); };
  scrollBox->installEventFilter(this);
  paintBox->installEventFilter(this);
  paintBox->OnMouseDown = [this](QMouseEvent *e) { paintBoxMouseDown(e); };
  paintBox->OnMouseMove = [this](QMouseEvent *e) { paintBoxMouseMove(e); };
  paintBox->OnMouseUp = [this](QMouseEvent *e) { paintBoxMouseUp(e); };
  paintBox->OnDblClick = [this](QMouseEvent *e) { paintBoxDblClick(e); };
  paintBox->OnPaint = [this](QPainter &painter, const QRect &rect) {
    // The visible part widened by a pixel, so a border on the edge is copied whole.
    const QRect part = rect.adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), paintBox->size());
    // part is already clipped to the widget, so its top-left corner is the right target for the
    // copied pixels. In a larger picture a 100x50 rect at 0,0 widens to 102x52 at -1,-1 and is
    // clipped to 101x51 at 0,0.
    painter.drawImage(part.topLeft(), RenderBuffer(part));
  };

  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 2, 6, 2);
  BuildSizeFields(this, bottom);
  bottom->addStretch(1);
  buttonOK = new QPushButton(QStringLiteral("OK"), this);
  buttonOK->setObjectName(QStringLiteral("buttonOK"));
  buttonOK->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  bottom->addWidget(buttonOK);
  bottom->addWidget(buttonCancel);
  layout->addLayout(bottom);
  // Not connected to accept(): InsertImageMap decides itself whether the dialog ends accepted or
  // rejected.
  connect(buttonOK, &QPushButton::clicked, this, &TformImageMap::InsertImageMap);
  connect(buttonCancel, &QPushButton::clicked, this, &TformImageMap::DeleteImageMap);

  popupPaintBox = new QMenu(this);
  popupPaintBox->setObjectName(QStringLiteral("popupPaintBox"));
  // Member is a reference to the class's pointer, so the loop below fills the fields directly.
  // Captions contain umlauts and are decoded as UTF-8; the object names are plain ASCII.
  const struct {
    QAction *&Member;
    const char *Name;
    const char *Caption;
    void (TformImageMap::*Run)();
  } popupItems[] = {
      {popupToFront, "popupToFront", "Nach vorne", &TformImageMap::popupToFrontClick},
      {popupToBack, "popupToBack", "Nach hinten", &TformImageMap::popupToBackClick},
      {popupDelete, "popupDelete", "Löschen", &TformImageMap::popupDeleteClick},
      {popupChangeLink, "popupChangeLink", "Link ändern", &TformImageMap::popupChangeLinkClick},
      {popupChangeAlt, "popupChangeAlt", "Alternativen Text ändern", &TformImageMap::popupChangeAltClick},
  };
  for (const auto &item : popupItems) {
    item.Member = popupPaintBox->addAction(QString::fromUtf8(item.Caption));
    item.Member->setObjectName(QLatin1String(item.Name));
    connect(item.Member, &QAction::triggered, this, item.Run);
  }
  connect(paintBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    // The flag starts out false, so a right click opens nothing until the editor has set it.
    if (FPopupEnabled)
      popupPaintBox->popup(paintBox->mapToGlobal(at));
  });

  barStatus = new QStatusBar(this);
  barStatus->setObjectName(QStringLiteral("barStatus"));
  barStatus->setSizeGripEnabled(false);
  FPanels = AddStatusPanels(barStatus, {90, 90});
  // One text for each panel, because SetPanel assigns by index and the list does not grow by
  // itself.
  for (qsizetype i = 0; i < FPanels.size(); ++i)
    FPanelTexts << QString();
  layout->addWidget(barStatus);
}

void TformImageMap::BuildToolBar() {
  barImageMap = new QToolBar(this);
  barImageMap->setObjectName(QStringLiteral("barImageMap"));
  // Pictures with hints, as the tools are drawn; the two menus keep their captions.
  barImageMap->setToolButtonStyle(Qt::ToolButtonIconOnly);
  barOpen = barImageMap->addAction(ThemeIcon(QStringLiteral("document-open")), QStringLiteral("Datei öffnen"));
  barOpen->setObjectName(QStringLiteral("barOpen"));
  connect(barOpen, &QAction::triggered, this, &TformImageMap::barOpenClick);
  barNew = barImageMap->addAction(ThemeIcon(QStringLiteral("document-new")), QStringLiteral("Neue Imagemap"));
  barNew->setObjectName(QStringLiteral("barNew"));
  connect(barNew, &QAction::triggered, this, &TformImageMap::barNewClick);
  // The button and menu parameters are references to the class's pointers, filled in here. With
  // InstantPopup a click anywhere on the button opens the menu, so the button needs no handler.
  const auto menuButton = [this](QToolButton *&button, QMenu *&menu, const char *name, const char *menuName,
                                 const QString &caption) {
    menu = new QMenu(this);
    menu->setObjectName(QLatin1String(menuName));
    button = new QToolButton(barImageMap);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    barImageMap->addWidget(button);
  };
  menuButton(barMapsList, menuMapsList, "barMapsList", "menuMapsList", QStringLiteral("Imagemap bearbeiten"));
  barImageMap->addSeparator();
  groupTools = new QActionGroup(this);
  groupTools->setExclusive(true);
  const struct {
    QAction *&Member;
    const char *Name;
    const char *Hint;
    int Tag;
    const char *Icon;
  } tools[] = {
      {barSelect, "barSelect", "Werkzeug: Auswahl", ToolSelect, "tool-pointer"},
      {barRect, "barRect", "Werkzeug: Rechteck", ToolRect, "draw-rectangle"},
      {barCircle, "barCircle", "Werkzeug: Kreis", ToolCircle, "draw-circle"},
      {barPoly, "barPoly", "Werkzeug: Polygon", ToolPoly, "draw-polygon"},
  };
  for (const auto &tool : tools) {
    const QString hint = QString::fromUtf8(tool.Hint);
    // Cuts the prefix off the hint for the action's text: "Werkzeug: Kreis" gives "Kreis". A hint
    // without a blank would be kept whole, as indexOf returns -1 and the cut starts at 0.
    tool.Member = barImageMap->addAction(ThemeIcon(QLatin1String(tool.Icon)), hint.mid(hint.indexOf(u' ') + 1));
    tool.Member->setObjectName(QLatin1String(tool.Name));
    tool.Member->setToolTip(hint);
    tool.Member->setCheckable(true);
    // The group's signal passes just the action, so the tool number travels with it.
    tool.Member->setProperty("Tag", tool.Tag);
    groupTools->addAction(tool.Member);
  }
  // setChecked does not emit triggered, so barToolClick is not run by this; the constructor sets
  // Tool and the cursor itself.
  barSelect->setChecked(true);
  connect(groupTools, &QActionGroup::triggered, this, &TformImageMap::barToolClick);
  barImageMap->addSeparator();
  menuButton(barRegionsList, menuRegionsList, "barRegionsList", "menuRegionsList",
             QStringLiteral("Bereich auswählen"));
}

// Width, height and radius start at 1, so a size cannot become zero or negative. Scale is a
// percentage of change, where negative values shrink, and so needs a range below zero.
void TformImageMap::BuildSizeFields(QWidget *parent, QHBoxLayout *row) {
  const struct {
    QSpinBox *&Member;
    const char *Name;
    const char *Caption;
    int Minimum;
  } fields[] = {
      {editSizeControlWidth, "editSizeControlWidth", "Breite:", 1},
      {editSizeControlHeight, "editSizeControlHeight", "Höhe:", 1},
      {editSizeControlRadius, "editSizeControlRadius", "Radius:", 1},
      {editSizeControlScale, "editSizeControlScale", "Skalierung:", -100000},
  };
  for (const auto &field : fields) {
    auto *label = new QLabel(QString::fromUtf8(field.Caption), parent);
    // Skips the four letters "edit", so editSizeControlWidth gets labelSizeControlWidth.
    label->setObjectName(QStringLiteral("label") + QLatin1String(field.Name + 4));
    field.Member = new QSpinBox(parent);
    field.Member->setObjectName(QLatin1String(field.Name));
    field.Member->setRange(field.Minimum, 100000);
    // The handler runs for each typed digit: entering 120 into an empty field passes through 1 and
    // 12, so it must cope with intermediate values.
    field.Member->setKeyboardTracking(true);
    // More than a keyboard shortcut: ShowSizeField finds a field's label through this link.
    label->setBuddy(field.Member);
    row->addWidget(label);
    row->addWidget(field.Member);
    QSpinBox *member = field.Member;
    // Connected after setRange, which lifts the initial 0 to 1 for three of the fields and would
    // otherwise already call the handler. The pointer is captured by value because the table entry
    // is gone when the signal arrives.
    connect(member, &QSpinBox::valueChanged, this, [this, member] { editSizeControlChange(member); });
  }
  checkBoxProp = new QCheckBox(QStringLiteral("Proportional skalieren"), parent);
  checkBoxProp->setObjectName(QStringLiteral("checkBoxProp"));
  checkBoxProp->setChecked(true);
  row->addWidget(checkBoxProp);
}

// Takes a spin box's label along with it. The check box carries its own caption, so for it the
// cast yields null and no label is searched for.
void TformImageMap::ShowSizeField(QWidget *field, bool shown) {
  // Not isVisible(): the window itself may not be shown yet.
  field->setHidden(!shown);
  field->setEnabled(shown);
  if (auto *spin = qobject_cast<QSpinBox *>(field))
    for (QLabel *label : findChildren<QLabel *>())
      if (label->buddy() == spin)
        label->setHidden(!shown);
}

// With radiusToo false the radius field keeps the state it has.
void TformImageMap::HideSizeFields(bool radiusToo) {
  for (QWidget *field : {static_cast<QWidget *>(editSizeControlWidth), static_cast<QWidget *>(editSizeControlHeight),
                         static_cast<QWidget *>(editSizeControlScale), static_cast<QWidget *>(checkBoxProp)})
    ShowSizeField(field, false);
  if (radiusToo)
    ShowSizeField(editSizeControlRadius, false);
}

// The full text is kept beside the shown one so that PanelText can return it. The panel must
// exist, as both lists are indexed unchecked.
void TformImageMap::SetPanel(int panel, const QString &text) {
  FPanelTexts[panel] = text;
  ShowStatusPanel(FPanels[panel], panel, text);
}

// An index outside the list gives an empty string.
QString TformImageMap::PanelText(int panel) const { return FPanelTexts.value(panel); }

void TformImageMap::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  UpdateRulers();
}

// Needed after scrolling, a window resize and Refresh, since each can shift the picture against
// the rulers.
void TformImageMap::UpdateRulers() { AlignPictureRulers(graphicRulerTop, graphicRulerLeft, paintBox); }

void TformImageMap::Refresh() {
  FAreasBuffer = QImage();
  // One widget pixel for each picture pixel, so mouse positions are picture coordinates. Without a
  // picture the area shrinks to 0x0.
  paintBox->setFixedSize(Picture.size().expandedTo(QSize(0, 0)));
  paintBox->update();
  UpdateRulers();
}

void TformImageMap::ReadDocumentMaps() {
  menuMapsList->clear();
  // The leading :: picks the free function; without it the name would find this method. A host
  // without DocumentText gives an empty list.
  FMaps = FHost.DocumentText ? ::ReadDocumentMaps(FHost.DocumentText()) : QList<TMapContent>();
  for (int i = 0; i < FMaps.size(); ++i) {
    QAction *item = menuMapsList->addAction(FMaps[i].Name);
    // Captures the position, not the map, so the menu and FMaps have to be rebuilt together, as
    // they are here.
    connect(item, &QAction::triggered, this, [this, i] { barMapsListClick(i); });
  }
  barMapsList->setEnabled(!FMaps.isEmpty());
}

void TformImageMap::ProposeName() { editName->setText(ProposeMapName(FMaps)); }

void TformImageMap::barOpenClick() {
  const QString filter = FHost.ImageDialogFilter.isEmpty()
                             ? QStringLiteral("Alle Bild-Dateien|*.bmp;*.gif;*.jpg;*.jpeg;*.png|Alle Dateien|*|"
                                              "GIF|*.gif|JPEG|*.jpg;*.jpeg|PNG|*.png|Bitmap|*.bmp")
                             : FHost.ImageDialogFilter;
  const QString dir = PictureFile.isEmpty() ? QString() : QFileInfo(PictureFile).absolutePath();
  const QString file = AskOpenFileName(this, barOpen->text(), dir, filter);
  if (!file.isEmpty())
    LoadPicture(file);
}

// A skipped read leaves everything as it was, selection included, while a file that is not a
// picture also removes the current one. The areas survive in each case, so a map can be loaded
// before its picture.
void TformImageMap::LoadPicture(const QString &FileName) {
  QImage picture;
  const TPictureFileRead read = ReadPictureFile(
      this, FHost, FileName,
      [this](const QString &key, const QString &defaultText) { return GetString(key, defaultText); }, picture);
  if (read == TPictureFileRead::Skipped)
    return;
  Deselect();
  if (read == TPictureFileRead::NotAPicture) {
    ClearPicture();
    return;
  }
  // A transparent picture shows on white, as the drawing area's own background.
  Picture = OpaqueImage(picture);
  SetPanel(1, QStringLiteral("%1x%2").arg(Picture.width()).arg(Picture.height()));
  PictureFile = FileName;
  // Built from CaptionText rather than the current title, so opening a second picture replaces the
  // file name instead of adding another.
  setWindowTitle(CaptionText + QStringLiteral(" - [") + QFileInfo(FileName).fileName() + u']');
  SetPanel(0, FileName);
  Refresh();
}

void TformImageMap::ClearPicture() {
  SetPanel(1, QString());
  SetPanel(2, QString());
  PictureFile.clear();
  setWindowTitle(CaptionText);
  // Must be null before Refresh, which takes the drawing area's size from it.
  Picture = QImage();
  Refresh();
}

void TformImageMap::barNewClick() {
  // The selection is an index into Regions, so it is dropped before the list is emptied.
  Deselect();
  Regions.Clear();
  ProposeName();
}

// Replaces the areas and the name with those of the chosen map and keeps the picture. index is the
// position in FMaps that the menu entry captured.
void TformImageMap::barMapsListClick(int index) {
  if (index < 0 || index >= FMaps.size())
    return;
  Deselect();
  Regions.Clear();
  editName->setText(FMaps[index].Name);
  const QList<TImageMapRegion> areas = ReadMapAreas(FMaps[index].Text);
  Regions.Assign(areas);
  if (!areas.isEmpty())
    DocumentMapIndex = index;
  Refresh();
}

// With no document or no areas there is nothing to write, so OK then ends like Cancel and the
// caller sees a rejected dialog.
void TformImageMap::InsertImageMap() {
  if (!FHost.HasDocument || !FHost.HasDocument()) {
    reject();
    return;
  }
  if (Regions.Count() == 0) {
    reject();
    return;
  }
  // qMax keeps a negative TabWidth from reaching the QString constructor; a width of 2 without
  // UseTab gives two blanks.
  const QString indent = FHost.UseTab ? QStringLiteral("\t") : QString(qMax(FHost.TabWidth, 0), u' ');
  const QString text = WriteImageMap(editName->text(), Regions.Items(), indent);
  // Comes before InsertText so that the new text can take the old map's place. Start and Length
  // were counted when the dialog opened and hold just as long as the document has not changed
  // since.
  if (DocumentMapIndex >= 0 && DocumentMapIndex < FMaps.size() && FHost.SelectInDocument)
    FHost.SelectInDocument(FMaps[DocumentMapIndex].Start, FMaps[DocumentMapIndex].Length);
  if (FHost.InsertText)
    FHost.InsertText(text);
  accept();
}

// Connected to Cancel: it closes the dialog and removes no map from the document.
void TformImageMap::DeleteImageMap() { reject(); }
