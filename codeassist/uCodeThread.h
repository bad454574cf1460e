// The code browser's analyses off the GUI thread: CSS selector candidates or the HTML outline of a text snapshot.
#pragma once

#include "codeassist/uCodeItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

// What one analysis hands back to the GUI thread.
struct TCodeThreadResult {
  int Generation = 0;
  int Mode = 0;
  QString TargetCaption;
  // HTML mode: the document's comments, handed back first and on their own (Partial), then the outline.
  bool Partial = false;
  QStringList Comments;
  QList<TCssCandidate> Candidates;  // CSS mode: still to be checked against the highlighter
  TCodeItems Lines;                 // HTML mode: the outline
};

// One analysis: owns its text snapshot and result; never touches the editor, the highlighter or the tree.
class TCodeThread : public QThread {
  Q_OBJECT
public:
  enum TMode : int { cmCss = 0, cmHtml = 1 };
  // The comments of a document's lines; called on the analysis thread.
  using TComments = std::function<QStringList(const QStringList &lines)>;

  TCodeThread(QString text, QString targetCaption, int mode, int generation, QObject *receiver,
              std::function<void(const TCodeThreadResult &)> deliver, TComments comments = {});

  // Asks the analysis to end early; read between matches, between elements and before handing back.
  void Stop() { FStop.store(true, std::memory_order_relaxed); }

protected:
  void run() override;

private:
  QString FText;
  QString FTargetCaption;
  int FMode;
  int FGeneration;
  QObject *FReceiver;
  std::function<void(const TCodeThreadResult &)> FDeliver;
  TComments FComments;
  std::atomic_bool FStop{false};
};

// The code browser's analyses: at most one is current; a superseded or abandoned one is told to stop and
// its result is dropped. Nothing is killed: destruction stops every analysis and waits for it.
class TCodeAnalyses : public QObject {
  Q_OBJECT
public:
  using TDone = std::function<void(const TCodeThreadResult &)>;

  explicit TCodeAnalyses(QObject *parent = nullptr) : QObject(parent) {}
  ~TCodeAnalyses() override;

  // Supersedes the current analysis and starts one over `text` (lines joined by CR LF); `done` runs later
  // on this object's thread, and only while that analysis is still the current one: in HTML mode with
  // `comments`, once with the comments (Partial) and once with the outline.
  void Start(const QString &text, const QString &targetCaption, int mode, TDone done,
             TCodeThread::TComments comments = {});
  // Drops the current analysis: it is told to stop and never delivers.
  void Abandon();
  // Whether the current analysis has not delivered yet.
  bool Busy() const { return FBusy; }
  // Waits until every analysis thread has ended (their results may still be queued).
  void WaitForAll();

  // Stack of each analysis thread; the parser's nesting limit keeps well inside it.
  static constexpr uint StackSize = 16u * 1024u * 1024u;

private:
  void Deliver(const TCodeThreadResult &result);

  int FGeneration = 0;
  bool FBusy = false;
  TDone FDone;
  QList<QPointer<TCodeThread>> FThreads;
};
