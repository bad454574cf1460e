// What a file dialog's list shows for one entry, and a folder to show, for tests of the dialogs' columns.
#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QTreeView>

// A locale the program could speak that is not the system's, made the default; the
// file lists must follow it.
inline QLocale UseProgramLocaleOtherThanSystem() {
  const QLocale locale = QLocale::system().language() == QLocale::German ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                                         : QLocale(QLocale::German, QLocale::Germany);
  QLocale::setDefault(locale);
  return locale;
}

// A folder with one page of 1.5 KiB ("data.html", which every open filter lists) and one sub folder ("sub").
inline bool WriteFileListFolder(const QString &folder) {
  QFile file(folder + QStringLiteral("/data.html"));
  return QDir(folder).mkpath(QStringLiteral("sub")) && file.open(QIODevice::WriteOnly) &&
         file.write(QByteArray(1536, 'x')) == 1536;
}

// The size and date texts `locale` gives the entry: empty size for a folder.
inline QStringList SizeAndDateIn(const QLocale &locale, const QString &path) {
  const QFileInfo info(path);
  return {info.isDir() ? QString() : locale.formattedDataSize(info.size()),
          locale.toString(info.lastModified(), QLocale::ShortFormat)};
}

// The texts of the size and date columns that the dialog's detail list shows for
// `name`, once the list has loaded its folder; empty when the entry never shows up.
inline QStringList ShownSizeAndDate(QFileDialog &dialog, const QString &name) {
  auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
  if (!view || !view->model())
    return {QStringLiteral("no detail list")};
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 5000) {
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
      if (model->index(row, 0, root).data().toString() == name)
        return {model->index(row, 1, root).data().toString(), model->index(row, 3, root).data().toString()};
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return {};
}
