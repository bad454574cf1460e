// The plug-ins: listing them in the menus and bars, running one, and the program's answers to them.
#include "tools/PluginsController.h"

#include "documents/uChild.h"
#include "editor/SrcEdit.h"
#include "platform/shell/ImageLists.h"
#include "platform/text/CommaText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "plugins/plugin_api.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/hvMultiLanguage.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "tools/ScriptAutomation.h"
#include "tools/uHostAnswers.h"
#include "tools/uPluginHost.h"
#include "tools/uPlugins.h"
#include "tools/uScriptHost.h"
#include "workspace/uProjectInfo.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

namespace {

// The shortcut editor tells plug-in items of the Extras menu from script items by this.
constexpr int kPluginMenuGroup = 1;
constexpr int kGenericPluginImage = 23;
// The Extras menu's own items at its head and tail. Relisting removes and inserts strictly between
// them, so a change to the fixed items of that menu must change these counts too.
constexpr int kFixedLeadingExtras = 10;
constexpr int kFixedTrailingExtras = 4;

// An empty folder stays empty, because "/" would name the root directory. "/a/b" becomes "/a/b/",
// and "/a/b/" is left as it is.
QString WithSlash(const QString &folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The program as a plug-in sees it; every call works on the document active at that moment.
class TProgramPluginSite final : public TPluginSite {
public:
  explicit TProgramPluginSite(TScriptAutomation &program) : FProgram(program) {}

  void *MainHandle() override { return FProgram.AutomationWindow(); }

  QByteArray DocumentText(int32_t &selStart, int32_t &selLength) override {
    // Both outputs are set before the editor is looked up, so without a document the plug-in gets
    // an empty text with an empty selection at 0.
    selStart = selLength = 0;
    TCustomSrcEdit *editor = Editor();
    return editor ? PluginDocumentText(*editor, selStart, selLength) : QByteArray();
  }

  void ApplyResult(int32_t type, const QByteArray &text) override {
    // The editor is looked up again here, not kept from DocumentText; without one the result is
    // dropped.
    if (TCustomSrcEdit *editor = Editor())
      ApplyPluginResult(*editor, type, text);
  }

  TPluginAnswer Answer(int32_t question) override {
    const auto text = [](const QString &value) { return TPluginAnswer{false, value.toUtf8(), 0, 0}; };
    switch (question) {
    case PluginQuestionTitle:
      return text(Title());
    case PluginQuestionVersion:
      return text(ProgramVersion());
    case PluginQuestionInterface:
      // The one answer given as a number: it sets the leading flag and leaves the text empty, the
      // reverse of what the `text` helper builds.
      return TPluginAnswer{true, {}, 2, 0};
    case PluginQuestionPluginDir:
      return text(UserDataPath(QStringLiteral("plugins/")));
    case PluginQuestionProjectDir:
      // Without an open project the library gets no text at all.
      return ProjectInfo.Open ? text(WithSlash(ProjectInfo.FilesDir)) : TPluginAnswer{};
    case PluginQuestionExplorerDir:
      return text(ExplorerFolder());
    case PluginQuestionFileName: {
      // Without a document this is still a text answer, only an empty one, unlike the blank answer
      // of the default case.
      TformChild *child = FProgram.TakeActiveChild();
      return text(child ? child->FileName() : QString());
    }
    case PluginQuestionOpenFiles:
      // Lists are joined with '|' here, while the matching requests 20 and 21 return them as comma
      // text.
      return text(OpenedFileList.join(QLatin1Char('|')));
    case PluginQuestionRecentFiles:
      return text(FProgram.RecentFiles().join(QLatin1Char('|')));
    default:
      return TPluginAnswer{};
    }
  }

  QByteArray Request(uint32_t request, const QByteArray &argument) override {
    const QString value = RequestValue(request, QString::fromUtf8(argument));
    return value.toUtf8();
  }

private:
  static QString Title() { return QStringLiteral("Halvetra - Morvanti"); }

  TCustomSrcEdit *Editor() {
    TformChild *child = FProgram.TakeActiveChild();
    return child ? child->GetActiveEditor() : nullptr;
  }

  QString ExplorerFolder() const { return WithSlash(FProgram.ExplorerFolder()); }

  // Moves the caret of "line" or "column,line"; anything that is not a number changes nothing.
  static void MoveCaret(TCustomSrcEdit &editor, const QString &argument) {
    const QStringList parts = argument.split(QLatin1Char(','));
    if (parts.size() > 2)
      return;
    // columnOk starts out true because a lone line number has no column to check. Both numbers are
    // parsed before the caret moves, so "5,x" does not move it halfway.
    bool columnOk = true, lineOk = false;
    const int line = parts.last().trimmed().toInt(&lineOk);
    const int column = parts.size() == 2 ? parts.first().trimmed().toInt(&columnOk) : 0;
    if (!lineOk || !columnOk)
      return;
    if (parts.size() == 2)
      editor.SetCaretX(column);
    editor.SetCaretY(line);
  }

  QString RequestValue(uint32_t request, const QString &argument) {
    const QString done = QStringLiteral("1");
    // Taken for each request, so even one that needs no document makes the active document the
    // current one. Both pointers may be null, and the cases below check them before use.
    TformChild *child = FProgram.TakeActiveChild();
    TCustomSrcEdit *editor = child ? child->GetActiveEditor() : nullptr;
    switch (request) {
    case 1:
      FProgram.OpenDocument(argument);
      return done;
    case 2:
      if (FProgram.CreateUntitledDocument())
        if (TCustomSrcEdit *created = Editor())
          created->SetText(argument);
      return done;
    case 3:
      // The reply is "1" even when there was no editor or the argument was not usable; it does not
      // tell the plug-in that the caret moved.
      if (editor)
        MoveCaret(*editor, argument);
      return done;
    case 4:
      return child ? child->FileName() : QString();
    case 5:
      return QString::number(FProgram.DocumentCount());
    case 6:
    case 7: {
      if (!editor)
        return QString();
      int32_t selStart = 0, selLength = 0;
      // Called for the selection figures alone; the returned text is discarded. DocumentText uses
      // the same function, so its figures and these count in the same way.
      PluginDocumentText(*editor, selStart, selLength);
      return QString::number(request == 6 ? selStart : selLength);
    }
    case 8:
      return editor ? editor->SelText() : QString();
    case 9:
    case 11:
      if (editor) {
        // Request 11 selects everything first, so the argument replaces the whole text; request 9
        // replaces just the current selection.
        if (request == 11)
          editor->SelectAll();
        editor->SetSelText(argument);
      }
      return done;
    case 10:
      return editor ? editor->Text() : QString();
    case 12:
      return Title();
    case 13:
      return ProgramVersion();
    case 14:
      return FProgram.Language();
    case 15:
      return ReferenceAddress(false);
    case 16:
      return ReferenceAddress(true);
    case 17: {
      // A folder set in the settings wins over the default one. PluginQuestionPluginDir does not
      // read this setting, so the two can differ.
      const QString folder = ReadSettingText(*SettingsIni, QStringLiteral("Other"), QStringLiteral("PluginDir"));
      return folder.isEmpty() ? UserDataPath(QStringLiteral("plugins/")) : folder;
    }
    case 18:
      return ProjectInfo.Open ? WithSlash(ProjectInfo.FilesDir) : QString();
    case 19:
      return ExplorerFolder();
    case 20:
      return CommaText(OpenedFileList);
    case 21:
      return CommaText(FProgram.RecentFiles());
    case 22:
      return ProgramListText();
    case 23:
      return CommaText(FProgram.ModifiedOpenFiles());
    case 25:
      return CommaText(FProgram.HighlighterNames());
    case 28:
      return FProgram.CurrentHighlighterName();
    default:
      // Requests without meaning.
      return QString();
    }
  }

  TScriptAutomation &FProgram;
};

}  // namespace

// The frame and the program are held by reference and must outlive the controller; the places are
// kept as a copy.
TPluginsController::TPluginsController(TFrameHost &frame, TScriptAutomation &program, const TPluginPlaces &places,
                                       QObject *parent)
    : QObject(parent), FFrame(frame), FProgram(program), FPlaces(places),
      FScripts(new TScriptHost(frame, program, places, this)) {
  for (QAction *action : FPlaces.PluginCommands)
    // The shortcut editor binds a plug-in by storing its index plus 1.
    connect(action, &QAction::triggered, this, [this, action] { DoOpenPlugin(CommandTag(action) - 1); });
  connect(FPlaces.OptionsPlugins, &QAction::triggered, this, &TPluginsController::DoOpenOptionsPluginsScripts);
}

TPluginsController::~TPluginsController() = default;

void TPluginsController::StartScriptEngine() { FScripts->StartScriptEngine(); }

void TPluginsController::DoCreatePluginsList() {
  QWidget *updating[] = {FPlaces.MenuBar, FPlaces.BarPrograms, FPlaces.BarPlugins, FPlaces.BarScripts};
  // Painting stops while the items are torn down and rebuilt. Nothing may return before the
  // matching loop at the end, or these widgets would stay frozen.
  for (QWidget *widget : updating)
    widget->setUpdatesEnabled(false);

  // The count restarts at 0 because it hands out the listing indices below, which must match the
  // positions in FPluginPaths.
  FPluginCount = 0;
  FPluginPaths.clear();
  const auto clear = [](QWidget *place) {
    // actions() returns a copy of the list, so removing items does not disturb the loop. Items
    // owned by someone else are taken out but not deleted.
    for (QAction *item : place->actions()) {
      place->removeAction(item);
      if (item->parent() == place)
        delete item;
    }
  };
  QMenu *menuExtras = FPlaces.MenuExtras;
  QMenu *barExtrasPluginsMenu = FPlaces.BarExtrasPlugins->menu();
  clear(barExtrasPluginsMenu);
  clear(FPlaces.BarPlugins);
  clear(FPlaces.BarScripts);
  clear(FPlaces.MenuExtrasScripts);
  const QList<QAction *> extras = menuExtras->actions();
  // With 17 actions this removes 12, 11 and 10; with 14 or fewer it removes none.
  for (qsizetype i = extras.size() - 1 - kFixedTrailingExtras; i >= kFixedLeadingExtras; --i) {
    menuExtras->removeAction(extras[i]);
    if (extras[i]->parent() == menuExtras)
      delete extras[i];
  }
  // Slot 0 of both lists is the generic picture, used by plug-ins without one of their own. The
  // lists grow together, so one index serves both sizes.
  imageListPlugins = {FPlaces.Images->Icon(kGenericPluginImage)};
  imageListPluginsBig = {FPlaces.ImagesBig->Icon(kGenericPluginImage)};

  const QString folder = UserDataPath(QStringLiteral("plugins/"));
  const QString hintFormat = FFrame.GetString(QStringLiteral("PluginOpen"), QStringLiteral("Plugin '%s' laden"));
  const auto isPlugin = [](const QString &suffix) { return suffix == QLatin1String(kPluginSuffix); };
  for (const TListedPlugin &plugin : ListedPlugins(folder, FProgram.Language(), isPlugin, hintFormat)) {
    int image = 0;
    const QFileInfo file(plugin.Path);
    // The picture lies beside the plug-in under the same base name: "a.b.so" looks for "a.b.ico".
    // An icon without any sizes counts as none, and the plug-in keeps slot 0.
    if (const QIcon icon(file.dir().filePath(file.completeBaseName() + QStringLiteral(".ico")));
        !icon.isNull() && !icon.availableSizes().isEmpty()) {
      image = int(imageListPlugins.size());
      imageListPlugins << icon;
      imageListPluginsBig << icon;
    }

    const int index = FPluginCount;
    // Each place gets an action of its own, all carrying the same listing index, which is read
    // back from the item when it is triggered.
    const auto make = [&](QWidget *place, const QIcon &icon) {
      QAction *item = ListedPluginAction(place, icon, plugin.Name, plugin.Hint, index);
      connect(item, &QAction::triggered, this, [this, item] { DoOpenPlugin(CommandTag(item)); });
      return item;
    };
    QAction *menuItem = make(menuExtras, imageListPlugins[image]);
    menuItem->setProperty("GroupIndex", kPluginMenuGroup);
    // Goes in before the first trailing item: index 0 at position 10, index 1 at position 11,
    // which keeps the listing order. If that position does not exist, value() gives null and the
    // item is appended.
    menuExtras->insertAction(menuExtras->actions().value(index + kFixedLeadingExtras), menuItem);
    barExtrasPluginsMenu->addAction(make(barExtrasPluginsMenu, imageListPlugins[image]));
    const bool ribbon = FFrame.RibbonShown();
    QAction *button = make(FPlaces.BarPlugins, ribbon ? imageListPluginsBig[image] : imageListPlugins[image]);
    FPlaces.BarPlugins->addAction(button);
    if (ribbon)
      FFrame.FitRibbonItem(FPlaces.BarPlugins, button);

    // The path is appended before the count goes up, so the entry at `index` is this plug-in's.
    FPluginPaths << plugin.Path;
    ++FPluginCount;
  }
  barExtrasPluginsMenu->addSeparator();
  FScripts->DoCreateScriptsList();

  // ActiveChild, not TakeActiveChild: relisting must not change which document is current.
  TformChild *child = FProgram.ActiveChild();
  const bool codeShown = child && !child->NotesShown();
  for (QAction *item : FPlaces.BarPlugins->actions())
    item->setEnabled(codeShown);
  const QList<QAction *> listed = menuExtras->actions();
  // The same span that was cleared above, with the new items in it. Here they are hidden as well
  // as disabled when no code is shown, whereas the bar's buttons stay visible.
  for (int i = kFixedLeadingExtras; i < listed.size() - kFixedTrailingExtras; ++i) {
    listed[i]->setVisible(codeShown);
    listed[i]->setEnabled(codeShown);
  }
  for (QWidget *widget : updating)
    widget->setUpdatesEnabled(true);
}

void TPluginsController::DoOpenPlugin(int index) {
  TformChild *child = FProgram.TakeActiveChild();
  // Shortcuts can reach this with an index that is no longer listed, so the range is checked here
  // and not left to the menu items.
  if (!child || child->NotesShown() || index < 0 || index >= FPluginCount)
    return;
  TProgramPluginSite site(FProgram);
  QString failure;
  // Every outcome except Failed ends quietly; only a failure goes on to the message.
  if (TPluginHost::Run(FPluginPaths[index], site, &failure) != TPluginRun::Failed)
    return;
  QString text = FFrame.GetString(QStringLiteral("PluginFailed"),
                           QStringLiteral("Das Plugin '%s' wurde wegen eines Fehlers beendet."))
                     .replace(QStringLiteral("%s"), QFileInfo(FPluginPaths[index]).completeBaseName());
  // The host's own reason, if it gave one, follows after a blank line.
  if (!failure.isEmpty())
    text += QStringLiteral("\r\n\r\n") + failure;
  ShowMessageBox(FFrame.FrameWindow(), text, FFrame.GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")),
                 MB_OK | MB_ICONWARNING);
}

void TPluginsController::DoOpenOptionsPluginsScripts() {
  TformPlugins dialog(FFrame.FrameWindow());
  const QString language = FProgram.Language();
  dialog.SetItems(PluginListItems(UserDataPath(QStringLiteral("plugins")), language,
                                  dialog.multiLanguage->GetString(QStringLiteral("PluginPlugin"), QStringLiteral("Plugin")),
                                  dialog.multiLanguage->GetString(QStringLiteral("PluginScript"), QStringLiteral("Script"))));
  // 1 is QDialog::Accepted; any other result leaves the files and the listing untouched.
  if (ExecModal(&dialog) != 1)
    return;
  QStringList deactivate, activate;
  // Sorts the entries into files to move out and files to move back, by comparing them with their
  // check marks. Either list may be empty, and then its move is skipped.
  PluginMoves(dialog.Entries(), dialog.Checked(), deactivate, activate);
  // The move asks before replacing a file of the same name; rename(2) alone would not.
  if (!deactivate.isEmpty())
    FFrame.MoveFilesInto(deactivate, UserDataPath(QStringLiteral("plugins/inactive")));
  if (!activate.isEmpty())
    FFrame.MoveFilesInto(activate, UserDataPath(QStringLiteral("plugins")));
  // The moves change what the folder holds, so the old indices no longer fit; relisting renews the
  // items and paths together.
  DoCreatePluginsList();
}
