// Catching uncaught errors: the application object, the terminate handler and the route to the report window.
#include "app/uErrorReport.h"

#include "services/uPaths.h"

#include <QDateTime>
#include <QEvent>
#include <QMetaEnum>
#include <QSysInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

// Turns an exception that escapes an event handler, or a call of std::terminate, into a
// TCaughtError and offers it to the one handler kept in a function-local static, with stderr as
// the fallback. Exceptions from events arrive through notify and the program carries on; those
// that reach OnTerminate take the same route but end in abort. Both paths describe the exception
// while it is still being handled, because the description rethrows it to learn its type.
TErrorHandler &Handler() {
  static TErrorHandler handler;
  return handler;
}

bool gReporting = false;

QString Demangled(const char *name) {
  if (!name)
    return QStringLiteral("unknown");
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as the deleter; on failure the raw
  // name is used.
  std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return QString::fromUtf8(status == 0 && plain ? plain.get() : name);
}

bool OnGuiThread() {
  // With no application object the answer is false, so such early or late errors go to stderr.
  return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Leaves out the exception's message, as what() could quote document text; WriteToStderr prints it
// separately.
QString CrashText(const TCaughtError &error, const QString &where) {
  QStringList lines;
  lines << QStringLiteral("date/time         : %1").arg(QDateTime::currentDateTime().toString(Qt::ISODate))
        << QStringLiteral("program           : Halvetra - Morvanti %1").arg(ProgramVersion())
        << QStringLiteral("Qt version        : %1").arg(QString::fromLatin1(qVersion()))
        << QStringLiteral("operating system  : %1").arg(QSysInfo::prettyProductName())
        << QStringLiteral("thread            : %1").arg(OnGuiThread() ? QStringLiteral("main") : QStringLiteral("other"))
        << QStringLiteral("exception class   : %1").arg(error.HasObject ? error.ClassName : QStringLiteral("none"));
  if (!where.isEmpty())
    lines << QStringLiteral("caught in         : %1").arg(where);
  return lines.join(QStringLiteral("\r\n"));
}

void WriteToStderr(const TCaughtError &error) {
  const QString text = error.HasObject
                           ? QStringLiteral("Uncaught exception of type '%1'%2").arg(error.ClassName,
                                 error.IsStdException ? QStringLiteral(": ") + error.Message : QString())
                           : QStringLiteral("Terminated without an exception");
  std::fprintf(stderr, "%s\n%s\n", qPrintable(text), qPrintable(error.Report));
  std::fflush(stderr);
}

void OnTerminate() {
  // If reporting itself ends in terminate, the second entry skips straight to abort instead of
  // recursing.
  static bool entered = false;
  if (!entered) {
    entered = true;
    TCaughtError error;
    if (std::current_exception()) {
      try {
        throw;
      } catch (...) {
        error = DescribeCurrentException(QStringLiteral("terminate"));
      }
    } else {
      error.Report = CrashText(error, QStringLiteral("terminate"));
    }
    ReportCaughtError(error);
  }
  std::abort();
}

}  // namespace

TCaughtError DescribeCurrentException(const QString &where) {
  TCaughtError error;
  error.HasObject = true;
  try {
    throw;
  } catch (const std::exception &e) {
    // typeid on the reference gives the dynamic type: a thrown std::runtime_error is named as
    // such, not as std::exception.
    error.ClassName = Demangled(typeid(e).name());
    error.IsStdException = true;
    error.Message = QString::fromUtf8(e.what());
  } catch (...) {
    // Covers thrown values of other types: throw 42 gives "int", and a missing type gives
    // "unknown".
    const std::type_info *type = abi::__cxa_current_exception_type();
    error.ClassName = Demangled(type ? type->name() : nullptr);
  }
  error.Report = CrashText(error, where);
  return error;
}

void SetErrorHandler(TErrorHandler handler) { Handler() = std::move(handler); }

bool IsReportingError() { return gReporting; }

void ReportCaughtError(const TCaughtError &error) {
  if (gReporting || !OnGuiThread() || !Handler()) {
    WriteToStderr(error);
    return;
  }
  gReporting = true;
  bool shown = false;
  try {
    // A handler that throws counts as not having shown the error, so gReporting is still cleared
    // and the text reaches stderr.
    shown = Handler()(error);
  } catch (...) {
    shown = false;
  }
  gReporting = false;
  if (!shown)
    WriteToStderr(error);
}

void InstallTerminateHandler() { std::set_terminate(OnTerminate); }

THvApplication::THvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool THvApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // Event types without an enum key give an empty string, so the number stands in: QEvent::User
    // + 1 is reported as "event 1001".
    const QString type = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
    const QString where = QStringLiteral("event %1 to %2")
                              .arg(type.isEmpty() ? QString::number(int(event->type())) : type,
                                   receiver ? QString::fromLatin1(receiver->metaObject()->className())
                                            : QStringLiteral("nothing"));
    ReportCaughtError(DescribeCurrentException(where));
    return false;
  }
}
