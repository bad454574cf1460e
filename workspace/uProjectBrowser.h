// TformProjectBrowser: the tool window listing the open project's PHP symbols, with filters, search, jump and outputs.
#pragma once

#include "workspace/uProjectBrowserThread.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class ThvMultiLanguage;
class ThvOpenDialog;

// The list outputs: text with tabs, CSV with a separator, an HTML table.
enum class TListExportFormat { Text, Csv, Html };
// A field quoted when it holds a double quote or the separator, its quotes doubled.
QString QuoteCsvField(const QString &field, const QString &separator);
// The text without white space and control characters at either end.
QString TrimmedOutput(const QString &text);
// Header and rows in the format, CR LF after each line, trimmed at both ends.
QString BuildListExport(TListExportFormat format, const QStringList &captions, const QList<QStringList> &rows,
                        const QString &separator);
// Writes an output as UTF-8 with CR LF and a final line break; the HTML table declares its charset.
bool WriteListExport(const QString &fileName, const QString &text, TListExportFormat format, QString *error);

// What the window needs from the main window.
struct TProjectBrowserHost {
  QWidget *MainWindow = nullptr;
  // The translated kind words, by kind 0 to 4.
  QStringList KindWords;
  std::function<void()> Restart;
  // Opens or activates the file and puts the caret at the position.
  std::function<void(const QString &fileName, int position)> Jump;
  std::function<bool(const QStringList &lines, const QString &title)> PrintList;
  // The folder of the explorer list that last had the focus.
  std::function<QString()> ExplorerFolder;
  // The project's files folder and name; empty without a project.
  std::function<QString()> FilesDir;
  std::function<QString()> ProjectName;
  QString OpenDialogFilter;
  QString AllFilesFilter;
};

class TformProjectBrowser : public QWidget {
  Q_OBJECT
public:
  // Its geometry is kept in [ProjectBrowser] of the settings store.
  TformProjectBrowser(TProjectBrowserHost host, QWidget *parent);
  ~TformProjectBrowser() override;

  // Clears both lists and adds every result to the list its kind's box chooses.
  void FillBrowser(const TProjectBrowserResults &results);
  void editSearchChange();
  // True when the row's caption matches the search text (red and underlined).
  bool Emphasized(const QTreeWidgetItem *row) const;
  void JumpToSelected();
  void SortBy(int column);
  void KindFilter(int kind);
  void FileFilterChanged();
  void ApplyFileFilter();
  void buttonFileDirectoryClick();
  void FilterByRowFile(bool folder);
  // The output text of the rows the emphasis option chooses.
  QString ExportText(TListExportFormat format, bool *cancelled);
  void CopyAs(TListExportFormat format);
  void ExportAs(TListExportFormat format);
  // Where the export's save dialog starts.
  QString ExportFolder() const;
  void Print();

  int SortColumn = 0;
  bool SortDescending = false;

  QTreeWidget *listViewMain = nullptr;
  QTreeWidget *listViewTemp = nullptr;
  QLineEdit *editSearch = nullptr;
  QCheckBox *checkBoxRegularExpression = nullptr;
  QCheckBox *checkBoxClasses = nullptr, *checkBoxInterfaces = nullptr, *checkBoxMethods = nullptr,
            *checkBoxConstants = nullptr, *checkBoxVariables = nullptr;
  QRadioButton *radioButtonAll = nullptr, *radioButtonFile = nullptr, *radioButtonDirectory = nullptr;
  QLineEdit *editFileDirectory = nullptr;
  QPushButton *buttonFileDirectory = nullptr, *buttonRefresh = nullptr;
  QMenu *popupProjectBrowser = nullptr, *popupProjectBrowserFilter = nullptr, *popupProjectBrowserBrowser = nullptr;
  QAction *popupProjectBrowserKinds[5] = {};
  QAction *popupProjectBrowserFilterFile = nullptr, *popupProjectBrowserFilterDirectory = nullptr;
  QAction *popupProjectBrowserCopyText = nullptr, *popupProjectBrowserCopyCsv = nullptr,
          *popupProjectBrowserCopyHtml = nullptr, *popupProjectBrowserExportText = nullptr,
          *popupProjectBrowserExportCsv = nullptr, *popupProjectBrowserExportHtml = nullptr,
          *popupProjectBrowserPrint = nullptr, *popupProjectBrowserProjectBrowserOnlyEmphasized = nullptr;
  ThvOpenDialog *dlgOpen = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QCheckBox *KindBox(int kind) const;
  int KindOf(const QTreeWidgetItem *row) const;
  // Moves every row of `from` that `take` accepts to `to`, keeping `to` sorted when it is the visible list.
  void MoveRows(QTreeWidget *from, QTreeWidget *to, const std::function<bool(const QTreeWidgetItem *)> &take);
  void BringBackTickedRows();
  void SortRows();
  void SelectRow(QTreeWidgetItem *row);
  // The nearest matching row above (-1) or below (+1) the selected one.
  void StepToMatch(int direction);
  QStringList ColumnCaptions() const;

  TProjectBrowserHost FHost;
};

extern TformProjectBrowser *formProjectBrowser;
