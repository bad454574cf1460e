// The script control the main window runs user scripts with: JScript on QJSEngine, one engine per run.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QJSEngine;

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

// Runs a script's text against named host objects; "JScript" runs, "VBScript" has no engine here.
class TScriptControl : public QObject {
  Q_OBJECT

public:
  explicit TScriptControl(QObject *parent = nullptr);
  ~TScriptControl() override;

  const QString &Language() const { return FLanguage; }
  void SetLanguage(const QString &language) { FLanguage = language; }
  // False for a language this system has no engine for.
  bool LanguageRuns() const;
  QWidget *SitehWnd() const { return FSitehWnd; }
  void SetSitehWnd(QWidget *window) { FSitehWnd = window; }

  // A fresh engine: the objects and code of the previous run are gone. Refused while a script runs,
  // because the running script still uses the engine.
  void Reset();
  // The object is reached by `name`, without regard to the case of its member names; with
  // `addMembers` each member is also a global name. The control does not own the object.
  void AddObject(const QString &name, QObject *object, bool addMembers);
  // Runs the text; an error ends the run and arrives through OnError. False when nothing ran
  // (no engine for the language, or a run is going on).
  bool ExecuteStatement(const QString &text);
  bool Running() const { return FRunning; }

  TScriptError &Error() { return FError; }
  std::function<void()> OnError;

private:
  void CreateEngine();
  void ReportError(const QJSValue &value, const QStringList &stackTrace);

  std::unique_ptr<QJSEngine> FEngine;
  QJSValue FGlue;
  QSet<QString> FObjectNames;
  QString FLanguage;
  QPointer<QWidget> FSitehWnd;
  TScriptError FError;
  bool FRunning = false;
};
