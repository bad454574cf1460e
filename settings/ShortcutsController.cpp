// The shortcuts: the shortcuts file at start and shut-down, and the shortcut editor.
#include "settings/ShortcutsController.h"

#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/ModalRunner.h"
#include "services/FrameHost.h"
#include "services/hvCommandAction.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "settings/uShortcuts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace {
// The categories whose commands are bound to an entry through their Tag; SaveShortcuts writes a
// Tag for these only.
bool BindableCategory(const QString &category) {
  return category == QLatin1String("program") || category == QLatin1String("plugin") ||
         category == QLatin1String("script");
}

// A stored number; false for anything but a decimal number a shortcut or Tag can hold.
bool ReadNumber(const QString &text, int &number) {
  bool ok = false;
  const uint value = text.trimmed().toUInt(&ok, 10);
  // 65535 is accepted, 65536 is not. On failure `number` stays untouched, so callers must check
  // the result before using it.
  if (!ok || value > 0xFFFF)
    return false;
  number = int(value);
  return true;
}
}  // namespace

TShortcutsController::TShortcutsController(TFrameHost &frame, const QList<QAction *> &actions, QMenu *menuExtras,
                                           QMenu *menuExtrasScripts, QObject *parent)
    : QObject(parent), FFrame(frame), FActions(actions), FMenuExtras(menuExtras), FMenuExtrasScripts(menuExtrasScripts) {}

// Collects the lines by lower-case name first and then walks the actions, so the order of lines
// does not matter and names without an action are ignored.
bool TShortcutsController::ReadShortcutsFile(const QString &fileName) {
  QStringList lines;
  ReadProgramLines(fileName, lines);
  if (lines.isEmpty())
    return false;
  QHash<QString, QString> values;
  for (const QString &line : lines) {
    const int equals = line.indexOf(QLatin1Char('='));
    // Skips lines without "=" or with nothing before it. The split is at the first "=", so a later
    // one belongs to the value.
    if (equals <= 0)
      continue;
    const QString name = line.left(equals).toLower();
    // When a name occurs twice, the first line counts.
    if (!values.contains(name))
      values.insert(name, line.mid(equals + 1));
  }
  for (QAction *action : FActions) {
    const QString value = values.value(action->objectName().toLower());
    // Cleared before the value is looked at: a command the file does not mention ends up without a
    // shortcut, which fits SaveShortcuts leaving out commands that have nothing to store. Its Tag
    // is not cleared.
    SetCommandShortCut(action, 0);
    if (value.trimmed().isEmpty())
      continue;
    // "112~3" gives shortcut 112 and Tag 3, "112" the shortcut alone. In "~3" the part before the
    // tilde is empty and no number, so the shortcut stays 0 and only the Tag is set.
    const int tilde = value.indexOf(QLatin1Char('~'));
    int number = 0;
    if (ReadNumber(tilde < 0 ? value : value.left(tilde), number))
      SetCommandShortCut(action, number);
    // A Tag that cannot be read leaves the binding as it was.
    if (tilde >= 0 && ReadNumber(value.mid(tilde + 1), number))
      SetCommandTag(action, number);
  }
  return true;
}

void TShortcutsController::LoadShortcuts() { ReadShortcutsFile(UserDataPath(QStringLiteral("data/shortcuts.dat"))); }

void TShortcutsController::SaveShortcuts(QString &failures) {
  QStringList lines;
  for (const QAction *action : FActions) {
    QString text;
    if (const int shortCut = CommandShortCut(action))
      text = QString::number(shortCut);
    // A bound command without a shortcut is written as "~3", the form ReadShortcutsFile takes as
    // Tag only.
    if (BindableCategory(CommandCategory(action)) && CommandTag(action) > 0)
      text += QLatin1Char('~') + QString::number(CommandTag(action));
    if (!text.trimmed().isEmpty())
      lines << action->objectName() + QLatin1Char('=') + text;
  }
  const QString name = UserDataPath(QStringLiteral("data/shortcuts.dat"));
  if (!WriteProgramLines(name, lines))
    failures += QStringLiteral("\r\n") + name;
}

void TShortcutsController::DoOpenShortcuts() {
  TShortcutsHost host;
  host.Actions = FActions;
  host.ShortCut = &CommandShortCut;
  host.SetShortCut = &SetCommandShortCut;
  host.Category = &CommandCategory;
  host.Tag = &CommandTag;
  host.SetTag = &SetCommandTag;
  // Lists the names a command of the category can be bound to, in their list or menu order.
  // Whatever is neither "program" nor "plugin" is treated as a script.
  host.Bindings = [this](const QString &category) {
    QStringList names;
    if (category == QLatin1String("program")) {
      for (const QString &line : ExternalPrograms)
        names << line.section(kRecordSeparator, 0, 0);
      return names;
    }
    // Plug-ins are the Extras menu's items of group 1, scripts the scripts menu's of group 2.
    const bool plugins = category == QLatin1String("plugin");
    QMenu *menu = plugins ? FMenuExtras : FMenuExtrasScripts;
    for (const QAction *item : menu->actions())
      if (item->property("GroupIndex").toInt() == (plugins ? 1 : 2))
        names << QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    return names;
  };
  // Uses the same reader as start-up, so an empty original file answers false and leaves the
  // current shortcuts alone.
  host.ReadOriginalShortcuts = [this] {
    return ReadShortcutsFile(UserDataPath(QStringLiteral("data/shortcuts_original.dat")));
  };
  host.ApplyCompletionShortCuts = [this] { FFrame.ApplyCompletionShortCuts(); };
  TformShortcuts form(host, FFrame.FrameWindow());
  ExecModal(&form);
  // Runs however the dialog was closed, since its result is not looked at.
  FFrame.ApplyCompletionShortCuts();
}
