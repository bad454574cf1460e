// The print preview window: the active document's pages with page and zoom steps, print and print options.
#include "settings/uPrintPreview.h"

#include "platform/print/SrcEditPrintPreview.h"
#include "services/uSettingsIni.h"

#include <QAction>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Zoom list entries by index; the last one is the whole page.
constexpr int kZoomPercent[] = {20, 50, 100, 200, 400};
// The index just past kZoomPercent, so it must equal that table's length. ApplyZoom takes any
// index outside 0 to 4 as the whole page, and ZoomStep counts kWholePage + 1 = 6 entries.
constexpr int kWholePage = 5;
const char *const kSection = "PrintPreview";

// A label that shortens a long path in its middle.
class TPathLabel : public QLabel {
public:
  using QLabel::QLabel;
  // Keeps the full path apart from the label's text, which may be shortened. Each new width is
  // thus cut from the whole path, and widening the window brings the hidden part back.
  void SetPath(const QString &path) {
    FPath = path;
    Elide();
  }

protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    Elide();
  }

private:
  // Four pixels of the width stay free, and the result never drops below 20: a label 10 pixels
  // wide would give 6 below zero, so 20 is used.
  void Elide() { setText(fontMetrics().elidedText(FPath, Qt::ElideMiddle, std::max(20, width() - 4))); }
  QString FPath;
};

}  // namespace

TformPrintPreview::TformPrintPreview(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formPrintPreview"));
  setWindowTitle(QStringLiteral("Druckvorschau"));
  setProperty("HelpKeyword", QStringLiteral("print"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setMinimumSize(300, 150);
  // Both hooks get working defaults here because FormCreate and eventFilter call them without
  // checking for an empty function. The default Translate hands back the German text.
  Translate = [](const QString &, const QString &defaultText) { return defaultText; };
  KeyboardState = [] { return QGuiApplication::queryKeyboardModifiers(); };

  barPrintPreview = new QToolBar(this);
  barPrintPreview->setObjectName(QStringLiteral("barPrintPreview"));
  barPrintPreview->setFloatable(false);
  barPrintPreview->setMovable(false);
  // Appends a button at the end of the bar, so the order of these calls, separators and lists is
  // the order on screen.
  auto item = [this](const char *name, const char *icon, const QString &caption) {
    QAction *action = barPrintPreview->addAction(QIcon::fromTheme(QString::fromLatin1(icon)), caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  barPrintPreviewPrint = item("barPrintPreviewPrint", "document-print", QStringLiteral("Dokument drucken"));
  barPrintPreviewPrintSetup = item("barPrintPreviewPrintSetup", "printer", QStringLiteral("Drucker einrichten"));
  barPrintPreview->addSeparator();
  barPrintPreviewPagePrevious = item("barPrintPreviewPagePrevious", "go-previous", QStringLiteral("Vorige Seite"));
  barPrintPreviewPage = new QComboBox(barPrintPreview);
  barPrintPreviewPage->setObjectName(QStringLiteral("barPrintPreviewPage"));
  barPrintPreviewPage->setFixedWidth(100);
  barPrintPreviewPage->setMaxVisibleItems(12);
  barPrintPreview->addWidget(barPrintPreviewPage);
  barPrintPreviewPageNext = item("barPrintPreviewPageNext", "go-next", QStringLiteral("Nächste Seite"));
  barPrintPreview->addSeparator();
  barPrintPreviewZoomSmaller = item("barPrintPreviewZoomSmaller", "zoom-out", QStringLiteral("Vorige Zoomstufe"));
  barPrintPreviewZoom = new QComboBox(barPrintPreview);
  barPrintPreviewZoom->setObjectName(QStringLiteral("barPrintPreviewZoom"));
  barPrintPreviewZoom->setFixedWidth(100);
  // The entries must follow kZoomPercent's order with the whole page last, because ApplyZoom uses
  // the list index directly as the table index.
  for (int percent : kZoomPercent)
    barPrintPreviewZoom->addItem(QString::number(percent) + QLatin1Char('%'));
  barPrintPreviewZoom->addItem(QStringLiteral("Ganze Seite"));
  barPrintPreview->addWidget(barPrintPreviewZoom);
  barPrintPreviewZoomGreater = item("barPrintPreviewZoomGreater", "zoom-in", QStringLiteral("Nächste Zoomstufe"));

  editPrint = new TSrcEditPrintPreview(this);
  editPrint->setObjectName(QStringLiteral("editPrint"));
  editPrint->viewport()->installEventFilter(this);
  // Set after the toolbar is built, since UpdatePageButtons touches its lists and actions. The
  // page passed in is ignored; the method asks editPrint itself.
  editPrint->OnPreviewPage = [this](int) { UpdatePageButtons(); };

  barStatus = new QStatusBar(this);
  barStatus->setObjectName(QStringLiteral("barStatus"));
  barStatus->setSizeGripEnabled(false);
  barStatusPanel = new TPathLabel(barStatus);
  barStatus->addWidget(barStatusPanel, 1);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(barPrintPreview);
  layout->addWidget(editPrint, 1);
  layout->addWidget(barStatus);

  connect(barPrintPreviewPrint, &QAction::triggered, this, &TformPrintPreview::DoPrint);
  connect(barPrintPreviewPrintSetup, &QAction::triggered, this, &TformPrintPreview::DoPrintSetup);
  connect(barPrintPreviewPagePrevious, &QAction::triggered, editPrint, &TSrcEditPrintPreview::PreviousPage);
  connect(barPrintPreviewPageNext, &QAction::triggered, editPrint, &TSrcEditPrintPreview::NextPage);
  // The list counts from 0 and the pages from 1, so the third entry, index 2, opens page 3. The
  // activated signal comes only from the user's choice, so setting the index in code does not come
  // back here.
  connect(barPrintPreviewPage, &QComboBox::activated, this, [this](int index) {
    editPrint->GotoPage(index + 1);
    UpdatePageButtons();
  });
  connect(barPrintPreviewZoom, &QComboBox::activated, this, &TformPrintPreview::ApplyZoom);
  connect(barPrintPreviewZoomSmaller, &QAction::triggered, this, [this] { ZoomStep(-1); });
  connect(barPrintPreviewZoomGreater, &QAction::triggered, this, [this] { ZoomStep(1); });
}

// Call it after Translate has been set and before the first FormShow, as PageCaption, used for
// every entry of the page list, gets its text here.
void TformPrintPreview::FormCreate(TMemIniFile &settings, QWidget *centreOn) {
  PageCaption = Translate(QStringLiteral("Page"), QStringLiteral("Seite"));
  barPrintPreviewZoom->setItemText(kWholePage, Translate(QStringLiteral("WholePage"), QStringLiteral("Ganze Seite")));
  barPrintPreviewZoom->setCurrentIndex(kWholePage);
  const QString section = QLatin1String(kSection);
  RestoreWindowGeometry(settings, this, section, 650, 450, centreOn);
  // Without a true SetPos entry the window opens maximized. It is centred first: with the owner's
  // centre at (500, 400) and a window of 650 by 450, whose own centre is (324, 224), the top left
  // corner goes to (176, 176).
  if (!settings.ReadBool(section, QStringLiteral("SetPos"), false)) {
    if (centreOn)
      move(centreOn->geometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
  }
}

void TformPrintPreview::FormDestroy(TMemIniFile &settings) const {
  StoreWindowGeometry(settings, this, QLatin1String(kSection));
}

// Rebuilds the list from the current page count, so the preview must be updated beforehand. It
// selects the first entry, which fits only because its callers go to the first page before; with
// no pages the index is -1.
void TformPrintPreview::FillPageList() {
  barPrintPreviewPage->clear();
  for (int n = 1; n <= editPrint->PageCount(); ++n)
    barPrintPreviewPage->addItem(PageCaption + QLatin1Char(' ') + QString::number(n));
  barPrintPreviewPage->setCurrentIndex(barPrintPreviewPage->count() > 0 ? 0 : -1);
}

// Prepares the window for a document on each showing. The pages are laid out first, as
// FillPageList and UpdatePageButtons read their count, and the zoom always returns to the whole
// page.
void TformPrintPreview::FormShow(const QString &fileName) {
  FFileName = fileName;
  barPrintPreviewPage->clear();
  editPrint->UpdatePreview();
  editPrint->FirstPage();
  editPrint->SetScaleMode(TSrcEditPrintPreview::ScaleWholePage);
  FillPageList();
  barPrintPreviewZoom->setCurrentIndex(kWholePage);
  UpdatePageButtons();
  static_cast<TPathLabel *>(barStatusPanel)->SetPath(fileName);
}

// Reached from both closeEvent and done. QDialog's close handling of a visible dialog ends in
// done, so it can run twice for one closing; the second run just finds an empty list.
void TformPrintPreview::FormClose() {
  barPrintPreviewPage->setCurrentIndex(barPrintPreviewPage->count() > 0 ? 0 : -1);
  barPrintPreviewPage->clear();
  editPrint->FirstPage();
}

void TformPrintPreview::UpdatePageButtons() {
  const int page = editPrint->PageNumber(), count = editPrint->PageCount();
  // The range check covers moments when the list is empty or shorter than the preview, as during
  // DoPrintSetup. On page 3 of 5 index 2 is selected and both arrows are enabled; with a single
  // page the list and both arrows are disabled.
  if (page >= 1 && page <= barPrintPreviewPage->count())
    barPrintPreviewPage->setCurrentIndex(page - 1);
  barPrintPreviewPage->setEnabled(count > 1);
  barPrintPreviewPagePrevious->setEnabled(page > 1);
  barPrintPreviewPageNext->setEnabled(page < count);
}

void TformPrintPreview::ApplyZoom(int index) {
  if (index >= 0 && index < kWholePage)
    editPrint->SetScalePercent(kZoomPercent[index]);
  else
    editPrint->SetScaleMode(TSrcEditPrintPreview::ScaleWholePage);
}

// Adding the count before the second remainder keeps the index from going negative: from 0 with -1
// it is (-1 + 6) % 6 = 5, and from 5 with 1 it is (0 + 6) % 6 = 0.
void TformPrintPreview::ZoomStep(int delta) {
  // The steps wrap: after the whole page comes 20 %, before 20 % the whole page.
  const int index = ((barPrintPreviewZoom->currentIndex() + delta) % (kWholePage + 1) + kWholePage + 1) %
                    (kWholePage + 1);
  barPrintPreviewZoom->setCurrentIndex(index);
  // Needed because setCurrentIndex does not emit activated, so the list alone would change and the
  // preview would keep its scale.
  ApplyZoom(index);
}

void TformPrintPreview::DoPrint() {
  if (OnPrint)
    OnPrint();
}

void TformPrintPreview::DoPrintSetup() {
  if (!OnPrintSetup)
    return;
  // A false result means the options were not accepted, so the pages, the current page and the
  // list stay as they are.
  if (!OnPrintSetup())
    return;
  barPrintPreviewPage->clear();
  editPrint->UpdatePreview();
  editPrint->FirstPage();
  // The list is still empty here, so this only sets the enabled states; FillPageList then selects
  // page 1. Unlike FormShow, this path leaves the chosen zoom alone.
  UpdatePageButtons();
  FillPageList();
}

// Turns the wheel over the preview into steps: with Ctrl through the zoom list, otherwise through
// the pages, up meaning back. Only the sign of the delta counts, so 120 and 240 both make one
// step. Returning true keeps the viewport from scrolling as well.
bool TformPrintPreview::eventFilter(QObject *watched, QEvent *event) {
  if (watched != editPrint->viewport() || event->type() != QEvent::Wheel)
    return QDialog::eventFilter(watched, event);
  const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
  if (delta == 0)
    return true;
  if (KeyboardState() & Qt::ControlModifier)
    ZoomStep(delta > 0 ? 1 : -1);
  else if (delta > 0 && barPrintPreviewPagePrevious->isEnabled())
    barPrintPreviewPagePrevious->trigger();
  else if (delta < 0 && barPrintPreviewPageNext->isEnabled())
    barPrintPreviewPageNext->trigger();
  return true;
}

void TformPrintPreview::closeEvent(QCloseEvent *event) {
  FormClose();
  QDialog::closeEvent(event);
}

// Escape ends a dialog through done without a close event, so the cleanup is needed here too.
void TformPrintPreview::done(int result) {
  FormClose();
  QDialog::done(result);
}
