// The two aligned panes of the file comparison, with loading, comparing, navigation and report.
#pragma once

#include "platform/ui/ColorCodec.h"
#include "tools/CodeEditor.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QSplitter;
class QDropEvent;
struct TDiffChange;

// Holds texts A and B, compares them on a worker thread and shows the result
// in two read-only panes whose line k are counterparts. The panes' lines
// carry the source line number as tag (0 for the empty counterpart lines).
class TFilesFrame : public QWidget {
  Q_OBJECT
public:
  static constexpr TColor AddedColor = 15781032;    // light blue
  static constexpr TColor DeletedColor = 12285951;  // pink
  static constexpr TColor ModifiedColor = 7338890;  // light green
  static constexpr TColor CaptionChangedColor = 13426912;

  explicit TFilesFrame(QWidget *parent = nullptr);
  ~TFilesFrame() override;

  // Reads a file into side A or B; nothing for a missing file or while a
  // comparison runs. False (after telling the user) when it cannot be read.
  bool LoadFile(const QString &FileName, bool IntoA);
  // The same with a text handed in (an open document) and its file name.
  void LoadText(const QString &Text, const QString &FileName, bool IntoA);
  // Starts comparing when both sides hold lines; the result arrives later,
  // announced by ComparisonFinished.
  void Compare();
  bool Comparing() const { return bool(FJob); }
  bool IsCompared() const { return Compared; }

  void NextDifference();
  void PreviousDifference();
  // The report text, lines joined with CR LF, dated by Now.
  QString BuildReport() const;
  void CopyBlockToRight();
  void CopyBlockToLeft();
  void SetSyncScroll(bool Value);
  bool SyncScrollOn() const { return FSyncScroll; }

  TCodeEdit *PaneA = nullptr;
  TCodeEdit *PaneB = nullptr;
  TTextLines LinesA, LinesB;
  QString FileNameA, FileNameB;
  QDateTime FileDateA, FileDateB;  // invalid = none
  bool Compared = false;
  int SavedCaretLine = -1;
  QImage MarkerBitmap;

  // The clock of the report (tests pin it).
  std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
  // Busy state changes: the window disables its open buttons meanwhile.
  std::function<void(bool Busy)> OnBusyChanged;
  // The file a drag from one of the main window's lists carries (the list
  // item's path when it is a file), empty when none; set by the main window.
  std::function<QString(QObject *Source)> DraggedFileName;

  QLabel *pnlCaptionLeft = nullptr, *pnlCaptionRight = nullptr;
  QLabel *barLeftLabel = nullptr, *barLeftLabelFile = nullptr, *barLeftLabelModified = nullptr;
  QLabel *barRightLabel = nullptr, *barRightLabelFile = nullptr, *barRightLabelModified = nullptr;
  QWidget *pnlDisplay = nullptr;
  QWidget *pbDiffMarker = nullptr;
  QSplitter *splitterDiff = nullptr;

  void BuildMarkerBitmap();

Q_SIGNALS:
  void ComparisonFinished(bool Ok);

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  struct TCompareJob;
  void Init();
  void LoadLines(const TTextLines &Lines, const QString &FileName, bool IntoA, bool FromFile);
  void SetCaptionColor(bool SideA, int Which);
  void FinishCompare(const std::shared_ptr<TCompareJob> &Job);
  void ShowDiffResult(const std::vector<TDiffChange> &Changes);
  void PaintMargin(TCodeEdit *Pane, class QPainter &Painter, const QRect &MarginRec, int Tag);
  void PaneLinesChanged(TCodeEdit *Pane);
  void PaneEnter(TCodeEdit *Pane);
  void PaneExit(TCodeEdit *Pane);
  bool PaneKeyDown(TCodeEdit *Pane, class QKeyEvent *Event);
  void PaneDropFiles(TCodeEdit *Pane, const QString &FileName, bool &Accepted);
  bool ListDragOver(TCodeEdit *Pane, QDropEvent *Event);
  void ListDragDrop(TCodeEdit *Pane, QDropEvent *Event);
  void SyncScroll(TCodeEdit *Pane);
  void CopyBlock(TCodeEdit *From, TCodeEdit *To);
  void FrameResize();
  TCodeEdit *FocusedPane() const;

  std::shared_ptr<TCompareJob> FJob;
  bool FSyncScroll = false;
  bool FInSyncScroll = false;
};

// The short date format of the locale, the separator, the short time format.
QString FormatDiffDate(const QDateTime &Date, const QString &Separator);
