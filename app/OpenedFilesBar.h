// The open documents three times over: the tab strip, the opened-files list and OpenedFileList; the Window menu.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;
class TformMain;

// Invariant: entry i of OpenedFileList, FOpenedFileModified[i], tab i of the tab strip, row i of
// the opened-files list and imageListOpenedFiles[i] all describe the same document. Every change
// of one goes through here, which changes all of them. The main window makes one; it also serves
// the tab strip's popup, the close commands and the Window menu's arrangements.
class TOpenedFilesBar : public QObject {
  Q_OBJECT
public:
  explicit TOpenedFilesBar(TformMain &main);

  // The tab strip's events and popup, the close commands, the File and Window menus.
  void ConnectCommands();
  // The document icon of a highlighter name (0 for none or an unknown one).
  static int FileIconIndex(const QString &highlighterName);
  int OpenedFileIndex(const QString &fileName) const;
  void AddToOpenedFiles(const QString &fileName);
  void RemoveFromOpenedFiles(const QString &fileName);
  void RenameOpenedFile(const QString &oldName, const QString &newName);
  // The object slot of OpenedFileList: 1 while the document is modified.
  void SetOpenedFileModified(const QString &fileName, bool modified);
  bool OpenedFileModified(int index) const;
  void DoPublishOpenedFilesIcons();
  void FilebarChangeWindow(int index);
  void FilesMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick, const QPoint &point);
  bool FilesDragOver(const QPoint &point) const;
  void FilesDragDrop(const QPoint &point);
  void MoveOpenedFile(int from, int to);
  void tabControlFilesMouseMove(const QPoint &point);
  void barFilesMouseDown(Qt::MouseButton button, bool doubleClick);
  void popupFilesPopup(QWidget *source, const QPoint &point);
  void FilebarClose();
  void FilebarMax();
  void FilebarMin();
  void FilebarNormal();
  void FilebarSave();
  void FilebarSaveUnder();
  void FilebarReload();
  void FilebarProperties();
  // The tab strip's "FTP Quick-Upload": its document comes to the front and goes up.
  void FilesFTPUpload();
  void DoCloseFile();
  void DoCloseAll();
  void DoCloseOthers(QObject *sender = nullptr);
  void DoCascade();
  void DoTileA();
  void DoTileB();
  void DoMaxAll();
  void DoMinAll();
  void menuWindowPopup();
  void DoWindowTile();
  void DoWindowTileMode();
  void menuFilePopup();

  QList<QIcon> imageListFileIcons, imageListOpenedFiles;
  QList<bool> FOpenedFileModified;  // the object slot of OpenedFileList
  bool FIgnoreNextTabMouseDown = false;
  bool FFilesDragging = false;
  QPoint FFilesPressPoint;

private:
  TformMain &FMain;
};
