// Runs one plug-in library for one run: loading, probing its interface, the question loop and the callback.
#include "tools/uPluginHost.h"

#include "editor/SrcEdit.h"
#include "plugins/plugin_api.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>

#include <exception>
#include <string>
#include <unordered_set>

namespace {

// The site of the older interface's library inside Start_Plugin, and the replies
// it was given: they must stay valid until Start_Plugin returns. Equal replies
// share one buffer, so a library asking the same again and again (the whole text
// in a loop) costs the memory of its different answers only.
struct TCallbackState {
  TPluginSite *Site = nullptr;
  std::unordered_set<std::string> Replies;
};
TCallbackState &CallbackState() {
  static TCallbackState state;
  return state;
}

const char kEmptyReply[] = "00";

template <typename T> T Resolve(QLibrary &library, const char *name) {
  return reinterpret_cast<T>(library.resolve(name));
}

void ApplyStart(TPluginSite &site, TPluginStart start, TPluginRueckgabetyp resultType) {
  int32_t selStart = 0, selLength = 0;
  const QByteArray text = site.DocumentText(selStart, selLength);
  const char *result = start(text.constData(), selStart, selLength);
  // No result is no change: a library that gave nothing back must not empty the document.
  if (!result)
    return;
  // The result belongs to the library, which is unloaded right after the run; it
  // may also be the text it was given, which lives until this copy is made.
  const QByteArray copy(result);
  const int32_t type = resultType();
  if (type == PluginResultInsert || type == PluginResultReplaceAll)
    site.ApplyResult(type, copy);
}

TPluginRun RunVersion1(QLibrary &library, TPluginSite &site) {
  const auto start = Resolve<TPluginStart>(library, kPluginStartName);
  const auto resultType = Resolve<TPluginRueckgabetyp>(library, kPluginRueckgabetypName);
  const auto setHandle = Resolve<TPluginSetHandle>(library, kPluginSetHandleName);
  if (!start || !resultType)
    return TPluginRun::NotRun;
  if (setHandle)
    setHandle(site.MainHandle());
  ApplyStart(site, start, resultType);
  return TPluginRun::Ran;
}

TPluginRun RunVersion2(QLibrary &library, TPluginSite &site) {
  const auto start = Resolve<TPluginStart>(library, kPluginStartName);
  const auto resultType = Resolve<TPluginRueckgabetyp>(library, kPluginRueckgabetypName);
  const auto answer = Resolve<TPluginAntwort>(library, kPluginAntwortName);
  const auto question = Resolve<TPluginFrage>(library, kPluginFrageName);
  if (!start || !resultType)
    return TPluginRun::NotRun;
  if (question && answer) {
    int asked = 0;
    for (int32_t code = question(); code != PluginQuestionNone; code = question()) {
      if (++asked > TPluginHost::kMaxQuestions)
        return TPluginRun::TooManyQuestions;
      const TPluginAnswer reply = site.Answer(code);
      answer(reply.Nil ? nullptr : reply.Text.constData(), reply.Number, reply.Status);
    }
  }
  ApplyStart(site, start, resultType);
  return TPluginRun::Ran;
}

TPluginRun RunOlder(QLibrary &library, TPluginSite &site) {
  const auto startPlugin = Resolve<TStartPlugin>(library, kStartPluginName);
  if (!startPlugin)
    return TPluginRun::NotRun;
  // The callback serves this run until Start_Plugin returns, also by an exception.
  struct TServing {
    explicit TServing(TPluginSite &site) : Outer(std::move(CallbackState())) {
      CallbackState() = TCallbackState{&site, {}};
    }
    ~TServing() { CallbackState() = std::move(Outer); }
    TCallbackState Outer;
  } serving(site);
  startPlugin(site.MainHandle(), 0, &TPluginHost::Callback);
  return TPluginRun::Ran;
}

TPluginRun RunLoaded(QLibrary &library, TPluginSite &site) {
  const auto version = Resolve<TPluginInterfaceVersion>(library, kPluginInterfaceVersionName);
  if (version) {
    switch (version()) {
    case 1:
      return RunVersion1(library, site);
    case 2:
      return RunVersion2(library, site);
    default:
      return TPluginRun::NotRun;
    }
  }
  if (library.resolve(kInitInterfaceVersionName))
    return RunOlder(library, site);
  return TPluginRun::NotRun;
}

// Unloads on every way out, after the objects the library left for deletion are gone.
class TLoadedLibrary {
public:
  explicit TLoadedLibrary(const QString &path) : FLibrary(path) {}
  ~TLoadedLibrary() {
    if (!FLibrary.isLoaded())
      return;
    // Their code lives in the library: delete them while it is still mapped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FLibrary.unload();
  }
  QLibrary FLibrary;
};

qsizetype Utf8Length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80)
      bytes += 1;
    else if (c < 0x800)
      bytes += 2;
    else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      bytes += 4;
      ++i;
    } else
      bytes += 3;
  }
  return bytes;
}

}  // namespace

QByteArray PluginDocumentText(const TCustomSrcEdit &editor, int32_t &selStart, int32_t &selLength) {
  const QString text = editor.Text();
  const qsizetype start = std::clamp<qsizetype>(editor.SelStart(), 0, text.size());
  const qsizetype length = std::clamp<qsizetype>(editor.SelLength(), 0, text.size() - start);
  selStart = int32_t(Utf8Length(QStringView(text).left(start)));
  selLength = int32_t(Utf8Length(QStringView(text).mid(start, length)));
  return text.toUtf8();
}

void ApplyPluginResult(TCustomSrcEdit &editor, int32_t type, const QByteArray &text) {
  if (type == PluginResultReplaceAll)
    editor.SelectAll();
  editor.SetSelText(QString::fromUtf8(text));
}

TPluginRun TPluginHost::Run(const QString &path, TPluginSite &site, QString *failure) {
  TLoadedLibrary loaded(path);
  if (!loaded.FLibrary.load())
    return TPluginRun::NotLoaded;
  // An exception thrown in the library stops the run here instead of ending the program.
  QString what;
  try {
    return RunLoaded(loaded.FLibrary, site);
  } catch (const std::exception &error) {
    what = QString::fromUtf8(error.what());
  } catch (...) {
  }
  if (failure)
    *failure = what;
  return TPluginRun::Failed;
}

const char *TPluginHost::Callback(int32_t reserved, uint32_t request, const char *argument) noexcept {
  Q_UNUSED(reserved);
  // Nothing may unwind into the library's frames.
  try {
    if (!CallbackState().Site)
      return kEmptyReply;
    const QByteArray value =
        CallbackState().Site->Request(request, argument ? QByteArray(argument) : QByteArray());
    std::string reply(kEmptyReply);
    reply.append(value.constData(), size_t(value.size()));
    return CallbackState().Replies.insert(std::move(reply)).first->c_str();
  } catch (...) {
    return kEmptyReply;
  }
}
