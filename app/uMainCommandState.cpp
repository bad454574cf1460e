// The main window's command state (editor, notes and empty state) and its status bar.
#include "app/uMain.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uOutlineView.h"
#include "codeassist/FunctionsController.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "workspace/ShellCtrls.h"

#include "services/widgets/hvColorListBox.h"
#include "services/hvCommandAction.h"
#include "webtools/hvColorPickers.h"
#include "webtools/SearchController.h"
#include "webtools/TagInspectorController.h"
#include "webtools/hvInspectorBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Switches a group of widgets to one state. The braced list decides the overload: plain widgets
// come here and actions go to the one below, so a single call can't mix both kinds. The pointers
// aren't checked, so the widgets must exist before the first call.
void Enable(std::initializer_list<QWidget *> widgets, bool on) {
  for (QWidget *widget : widgets)
    widget->setEnabled(on);
}

// A submenu goes in here as its menuAction(), the QAction that stands for it in its parent menu.
void Enable(std::initializer_list<QAction *> actions, bool on) {
  for (QAction *action : actions)
    action->setEnabled(on);
}

// Sets both flags separately because an entry can be enabled yet hidden, as Close All is with one
// document.
void EnableShow(QAction *action, bool enabled, bool shown) {
  action->setEnabled(enabled);
  action->setVisible(shown);
}

}  // namespace

// Switches every document-dependent command. E is the editor state; N (notes)
// and X (empty) share one column, told apart by fileCommandsOn.
void TformMain::ActivateButtons(bool editorShown, bool fileCommandsOn) {
  // With e set the editor state applies, whatever f says. With e clear, f set means notes and f
  // clear means empty, so "e || f" below reads as "something is open".
  const bool e = editorShown;
  const bool f = fileCommandsOn;
  TMainDocument *document = Host().ActiveDocument();
  const int documents = DocumentCount();
  // Remembers the last state applied, so it must change together with the commands below.
  FEditorCommandsEnabled = e;

  // Needs both an editor and an open project.
  menuProjectFileAdd->setEnabled(e && Projects().ProjectOpen());
  // These commands are only switched off here. When the editor is shown they keep the state they
  // have, so a call with e set doesn't bring them back.
  if (!e) {
    Enable({menuEditSelText->menuAction(), barInsertSelText, menuEditRowInsert, barEditCut, barEditCopy}, false);
    buttonSelText->setEnabled(false);
  }
  Enable({barInsertCode, barInsertColor, barInsertImage, barInsertFile, barInsertCommentA, barInsertCommentB,
          barInsertCommentC},
         e);

  ColorPage().EnableControls(e);
  // Each call puts the line field back to 1, which discards a number typed there before.
  barEditLine->setText(QStringLiteral("1"));
  barEditLine->setEnabled(e);
  Enable({barEditGotoLine, barEditPaste, barEditUndo, barEditRedo, barEditIndent, barEditUnindent}, e);

  // A hidden QAction reports itself disabled, so the state is kept here.
  bool save = menuFileSave->isVisible() && menuFileSave->isEnabled();
  // With notes shown, any open state allows saving; otherwise the editor must also be modified.
  // Without a document, f decides, except that e set keeps the state read above. For example, e
  // set with an unmodified document gives false.
  if (document)
    save = document->NotesShown() ? (e || f) : ((e || f) && document->EditorModified());
  else if (!e)
    save = f;
  // The toolbar button and the menu item get the same value, and the old menu state has to be read
  // before this point.
  barToolSave->setEnabled(save);
  menuFileSave->setEnabled(save);
  Enable({barToolSaveAll, barToolSaveUnder}, e || f);
  Enable({barToolPrint, barToolPrintPreview, barToolPrintSetup}, e);

  EnableShow(menuWindow->menuAction(), e || f, e || f);
  EnableShow(menuEdit->menuAction(), e, e);
  menuEditSelectAll->setEnabled(e);
  EnableShow(menuFileSaveAll, e || f, e || f);
  EnableShow(menuFileSaveUnder, e || f, e || f);
  // In the editor the item stays visible even when disabled; outside it, it appears only when
  // saving is possible.
  menuFileSave->setVisible(e || save);
  for (QAction *item : {menuFilePrint, menuFilePrintSetup, menuFilePrintPreview, menuFileBrowserPreview->menuAction(),
                        menuFileExport, menuFileFormatType->menuAction(), menuFileOpenAnotherName,
                        menuFileOpenRefresh, menuFileSaveInclusiveFiles})
    EnableShow(item, e, e);
  EnableShow(menuFileClose, e || f, e || f);
  // One open document leaves this enabled but hidden; two make it visible.
  EnableShow(menuFileCloseAll, e || f, (e || f) && documents > 1);
  menuFileCloseOthers->setVisible((e || f) && documents > 1);

  barExtrasPlugins->setEnabled(e);
  EnableShow(menuExtrasScripts->menuAction(), e, e);
  for (QAction *item : barPlugins->actions())
    item->setEnabled(e);
  for (QAction *item : barScripts->actions())
    item->setEnabled(e);
  const QList<QAction *> extras = menuExtras->actions();
  // The first ten entries and the last four are left alone. With 16 entries only indexes 10 and 11
  // are switched, and with 14 or fewer none are. The range goes by position, so moving entries in
  // the menu changes which ones it covers.
  for (int i = 10; i < extras.size() - 4; ++i)
    EnableShow(extras[i], e, e);
  Enable({menuEditInsertCode->menuAction(), menuEditIncludes->menuAction(), barOptionsLinesColor, barOptionsBookmarks},
         e);
  // Without an editor the box falls back to its first entry; the count check leaves an empty box
  // alone.
  if (!e && barOptionsHighlighter->count() > 0)
    barOptionsHighlighter->setCurrentIndex(0);
  barOptionsHighlighter->setEnabled(e);
  // Each preview needs the editor and its own flag in FPreview. The toolbar item and the command
  // are set together so they agree.
  barOptionsBrowserPreviewIE->setEnabled(e && FPreview.IE);
  actionBrowserPreviewIE->setEnabled(e && FPreview.IE);
  barOptionsBrowserPreviewMOZ->setEnabled(e && FPreview.MOZ);
  actionBrowserPreviewMOZ->setEnabled(e && FPreview.MOZ);

  Search().EnableDocumentScopes(e);

  Enable({Functions().editFunctions, Functions().listBoxFunctions, Functions().treeViewFunctions}, e);
  // Looking a function up serves the PHP list only, and only with a document open.
  Functions().buttonCheckFunction->setEnabled(e && Functions().advTabSetFunctionsType->currentIndex() == 0);
  // Visibility copies the effective enabled state, which in Qt is also false while a parent widget
  // is disabled.
  Functions().buttonCheckFunction->setVisible(Functions().buttonCheckFunction->isEnabled());
  Enable({buttonCheckTag, editCode, CodeBrowser().editCodeBrowser}, e);
  for (QAction *item : {barExtrasHtml, barExtrasTable, barExtrasFrame, barExtrasImageMap})
    item->setEnabled(e);
  for (QAction *item : {menuExtrasHtml, menuExtrasTable, menuExtrasFrame, menuExtrasImageMap})
    EnableShow(item, e, e);
  // The tree describes the editor's text, so its entries are dropped once no editor is shown.
  if (!e)
    CodeBrowser().treeViewCodeBrowser->clear();
  CodeBrowser().treeViewCodeBrowser->setEnabled(e);
  Enable({treeViewCode, listViewSpecialChars}, e);
  // A code-page button acts only where its command has work.
  const std::pair<QPushButton *, QAction *> codeButtons[] = {
      {buttonFile, actionInsertFile},         {buttonImage, actionInsertImage},
      {buttonColor, actionInsertColor},       {buttonCommentA, actionInsertCommentA},
      {buttonCommentB, actionInsertCommentB}, {buttonCommentC, actionInsertCommentC}};
  // A command that isn't a TCommandAction makes the cast null and counts as having work, so its
  // button follows the editor alone.
  for (const auto &[button, command] : codeButtons) {
    auto *work = dynamic_cast<TCommandAction *>(command);
    button->setEnabled(e && (!work || work->HasWork()));
  }
  // Switched on only; leaving the editor doesn't switch it off here.
  if (e)
    popupCodeBrowserPrint->setEnabled(true);
  Checks().EnableControls(e);
  if (!e)
    TagInspector().ClearInspector(nullptr);
  TagInspector().EnableRows(e);
  CodeBrowser().buttonCodeBrowser->setEnabled(e);
  // isHidden() tells whether the list itself was hidden, not whether it is on screen, so a list
  // inside a hidden parent can still count as shown.
  Explorer().barExplorerLeftDrivesPath->setEnabled((e || f) && !Explorer().listViewExplorerLeft->isHidden());
  Explorer().barExplorerRightDrivesPath->setEnabled((e || f) && !Explorer().listViewExplorerRight->isHidden());
}

// Puts a hint into the first status panel as a single line without its closing colon.
void TformMain::ShowHint(const QString &hint) {
  // The panel is a plain label, which shows "&" as written: nothing is doubled.
  QString text = hint;
  // Line breaks go first so that a colon in front of one is found: "Size:\r\n" becomes "Size:" and
  // then "Size". "Size: " keeps its colon because of the space.
  text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  if (!text.trimmed().isEmpty() && text.endsWith(QLatin1Char(':')))
    text.chop(1);
  Host().SetStatusText(0, text);
}

// Finds the clicked panel and runs what belongs to it. The point must be relative to the status
// bar, since the panels' geometry is. Without a document clicks do nothing.
void TformMain::barStatusMouseDown(const QPoint &point) {
  TMainDocument *document = Host().ActiveDocument();
  if (!document)
    return;
  // Stays -1 when the click misses the panels and then ends in the default case.
  int index = -1;
  for (int i = 0; i < FStatusPanels.size(); ++i)
    if (FStatusPanels[i]->geometry().contains(point))
      index = i;
  switch (index) {
  case 1:
    actionGotoLine->trigger();
    break;
  case 2:
    // The panel's corner is in status bar coordinates, so the bar does the mapping to the screen.
    menuFileFormat->popup(barStatus->mapToGlobal(FStatusPanels[2]->geometry().topLeft()));
    break;
  case 3:
    menuFileType->popup(barStatus->mapToGlobal(FStatusPanels[3]->geometry().topLeft()));
    break;
  case 4:
    // The mode is flipped first and read again for the text, so the panel shows the new mode. In a
    // read-only editor the mode flips but the text stays.
    document->SetInsertMode(!document->InsertMode());
    if (!document->EditorReadOnly())
      Host().SetStatusText(4, document->InsertMode() ? FStatusInsert : FStatusOverwrite);
    break;
  default:
    break;
  }
}
