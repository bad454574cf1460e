// The main window's shut-down: every list and setting written back, failures reported together.
#include "app/uMain.h"
#include "app/uMainBuilder.h"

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

// The writing steps of FormClose, and the window's place among the settings.
void WriteReopenList(TformMain &m, QString &failures);
void WriteLists(TformMain &m, QString &failures);
void WriteSettings(TformMain &m);
void StoreMainWindowGeometry(TformMain &m);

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
  WriteReopenList(*this, failures);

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
  WriteLists(*this, failures);
  try {
    WriteSettings(*this);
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

namespace {

void WriteReopenList(TformMain &m, QString &failures) {
  if (!ReadSettingBool(*SettingsIni, kOther, QStringLiteral("ReOpenFiles")))
    return;
  // Untitled documents have no file to reopen, even when a file carries their name.
  const auto untitled = [&m](const QString &file) {
    QMdiSubWindow *window = m.DocumentWindow(file);
    auto *document = window ? dynamic_cast<TMainDocument *>(window->widget()) : nullptr;
    return document && document->DocumentUntitled();
  };
  if (TMainDocument *document = m.Host().ActiveDocument())
    if (document->DocumentUntitled() ||
        !WriteSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile"), document->DocumentFileName()))
      WriteSettingText(*SettingsIni, kOther, QStringLiteral("ReOpenActiveFile"), QString());
  QStringList files;
  for (const QString &file : OpenedFileList)
    if (QFileInfo(file).isFile() && !untitled(file))
      files << file;
  WriteList(failures, QStringLiteral("data/reopen.dat"), files);
}

void WriteLists(TformMain &m, QString &failures) {
  WriteList(failures, QStringLiteral("data/cursorpos.dat"), CursorPositions);
  WriteList(failures, QStringLiteral("data/texts_search.dat"), ComboItems(m.Search().comboBoxSearch));
  WriteList(failures, QStringLiteral("data/texts_replace.dat"), ComboItems(m.Search().comboBoxReplace));
  WriteList(failures, QStringLiteral("data/search_extensions.dat"), m.Search().FSearchExtensions);
  if (QStringList *history = m.Search().SearchFolderHistory())
    WriteList(failures, QStringLiteral("data/search_folders.dat"), *history);
  // The favourites follow the marker item.
  WriteList(failures, QStringLiteral("data/favorites.dat"),
            ComboItems(m.Explorer().barExplorerLeftDrivesComboBox,
                       m.Explorer().barExplorerLeftDrivesComboBox->findText(m.Explorer().FFavoritesMarker) + 1));
  QStringList projects;
  for (int i = 0; i < m.Projects().listViewProjects->topLevelItemCount(); ++i) {
    const QTreeWidgetItem *item = m.Projects().listViewProjects->topLevelItem(i);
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
  const std::function<void(QString &)> saves[] = {[&m](QString &list) { m.SaveToolbarButtons(list); },
                                                  [&m](QString &list) { m.Shortcuts().SaveShortcuts(list); },
                                                  [&m](QString &list) { m.Print().SavePrintMargins(list); }};
  for (const std::function<void(QString &)> &save : saves) {
    try {
      save(failures);
    } catch (...) {
    }
  }
}

void WriteSettings(TformMain &m) {
  TMemIniFile &ini = *SettingsIni;
  for (int i = 0; i < 10; ++i)
    WriteSettingBool(ini, QStringLiteral("Codebrowser"), QStringLiteral("State_%1").arg(i),
                     m.CodeBrowser().FCodeBrowserExpanded[i]);

  // The section is rewritten in place: written keys first, stale ones removed.
  const QString treeCode = QStringLiteral("TreeCode");
  const QStringList oldKeys = ini.ReadSection(treeCode);
  QStringList written;
  QList<QTreeWidgetItem *> nodes;
  for (int i = 0; i < m.treeViewCode->topLevelItemCount(); ++i) {
    QTreeWidgetItem *top = m.treeViewCode->topLevelItem(i);
    written << QStringLiteral("Node_%1").arg(i);
    WriteSettingBool(ini, treeCode, written.last(), top->isExpanded());
    nodes << top;
    for (int j = 0; j < top->childCount(); ++j)
      nodes << top->child(j);
  }
  if (QTreeWidgetItem *topItem = m.treeViewCode->itemAt(0, 0)) {
    WriteSettingInt(ini, treeCode, QStringLiteral("TopItem"), int(nodes.indexOf(topItem)));
    written << QStringLiteral("TopItem");
  }
  if (QTreeWidgetItem *selected = m.treeViewCode->currentItem()) {
    WriteSettingInt(ini, treeCode, QStringLiteral("Selected"), int(nodes.indexOf(selected)));
    written << QStringLiteral("Selected");
  }
  for (const QString &key : oldKeys)
    if (!written.contains(key, Qt::CaseInsensitive))
      ini.DeleteKey(treeCode, key);

  m.Checks().FOptimizerSettings.WriteOptimizerKeys(ini);

  m.StoreSidePages();

  const int activePage = m.pageControlFeature->currentIndex();
  const int activePageInfos = m.pageControlInfos->currentIndex();
  WriteSettingInt(ini, kOther, QStringLiteral("ActivePage"), activePage >= 0 ? activePage : m.FActivePageRead);
  WriteSettingInt(ini, kOther, QStringLiteral("ActivePageInfos"),
                  activePageInfos >= 0 ? activePageInfos : m.FActivePageInfosRead);
  for (const TformMainBuilder::TStoredTabSet &tabSet : TformMainBuilder::StoredTabSets(m))
    WriteSettingInt(ini, kOther, QLatin1String(tabSet.Key), tabSet.Current());

  StoreMainWindowGeometry(m);

  m.SaveToolbarLayout();
  const QString style = QStringLiteral("Style");
  WriteSettingBool(
      ini, style, QStringLiteral("MenuStyleChanged"),
      TformMain::MenuStyleOf(ReadSettingInt(ini, style, QStringLiteral("MenuStyle"))) != m.FStyle.MenuStyle);
  WriteSettingInt(ini, style, QStringLiteral("RibbonsIndex"), std::max(0, m.pageControlRibbons->currentIndex()));
  WriteSettingInt(ini, style, QStringLiteral("SplitterExplorer_Size"),
                  m.Explorer().FSplitterExplorerMaximized ? m.Explorer().FSplitterExplorerSize
                                                          : m.Explorer().panelExplorerRight->width());
  WriteSettingBool(ini, style, QStringLiteral("SplitterExplorer_State"), m.Explorer().FSplitterExplorerMaximized);
  WriteSettingInt(ini, style, QStringLiteral("SplitterExplorer"), m.Explorer().FSplitterExplorerRestore);

  m.Print().FPrintSettings.WritePrinterKeys(ini);
  if (m.Print().formPrintPreview)
    m.Print().formPrintPreview->FormDestroy(ini);
  const QString browser = QStringLiteral("Browser");
  WriteSettingBool(ini, browser, QStringLiteral("IE"), m.FPreview.IE);
  WriteSettingBool(ini, browser, QStringLiteral("MOZ"), m.FPreview.MOZ);
  WriteSettingInt(ini, browser, QStringLiteral("SavePreview"), m.FPreview.SavePreview);

  const QString explorer = QStringLiteral("Explorer");
  WriteFtpOptions(ini, m.Ftp().FtpOptions());
  WriteSettingInt(ini, explorer, QStringLiteral("LeftColumnToSort"), m.Explorer().FLeftSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("LeftSortDir"), m.Explorer().FLeftSortDescending);
  WriteSettingInt(ini, explorer, QStringLiteral("RightColumnToSort"), m.Explorer().FRightSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("RightSortDir"), m.Explorer().FRightSortDescending);
  WriteSettingInt(ini, explorer, QStringLiteral("FTPColumnToSort"), m.Explorer().FFtpSortColumn);
  WriteSettingInt(ini, explorer, QStringLiteral("FTPSortDir"), m.Explorer().FFtpSortDescending);
  WriteSettingText(ini, explorer, QStringLiteral("PathLeft"), m.Explorer().FPathLeft);
  WriteSettingText(ini, explorer, QStringLiteral("PathRight"), m.Explorer().FPathRight);
  WriteColumnWidths(ini, QStringLiteral("ExplorerLeftWidths"), *m.Explorer().listViewExplorerLeft);
  WriteColumnWidths(ini, QStringLiteral("ExplorerRightWidths"), *m.Explorer().listViewExplorerRight);
  WriteColumnWidths(ini, QStringLiteral("ExplorerFTPWidths"), *m.Explorer().listViewExplorerFTP);

  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseLeft"), m.FGutterMouseLeft);
  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseMiddle"), m.FGutterMouseMiddle);
  WriteSettingInt(ini, kOther, QStringLiteral("GutterMouseRight"), m.FGutterMouseRight);
  WriteSettingBool(ini, kOther, QStringLiteral("RefreshCheck"), m.Checks().RefreshCheck());
  WriteSettingBool(ini, kOther, QStringLiteral("RefreshCodeBrowser"), m.CodeBrowser().checkBoxCodeBrowser->isChecked());
  WriteSettingBool(ini, kOther, QStringLiteral("SelectionDirect"), m.actionSelectionDirect->isChecked());
  WriteSettingInt(ini, kOther, QStringLiteral("FilterIndex"), m.FFilterIndex);

  m.tbxMRUListProject.SaveToIni(ini, QStringLiteral("LatestProjects"));
  m.tbxMRUList.SaveToIni(ini, QStringLiteral("LatestFiles"));
}

void StoreMainWindowGeometry(TformMain &m) {
  const QString size = QStringLiteral("Size");
  const bool maximized = m.isMaximized();
  WriteSettingInt(*SettingsIni, size, QStringLiteral("State"), maximized ? 1 : (m.isMinimized() ? 2 : 0));
  if (maximized)
    return;
  const QRect r = m.normalGeometry().isValid() ? m.normalGeometry() : m.geometry();
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Left"), r.x());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Top"), r.y());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Width"), r.width());
  WriteSettingInt(*SettingsIni, size, QStringLiteral("Height"), r.height());
}

}  // namespace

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
