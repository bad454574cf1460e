// The include-marker dialogs: the date format for a new date marker and the list of pages to update.
#pragma once

#include "webtools/uIncludeMarkers.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Datums-Format": the format of a new date marker, with the current time shown in it.
class TformIncludesDateFormat : public QDialog {
  Q_OBJECT
public:
  // `now` gives the time shown in the example (the clock, unless a test pins it).
  explicit TformIncludesDateFormat(QWidget *parent = nullptr,
                                   std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

  // The preset formats, in the order the box lists them.
  static QStringList Presets();
  QString Format() const;
  void comboBoxFormatChange();

  QGroupBox *groupBox = nullptr;
  QComboBox *comboBoxFormat = nullptr;
  QLabel *labelExample = nullptr;
  QPushButton *buttonOk = nullptr, *buttonCancel = nullptr;

private:
  std::function<QDateTime()> FNow;
};

// One row of the update list: the page's full path.
struct TIncludeFile {
  QString FileName;
};

// "Includes aktualisieren": the pages with markers, all ticked; OK starts the update.
class TformIncludes : public QDialog {
  Q_OBJECT
public:
  explicit TformIncludes(QWidget *parent = nullptr);

  void Fill(const std::vector<TIncludeCandidate> &candidates);
  void buttonAllClick();
  void buttonNoneClick();
  // The full paths of the ticked rows, in list order.
  QStringList CheckedFiles() const;

  QListWidget *listBox = nullptr;
  QPushButton *buttonAll = nullptr, *buttonNone = nullptr, *buttonOk = nullptr, *buttonCancel = nullptr;

private:
  void SetAllChecked(bool checked);
  std::vector<TIncludeFile> FEntries;
};
