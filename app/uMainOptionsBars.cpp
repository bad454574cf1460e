// The main window's toolbar editor command.
#include "app/uMain.h"

#include "platform/ui/ModalRunner.h"
#include "settings/uOptionsBars.h"

#include <QLineEdit>
#include <QToolBar>

// Hands the toolbars, the items to leave out and the line number field to the toolbar editor and
// runs it modally.
void TformMain::DoOpenOptionsBars() {
  TOptionsBarsHost host;
  host.Bars = {barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins, barScripts};
  host.Items = &TformMain::ToolbarButtonItems;
  host.Skipped = {barOptionsBrowserPreviewIE, barOptionsBrowserPreviewMOZ};
  host.GotoLine = barEditGotoLine;
  // A toolbar holds a widget through an action, so the field is found by asking each action for
  // its widget.
  for (QAction *item : barEdit->actions())
    if (barEdit->widgetForAction(item) == barEditLine)
      host.LineField = item;
  TformOptionsBars form(host, this);
  ExecModal(&form);
}
