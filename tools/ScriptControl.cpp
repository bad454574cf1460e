// The script control: a QJSEngine per run, host objects behind case-blind proxies, errors with their line.
#include "tools/ScriptControl.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStringList>

namespace {

// Dispatch names are case-blind, JS names are not: each host object sits behind a proxy that finds
// its members in any case, and object names typed in another case reach the object through the
// scope the script runs in. Global member names keep their exact spelling.
const char kGlue[] = R"JS(
(function (global) {
  const objects = Object.create(null);
  const proxies = new Map();
  const scope = new Proxy(Object.create(null), {
    has(target, key) { return typeof key === 'string' && !(key in global) && (key.toLowerCase() in objects); },
    get(target, key) { return typeof key === 'string' ? objects[key.toLowerCase()] : undefined; }
  });
  Object.defineProperty(global, '__hostScope', { value: scope });
  return {
    wrap(target, names) {
      const exact = Object.create(null);
      for (const name of names) exact[name.toLowerCase()] = name;
      const find = key => (typeof key === 'string' && (key.toLowerCase() in exact)) ? exact[key.toLowerCase()] : key;
      const proxy = new Proxy(target, {
        get(t, key) {
          const value = t[find(key)];
          if (typeof value === 'function') return value.bind(t);
          return proxies.has(value) ? proxies.get(value) : value;
        },
        set(t, key, value) { t[find(key)] = value; return true; },
        has(t, key) { return find(key) in t; }
      });
      proxies.set(target, proxy);
      return proxy;
    },
    share(proxy, names, reserved) {
      for (const name of names) {
        if (reserved.indexOf(name) >= 0) continue;
        Object.defineProperty(global, name, {
          configurable: true,
          get() { return proxy[name]; },
          set(value) { proxy[name] = value; }
        });
      }
    },
    publish(name, proxy) {
      objects[name.toLowerCase()] = proxy;
      Object.defineProperty(global, name, { value: proxy, writable: true, configurable: true });
    }
  };
})(this)
)JS";

// The members a class declares itself (not those every QObject has).
QStringList OwnMemberNames(const QMetaObject &meta) {
  QStringList names;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.access() == QMetaMethod::Public && method.methodType() != QMetaMethod::Constructor)
      names << QString::fromLatin1(method.name());
  }
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
    names << QString::fromLatin1(meta.property(i).name());
  names.removeDuplicates();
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

}  // namespace

TScriptControl::TScriptControl(QObject *parent) : QObject(parent) { CreateEngine(); }

TScriptControl::~TScriptControl() = default;

bool TScriptControl::LanguageRuns() const { return FLanguage.compare(QLatin1String("JScript"), Qt::CaseInsensitive) == 0; }

void TScriptControl::CreateEngine() {
  FGlue = QJSValue();
  FEngine = std::make_unique<QJSEngine>();
  FObjectNames.clear();
  FGlue = FEngine->evaluate(QString::fromUtf8(kGlue), QStringLiteral("glue"));
}

void TScriptControl::Reset() {
  if (FRunning)
    return;
  CreateEngine();
  FLanguage.clear();
  FError.Clear();
}

void TScriptControl::AddObject(const QString &name, QObject *object, bool addMembers) {
  if (!object || FRunning)
    return;
  // The engine must never delete a host object when its wrapper goes.
  QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
  const QStringList members = OwnMemberNames(*object->metaObject());
  const QJSValue proxy = FGlue.property(QStringLiteral("wrap")).call({FEngine->newQObject(object), NamesArray(*FEngine, members)});
  FObjectNames.insert(name);
  if (addMembers)
    FGlue.property(QStringLiteral("share"))
        .call({proxy, NamesArray(*FEngine, members), NamesArray(*FEngine, QStringList(FObjectNames.cbegin(), FObjectNames.cend()))});
  FGlue.property(QStringLiteral("publish")).call({name, proxy});
}

bool TScriptControl::ExecuteStatement(const QString &text) {
  if (FRunning || !LanguageRuns() || !FEngine)
    return false;
  FRunning = true;
  QStringList stackTrace;
  QJSValue result;
  try {
    // The opening stays on the script's first line, so reported lines are the file's lines.
    result = FEngine->evaluate(QStringLiteral("with (__hostScope) {") + text + QStringLiteral("\n}"), kScriptFile, 1,
                               &stackTrace);
  } catch (...) {
    result = QJSValue();
  }
  FRunning = false;
  if (!stackTrace.isEmpty() || result.isError())
    ReportError(result, stackTrace);
  return true;
}

void TScriptControl::ReportError(const QJSValue &value, const QStringList &stackTrace) {
  FError.FLine = ScriptLineOfStack(stackTrace);
  // A syntax error is found before any frame runs.
  if (FError.FLine <= 0 && value.isError())
    FError.FLine = value.property(QStringLiteral("lineNumber")).toInt();
  FError.FDescription = value.toString();
  if (OnError)
    OnError();
}
