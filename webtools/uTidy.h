// The tidy component: a binding of libtidy that the HTML check and the HTML optimiser each own one of.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// Output types of the tidy configuration; order matches comboBoxType of the optimiser options.
enum TTidyOutputMode : int { tomAuto = 0, tomHtml = 1, tomXhtml = 2, tomXml = 3 };

// How the options dialog may show a libtidy option: Switch as a tick (Boolean, or a pick list offering yes and no).
enum class TTidyOptionKind { Unknown, Switch, Other };

// One libtidy configuration plus the options set in code; every run starts from a fresh document with both applied.
class TTidy {
public:
  // Level 0 info, 1 warning, 2 configuration, 3 access, 4 error, 5 bad document, 6 fatal.
  using TReportEvent = std::function<void(int level, int line, int column, const QString &message)>;

  // Reads "name: value" lines; names libtidy does not know are skipped without a word.
  void LoadConfigFile(const QString &fileName);
  void SetConfigLines(const QStringList &lines);
  // Options set in code override the file's; `value` is written as in the file ("yes", "auto", "4").
  void SetOption(const QString &name, const QString &value);
  // The value a run would use: set in code, else from the file, else libtidy's default.
  QString Option(const QString &name) const;
  void SetOutputMode(TTidyOutputMode mode) { FOutputMode = mode; }
  // The language of the messages: "de" (the default) gives German texts where we have them, any other libtidy's own.
  void SetMessageLanguage(const QString &language) { FMessageLanguage = language; }
  TTidyOutputMode OutputMode() const { return FOutputMode; }

  // Parses, cleans and repairs, runs the diagnostics and produces the output (UTF-8 in, UTF-8 out).
  // Returns false when libtidy gave up (a fatal error or no output).
  bool Execute(const QString &input, QString *output = nullptr);

  int ErrorCount() const { return FErrorCount; }
  int WarningCount() const { return FWarningCount; }
  // libtidy's own summary of the last run.
  QString ErrorSummary() const { return FErrorSummary; }

  TReportEvent OnReport;

  static TTidyOptionKind OptionKind(const QString &name);
  static bool IsKnownOption(const QString &name);

private:
  QList<QPair<QString, QString>> FConfig;
  QList<QPair<QString, QString>> FOverrides;
  TTidyOutputMode FOutputMode = tomAuto;
  QString FMessageLanguage = QStringLiteral("de");
  int FErrorCount = 0;
  int FWarningCount = 0;
  QString FErrorSummary;
};

// The name and value of a "name: value" line of the tidy configuration, both trimmed; no ":" gives an empty name.
QPair<QString, QString> SplitTidyConfigLine(const QString &line);
