// The user scripts: listing them in the menus and bars, running one, reporting its errors.
#include "tools/uScriptHost.h"

#include "documents/uChild.h"
#include "platform/shell/ImageLists.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/uPaths.h"
#include "tools/ScriptAutomation.h"
#include "tools/ScriptControl.h"
#include "tools/uActiveScript.h"
#include "tools/uPlugins.h"

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The shortcut editor tells script items of the scripts menu by this.
constexpr int kScriptMenuGroup = 2;
// One icon from FPlaces.Images serves the menu item, the drop-down item and the toolbar button of
// a script.
constexpr int kScriptImage = 23;

// The comparison is case-sensitive, so DoOpenScript lowers the suffix before asking: a file ending
// in .JS passes there as "js".
bool IsScriptSuffix(const QString &suffix) { return suffix == QLatin1String("js") || suffix == QLatin1String("vb"); }

// A toolbar button's caption: names longer than 13 characters are cut to 10 and "...".
QString ButtonCaption(const QString &name) { return name.size() > 13 ? name.left(10) + QStringLiteral("...") : name; }

}  // namespace

// The frame and the program are kept by reference and must outlive the host. The places are
// copied, so their pointers have to be filled in before this call; a later change in the caller's
// struct is not seen here.
TScriptHost::TScriptHost(TFrameHost &frame, TScriptAutomation &program, const TPluginPlaces &places, QObject *parent)
    : QObject(parent), FFrame(frame), FProgram(program), FPlaces(places) {}

// The last run's objects go with the host: the engine only borrows them.
TScriptHost::~TScriptHost() {
  // Before the first run all three are null, which delete accepts.
  delete FScriptApplication;
  delete FScriptDocument;
  delete FScriptSearch;
}

// To be called once: a second call would connect the numbered commands again, and one keystroke
// would then start two runs. Each connection passes its own action on, because DoOpenScript works
// out the script from the action alone.
void TScriptHost::StartScriptEngine() {
  FScriptControl = new TScriptControl(this);
  FScriptControl->OnError = [this] { DoScriptError(); };
  for (QAction *action : FPlaces.ScriptCommands)
    connect(action, &QAction::triggered, this, [this, action] { DoOpenScript(action); });
}

// Rebuilds the path list and the items together. A script's position in FScriptPaths is the tag of
// its three items, so the third script has tag 2 there, while the numbered command that reaches it
// has tag 3.
void TScriptHost::DoCreateScriptsList() {
  FScriptPaths.clear();
  FScriptCount = 0;
  const QString folder = UserDataPath(QStringLiteral("plugins/"));
  const QString hintFormat = FFrame.GetString(QStringLiteral("ScriptOpen"), QStringLiteral("Script '%s' laden"));
  const QIcon icon = FPlaces.Images->Icon(kScriptImage);
  for (const TListedPlugin &script : ListedPlugins(folder, FProgram.Language(), IsScriptSuffix, hintFormat)) {
    const int index = FScriptCount;
    // Each place gets an action of its own, because caption and hint differ between them and
    // DoOpenScript disables just the one that was clicked.
    const auto make = [&](QWidget *place, const QString &caption, const QString &itemHint) {
      QAction *item = ListedPluginAction(place, icon, caption, itemHint, index);
      connect(item, &QAction::triggered, this, [this, item] { DoOpenScript(item); });
      return item;
    };
    QAction *menuItem = make(FPlaces.MenuExtrasScripts, script.Name, script.Hint);
    menuItem->setProperty("GroupIndex", kScriptMenuGroup);
    FPlaces.MenuExtrasScripts->addAction(menuItem);
    FPlaces.BarExtrasPlugins->menu()->addAction(make(FPlaces.BarExtrasPlugins->menu(), script.Name, script.Hint));
    // The caption may be cut, so the hint starts with the full name: ConvertTabsToSpaces shows as
    // "ConvertTab..." on the button, while a name of exactly 13 characters stays whole.
    QAction *button =
        make(FPlaces.BarScripts, ButtonCaption(script.Name), script.Name + QStringLiteral(": \r\n") + script.Hint);
    FPlaces.BarScripts->addAction(button);
    // The toolbar makes the button widget when the action is added, so the style can only be set
    // after addAction.
    if (auto *widget = qobject_cast<QToolButton *>(FPlaces.BarScripts->widgetForAction(button)))
      widget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (FFrame.RibbonShown())
      FFrame.FitRibbonItem(FPlaces.BarScripts, button);

    // Path and count must grow together: DoOpenScript checks the index against FScriptCount and
    // then reads FScriptPaths with it.
    FScriptPaths << script.Path;
    ++FScriptCount;
  }
  // Scripts need a document whose code is showing. Only the toolbar buttons are set here; for the
  // other items DoOpenScript makes the same test when they are clicked.
  TformChild *child = FProgram.ActiveChild();
  const bool codeShown = child && !child->NotesShown();
  for (QAction *item : FPlaces.BarScripts->actions())
    item->setEnabled(codeShown);
}

// Resolves the item to a file, readies the control, gives it fresh script objects and runs the
// text. Failed preconditions such as no document or a running script end silently; a missing
// control, engine or language is told in a message box. Errors of the script itself arrive through
// OnError in DoScriptError.
void TScriptHost::DoOpenScript(QAction *item) {
  TformChild *child = FProgram.TakeActiveChild();
  if (!child || !item || child->NotesShown())
    return;
  // Each run replaces the engine; the one a running script uses must stay (a script's dialog
  // leaves the menus open to a second run).
  if (FScriptControl && FScriptControl->Running())
    return;
  // Numbered commands count from 1 and listed items from 0, so command tag 1 and item tag 0 both
  // give index 0.
  const bool numbered = CommandCategory(item) == QLatin1String("script");
  const int index = numbered ? CommandTag(item) - 1 : CommandTag(item);
  // A numbered command can point past the listing: with three scripts, tag 8 gives index 7 and
  // nothing happens. The file is checked again because it may have gone since the listing was
  // made.
  if (index < 0 || index >= FScriptCount || !QFileInfo(FScriptPaths[index]).isFile())
    return;
  FScriptFile = FScriptPaths[index];
  const QString suffix = QFileInfo(FScriptFile).suffix().toLower();
  if (!IsScriptSuffix(suffix))
    return;
  const QString warning = FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  // Listed items are connected without the control, so they can be clicked before
  // StartScriptEngine has run.
  if (!FScriptControl) {
    ShowMessageBox(FProgram.AutomationWindow(),
                   FFrame.GetString(QStringLiteral("ScriptError"),
                             QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$Evtl. ist ein Problem "
                                            "beim Erstellen des Controls aufgetreten, mögliche Ursachen dafür können die "
                                            "Windows-Version oder die vorhandenen Benutzerrechte sein!")),
                   warning, MB_OK | MB_ICONWARNING);
    return;
  }
  // The JavaScript engine is loaded when the first script runs.
  QString why;
  // Only js needs this load; whether VBScript can run is asked further down through LanguageRuns.
  if (suffix == QLatin1String("js") && !FScriptControl->LoadEngine(&why)) {
    ShowMessageBox(FProgram.AutomationWindow(),
                   FFrame.GetString(QStringLiteral("ScriptLibraryMissing"),
                                    QStringLiteral("Die Script-Komponente konnte nicht geladen werden, Scripte "
                                                   "stehen nicht zur Verfügung.")) +
                       QStringLiteral("\r\n\r\n") + why,
                   warning, MB_OK | MB_ICONWARNING);
    return;
  }
  // A language is set only once a run has got this far before. Reset has to come ahead of the
  // deletes below, since the engine still borrows the objects of that run.
  if (!FScriptControl->Language().isEmpty())
    FScriptControl->Reset();
  FScriptControl->SetSitehWnd(FProgram.AutomationWindow());
  FScriptControl->SetLanguage(suffix == QLatin1String("js") ? QStringLiteral("JScript") : QStringLiteral("VBScript"));
  delete FScriptApplication;
  delete FScriptDocument;
  delete FScriptSearch;
  FScriptApplication = new TActiveScriptApplication(*this);
  FScriptDocument = new TActiveScriptDocument(*this);
  FScriptSearch = new TActiveScriptSearch(*this);
  FScriptControl->AddObject(QStringLiteral("application"), FScriptApplication, true);
  FScriptControl->AddObject(QStringLiteral("document"), FScriptDocument, true);
  FScriptControl->AddObject(QStringLiteral("search"), FScriptSearch, true);

  QStringList lines;
  ReadProgramLines(FScriptFile, lines);
  QString text;
  for (const QString &line : lines)
    text += line + QStringLiteral("\r\n");
  // The list may be rebuilt while the script runs, which deletes the item; the QPointer then turns
  // null and the re-enabling is skipped. Numbered commands are not disabled, the Running check
  // above covers them.
  QPointer<QAction> started = numbered ? nullptr : item;
  if (started)
    started->setEnabled(false);
  FScriptControl->RunningTexts.Caption = FFrame.GetString(QStringLiteral("ScriptRunningTitle"), QStringLiteral("Script läuft"));
  FScriptControl->RunningTexts.Text = FFrame.GetString(
      QStringLiteral("ScriptRunning"),
      QStringLiteral("Das Script '%s' läuft noch.$line_break$Mit „Abbrechen“ wird es beendet.")).replace(QStringLiteral("%s"), QFileInfo(FScriptFile).fileName());
  FScriptControl->RunningTexts.Cancel = FFrame.GetString(QStringLiteral("ScriptRunningCancel"), QStringLiteral("&Abbrechen"));
  if (FScriptControl->LanguageRuns())
    FScriptControl->ExecuteStatement(text);
  else
    ShowMessageBox(FProgram.AutomationWindow(),
                   FFrame.GetString(QStringLiteral("ScriptVBScript"),
                             QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$VBScript wird auf "
                                            "diesem System nicht unterstützt.")),
                   warning, MB_OK | MB_ICONWARNING);
  if (started)
    started->setEnabled(true);
}

// Shows at most one message per call, with the memory ceiling tested first because it has its own
// text. The error is cleared after its message, so the same one is not reported twice.
void TScriptHost::DoScriptError() {
  if (!FScriptControl)
    return;
  const QString warning = FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (FScriptControl->LastEnd() == TScriptEnd::MemoryCeiling) {
    // The shift by 20 turns bytes into the megabytes of the message: 268435456 becomes 256.
    ShowMessageBox(FProgram.AutomationWindow(),
                   FFrame.GetString(QStringLiteral("ScriptMemoryCeiling"),
                                   QStringLiteral("Das Script wurde beendet, weil es mehr als %d MB Speicher brauchte.$line_break$"
                                                  "Was es bis dahin am Dokument geändert hat, bleibt erhalten."))
                       .replace(QStringLiteral("%d"), QString::number(FScriptControl->MemoryCeiling() >> 20)),
                   warning, MB_OK | MB_ICONWARNING);
    FScriptControl->Error().Clear();
    return;
  }
  // Without a line number of at least 1 there is no script error to show.
  if (FScriptControl->Error().Line() <= 0)
    return;
  // The line number goes in before the description; the other way round, a "%d" inside the
  // description would be replaced by the line number too.
  const QString text = FFrame.GetString(QStringLiteral("ScriptErrorMessage"),
                                 QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$$line_break$"
                                                "Fehlermeldung des Scriptes:$line_break$Line: %d$line_break$%s"))
                           .replace(QStringLiteral("%d"), QString::number(FScriptControl->Error().Line()))
                           .replace(QStringLiteral("%s"), FScriptControl->Error().Description());
  ShowMessageBox(FProgram.AutomationWindow(), text, warning, MB_OK | MB_ICONWARNING);
  FScriptControl->Error().Clear();
}
