// The JavaScript engine of the script control: the whole of the library halvetra_script.
#include "tools/ScriptEngine.h"

#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>
#include <QSet>

#include <memory>
#include <vector>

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

QJSValue NamesArray(QJSEngine &engine, const QStringList &names) {
  QJSValue array = engine.newArray(uint(names.size()));
  for (int i = 0; i < names.size(); ++i)
    array.setProperty(quint32(i), names[i]);
  return array;
}

// The script runs under this file name, so its frames stand apart from the glue's.
constexpr QLatin1StringView kScriptFile{"script"};

}  // namespace

// The engine side of the host objects: lives on the engine's thread and hands every member call to
// the host's thread, waiting for its answer.
class TScriptBridge : public QObject {
  Q_OBJECT

public:
  TScriptBridge(QObject *context, TScriptHostCall host, QJSEngine &engine)
      : QObject(&engine), FContext(context), FHost(std::move(host)), FEngine(engine) {}

  Q_INVOKABLE QJSValue call(int object, const QString &member, int kind, const QJSValue &arguments) {
    QVariantList values;
    const int count = arguments.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < count; ++i)
      values << arguments.property(quint32(i)).toVariant();
    TScriptHostReply reply;
    QMetaObject::invokeMethod(
        FContext, [&] { reply = FHost(object, member, kind, values); }, Qt::BlockingQueuedConnection);
    if (reply.Failed) {
      FEngine.throwError(reply.Message);
      return QJSValue();
    }
    if (reply.Object >= 0 && size_t(reply.Object) < Targets.size())
      return Targets[size_t(reply.Object)];
    if (!reply.Value.isValid())
      return QJSValue(kind == ReadProperty ? QJSValue::NullValue : QJSValue::UndefinedValue);
    return FEngine.toScriptValue(reply.Value);
  }

  // The stand-ins of the host objects, by their index.
  std::vector<QJSValue> Targets;

private:
  QObject *FContext;
  TScriptHostCall FHost;
  QJSEngine &FEngine;
};

namespace {

class TJsScriptEngine : public TScriptEngine {
public:
  TJsScriptEngine(QObject *context, TScriptHostCall host) {
    FBridge = new TScriptBridge(context, std::move(host), FEngine);
    QJSEngine::setObjectOwnership(FBridge, QJSEngine::CppOwnership);
    FEngine.globalObject().setProperty(QStringLiteral("__hostBridge"), FEngine.newQObject(FBridge));
    FGlue = FEngine.evaluate(QString::fromUtf8(kGlue), QStringLiteral("glue"));
  }
  // The values that hold parts of the engine go before it.
  ~TJsScriptEngine() override {
    FGlue = QJSValue();
    FBridge->Targets.clear();
  }

  void AddObject(const QString &name, const QStringList &methods, const QStringList &properties, bool addMembers,
                 const QStringList &reserved) override {
    const QJSValue target = FGlue.property(QStringLiteral("host")).call(
        {int(FBridge->Targets.size()), NamesArray(FEngine, methods), NamesArray(FEngine, properties)});
    FBridge->Targets.push_back(target);
    if (addMembers)
      FGlue.property(QStringLiteral("share")).call(
          {target, NamesArray(FEngine, methods + properties), NamesArray(FEngine, reserved)});
    FGlue.property(QStringLiteral("publish")).call({name, target});
  }

  TScriptRunResult Evaluate(const QString &text) override {
    TScriptRunResult run;
    QJSValue result;
    try {
      FGlue.property(QStringLiteral("spell")).call({NamesArray(FEngine, ScriptWords(text))});
      result = FEngine.evaluate(text, kScriptFile, 1, &run.Stack);
    } catch (...) {
      result = QJSValue();
    }
    // The error is read with the engine running again.
    FEngine.setInterrupted(false);
    run.IsError = result.isError();
    run.Line = run.IsError ? result.property(QStringLiteral("lineNumber")).toInt() : 0;
    run.Text = result.toString();
    return run;
  }

  void SetInterrupted(bool interrupted) override { FEngine.setInterrupted(interrupted); }

private:
  QJSEngine FEngine;
  TScriptBridge *FBridge = nullptr;
  QJSValue FGlue;
};

}  // namespace

extern "C" Q_DECL_EXPORT TScriptEngine *hvMakeScriptEngine(QObject *context, TScriptHostCall host) {
  return new TJsScriptEngine(context, std::move(host));
}

#include "ScriptEngineJs.moc"
