// The HTML, PHP and CSS optimisers and their settings dialogs.
#include "webtools/ChecksController.h"

#include "documents/uChild.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/FileHelpers.h"
#include "services/ProcessRunner.h"
#include "services/WindowHelpers.h"
#include "services/uPaths.h"
#include "webtools/uHTMLOptimizeOptions.h"
#include "webtools/uOptimizeOptions.h"
#include "webtools/uOptimizeProtect.h"
#include "webtools/uTidy.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <functional>

namespace {

QString TidyConfigFile() { return UserDataDir() + QStringLiteral("data/tidy.dat"); }

QStringList TidyConfigLines() {
  QStringList lines;
  ReadProgramLines(TidyConfigFile(), lines);
  return lines;
}

// Whether the configuration file itself asks libtidy to keep entities as written.
bool ConfigKeepsEntities(const QStringList &lines) {
  bool keep = false;
  for (const QString &line : lines) {
    const auto [name, value] = SplitTidyConfigLine(line);
    if (name == QLatin1String("preserve-entities"))
      keep = value == QLatin1String("yes");
  }
  return keep;
}

// An optimiser result that would lose a part of the input is not taken; `what` names the first such part.
void ShowOptimizeRefused(TChecksController &checks, const QString &what) {
  const QString text = checks.GetString(QStringLiteral("OptimizeConstructLost"),
                                      QStringLiteral("Die Optimierung wurde nicht übernommen, weil sie %1 verändert "
                                                     "oder entfernt hätte. Der Text bleibt unverändert."));
  ShowMessageBox(checks.Host().FrameWindow(), text.arg(what),
                 checks.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                 MB_OK | MB_ICONWARNING);
}

}  // namespace

void TChecksController::ReadTidyOutputMode() {
  FTidyOutputMode = TidyOutputTypeOfLines(TidyConfigLines());
  tidyHtml->SetOutputMode(TTidyOutputMode(FTidyOutputMode));
  tidyProgram->SetOutputMode(TTidyOutputMode(FTidyOutputMode));
}

bool TChecksController::ReadTidyIndent() const { return TidyIndentOfLines(TidyConfigLines()); }

void TChecksController::DoOptimizeHTML() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child || child->NotesShown())
    return;
  TCustomSrcEdit *view = child->srcEdit;
  const QString tabWidth = QString::number(view->TabWidth());
  const bool indent = ReadTidyIndent();
  tidyProgram->SetOption(QStringLiteral("indent-spaces"), indent ? tabWidth : QStringLiteral("0"));
  tidyProgram->SetOption(QStringLiteral("indent"), indent ? QStringLiteral("auto") : QStringLiteral("no"));
  tidyProgram->SetOption(QStringLiteral("tab-size"), tabWidth);
  tidyProgram->SetOption(QStringLiteral("output-bom"), QStringLiteral("no"));
  tidyProgram->SetOption(QStringLiteral("markup"), QStringLiteral("yes"));

  const bool selection = view->SelAvail();
  const QString document = view->Text();
  const int firstLine = selection ? view->BlockBegin().Line : 1;
  QString bodyOnly;
  QString input;
  if (selection) {
    input = view->SelText();
    const bool wholePage = input.contains(QLatin1String("<body")) && input.contains(QLatin1String("<html"));
    bodyOnly = tidyProgram->Option(QStringLiteral("show-body-only"));
    tidyProgram->SetOption(QStringLiteral("show-body-only"), wholePage ? QStringLiteral("no") : QStringLiteral("yes"));
  } else {
    input = view->Text();
    view->SelectAll();
  }
  // Entities become characters only where the page's declared encoding can hold them; a page without a
  // declaration may be saved in any encoding.
  tidyProgram->SetOption(QStringLiteral("preserve-entities"),
                         ConfigKeepsEntities(TidyConfigLines()) || !DeclaredEncodingHoldsEntities(document, input)
                             ? QStringLiteral("yes")
                             : QStringLiteral("no"));
  const bool hadDeclaration = input.contains(QLatin1String("<?xml"));
  // libtidy never sees PHP code (nor a declared charset): each block comes back as it was written.
  const TProtectedText kept = ProtectHtmlServerCode(input);
  QString output;
  tidyProgram->Execute(kept.Text, &output);
  if (!hadDeclaration && output.contains(QLatin1String("<?xml"))) {
    static const QRegularExpression declaration(QStringLiteral("(<\\?xml[^>]*\\?>)"));
    output.remove(declaration);
  }
  output = output.trimmed();
  int lost = 0;
  if (!output.isEmpty() && !RestoreKeptPieces(kept, output, &lost)) {
    const TKeptPiece &piece = kept.Pieces.at(lost);
    const int line = firstLine + LineOfPosition(input, piece.Start) - 1;
    ShowOptimizeRefused(*this, piece.Text.startsWith(QLatin1String("<?"))
                                   ? QStringLiteral("den PHP-Code in Zeile %1").arg(line)
                                   : QStringLiteral("die Zeichensatz-Angabe in Zeile %1").arg(line));
    output.clear();
  }
  if (!output.isEmpty())
    view->SetSelText(output);
  if (selection)
    tidyProgram->SetOption(QStringLiteral("show-body-only"), bodyOnly);
}

void TChecksController::DoCheckHTMLOptimizeOptions() {
  TformHTMLOptimizeOptions dialog(FHost.FrameWindow());
  dialog.SetSettings(ReadHtmlOptimizeSettings(TidyConfigLines()));
  if (dialog.Execute() != 1)
    return;
  QString error;
  if (!WriteProgramLines(TidyConfigFile(), WriteHtmlOptimizeSettings(dialog.Settings()), &error))
    ShowMessageBox(FHost.FrameWindow(), error, GetString(QStringLiteral("TitleError"), QStringLiteral("Fehler")), MB_OK | MB_ICONERROR);
  LoadTidyConfiguration();
}

namespace {

// What an optimiser hides from its program and checks afterwards; the PHP optimiser needs none.
struct TOptimizerGuard {
  std::function<TProtectedText(const QString &)> Protect;
  // The construct of the input that the result lost, empty when the result may replace the input.
  std::function<QString(const QString &input, const QString &result)> FirstLost;
};

// Both optimisers: the input (the selection, else the whole text, then selected) goes through a temporary file
// made for this run alone; the program's standard output replaces the input only after a run that ended with exit
// code 0 and, with a guard, only when every kept piece came back and nothing of the input was lost.
bool RunGuardedOptimizer(TChecksController &checks, const QString &program, const QStringList &switchesBeforeFile,
                         const QStringList &switchesAfterFile, bool tabsToSpaces, const TOptimizerGuard *guard) {
  auto *child = dynamic_cast<TformChild *>(checks.Host().CommandDocument());
  if (!child || child->NotesShown())
    return false;
  if (!checks.FOptimizeTempFile.isEmpty() && QFileInfo::exists(checks.FOptimizeTempFile)) {
    QFile::remove(checks.FOptimizeTempFile);
    checks.FOptimizeTempFile.clear();
  }
  TProcessRunState &process = ProcessRunState();
  if (process.FProcessRunning) {
    process.FProcessAbort = true;
    return false;
  }
  process.FProcessAbort = false;

  TCustomSrcEdit *view = child->GetActiveEditor();
  if (!view->SelAvail())
    view->SelectAll();
  const int firstLine = view->BlockBegin().Line;
  QString input = view->SelText();
  input.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  input.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const TProtectedText kept = guard ? guard->Protect(input) : TProtectedText{input, {}};

  const QString folder = UserDataDir() + QStringLiteral("tmp");
  QDir().mkpath(folder);
  QTemporaryFile file(folder + QStringLiteral("/optimize_XXXXXX.tmp"));
  file.setAutoRemove(false);
  if (!file.open())
    return false;
  checks.FOptimizeTempFile = file.fileName();
  const QByteArray bytes = kept.Text.toUtf8();
  const bool written = file.write(bytes) == bytes.size();
  file.close();
  if (!written)
    return false;

  QStringList lines;
  int exitCode = -1;
  if (!RunProcessCaptureOutput(QFileInfo(program).absolutePath(), program,
                               switchesBeforeFile + QStringList{checks.FOptimizeTempFile} + switchesAfterFile, lines,
                               exitCode, nullptr, TProcessOutput::StandardOnly) ||
      exitCode != 0)
    return false;
  QString output = lines.join(QStringLiteral("\r\n"));
  if (guard) {
    int lostPiece = 0;
    QString lost;
    if (!RestoreKeptPieces(kept, output, &lostPiece))
      lost = QStringLiteral("den Abschnitt in Zeile %1")
                 .arg(firstLine + LineOfPosition(input, kept.Pieces.at(lostPiece).Start) - 1);
    else
      lost = guard->FirstLost(input, output);
    if (!lost.isEmpty()) {
      ShowOptimizeRefused(checks, lost);
      return false;
    }
  }
  if (tabsToSpaces)
    output.replace(QLatin1Char('\t'), QString(view->TabWidth(), QLatin1Char(' ')));
  view->SetSelText(output);
  return true;
}

}  // namespace

bool TChecksController::RunOptimizer(const QString &program, const QStringList &switchesBeforeFile,
                             const QStringList &switchesAfterFile, bool tabsToSpaces) {
  return RunGuardedOptimizer(*this, program, switchesBeforeFile, switchesAfterFile, tabsToSpaces, nullptr);
}

void TChecksController::DoOptimizePHP() {
  if (!FHost.CommandDocument())
    return;
  const QString program = ExpandPathFromProgramDir(FOptimizerSettings.PhpCodeBeautifier);
  if (FOptimizerSettings.PhpCodeBeautifier.isEmpty() || !QFileInfo(program).isFile()) {
    ShowErrorWithHelp(
        GetString(QStringLiteral("PHPCBExecutableNotFound"),
                  QStringLiteral("Die phpCodeBeautifier-Anwendungsdatei wurde nicht gefunden.$line_break$Bitte wählen "
                                 "Sie in den Optionen (Assistenten & Hilfen) die passende Datei.$line_break$"
                                 "$line_break$Nähere Informationen zur Behebung des Problems finden Sie in der "
                                 "Hilfe in der FAQ.")),
        QStringLiteral("file_phpcb"));
    return;
  }
  TCustomSrcEdit *view = CurrentChild->GetActiveEditor();
  RunOptimizer(program, PhpOptimizeArguments(FOptimizerSettings.PhpSwitches, FOptimizerSettings.PhpAlignPos, view->TabWidth()), {}, false);
}

void TChecksController::DoOptimizeCSS() {
  auto *child = dynamic_cast<TformChild *>(FHost.CommandDocument());
  if (!child)
    return;
  // A missing csstidy fails in the runner like any program that cannot start: the text stays.
  QString program = QStandardPaths::findExecutable(QStringLiteral("csstidy"));
  if (program.isEmpty())
    program = ProgramDir() + QStringLiteral("csstidy");
  // csstidy knows no media queries, calc(), custom properties or newer selectors: what it would break passes it
  // by unchanged, and a result that lost a rule anyway is refused.
  const TOptimizerGuard guard{ProtectCss, FirstLostCssConstruct};
  RunGuardedOptimizer(*this, program, {}, CssOptimizeArguments(FOptimizerSettings.CssSwitches, FOptimizerSettings.CssCompression),
                      child->GetActiveEditor()->Options() & eoTabsToSpaces, &guard);
}

void TChecksController::DoCheckPHPOptimizeOptions() {
  TformPHPOptimizeOptions dialog(FHost.FrameWindow());
  dialog.SetChoices(FOptimizerSettings.PhpSwitches, FOptimizerSettings.PhpAlignPos);
  if (dialog.Execute() == 1)
    dialog.GetChoices(FOptimizerSettings.PhpSwitches, FOptimizerSettings.PhpAlignPos);
}

void TChecksController::DoCheckCSSOptimizeOptions() {
  TformCSSOptimizeOptions dialog(FHost.FrameWindow());
  dialog.SetChoices(FOptimizerSettings.CssSwitches, FOptimizerSettings.CssCompression);
  if (dialog.Execute() == 1)
    dialog.GetChoices(FOptimizerSettings.CssSwitches, FOptimizerSettings.CssCompression);
}
