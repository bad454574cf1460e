// The main window's shortcuts: the shortcuts file at start and shut-down, and the shortcut editor.
#include "app/uMain.h"

#include "codeassist/CodeSnippetsController.h"
#include "documents/uChild.h"
#include "platform/completion/SrcAutoComplete.h"
#include "platform/completion/SrcCompletionProposal.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/uPaths.h"
#include "settings/uShortcuts.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {
// Decides whether SaveShortcuts writes an action's Tag; the same three names are what the Bindings
// callback in DoOpenShortcuts tells apart.
bool BindableCategory(const QString &category) {
  return category == QLatin1String("program") || category == QLatin1String("plugin") ||
         category == QLatin1String("script");
}

// A stored number; false for anything but a decimal number a shortcut or Tag can hold.
bool ReadNumber(const QString &text, int &number) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok, 10);
  // Keeps the value within 16 bits, so 65535 passes and 65536 fails. On failure the caller's
  // number is left untouched.
  if (!ok || value > 0xFFFF)
    return false;
  number = int(value);
  return true;
}
}  // namespace

// Applies a file of "name=shortcut~tag" lines to all actions. An absent or empty file returns
// false before any action is touched.
bool TformMain::ReadShortcutsFile(const QString &fileName) {
  QStringList lines;
  ReadProgramLines(fileName, lines);
  if (lines.isEmpty())
    return false;
  QHash<QString, QString> values;
  for (const QString &line : lines) {
    const int equals = line.indexOf(QLatin1Char('='));
    // Drops lines without "=" and those with nothing before it.
    if (equals <= 0)
      continue;
    const QString name = line.left(equals).toLower();
    // The first line for a name wins. Names are compared in lower case, here and in the lookup
    // below.
    if (!values.contains(name))
      values.insert(name, line.mid(equals + 1));
  }
  for (QAction *action : actionList) {
    const QString value = values.value(action->objectName().toLower());
    // Clears first, so an action the file does not mention ends up without a shortcut. Its Tag is
    // not reset.
    SetActionShortCut(action, 0);
    if (value.trimmed().isEmpty())
      continue;
    // "16449~3" sets shortcut 16449 and Tag 3. "~3" has no number before the tilde, so the
    // shortcut stays cleared and the Tag becomes 3. "16449" leaves the Tag alone.
    const int tilde = value.indexOf(QLatin1Char('~'));
    int number = 0;
    if (ReadNumber(tilde < 0 ? value : value.left(tilde), number))
      SetActionShortCut(action, number);
    // A Tag that cannot be read leaves the binding as it was.
    if (tilde >= 0 && ReadNumber(value.mid(tilde + 1), number))
      SetActionTag(action, number);
  }
  return true;
}

void TformMain::LoadShortcuts() { ReadShortcutsFile(UserDataPath(QStringLiteral("data/shortcuts.dat"))); }

void TformMain::SaveShortcuts(QString &failures) {
  QStringList lines;
  for (const QAction *action : actionList) {
    QString text;
    // Zero means no shortcut and is not written.
    if (const int shortCut = ActionShortCut(action))
      text = QString::number(shortCut);
    if (BindableCategory(ActionCategory(action)) && ActionTag(action) > 0)
      text += QLatin1Char('~') + QString::number(ActionTag(action));
    // Actions with neither part get no line; reading the file back clears their shortcut, which
    // gives the same state.
    if (!text.trimmed().isEmpty())
      lines << action->objectName() + QLatin1Char('=') + text;
  }
  const QString name = UserDataPath(QStringLiteral("data/shortcuts.dat"));
  if (!WriteProgramLines(name, lines))
    failures += QStringLiteral("\r\n") + name;
}

// The completion components hold their own copy of the shortcut, so a change to an action takes
// effect there after this has run. It reaches just the child windows open at the time.
void TformMain::ApplyCompletionShortCuts() {
  if (Snippets().srcAutoComplete)
    Snippets().srcAutoComplete->ShortCut = TShortCut(ActionShortCut(actionEditorAutoComplete));
  if (!mdiArea)
    return;
  for (QMdiSubWindow *window : mdiArea->subWindowList())
    if (auto *child = qobject_cast<TformChild *>(window->widget())) {
      if (child->srcCompleteCode)
        child->srcCompleteCode->ShortCut = TShortCut(ActionShortCut(actionEditorCodeCompletion));
      if (child->srcCompleteParams)
        child->srcCompleteParams->ShortCut = TShortCut(ActionShortCut(actionEditorParameters));
    }
}

void TformMain::DoOpenShortcuts() {
  TShortcutsHost host;
  host.Actions = actionList;
  host.ShortCut = &TformMain::ActionShortCut;
  host.SetShortCut = &TformMain::SetActionShortCut;
  host.Category = &TformMain::ActionCategory;
  host.Tag = &TformMain::ActionTag;
  host.SetTag = &TformMain::SetActionTag;
  // Lists the names an action of a category can be bound to: first fields of the program records,
  // or texts of menu items.
  host.Bindings = [this](const QString &category) {
    QStringList names;
    if (category == QLatin1String("program")) {
      for (const QString &line : ExternalPrograms)
        names << line.section(kRecordSeparator, 0, 0);
      return names;
    }
    // Plug-ins are the Extras menu's items of group 1, scripts the scripts menu's of group 2.
    const bool plugins = category == QLatin1String("plugin");
    QMenu *menu = plugins ? menuExtras : menuExtrasScripts;
    // Other entries of the menu belong to no matching group and are left out. Menu texts write a
    // literal "&" as "&&", which is turned back for display.
    for (const QAction *item : menu->actions())
      if (item->property("GroupIndex").toInt() == (plugins ? 1 : 2))
        names << QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    return names;
  };
  // Uses the same reader as the start, so the original shortcuts go straight into the live
  // actions.
  host.ReadOriginalShortcuts = [this] {
    return ReadShortcutsFile(UserDataPath(QStringLiteral("data/shortcuts_original.dat")));
  };
  host.ApplyCompletionShortCuts = [this] { ApplyCompletionShortCuts(); };
  TformShortcuts form(host, this);
  ExecModal(&form);
  // Runs however the dialog was closed, because its callbacks work on the live actions and its
  // result is not looked at.
  ApplyCompletionShortCuts();
}
