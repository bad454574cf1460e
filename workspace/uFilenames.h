// TformFilenames: the batch rename's list of a folder's files, and the new names its pattern makes.
#pragma once

#include "workspace/uFilenamesOptions.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

// One row of the rename list: the file's full path.
class TFilenameFile {
public:
  explicit TFilenameFile(const QString &fileName) : FileName(fileName) {}
  QString FileName;
};

// The new name of file `name` after `pattern` ("$filename$", "$ext$" and
// "$count$" in any case) and the case choice; empty when the pattern makes
// no usable name ("", "." or ".."), so the file is left as it is. A name
// without a dot has no extension, and the pattern's dot before "$ext$" is
// dropped for it.
QString FilenamesNewName(const QString &name, const QString &pattern, int counter, TFilenameCase caseOption);

// The dialog in which the user ticks the files to rename; the rows own their entries.
class TformFilenames : public QDialog {
  Q_OBJECT
public:
  explicit TformFilenames(QWidget *parent = nullptr);
  ~TformFilenames() override;

  // Every file of `folder` (hidden ones too, no sub-folders) in the order the
  // file system gives them, ticked.
  void FillFilenamesList(const QString &folder);
  void buttonNoneClick();
  void buttonAllClick();
  void buttonOptionsClick();
  // The entry of a row.
  const TFilenameFile *Entry(int row) const;

  QListWidget *listBox = nullptr;
  QPushButton *buttonNone = nullptr, *buttonAll = nullptr, *buttonOptions = nullptr, *buttonOk = nullptr,
              *buttonCancel = nullptr;

private:
  void ClearEntries();
};

extern TformFilenames *formFilenames;
