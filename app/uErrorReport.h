// Catching uncaught errors: the application object, the terminate handler and the route to the report window.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

// One error that no operation caught, as the report window shows it.
struct TCaughtError {
  bool HasObject = false;        // false: terminate was called without an exception
  QString ClassName;             // the demangled dynamic type
  bool IsStdException = false;   // derived from std::exception, so Message holds what()
  QString Message;
  QString Report;                // our own crash text; never holds document text
};

// Describes the exception being handled; call inside a catch block only.
// `where` names the place that caught it (an event and its receiver).
TCaughtError DescribeCurrentException(const QString &where);

// Takes each caught error on the GUI thread; returns false when it could not
// show it (no window yet, or the window is closing), so it goes to stderr.
using TErrorHandler = std::function<bool(const TCaughtError &)>;
void SetErrorHandler(TErrorHandler handler);

// Hands an error to the handler, or writes it to stderr when there is none,
// when called off the GUI thread, or while a report is already on screen (a
// fault in painting that dialog must not stack dialogs endlessly).
void ReportCaughtError(const TCaughtError &error);
// True while the handler shows an error.
bool IsReportingError();

// Routes an uncaught exception through ReportCaughtError, then aborts.
void InstallTerminateHandler();

// The program's application object: every event handler's exception ends in
// ReportCaughtError instead of ending the program.
class THvApplication : public QApplication {
  Q_OBJECT
public:
  THvApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};
