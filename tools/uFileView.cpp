// The two aligned panes of the file comparison, with loading, comparing, navigation and report.
#include "tools/uFileView.h"

#include "platform/text/ProgramFiles.h"
#include "platform/text/TextMemory.h"
#include "platform/text/Windows1252.h"
#include "platform/ui/MessageBox.h"
#include "tools/CodeEditor.h"
#include "tools/DiffUnit.h"
#include "tools/HashUnit.h"
#include "tools/uDiffTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QStringDecoder>
#include <QThreadPool>
#include <QVBoxLayout>
#include <atomic>
#include <cmath>

namespace {

// A path label: shows its text shortened in the middle to the width it gets,
// and never asks for more room than a few pixels.
class TPathLabel : public QLabel {
public:
  using QLabel::QLabel;
  // The width is the same for any text, so a long path cannot push its pane or the splitter wider.
  QSize minimumSizeHint() const override { return QSize(10, QLabel::minimumSizeHint().height()); }
  QSize sizeHint() const override { return minimumSizeHint(); }

protected:
  // text() keeps the whole path and only the painted string is shortened, anew at each repaint.
  // Widening the label therefore brings the full path back.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
  }
};

// A compared file's text: UTF-16 and UTF-8 by their byte-order marks, UTF-8
// when the bytes are valid UTF-8, Windows-1252 otherwise.
QString DecodeComparedFile(const QByteArray &bytes) {
  // The marks are tested first because they settle the encoding. Both are two bytes long, which is
  // what sliced(2) cuts off before decoding.
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                               : QStringDecoder::Utf16BE);
    return DecodeIntoBigBuffer(decoder, QByteArrayView(bytes).sliced(2));
  }
  return DecodeProgramText(bytes);
}

// Reads the whole file in pieces and splits it into lines on the way while
// it is plain ASCII (which reads the same in every encoding DecodeComparedFile
// knows); ascii stays empty otherwise. False on a read error.
bool ReadComparedFile(QFile &file, QByteArray &bytes, std::optional<TTextLines> &ascii) {
  constexpr qsizetype kPiece = 256 * 1024;
  // The size is only a starting guess for the buffer; the loop copes with a file that turns out
  // longer or shorter.
  const qsizetype expected = qsizetype(std::max<qint64>(0, file.size()));
  TTextLines::TAsciiSplitter splitter(expected);
  bool isAscii = true;
  bytes.resize(expected);
  AdviseHugePages(bytes.data(), size_t(bytes.size()));
  // Bytes below have are read and valid; those above it are only room for the next pieces.
  qsizetype have = 0;
  for (;;) {
    qint64 got;
    if (have < bytes.size()) {
      got = file.read(bytes.data() + have, std::min(kPiece, bytes.size() - have));
    } else {
      // All that was expected is in; a file that grew meanwhile goes on.
      char more[64 * 1024];
      // This read is also needed when the size was right: only a result of 0 tells that the file
      // has ended.
      got = file.read(more, sizeof more);
      if (got > 0)
        bytes.append(more, qsizetype(got));
    }
    if (got < 0)
      return false;
    if (got == 0)
      break;
    // Feed gets the range just read, so have may move on only afterwards. The base pointer is
    // passed anew each time because append can move the buffer. After the first piece that is not
    // ASCII the splitter is left alone.
    if (isAscii)
      isAscii = splitter.Feed(bytes.constData(), have, have + qsizetype(got));
    have += qsizetype(got);
  }
  bytes.truncate(have);  // a file that shrank meanwhile
  // Comes after truncate, so that Finish sees only bytes that were really read.
  if (isAscii)
    ascii = splitter.Finish(bytes);
  return true;
}

// Entry i is the hash of line i, so positions in the engine's changes are line indexes. The engine
// gets these hashes and not the text. One side may be stored as Latin-1 and the other as UTF-16,
// so HashLine has to give the same line the same value in both forms.
std::vector<int32_t> LineHashes(const TTextLines &lines) {
  std::vector<int32_t> out;
  out.reserve(size_t(lines.Count()));
  if (lines.IsLatin1()) {
    for (int i = 0; i < lines.Count(); ++i)
      out.push_back(int32_t(HashLine(lines.Latin1Line(i), true, true)));
  } else {
    for (int i = 0; i < lines.Count(); ++i)
      out.push_back(int32_t(HashLine(lines.Utf16Line(i), true, true)));
  }
  return out;
}

// The marker bar: the frame's overview bitmap stretched over the whole box.
class TMarkerBox : public QWidget {
public:
  TMarkerBox(TFilesFrame *frame, QWidget *parent) : QWidget(parent), FFrame(frame) {}

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    if (FFrame->MarkerBitmap.isNull())
      painter.fillRect(rect(), ColorToQColor(clWindow));
    else
      painter.drawImage(rect(), FFrame->MarkerBitmap);
  }
  // The bitmap is built for the size of this box, so a new size needs a new bitmap, not just a
  // stretched one.
  void resizeEvent(QResizeEvent *) override { FFrame->BuildMarkerBitmap(); }

private:
  TFilesFrame *FFrame;
};

QLabel *CaptionPanel(const char *name, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedHeight(20);
  // Without this the label would not paint its background, and the colour SetCaptionColor puts
  // into the palette would not show.
  label->setAutoFillBackground(true);
  label->setIndent(4);
  return label;
}

}  // namespace

// One comparison run: it owns copies of the texts and its engine, so closing
// the window while it runs frees nothing the worker still uses.
struct TFilesFrame::TCompareJob {
  TTextLines A, B;
  TDiff Engine;
  // Doubles as the engine's stop flag. The GUI thread sets it while the worker reads it, hence the
  // atomic.
  std::atomic<bool> Abandoned{false};  // the frame is gone or wants no result
  // Written by the worker before it queues the call back to the GUI thread and read there
  // afterwards, so it needs no lock.
  bool Ok = false;
};

QString FormatDiffDate(const QDateTime &Date, const QString &Separator) {
  const QLocale locale;
  return locale.toString(Date.date(), QLocale::ShortFormat) + Separator +
         locale.toString(Date.time(), QLocale::ShortFormat);
}

TFilesFrame::TFilesFrame(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TFilesFrame"));
  Init();
}

TFilesFrame::~TFilesFrame() {
  // Stops a running engine through its stop flag and keeps a waiting worker from starting it. The
  // job itself lives on in the worker's shared pointer.
  if (FJob)
    FJob->Abandoned = true;
  // The panes and the marker bar call back into the frame (focus, changes,
  // painting): they go while it is whole, not after its members.
  delete findChild<QWidget *>(QStringLiteral("pnlMain"), Qt::FindDirectChildrenOnly);
}

// Builds the splitter, both sides and the marker bar, then wires the panes. The callbacks are set
// last, when the labels and panes they use exist.
void TFilesFrame::Init() {
  auto *main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  auto *pnlMain = new QWidget(this);
  pnlMain->setObjectName(QStringLiteral("pnlMain"));
  main->addWidget(pnlMain);
  auto *mainLayout = new QHBoxLayout(pnlMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  splitterDiff = new QSplitter(Qt::Horizontal, pnlMain);
  splitterDiff->setObjectName(QStringLiteral("splitterDiff"));
  splitterDiff->setHandleWidth(8);
  splitterDiff->setChildrenCollapsible(false);
  mainLayout->addWidget(splitterDiff);

  const auto makeSide = [this](bool left) {
    auto *panel = new QWidget(splitterDiff);
    panel->setObjectName(QLatin1String(left ? "pnlLeft" : "pnlRight"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *caption = CaptionPanel(left ? "pnlCaptionLeft" : "pnlCaptionRight", panel);
    layout->addWidget(caption);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto *pane = new TCodeEdit(panel);
    pane->setObjectName(QLatin1String(left ? "PaneA" : "PaneB"));
    pane->SetReadOnly(true);
    // TformDiff reads this tag to tell on which side the popup menu was opened.
    pane->SetTag(left ? 0 : 1);
    middle->addWidget(pane, 1);
    if (left) {
      pnlDisplay = new QWidget(panel);
      pnlDisplay->setObjectName(QStringLiteral("pnlDisplay"));
      pnlDisplay->setFixedWidth(20);
      auto *displayLayout = new QVBoxLayout(pnlDisplay);
      displayLayout->setContentsMargins(0, 0, 0, 0);
      pbDiffMarker = new TMarkerBox(this, pnlDisplay);
      pbDiffMarker->setObjectName(QStringLiteral("pbDiffMarker"));
      displayLayout->addWidget(pbDiffMarker);
      // Hidden until SetSyncScroll(true), as the bar has nothing to show before a comparison.
      pnlDisplay->hide();
      middle->addWidget(pnlDisplay);
    }
    layout->addLayout(middle, 1);
    // The bar under each pane: a plain row, so no label ever moves into an
    // overflow menu.
    auto *bar = new QWidget(panel);
    bar->setObjectName(QLatin1String(left ? "barLeft" : "barRight"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(DiffText(left ? DiffTexts::FileA : DiffTexts::FileB) + "  ", bar);
    label->setObjectName(QLatin1String(left ? "barLeftLabel" : "barRightLabel"));
    auto *file = new TPathLabel(bar);
    file->setObjectName(QLatin1String(left ? "barLeftLabelFile" : "barRightLabelFile"));
    file->setTextFormat(Qt::PlainText);
    file->setMinimumWidth(10);
    auto *modified = new QLabel(bar);
    modified->setObjectName(QLatin1String(left ? "barLeftLabelModified" : "barRightLabelModified"));
    barLayout->addWidget(label);
    barLayout->addWidget(file, 1);
    barLayout->addWidget(modified);
    layout->addWidget(bar);
    if (left) {
      pnlCaptionLeft = caption;
      PaneA = pane;
      barLeftLabel = label;
      barLeftLabelFile = file;
      barLeftLabelModified = modified;
    } else {
      pnlCaptionRight = caption;
      PaneB = pane;
      barRightLabel = label;
      barRightLabelFile = file;
      barRightLabelModified = modified;
    }
  };
  // The splitter lines up its children in the order they are created, so A has to be made first to
  // stand on the left.
  makeSide(true);
  makeSide(false);
  connect(splitterDiff, &QSplitter::splitterMoved, this, [this] { FrameResize(); });
  SetCaptionColor(true, 0);
  SetCaptionColor(false, 0);

  for (TCodeEdit *pane : {PaneA, PaneB}) {
    pane->OnChange = [this](TCodeEdit *p) { PaneLinesChanged(p); };
    pane->OnPaintLeftMargin = [this](TCodeEdit *p, QPainter &painter, const QRect &rect, int,
                                     int tag) { PaintMargin(p, painter, rect, tag); };
    pane->OnEnter = [this](TCodeEdit *p) { PaneEnter(p); };
    pane->OnExit = [this](TCodeEdit *p) { PaneExit(p); };
    pane->OnKeyDown = [this](TCodeEdit *p, QKeyEvent *e) { return PaneKeyDown(p, e); };
    pane->OnDropFiles = [this](TCodeEdit *p, const QString &f, bool &accepted) {
      PaneDropFiles(p, f, accepted);
    };
    pane->OnDragOver = [this](TCodeEdit *p, QDropEvent *e) { return ListDragOver(p, e); };
    pane->OnDragDrop = [this](TCodeEdit *p, QDropEvent *e) { ListDragDrop(p, e); };
  }
  // -1 stands for no saved row and makes PaneEnter leave the caret alone.
  SavedCaretLine = -1;
  MarkerBitmap = QImage();
}

// Which 0 gives the normal colour, any other value the colour for changed text. Loading and a
// finished comparison set 0, PaneLinesChanged sets 1.
void TFilesFrame::SetCaptionColor(bool SideA, int Which) {
  QLabel *caption = SideA ? pnlCaptionLeft : pnlCaptionRight;
  QPalette palette = caption->palette();
  palette.setColor(QPalette::Window, ColorToQColor(Which == 0 ? clBtnFace : CaptionChangedColor));
  caption->setPalette(palette);
}

// ---------------------------------------------------------------------------
// Loading and comparing

bool TFilesFrame::LoadFile(const QString &FileName, bool IntoA) {
  // No load while a job runs: the job's changes are indexes into LinesA and LinesB, and
  // ShowDiffResult would apply them to other texts if these were replaced meanwhile.
  if (FJob || !QFileInfo(FileName).isFile())
    return false;
  QFile file(FileName);
  QByteArray bytes;
  std::optional<TTextLines> ascii;
  // Read errors and open errors end in the same message, and the pane keeps its text. The file is
  // opened unbuffered since ReadComparedFile reads large pieces into its own buffer.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !ReadComparedFile(file, bytes, ascii)) {
    ShowMessageBox(this, FileName + "\n" + file.errorString(), DiffText(DiffTexts::Caption),
                   MB_ICONERROR);
    return false;
  }
  // Plain ASCII was already split while reading and is just moved on; anything else is decoded and
  // split here.
  LoadLines(ascii ? *std::move(ascii) : TTextLines(DecodeComparedFile(bytes)), FileName, IntoA, true);
  return true;
}

void TFilesFrame::LoadText(const QString &Text, const QString &FileName, bool IntoA) {
  // Refused during a job for the same reason as in LoadFile.
  if (FJob)
    return;
  LoadLines(TTextLines(Text), FileName, IntoA, false);
}

void TFilesFrame::LoadLines(const TTextLines &Lines, const QString &FileName, bool IntoA,
                            bool FromFile) {
  // A new text voids the last result. Clearing Compared stops the caret hand-over and the block
  // copy keys, and scrolling stays separate until the next successful comparison.
  Compared = false;
  SetSyncScroll(false);
  TCodeEdit *pane = IntoA ? PaneA : PaneB;
  (IntoA ? LinesA : LinesB) = Lines;
  // Automatic numbers are right as long as the pane holds the file's lines one to one.
  // ShowDiffResult turns them off, because filler rows would be counted too.
  pane->SetAutoLineNum(true);
  pane->Lines().Assign(Lines);
  (IntoA ? FileNameA : FileNameB) = FileName;
  const QFileInfo info(FileName);
  // A name that is no file on disk, such as that of an unsaved document, gets an invalid date,
  // which BuildReport prints as a dash.
  const QDateTime date = info.isFile() ? info.lastModified() : QDateTime();
  (IntoA ? FileDateA : FileDateB) = date;

  // Labels here show "&" as it is, so nothing is doubled.
  (IntoA ? pnlCaptionLeft : pnlCaptionRight)->setText(info.fileName());
  QLabel *fileLabel = IntoA ? barLeftLabelFile : barRightLabelFile;
  fileLabel->setText(FileName);
  if (FromFile)
    fileLabel->setToolTip(FileName);
  if (date.isValid())
    (IntoA ? barLeftLabelModified : barRightLabelModified)
        ->setText(FormatDiffDate(date, FromFile ? QStringLiteral(" ") : QStringLiteral(", ")));
  // Set after Assign, which may raise OnChange and so mark the caption as changed.
  SetCaptionColor(IntoA, 0);
  FrameResize();
}

void TFilesFrame::Compare() {
  // Callers may call this after every load: it does nothing until both sides have lines, nor while
  // a job is still running.
  if (LinesA.IsEmpty() || LinesB.IsEmpty() || FJob)
    return;
  auto job = std::make_shared<TCompareJob>();
  job->A = LinesA;
  job->B = LinesB;
  job->Engine.SetProcessMessages(false);
  job->Engine.SetStopFlag(&job->Abandoned);
  // FJob is the busy mark the loaders and Compare test. It is set before OnBusyChanged, so a
  // handler already finds the frame busy.
  FJob = job;
  if (OnBusyChanged)
    OnBusyChanged(true);
  // NextDifference and PreviousDifference take the pane's own colour as that of unchanged rows, so
  // it has to equal the clWindow ShowDiffResult gives those rows.
  PaneA->SetColor(clWindow);
  PaneB->SetColor(clWindow);

  // The worker only carries this pointer along. It is tested in the lambda on the GUI thread, the
  // thread in which the frame is deleted.
  QPointer<TFilesFrame> self(this);
  QThreadPool::globalInstance()->start([job, self] {
    // Tested before hashing and again after it, as hashing long texts takes time and the engine
    // need not start for a frame that is gone.
    if (!job->Abandoned) {
      const std::vector<int32_t> a = LineHashes(job->A), b = LineHashes(job->B);
      if (!job->Abandoned)
        job->Ok = job->Engine.Execute(a.data(), b.data(), int(a.size()), int(b.size()));
    }
    // Back on the GUI thread; the frame may be gone by then.
    QMetaObject::invokeMethod(
        qApp, [job, self] {
          if (self && self->FJob == job)
            self->FinishCompare(job);
        },
        Qt::QueuedConnection);
  });
}

// Runs on the GUI thread. FJob is released first, so a handler of OnBusyChanged or
// ComparisonFinished may load and compare again at once. When the engine gives no result the panes
// are left as they are, but both listeners are still told.
void TFilesFrame::FinishCompare(const std::shared_ptr<TCompareJob> &Job) {
  FJob.reset();
  if (Job->Ok) {
    Compared = true;
    ShowDiffResult(Job->Engine.Changes());
    // Only after ShowDiffResult do both panes have the same number of rows, which sharing one top
    // line depends on.
    SetSyncScroll(true);
    // Refilling the panes can raise OnChange and mark the captions as changed, so they are reset
    // afterwards.
    SetCaptionColor(true, 0);
    SetCaptionColor(false, 0);
  }
  if (OnBusyChanged)
    OnBusyChanged(false);
  Q_EMIT ComparisonFinished(Job->Ok);
}

// Lays both texts out in rows that belong together; i and j are the next lines of A and B.
// Unchanged lines go in pairs, added lines get an empty row in A and deleted ones an empty row in
// B. With A = x, y and B = x, n, y and an add of 1 at PosA 1, PosB 1, the rows are x/x, empty/n,
// y/y, tagged 1, 0, 2 in A and 1, 2, 3 in B.
void TFilesFrame::ShowDiffResult(const std::vector<TDiffChange> &Changes) {
  TLines &a = PaneA->Lines();
  TLines &b = PaneB->Lines();
  a.BeginUpdate();
  b.BeginUpdate();
  a.Clear();
  b.Clear();
  // From here on row numbers differ from line numbers, so PaintMargin draws each row's tag
  // instead.
  PaneA->SetAutoLineNum(false);
  PaneB->SetAutoLineNum(false);
  // Room for the digits of the highest line number plus one character: 250 lines need three
  // digits, so the gutter is four characters wide.
  PaneA->SetGutterWidth((DecimalDigits(LinesA.Count()) + 1) * PaneA->CharWidth());
  PaneB->SetGutterWidth((DecimalDigits(LinesB.Count()) + 1) * PaneB->CharWidth());

  // Every line of A gets a row, and every added line one more.
  int rows = LinesA.Count();
  // For example, 10 lines in A with adds of 3 and 2 lines make 15 rows. Modified and deleted lines
  // are already counted in A.
  for (const TDiffChange &r : Changes)
    rows += r.Kind == dkAdd ? r.Count : 0;
  a.Reserve(rows);
  b.Reserve(rows);
  // Line `index` of `source` (an empty line for -1) with its colour and tag.
  const auto add = [](TLines &lines, const TTextLines &source, int index, TColor color, int tag) {
    // Any index outside the text gives an empty row, not just -1, so running past the end of one
    // side reads nothing beyond it.
    const int row = index >= 0 && index < source.Count() ? lines.Add(source, index)
                                                         : lines.Add(QString());
    TLineObj &obj = lines.GetLineObj(row);
    // The colour is more than paint: navigation, block copy, marker bar and report tell the kinds
    // of rows apart by it. The tag is the line number counted from 1, or 0 for a filler row.
    obj.LineColor = color;
    obj.LineTag = tag;
  };
  int i = 0, j = 0;
  // The changes have to come in rising order of PosA, because the unchanged rows before each one
  // are produced by running i up to it.
  for (const TDiffChange &r : Changes) {
    while (i < r.PosA) {
      add(a, LinesA, i, clWindow, i + 1);
      add(b, LinesB, j, clWindow, j + 1);
      ++i;
      ++j;
    }
    switch (r.Kind) {
    case dkAdd:
      for (int n = 0; n < r.Count; ++n, ++j) {
        add(a, LinesA, -1, AddedColor, 0);
        add(b, LinesB, j, AddedColor, j + 1);
      }
      i = r.PosA;
      j = r.PosB + r.Count;
      break;
    // Modified lines are paired one to one, so Count holds for both sides and both indexes move on
    // by it.
    case dkModify:
      for (int n = 0; n < r.Count; ++n) {
        add(a, LinesA, r.PosA + n, ModifiedColor, r.PosA + n + 1);
        add(b, LinesB, j + n, ModifiedColor, j + n + 1);
      }
      i = r.PosA + r.Count;
      j = r.PosB + r.Count;
      break;
    // These lines exist only in A, so j stays where it is while B gets filler rows.
    case dkDelete:
      for (int n = 0; n < r.Count; ++n, ++i) {
        add(a, LinesA, i, DeletedColor, i + 1);
        add(b, LinesB, -1, DeletedColor, 0);
      }
      i = r.PosA + r.Count;
      break;
    }
  }
  // The unchanged lines after the last change. Without any change this loop alone fills both
  // panes.
  while (i < LinesA.Count()) {
    add(a, LinesA, i, clWindow, i + 1);
    add(b, LinesB, j, clWindow, j + 1);
    ++i;
    ++j;
  }
  a.EndUpdate();
  b.EndUpdate();
  // Filling the panes is no edit, so any change marks it left on the rows are removed.
  a.SetChangedMarks(false);
  b.SetChangedMarks(false);
  // Reads the row colours, so it has to wait until all rows are in.
  BuildMarkerBitmap();
}

// ---------------------------------------------------------------------------
// Pane events

void TFilesFrame::PaintMargin(TCodeEdit *Pane, QPainter &Painter, const QRect &MarginRec,
                              int Tag) {
  // Tag 0 is a filler row, which stands for no line of the file and gets no number.
  if (Tag == 0)
    return;
  Painter.setPen(ColorToQColor(clBtnText));
  Painter.drawText(QRect(0, MarginRec.top(), Pane->GutterWidth() - 4, MarginRec.height()),
                   Qt::AlignRight | Qt::AlignTop, QString::number(Tag));
}

void TFilesFrame::PaneLinesChanged(TCodeEdit *Pane) {
  SetCaptionColor(Pane == PaneA, 1);
}

// Keeps the caret's row for the pane entered next, provided the row is in view; otherwise -1. One
// field serves both panes, since one is left before the other is entered.
void TFilesFrame::PaneExit(TCodeEdit *Pane) {
  const int line = Pane->CaretPos().y();
  SavedCaretLine = line >= Pane->TopLine() && line <= Pane->TopLine() + Pane->VisibleRows()
                       ? line
                       : -1;
}

void TFilesFrame::PaneEnter(TCodeEdit *Pane) {
  // Equal row numbers belong together only after a comparison. Before that the caret stays where
  // the pane had it.
  if (Compared && SavedCaretLine >= 0)
    Pane->SetCaretPos(QPoint(0, SavedCaretLine));
}

bool TFilesFrame::PaneKeyDown(TCodeEdit *Pane, QKeyEvent *Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers();
  if (!Compared || !(mods & Qt::ControlModifier) || !(mods & Qt::AltModifier))
    return false;
  const auto changed = [](TCodeEdit *p) {
    const int line = p->CaretPos().y();
    // The caret may stand below the last row, where there is no line object to ask.
    return line < p->Lines().Count() && p->Lines().GetLineObj(line).LineColor != clWindow;
  };
  // The arrow decides the source, not the pane that got the key: right copies from A, left from B.
  // The source's caret row must have a change colour.
  if (Event->key() == Qt::Key_Right && changed(PaneA)) {
    CopyBlockToRight();
    return true;
  }
  if (Event->key() == Qt::Key_Left && changed(PaneB)) {
    CopyBlockToLeft();
    return true;
  }
  return false;
}

void TFilesFrame::PaneDropFiles(TCodeEdit *Pane, const QString &FileName, bool &Accepted) {
  LoadFile(FileName, Pane == PaneA);
  Compare();
  // A drop from another program leaves that program in front, so the window is brought forward.
  if (window())
    window()->activateWindow();
  Accepted = true;
}

bool TFilesFrame::ListDragOver(TCodeEdit *, QDropEvent *Event) {
  const QObject *source = Event->source();
  // source() is null for a drag from another program; only drags from within this application are
  // accepted here.
  if (!source)
    return false;
  const QString name = source->objectName();
  // The object names of the main window's lists. If one is renamed there, drags from it are
  // refused here.
  return name == QLatin1String("listViewExplorerOpenedFiles") ||
         name == QLatin1String("listViewExplorerLeft") ||
         name == QLatin1String("listViewExplorerRight") || name == QLatin1String("treeViewProject");
}

void TFilesFrame::ListDragDrop(TCodeEdit *Pane, QDropEvent *Event) {
  if (!DraggedFileName)
    return;
  const QString file = DraggedFileName(Event->source());
  // An empty name means the source carries no file, and the side keeps its text.
  if (file.isEmpty())
    return;
  LoadFile(file, Pane == PaneA);
  Compare();
}

// ---------------------------------------------------------------------------
// Synchronous scrolling, navigation, block copy

void TFilesFrame::SetSyncScroll(bool Value) {
  FSyncScroll = Value;
  if (Value) {
    PaneA->OnScroll = PaneB->OnScroll = [this](TCodeEdit *p) { SyncScroll(p); };
    // A leads at the start: B jumps to its top line at once, otherwise the rows would stay shifted
    // until the next scroll.
    PaneB->SetTopLine(PaneA->TopLine());
    pnlDisplay->show();
  } else {
    PaneA->OnScroll = PaneB->OnScroll = nullptr;
    pnlDisplay->hide();
  }
}

void TFilesFrame::SyncScroll(TCodeEdit *Pane) {
  // Setting the other pane's top line can raise its own OnScroll and lead back here; the flag ends
  // that circle.
  if (FInSyncScroll)
    return;
  FInSyncScroll = true;
  (Pane == PaneA ? PaneB : PaneA)->SetTopLine(Pane->TopLine());
  FInSyncScroll = false;
}

// Navigation works on the pane with the keyboard focus. With the focus elsewhere the result is
// nullptr and the commands do nothing.
TCodeEdit *TFilesFrame::FocusedPane() const {
  if (PaneA->hasFocus())
    return PaneA;
  if (PaneB->hasFocus())
    return PaneB;
  return nullptr;
}

// Leaves the run of equal colour the caret is in, skips rows in the pane's own colour and stops at
// the next run. With row colours W W M M W A, W being unchanged, a caret on row 2 passes 3, skips
// 4 and lands on 5. Neighbouring runs of different colours count as two differences. Without a
// further run the caret stays.
void TFilesFrame::NextDifference() {
  TCodeEdit *pane = FocusedPane();
  if (!pane || pane->Lines().Count() == 0)
    return;
  const TLines &lines = pane->Lines();
  const int count = lines.Count();
  const auto color = [&](int l) { return lines.GetLineObj(l).LineColor; };
  // The caret can stand below the last row, where reading a colour would go out of range.
  int line = std::min(pane->CaretPos().y(), count - 1);
  const TColor own = color(line);
  while (line + 1 < count && color(line + 1) == own)
    ++line;
  ++line;
  while (line < count && color(line) == pane->Color())
    ++line;
  if (line >= count)
    return;
  pane->SetCaretPos(QPoint(0, line));
  int last = line;
  while (last + 1 < count && color(last + 1) == color(line))
    ++last;
  if (last >= pane->TopLine() + pane->VisibleRows())
    pane->SetTopLine(line);
}

// The way upwards meets the previous run at its last row, so a further loop climbs to its first.
// With row colours W M M W and the caret on row 3, it meets row 2 and ends on row 1. If nothing
// coloured lies above, line reaches -1 and the caret stays.
void TFilesFrame::PreviousDifference() {
  TCodeEdit *pane = FocusedPane();
  if (!pane || pane->Lines().Count() == 0)
    return;
  const TLines &lines = pane->Lines();
  const auto color = [&](int l) { return lines.GetLineObj(l).LineColor; };
  int line = std::min(pane->CaretPos().y(), lines.Count() - 1);
  const TColor own = color(line);
  while (line >= 0 && color(line) == own)
    --line;
  while (line >= 0 && color(line) == pane->Color())
    --line;
  if (line < 0)
    return;
  const TColor run = color(line);
  while (line > 0 && color(line - 1) == run)
    --line;
  pane->SetCaretPos(QPoint(0, line));
}

void TFilesFrame::CopyBlockToRight() {
  CopyBlock(PaneA, PaneB);
}

void TFilesFrame::CopyBlockToLeft() {
  CopyBlock(PaneB, PaneA);
}

// Takes the run of equal colour around the caret of From and goes on only if its first and last
// row have that colour in To as well. Row numbers can be used for both panes because the
// comparison aligned them. The clipboard's former content is replaced.
void TFilesFrame::CopyBlock(TCodeEdit *From, TCodeEdit *To) {
  const TLines &lines = From->Lines();
  if (lines.Count() == 0)
    return;
  const int caret = std::min(From->CaretPos().y(), lines.Count() - 1);
  const TColor run = lines.GetLineObj(caret).LineColor;
  int b = caret, e = caret;
  while (b > 0 && lines.GetLineObj(b - 1).LineColor == run)
    --b;
  while (e + 1 < lines.Count() && lines.GetLineObj(e + 1).LineColor == run)
    ++e;
  const TLines &target = To->Lines();
  if (e >= target.Count() || target.GetLineObj(b).LineColor != run ||
      target.GetLineObj(e).LineColor != run)
    return;
  const auto select = [](TCodeEdit *pane, int first, int last) {
    const TLineObj &a = pane->Lines().GetLineObj(first);
    const TLineObj &z = pane->Lines().GetLineObj(last);
    pane->SetSelStart(a.TextOffset);
    // TextLength leaves out the line end, so 2 is added for CR LF. A block starting at offset 10
    // whose last row starts at 30 with 5 characters gives 30 + 5 + 2 - 10 = 27.
    pane->SetSelLength(z.TextOffset + z.TextLength + 2 - a.TextOffset);
  };
  select(From, b, e);
  QString text = From->GetSelText();
  // The last row has no line end behind it to select, so one is added to make the block end like
  // any other.
  if (e == lines.Count() - 1 && !text.isEmpty())
    text += QLatin1String("\r\n");
  if (text.isEmpty())
    QApplication::clipboard()->clear();
  else
    QApplication::clipboard()->setText(text);
  select(To, b, e);
  To->PasteFromClipboard();  // the panes are read-only: this leaves the target as it is
}

// ---------------------------------------------------------------------------
// Marker bar, layout, report

void TFilesFrame::BuildMarkerBitmap() {
  // Resizes lead here before any text is loaded. Without rows there is nothing to draw, and the
  // scale below would divide by zero.
  if (!pbDiffMarker || PaneA->Lines().Count() == 0 || PaneB->Lines().Count() == 0)
    return;
  const QSize size = pbDiffMarker->size();
  if (size.isEmpty())
    return;
  const TLines &lines = PaneA->Lines();
  // Pixels per row. At 400 pixels, 100 rows give 4, so row 25 starts at 100. With 1000 rows it is
  // 0.4, which rounds to 0, and the minimum height of one pixel keeps a single changed row
  // visible.
  const double scale = double(size.height()) / lines.Count();
  MarkerBitmap = QImage(size, QImage::Format_RGB32);
  MarkerBitmap.fill(ColorToQColor(clWindow));
  QPainter painter(&MarkerBitmap);
  for (int l = 0; l < lines.Count(); ++l) {
    const TColor color = lines.GetLineObj(l).LineColor;
    if (color == clWindow)
      continue;
    const int y = int(std::trunc(l * scale));
    const int h = std::max(1, int(std::lround(scale)));
    painter.fillRect(QRect(0, y, size.width(), h), ColorToQColor(color));
  }
  painter.end();
  pbDiffMarker->update();
}

void TFilesFrame::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FrameResize();
  // Each resize splits the width into halves again, so a dragged splitter position lasts only
  // until the next one. The handle is taken off the right side: a width of 1000 gives 500 and 492.
  if (splitterDiff->count() == 2) {
    const int half = width() / 2;
    splitterDiff->setSizes({half, std::max(0, width() - half - splitterDiff->handleWidth())});
  }
}

void TFilesFrame::FrameResize() {
  // The path labels take what their bars leave; only the marker bar needs work.
  BuildMarkerBitmap();
}

// Builds the report from the rows in the panes, not from LinesA and LinesB, so it relies on the
// colours and tags ShowDiffResult has set.
QString TFilesFrame::BuildReport() const {
  const QString rule(66, u'=');
  QStringList out;
  out << "Report - " + FormatDiffDate(Now(), QStringLiteral(", ")) << rule;
  const auto fileBlock = [&](const QString &name, const QDateTime &date) {
    out << QString() << QStringLiteral("File: \"%1\"").arg(name)
        << (date.isValid() ? "Modified: " + FormatDiffDate(date, QStringLiteral(", "))
                           : QStringLiteral("Modified: -"));
  };
  fileBlock(FileNameA, FileDateA);
  fileBlock(FileNameB, FileDateB);

  const TLines &a = PaneA->Lines();
  const TLines &b = PaneB->Lines();
  // Colour of the row above. A heading is written only where a new coloured run starts, so five
  // added rows in succession share one.
  TColor prev = clWindow;
  int last = 0;
  for (int k = 0; k < a.Count(); ++k) {
    const TLineObj &obj = a.GetLineObj(k);
    last = std::max(last, int(obj.LineTag));
    const TColor color = obj.LineColor;
    // The panes have equally many rows after a comparison; the test covers a B that is shorter
    // because none has been made yet.
    const QString lineB = k < b.Count() ? b.Strings(k) : QString();
    if (color != prev && color != clWindow) {
      QString heading;
      if (color == AddedColor)
        heading = QStringLiteral("Add (Line: %1)").arg(last + 1);
      else if (color == ModifiedColor)
        heading = QStringLiteral("Modifiy (Line: %1)").arg(last);
      else if (color == DeletedColor)
        heading = QStringLiteral("Delete (Line: %1)").arg(last);
      if (!heading.isEmpty())
        out << QString() << rule << heading << rule;
    }
    // Filler rows are not printed: an added row takes its text from B, a deleted one from A and a
    // modified one from both.
    if (color == AddedColor) {
      out << "+ " + lineB;
    } else if (color == ModifiedColor) {
      out << "- " + a.Strings(k) << "+ " + lineB;
    } else if (color == DeletedColor) {
      out << "- " + a.Strings(k);
    }
    prev = color;
  }
  // TformDiffReport splits the text at this same CR LF when saving, so the two have to agree.
  return out.join(QLatin1String("\r\n"));
}
