// The size and date columns of the file dialogs in the program's language.
#include "platform/ui/FileDialogLocale.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// Column numbers of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// Passes the dialog's file list through, writing the file sizes and the dates anew.
class TLocaleFileListProxy : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex &index, int role) const override {
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != kSizeColumn && index.column() != kDateColumn))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == kDateColumn)
      return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    // A folder's size stays as the list writes it (empty).
    if (files->isDir(source))
      return QIdentityProxyModel::data(index, role);
    return QLocale().formattedDataSize(files->size(source));
  }
};

}  // namespace

void UseProgramLocaleInFileList(QFileDialog &dialog) {
  // A dialog of the desktop has no list of ours to pass through.
  if (!dialog.testOption(QFileDialog::DontUseNativeDialog))
    return;
  dialog.setProxyModel(new TLocaleFileListProxy(&dialog));
}
