// The template dialog.
#include "documents/uFilesMore.h"

#include "platform/shell/ImageLists.h"
#include "services/uPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the templates of the user's templates folder as icons and answers with a modal result,
// without opening or editing a file itself. The folder is read once, here: TemplateNames gives the
// names and each becomes a list item, so a template added later shows up only in a new dialog.
// After the dialog ends, SelectedName gives the chosen name, and TemplateFile leads from such a
// name back to a path.
TformFilesMore::TformFilesMore(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("formFilesMore"));
  setWindowTitle(QStringLiteral("Neue Datei erstellen"));
  setProperty("HelpKeyword", QStringLiteral("templates"));
  auto *box = new QGroupBox(QStringLiteral("Vorlage für neue Datei wählen"), this);
  listView = new QListWidget(box);
  listView->setObjectName(QStringLiteral("listView"));
  listView->setViewMode(QListView::IconMode);
  listView->setIconSize(QSize(32, 32));
  listView->setResizeMode(QListView::Adjust);
  auto *boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(listView);
  buttonOK = new QPushButton(QStringLiteral("&OK"), this);
  buttonOK->setObjectName(QStringLiteral("buttonOK"));
  buttonOK->setDefault(true);
  buttonCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
  buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
  buttonEdit = new QPushButton(QStringLiteral("&Editieren"), this);
  buttonEdit->setObjectName(QStringLiteral("buttonEdit"));
  buttonEdit->setToolTip(QStringLiteral("Gewählte Vorlage editieren"));
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttonOK);
  buttons->addWidget(buttonCancel);
  buttons->addWidget(buttonEdit);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(buttons);
  connect(buttonOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(buttonCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(buttonEdit, &QPushButton::clicked, this, [this] { done(6); });
  // The signal comes only from an item, so a double-click on the empty part of the list does not
  // close the dialog.
  connect(listView, &QListWidget::itemDoubleClicked, this, [this] { done(1); });

  const QString folder = UserDataPath(QStringLiteral("templates"));
  const QIcon standard = TImageList(TImageListKind::Main, kImageSizeBig).Icon(MainImage::Generic);
  for (const QString &name : TemplateNames(folder)) {
    const QString base = folder + QLatin1Char('/') + name;
    QIcon icon = standard;
    // A picture with the template's base name replaces the standard icon: for "letter.dat",
    // "letter.bmp" is tried first and "letter.ico" only when there is no bitmap.
    if (QFileInfo(base + QStringLiteral(".bmp")).isFile())
      icon = QIcon(QPixmap(base + QStringLiteral(".bmp")));
    else if (QFileInfo(base + QStringLiteral(".ico")).isFile())
      icon = QIcon(base + QStringLiteral(".ico"));
    // Giving the list as parent appends the item and makes the list its owner.
    new QListWidgetItem(icon, name, listView);
  }
}

QStringList TformFilesMore::TemplateNames(const QString &folder) {
  QStringList names;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  // QDir::System also lets through entries that are not regular files, such as broken links on
  // Unix, hence the isFile test. Only the last suffix is cut off: "a.b.dat" gives "a.b".
  for (const QFileInfo &entry : entries)
    if (entry.isFile() && entry.suffix().toLower() == QLatin1String("dat"))
      names << entry.completeBaseName();
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Searches the folder again instead of just joining the strings, because a file stored as
// "letter.DAT" would not be found as "letter.dat" on a case-sensitive file system. The name itself
// has to match in case.
QString TformFilesMore::TemplateFile(const QString &folder, const QString &name) {
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo &entry : entries)
    if (entry.suffix().toLower() == QLatin1String("dat") && entry.completeBaseName() == name)
      return entry.filePath();
  return folder + QLatin1Char('/') + name + QStringLiteral(".dat");
}

// The current item can lose its selection, for example by a click on empty space, so being current
// alone does not count as a choice.
QString TformFilesMore::SelectedName() const {
  QListWidgetItem *item = listView->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}
