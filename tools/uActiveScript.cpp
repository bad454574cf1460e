// The script objects: "application" here, "document" and "search" in uActiveScriptDocument.cpp.
#include "tools/uActiveScript.h"

#include "documents/uChild.h"
#include "platform/text/CommaText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/uMainLists.h"
#include "services/uPaths.h"
#include "tools/ScriptAutomation.h"
#include "tools/ScriptControl.h"
#include "tools/uHostAnswers.h"
#include "tools/uScriptHost.h"
#include "workspace/uProjectInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <exception>

namespace {

// Answers what a script asks of the "application" object, mostly by forwarding to the program
// behind FProgram, to ProjectInfo or to program-wide helpers. Members that can fail run their body
// through Guard, which hands it to RunGuarded; there an exception becomes a script error and the
// member returns its fallback. Members that just return a constant or a field of the script host
// skip Guard. File lists leave as one comma text, and the project's list is gathered from disk on
// each call.
constexpr QLatin1StringView kTitle{"Halvetra - Morvanti"};

TActiveScriptFault ActiveScriptFault;

}  // namespace

// Replaces the one hook that all script objects share; an empty function switches it off, since
// RunGuarded tests it before calling.
void SetActiveScriptFault(TActiveScriptFault fault) { ActiveScriptFault = std::move(fault); }

void TActiveScriptObject::Fail(const QString &message) { ThrowScriptError(message); }

// The hook runs inside the try, so an exception it throws takes the same path as one from the
// body. Guard assigns its result only when the body finishes, which is why the fallback survives a
// failure.
void TActiveScriptObject::RunGuarded(const char *member, const std::function<void()> &body) {
  try {
    if (ActiveScriptFault)
      ActiveScriptFault(member);
    body();
  } catch (const std::exception &error) {
    // The message is the exception's own text, read as UTF-8, without the member's name. The
    // handler below has no text to pass on, so there the name is the only clue.
    Fail(QString::fromUtf8(error.what()));
  } catch (...) {
    Fail(QStringLiteral("%1: unknown error").arg(QLatin1String(member)));
  }
}

// Both are held as references, so the script host and its program must outlive this object.
TActiveScriptObject::TActiveScriptObject(TScriptHost &scripts) : FScripts(scripts), FProgram(scripts.Program()) {}

TformChild *TActiveScriptObject::Child() const { return FProgram.ActiveChild(); }

// Null when no document is open, so callers test the result before using it.
TCustomSrcEdit *TActiveScriptObject::Editor() const {
  TformChild *child = Child();
  return child ? child->GetActiveEditor() : nullptr;
}

int TActiveScriptApplication::messageDlg(int BtnType, const QString &Msg) {
  // mrCancel is the fallback, so a box that could not be shown never reads as consent.
  return Guard("messageDlg", int(mrCancel), [&] {
    // Only the flags a message box knows pass: buttons 0-5, one icon, the default button.
    const int buttons = (BtnType & 0xF) <= MB_RETRYCANCEL ? BtnType & 0xF : MB_OK;
    // The icon sits in the second hex digit. For BtnType 0x124 the buttons are 4, the icon is 0x20
    // and the default-button flag 0x100 passes through. For 0x87 the button value 7 is above 5 and
    // becomes MB_OK, and icon 0x80 lies outside the known range and becomes 0.
    const int icon = BtnType & 0xF0;
    const int known = icon >= MB_ICONERROR && icon <= MB_ICONINFORMATION ? icon : 0;
    return ShowMessageBox(FProgram.AutomationWindow(), Msg, kTitle, buttons | known | (BtnType & (MB_DEFBUTTON2 | MB_DEFBUTTON3)));
  });
}

void TActiveScriptApplication::showMessage(const QString &Msg) {
  Guard("showMessage", [&] { ShowMessageBox(FProgram.AutomationWindow(), Msg, kTitle, MB_OK); });
}

int TActiveScriptApplication::handle() {
  return Guard("handle", 0, [&] { return int(FProgram.AutomationWindow()->winId()); });
}

QString TActiveScriptApplication::editorLanguage() {
  return Guard("editorLanguage", QString(),
               [&] { return FProgram.Language(); });
}

QString TActiveScriptApplication::editorName() { return kTitle; }

QString TActiveScriptApplication::editorVersion() {
  return Guard("editorVersion", QString(), [] { return ProgramVersion(); });
}

QString TActiveScriptApplication::editorHTMLDocu() {
  return Guard("editorHTMLDocu", QString(), [] { return ReferenceAddress(false); });
}

QString TActiveScriptApplication::editorPHPDocu() {
  return Guard("editorPHPDocu", QString(), [] { return ReferenceAddress(true); });
}

QString TActiveScriptApplication::exeName() {
  return Guard("exeName", QString(), [] { return QCoreApplication::applicationFilePath(); });
}

QString TActiveScriptApplication::currentDirectory() {
  return Guard("currentDirectory", QString(),
               [&] { return FProgram.ExplorerFolder(); });
}

// Reads a field of the script host, as search() does; no object is created per access.
QObject *TActiveScriptApplication::document() { return FScripts.FScriptDocument; }

QObject *TActiveScriptApplication::search() { return FScripts.FScriptSearch; }

void TActiveScriptApplication::openDocument(const QString &filename) {
  Guard("openDocument", [&] {
    if (!filename.isEmpty())
      FProgram.OpenDocument(filename);
  });
}

QString TActiveScriptApplication::projectDirectory() {
  // FilesDir counts only while a project is open; otherwise the script gets an empty text and no
  // error.
  return Guard("projectDirectory", QString(), [] { return ProjectInfo.Open ? ProjectInfo.FilesDir : QString(); });
}

QString TActiveScriptApplication::scriptFile() { return FScripts.FScriptFile; }

QString TActiveScriptApplication::browsers() {
  return Guard("browsers", QString(), [] { return ProgramListText(); });
}

// Gives the same list as browsers(); the two names differ only for scripts.
QString TActiveScriptApplication::programs() {
  return Guard("programs", QString(), [] { return ProgramListText(); });
}

bool TActiveScriptApplication::createDocument() {
  // True means the call came back without an exception; false comes only from the fallback.
  return Guard("createDocument", false, [&] {
    FProgram.CreateUntitledDocument();
    return true;
  });
}

QString TActiveScriptApplication::files() {
  return Guard("files", QString(), [] { return CommaText(OpenedFileList); });
}

int TActiveScriptApplication::fileCount() {
  // Asks the program for the count instead of measuring OpenedFileList, which files() reads.
  return Guard("fileCount", 0, [&] { return FProgram.DocumentCount(); });
}

QString TActiveScriptApplication::filesHistory() {
  return Guard("filesHistory", QString(), [&] { return CommaText(FProgram.RecentFiles()); });
}

QString TActiveScriptApplication::filesModified() {
  return Guard("filesModified", QString(), [&] { return CommaText(FProgram.ModifiedOpenFiles()); });
}

QString TActiveScriptApplication::inputDlg(const QString &caption, const QString &prompt, const QString &defaultText) {
  return Guard("inputDlg", defaultText, [&] {
    QString value = defaultText;
    // Cancelling returns the default text, so a script cannot tell it from accepting the default
    // unchanged.
    return AskInput(FProgram.AutomationWindow(), caption, prompt, value) ? value : defaultText;
  });
}

QString TActiveScriptApplication::colorDlg() {
  return Guard("colorDlg", QString(), [&] {
    QString hex;
    return FProgram.AskColor(hex) ? hex : QString();
  });
}

QString TActiveScriptApplication::openDlg() {
  return Guard("openDlg", QString(), [&] {
    TformChild *child = Child();
    // The active document's folder is both where the dialog starts and the base of the returned
    // path, so without a document no dialog appears and the result is empty, as after cancelling.
    if (!child)
      return QString();
    // With /site/pages/a.html active, choosing /site/img/b.png returns "../img/b.png".
    const QDir folder = QFileInfo(child->FileName()).absoluteDir();
    int filterIndex = FProgram.OpenDialogFilterIndex();
    const QString chosen =
        AskOpenFileName(FProgram.AutomationWindow(), FProgram.GetString(QStringLiteral("OpenFile"), QStringLiteral("Öffnen")),
                        folder.path(), FProgram.OpenDialogFilter(), &filterIndex);
    // Without drives every file has a relative path, with "../" where it lies above the folder.
    return chosen.isEmpty() ? QString() : QDir::fromNativeSeparators(folder.relativeFilePath(chosen));
  });
}

void TActiveScriptApplication::openHelp(const QString &url) {
  Guard("openHelp", [&] { FProgram.OpenHelp(url); });
}

QString TActiveScriptApplication::filesProject() {
  return Guard("filesProject", QString(), [] {
    if (!ProjectInfo.Open)
      return QString();
    return CommaText(CollectProjectFiles(ProjectInfo.FilesDir, ProjectInfo.ExcludedSubDirs, ProjectInfo.Files));
  });
}

namespace {

// Walks the tree depth first and appends to the caller's list, so one list serves the whole
// recursion. Hidden and system entries are asked for explicitly because QDir leaves them out
// otherwise.
void CollectFolder(const QString &folder, const QStringList &excludedSubDirs, QStringList &files) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo &entry : entries) {
    if (entry.isDir()) {
      // A link to a folder may lead back up the tree; following it could recurse forever.
      if (entry.isSymLink())
        continue;
      // Entries of excludedSubDirs must be absolute, lower case and end in "/", because they are
      // compared for equality: /site/Cache is tested as "/site/cache/". Everything below an
      // excluded folder drops out too, since it is never entered.
      const QString lowered = (entry.absoluteFilePath() + QLatin1Char('/')).toLower();
      const bool excluded = std::any_of(excludedSubDirs.cbegin(), excludedSubDirs.cend(),
                                        [&](const QString &dir) { return dir == lowered; });
      if (!excluded)
        CollectFolder(entry.absoluteFilePath(), excludedSubDirs, files);
      continue;
    }
    // Lowering the suffix makes "A.DAT" drop out like "a.dat". Links to files are kept; only links
    // to folders are skipped.
    const QString suffix = entry.suffix().toLower();
    if (suffix != QLatin1String("dat") && suffix != QLatin1String("hvp"))
      files << entry.absoluteFilePath();
  }
}

}  // namespace

// The extra files go in first and bypass both the suffix filter and the exclusions. Duplicates are
// not removed, so an extra file that also lies below filesDir is listed twice. An empty filesDir
// must skip the walk, because QDir takes an empty path as the current directory.
QStringList CollectProjectFiles(const QString &filesDir, const QStringList &excludedSubDirs, const QStringList &extraFiles) {
  QStringList files = extraFiles;
  if (!filesDir.isEmpty())
    CollectFolder(filesDir, excludedSubDirs, files);
  files.sort(Qt::CaseInsensitive);
  return files;
}
