// The project browser's scan: every PHP symbol of the open project's files, found on a worker thread.
#include "workspace/uProjectBrowserThread.h"

#include "codeassist/uPHPInspector.h"
#include "editor/DocumentEncoding.h"
#include "platform/shell/DirEntries.h"
#include "services/FileHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The parser's patterns nest deeply on large brace blocks.
constexpr uint kScanStackSize = 16u * 1024u * 1024u;

// Indexed by a member's Visibility, so 0, 1 and 2 must keep meaning public, private and protected
// in this order; the loops that compare Visibility with 0 to 2 rely on it too.
const char *const kVisibilityWords[] = {"Public", "Private", "Protected"};

// Judges by the end of the name alone, ignoring case: "logo.PNG" counts as an image,
// "logo.png.php" does not.
bool IsImageFile(QStringView name) {
  for (const char16_t *extension : {u".jpg", u".gif", u".jpeg", u".png", u".bmp"})
    if (name.endsWith(QStringView(extension), Qt::CaseInsensitive))
      return true;
  return false;
}

// `folder` ends in "/"; the kinds come from the directory read.
void CollectFiles(const QString &folder, QStringList &fileList, const std::atomic_bool &stopRequested) {
  ReadDirEntries(folder, [&](const TDirEntry &entry) {
    // A stop met in a nested folder is not passed up as a result; the outer levels notice it
    // because the flag stays set when they reach their next entry.
    if (stopRequested.load(std::memory_order_relaxed))
      return false;
    // Dot entries are the hidden ones here; a symlinked folder could lead into a loop or out of the site.
    if (entry.Hidden())
      return true;
    if (entry.Kind == TDirEntryKind::Folder) {
      // The link test covers folders only, so a linked entry reported as a file is still listed.
      if (!entry.Link)
        CollectFiles(DirEntryPath(folder, entry) + u'/', fileList, stopRequested);
    } else if (entry.Kind == TDirEntryKind::File) {
      QString path = DirEntryPath(folder, entry);
      if (!IsImageFile(path))
        fileList << std::move(path);
    }
    return true;
  });
}

// Drops whatever stands before "function" in the header and gives the modifiers back as suffixes.
// With owner Foo, the header "public static function run($a)" becomes "Foo->function run($a)
// (Public) [static]". A header without that word is kept whole.
QString ClassMethodText(const QString &owner, const TPHPClassMethod &method) {
  const qsizetype function = method.Header.indexOf(QLatin1String("function"));
  QString text = owner + QLatin1String("->") + (function >= 0 ? method.Header.mid(function) : method.Header) +
                 QLatin1String(" (") + QLatin1String(kVisibilityWords[method.Visibility]) + QLatin1Char(')');
  if (method.IsAbstract)
    text += QLatin1String(" [abstract]");
  if (method.IsFinal)
    text += QLatin1String(" [final]");
  if (method.IsStatic)
    text += QLatin1String(" [static]");
  if (method.ReturnsReference)
    text += QLatin1String(" [ref]");
  return text;
}

}  // namespace

// Makes the path absolute and ends it in one slash, as CollectFiles expects; a root "/" already
// has it and gets no second one. Found files are appended, so entries already in the list stay in
// front.
void CollectProjectBrowserFiles(const QString &folder, QStringList &fileList, const std::atomic_bool &stopRequested) {
  QString base = QDir(folder).absolutePath();
  if (!base.endsWith(u'/'))
    base += u'/';
  CollectFiles(base, fileList, stopRequested);
}

QString ProjectBrowserFileText(const QString &fileName) {
  QString text = LoadUnicodeFileAsText(fileName);
  // The line break goes at the end, so the parser's positions still match the file; an empty text
  // stays empty.
  if (!text.isEmpty())
    text += QLatin1String("\r\n");
  return text;
}

// Appends to the results, which lets one list gather many files. The kinds are 0 class, 1
// interface, 2 method or function, 3 constant and 4 variable.
void AddProjectBrowserEntries(const TPHPSource &parser, const QString &fileName, TProjectBrowserResults &results) {
  const auto add = [&](const QString &text, int kind, int position) {
    results.append({text, {kind, fileName, position}});
  };
  for (int c = 0; c < parser.GetClassCount(); ++c) {
    const TPHPClass *item = parser.GetClass(c);
    // A class Foo extending Bar and implementing Baz reads "Foo (Bar) [Baz]"; an absent part
    // leaves out its brackets too.
    QString text = item->Name;
    if (!item->Extends.isEmpty())
      text += QLatin1String(" (") + item->Extends + QLatin1Char(')');
    if (!item->Implements.isEmpty())
      text += QLatin1String(" [") + item->Implements + QLatin1Char(']');
    add(text, 0, item->Position);
    for (int i = 0; i < item->GetConstantCount(); ++i)
      add(item->Name + QLatin1String("->") + item->GetConstant(i)->Name, 3, item->GetConstant(i)->Position);
    // One pass per visibility groups the rows: public methods, then public properties, then the
    // private and the protected ones in the same way.
    for (int visibility = 0; visibility < 3; ++visibility) {
      for (int i = 0; i < item->GetMethodCount(); ++i) {
        // The cast is unchecked and holds only while a class stores its methods as
        // TPHPClassMethod; the interface branch below stays with TPHPMethod.
        const auto *method = static_cast<const TPHPClassMethod *>(item->GetMethod(i));
        if (method->Visibility == visibility)
          add(ClassMethodText(item->Name, *method), 2, method->Position);
      }
      for (int i = 0; i < item->GetVariableCount(); ++i) {
        const TPHPVariable *property = item->GetVariable(i);
        if (property->Visibility == visibility)
          add(item->Name + QLatin1String("->$") + property->Name +
                  (property->IsStatic ? QLatin1String(" [static]") : QLatin1String()),
              4, property->Position);
      }
    }
  }
  for (int c = 0; c < parser.GetInterfaceCount(); ++c) {
    const TPHPInterface *item = parser.GetInterface(c);
    add(item->Extends.isEmpty() ? item->Name : item->Name + QLatin1String(" (") + item->Extends + QLatin1Char(')'), 1,
        item->Position);
    for (int i = 0; i < item->GetConstantCount(); ++i)
      add(item->Name + QLatin1String("->") + item->GetConstant(i)->Name, 3, item->GetConstant(i)->Position);
    for (int visibility = 0; visibility < 3; ++visibility)
      for (int i = 0; i < item->GetMethodCount(); ++i) {
        const TPHPMethod *method = item->GetMethod(i);
        if (method->Visibility == visibility)
          add(item->Name + QLatin1String("->") + method->Header + QLatin1String(" (") +
                  QLatin1String(kVisibilityWords[visibility]) + QLatin1Char(')'),
              2, method->Position);
      }
  }
  for (int i = 0; i < parser.GetMethodCount(); ++i)
    add(parser.GetFunction(i)->Header, 2, parser.GetFunction(i)->Position);
  for (int i = 0; i < parser.GetConstantCount(); ++i)
    add(parser.GetDefineConstant(i)->Name, 3, parser.GetDefineConstant(i)->Position);
  for (int i = 0; i < parser.GetGlobalVariableCount(); ++i) {
    const TPHPVariableList *variable = parser.GetGlobalVariable(i);
    // A variable gets one row however often it occurs, placed at occurrence 0; without an
    // occurrence there is no position to jump to.
    if (variable->GetCount() > 0)
      add(QLatin1Char('$') + variable->Name, 4, variable->GetOccurrence(0)->Position);
  }
}

std::function<void()> TProjectBrowserThread::ScanHook;

TProjectBrowserThread::TProjectBrowserThread(QStringList projectFiles, QString projectFilesDir, QObject *receiver,
                                             TDeliver deliver)
    : FProjectFiles(std::move(projectFiles)), FProjectFilesDir(std::move(projectFilesDir)), FReceiver(receiver),
      FDeliver(std::move(deliver)) {}

// Runs on the worker thread and keeps parser and results local, so nothing is shared with the
// receiver until the final queued call.
void TProjectBrowserThread::run() {
  if (ScanHook)
    ScanHook();
  QStringList fileList = FProjectFiles;
  if (!FProjectFilesDir.isEmpty())
    CollectProjectBrowserFiles(FProjectFilesDir, fileList, StopRequested);
  TProjectBrowserResults results;
  TPHPSource parser{QString()};
  UseProgramPhpBlocks(parser);
  try {
    for (const QString &file : std::as_const(fileList)) {
      // Leaving the loop still reaches the handover with a partial list;
      // TProjectBrowserScans::FillBrowser refuses it because the stop flag is set.
      if (StopRequested.load(std::memory_order_relaxed))
        break;
      // Missing or locked files are passed over here, as an exception from reading one would drop
      // the results of the whole scan.
      if (!QFileInfo(file).isFile() || IsFileLockedForReading(file))
        continue;
      // The one parser is reused, so a file's entries must be taken before the next SetText.
      parser.SetText(ProjectBrowserFileText(file));
      AddProjectBrowserEntries(parser, file, results);
    }
  } catch (const std::exception &) {
    // A file that cannot be read ends the scan; the window keeps what it shows.
    return;
  }
  // Handed over by a queued call: a blocking one would deadlock when the GUI thread waits for this scan at exit.
  if (FReceiver)
    QMetaObject::invokeMethod(
        FReceiver.data(), [deliver = FDeliver, scan = QPointer<TProjectBrowserThread>(this), results] {
          // Runs on the receiver's thread. The pointer is null if the scan object has been deleted
          // meanwhile, so the receiver must check it.
          deliver(scan.data(), results);
        },
        Qt::QueuedConnection);
}

TProjectBrowserScans::TProjectBrowserScans(QObject *parent, TFill fillBrowser)
    : QObject(parent), FFillBrowser(std::move(fillBrowser)) {}

// Waits for replaced scans as well as the current one, since destroying a QThread that still runs
// aborts the program.
TProjectBrowserScans::~TProjectBrowserScans() {
  Abandon();
  for (const QPointer<TProjectBrowserThread> &thread : std::as_const(FThreads))
    if (thread) {
      thread->wait();
      delete thread.data();
    }
}

// Does not wait for the previous scan: it is told to stop and stays in FThreads until it has ended
// and freed itself, so several may run briefly side by side.
void TProjectBrowserScans::Restart(const QStringList &projectFiles, const QString &projectFilesDir) {
  Abandon();
  FThreads.removeAll(nullptr);
  auto *scan = new TProjectBrowserThread(projectFiles, projectFilesDir, this,
                                         [this](TProjectBrowserThread *from, const TProjectBrowserResults &results) {
                                           FillBrowser(from, results);
                                         });
  // The end handler: the main window forgets a scan that has ended, then the scan frees itself.
  connect(scan, &QThread::finished, this, [this, scan] {
    // A replaced scan can end after its successor has started and must not clear the successor's
    // pointer. The results were queued to this same object before the finished signal, so they
    // arrive while the pointer is still set.
    if (FProjectBrowserThread == scan)
      FProjectBrowserThread = nullptr;
    scan->deleteLater();
  });
  // Only takes effect when set before start().
  scan->setStackSize(kScanStackSize);
  FThreads.append(scan);
  FProjectBrowserThread = scan;
  scan->start(QThread::LowPriority);
}

// Only requests the stop and returns at once; clearing the pointer also makes FillBrowser refuse
// results already queued.
void TProjectBrowserScans::Abandon() {
  if (FProjectBrowserThread)
    FProjectBrowserThread->StopRequested.store(true);
  FProjectBrowserThread = nullptr;
}

// Sets no stop flag, so each scan runs to its own end; results are still delivered later, by the
// event loop.
void TProjectBrowserScans::WaitForAll() {
  for (const QPointer<TProjectBrowserThread> &thread : std::as_const(FThreads))
    if (thread)
      thread->wait();
}

// The null test comes first because a deleted scan would otherwise equal an empty
// FProjectBrowserThread.
void TProjectBrowserScans::FillBrowser(TProjectBrowserThread *scan, const TProjectBrowserResults &results) {
  // Only the current scan delivers; a replaced one may still have been running.
  if (!scan || scan != FProjectBrowserThread || scan->StopRequested.load())
    return;
  FFillBrowser(results);
}
