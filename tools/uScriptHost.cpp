// The main window's user scripts: listing them in the menus and bars, running one, reporting its errors.
#include "tools/uScriptHost.h"

#include "app/uMain.h"

#include "documents/uChild.h"
#include "documents/uChildOpen.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "services/hvMultiLanguageSync.h"
#include "services/uHelpFunctions.h"
#include "services/uPaths.h"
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
constexpr int kScriptImage = 23;

bool IsScriptSuffix(const QString &suffix) { return suffix == QLatin1String("js") || suffix == QLatin1String("vb"); }

// A toolbar button's caption: names longer than 13 characters are cut to 10 and "...".
QString ButtonCaption(const QString &name) { return name.size() > 13 ? name.left(10) + QStringLiteral("...") : name; }

}  // namespace

TScriptHost &ScriptHost(TformMain &main) {
  if (auto *host = main.findChild<TScriptHost *>(QString(), Qt::FindDirectChildrenOnly))
    return *host;
  return *new TScriptHost(main);
}

TScriptHost::TScriptHost(TformMain &main) : QObject(&main), FMain(main) {}

// The last run's objects go with the host: the engine only borrows them.
TScriptHost::~TScriptHost() {
  delete FScriptApplication;
  delete FScriptDocument;
  delete FScriptSearch;
}

void TformMain::StartScriptEngine() { ScriptHost(*this).StartScriptEngine(); }

void TScriptHost::StartScriptEngine() {
  FScriptControl = new TScriptControl(this);
  FScriptControl->OnError = [this] { DoScriptError(); };
  for (QAction *action : {FMain.actionScript0, FMain.actionScript1, FMain.actionScript2, FMain.actionScript3,
                           FMain.actionScript4, FMain.actionScript5, FMain.actionScript6, FMain.actionScript7,
                           FMain.actionScript8, FMain.actionScript9})
    connect(action, &QAction::triggered, this, [this, action] { DoOpenScript(action); });
}

void TScriptHost::DoCreateScriptsList() {
  FScriptPaths.clear();
  FScriptCount = 0;
  // Sorted, because the numbered script commands bind by listing index.
  const QDir folder(UserDataPath(QStringLiteral("plugins/")));
  const QString language = FMain.multiLanguageSync ? FMain.multiLanguageSync->Language() : QString();
  const QIcon icon = FMain.imageList.Icon(kScriptImage);
  for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (!IsScriptSuffix(file.suffix().toLower()))
      continue;
    const QString base = file.fileName().chopped(file.suffix().size() + 1);
    const TPluginDescription description = PluginDescription(folder.path(), base, language);
    const QString name = description.Name;
    QString hint = description.Hint;
    if (hint.isEmpty())
      hint = FMain.GetString(QStringLiteral("ScriptOpen"), QStringLiteral("Script '%s' laden")).replace(QStringLiteral("%s"), name);

    const int index = FScriptCount;
    const auto make = [&](QWidget *place, const QString &caption, const QString &itemHint) {
      auto *item = new QAction(icon, EscapeAmpersands(caption, false), place);
      item->setToolTip(itemHint);
      item->setStatusTip(itemHint);
      FMain.SetActionTag(item, index);
      connect(item, &QAction::triggered, this, [this, item] { DoOpenScript(item); });
      return item;
    };
    QAction *menuItem = make(FMain.menuExtrasScripts, name, hint);
    menuItem->setProperty("GroupIndex", kScriptMenuGroup);
    FMain.menuExtrasScripts->addAction(menuItem);
    FMain.barExtrasPlugins->menu()->addAction(make(FMain.barExtrasPlugins->menu(), name, hint));
    QAction *button = make(FMain.barScripts, ButtonCaption(name), name + QStringLiteral(": \r\n") + hint);
    FMain.barScripts->addAction(button);
    if (auto *widget = qobject_cast<QToolButton *>(FMain.barScripts->widgetForAction(button)))
      widget->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (FMain.FMenuStyle > 0)
      FMain.FitRibbonItem(FMain.barScripts, button);

    FScriptPaths << file.absoluteFilePath();
    ++FScriptCount;
  }
  TformChild *child = ActiveChild(FMain);
  const bool codeShown = child && !child->NotesShown();
  for (QAction *item : FMain.barScripts->actions())
    item->setEnabled(codeShown);
}

void TScriptHost::DoOpenScript(QAction *item) {
  TformChild *child = TakeActiveChild(FMain);
  if (!child || !item || child->NotesShown())
    return;
  // Each run replaces the engine; the one a running script uses must stay (a script's dialog
  // leaves the menus open to a second run).
  if (FScriptControl && FScriptControl->Running())
    return;
  const bool numbered = FMain.ActionCategory(item) == QLatin1String("script");
  const int index = numbered ? FMain.ActionTag(item) - 1 : FMain.ActionTag(item);
  if (index < 0 || index >= FScriptCount || !QFileInfo(FScriptPaths[index]).isFile())
    return;
  FScriptFile = FScriptPaths[index];
  const QString suffix = QFileInfo(FScriptFile).suffix().toLower();
  if (!IsScriptSuffix(suffix))
    return;
  const QString warning = FMain.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (!FScriptControl) {
    ShowMessageBox(&FMain,
                   FMain.GetString(QStringLiteral("ScriptError"),
                             QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$Evtl. ist ein Problem "
                                            "beim Erstellen des Controls aufgetreten, mögliche Ursachen dafür können die "
                                            "Windows-Version oder die vorhandenen Benutzerrechte sein!")),
                   warning, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!FScriptControl->Language().isEmpty())
    FScriptControl->Reset();
  FScriptControl->SetSitehWnd(&FMain);
  FScriptControl->SetLanguage(suffix == QLatin1String("js") ? QStringLiteral("JScript") : QStringLiteral("VBScript"));
  delete FScriptApplication;
  delete FScriptDocument;
  delete FScriptSearch;
  FScriptApplication = new TActiveScriptApplication(FMain);
  FScriptDocument = new TActiveScriptDocument(FMain);
  FScriptSearch = new TActiveScriptSearch(FMain);
  FScriptControl->AddObject(QStringLiteral("application"), FScriptApplication, true);
  FScriptControl->AddObject(QStringLiteral("document"), FScriptDocument, true);
  FScriptControl->AddObject(QStringLiteral("search"), FScriptSearch, true);

  QStringList lines;
  ReadProgramLines(FScriptFile, lines);
  QString text;
  for (const QString &line : lines)
    text += line + QStringLiteral("\r\n");
  QPointer<QAction> started = numbered ? nullptr : item;
  if (started)
    started->setEnabled(false);
  FScriptControl->RunningTexts.Caption = FMain.GetString(QStringLiteral("ScriptRunningTitle"), QStringLiteral("Script läuft"));
  FScriptControl->RunningTexts.Text = FMain.GetString(
      QStringLiteral("ScriptRunning"),
      QStringLiteral("Das Script '%s' läuft noch.$line_break$Mit „Abbrechen“ wird es beendet.")).replace(QStringLiteral("%s"), QFileInfo(FScriptFile).fileName());
  FScriptControl->RunningTexts.Cancel = FMain.GetString(QStringLiteral("ScriptRunningCancel"), QStringLiteral("&Abbrechen"));
  if (FScriptControl->LanguageRuns())
    FScriptControl->ExecuteStatement(text);
  else
    ShowMessageBox(&FMain,
                   FMain.GetString(QStringLiteral("ScriptVBScript"),
                             QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$VBScript wird auf "
                                            "diesem System nicht unterstützt.")),
                   warning, MB_OK | MB_ICONWARNING);
  if (started)
    started->setEnabled(true);
}

void TScriptHost::DoScriptError() {
  if (!FScriptControl)
    return;
  const QString warning = FMain.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung"));
  if (FScriptControl->LastEnd() == TScriptEnd::MemoryCeiling) {
    ShowMessageBox(&FMain,
                   FMain.GetString(QStringLiteral("ScriptMemoryCeiling"),
                                   QStringLiteral("Das Script wurde beendet, weil es mehr als %d MB Speicher brauchte.$line_break$"
                                                  "Was es bis dahin am Dokument geändert hat, bleibt erhalten."))
                       .replace(QStringLiteral("%d"), QString::number(FScriptControl->MemoryCeiling() >> 20)),
                   warning, MB_OK | MB_ICONWARNING);
    FScriptControl->Error().Clear();
    return;
  }
  if (FScriptControl->Error().Line() <= 0)
    return;
  const QString text = FMain.GetString(QStringLiteral("ScriptErrorMessage"),
                                 QStringLiteral("Das Script konnte nicht ausgeführt werden.$line_break$$line_break$"
                                                "Fehlermeldung des Scriptes:$line_break$Line: %d$line_break$%s"))
                           .replace(QStringLiteral("%d"), QString::number(FScriptControl->Error().Line()))
                           .replace(QStringLiteral("%s"), FScriptControl->Error().Description());
  ShowMessageBox(&FMain, text, warning, MB_OK | MB_ICONWARNING);
  FScriptControl->Error().Clear();
}
