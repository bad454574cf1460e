// The main window's colour page: the current colour in preview, fields, sliders and ring, and the document's colour list.
#include "app/uMain.h"
#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "services/hvColorListBox.h"
#include "services/uHelpFunctions.h"
#include "webtools/ColorController.h"
#include "webtools/SearchController.h"
#include "webtools/hvColorPickers.h"
#include "webtools/uColor.h"
#include "webtools/uColorTools.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The hex field's key filter and the colour list's keys.
class TColorPageKeys : public QObject {
public:
  // The main window is the parent, so the filter is freed together with it.
  TColorPageKeys(TformMain &main) : QObject(&main), FMain(main) {}

protected:
  // A key arrives twice: first as ShortcutOverride, where accepting it makes Qt deliver it as a
  // normal key press instead of firing a shortcut, then as KeyPress, where the work is done.
  // Returning true swallows the key, false lets the widget handle it.
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The list's own keys win over the main window's shortcuts for F5 and Ctrl+C.
    if (event->type() == QEvent::ShortcutOverride) {
      if (watched == FMain.listBoxColorList &&
          (key->key() == Qt::Key_F5 || (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier)))
        event->accept();
      return false;
    }
    if (watched == FMain.editHex)
      return HexFieldRefuses(*key);
    if (key->key() == Qt::Key_F5) {
      FMain.RefreshColorList();
      return true;
    }
    if (key->key() == Qt::Key_C && key->modifiers() == Qt::ControlModifier) {
      FMain.InsertFromColorListIntoClipboard();
      return true;
    }
    return false;
  }

private:
  TformMain &FMain;
};

QAction *PopupItem(QMenu *menu, const char *name, const QString &caption) {
  auto *item = menu->addAction(caption);
  item->setObjectName(QLatin1String(name));
  return item;
}

}  // namespace

// Without a document the active one is used. Nothing happens unless the list's tab is selected and
// the panel lock is off. CurrentChild is set even when the page is hidden; only the costly reading
// of the text is left out then.
void TformMain::RefreshColorList(TMainDocument *document) {
  if (advTabSetColor->currentIndex() != 0 || FPanelUpdateLock)
    return;
  auto *child = dynamic_cast<TformChild *>(document ? document : ActiveDocument());
  if (!child)
    return;
  CurrentChild = child;
  if (!PageShowing(pageColor))
    return;
  QStringList sorted;
  for (const QString &color : DocumentColors(child->GetActiveEditor()->Lines()->Text()))
    AddSortedColor(sorted, color);
  listBoxColorList->clear();
  listBoxColorList->addItems(sorted);
  // Selecting the row by code does not emit itemClicked, so the page's current colour stays as it
  // was.
  if (!sorted.isEmpty())
    listBoxColorList->setCurrentRow(0);
}

// Writes FPageColor into every control of the page. FColorUpdating is set meanwhile, so the
// sliders and the ring, which report each change, do not start another update from a half-filled
// page.
void TformMain::UpdateColorControls() {
  if (!hslColor)
    return;
  FColorUpdating = true;
  panelPreview->setStyleSheet(QStringLiteral("background-color: %1;").arg(ColorToQColor(FPageColor).name()));
  // While the user types in the hex field its text is left alone, since rewriting it would disturb
  // the typing. The flag holds for one update only.
  if (!FHexTyped)
    editHex->setText(ColorToHtmlColor(FPageColor));
  FHexTyped = false;
  editR->setText(QString::number(ColorRed(FPageColor)));
  editG->setText(QString::number(ColorGreen(FPageColor)));
  editB->setText(QString::number(ColorBlue(FPageColor)));
  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
    slider->SetSelectedColor(FPageColor);
  // The sliders must have the colour before this point, because hue, saturation and value are read
  // back from them.
  editH->setText(QString::number(trackBarH->Hue()));
  editS->setText(QString::number(trackBarS->Saturation()));
  editV->setText(QString::number(trackBarV->Value()));
  hslColor->SetSelectedColor(FPageColor);
  FColorUpdating = false;
}

void TformMain::TakePageColor(int color) {
  // Keeps the three colour bytes and drops anything above them.
  FPageColor = color & 0xFFFFFF;
  UpdateColorControls();
}

void TformMain::ShowColorOnColorPage(int color) {
  ShowPageInView(pageColor);
  TakePageColor(color);
}

void TformMain::ColorFieldChanged(QLineEdit *edit) {
  // The page takes a hue of 360 (the chooser does not); the picker wraps it to 0.
  const int value = ColorFieldValue(edit->text(), edit == editH ? 361 : 256);
  if (FColorUpdating || value < 0)
    return;
  if (edit == editR || edit == editG || edit == editB) {
    // Red is the lowest byte, then green, then blue. With 0x0000FF (pure red) and 128 typed for
    // green, the shift is 8 and the result is 0x0080FF.
    const int shift = edit == editR ? 0 : edit == editG ? 8 : 16;
    TakePageColor((FPageColor & ~(0xFF << shift)) | (value << shift));
    return;
  }
  // For hue, saturation and value the slider works out the new colour. Its own signal is muted
  // during setValue, so the colour is taken exactly once, below.
  ThvColorSlider *slider = edit == editH ? trackBarH : edit == editS ? trackBarS : trackBarV;
  FColorUpdating = true;
  slider->setValue(edit == editH ? value % 360 : value);
  FColorUpdating = false;
  TakePageColor(slider->SelectedColor());
}

void TformMain::editHexChange() {
  if (FColorUpdating)
    return;
  // Must be set before TakePageColor, whose update reads and clears it.
  FHexTyped = true;
  TakePageColor(HtmlColorToColor(HexFieldCode(editHex->text())));
}

// The list is read again whenever its tab comes up, because RefreshColorList does nothing while
// another tab is selected and the list may be out of date.
void TformMain::DoChangeColor(int tab) {
  groupBoxColorList->setVisible(tab == 0);
  groupBoxColorRGB->setVisible(tab == 1);
  groupBoxColorHSV->setVisible(tab == 2);
  if (tab == 0)
    RefreshColorList();
}

// Inserts the hex field's text as it stands there; with true, a colour code at the caret is
// replaced.
void TformMain::DoInsertPageColor() { Colors().InsertColorAtCaret(editHex->text(), true); }

void TformMain::InsertFromColorListIntoClipboard() {
  const int row = listBoxColorList->currentRow();
  if (row >= 0)
    QGuiApplication::clipboard()->setText(ColorToHtmlColor(listBoxColorList->GetItemColor(row)));
}

// Searches the active document for the row's colour in the form ColorToHtmlColor gives it. The
// search page's fields have to be filled before DoFindAndShow, which reads its text and scope from
// them.
void TformMain::DoColorListSearchColor() {
  const int row = listBoxColorList->currentRow();
  if (row < 0 || !TakeActiveChild(*this))
    return;
  ShowPageInView(pageSearch);
  Search().comboBoxSearch->setCurrentText(ColorToHtmlColor(listBoxColorList->GetItemColor(row)));
  Search().comboBoxReplace->setCurrentText(QString());
  Search().radioButtonAct->setChecked(true);
  Search().DoFindAndShow();
}

void TformMain::DoColorListReplaceColor() {
  const int row = listBoxColorList->currentRow();
  if (row < 0 || !TakeActiveChild(*this))
    return;
  // Read before the dialog opens, as its event loop lets the list be refilled or the row change.
  // The dialog itself starts at the page's colour, not at the row's.
  const QString item = ColorToHtmlColor(listBoxColorList->GetItemColor(row));
  QString hex;
  // Cancelling ends here, before the search page and its fields are touched.
  if (!Colors().AskColorDialog(ColorToHtmlColor(FPageColor), hex))
    return;
  ShowPageInView(pageSearch);
  Search().comboBoxSearch->setCurrentText(item);
  Search().comboBoxReplace->setCurrentText(hex);
  Search().radioButtonAct->setChecked(true);
  Search().DoFindAndReplace();
}

void TformMain::ConnectColorPage() {
  for (ThvColorSlider *slider : {trackBarR, trackBarG, trackBarB, trackBarH, trackBarS, trackBarV})
    connect(slider, &ThvColorSlider::ColorChanged, this, [this, slider] {
      if (!FColorUpdating)
        TakePageColor(slider->SelectedColor());
    });
  connect(hslColor, &ThvHSLRing::ColorChanged, this, [this] {
    if (!FColorUpdating)
      TakePageColor(hslColor->SelectedColor());
  });
  // textEdited fires for typing only, not for setText, so filling the fields in
  // UpdateColorControls does not come back here.
  for (QLineEdit *edit : {editR, editG, editB, editH, editS, editV})
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { ColorFieldChanged(edit); });
  connect(editHex, &QLineEdit::textEdited, this, &TformMain::editHexChange);
  auto *keys = new TColorPageKeys(*this);
  editHex->installEventFilter(keys);
  listBoxColorList->installEventFilter(keys);
  connect(advTabSetColor, &QTabBar::currentChanged, this, &TformMain::DoChangeColor);
  // The signal does not fire for the tab that is already selected, so the first state is set by
  // hand.
  DoChangeColor(advTabSetColor->currentIndex());
  connect(buttonColorInsert, &QPushButton::clicked, this, &TformMain::DoInsertPageColor);
  connect(buttonColorMore, &QPushButton::clicked, this, [this] { Colors().OpenColorChooser(FPageColor); });
  connect(listBoxColorList, &QListWidget::itemClicked, this,
          [this] { TakePageColor(listBoxColorList->GetItemColor(listBoxColorList->currentRow())); });
  connect(listBoxColorList, &QListWidget::itemDoubleClicked, this, [this] {
    // The colour has to be taken first: the insertion reads the hex field, which this call fills.
    TakePageColor(listBoxColorList->GetItemColor(listBoxColorList->currentRow()));
    DoInsertPageColor();
  });
  // The colour page is watched for in both tab controls; a refresh skipped while it was hidden is
  // made up for when it becomes the current page.
  for (QTabWidget *control : {pageControlInfos, pageControlFeature})
    connect(control, &QTabWidget::currentChanged, this, [this, control] {
      if (control->currentWidget() == pageColor)
        RefreshColorList();
    });
  QAction *refresh = PopupItem(popupColorList, "popupColorListRefresh", QStringLiteral("Aktualisieren"));
  QAction *clipboard =
      PopupItem(popupColorList, "popupColorListClipboard", QStringLiteral("Farbe in die Zwischenablage"));
  QAction *search = PopupItem(popupColorList, "popupColorListSearch", QStringLiteral("Suchen"));
  QAction *replace = PopupItem(popupColorList, "popupColorListReplace", QStringLiteral("Ersetzen"));
  // The lambda drops the action's checked flag, which does not fit the document parameter.
  connect(refresh, &QAction::triggered, this, [this] { RefreshColorList(); });
  connect(clipboard, &QAction::triggered, this, &TformMain::InsertFromColorListIntoClipboard);
  connect(search, &QAction::triggered, this, &TformMain::DoColorListSearchColor);
  connect(replace, &QAction::triggered, this, &TformMain::DoColorListReplaceColor);
  // The entries are enabled just before the menu opens: three need a current row, the refresh only
  // an open document.
  connect(popupColorList, &QMenu::aboutToShow, this, [=, this] {
    const bool item = listBoxColorList->currentRow() >= 0;
    for (QAction *action : {clipboard, search, replace})
      action->setEnabled(item);
    refresh->setEnabled(ActiveDocument() != nullptr);
  });
  // A list reports this position relative to its viewport, so the viewport has to do the mapping.
  connect(listBoxColorList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { popupColorList->popup(listBoxColorList->viewport()->mapToGlobal(at)); });
}
