// The file comparison window: toolbar, open menus, settings and the frame with the two panes.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class TMemIniFile;
class TFilesFrame;
class ThvMultiLanguage;
class ThvOpenDialog;

// What the comparison window asks of the main window. Every member may stay
// empty: the window then works on files alone.
struct TDiffHost {
  // Whether a document window is active.
  std::function<bool()> HasActiveDocument;
  // The active document's text (its first view) and file name; it becomes
  // CurrentChild. False when no document is active.
  std::function<bool(QString &Text, QString &FileName)> ActiveDocument;
  // OpenedFileList: the open documents' full paths in tab order.
  std::function<QStringList()> OpenedFiles;
  // The text of the open document with this file name, searched from the last
  // window to the first; it becomes CurrentChild. False when none matches.
  std::function<bool(const QString &FileName, QString &Text)> DocumentText;
  // The open dialog's filter ("Description|*.a;*.b|...") and start folder:
  // the project's files folder when a project is open, else the explorer's.
  std::function<QString()> OpenDialogFilter;
  std::function<QString()> OpenDialogFolder;
  // The favourite folders the file dialogs list (the explorer's favourites).
  std::function<QStringList()> FavoriteFolders;
  // The all-files filter the report's save dialog appends.
  std::function<QString()> AllFilesFilter;
  // The file a drag from the main window's lists carries (see TFilesFrame).
  std::function<QString(QObject *Source)> DraggedFileName;
  // Centring a stored position that lies on no monitor.
  QWidget *MainWindow = nullptr;
};

class TformDiff : public QMainWindow {
  Q_OBJECT
public:
  // Geometry comes from section [Diff] of Settings, which must outlive the
  // window; it is written back when the window is destroyed.
  TformDiff(TMemIniFile &Settings, const TDiffHost &Host, QWidget *parent = nullptr);
  ~TformDiff() override;

  TFilesFrame *Frame() const { return FFrame; }
  void LoadActiveDocument(bool IntoB);

  void barDiffOpenAClick() { OpenFile(false); }
  void barDiffOpenBClick() { OpenFile(true); }
  void barDiffOpenAPopup() { FillOpenMenu(false); }
  void barDiffOpenBPopup() { FillOpenMenu(true); }
  void barDiffLoadFromOpenedFiles(int Tag, bool IntoB);
  void barDiffPrevClick();
  void barDiffNextClick();
  void barDiffReportClick();
  void popupDiffFileClick();
  void popupDiffCutClick();
  void popupDiffCopyClick();
  void popupDiffSelectAllClick();

  QToolBar *barDiff = nullptr;
  QToolButton *barDiffOpenA = nullptr, *barDiffOpenB = nullptr;
  QMenu *barDiffOpenAMenu = nullptr, *barDiffOpenBMenu = nullptr;
  QAction *barDiffOpenAString = nullptr, *barDiffOpenBString = nullptr;
  QAction *barDiffPrev = nullptr, *barDiffNext = nullptr, *barDiffReport = nullptr;
  ThvOpenDialog *dlgOpen = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;
  QMenu *popupDiff = nullptr;
  QAction *popupDiffFile = nullptr, *popupDiffCut = nullptr, *popupDiffCopy = nullptr,
          *popupDiffSelectAll = nullptr;

private:
  void OpenFile(bool IntoB);
  void FillOpenMenu(bool IntoB);
  void RestoreGeometry();
  void SaveGeometry();
  class TCodeEdit *PopupPane() const;

  TMemIniFile &FSettings;
  TDiffHost FHost;
  TFilesFrame *FFrame = nullptr;
};

// The one comparison window while it exists.
extern TformDiff *formDiff;

// The main window's command (actionFileDiff): creates the window when there
// is none and shows it, not modal. Returns the window.
TformDiff *DoOpenDiff(TMemIniFile &Settings, const TDiffHost &Host);
