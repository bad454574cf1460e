// Opening documents: every way of opening a file ends in TformMain::CreateMDIChild; new untitled ones start in NewUntitledChild.
#include "app/uMainChildren.h"

#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "codeassist/CodeBrowserController.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/highlighters/SrcGeneralHighlighter.h"
#include "platform/highlighters/SrcIniHighlighter.h"
#include "platform/highlighters/SrcSqlHighlighter.h"
#include "platform/highlighters/SrcWebHighlighter.h"
#include "platform/highlighters/SrcXmlHighlighter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/hvMultiLanguage.h"
#include "services/FileHelpers.h"
#include "services/WindowHelpers.h"
#include "services/uSettingsIni.h"
#include "services/uSettingsTable.h"
#include "webtools/ChecksController.h"
#include "webtools/SearchController.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

// Opens documents as MDI windows and gives them a highlighter, tool tabs and a place in the file
// lists. OpenOrAskAlreadyOpen sends a file that is not open to CreateMDIChild, and for an open one
// asks a question whose answer HandleAlreadyOpenAnswer carries out. CreateMDIChild turns away
// files that are missing or locked for reading and hands pictures and projects to the host. Other
// files, like new untitled documents, get their window from AddDocumentWindow and are finished by
// ShowNewDocument. These steps share the global CurrentChild, and a highlighter travels between
// them as an int kind.
TSrcCustomHighlighter *HighlighterOfKind(TformMain &main, int kind, bool secondView) {
  switch (kind) {
  // Only HTML has a second instance for the extra editor; the other kinds give the same object to
  // both views.
  case hkHtml:
    return secondView ? main.srcHtmlExtra.get() : main.srcHtml.get();
  case hkCss:
    return main.srcCss.get();
  case hkJavascript:
    return main.srcJavascript.get();
  case hkSmarty:
    return main.srcSmarty.get();
  case hkSql:
    return main.srcSql.get();
  case hkXml:
    return main.srcXml.get();
  case hkIni:
    return main.srcIni.get();
  case hkGeneral:
    return main.srcGeneral.get();
  default:
    return nullptr;
  }
}

// Reverse of HighlighterOfKind, found by comparing pointers. The loop asks for first-view
// instances only, so srcHtmlExtra needs its own test before it. Null is answered up front, or it
// would match a kind that has no highlighter object.
int HighlighterKindOf(TformMain &main, const TSrcCustomHighlighter *highlighter) {
  if (!highlighter)
    return hkNone;
  if (highlighter == main.srcHtmlExtra.get())
    return hkHtml;
  for (int kind = hkHtml; kind < HighlighterKindCount; ++kind)
    if (HighlighterOfKind(main, kind, false) == highlighter)
      return kind;
  return hkNone;
}

// Stores both tab numbers in the document, then moves the shared side panels to them.
void SetDocumentTabIndexes(TformMain &main, TformChild &child, int checkTab, int codeBrowserTab) {
  child.CheckTabIndex = checkTab;
  child.CodeBrowserTabIndex = codeBrowserTab;
  // The switch is the document's, not the user's choice of a tab.
  main.Checks().SelectTabQuietly(checkTab);
  if (main.CodeBrowser().advTabSetCodeBrowser && main.CodeBrowser().advTabSetCodeBrowser->currentIndex() != codeBrowserTab) {
    // Blocked signals keep slots tied to the tab bar from treating this as a click.
    const QSignalBlocker quiet(main.CodeBrowser().advTabSetCodeBrowser);
    main.CodeBrowser().advTabSetCodeBrowser->setCurrentIndex(codeBrowserTab);
  }
}

// The kind doubles as the combo box index, so the box's entries must stand in the order of the hk
// constants. A kind without a highlighter puts null into both editors.
void SetDocumentHighlighter(TformMain &main, TformChild &child, int kind) {
  child.srcEdit->SetHighlighter(HighlighterOfKind(main, kind, false));
  child.srcEditExtra->SetHighlighter(HighlighterOfKind(main, kind, true));
  if (main.barOptionsHighlighter)
    main.barOptionsHighlighter->setCurrentIndex(kind);
}

namespace {

QString UntitledWord(const TformMain &main) {
  return main.GetString(QStringLiteral("TitleUnnamed"), QStringLiteral("Unbenannt"));
}

// Blanks, then characters below 35 (quotes, control characters) from both ends.
QString TrimFileName(const QString &name) {
  QString result = name.trimmed();
  // The limit takes in blank (32), exclamation mark (33) and double quote (34), while # (35)
  // stays. A name pasted as " a.php " with its quotes therefore comes out as a.php, inner blanks
  // included. If nothing is left, both ends meet and the result is empty.
  qsizetype begin = 0, end = result.size();
  while (begin < end && result[begin].unicode() < 35)
    ++begin;
  while (end > begin && result[end - 1].unicode() < 35)
    --end;
  return result.mid(begin, end - begin);
}

}  // namespace

// Drops the name from both recent lists before the menus are rebuilt from them, then removes a
// matching row from the project list, if that exists.
void TMainHost::ForgetMissingFile(const QString &fileName) {
  FMain.tbxMRUList.Remove(fileName);
  FMain.tbxMRUListProject.Remove(fileName);
  FMain.RebuildRecentMenus();
  QTreeWidget *projects = FMain.Projects().listViewProjects;
  if (!projects)
    return;
  const QFileInfo info(fileName);
  const QString folder = info.absolutePath() + QLatin1Char('/');
  // Runs backwards because deleting a row takes it out of the tree and moves the later ones up.
  for (int i = projects->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem *row = projects->topLevelItem(i);
    // Column 0 is compared with the name without its last extension, column 1 with the folder with
    // or without the final slash: /work/shop.hvp matches "shop" with "/work/" or "/work".
    if (row->text(0) == info.completeBaseName() && (row->text(1) == folder || row->text(1) == info.absolutePath()))
      delete row;
  }
}

// The file name goes in after ExpandLineBreaks has run, so characters in the name are not taken
// for a line break marker.
void Inform(TformMain &main, const QString &key, const QString &defaultText, const QString &fileName) {
  ShowMessageBox(&main,
                 ExpandLineBreaks(main.GetString(key, defaultText)).replace(QStringLiteral("%s"), fileName),
                 main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information")),
                 MB_OK | MB_ICONINFORMATION);
}

namespace {

// A new document window in the document area, CurrentChild, named `name`.
// Whether it is untitled is the caller's word, never read from the name.
TDocumentWindow *AddDocumentWindow(TformMain &main, const QString &name, bool untitled) {
  auto *child = new TDocumentWindow;
  QMdiSubWindow *window = main.mdiArea->addSubWindow(child);
  // Closing the window deletes it together with the document widget inside it, so pointers to the
  // child end there.
  window->setAttribute(Qt::WA_DeleteOnClose);
  CurrentChild = child;
  // Undo and redo of a highlighter step name the highlighter to go back to.
  child->srcEdit->OnHighlighterChange = [&main, child](TCustomSrcEdit *, const QString &highlighterName) {
    // The step may come from a document that is not current, so it is made current before its
    // highlighter and icon change.
    CurrentChild = child;
    SetDocumentHighlighter(main, *child, HighlighterKindFromName(highlighterName));
    child->UpdateCaretLanguage();
    child->srcEdit->viewport()->update();
    child->srcEditExtra->viewport()->update();
    main.OpenedFiles().DoPublishOpenedFilesIcons();
  };
  // The copied handler captures the same child, so undoing in either editor switches the
  // highlighter of both.
  child->srcEditExtra->OnHighlighterChange = child->srcEdit->OnHighlighterChange;
  child->SetUntitled(untitled);
  child->SetFileName(name);
  return child;
}

// Starts at the widget itself and climbs through its parents; null if it sits in no MDI window.
QMdiSubWindow *SubWindowOf(QWidget *child) {
  for (QWidget *w = child; w; w = w->parentWidget())
    if (auto *window = qobject_cast<QMdiSubWindow *>(w))
      return window;
  return nullptr;
}

}  // namespace

// Last step of opening: the child must already sit in an MDI window and hold its text, since
// MarkUnmodified clears the changes made by loading and the panels are refreshed from this child.
void TformMain::ShowNewDocument(TformChild *child) {
  child->MarkUnmodified();
  RefreshCodeBrowser(child);
  RefreshCheckPage(child);
  RefreshColorList(child);
  FLastActivatedFile = child->FileName();
  QMdiSubWindow *window = SubWindowOf(child);
  window->show();
  mdiArea->setActiveSubWindow(window);
  // Applies to the first open document only; later windows are not maximised here.
  if (mdiArea->subWindowList().size() == 1)
    window->showMaximized();
}

// The counter goes up before the name is built and is shared with the copies made in
// HandleAlreadyOpenAnswer, so both draw on one series of numbers. The name enters the opened files
// but not the recent files.
TformChild *TformMain::NewUntitledChild() {
  ++FUntitledCount;
  const QString name = UntitledDocumentName(UntitledWord(*this), FUntitledCount);
  TDocumentWindow *child = AddDocumentWindow(*this, name, true);
  SetDocumentHighlighter(
      *this, *child,
      HighlighterKindForNewDocument(
          ReadSettingInt(CurrentSettings(), QStringLiteral("Other"), QStringLiteral("HighlighterNew"))));
  OpenedFiles().AddToOpenedFiles(name);
  ShowNewDocument(child);
  return child;
}

// True means the file was dealt with, not that a document window exists: pictures and projects
// return true without one. The checks run before a window is created, so a false result leaves
// none behind.
bool TformMain::CreateMDIChild(const QString &name) {
  const QString fileName = TrimFileName(name);
  // A folder fails this test too and is reported as not found.
  if (!QFileInfo(fileName).isFile()) {
    Inform(*this, QStringLiteral("FileNotFound"), QStringLiteral("Datei '%s' konnte nicht gefunden werden"), fileName);
    Host().ForgetMissingFile(fileName);
    return false;
  }
  // Being locked for writing alone brings a warning and the file still opens; only a lock for
  // reading as well stops it.
  if (IsFileLockedForWriting(fileName)) {
    if (IsFileLockedForReading(fileName)) {
      Inform(*this, QStringLiteral("FileInUse"),
             QStringLiteral("Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt.$line_break$"
                            "Sie kann deshalb nicht geöffnet werden!"),
             fileName);
      return false;
    }
    Inform(*this, QStringLiteral("FileReadOnly"),
           QStringLiteral("Datei '%s' wird im Moment von einem anderen Programm benutzt oder ist schreibgeschützt."
                          "$line_break$Das kann zum Beispiel zu Problemen beim Speichern führen!"),
           fileName);
  }
  const QString extension = FileExtension(fileName);
  if (Host().IsPictureFile(fileName)) {
    LatestFiles(fileName);
    Host().ShowPicture(fileName);
    return true;
  }
  if (extension == QLatin1String("hvp")) {
    Host().OpenProject(fileName);
    return true;
  }
  // Asks only when the option is on and the extension is unknown. A refusal comes before the file
  // has entered the opened or recent files.
  if (FAlertUnknownType && HighlighterExtensions.IsUnknownType(extension, Search().FSearchExtensions) &&
      !Host().AskUnknownType(fileName))
    return false;
  // Holds the main window's title only while the document is built; ShowNewDocument replaces it
  // with the file name.
  FLastActivatedFile = windowTitle();

  TDocumentWindow *child = AddDocumentWindow(*this, fileName, false);
  int checkTab = 0, codeBrowserTab = 0;
  TabIndexesForExtension(HighlighterExtensions, extension, checkTab, codeBrowserTab);
  SetDocumentTabIndexes(*this, *child, checkTab, codeBrowserTab);
  // A negative kind such as -1 is raised to 0, because a combo box takes index -1 as no selection.
  SetDocumentHighlighter(*this, *child, std::max(0, HighlighterExtensions.KindOf(extension)));
  OpenedFiles().AddToOpenedFiles(fileName);
  LatestFiles(fileName);
  // The text comes first, since colour lines, bookmarks and caret refer to places in it.
  child->srcEdit->LoadFromFile(fileName);
  child->LoadColorLines(fileName);
  child->LoadBookmarks(fileName);
  child->RestoreCaretPosition(fileName, CursorPositions);
  ShowNewDocument(child);
  return true;
}

// Only looks, leaving CurrentChild alone. Null if there is no document area, no active window, or
// the window holds something else.
TformChild *ActiveChild(const TformMain &main) {
  QMdiSubWindow *window = main.mdiArea ? main.mdiArea->activeSubWindow() : nullptr;
  return window ? qobject_cast<TformChild *>(window->widget()) : nullptr;
}

// Like ActiveChild, but also makes the result current; with no active document CurrentChild keeps
// its old value.
TformChild *TakeActiveChild(TformMain &main) {
  TformChild *child = ActiveChild(main);
  if (child)
    CurrentChild = child;
  return child;
}

// Names are compared exactly, including case, and untitled documents are found by their made-up
// names. With duplicates the last window in the list wins.
TformChild *FindChild(const TformMain &main, const QString &fileName) {
  const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
  for (int i = int(windows.size()) - 1; i >= 0; --i)
    if (auto *child = qobject_cast<TformChild *>(windows[i]->widget()); child && child->FileName() == fileName)
      return child;
  return nullptr;
}

// byOpenedList decides whether "open" means listed in OpenedFileList or shown in a window. True
// says the request was taken up; the result of CreateMDIChild is not passed on.
bool OpenOrAskAlreadyOpen(TformMain &main, const QString &fileName, bool checkMissing, bool byOpenedList) {
  const bool open = byOpenedList ? OpenedFileList.contains(fileName)
                                 : FindChild(main, fileName) != nullptr;
  if (!open) {
    main.CreateMDIChild(fileName);
    return true;
  }
  if (checkMissing && !QFileInfo::exists(fileName)) {
    Inform(main, QStringLiteral("FileNotFound"), QStringLiteral("Datei '%s' konnte nicht gefunden werden"), fileName);
    return false;
  }
  const int answer = AskFileAlreadyOpen(fileName);
  if (answer == mrNo)
    return false;  // the question is already showing elsewhere
  HandleAlreadyOpenAnswer(main, fileName, answer);
  return true;
}

// Answer 1 brings the document to the front, 10 also reloads it, 6 opens a copy, and other values
// do nothing.
void HandleAlreadyOpenAnswer(TformMain &main, const QString &fileName, int answer) {
  if (answer == 1 || answer == 10) {
    const QList<QMdiSubWindow *> windows = main.mdiArea->subWindowList();
    for (QMdiSubWindow *window : windows) {
      auto *child = qobject_cast<TformChild *>(window->widget());
      if (!child || child->FileName() != fileName)
        continue;
      CurrentChild = child;
      // Must come before the reload, which works on the active document.
      main.mdiArea->setActiveSubWindow(window);
      child->GetActiveEditor()->setFocus();
      if (answer == 10)
        main.ReloadActiveDocument();
    }
    return;
  }
  if (answer != 6)
    return;
  // A copy of the file as a new untitled document: no highlighter, not in the recent files.
  ++main.FUntitledCount;
  const QString name = UntitledDocumentName(UntitledWord(main), main.FUntitledCount);
  TDocumentWindow *child = AddDocumentWindow(main, name, true);
  child->srcEdit->LoadFromFile(fileName);
  main.OpenedFiles().AddToOpenedFiles(name);
  QMdiSubWindow *window = SubWindowOf(child);
  window->show();
  main.mdiArea->setActiveSubWindow(window);
}
