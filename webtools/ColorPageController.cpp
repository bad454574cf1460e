// The colour page: the current colour in preview, fields, sliders and ring, and the document's colour list.
#include "webtools/ColorPageController.h"

#include "documents/uChild.h"
#include "services/FrameHost.h"
#include "services/widgets/hvColorListBox.h"
#include "services/hvNamed.h"
#include "services/ColorHelpers.h"
#include "services/widgets/NamedControls.h"
#include "webtools/ColorController.h"
#include "webtools/SearchController.h"
#include "webtools/hvColorPickers.h"
#include "webtools/uColor.h"
#include "webtools/uColorTools.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The hex field's key filter and the colour list's keys.
class TColorPageKeys : public QObject {
public:
  // Parented to the page controller, so the filter goes away together with the object that FPage
  // refers to.
  explicit TColorPageKeys(TColorPageController &page) : QObject(&page), FPage(page) {}

protected:
  // One filter serves both editHex and listBoxColorList and tells them apart by `watched`.
  // Returning true swallows the key; returning false lets the control handle it as usual.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The list's own keys win over the main window's shortcuts for F5 and Ctrl+C.
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of firing
      // the shortcut. That KeyPress then arrives here a second time and is handled further down.
      if (watched == FPage.listBoxColorList &&
          (key->key() == Qt::Key_F5 || (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier)))
        event->accept();
      return false;
    }
    // This return comes before the F5 and Ctrl+C tests, so those keys keep their normal meaning in
    // the hex field and act on the colour list alone.
    if (watched == FPage.editHex)
      return HexFieldRefuses(*key);
    if (key->key() == Qt::Key_F5) {
      FPage.RefreshColorList();
      return true;
    }
    // The modifiers are compared for equality, so Ctrl+Shift+C is not taken, while F5 above counts
    // with whatever modifiers are held.
    if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
      FPage.InsertFromColorListIntoClipboard();
      return true;
    }
    return false;
  }

private:
  TColorPageController &FPage;
};

// The menu owns the new action. The object name is what the item can be looked up by; the caption
// is its built-in text.
QAction *PopupItem(QMenu *menu, const char *name, const QString &caption) {
  auto *item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

}  // namespace

TColorPageController::TColorPageController(TFrameHost &host, QWidget *page, QObject *parent)
    : QObject(parent), pageColor(page), FHost(host) {
  // The popup is made here and not in MakePage, because ConnectColorPage fills it and may run
  // before the page has its controls.
  popupColorList = new QMenu(FHost.FrameWindow());
  popupColorList->setObjectName(QStringLiteral("popupColorList"));
}

// The order matters: layouts before the rows put into them, stored tab, enabled state and colour
// before ConnectPage, so that setting them triggers no handlers. ConnectPage ends in
// DoChangeColor, which can come back here through RefreshColorList; by then hslColor is set and
// the guard returns at once.
void TColorPageController::MakePage() {
  if (PageMade())
    return;
  panelPreview = Named<QFrame>(pageColor, "panelPreview");
  panelPreview->setMinimumHeight(28);
  AddToPage(pageColor, panelPreview);
  editHex = Named<QLineEdit>(pageColor, "editHex");
  // Room for "#" and six hex digits.
  editHex->setMaxLength(7);
  editHex->setText(QStringLiteral("#000000"));
  AddToPage(pageColor, editHex);
  groupBoxColorList = Named<QGroupBox>(pageColor, "groupBoxColorList");
  groupBoxColorList->setTitle(QStringLiteral("Farben im aktiven Dokument"));
  new QVBoxLayout(groupBoxColorList);
  AddToPage(pageColor, groupBoxColorList);
  listBoxColorList = Named<ThvColorListBox>(groupBoxColorList, "listBoxColorList");
  listBoxColorList->setDragEnabled(true);
  listBoxColorList->setContextMenuPolicy(Qt::CustomContextMenu);
  AddToPage(groupBoxColorList, listBoxColorList);
  groupBoxColorRGB = Named<QGroupBox>(pageColor, "groupBoxColorRGB");
  groupBoxColorRGB->setTitle(QStringLiteral("RBG"));
  groupBoxColorHSV = Named<QGroupBox>(pageColor, "groupBoxColorHSV");
  groupBoxColorHSV->setTitle(QStringLiteral("HSV"));
  // The three pairs of tables run in parallel, and the index is also cast to TKind, so the order
  // R, G, B, H, S, V must be kept in all of them and agree with that enum.
  ThvColorSlider **sliders[] = {&trackBarR, &trackBarG, &trackBarB, &trackBarH, &trackBarS, &trackBarV};
  QLineEdit **edits[] = {&editR, &editG, &editB, &editH, &editS, &editV};
  const char *sliderNames[] = {"trackBarR", "trackBarG", "trackBarB", "trackBarH", "trackBarS", "trackBarV"};
  const char *editNames[] = {"editR", "editG", "editB", "editH", "editS", "editV"};
  // The layouts are made before the next loop, which adds its rows to group->layout(). Both groups
  // start hidden; DoChangeColor later shows the one belonging to the tab.
  for (QGroupBox *group : {groupBoxColorRGB, groupBoxColorHSV}) {
    new QVBoxLayout(group);
    AddToPage(pageColor, group);
    group->hide();
  }
  for (int i = 0; i < 6; ++i) {
    // Indexes 0 to 2 go to the RGB group and 3 to 5 to the HSV group: i = 4 puts trackBarS and
    // editS into groupBoxColorHSV.
    QGroupBox *group = i < 3 ? groupBoxColorRGB : groupBoxColorHSV;
    auto *row = new QHBoxLayout;
    *sliders[i] = Named(new ThvColorSlider(ThvColorSlider::TKind(i), group), sliderNames[i]);
    *edits[i] = Named<QLineEdit>(group, editNames[i]);
    (*edits[i])->setMaximumWidth(48);
    row->addWidget(*sliders[i]);
    row->addWidget(*edits[i]);
    static_cast<QVBoxLayout *>(group->layout())->addLayout(row);
  }
  advTabSetColor = Named<QTabBar>(pageColor, "advTabSetColor");
  for (const QString &tab : {QStringLiteral("Liste"), QStringLiteral("RGB"), QStringLiteral("HSV")})
    advTabSetColor->addTab(tab);
  AddToPage(pageColor, advTabSetColor);
  hslColor = Named<ThvHSLRing>(pageColor, "hslColor");
  AddToPage(pageColor, hslColor);
  buttonColorInsert = Button(pageColor, "buttonColorInsert", QStringLiteral("&Farbe einfügen"));
  buttonColorInsert->setToolTip(QStringLiteral("Farbwahl-Dialog aufrufen"));
  AddToPage(pageColor, buttonColorInsert);
  buttonColorMore = Button(pageColor, "buttonColorMore", QStringLiteral("&Erweiterter Farbdialog"));
  buttonColorMore->setToolTip(QStringLiteral("Erweiterten Farbdialog aufrufen"));
  AddToPage(pageColor, buttonColorMore);
  // The frame translates the controls by their names first; the tab texts asked for by key come after.
  Q_EMIT ControlsMade(pageColor);
  const std::pair<const char *, const char *> tabs[] = {{"ColorsList", "Liste"}, {"ColorsRGB", "RGB"}, {"ColorsHSV", "HSV"}};
  for (int i = 0; i < 3; ++i)
    advTabSetColor->setTabText(i, FHost.GetString(QLatin1String(tabs[i].first), QString::fromUtf8(tabs[i].second)));
  // Set before currentChanged is connected; ConnectPage then calls DoChangeColor once itself,
  // whichever tab is chosen.
  advTabSetColor->setCurrentIndex(FActiveTab);
  EnableControls(FControlsEnabled);
  // Brings in a colour that was taken while the page had no controls; until now it was held in
  // FPageColor alone.
  UpdateColorControls();
  ConnectPage();
  ShowControlsMadeLate(pageColor);
}

// Once the tab bar exists it is the authority. Clicks on it are not written back to FActiveTab, so
// read the tab through this method and not from the field.
int TColorPageController::ActiveTab() const { return advTabSetColor ? advTabSetColor->currentIndex() : FActiveTab; }

void TColorPageController::SetActiveTab(int tab) {
  if (tab < 0 || tab >= 3)
    return;
  // Stored even without a tab bar, so that MakePage can select it. With one, a real change of
  // index runs DoChangeColor through the signal.
  FActiveTab = tab;
  if (advTabSetColor)
    advTabSetColor->setCurrentIndex(tab);
}

void TColorPageController::EnableControls(bool enabled) {
  // Remembered before the guard, because MakePage calls this method again with the stored flag
  // once the controls exist.
  FControlsEnabled = enabled;
  if (!PageMade())
    return;
  if (!enabled)
    listBoxColorList->clear();
  // The element type is spelled out since the pointers are of different classes and the list could
  // not be deduced. The tab bar is left out, so the tabs can still be switched while no document
  // is open.
  for (QWidget *control : std::initializer_list<QWidget *>{
           listBoxColorList, buttonColorMore, buttonColorInsert, hslColor, trackBarR, trackBarG, trackBarB, trackBarH,
           trackBarS, trackBarV, editR, editG, editB, editH, editS, editV, editHex})
    control->setEnabled(enabled);
}

// Does nothing off the list tab, while the panels are locked, or for a document that is not a
// TformChild; the old list then stays as it is. The colours are gathered completely before the
// list is cleared.
void TColorPageController::RefreshColorList(TMainDocument *document) {
  if (ActiveTab() != 0 || FHost.PanelUpdateLocked())
    return;
  auto *child = dynamic_cast<TformChild *>(document ? document : FHost.ActiveDocument());
  if (!child)
    return;
  // Set before the check for a showing page, so CurrentChild follows the document even when the
  // list is not refilled.
  CurrentChild = child;
  if (!FHost.SidePageShowing(pageColor))
    return;
  // The page can be in view and still have no controls. Making it may already fill the list from
  // the active document; the lines below then fill it again from the document asked for.
  MakePage();
  QStringList sorted;
  for (const QString &color : DocumentColors(child->GetActiveEditor()->Lines()->Text()))
    AddSortedColor(sorted, color);
  listBoxColorList->clear();
  listBoxColorList->addItems(sorted);
  // A current row lets the clipboard, search and replace commands work without a click first.
  // Selecting it in code raises no itemClicked, so the page colour stays unchanged.
  if (!sorted.isEmpty())
    listBoxColorList->setCurrentRow(0);
}

// Writes FPageColor into every form of the page. FColorUpdating is up meanwhile, so that sliders
// and ring reporting their new colour do not call TakePageColor again from inside this method.
void TColorPageController::UpdateColorControls() {
  if (!hslColor)
    return;
  FColorUpdating = true;
  SetPanelColor(panelPreview, FPageColor);
  // While the user types in the hex field its text is left alone; rewriting it would replace a
  // half-typed code and move the caret to the end.
  if (!FHexTyped)
    editHex->setText(ColorToHtmlColor(FPageColor));
  // The flag covers one update, so the next change from a slider, a field or the ring writes the
  // hex field again.
  FHexTyped = false;
  editR->setText(QString::number(ColorRed(FPageColor)));
  editG->setText(QString::number(ColorGreen(FPageColor)));
  editB->setText(QString::number(ColorBlue(FPageColor)));
  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
    slider->SetSelectedColor(FPageColor);
  // The HSV numbers are read back from the sliders and therefore have to come after the loop that
  // gives these the new colour.
  editH->setText(QString::number(trackBarH->Hue()));
  editS->setText(QString::number(trackBarS->Saturation()));
  editV->setText(QString::number(trackBarV->Value()));
  hslColor->SetSelectedColor(FPageColor);
  FColorUpdating = false;
}

void TColorPageController::TakePageColor(int color) {
  // Keeps the three colour bytes and drops the top one, so 0xFF000010 becomes 0x000010. The other
  // methods of the page change the colour through here, which keeps FPageColor within 0 to
  // 0xFFFFFF.
  FPageColor = color & 0xFFFFFF;
  UpdateColorControls();
}

void TColorPageController::ShowColorOnColorPage(int color) {
  FHost.ShowPageInView(pageColor);
  // If the page still has no controls at this point, the colour is just stored and MakePage shows
  // it later.
  TakePageColor(color);
}

// Takes a number typed into one of the six component fields. A negative result from
// ColorFieldValue leaves the page colour as it was.
void TColorPageController::ColorFieldChanged(QLineEdit *edit) {
  // The page takes a hue of 360 (the chooser does not); the picker wraps it to 0.
  const int value = ColorFieldValue(edit->text(), edit == editH ? 361 : 256);
  if (FColorUpdating || value < 0)
    return;
  if (edit == editR || edit == editG || edit == editB) {
    // Red sits in the lowest byte of a TColor, green in the second, blue in the third. Typing 128
    // for green into 0x0000FF clears bits 8 to 15 and sets 0x8000, giving 0x0080FF.
    const int shift = edit == editR ? 0 : edit == editG ? 8 : 16;
    TakePageColor((FPageColor & ~(0xFF << shift)) | (value << shift));
    return;
  }
  ThvColorSlider *slider = edit == editH ? trackBarH : edit == editS ? trackBarS : trackBarV;
  // The slider works out the colour for its new position. Its own signal is muted meanwhile, so
  // the colour is taken once, by the call below.
  FColorUpdating = true;
  slider->setValue(edit == editH ? value % 360 : value);
  FColorUpdating = false;
  TakePageColor(slider->SelectedColor());
}

void TColorPageController::editHexChange() {
  if (FColorUpdating)
    return;
  // Must be set before TakePageColor, whose UpdateColorControls tests it to spare the text being
  // typed.
  FHexTyped = true;
  TakePageColor(HtmlColorToColor(HexFieldCode(editHex->text())));
}

// Shows the group of the chosen tab. The list is read anew when its tab returns, because
// RefreshColorList ignores calls made while another tab is in front.
void TColorPageController::DoChangeColor(int tab) {
  groupBoxColorList->setVisible(tab == 0);
  groupBoxColorRGB->setVisible(tab == 1);
  groupBoxColorHSV->setVisible(tab == 2);
  if (tab == 0)
    RefreshColorList();
}

// Inserts the text of editHex as it stands, not FPageColor. FColors is used unchecked, so
// ConnectColorPage must have run.
void TColorPageController::DoInsertPageColor() { FColors->InsertColorAtCaret(editHex->text(), true); }

void TColorPageController::InsertFromColorListIntoClipboard() {
  // The row is -1 when the list is empty or has no current item; the clipboard then keeps its
  // content.
  const int row = listBoxColorList->currentRow();
  if (row >= 0)
    QGuiApplication::clipboard()->setText(ColorToHtmlColor(listBoxColorList->GetItemColor(row)));
}

// Runs the search through the search page's own controls: the colour as search text, no
// replacement and the current file as scope are set before DoFindAndShow starts. Without a row or
// a document the page is not even brought up.
void TColorPageController::DoColorListSearchColor() {
  const int row = listBoxColorList->currentRow();
  if (row < 0 || !FHost.CommandDocument())
    return;
  FSearch->ShowSearchPage();
  FSearch->comboBoxSearch->setCurrentText(ColorToHtmlColor(listBoxColorList->GetItemColor(row)));
  FSearch->comboBoxReplace->setCurrentText(QString());
  FSearch->radioButtonAct->setChecked(true);
  FSearch->DoFindAndShow();
}

void TColorPageController::DoColorListReplaceColor() {
  const int row = listBoxColorList->currentRow();
  if (row < 0 || !FHost.CommandDocument())
    return;
  // Read before the dialog opens, so the colour to be replaced stays the same even if the list is
  // refilled meanwhile.
  const QString item = ColorToHtmlColor(listBoxColorList->GetItemColor(row));
  QString hex;
  // The dialog starts from the page colour, not the list's. When it returns false, the search page
  // and its boxes remain untouched.
  if (!FColors->AskColorDialog(ColorToHtmlColor(FPageColor), hex))
    return;
  FSearch->ShowSearchPage();
  FSearch->comboBoxSearch->setCurrentText(item);
  FSearch->comboBoxReplace->setCurrentText(hex);
  FSearch->radioButtonAct->setChecked(true);
  FSearch->DoFindAndReplace();
}

// Has to run before the page's commands are used, since they dereference FColors and FSearch
// unchecked. Call it once: a second call would add the four items to the popup again.
void TColorPageController::ConnectColorPage(TColorController &colors, TSearchController &searchPage) {
  FColors = &colors;
  FSearch = &searchPage;
  QAction *refresh = PopupItem(popupColorList, "popupColorListRefresh", QStringLiteral("Aktualisieren"));
  QAction *clipboard =
      PopupItem(popupColorList, "popupColorListClipboard", QStringLiteral("Farbe in die Zwischenablage"));
  QAction *search = PopupItem(popupColorList, "popupColorListSearch", QStringLiteral("Suchen"));
  QAction *replace = PopupItem(popupColorList, "popupColorListReplace", QStringLiteral("Ersetzen"));
  // Wrapped in a lambda because triggered carries a bool, while RefreshColorList expects a
  // document or nothing; nothing means the active one.
  connect(refresh, &QAction::triggered, this, [this] { RefreshColorList(); });
  connect(clipboard, &QAction::triggered, this, &TColorPageController::InsertFromColorListIntoClipboard);
  connect(search, &QAction::triggered, this, &TColorPageController::DoColorListSearchColor);
  connect(replace, &QAction::triggered, this, &TColorPageController::DoColorListReplaceColor);
  // The items are enabled each time the popup opens, from the row and document of that moment. The
  // list pointer is tested because this handler is connected independently of MakePage.
  connect(popupColorList, &QMenu::aboutToShow, this, [=, this] {
    const bool item = listBoxColorList && listBoxColorList->currentRow() >= 0;
    for (QAction *action : {clipboard, search, replace})
      action->setEnabled(item);
    refresh->setEnabled(FHost.ActiveDocument() != nullptr);
  });
}

// Called once, at the end of MakePage; a second call would double each handler.
void TColorPageController::ConnectPage() {
  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
    connect(slider, &ThvColorSlider::ColorChanged, this, [this, slider] {
      if (!FColorUpdating)
        TakePageColor(slider->SelectedColor());
    });
  connect(hslColor, &ThvHSLRing::ColorChanged, this, [this] {
    if (!FColorUpdating)
      TakePageColor(hslColor->SelectedColor());
  });
  // textEdited reports typing but not setText, so the numbers written by UpdateColorControls do
  // not come back as input.
  for (QLineEdit *edit : {editR, editG, editB, editH, editS, editV})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { ColorFieldChanged(edit); });
  connect(editHex, &QLineEdit::textEdited, this, &TColorPageController::editHexChange);
  auto *keys = new TColorPageKeys(*this);
  editHex->installEventFilter(keys);
  listBoxColorList->installEventFilter(keys);
  connect(advTabSetColor, &QTabBar::currentChanged, this, &TColorPageController::DoChangeColor);
  // The tab was selected before the signal was connected, so the first showing of its group has to
  // be done by hand.
  DoChangeColor(advTabSetColor->currentIndex());
  connect(buttonColorInsert, &QPushButton::clicked, this, &TColorPageController::DoInsertPageColor);
  connect(buttonColorMore, &QPushButton::clicked, this, [this] { FColors->OpenColorChooser(FPageColor); });
  connect(listBoxColorList, &QListWidget::itemClicked, this,
          [this] { TakePageColor(listBoxColorList->GetItemColor(listBoxColorList->currentRow())); });
  // TakePageColor first writes the code into editHex, and DoInsertPageColor then inserts that
  // text; in the reverse order the previous colour would be inserted.
  connect(listBoxColorList, &QListWidget::itemDoubleClicked, this, [this] {
    TakePageColor(listBoxColorList->GetItemColor(listBoxColorList->currentRow()));
    DoInsertPageColor();
  });
  // The position comes in the coordinates of the list's viewport and is mapped from there to the
  // screen.
  connect(listBoxColorList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupColorList->popup(listBoxColorList->viewport()->mapToGlobal(at)); });
}

void TColorPageController::ColorPageControlChange(QTabWidget *control) {
  if (control->currentWidget() != pageColor)
    return;
  // The first time, this builds the page; later it returns at once and the refresh below does the
  // work.
  MakePage();
  RefreshColorList();
}
