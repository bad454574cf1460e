// The frameset wizard and its builder: ten frame layouts turned into nested frameset and frame tags.
#include "webtools/uFrames.h"

#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/hvNamed.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// Lets the user pick one of ten frame layouts and turns the choice into frameset markup. The
// layout number, which is the list's row, ties everything together: it indexes the pictures, the
// default sizes and the field labels, and selects the branch that builds the text. Choosing a
// layout refills the labels and sizes; OK or a double click collects the fields into a plain
// record, builds the markup from it and hands the text to the callback. The builder uses no
// widgets, so it works on any filled record.
constexpr QLatin1StringView kCrLf{"\r\n"};

// The values index kPages, so both lists must keep the same order.
enum TFramePage { fpTop, fpBottom, fpLeft, fpRight, fpMiddle };
const char *const kPages[] = {"top.html", "bottom.html", "left.html", "right.html", "middle.html"};

// The parts of each layout's picture, in tenths of its width and height.
struct TFramePart {
  int X, Y, W, H;
};
// Each layout has two or three parts.
struct TFramePicture {
  // With two parts the third entry is all zero, so loops must stop at this count.
  int Count;
  TFramePart Parts[3];
};
// The position in this table is the layout number. Moving a row means moving its sizes, its labels
// and its branch in BuildFrameset as well.
constexpr TFramePicture kPictures[FrameLayoutCount] = {
    {2, {{0, 0, 3, 10}, {3, 0, 7, 10}}},
    {2, {{0, 0, 7, 10}, {7, 0, 3, 10}}},
    {2, {{0, 0, 10, 3}, {0, 3, 10, 7}}},
    {2, {{0, 0, 10, 7}, {0, 7, 10, 3}}},
    {3, {{0, 0, 10, 2}, {0, 2, 10, 6}, {0, 8, 10, 2}}},
    {3, {{0, 0, 10, 3}, {0, 3, 3, 7}, {3, 3, 7, 7}}},
    {3, {{0, 0, 10, 3}, {0, 3, 7, 7}, {7, 3, 3, 7}}},
    {3, {{0, 0, 3, 10}, {3, 0, 7, 3}, {3, 3, 7, 7}}},
    {3, {{0, 0, 7, 3}, {0, 3, 7, 7}, {7, 0, 3, 10}}},
    {3, {{0, 0, 2, 10}, {2, 0, 6, 10}, {8, 0, 2, 10}}},
};

QPixmap LayoutPicture(int layout) {
  const int side = 48;
  QPixmap picture(side, side);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::darkGray, 2));
  painter.setBrush(QColor(0xE0, 0xE8, 0xF4));
  // Two pixels are kept back for the pen, so a tenth is 4.6 pixels. A part from 3 to 10 runs from
  // 1 + 13.8 = 14.8 to 47, inside the 48 pixel picture.
  const double unit = (side - 2) / 10.0;
  const TFramePicture &layoutPicture = kPictures[layout];
  for (int i = 0; i < layoutPicture.Count; ++i) {
    const TFramePart &part = layoutPicture.Parts[i];
    painter.drawRect(QRectF(1 + part.X * unit, 1 + part.Y * unit, part.W * unit, part.H * unit));
  }
  return picture;
}

}  // namespace

std::array<int, 3> FrameLayoutSizes(int layout) {
  // Layouts 0 to 3 have no third frame; their 1 merely fills the place and is the lowest value the
  // size field takes. In the nested layouts 5 to 8 the three numbers serve two framesets, so they
  // do not add up to 100.
  static const std::array<int, 3> sizes[FrameLayoutCount] = {
      {30, 70, 1}, {70, 30, 1}, {30, 70, 1}, {70, 30, 1}, {10, 80, 10},
      {30, 30, 70}, {30, 70, 30}, {30, 30, 70}, {30, 70, 30}, {10, 80, 10}};
  // A number outside the table is moved to the nearest end: -1 gives the sizes of layout 0, and 12
  // those of layout 9.
  return sizes[qBound(0, layout, FrameLayoutCount - 1)];
}

QString BuildFrameset(const TFrameChoices &choices) {
  // Also covers a list with no current row, whose -1 gives an empty text.
  if (choices.Layout < 0 || choices.Layout >= FrameLayoutCount)
    return QString();
  // The automatic mark wins over the number and takes no percent sign: 30 becomes "*", "30%" or
  // "30".
  const auto size = [&choices](int f) {
    if (choices.Auto[f])
      return QStringLiteral("*");
    return QString::number(choices.Sizes[f]) + (choices.Percent ? QStringLiteral("%") : QString());
  };
  const auto frame = [&choices](int f, TFramePage page, const QString &indent) {
    // Name and page are filled in one pass, so a name containing "%2" stays as typed. The two
    // attributes after them are written only to forbid something; a ticked box leaves its
    // attribute out.
    return indent + QStringLiteral("<frame name=\"%1\" src=\"%2\"").arg(choices.Names[f], QLatin1String(kPages[page])) +
           (choices.Scrollbars[f] ? QString() : QStringLiteral(" scrolling=\"no\"")) +
           (choices.Resize[f] ? QString() : QStringLiteral(" noresize=\"yes\"")) + QStringLiteral(" />") + kCrLf;
  };
  const QString border =
      choices.Borders ? QString() : QStringLiteral(" border=\"0\" frameborder=\"0\" framespacing=\"0\"");
  // The border attributes go on each frameset, nested ones included.
  const auto frameset = [&border](const char *kind, const QStringList &sizes, const QString &indent) {
    return indent + QStringLiteral("<frameset %1=\"%2\"").arg(QLatin1String(kind), sizes.join(QStringLiteral(", "))) +
           border + u'>' + kCrLf;
  };
  const QString outer = QStringLiteral("  ");
  const QString inner = QStringLiteral("    ");
  // Closes the nested frameset only; the outer one is closed once, after the switch.
  const QString innerEnd = outer + QStringLiteral("</frameset>") + kCrLf;
  QString text;
  switch (choices.Layout) {
  // Frames fill a frameset in the order they are written, so each branch must list them as its
  // sizes run. Layouts 0 and 1 share their markup and differ only in the default sizes.
  case 0:
  case 1:
    text = frameset("cols", {size(0), size(1)}, {}) + frame(0, fpLeft, outer) + frame(1, fpRight, outer);
    break;
  case 2:
  case 3:
    text = frameset("rows", {size(0), size(1)}, {}) + frame(0, fpTop, outer) + frame(1, fpBottom, outer);
    break;
  case 4:
    text = frameset("rows", {size(0), size(1), size(2)}, {}) + frame(0, fpTop, outer) + frame(1, fpMiddle, outer) +
           frame(2, fpBottom, outer);
    break;
  case 9:
    text = frameset("cols", {size(0), size(1), size(2)}, {}) + frame(0, fpLeft, outer) + frame(1, fpMiddle, outer) +
           frame(2, fpRight, outer);
    break;
  // The top frame takes the first row and the nested frameset the second. With sizes 30, 30 and 70
  // in percent and nothing automatic, rows and columns both read "30%, 70%".
  case 5:
    text = frameset("rows", {size(0), size(2)}, {}) + frame(0, fpTop, outer) +
           frameset("cols", {size(0), size(2)}, outer) + frame(1, fpLeft, inner) + frame(2, fpRight, inner) + innerEnd;
    break;
  // The middle size counts twice, as the height of the lower row and the width of its left frame:
  // 30, 70, 30 gives rows "30%, 70%" and columns "70%, 30%".
  case 6:
    text = frameset("rows", {size(0), size(1)}, {}) + frame(0, fpTop, outer) +
           frameset("cols", {size(1), size(2)}, outer) + frame(1, fpLeft, inner) + frame(2, fpRight, inner) + innerEnd;
    break;
  // The left frame is the second one but is written first, because it fills the first column; the
  // nested rows then share the other column.
  case 7:
    text = frameset("cols", {size(0), size(2)}, {}) + frame(1, fpLeft, outer) +
           frameset("rows", {size(0), size(2)}, outer) + frame(0, fpTop, inner) + frame(2, fpRight, inner) + innerEnd;
    break;
  // Here the nested frameset fills the first column, so it has to be complete before the right
  // frame is written.
  case 8:
    text = frameset("cols", {size(1), size(2)}, {}) + frameset("rows", {size(0), size(1)}, outer) +
           frame(0, fpTop, inner) + frame(1, fpLeft, inner) + innerEnd + frame(2, fpRight, outer);
    break;
  }
  // The text ends without a line break, unlike the lines before it.
  return text + QStringLiteral("</frameset>");
}

TformFrames::TformFrames(QWidget *parent, std::function<void(const QString &)> insert)
    : QDialog(parent), FInsert(std::move(insert)) {
  setObjectName(QStringLiteral("formFrames"));
  setWindowTitle(QStringLiteral("Frame-Assistent"));
  setProperty("HelpKeyword", QStringLiteral("frameset_assistant"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  auto *groupLayouts = Named(new QGroupBox(QStringLiteral("Frame-Typen"), this), "groupBoxTypes");
  listViewFrames = Named<QListWidget>(groupLayouts, "listViewFrames");
  listViewFrames->setViewMode(QListView::IconMode);
  listViewFrames->setIconSize(QSize(48, 48));
  listViewFrames->setGridSize(QSize(60, 60));
  listViewFrames->setMovement(QListView::Static);
  // Filling from left to right puts layouts 0 and 1 in the first row, 2 and 3 in the second, and
  // so on.
  listViewFrames->setFlow(QListView::LeftToRight);
  listViewFrames->setWrapping(true);
  // Two columns of five, all in view.
  listViewFrames->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listViewFrames->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listViewFrames->setFixedSize(2 * 60 + 2 * listViewFrames->frameWidth() + 4,
                               5 * 60 + 2 * listViewFrames->frameWidth() + 4);
  for (int layout = 0; layout < FrameLayoutCount; ++layout)
    listViewFrames->addItem(new QListWidgetItem(QIcon(LayoutPicture(layout)), QString()));
  (new QVBoxLayout(groupLayouts))->addWidget(listViewFrames);

  auto *groupFields = Named(new QGroupBox(QStringLiteral("Frame-Vorlage auswählen"), this), "groupBoxFrames");
  auto *grid = new QGridLayout(groupFields);
  const char *const suffix[] = {"A", "B", "C"};
  for (int f = 0; f < 3; ++f) {
    const QByteArray s(suffix[f]);
    FLabels[f] = Named<QLabel>(groupFields, ("label" + s).constData());
    FNames[f] = Named<QLineEdit>(groupFields, ("edit" + s).constData());
    FLabels[f]->setBuddy(FNames[f]);
    FSizes[f] = Named<QSpinBox>(groupFields, ("editSize" + s).constData());
    FSizes[f]->setRange(1, 10000);
    FAuto[f] = Named(new QCheckBox(QStringLiteral("*"), groupFields), ("checkBoxAuto" + s).constData());
    FAuto[f]->setToolTip(QStringLiteral("Dynamische Größenanpassung"));
    FScrollbars[f] =
        Named(new QCheckBox(QStringLiteral("Scrollbars"), groupFields), ("checkBoxScrollbar" + s).constData());
    FResize[f] =
        Named(new QCheckBox(QStringLiteral("Größenveränder."), groupFields), ("checkBoxResize" + s).constData());
    FResize[f]->setToolTip(QStringLiteral("Größenveränderung"));
    // Ticked before the toggled signal is connected, so no handler runs yet; FormShow later brings
    // the size fields into line.
    for (QCheckBox *box : {FAuto[f], FScrollbars[f], FResize[f]})
      box->setChecked(true);
    // Each frame takes two grid rows, f * 2 and f * 2 + 1. Three frames use rows 0 to 5, which
    // leaves 6 and 7 for the common boxes.
    grid->addWidget(FLabels[f], f * 2, 0);
    grid->addWidget(FNames[f], f * 2, 1, 1, 3);
    grid->addWidget(FSizes[f], f * 2 + 1, 0);
    grid->addWidget(FAuto[f], f * 2 + 1, 1);
    grid->addWidget(FScrollbars[f], f * 2 + 1, 2);
    grid->addWidget(FResize[f], f * 2 + 1, 3);
    connect(FAuto[f], &QCheckBox::toggled, this, [this, f] { checkBoxAutoClick(f); });
  }
  editA = FNames[0], editB = FNames[1], editC = FNames[2];
  editSizeA = FSizes[0], editSizeB = FSizes[1], editSizeC = FSizes[2];
  checkBoxAutoA = FAuto[0], checkBoxAutoB = FAuto[1], checkBoxAutoC = FAuto[2];
  checkBoxScrollbarA = FScrollbars[0], checkBoxScrollbarB = FScrollbars[1], checkBoxScrollbarC = FScrollbars[2];
  checkBoxResizeA = FResize[0], checkBoxResizeB = FResize[1], checkBoxResizeC = FResize[2];
  checkBoxPercent = Named(new QCheckBox(QStringLiteral("Größen-Angaben in Prozent"), groupFields), "checkBoxPercent");
  checkBoxPercent->setChecked(true);
  checkBoxBorders = Named(new QCheckBox(QStringLiteral("Rahmen einblenden"), groupFields), "checkBoxBorders");
  grid->addWidget(checkBoxPercent, 6, 0, 1, 4);
  grid->addWidget(checkBoxBorders, 7, 0, 1, 4);

  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  // OK builds and inserts before closing, as a double click on a layout does.
  disconnect(buttonOk, &QPushButton::clicked, nullptr, nullptr);
  // Both buttons lose their earlier connections before the new ones are made further down; after
  // those, this call would cut them too.
  disconnect(buttonCancel, &QPushButton::clicked, nullptr, nullptr);
  auto *top = new QHBoxLayout;
  top->addWidget(groupLayouts);
  top->addWidget(groupFields, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  connect(listViewFrames, &QListWidget::currentRowChanged, this, &TformFrames::listViewFramesSelectItem);
  connect(listViewFrames, &QListWidget::itemDoubleClicked, this, &TformFrames::InsertFrameset);
  connect(buttonOk, &QPushButton::clicked, this, &TformFrames::InsertFrameset);
  connect(buttonCancel, &QPushButton::clicked, this, &TformFrames::DeleteFrameset);
  multiLanguage->Loaded();
  const auto text = [this](const char *key, const char *defaultText) {
    return multiLanguage->GetString(QLatin1String(key), QString::fromUtf8(defaultText));
  };
  FTextLeft = text("FrameLeft", "Frame links:");
  FTextRight = text("FrameRight", "Frame rechts:");
  FTextMiddle = text("FrameMiddle", "Frame mittig:");
  FTextTop = text("FrameTop", "Frame oben:");
  FTextBottom = text("FrameBottom", "Frame unten:");
  FTextFrame = text("Frame", "Frame:");
  // Has to follow the texts above, because selecting a layout copies them into the labels.
  FormShow();
}

void TformFrames::FormShow() {
  listViewFrames->setCurrentRow(0);
  // Called directly as well, since the list sends no signal when row 0 is already current; the
  // default sizes would then not come back.
  listViewFramesSelectItem();
}

void TformFrames::listViewFramesSelectItem() {
  const int layout = listViewFrames->currentRow();
  // No row is current, and -1 must not index the tables below.
  if (layout < 0)
    return;
  const std::array<QString, 3> labels[FrameLayoutCount] = {
      {FTextLeft, FTextRight, FTextFrame},   {FTextLeft, FTextRight, FTextFrame},
      {FTextTop, FTextBottom, FTextFrame},   {FTextTop, FTextBottom, FTextFrame},
      {FTextTop, FTextMiddle, FTextBottom},  {FTextTop, FTextLeft, FTextRight},
      {FTextTop, FTextLeft, FTextRight},     {FTextTop, FTextLeft, FTextRight},
      {FTextTop, FTextLeft, FTextRight},     {FTextLeft, FTextMiddle, FTextRight}};
  const std::array<int, 3> sizes = FrameLayoutSizes(layout);
  for (int f = 0; f < 3; ++f) {
    FLabels[f]->setText(labels[layout][f]);
    // Overwrites sizes typed for the previous layout; names and tick boxes keep their state.
    FSizes[f]->setValue(sizes[f]);
  }
  // Layouts 0 to 3 have two frames, so the third set of fields is switched off.
  const bool hasC = layout >= 4;
  for (QWidget *control : std::initializer_list<QWidget *>{editC, checkBoxScrollbarC, checkBoxResizeC, checkBoxAutoC})
    control->setEnabled(hasC);
  // Runs after the boxes were switched, because a size field follows its automatic box: with that
  // box disabled, the third size is disabled too.
  for (int f = 0; f < 3; ++f)
    checkBoxAutoClick(f);
}

void TformFrames::checkBoxAutoClick(int frame) {
  // A size can be typed only while its box is usable and not ticked, as a ticked box makes the
  // builder ignore the number.
  FSizes[frame]->setEnabled(FAuto[frame]->isEnabled() && !FAuto[frame]->isChecked());
}

TFrameChoices TformFrames::Choices() const {
  TFrameChoices choices;
  // May be -1 when nothing is selected; BuildFrameset answers that with an empty text.
  choices.Layout = listViewFrames->currentRow();
  for (int f = 0; f < 3; ++f) {
    choices.Names[f] = FNames[f]->text();
    choices.Sizes[f] = FSizes[f]->value();
    choices.Auto[f] = FAuto[f]->isChecked();
    choices.Scrollbars[f] = FScrollbars[f]->isChecked();
    choices.Resize[f] = FResize[f]->isChecked();
  }
  choices.Percent = checkBoxPercent->isChecked();
  choices.Borders = checkBoxBorders->isChecked();
  return choices;
}

void TformFrames::InsertFrameset() {
  // Without a callback or a selected layout nothing is inserted, yet the dialog still closes as
  // accepted.
  if (FInsert && listViewFrames->currentRow() >= 0)
    FInsert(BuildFrameset(Choices()));
  done(1);
}

// Ends with 2, which is neither Accepted (1) nor Rejected (0), so a caller of exec can tell this
// button from Escape.
void TformFrames::DeleteFrameset() { done(2); }
