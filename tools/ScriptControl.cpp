// The script control: the JavaScript engine on a thread of its own, host objects whose members are found in
// any case and run on the GUI thread, errors with their line, a window that stops a long run, a memory ceiling.
#include "tools/ScriptControl.h"
#include "tools/ScriptEngine.h"

#include "platform/shell/OwnLibraries.h"
#include "platform/ui/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The methods a class declares itself (not those every QObject has).
QStringList OwnMethodNames(const QMetaObject &meta) {
  QStringList names;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.access() == QMetaMethod::Public && method.methodType() != QMetaMethod::Constructor)
      names << QString::fromLatin1(method.name());
  }
  names.removeDuplicates();
  return names;
}

QStringList OwnPropertyNames(const QMetaObject &meta) {
  QStringList names;
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
    names << QString::fromLatin1(meta.property(i).name());
  return names;
}

// The script runs under this file name, so its frames stand apart from the glue's.
constexpr QLatin1StringView kScriptFile{"script"};

// The line of the innermost frame of the script itself; a member read through the glue fails in
// the glue's frame, but the user needs the script line that read it. Entries read
// "function:line:column:file", the file as an address ("file:script"). 0 when no frame is the script's.
int ScriptLineOfStack(const QStringList &stackTrace) {
  for (const QString &entry : stackTrace)
    if (entry.section(QLatin1Char(':'), -1) == kScriptFile)
      return entry.section(QLatin1Char(':'), 1, 1).toInt();
  return 0;
}

// The memory the program holds now.
qint64 ResidentBytes() {
  long pages = 0, resident = 0;
  FILE *file = std::fopen("/proc/self/statm", "r");
  if (!file)
    return 0;
  if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
    resident = 0;
  std::fclose(file);
  return qint64(resident) * sysconf(_SC_PAGESIZE);
}

// A member failure reported by ThrowScriptError during a host call of a running script.
int HostCallDepth = 0;
std::optional<QString> HostCallFailure;

QString &ScriptLibraryFolder() {
  static QString folder;
  return folder;
}

// The script library's entry, loaded once it is first needed; on failure null and the reason.
TMakeScriptEngine ScriptLibraryEntry(QString *error) {
  static TMakeScriptEngine entry = nullptr;
  if (!entry)
    entry = reinterpret_cast<TMakeScriptEngine>(
        OwnLibraryEntry(QStringLiteral("halvetra_script"), kScriptLibraryEntry, error, ScriptLibraryFolder()));
  return entry;
}

}  // namespace

void SetScriptLibraryFolder(const QString &folder) { ScriptLibraryFolder() = folder; }

void ThrowScriptError(const QString &message) {
  if (HostCallDepth > 0 && !HostCallFailure)
    HostCallFailure = message;
}

// The engine and everything of it; lives on the engine's thread.
class TScriptWorker : public QObject {
public:
  std::unique_ptr<TScriptEngine> Engine;
};

TScriptControl::TScriptControl(QObject *parent) : QObject(parent) {}

TScriptControl::~TScriptControl() {
  // A run still going on is stopped first: its engine calls this control until it ends.
  if (FRunning) {
    Interrupt();
    while (!FRunDone)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
  if (!FThread)
    return;
  // The engine goes on its own thread, as the thread ends.
  FWorker->deleteLater();
  FThread->quit();
  FThread->wait();
  delete FThread;
}

bool TScriptControl::LanguageRuns() const { return FLanguage.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0; }

bool TScriptControl::LoadEngine(QString *error) {
  if (FWorker && FWorker->Engine)
    return true;
  if (FRunning)
    return false;
  const TMakeScriptEngine make = ScriptLibraryEntry(error);
  if (!make)
    return false;
  if (!FThread) {
    FThread = new QThread;
    FThread->setObjectName(QStringLiteral("script engine"));
    FWorker = new TScriptWorker;
    FWorker->moveToThread(FThread);
    FThread->start();
  }
  MakeEngine(make);
  return true;
}

void TScriptControl::MakeEngine(TMakeScriptEngine make) {
  const TScriptHostCall host = [this](int object, const QString &member, int kind, const QVariantList &arguments) {
    return HostCall(object, member, kind, arguments);
  };
  QMetaObject::invokeMethod(
      FWorker,
      [this, make, host] {
        FWorker->Engine.reset();
        FWorker->Engine.reset(make(this, host));
      },
      Qt::BlockingQueuedConnection);
}

void TScriptControl::Reset() {
  if (FRunning)
    return;
  if (FWorker && FWorker->Engine)
    MakeEngine(ScriptLibraryEntry(nullptr));
  FObjects.clear();
  FObjectNames.clear();
  FLanguage.clear();
  FError.Clear();
}

void TScriptControl::AddObject(const QString &name, QObject *object, bool addMembers) {
  if (!object || FRunning || !LoadEngine())
    return;
  const QStringList methods = OwnMethodNames(*object->metaObject());
  const QStringList properties = OwnPropertyNames(*object->metaObject());
  FObjects.emplace_back(object);
  FObjectNames.insert(name);
  const QStringList reserved(FObjectNames.cbegin(), FObjectNames.cend());
  QMetaObject::invokeMethod(
      FWorker, [&] { FWorker->Engine->AddObject(name, methods, properties, addMembers, reserved); },
      Qt::BlockingQueuedConnection);
}

TScriptHostReply TScriptControl::HostCall(int object, const QString &member, int kind,
                                                    const QVariantList &arguments) {
  TScriptHostReply reply;
  QObject *target = object >= 0 && size_t(object) < FObjects.size() ? FObjects[size_t(object)].data() : nullptr;
  const auto fail = [&reply](const QString &message) {
    reply.Failed = true;
    reply.Message = message;
  };
  if (!target) {
    fail(QStringLiteral("%1: the object is gone").arg(member));
    return reply;
  }
  const QMetaObject &meta = *target->metaObject();
  const QByteArray name = member.toLatin1();
  // The time a member takes (a message waiting for the user) is not the script's running time.
  const int lateRemaining = FLateTimer && FLateTimer->isActive() ? FLateTimer->remainingTime() : -1;
  if (lateRemaining >= 0)
    FLateTimer->stop();
  ++HostCallDepth;
  HostCallFailure.reset();
  try {
    if (kind == ReadProperty || kind == WriteProperty) {
      const QMetaProperty property = meta.property(meta.indexOfProperty(name.constData()));
      if (!property.isValid())
        fail(QStringLiteral("%1 is no property").arg(member));
      else if (kind == ReadProperty)
        reply.Value = property.read(target);
      else
        property.write(target, arguments.value(0));
    } else {
      // The method of that name taking the most of the given arguments.
      QMetaMethod method;
      bool tooFew = false;
      for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod candidate = meta.method(i);
        if (candidate.access() != QMetaMethod::Public || candidate.name() != name)
          continue;
        if (candidate.parameterCount() > arguments.size() || candidate.parameterCount() > 10)
          tooFew = true;
        else if (!method.isValid() || candidate.parameterCount() > method.parameterCount())
          method = candidate;
      }
      if (!method.isValid()) {
        fail(tooFew ? QStringLiteral("%1: too few arguments").arg(member)
                    : QStringLiteral("%1 is not a function").arg(member));
      } else {
        QVariant values[10];
        QGenericArgument passed[10];
        for (int i = 0; i < method.parameterCount(); ++i) {
          const QMetaType type = method.parameterMetaType(i);
          if (type == QMetaType::fromType<QVariant>()) {
            values[i] = arguments[i];
            passed[i] = QGenericArgument("QVariant", &values[i]);
          } else {
            values[i] = arguments[i];
            // An argument that does not convert arrives as the type's empty value.
            values[i].convert(type);
            passed[i] = QGenericArgument(type.name(), values[i].constData());
          }
        }
        const QMetaType returnType = method.returnMetaType();
        const bool returns = returnType.isValid() && returnType.id() != QMetaType::Void;
        QVariant result = returns ? QVariant(returnType) : QVariant();
        const QGenericReturnArgument returned = returns ? QGenericReturnArgument(method.typeName(), result.data())
                                                        : QGenericReturnArgument();
        method.invoke(target, Qt::DirectConnection, returned, passed[0], passed[1], passed[2], passed[3], passed[4],
                      passed[5], passed[6], passed[7], passed[8], passed[9]);
        reply.Value = returnType == QMetaType::fromType<QVariant>() ? result.value<QVariant>() : result;
      }
    }
  } catch (const std::exception &error) {
    fail(QString::fromUtf8(error.what()));
  } catch (...) {
    fail(QStringLiteral("%1: unknown error").arg(member));
  }
  --HostCallDepth;
  if (lateRemaining >= 0 && FLateTimer)
    FLateTimer->start(lateRemaining);
  if (HostCallFailure && !reply.Failed)
    fail(*HostCallFailure);
  HostCallFailure.reset();
  // A host object given back is its stand-in in the script.
  if (reply.Value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
    QObject *given = reply.Value.value<QObject *>();
    reply.Value = QVariant();
    for (size_t i = 0; given && i < FObjects.size(); ++i)
      if (FObjects[i] == given)
        reply.Object = int(i);
  }
  return reply;
}

bool TScriptControl::ExecuteStatement(const QString &text) {
  if (FRunning || !LanguageRuns() || !LoadEngine())
    return false;
  FRunning = true;
  FRunDone = false;
  FLastEnd = TScriptEnd::Finished;
  // Cleared here, while the engine is idle: a flag the engine's thread cleared as the run starts
  // could swallow a stop the user asked for at once.
  FWorker->Engine->SetInterrupted(false);
  QMetaObject::invokeMethod(
      FWorker,
      [this, text] {
        const TScriptRunResult result = FWorker->Engine->Evaluate(text);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
              FResultIsError = result.IsError;
              FResultLine = result.Line;
              FResultText = result.Text;
              FResultStack = result.Stack;
              RunFinished();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  WaitForRun();
  FRunning = false;
  // A stop that came as the run ended must not reach the next run or the objects added for it.
  FWorker->Engine->SetInterrupted(false);

  FError.Clear();
  switch (FLastEnd) {
  case TScriptEnd::Cancelled:
    // The user stopped it; there is nothing to report.
    break;
  case TScriptEnd::MemoryCeiling:
    // What the script built goes with its engine now, not at the next run.
    Reset();
    FError.FLine = ScriptLineOfStack(FResultStack);
    if (OnError)
      OnError();
    break;
  case TScriptEnd::Finished:
    if (!FResultStack.isEmpty() || FResultIsError) {
      FError.FLine = ScriptLineOfStack(FResultStack);
      // A syntax error is found before any frame runs.
      if (FError.FLine <= 0 && FResultIsError)
        FError.FLine = FResultLine;
      FError.FDescription = FResultText;
      if (OnError)
        OnError();
    }
    break;
  }
  return true;
}

void TScriptControl::WaitForRun() {
  const qint64 start = ResidentBytes();
  QTimer memory;
  memory.setInterval(20);
  connect(&memory, &QTimer::timeout, this, [this, start] {
    if (!FRunDone && ResidentBytes() - start > FMemoryCeiling)
      Interrupt(TScriptEnd::MemoryCeiling);
  });
  memory.start();
  // Until the window shows, the user's input waits; painting and the script's calls go on.
  QEventLoop loop;
  FWaitLoop = &loop;
  QTimer late;
  late.setSingleShot(true);
  // A coarse timer may fire up to a twentieth early.
  late.setTimerType(Qt::PreciseTimer);
  connect(&late, &QTimer::timeout, &loop, &QEventLoop::quit);
  late.start(kCancelDelayMs);
  FLateTimer = &late;
  if (!FRunDone)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  FLateTimer = nullptr;
  if (!FRunDone && FLastEnd == TScriptEnd::Finished) {
    QDialog window(FSitehWnd);
    window.setObjectName(QStringLiteral("formScriptRunning"));
    window.setWindowTitle(RunningTexts.Caption);
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLabel(RunningTexts.Text, &window);
    text->setObjectName(QStringLiteral("labelRunning"));
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(RunningTexts.Cancel, &window);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    // Esc and the close box reject the window as this button does.
    connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    FRunningWindow = &window;
    const int answer = ExecModal(&window);
    FRunningWindow = nullptr;
    if (!FRunDone && answer != QDialog::Accepted)
      Interrupt(TScriptEnd::Cancelled);
  }
  while (!FRunDone)
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  FWaitLoop = nullptr;
}

void TScriptControl::RunFinished() {
  FRunDone = true;
  if (FWaitLoop)
    FWaitLoop->quit();
  if (FRunningWindow)
    FRunningWindow->done(QDialog::Accepted);
}

void TScriptControl::Interrupt(TScriptEnd reason) {
  if (!FRunning || FRunDone || FLastEnd != TScriptEnd::Finished)
    return;
  FLastEnd = reason;
  // The engine checks this flag as it runs; setting it from another thread is what it is for.
  FWorker->Engine->SetInterrupted(true);
  if (FRunningWindow)
    FRunningWindow->done(QDialog::Accepted);
}

