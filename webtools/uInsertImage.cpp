// The insert-image dialog: picture file relative to the document, texts, size with proportional scaling, layout.
#include "webtools/uInsertImage.h"

#include "documents/TextCommands.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvDialogButtons.h"
#include "services/hvMultiLanguage.h"
#include "services/FileHelpers.h"
#include "webtools/uFileReference.h"
#include "webtools/uLabelledRow.h"
#include "webtools/uLinkPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <climits>

// Lets the user pick a picture and set its texts, size and layout, then gathers the fields into
// the values for an image tag. Choosing a file stores the picture's pixel size as the reference
// for scaling, fills both size fields and enters the path relative to the document. From then on a
// change in one size field recalculates the other from that reference while the proportional box
// is ticked. The two change handlers share a flag that keeps them from triggering each other.
// TagValues only reads the fields, so it can be called at any time after construction.
const char *const PictureFilter =
    "Alle Bild-Dateien|*.bmp;*.gif;*.jpg;*.jpeg;*.png|Alle Dateien|*.*|GIF|*.gif|JPEG|*.jpg;*.jpeg|PNG|*.png|"
    "Bitmap|*.bmp";

namespace {

void AddRow(QWidget *group, QFormLayout *form, const char *labelName, const QString &caption, QWidget *field) {
  AddLabelledRow(form, group, labelName, caption, field);
}

QLineEdit *Edit(QWidget *group, const char *name) { return Named<QLineEdit>(group, name); }

// A QSpinBox stops at 99 by default, which would cut off most picture sizes; the wide range also
// keeps negative numbers out.
QSpinBox *Spin(QWidget *group, const char *name) {
  auto *spin = Named<QSpinBox>(group, name);
  spin->setRange(0, INT_MAX);
  return spin;
}

// Puts a "not specified" entry at index 0, ahead of the real values. Choice relies on that
// position and not on the wording, so the entry can be translated freely.
QComboBox *DropDown(QWidget *group, const char *name, const QStringList &items) {
  auto *combo = Named<QComboBox>(group, name);
  combo->addItem(QStringLiteral("Keine Angabe"));
  combo->addItems(items);
  return combo;
}

// The chosen item's text; the first item stands for no choice.
QString Choice(const QComboBox *combo) { return combo->currentIndex() > 0 ? combo->currentText() : QString(); }

// Applies the ratio value / reference to the other side and rounds to a whole pixel. For an 800 x
// 600 picture and a new width of 400, Scaled(800, 400, 600) gives 600 * 0.5 = 300. The reference
// must not be 0; both callers check that first.
int Scaled(int reference, int value, int referenceOther) {
  return int(std::rint(double(referenceOther) * (double(value) / double(reference))));
}

}  // namespace

// The dialog keeps a reference to pictureDialog, not a copy, so that object must outlive it; this
// is how the chosen folder is still known to the next dialog.
TformInsertImage::TformInsertImage(QWidget *parent, QString documentFile, TPictureDialogMemory &pictureDialog)
    : QDialog(parent), FDocumentFile(std::move(documentFile)), FPictureDialog(pictureDialog) {
  setObjectName(QStringLiteral("formInsertImage"));
  setWindowTitle(QStringLiteral("Bild einfügen"));
  multiLanguage = new ThvMultiLanguage(this);
  multiLanguage->setObjectName(QStringLiteral("multiLanguage"));

  groupBoxImage = new QGroupBox(QStringLiteral("Bild"), this);
  groupBoxImage->setObjectName(QStringLiteral("groupBoxImage"));
  auto *image = new QFormLayout(groupBoxImage);
  editDir = Edit(groupBoxImage, "editDir");
  buttonDir = new QPushButton(QStringLiteral("..."), groupBoxImage);
  buttonDir->setObjectName(QStringLiteral("buttonDir"));
  buttonDir->setToolTip(QStringLiteral("Bild wählen"));
  auto *dirRow = new QHBoxLayout;
  dirRow->addWidget(editDir, 1);
  dirRow->addWidget(buttonDir);
  // The row holds the edit and the browse button, so the layout is passed along with the edit.
  AddLabelledRow(image, groupBoxImage, "labelDir", QStringLiteral("Datei:"), editDir, dirRow);
  editAlt = Edit(groupBoxImage, "editAlt");
  AddRow(groupBoxImage, image, "labelAlt", QStringLiteral("Alternativ-Text (Alt-Tag):"), editAlt);
  editTitle = Edit(groupBoxImage, "editTitle");
  AddRow(groupBoxImage, image, "labelTitle", QStringLiteral("Beschreibungs-Text (Title-Tag):"), editTitle);

  groupBoxSize = new QGroupBox(QStringLiteral("Größe"), this);
  groupBoxSize->setObjectName(QStringLiteral("groupBoxSize"));
  auto *size = new QFormLayout(groupBoxSize);
  editSizeW = Spin(groupBoxSize, "editSizeW");
  AddRow(groupBoxSize, size, "labelSizeW", QStringLiteral("Breite:"), editSizeW);
  editSizeH = Spin(groupBoxSize, "editSizeH");
  AddRow(groupBoxSize, size, "labelSizeH", QStringLiteral("Höhe:"), editSizeH);
  checkBoxProp = new QCheckBox(QStringLiteral("Proportional skalieren"), groupBoxSize);
  checkBoxProp->setObjectName(QStringLiteral("checkBoxProp"));
  size->addRow(checkBoxProp);

  groupBoxLayout = new QGroupBox(QStringLiteral("Layout"), this);
  groupBoxLayout->setObjectName(QStringLiteral("groupBoxLayout"));
  auto *layoutForm = new QFormLayout(groupBoxLayout);
  editBorder = Spin(groupBoxLayout, "editBorder");
  AddRow(groupBoxLayout, layoutForm, "labelBorder", QStringLiteral("Rahmen:"), editBorder);
  checkBoxBorder = new QCheckBox(QStringLiteral("Parameter einfügen"), groupBoxLayout);
  checkBoxBorder->setObjectName(QStringLiteral("checkBoxBorder"));
  checkBoxBorder->setToolTip(QStringLiteral("Border-Parameter einfügen"));
  layoutForm->addRow(checkBoxBorder);
  comboBoxFloat = DropDown(groupBoxLayout, "comboBoxFloat", {"left", "right", "none"});
  AddRow(groupBoxLayout, layoutForm, "labelFloat", QStringLiteral("Textumfluss (float):"), comboBoxFloat);
  comboBoxClear = DropDown(groupBoxLayout, "comboBoxClear", {"left", "right", "both", "none"});
  AddRow(groupBoxLayout, layoutForm, "labelClear", QStringLiteral("Fortsetzung bei Textumfluss (clear):"),
         comboBoxClear);
  comboBoxVerticalAlign = DropDown(groupBoxLayout, "comboBoxVerticalAlign",
                                   {"top", "middle", "bottom", "baseline", "sub", "super", "text-top", "text-bottom"});
  AddRow(groupBoxLayout, layoutForm, "labelVerticalAlign", QStringLiteral("Vertikale Ausrichtung (vertical-align):"),
         comboBoxVerticalAlign);

  groupBoxSpace = new QGroupBox(QStringLiteral("Abstand"), this);
  groupBoxSpace->setObjectName(QStringLiteral("groupBoxSpace"));
  auto *space = new QFormLayout(groupBoxSpace);
  editSpaceH = Spin(groupBoxSpace, "editSpaceH");
  AddRow(groupBoxSpace, space, "labelSpaceH", QStringLiteral("Horizontal:"), editSpaceH);
  editSpaceV = Spin(groupBoxSpace, "editSpaceV");
  AddRow(groupBoxSpace, space, "labelSpaceV", QStringLiteral("Vertikal:"), editSpaceV);

  QHBoxLayout *buttons = OkCancelRow(this, buttonOk, buttonCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBoxImage);
  layout->addWidget(groupBoxSize);
  layout->addWidget(groupBoxLayout);
  layout->addWidget(groupBoxSpace);
  layout->addLayout(buttons);

  // The size handlers are connected only now, when all the fields they read exist.
  connect(buttonDir, &QPushButton::clicked, this, &TformInsertImage::buttonDirClick);
  connect(editSizeW, &QSpinBox::valueChanged, this, &TformInsertImage::editSizeWChange);
  connect(editSizeH, &QSpinBox::valueChanged, this, &TformInsertImage::editSizeHChange);
  multiLanguage->Loaded();
  FormShow();
}

// Puts the translated wording into the first entry of the three lists and selects it. A further
// call therefore discards choices made in these lists but leaves the other fields alone.
void TformInsertImage::FormShow() {
  const QString unspecified = multiLanguage->GetString(QStringLiteral("Unspecified"), QStringLiteral("Keine Angabe"));
  for (QComboBox *combo : {comboBoxFloat, comboBoxClear, comboBoxVerticalAlign}) {
    combo->setItemText(0, unspecified);
    combo->setCurrentIndex(0);
  }
}

// Takes over a picture in steps: choose, remember the folder, test for a lock, read the size,
// enter the path. Cancelling changes nothing.
void TformInsertImage::buttonDirClick() {
  const QString fileName =
      AskOpenFileName(this, buttonDir->toolTip(), FPictureDialog.Folder, QLatin1String(PictureFilter));
  if (fileName.isEmpty())
    return;
  // Stored before the lock test, so the folder is remembered even if the file turns out to be in
  // use.
  FPictureDialog.Folder = QFileInfo(fileName).absolutePath();
  if (IsFileLockedForReading(fileName)) {
    // Line breaks are expanded before the file name goes in, so a name that happens to contain the
    // break mark is shown unchanged.
    ShowMessageBox(this,
                   ExpandLineBreaks(multiLanguage->GetString(
                                        QStringLiteral("FileInUse"),
                                        QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm "
                                                       "benutzt.$line_break$Sie kann deshalb nicht geöffnet werden!")))
                       .replace(QStringLiteral("%s"), fileName),
                   multiLanguage->GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                   MB_OK | MB_ICONINFORMATION);
    // The path, the size fields and the scaling reference keep their earlier values.
    return;
  }
  const QSize pictureSize = LoadedPictureSize(fileName);
  // A file whose size cannot be read still gets its path entered below; the size fields and the
  // reference then stay as they were.
  if (pictureSize.isValid() && !pictureSize.isEmpty()) {
    // The reference must be replaced before the fields are set, because setValue runs the change
    // handlers at once. With the old reference, setting the width could scale the height to the
    // previous picture's proportions.
    ImageWidth = pictureSize.width();
    ImageHeight = pictureSize.height();
    editSizeH->setValue(ImageHeight);
    editSizeW->setValue(ImageWidth);
  }
  editDir->setText(RelativeLinkPath(FDocumentFile, fileName));
}

// Recalculates the height, unless no picture size is known, the box is unticked or the change
// comes from the other handler. It also holds back while the height field has the focus, so a
// number being typed there is not overwritten. Ticking the box alone scales nothing; the next size
// change does.
void TformInsertImage::editSizeWChange() {
  if (FScaling || !checkBoxProp->isChecked() || ImageWidth <= 0 || editSizeH->hasFocus())
    return;
  // setValue emits valueChanged before it returns, so the flag has to be up around it. Otherwise
  // rounding could alter the width just set: with a 1000 x 3 picture and neither field focused,
  // width 500 gives height 2, which would turn the width into 667.
  FScaling = true;
  editSizeH->setValue(Scaled(ImageWidth, editSizeW->value(), ImageHeight));
  FScaling = false;
}

// Mirror of editSizeWChange with height as the reference side: for an 800 x 600 picture, height
// 150 gives width 800 * 0.25 = 200.
void TformInsertImage::editSizeHChange() {
  if (FScaling || !checkBoxProp->isChecked() || ImageHeight <= 0 || editSizeW->hasFocus())
    return;
  FScaling = true;
  editSizeW->setValue(Scaled(ImageHeight, editSizeH->value(), ImageWidth));
  FScaling = false;
}

// Texts are trimmed, but the path is taken exactly as it stands in the field, including edits made
// by hand after choosing a file.
TImageTagValues TformInsertImage::TagValues() const {
  TImageTagValues values;
  values.Src = editDir->text();
  values.Alt = editAlt->text().trimmed();
  values.Title = editTitle->text().trimmed();
  values.Width = editSizeW->value();
  values.Height = editSizeH->value();
  // The border number is passed even when its box is unticked, together with the box's state. A
  // list left on its first entry contributes an empty string.
  values.Style = ImageStyle(checkBoxBorder->isChecked(), editBorder->value(), Choice(comboBoxFloat),
                            Choice(comboBoxClear), Choice(comboBoxVerticalAlign), editSpaceH->value(),
                            editSpaceV->value());
  return values;
}
