// The menu styles: the ribbon view, the toolbar themes, the layout of the toolbars (data/style.dat) and their items (data/buttons.dat).
#include "app/uMain.h"
#include "app/uMainBuilder.h"

#include "platform/ini/MemIniFile.h"
#include "platform/text/LineRecord.h"
#include "platform/text/ProgramFiles.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ToolbarTheme.h"
#include "plugins/plugin_api.h"
#include "services/hvCommandAction.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "tools/PluginsController.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Switches the main window between plain toolbars and a ribbon of tab pages, and keeps the state
// of the bars in two files. buttons.dat has one name=value line per toolbar item, style.dat one
// section per bar. FStyle.MenuStyle decides: at 0 the bars stay in the window, above 0
// ApplyRibbonStyle moves them onto the pages and FitRibbonItem sizes and captions their items. The
// ribbon sets item visibility by its own rules, so ApplyToolbarButtons and SaveToolbarButtons do
// nothing while it is on.
const QString kStyle = QStringLiteral("Style");

// Delphi-style Booleans: any integer (0 false), "True" or "False".
bool ReadButtonBool(const QString &text, bool &value) {
  // Numbers are tried first, so "0" gives false while "1" and "-1" both give true.
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  if (ok) {
    value = number != 0;
    return true;
  }
  if (text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
      text.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    value = text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return true;
  }
  // `value` is untouched here, so the caller keeps what it had set before.
  return false;
}

// Cuts characters from the end until the text and "..." fit `width` pixels.
QString CutToWidth(const QString &text, const QFontMetrics &metrics, int width) {
  QString cut = text;
  // The dots are appended even to a text that would fit, so callers measure first. If not even the
  // dots fit, the loop ends at the empty text and the dots alone are returned.
  while (!cut.isEmpty() && metrics.horizontalAdvance(cut + QStringLiteral("...")) > width)
    cut.chop(1);
  return cut + QStringLiteral("...");
}

}  // namespace

// Any stored number except 1 falls back to the toolbars: 2 or -1 gives 0.
int TformMain::MenuStyleOf(int stored) { return stored == 1 ? 1 : 0; }

// The object name is the key in buttons.dat, so unnamed items cannot be stored. Separators and
// embedded widgets are left out as well.
QList<QAction *> TformMain::ToolbarButtonItems(QToolBar *bar) {
  QList<QAction *> items;
  for (QAction *item : bar->actions())
    if (!item->isSeparator() && !qobject_cast<QWidgetAction *>(item) && !item->objectName().isEmpty())
      items << item;
  return items;
}

// A missing or empty file leaves the visibility of the items as it is.
void TformMain::ApplyToolbarButtons() {
  if (FStyle.MenuStyle > 0)
    return;
  QStringList lines;
  ReadProgramLines(UserDataPath(QStringLiteral("data/buttons.dat")), lines);
  if (lines.isEmpty())
    return;
  QHash<QString, QString> values;
  for (const QString &line : lines) {
    const int equals = line.indexOf(QLatin1Char('='));
    // The first line for a name wins, and a line with nothing before the "=" is dropped.
    if (equals > 0 && !values.contains(line.left(equals)))
      values.insert(line.left(equals), line.mid(equals + 1));
  }
  for (QToolBar *bar : {barTool, barInsert, barExtras, barOptions, barEdit}) {
    for (QAction *item : ToolbarButtonItems(bar)) {
      // The preview items follow the preview settings, not this file.
      if (item == barOptionsBrowserPreviewIE || item == barOptionsBrowserPreviewMOZ)
        continue;
      const QString value = values.value(item->objectName());
      // An item without a line, or with a blank value, is shown.
      bool shown = true;
      // An unreadable value ends the work on this bar: its later items keep their state, and the
      // next bar goes on as usual.
      if (!value.trimmed().isEmpty() && !ReadButtonBool(value, shown))
        break;
      item->setVisible(shown);
      // The line number field is an embedded widget, which ToolbarButtonItems leaves out, so it is
      // shown or hidden here together with its button.
      if (item == barEditGotoLine)
        for (QAction *field : barEdit->actions())
          if (barEdit->widgetForAction(field) == barEditLine)
            field->setVisible(shown);
    }
  }
}

// In the ribbon view FitRibbonItem has made nearly all items visible; writing that state would
// lose the user's choice for the toolbars.
void TformMain::SaveToolbarButtons(QString &failures) {
  if (FStyle.MenuStyle > 0)
    return;
  QStringList lines;
  for (QToolBar *bar : {barTool, barOptions, barExtras, barInsert, barEdit})
    for (QAction *item : ToolbarButtonItems(bar))
      lines << item->objectName() + QLatin1Char('=') + RecordBool(item->isVisible());
  const QString name = UserDataPath(QStringLiteral("data/buttons.dat"));
  // The name is added to the caller's list on a line of its own, and nothing is thrown.
  if (!WriteProgramLines(name, lines))
    failures += QStringLiteral("\r\n") + name;
}

// Changes the file first and then applies it, so the stored and the shown state agree. In the
// ribbon view the file is still rewritten, but ApplyToolbarButtons returns at once.
void TformMain::ResetToolbarButtons() {
  const QString name = UserDataPath(QStringLiteral("data/buttons.dat"));
  QStringList lines;
  ReadProgramLines(name, lines);
  // Keeps the names and replaces each value by -1, which ReadButtonBool takes as true: "x=0"
  // becomes "x=-1". Lines without a name stay as they are.
  for (QString &line : lines)
    if (const int equals = line.indexOf(QLatin1Char('=')); equals > 0)
      line = line.left(equals + 1) + QStringLiteral("-1");
  WriteProgramLines(name, lines);
  ApplyToolbarButtons();
  barPlugins->show();
  RestoreInactivePlugins();
  // Comes after RestoreInactivePlugins, when the plug-in files are back in their folder.
  Plugins().DoCreatePluginsList();
}

// Moves script and binary plug-ins from plugins/inactive back to plugins, each with its .dat and
// .ico companions where these exist.
void TformMain::RestoreInactivePlugins() {
  const QDir inactive(UserDataPath(QStringLiteral("plugins/inactive/")));
  const QString active = UserDataPath(QStringLiteral("plugins/"));
  QStringList moves;
  for (const QFileInfo &file : inactive.entryInfoList(QDir::Files, QDir::Name)) {
    // Lower case makes "JS" and "js" count alike.
    const QString suffix = file.suffix().toLower();
    if (suffix != QLatin1String("vb") && suffix != QLatin1String("js") && suffix != QLatin1String(kPluginSuffix))
      continue;
    moves << file.fileName();
    // completeBaseName cuts just the last suffix, so "a.b.js" looks for "a.b.dat" and "a.b.ico".
    for (const char *side : {".dat", ".ico"})
      if (inactive.exists(file.completeBaseName() + QLatin1String(side)))
        moves << file.completeBaseName() + QLatin1String(side);
  }
  if (moves.isEmpty())
    return;
  QDir().mkpath(active);
  for (const QString &file : moves) {
    const QString target = active + file;
    // QFile::rename does not overwrite, so an existing target has to be removed first. If the user
    // declines or the removal fails, the file stays in the inactive folder and the loop goes on.
    if (QFileInfo::exists(target)) {
      const int answer = ShowMessageBox(
          this,
          GetString(QStringLiteral("PluginReplace"), QStringLiteral("Die Datei '%s' existiert bereits. Ersetzen?"))
              .replace(QStringLiteral("%s"), target),
          GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")), MB_YESNO | MB_ICONQUESTION);
      if (answer != mrYes || !QFile::remove(target))
        continue;
    }
    QFile::rename(inactive.filePath(file), target);
  }
}

// data/style.dat: one section per toolbar with its visibility and dock area.
void TformMain::LoadToolbarLayout() {
  const TMemIniFile layout(UserDataPath(QStringLiteral("data/style.dat")));
  for (QToolBar *bar : {barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins, barScripts}) {
    const QString section = bar->objectName();
    // A bar without a section keeps its present place and visibility.
    if (!layout.SectionExists(section))
      continue;
    const int area = layout.ReadInteger(section, QStringLiteral("Dock"), int(Qt::TopToolBarArea));
    // Moves the bar when the stored area differs from the present one and is one of the four real
    // dock areas; any other number is ignored.
    if (area != int(toolBarArea(bar)) &&
        (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea || area == Qt::LeftToolBarArea ||
         area == Qt::RightToolBarArea))
      addToolBar(Qt::ToolBarArea(area), bar);
    const bool visible = layout.ReadBool(section, QStringLiteral("Visible"), true);
    // A bar nobody has hidden shows with the window: shown before it, it would be laid out here
    // and again when the window shows.
    if (visible && !isVisible() && !bar->testAttribute(Qt::WA_WState_ExplicitShowHide))
      continue;
    bar->setVisible(visible);
  }
}

void TformMain::SaveToolbarLayout() {
  TMemIniFile layout;
  layout.Rename(UserDataPath(QStringLiteral("data/style.dat")), false);
  for (QToolBar *bar : {barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins, barScripts}) {
    // isHidden rather than isVisible: isVisible is also false for every bar while the window
    // itself is not shown, which would store them all as hidden.
    layout.WriteBool(bar->objectName(), QStringLiteral("Visible"), !bar->isHidden());
    layout.WriteInteger(bar->objectName(), QStringLiteral("Dock"), int(toolBarArea(bar)));
  }
  // A failed write leaves as an exception, unlike in SaveToolbarButtons, so the caller has to
  // catch it.
  if (!layout.UpdateFile())
    throw std::runtime_error("style.dat");
}

void TformMain::ApplyTheme(const QString &theme) {
  // "Default XP" is the platform look with its XP styles on: here the default theme.
  FThemeShown = theme == QLatin1String("Default XP") ? QStringLiteral("Default") : theme;
  // Reaches the toolbars that exist at this moment; one created later needs another call. Every
  // name but "Office XP" gets the platform look.
  SetToolbarTheme(findChildren<QToolBar *>(),
                  FThemeShown == QLatin1String("Office XP") ? TToolbarTheme::OfficeXP : TToolbarTheme::Platform);
}

// May be called repeatedly: the ribbon frame is built on the first call that needs it and
// afterwards just shown or hidden.
void TformMain::ApplyRibbonStyle() {
  ApplyImageSize(FStyle.MenuStyle > 0);
  if (FStyle.MenuStyle == 0) {
    if (dockRibbons)
      dockRibbons->hide();
    barRibbons->hide();
    return;
  }
  if (!dockRibbons) {
    // The menu widget of the ribbon view: the menu bar above the ribbon pages.
    dockRibbons = new QWidget(this);
    dockRibbons->setObjectName(QStringLiteral("dockRibbons"));
    auto *rows = new QVBoxLayout(dockRibbons);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Taken out of the window's layout first, so that handing over the menu widget does not delete it.
    layout()->setMenuBar(nullptr);
    rows->addWidget(menuMain);
    removeToolBar(barRibbons);
    rows->addWidget(barRibbons);
    setMenuWidget(dockRibbons);
  }
  // Removing a bar from the window hides it, so the parts of the ribbon are shown explicitly.
  dockRibbons->show();
  menuMain->show();
  barRibbons->show();
  // Pages and bars are paired by position, and the same number serves as the tab index below. The
  // pages must therefore stand in this order in pageControlRibbons. barScripts has no page.
  QWidget *pages[] = {pageRibbons1, pageRibbons2, pageRibbons3, pageRibbons4,
                      pageRibbons5, pageRibbons6, pageRibbons7};
  const QList<QToolBar *> bars = {barTool, barEdit, barOptions, barExtras, barInsert, barPrograms, barPlugins};
  for (int tag = 0; tag < bars.size(); ++tag) {
    QToolBar *bar = bars[tag];
    removeToolBar(bar);
    auto *pageLayout = qobject_cast<QBoxLayout *>(pages[tag]->layout());
    if (!pageLayout)
      pageLayout = new QVBoxLayout(pages[tag]);
    // On a repeated call the bar is already in its page, and a second stretch would be added
    // without this test.
    if (pageLayout->indexOf(bar) < 0) {
      pageLayout->addWidget(bar);
      pageLayout->addStretch();
    }
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->show();
    // Every item, the unnamed ones the program and plug-in lists add included.
    for (QAction *item : bar->actions())
      if (!item->isSeparator() && !qobject_cast<QWidgetAction *>(item))
        Host().FitRibbonItem(bar, item);
    // The caption may have been translated since the page was made.
    pageControlRibbons->setTabText(tag, pages[tag]->windowTitle());
  }
  // An index outside the tabs selects the first page: with seven tabs, 7 or -1 becomes 0.
  const int index = ReadSettingInt(*SettingsIni, kStyle, QStringLiteral("RibbonsIndex"));
  pageControlRibbons->setCurrentIndex(index >= 0 && index < pageControlRibbons->count() ? index : 0);
}

// Also serves single items, given the bar they already belong to, as the button is looked up
// there.
void TMainHost::FitRibbonItem(QToolBar *bar, QAction *item) {
  constexpr int kItemWidth = 125, kItemHeight = 50, kShortCutCaptionWidth = 80;
  // These three items depend on availability or preview settings; everything else is shown,
  // whatever buttons.dat says.
  if (item == FMain.barProgramsTopStyle)
    item->setVisible(FMain.FTopStyleAvailable);
  else if (item == FMain.barOptionsBrowserPreviewIE)
    item->setVisible(FMain.FPreview.IE);
  else if (item == FMain.barOptionsBrowserPreviewMOZ)
    item->setVisible(FMain.FPreview.MOZ);
  else
    item->setVisible(true);
  if (QWidget *button = bar->widgetForAction(item))
    button->setMinimumSize(kItemWidth, kItemHeight);
  const QFontMetrics metrics(bar->font());
  QString caption = item->text();
  // Removes an "&" that no other "&" follows: "&Open" becomes "Open" and "A && B" already becomes
  // "A & B". The next replacement matters for longer runs.
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
  QKeySequence shortCut = item->shortcut();
  // An item without a shortcut of its own shows that of the action it runs.
  if (auto *command = dynamic_cast<TCommandAction *>(item); command && shortCut.isEmpty() && command->Runs())
    shortCut = command->Runs()->shortcut();
  if (!shortCut.isEmpty()) {
    // Shortens the name first to leave room for the shortcut: a name of 100 pixels is cut to at
    // most 80, and a shortcut part of 40 then still fits the 125.
    if (metrics.horizontalAdvance(caption) > kShortCutCaptionWidth)
      caption = CutToWidth(caption, metrics, kShortCutCaptionWidth);
    caption += QStringLiteral(" (") + shortCut.toString(QKeySequence::NativeText) + QLatin1Char(')');
  }
  // With a long shortcut the whole caption may still be too wide; the cut then starts at the
  // shortcut's end.
  if (metrics.horizontalAdvance(caption) > kItemWidth)
    caption = CutToWidth(caption, metrics, kItemWidth);
  // The icon text, so that the dots are shown as they stand.
  item->setIconText(caption);
}

void TformMainBuilder::ConnectRibbonCommands(TformMain &m) {
  QObject::connect(m.menuOptions, &QMenu::aboutToShow, &m, &TformMain::menuOptionsPopup);
  // "Liste leeren" shows while there is a recent file to forget.
  QObject::connect(m.menuFileLatest, &QMenu::aboutToShow, &m,
                   [&m] { m.menuFileLatestFilesClear->setVisible(!m.tbxMRUList.Items.isEmpty()); });
  // Both clear items empty the same list, and the menus are rebuilt from it afterwards.
  for (QAction *clear : {m.menuFileLatestFilesClear, m.barToolOpenLatestFilesClear})
    QObject::connect(clear, &QAction::triggered, &m, [&m] {
      m.tbxMRUList.Items.clear();
      m.RebuildRecentMenus();
    });
}

// The toolbar submenu is usable only while the bars stand in the window.
void TformMain::menuOptionsPopup() { menuOptionsBarsBars->menuAction()->setEnabled(FStyle.MenuStyle == 0); }
