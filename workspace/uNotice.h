// TformNotice: the open project's board of sticky notes, kept in its "_notice.dat" side file.
#pragma once

#include "workspace/uProjectToolHost.h"

#include <QWidget>

class QAction;
class QToolBar;
class TNoticeBoard;
class ThvMultiLanguage;

// Reads the side file when it opens and writes it when it closes; closing destroys it.
class TformNotice : public QWidget {
  Q_OBJECT
public:
  // Its geometry is kept in [Notice] of the settings store.
  TformNotice(TProjectToolHost host, QWidget *parent);
  ~TformNotice() override;

  // The lines of the side file, the most recently made note first.
  QStringList NoticeLines() const;
  // Writes the side file, creating it when missing; warns and returns false when that fails.
  bool SaveNotes();
  void CopyNotes();
  void ExportNotes();
  void PrintNotes();
  // Where the export's save dialog starts.
  QString ExportFolder() const;

  QToolBar *barNotice = nullptr;
  QAction *barNoticeAdd = nullptr, *barNoticeDeleteAll = nullptr, *barNoticeCopy = nullptr,
          *barNoticeExport = nullptr, *barNoticePrint = nullptr;
  TNoticeBoard *panelNoticeNotes = nullptr;
  ThvMultiLanguage *multiLanguage = nullptr;

private:
  void LoadNotes();
  QString Text(const QString &key, const QString &defaultText) const;

  TProjectToolHost FHost;
};

extern TformNotice *formNotice;
