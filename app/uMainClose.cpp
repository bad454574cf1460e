// The main window's shut-down: every list and setting written back, failures reported together.
#include "app/uMain.h"

#include "codeassist/FunctionsController.h"
#include "codeassist/CodeBrowserController.h"
#include "codeassist/uCodeLib.h"
#include "codeassist/uPHPInspector.h"
#include "documents/DocumentHost.h"
#include "platform/text/ProgramFiles.h"
#include "tools/uDiff.h"
#include "tools/uImageViewer.h"
#include "tools/uSql.h"
#include "tools/uSqlData.h"
#include "settings/uHelpHost.h"
#include "settings/uHelpOwn.h"
#include "settings/PrintController.h"
#include "settings/ShortcutsController.h"
#include "settings/uPrintPreview.h"
#include "webtools/ChecksController.h"
#include "webtools/ColorPageController.h"
#include "webtools/uBrowserPreviewHost.h"
#include "platform/ui/MessageBox.h"
#include "services/ColumnWidths.h"
#include "services/uPaths.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "workspace/FtpAccounts.h"
#include "workspace/ShellCtrls.h"
#include "webtools/SearchController.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// One line per failed file: CR LF and its full name.
void AddFailure(QString &failures, const QString &relative) {
  failures += QStringLiteral("\r\n") + QDir::toNativeSeparators(UserDataPath(relative));
}

// An entry with a line break or NUL would become several records, so it is left out.
void WriteList(QString &failures, const QString &relative, const QStringList &lines,
               QFileDevice::Permissions permissions = {}) {
  QStringList storable;
  storable.reserve(lines.size());
  for (const QString &line : lines)
    if (FitsOneLine(line))
      storable << line;
  if (!WriteProgramLines(UserDataPath(relative), storable, nullptr, permissions))
    AddFailure(failures, relative);
}

QStringList ComboItems(const QComboBox *combo, int from = 0) {
  QStringList items;
  for (int i = from; i < combo->count(); ++i)
    items << combo->itemText(i);
  return items;
}

// Empty entries and those after the twentieth go, walking from the end.
void TrimHistory(QComboBox *combo) {
  for (int i = combo->count() - 1; i >= 0; --i)
    if (i > 19 || combo->itemText(i).isEmpty())
      combo->removeItem(i);
}

}  // namespace

void TformMain::closeEvent(QCloseEvent *event) {
  if (FormClose()) {
    event->accept();
    // The program ends with its main window, also while other windows (the
    // comparison) are still open; outside the program's loop this does nothing.
    QCoreApplication::quit();
  } else {
    event->ignore();
  }
}

bool TformMain::FormClose() {
  if (FClosed || !SettingsIni)
    return true;
  QString failures;
  WriteReopenList(failures);

  FCloseContinue = true;
  FCloseStop = false;
  Host().SetPanelUpdateLock(true);
  CheckIfOpenDocsSaved();
  if (!FCloseContinue) {
    Host().SetPanelUpdateLock(false);
    return false;
  }
  FClosed = true;
  Ftp().CloseFtpSession();
  // The library's rows are its only copy: they are written before the window goes with the program.
  if (formCodeLib) {
    if (!formCodeLib->SaveEntries())
      AddFailure(failures, QStringLiteral("data/codelib.dat"));
    delete formCodeLib;
  }

  TrimHistory(Search().comboBoxSearch);
  TrimHistory(Search().comboBoxReplace);
  WriteLists(failures);
  try {
    WriteSettings();
  } catch (...) {
    AddFailure(failures, QStringLiteral("data/config.dat"));
  }
  if (!failures.isEmpty())
    ShowMessageBox(this,
                   GetString(QStringLiteral("CloseError"),
                             QStringLiteral("Es ist ein Fehler beim Schließen aufgetreten, einige Einstellungen konnten "
                                            "nicht gespeichert werden. Davon betroffene Dateien sind: %s"
                                            "Evtl. sind diese Dateien schreibgeschützt oder der Zugriff wurde aus "
                                            "anderen Gründen verweigert!"))
                       .replace(QStringLiteral("%s"), failures + QStringLiteral("\r\n\r\n")),
                   GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONWARNING);
  return true;
}

void TformMain::WriteReopenList(QString &failures) {
  if (!ReadSettingBool(*SettingsIni, kOther, QStringLiteral("ReOpenFiles")))
    return;
  // Untitled documents have no file to reopen, even when a file carries their name.
  const auto untitled = [this](const QString &file) {
    QMdiSubWindow *window = DocumentWindow(file);
    auto *document = window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
    return document && document->DocumentUntitled();
  };
  if (TMainDocument *document = Host().ActiveDocument())
    if (document->DocumentUntitled() ||
        !WriteSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile"), document->DocumentFileName()))
      WriteSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile"), QString());
  QStringList files;
  for (const QString &file : OpenedFileList)
    if (QFileInfo(file).isFile() && !untitled(file))
      files << file;
  WriteList(failures, QStringLiteral("data/reopen.dat"), files);
}

void TformMain::WriteLists(QString &failures) {
  WriteList(failures, QStringLiteral("data/cursorpos.dat"), CursorPositions);
  WriteList(failures, QStringLiteral("data/texts_search.dat"), ComboItems(Search().comboBoxSearch));
  WriteList(failures, QStringLiteral("data/texts_replace.dat"), ComboItems(Search().comboBoxReplace));
  WriteList(failures, QStringLiteral("data/search_extensions.dat"), Search().FSearchExtensions);
  if (QStringList *history = Search().SearchFolderHistory())
    WriteList(failures, QStringLiteral("data/search_folders.dat"), *history);
  // The favourites follow the marker item.
  WriteList(failures, QStringLiteral("data/favorites.dat"),
            ComboItems(Explorer().barExplorerLeftDrivesComboBox, Explorer().barExplorerLeftDrivesComboBox->findText(Explorer().FFavoritesMarker) + 1));
  QStringList projects;
  for (int i = 0; i < Projects().listViewProjects->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = Projects().listViewProjects->topLevelItem(i);
    QString folder = item->text(1);
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
      folder += QLatin1Char('/');
    const QString path = folder + item->text(0) + QStringLiteral(".hvp");
    if (QFileInfo(path).isFile() && !projects.contains(path))
      projects << path;
  }
  WriteList(failures, QStringLiteral("data/projects.dat"), projects);
  // Saved passwords: only the user may read these files.
  if (!SaveFtpAccounts())
    AddFailure(failures, kFtpAccountFile);
  WriteList(failures, QStringLiteral("data/database.dat"), DatabaseAccounts,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const std::function<void(QString &)> saves[] = {[this](QString &list) { SaveToolbarButtons(list); },
                                                  [this](QString &list) { Shortcuts().SaveShortcuts(list); },
                                                  [this](QString &list) { Print().SavePrintMargins(list); }};
  for (const std::function<void(QString &)> &save : saves) {
    try {
      save(failures);
    } catch (...) {
    }
  }
}

void TformMain::WriteSettings() {
  TMemIniFile &ini = *SettingsIni;
  for (int i = 0; i < 10; ++i)
    WriteSettingBool(ini, QStringLiteral("Codebrowser"), QStringLiteral("State_%1").arg(i), CodeBrowser().FCodeBrowserExpanded[i]);

  // The section is rewritten in place: written keys first, stale ones removed.
  const QString treeCode = QStringLiteral("TreeCode");
  const QStringList oldKeys = ini.ReadSection(treeCode);
  QStringList written;
  QList<QTreeWidgetItem *> nodes;
  for (int i = 0; i < treeViewCode->topLevelItemCount(); ++i) {
    QTreeWidgetItem *top = treeViewCode->topLevelItem(i);
    written << QStringLiteral("Node_%1").arg(i);
    WriteSettingBool(ini, treeCode, written.last(), top->isExpanded());
    nodes << top;
    for (int j = 0; j < top->childCount(); ++j)
      nodes << top->child(j);
  }
  if (QTreeWidgetItem *topItem = treeViewCode->itemAt(0, 0)) {
    WriteSettingInt(ini, treeCode, QStringLiteral("TopItem"), int(nodes.indexOf(topItem)));
    written << QStringLiteral("TopItem");
  }
  if (QTreeWidgetItem *selected = treeViewCode->currentItem()) {
    WriteSettingInt(ini, treeCode, QStringLiteral("Selected"), int(nodes.indexOf(selected)));
    written << QStringLiteral("Selected");
  }
  for (const QString &key : oldKeys)
    if (!written.contains(key, Qt::CaseInsensitive))
      ini.DeleteKey(treeCode, key);

  Checks().FOptimizerSettings.WriteOptimizerKeys(ini);

  StoreSidePages();

  const int activePage = pageControlFeature->currentIndex();
  const int activePageInfos = pageControlInfos->currentIndex();
  WriteSettingInt(ini, kOther, QStringLiteral("ActivePage"), activePage >= 0 ? activePage : FActivePageRead);
  WriteSettingInt(ini, kOther, QStringLiteral("ActivePageInfos"),
                  activePageInfos >= 0 ? activePageInfos : FActivePageInfosRead);
  const std::pair<QTabBar *, const char *> tabs[] = {
      {CodeBrowser().advTabSetCodeBrowser, "ActivePageCodeBrowser"}, {Functions().advTabSetFunctionsType, "ActivePageFunctionsType"},
      {Checks().advTabSetCheck, "ActivePageCheck"},             {advTabSetCode, "ActivePageCode"},
      {Functions().advTabSetFunctions, "ActivePageFunctions"},     {ColorPage().advTabSetColor, "ActivePageColor"}};
  for (const auto &[tabSet, key] : tabs)
    WriteSettingInt(ini, kOther, QLatin1String(key), tabSet->currentIndex());

  StoreMainWindowGeometry();

  SaveToolbarLayout();
  const QString style = QStringLiteral("Style");
  WriteSettingBool(ini, style, QStringLiteral("MenuStyleChanged"),
                   MenuStyleOf(ReadSettingInt(ini, style, QStringLiteral("MenuStyle"))) != FStyle.MenuStyle);
  WriteSettingInt(ini, style, QStringLiteral("RibbonsIndex"), std::max(0, pageControlRibbons->currentIndex()));
  WriteSettingInt(ini, style, QStringLiteral("SplitterExplorer_Size"),
                  Explorer().FSplitterExplorerMaximized ? Explorer().FSplitterExplorerSize : Explorer().panelExplorerRight->width());
  WriteSettingBool(ini, style, QStringLiteral("SplitterExplorer_State"), Explorer().FSplitterExplorerMaximized);
  WriteSettingInt(ini, style, QStringLiteral("SplitterExplorer"), Explorer().FSplitterExplorerRestore);

  Print().FPrintSettings.WritePrinterKeys(ini);
  if (Print().formPrintPreview)
    Print().formPrintPreview->FormDestroy(ini);
  const QString browser = QStringLiteral("Browser");
  WriteSettingBool(ini, browser, QStringLiteral("IE"), FPreview.IE);
  WriteSettingBool(ini, browser, QStringLiteral("MOZ"), FPreview.MOZ);
  WriteSettingInt(ini, browser, QStringLiteral("SavePreview"), FPreview.SavePreview);

  const QString explorer = QStringLiteral("Explorer");
  WriteFtpOptions(ini, Ftp().FtpOptions());
  WriteSettingInt(ini, explorer, QStringLiteral("LeftColumnToSort"), Explorer().FLeftSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("LeftSortDir"), Explorer().FLeftSortDescending);
  WriteSettingInt(ini, explorer, QStringLiteral("RightColumnToSort"), Explorer().FRightSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("RightSortDir"), Explorer().FRightSortDescending);
  WriteSettingInt(ini, explorer, QStringLiteral("FTPColumnToSort"), Explorer().FFtpSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("FTPSortDir"), Explorer().FFtpSortDescending);
  WriteSettingText(ini, explorer, QStringLiteral("PathLeft"), Explorer().FPathLeft);
  WriteSettingText(ini, explorer, QStringLiteral("PathRight"), Explorer().FPathRight);
  WriteColumnWidths(ini, QStringLiteral("ExplorerLeftWidths"), *Explorer().listViewExplorerLeft);
  WriteColumnWidths(ini, QStringLiteral("ExplorerRightWidths"), *Explorer().listViewExplorerRight);
  WriteColumnWidths(ini, QStringLiteral("ExplorerFTPWidths"), *Explorer().listViewExplorerFTP);

  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseLeft"), FGutterMouseLeft);
  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseMiddle"), FGutterMouseMiddle);
  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseRight"), FGutterMouseRight);
  WriteSettingBool(ini, kOther, QStringLiteral("RefreshCheck"), Checks().checkBoxCheck->isChecked());
  WriteSettingBool(ini, kOther, QStringLiteral("RefreshCodeBrowser"), CodeBrowser().checkBoxCodeBrowser->isChecked());
  WriteSettingBool(ini, kOther, QStringLiteral("SelectionDirect"), actionSelectionDirect->isChecked());
  WriteSettingInt(ini, kOther, QStringLiteral("FilterIndex"), FFilterIndex);

  tbxMRUListProject.SaveToIni(ini, QStringLiteral("LatestProjects"));
  tbxMRUList.SaveToIni(ini, QStringLiteral("LatestFiles"));
}

void TformMain::StoreMainWindowGeometry() {
  const QString size = QStringLiteral("Size");
  const bool maximized = isMaximized();
  WriteSettingInt(*SettingsIni, size, QStringLiteral("State"), maximized ? 1 : (isMinimized() ? 2 : 0));
  if (maximized)
    return;
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Left"), r.x());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Top"), r.y());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Width"), r.width());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Height"), r.height());
}

void TformMain::FormDestroy() {
  if (FDestroyed)
    return;
  // The comparison window and the image viewer keep their places in these
  // settings and ask this window for documents: they close first, so their
  // places are written with them.
  delete formDiff;
  delete formSql;
  delete formImageViewer;
  Projects().ProjectBrowserShutDown();
  Projects().ProjectToolsClosed();
  if (formBrowserPreview)
    delete formBrowserPreview->Window();
  // The help windows write their sites and places into the settings.
  CloseHelpSites();
  delete formHelpOwn;
  if (SettingsIni) {
    QString error;
    if (!SettingsIni->UpdateFile(&error))
      ShowMessageBox(this, QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r\n") + error,
                     GetString(QStringLiteral("TitleWarning"), QStringLiteral("Warnung")), MB_OK | MB_ICONERROR);
  }
  LeaveClipboardChain();
  CompletionLinkDialog = nullptr;
  HighlighterExtensions.clear();
  FPhpSource.reset();
  ClearSharedLists();
  Projects().treeViewProject->clear();
  delete SettingsIni;
  SettingsIni = nullptr;
  FDestroyed = true;
}
