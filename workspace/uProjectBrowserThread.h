// The project browser's scan: every PHP symbol of the open project's files, found on a worker thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

class TPHPSource;

// One symbol found by a scan. Kind: 0 class, 1 interface, 2 method or function, 3 constant, 4 variable.
struct TProjectBrowserEntry {
  int Kind = 0;
  QString FileName;
  int Position = 0;  // caret index in the file's text joined with CR LF
};

// A symbol with its display text, in the order the scan found it.
struct TProjectBrowserResult {
  QString Text;
  TProjectBrowserEntry Entry;
};
using TProjectBrowserResults = QList<TProjectBrowserResult>;

// Appends the files below `folder` (depth first, dot entries and images left out, symlinked folders
// not followed) to `fileList`; stops early once `stopRequested` is set.
void CollectProjectBrowserFiles(const QString &folder, QStringList &fileList, const std::atomic_bool &stopRequested);
// The file's text as a document would load it, lines joined with CR LF; EDocumentFileError when unreadable.
QString ProjectBrowserFileText(const QString &fileName);
// Appends the symbols of the parsed `parser` in browser order with their display texts.
void AddProjectBrowserEntries(const TPHPSource &parser, const QString &fileName, TProjectBrowserResults &results);

// One scan over copies of the project's extra files and working folder, with its own parser.
// The result goes back by a queued call to `deliver`; a stopped scan still hands back what it has,
// and the receiver decides whether it is still wanted.
class TProjectBrowserThread : public QThread {
  Q_OBJECT
public:
  using TDeliver = std::function<void(TProjectBrowserThread *scan, const TProjectBrowserResults &results)>;
  TProjectBrowserThread(QStringList projectFiles, QString projectFilesDir, QObject *receiver, TDeliver deliver);

  std::atomic_bool StopRequested{false};
  // Runs on the worker before the scan starts; tests hold a scan there.
  static std::function<void()> ScanHook;

protected:
  void run() override;

private:
  QStringList FProjectFiles;
  QString FProjectFilesDir;
  QPointer<QObject> FReceiver;
  TDeliver FDeliver;
};

// The main window's scans: only the newest one delivers. Destruction stops every scan and waits
// for it, so none outlives the shared pattern set the parser reads.
class TProjectBrowserScans : public QObject {
  Q_OBJECT
public:
  using TFill = std::function<void(const TProjectBrowserResults &results)>;
  TProjectBrowserScans(QObject *parent, TFill fillBrowser);
  ~TProjectBrowserScans() override;

  // Stops the current scan, forgets it and starts one over the given copies.
  void Restart(const QStringList &projectFiles, const QString &projectFilesDir);
  // Stops the current scan and forgets it; it delivers nothing.
  void Abandon();
  // The current scan; null once it has ended or been replaced.
  TProjectBrowserThread *Current() const { return FProjectBrowserThread; }
  // Waits until every scan thread has ended.
  void WaitForAll();

private:
  void FillBrowser(TProjectBrowserThread *scan, const TProjectBrowserResults &results);

  TFill FFillBrowser;
  TProjectBrowserThread *FProjectBrowserThread = nullptr;
  QList<QPointer<TProjectBrowserThread>> FThreads;
};
