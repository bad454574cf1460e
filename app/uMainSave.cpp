// Saving, reloading and the highlighter, line-break and encoding commands of the active document.
#include "services/hvMultiLanguage.h"
#include "app/uMain.h"
#include "app/OpenedFilesBar.h"
#include "app/uMainChildren.h"
#include "documents/uHighlighterExtensions.h"
#include "platform/shell/Trash.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalRunner.h"
#include "services/widgets/hvSaveDialog.h"
#include "services/FileHelpers.h"
#include "services/uMainLists.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Saves documents in place or under a new name, saves all changed ones and reloads from disk.
// SaveFile, SaveCurrentDocument and SaveAllFiles choose the document and set CurrentChild;
// SaveDocumentInPlace then writes it or hands over to SaveDocumentAs when there is no file to
// write to. A locked target also leads to SaveDocumentAs, after a question. The saving functions
// return false for a cancelled dialog as well as for a failed write, and SaveAllFiles stops on
// either.
QString Text(const TformMain &main, const char *key, const char *defaultText, const QString &fileName) {
  // The line breaks are expanded before the name goes in, so the text of a file name is not
  // expanded with them.
  return ExpandLineBreaks(main.GetString(QLatin1String(key), QString::fromUtf8(defaultText)))
      .replace(QStringLiteral("%s"), fileName);
}

QString InformationTitle(const TformMain &main) {
  return main.GetString(QStringLiteral("TitleInformation"), QStringLiteral("Information"));
}

}  // namespace

// Asks only and saves nothing: true means the user wants another name, and the caller then opens
// the save dialog.
bool AskSaveLockedFile(TformMain &main, const QString &fileName) {
  return ShowMessageBox(&main,
                        Text(main, "FileInUseSave",
                             "Datei '%s' wird im Moment von einem anderen Programm genutzt oder ist schreibgeschützt."
                             "$line_break$Sie kann deshalb nicht gespeichert werden.$line_break$$line_break$"
                             "Möchten Sie die Datei unter einem anderen Namen speichern?",
                             fileName),
                        InformationTitle(main), MB_OKCANCEL | MB_ICONINFORMATION) == mrOk;
}

namespace {

// Either kind of lock is enough to refuse a save.
bool Locked(const QString &fileName) { return IsFileLockedForReading(fileName) || IsFileLockedForWriting(fileName); }

// After a successful write: the document is not modified and Save waits for the next change.
void MarkSaved(TformChild &child, const QString &fileName) {
  // Runs after the write, because writing changes the file's time.
  child.SetFileDate(GetFileModifiedTime(fileName));
  child.MarkUnmodified();
}

bool TextHasPhp(const TformChild &child) {
  // Looks for the bare "<?", so an XML declaration counts as PHP too.
  const TSrcEditStringList &lines = *child.srcEditExtra->Lines();
  for (int i = 0; i < lines.Count(); ++i)
    if (lines.Get(i).contains(QStringLiteral("<?")))
      return true;
  return false;
}

// Closes another document window without its save question: the file on disk
// now holds what was just saved under its name, and it must not be overwritten.
void DiscardDocument(TformMain &main, TformChild *child) {
  // Both editors are reset, so neither still reports unsaved text.
  child->srcEdit->SetModified(false);
  child->srcEditExtra->SetModified(false);
  // Must come before the deletion, since the name is read from the child.
  main.OpenedFiles().RemoveFromOpenedFiles(child->FileName());
  // The child sits somewhere inside its MDI window, and deleting that window deletes the child
  // with it. Without such a window the child is deleted directly.
  for (QWidget *w = child; w; w = w->parentWidget())
    if (auto *window = qobject_cast<QMdiSubWindow *>(w)) {
      delete window;
      return;
    }
  delete child;
}

}  // namespace

void TformMain::NewFile() {
  NewUntitledChild();
}

bool TformMain::SaveDocumentInPlace(TformChild *document) {
  const QString name = document->FileName();
  // A document whose file has vanished from disk is treated like one never saved.
  if (document->Untitled() || !QFileInfo(name).isFile())
    return SaveDocumentAs(document);
  if (Locked(name))
    return AskSaveLockedFile(*this, name) && SaveDocumentAs(document);
  if (!document->SaveToFile(name))
    return false;
  MarkSaved(*document, name);
  return true;
}

void TformMain::SaveFile() {
  TformChild *child = ActiveChild(*this);
  // A disabled save button blocks this command; SaveCurrentDocument does not look at it.
  if (!child || (barToolSave && !barToolSave->isEnabled()))
    return;
  CurrentChild = child;
  SaveDocumentInPlace(child);
}

void TformMain::SaveCurrentDocument() {
  if (!ActiveChild(*this))
    return;
  // CurrentChild takes precedence over the active window, so the two may differ here.
  if (!CurrentChild)
    CurrentChild = ActiveChild(*this);
  SaveDocumentInPlace(CurrentChild);
}

void TformMain::SaveAllFiles() {
  TformChild *active = ActiveChild(*this);
  if (!active)
    return;
  // Works on a copy, because a Save As inside the loop renames or removes entries of
  // OpenedFileList.
  const QStringList names = OpenedFileList;
  for (int i = int(names.size()) - 1; i >= 0; --i) {
    TformChild *child = FindChild(*this, names[i]);
    // A name may have no document any more, for example when a Save As earlier in the loop closed
    // its window.
    if (!child || !child->srcEdit->Modified())
      continue;
    CurrentChild = child;
    if (QWidget *window = child->parentWidget())
      mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window));
    // A cancel or failure ends the run; documents saved up to then stay saved.
    if (!SaveDocumentInPlace(child))
      break;
  }
  if (ActiveChild(*this) != active)
    if (auto *window = qobject_cast<QMdiSubWindow *>(active->parentWidget()))
      mdiArea->setActiveSubWindow(window);
  CurrentChild = active;
}

// Null stands for the active document. Nothing about the document's name or state changes until
// the write has succeeded.
bool TformMain::SaveDocumentAs(TformChild *document) {
  TformChild *child = document ? document : ActiveChild(*this);
  if (!child)
    return false;
  CurrentChild = child;
  const QString oldName = child->FileName();
  const bool exists = !child->Untitled() && QFileInfo(oldName).isFile();
  const int kind = HighlighterKindOf(*this, child->srcEdit->Highlighter());
  // The text is searched only for HTML documents; other kinds never count as PHP here.
  const bool php = kind == hkHtml && TextHasPhp(*child);
  int filterIndex = SaveFilterIndex(kind, php, exists);
  QString proposed;
  // An existing file proposes its own path, otherwise a name made from the kind goes into the last
  // explorer folder.
  if (exists) {
    proposed = oldName;
  } else {
    const QString folder = LastExplorerFolder();
    proposed = QDir(folder).filePath(ProposedSaveName(kind, php));
  }
  ThvSaveDialog dialog;
  dialog.InitialDir = QFileInfo(proposed).absolutePath();
  dialog.FileName = proposed;
  dialog.Filter = FOpenDialogFilter;
  dialog.FilterIndex = filterIndex;
  // Deleting the original is offered only when there is one.
  if (exists)
    dialog.WordWrapCaption = FDeleteOriginalCaption.isEmpty()
                                 ? GetString(QStringLiteral("DeleteOriginal"), QStringLiteral("Ursprüngliche Datei löschen?"))
                                 : FDeleteOriginalCaption;
  if (!dialog.Execute(this) || dialog.FileName.isEmpty())
    return false;
  const QString name = dialog.FileName;
  // Starts over with a fresh dialog, so the user can pick names until one is free or cancel.
  if (Locked(name))
    return AskSaveLockedFile(*this, name) && SaveDocumentAs(child);
  // Another open document of that name would hold text the file no longer has.
  TformChild *other = name == oldName ? nullptr : FindChild(*this, name);
  if (other &&
      ShowMessageBox(this,
                     Text(*this, "SaveAsReplacesOpenFile",
                          "Die Datei '%s' ist bereits geöffnet.$line_break$Soll sie ersetzt und ihr Fenster "
                          "ohne Speichern geschlossen werden?",
                          name),
                     GetString(QStringLiteral("TitleConfirmation"), QStringLiteral("Bestätigung")),
                     MB_YESNO | MB_ICONQUESTION) != mrYes)
    return false;
  // Written before the other window is closed: if the write fails, that document and its text are
  // still there.
  if (!child->SaveToFile(name))
    return false;
  if (other)
    DiscardDocument(*this, other);
  // Follows DiscardDocument, which took the other document's entry out, so the name does not stand
  // in the list twice.
  OpenedFiles().RenameOpenedFile(oldName, name);
  // The original goes to the trash, never when it is the file just written.
  if (exists && dialog.WordWrap && QFileInfo(name).absoluteFilePath() != QFileInfo(oldName).absoluteFilePath()) {
    QString error;
    // A failure here is only reported: the new file is written, so the save still counts as done.
    if (!MoveFileToTrash(oldName, &error))
      ShowMessageBox(this,
                     Text(*this, "DeleteOriginalFailed",
                          "Die ursprüngliche Datei '%s' konnte nicht in den Papierkorb verschoben werden "
                          "und bleibt erhalten.",
                          oldName),
                     InformationTitle(*this), MB_OK | MB_ICONWARNING);
  }
  child->SetUntitled(false);
  child->SetFileName(name);
  MarkSaved(*child, name);
  // An existing highlighter is kept even if the new extension suggests another. An unknown
  // extension, where KindOf is negative, becomes kind 0.
  if (!child->srcEdit->Highlighter())
    SetDocumentHighlighter(*this, *child, std::max(0, HighlighterExtensions.KindOf(FileExtension(name))));
  LatestFiles(name);
  return true;
}

void TformMain::ReloadActiveDocument() {
  TformChild *child = CurrentChild ? CurrentChild : ActiveChild(*this);
  if (!child)
    return;
  const QString name = child->FileName();
  if (child->Untitled() || !QFileInfo(name).isFile()) {
    ShowMessageBox(this, Text(*this, "FileNotFound", "Datei '%s' konnte nicht gefunden werden", name),
                   InformationTitle(*this), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A file locked only for writing gives a warning and is still reloaded; one locked for reading
  // as well ends the command.
  if (IsFileLockedForWriting(name)) {
    const bool exclusive = IsFileLockedForReading(name);
    ShowMessageBox(this,
                   exclusive ? Text(*this, "FileInUse",
                                    "Datei '%s' wird im Moment exklusiv von einem anderen Programm benutzt."
                                    "$line_break$Sie kann deshalb nicht geöffnet werden!",
                                    name)
                             : Text(*this, "FileReadOnly",
                                    "Datei '%s' wird im Moment von einem anderen Programm benutzt oder ist "
                                    "schreibgeschützt.$line_break$Das kann zum Beispiel zu Problemen beim Speichern "
                                    "führen!",
                                    name),
                   InformationTitle(*this), MB_OK | MB_ICONINFORMATION);
    if (exclusive)
      return;
  }
  QString error;
  // On failure the code browser and check page are not refreshed.
  if (!child->ReloadFromFile(name, &error)) {
    ShowMessageBox(this, QStringLiteral("%1: %2").arg(name, error), InformationTitle(*this), MB_OK | MB_ICONWARNING);
    return;
  }
  // Both pages describe the text, so they are refreshed once the new text is in.
  RefreshCodeBrowser(dynamic_cast<TMainDocument *>(child));
  RefreshCheckPage(dynamic_cast<TMainDocument *>(child));
}
