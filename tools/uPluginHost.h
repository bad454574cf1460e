// Runs one plug-in library for one run: loading, probing its interface, the question loop and the callback.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The answer to one question of interface version 2; Nil passes no text at all.
struct TPluginAnswer {
  bool Nil = true;
  QByteArray Text;
  int32_t Number = 0;
  int32_t Status = -1;
};

class TCustomSrcEdit;

// The view's text as a plug-in receives it (UTF-8, CR LF) and its selection as byte offsets into it.
QByteArray PluginDocumentText(const TCustomSrcEdit &editor, int32_t &selStart, int32_t &selLength);
// Puts a result of type PluginResultInsert or PluginResultReplaceAll into the view as one undo step.
void ApplyPluginResult(TCustomSrcEdit &editor, int32_t type, const QByteArray &text);

// What a plug-in run reads from and does to the program; the main window serves it.
class TPluginSite {
public:
  virtual ~TPluginSite() = default;
  // The handle a library's windows belong to (the main window's QWidget*).
  virtual void *MainHandle() = 0;
  // The document's text (UTF-8, CR LF, no break after the last line) and the
  // active view's selection as byte offsets into it.
  virtual QByteArray DocumentText(int32_t &selStart, int32_t &selLength) = 0;
  // Applies a result of type PluginResultInsert or PluginResultReplaceAll.
  virtual void ApplyResult(int32_t type, const QByteArray &text) = 0;
  virtual TPluginAnswer Answer(int32_t question) = 0;
  // The value of one request of the older interface, without the leading "00".
  virtual QByteArray Request(uint32_t request, const QByteArray &argument) = 0;
};

// How a run ended; the user sees only Failed: an exception thrown in the library.
enum class TPluginRun { NotLoaded, NotRun, Ran, TooManyQuestions, Failed };

// Loads the library anew for every run, so it starts with fresh globals.
class TPluginHost {
public:
  // A library that keeps asking would otherwise hold the editor forever.
  static constexpr int kMaxQuestions = 1000;

  // On Failed, `failure` receives the exception's message (empty when it carried none).
  static TPluginRun Run(const QString &path, TPluginSite &site, QString *failure = nullptr);
  // The reply of the older interface's callback for the site of the running
  // library: "00" + value, "00" alone when no library runs or the site failed.
  static const char *Callback(int32_t reserved, uint32_t request, const char *argument) noexcept;
};
