// The include-file scan thread and the per-document bookkeeping that keeps one scan running at a time.
#include "codeassist/uPHPCodeCompletionThread.h"

#include "codeassist/uCompletionLists.h"
#include "codeassist/uPHPInspector.h"
#include "editor/DocumentEncoding.h"
#include "services/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

QString FunctionColor() { return QStringLiteral("\\style{+B}\\color{clMaroon}"); }
QString PropertyColor() { return QStringLiteral("\\style{+B}\\color{clPurple}$"); }
QString ConstantColor() { return QStringLiteral("\\style{+B}\\color{clNavy}"); }
QString MethodColor() { return QStringLiteral("\\style{+B}\\color{clRed}"); }
QString NamePlain() { return QStringLiteral("\\style{-B}\\color{clWindowText}"); }
QString Column() { return QStringLiteral("\\column{}"); }

QString VisibilityWord(int visibility) {
  switch (visibility) {
  case 1:
    return QStringLiteral("Private");
  case 2:
    return QStringLiteral("Protected");
  default:
    return QStringLiteral("Public");
  }
}

// " (file)" in grey bold; backslashes of the name doubled, as the list markup reads them as escapes.
QString FilePart(const QString &fileName) {
  QString doubled = fileName;
  doubled.replace(u'\\', QStringLiteral("\\\\"));
  return QStringLiteral(" \\color{clGray}\\style{+B}(") + doubled + QStringLiteral(")\\style{-B}\\color{clWindowText}");
}

// A method's parameter names joined by ", " without "$"; defaults are not marked in the member lists.
QString MemberParameterText(const TPHPMethod &method) {
  QStringList names;
  for (const auto &parameter : method.Parameters)
    names.append(parameter->Name);
  return names.join(QStringLiteral(", ")).remove(u'$').trimmed();
}

} // namespace

int TIncludeCompletionLists::IndexOfFunction(const QString &name) const {
  for (int i = 0; i < FunctionNames.size(); ++i)
    if (FunctionNames[i].Name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

const TPhpClassEntry *TIncludeCompletionLists::FindClassEntry(const QString &className, const QString &key) const {
  // The class name must match exactly, the key in any case. Entries of nested includes have an
  // empty key, so a member name or "$class$" finds only entries of files the document includes
  // itself. The pointer holds until ClassEntries changes.
  for (const TIncludeClassEntry &item : ClassEntries)
    if (item.ClassName == className && item.Entry.Key.compare(key, Qt::CaseInsensitive) == 0)
      return &item.Entry;
  return nullptr;
}

QString ResolveIncludeName(const QString &fileExpression, const QString &documentFolder) {
  QString name = fileExpression;
  for (QChar quote : {u'\'', u'"'}) {
    // Takes what stands between the first pair of quotes, single ones tried first: ('lib/a.php')
    // in the folder /srv/www gives /srv/www/lib/a.php. Without a closing quote the rest counts,
    // without a quote the whole expression.
    const int first = int(fileExpression.indexOf(quote));
    if (first < 0)
      continue;
    const int next = int(fileExpression.indexOf(quote, first + 1));
    name = next < 0 ? fileExpression.mid(first + 1) : fileExpression.mid(first + 1, next - first - 1);
    break;
  }
  name = name.trimmed();
  if (name.isEmpty())
    return QString();
  // Joined to the document's folder, never the process's: that folder means nothing to the user.
  if (QDir::isAbsolutePath(name))
    return QDir::cleanPath(name);
  // An untitled document has no folder, so ResolveIncludes drops its relative names.
  if (documentFolder.isEmpty())
    return QString();
  // Cleaned, so that lib/../a.php and a.php are the same entry in FVisited.
  return QDir::cleanPath(documentFolder + u'/' + name);
}

TPHPCodeCompletionThread::TPHPCodeCompletionThread(QString fileName, bool untitled, QString documentText,
                                                   QString constantText, TDeliver deliver)
    : FileName(std::move(fileName)), DocumentText(std::move(documentText)), FConstantText(std::move(constantText)),
      FDeliver(std::move(deliver)) {
  if (!untitled && !FileName.isEmpty())
    FDocumentFolder = QFileInfo(FileName).absolutePath();
}

TPHPCodeCompletionThread::~TPHPCodeCompletionThread() { delete Parser; }

void TPHPCodeCompletionThread::run() { Execute(); }

void TPHPCodeCompletionThread::Execute() {
  delete Parser;
  Parser = new TPHPSource();
  UseProgramPhpBlocks(*Parser);
  FLists = TIncludeCompletionLists();
  // The document counts as visited, so an include that leads back to it is not read.
  FVisited = QStringList{FileName};
  Parser->SetText(DocumentText);
  const QStringList files = ResolveIncludes();
  for (const QString &file : files) {
    if (Stopped())
      return;
    QString text;
    if (!ReadFile(file, text))
      continue;
    // Nested may leave the parser on the text of a deeper file, so the text is set again before
    // its functions and classes are read.
    Nested(text);
    Parser->SetText(text);
    AddFunctions(file);
    AddClasses(file, true);
  }
  HandOver();
}

QStringList TPHPCodeCompletionThread::ResolveIncludes() {
  QStringList files;
  // Names are marked visited when they are listed, not when read, so a file is scanned once and
  // circular includes end. If the document includes a.php and b.php and a.php includes b.php,
  // b.php stays with the document's own includes. Names in nested files are resolved against the
  // document's folder too.
  for (int i = 0; i < Parser->GetIncludeCount(); ++i) {
    const QString name = ResolveIncludeName(Parser->GetInclude(i)->FileExpression, FDocumentFolder);
    if (name.isEmpty() || FVisited.contains(name))
      continue;
    files.append(name);
    FVisited.append(name);
  }
  return files;
}

bool TPHPCodeCompletionThread::ReadFile(const QString &fileName, QString &text) {
  const QFileInfo info(fileName);
  if (!info.isFile() || IsFileLockedForReading(fileName))
    return false;
  try {
    text = LoadUnicodeFileAsText(fileName);
  } catch (const EDocumentFileError &) {
    return false;
  }
  return true;
}

void TPHPCodeCompletionThread::Nested(const QString &text) {
  // Depth first: the entries of deeper files are added before those of the file that includes
  // them. The functions and classes of `text` itself are left to the caller.
  Parser->SetText(text);
  const QStringList files = ResolveIncludes();
  for (const QString &file : files) {
    if (Stopped())
      return;
    QString nestedText;
    if (!ReadFile(file, nestedText))
      continue;
    Nested(nestedText);
    Parser->SetText(nestedText);
    AddFunctions(file);
    AddClasses(file, false);
  }
  // Each finished level hands over what has been gathered so far, so lists arrive while the scan
  // still runs.
  Sort();
  HandOver();
}

void TPHPCodeCompletionThread::AddFunctions(const QString &fileName) {
  for (int i = 0; i < Parser->GetMethodCount(); ++i) {
    const TPHPMethod *function = Parser->GetFunction(i);
    FLists.FunctionItems.append(FunctionColor() + function->Name + NamePlain() + u' ' + PhpParameterText(*function) +
                                FilePart(fileName));
    // Appended in step with FunctionItems: an index means the same function in both lists.
    FLists.FunctionNames.append({function->Name, function->Position, fileName});
  }
}

void TPHPCodeCompletionThread::AddClasses(const QString &fileName, bool withFilePart) {
  const QString filePart = withFilePart ? FilePart(fileName) : QString();
  for (int c = 0; c < Parser->GetClassCount(); ++c) {
    const TPHPClass *phpClass = Parser->GetClass(c);
    auto add = [&](const QString &key, const QString &display, const QString &insert, int kind, int position,
                   int visibility = 0) {
      // Entries of nested includes carry no key and no position: they serve the lists, not go-to.
      FLists.ClassEntries.append({phpClass->Name, TPhpClassEntry{withFilePart ? key : QString(), display, insert, kind,
                                                                 withFilePart ? position : 0, fileName, visibility}});
    };
    // The class itself is an entry under the key "$class$", with the file name as its display
    // text; only files the document includes directly have it.
    if (withFilePart)
      add(QStringLiteral("$class$"), fileName, QString(), 3, phpClass->Position);
    for (int i = 0; i < phpClass->GetVariableCount(); ++i) {
      const TPHPVariable *property = phpClass->GetVariable(i);
      add(property->Name, PropertyColor() + property->Name + NamePlain() + Column() + VisibilityWord(property->Visibility) + filePart,
          property->Name, 0, property->Position, property->Visibility);
    }
    for (int i = 0; i < phpClass->GetConstantCount(); ++i) {
      const TPHPConstant *constant = phpClass->GetConstant(i);
      add(constant->Name, ConstantColor() + constant->Name + NamePlain() + Column() + FConstantText + filePart,
          constant->Name, 1, constant->Position);
    }
    for (int i = 0; i < phpClass->GetMethodCount(); ++i) {
      const TPHPMethod *method = phpClass->GetMethod(i);
      add(method->Name,
          MethodColor() + method->Name + NamePlain() + u' ' + MemberParameterText(*method) + Column() +
              VisibilityWord(method->Visibility) + filePart,
          method->Name + QStringLiteral("()"), 2, method->Position, method->Visibility);
    }
  }
}

void TPHPCodeCompletionThread::Sort() {
  // Names and items move as pairs: sorted apart, a name would get another function's item and file.
  QList<int> order(FLists.FunctionNames.size());
  // Sorts indexes, not entries: the names b, A, c give the order 1, 0, 2, by which both lists are
  // then rebuilt.
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return FLists.FunctionNames[a].Name.compare(FLists.FunctionNames[b].Name, Qt::CaseInsensitive) < 0;
  });
  TIncludeCompletionLists sorted;
  sorted.ClassEntries = std::move(FLists.ClassEntries);
  for (int i : std::as_const(order)) {
    sorted.FunctionItems.append(FLists.FunctionItems[i]);
    sorted.FunctionNames.append(FLists.FunctionNames[i]);
  }
  // Stable, so the members of one class keep the order in which AddClasses added them.
  std::stable_sort(sorted.ClassEntries.begin(), sorted.ClassEntries.end(),
                   [](const TIncludeClassEntry &a, const TIncludeClassEntry &b) {
                     return a.ClassName.compare(b.ClassName, Qt::CaseInsensitive) < 0;
                   });
  FLists = std::move(sorted);
}

void TPHPCodeCompletionThread::HandOver() {
  // Runs on the scan thread, so FDeliver has to pass the lists on to the thread that uses them.
  if (!Stopped() && FDeliver)
    FDeliver(FLists);
}

TIncludeScans::TIncludeScans(TTakeSnapshot takeSnapshot, TDone done, QObject *parent)
    : QObject(parent), FTakeSnapshot(std::move(takeSnapshot)), FDone(std::move(done)) {}

TIncludeScans::~TIncludeScans() {
  FPending = false;
  if (FThread) {
    FThread->Stop();
    FThread->wait();
    delete FThread;
  }
}

void TIncludeScans::Start() {
  if (FThread) {
    // However many calls come during a scan, one more scan follows it. The running scan is not
    // stopped.
    FPending = true;
    return;
  }
  Launch();
}

void TIncludeScans::Launch() {
  // Taken at launch, not at the call of Start, so a pending scan works on the text as it is by
  // then.
  const TSnapshot snapshot = FTakeSnapshot();
  // This object waits for the thread before it goes, and a queued call to it is dropped with it.
  FThread = new TPHPCodeCompletionThread(snapshot.FileName, snapshot.Untitled, snapshot.Text, snapshot.ConstantText,
                                         [this](const TIncludeCompletionLists &lists) {
                                           // The lists are copied into the call: the thread goes
                                           // on changing its own while the copy waits for the
                                           // event loop. FDone thus runs in this object's thread.
                                           QMetaObject::invokeMethod(
                                               this, [this, lists] { FDone(lists); }, Qt::QueuedConnection);
                                         });
  connect(FThread, &QThread::finished, this, &TIncludeScans::Finished, Qt::QueuedConnection);
  FThread->start(QThread::LowPriority);
}

void TIncludeScans::Finished() {
  if (!FThread)
    return;
  // The signal comes from the thread just before it ends; only after the wait may it be deleted.
  FThread->wait();
  delete FThread;
  FThread = nullptr;
  if (FPending) {
    FPending = false;
    Launch();
  }
}

void TIncludeScans::WaitForIdle() {
  while (FThread) {
    // The wait alone does not clear FThread: Finished does, as a queued call that processEvents
    // runs. If it launches a pending scan, the loop waits for that one too. Call this from the
    // object's own thread.
    FThread->wait();
    QCoreApplication::processEvents();
  }
}
