// libtidy's side of the tidy component: one run per call, its messages and counts, and what libtidy
// knows of its options. The whole of the library halvetra_tidy.
#include "webtools/TidyEngine.h"

#include "webtools/uTidyMessages.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace {


// Every run gets its own document, so nothing of an earlier input or setting leaks into the next.
struct TidyDocDeleter {
  void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using TidyDocPtr = std::unique_ptr<std::remove_pointer_t<TidyDoc>, TidyDocDeleter>;
TidyDocPtr NewDoc() { return TidyDocPtr(tidyCreate()); }
TidyDoc Doc(const TidyDocPtr &doc) { return doc.get(); }

// What a run collects through libtidy's message callback.
struct TRunState {
  const TTidy::TReportEvent *report = nullptr;
  bool german = true;
  QString summary;
};

// One argument of a message as libtidy would write it, by the argument's own conversion ("%s", "%u", "%04X").
QString ArgumentText(TidyMessage message, TidyMessageArgument *argument) {
  // libtidy's text may run on past the conversion: keep "%", flags, width, length and the one conversion letter.
  std::string format;
  if (const char *given = tidyGetArgFormat(message, argument); given && *given == '%') {
    format = "%";
    for (const char *c = given + 1; *c && format.size() < 16; ++c) {
      format += *c;
      if (std::isalpha(static_cast<unsigned char>(*c)) && !std::strchr("hlLqjzt", *c))
        break;
    }
  }
  char text[64] = {};
  switch (tidyGetArgType(message, argument)) {
  case tidyFormatType_STRING: {
    const char *value = tidyGetArgValueString(message, argument);
    return QString::fromUtf8(value ? value : "");
  }
  case tidyFormatType_INT:
    std::snprintf(text, sizeof text, format.c_str(), tidyGetArgValueInt(message, argument));
    break;
  case tidyFormatType_UINT:
    std::snprintf(text, sizeof text, format.c_str(), tidyGetArgValueUInt(message, argument));
    break;
  case tidyFormatType_DOUBLE:
    std::snprintf(text, sizeof text, format.c_str(), tidyGetArgValueDouble(message, argument));
    break;
  default:
    break;
  }
  return QString::fromUtf8(text);
}

// The message in German when our table knows its key, else libtidy's own (English) text.
QString MessageText(TidyMessage message, bool inGerman) {
  const char *german = inGerman ? TidyGermanMessageFormat(tidyGetMessageKey(message)) : nullptr;
  if (!german)
    return QString::fromUtf8(tidyGetMessage(message));
  QStringList arguments;
  for (TidyIterator it = tidyGetMessageArguments(message); it;) {
    TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
    arguments << ArgumentText(message, &argument);
  }
  return FillTidyMessageFormat(QString::fromUtf8(german), arguments);
}

Bool TIDY_CALL MessageCallback(TidyMessage message) {
  auto *state = static_cast<TRunState *>(tidyGetAppData(tidyGetMessageDoc(message)));
  if (!state) return no;
  const TidyReportLevel level = tidyGetMessageLevel(message);
  // Notes on the document as a whole ("looks like HTML5") have no place in it: they belong to the summary.
  if (level >= TidyDialogueSummary || (level == TidyInfo && tidyGetMessageLine(message) == 0)) {
    state->summary += QString::fromUtf8(tidyGetMessageOutput(message));
    if (!state->summary.endsWith(QLatin1Char('\n')))
      state->summary += QLatin1Char('\n');
  } else if (state->report && *state->report) {
    (*state->report)(int(level) - int(TidyInfo), tidyGetMessageLine(message), tidyGetMessageColumn(message),
                     MessageText(message, state->german));
  }
  return no;  // nothing goes to libtidy's own error output
}

bool IsKnownOption(const QString &name) { return tidyOptGetIdForName(name.toUtf8().constData()) != N_TIDY_OPTIONS; }

TTidyOptionKind OptionKind(const QString &name) {
  if (!IsKnownOption(name)) return TTidyOptionKind::Unknown;
  const TidyDocPtr doc = NewDoc();
  const TidyOption option = tidyGetOptionByName(Doc(doc), name.toUtf8().constData());
  if (!option) return TTidyOptionKind::Unknown;
  if (tidyOptGetType(option) == TidyBoolean) return TTidyOptionKind::Switch;
  // Tristate options ("auto", "preserve") are integers picked from a list: one that offers "yes" and "no" can be
  // ticked, and the dialog writes its other values back while the tick stays as it was.
  bool offersYes = false, offersNo = false;
  for (TidyIterator pick = tidyOptGetPickList(option); pick;) {
    const QString value = QString::fromUtf8(tidyOptGetNextPick(option, &pick));
    offersYes |= value == QLatin1String("yes");
    offersNo |= value == QLatin1String("no");
  }
  return offersYes && offersNo ? TTidyOptionKind::Switch : TTidyOptionKind::Other;
}

QString DefaultValue(const QString &name) {
  const TidyDocPtr doc = NewDoc();
  const TidyOptionId id = tidyOptGetIdForName(name.toUtf8().constData());
  if (id == N_TIDY_OPTIONS) return {};
  const TidyOption option = tidyGetOption(Doc(doc), id);
  switch (tidyOptGetType(option)) {
  case TidyBoolean:
    return tidyOptGetBool(Doc(doc), id) ? QStringLiteral("yes") : QStringLiteral("no");
  case TidyInteger:
    // libtidy keeps no text for numbers: a picked value is named by its pick list, others are numbers.
    if (tidyOptGetPickList(option))
      return QString::fromUtf8(tidyOptGetCurrPick(Doc(doc), id));
    return QString::number(tidyOptGetInt(Doc(doc), id));
  default:
    return QString::fromUtf8(tidyOptGetValue(Doc(doc), id));
  }
}

TTidyRunResult Run(const TTidyRunRequest &request, const QString &input) {
  TTidyRunResult result;
  TRunState state;
  state.report = request.Report;
  state.german = request.German;
  const TidyDocPtr docPtr = NewDoc();
  const TidyDoc doc = Doc(docPtr);
  tidySetAppData(doc, &state);
  tidySetMessageCallback(doc, MessageCallback);
  for (const auto &[name, value] : request.Settings)
    tidyOptParseValue(doc, name.toUtf8().constData(), value.toUtf8().constData());
  // The buffers are ours and always UTF-8, whatever the configuration names for files.
  tidySetCharEncoding(doc, "utf8");
  tidyOptSetBool(doc, TidyXhtmlOut, request.OutputMode == tomXhtml ? yes : no);
  tidyOptSetBool(doc, TidyXmlOut, request.OutputMode == tomXml ? yes : no);
  tidyOptSetBool(doc, TidyHtmlOut, request.OutputMode == tomAuto || request.OutputMode == tomHtml ? yes : no);

  int rc = tidyParseString(doc, input.toUtf8().constData());
  if (rc >= 0) rc = tidyCleanAndRepair(doc);
  if (rc >= 0) rc = tidyRunDiagnostics(doc);
  if (rc >= 0) {
    TidyBuffer buffer;
    tidyBufInit(&buffer);
    tidySaveBuffer(doc, &buffer);
    if (buffer.bp) result.Output = QString::fromUtf8(reinterpret_cast<const char *>(buffer.bp), int(buffer.size));
    tidyBufFree(&buffer);
  }
  tidyErrorSummary(doc);
  result.Errors = int(tidyErrorCount(doc));
  result.Warnings = int(tidyWarningCount(doc));
  result.Summary = state.summary;
  result.Done = rc >= 0 && !result.Output.isEmpty();
  return result;
}

const TTidyEngine kEngine = {IsKnownOption, OptionKind, DefaultValue, Run};

}  // namespace

extern "C" Q_DECL_EXPORT const TTidyEngine *hvTidyEngine() { return &kEngine; }
