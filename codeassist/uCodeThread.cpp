// The code browser's analysis threads and the bookkeeping that keeps late results out of the tree.
#include "codeassist/uCodeThread.h"

#include <utility>

// Analyses a text snapshot on a background thread and posts the results back to the owner's
// thread. Each start raises the generation and stamps the new thread with it, and delivery drops a
// result whose stamp no longer matches. The stop flag only shortens useless work; the generation
// is what keeps late results out. The flag is atomic because both threads use it, while the
// owner's other state has no lock and must be used from the owner's thread alone.
TCodeThread::TCodeThread(QString text, QString targetCaption, int mode, int generation, QObject *receiver,
                         std::function<void(const TCodeThreadResult &)> deliver, TComments comments)
    : FText(std::move(text)), FTargetCaption(std::move(targetCaption)), FMode(mode), FGeneration(generation),
      FReceiver(receiver), FDeliver(std::move(deliver)), FComments(std::move(comments)) {}

void TCodeThread::run() {
  TCodeThreadResult result;
  result.Generation = FGeneration;
  result.Mode = FMode;
  result.TargetCaption = FTargetCaption;
  // The receiver outlives this thread (its owner waits for it), and a queued call to it is dropped with it.
  const auto deliver = [this](TCodeThreadResult &&result) {
    QMetaObject::invokeMethod(
        FReceiver, [deliver = FDeliver, result = std::move(result)] { deliver(result); }, Qt::QueuedConnection);
  };
  if (FMode == cmHtml && FComments) {
    TCodeThreadResult comments = result;
    comments.Partial = true;
    comments.Comments = FComments(FText.split(QStringLiteral("\r\n")));
    // The comment callback is not given the stop flag, so a stop requested meanwhile is first
    // noticed here.
    if (FStop.load(std::memory_order_relaxed))
      return;
    deliver(std::move(comments));
  }
  if (FMode == cmCss)
    result.Candidates = FindCssCandidates(FText, &FStop);
  else
    BuildHtmlOutline(FText, result.Lines, &FStop);
  if (FStop.load(std::memory_order_relaxed))
    return;
  deliver(std::move(result));
}

TCodeAnalyses::~TCodeAnalyses() {
  for (const QPointer<TCodeThread> &thread : std::as_const(FThreads))
    if (thread)
      thread->Stop();
  // All threads are told to stop before the first wait, so they wind down side by side. They are
  // deleted directly because the deferred deletion needs an event loop that may not run again.
  for (const QPointer<TCodeThread> &thread : std::as_const(FThreads))
    if (thread) {
      thread->wait();
      delete thread.data();
    }
}

void TCodeAnalyses::Start(const QString &text, const QString &targetCaption, int mode, TDone done,
                          TCodeThread::TComments comments) {
  Abandon();
  // Finished threads delete themselves, which leaves null pointers in the list.
  FThreads.removeAll(nullptr);
  FDone = std::move(done);
  FBusy = true;
  auto *thread = new TCodeThread(text, targetCaption, mode, FGeneration, this,
                                 [this](const TCodeThreadResult &result) { Deliver(result); }, std::move(comments));
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->setStackSize(StackSize);
  FThreads.append(thread);
  thread->start(QThread::LowPriority);
}

void TCodeAnalyses::Abandon() {
  // Results already queued now carry an old generation. The threads stay listed because they may
  // still be running and must be waited for.
  ++FGeneration;
  FBusy = false;
  for (const QPointer<TCodeThread> &thread : std::as_const(FThreads))
    if (thread)
      thread->Stop();
}

void TCodeAnalyses::WaitForAll() {
  for (const QPointer<TCodeThread> &thread : std::as_const(FThreads))
    if (thread)
      thread->wait();
}

void TCodeAnalyses::Deliver(const TCodeThreadResult &result) {
  if (result.Generation != FGeneration)
    return;
  // A partial result leaves the generation alone so that the outline can follow; the final one
  // retires it.
  if (!result.Partial) {
    FBusy = false;
    ++FGeneration;
  }
  if (FDone)
    FDone(result);
}
