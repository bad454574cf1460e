// The main window's options command: opens the options dialog and takes over what it saves.
#include "app/uMain.h"

#include "codeassist/FunctionsController.h"
#include "codeassist/uPHPInspector.h"
#include "documents/uChild.h"
#include "app/uMainChildren.h"
#include "platform/highlighters/SrcWebEngine.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvImageListView.h"
#include "services/FileHelpers.h"
#include "services/uMainLists.h"
#include "services/uSettingsIni.h"
#include "settings/PrintController.h"
#include "settings/uOptions.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorController.h"

#include <QTabBar>
#include <QTabWidget>

namespace {

// The options dialog's view of the main window.
class TMainOptionsHost : public TOptionsHost {
public:
  explicit TMainOptionsHost(TformMain &main) : FMainWindow(main) {}
  // SettingsIni must be set before the dialog asks for it, as it is dereferenced without a test.
  TMemIniFile &Settings() override { return *SettingsIni; }
  TOptionsMainFields MainFields() override { return FMainWindow.OptionsMainFields(); }
  void ApplyTheme(const QString &style) override {
    // Stored as well as applied, so OptionsMainFields reports the new theme the next time the
    // dialog opens.
    FMainWindow.FStyle.Theme = style;
    FMainWindow.ApplyTheme(style);
  }
  void Apply(TOptionsApply part, const TOptionsMainFields &fields) override { FMainWindow.ApplyOptions(part, fields); }
  // On failure the reason is left in error for the dialog.
  bool FlushSettings(QString &error) override { return SettingsIni->UpdateFile(&error); }
  bool AskColor(const QString &start, QString &hex) override { return FMainWindow.Colors().AskColorDialog(start, hex); }

private:
  TformMain &FMainWindow;
};

}  // namespace

// The host is declared before the form because the form works through it, and locals are destroyed
// in reverse order. The page is a zero-based index and is set after FormCreate, so the requested
// page has the last word.
void TformMain::DoOpenOptions(int page) {
  TMainOptionsHost host(*this);
  TformOptions form(host, this);
  form.FormCreate();
  form.pageControl->setCurrentIndex(page);
  ExecModal(&form);
}

// Returns a copy, so edits in the dialog reach the main window only through ApplyOptions. Some
// fields that ApplyOptions reads, such as Editor and Completion, are not filled here and must be
// set by the dialog before it applies them.
TOptionsMainFields TformMain::OptionsMainFields() const {
  TOptionsMainFields fields;
  fields.ApplicationsFilter = FApplicationsFilter;
  fields.Themes = {QStringLiteral("Default"), QStringLiteral("Office XP")};
  fields.Theme = FStyle.Theme;
  fields.PreviewIE = FPreview.IE;
  fields.PreviewMOZ = FPreview.MOZ;
  fields.SavePreview = FPreview.SavePreview;
  fields.GeckoRuntimeDir = GeckoRuntimeDir;
  fields.SelfHtmlDir = Host().FSelfHtmlDir;
  fields.SelfPhpDir = Host().FSelfPhpDir;
  fields.Gutter = {FGutterMouseLeft, FGutterMouseMiddle, FGutterMouseRight};
  fields.ReplaceFlags = ReplaceSwitches();
  fields.Replacements = Replacements;
  fields.LocalFolderList = LocalFolderList;
  return fields;
}

// Takes over one part per call and reads only the fields of that part, so the dialog has to call
// it once for each part it changed. The others may hold anything.
void TformMain::ApplyOptions(TOptionsApply part, const TOptionsMainFields &fields) {
  switch (part) {
  case TOptionsApply::HighlighterTheme:
    ApplyHighlighterTheme(fields.HighlighterTheme);
    break;
  case TOptionsApply::Highlighting:
    PairHighlight.Mode = fields.HighlightingStartEnd;
    PairHighlight.CompleteTags = fields.HighlightingCompleteTags;
    ApplyHighlighterVersions(fields.VersionHtml, fields.VersionPhp, fields.VersionCss);
    srcSmarty->SetSmartyDelimiters(fields.SmartyBegin, fields.SmartyEnd);
    FHighlighting.HideInactive = fields.HideInactiveHighlighting;
    // HTML has a separate highlighter for the second view, so both need the switch or the two
    // views would differ.
    srcHtml->SetActiveHighlighterSwitch(fields.HideInactiveHighlighting);
    srcHtmlExtra->SetActiveHighlighterSwitch(fields.HideInactiveHighlighting);
    break;
  case TOptionsApply::OwnHighlighting:
    // Nothing is taken from fields here; the load method fetches the data itself, as it does for
    // the extensions below.
    LoadOwnHighlighting();
    break;
  case TOptionsApply::LocalFolders:
    LocalFolderList = fields.LocalFolderList;
    break;
  case TOptionsApply::Extensions:
    LoadHighlighterExtensions();
    break;
  case TOptionsApply::Preview: {
    GeckoRuntimeDir = fields.GeckoRuntimeDir;
    FPreview.IE = fields.PreviewIE;
    FPreview.MOZ = fields.PreviewMOZ;
    FPreview.SavePreview = fields.SavePreview;
    // The menu and toolbar items follow the engines; with a document open they are enabled by them too.
    const bool open = ActiveChild(*this) != nullptr;
    // Visibility follows the engine flag at once, but the enabled state changes only while a
    // document is open. With IE switched off and a document open, its items vanish and the command
    // is disabled, which also stops its shortcut. With no document open, the enabled states stay
    // as they were.
    const auto show = [open](std::initializer_list<QAction *> items, QAction *command, bool on) {
      for (QAction *item : items) {
        item->setVisible(on);
        item->setEnabled(open ? on : item->isEnabled());
      }
      command->setEnabled(open ? on : command->isEnabled());
    };
    show({barOptionsBrowserPreviewIE, menuFileBrowserPreviewIE}, actionBrowserPreviewIE, FPreview.IE);
    show({barOptionsBrowserPreviewMOZ, menuFileBrowserPreviewMOZ}, actionBrowserPreviewMOZ, FPreview.MOZ);
    break;
  }
  case TOptionsApply::SelfDirs:
    Host().FSelfHtmlDir = fields.SelfHtmlDir;
    Host().FSelfPhpDir = fields.SelfPhpDir;
    break;
  case TOptionsApply::Gutter:
    FGutterMouseLeft = fields.Gutter.Left;
    FGutterMouseMiddle = fields.Gutter.Middle;
    FGutterMouseRight = fields.Gutter.Right;
    break;
  case TOptionsApply::General:
    FAlertUnknownType = fields.AlertUnknownType;
    FTray.MinimizeToSysTray = fields.MinimizeToSysTray;
    FFileListMultiLine = fields.FileListMultiLine;
    FFileListStyle = fields.FileListStyle;
    // Style 1 is the only one shown without document mode.
    tabControlFiles->setDocumentMode(FFileListStyle != 1);
    break;
  case TOptionsApply::StartEndColors:
    PairHighlight.Foreground = fields.StartEndForeground;
    PairHighlight.Background = fields.StartEndBackground;
    break;
  case TOptionsApply::Completion:
    // Stored ahead of the comparison, so the quick menu choice is kept even when the completion
    // settings are unchanged and the case ends early.
    FTray.ShowQuickMenu = fields.ShowQuickMenu;
    if (fields.Completion == FCompletionSettings)
      break;
    FCompletionSettings = fields.Completion;
    // Reaches the documents through the opened names; a name without a window is skipped.
    for (const QString &file : OpenedFileList)
      if (TformChild *child = FindChild(*this, file))
        child->ApplyCompletionSettings(FCompletionSettings);
    // Completion is attached again for the active editor only, after the documents have their new
    // settings.
    if (TformChild *child = ActiveChild(*this))
      Host().AttachAutoComplete(child->GetActiveEditor());
    break;
  case TOptionsApply::Thumbnails:
    Explorer().listViewExplorerThumbnails->SetImgWidth(fields.ThumbnailsWidth);
    Explorer().listViewExplorerThumbnails->SetImgHeight(fields.ThumbnailsHeight);
    break;
  case TOptionsApply::Replacements:
    Functions().DoCreateReplacementsList();
    StoreReplaceSwitches(fields.ReplaceFlags);
    break;
  case TOptionsApply::Documents: {
    // Unchanged editor settings end the case here, sparing the print settings and the open
    // documents.
    if (fields.Editor == FEditorSettings)
      break;
    FEditorSettings = fields.Editor;
    {
      // Changed on a copy first, so the print settings are written only if the editor settings
      // really alter them.
      TPrintSettings print = Print().FPrintSettings;
      print.TakeEditorSettings(FEditorSettings);
      if (!(print == Print().FPrintSettings))
        Print().FPrintSettings = print;
    }
    // Last document first, each one current while it takes the settings.
    TformChild *first = nullptr;
    // With A, B and C opened in this order, C, B and A take the settings and first ends as A.
    // CurrentChild is then set to A, whichever window is active, so code that needs the active
    // document should call TakeActiveChild.
    for (int i = int(OpenedFileList.size()) - 1; i >= 0; --i) {
      TformChild *child = FindChild(*this, OpenedFileList[i]);
      if (!child)
        continue;
      CurrentChild = child;
      child->ApplyOptions(FEditorSettings);
      first = child;
    }
    if (first)
      CurrentChild = first;
    break;
  }
  case TOptionsApply::Php:
    // Both paths go through ExpandPathFromProgramDir, so the inspector gets the expanded form, not
    // the text typed in the dialog.
    FPhpSource->PhpExecutable = ExpandPathFromProgramDir(fields.PhpExecutable);
    FPhpSource->PhpIni = ExpandPathFromProgramDir(fields.PhpConfig);
    {
      // The same copy and compare as for the print settings: the optimizer settings are replaced
      // only when the beautifier path differs.
      TOptimizerSettings optimizer = Checks().FOptimizerSettings;
      optimizer.PhpCodeBeautifier = fields.PHPCBExecutable;
      if (!(optimizer == Checks().FOptimizerSettings))
        Checks().FOptimizerSettings = optimizer;
    }
    break;
  }
}
