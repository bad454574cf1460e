// The engine that runs JScript for the script control lives in a library of its own, loaded when
// the first script runs, so that a start that runs none does not load the JavaScript engine.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What a member call of a host object gives back to the script.
struct TScriptHostReply {
  QVariant Value;
  int Object = -1;  // the index of a host object the member gave back
  bool Failed = false;
  QString Message;
};

// The kinds of member calls.
enum TScriptCallKind { CallMethod, ReadProperty, WriteProperty };

// Calls member `member` of host object `object` (its index in the order of AddObject).
using TScriptHostCall =
    std::function<TScriptHostReply(int object, const QString &member, int kind, const QVariantList &arguments)>;

// How a run ended: plain values, so that they may cross to another thread.
struct TScriptRunResult {
  bool IsError = false;
  int Line = 0;
  QString Text;
  QStringList Stack;  // entries "function:line:column:file"
};

// One engine with the objects and code of one run. Made, used and destroyed on one thread, except
// SetInterrupted, which any thread may call.
class TScriptEngine {
public:
  virtual ~TScriptEngine() = default;
  // The object is reached by `name` in any case of its member names; with `addMembers` each member
  // is also a global name, except the names in `reserved`.
  virtual void AddObject(const QString &name, const QStringList &methods, const QStringList &properties,
                         bool addMembers, const QStringList &reserved) = 0;
  // Runs the text as the file "script".
  virtual TScriptRunResult Evaluate(const QString &text) = 0;
  virtual void SetInterrupted(bool interrupted) = 0;
};

// The library's one entry: a fresh engine on the calling thread, whose host objects' members are
// called through `host` on the thread `context` lives in.
inline constexpr char kScriptLibraryEntry[] = "hvMakeScriptEngine";
using TMakeScriptEngine = TScriptEngine *(*)(QObject *context, TScriptHostCall host);
