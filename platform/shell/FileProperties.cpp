// The file properties window: name, folder, type, size, dates, owner and permissions.
#include "platform/shell/FileProperties.h"

#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <memory>

namespace {

// Fills a form of caption and value labels from one QFileInfo, so the window is a snapshot that
// does not follow later changes to the file. CreateFilePropertiesDialog builds it unshown and
// turns the permission bits into text through PermissionText; ShowFileProperties creates, runs and
// deletes it in one call.
QString PermissionText(QFile::Permissions p) {
  // The table's order is the order of the output, so mode 0640 gives "rw-r-----". Bits not listed,
  // such as ReadUser, are ignored.
  const std::pair<QFile::Permission, char> bits[] = {
      {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'},
      {QFile::ReadGroup, 'r'}, {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'},
      {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'}, {QFile::ExeOther, 'x'}};
  QString text;
  for (const auto &[bit, letter] : bits)
    text += p & bit ? QLatin1Char(letter) : QLatin1Char('-');
  return text;
}

}  // namespace

QDialog *CreateFilePropertiesDialog(QWidget *owner, const QString &path) {
  const QFileInfo info(path);
  auto *dialog = new QDialog(owner);
  dialog->setObjectName(QStringLiteral("formFileProperties"));
  dialog->setWindowTitle(QStringLiteral("Eigenschaften von %1").arg(info.fileName()));
  auto *layout = new QVBoxLayout(dialog);
  auto *form = new QFormLayout;
  layout->addLayout(form);
  // The object name lets a value label be found with findChild, independent of its caption.
  const auto row = [&](const char *name, const QString &caption, const QString &value) {
    auto *label = new QLabel(value, dialog);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
  };
  const QLocale locale;
  row("labelName", QStringLiteral("Name:"), info.fileName());
  row("labelFolder", QStringLiteral("Ort:"), QDir::toNativeSeparators(info.absolutePath()));
  QString type;
  // Links are tested first because isDir() follows them: a link to a folder would otherwise read
  // "Ordner".
  if (info.isSymLink())
    type = QStringLiteral("Verknüpfung auf %1").arg(info.symLinkTarget());
  else if (info.isDir())
    type = QStringLiteral("Ordner");
  else
    type = QMimeDatabase().mimeTypeForFile(info).comment();
  row("labelType", QStringLiteral("Typ:"), type);
  // A link to a folder gets no size row either; a link to a file shows the size of its target.
  if (!info.isDir())
    row("labelSize", QStringLiteral("Größe:"),
        QStringLiteral("%1 (%2 Bytes)").arg(locale.formattedDataSize(info.size()), locale.toString(info.size())));
  row("labelModified", QStringLiteral("Geändert:"), locale.toString(info.lastModified(), QLocale::LongFormat));
  row("labelRead", QStringLiteral("Letzter Zugriff:"), locale.toString(info.lastRead(), QLocale::LongFormat));
  row("labelOwner", QStringLiteral("Besitzer:"), info.owner() + QLatin1Char(':') + info.group());
  row("labelPermissions", QStringLiteral("Berechtigungen:"), PermissionText(info.permissions()));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  // Close has the reject role, so the button box emits rejected, never accepted.
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return dialog;
}

void ShowFileProperties(QWidget *owner, const QString &path) {
  // Deletes the window on return; its parent would otherwise keep it until the owner itself is
  // destroyed.
  std::unique_ptr<QDialog> dialog(CreateFilePropertiesDialog(owner, path));
  ExecModal(dialog.get());
}
