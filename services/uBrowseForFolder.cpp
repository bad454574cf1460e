// TFolderBrowser: the folder-selection dialog with an optional root, required files and centring.
#include "services/uBrowseForFolder.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// Lets the user pick a path from a folder tree and hands it back as the chosen folder. Execute
// first puts the request to AskModalAnswerer and builds the tree dialog only when no reply comes;
// both routes end in one string, and an empty one counts as no choice. The required-file test
// below serves both: the dialog enables OK by it, and Execute applies it to a reply. Root folder,
// position and RequiredFiles are read inside Execute, so they must be set before it runs.
bool FolderHoldsRequiredFile(const QString &folder, const QStringList &requiredFiles) {
  if (requiredFiles.isEmpty())
    return true;
  const QDir dir(folder);
  for (const QString &name : requiredFiles)
    if (!name.isEmpty() && QFileInfo(dir.filePath(name)).isFile())
      return true;
  return false;
}

TFolderBrowser::TFolderBrowser(QWidget *owner, const QString &caption, const QString &initialFolder,
                               bool includeFiles, bool newDialogStyle)
    : FOwner(owner), FCaption(caption), FInitialFolder(initialFolder), FIncludeFiles(includeFiles),
      FNewDialogStyle(newDialogStyle) {}

// Execute moves the dialog only when both flags are set, so passing false leaves its placement to
// Qt. OwnerRect is read later, in Execute, and may still be filled in after this call.
void TFolderBrowser::SetCentered(bool centered) {
  FPositioning = true;
  FCentered = centered;
}

bool TFolderBrowser::SetRootFolder(const QString &path) {
  if (path.isEmpty() || !QFileInfo(path).isDir())
    return false;
  // Stored absolute and cleaned, so a later change of the working directory cannot shift the root:
  // "/data/x/../y/" is kept as "/data/y".
  FRootFolder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return true;
}

bool TFolderBrowser::Execute() {
  // Cleared first, so a cancelled second run does not leave the folder of the run before readable.
  FChosenFolder.clear();
  QString chosen;
  TModalRequest request{TModalRequest::Folder, FCaption};
  request.Directory = FInitialFolder;
  if (auto reply = AskModalAnswerer(request)) {
    if (reply->Result != mrOk)
      return false;
    // value(0) gives an empty string when the reply lists no file, instead of failing on an empty
    // list.
    chosen = reply->Files.value(0);
    // The dialog offers OK only for a folder that holds a required file.
    if (!FolderHoldsRequiredFile(chosen, RequiredFiles))
      return false;
  } else {
    TFolderBrowserDialog dialog(FOwner, FCaption, FRootFolder, FIncludeFiles, FNewDialogStyle,
                                RequiredFiles);
    // The constructor has already connected the tree's selection, so selecting here also brings
    // the edit line, the status text and the OK button in step. A start folder that no longer
    // exists simply leaves nothing selected.
    if (!FInitialFolder.isEmpty())
      dialog.SelectFolder(FInitialFolder);
    if (FPositioning && FCentered) {
      // The offsets below need the final size, so it is settled before the move. With an owner at
      // left 100 and 1000 wide, a dialog 340 wide lands at 100 + 660 / 2 = 430.
      dialog.adjustSize();
      dialog.move(OwnerRect.left() + (OwnerRect.width() - dialog.width()) / 2,
                  OwnerRect.top() + (OwnerRect.height() - dialog.height()) / 2);
    }
    if (ExecModal(&dialog) != mrOk)
      return false;
    chosen = dialog.SelectedPath();
  }
  // Without required files OK is enabled even when nothing is selected, so an empty path can
  // arrive here.
  if (chosen.isEmpty())
    return false;
  FChosenFolder = chosen;
  return true;
}

TFolderBrowserDialog::TFolderBrowserDialog(QWidget *owner, const QString &caption,
                                           const QString &rootFolder, bool includeFiles,
                                           bool newDialogStyle, const QStringList &requiredFiles)
    : QDialog(owner), FRequiredFiles(requiredFiles) {
  setObjectName(QStringLiteral("TFolderBrowserDialog"));
  setWindowTitle(QStringLiteral("Ordner suchen"));

  labelCaption = new QLabel(caption, this);
  labelCaption->setObjectName(QStringLiteral("labelCaption"));
  labelCaption->setWordWrap(true);
  labelStatus = new QLabel(this);
  labelStatus->setObjectName(QStringLiteral("labelStatus"));

  FModel = new QFileSystemModel(this);
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden |
                    (includeFiles ? QDir::Files : QDir::Filters()));
  // Renaming in the tree, which CreateNewFolder starts on the folder it made, works only on a
  // writable model.
  FModel->setReadOnly(false);
  const QString root = rootFolder.isEmpty() ? QDir::rootPath() : rootFolder;
  FModel->setRootPath(root);
  treeFolders = new QTreeView(this);
  treeFolders->setObjectName(QStringLiteral("treeFolders"));
  treeFolders->setModel(FModel);
  treeFolders->setHeaderHidden(true);
  // Column 0 holds the name; the remaining columns (size, type, date) would only clutter a folder
  // tree.
  for (int column = 1; column < FModel->columnCount(); ++column)
    treeFolders->hideColumn(column);
  // Without a given root the view stays at the model's top level, and its rootIndex() is invalid;
  // CreateNewFolder has to allow for that.
  if (!rootFolder.isEmpty())
    treeFolders->setRootIndex(FModel->index(rootFolder));
  // Only the platform's edit key starts a rename by hand, so a double click stays free to open and
  // close a branch.
  treeFolders->setEditTriggers(QAbstractItemView::EditKeyPressed);

  buttonOk = new QPushButton(QStringLiteral("OK"), this);
  buttonOk->setObjectName(QStringLiteral("buttonOk"));
  buttonOk->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  connect(buttonOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(labelCaption);
  layout->addWidget(labelStatus);
  layout->addWidget(treeFolders, 1);
  auto *buttons = new QHBoxLayout;
  // In the old style editFolder and buttonNewFolder stay null, so code that touches them must test
  // first, as SelectionChanged does.
  if (newDialogStyle) {
    editFolder = new QLineEdit(this);
    editFolder->setObjectName(QStringLiteral("editFolder"));
    layout->addWidget(editFolder);
    // Typing alone does not move the tree. Return hands the text to SelectFolder, which keeps the
    // present selection when the path does not exist.
    connect(editFolder, &QLineEdit::returnPressed, this, [this] { SelectFolder(editFolder->text()); });
    buttonNewFolder = new QPushButton(QStringLiteral("&Neuen Ordner erstellen"), this);
    buttonNewFolder->setObjectName(QStringLiteral("buttonNewFolder"));
    connect(buttonNewFolder, &QPushButton::clicked, this, &TFolderBrowserDialog::CreateNewFolder);
    buttons->addWidget(buttonNewFolder);
    resize(420, 460);
  } else {
    setFixedSize(340, 400);
  }
  buttons->addStretch();
  buttons->addWidget(buttonOk);
  buttons->addWidget(buttonCancel);
  layout->addLayout(buttons);
  (new ThvMultiLanguage(this))->Loaded();

  // setModel creates the selection model, so this connection has to come after it; setting another
  // model later would bring a new selection model without the connection.
  connect(treeFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFolderBrowserDialog::SelectionChanged);
  // Nothing is selected yet, so with required files OK starts disabled, and SelectionChanged
  // decides from then on.
  buttonOk->setEnabled(FRequiredFiles.isEmpty());
}

bool TFolderBrowserDialog::SelectFolder(const QString &path) {
  if (path.isEmpty() || !QFileInfo::exists(path))
    return false;
  // A relative path is resolved against the working directory, because the model looks items up by
  // full path.
  const QModelIndex index = FModel->index(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (!index.isValid())
    return false;
  // Changing the current item runs SelectionChanged, which rewrites the edit line with native
  // separators.
  treeFolders->setCurrentIndex(index);
  treeFolders->scrollTo(index);
  return true;
}

QString TFolderBrowserDialog::SelectedPath() const {
  const QModelIndex index = treeFolders->currentIndex();
  return index.isValid() ? FModel->filePath(index) : QString();
}

void TFolderBrowserDialog::SelectionChanged() {
  const QString path = SelectedPath();
  if (editFolder)
    editFolder->setText(QDir::toNativeSeparators(path));
  // Without required files OK keeps the state the constructor gave it, and the status label stays
  // empty.
  if (FRequiredFiles.isEmpty())
    return;
  labelStatus->setText(path);
  buttonOk->setEnabled(!path.isEmpty() && FolderHoldsRequiredFile(path, FRequiredFiles));
}

void TFolderBrowserDialog::CreateNewFolder() {
  // The new folder goes inside the selected one, or into the tree's root when nothing is selected.
  // If that root is invalid too, its path is empty and nothing is created.
  QModelIndex parent = treeFolders->currentIndex();
  if (!parent.isValid())
    parent = treeFolders->rootIndex();
  const QString folder = FModel->filePath(parent);
  if (folder.isEmpty())
    return;
  QString name = QStringLiteral("Neuer Ordner");
  // Counts up from 2 until a name is free: with "Neuer Ordner" and "Neuer Ordner (2)" present, the
  // loop stops at "Neuer Ordner (3)".
  for (int i = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++i)
    name = QStringLiteral("Neuer Ordner (%1)").arg(i);
  const QModelIndex made = FModel->mkdir(parent, name);
  if (!made.isValid())
    return;
  // Making it current first runs SelectionChanged, so with required files OK goes off for the
  // still empty folder. The name is then opened for editing at once.
  treeFolders->setCurrentIndex(made);
  treeFolders->edit(made);
}
