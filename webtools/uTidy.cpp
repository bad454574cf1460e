// The tidy component: configuration and one run per call through libtidy, which is bound in the
// library halvetra_tidy (webtools/TidyEngine.h) and loaded when first needed.
#include "webtools/uTidy.h"

#include "platform/shell/OwnLibraries.h"
#include "platform/text/ProgramFiles.h"
#include "webtools/TidyEngine.h"

namespace {

// Where this program's default differs from libtidy's; the configuration file may still say otherwise.
// Empty elements (icon <i> and <span>, menu <button>, <label>) carry styling and scripts: they go only on request.
const std::pair<const char *, const char *> kProgramDefaults[] = {{"drop-empty-elements", "no"}};

// The engine of the tidy library, loaded when first needed; null when it cannot be loaded, with the
// reason in `error`.
const TTidyEngine *LoadedTidyEngine(QString *error = nullptr) {
  static const TTidyEngine *engine = nullptr;
  if (!engine)
    if (auto entry = reinterpret_cast<TTidyEngineEntry>(
            OwnLibraryEntry(QStringLiteral("halvetra_tidy"), kTidyLibraryEntry, error)))
      engine = entry();
  return engine;
}

}  // namespace

QPair<QString, QString> SplitTidyConfigLine(const QString &line) {
  const int colon = line.indexOf(QLatin1Char(':'));
  if (colon < 0) return {};
  return {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()};
}

bool TTidy::IsKnownOption(const QString &name) {
  const TTidyEngine *engine = LoadedTidyEngine();
  return engine && engine->IsKnownOption(name);
}

TTidyOptionKind TTidy::OptionKind(const QString &name) {
  const TTidyEngine *engine = LoadedTidyEngine();
  return engine ? engine->OptionKind(name) : TTidyOptionKind::Unknown;
}

void TTidy::LoadConfigFile(const QString &fileName) {
  QStringList lines;
  ReadProgramLines(fileName, lines);
  SetConfigLines(lines);
}

// Names libtidy does not know are passed over where the configuration is used, so that reading it
// needs no libtidy.
void TTidy::SetConfigLines(const QStringList &lines) {
  FConfig.clear();
  for (const QString &line : lines) {
    const auto [name, value] = SplitTidyConfigLine(line);
    if (!name.isEmpty()) FConfig.append({name, value});
  }
}

void TTidy::SetOption(const QString &name, const QString &value) {
  for (auto &entry : FOverrides)
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  FOverrides.append({name, value});
}

QString TTidy::Option(const QString &name) const {
  for (auto it = FOverrides.crbegin(); it != FOverrides.crend(); ++it)
    if (it->first == name) return it->second;
  const TTidyEngine *engine = LoadedTidyEngine();
  if (!engine || !engine->IsKnownOption(name)) return {};
  for (auto it = FConfig.crbegin(); it != FConfig.crend(); ++it)
    if (it->first == name) return it->second;
  for (const auto &[option, value] : kProgramDefaults)
    if (name == QLatin1String(option)) return QString::fromLatin1(value);
  return engine->DefaultValue(name);
}

bool TTidy::Execute(const QString &input, QString *output) {
  FErrorCount = FWarningCount = 0;
  FErrorSummary.clear();
  if (output) output->clear();
  QString why;
  const TTidyEngine *engine = LoadedTidyEngine(&why);
  if (!engine) {
    FErrorSummary = QStringLiteral("Die Tidy-Komponente konnte nicht geladen werden: ") + why;
    if (OnReport) OnReport(6, 0, 0, FErrorSummary);
    return false;
  }
  TTidyRunRequest request;
  for (const auto &[name, value] : kProgramDefaults)
    request.Settings.append({QString::fromLatin1(name), QString::fromLatin1(value)});
  for (const auto &setting : FConfig)
    if (engine->IsKnownOption(setting.first)) request.Settings.append(setting);
  request.Settings.append(FOverrides);
  request.OutputMode = FOutputMode;
  request.German = FMessageLanguage == QLatin1String("de");
  request.Report = &OnReport;
  const TTidyRunResult result = engine->Run(request, input);
  FErrorCount = result.Errors;
  FWarningCount = result.Warnings;
  FErrorSummary = result.Summary;
  if (output) *output = result.Output;
  return result.Done;
}
