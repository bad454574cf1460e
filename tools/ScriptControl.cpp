// The script control: a QJSEngine on a thread of its own, host objects whose members are found in
// any case and run on the GUI thread, errors with their line, a window that stops a long run, a memory ceiling.
#include "tools/ScriptControl.h"

#include "platform/ui/ModalRunner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QJSEngine>
#include <QLabel>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPushButton>
#include <QRegularExpression>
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

// Dispatch names are case-blind, JS names are not. Each host object is a plain object whose members
// call the host; before a run, every word of the script that names an object or a member in
// another case is bound as that spelling too: object names as globals, member names on every host
// object. No proxy and no `with` scope stand between the script and its names, so an interrupted run
// leaves the engine sound. Global member names keep their exact spelling.
const char kGlue[] = R"JS(
(function (global) {
  const bridge = global.__hostBridge;
  delete global.__hostBridge;
  const objects = Object.create(null);
  const hosts = [];
  return {
    // The stand-in for host object `index`: its members call the host through the bridge.
    host(index, methods, properties) {
      const target = {};
      const exact = Object.create(null);
      for (const name of methods) {
        exact[name.toLowerCase()] = name;
        Object.defineProperty(target, name, {
          configurable: true, writable: true,
          value: function () { return bridge.call(index, name, 0, Array.prototype.slice.call(arguments)); }
        });
      }
      for (const name of properties) {
        exact[name.toLowerCase()] = name;
        Object.defineProperty(target, name, {
          configurable: true,
          get() { return bridge.call(index, name, 1, []); },
          set(value) { bridge.call(index, name, 2, [value]); }
        });
      }
      hosts.push({ target, exact });
      return target;
    },
    share(target, names, reserved) {
      for (const name of names) {
        if (reserved.indexOf(name) >= 0) continue;
        Object.defineProperty(global, name, {
          configurable: true,
          get() { return target[name]; },
          set(value) { target[name] = value; }
        });
      }
    },
    publish(name, target) {
      objects[name.toLowerCase()] = target;
      Object.defineProperty(global, name, { value: target, writable: true, configurable: true });
    },
    // Binds the other spellings of object and member names that the script's words use.
    spell(words) {
      for (const word of words) {
        const lower = word.toLowerCase();
        if ((lower in objects) && !(word in global))
          Object.defineProperty(global, word, { value: objects[lower], writable: true, configurable: true });
        for (const host of hosts) {
          const name = host.exact[lower];
          if (name === undefined || name === word || (word in host.target)) continue;
          const target = host.target;
          Object.defineProperty(target, word, {
            configurable: true,
            get() { return target[name]; },
            set(value) { target[name] = value; }
          });
        }
      }
    }
  };
})(this)
)JS";

// The words of a script that may name an object or a member, each once.
QStringList ScriptWords(const QString &text) {
  static const QRegularExpression word(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*"));
  QSet<QString> words;
  for (auto match = word.globalMatch(text); match.hasNext();)
    words.insert(match.next().captured());
  return QStringList(words.cbegin(), words.cend());
}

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

QJSValue NamesArray(QJSEngine &engine, const QStringList &names) {
  QJSValue array = engine.newArray(uint(names.size()));
  for (int i = 0; i < names.size(); ++i)
    array.setProperty(quint32(i), names[i]);
  return array;
}

// The script runs under this file name, so its frames stand apart from the glue's.
const QString kScriptFile = QStringLiteral("script");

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

}  // namespace

void ThrowScriptError(const QString &message) {
  if (HostCallDepth > 0 && !HostCallFailure)
    HostCallFailure = message;
}

// The engine side of the host objects: lives on the engine's thread and hands every member call to
// the GUI thread, waiting for its answer.
class TScriptBridge : public QObject {
  Q_OBJECT

public:
  TScriptBridge(TScriptControl &control, QJSEngine &engine) : QObject(&engine), FControl(control), FEngine(engine) {}

  Q_INVOKABLE QJSValue call(int object, const QString &member, int kind, const QJSValue &arguments) {
    QVariantList values;
    const int count = arguments.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
      values << arguments.property(quint32(i)).toVariant();
    TScriptControl::TCallReply reply;
    QMetaObject::invokeMethod(
        &FControl, [&] { reply = FControl.HostCall(object, member, kind, values); }, Qt::BlockingQueuedConnection);
    if (reply.Failed) {
      FEngine.throwError(reply.Message);
      return QJSValue();
    }
    if (reply.Object >= 0 && size_t(reply.Object) < Targets.size())
      return Targets[size_t(reply.Object)];
    if (!reply.Value.isValid())
      return QJSValue(kind == TScriptControl::ReadProperty ? QJSValue::NullValue : QJSValue::UndefinedValue);
    return FEngine.toScriptValue(reply.Value);
  }

  // The stand-ins of the host objects, by their index.
  std::vector<QJSValue> Targets;

private:
  TScriptControl &FControl;
  QJSEngine &FEngine;
};

// The engine and everything of it; lives on the engine's thread.
class TScriptWorker : public QObject {
public:
  void Create(TScriptControl &control) {
    Release();
    Engine.reset();
    Engine = std::make_unique<QJSEngine>();
    Bridge = new TScriptBridge(control, *Engine);
    QJSEngine::setObjectOwnership(Bridge, QJSEngine::CppOwnership);
    Engine->globalObject().setProperty(QStringLiteral("__hostBridge"), Engine->newQObject(Bridge));
    Glue = Engine->evaluate(QString::fromUtf8(kGlue), QStringLiteral("glue"));
  }
  ~TScriptWorker() override { Release(); }

  // The values that hold parts of the engine go before it.
  void Release() {
    Glue = QJSValue();
    if (Bridge)
      Bridge->Targets.clear();
    Bridge = nullptr;
  }

  std::unique_ptr<QJSEngine> Engine;
  QJSValue Glue;
  TScriptBridge *Bridge = nullptr;
};

TScriptControl::TScriptControl(QObject *parent) : QObject(parent) {
  FThread = new QThread;
  FThread->setObjectName(QStringLiteral("script engine"));
  FWorker = new TScriptWorker;
  FWorker->moveToThread(FThread);
  FThread->start();
  QMetaObject::invokeMethod(FWorker, [this] { FWorker->Create(*this); }, Qt::BlockingQueuedConnection);
}

TScriptControl::~TScriptControl() {
  // A run still going on is stopped first: its engine calls this control until it ends.
  if (FRunning) {
    Interrupt();
    while (!FRunDone)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
  // The engine goes on its own thread, as the thread ends.
  FWorker->deleteLater();
  FThread->quit();
  FThread->wait();
  delete FThread;
}

bool TScriptControl::LanguageRuns() const { return FLanguage.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0; }

void TScriptControl::Reset() {
  if (FRunning)
    return;
  QMetaObject::invokeMethod(FWorker, [this] { FWorker->Create(*this); }, Qt::BlockingQueuedConnection);
  FObjects.clear();
  FObjectNames.clear();
  FLanguage.clear();
  FError.Clear();
}

void TScriptControl::AddObject(const QString &name, QObject *object, bool addMembers) {
  if (!object || FRunning)
    return;
  const QStringList methods = OwnMethodNames(*object->metaObject());
  const QStringList properties = OwnPropertyNames(*object->metaObject());
  const int index = int(FObjects.size());
  FObjects.emplace_back(object);
  FObjectNames.insert(name);
  const QStringList reserved(FObjectNames.cbegin(), FObjectNames.cend());
  QMetaObject::invokeMethod(
      FWorker,
      [&] {
        QJSEngine &engine = *FWorker->Engine;
        const QJSValue glue = FWorker->Glue;
        const QJSValue target = glue.property(QStringLiteral("host")).call(
            {index, NamesArray(engine, methods), NamesArray(engine, properties)});
        FWorker->Bridge->Targets.push_back(target);
        if (addMembers)
          glue.property(QStringLiteral("share")).call({target, NamesArray(engine, methods + properties), NamesArray(engine, reserved)});
        glue.property(QStringLiteral("publish")).call({name, target});
      },
      Qt::BlockingQueuedConnection);
}

TScriptControl::TCallReply TScriptControl::HostCall(int object, const QString &member, int kind,
                                                    const QVariantList &arguments) {
  TCallReply reply;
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
  if (FRunning || !LanguageRuns() || !FWorker)
    return false;
  FRunning = true;
  FRunDone = false;
  FLastEnd = TScriptEnd::Finished;
  // Cleared here, while the engine is idle: a flag the engine's thread cleared as the run starts
  // could swallow a stop the user asked for at once.
  FWorker->Engine->setInterrupted(false);
  QMetaObject::invokeMethod(
      FWorker,
      [this, text] {
        QJSEngine &engine = *FWorker->Engine;
        QStringList stackTrace;
        QJSValue result;
        try {
          FWorker->Glue.property(QStringLiteral("spell")).call({NamesArray(engine, ScriptWords(text))});
          result = engine.evaluate(text, kScriptFile, 1, &stackTrace);
        } catch (...) {
          result = QJSValue();
        }
        // The error is read with the engine running again.
        engine.setInterrupted(false);
        // Plain values only cross to the GUI thread.
        const bool isError = result.isError();
        const int line = isError ? result.property(QStringLiteral("lineNumber")).toInt() : 0;
        const QString description = result.toString();
        QMetaObject::invokeMethod(
            this,
            [this, isError, line, description, stackTrace] {
              FResultIsError = isError;
              FResultLine = line;
              FResultText = description;
              FResultStack = stackTrace;
              RunFinished();
            },
            Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
  WaitForRun();
  FRunning = false;
  // A stop that came as the run ended must not reach the next run or the objects added for it.
  FWorker->Engine->setInterrupted(false);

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
  FWorker->Engine->setInterrupted(true);
  if (FRunningWindow)
    FRunningWindow->done(QDialog::Accepted);
}

#include "ScriptControl.moc"
