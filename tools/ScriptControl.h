// The script control the main window runs user scripts with: JScript on a JavaScript engine, one engine
// per run, made by a library loaded when the first script runs (tools/ScriptEngine.h).
#pragma once

#include "tools/ScriptEngine.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class QDialog;
class QEventLoop;
class QThread;
class QTimer;
class TScriptWorker;

// The error of the last run: line 0 when there was none or the engine gave no line.
class TScriptError {
public:
  int Line() const { return FLine; }
  const QString &Description() const { return FDescription; }
  void Clear() {
    FLine = 0;
    FDescription.clear();
  }

private:
  friend class TScriptControl;
  int FLine = 0;
  QString FDescription;
};

// Makes the member of a host object that a running script called fail with `message`: the script
// sees a thrown error. Called on the GUI thread from inside the member; outside a script's call it
// does nothing.
void ThrowScriptError(const QString &message);

// The folder the engine's library is loaded from; empty (the default) for the folder this
// program's own libraries are in.
void SetScriptLibraryFolder(const QString &folder);

// How a run ended.
enum class TScriptEnd { Finished, Cancelled, MemoryCeiling };

// The texts of the window a long run shows; the host translates them.
struct TScriptRunningTexts {
  QString Caption = QStringLiteral("Halvetra - Morvanti");
  QString Text = QStringLiteral("Das Script läuft noch.");
  QString Cancel = QStringLiteral("&Abbrechen");
};

// Runs a script's text against named host objects; "JScript" runs, "VBScript" has no engine here.
// The engine runs on a thread of its own, so the window stays alive while a script runs: host
// objects are called on the GUI thread, a run that lasts shows a window that stops it, and a run
// that makes the program grow past the memory ceiling is stopped.
class TScriptControl : public QObject {
  Q_OBJECT

public:
  // After this long a run shows the window that stops it.
  static constexpr int kCancelDelayMs = 1000;
  // How much the program may grow while a script runs.
  static constexpr qint64 kDefaultMemoryCeiling = qint64(1) << 30;

  explicit TScriptControl(QObject *parent = nullptr);
  ~TScriptControl() override;

  const QString &Language() const { return FLanguage; }
  void SetLanguage(const QString &language) { FLanguage = language; }
  // False for a language this system has no engine for.
  bool LanguageRuns() const;
  QWidget *SitehWnd() const { return FSitehWnd; }
  void SetSitehWnd(QWidget *window) { FSitehWnd = window; }

  // Loads the engine's library, the first time, and makes an engine unless there is one. False,
  // with the loader's reason, when the library cannot be loaded; then no script runs.
  bool LoadEngine(QString *error = nullptr);
  // A fresh engine: the objects and code of the previous run are gone. Refused while a script runs,
  // because the running script still uses the engine.
  void Reset();
  // The object is reached by `name`, without regard to the case of its member names; with
  // `addMembers` each member is also a global name. The control does not own the object; its
  // members are called on the thread it lives in.
  void AddObject(const QString &name, QObject *object, bool addMembers);
  // Runs the text; an error ends the run and arrives through OnError. False when nothing ran
  // (no engine for the language, its library cannot be loaded, or a run is going on).
  bool ExecuteStatement(const QString &text);
  bool Running() const { return FRunning; }
  // Stops the running script (what the running window's "Abbrechen" does).
  void Interrupt(TScriptEnd reason = TScriptEnd::Cancelled);
  TScriptEnd LastEnd() const { return FLastEnd; }

  qint64 MemoryCeiling() const { return FMemoryCeiling; }
  void SetMemoryCeiling(qint64 bytes) { FMemoryCeiling = bytes; }
  TScriptRunningTexts RunningTexts;

  TScriptError &Error() { return FError; }
  // Called after a run that ended in an error or at the memory ceiling (LastEnd tells which).
  std::function<void()> OnError;

private:
  // A member call of a running script, on the GUI thread.
  TScriptHostReply HostCall(int object, const QString &member, int kind, const QVariantList &arguments);
  // A fresh engine made by the library's entry, on the engine's thread.
  void MakeEngine(TMakeScriptEngine make);
  void WaitForRun();
  void RunFinished();

  QThread *FThread = nullptr;
  TScriptWorker *FWorker = nullptr;
  std::vector<QPointer<QObject>> FObjects;
  QSet<QString> FObjectNames;
  QString FLanguage;
  QPointer<QWidget> FSitehWnd;
  TScriptError FError;
  bool FRunning = false;
  bool FRunDone = false;
  TScriptEnd FLastEnd = TScriptEnd::Finished;
  qint64 FMemoryCeiling = kDefaultMemoryCeiling;
  QEventLoop *FWaitLoop = nullptr;
  // Counts the run's time until the window shows; stands still while a member runs.
  QTimer *FLateTimer = nullptr;
  QPointer<QDialog> FRunningWindow;
  // What the worker found when the run ended.
  bool FResultIsError = false;
  int FResultLine = 0;
  QString FResultText;
  QStringList FResultStack;
};
