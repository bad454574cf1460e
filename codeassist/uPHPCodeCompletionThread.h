// The include-file scan: functions and classes of the files a PHP document includes, collected off the GUI thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>

class TPHPSource;

// One completion entry from a class of an include file. A value: each document holds its own copies,
// so no entry is shared between scans or outlives its list.
struct TPhpClassEntry {
  QString Key;        // member name; "$class$" for the entry that stands for the class itself
  QString Display;    // list text with markup; for the class entry the include file's full path
  QString InsertText; // the member name, for a method followed by "()"
  int32_t Kind = 0;   // 0 property, 1 constant, 2 method, 3 the class itself
  int32_t Position = 0;
  // The file the entry comes from, read by go-to and the hints instead of cutting it from the display
  // text (a folder name may hold "(" or ")").
  QString FileName;
  // Of a property or method: 0 public, 1 private, 2 protected.
  int32_t Visibility = 0;
};

// A function of an include file: its name, declaration offset and file.
struct TIncludeFunctionName {
  QString Name;
  int Position = 0;
  QString FileName;
};

struct TIncludeClassEntry {
  QString ClassName;
  TPhpClassEntry Entry;
};

// What a scan hands to its document. FunctionItems and FunctionNames are index-parallel and always
// sorted together, so a name keeps its own item and file.
struct TIncludeCompletionLists {
  QStringList FunctionItems;
  QList<TIncludeFunctionName> FunctionNames;
  QList<TIncludeClassEntry> ClassEntries;

  // The first function of that name, ignoring case; -1 when there is none.
  int IndexOfFunction(const QString &name) const;
  // The first entry of class `className` (exact) whose key equals `key` ignoring case; null when none.
  const TPhpClassEntry *FindClassEntry(const QString &className, const QString &key) const;
};

// The include name of an include statement's file expression made absolute: the first single-quoted
// text, else the first double-quoted one, else the whole expression, joined to `documentFolder` with
// "." and ".." resolved. An empty folder (an untitled document) resolves only absolute names; empty
// when nothing resolves.
QString ResolveIncludeName(const QString &fileExpression, const QString &documentFolder);

// One scan over a snapshot of a document's text; delivers (possibly several times) through `deliver`,
// which runs on the worker thread and must only queue the result to the GUI thread.
class TPHPCodeCompletionThread : public QThread {
  Q_OBJECT
public:
  using TDeliver = std::function<void(const TIncludeCompletionLists &)>;

  // `fileName` is the document's full name; `untitled` documents resolve only absolute includes.
  // `constantText` is the translated word for class constants.
  TPHPCodeCompletionThread(QString fileName, bool untitled, QString documentText, QString constantText,
                           TDeliver deliver);
  ~TPHPCodeCompletionThread() override;

  // Asks the scan to end early; read between files and before each hand-over.
  void Stop() { FStop.store(true, std::memory_order_relaxed); }
  bool Stopped() const { return FStop.load(std::memory_order_relaxed); }
  // The whole scan on the calling thread (run() calls it; tests and benchmarks call it directly).
  void Execute();

  const QStringList &Visited() const { return FVisited; }

protected:
  void run() override;

private:
  QStringList ResolveIncludes();
  bool ReadFile(const QString &fileName, QString &text);
  void Nested(const QString &text);
  void AddFunctions(const QString &fileName);
  void AddClasses(const QString &fileName, bool withFilePart);
  void Sort();
  void HandOver();

  QString FileName;
  QString FDocumentFolder;
  QString DocumentText;
  QString FConstantText;
  TDeliver FDeliver;
  TPHPSource *Parser = nullptr;
  TIncludeCompletionLists FLists;
  QStringList FVisited;
  std::atomic_bool FStop{false};
};

// The include scans of one document: at most one runs; a start meanwhile asks for one more run when it
// ends, so a document never reads its includes twice at once and an older result never follows a newer.
// Destruction stops the running scan and waits for it.
class TIncludeScans : public QObject {
  Q_OBJECT
public:
  // Takes the snapshot on the GUI thread: the document's file name, untitled flag and text.
  struct TSnapshot {
    QString FileName;
    bool Untitled = false;
    QString Text;
    QString ConstantText;
  };
  using TTakeSnapshot = std::function<TSnapshot()>;
  using TDone = std::function<void(const TIncludeCompletionLists &)>;

  TIncludeScans(TTakeSnapshot takeSnapshot, TDone done, QObject *parent = nullptr);
  ~TIncludeScans() override;

  void Start();
  bool Running() const { return FThread != nullptr; }
  // Waits until the running scan (and any run asked for meanwhile) has ended and delivered.
  void WaitForIdle();

private:
  void Launch();
  void Finished();

  TTakeSnapshot FTakeSnapshot;
  TDone FDone;
  TPHPCodeCompletionThread *FThread = nullptr;
  bool FPending = false;
};
