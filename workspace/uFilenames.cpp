// TformFilenames: the batch rename's list of a folder's files, and the new names its pattern makes.
#include "workspace/uFilenames.h"

#include "platform/ui/ModalRunner.h"
#include "services/hvNamed.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Lists a folder's files with check boxes and works out new names from a pattern. Each row carries
// a pointer to a TFilenameFile made on the heap; the dialog owns these, and ClearEntries frees
// them before a refill and at the end. OK and Cancel only close the dialog with 1 or 2, so the
// ticked rows and their entries must be read while it still exists. This pointer leads to the
// dialog made last.
TformFilenames *formFilenames = nullptr;

// "Photo.JPG" with "$filename$_$count$.$ext$", counter 7 and Lowercase becomes "Photo_7.JPG" and
// then "photo_7.jpg". An empty result means there is no usable name.
QString FilenamesNewName(const QString &name, const QString &pattern, int counter, TFilenameCase caseOption) {
  // Drops any folder part of the pattern. Without a separator both searches give -1, and -1 + 1 =
  // 0 keeps the whole pattern.
  QString result = pattern.mid(std::max(pattern.lastIndexOf(QLatin1Char('/')), pattern.lastIndexOf(QLatin1Char('\\'))) + 1);
  // The extension is what follows the last dot, so ".htaccess" has no base name.
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // "archive.tar.gz" splits into "archive.tar" and "gz".
  const QString base = dot >= 0 ? name.left(dot) : name;
  const QString ext = dot >= 0 ? name.mid(dot + 1) : QString();
  // A name without any dot keeps having none: the dot that joins the
  // extension goes with it, so "$filename$.$ext$" leaves "README" as it is.
  if (dot < 0)
    result.replace(QStringLiteral(".$ext$"), QString(), Qt::CaseInsensitive);
  // The name goes in first: "$ext$" inside it is then replaced too.
  result.replace(QStringLiteral("$filename$"), base, Qt::CaseInsensitive);
  result.replace(QStringLiteral("$ext$"), ext, Qt::CaseInsensitive);
  // Comes last, so a "$count$" within the file's own name is replaced as well. The number has no
  // leading zeros.
  result.replace(QStringLiteral("$count$"), QString::number(counter), Qt::CaseInsensitive);
  // The case applies to the whole new name, including the extension and the pattern's fixed text.
  switch (caseOption) {
  case TFilenameCase::Lowercase: result = result.toLower(); break;
  case TFilenameCase::Uppercase: result = result.toUpper(); break;
  // Raises only the first character and leaves the rest: "readME.txt" becomes "ReadME.txt".
  case TFilenameCase::FirstChar:
    if (!result.isEmpty())
      result = result.left(1).toUpper() + result.mid(1);
    break;
  case TFilenameCase::NoChange: break;
  }
  // "." and ".." stand for folders and a null character cannot be part of a file name, so these
  // are refused.
  if (result == QLatin1String(".") || result == QLatin1String("..") || result.contains(QChar(0)))
    return QString();
  return result;
}

TformFilenames::TformFilenames(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formFilenames"));
  setWindowTitle(QStringLiteral("Dateinamen umbenennen"));
  auto *layout = new QVBoxLayout(this);
  auto *group = Named<QGroupBox>(this, "groupBoxFilenames");
  group->setTitle(QStringLiteral("Dateinamen umbenennen"));
  auto *groupLayout = new QVBoxLayout(group);
  listBox = Named<QListWidget>(group, "listBox");
  groupLayout->addWidget(listBox);
  auto *listButtons = new QHBoxLayout;
  const auto button = [this](QWidget *parent, const char *name, const QString &caption, const QString &hint) {
    auto *pushButton = Named<QPushButton>(parent, name);
    pushButton->setText(caption);
    pushButton->setToolTip(hint);
    // Without this, Enter would press whichever button has the focus instead of OK.
    pushButton->setAutoDefault(false);
    return pushButton;
  };
  buttonNone = button(group, "buttonNone", QStringLiteral("&Keine mark."), QStringLiteral("Keine markieren"));
  buttonAll = button(group, "buttonAll", QStringLiteral("Alle &mark."), QStringLiteral("Alle markieren"));
  buttonOptions = button(group, "buttonOptions", QStringLiteral("O&ptionen"), QStringLiteral("Optionen anzeigen"));
  for (QPushButton *item : {buttonNone, buttonAll, buttonOptions})
    listButtons->addWidget(item);
  groupLayout->addLayout(listButtons);
  layout->addWidget(group);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttonOk = button(this, "buttonOk", QStringLiteral("&OK"), QString());
  buttonOk->setDefault(true);
  buttonCancel = button(this, "buttonCancel", QStringLiteral("&Abbrechen"), QString());
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);
  // The window keeps the size its layout asks for and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(buttonNone, &QPushButton::clicked, this, [this] { buttonNoneClick(); });
  connect(buttonAll, &QPushButton::clicked, this, [this] { buttonAllClick(); });
  connect(buttonOptions, &QPushButton::clicked, this, [this] { buttonOptionsClick(); });
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });
  formFilenames = this;
}

// The list box still exists here, because QObject deletes child widgets only after this body has
// run.
TformFilenames::~TformFilenames() {
  ClearEntries();
  if (formFilenames == this)
    formFilenames = nullptr;
}

// The list knows nothing of the objects behind its pointers, so they are deleted first; after
// clear() they could no longer be reached.
void TformFilenames::ClearEntries() {
  for (int row = 0; row < listBox->count(); ++row)
    delete Entry(row);
  listBox->clear();
}

// Null for a row outside the list. The value is read as void* because FillFilenamesList stores it
// that way; both sides must use the same type.
const TFilenameFile *TformFilenames::Entry(int row) const {
  const QListWidgetItem *item = listBox->item(row);
  return item ? static_cast<const TFilenameFile *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

// Frees the previous entries, so pointers obtained from Entry earlier are no longer valid after
// this.
void TformFilenames::FillFilenamesList(const QString &folder) {
  ClearEntries();
  QString path = folder;
  if (!path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  const QStringList names =
      QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString &name : names) {
    if (QFileInfo(path + name).isDir())
      continue;
    auto *item = new QListWidgetItem(name, listBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Every file starts ticked, and the user takes out the ones to leave alone.
    item->setCheckState(Qt::Checked);
    item->setData(Qt::UserRole, QVariant::fromValue<void *>(new TFilenameFile(path + name)));
  }
}

void TformFilenames::buttonNoneClick() {
  for (int row = 0; row < listBox->count(); ++row)
    listBox->item(row)->setCheckState(Qt::Unchecked);
}

void TformFilenames::buttonAllClick() {
  for (int row = 0; row < listBox->count(); ++row)
    listBox->item(row)->setCheckState(Qt::Checked);
}

void TformFilenames::buttonOptionsClick() {
  // The options get this dialog's parent as their argument, not the dialog itself. They run
  // modally, and the file list is left unchanged afterwards.
  TformFilenamesOptions *options = FilenamesOptions(parentWidget());
  ExecModal(options);
}
