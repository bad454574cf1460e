// Tests of the code browser's analyses: only the current one delivers, and none outlives its owner.
#include "codeassist/uCodeThread.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Runs analyses on another thread and checks which results come back to the thread that started
// them. Start returns at once, and a result reaches its callback only while the test runs its
// event loop, through QTRY_COMPARE or qWait. WaitForAll waits for the work without delivering
// anything, which lets a test hold a finished but undelivered result and then supersede or abandon
// it. Counts are checked again after a short wait, to catch deliveries that come late.
QString LargePage() {
  QString html;
  // Each round adds 23 characters, 4.6 million in all, which gives the analysis long work to be
  // interrupted in.
  for (int i = 0; i < 200000; ++i)
    html += QStringLiteral("<p class=\"c\">text</p>\r\n");
  return html;
}

}  // namespace

class CodeThreadTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void currentAnalysisDelivers_data();
  void currentAnalysisDelivers();
  void commentsArriveBeforeTheOutline();
  void supersededAnalysisNeverDelivers();
  void abandonedAnalysisNeverDelivers();
  void destructionStopsAndWaits();
};

void CodeThreadTest::currentAnalysisDelivers_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("count");
  QTest::newRow("outline") << int(TCodeThread::cmHtml) << "<ul><li>a</li></ul>" << 3;
  // The count is compared with Candidates for cmCss and with Lines for cmHtml, so 2 stands for
  // #main and .box.
  QTest::newRow("candidates") << int(TCodeThread::cmCss) << "#main {} .box {}" << 2;
}

void CodeThreadTest::currentAnalysisDelivers() {
  QFETCH(int, mode);
  QFETCH(QString, text);
  TCodeAnalyses analyses;
  QList<TCodeThreadResult> results;
  analyses.Start(text, QStringLiteral("a.html"), mode, [&](const TCodeThreadResult &r) { results << r; });
  // Busy must hold here even if the analysis has already finished, because no event loop has run
  // since Start to hand over the result.
  QVERIFY(analyses.Busy());
  QTRY_COMPARE(results.size(), 1);
  QVERIFY(!analyses.Busy());
  QCOMPARE(results[0].TargetCaption, QStringLiteral("a.html"));
  QTEST(int(mode == TCodeThread::cmHtml ? results[0].Lines.size() : results[0].Candidates.size()), "count");
}

// The comments are read on the analysis thread and handed back first, without ending the analysis; a
// superseded analysis hands back neither.
void CodeThreadTest::commentsArriveBeforeTheOutline() {
  TCodeAnalyses analyses;
  QList<TCodeThreadResult> results;
  QList<bool> busy;
  // Atomic because the comment reader writes it on the analysis thread while the test reads it on
  // its own.
  std::atomic_bool readOnThisThread{false};
  QThread *gui = QThread::currentThread();
  const auto comments = [&](const QStringList &lines) {
    readOnThisThread = QThread::currentThread() == gui;
    return QStringList{lines.join(u'|')};
  };
  const auto done = [&](const TCodeThreadResult &r) {
    results << r;
    busy << analyses.Busy();
  };
  analyses.Start(QStringLiteral("<p>old</p>"), QStringLiteral("old"), TCodeThread::cmHtml, done, comments);
  // By now the old analysis has both its results waiting. The next Start must discard both, or
  // more than two results would arrive.
  analyses.WaitForAll();
  analyses.Start(QStringLiteral("<!-- a -->\r\n<p>b</p>"), QStringLiteral("a.html"), TCodeThread::cmHtml, done, comments);
  QTRY_COMPARE(results.size(), 2);
  QVERIFY(!readOnThisThread);
  QVERIFY(results[0].Partial);
  QCOMPARE(results[0].TargetCaption, QStringLiteral("a.html"));
  // The reader joins the lines it is given with a bar, so this shows the text split at its line
  // break into two lines without the break.
  QCOMPARE(results[0].Comments, QStringList{"<!-- a -->|<p>b</p>"});
  QVERIFY(results[0].Lines.isEmpty());
  // Busy is sampled inside the callback: still true for the partial result, already false when the
  // final one is delivered.
  QCOMPARE(busy, (QList<bool>{true, false}));
  QVERIFY(!results[1].Partial);
  QVERIFY(!results[1].Lines.isEmpty());
  QTest::qWait(50);
  QCOMPARE(results.size(), 2);
}

void CodeThreadTest::supersededAnalysisNeverDelivers() {
  TCodeAnalyses analyses;
  QStringList captions;
  analyses.Start(QStringLiteral("<p>a</p>"), QStringLiteral("first"), TCodeThread::cmHtml,
                 [&](const TCodeThreadResult &r) { captions << r.TargetCaption; });
  analyses.WaitForAll();  // finished and queued: still must not deliver
  analyses.Start(QStringLiteral("<p>b</p>"), QStringLiteral("second"), TCodeThread::cmHtml,
                 [&](const TCodeThreadResult &r) { captions << r.TargetCaption; });
  QTRY_COMPARE(captions, QStringList{"second"});
  QTest::qWait(50);
  QCOMPARE(captions, QStringList{"second"});
}

void CodeThreadTest::abandonedAnalysisNeverDelivers() {
  TCodeAnalyses analyses;
  int delivered = 0;
  analyses.Start(QStringLiteral("<p>a</p>"), QStringLiteral("a"), TCodeThread::cmHtml,
                 [&](const TCodeThreadResult &) { ++delivered; });
  // Waiting first makes sure that Abandon meets a finished result and not just a running analysis.
  analyses.WaitForAll();
  analyses.Abandon();
  QVERIFY(!analyses.Busy());
  QTest::qWait(50);
  QCOMPARE(delivered, 0);
}

void CodeThreadTest::destructionStopsAndWaits() {
  // Declared outside the block because the callback refers to it and analyses is destroyed at the
  // closing brace, before the check.
  int delivered = 0;
  {
    TCodeAnalyses analyses;
    analyses.Start(LargePage(), QStringLiteral("a"), TCodeThread::cmHtml,
                   [&](const TCodeThreadResult &) { ++delivered; });
  }
  QTest::qWait(50);
  QCOMPARE(delivered, 0);
}

QTEST_GUILESS_MAIN(CodeThreadTest)
#include "uCodeThread_test.moc"
